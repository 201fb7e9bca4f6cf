// The main window's commands that have steps of their own still to be built: the stock-level
// lists. Until then each opens the layout it leads to.
#include "app/command_families.h"
#include "app/main_window.h"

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

} // namespace vem::app
