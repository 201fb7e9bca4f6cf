// The main window's commands that open the searches, overviews, filter builders and list
// layouts of the master data.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {
// One notice per table, shared by the search, overview, list and filter commands that test it.
const QString emptySettlements = QStringLiteral("Üres a település adattábla !!!");
const QString emptyCountries = QStringLiteral("Üres az ország adattábla !!!");
const QString emptyManufacturers = QStringLiteral("Üres a gyártó adattábla !!!");
const QString emptySuppliers = QStringLiteral("Üres a szállító adattábla !!!");
const QString emptyProducts = QStringLiteral("Üres a termék adattábla !!!");
const QString emptyWarehouses = QStringLiteral("Üres a vemsor adattábla !!!");
const QString emptyAddresses = QStringLiteral("Üres a címtár adattábla !!!");

// Refreshes the one table, refuses it when empty, opens the dialog.
void showIfNotEmpty(vem::db::Table* table, const QString& notice, const QString& form)
{
    ShowFormIfTableNotEmpty({table}, {{table, notice}}, form);
}

// Like showIfNotEmpty, but it gives the table and notice as one pair rather than a list, and
// previews a report instead of opening a dialog.
void previewIfNotEmpty(vem::db::Table* table, const QString& notice, const QString& report)
{
    PreviewReportIfNotEmpty({table}, {table, notice}, report);
}
} // namespace

// ---- searches ----

void TForm1::elepls1Click()
{
    // The settlement search tests tbl_T_Irsz, which Irnytszmok1Click also reaches.
    showIfNotEmpty(data().tbl_T_Irsz, emptySettlements, QStringLiteral("Form50"));
}

void TForm1::Orszg2Click()
{
    showIfNotEmpty(data().tbl_T_Orsz, emptyCountries, QStringLiteral("Form51"));
}

void TForm1::Gyrt3Click()
{
    showIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("Form52"));
}

void TForm1::Szlltadatokkerese1Click()
{
    showIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("Form53"));
}

void TForm1::ermk3Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form55"));
}

void TForm1::Vemsr3Click()
{
    showIfNotEmpty(data().tbl_Vemsor, emptyWarehouses, QStringLiteral("Form54"));
}

void TForm1::Irnytszmok1Click()
{
    // The second menu entry calls the first rather than repeating it, so the two always open the
    // same search with the same test.
    elepls1Click();
}

void TForm1::Orszgok1Click()
{
    Orszg2Click();
}

void TForm1::SpeedButton23Click()
{
    // Speed buttons 23, 22 and 21 call the menu searches for manufacturer, supplier and product,
    // so the toolbar and menu behave alike.
    Gyrt3Click();
}

void TForm1::SpeedButton22Click()
{
    Szlltadatokkerese1Click();
}

void TForm1::SpeedButton21Click()
{
    ermk3Click();
}

// ---- overviews ----

void TForm1::ttekints3Click()
{
    showIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("Form56"));
}

void TForm1::ttkints1Click()
{
    showIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("Form60"));
}

void TForm1::ttekints4Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form78"));
}

void TForm1::ttekints5Click()
{
    showIfNotEmpty(data().tbl_Vemsor, emptyWarehouses, QStringLiteral("Form64"));
}

void TForm1::SpeedButton20Click()
{
    // Speed buttons 20–17 likewise call the overview commands, which open Form56, Form60, Form78
    // and Form64.
    ttekints3Click();
}

void TForm1::SpeedButton19Click()
{
    ttkints1Click();
}

void TForm1::SpeedButton18Click()
{
    ttekints4Click();
}

void TForm1::SpeedButton17Click()
{
    ttekints5Click();
}

// ---- list layouts ----

void TForm1::Egyszer1Click()
{
    // Each table has two list layouts, and both test the same table with the same notice. Only the
    // report name differs.
    previewIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("QuickReport58"));
}

void TForm1::eljes1Click()
{
    previewIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("QuickReport59"));
}

void TForm1::Egyszer2Click()
{
    previewIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("QuickReport62"));
}

void TForm1::eljes2Click()
{
    previewIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("QuickReport63"));
}

void TForm1::Egzsyer1Click()
{
    previewIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("QuickReport81"));
}

void TForm1::eljes4Click()
{
    previewIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("QuickReport80"));
}

void TForm1::Egyszer3Click()
{
    previewIfNotEmpty(data().tbl_Vemsor, emptyWarehouses, QStringLiteral("QuickReport67"));
}

void TForm1::eljes3Click()
{
    previewIfNotEmpty(data().tbl_Vemsor, emptyWarehouses, QStringLiteral("QuickReport66"));
}

// ---- filter builders ----

void TForm1::Gyrt5Click()
{
    // The manufacturer filter builder opens Form104 without any emptiness test, unlike the
    // supplier and product builders below.
    ShowForm(QStringLiteral("Form104"));
}

void TForm1::Szllt4Click()
{
    // The builders test the whole table: a filter that hides every row must still be undone here.
    ShowFormIfServerTableNotEmpty(data(), {}, {data().tbl_T_Szall, emptySuppliers}, QStringLiteral("Form103"));
}

void TForm1::ermk5Click()
{
    // Passes an empty first list, as the supplier builder does.
    ShowFormIfServerTableNotEmpty(data(), {}, {data().tbl_T_Termek, emptyProducts}, QStringLiteral("Form105"));
}

void TForm1::SpeedButton10Click()
{
    // Opens the same Form105 as ermk5Click. It differs only in naming the product table in the
    // first list as well.
    ShowFormIfServerTableNotEmpty(data(), {data().tbl_T_Termek}, {data().tbl_T_Termek, emptyProducts}, QStringLiteral("Form105"));
}

void TForm1::Szrs3Click()
{
    // The address-book filter builder follows SpeedButton10Click's pattern, naming the
    // address-book table in both places.
    ShowFormIfServerTableNotEmpty(data(), {data().tbl_Cimtar}, {data().tbl_Cimtar, emptyAddresses}, QStringLiteral("Form124"));
}

} // namespace vem::app
