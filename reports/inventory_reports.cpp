// The inventory layouts.
#include "reports/inventory_reports.h"

#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"

namespace vem::reports {

using namespace vem::report;

namespace {

constexpr double slotColumn = 18.5;

const QList<CaptionedField>& productFields()
{
    // Both reports share these fields; TQuickReport98 copies them and appends its stock field.
    static const QList<CaptionedField> fields{{QStringLiteral("Termék név:"), QStringLiteral("MEGN"), 70.0},
                                              {QStringLiteral("Cikkszám:"), QStringLiteral("CIKKSZ"), 55.0},
                                              {QStringLiteral("Gyártó:"), QStringLiteral("GYART"), 70.0},
                                              {QStringLiteral("Me. egys.:"), QStringLiteral("ME"), 20.0},
                                              {QStringLiteral("Akt. készl.:"), QStringLiteral("AKTK"), 20.0}};
    return fields;
}

// A heading with a line of dashes under it, then a column per slot: its title and the value of
// `prefix` + the slot letter. Names count from `number`; answers the bottom.
double addSlotColumns(Band& band, double top, const QString& heading, const QString& prefix, int number)
{
    // Names step from number: the heading gets number, the dashes number + 1, and the slot titles
    // and fields number + 10 + i. With 60 and 80, the two calls stay apart for up to ten slots.
    band.addLabel(QStringLiteral("QRLabel%1").arg(number), {0.0, top, 0.0, 0.0}, heading, TextStyle::of(9, FontFlag::Bold));
    // The line has 110 dashes over ten slot widths, whatever the slot count.
    band.addLabel(QStringLiteral("QRLabel%1").arg(number + 1), {0.0, top + 3.5, 10 * slotColumn, 0.0}, QString(110, u'-'), TextStyle::of(9));
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i) {
        // Each column starts at i × 18.5 and is 17.5 wide, leaving 1.0 between columns; slot C (i
        // = 2) starts at 37.0.
        const Box title{i * slotColumn, top + 7.5, slotColumn - 1.0, 0.0};
        band.addLabel(QStringLiteral("QRLabel%1").arg(number + 10 + i), title, QString(letters[i]) + QStringLiteral(" - vemsor"),
                      TextStyle::of(8, FontFlag::Plain, Qt::AlignRight));
        band.addField(QStringLiteral("QRDBText%1").arg(number + 10 + i), {title.left, top + 11.5, title.width, 0.0}, prefix + letters[i],
                      TextStyle::of(9, FontFlag::Plain, Qt::AlignRight));
    }
    // The title sits at top + 7.5 and the value at top + 11.5, so the block ends at top + 16.5.
    return top + 16.5;
}

} // namespace

TQuickReport95::TQuickReport95(QObject* parent)
    : ProductListReport(QStringLiteral("QuickReport95"), {QStringLiteral("Leltár Lista"), QStringLiteral("/Termékre vonatkoztatva/")}, true,
                        parent)
{
    Band& detail = addDetail(57.0);
    // The captioned fields start at 1.5 and one unit is added below them; the two slot blocks then
    // follow, each 16.5 deep.
    double y = addCaptionedFields(detail, productFields(), 1.5, 2, 10) + 1.0;
    y = addSlotColumns(detail, y, QStringLiteral("Készlet a vemsorakban"), QStringLiteral("KESZL"), 60);
    addSlotColumns(detail, y, QStringLiteral("Utolsó tétel számok"), QStringLiteral("TTSZ"), 80);

    Band& summary = layout().addBand(BandKind::Summary, QStringLiteral("QRBand4"), 40.0);
    summary.addLabel(QStringLiteral("QRLabel40"), {0.0, 3.0, 0.0, 0.0}, QStringLiteral("Vemsor kódok és nevek:"), TextStyle::of(10, FontFlag::Bold));
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i) {
        // A, C, E, G, I at the left; B, D, F, H, J at the right.
        const double x = (i % 2) * 90.0;
        // Two slots go in each row, 5.5 apart: i = 5 lands in the right column at top 10 + 2 × 5.5
        // = 21.0.
        const double top = 10.0 + (i / 2) * 5.5;
        summary.addLabel(QStringLiteral("QRLabel%1").arg(100 + i), {x, top, 8.0, 0.0}, QString(letters[i]) + u':', TextStyle::of(9, FontFlag::Bold));
        // These dash labels are numbered 44 + i, the numbers FillSlotNames writes each slot's name
        // into.
        summary.addLabel(QStringLiteral("QRLabel%1").arg(44 + i), {x + 8.0, top, 80.0, 0.0}, QStringLiteral("-"), TextStyle::of(9));
    }
    layout().validate();
}

void FillSlotNames(TQuickReport95& report, const vem::data::SlotWarehouseNames& names)
{
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i) {
        const QString name = names.nameOf(letters[i]);
        // A slot without a warehouse name keeps a dash, so the summary never shows an empty slot
        // line.
        report.layout().setText(QStringLiteral("QRLabel%1").arg(44 + i), name.isEmpty() ? QStringLiteral("-") : name);
    }
}

TQuickReport98::TQuickReport98(QObject* parent)
    : ProductListReport(QStringLiteral("QuickReport98"),
                        {QStringLiteral("Leltár Lista"), QStringLiteral("/Vemsorra vonatkoztatva/"), QStringLiteral("Vemsor:")}, false, parent)
{
    Band& detail = addDetail(20.0);
    QList<CaptionedField> fields = productFields();
    // KESZLA is slot A's field; FillWarehouseInventory later sets QRDBText15's field to KESZL plus
    // the chosen slot.
    fields << CaptionedField{QStringLiteral("Készlet a vemsorban:"), QStringLiteral("KESZLA"), 20.0, 36.0};
    addCaptionedFields(detail, fields, 1.5, 2, 10);
    layout().validate();
}

void FillWarehouseInventory(TQuickReport98& report, QChar slot, const QString& warehouseName)
{
    // Slot D gives KESZLD; the same report object can be refilled for another warehouse on the
    // next listing.
    report.layout().at(u"QRDBText15").setField(QStringLiteral("KESZL") + slot);
    // QRLabel6 gets the whole text with its "Vemsor: " prefix, not just the name.
    report.layout().setText(u"QRLabel6", QStringLiteral("Vemsor: ") + warehouseName);
}

} // namespace vem::reports
