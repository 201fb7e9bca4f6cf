// TQuickReport165: the layout of the inventory of one warehouse with stock value, and its filling.
#include "reports/warehouse_valuation_report.h"

#include "data/documents/page_footer.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/table.h"
#include "platform/report/table_snapshot.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"
#include "reports/placed_field.h"

namespace vem::reports {

using namespace vem::report;

namespace {

// Named once because the constructor adds the detail band under this name and the filling later
// finds that band by the same name to give it its rows.
const QString warehouseDetailBand = QStringLiteral("QRBand2");

// A line's second cell may be missing; QRLabel10's caption is set by the price's kind.
const PlacedField detailCells[5][2] = {
    {{u"QRLabel11", u"Termék név:", 2, u"QRDBText1", u"MEGN", 27, 95}, {u"QRLabel12", u"Cikkszám:", 126, u"QRDBText2", u"CIKKSZ", 146, 43}},
    {{u"QRLabel13", u"Gyártó:", 2, u"QRDBText3", u"GYART", 27, 95}, {}},
    {{u"QRLabel14", u"Me. egys.:", 2, u"QRDBText4", u"ME", 27, 30}, {u"QRLabel15", u"Akt. készlet:", 126, u"QRDBText5", u"AKTK", 156, 33}},
    {{u"QRLabel16", u"Utolsó tételszám:", 2, u"QRDBText6", u"TTSZA", 52, 40},
     {u"QRLabel17", u"Készlet a vemsorban:", 106, u"QRDBText7", u"KESZLA", 156, 33}},
    {{u"QRLabel10", u"Utolsó bevételezési ár:", 2, u"QRDBText8", u"ARA", 52, 40},
     {u"QRLabel18", u"Készlet érték a vemsorban:", 106, u"QRDBText9", u"KERTA", 156, 33}},
};

} // namespace

TQuickReport165::TQuickReport165(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport165"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport165"));
    // The header is 26 mm high, and the warehouse line added below sits at 19 mm with a height of
    // 5, so it ends at 24, above the rule that addValuedListHeader puts at the band's bottom.
    Band& header = addValuedListHeader(m_layout, QStringLiteral("/Vemsorra vonatkoztatva - készlet értékkel/"), 26);
    header.addLabel(QStringLiteral("QRLabel97"), {2, 19, 186, 5}, QStringLiteral("Vemsor:"), TextStyle::of(11, FontFlag::Bold));

    // Each product's block is 33 mm high, with a rule below it to part one block from the next.
    Band& detail = m_layout.addBand(BandKind::Detail, warehouseDetailBand, 33);
    detail.setLineBottom(true);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    // Lines start at 1.5 mm and are 6.2 mm apart, so the fifth line sits at 26.3 mm and ends at
    // 30.8 mm with its 4.5 mm height, inside the 33 mm band. An empty second cell has no caption
    // name and is skipped.
    for (int line = 0; line < 5; ++line)
        for (const PlacedField& c : detailCells[line])
            if (c.captionName)
                addPlacedField(detail, c, 1.5 + 6.2 * line, caption, value, 4.5);

    Band& summary = m_layout.addBand(BandKind::Summary, QStringLiteral("QRBand4"), 10);
    // The label starts with no text, and FillWarehouseValuationReport writes the warehouse's total
    // into it.
    summary.addLabel(QStringLiteral("QRLabel54"), {2, 3, 186, 5}, QString(), TextStyle::of(10, FontFlag::Bold));
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Leltár lista készlet értékkel"));
    m_layout.validate();
}

Band& addValuedListHeader(Layout& layout, const QString& subtitle, double height)
{
    layout.setTitle(QStringLiteral("Leltár Lista"));
    layout.setPage(PageSetup::standard(QPageSize::A4));
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), height);
    header.addLabel(QStringLiteral("QRLabel1"), {0, 1, 190, 8}, QStringLiteral("Leltár Lista"), TextStyle::of(16, FontFlag::Bold, Qt::AlignHCenter));
    header.addLabel(QStringLiteral("QRLabel4"), {0, 10, 190, 6}, subtitle, TextStyle::of(11, FontFlag::Bold, Qt::AlignHCenter));
    header.setLineBottom(true);
    return header;
}

QList<double> columnTotals(vem::db::Table& work, const QStringList& columns)
{
    // Held for the whole walk and released when the function returns.
    const vem::db::ControlsDisabled quiet(&work);
    // There is one total per column, each starting at zero. An empty table therefore gives zeros,
    // and the caller's first() of a one-column list is 0.
    QList<double> totals(columns.size(), 0.0);
    for (work.first(); !work.eof(); work.next())
        for (int i = 0; i < columns.size(); ++i)
            totals[i] += work.asFloat(columns[i]);
    return totals;
}

void FillWarehouseValuationReport(TQuickReport165& report, vem::db::Table& work, const QString& warehouse, PriceMode mode)
{
    // Any mode other than LastReceipt takes the average-price captions.
    const bool last = mode == PriceMode::LastReceipt;
    Layout& l = report.layout();
    l.setText(u"QRLabel97", QStringLiteral("Vemsor: ") + warehouse);
    l.setText(u"QRLabel10", last ? QStringLiteral("Utolsó bevételezési ár:") : QStringLiteral("Átlagos bevételezési ár:"));
    // The sum is rounded before formatting, with ties going to even: 2.125 becomes 2.12 and 2.375
    // becomes 2.38.
    const double total = vem::text::roundHalfEven2(columnTotals(work, {QStringLiteral("KERTA")}).first());
    l.setText(u"QRLabel54", (last ? QStringLiteral("Összes készlet érték a vemsorban /utolsó bevételezési áron számítva/: ")
                                  : QStringLiteral("Összes készlet érték a vemsorban /átlagos bevételezési áron számítva/: "))
                                + vem::text::formatNumber(total));
    // columnTotals leaves the cursor after the last row, so it is moved back to the first row
    // before the snapshot is taken.
    work.first();
    l.band(warehouseDetailBand)->setData(snapshotOf(work));
}

} // namespace vem::reports
