// The issue document: its movement lines (in 96-dpi pixels), its fill and its preview.
#include "movements/issue_document.h"

#include "platform/text/number_text.h"

namespace vem::movements {

using namespace vem::data;
using namespace vem::report;

namespace {

// Row height shared by every label and value of the movement lines; each value box starts at
// kValueLeft and is kValueWidth wide, so it ends at 168 + 529 = 697, the same right edge as the
// note box (24 + 673).
constexpr double kLine = 17;  // 4.5 mm
constexpr double kValueLeft = 168;
constexpr double kValueWidth = 529;

const QString documentTitle = QStringLiteral("Vemsori Kivételezési Bizonylat");

// Lays out the detail band's rows, with labels at x 8 and values at kValueLeft, from y 272 down to
// 512. The warehouse name is only 457 wide (168 + 457 = 625), which leaves room for the slot
// letter placed at 632 on the same row.
void buildMovement(Band& detail)
{
    // The stocks are as wide as their texts; the quantity and the stock after it stand out.
    vem::data::addMovementLines(detail, 8, kValueLeft, kLine,
                     {
                         {u"QRLabel38", u"Vemsor név:", u"QRLabel40", 272, 457},
                         {u"QRLabel46", u"Tétel szám:", u"QRLabel57", 296, kValueWidth},
                         {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", 320, kValueWidth},
                         {u"QRLabel72", u"Készlet a művelet előtt:", u"QRLabel74", 352, 0},
                         {u"QRLabel48", u"Kivételezendő menny.:", u"QRLabel59", 376, kValueWidth, true},
                         {u"QRLabel73", u"Készlet a művelet után:", u"QRLabel75", 400, 0, true},
                         {u"QRLabel51", u"Kivételezési bizonylat:", u"QRLabel62", 432, kValueWidth},
                         {u"QRLabel53", u"Egyéb - A:", u"QRLabel63", 464, kValueWidth},
                         {u"QRLabel54", u"Egyéb - B:", u"QRLabel64", 488, kValueWidth},
                         {u"QRLabel52", u"Munkaszám:", u"QRLabel65", 512, kValueWidth},
                     });
    const FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    // The slot letter, centred in its own box to the right of the warehouse name; it stays empty
    // until the fill writes it.
    detail.addLabel(QStringLiteral("QRLabel66"), {632, 272, 68, kLine}, QString(), TextStyle::of(10, valueFlags, Qt::AlignHCenter));
    detail.addLabel(QStringLiteral("QRLabel55"), {8, 544, 0, kLine}, QStringLiteral("Megjegyzések a mozgáshoz:"),
                    TextStyle::of(10, FontFlag::Bold));
    // Word wrap keeps a long note inside the 673 x 313 box instead of running past its right edge.
    detail.addMemo(QStringLiteral("QRMemo1"), {24, 568, 673, 313}, QString(), TextStyle::of(10, valueFlags)).setWordWrap(true);
}

} // namespace

// The layout is built once, named "QuickReport33" and measured in 96-dpi pixels; the shared
// movement document gets the title, the captions of the document number and the signer, and
// buildMovement for the detail band.
TQuickReport33::TQuickReport33(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport33"), Unit::Pixel96)
{
    setObjectName(QStringLiteral("QuickReport33"));
    vem::data::buildMovementDocument(m_layout, {documentTitle, QStringLiteral("Kivételezési Bizonylat Szám"), QStringLiteral("Kivételezte")},
                          buildMovement);
}

void fillIssueDocument(TQuickReport33& report, const IssueDocumentData& data)
{
    using vem::text::formatNumber;
    Layout& l = report.layout();
    // The shared part (title, document number, product) comes first; the labels below are then
    // written by name, so every fill overwrites each value.
    vem::data::fillMovementDocument(l, documentTitle, data.documentNumber, data.product);
    // Texts are trimmed for printing; only the note is printed as given.
    l.setText(u"QRLabel40", data.warehouseName.trimmed());
    l.setText(u"QRLabel66", data.warehouseSlot.trimmed());
    // The item number is printed as a plain integer, and the amounts go through formatNumber.
    l.setText(u"QRLabel57", QString::number(data.itemNumber));
    l.setText(u"QRLabel58", data.ownDocumentNumber.trimmed());
    l.setText(u"QRLabel59", formatNumber(data.quantity));
    l.setText(u"QRLabel62", data.documentNumber.trimmed());
    l.setText(u"QRLabel63", data.freeTextA.trimmed());
    l.setText(u"QRLabel64", data.freeTextB.trimmed());
    l.setText(u"QRLabel65", data.jobNumber.trimmed());
    l.setText(u"QRLabel74", formatNumber(data.stockBefore));
    l.setText(u"QRLabel75", formatNumber(data.stockAfter));
    l.setText(u"QRMemo1", data.note);
}

int previewIssueDocument(TQuickReport33& report, const IssueDocumentData& data, QWidget* parent,
                         const DocumentOptions& options)
{
    fillIssueDocument(report, data);
    // The preview shows the freshly filled layout, and its result is passed back unchanged.
    return vem::data::previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::movements
