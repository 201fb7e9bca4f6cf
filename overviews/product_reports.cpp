// The product layouts.
#include "overviews/product_reports.h"

#include "data/module/data_module.h"
#include "overviews/product_record_blocks.h"
#include "platform/report/table_snapshot.h"

#include <stdexcept>

namespace vem::overviews {

using namespace vem::report;

namespace {

constexpr double columnGap = 5.0;

vem::db::Table& productTable()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module || !module->tbl_T_Termek)
        throw std::logic_error("the product layouts are bound once the data module exists");
    return *module->tbl_T_Termek;
}

// What is left of the page between the header and the footer; a little is kept back so the
// band fits where the paginator measures to the hundredth.
double pageTallBand(const Layout& layout, const Band& header, const Band& footer)
{
    return layout.page().contentRect().height() - header.height() - footer.height() - 0.5;
}

// The whole product: lines 1-15, then the notes at the left down to the band's bottom and the
// picture at the right with the stock under it.
void addWholeProduct(Layout& layout, const QString& title, const QString& subtitle)
{
    const double width = layout.page().contentRect().width();
    const Band& header = addRecordHeader(layout, title, subtitle);
    const Band& footer = addRecordFooter(layout);
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), pageTallBand(layout, header, footer));
    const double top = addProductLines(detail, 2.0, width) + 3.0;
    const double half = (width - columnGap) / 2.0;
    addProductNotes(detail, {0.0, top, half, detail.height() - top});
    const double right = half + columnGap;
    const double pictureBottom = addProductPicture(detail, right, top, half);
    addStockLines(detail, right, pictureBottom + 3.0, half);
}

} // namespace

TQuickReport69::TQuickReport69(QObject* parent) : RecordReport(QStringLiteral("QuickReport69"), parent)
{
    addWholeProduct(layout(), QStringLiteral("Tárolt Termék Adatai"), QString());
}

void TQuickReport69::bind()
{
    layout().firstBand(BandKind::Detail)->setData(currentRowOf(productTable()));
}

TQuickReport80::TQuickReport80(QObject* parent) : RecordReport(QStringLiteral("QuickReport80"), parent)
{
    addWholeProduct(layout(), QStringLiteral("Termék Adatok Listája"), QStringLiteral("/Teljes lista/"));
}

void TQuickReport80::bind()
{
    layout().firstBand(BandKind::Detail)->setData(snapshotOf(productTable()));
}

TQuickReport81::TQuickReport81(QObject* parent) : RecordReport(QStringLiteral("QuickReport81"), parent)
{
    Layout& l = layout();
    const double width = l.page().contentRect().width();
    addRecordHeader(l, QStringLiteral("Termék Adatok Listája"), QStringLiteral("/Egyszerűsített lista/"));
    addRecordFooter(l);
    Band& detail = l.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 0.42 * l.page().contentRect().height());
    addStockRows(detail, addProductLines(detail, 2.0, width) + 2.0, width);
    detail.setLineBottom(true);
}

void TQuickReport81::bind()
{
    layout().firstBand(BandKind::Detail)->setData(snapshotOf(productTable()));
}

} // namespace vem::overviews
