// The main window's commands that run under a lock row of Config: product maintenance, warehouse
// deletion, the stock-level views and the label dialogs. Each takes its row with its test, holds
// it while its dialog is open and releases it when the dialog closes.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/locks/config_locks.h"
#include "data/module/data_module.h"

namespace vem::app {

using vem::data::ConfigLockProcedure;

namespace {

const QString noProducts = QStringLiteral("Üres a termék adattábla !!!");

// Refreshes the table and refuses it when empty, then shows the dialog under the procedure's row.
void showUnderLock(vem::data::TDataModule2& data, vem::db::Table* table, const QString& emptyText,
                   ConfigLockProcedure procedure, const QString& formName)
{
    RefreshTables({table});
    if (RefusedAsEmpty({{table, emptyText}}))
        return;
    vem::data::runUnderConfigLock(data.configLocks(), procedure, [&] { ShowForm(formName); });
}

} // namespace

void TForm1::Mdosts4Click()
{
    showUnderLock(data(), data().tbl_T_Termek, QStringLiteral("Üres a termék adatállomány !!!"),
                  ConfigLockProcedure::ProductMaintenance, QStringLiteral("Form25"));
}

void TForm1::rls4Click()
{
    showUnderLock(data(), data().tbl_T_Termek, QStringLiteral("Üres a termék adatállomány !!!"),
                  ConfigLockProcedure::ProductMaintenance, QStringLiteral("Form27"));
}

void TForm1::rls3Click()
{
    showUnderLock(data(), data().tbl_Vemsor, QStringLiteral("Üres a vemsor adatállomány !!!"),
                  ConfigLockProcedure::WarehouseDelete, QStringLiteral("Form23"));
}

void TForm1::ttekints8Click()
{
    showUnderLock(data(), data().tbl_T_Termek, noProducts, ConfigLockProcedure::MinimumStock, QStringLiteral("Form99"));
}

void TForm1::SpeedButton12Click()
{
    ttekints8Click();
}

void TForm1::ttekints9Click()
{
    showUnderLock(data(), data().tbl_T_Termek, noProducts, ConfigLockProcedure::OptimalStock, QStringLiteral("Form101"));
}

void TForm1::SpeedButton11Click()
{
    ttekints9Click();
}

void TForm1::Vletlenszergenerls1Click()
{
    vem::data::runUnderConfigLock(data().configLocks(), ConfigLockProcedure::Labels,
                                  [] { ShowForm(QStringLiteral("Form128")); });
}

void TForm1::SpeedButton9Click()
{
    Vletlenszergenerls1Click();
}

void TForm1::Adotttermkekhez1Click()
{
    // The label row is tested before the products are read; an empty table gives it back unused.
    vem::data::runUnderConfigLock(data().configLocks(), ConfigLockProcedure::Labels, [this] {
        RefreshTables({data().tbl_T_Termek});
        if (!RefusedAsEmpty({{data().tbl_T_Termek, noProducts}}))
            ShowForm(QStringLiteral("Form130"));
    });
}

void TForm1::SpeedButton8Click()
{
    Adotttermkekhez1Click();
}

} // namespace vem::app
