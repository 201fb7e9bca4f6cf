// The main window's commands that have steps of their own: the lock rows around product
// maintenance, warehouse deletion, the stock-level views and the label dialogs; emptying a whole
// table; help and update; the about box; the stock-level lists; the current-task views. Until
// those steps are built, each opens the dialog or layout it leads to, or the placeholder when it
// leads to none.
#include "app/command_families.h"
#include "app/main_window.h"
#include "platform/ui/form_registry.h"

namespace vem::app {

// ---- lock rows ----

void TForm1::Mdosts4Click()
{
    ShowForm(QStringLiteral("Form25"));
}

void TForm1::rls4Click()
{
    ShowForm(QStringLiteral("Form27"));
}

void TForm1::rls3Click()
{
    ShowForm(QStringLiteral("Form23"));
}

void TForm1::ttekints8Click()
{
    ShowForm(QStringLiteral("Form99"));
}

void TForm1::SpeedButton12Click()
{
    ttekints8Click();
}

void TForm1::ttekints9Click()
{
    ShowForm(QStringLiteral("Form101"));
}

void TForm1::SpeedButton11Click()
{
    ttekints9Click();
}

void TForm1::Vletlenszergenerls1Click()
{
    ShowForm(QStringLiteral("Form128"));
}

void TForm1::SpeedButton9Click()
{
    Vletlenszergenerls1Click();
}

void TForm1::Adotttermkekhez1Click()
{
    ShowForm(QStringLiteral("Form130"));
}

void TForm1::SpeedButton8Click()
{
    Adotttermkekhez1Click();
}

// ---- emptying a whole table ----

void TForm1::sszesadattrlse1Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Összes adat törlése"));
}

void TForm1::sszesadattrlse2Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Összes adat törlése"));
}

void TForm1::sszesadattrlse4Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Összes adat törlése"));
}

void TForm1::sszesadattrlse3Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Összes adat törlése"));
}

// ---- stock-level lists ----

void TForm1::Listzs8Click()
{
    PreviewReport(QStringLiteral("QuickReport95"));
}

void TForm1::Listzs10Click()
{
    PreviewReport(QStringLiteral("QuickReport100"));
}

void TForm1::Listzs11Click()
{
    PreviewReport(QStringLiteral("QuickReport102"));
}

// ---- current-task views ----

void TForm1::Ma1Click()
{
    ShowForm(QStringLiteral("Form110"));
}

void TForm1::Hten1Click()
{
    ShowForm(QStringLiteral("Form110"));
}

void TForm1::Hnapban1Click()
{
    ShowForm(QStringLiteral("Form110"));
}

void TForm1::vben1Click()
{
    ShowForm(QStringLiteral("Form110"));
}

void TForm1::Lejrt1Click()
{
    ShowForm(QStringLiteral("Form110"));
}

void TForm1::SpeedButton6Click()
{
    Ma1Click();
}

} // namespace vem::app
