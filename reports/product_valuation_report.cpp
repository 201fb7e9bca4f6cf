// TQuickReport162: the layout of the inventory by product with stock value, and its filling.
#include "reports/product_valuation_report.h"

#include "data/documents/page_footer.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/report/table_snapshot.h"
#include "platform/text/number_text.h"
#include "reports/warehouse_valuation_report.h"

namespace vem::reports {

using namespace vem::report;

namespace {

// The constructor names the detail band with this string and the filler looks it up by the same
// string, so the two must stay equal.
const QString productDetailBand = QStringLiteral("QRBand2");

// The labels of the slots' totals and names, A to J.
const char16_t* const totalLabels[10] = {u"QRLabel65", u"QRLabel66", u"QRLabel67", u"QRLabel68", u"QRLabel69",
                                         u"QRLabel70", u"QRLabel71", u"QRLabel73", u"QRLabel74", u"QRLabel75"};
// Both tables are indexed by the slot's position, in the same order as warehouseSlots(). The
// constructor places them and FillProductValuationReport fills them through the same index.
const char16_t* const nameLabels[10] = {u"QRLabel87", u"QRLabel92", u"QRLabel88", u"QRLabel93", u"QRLabel89",
                                        u"QRLabel94", u"QRLabel90", u"QRLabel95", u"QRLabel91", u"QRLabel96"};

// Dashes pad each block heading into a rule across the band. The counts differ so that the
// headings of different lengths end alike.
QString hyphens(int n) { return QString(n, u'-'); }

// The four blocks of ten slots: heading label (named when the caller fills it), heading text,
// and the column prefix of the fields.
struct SlotBlock {
    const char16_t* headingName;
    QString heading;
    const char16_t* column;
};

// Ten slots of 19 mm span 190 mm of the band.
constexpr double slotWidth = 19.0;

} // namespace

TQuickReport162::TQuickReport162(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport162"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport162"));
    addValuedListHeader(m_layout, QStringLiteral("/Termékre vonatkoztatva - készlet értékkel/"), 19);

    const TextStyle caption = TextStyle::of(9, FontFlag::Bold);
    const TextStyle value = TextStyle::of(9);
    const TextStyle small = TextStyle::of(8);
    const TextStyle smallBold = TextStyle::of(8, FontFlag::Bold, Qt::AlignHCenter);
    const TextStyle cell = TextStyle::of(8, FontFlag::Plain, Qt::AlignHCenter);

    // The product fields take the first 19.5 mm, then come four slot blocks of 11.5 mm each: 19.5
    // + 46 = 65.5 mm.
    Band& detail = m_layout.addBand(BandKind::Detail, productDetailBand, 19.5 + 4 * 11.5);
    detail.setLineBottom(true);
    detail.addLabel(QStringLiteral("QRLabel5"), {2, 1.5, 0, 0}, QStringLiteral("Termék név:"), caption);
    detail.addField(QStringLiteral("QRDBText1"), {24, 1.5, 100, 4.2}, QStringLiteral("MEGN"), value);
    detail.addLabel(QStringLiteral("QRLabel6"), {128, 1.5, 0, 0}, QStringLiteral("Cikkszám:"), caption);
    detail.addField(QStringLiteral("QRDBText2"), {146, 1.5, 43, 4.2}, QStringLiteral("CIKKSZ"), value);
    detail.addLabel(QStringLiteral("QRLabel7"), {2, 7, 0, 0}, QStringLiteral("Gyártó:"), caption);
    detail.addField(QStringLiteral("QRDBText3"), {24, 7, 100, 4.2}, QStringLiteral("GYART"), value);
    detail.addLabel(QStringLiteral("QRLabel8"), {2, 12.5, 0, 0}, QStringLiteral("Me. egys.::"), caption);
    detail.addField(QStringLiteral("QRDBText4"), {24, 12.5, 30, 4.2}, QStringLiteral("ME"), value);
    detail.addLabel(QStringLiteral("QRLabel9"), {128, 12.5, 0, 0}, QStringLiteral("Akt. készlet:"), caption);
    detail.addField(QStringLiteral("QRDBText5"), {152, 12.5, 37, 4.2}, QStringLiteral("AKTK"), value);

    // The AR block's heading is left empty here. FillProductValuationReport writes it into
    // QRLabel24 according to the price mode.
    const SlotBlock blocks[4] = {
        {u"QRLabel20", QStringLiteral("Készletek a vemsorakban ") + hyphens(138), u"KESZL"},
        {u"QRLabel21", QStringLiteral("Készlet értékek a vemsorakban ") + hyphens(129), u"KERT"},
        {u"QRLabel24", QString(), u"AR"},
        {u"QRLabel22", QStringLiteral("Utolsó tétel számok ") + hyphens(145), u"TTSZ"},
    };
    // The numbering runs on across all blocks and into the summary. With ten slots the block
    // labels are QRLabel100–139 and the fields QRDBText10–49, and the summary's letter labels
    // continue from QRLabel140.
    int labelNumber = 100;
    int fieldNumber = 10;
    for (int b = 0; b < 4; ++b) {
        // The blocks start at 19.5, 31, 42.5 and 54 mm. Within a block the heading is at top, the
        // slot letter at top + 3.8 and the field at top + 7.4.
        const double top = 19.5 + b * 11.5;
        detail.addLabel(QString::fromUtf16(blocks[b].headingName), {2, top, 188, 3.8}, blocks[b].heading, small);
        const QList<QChar>& slotList = vem::data::warehouseSlots();
        for (int s = 0; s < slotList.size(); ++s) {
            const double left = s * slotWidth;
            detail.addLabel(QStringLiteral("QRLabel%1").arg(labelNumber++), {left, top + 3.8, slotWidth, 3.6},
                            QStringLiteral("%1 - Vemsor").arg(slotList[s]), smallBold);
            // The field reads the block's column prefix joined with the slot letter, e.g. "KERT"
            // plus the first slot's letter.
            detail.addField(QStringLiteral("QRDBText%1").arg(fieldNumber++), {left, top + 7.4, slotWidth, 3.6},
                            QString::fromUtf16(blocks[b].column) + slotList[s], cell);
        }
    }

    Band& summary = m_layout.addBand(BandKind::Summary, QStringLiteral("QRBand4"), 78);
    summary.addLabel(QStringLiteral("QRLabel54"), {2, 3, 186, 5}, QString(), TextStyle::of(10, FontFlag::Bold));
    const QList<QChar>& slotList = vem::data::warehouseSlots();
    for (int s = 0; s < slotList.size(); ++s) {
        // Even slots go in the left column (2 mm) and odd slots in the right (96 mm), one row per
        // pair every 5.5 mm. Slot index 3 gets left 96, its total at 15.5 mm and its name at 51.5
        // mm.
        const double left = s % 2 ? 96 : 2;
        const double totalTop = 10 + (s / 2) * 5.5;
        const double nameTop = 46 + (s / 2) * 5.5;
        const QString letter = QString(slotList[s]) + u':';
        summary.addLabel(QStringLiteral("QRLabel%1").arg(labelNumber++), {left, totalTop, 6, 4.5}, letter, caption);
        // "0" and "-" are only placeholders until FillProductValuationReport sets each slot's
        // total and name.
        summary.addLabel(QString::fromUtf16(totalLabels[s]), {left + 7, totalTop, 80, 4.5}, QStringLiteral("0"), value);
        summary.addLabel(QStringLiteral("QRLabel%1").arg(labelNumber++), {left, nameTop, 6, 4.5}, letter, caption);
        summary.addLabel(QString::fromUtf16(nameLabels[s]), {left + 7, nameTop, 80, 4.5}, QStringLiteral("-"), value);
    }
    summary.addLabel(QStringLiteral("QRLabel76"), {2, 39, 0, 0}, QStringLiteral("Vemsor kódok és nevek:"), TextStyle::of(10, FontFlag::Bold));
    vem::data::addPageNumberFooter(m_layout, QStringLiteral("Leltár lista készlet értékkel"));
    // The layout is checked once it is complete, after the footer is added.
    m_layout.validate();
}

void FillProductValuationReport(TQuickReport162& report, vem::db::Table& work, const vem::data::SlotWarehouseNames& names,
                                PriceMode mode)
{
    const bool average = mode == PriceMode::AverageReceipt;
    Layout& l = report.layout();
    // QRLabel24 is the heading of the price block. The dash counts keep both wordings about as
    // wide as the other headings.
    l.setText(u"QRLabel24", average ? QStringLiteral("Átlagos bevételezési árak a vemsorakban ") + hyphens(113)
                                    : QStringLiteral("Utolsó bevételezési árak a vemsorakban ") + hyphens(114));
    l.setText(u"QRLabel54", average ? QStringLiteral("Vemsorak készlet értéke összesen /átlagos bevételezési áron számítva/")
                                    : QStringLiteral("Vemsorak készlet értéke összesen /utolsó bevételezési áron számítva/"));
    const QList<QChar>& slotList = vem::data::warehouseSlots();
    QStringList values;
    for (QChar s : slotList)
        values << QStringLiteral("KERT") + s;
    // The totals come back in the order of `values`, which follows slotList, so totals[s] belongs
    // to slot s.
    const QList<double> totals = columnTotals(work, values);
    for (int s = 0; s < slotList.size(); ++s) {
        l.setText(QString::fromUtf16(totalLabels[s]), vem::text::formatNumber(totals[s]));
        const QString name = names.nameOf(slotList[s]);
        // A slot that no warehouse holds has an empty name and prints "-".
        l.setText(QString::fromUtf16(nameLabels[s]), name.isEmpty() ? QStringLiteral("-") : name);
    }
    // The work table is moved to its first row before the snapshot is taken and bound to the
    // detail band.
    work.first();
    l.band(productDetailBand)->setData(snapshotOf(work));
}

} // namespace vem::reports
