// The transfer reversal document: one A4 page with the product, both warehouses with their slot
// letters, the new item numbers, the quantity given back, each warehouse's stock before and
// after, the reversed transfer's number, the free texts and the note, with places for the
// signatures. The transfer reversal dialog fills it after storing and shows it in the preview.
#pragma once

#include "data/documents/movement_document.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vem::reversal {

//! Every value the document prints, as the reversal stored it.
struct TransferReversalDocumentData {
    vem::data::ProductPart product;
    QString documentNumber; //!< the reversal's, whole (the rows may hold it cut)
    QString transferNumber; //!< the reversed transfer's RKBIZ
    QString freeTextA;      //!< "Egyéb - A" as typed
    QString freeTextB;
    QString freeTextC;
    QString note;           //!< printed whole, word-wrapped in its box

    QString sourceWarehouseName; //!< gets the quantity back
    QString sourceSlot;
    QString targetWarehouseName; //!< gives it back
    QString targetSlot;

    qint64 sourceItemNumber = 0; //!< of the new rows
    qint64 targetItemNumber = 0;

    double quantity = 0;
    double sourceStockBefore = 0;
    double sourceStockAfter = 0;
    double targetStockBefore = 0;
    double targetStockAfter = 0;
};

//! The layout, created once and filled anew for every reversal. Its object name and the preview
//! window's are "QuickReport42".
class TQuickReport42 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport42(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Writes every value element from `data`, nothing of an earlier fill remaining.
void fillTransferReversalDocument(TQuickReport42& report, const TransferReversalDocumentData& data);

//! Fills the document and shows it in the preview modally; returns when the preview closes.
int previewTransferReversalDocument(TQuickReport42& report, const TransferReversalDocumentData& data,
                                    QWidget* parent = nullptr, const vem::report::DocumentOptions& options = {});

} // namespace vem::reversal
