// A data source.
#include "platform/db/data_source.h"

#include "platform/db/table.h"

namespace vem::db {

DataSource::DataSource(Table* table, QObject* parent)
    : QObject(parent), m_table(table)
{
}

// tableChanged is emitted only on a real change, so setting the same table again notifies nobody.
void DataSource::setTable(Table* table)
{
    if (m_table == table)
        return;
    m_table = table;
    Q_EMIT tableChanged();
}

// Same rule as setTable: enabledChanged only when the flag flips.
void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

} // namespace vem::db
