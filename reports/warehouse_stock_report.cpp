// The layouts of the warehouse stock lists and their filling.
#include "reports/warehouse_stock_report.h"

#include "data/documents/page_footer.h"
#include "platform/report/memory_rows.h"
#include "platform/report/table_snapshot.h"
#include "reports/placed_field.h"

#include <memory>

namespace vem::reports {

using namespace vem::report;

namespace {

// Named once: the constructor creates the detail band under this name, and fill looks the band up
// by it.
const QString detailBand = QStringLiteral("QRBand2");
// The distance in millimetres between the tops of two lines of a product's block, since the layout
// uses Unit::Millimetre.
constexpr double lineStep = 5.5;
constexpr double width = 190.0; // A4 inside 10 mm margins

// Title prints bold, italic and underlined, and Underlined prints bold and underlined, for caption
// and value alike.
enum class Emphasis { None, Underlined, Title };

// A caption and its field on one line of a product's block.
struct Cell {
    int line;
    PlacedField field;
    Emphasis emphasis; // in the list with stock value; the other prints every cell plainly
};

const Cell cells[] = {
    {0, {u"QRLabel5", u"Termék név:", 2, u"QRDBText1", u"MEGN", 25, 100}, Emphasis::Title},
    {0, {u"QRLabel6", u"Cikkszám:", 128, u"QRDBText2", u"CIKKSZ", 150, 38}, Emphasis::None},
    {1, {u"QRLabel7", u"Gyártó:", 2, u"QRDBText3", u"GYART", 25, 100}, Emphasis::None},
    {2, {u"QRLabel8", u"Me. egys.:", 2, u"QRDBText4", u"ME", 25, 30}, Emphasis::None},
    {3, {u"QRLabel9", u"Nyitó készl.:", 2, u"QRDBText5", u"KESZLA", 25, 28}, Emphasis::None},
    {3, {u"QRLabel10", u"Bevét:", 55, u"QRDBText6", u"KESZLB", 67, 28}, Emphasis::None},
    {3, {u"QRLabel11", u"Kivét:", 96, u"QRDBText7", u"KESZLC", 107, 20}, Emphasis::None},
    {3, {u"QRLabel14", u"Záró készl.:", 128, u"QRDBText8", u"KESZLD", 150, 38}, Emphasis::Underlined},
};
// The valued list's fifth line; QRLabel13 is set by the dialog to the price's kind.
const Cell valueCells[] = {
    {4, {u"QRLabel13", u"Átl. bev. ár:", 2, u"QRDBText9", u"ARA", 25, 50}, Emphasis::None},
    {4, {u"QRLabel15", u"Készl. ért.:", 128, u"QRDBText10", u"KERTA", 150, 38}, Emphasis::Underlined},
};

void addCell(Band& band, const Cell& c, bool valued)
{
    const double top = 1.5 + lineStep * c.line;
    FontFlags caption = FontFlag::Bold;
    FontFlags value = FontFlag::Plain;
    // Emphasis applies only when valued is true; otherwise the bold caption and plain value set
    // above stand.
    if (valued && c.emphasis == Emphasis::Title)
        caption = value = FontFlag::Bold | FontFlag::Italic | FontFlag::Underline;
    else if (valued && c.emphasis == Emphasis::Underlined)
        caption = value = FontFlag::Bold | FontFlag::Underline;
    addPlacedField(band, c.field, top, TextStyle::of(9, caption), TextStyle::of(9, value));
}

} // namespace

// The header, detail and footer bands are added in that order, and the layout is validated only
// once it is complete.
WarehouseStockReport::WarehouseStockReport(const QString& name, bool valued, QObject* parent)
    : QObject(parent)
    , m_layout(name, Unit::Millimetre)
{
    setObjectName(name);
    m_layout.setTitle(QStringLiteral("Leltár Lista"));
    m_layout.setPage(PageSetup::standard(QPageSize::A4));

    Band& header = m_layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 28);
    header.setLineBottom(true);
    const TextStyle line = TextStyle::of(10, FontFlag::Bold, Qt::AlignHCenter);
    header.addLabel(QStringLiteral("QRLabel1"), {0, 1, width, 7}, QStringLiteral("Leltár Lista"),
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    // Only this subtitle, the detail's fifth line and the footer's extra label differ between the
    // two lists.
    header.addLabel(QStringLiteral("QRLabel4"), {0, 9, width, 5},
                    valued ? QStringLiteral("/Vemsorra vonatkoztatva - Készlet értékkel/") : QStringLiteral("/Vemsorra vonatkoztatva/"),
                    TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
    // fill replaces the texts of QRLabel97 and QRLabel12 with the dialog's warehouse line and
    // range line.
    header.addLabel(QStringLiteral("QRLabel97"), {0, 15, width, 5}, QStringLiteral("Vemsor:"), line);
    header.addLabel(QStringLiteral("QRLabel12"), {0, 21, width, 5}, QStringLiteral("Időszak tól - ig:"), line);

    const int lines = valued ? 5 : 4;
    // Four lines give 2.5 + 22 = 24.5 mm and five lines give 30 mm, leaving room below the top of
    // the last line.
    Band& detail = m_layout.addBand(BandKind::Detail, detailBand, 2.5 + lineStep * lines);
    detail.setLineBottom(true);
    for (const Cell& c : cells)
        addCell(detail, c, valued);
    if (valued)
        for (const Cell& c : valueCells)
            addCell(detail, c, valued);

    Band& footer = vem::data::addPageNumberFooter(m_layout, QStringLiteral("Vemsor raktári nyilvántartás"));
    if (valued) {
        // Two lines in the middle: the footer grows by the second.
        footer.setHeight(15.0);
        footer.addLabel(QStringLiteral("QRLabel16"), {31.8, 6.0, 131.0, 4.0}, QStringLiteral("Leltár lista készlet értékkel"),
                        TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    }
    // Runs after every band and label is in place.
    m_layout.validate();
}

void WarehouseStockReport::fill(const QString& warehouseLine, const QString& rangeLine, vem::db::Table* work)
{
    m_layout.setText(u"QRLabel97", warehouseLine);
    m_layout.setText(u"QRLabel12", rangeLine);
    // After a collection the detail band reads a snapshot of the work table taken now, so later
    // changes to the table do not reach this print.
    if (work) {
        m_layout.band(detailBand)->setData(snapshotOf(*work));
        return;
    }
    // Without a table the detail band gets a cursor over MemoryRows built from the requested field
    // list alone, so the print shows the header and footer with no product rows.
    m_layout.band(detailBand)->setData(DataBinding([](const QStringList& fields, LinkedRows) -> std::unique_ptr<DataSource> {
        return std::make_unique<MemoryRowsCursor>(std::make_shared<const MemoryRows>(fields));
    }));
}

// The list without value, printed by TForm166 and TForm168.
TQuickReport167::TQuickReport167(QObject* parent)
    : WarehouseStockReport(QStringLiteral("QuickReport167"), false, parent)
{
}

// The valued list, printed by TForm169 and TForm171, whose QRLabel13 the dialog sets.
TQuickReport170::TQuickReport170(QObject* parent)
    : WarehouseStockReport(QStringLiteral("QuickReport170"), true, parent)
{
}

} // namespace vem::reports
