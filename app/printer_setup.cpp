// The printer setup of the main window: the user picks the printer and its settings, which the
// application's one printer keeps for every later print.
#include "app/main_window.h"
#include "platform/report/shared_printer.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace vem::app {

void TForm1::Nyomtat1Click()
{
    if (!PrinterSetupDialog1) {
        // Made on first use: asking the print system for its printers takes a moment.
        PrinterSetupDialog1 = new QPrintDialog(&vem::report::sharedPrinter(), this);
        PrinterSetupDialog1->setObjectName(QStringLiteral("PrinterSetupDialog1"));
        PrinterSetupDialog1->setWindowTitle(QStringLiteral("Nyomtató beállítása"));
        // A setup, not a print: no page range, no current page, no selection.
        PrinterSetupDialog1->setOptions(QAbstractPrintDialog::PrintShowPageSize);
        if (auto* buttons = PrinterSetupDialog1->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    }
    // The answer does not matter: accepted settings are already on the printer.
    vem::ui::showModal(PrinterSetupDialog1);
}

} // namespace vem::app
