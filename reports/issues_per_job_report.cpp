// The issues per job number's layout.
#include "reports/issues_per_job_report.h"

#include "data/documents/page_footer.h"
#include "platform/report/table_snapshot.h"

namespace vem::reports {

using namespace vem::report;

namespace {

// Used twice: as the layout's title and as the centred text of the page header's top label.
const QString issuesTitle = QStringLiteral("Termék Kivételezések Összesítése Munkaszámra");
// setRows finds the detail band by this name, so it must match the band the constructor adds.
const QString issuesDetailBand = QStringLiteral("QRBand2");

//! One column: its head in the page header, its field in the detail band (mm).
struct IssuesColumn {
    const char16_t* head;
    const char16_t* headText;
    const char16_t* field;
    const char16_t* column;
    double left;
    double width;
    Qt::Alignment alignment;
};

// Columns run left to right with 2 mm between them: MEGN ends at 2.1 + 62.0 = 64.1 and ME begins
// at 66.1. The last ends at 158.1 + 29.6 = 187.7, the right edge of the title label (2.1 + 185.6).
const IssuesColumn issuesColumns[] = {
    {u"QRLabel4", u"Megnevezés", u"QRDBText1", u"MEGN", 2.1, 62.0, Qt::AlignLeft},
    {u"QRLabel5", u"Menny. egys.", u"QRDBText2", u"ME", 66.1, 20.0, Qt::AlignLeft},
    {u"QRLabel6", u"Munkaszám", u"QRDBText3", u"EC", 88.1, 44.0, Qt::AlignLeft},
    {u"QRLabel7", u"Kiv. száma", u"QRDBText4", u"KIVSZAM", 134.1, 22.0, Qt::AlignHCenter},
    {u"QRLabel8", u"Kivét összesen", u"QRDBText5", u"KIVOSSZ", 158.1, 29.6, Qt::AlignHCenter},
};

QString issuesText(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

TQuickReport159::TQuickReport159(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport159"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport159"));
    m_layout.setTitle(issuesTitle);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));

    // 19 mm high: the title takes 2.1 to 8.2 mm and the column heads 12.7 to 17.2 mm, above the
    // bottom line.
    Band& header = m_layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 19.0);
    header.setLineBottom(true);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 185.6, 6.1}, issuesTitle,
                    TextStyle::of(14, FontFlag::Bold, Qt::AlignHCenter));
    const TextStyle headStyle = TextStyle::of(9, FontFlag::Bold);
    const TextStyle valueStyle = TextStyle::of(9);
    // Each row is 5.3 mm, and its fields fill 0.6 to 4.8 mm of it.
    Band& detail = m_layout.addBand(BandKind::Detail, issuesDetailBand, 5.3);
    for (const IssuesColumn& c : issuesColumns) {
        // Head and field share the column's alignment, so each head sits over its values; the
        // shared styles are copied before the alignment is set.
        header.addLabel(issuesText(c.head), {c.left, 12.7, c.width, 4.5}, issuesText(c.headText), TextStyle(headStyle).setAlignment(c.alignment));
        detail.addField(issuesText(c.field), {c.left, 0.6, c.width, 4.2}, issuesText(c.column), TextStyle(valueStyle).setAlignment(c.alignment));
    }
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Vemsor raktári nyilvántartás"));
    m_layout.validate();
}

void TQuickReport159::setRows(vem::db::Table& workTable)
{
    // Each call replaces the band's data, so a preview prints the rows of the last table given.
    m_layout.band(issuesDetailBand)->setData(snapshotOf(workTable));
}

} // namespace vem::reports
