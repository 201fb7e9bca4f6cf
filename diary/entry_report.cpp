// TQuickReport113: one diary entry on an A4 page.
#include "diary/entry_report.h"

#include "data/documents/page_footer.h"
#include "platform/report/preview_window.h"

namespace vem::diary {

using namespace vem::report;

namespace {

// All lengths are millimetres, the unit the layout is created with in the constructor.
constexpr double headerHeight = 12.0;
constexpr double footerHeight = 10.6; // addPageNumberFooter's band
constexpr double line = 5.0;
constexpr double captionLeft = 2.0;

// The value elements, emptied before every fill.
const char16_t* const valueElements[] = {u"QRLabel5", u"QRLabel7", u"QRLabel9", u"QRLabel11", u"QRMemo1"};

// The title spans the full column width, centred, 2 mm below the band's top.
void buildHeader(Layout& layout, const QString& title)
{
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), headerHeight);
    header.addLabel(QStringLiteral("QRLabel1"), {0.0, 2.0, layout.page().columnWidth(), 7.0}, title,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
}

void buildDetail(Layout& layout)
{
    const double width = layout.page().columnWidth();
    // The detail fills the page between header and footer, so the description runs to its end.
    const double height = layout.page().contentRect().height() - headerHeight - footerHeight - 1.0;
    // For example, a 270 mm content height gives a band of 270 - 12 - 10.6 - 1 = 246.4 mm.
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), height);
    const TextStyle heading = TextStyle::of(10, FontFlag::Bold | FontFlag::Underline);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic);
    // The rows sit 9 mm apart: the values at 4 mm, the text at 13 mm, the description caption at
    // 22 mm, and the memo from 28 mm.
    constexpr double top = 4.0;
    detail.addLabel(QStringLiteral("QRLabel4"), {captionLeft, top, 0, line}, QStringLiteral("Dátum:"), heading);
    detail.addLabel(QStringLiteral("QRLabel5"), {18.0, top, 26.0, line}, QString(), value);
    detail.addLabel(QStringLiteral("QRLabel6"), {58.0, top, 0, line}, QStringLiteral("Időpont:"), heading);
    detail.addLabel(QStringLiteral("QRLabel7"), {76.0, top, 16.0, line}, QString(), value);
    detail.addLabel(QStringLiteral("QRLabel8"), {106.0, top, 0, line}, QStringLiteral("OK:"), heading);
    detail.addLabel(QStringLiteral("QRLabel9"), {116.0, top, 16.0, line}, QString(), value);
    constexpr double textTop = top + 9.0;
    detail.addLabel(QStringLiteral("QRLabel10"), {captionLeft, textTop, 0, line}, QStringLiteral("Szöveg:"), caption);
    detail.addLabel(QStringLiteral("QRLabel11"), {18.0, textTop, width - 18.0, line}, QString(), value);
    constexpr double descriptionTop = textTop + 9.0;
    detail.addLabel(QStringLiteral("QRLabel12"), {captionLeft, descriptionTop, 0, line}, QStringLiteral("Leírás:"), caption);
    const double memoTop = descriptionTop + 6.0;
    // Its height of height - 28 makes the memo end exactly at the band's bottom. Starting at 2 mm
    // with width - 2 makes it end at the column's right edge.
    detail.addMemo(QStringLiteral("QRMemo1"), {captionLeft, memoTop, width - captionLeft, height - memoTop}, QString(),
                   TextStyle::of(10))
        .setWordWrap(true);
}

} // namespace

TQuickReport113::TQuickReport113(QObject* parent)
    : QObject(parent), m_layout(QStringLiteral("QuickReport113"), Unit::Millimetre)
{
    // The object name is the same as the layout's name.
    setObjectName(QStringLiteral("QuickReport113"));
    const QString title = QStringLiteral("Tárolt határidő napló bejegyzés");
    m_layout.setTitle(title);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    buildHeader(m_layout, title);
    buildDetail(m_layout);
    // The footer band comes after the detail; its 10.6 mm is already taken off the detail height
    // above.
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Vemsor raktári nyilvántartás"));
    // Checked only once all three bands exist.
    m_layout.validate();
}

void TQuickReport113::fill(const EntryPrint& entry)
{
    // The list names exactly the five elements that are set below.
    for (const char16_t* name : valueElements)
        m_layout.setText(name, QString());
    m_layout.setText(u"QRLabel5", entry.date);
    m_layout.setText(u"QRLabel7", entry.time);
    m_layout.setText(u"QRLabel9", entry.done);
    m_layout.setText(u"QRLabel11", entry.text);
    m_layout.setText(u"QRMemo1", entry.description);
}

void TQuickReport113::previewReport(QWidget* parent)
{
    previewModal(m_layout, parent);
}

} // namespace vem::diary
