// The main window's commands that have steps of their own: the lock rows around product
// maintenance, warehouse deletion, the stock-level views and the label dialogs; emptying a whole
// table; help and update; the about box; the stock-level lists; the current-task views. Until
// those steps are built, each opens the dialog or layout it leads to, or the placeholder when it
// leads to none.
#include "app/command_families.h"
#include "app/main_window.h"
#include "platform/ui/form_registry.h"

namespace vem::app {

// ---- help and update ----

void TForm1::Segtsg1Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Segítség"));
}

void TForm1::SpeedButton3Click()
{
    Segtsg1Click();
}

void TForm1::Frissts1Click()
{
    vem::ui::showPlaceholder(QStringLiteral("Frissítés"));
}

// ---- about box ----

void TForm1::Nvjegy1Click()
{
    ShowForm(QStringLiteral("Form157"));
}

void TForm1::SpeedButton2Click()
{
    Nvjegy1Click();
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
