// The main window's commands that open the code tables and the maintenance of manufacturers,
// suppliers, products and warehouses, the warehouse choice and the master-data selector.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {
// Each message is shown when its paired table turns out empty in ShowFormIfTableNotEmpty; only the
// modify, delete and choice commands test for emptiness, so the add dialogs open on an empty table
// too.
const QString emptyManufacturers = QStringLiteral("Üres a gyártó adatállomány !!!");
const QString emptySuppliers = QStringLiteral("Üres a szállító adatállomány !!!");
const QString emptyWarehouses = QStringLiteral("Üres a vemsor adatállomány !!!");
} // namespace

// ---- code tables ----

void TForm1::rtpus1Click()
{
    // The first argument lists the tables refreshed before the named dialog opens; code tables get
    // no emptiness test.
    RefreshAndShowForm({data().tbl_T_Artip}, QStringLiteral("Form3"));
}

void TForm1::ermktpus1Click()
{
    RefreshAndShowForm({data().tbl_T_Termtip}, QStringLiteral("Form4"));
}

void TForm1::ermkcsoport1Click()
{
    RefreshAndShowForm({data().tbl_T_Termcs}, QStringLiteral("Form5"));
}

void TForm1::Vemsrtpus1Click()
{
    RefreshAndShowForm({data().tbl_T_Rtip}, QStringLiteral("Form6"));
}

void TForm1::Irnytszm1Click()
{
    RefreshAndShowForm({data().tbl_T_Irsz}, QStringLiteral("Form7"));
}

void TForm1::Orszg1Click()
{
    RefreshAndShowForm({data().tbl_T_Orsz}, QStringLiteral("Form8"));
}

// ---- manufacturers ----

void TForm1::Felvtel1Click()
{
    RefreshAndShowForm({data().tbl_T_Gyarto}, QStringLiteral("Form9"));
}

void TForm1::Mdosts1Click()
{
    vem::db::Table* t = data().tbl_T_Gyarto;
    // The same table is both refreshed and tested, so the test sees its current rows rather than
    // those last read.
    ShowFormIfTableNotEmpty({t}, {{t, emptyManufacturers}}, QStringLiteral("Form11"));
}

void TForm1::rls1Click()
{
    vem::db::Table* t = data().tbl_T_Gyarto;
    // Deletion differs from modification only in the dialog it opens.
    ShowFormIfTableNotEmpty({t}, {{t, emptyManufacturers}}, QStringLiteral("Form10"));
}

// ---- suppliers ----

void TForm1::Felvtel2Click()
{
    RefreshAndShowForm({data().tbl_T_Szall}, QStringLiteral("Form13"));
}

void TForm1::Mdosts2Click()
{
    vem::db::Table* t = data().tbl_T_Szall;
    ShowFormIfTableNotEmpty({t}, {{t, emptySuppliers}}, QStringLiteral("Form15"));
}

void TForm1::rls2Click()
{
    // Tested on the suppliers as last read: this command does not refresh them.
    ShowFormIfTableNotEmpty({}, {{data().tbl_T_Szall, emptySuppliers}}, QStringLiteral("Form14"));
}

// ---- products ----

void TForm1::Felvtel4Click()
{
    RefreshAndShowForm({data().tbl_T_Termek}, QStringLiteral("Form24"));
}

void TForm1::SpeedButton32Click()
{
    // Unlike Felvtel4Click, this opens the product dialog without refreshing tbl_T_Termek first.
    ShowForm(QStringLiteral("Form24"));
}

// ---- warehouses ----

void TForm1::Felvtel3Click()
{
    RefreshAndShowForm({data().tbl_Vemsor}, QStringLiteral("Form19"));
}

void TForm1::Mdosts3Click()
{
    vem::db::Table* t = data().tbl_Vemsor;
    ShowFormIfTableNotEmpty({t}, {{t, emptyWarehouses}}, QStringLiteral("Form20"));
}

void TForm1::Vemsrvlaszts1Click()
{
    vem::db::Table* t = data().tbl_Vemsor;
    // The warehouse choice runs the same refresh and emptiness test on tbl_Vemsor as Mdosts3Click.
    ShowFormIfTableNotEmpty({t}, {{t, emptyWarehouses}}, QStringLiteral("Form28"));
}

void TForm1::SpeedButton31Click()
{
    // The tool button takes the menu item's whole path, refresh and emptiness test included.
    Vemsrvlaszts1Click();
}

// ---- the master-data selector ----

void TForm1::SpeedButton26Click()
{
    // No table is refreshed or tested before the selector opens.
    ShowForm(QStringLiteral("Form158"));
}

} // namespace vem::app
