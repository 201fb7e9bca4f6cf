// The receipt and issue reversal documents: one A4 page with the product, the warehouse, the
// reversed row, the reversal row and its note, with places for the signatures. One builder makes
// both from a table of their lines, each line naming the dialog control whose text it prints.
#pragma once

#include "data/documents/movement_document.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace vem::reversal {

//! One caption and its value on the document: the value is the trimmed text of `control`.
struct ReversalDocumentLine {
    const char16_t* caption;
    const char16_t* control;
    int top;           //!< pixels from the detail band's top
    int valueWidth;    //!< pixels; 0: as wide as the text
    bool underlined = false;
};

//! What one of the two documents prints of its rows.
struct ReversalDocumentKind {
    const char16_t* name;            //!< the layout's and the preview's object name
    const char16_t* originalHeading; //!< above the reversed row's lines
    QList<ReversalDocumentLine> original;
    int reversalHeadingTop;
    QList<ReversalDocumentLine> reversal;
    int noteCaptionTop;
    int noteTop;
    int noteHeight;
};

//! What the dialog hands the document after storing.
struct ReversalDocumentData {
    vem::data::ProductPart product; //!< the product row as posted
    QString warehouseName;          //!< printed trimmed
    QString warehouseSlot;
    QHash<QString, QString> controls; //!< the dialog's control texts by control name
    QString note;                   //!< printed whole
};

//! The document layout of `kind`, created once and filled anew for every reversal.
class ReversalDocument : public QObject {
    Q_OBJECT
public:
    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }
    const ReversalDocumentKind& kind() const { return m_kind; }

protected:
    ReversalDocument(const ReversalDocumentKind& kind, QObject* parent);

private:
    const ReversalDocumentKind& m_kind;
    vem::report::Layout m_layout;
};

//! The receipt reversal's document.
class TQuickReport38 : public ReversalDocument {
    Q_OBJECT
public:
    explicit TQuickReport38(QObject* parent = nullptr);
};

//! The issue reversal's document.
class TQuickReport40 : public ReversalDocument {
    Q_OBJECT
public:
    explicit TQuickReport40(QObject* parent = nullptr);
};

//! Writes every value element from `data`, nothing of an earlier fill remaining; the header and
//! the document's name carry the text of Edit13, the reversal's document number.
void fillReversalDocument(ReversalDocument& report, const ReversalDocumentData& data);

//! Fills the document and shows it in the preview modally; returns when the preview closes.
int previewReversalDocument(ReversalDocument& report, const ReversalDocumentData& data, QWidget* parent = nullptr,
                            const vem::report::DocumentOptions& options = {});

} // namespace vem::reversal
