// The parts every movement document shares, their fill and the preview.
#include "data/documents/movement_document.h"

#include "platform/db/table.h"
#include "platform/report/preview_window.h"
#include "platform/ui/modal.h"

#include <memory>

namespace vem::data {

using namespace vem::report;

namespace {

// Height of each caption and value line of the product part and the signatures, in millimetres.
constexpr double kLine = 4.5;    // the height of an ordinary text line
// Taller boxes for the 14-point header texts and for the product's name.
constexpr double kHeading = 6.1; // the header labels and the product name

// The shared parts are written in millimetres; a band takes its layout's unit, so they are
// handed over in that unit and come out the same on a layout written in pixels.
Box inUnit(const Band& band, double left, double top, double width, double height)
{
    // `mmPer` gives the millimetres in one unit, so dividing turns millimetres into the band's
    // unit: with k of 1 the values stay as they are, with k of 0.5 a left of 2.1 mm becomes 4.2.
    const double k = mmPer(band.unit());
    return {left / k, top / k, width / k, height / k};
}

QString flagText(bool on)
{
    // The same two texts are printed for the flags and compared against when a flag is read back
    // in `productPartOf`, so any other text reads as false.
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

void buildHeader(Layout& layout, const MovementDocumentTexts& texts)
{
    // The header band's 11.4 mm is converted into the layout's unit the same way the elements'
    // boxes are.
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 11.4 / mmPer(layout.unit()));
    // The title takes the left half; the document number, right-aligned, takes the right half up
    // to 187.3 mm.
    header.addLabel(QStringLiteral("QRLabel1"), inUnit(header, 2.1, 2.1, 91.3, kHeading), texts.title,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline));
    header.addLabel(QStringLiteral("QRLabel56"), inUnit(header, 99.5, 2.1, 87.8, kHeading), texts.numberDesignText,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignRight));
}

void buildProduct(Band& detail)
{
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    // Value items start with no text; `fillMovementDocument` writes them later by their names, so
    // each name here must match the one it sets.
    struct Item {
        const char16_t* name;
        double left;
        double top;
        double width; // 0: as wide as the text
        const char16_t* caption;
        bool isValue;
    };
    // The product's name has a taller box and its own style, so it is placed apart.
    detail.addLabel(QStringLiteral("QRLabel5"), inUnit(detail, 2.1, 2.1, 0, kLine), QStringLiteral("Termék név:"), caption);
    // The name box is `kHeading` tall rather than `kLine`, and it stays empty until the fill.
    detail.addLabel(QStringLiteral("QRLabel6"), inUnit(detail, 25.4, 2.1, 0, kHeading), QString(),
                    TextStyle::of(10, FontFlag::Bold | FontFlag::Italic));
    // Captions and values alternate line by line, e.g. "Cikkszám:" at 2.1 with its value QRLabel8
    // at 25.4, 32.0 wide.
    static constexpr Item items[] = {
        {u"QRLabel15", 10.1, 8.5, 0, u"- Angol:", false},
        {u"QRLabel13", 25.4, 9.5, 0, u"", true},
        {u"QRLabel16", 8.7, 14.8, 0, u"- Német:", false},
        {u"QRLabel14", 25.4, 14.8, 0, u"", true},
        {u"QRLabel7", 2.1, 23.3, 0, u"Cikkszám:", false},
        {u"QRLabel8", 25.4, 23.3, 32.0, u"", true},
        {u"QRLabel9", 61.4, 23.3, 0, u"Kódszám:", false},
        {u"QRLabel10", 80.4, 23.3, 32.0, u"", true},
        {u"QRLabel11", 118.5, 23.3, 0, u"Termék kód:", false},
        {u"QRLabel12", 141.8, 23.3, 32.0, u"", true},
        {u"QRLabel17", 2.1, 29.6, 0, u"Gyártó:", false},
        {u"QRLabel18", 25.4, 29.6, 0, u"", true},
        {u"QRLabel19", 2.1, 36.0, 0, u"Term. cs. - A:", false},
        {u"QRLabel20", 25.4, 36.0, 34.1, u"", true},
        {u"QRLabel21", 63.5, 36.0, 0, u"Term. cs. - B:", false},
        {u"QRLabel22", 86.8, 36.0, 34.1, u"", true},
        {u"QRLabel23", 124.9, 36.0, 0, u"Term. cs. - C:", false},
        {u"QRLabel24", 148.2, 36.0, 34.1, u"", true},
        {u"QRLabel25", 2.1, 42.3, 0, u"Szín:", false},
        {u"QRLabel26", 12.7, 42.3, 29.9, u"", true},
        {u"QRLabel27", 46.6, 42.3, 0, u"Magass.:", false},
        {u"QRLabel28", 63.5, 42.3, 29.9, u"", true},
        {u"QRLabel29", 97.4, 42.3, 0, u"Széless.:", false},
        {u"QRLabel30", 114.3, 42.3, 29.9, u"", true},
        {u"QRLabel31", 148.2, 42.3, 0, u"Mélys.:", false},
        {u"QRLabel32", 163.0, 42.3, 23.5, u"", true},
        {u"QRLabel33", 2.1, 48.7, 0, u"Br. súly:", false},
        {u"QRLabel34", 17.5, 48.7, 25.1, u"", true},
        {u"QRLabel35", 46.6, 48.7, 0, u"Nettó súly:", false},
        {u"QRLabel36", 65.6, 48.7, 29.9, u"", true},
        {u"QRLabel37", 99.5, 48.7, 0, u"Min. k.:", false},
        {u"QRLabel39", 113.5, 48.7, 73.0, u"", true},
        {u"QRLabel41", 2.1, 55.0, 0, u"Aktív termék:", false},
        {u"QRLabel42", 25.4, 55.0, 0, u"", true},
        {u"QRLabel43", 46.6, 55.0, 0, u"Új termék:", false},
        {u"QRLabel44", 65.6, 55.0, 0, u"", true},
    };
    // Each item's box goes through `inUnit`, so the whole table stays in millimetres whatever the
    // layout's unit.
    for (const Item& i : items)
        detail.addLabel(QString::fromUtf16(i.name), inUnit(detail, i.left, i.top, i.width, kLine),
                        QString::fromUtf16(i.caption), i.isValue ? value : caption);
    // A row of 140 dashes, as wide as its text, closes the product part at 63.5 mm.
    detail.addLabel(QStringLiteral("QRLabel45"), inUnit(detail, 2.1, 63.5, 0, 5.0), QString(140, u'-'),
                    TextStyle::of(11, FontFlag::Bold));
}

// The signatures stand at 239.2 and 243.9 mm, near the foot of the 254 mm detail band, under
// whatever the movement part has placed above them.
void buildSignatures(Band& detail, const QString& signedBy)
{
    const TextStyle signature = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic);
    const TextStyle centred = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter);
    // The left signature line is 58 dashes, and its box is as wide as the text.
    detail.addLabel(QStringLiteral("QRLabel67"), inUnit(detail, 6.3, 239.2, 0, kLine), QString(58, u'-'), signature);
    // "P.H" is centred in the gap between the two lines, from 69.8 to 120.9 mm.
    detail.addLabel(QStringLiteral("QRLabel71"), inUnit(detail, 69.8, 239.2, 51.1, kLine), QStringLiteral("P.H"),
                    TextStyle::of(10, FontFlag::Bold, Qt::AlignHCenter));
    // Drawn whole, the right line's dashes would run past the right margin (A4 less 10 mm each
    // side): the line stops there.
    detail.addLabel(QStringLiteral("QRLabel68"), inUnit(detail, 122.8, 239.2, 190.0 - 122.8, kLine), QString(58, u'-'),
                    signature);
    // `signedBy` is centred under the left line, in a box 61.1 mm wide.
    detail.addLabel(QStringLiteral("QRLabel69"), inUnit(detail, 6.9, 243.9, 61.1, kLine), signedBy, centred);
    detail.addLabel(QStringLiteral("QRLabel70"), inUnit(detail, 123.3, 243.9, 61.1, kLine), QStringLiteral("Ellenőrizte"),
                    centred);
}

} // namespace

// Puts the print time on the left, the fixed line centred from 31.8 mm, the page number
// right-aligned up to 179.9 mm and ". oldal" after it, all 1.3 mm below the top rule.
void buildMovementDocumentFooter(Layout& layout)
{
    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10.6 / mmPer(layout.unit()));
    // Draws a rule along the footer's top edge.
    footer.setLineTop(true);
    const TextStyle style = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    footer.addSystemData(QStringLiteral("QRSysData1"), inUnit(footer, 0.0, 1.3, 31.5, kLine), SystemField::DateTime, style);
    footer.addLabel(QStringLiteral("QRLabel2"), inUnit(footer, 31.8, 1.3, 131.0, kLine),
                    QStringLiteral("Vemsor raktári nyilvántartás"), TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    // The page number ends at 179.9 mm (163.0 plus 16.9), where ". oldal" begins.
    footer.addSystemData(QStringLiteral("QRSysData2"), inUnit(footer, 163.0, 1.3, 16.9, kLine), SystemField::PageNumber,
                         TextStyle(style).setAlignment(Qt::AlignRight));
    footer.addLabel(QStringLiteral("QRLabel3"), inUnit(footer, 179.9, 1.3, 9.0, kLine), QStringLiteral(". oldal"), style);
}

namespace {

// The product part from the texts `text` gives by column name.
template <class Text>
ProductPart productPartOf(const Text& text, const QString& shownName)
{
    // `Text` is any callable taking a column name as `QStringView` and returning its text; the two
    // `readProductPart` overloads supply one each, so the column-to-member map stands in one
    // place.
    ProductPart p;
    p.name = shownName;
    // Each entry pairs a `ProductPart` member with its column; the loop writes the column's text
    // into that member.
    const struct {
        QString ProductPart::*member;
        const char16_t* field;
    } columns[] = {{&ProductPart::englishName, u"AMEGN"}, {&ProductPart::germanName, u"NMEGN"},
                   {&ProductPart::articleNumber, u"CIKKSZ"}, {&ProductPart::codeNumber, u"KODSZ"},
                   {&ProductPart::productCode, u"TKODSZ"}, {&ProductPart::manufacturer, u"GYART"},
                   {&ProductPart::groupA, u"TCSA"}, {&ProductPart::groupB, u"TCSB"},
                   {&ProductPart::groupC, u"TCSC"}, {&ProductPart::colour, u"SZIN"},
                   {&ProductPart::height, u"MAGASS"}, {&ProductPart::width, u"SZELESS"},
                   {&ProductPart::depth, u"MELYSEG"}, {&ProductPart::grossWeight, u"SULYB"},
                   {&ProductPart::netWeight, u"SULYN"}, {&ProductPart::minimumStock, u"MINKESZL"}};
    for (const auto& c : columns)
        p.*c.member = text(QStringView(c.field));
    // A flag is true only when its column's text is exactly "True"; "False", an empty text or any
    // other spelling gives false.
    p.active = text(u"AKTIV") == flagText(true);
    p.isNew = text(u"UJ") == flagText(true);
    return p;
}

} // namespace

ProductPart readProductPart(const vem::db::Table& products, const QString& shownName)
{
    // Reads from whichever row the table's cursor stands on when it is called.
    return productPartOf([&](QStringView field) { return products.asString(field); }, shownName);
}

ProductPart readProductPart(const QHash<QString, QString>& texts, const QString& shownName)
{
    // `QHash::value` gives an empty string for a column that is not in the hash, so a missing text
    // prints empty and a missing flag reads false.
    return productPartOf([&](QStringView field) { return texts.value(field.toString()); }, shownName);
}

// The order is fixed: the header band, then the single detail band filled top to bottom by the
// product part, `movementPart` and the signatures, then the footer, and `validate` once every band
// exists.
void buildMovementDocument(Layout& layout, const MovementDocumentTexts& texts,
                           const std::function<void(Band& detail)>& movementPart)
{
    layout.setTitle(texts.title);
    layout.setPage(PageSetup::standard(QPageSize::A4));
    buildHeader(layout, texts);
    // At 254 mm the detail band holds everything from the product name at 2.1 mm down to the
    // signature captions, which end at 248.4 mm.
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 254.0 / mmPer(layout.unit()));
    buildProduct(detail);
    // The callback gets the same detail band, so the document's own elements print between the
    // product part and the signatures; its coordinates are not converted.
    movementPart(detail);
    buildSignatures(detail, texts.signedBy);
    buildMovementDocumentFooter(layout);
    layout.validate();
}

// Boxes are passed as written, in the layout's unit; a caption's width of 0 makes it as wide as
// its text.
void addMovementLines(Band& detail, double captionLeft, double valueLeft, double height,
                      std::initializer_list<MovementLine> lines)
{
    for (const MovementLine& l : lines) {
        // When a line is not underlined, `Plain` adds no flag, so the caption stays bold and the
        // value bold italic.
        const FontFlags extra = l.underlined ? FontFlags(FontFlag::Underline) : FontFlags(FontFlag::Plain);
        detail.addLabel(QString::fromUtf16(l.captionName), {captionLeft, l.top, 0, height}, QString::fromUtf16(l.caption),
                        TextStyle::of(10, FontFlag::Bold | extra));
        detail.addLabel(QString::fromUtf16(l.valueName), {valueLeft, l.top, l.valueWidth, height}, QString(),
                        TextStyle::of(10, FontFlag::Bold | FontFlag::Italic | extra));
    }
}

// Boxes are passed as written, not through `inUnit`.
void addTransferSlotsAndNote(vem::report::Band& detail, double lineHeight, const QString& noteCaption)
{
    using vem::report::FontFlag;
    using vem::report::TextStyle;
    const vem::report::FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    const TextStyle slot = TextStyle::of(10, valueFlags, Qt::AlignHCenter);
    // The two slot boxes stand at 167.2 mm, one under the other at 72.0 and 78.3 mm.
    detail.addLabel(QStringLiteral("QRLabel66"), {167.2, 72.0, 18.0, lineHeight}, QString(), slot);
    detail.addLabel(QStringLiteral("QRLabel52"), {167.2, 78.3, 18.0, lineHeight}, QString(), slot);
    detail.addLabel(QStringLiteral("QRLabel55"), {2.1, 169.3, 0, lineHeight}, noteCaption, TextStyle::of(10, FontFlag::Bold));
    // The note runs from 175.7 to 235.2 mm, ending above the signature lines at 239.2, and wraps
    // its text within 178.1 mm.
    detail.addMemo(QStringLiteral("QRMemo1"), {6.3, 175.7, 178.1, 59.5}, QString(), TextStyle::of(10, valueFlags)).setWordWrap(true);
}

// Every text is set by element name, so the names must match those built by
// `buildMovementDocument` and the product part.
void fillMovementDocument(Layout& layout, const QString& title, const QString& documentNumber, const ProductPart& product)
{
    layout.setText(u"QRLabel1", title);
    // The number is trimmed for the document's name and for the header alike, so both read the
    // same.
    layout.setDocumentName(documentNumber.trimmed());
    layout.setText(u"QRLabel56", documentNumber.trimmed());
    // Only the shown name is trimmed; the table's texts are printed as given.
    layout.setText(u"QRLabel6", product.name.trimmed());
    layout.setText(u"QRLabel13", product.englishName);
    layout.setText(u"QRLabel14", product.germanName);
    layout.setText(u"QRLabel8", product.articleNumber);
    layout.setText(u"QRLabel10", product.codeNumber);
    layout.setText(u"QRLabel12", product.productCode);
    layout.setText(u"QRLabel18", product.manufacturer);
    layout.setText(u"QRLabel20", product.groupA);
    layout.setText(u"QRLabel22", product.groupB);
    layout.setText(u"QRLabel24", product.groupC);
    layout.setText(u"QRLabel26", product.colour);
    layout.setText(u"QRLabel28", product.height);
    layout.setText(u"QRLabel30", product.width);
    layout.setText(u"QRLabel32", product.depth);
    layout.setText(u"QRLabel34", product.grossWeight);
    layout.setText(u"QRLabel36", product.netWeight);
    layout.setText(u"QRLabel39", product.minimumStock);
    // The flags print as "True" or "False", the same texts `productPartOf` compares against when
    // it reads them.
    layout.setText(u"QRLabel42", flagText(product.active));
    layout.setText(u"QRLabel44", flagText(product.isNew));
}

int previewMovementDocument(const Layout& layout, QWidget* parent, const DocumentOptions& options)
{
    // No table is bound, so the document is complete as soon as it is made.
    DocumentOptions frozen = options;
    frozen.deferFreeze = false;
    // The window shares ownership of the document built from the layout and the adjusted options.
    PreviewWindow window(std::make_shared<Document>(layout, frozen), parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.zoomWholePage();
    // Returns the preview window's result once it closes.
    return vem::ui::showModal(&window);
}

} // namespace vem::data
