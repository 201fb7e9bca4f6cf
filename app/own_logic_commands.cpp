// The main window's commands that have steps of their own still to be built: the stock-level
// lists and the current-task views. Until then each opens the layout or dialog it leads to.
#include "app/command_families.h"
#include "app/main_window.h"
#include "platform/ui/form_registry.h"

namespace vem::app {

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
