// The transfer document: its movement lines, its fill and its preview.
#include "movements/transfer_document.h"

#include "platform/text/number_text.h"

namespace vem::movements {

using namespace vem::data;
using namespace vem::report;

namespace {

// Line height, in millimetres like every measure of this layout, for every caption and value row
// of the detail band.
constexpr double kLine = 4.5;
// Left edge of the values in the first and third groups of lines; the stock group uses
// kStockValueLeft instead.
constexpr double kValueLeft = 52.9;
// The stocks stand further right: the longest of their captions, "Készl. a műv. ut /forrás
// vemz./:" in bold, would run into a value at kValueLeft.
constexpr double kStockValueLeft = 54.6;
// The two warehouse-name values are narrower than the other values. Their slot letters (QRLabel66,
// QRLabel52) are written by the fill but are not among the lines added in buildMovement.
constexpr double kNameWidth = 112.4;
constexpr double kValueWidth = 131.5;

// Shared by the constructor's header and by fillTransferDocument, so the built title and the
// filled title cannot differ.
const QString documentTitle = QStringLiteral("Vemsorközi Átvezetési Bizonylat");

// Passed to buildMovementDocument as the builder of the detail band. The lines are split into
// three calls because the stock group needs its own value column; each entry gives caption name,
// caption, value name, top and value width, with a trailing true marking an emphasised line.
void buildMovement(Band& detail)
{
    // The stocks are as wide as their texts; the quantity and the stocks after it stand out.
    vem::data::addMovementLines(detail, 2.1, kValueLeft, kLine,
                     {
                         {u"QRLabel38", u"Forrás vemsor név:", u"QRLabel40", 72.0, kNameWidth},
                         {u"QRLabel49", u"Cél vemsor név:", u"QRLabel50", 78.3, kNameWidth},
                         {u"QRLabel46", u"Tétel szám /forrás vemsor/:", u"QRLabel57", 86.8, kValueWidth},
                         {u"QRLabel60", u"Tétel szám /cél vemsor/:", u"QRLabel61", 93.1, kValueWidth},
                         {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", 101.6, kValueWidth},
                         {u"QRLabel48", u"Átvezetendő menny.:", u"QRLabel59", 108.0, kValueWidth, true},
                     });
    // A width of 0 leaves each stock value as wide as its text. Only the two after-movement stocks
    // carry the emphasis flag.
    vem::data::addMovementLines(detail, 2.1, kStockValueLeft, kLine,
                     {
                         {u"QRLabel72", u"Készl. a műv. el. /forr. vemz./:", u"QRLabel74", 116.4, 0},
                         {u"QRLabel65", u"Készl. a műv. el. /cél. vemz./:", u"QRLabel76", 122.8, 0},
                         {u"QRLabel73", u"Készl. a műv. ut /forrás vemz./:", u"QRLabel75", 131.2, 0, true},
                         {u"QRLabel77", u"Készl. a műv. ut /cél vemz./:", u"QRLabel78", 137.6, 0, true},
                     });
    // Back at kValueLeft for the document number and the free texts, below the stocks (146.1 mm
    // onward).
    vem::data::addMovementLines(detail, 2.1, kValueLeft, kLine,
                     {
                         {u"QRLabel51", u"Átvezetési bizonylat:", u"QRLabel62", 146.1, kValueWidth},
                         {u"QRLabel53", u"Egyéb - A:", u"QRLabel63", 154.5, kValueWidth},
                         {u"QRLabel54", u"Egyéb - B:", u"QRLabel64", 160.9, kValueWidth},
                     });
    // Adds the slot places and the note box under the given caption.
    vem::data::addTransferSlotsAndNote(detail, kLine, QStringLiteral("Megjegyzések a mozgáshoz:"));
}

} // namespace

TQuickReport35::TQuickReport35(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport35"), Unit::Millimetre)
{
    // The object name equals the layout's name, so both are "QuickReport35".
    setObjectName(QStringLiteral("QuickReport35"));
    // The three strings are the title, the document-number caption and the signer's caption;
    // buildMovement adds the transfer's own lines.
    vem::data::buildMovementDocument(m_layout, {documentTitle, QStringLiteral("Átvezetési Bizonylat Szám"), QStringLiteral("Átvezette")},
                          buildMovement);
}

// Every value label is written on each call, empty texts included, so nothing of the previous
// transfer survives. Texts are trimmed, and amounts go through formatNumber.
void fillTransferDocument(TQuickReport35& report, const TransferDocumentData& data)
{
    using vem::text::formatNumber;
    Layout& l = report.layout();
    // Title, document number and product part come first through the shared movement-document
    // fill, which also names the document.
    vem::data::fillMovementDocument(l, documentTitle, data.documentNumber, data.product);
    l.setText(u"QRLabel40", data.sourceWarehouseName.trimmed());
    l.setText(u"QRLabel66", data.sourceSlot.trimmed());
    l.setText(u"QRLabel50", data.targetWarehouseName.trimmed());
    l.setText(u"QRLabel52", data.targetSlot.trimmed());
    // Item numbers are integers and are printed without number formatting.
    l.setText(u"QRLabel57", QString::number(data.sourceItemNumber));
    l.setText(u"QRLabel61", QString::number(data.targetItemNumber));
    l.setText(u"QRLabel58", data.ownDocumentNumber.trimmed());
    l.setText(u"QRLabel59", formatNumber(data.quantity));
    l.setText(u"QRLabel74", formatNumber(data.sourceStockBefore));
    l.setText(u"QRLabel76", formatNumber(data.targetStockBefore));
    l.setText(u"QRLabel75", formatNumber(data.sourceStockAfter));
    l.setText(u"QRLabel78", formatNumber(data.targetStockAfter));
    // The document number is printed a second time here, on the "Átvezetési bizonylat:" line.
    l.setText(u"QRLabel62", data.documentNumber.trimmed());
    l.setText(u"QRLabel63", data.freeTextA.trimmed());
    l.setText(u"QRLabel64", data.freeTextB.trimmed());
    // The note alone is not trimmed; the memo word-wraps it as given.
    l.setText(u"QRMemo1", data.note);
}

int previewTransferDocument(TQuickReport35& report, const TransferDocumentData& data, QWidget* parent,
                            const DocumentOptions& options)
{
    // Filled first, so the preview always shows this transfer's values and never those of an
    // earlier one.
    fillTransferDocument(report, data);
    return vem::data::previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::movements
