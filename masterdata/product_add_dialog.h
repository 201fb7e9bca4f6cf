// TForm24: adding a product. The inputs are the dialog's own, not bound to the product table; the
// dialog stays open after a store, cleared for the next product, and offers the new product's
// first receipt at once.
#pragma once

#include "masterdata/product_picture.h"
#include "masterdata/product_store.h"
#include "masterdata/scanned_picture_receiver.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vem::data {
class NameStoreLock;
class Workstation;
} // namespace vem::data

namespace vem::db {
class Connection;
class Table;
} // namespace vem::db

namespace vem::forms {
class DbImage;
class DbLookupComboBox;
class MaskEdit;
} // namespace vem::forms

namespace vem::masterdata {

//! Readies the receipt dialog `receipt` for the product row current in `products`: its picker
//! reset and then disabled, its product fields filled, the stock shown for warehouse slot `slot`.
//! Controls are reached by name; one the dialog does not have is passed over.
void prepareReceiptForProduct(QWidget* receipt, const vem::db::Table& products, const QString& slot);

class TForm24 : public vem::ui::FormDialog, public vem::ui::Bindable, public ScannedPictureReceiver {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);

    void bind() override;

    QPushButton* BitBtn2; // Tárol
    QPushButton* BitBtn3; // Elvet
    QPushButton* SpeedButton2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1; // Befejezés

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    forms::DbLookupComboBox* DBLookupComboBox1;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QPushButton* SpeedButton1; // G
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    forms::DbLookupComboBox* DBLookupComboBox5;
    QLineEdit* Edit8;
    forms::MaskEdit* MaskEdit1;
    forms::MaskEdit* MaskEdit2;
    forms::MaskEdit* MaskEdit3;
    forms::MaskEdit* MaskEdit4;
    forms::MaskEdit* MaskEdit5;
    forms::MaskEdit* MaskEdit6;
    forms::MaskEdit* MaskEdit7;
    forms::MaskEdit* MaskEdit8;
    forms::MaskEdit* MaskEdit9;
    QLineEdit* Edit9;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLineEdit* Edit10;
    forms::DbLookupComboBox* DBLookupComboBox6;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QPlainTextEdit* Memo1;
    QWidget* Panel3;
    forms::DbImage* DBImage1;
    QAction* Betlts1;              // Betöltés fájlból
    QAction* Beolvassszkennerrl1;  // Beolvasás szkennerről
    QAction* Igaztskzpre1;         // Igazítás középre
    QAction* Kitlts1;              // Kitöltés
    QAction* rls1;                 // Törlés

    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Betlts1Click();
    void Beolvassszkennerrl1Click();
    //! The scanner's picture goes into the picture area; the store writes it.
    void receiveScannedPicture(const QByteArray& bmp) override;
    void Igaztskzpre1Click();
    void Kitlts1Click();
    void rls1Click();

    //! The group count remembered by SpeedButton2Click.
    int groupCount() const { return m_groupCount; }

    //! Where "G" draws its numbers (0 <= n < productCodeBound); empty: NewRandomCode's own
    //! generator.
    void setCodeDraw(std::function<qint64()> draw) { m_codeDraw = std::move(draw); }
    //! The file "Betöltés fájlból" loads; empty: the open dialog asks the user.
    void setPictureFileChooser(PictureFileChooser chooser) { m_chooseFile = std::move(chooser); }

private:
    vem::db::Table& products() const;
    void writeCount();
    //! Every input emptied as at show; the group lists and the picture's modes stay.
    void clearInputs();
    void fillGroupLists();
    //! The store's checks, the name's under `lock`, which stays held when they pass; false when
    //! one refused (its message shown, the lock given up).
    bool inputsAccepted(vem::data::NameStoreLock& lock);
    void storeProduct();
    void immediateReceipt(const QString& storedName);
    void setPictureModes(bool centered, bool stretched);

    vem::db::Table* m_products = nullptr;
    vem::db::Table* m_groups = nullptr;
    vem::data::Workstation* m_workstation = nullptr;
    int m_groupCount = 0;
    std::function<qint64()> m_codeDraw;
    PictureFileChooser m_chooseFile;
};

} // namespace vem::masterdata
