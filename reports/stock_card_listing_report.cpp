// The stock-card listing's layout and its filling.
#include "reports/stock_card_listing_report.h"

#include "data/documents/movement_bands.h"
#include "data/documents/product_part.h"
#include "platform/report/table_snapshot.h"

namespace vem::reports {

using namespace vem::report;

namespace {
// The title text is used both as the layout's title and as its page header text.
const QString titleText = QStringLiteral("Vemsori Karton Adatok Listája");
const QString productBand = QStringLiteral("QRBand4");
const QString movementBand = QStringLiteral("QRSubDetail1");
} // namespace

TQuickReport92::TQuickReport92(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport92"), Unit::Millimetre)
{
    // The layout is measured in millimetres, so widths such as 32.5 and 38.1 are in mm.
    setObjectName(QStringLiteral("QuickReport92"));
    m_layout.setTitle(titleText);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    vem::data::addMovementPageHeader(m_layout, titleText, 11);
    // These captions are placeholders. FillStockCardListing overwrites both labels with the
    // warehouse name and the period on every filling.
    m_layout.setText(u"QRLabel5", QStringLiteral("Vemsor név:"));
    m_layout.setText(u"QRLabel22", QStringLiteral("Időszak:"));
    // Each product starts a new page.
    vem::data::addProductPart(m_layout, BandKind::Detail, productBand, vem::data::ProductValues::Fields).setStartNewPage(true);
    // A product with no movement rows in the period still prints one empty movement block.
    vem::data::addMovementDetailBand(m_layout, {QStringLiteral("Munkaszám"), 32.5, 38.1}, BandKind::SubDetail, movementBand)
        .setPrintIfEmpty(true);
    vem::data::addMovementPageFooter(m_layout, QStringLiteral("Vemsori kartonok listája"));
    m_layout.validate();
}

void FillStockCardListing(TQuickReport92& report, vem::db::Table& products, vem::db::Table& movements,
                          const QString& warehouseName, const QString& first, const QString& last)
{
    Layout& l = report.layout();
    // Each band takes snapshotOf its table at filling time. The movement snapshot therefore
    // follows whatever view the caller set on that table.
    l.band(productBand)->setData(snapshotOf(products));
    l.band(movementBand)->setData(snapshotOf(movements));
    l.setText(u"QRLabel22", QStringLiteral("Időszak: ") + first + QStringLiteral(" - ") + last);
    l.setText(u"QRLabel5", QStringLiteral("Vemsor név: ") + warehouseName);
}

} // namespace vem::reports
