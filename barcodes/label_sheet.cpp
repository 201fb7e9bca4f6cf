// The label sheet template, its checks and its set-up.
#include "barcodes/label_sheet.h"

#include "platform/report/barcode_element.h"
#include "platform/report/document.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "platform/report/text_metrics.h"
#include "platform/ui/messages.h"

#include <QHash>
#include <memory>

namespace vem::barcodes {

using vem::report::BandKind;
using vem::report::BarcodeOptions;
using vem::report::TextStyle;

namespace {

// The constructor adds the detail band and its barcode under these names, and setUp, textOnlyCodes
// and printLabels find them again only by these names.
const QString bandName = QStringLiteral("MasterData1");
const QString barcodeName = QStringLiteral("BarCode1");
// The barcode's top in the label; it reaches down to the label's lower edge, where its text ends.
constexpr double barcodeTop = 3.0;

// 9-point plain text centred under the bars. The constructor styles the barcode with it and
// checkedLabelSheet measures its line height, so both see the same text size.
TextStyle codeTextStyle()
{
    return TextStyle::of(9, vem::report::FontFlag::Plain, Qt::AlignHCenter);
}

// True only for a non-empty text made of '0' alone: "000" counts as zero, "" does not, so an empty
// field gets its own message first.
bool zeros(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; });
}

// std::nullopt converts to any std::optional<T>, so each check can show its box and return this in
// one statement.
std::nullopt_t refuse(const QString& text)
{
    vem::ui::ShowWarningBox(text);
    return std::nullopt;
}

// A field's trimmed text as a whole number; a refusal naming the field when it is not one (the
// masks let a blank stand between digits).
std::optional<int> wholeNumber(const QString& text, const QString& caption)
{
    // Only ASCII digits pass: isDigit alone would also accept other scripts' digits, and a blank
    // left by the mask fails too. A limit of 9 digits keeps 999999999 within int, so toInt cannot
    // overflow. "0012" gives 12, while "1 2" is refused.
    bool digits = !text.isEmpty();
    for (QChar c : text)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits || text.size() > 9) {
        return refuse(QStringLiteral("Hibás számformátum: %1 !!!").arg(caption));
    }
    return text.toInt();
}

} // namespace

// Stops at the first refusal, with one warning box each, in this order: presence, zero, symbology
// name, number format, geometry. A sheet is returned only when every check passes.
std::optional<LabelSheet> checkedLabelSheet(const LabelSheetSetup& s)
{
    if (s.paperLength.isEmpty() || s.paperWidth.isEmpty())
        return refuse(QStringLiteral("Papír adatainak megadása kötelező (hosszúság és szélesség) !!!"));
    if (zeros(s.paperLength) || zeros(s.paperWidth))
        return refuse(QStringLiteral("A papír hosszúsága és szélessége nem lehet nulla !!!"));
    if (s.topMargin.isEmpty() || s.bottomMargin.isEmpty() || s.leftMargin.isEmpty() || s.rightMargin.isEmpty())
        return refuse(QStringLiteral("A papír margóinak megadása kötelező (lehet nulla is) !!!"));
    if (s.columns.isEmpty() || s.labelHeight.isEmpty())
        return refuse(QStringLiteral("Etikett adatainak megadása kötelező (oszlopok száma, magasság) !!!"));
    if (zeros(s.columns) || zeros(s.labelHeight))
        return refuse(QStringLiteral("Az etikett oszlopainak száma és magassága nem lehet nulla !!!"));
    const std::optional<vem::labels::Symbology> symbology = vem::labels::symbologyFromName(s.barcodeType);
    if (!symbology)
        return refuse(QStringLiteral("Hibás a létrehozandó vonalkódok típusa !!!"));

    // Every number converted before anything is written, in the order of the fields.
    const struct {
        const QString& text;
        const char* caption;
        int LabelSheet::*value;
    } fields[] = {
        {s.paperLength, "Hosszúság [mm]", &LabelSheet::paperLength},
        {s.paperWidth, "Szélesség [mm]", &LabelSheet::paperWidth},
        {s.topMargin, "Felső margó [mm]", &LabelSheet::topMargin},
        {s.bottomMargin, "Alsó margó [mm]", &LabelSheet::bottomMargin},
        {s.leftMargin, "Bal margó [mm]", &LabelSheet::leftMargin},
        {s.rightMargin, "Jobb margó [mm]", &LabelSheet::rightMargin},
        {s.columns, "Oszl.-ok sz.", &LabelSheet::columns},
        {s.labelHeight, "Magasság [mm]", &LabelSheet::labelHeight},
    };
    // Starts from LabelSheet's defaults. Only the symbology and the eight numbers below are set.
    LabelSheet sheet;
    sheet.symbology = *symbology;
    for (const auto& f : fields) {
        const std::optional<int> n = wholeNumber(f.text, QString::fromUtf8(f.caption));
        if (!n)
            return std::nullopt;
        sheet.*f.value = *n;
    }

    // Geometry: a sheet that passes prints each label whole, on a finite number of pages.
    if (sheet.leftMargin + sheet.rightMargin >= sheet.paperWidth || sheet.topMargin + sheet.bottomMargin >= sheet.paperLength)
        return refuse(QStringLiteral("A margók nem hagynak helyet az etiketteknek a papíron !!!"));
    // The room between margins must hold one label. With a length of 100 and margins of 5 and 5, a
    // height of 90 passes and 91 is refused.
    if (sheet.labelHeight > sheet.paperLength - sheet.topMargin - sheet.bottomMargin)
        return refuse(QStringLiteral("Az etikett magasabb, mint a papír margók közötti része !!!"));
    // The barcode runs from barcodeTop to the label's bottom with its text at the end. The room
    // left must exceed one line of code text: a height of 3 leaves 0 and is refused.
    const double lineHeight = vem::report::TextMetrics::of(codeTextStyle()).lineHeight();
    if (sheet.labelHeight - barcodeTop <= lineHeight)
        return refuse(QStringLiteral("Az etikett túl alacsony, a vonalkód nem fér el rajta !!!"));
    return sheet;
}

TForm129::TForm129(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("frxReport1"))
{
    setObjectName(QStringLiteral("Form129"));
    // The designed values; setUp() overwrites the page, the band's height and the barcode's
    // height, width and symbology, nothing else.
    auto& band = m_layout.addBand(BandKind::Detail, bandName, 0);
    // Interleaved 2 of 5 with its text shown and no check digit is only the designed symbology;
    // setUp replaces it with the checked sheet's.
    BarcodeOptions options;
    options.symbology = vem::labels::Symbology::Interleaved2of5;
    options.showText = true;
    options.addCheckDigit = false;
    options.moduleWidth = labelModuleWidth;
    options.minimumModuleWidth = labelMinimumModuleWidth;
    options.minimumModuleDots = labelMinimumModuleDots;
    options.minimumTextPointSize = labelMinimumTextPointSize;
    options.textInset = labelTextInset;
    // On dots from the start: setUp() lays them on those of the device.
    options.dotsPerInch = vem::report::pdfDots().dotsPerInch;
    band.addBarcode(barcodeName, {0, barcodeTop, 0, 0}, QStringLiteral("VKOD"), options).setStyle(codeTextStyle());
    // Laid once on a default sheet so the layout is complete before the first print.
    setUp(LabelSheet{});
}

// Page size and margins come from the sheet, and the band is one label high. The barcode box spans
// the column width, or the content width with one column, from barcodeTop to the band's bottom.
// Its modules are then laid on the given device's dots.
void TForm129::setUp(const LabelSheet& sheet, const vem::report::DeviceDots& dots)
{
    vem::report::PageSetup page = vem::report::PageSetup::custom(sheet.paperWidth, sheet.paperLength);
    page.margins = {double(sheet.leftMargin), double(sheet.topMargin), double(sheet.rightMargin), double(sheet.bottomMargin)};
    page.columns = sheet.columns;
    m_layout.setPage(page);
    vem::report::Band& band = *m_layout.band(bandName);
    band.setHeight(sheet.labelHeight);
    vem::report::Element& code = m_layout.at(barcodeName);
    // Centred in the band: the box is the column's width, the bars centred in it.
    code.rect = QRectF(0, barcodeTop, page.columns > 1 ? page.columnWidth() : page.contentRect().width(),
                       sheet.labelHeight - barcodeTop);
    code.barcode.symbology = sheet.symbology;
    // Done last, after the symbology and width are final, since the module sizes are fitted to
    // them.
    vem::report::layOnDeviceDots(code.barcode, dots);
}

TForm129::TextOnlyCodes TForm129::textOnlyCodes(const vem::report::DataBinding& rows) const
{
    // Judged with the barcode as the last setUp laid it, so with the dots of that device.
    return textOnlyCodes(rows, m_layout.element(barcodeName)->barcode);
}

TForm129::TextOnlyCodes TForm129::textOnlyCodes(const vem::report::DataBinding& rows, const vem::report::DeviceDots& dots) const
{
    // A copy is laid on the other dots, leaving the layout's barcode as it is, to see what another
    // output would make of the same rows.
    vem::report::BarcodeOptions laid = m_layout.element(barcodeName)->barcode;
    vem::report::layOnDeviceDots(laid, dots);
    return textOnlyCodes(rows, laid);
}

TForm129::TextOnlyCodes TForm129::textOnlyCodes(const vem::report::DataBinding& rows,
                                                const vem::report::BarcodeOptions& options) const
{
    TextOnlyCodes found;
    // Only VKOD is opened. Without a source the result is empty, so nothing is warned about.
    const auto source = rows.open({QStringLiteral("VKOD")});
    if (!source)
        return found;
    // A copy of the element, so the trial options never change the layout.
    vem::report::Element code = *m_layout.element(barcodeName);
    code.barcode = options;
    for (source->first(); !source->eof(); source->next()) {
        const QString data = source->value(u"VKOD");
        if (data.isEmpty())
            continue;
        // As the label prints it.
        const vem::report::CodeLayout layout = vem::report::codeLayout(code.barcode, data, code.rect.width());
        // The not-printable case is tested first so each code lands in at most one list. Codes
        // laid as bars are added nowhere. Repeated codes are added once per row.
        if (layout != vem::report::CodeLayout::Bars && !vem::report::fittedCodeText(code, data, code.rect.width()))
            found.notPrintable << data;
        else if (layout == vem::report::CodeLayout::NotDrawable)
            found.notDrawable << data;
        else if (layout == vem::report::CodeLayout::TooNarrow)
            found.tooNarrow << data;
    }
    return found;
}

// False only when the setup was refused, its box already shown. True once the preview has run.
bool TForm129::PrintLabelSheet(const LabelSheetSetup& setup, const vem::report::DataBinding& rows, QWidget* parent)
{
    const std::optional<LabelSheet> sheet = checkedLabelSheet(setup);
    if (!sheet)
        return false;
    printLabels(*sheet, rows, parent);
    return true;
}

QString TForm129::textOnlyList(const QStringList& codes)
{
    // At most 20 distinct codes are named, in first-seen order, with a repeated code showing its
    // count. A, B, A gives "A (2 db)" and "B"; 25 distinct codes add one line counting the other
    // 5.
    constexpr int named = 20;
    QStringList distinct;
    QHash<QString, int> labels;
    for (const QString& code : codes)
        if (labels[code]++ == 0)
            distinct << code;
    QStringList lines;
    for (const QString& code : distinct.mid(0, named))
        lines << (labels.value(code) > 1 ? QStringLiteral("%1 (%2 db)").arg(code).arg(labels.value(code)) : code);
    if (distinct.size() > named)
        lines << QStringLiteral("… és további %1 kód").arg(distinct.size() - named);
    return lines.join(u'\n');
}

QString TForm129::textOnlyWarning(const TextOnlyCodes& codes)
{
    // One paragraph per non-empty list, separated by a blank line. The result is empty only when
    // all three lists are empty, which printLabels takes as nothing to warn.
    QStringList paragraphs;
    const auto add = [&](const QStringList& list, const QString& text) {
        if (!list.isEmpty())
            paragraphs << text.arg(list.size()) + u'\n' + textOnlyList(list);
    };
    add(codes.notDrawable, QStringLiteral("%1 db kód nem rajzolható meg ezzel a vonalkód típussal, ezek vonalkód nélkül, csak "
                                          "szövegként nyomtatódnak !!!"));
    add(codes.tooNarrow, QStringLiteral("Az etikett oszlopa túl keskeny: %1 db kód vonalkódja nem fér el benne, ezek vonalkód "
                                        "nélkül, csak szövegként nyomtatódnak !!!"));
    add(codes.notPrintable, QStringLiteral("Az etikett oszlopa túl keskeny: %1 db kód szövegként sem fér el benne, ezek nem "
                                           "nyomtathatók erre a lapra !!!"));
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString TForm129::outputQuestion(const TextOnlyCodes& codes)
{
    // Also asked when every code now prints as bars, since that differs from a preview that showed
    // text-only codes.
    const QString how = codes.isEmpty() ? QStringLiteral("Minden kód vonalkóddal nyomtatódik !") : textOnlyWarning(codes);
    return QStringLiteral("Az etikettek így másképp készülnek el, mint a nyomtatási képen:\n\n%1\n\nElkészítsük így ?").arg(how);
}

void TForm129::printLabels(const LabelSheet& sheet, const vem::report::DataBinding& rows, QWidget* parent)
{
    // Laid on the shared printer's dots first, so the preview and its warning match what that
    // printer would make.
    setUp(sheet, vem::report::deviceDotsOf(vem::report::sharedPrinter()));
    m_layout.band(bandName)->setData(rows);
    // What the preview shows, told before it shows; an output laying the labels otherwise asks.
    auto shown = std::make_shared<TextOnlyCodes>(textOnlyCodes(rows));
    if (const QString warning = textOnlyWarning(*shown); !warning.isEmpty())
        vem::ui::ShowWarningBox(warning);
    vem::report::DocumentOptions options;
    // Runs with an output device's dots. If its text-only codes equal those already told, it goes
    // on silently; otherwise it asks. A no returns false, and a yes records the new lists so the
    // same output is not asked about again.
    options.beforeDeviceDots = [this, rows, shown](vem::report::Document&, const vem::report::DeviceDots& dots) {
        TextOnlyCodes there = textOnlyCodes(rows, dots);
        if (there == *shown)
            return true; // the same labels, the same words: nothing to tell again
        if (!vem::ui::AskYesNoBox(outputQuestion(there)))
            return false;
        *shown = std::move(there); // the preview shows them so from now on
        return true;
    };
    vem::report::previewModal(m_layout, parent, options);
}

} // namespace vem::barcodes
