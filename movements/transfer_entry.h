// TForm34: transfer entry. The product picker above with the product's stock in the source (the
// current warehouse) and in the target; the quantity, the target warehouse and the texts below.
// The store moves the quantity from the source to the target as one issuing and one receiving
// row under one document number, offers the document and clears the dialog for the next one.
#pragma once

#include "movements/movement_entry.h"
#include "movements/transfer_document.h"

namespace vem::forms {
class DbLookupComboBox;
}

namespace vem::movements {

class TForm34 : public MovementEntryDialog {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

    void bind() override;

    QLineEdit* Edit16;                                  // the product's stock in the target
    vem::forms::DbLookupComboBox* DBLookupComboBox1;    // Cél vemsor: the warehouse names
    QLineEdit* Edit14;                                  // Egyéb - A
    QLineEdit* Edit15;                                  // Egyéb - B

    //! "Tárol".
    void BitBtn2Click() override;
    //! Leaving the quantity: a text that is no number, the untouched mask among them, is reported.
    void MaskEdit1Exit();
    //! Leaving the target choice: the chosen product's stock in the target warehouse.
    void DBLookupComboBox1Exit();

protected:
    void clearEntry() override;
    void productHeldAgain() override;

private:
    //! The slot of the warehouse named in the target choice, among the warehouse rows the table
    //! object holds (of several, the lowest: vem::data::lowestSlotOf, as the booking takes it);
    //! null when there is none or no slot is a letter from A to J.
    QChar targetSlot() const;
    //! Whether the product table stands on the product named in Edit6: the held row as it is,
    //! otherwise that product looked up by name.
    bool onShownProduct();
    //! The held product's stock in the target chosen, or nothing without a target.
    void refillTargetStock();
    //! What the document prints of the dialog and the quantity, as they are booked now.
    TransferDocumentData documentData(double quantity) const;
    //! The document of `shown` and the booking's numbers and product row.
    void offerDocument(TransferDocumentData shown, const vem::data::TransferResult& booked);
};

} // namespace vem::movements
