// TForm30: receipt entry. The product picker above, the quantity, the prices and the texts of
// the receipt below; the store books the receipt into the current warehouse, offers its
// document and clears the dialog for the next one. The dialog stays open until it is closed.
#pragma once

#include "movements/movement_entry.h"
#include "movements/receipt_document.h"

#include <QString>

namespace vem::movements {

//! The price field's text for `quantity` times `unitPrice`: the integer part right-aligned in
//! eleven places, the comma and at least two decimals (more are kept; the field's mask drops
//! them). Empty when the integer part does not fit the eleven places.
QString priceFieldText(double quantity, double unitPrice);

class TForm30 : public MovementEntryDialog {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);

    vem::forms::MaskEdit* MaskEdit2; // unit price
    vem::forms::MaskEdit* MaskEdit3; // price
    QLineEdit* Edit14;               // Szállító
    QLineEdit* Edit15;               // Egyéb - A
    QLineEdit* Edit16;               // Egyéb - B

    //! "Tárol".
    void BitBtn2Click() override;
    //! Leaving the unit price: the price from the quantity and the unit price.
    void MaskEdit2Exit();
    //! The picker reset, unless the dialog is opened for a product its opener chose.
    void FormShow() override;

protected:
    void clearEntry() override;

private:
    bool inputsAccepted();
    //! What the document prints of the dialog and the amounts, as they are booked now.
    ReceiptDocumentData documentData(QChar slot, double quantity, double unitPrice, double price) const;
    //! The document of `shown` and the booking's numbers and product row.
    void offerDocument(ReceiptDocumentData shown, const vem::data::BookingResult& booked);
};

} // namespace vem::movements
