// The product part of the stock card and the stock-card listing.
#include "data/documents/product_part.h"

namespace vem::data {

using namespace vem::report;

namespace {

// One caption and its value on a line of the product part.
struct ProductCell {
    const char16_t* captionName;
    const char16_t* caption;
    double captionLeft;
    // The value's column and, when fields are used, its field name QRDBText21 plus this index both
    // follow from it.
    int value; // index into productPartLabels()
    double valueLeft;
    double valueWidth;
};

struct ProductLine {
    double top; // mm
    std::initializer_list<ProductCell> cells;
};

// Six lines holding fifteen cells; the value indices run 0 to 14 and each appears once, so every
// entry of `productPartLabels()` is placed exactly once.
const ProductLine productLines[] = {
    {2.1, {{u"QRLabel27", u"Termék név:", 2.1, 0, 25.0, 95.0}, {u"QRLabel28", u"Típus:", 124.0, 1, 137.0, 51.0}}},
    {8.5,
     {{u"QRLabel29", u"Cikkszám:", 2.1, 2, 21.0, 42.0},
      {u"QRLabel30", u"Kódszám:", 66.0, 3, 84.0, 40.0},
      {u"QRLabel31", u"Termékkód:", 127.0, 4, 149.0, 39.0}}},
    {14.8,
     {{u"QRLabel32", u"Termék cs. - A:", 2.1, 5, 31.0, 32.0},
      {u"QRLabel33", u"Termék cs. - B:", 66.0, 6, 95.0, 29.0},
      {u"QRLabel34", u"Termék cs. - C:", 127.0, 7, 156.0, 32.0}}},
    {21.2,
     {{u"QRLabel35", u"Menny. egys.:", 2.1, 8, 28.0, 35.0},
      {u"QRLabel36", u"Min. készl.:", 66.0, 9, 88.0, 36.0},
      {u"QRLabel37", u"Akt. készl.:", 127.0, 10, 149.0, 39.0}}},
    {27.5,
     {{u"QRLabel38", u"Szín:", 2.1, 11, 14.0, 49.0},
      {u"QRLabel54", u"Aktív term.:", 66.0, 12, 89.0, 35.0},
      {u"QRLabel55", u"Új term.:", 127.0, 13, 145.0, 43.0}}},
    {33.9, {{u"QRLabel56", u"Gyártó:", 2.1, 14, 18.0, 170.0}}},
};

} // namespace

const QList<ProductPartLabel>& productPartLabels()
{
    // Built once on its first call; the order must not change, since `productLines` indexes into
    // it and the field names are numbered from it.
    static const QList<ProductPartLabel> labels = {
        {QStringLiteral("QRLabel39"), QStringLiteral("MEGN")},     {QStringLiteral("QRLabel40"), QStringLiteral("TIP")},
        {QStringLiteral("QRLabel41"), QStringLiteral("CIKKSZ")},   {QStringLiteral("QRLabel42"), QStringLiteral("KODSZ")},
        {QStringLiteral("QRLabel43"), QStringLiteral("TKODSZ")},   {QStringLiteral("QRLabel44"), QStringLiteral("TCSA")},
        {QStringLiteral("QRLabel45"), QStringLiteral("TCSB")},     {QStringLiteral("QRLabel46"), QStringLiteral("TCSC")},
        {QStringLiteral("QRLabel47"), QStringLiteral("ME")},       {QStringLiteral("QRLabel48"), QStringLiteral("MINKESZL"), true},
        {QStringLiteral("QRLabel49"), QStringLiteral("AKTK"), true}, {QStringLiteral("QRLabel50"), QStringLiteral("SZIN")},
        {QStringLiteral("QRLabel51"), QStringLiteral("AKTIV")},    {QStringLiteral("QRLabel52"), QStringLiteral("UJ")},
        {QStringLiteral("QRLabel53"), QStringLiteral("GYART")},
    };
    return labels;
}

Band& addProductPart(Layout& layout, BandKind kind, const QString& name, ProductValues values)
{
    // The band is 40.2 mm high with a rule along its bottom; the last line, at 33.9 mm and 4.5 mm
    // tall, ends at 38.4 mm.
    Band& band = layout.addBand(kind, name, 40.2);
    band.setLineBottom(true);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    // The product's name and its current stock stand out on the button-face grey.
    const TextStyle marked = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic).setBackground(QColor(0xF0, 0xF0, 0xF0));
    const QList<ProductPartLabel>& labels = productPartLabels();
    for (const ProductLine& line : productLines)
        for (const ProductCell& c : line.cells) {
            band.addLabel(QString::fromUtf16(c.captionName), {c.captionLeft, line.top, 0, 0}, QString::fromUtf16(c.caption), caption);
            const ProductPartLabel& v = labels[c.value];
            // Only the MEGN and AKTK values take the grey bold italic style; every other value is
            // plain 10-point.
            const TextStyle& style = v.column == u"MEGN" || v.column == u"AKTK" ? marked : value;
            const Box box{c.valueLeft, line.top, c.valueWidth, 4.5};
            // With labels, each value is an empty label named from the list and filled later;
            // otherwise it is a field bound to its column, e.g. index 0 gives QRDBText21 on MEGN
            // and index 14 gives QRDBText35 on GYART.
            if (values == ProductValues::Labels)
                band.addLabel(v.label, box, QString(), style);
            else
                band.addField(QStringLiteral("QRDBText%1").arg(21 + c.value), box, v.column, style);
        }
    // Returned so the caller can add to the band or bind it.
    return band;
}

} // namespace vem::data
