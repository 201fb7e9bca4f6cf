// The master-data record layouts' shared object, header and footer.
#include "data/views/record_report.h"

#include "data/documents/page_footer.h"
#include "platform/report/preview_window.h"

namespace vem::data {

using namespace vem::report;

// Layout measures are in millimetres, so the header's positions below are millimetres too.
RecordReport::RecordReport(const QString& name, QObject* parent) : QObject(parent), m_layout(name, Unit::Millimetre)
{
    setObjectName(name);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
}

void RecordReport::previewReport(QWidget* parent)
{
    previewModal(m_layout, parent);
}

Band& addRecordHeader(Layout& layout, const QString& title, const QString& subtitle)
{
    // The title names the document when it is saved or printed.
    layout.setTitle(title);
    // The labels span the page's content width and centre their text across it.
    const double width = layout.page().contentRect().width();
    // The band is 12 mm high for the title alone (title at 2 to 9 mm) and 18 mm with a subtitle
    // (subtitle at 10 to 15.5 mm).
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), subtitle.isEmpty() ? 12.0 : 18.0);
    header.addLabel(QStringLiteral("QRLabel1"), {0.0, 2.0, width, 7.0}, title,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    if (!subtitle.isEmpty())
        header.addLabel(QStringLiteral("QRLabelSubtitle"), {0.0, 10.0, width, 5.5}, subtitle,
                        TextStyle::of(11, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
    return header;
}

Band& addRecordFooter(Layout& layout)
{
    // The footer carries the system's line, passed to the shared page-number footer.
    return vem::data::addPageNumberFooter(layout, QStringLiteral("Vemsor raktári nyilvántartás"));
}

} // namespace vem::data
