// The receipt document: its movement lines, its fill and its preview.
#include "movements/receipt_document.h"

#include "platform/text/number_text.h"

namespace vem::movements {

using namespace vem::data;
using namespace vem::report;

namespace {

// Line height in the layout's millimetres (the layout is built with Unit::Millimetre); the value
// column starts at 44.5 mm, and ordinary value labels are 140 mm wide.
constexpr double kLine = 4.5;
constexpr double kValueLeft = 44.5;
constexpr double kValueWidth = 140.0;

// Both the constructor and fillReceiptDocument pass this title to the shared movement document
// helpers, so the built layout and each fill name the same document.
const QString documentTitle = QStringLiteral("Vemsori Bevételezési Bizonylat");

// Builds the receipt's own part of the detail band; buildMovementDocument calls it as a callback.
// The warehouse line sits at 72 mm, eleven label/value pairs run from 78.3 to 146.1 mm, and the
// note box starts at 160.9 mm. Value labels start empty, and fillReceiptDocument writes them by
// object name, so a name changed here must be changed there too.
void buildMovement(Band& detail)
{
    const FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    detail.addLabel(QStringLiteral("QRLabel38"), {2.1, 72.0, 0, kLine}, QStringLiteral("Vemsor név:"), TextStyle::of(10, FontFlag::Bold));
    // QRLabel40 takes the warehouse name; QRLabel66, centred at the right, takes its slot letter.
    detail.addLabel(QStringLiteral("QRLabel40"), {kValueLeft, 72.0, 120.9, kLine}, QString(), TextStyle::of(10, valueFlags));
    detail.addLabel(QStringLiteral("QRLabel66"), {167.2, 72.0, 18.0, kLine}, QString(), TextStyle::of(10, valueFlags, Qt::AlignHCenter));
    // The quantity and the stock after it stand out, their values as wide as their texts.
    vem::data::addMovementLines(detail, 2.1, kValueLeft, kLine,
                     {
                         {u"QRLabel46", u"Tétel szám:", u"QRLabel57", 78.3, kValueWidth},
                         {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", 84.7, kValueWidth},
                         {u"QRLabel72", u"Készlet a művelet előtt:", u"QRLabel74", 91.0, kValueWidth},
                         {u"QRLabel48", u"Bevételezendő menny.:", u"QRLabel59", 99.5, 0, true},
                         {u"QRLabel73", u"Készlet a művelet után:", u"QRLabel75", 105.8, 0, true},
                         {u"QRLabel49", u"Egység ár:", u"QRLabel60", 112.2, kValueWidth},
                         {u"QRLabel50", u"Ár:", u"QRLabel61", 118.5, kValueWidth},
                         {u"QRLabel51", u"Bevételezési bizonylat:", u"QRLabel62", 127.0, kValueWidth},
                         {u"QRLabel52", u"Szállító:", u"QRLabel63", 133.3, kValueWidth},
                         {u"QRLabel53", u"Egyéb - A:", u"QRLabel64", 139.7, kValueWidth},
                         {u"QRLabel54", u"Egyéb - B:", u"QRLabel65", 146.1, kValueWidth},
                     });
    detail.addLabel(QStringLiteral("QRLabel55"), {2.1, 154.5, 0, kLine}, QStringLiteral("Megjegyzések a mozgáshoz:"), TextStyle::of(10, FontFlag::Bold));
    // The note box is 72.2 mm tall and wraps words, so a long note is printed in full rather than
    // on one clipped line.
    detail.addMemo(QStringLiteral("QRMemo1"), {6.3, 160.9, 178.1, 72.2}, QString(), TextStyle::of(10, valueFlags)).setWordWrap(true);
}

} // namespace

// The layout is built once, here; each receipt only refills its values through
// fillReceiptDocument.
TQuickReport31::TQuickReport31(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport31"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport31"));
    // The three texts are the title, the document number caption and the "Bevételezte" caption;
    // buildMovement adds the receipt-specific lines.
    vem::data::buildMovementDocument(m_layout, {documentTitle, QStringLiteral("Bevételezési Bizonylat Szám"), QStringLiteral("Bevételezte")},
                          buildMovement);
}

// Every value label built by buildMovement is overwritten, so no earlier receipt's text stays on
// the page. Texts are trimmed and amounts go through formatNumber, but the note is written as
// given.
void fillReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data)
{
    using vem::text::formatNumber;
    Layout& l = report.layout();
    vem::data::fillMovementDocument(l, documentTitle, data.documentNumber, data.product);
    l.setText(u"QRLabel40", data.warehouseName.trimmed());
    l.setText(u"QRLabel66", data.warehouseSlot.trimmed());
    l.setText(u"QRLabel57", data.itemNumber.trimmed());
    l.setText(u"QRLabel58", data.ownDocumentNumber.trimmed());
    l.setText(u"QRLabel59", formatNumber(data.quantity));
    l.setText(u"QRLabel60", formatNumber(data.unitPrice));
    l.setText(u"QRLabel61", formatNumber(data.price));
    // QRLabel62 gets the warehouse receipt number, the same one that names the document above. The
    // user's own number goes to QRLabel58.
    l.setText(u"QRLabel62", data.documentNumber.trimmed());
    l.setText(u"QRLabel63", data.supplier.trimmed());
    l.setText(u"QRLabel64", data.freeTextA.trimmed());
    l.setText(u"QRLabel65", data.freeTextB.trimmed());
    l.setText(u"QRLabel74", formatNumber(data.stockBefore));
    l.setText(u"QRLabel75", formatNumber(data.stockAfter));
    l.setText(u"QRMemo1", data.note);
}

int previewReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data, QWidget* parent,
                           const DocumentOptions& options)
{
    fillReceiptDocument(report, data);
    // Returns the preview's result, which the entry dialog ignores.
    return vem::data::previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::movements
