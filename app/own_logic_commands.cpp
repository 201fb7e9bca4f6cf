// The main window's list commands that prepare their layout themselves: the inventory by product
// with the warehouses' names over its slots, and the stock-level lists, which evaluate the
// products into the work columns for the length of the print.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/locks/config_locks.h"
#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/messages.h"
#include "reports/inventory_reports.h"
#include "reports/stock_levels.h"

#include <optional>

namespace vem::app {

namespace {

// Under the level's lock row (tested and taken in one step): evaluates, previews the list of
// what was evaluated, then clears the marks and puts the product view back, however it ends.
void printStockLevelList(vem::data::TDataModule2& data, vem::data::ConfigLockProcedure procedure, vem::reports::StockLevel level,
                         const QString& noLimits, const QString& noneReached, const QString& reportName)
{
    using vem::reports::Evaluated;
    vem::data::runUnderConfigLock(data.configLocks(), procedure, [&] {
        vem::db::Table& products = *data.tbl_T_Termek;
        std::optional<vem::ui::CursorGuard> wait(std::in_place, vem::ui::CursorShape::Wait);
        vem::reports::StockLevelMarks marks(products);
        const Evaluated result = marks.evaluate(level);
        wait.reset();
        if (result == Evaluated::NoLimits)
            vem::ui::ShowWarningBox(noLimits);
        else if (result == Evaluated::Shown && !noneReached.isEmpty() && products.isEmpty())
            vem::ui::ShowWarningBox(noneReached);
        else if (result == Evaluated::Shown)
            PreviewReport(reportName);
        wait.emplace(vem::ui::CursorShape::Wait);
        marks.finish();
    });
}

} // namespace

void TForm1::Listzs8Click()
{
    vem::db::Table* products = data().tbl_T_Termek;
    RefreshTables({products});
    if (RefusedAsEmpty({{products, QStringLiteral("Üres a termék adattábla !!!")}}))
        return;
    auto* report = vem::ui::form<vem::reports::TQuickReport95>();
    if (!report) {
        PreviewReport(QStringLiteral("QuickReport95"));
        return;
    }
    // Read again, so that a warehouse deleted or renamed elsewhere does not name its old slot.
    data().tbl_Vemsor->refresh();
    vem::reports::FillSlotNames(*report, vem::data::LoadSlotWarehouseNames(*data().tbl_Vemsor));
    report->previewReport(nullptr);
}

void TForm1::Listzs10Click()
{
    printStockLevelList(data(), vem::data::ConfigLockProcedure::MinimumStock, vem::reports::StockLevel::Minimum,
                        QStringLiteral("Nincs olyan termék, amelynél a minimális készlet mértéke meg lenne adva !!!"),
                        QStringLiteral("Nincs olyan termék, amelynél az aktuális készlet a minimális készlet alatt lenne !!!"),
                        QStringLiteral("QuickReport100"));
}

void TForm1::Listzs11Click()
{
    printStockLevelList(data(), vem::data::ConfigLockProcedure::OptimalStock, vem::reports::StockLevel::Optimal,
                        QStringLiteral("Nincs olyan termék, amelynél az optimális készlet mértéke meg lenne adva !!!"), QString(),
                        QStringLiteral("QuickReport102"));
}

} // namespace vem::app
