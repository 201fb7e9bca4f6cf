// The transfer reversal document: its movement lines, its fill and its preview.
#include "reversal/transfer_reversal_document.h"

#include "platform/text/number_text.h"

namespace vem::reversal {

using namespace vem::data;
using namespace vem::report;

namespace {

// Row height in millimetres, since the layout is built with Unit::Millimetre; both the movement
// lines and the slot and note block use it.
constexpr double kLine = 4.5;
// The values stand clear of the longest caption, "Készl. a műv. ut /forrás vemz./:".
constexpr double kValueLeft = 57.2;
// The warehouse name values get the narrower box and the other fixed-width values the wider one;
// the stock lines pass 0 instead.
constexpr double kNameWidth = 108.1;
constexpr double kValueWidth = 127.2;

// The constructor and every fill use this one string, so the title built into the layout and the
// title written at each fill always match.
const QString documentTitle = QStringLiteral("Átvezetési Sztornó Bizonylat");

// Called back by buildMovementDocument to add the detail rows. Each entry pairs a caption element
// and its text with the value element that fillTransferReversalDocument writes later, followed by
// its top position and width. The trailing true marks the lines that stand out.
void buildMovement(Band& detail)
{
    // The stocks are as wide as their texts; the quantity and the stocks after it stand out.
    addMovementLines(detail, 2.1, kValueLeft, kLine,
                     {
                         {u"QRLabel38", u"Forrás vemsor név:", u"QRLabel40", 72.0, kNameWidth},
                         {u"QRLabel49", u"Cél vemsor név:", u"QRLabel50", 78.3, kNameWidth},
                         {u"QRLabel46", u"Tétel szám /forrás vemsor/:", u"QRLabel57", 86.8, kValueWidth},
                         {u"QRLabel60", u"Tétel szám /cél vemsor/:", u"QRLabel61", 93.1, kValueWidth},
                         {u"QRLabel48", u"Sztornózandó menny.:", u"QRLabel59", 101.6, kValueWidth, true},
                         {u"QRLabel72", u"Készl. a műv. el. /forr. vemz./:", u"QRLabel74", 109.9, 0},
                         {u"QRLabel65", u"Készl. a műv. el. /cél. vemz./:", u"QRLabel76", 116.3, 0},
                         {u"QRLabel73", u"Készl. a műv. ut /forrás vemz./:", u"QRLabel75", 124.6, 0, true},
                         {u"QRLabel77", u"Készl. a műv. ut /cél vemz./:", u"QRLabel78", 131.0, 0, true},
                         {u"QRLabel51", u"Átvezetési bizonylat /eredeti/:", u"QRLabel62", 139.5, kValueWidth},
                         {u"QRLabel53", u"Egyéb - A:", u"QRLabel63", 147.9, kValueWidth},
                         {u"QRLabel54", u"Egyéb - B:", u"QRLabel64", 154.3, kValueWidth},
                         {u"QRLabel47", u"Egyéb - C:", u"QRLabel58", 160.7, kValueWidth},
                     });
    // Adds the slot letters and the note box under the given caption, after the movement lines.
    addTransferSlotsAndNote(detail, kLine, QStringLiteral("Megjegyzések a sztornózáshoz:"));
}

} // namespace

TQuickReport42::TQuickReport42(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport42"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport42"));
    // The title and two captions are passed here, and buildMovement supplies the detail band; the
    // layout is built once per report object.
    buildMovementDocument(m_layout, {documentTitle, QStringLiteral("Átvezetési Bizonylat Szám"), QStringLiteral("Sztornózta")},
                          buildMovement);
}

void fillTransferReversalDocument(TQuickReport42& report, const TransferReversalDocumentData& data)
{
    using vem::text::formatNumber;
    Layout& l = report.layout();
    // Writes the shared part: the title, the whole document number and the product. The calls
    // below set only this document's own elements.
    fillMovementDocument(l, documentTitle, data.documentNumber, data.product);
    l.setText(u"QRLabel40", data.sourceWarehouseName);
    l.setText(u"QRLabel66", data.sourceSlot);
    l.setText(u"QRLabel50", data.targetWarehouseName);
    l.setText(u"QRLabel52", data.targetSlot);
    // Item numbers print as plain integers, while the quantity and the stocks go through
    // formatNumber.
    l.setText(u"QRLabel57", QString::number(data.sourceItemNumber));
    l.setText(u"QRLabel61", QString::number(data.targetItemNumber));
    l.setText(u"QRLabel59", formatNumber(data.quantity));
    // Each warehouse has its own before and after element, so the four stock values must stay
    // paired with the element names used in buildMovement.
    l.setText(u"QRLabel74", formatNumber(data.sourceStockBefore));
    l.setText(u"QRLabel76", formatNumber(data.targetStockBefore));
    l.setText(u"QRLabel75", formatNumber(data.sourceStockAfter));
    l.setText(u"QRLabel78", formatNumber(data.targetStockAfter));
    l.setText(u"QRLabel62", data.transferNumber);
    l.setText(u"QRLabel63", data.freeTextA);
    l.setText(u"QRLabel64", data.freeTextB);
    l.setText(u"QRLabel58", data.freeTextC);
    l.setText(u"QRMemo1", data.note);
}

int previewTransferReversalDocument(TQuickReport42& report, const TransferReversalDocumentData& data, QWidget* parent,
                                    const DocumentOptions& options)
{
    // Filling first makes the preview show this reversal's values rather than those of an earlier
    // fill on the same report object; the preview's result is returned unchanged.
    fillTransferReversalDocument(report, data);
    return previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::reversal
