// The barcode entry dialogs: for each kind of movement a setup dialog and its reading dialog,
// the shared bases with the kind's parameters.
#pragma once

#include "movements/barcode_entry.h"

namespace vem::movements {

//! Barcode receipt: setup.
class TForm48 : public BarcodeSetupDialog {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);
};

//! Barcode receipt: reading.
class TForm49 : public BarcodeReadingDialog {
    Q_OBJECT
public:
    explicit TForm49(QWidget* parent = nullptr);
};

} // namespace vem::movements
