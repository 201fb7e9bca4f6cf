// The main window's commands that open the movement data, the stock cards and the inventories.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {
// These texts are paired with a table in the lists handed to the helpers below; the warehouse
// table takes noWarehouse for the movement forms and emptyWarehouses for the stock cards, so one
// table can be refused in two wordings.
const QString noWarehouse = QStringLiteral("Nincs létrehozott vemsor !!!");
const QString emptyWarehouses = QStringLiteral("Üres a vemsor adattábla !!!");
const QString emptyProducts = QStringLiteral("Üres a termék adattábla !!!");
// The dated inventories without stock value word it otherwise.
const QString emptyProductsDated = QStringLiteral("Üres a termék adatállomány !!!");
} // namespace

// ---- movement data and stock cards ----

void TForm1::ttekints1Click()
{
    // Form84 passes false as the second argument, like the other movement forms Form76 and Form22;
    // the stock-card and inventory forms pass true.
    ShowFormAfterRefreshAll(data(), false, {{data().tbl_Vemsor, noWarehouse}}, QStringLiteral("Form84"));
}

// Toolbar twin of ttekints1Click: same form and notice, but it goes through
// ShowFormIfTableNotEmpty with the warehouse table as the only table handed over.
void TForm1::SpeedButton16Click()
{
    // Unlike its menu twin, the warehouses only.
    vem::db::Table* t = data().tbl_Vemsor;
    ShowFormIfTableNotEmpty({t}, {{t, noWarehouse}}, QStringLiteral("Form84"));
}

// The only command here whose list of table notices is empty, so no table is paired with a notice
// for Form76.
void TForm1::Listzs2Click()
{
    ShowFormAfterRefreshAll(data(), false, {}, QStringLiteral("Form76"));
}

// Form22 is tested against the warehouse table with the same notice as Form84.
void TForm1::Kivtekmunkaszmra1Click()
{
    ShowFormAfterRefreshAll(data(), false, {{data().tbl_Vemsor, noWarehouse}}, QStringLiteral("Form22"));
}

// Two tests in list order: warehouses first with emptyWarehouses, then products with
// emptyProducts.
void TForm1::ttekints2Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_Vemsor, emptyWarehouses}, {data().tbl_T_Termek, emptyProducts}},
                            QStringLiteral("Form86"));
}

// Toolbar twin of ttekints2Click, reaching Form86 with the same two tests and texts but through
// separate steps.
void TForm1::SpeedButton15Click()
{
    // Each table is refreshed just before its test, and the movement tables not at all.
    RefreshTables({data().tbl_Vemsor});
    if (RefusedAsEmpty({{data().tbl_Vemsor, emptyWarehouses}}))
        return;
    // Reached only when the warehouse test passed, so the product table is not refreshed for a
    // refused warehouse list.
    RefreshTables({data().tbl_T_Termek});
    if (RefusedAsEmpty({{data().tbl_T_Termek, emptyProducts}}))
        return;
    ShowForm(QStringLiteral("Form86"));
}

// Form93 tests only the products, unlike the Form86 overview, which also tests the warehouses.
void TForm1::Listzs3Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form93"));
}

// ---- inventories by product ----

void TForm1::ttekints6Click()
{
    vem::db::Table* t = data().tbl_T_Termek;
    ShowFormIfTableNotEmpty({t}, {{t, emptyProducts}}, QStringLiteral("Form94"));
}

// Delegates rather than repeats, so the button and the menu item open Form94 the same way.
void TForm1::SpeedButton14Click()
{
    ttekints6Click();
}

// Same pattern as ttekints6Click, for Form160; Listzs14Click does the same for Form161.
void TForm1::ttekints11Click()
{
    vem::db::Table* t = data().tbl_T_Termek;
    ShowFormIfTableNotEmpty({t}, {{t, emptyProducts}}, QStringLiteral("Form160"));
}

void TForm1::Listzs14Click()
{
    vem::db::Table* t = data().tbl_T_Termek;
    ShowFormIfTableNotEmpty({t}, {{t, emptyProducts}}, QStringLiteral("Form161"));
}

// ---- inventories by warehouse ----

void TForm1::ttekints7Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form96"));
}

// Toolbar twin of ttekints7Click; both open Form96 with the emptyProducts notice.
void TForm1::SpeedButton13Click()
{
    // Unlike its menu twin, the products only.
    vem::db::Table* t = data().tbl_T_Termek;
    ShowFormIfTableNotEmpty({t}, {{t, emptyProducts}}, QStringLiteral("Form96"));
}

void TForm1::Listzs9Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form97"));
}

// Only Form166 and Form168, the inventories without stock value for a period or a moment, use
// emptyProductsDated; their valued counterparts Form169 and Form171 keep emptyProducts.
void TForm1::Idszakra1Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProductsDated}}, QStringLiteral("Form166"));
}

void TForm1::Idpontra1Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProductsDated}}, QStringLiteral("Form168"));
}

void TForm1::ttekints10Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form163"));
}

void TForm1::Listzs13Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form164"));
}

void TForm1::idszakra2Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form169"));
}

void TForm1::Idpontra2Click()
{
    ShowFormAfterRefreshAll(data(), true, {{data().tbl_T_Termek, emptyProducts}}, QStringLiteral("Form171"));
}

} // namespace vem::app
