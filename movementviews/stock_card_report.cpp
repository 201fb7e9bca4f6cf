// The stock card print's layout and its filling.
#include "movementviews/stock_card_report.h"

#include "data/documents/movement_bands.h"
#include "data/documents/product_part.h"
#include "platform/db/table.h"
#include "platform/report/table_snapshot.h"

namespace vem::movementviews {

using namespace vem::report;

namespace {

// The same text serves as the layout's title and in the movement page header.
const QString titleText = QStringLiteral("Tárolt Vemsori Karton");

} // namespace

TQuickReport88::TQuickReport88(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport88"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport88"));
    m_layout.setTitle(titleText);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    vem::data::addMovementPageHeader(m_layout, titleText, 11);
    // Placeholders until FillStockCardReport writes the warehouse name. The period is written by
    // the print dialog.
    m_layout.setText(u"QRLabel5", QStringLiteral("Vemsor név:"));
    m_layout.setText(u"QRLabel22", QStringLiteral("Időszak:"));
    vem::data::addProductPart(m_layout, BandKind::Title, QStringLiteral("QRBand4"), vem::data::ProductValues::Labels);
    vem::data::addMovementDetailBand(m_layout, {QStringLiteral("Munkaszám"), 32.5, 38.1});
    vem::data::addMovementPageFooter(m_layout, QStringLiteral("Vemsori karton"));
    // The finished layout is checked once, at construction.
    m_layout.validate();
}

void FillStockCardReport(TQuickReport88& report, vem::db::Table& rows, const QString& warehouseName,
                         const vem::db::Table& products)
{
    Layout& l = report.layout();
    // The detail band is rebound on every fill, so each block comes from `rows` as they are when
    // the preview opens.
    l.firstBand(BandKind::Detail)->setData(snapshotOf(rows));
    l.setText(u"QRLabel5", QStringLiteral("Vemsor név: ") + warehouseName);
    // Each product label takes its column's value: whole-valued ones through asInteger, printed as
    // a plain number; the others as text.
    for (const vem::data::ProductPartLabel& v : vem::data::productPartLabels())
        l.setText(v.label, v.whole ? QString::number(products.asInteger(v.column)) : products.asString(v.column));
}

} // namespace vem::movementviews
