// The main window's commands that open the exports, the statistics and the charts.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {
// One notice per table, shared by every command below that tests that table, so the export,
// distribution and summary commands refuse with the same wording.
const QString emptyManufacturers = QStringLiteral("Üres a gyártó adattábla !!!");
const QString emptySuppliers = QStringLiteral("Üres a szállító adattábla !!!");
const QString emptyProducts = QStringLiteral("Üres a termék adattábla !!!");
const QString emptyWarehouses = QStringLiteral("Üres a vemsor adattábla !!!");
// The charts test the warehouse table too, but refuse with their own notice rather than
// emptyWarehouses.
const QString noWarehouseForCharts = QStringLiteral("Nincs vemsor létrehozva !!!");

// Hands the one table to ShowFormIfTableNotEmpty twice, in the first list alone and paired with
// its notice, so each command names its table only once.
void showIfNotEmpty(vem::db::Table* table, const QString& notice, const QString& form)
{
    ShowFormIfTableNotEmpty({table}, {{table, notice}}, form);
}
} // namespace

// ---- exports ----

void TForm1::Gyrt2Click()
{
    showIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("Form43"));
}

void TForm1::Szllt2Click()
{
    showIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("Form44"));
}

void TForm1::ermk2Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form46"));
}

void TForm1::Vemsr2Click()
{
    showIfNotEmpty(data().tbl_Vemsor, emptyWarehouses, QStringLiteral("Form45"));
}

void TForm1::Vemsrimozgs1Click()
{
    // Unlike the exports beside it, this one goes through ShowFormAfterRefreshAll with the whole
    // data module. It still refuses on an empty warehouse table with the shared notice.
    ShowFormAfterRefreshAll(data(), false, {{data().tbl_Vemsor, emptyWarehouses}}, QStringLiteral("Form47"));
}

// ---- values stored more than once ----

void TForm1::rtpus2Click()
{
    // Each notice from here to the next group is used by one command only, so it is written inline
    // rather than kept as a constant above.
    showIfNotEmpty(data().tbl_T_Artip, QStringLiteral("Üres az ártípus adattábla !!!"), QStringLiteral("Form135"));
}

void TForm1::ermktpus2Click()
{
    // Worded as the price-type and product-group notices beside it.
    showIfNotEmpty(data().tbl_T_Termtip, QStringLiteral("Üres a terméktípus adattábla !!!"), QStringLiteral("Form136"));
}

void TForm1::ermkcsoport2Click()
{
    showIfNotEmpty(data().tbl_T_Termcs, QStringLiteral("Üres a termékcsoport adattábla !!!"), QStringLiteral("Form137"));
}

void TForm1::Vemsrtpus2Click()
{
    showIfNotEmpty(data().tbl_T_Rtip, QStringLiteral("Üres a vemsortípus adattábla !!!"), QStringLiteral("Form138"));
}

// ---- distributions of manufacturers and suppliers ----

void TForm1::Orszg4Click()
{
    // Both manufacturer distributions, Form139 and Form141, test the manufacturer table with the
    // same notice as its export.
    showIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("Form139"));
}

void TForm1::elepls3Click()
{
    showIfNotEmpty(data().tbl_T_Gyarto, emptyManufacturers, QStringLiteral("Form141"));
}

void TForm1::Orszg5Click()
{
    // The supplier distributions mirror the manufacturer pair, testing the supplier table.
    showIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("Form142"));
}

void TForm1::elepls4Click()
{
    showIfNotEmpty(data().tbl_T_Szall, emptySuppliers, QStringLiteral("Form143"));
}

// ---- distributions of products and their summary ----

void TForm1::pus1Click()
{
    // Every product distribution and the summary test only the product table; each one differs
    // only in the form it opens.
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form144"));
}

void TForm1::ermkcsoport3Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form151"));
}

void TForm1::rtpus3Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form146"));
}

void TForm1::Mennyegysg1Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form145"));
}

void TForm1::Gyrt7Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form147"));
}

void TForm1::Aktvtermk1Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form148"));
}

void TForm1::jtermk1Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form149"));
}

void TForm1::Szn1Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form150"));
}

void TForm1::sszest1Click()
{
    showIfNotEmpty(data().tbl_T_Termek, emptyProducts, QStringLiteral("Form152"));
}

// ---- charts ----

void TForm1::Bevtelezsigrafijon1Click()
{
    // The three chart commands test the warehouse table, not a movement table, so they open as
    // soon as one warehouse row exists.
    showIfNotEmpty(data().tbl_Vemsor, noWarehouseForCharts, QStringLiteral("Form153"));
}

void TForm1::Kivtelezsigrafikon1Click()
{
    showIfNotEmpty(data().tbl_Vemsor, noWarehouseForCharts, QStringLiteral("Form154"));
}

void TForm1::BeKivtelezsigrafikon1Click()
{
    showIfNotEmpty(data().tbl_Vemsor, noWarehouseForCharts, QStringLiteral("Form155"));
}

} // namespace vem::app
