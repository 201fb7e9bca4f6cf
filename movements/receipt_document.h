// The receipt document: one A4 page with the product, the warehouse, the item and document
// numbers, the quantity with the stock before and after, the prices, the supplier, the free
// texts and the note of one stored receipt, with places for the signatures. The receipt dialog
// fills it right after storing and shows it in the preview, from which the user prints it.
#pragma once

#include "data/documents/movement_document.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vem::movements {

//! Every value the receipt document prints, as the store wrote it (not read back from the
//! stored row). Texts that the document trims are trimmed by the fill.
struct ReceiptDocumentData {
    vem::data::ProductPart product;
    QString documentNumber;    //!< the warehouse's receipt document number ("BEV-...")
    QString itemNumber;        //!< the product's item number given to the movement
    QString ownDocumentNumber; //!< the user's own document number
    QString supplier;
    QString freeTextA;         //!< "Egyéb - A"
    QString freeTextB;         //!< "Egyéb - B"
    QString note;              //!< printed whole, word-wrapped in its box

    // ---- the current warehouse ----
    QString warehouseName; //!< v_rnev
    QString warehouseSlot; //!< v_rkod, the slot letter

    // ---- amounts, printed as general number texts ----
    double quantity = 0;
    double unitPrice = 0;
    double price = 0;
    //! The slot's stock as the booking locked it, and as the booking left it.
    double stockBefore = 0;
    double stockAfter = 0;
};

//! The receipt document's layout, created once and filled anew for every receipt. Its object
//! name and the preview window's are "QuickReport31".
class TQuickReport31 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport31(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Writes every value element of the document from `data`, nothing of an earlier fill remaining,
//! and names the document by its document number (the name it is saved and printed under).
void fillReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data);

//! Fills the document and shows it in the preview modally (through vem::ui::showModal); returns
//! the preview window's result when it closes, whether or not the user printed from it.
int previewReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data, QWidget* parent = nullptr,
                           const vem::report::DocumentOptions& options = {});

} // namespace vem::movements
