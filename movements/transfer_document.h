// The transfer document: one A4 page with the product, both warehouses with their slot letters,
// both item numbers, the quantity, each warehouse's stock before and after, the document number,
// the free texts and the note of one stored transfer, with places for the signatures. The
// transfer dialog fills it right after storing and shows it in the preview.
#pragma once

#include "data/documents/movement_document.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vem::movements {

//! Every value the transfer document prints, as the booking wrote it. Texts that the document
//! trims are trimmed by the fill.
struct TransferDocumentData {
    vem::data::ProductPart product;
    QString documentNumber;    //!< the transfer's number from the source warehouse's counter ("RAK-...")
    QString ownDocumentNumber; //!< the user's own document number (BIZ)
    QString freeTextA;         //!< "Egyéb - A" (EA)
    QString freeTextB;         //!< "Egyéb - B" (EB)
    QString note;              //!< printed whole, word-wrapped in its box

    QString sourceWarehouseName; //!< v_rnev
    QString sourceSlot;          //!< v_rkod
    QString targetWarehouseName; //!< as chosen
    QString targetSlot;          //!< the slot the booking wrote into

    qint64 sourceItemNumber = 0; //!< of the issuing row
    qint64 targetItemNumber = 0; //!< of the receiving row

    double quantity = 0;
    //! Each slot's stock as the booking locked it, and as the booking left it.
    double sourceStockBefore = 0;
    double sourceStockAfter = 0;
    double targetStockBefore = 0;
    double targetStockAfter = 0;
};

//! The transfer document's layout, created once and filled anew for every transfer. Its object
//! name and the preview window's are "QuickReport35".
class TQuickReport35 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport35(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Writes every value element of the document from `data`, nothing of an earlier fill remaining,
//! and names the document by its document number (the name it is saved and printed under).
void fillTransferDocument(TQuickReport35& report, const TransferDocumentData& data);

//! Fills the document and shows it in the preview modally (through vem::ui::showModal); returns
//! the preview window's result when it closes, whether or not the user printed from it.
int previewTransferDocument(TQuickReport35& report, const TransferDocumentData& data, QWidget* parent = nullptr,
                            const vem::report::DocumentOptions& options = {});

} // namespace vem::movements
