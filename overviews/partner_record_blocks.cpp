// The manufacturer, supplier and warehouse record blocks.
#include "overviews/partner_record_blocks.h"

#include "platform/report/band.h"

#include <span>

namespace vem::overviews {

using namespace vem::report;

namespace {

// The column name both binds the field and names the objects, as QRLabel plus the column and
// QRDBText plus the column.
struct PartnerLine {
    const char16_t* label;
    const char16_t* column;
};

// All sizes are in millimetres. The first line starts 3 mm below the band's top.
constexpr double blockTop = 3.0;
// Each 5 mm box is followed by a gap of 1.3 mm before the next line.
constexpr double linePitch = 6.3;
constexpr double lineHeight = 5.0;
constexpr double notesGap = 2.0;
constexpr double notesLabelHeight = 6.0;
// The name line's font is a size larger, its box taller.
constexpr double nameHeight = 6.0;

// The lines every partner block ends with, from the address on.
constexpr PartnerLine partnerAddressLines[] = {
    {u"Ir. szám:", u"IRSZAM"},   {u"Település:", u"TELEP"}, {u"Utca:", u"UTCA"},
    {u"Ház szám:", u"HAZSZ"},    {u"Telefon:", u"TEL"},     {u"Fax:", u"FAX"},
    {u"E-mail:", u"EMAIL"},      {u"Internet cím:", u"WWW"}, {u"Ügyintéző:", u"UINT"},
    {u"Egyéb - A:", u"EA"},      {u"Egyéb - B:", u"EB"},    {u"Egyéb - C:", u"EC"},
};

// The manufacturer head has only the country and the foreign address before the shared address
// lines.
constexpr PartnerLine manufacturerHead[] = {
    {u"Ország:", u"ORSZ"},
    {u"Külföldi cím:", u"KCIM"},
};

// The supplier head ends with the foreign address, so it runs straight on into the shared address
// lines.
constexpr PartnerLine supplierHead[] = {
    {u"Ország:", u"ORSZ"},         {u"Adószám:", u"ADOSZ"},   {u"EU - Adósz.:", u"EUADOSZ"},
    {u"Bankszla sz.:", u"BSZLA"},  {u"Külföldi cím:", u"KCIM"},
};

// The warehouse block has no address lines. These nine lines are the whole block under the name.
constexpr PartnerLine warehouseLines[] = {
    {u"Vemsor típus:", u"RTIP"},
    {u"Bev. biz. előtag:", u"BBIZETAG"},
    {u"Kiv. biz. előtag:", u"KBIZETAG"},
    {u"Vemz. közi átv.-i biz. előt.:", u"RKBIZETAG"},
    {u"Létrehozás dátuma:", u"LRDAT"},
    {u"Vemsor belső kódja:", u"VEMZKOD"},
    {u"Egyéb - A:", u"EA"},
    {u"Egyéb - B:", u"EB"},
    {u"Egyéb - C:", u"EC"},
};

// Lays lines out one under another; every field starts at `valueLeft`, right of the block's
// widest label, and runs to the right margin.
class PartnerBlockWriter {
public:
    PartnerBlockWriter(Band& band, double width, double valueLeft) : m_band(band), m_width(width), m_valueLeft(valueLeft) {}

    // The label and the value share the 12-point bold, italic and underlined style.
    void nameLine(const PartnerLine& line)
    {
        const TextStyle style = TextStyle::of(12, FontFlag::Bold | FontFlag::Italic | FontFlag::Underline);
        add(line, style, style, nameHeight);
    }
    void lines(std::span<const PartnerLine> lines)
    {
        // Labels are 10-point bold and values are 10-point plain. Each line uses the 5 mm box.
        for (const PartnerLine& line : lines)
            add(line, TextStyle::of(10, FontFlag::Bold), TextStyle::of(10), lineHeight);
    }
    //! The notes' label under the lines and the memo from under it to the band's bottom.
    void notes(const QString& column)
    {
        // The notes start 2 mm below the point where the next line would have gone.
        const double top = m_y + notesGap;
        m_band.addLabel(QStringLiteral("QRLabel") + column, {0.0, top, 0.0, notesLabelHeight},
                        QStringLiteral("Megjegyzések /Leírások/:"), TextStyle::of(10, FontFlag::Bold));
        const double memoTop = top + notesLabelHeight;
        // The memo fills the band from under its label down to 1 mm above the band's bottom. It is
        // bound to the column through setField.
        m_band.addMemo(QStringLiteral("QRDBText") + column, {0.0, memoTop, m_width, m_band.height() - memoTop - 1.0}, QString(),
                       TextStyle::of(10))
            .setField(column);
    }
    // This is where the next line would start, so it includes the last line's gap and leaves the
    // notes out.
    double used() const { return m_y; }

private:
    void add(const PartnerLine& line, const TextStyle& labelStyle, const TextStyle& valueStyle, double height)
    {
        const QString column = QString::fromUtf16(line.column);
        m_band.addLabel(QStringLiteral("QRLabel") + column, {0.0, m_y, 0.0, height}, QString::fromUtf16(line.label), labelStyle);
        m_band.addField(QStringLiteral("QRDBText") + column, {m_valueLeft, m_y, m_width - m_valueLeft, height}, column,
                        valueStyle);
        // A 5 mm line advances 6.3 mm. The 6 mm name line advances 6.3 + 1.0 = 7.3 mm.
        m_y += linePitch + (height - lineHeight);
    }

    Band& m_band;
    double m_width;
    double m_valueLeft;
    double m_y = blockTop;
};

double addPartnerBlock(Band& band, double width, const PartnerLine& name, std::span<const PartnerLine> head, BlockNotes notes)
{
    // Field values start 30 mm from the left edge, and each field is as wide as the band minus
    // those 30 mm.
    PartnerBlockWriter w(band, width, 30.0);
    w.nameLine(name);
    w.lines(head);
    // The shared address lines always follow the head. For a manufacturer, 3 + 7.3 + 14 × 6.3
    // gives 98.5 mm used.
    w.lines(partnerAddressLines);
    if (notes == BlockNotes::ToBandBottom)
        w.notes(QStringLiteral("MEGJ"));
    return w.used();
}

} // namespace

double addManufacturerBlock(Band& band, double width, BlockNotes notes)
{
    return addPartnerBlock(band, width, {u"Gyártó:", u"GYART"}, manufacturerHead, notes);
}

double addSupplierBlock(Band& band, double width, BlockNotes notes)
{
    // The supplier block has 5 + 12 lines under the name, so 3 + 7.3 + 17 × 6.3 gives 117.4 mm.
    return addPartnerBlock(band, width, {u"Szállító:", u"SZALL"}, supplierHead, notes);
}

double addWarehouseBlock(Band& band, double width, BlockNotes notes)
{
    // The warehouse labels are longer than the partner labels, so the values start at 50 mm. Nine
    // lines give 3 + 7.3 + 9 × 6.3 = 67.0 mm.
    PartnerBlockWriter w(band, width, 50.0);
    w.nameLine({u"Vemsor név:", u"RNEV"});
    w.lines(warehouseLines);
    if (notes == BlockNotes::ToBandBottom)
        w.notes(QStringLiteral("RLEIR"));
    return w.used();
}

} // namespace vem::overviews
