// The stock card print's layout and its filling.
#include "movementviews/stock_card_report.h"

#include "data/documents/movement_bands.h"
#include "platform/db/table.h"
#include "platform/report/table_snapshot.h"

namespace vem::movementviews {

using namespace vem::report;

namespace {

const QString titleText = QStringLiteral("Tárolt Vemsori Karton");

// One caption and its value label on a line of the product part.
struct ProductCell {
    const char16_t* captionName;
    const char16_t* caption;
    double captionLeft;
    const char16_t* valueName;
    double valueLeft;
    double valueWidth;
};

struct ProductLine {
    double top; // mm
    std::initializer_list<ProductCell> cells;
};

const ProductLine productLines[] = {
    {2.1, {{u"QRLabel27", u"Termék név:", 2.1, u"QRLabel39", 25.0, 95.0}, {u"QRLabel28", u"Típus:", 124.0, u"QRLabel40", 137.0, 51.0}}},
    {8.5,
     {{u"QRLabel29", u"Cikkszám:", 2.1, u"QRLabel41", 21.0, 42.0},
      {u"QRLabel30", u"Kódszám:", 66.0, u"QRLabel42", 84.0, 40.0},
      {u"QRLabel31", u"Termékkód:", 127.0, u"QRLabel43", 149.0, 39.0}}},
    {14.8,
     {{u"QRLabel32", u"Termék cs. - A:", 2.1, u"QRLabel44", 31.0, 32.0},
      {u"QRLabel33", u"Termék cs. - B:", 66.0, u"QRLabel45", 95.0, 29.0},
      {u"QRLabel34", u"Termék cs. - C:", 127.0, u"QRLabel46", 156.0, 32.0}}},
    {21.2,
     {{u"QRLabel35", u"Menny. egys.:", 2.1, u"QRLabel47", 28.0, 35.0},
      {u"QRLabel36", u"Min. készl.:", 66.0, u"QRLabel48", 88.0, 36.0},
      {u"QRLabel37", u"Akt. készl.:", 127.0, u"QRLabel49", 149.0, 39.0}}},
    {27.5,
     {{u"QRLabel38", u"Szín:", 2.1, u"QRLabel50", 14.0, 49.0},
      {u"QRLabel54", u"Aktív term.:", 66.0, u"QRLabel51", 89.0, 35.0},
      {u"QRLabel55", u"Új term.:", 127.0, u"QRLabel52", 145.0, 43.0}}},
    {33.9, {{u"QRLabel56", u"Gyártó:", 2.1, u"QRLabel53", 18.0, 170.0}}},
};

// The product's value labels and the column each shows.
const struct {
    const char16_t* label;
    const char16_t* column;
    bool whole;
} productValues[] = {
    {u"QRLabel39", u"MEGN", false},   {u"QRLabel40", u"TIP", false},     {u"QRLabel41", u"CIKKSZ", false},
    {u"QRLabel42", u"KODSZ", false},  {u"QRLabel43", u"TKODSZ", false},  {u"QRLabel44", u"TCSA", false},
    {u"QRLabel45", u"TCSB", false},   {u"QRLabel46", u"TCSC", false},    {u"QRLabel47", u"ME", false},
    {u"QRLabel48", u"MINKESZL", true}, {u"QRLabel49", u"AKTK", true},    {u"QRLabel50", u"SZIN", false},
    {u"QRLabel51", u"AKTIV", false},  {u"QRLabel52", u"UJ", false},      {u"QRLabel53", u"GYART", false},
};

void buildProductPart(Layout& layout)
{
    Band& title = layout.addBand(BandKind::Title, QStringLiteral("QRBand4"), 40.2);
    title.setLineBottom(true);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    // The product's name and its current stock stand out on the button-face grey.
    const TextStyle marked = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic).setBackground(QColor(0xF0, 0xF0, 0xF0));
    for (const ProductLine& line : productLines)
        for (const ProductCell& c : line.cells) {
            const QString valueName = QString::fromUtf16(c.valueName);
            title.addLabel(QString::fromUtf16(c.captionName), {c.captionLeft, line.top, 0, 0}, QString::fromUtf16(c.caption),
                           caption);
            title.addLabel(valueName, {c.valueLeft, line.top, c.valueWidth, 4.5}, QString(),
                           valueName == u"QRLabel39" || valueName == u"QRLabel49" ? marked : value);
        }
}

} // namespace

TQuickReport88::TQuickReport88(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport88"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport88"));
    m_layout.setTitle(titleText);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    vem::data::addMovementPageHeader(m_layout, titleText, 11);
    m_layout.setText(u"QRLabel5", QStringLiteral("Vemsor név:"));
    m_layout.setText(u"QRLabel22", QStringLiteral("Időszak:"));
    buildProductPart(m_layout);
    vem::data::addMovementDetailBand(m_layout, {QStringLiteral("Munkaszám"), 32.5, 38.1});
    vem::data::addMovementPageFooter(m_layout, QStringLiteral("Vemsori karton"));
    m_layout.validate();
}

void FillStockCardReport(TQuickReport88& report, vem::db::Table& rows, const QString& warehouseName,
                         const vem::db::Table& products)
{
    Layout& l = report.layout();
    l.firstBand(BandKind::Detail)->setData(snapshotOf(rows));
    l.setText(u"QRLabel5", QStringLiteral("Vemsor név: ") + warehouseName);
    for (const auto& v : productValues) {
        const QStringView column(v.column);
        l.setText(QStringView(v.label), v.whole ? QString::number(products.asInteger(column)) : products.asString(column));
    }
}

} // namespace vem::movementviews
