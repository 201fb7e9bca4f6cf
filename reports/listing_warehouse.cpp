// The listed warehouse.
#include "reports/listing_warehouse.h"

#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

namespace vem::reports {

std::optional<QChar> ListedWarehouseSlot(vem::db::Table& warehouses, const QString& name, const QString& refusal)
{
    const std::optional<QChar> code = vem::data::FindNamedWarehouse(warehouses, name, QStringLiteral("Vemsor keresés:"));
    // A code that names no slot is refused here, rather than failing later on a table that
    // does not exist.
    const QChar slot = code ? vem::data::slotLetterOf(QString(*code)) : QChar();
    if (slot.isNull()) {
        vem::ui::ShowErrorBox(refusal);
        return std::nullopt;
    }
    return slot;
}

std::optional<QChar> ShowWarehouseStock(vem::db::Table& warehouses, vem::db::Table& products, const QString& name)
{
    const std::optional<QChar> slot = ListedWarehouseSlot(warehouses, name, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
    if (slot) {
        products.setFilter(QStringLiteral("KESZL") + *slot + QStringLiteral(" > 0"));
        products.setFiltered(true);
    }
    return slot;
}

} // namespace vem::reports
