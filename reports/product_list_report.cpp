// The product lists' shared layout parts.
#include "reports/product_list_report.h"

#include "data/documents/page_footer.h"
#include "data/module/data_module.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"

#include <stdexcept>

namespace vem::reports {

using namespace vem::report;

namespace {
// The step between rows of captioned fields, in mm. It is also added once after the last row, so
// the answer is that row's bottom.
constexpr double lineHeight = 5.5;
} // namespace

ProductListReport::ProductListReport(const QString& name, const QStringList& titles, bool modeless, QObject* parent)
    : QObject(parent), m_layout(name, Unit::Millimetre), m_modeless(modeless)
{
    setObjectName(name);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    m_layout.setTitle(titles.value(0));
    const double width = m_layout.page().contentRect().width();
    // The header grows 6.5 mm per title line: two titles give 6 + 13 = 19 mm.
    Band& header = m_layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 6.0 + 6.5 * titles.size());
    header.setLineBottom(true);
    // Tops are 2 mm for the first title, then 2 + 2 + 6·i: 10 mm for the second and 16 mm for the
    // third. Each line spans the full content width.
    for (int i = 0; i < titles.size(); ++i)
        header.addLabel(QStringLiteral("QRLabel%1").arg(i + 4), {0.0, 2.0 + (i == 0 ? 0.0 : 2.0 + 6.0 * i), width, 0.0}, titles[i],
                        i == 0 ? TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter)
                               : TextStyle::of(11, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Vemsor raktári nyilvántartás"));
}

Band& ProductListReport::addDetail(double height)
{
    Band& detail = m_layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), height);
    detail.setLineBottom(true);
    return detail;
}

void ProductListReport::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // This throws where ProductStockView::bind returns quietly. The report cannot preview without
    // the product table.
    if (!module || !module->tbl_T_Termek)
        throw std::logic_error("the product lists are bound once the data module exists");
    // Only the first detail band gets the snapshot of the product table.
    m_layout.firstBand(BandKind::Detail)->setData(snapshotOf(*module->tbl_T_Termek));
}

void ProductListReport::previewReport(QWidget* parent)
{
    if (m_modeless)
        previewModeless(m_layout, parent);
    else
        previewModal(m_layout, parent);
}

double addCaptionedFields(Band& band, const QList<CaptionedField>& fields, double top, int perRow, int firstNumber)
{
    double x = 0.0;
    double y = top;
    int inRow = 0;
    int n = firstNumber;
    for (const CaptionedField& f : fields) {
        // A row wraps before a field is placed, not after one. With perRow 3 and five fields, the
        // rows sit at top and top + 5.5, and the answer is top + 11. With no fields the answer is
        // top + 5.5.
        if (inRow == perRow) {
            inRow = 0;
            x = 0.0;
            y += lineHeight;
        }
        band.addLabel(QStringLiteral("QRLabel%1").arg(n), {x, y, f.captionWidth, 0.0}, f.caption, TextStyle::of(9, FontFlag::Bold));
        band.addField(QStringLiteral("QRDBText%1").arg(n), {x + f.captionWidth, y, f.width, 0.0}, f.field, TextStyle::of(9));
        // The next pair starts after this caption and field plus a 3 mm gap.
        x += f.captionWidth + f.width + 3.0;
        ++inRow;
        ++n;
    }
    return y + lineHeight;
}

} // namespace vem::reports
