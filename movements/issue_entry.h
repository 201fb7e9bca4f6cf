// TForm32: issue entry. The product picker above, the quantity, the texts and the job number of
// the issue below; the store refuses more than the stock shown, books the issue out of the
// current warehouse, offers its document and clears the dialog for the next one.
#pragma once

#include "movements/issue_document.h"
#include "movements/movement_entry.h"

namespace vem::movements {

class TForm32 : public MovementEntryDialog {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);

    QLineEdit* Edit14; // Egyéb - A
    QLineEdit* Edit15; // Egyéb - B
    QLineEdit* Edit16; // Munkaszám

    //! "Tárol".
    void BitBtn2Click() override;
    //! Leaving the quantity: a text that is no amount is reported; the untouched mask is 0.
    void MaskEdit1Exit();

protected:
    void clearEntry() override;

private:
    //! What the document prints of the dialog and the quantity, as they are booked now.
    IssueDocumentData documentData(QChar slot, double quantity) const;
    //! The document of `shown` and the booking's numbers and product row.
    void offerDocument(IssueDocumentData shown, const vem::data::BookingResult& booked);
};

} // namespace vem::movements
