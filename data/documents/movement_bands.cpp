// The movement list's and the stock card's shared bands.
#include "data/documents/movement_bands.h"

#include "data/documents/page_footer.h"

namespace vem::data {

using namespace vem::report;

namespace {

// Every caption and value box in the detail band, and the footer's second line, is this high, in
// the layout's unit.
constexpr double kLine = 4.0; // one line of 8-point text

// One caption with its value under it; the value takes the caption's width unless given.
struct Cell {
    const char16_t* captionName;
    const char16_t* caption;
    const char16_t* valueName;
    const char16_t* field;
    double left;
    double width;
    // Zero means the value box takes `width`; only the fourth line sets it, so there a value at
    // 2.4 spans 52.9 and runs past its 25.7-wide caption.
    double valueWidth = 0;
};

// One printed line of the detail band: all captions at `captionTop` and their values below at
// `valueTop`, e.g. 2.1 and 6.9 for the first line.
struct CellLine {
    double captionTop;
    double valueTop;
    std::initializer_list<Cell> cells;
};

} // namespace

// Sizes and positions are passed as written, so they count in the layout's unit; the movement
// list's layout is in millimetres.
void addMovementPageHeader(Layout& layout, const QString& title, double linePointSize)
{
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 17.7);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 185.7, 6.1}, title,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    const TextStyle line = TextStyle::of(linePointSize, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter);
    // The two half-width lines (2.1 to 93.4 and 96.3 to 187.6) are left empty here; a print writes
    // them by name and empties them again afterwards.
    header.addLabel(QStringLiteral("QRLabel5"), {2.1, 10.6, 91.3, 4.5}, QString(), line);
    header.addLabel(QStringLiteral("QRLabel22"), {96.3, 10.6, 91.3, 4.5}, QString(), line);
}

Band& addMovementDetailBand(Layout& layout, const MovementDetailLastLine& lastLine, BandKind kind, const QString& name)
{
    Band& detail = layout.addBand(kind, name, 44.5);
    const TextStyle caption = TextStyle::of(8);
    const TextStyle value = TextStyle::of(8, FontFlag::Italic);
    const TextStyle strongValue = TextStyle::of(8, FontFlag::Bold | FontFlag::Italic);
    // Kept in a named string so the pointer its `c_str()` gives stays valid while `lines` is read;
    // a temporary from `toStdU16String()` would be gone before the loop.
    const std::u16string workNumber = lastLine.workNumberCaption.toStdU16String();
    // The first three lines stand at fixed tops; the fourth takes its tops from `lastLine`, e.g.
    // 33.3 and 38.4 for the movement list, so each layout can move it.
    const CellLine lines[] = {
        {2.1, 6.9,
         {{u"QRLabel6", u"Tét. sz.", u"QRDBText1", u"TTSZ", 2.1, 13.0},
          {u"QRLabel7", u"Termék név", u"QRDBText2", u"MEGN", 16.9, 44.7},
          {u"QRLabel8", u"Dátum", u"QRDBText3", u"DAT", 63.5, 17.2},
          {u"QRLabel9", u"Szállító", u"QRDBText4", u"SZALL", 82.6, 44.7},
          {u"QRLabel10", u"Bizonylat szám", u"QRDBText5", u"BIZ", 129.1, 44.7}}},
        {11.9, 16.9,
         {{u"QRLabel11", u"Bevételezési bizonylat", u"QRDBText6", u"BEVBIZ", 2.1, 44.7},
          {u"QRLabel12", u"Kivételezési bizonylat", u"QRDBText7", u"KIVBIZ", 48.7, 44.7},
          {u"QRLabel13", u"Vemsor közi átvzetési bizonylat", u"QRDBText8", u"RKBIZ", 95.2, 44.7},
          {u"QRLabel14", u"Készl. műv. előtt", u"QRDBText9", u"KESZLE", 141.8, 23.5},
          {u"QRLabel15", u"Egység ár", u"QRDBText16", u"EGYSAR", 167.2, 19.3}}},
        {22.0, 27.3,
         {{u"QRLabel16", u"Bevét", u"QRDBText10", u"BEVET", 2.1, 25.7},
          {u"QRLabel17", u"Kivét", u"QRDBText11", u"KIVET", 29.6, 25.7},
          {u"QRLabel18", u"Ár", u"QRDBText12", u"AR", 57.1, 25.7},
          {u"QRLabel19", u"Készlet", u"QRDBText13", u"KESZL", 84.7, 25.7},
          {u"QRLabel20", u"Sztornózva", u"QRDBText14", u"STORNO", 112.2, 25.7},
          {u"QRLabel21", u"Sztornó tétel", u"QRDBText15", u"STORNOT", 139.7, 25.7},
          {u"QRLabel23", u"Biz. nyomtatva", u"QRDBText17", u"BIZNYOMT", 167.2, 19.3}}},
        {lastLine.captionTop, lastLine.valueTop,
         {{u"QRLabel24", workNumber.c_str(), u"QRDBText18", u"EC", 2.4, 25.7, 52.9},
          {u"QRLabel25", u"Egyéb - A", u"QRDBText19", u"EA", 57.1, 25.7, 52.9},
          {u"QRLabel26", u"Egyéb - B", u"QRDBText20", u"EB", 112.2, 25.7, 52.9}}},
    };
    // Each cell adds two elements: a caption label at its line's caption top and a data field at
    // the value top, both `kLine` high.
    for (const CellLine& l : lines)
        for (const Cell& c : l.cells) {
            const QString valueName = QString::fromUtf16(c.valueName);
            // The item number's caption stands out; the item number and the product name too.
            const bool itemNumber = valueName == u"QRDBText1";
            const bool strong = itemNumber || valueName == u"QRDBText2";
            // The caption of QRDBText1 is bold italic underlined, that of QRDBText2 bold, every
            // other caption plain 8-point.
            const TextStyle captionStyle = itemNumber ? TextStyle::of(8, FontFlag::Bold | FontFlag::Italic | FontFlag::Underline)
                                           : valueName == u"QRDBText2" ? TextStyle::of(8, FontFlag::Bold)
                                                                       : caption;
            detail.addLabel(QString::fromUtf16(c.captionName), {c.left, l.captionTop, c.width, kLine},
                            QString::fromUtf16(c.caption), captionStyle);
            // A cell with `valueWidth` 0 gets its caption's width, e.g. QRDBText5 at 129.1 is 44.7
            // wide; the three fourth-line values are 52.9 wide.
            detail.addField(valueName, {c.left, l.valueTop, c.valueWidth > 0 ? c.valueWidth : c.width, kLine},
                            QString::fromUtf16(c.field), strong ? strongValue : value);
        }
    // Returned so the caller can add to the band; it carries no data binding until a print sets
    // one.
    return detail;
}

// The footer band's own elements are converted from millimetres by `addPageNumberFooter`, but the
// second line's box is passed as written, in the layout's unit.
void addMovementPageFooter(Layout& layout, const QString& secondLine)
{
    Band& footer = addPageNumberFooter(layout, QStringLiteral("Vemsor raktári nyilvántartás"));
    // At 5.8 it stands just under the first line, which runs from 1.3 to 5.3.
    footer.addLabel(QStringLiteral("QRLabel4"), {31.8, 5.8, 131.0, kLine}, secondLine,
                    TextStyle::of(8, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
}

} // namespace vem::data
