// The issue document: one A4 page with the product, the warehouse, the item and document
// numbers, the stock before and after, the issued quantity, the free texts, the job number and
// the note of one stored issue, with places for the signatures. The issue dialog fills it right
// after storing and shows it in the preview, from which the user prints it.
#pragma once

#include "data/documents/movement_document.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vem::movements {

//! Every value the issue document prints, as the booking wrote it. Texts that the document trims
//! are trimmed by the fill.
struct IssueDocumentData {
    vem::data::ProductPart product;
    QString documentNumber;    //!< the warehouse's issue document number ("KIV-...")
    qint64 itemNumber = 0;     //!< the item number the booking gave the movement
    QString ownDocumentNumber; //!< the user's own document number (BIZ)
    QString freeTextA;         //!< "Egyéb - A" (EA)
    QString freeTextB;         //!< "Egyéb - B" (EB)
    QString jobNumber;         //!< "Munkaszám" (EC)
    QString note;              //!< printed whole, word-wrapped in its box

    QString warehouseName; //!< v_rnev
    QString warehouseSlot; //!< v_rkod, the slot letter

    double quantity = 0;
    //! The slot's stock as the booking locked it, and as the booking left it.
    double stockBefore = 0;
    double stockAfter = 0;
};

//! The issue document's layout, written in 96-dpi pixels, created once and filled anew for every
//! issue. Its object name and the preview window's are "QuickReport33".
class TQuickReport33 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport33(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Writes every value element of the document from `data`, nothing of an earlier fill remaining,
//! and names the document by its document number (the name it is saved and printed under).
void fillIssueDocument(TQuickReport33& report, const IssueDocumentData& data);

//! Fills the document and shows it in the preview modally (through vem::ui::showModal); returns
//! the preview window's result when it closes, whether or not the user printed from it.
int previewIssueDocument(TQuickReport33& report, const IssueDocumentData& data, QWidget* parent = nullptr,
                         const vem::report::DocumentOptions& options = {});

} // namespace vem::movements
