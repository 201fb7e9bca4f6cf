// The item views' prints: their lines, the builder, the fill and the preview.
#include "movementviews/item_report.h"

#include "data/documents/movement_document.h"

namespace vem::movementviews {

using namespace vem::report;

namespace {

// All measures are millimetres, the layout's unit.
constexpr double kLine = 4.5;
constexpr double kCaptionLeft = 2.1;
// Row values start at 44.5 mm; the product values at 44 mm use kProductValueLeft.
constexpr double kValueLeft = 44.5;
constexpr double kValueWidth = 140.0;
constexpr double kProductValueLeft = 44.0;

// The product part both prints share: its values lie nearer their captions than the row's, at
// 44 mm, clear of the widest caption ("Akt. készl. a vemz.-ban::" ends at 43 mm), as on the
// transfer item page.
struct ProductLine {
    // Name of the caption label; the value label's name follows in valueName.
    const char16_t* captionName;
    const char16_t* caption;
    const char16_t* valueName;
    // Name of the view field whose text the fill prints, looked up in ItemReportData::controls.
    const char16_t* control;
    double top;
    double valueLeft;
    bool emphasised;
};

// The product name alone sits at 25.4 mm, right after its short caption, and is the only
// emphasised product value.
constexpr ProductLine productLines[] = {
    {u"QRLabel5", u"Termék név:", u"QRLabel6", u"Edit6", 2.1, 25.4, true},
    {u"QRLabel7", u"Cikkszám:", u"QRLabel8", u"Edit9", 8.5, kProductValueLeft, false},
    {u"QRLabel17", u"Gyártó:", u"QRLabel18", u"Edit7", 14.8, kProductValueLeft, false},
    {u"QRLabel19", u"Menny. e.:", u"QRLabel20", u"Edit8", 21.2, kProductValueLeft, false},
    {u"QRLabel21", u"Akt. készl. a vemz.-ban::", u"QRLabel22", u"Edit12", 27.5, kProductValueLeft, false},
};

const ItemReportKind receiptKind{
    u"QuickReport72",
    u"Tárolt Vemsori Bevételezési Tétel",
    {
        {u"QRLabel15", u"Dátum:", u"QRLabel16", u"Edit11", 44.5},
        {u"QRLabel38", u"Vemsor név:", u"QRLabel40", nullptr, 52.9},
        {u"QRLabel46", u"Tétel szám:", u"QRLabel57", u"Edit1", 59.3},
        {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", u"Edit2", 67.7},
        {u"QRLabel72", u"Készlet a művelet előtt:", u"QRLabel74", u"Edit13", 74.1},
        {u"QRLabel48", u"Bevételezendő menny.:", u"QRLabel59", u"Edit18", 82.5, true},
        {u"QRLabel73", u"Készlet a művelet után:", u"QRLabel75", u"Edit14", 88.9, true},
        {u"QRLabel49", u"Egység ár:", u"QRLabel60", u"MaskEdit5", 97.4},
        {u"QRLabel50", u"Ár:", u"QRLabel61", u"MaskEdit6", 103.7},
        {u"QRLabel51", u"Bevételezési bizonylat:", u"QRLabel62", u"Edit3", 112.2},
        {u"QRLabel52", u"Szállító:", u"QRLabel63", u"Edit4", 120.7},
        {u"QRLabel53", u"Egyéb - A:", u"QRLabel64", u"Edit5", 129.1},
        {u"QRLabel54", u"Egyéb - B:", u"QRLabel65", u"Edit10", 135.5},
        {u"QRLabel11", u"Sztornózva:", u"QRLabel13", u"Edit16", 146.1},
        {u"QRLabel12", u"Sztornó tétel:", u"QRLabel14", u"Edit17", 152.1},
    },
    163.0,
    169.1,
    74.0,
};

// The issue's own document number (Edit3) has no line: the page carries only the user's.
const ItemReportKind issueKind{
    u"QuickReport79",
    u"Tárolt Vemsori Kivételezési Tétel",
    {
        {u"QRLabel15", u"Dátum:", u"QRLabel16", u"Edit11", 44.5},
        {u"QRLabel38", u"Vemsor név:", u"QRLabel40", nullptr, 52.9},
        {u"QRLabel46", u"Tétel szám:", u"QRLabel57", u"Edit1", 59.3},
        {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", u"Edit2", 67.7},
        {u"QRLabel72", u"Készlet a művelet előtt:", u"QRLabel74", u"Edit13", 74.1},
        {u"QRLabel48", u"Kivételezendő menny.:", u"QRLabel59", u"Edit18", 82.5, true},
        {u"QRLabel73", u"Készlet a művelet után:", u"QRLabel75", u"Edit14", 88.9, true},
        {u"QRLabel53", u"Egyéb - A:", u"QRLabel64", u"Edit5", 97.4},
        {u"QRLabel54", u"Egyéb - B:", u"QRLabel65", u"Edit10", 103.7},
        {u"QRLabel9", u"Munkaszám:", u"QRLabel10", u"Edit15", 110.1},
        {u"QRLabel11", u"Sztornózva:", u"QRLabel13", u"Edit16", 118.5},
        {u"QRLabel12", u"Sztornó tétel:", u"QRLabel14", u"Edit17", 124.9},
    },
    133.3,
    139.7,
    108.0,
};

// A page-header band 11.4 mm high, with the title centred across the full column width.
void buildHeader(Layout& layout, const QString& title)
{
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 11.4);
    header.addLabel(QStringLiteral("QRLabel1"), {0, 2.1, layout.page().columnWidth(), 6.1}, title,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
}

// The product lines come first, then a dashed rule at 36 mm, then the kind's own lines and the
// note box.
void buildDetail(Layout& layout, const ItemReportKind& kind)
{
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 254.0);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    for (const ProductLine& l : productLines) {
        // Width 0 leaves each caption and product value as wide as its text.
        detail.addLabel(QString::fromUtf16(l.captionName), {kCaptionLeft, l.top, 0, kLine}, QString::fromUtf16(l.caption), caption);
        detail.addLabel(QString::fromUtf16(l.valueName), {l.valueLeft, l.top, 0, kLine}, QString(),
                        l.emphasised ? TextStyle::of(10, valueFlags) : TextStyle::of(10));
    }
    // The rule is 140 hyphens in bold 11 pt, between the product part and the row's lines.
    detail.addLabel(QStringLiteral("QRLabel45"), {kCaptionLeft, 36.0, 0, 5.0}, QString(140, u'-'), TextStyle::of(11, FontFlag::Bold));
    for (const ItemReportLine& l : kind.lines) {
        // Underlined lines underline both caption and value, and their value takes width 0 instead
        // of the fixed 140 mm.
        const FontFlags extra = l.underlined ? FontFlags(FontFlag::Underline) : FontFlags(FontFlag::Plain);
        detail.addLabel(QString::fromUtf16(l.captionName), {kCaptionLeft, l.top, 0, kLine}, QString::fromUtf16(l.caption),
                        TextStyle::of(10, FontFlag::Bold | extra));
        detail.addLabel(QString::fromUtf16(l.valueName), {kValueLeft, l.top, l.underlined ? 0 : kValueWidth, kLine}, QString(),
                        TextStyle::of(10, valueFlags | extra));
    }
    detail.addLabel(QStringLiteral("QRLabel55"), {kCaptionLeft, kind.noteCaptionTop, 0, kLine},
                    QStringLiteral("Megjegyzések a mozgáshoz:"), caption);
    // The memo box, 178 mm wide from 6.3 mm, starts at noteTop, takes the kind's height and
    // word-wraps the note.
    detail.addMemo(QStringLiteral("QRMemo1"), {6.3, kind.noteTop, 178.0, kind.noteHeight}, QString(), TextStyle::of(10, valueFlags))
        .setWordWrap(true);
}

} // namespace

ItemReport::ItemReport(const ItemReportKind& kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_layout(QString::fromUtf16(kind.name), Unit::Millimetre)
{
    // The QObject's name, the layout's name and the one given to the kind are the same string.
    setObjectName(QString::fromUtf16(kind.name));
    const QString title = QString::fromUtf16(kind.title);
    m_layout.setTitle(title);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    buildHeader(m_layout, title);
    buildDetail(m_layout, kind);
    vem::data::buildMovementDocumentFooter(m_layout);
    // Validation runs last, after the header, detail and footer bands all exist.
    m_layout.validate();
}

TQuickReport72::TQuickReport72(QObject* parent) : ItemReport(receiptKind, parent) {}

TQuickReport79::TQuickReport79(QObject* parent) : ItemReport(issueKind, parent) {}

void fillItemReport(ItemReport& report, const ItemReportData& data)
{
    Layout& l = report.layout();
    // Every product value and every row value is written on each fill, so nothing of an earlier
    // row remains.
    for (const ProductLine& p : productLines)
        l.setText(p.valueName, data.controls.value(QString::fromUtf16(p.control)));
    for (const ItemReportLine& line : report.kind().lines)
        l.setText(line.valueName, line.control ? data.controls.value(QString::fromUtf16(line.control)) : data.warehouseName);
    l.setText(u"QRMemo1", data.note);
}

int previewItemReport(ItemReport& report, const ItemReportData& data, QWidget* parent, const DocumentOptions& options)
{
    // Filled first, so the preview shows the values handed in now.
    fillItemReport(report, data);
    return vem::data::previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::movementviews
