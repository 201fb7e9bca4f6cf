// The main window's commands that open the deadline diary and the address book.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"

namespace vem::app {

namespace {
const QString emptyAddresses = QStringLiteral("Üres a címtár adattábla !!!");
} // namespace

// ---- deadline diary ----

void TForm1::Karbantarts1Click()
{
    ShowForm(QStringLiteral("Form106"));
}

void TForm1::SpeedButton7Click()
{
    Karbantarts1Click();
}

void TForm1::Keress2Click()
{
    vem::db::Table* t = data().tbl_HInaplo;
    ShowFormIfTableNotEmpty({t}, {{t, QStringLiteral("Üres a határidő napló adattábla !!!")}}, QStringLiteral("Form111"));
}

// ---- address book ----

void TForm1::Felvtel5Click()
{
    RefreshAndShowForm({data().tbl_Cimtar, data().tbl_T_Ctip}, QStringLiteral("Form114"));
}

void TForm1::Mdosts5Click()
{
    ShowFormIfTableNotEmpty({data().tbl_Cimtar, data().tbl_T_Ctip}, {{data().tbl_Cimtar, emptyAddresses}},
                            QStringLiteral("Form115"));
}

void TForm1::rls5Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form116"));
}

void TForm1::Norml1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form119"));
}

void TForm1::blzatos1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form121"));
}

void TForm1::Kress1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form122"));
}

void TForm1::Listzs12Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    PreviewReportIfNotEmpty({t}, {t, emptyAddresses}, QStringLiteral("QuickReport123"));
}

} // namespace vem::app
