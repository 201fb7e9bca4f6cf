// TForm84: the warehouse movement data.
#include "movementviews/warehouse_movements.h"

#include "data/module/data_module.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"

#include <QPushButton>

namespace vem::movementviews {

TForm84::TForm84(QWidget* parent)
    : NamedWarehouseList(QStringLiteral("Form84"), QStringLiteral("Vemsori mozgás adatok:"), QStringLiteral("Form85"), true,
                         QStringLiteral("Vemsori Mozgás Adatok"), parent)
{
    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton2Click(); }));
}

void TForm84::FormShow()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    saveTableView();
    resetOrderBox();
    if (const std::optional<NamedWarehouse> w = firstListedWarehouse()) {
        showWarehouseMovements(w->slot, w->name, true);
        showCount();
    }
}

void TForm84::SpeedButton3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Label5 names the warehouse only once its rows are shown: the item views and the print
    // read it as the shown warehouse's name.
    const std::optional<NamedWarehouse> w = chooseNamedWarehouse();
    if (!w || !showWarehouseMovements(w->slot, w->name, false))
        return;
    refreshMovementTables();
    showCount();
}

void TForm84::SpeedButton2Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    module().tbl_Vemsor->first();
    {
        // The new order and the refresh after it reach the grid once: the rows are read once,
        // in the new order, not first for the order and again for the refresh.
        const vem::db::ControlsDisabled quiet(shownTable());
        if (!orderNamedWarehouse())
            return;
        refreshMovementTables();
    }
    showCount();
}

} // namespace vem::movementviews
