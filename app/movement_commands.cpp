// The main window's movement commands: typed and barcode entry of receipts, issues and
// transfers, and the reversal. Each needs a chosen warehouse. The menu items then refresh the
// products and the current warehouse's movements; the tool buttons open their dialog at once,
// which reads its tables when it shows.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {

void fromMenu(vem::data::TDataModule2& data, const QString& dialog)
{
    if (!RequireCurrentWarehouse(data.workstation()))
        return;
    RefreshAndShowForm(currentWarehouseTables(data), dialog);
}

void fromToolBar(vem::data::TDataModule2& data, const QString& dialog)
{
    if (!RequireCurrentWarehouse(data.workstation()))
        return;
    ShowForm(dialog);
}

} // namespace

void TForm1::Bevtelezs1Click()
{
    fromMenu(data(), QStringLiteral("Form30"));
}

void TForm1::Bevtelvonalkd1Click()
{
    fromMenu(data(), QStringLiteral("Form48"));
}

void TForm1::kiads1Click()
{
    fromMenu(data(), QStringLiteral("Form32"));
}

void TForm1::Kiadsvonalkd1Click()
{
    fromMenu(data(), QStringLiteral("Form172"));
}

void TForm1::Vemsrkzitvezets1Click()
{
    fromMenu(data(), QStringLiteral("Form34"));
}

void TForm1::Vemsrkzitvezetsvonalkd1Click()
{
    fromMenu(data(), QStringLiteral("Form174"));
}

void TForm1::Stornzs1Click()
{
    fromMenu(data(), QStringLiteral("Form36"));
}

void TForm1::SpeedButton30Click()
{
    fromToolBar(data(), QStringLiteral("Form30"));
}

void TForm1::SpeedButton29Click()
{
    fromToolBar(data(), QStringLiteral("Form32"));
}

void TForm1::SpeedButton28Click()
{
    fromToolBar(data(), QStringLiteral("Form34"));
}

void TForm1::SpeedButton27Click()
{
    fromToolBar(data(), QStringLiteral("Form36"));
}

} // namespace vem::app
