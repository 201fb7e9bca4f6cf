// Barcode entry opened as the application opens it.
#include "tests/support/barcode_reading.h"

#include "app/command_families.h"
#include "movements/barcode_entry.h"
#include "platform/forms/reader_edit.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>

namespace vem::test {

using vem::movements::BarcodeReadingDialog;
using vem::movements::BarcodeSetupDialog;

// Rereads the tables of the workstation's current warehouse before the dialog is looked up and
// shown, so the setup starts from data read just now.
BarcodeSetupDialog* showBarcodeSetup(vem::data::TDataModule2& data, const QString& setupName)
{
    vem::app::RefreshTables(vem::app::currentWarehouseTables(data));
    // Null both when no form has this name and when the form is not a BarcodeSetupDialog.
    auto* setup = qobject_cast<BarcodeSetupDialog*>(vem::ui::formByName(setupName));
    if (!setup)
        return nullptr;
    setup->show();
    QCoreApplication::processEvents();
    return setup;
}

BarcodeReadingDialog* openBarcodeReading(BarcodeSetupDialog* setup)
{
    BarcodeReadingDialog* reading = nullptr;
    // The runner is swapped only for this one click. The lambda captures the local `reading` by
    // reference, so the previous runner is put back before the function returns.
    const vem::ui::ModalRunner previous = vem::ui::modalRunner();
    // Shows the dialog instead of running its modal loop. It returns the dialog's result, 0 unless
    // a handler sets one while events are processed, so the setup's code after its modal call goes
    // on while the dialog stays open.
    vem::ui::setModalRunner([&](QDialog* dialog) {
        reading = qobject_cast<BarcodeReadingDialog*>(dialog);
        dialog->setResult(0);
        dialog->show();
        QCoreApplication::processEvents();
        return dialog->result();
    });
    // When the setup refuses, its handler opens no dialog, the runner is never called and
    // `reading` stays null.
    setup->BitBtn2->click();
    vem::ui::setModalRunner(previous);
    if (!reading || !reading->isVisible() || !activateWindow(reading))
        return nullptr;
    return reading;
}

bool activateWindow(QWidget* window, std::chrono::milliseconds timeout)
{
    window->activateWindow();
    const QDeadlineTimer deadline(timeout);
    // Polls in slices of at most 10 ms so the window system's activation events can arrive. With
    // the default 5 s this gives up after about 5 seconds.
    while (!window->isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window->isActiveWindow();
}

} // namespace vem::test
