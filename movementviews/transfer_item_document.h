// The transfer item document: one A4 page with the product, the source and target warehouse
// with their item numbers and stocks, the quantity, the document number, the free fields, the
// reversal flags and the note, as the transfer item view shows them. Printing it records
// nothing: it is not the booking's document.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vem::report {
class PreviewWindow;
}

namespace vem::movementviews {

//! The texts the document prints, each exactly as the view shows it.
struct TransferItemTexts {
    QString productName;   //!< QRLabel6
    QString articleNumber; //!< QRLabel8
    QString manufacturer;  //!< QRLabel18
    QString unit;          //!< QRLabel20
    QString currentStock;  //!< QRLabel22
    QString sourceWarehouse;   //!< QRLabel16
    QString targetWarehouse;   //!< QRLabel40
    QString sourceItem;        //!< QRLabel57
    QString targetItem;        //!< QRLabel58
    QString quantity;          //!< QRLabel59
    QString sourceStockBefore; //!< QRLabel75
    QString targetStockBefore; //!< QRLabel62
    QString sourceStockAfter;  //!< QRLabel64
    QString targetStockAfter;  //!< QRLabel65
    QString documentNumber;    //!< QRLabel10
    QString freeTextA;         //!< QRLabel13
    QString freeTextB;         //!< QRLabel14
    QString reversed;          //!< QRLabel24
    QString reversal;          //!< QRLabel27
    QString note;              //!< QRMemo1, lines separated by "\n"
};

//! The layout, created once and filled anew by every print. Its object name and the preview
//! window's are "QuickReport74".
class TQuickReport74 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport74(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Writes every value label and the note, nothing of an earlier fill remaining.
void fillTransferItemDocument(TQuickReport74& report, const TransferItemTexts& texts);

//! Fills the document and shows it in a modeless preview, so the view behind it stays usable;
//! returns the preview window, which deletes itself when closed. Each preview keeps the texts it
//! was opened with.
vem::report::PreviewWindow* previewTransferItemDocument(TQuickReport74& report, const TransferItemTexts& texts,
                                                        QWidget* parent = nullptr,
                                                        const vem::report::DocumentOptions& options = {});

} // namespace vem::movementviews
