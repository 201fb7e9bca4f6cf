// Column lookup.
#include "platform/db/column.h"

namespace vem::db {

std::optional<int> findColumn(const QList<Column>& columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (QStringView(columns[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

} // namespace vem::db
