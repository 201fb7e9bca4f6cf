// The blocks a product's record is printed from.
#include "overviews/product_record_blocks.h"

#include "platform/report/text_metrics.h"

#include <algorithm>
#include <initializer_list>

namespace vem::overviews {

using namespace vem::report;

namespace {

// All lengths here are millimetres. Lines sit 6 apart and text is 4.5 tall, leaving 1.5 between
// lines.
constexpr double lineStep = 6.0;
constexpr double textHeight = 4.5;
constexpr double gap = 1.5;       // between a label and its value
constexpr double pairSpace = 2.0; // kept free before the next pair
constexpr double stockIndent = 4.0; // the slots under their heading
// The picture box is 361 × 165 pixels at 96 per inch, converted to millimetres: 361 × 25.4 / 96 ≈
// 95.5 and 165 × 25.4 / 96 ≈ 43.7.
constexpr double pictureWidth = 361.0 * 25.4 / 96.0;
constexpr double pictureHeight = 165.0 * 25.4 / 96.0;

// Labels are 10-point bold and values 10-point plain. The product name, in both its label and its
// value, is 11-point bold, italic and underlined.
const TextStyle labelStyle = TextStyle::of(10, FontFlag::Bold);
const TextStyle valueStyle = TextStyle::of(10);
const TextStyle nameStyle = TextStyle::of(11, FontFlag::Bold | FontFlag::Italic | FontFlag::Underline);

// Points at static strings. The label is read as UTF-8 and the column name as Latin-1.
struct Pair {
    const char* label;
    const char* column;
};

// The label as wide as its text and the value from there to `right`.
void addPair(Band& band, const Pair& pair, double left, double top, double right, const TextStyle& label = labelStyle,
             const TextStyle& value = valueStyle)
{
    // Object names are built from the column, so names stay distinct within a band only while each
    // column appears once in it.
    const QString column = QString::fromLatin1(pair.column);
    const QString text = QString::fromUtf8(pair.label);
    // The value starts at the label's measured width plus the gap. A 20 mm label at left 0 puts
    // its value at 21.5 mm, running to `right`.
    const double labelWidth = TextMetrics::of(label).width(text);
    band.addLabel(QStringLiteral("QRLabel_") + column, {left, top, 0.0, textHeight}, text, label);
    const double valueLeft = left + labelWidth + gap;
    band.addField(QStringLiteral("QRDBText_") + column, {valueLeft, top, right - valueLeft, textHeight}, column, value);
}

// The pairs of one line, each taking an equal share of the width.
void addLine(Band& band, std::initializer_list<Pair> pairs, double top, double width)
{
    // With a width of 180 and three pairs, the share is 60. Pairs start at 0, 60 and 120, and
    // their values end at 58, 118 and 178, so even the last pair stays 2 mm short of the edge.
    const double share = width / double(pairs.size());
    double left = 0.0;
    for (const Pair& p : pairs) {
        addPair(band, p, left, top, left + share - pairSpace);
        left += share;
    }
}

Pair stockPair(int slot)
{
    // These are parallel tables indexed by slot, so `slot` must lie in 0–9. Being static
    // QByteArrays, the returned constData pointers stay valid after the call.
    static const QByteArray labels[] = {"- A :", "- B :", "- C :", "- D :", "- E :", "- F :", "- G :", "- H :", "- I :", "- J :"};
    static const QByteArray columns[] = {"KESZLA", "KESZLB", "KESZLC", "KESZLD", "KESZLE",
                                         "KESZLF", "KESZLG", "KESZLH", "KESZLI", "KESZLJ"};
    return {labels[slot].constData(), columns[slot].constData()};
}

void addStockHeading(Band& band, double left, double top)
{
    band.addLabel(QStringLiteral("QRLabel_KESZL"), {left, top, 0.0, textHeight}, QStringLiteral("Vemsorakbani készletek:"), labelStyle);
}

} // namespace

// The name line comes first, then the fourteen lines below it. This returns top + 7 + 14 × 6, so a
// top of 2 gives 93.
double addProductLines(Band& band, double top, double width)
{
    addPair(band, {"Megnevezés:", "MEGN"}, 0.0, top, width, nameStyle, nameStyle);
    // The extra millimetre is room under the larger 11-point name line.
    double y = top + lineStep + 1.0;
    const std::initializer_list<Pair> lines[] = {
        {{"Angol megnevezés:", "AMEGN"}},
        {{"Német megnevezés::", "NMEGN"}},
        {{"Cikkszám:", "CIKKSZ"}, {"Kódszám:", "KODSZ"}},
        {{"Termékkód:", "TKODSZ"}, {"Széria szám:", "SZSZ"}},
        {{"Termék csoport - A:", "TCSA"}, {"Termék csoport - B:", "TCSB"}},
        {{"Termék csoport - C:", "TCSC"}, {"Ár típus:", "ARTIP"}},
        {{"Mennyiség egység:", "ME"}, {"Min. készl.:", "MINKESZL"}, {"Opt. készl.:", "OKESZL"}},
        {{"Minimum rendelés:", "MINREND"}, {"Aktuális készl.:", "AKTK"}},
        {{"Magasság:", "MAGASS"}, {"Szélesség:", "SZELESS"}, {"Mélység:", "MELYSEG"}},
        {{"Nettó súly::", "SULYN"}, {"Bruttó súly:", "SULYB"}, {"Szín:", "SZIN"}},
        {{"Aktív:", "AKTIV"}, {"Új:", "UJ"}, {"Garancia:", "GARANC"}},
        {{"Gyártó:", "GYART"}, {"T. webcím:", "TWEB"}},
        {{"Egyéb - A:", "EA"}, {"Egyéb - B:", "EB"}},
        {{"Egyéb - C:", "EC"}, {"Egyéb - D:", "ED"}},
    };
    for (const auto& line : lines) {
        addLine(band, line, y, width);
        y += lineStep;
    }
    return y;
}

// A single column, so each value runs to the column's right edge with no pair spacing. This
// returns top + 11 × 6 = top + 66.
double addStockLines(Band& band, double left, double top, double width)
{
    addStockHeading(band, left, top);
    double y = top + lineStep;
    for (int slot = 0; slot < 10; ++slot) {
        addPair(band, stockPair(slot), left + stockIndent, y, left + width);
        y += lineStep;
    }
    return y;
}

double addStockRows(Band& band, double top, double width)
{
    addStockHeading(band, 0.0, top);
    const double share = (width - stockIndent) / 5.0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const double left = stockIndent + i * share;
            addPair(band, stockPair(row * 5 + i), left, top + (row + 1) * lineStep, left + share - pairSpace);
        }
    return top + 3 * lineStep;
}

// The memo fills the box below the heading line, so it is one line step shorter than the box.
void addProductNotes(Band& band, const Box& box)
{
    band.addLabel(QStringLiteral("QRLabel_MEGJ"), {box.left, box.top, 0.0, textHeight},
                  QStringLiteral("Megjegyzések /Leírások/:"), labelStyle);
    band.addMemo(QStringLiteral("QRDBRichText_MEGJ"),
                 {box.left, box.top + lineStep, box.width, box.height - lineStep}, QString(), valueStyle)
        .setField(QStringLiteral("MEGJ"));
}

// With a column of 87.5, the scale is 87.5 / 95.5 ≈ 0.916, giving a 40.0 mm high picture. Any
// column 95.5 or wider keeps a scale of 1. This returns top + 6 + height.
double addProductPicture(Band& band, double left, double top, double maxWidth)
{
    // The designed box, made smaller at its proportions where the column is narrower, so a wide
    // picture never prints into the margin.
    const double scale = std::min(1.0, maxWidth / pictureWidth);
    const double width = pictureWidth * scale;
    const double height = pictureHeight * scale;
    band.addLabel(QStringLiteral("QRLabel_FOTO"), {left, top, 0.0, textHeight}, QStringLiteral("Fotó:"), labelStyle);
    band.addImage(QStringLiteral("QRDBImage_FOTO"), {left, top + lineStep, width, height}).setField(QStringLiteral("FOTO"));
    return top + lineStep + height;
}

} // namespace vem::overviews
