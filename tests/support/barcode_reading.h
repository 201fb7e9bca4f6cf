// Barcode entry opened as the application opens it, for the tests and the benchmark that feed it
// codes: the setup dialog shown after its menu command's reads, and its reading dialog opened by
// "Olvasás" and shown rather than executed, so that the caller drives it.
#pragma once

#include <QString>
#include <chrono>

class QWidget;

namespace vem::data {
class TDataModule2;
}
namespace vem::movements {
class BarcodeReadingDialog;
class BarcodeSetupDialog;
} // namespace vem::movements

namespace vem::test {

//! Shows the setup dialog named `setupName` ("Form48") for the workstation's current warehouse
//! as its menu command does: the products and the warehouse's movements read again first. Null
//! when there is no such dialog.
vem::movements::BarcodeSetupDialog* showBarcodeSetup(vem::data::TDataModule2& data, const QString& setupName);

//! Presses "Olvasás" of a shown setup dialog. The reading dialog it opens is shown instead of
//! executed (its modal loop would hold the caller), made the active window and left open with
//! the focus in its Edit1. Null when the setup refused (its warning went to the message
//! presenter) or the dialog did not become active.
vem::movements::BarcodeReadingDialog* openBarcodeReading(vem::movements::BarcodeSetupDialog* setup);

//! Makes `window` the active window, as the user's click or the window manager does; false
//! when it is not within `timeout`.
bool activateWindow(QWidget* window, std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace vem::test
