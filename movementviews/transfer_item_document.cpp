// The transfer item document: its layout, its fill and its preview.
#include "movementviews/transfer_item_document.h"

#include "data/documents/page_footer.h"
#include "platform/report/preview_window.h"

namespace vem::movementviews {

using namespace vem::report;

namespace {

// Used both as the layout's title and as the text of the centered page header.
const QString documentTitle = QStringLiteral("Tárolt Vemsori Átvezetési Tétel");

// Every caption starts at this left edge. Its width of 0 lets it grow with its text.
constexpr double kCaptionLeft = 2.1;
// The values stand clear of their longest captions ("Akt. készl. a vemz.-ban::" and "Készl. a
// műv. ut /forrás vemz./:" end at 43.0 and 53.8 mm), their boxes ending where they would at 42.3
// and 52.9 mm.
constexpr double kProductLeft = 44.0;
constexpr double kValueLeft = 54.6;
constexpr double kNameWidth = 133.6 - (kValueLeft - 52.9);
// Same shift: 54.6 + 129.8 = 52.9 + 131.5 = 184.3 mm.
constexpr double kValueWidth = 131.5 - (kValueLeft - 52.9);

// A caption and the value label beside it; a value width of 0 grows with its text.
struct Line {
    const char16_t* captionName;
    const char16_t* caption;
    const char16_t* valueName;
    double top;
    double valueLeft;
    double valueWidth;
    FontFlags valueFlags;
    // Captions are bold unless a line says otherwise; only "Átvezetendő menny." adds an underline.
    FontFlags captionFlags = FontFlag::Bold;
};

// Used for the warehouse, item, stock and document values.
constexpr FontFlags strong = FontFlag::Bold | FontFlag::Italic;
// Marks the quantity and the source stock before the transfer.
constexpr FontFlags stressed = FontFlag::Bold | FontFlag::Italic | FontFlag::Underline;

void buildDetail(Layout& layout)
{
    // The detail band is 254 mm high, so the single block fills the A4 page between header and
    // footer.
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 254.0);
    // The product lines come first (tops 2.1 to 27.5 mm), then the transfer lines from 44.5 mm.
    // The dashed rule at 36.0 mm separates them.
    const Line lines[] = {
        {u"QRLabel5", u"Termék név:", u"QRLabel6", 2.1, 25.4, 0, strong},
        {u"QRLabel7", u"Cikkszám:", u"QRLabel8", 8.5, kProductLeft, 0, FontFlag::Plain},
        {u"QRLabel17", u"Gyártó:", u"QRLabel18", 14.8, kProductLeft, 0, FontFlag::Plain},
        {u"QRLabel19", u"Menny. e.:", u"QRLabel20", 21.2, kProductLeft, 0, FontFlag::Plain},
        {u"QRLabel25", u"Akt. készl. a vemz.-ban::", u"QRLabel22", 27.5, kProductLeft, 0, FontFlag::Plain},
        {u"QRLabel15", u"Forrás vemsor név:", u"QRLabel16", 44.5, kValueLeft, kNameWidth, strong},
        {u"QRLabel38", u"Cél vemsor név:", u"QRLabel40", 50.8, kValueLeft, kNameWidth, strong},
        {u"QRLabel46", u"Tétel szám /forrás vemsor/:", u"QRLabel57", 59.3, kValueLeft, kNameWidth, strong},
        {u"QRLabel47", u"Tétel szám /cél vemsor/:", u"QRLabel58", 65.6, kValueLeft, kNameWidth, strong},
        {u"QRLabel48", u"Átvezetendő menny.:", u"QRLabel59", 74.1, kValueLeft, 0, stressed, FontFlag::Bold | FontFlag::Underline},
        {u"QRLabel21", u"Készl. a műv. el. /forr. vemz./:", u"QRLabel75", 82.6, kValueLeft, 0, stressed},
        {u"QRLabel51", u"Készl. a műv. el. /cél. vemz./:", u"QRLabel62", 88.9, kValueLeft, kNameWidth, strong},
        {u"QRLabel53", u"Készl. a műv. ut /forrás vemz./:", u"QRLabel64", 97.4, kValueLeft, kValueWidth, strong},
        {u"QRLabel54", u"Készl. a műv. ut /cél vemz./:", u"QRLabel65", 103.7, kValueLeft, kValueWidth, strong},
        {u"QRLabel9", u"Átvezetési bizonylat:", u"QRLabel10", 112.2, kValueLeft, kValueWidth, strong},
        {u"QRLabel11", u"Egyéb-A:", u"QRLabel13", 120.7, kValueLeft, kValueWidth, strong},
        {u"QRLabel12", u"Egyéb-B:", u"QRLabel14", 127.0, kValueLeft, kValueWidth, strong},
        {u"QRLabel23", u"Sztornózva:", u"QRLabel24", 137.6, kValueLeft, kValueWidth, strong},
        {u"QRLabel26", u"Sztornó tétel:", u"QRLabel27", 143.9, kValueLeft, kValueWidth, strong},
    };
    for (const Line& l : lines) {
        detail.addLabel(QString::fromUtf16(l.captionName), {kCaptionLeft, l.top, 0, 0}, QString::fromUtf16(l.caption),
                        TextStyle::of(10, l.captionFlags));
        // Until the first print a value label holds its own name.
        const QString valueName = QString::fromUtf16(l.valueName);
        // Values with a width of 0 grow with their text. The others keep a fixed box, so long
        // names stay within it.
        detail.addLabel(valueName, {l.valueLeft, l.top, l.valueWidth, 0}, valueName, TextStyle::of(10, l.valueFlags));
    }
    // 140 bold dashes across the full 190 mm width, in the gap between the stock line at 27.5 and
    // the source name at 44.5 mm.
    detail.addLabel(QStringLiteral("QRLabel45"), {0, 36.0, 190.0, 0}, QString(140, u'-'), TextStyle::of(11, FontFlag::Bold));
    detail.addLabel(QStringLiteral("QRLabel55"), {kCaptionLeft, 152.4, 0, 0}, QStringLiteral("Megjegyzések a mozgáshoz:"),
                    TextStyle::of(10, FontFlag::Bold));
    // The note box stays empty until fillTransferItemDocument writes the memo.
    detail.addMemo(QStringLiteral("QRMemo1"), {6.4, 158.8, 178.1, 89.2}, QString(), TextStyle::of(10, strong));
}

} // namespace

TQuickReport74::TQuickReport74(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport74"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport74"));
    m_layout.setTitle(documentTitle);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    // The 11.4 mm title header appears on the first page only; the footer on the last only.
    Band& header = m_layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 11.4);
    header.setOnPages(OnPages::FirstOnly);
    header.addLabel(QStringLiteral("QRLabel1"), {0, 2.1, 190.0, 0}, documentTitle,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    buildDetail(m_layout);
    // addPageNumberFooter returns its band, so the page range is set right here.
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Vemsor raktári nyilvántartás")).setOnPages(OnPages::LastOnly);
    // The layout is checked once, after every band is in place.
    m_layout.validate();
}

void fillTransferItemDocument(TQuickReport74& report, const TransferItemTexts& t)
{
    Layout& l = report.layout();
    // Pairs each value label with the field of `t` that fills it. The pointers are used only
    // inside this call.
    const std::pair<const char16_t*, const QString*> values[] = {
        {u"QRLabel6", &t.productName},        {u"QRLabel8", &t.articleNumber},     {u"QRLabel18", &t.manufacturer},
        {u"QRLabel20", &t.unit},              {u"QRLabel22", &t.currentStock},     {u"QRLabel16", &t.sourceWarehouse},
        {u"QRLabel40", &t.targetWarehouse},   {u"QRLabel57", &t.sourceItem},       {u"QRLabel58", &t.targetItem},
        {u"QRLabel59", &t.quantity},          {u"QRLabel75", &t.sourceStockBefore}, {u"QRLabel62", &t.targetStockBefore},
        {u"QRLabel64", &t.sourceStockAfter},  {u"QRLabel65", &t.targetStockAfter}, {u"QRLabel10", &t.documentNumber},
        {u"QRLabel13", &t.freeTextA},         {u"QRLabel14", &t.freeTextB},        {u"QRLabel24", &t.reversed},
        {u"QRLabel27", &t.reversal},
    };
    // Every label is written, empty texts included, so no text of an earlier print remains.
    for (const auto& [name, text] : values)
        l.setText(name, *text);
    l.setText(u"QRMemo1", t.note);
}

PreviewWindow* previewTransferItemDocument(TQuickReport74& report, const TransferItemTexts& texts, QWidget* parent,
                                           const DocumentOptions& options)
{
    // The shared layout is filled right before the preview opens. The preview keeps those texts
    // even if a later print fills the layout again.
    fillTransferItemDocument(report, texts);
    return previewModeless(report.layout(), parent, options);
}

} // namespace vem::movementviews
