// TForm131: which of a product's three codes to print and in how many copies, stored as rows of
// the label print; the print dialog opened from here.
#pragma once

#include "platform/db/unanswered_store.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class MaskEdit;
}

namespace vem::barcodes {

class TForm131 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm131(QWidget* parent = nullptr);
    void bind() override;

    //! Boxes unticked, counts empty, the product's fields shown, a box and count enabled where
    //! the product has that code, the print button from the row count.
    void FormShow() override;
    //! Checks, then stores the ticked codes' copies in one transaction, using the codes as
    //! stored now; a product gone or a ticked code changed since it was shown is refused and
    //! shown again as stored.
    void BitBtn1Click();
    //! Opens the print dialog; the print button follows the row count when it closes.
    void BitBtn2Click();
    void BitBtn3Click() { close(); }

    QLabel* Label1;
    QLineEdit* Edit1; // MEGN
    QLabel* Label2;
    QLineEdit* Edit2; // CIKKSZ
    QLabel* Label3;
    QLineEdit* Edit3; // KODSZ
    QLabel* Label4;
    QLineEdit* Edit4; // TKODSZ
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1; // Cikkszám
    QCheckBox* CheckBox2; // Kódszám
    QCheckBox* CheckBox3; // Termékkód
    vem::forms::MaskEdit* MaskEdit1;
    vem::forms::MaskEdit* MaskEdit2;
    vem::forms::MaskEdit* MaskEdit3;
    QPushButton* BitBtn1; // Rögzít
    QPushButton* BitBtn2; // Vonalkód nyomtatás (n db)
    QPushButton* BitBtn3; // Befejezés

private:
    //! The current product's name and codes into the fields, the boxes and counts enabled where
    //! a code is not empty.
    void showProduct();
    void updatePrintButton();
    //! Stores the copies; false when the product changed meanwhile (nothing stored). A store
    //! before whose answer was lost is settled first: found kept, and it was these very copies,
    //! nothing is stored again.
    bool storeCopies(const std::array<int, 3>& copies);
    //! What a store of `copies` of the product shown stores, to tell a try of it again.
    QStringList copiesShape(const std::array<int, 3>& copies) const;

    vem::db::Table* m_products = nullptr;
    vem::db::Table* m_work = nullptr;
    QString m_name;
    std::array<QString, 3> m_codes; // as shown: CIKKSZ, KODSZ, TKODSZ
    // The store whose answer was lost, and what it stored.
    vem::db::UnansweredStore m_unanswered;
    QStringList m_unansweredCopies;
};

} // namespace vem::barcodes
