// The warehouse chosen by name, and the period filter.
#include "data/module/warehouse_lookup.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

#include <QComboBox>

namespace vem::data {

std::optional<QChar> FindNamedWarehouse(vem::db::Table& warehouses, const QString& name, const QString& errorCaption)
{
    try {
        if (!warehouses.locate(u"RNEV", name))
            return std::nullopt;
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(errorCaption);
        return std::nullopt;
    }
    const QString code = warehouses.asString(u"VEMZKOD").trimmed();
    return code.size() == 1 ? std::optional<QChar>(code.front()) : std::optional<QChar>(QChar());
}

void FillWarehouseNames(QComboBox* box, vem::db::Table& warehouses)
{
    // A name is looked up as typed: a completion would turn a name typed in part (or in another
    // letter case) into a stored one that the user never finished, and the lookup refuses those.
    // The names stay in the list to choose from.
    box->setCompleter(nullptr);
    QStringList names;
    for (warehouses.first(); !warehouses.eof(); warehouses.next())
        names << warehouses.asString(u"RNEV");
    bool same = box->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = box->itemText(i) == names[i];
    if (same)
        return;
    box->clear();
    box->addItems(names);
}

QString dateRangeFilter(const QString& first, const QString& last)
{
    return QStringLiteral("\"DAT\" >= '%1' And \"DAT\" <= '%2'").arg(first, last);
}

} // namespace vem::data
