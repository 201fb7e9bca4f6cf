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

//! Barcode issue: setup.
class TForm172 : public BarcodeSetupDialog {
    Q_OBJECT
public:
    explicit TForm172(QWidget* parent = nullptr);
};

//! Barcode issue: reading.
class TForm173 : public BarcodeReadingDialog {
    Q_OBJECT
public:
    explicit TForm173(QWidget* parent = nullptr);
};

//! Barcode transfer from the current warehouse: setup, with the target warehouse.
class TForm174 : public BarcodeSetupDialog {
    Q_OBJECT
public:
    explicit TForm174(QWidget* parent = nullptr);

    QLabel* Label8;
    QComboBox* ComboBox2; // the target warehouse: chosen from the list or typed

    //! The settings reset; the target list filled with every warehouse's name, none chosen.
    void FormShow() override;
    //! The key handler of the four settings (FocusNextOnEnter).
    void ComboBox2KeyPress(QWidget* control, const QKeyEvent& key);
    QString target() const override;

protected:
    void settingKeyPress(QWidget* control, const QKeyEvent& key) override { ComboBox2KeyPress(control, key); }
    //! A target is given and is not the current warehouse.
    bool settingsAccepted() override;
};

//! Barcode transfer: reading.
class TForm175 : public BarcodeReadingDialog {
    Q_OBJECT
public:
    explicit TForm175(QWidget* parent = nullptr);
};

} // namespace vem::movements
