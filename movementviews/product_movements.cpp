// TForm82: the product movement items.
#include "movementviews/product_movements.h"

#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"

#include <QPushButton>

namespace vem::movementviews {

TForm82::TForm82(QWidget* parent)
    : NamedWarehouseList(QStringLiteral("Form82"), QStringLiteral("Termék vemsori mozgás tételei:"), QStringLiteral("Form83"),
                         false, QStringLiteral("Termék Vemsori Mozgás Tételei"), parent)
{
    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton2Click(); }));
}

void TForm82::FormShow()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    saveTableView();
    resetOrderBox();
    module().tbl_Vemsor->refresh();
    if (const std::optional<NamedWarehouse> w = firstListedWarehouse())
        ShowProductMovements(*w);
}

void TForm82::ShowProductMovements(const NamedWarehouse& warehouse)
{
    vem::db::Table* rows = module().movementTable(warehouse.slot);
    if (!rows)
        return;
    m_product = module().tbl_T_Termek->asString(u"MEGN");
    // Marked stale only: the rows are read once, through the product's filter.
    rows->refresh();
    showWarehouseMovements(warehouse.slot, warehouse.name, false);
    rows->readRows(); // the grid needs them anyway; the count then asks nothing more
    showCount();
}

void TForm82::joinProduct(vem::db::Table& rows, vem::db::DataSource*)
{
    // The server selects the product's rows (the MEGN index serves it): the list costs the
    // product's rows, however large the warehouse is.
    rows.setFilter(vem::data::ProductMovementFilter(m_product));
    rows.setFiltered(true);
}

void TForm82::SpeedButton3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    if (const std::optional<NamedWarehouse> w = chooseNamedWarehouse())
        ShowProductMovements(*w);
}

void TForm82::SpeedButton2Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    module().tbl_Vemsor->refresh();
    module().tbl_Vemsor->first();
    if (orderNamedWarehouse())
        showCount();
}

} // namespace vem::movementviews
