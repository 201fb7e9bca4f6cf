// One-page documents filled by element names: what the capture and a PDF show, text cut to
// fixed widths, memos wrapped and cut to their box, layouts in 96-dpi pixels, golden captures.
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/text_metrics.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/report_golden.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::report;

namespace {

// A memo value longer than the 72.2 mm box that holds it: a first paragraph closed by its own
// newline, a sentence repeated 30 times, and a final marker word that must fall past the cut, so
// the tests can check where the memo stops and that the explicit break is kept.
const QString longNote = QStringLiteral(
    "A szállítmány hiánytalanul megérkezett, a csomagolás sérülésmentes volt. Az áru egy részét a "
    "raktár hátsó polcaira helyeztük, mert az első sorban nem volt elég hely. Következő héten újabb "
    "szállítás várható, ekkor a maradékot is átrendezzük. Ennek a bekezdésnek a vége után új sor kezdődik, "
    "mert a doboz alján túlér: ütvefúrógép, őrlőmalom, űrhajó.\n")
    + QStringLiteral("Ez egy újabb bekezdés, amely sokszor ismétlődik, hogy a doboz megteljen. ").repeated(30)
    + QStringLiteral("UTOLSÓ-SZÓ");

//! A one-page receipt-like document in mm: a header of 11.4 mm, a detail printed once of
//! 254 mm and a footer of 10.6 mm with a line along its top.
Layout receiptLikeLayout()
{
    // No unit is given here, unlike the pixel layout further down; the element positions below are
    // read back as millimetres.
    Layout layout(QStringLiteral("QuickRep31"));
    // The captured positions show 10 mm margins on this A4 page: the header's top label lands at
    // 2.1 + 10 = 12.1 mm, and the footer sits at 297 - 10 - 10.6 mm.
    layout.setPage(PageSetup::standard(QPageSize::A4));
    // Rectangles are {left, top, width, height} in band coordinates, so the detail's tops are
    // captured at 10 + 11.4 plus their own top.
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 11.4);
    const TextStyle title = TextStyle::of(14, FontFlag::Bold | FontFlag::Underline);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 91.3, 6.1}, QStringLiteral("Vemsori Bevételezési Bizonylat"), title);
    // Right alignment in a fixed 87.8 mm box: the filled number ends at the box's right edge, and
    // the box's left of 99.5 mm is captured at 109.5 mm.
    header.addLabel(QStringLiteral("QRLabel56"), {99.5, 2.1, 87.8, 6.1}, QStringLiteral("Bevételezési Bizonylat Szám"),
                    TextStyle(title).setAlignment(Qt::AlignRight));

    // 11.4 + 254 + 10.6 = 276 mm of bands fits the 297 - 20 = 277 mm between the margins, so the
    // document stays on one page.
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 254.0);
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    const TextStyle strong = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic);
    // A width of 0 makes the label as wide as its text.
    detail.addLabel(QStringLiteral("QRLabel5"), {2.1, 2.1, 0, 4.5}, QStringLiteral("Termék név:"), caption);
    // Empty until fillReceipt sets it; being auto-width, its captured width must equal the
    // measured width of the filled text.
    detail.addLabel(QStringLiteral("QRLabel6"), {25.4, 2.1, 0, 6.1}, QString(), strong);
    detail.addLabel(QStringLiteral("QRLabel7"), {2.1, 23.3, 0, 4.5}, QStringLiteral("Cikkszám:"), caption);
    // A fixed 32 mm box that is too narrow for the 36-character article number it gets, so the
    // value is cut.
    detail.addLabel(QStringLiteral("QRLabel8"), {25.4, 23.3, 32.0, 4.5}, QString(), value);
    detail.addLabel(QStringLiteral("QRLabel52"), {2.1, 133.3, 0, 4.5}, QStringLiteral("Szállító:"), caption);
    // Captured at 10 + 11.4 + 133.3 = 154.7 mm from the page top.
    detail.addLabel(QStringLiteral("QRLabel63"), {44.5, 133.3, 140.0, 4.5}, QString(), strong);
    // Centred in 18 mm: a one-letter value starts (18 - its width) / 2 mm into the box.
    detail.addLabel(QStringLiteral("QRLabel66"), {167.2, 72.0, 18.0, 4.5}, QString(), TextStyle(strong).setAlignment(Qt::AlignHCenter));
    detail.addLabel(QStringLiteral("QRLabel55"), {2.1, 154.5, 0, 4.5}, QStringLiteral("Megjegyzések a mozgáshoz:"), caption);
    // The memo's box holds floor(72.2 / line height) whole lines, each at most 178.1 mm wide.
    detail.addMemo(QStringLiteral("QRMemo1"), {6.3, 160.9, 178.1, 72.2}, QString(), strong);
    detail.addLabel(QStringLiteral("QRLabel70"), {123.3, 243.9, 61.1, 4.5}, QStringLiteral("Ellenőrizte"), TextStyle(strong).setAlignment(Qt::AlignHCenter));

    // The footer band is placed at the bottom of the page, not right after the detail.
    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10.6);
    // The top line counts as one of the page's two LineItems in the pixel-layout test.
    footer.setLineTop(true);
    const TextStyle small = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    // Shows the document's print time, which fixedTime pins so the captured text and the golden
    // file stay the same from run to run.
    footer.addSystemData(QStringLiteral("QRSysData1"), {0.0, 1.3, 31.5, 4.0}, SystemField::DateTime, small);
    footer.addLabel(QStringLiteral("QRLabel2"), {31.8, 1.3, 131.0, 4.0}, QStringLiteral("Vemsor nyilvántartás"), TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    // Its box ends at 163 + 16.9 = 179.9 mm, exactly where the ". oldal" label starts, so the page
    // number reads straight into it.
    footer.addSystemData(QStringLiteral("QRSysData2"), {163.0, 1.3, 16.9, 4.0}, SystemField::PageNumber, TextStyle(small).setAlignment(Qt::AlignRight));
    footer.addLabel(QStringLiteral("QRLabel3"), {179.9, 1.3, 9.0, 4.0}, QStringLiteral(". oldal"), small);
    return layout;
}

// Values are set by element name; setText throws LayoutError for a name the layout does not have.
void fillReceipt(Layout& layout)
{
    layout.setText(QStringLiteral("QRLabel56"), QStringLiteral("BEV-0000042"));
    layout.setText(QStringLiteral("QRLabel6"), QStringLiteral("Ütvefúrógép őrlőmalommal"));
    layout.setText(QStringLiteral("QRLabel8"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    layout.setText(QStringLiteral("QRLabel63"), QStringLiteral("Kőműves és Űrhajó Kft."));
    layout.setText(QStringLiteral("QRLabel66"), QStringLiteral("A"));
    layout.setText(QStringLiteral("QRMemo1"), longNote);
}

// Options with the print time fixed to the golden time, so date-time fields and golden captures
// are reproducible.
DocumentOptions fixedTime()
{
    DocumentOptions o;
    o.printTime = vem::test::goldenPrintTime();
    return o;
}

// Returns the first TextItem on the page made from the named element, or nullptr when none is.
const TextItem* textItem(const Page& page, const QString& element)
{
    for (const Primitive& p : page.items)
        if (const auto* t = std::get_if<TextItem>(&p); t && t->origin.element == element)
            return t;
    return nullptr;
}

// Absolute tolerance; the default of 0.01 is a hundredth of a millimetre for the positions
// compared here.
bool fuzzy(double a, double b, double tolerance = 0.01)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

// Checks what a Document built from a Layout puts on its page, what the capture and a PDF show of
// it, and the helpers behind the golden captures.
class ReportDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Font substitution: the font a style resolves to must be the Liberation family both by name
    // and as actually matched by QFontInfo, so an installed font is checked, not only a requested
    // one.
    void arialIsDrawnInLiberationSans()
    {
        const QFont font = fontFor(TextStyle::of(10, FontFlag::Bold));
        QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        // Times New Roman goes to the serif counterpart; a family with no mapping is drawn as it
        // is named.
        QCOMPARE(drawnFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
        QCOMPARE(drawnFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
        // Measured at a fixed resolution: widths grow with the point size in proportion (up to
        // the font engine's rounding of the size to whole pixels of 1/1200 inch).
        const double w10 = TextMetrics::of(TextStyle::of(10)).width(QStringLiteral("Termék név"));
        // Twice the point size must give twice the width within 0.5 %; with w20 near 36 that
        // allows about 0.18.
        const double w20 = TextMetrics::of(TextStyle::of(20)).width(QStringLiteral("Termék név"));
        QVERIFY2(w10 > 15.0 && w10 < 22.0, qPrintable(QString::number(w10)));
        QVERIFY2(fuzzy(w20, 2 * w10, 0.005 * w20), qPrintable(QStringLiteral("%1 %2").arg(w10).arg(w20)));
    }

    // Checks positions, system fields, auto widths, cutting and alignment on the filled receipt.
    void filledByNamesOnOnePage()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        Document document(layout, fixedTime());
        QCOMPARE(document.pageCount(), 1);
        const QList<CapturedText> texts = captureTexts(document);

        // Values where the layout puts them: band top plus element top, from the margins.
        const CapturedText* number = findText(texts, u"QRLabel56");
        QVERIFY(number);
        QCOMPARE(number->text, QStringLiteral("BEV-0000042"));
        QCOMPARE(number->band, QStringLiteral("QRBand1"));
        // Left 99.5 + 10 = 109.5, top 2.1 + 10 = 12.1, and the fixed width of 87.8 is kept as it
        // is.
        QVERIFY(fuzzy(number->rect.left(), 109.5) && fuzzy(number->rect.top(), 12.1) && fuzzy(number->rect.width(), 87.8));
        const CapturedText* supplier = findText(texts, u"QRLabel63");
        QVERIFY(supplier);
        QVERIFY2(fuzzy(supplier->rect.top(), 10 + 11.4 + 133.3), qPrintable(QString::number(supplier->rect.top())));
        QCOMPARE(textsOf(texts, u"QRSysData1"), QStringList{QStringLiteral("2024.03.15 14:05")});
        QCOMPARE(textsOf(texts, u"QRSysData2"), QStringList{QStringLiteral("1")});
        QCOMPARE(textsOf(texts, u"QRLabel3"), QStringList{QStringLiteral(". oldal")});
        // The footer stands at the bottom of the page, its line along its top edge.
        const CapturedText* pageNumber = findText(texts, u"QRSysData2");
        // 297 - 10 - 10.6 + 1.3 = 277.7 mm: the footer's bottom rests on the bottom margin.
        QVERIFY2(fuzzy(pageNumber->rect.top(), 297 - 10 - 10.6 + 1.3), qPrintable(QString::number(pageNumber->rect.top())));

        // An auto-width label is as wide as its text.
        const CapturedText* name = findText(texts, u"QRLabel6");
        // Measured with the same style the label uses, so the widths should agree to 1e-6.
        const double nameWidth = TextMetrics::of(TextStyle::of(10, FontFlag::Bold | FontFlag::Italic)).width(name->text);
        QCOMPARE(name->text, QStringLiteral("Ütvefúrógép őrlőmalommal"));
        QVERIFY(fuzzy(name->rect.width(), nameWidth, 1e-6));

        // A fixed width cuts the value: the characters that show at least in part are kept.
        const CapturedText* article = findText(texts, u"QRLabel8");
        const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        // The cut keeps a prefix: shorter than the full value but longer than 10 characters.
        QVERIFY2(full.startsWith(article->text) && article->text.size() < full.size() && article->text.size() > 10, qPrintable(article->text));
        const TextMetrics& plain = TextMetrics::of(TextStyle::of(10));
        // The last kept character reaches the 32 mm edge or beyond it, and without it the text is
        // narrower than the box, so only characters that show at least in part are kept.
        QVERIFY(plain.width(article->text) >= 32.0);
        QVERIFY(plain.width(article->text.chopped(1)) < 32.0);

        // Alignment within a fixed box: right and centred.
        const auto page = document.page(0);
        const TextItem* right = textItem(*page, QStringLiteral("QRLabel56"));
        const TextMetrics& titleMetrics = TextMetrics::of(right->style);
        // Right aligned: the first run starts at the box's right edge minus the text's width.
        QVERIFY(fuzzy(right->runs.at(0).baseline.x() + titleMetrics.width(right->text), right->rect.right(), 1e-6));
        const TextItem* centred = textItem(*page, QStringLiteral("QRLabel66"));
        const double slotWidth = TextMetrics::of(centred->style).width(QStringLiteral("A"));
        // Centred: the run's start sits (18 - width of "A") / 2 into the box.
        QVERIFY(fuzzy(centred->runs.at(0).baseline.x() - centred->rect.left(), (18.0 - slotWidth) / 2, 1e-6));
    }

    // An emptied value still yields a captured entry with empty text but no drawn runs; the
    // captions beside it keep their text.
    void emptyValuesPrintNothingButCaptionsStay()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        layout.setText(QStringLiteral("QRLabel63"), QString());
        layout.setText(QStringLiteral("QRMemo1"), QString());
        Document document(layout, fixedTime());
        const QList<CapturedText> texts = captureTexts(document);
        QCOMPARE(textsOf(texts, u"QRLabel63"), QStringList{QString()});
        QCOMPARE(textsOf(texts, u"QRMemo1"), QStringList{QString()});
        QCOMPARE(textsOf(texts, u"QRLabel52"), QStringList{QStringLiteral("Szállító:")});
        // No runs means nothing is drawn for the empty value.
        QVERIFY(textItem(*document.page(0), QStringLiteral("QRLabel63"))->runs.empty());
    }

    // A Document takes the texts when it is built: filling the layout again changes only documents
    // made afterwards.
    void fillsAreByNameAndADocumentKeepsItsTexts()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        // An unknown element name throws when filled, before any document is made.
        QVERIFY_THROWS_EXCEPTION(LayoutError, layout.setText(QStringLiteral("QRLabel999"), QStringLiteral("x")));
        Document first(layout, fixedTime());
        layout.setText(QStringLiteral("QRLabel56"), QStringLiteral("BEV-0000043"));
        Document second(layout, fixedTime());
        QCOMPARE(textsOf(captureTexts(first), u"QRLabel56"), QStringList{QStringLiteral("BEV-0000042")});
        QCOMPARE(textsOf(captureTexts(second), u"QRLabel56"), QStringList{QStringLiteral("BEV-0000043")});

        // Names are unique in a layout.
        Layout twice(QStringLiteral("Twice"));
        // The same name in two bands is allowed while building and throws only when a Document is
        // made.
        twice.addBand(BandKind::PageHeader, QStringLiteral("B1"), 10).addLabel(QStringLiteral("QRLabel1"), {}, QStringLiteral("a"));
        twice.addBand(BandKind::PageFooter, QStringLiteral("B2"), 10).addLabel(QStringLiteral("QRLabel1"), {}, QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(LayoutError, Document{twice});
    }

    // The memo is wrapped to its width, cut after the last whole line its height holds, and keeps
    // the text's own line breaks.
    void memoWrapsInsideItsBoxAndIsCutAtItsBottom()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        Document document(layout, fixedTime());
        const TextItem* memo = textItem(*document.page(0), QStringLiteral("QRMemo1"));
        QVERIFY(memo);
        const TextMetrics& m = TextMetrics::of(memo->style);
        const QStringList lines = memo->text.split(u'\n');
        // As many whole lines as the 72.2 mm hold, each no wider than the box.
        QCOMPARE(qsizetype(lines.size()), qsizetype(72.2 / m.lineHeight()));
        for (const QString& line : lines)
            QVERIFY2(m.width(line) <= 178.1, qPrintable(line));
        QVERIFY(memo->text.startsWith(QStringLiteral("A szállítmány hiánytalanul megérkezett,")));
        QVERIFY(!memo->text.contains(QStringLiteral("UTOLSÓ-SZÓ")));
        // The words run on from line to line: nothing is lost between the printed lines.
        QVERIFY(longNote.simplified().startsWith(QString(memo->text).replace(u'\n', u' ').simplified()));
        QVERIFY(memo->text.contains(QStringLiteral("űrhajó.\nEz egy újabb"))); // its own line break
        // No line's baseline falls below the box, so no partly shown last line is drawn.
        for (const TextRun& run : memo->runs)
            QVERIFY(run.baseline.y() <= memo->rect.bottom());

        // Line breaks of the text are kept; a memo without word wrap cuts its lines instead.
        Layout table(QStringLiteral("Memos"));
        Band& band = table.addBand(BandKind::Detail, QStringLiteral("D"), 50);
        // "\r\n" becomes "\n", and the empty third line is kept.
        band.addMemo(QStringLiteral("Wrapped"), {0, 0, 30, 40}, QStringLiteral("első sor\r\nmásodik sor\n\nnegyedik"));
        // Without word wrap each line is cut at the 20 mm width instead of running on to the next
        // line, and short lines are left whole.
        band.addMemo(QStringLiteral("Cut"), {40, 0, 20, 40}, QStringLiteral("nagyon hosszú sor ami nem fér el\nrövid")).setWordWrap(false);
        // The capture can also be taken from a single page.
        const QList<CapturedText> texts = captureTexts(*Document(table).page(0));
        QCOMPARE(findText(texts, u"Wrapped")->text, QStringLiteral("első sor\nmásodik sor\n\nnegyedik"));
        const QStringList cut = findText(texts, u"Cut")->text.split(u'\n');
        QCOMPARE(cut.size(), 2);
        QVERIFY2(cut[0].size() < 20 && QStringLiteral("nagyon hosszú sor ami nem fér el").startsWith(cut[0]), qPrintable(cut[0]));
        QCOMPARE(cut[1], QStringLiteral("rövid"));
    }

    // Layouts given in 96-dpi pixels are converted to millimetres on input.
    void pixelLayoutsAreConvertedToMillimetres()
    {
        // A layout in 96-dpi pixels: bands of 43, 960 and 40 pixels, every band 718 wide.
        Layout layout(QStringLiteral("QuickRep33"), Unit::Pixel96);
        layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 43)
            .addLabel(QStringLiteral("QRLabel56"), {376, 8, 332, 0}, QStringLiteral("KIV-0000007"), TextStyle::of(14, FontFlag::Bold, Qt::AlignRight));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 960);
        detail.addLabel(QStringLiteral("QRLabel38"), {8, 272, 0, 0}, QStringLiteral("Vemsor név:"), TextStyle::of(10, FontFlag::Bold));
        detail.addMemo(QStringLiteral("QRMemo1"), {24, 568, 673, 313}, QStringLiteral("megjegyzés"));
        detail.addLine(QStringLiteral("Rule"), 0, 0, 718, 0);
        layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 40).setLineTop(true);
        // One pixel is 25.4 / 96 ≈ 0.2646 mm, so 960 pixels are exactly 254 mm and the 43-pixel
        // header is about 11.38 mm.
        const double px = 25.4 / 96;
        QVERIFY(fuzzy(layout.band(u"QRBand2")->height(), 960 * px, 1e-9));

        Document document(layout, fixedTime());
        const QList<CapturedText> texts = captureTexts(document);
        struct Case {
            const char* element;
            double left, top, width, height;
        };
        // -1 skips that check: the auto-width label's width and the zero-height labels' heights
        // are checked elsewhere.
        const Case cases[] = {
            {"QRLabel56", 10 + 376 * px, 10 + 8 * px, 332 * px, -1},
            {"QRLabel38", 10 + 8 * px, 10 + (43 + 272) * px, -1, -1},
            {"QRMemo1", 10 + 24 * px, 10 + (43 + 568) * px, 673 * px, 313 * px},
        };
        for (const Case& c : cases) {
            const CapturedText* t = findText(texts, QString::fromLatin1(c.element));
            QVERIFY2(t, c.element);
            QVERIFY2(fuzzy(t->rect.left(), c.left, 1e-6) && fuzzy(t->rect.top(), c.top, 1e-6), c.element);
            if (c.width >= 0)
                QVERIFY2(fuzzy(t->rect.width(), c.width, 1e-6), c.element);
            if (c.height >= 0)
                QVERIFY2(fuzzy(t->rect.height(), c.height, 1e-6), c.element);
        }
        // A height of 0 is one line of the font; lines run in band coordinates too.
        QVERIFY(fuzzy(findText(texts, u"QRLabel38")->rect.height(), TextMetrics::of(TextStyle::of(10, FontFlag::Bold)).lineHeight(), 1e-9));
        const auto page = document.page(0);
        // The 718-pixel rule is about 189.96 mm; from the 10 mm margin it ends near 199.96, within
        // 0.05 of 200.
        int rules = 0;
        for (const Primitive& p : page->items)
            if (const auto* l = std::get_if<LineItem>(&p)) {
                ++rules;
                QVERIFY(fuzzy(l->line.x1(), 10) && fuzzy(l->line.x2(), 200, 0.05));
            }
        // Two lines: the Rule element and the footer's top line, both of which run from margin to
        // margin.
        QCOMPARE(rules, 2); // the element and the footer's top edge
    }

    // Image fits, a missing file, frames and a label background, both as page items and as drawn
    // pixels.
    void picturesFramesAndBackgrounds()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        QImage blue(40, 20, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(file));
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);

        Layout layout(QStringLiteral("Pictures"));
        // With no margins, page coordinates equal band coordinates, so the expected rectangles are
        // the layout's own.
        layout.page().margins = {0, 0, 0, 0};
        Band& band = layout.addBand(BandKind::Detail, QStringLiteral("D"), 100);
        // The default fit keeps proportions and centres: a 40 × 20 image in a 20 × 20 box becomes
        // 20 × 10 at a top of 5.
        band.addImage(QStringLiteral("Keep"), {0, 0, 20, 20}).setImage(red);
        band.addImage(QStringLiteral("Stretch"), {30, 0, 20, 20}).setImage(red).setFit(ImageFit::Stretch);
        // Clip keeps the natural size, 40 px at 96 dpi ≈ 10.58 mm, larger than the 5 mm box, which
        // cuts it only when drawn.
        band.addImage(QStringLiteral("Natural"), {60, 0, 5, 5}).setImage(red).setFit(ImageFit::Clip);
        // The file is read when the document is made, so removing it afterwards must not change
        // the page.
        band.addImage(QStringLiteral("File"), {0, 30, 20, 20}).setImageFile(file);
        // A file that cannot be read gives no ImageItem: "Missing" is absent from the images found
        // below.
        band.addImage(QStringLiteral("Missing"), {30, 30, 20, 20}).setImageFile(dir.filePath(QStringLiteral("nincs.png")));
        band.addFrame(QStringLiteral("Frame"), {0, 60, 50, 10}).setPen(0.5, Qt::darkGreen);
        band.addLabel(QStringLiteral("Money"), {0, 80, 40, 5}, QStringLiteral("1234,5"),
                      TextStyle::of(10, FontFlag::Bold).setColor(Qt::darkBlue).setBackground(QColor(0xC0, 0xDC, 0xC0)));
        Document document(layout);
        QFile::remove(file); // read when the document was made
        const auto page = document.page(0);
        QMap<QString, QRectF> images;
        const RectItem* frame = nullptr;
        const RectItem* background = nullptr;
        const TextItem* money = nullptr;
        for (const Primitive& p : page->items) {
            if (const auto* i = std::get_if<ImageItem>(&p)) {
                images.insert(i->origin.element, i->rect);
                QCOMPARE(i->image.pixelColor(0, 0), QColor(i->origin.element == u"File" ? Qt::blue : Qt::red));
            } else if (const auto* r = std::get_if<RectItem>(&p)) {
                (r->origin.element == u"Frame" ? frame : background) = r;
            } else if (const auto* t = std::get_if<TextItem>(&p)) {
                // Its background must already be in the item list when the text comes, so it is
                // drawn underneath.
                QVERIFY2(background, "the background is drawn before its text");
                money = t;
            }
        }
        // QMap keys come out sorted, hence this alphabetical order.
        QCOMPARE(images.keys(), (QList<QString>{QStringLiteral("File"), QStringLiteral("Keep"), QStringLiteral("Natural"), QStringLiteral("Stretch")}));
        QCOMPARE(images[QStringLiteral("Keep")], QRectF(0, 5, 20, 10)); // proportions kept, centred
        QCOMPARE(images[QStringLiteral("Stretch")], QRectF(30, 0, 20, 20));
        QVERIFY(fuzzy(images[QStringLiteral("Natural")].width(), 40 * 25.4 / 96, 0.01)); // cut by its box when drawn
        // The file's image is also 40 × 20, so it fits like Keep: 20 × 10, centred at 30 + 5 = 35.
        QCOMPARE(images[QStringLiteral("File")], QRectF(0, 35, 20, 10));
        QCOMPARE(frame->rect, QRectF(0, 60, 50, 10));
        QCOMPARE(frame->penWidth, 0.5);
        QCOMPARE(frame->penColor, QColor(Qt::darkGreen));
        // A frame has no fill, only its pen.
        QVERIFY(!frame->fill.isValid());
        QCOMPARE(background->fill, QColor(0xC0, 0xDC, 0xC0));
        QCOMPARE(background->rect, QRectF(0, 80, 40, 5));
        QCOMPARE(money->style.color, QColor(Qt::darkBlue));

        // Drawn: the picture's colour inside its box, the money green behind the text.
        const QImage image = renderPage(document, 0, 96);
        const double px = 96 / 25.4;
        QCOMPARE(image.pixelColor(int(10 * px), int(10 * px)), QColor(Qt::red));
        QCOMPARE(image.pixelColor(int(10 * px), int(3 * px)), QColor(Qt::white));
        QCOMPARE(image.pixelColor(int(10 * px), int(40 * px)), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(int(39 * px), int(81 * px)), QColor(0xC0, 0xDC, 0xC0));
        // 66 mm lies past the Natural box's right edge at 65 mm, though the image itself reaches
        // about 70.58 mm, so the cut leaves it white.
        QCOMPARE(image.pixelColor(int(66 * px), int(4 * px)), QColor(Qt::white)); // the natural size cut at 5 mm
    }

    // The PDF's text must read back with the accented letters intact, and what the page leaves out
    // must be absent there too.
    void pdfReadsBackWithHungarianLetters()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        Document document(layout, fixedTime());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        QString error;
        QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        const QString text = vem::test::pdfText(pdf, &error);
        QVERIFY2(!text.isEmpty(), qPrintable(error));
        for (const char* expected : {"Vemsori Bevételezési Bizonylat", "BEV-0000042", "Ütvefúrógép őrlőmalommal",
                                     "Kőműves és Űrhajó Kft.", "Ellenőrizte", "2024.03.15 14:05", ". oldal", "A szállítmány hiánytalanul"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // What the capture leaves out (the cut memo, the cut characters) is not in the PDF either.
        QVERIFY(!text.contains(QStringLiteral("UTOLSÓ-SZÓ")));
        // The cut part of the article number, which begins with these digits, must not be in the
        // PDF.
        QVERIFY(!text.contains(QStringLiteral("0123456789")));
        // The extracted text must hold exactly one form feed.
        QCOMPARE(text.count(u'\f'), 1);
        // Arial is drawn, and embedded, as Liberation Sans.
        QProcess fonts;
        // pdffonts lists the fonts in the PDF: the substitute must be there and Arial must not.
        fonts.start(QStringLiteral("/usr/bin/pdffonts"), {pdf});
        QVERIFY(fonts.waitForFinished(30000));
        const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(fontList.contains(QStringLiteral("LiberationSans-BoldItalic")) && !fontList.contains(QStringLiteral("Arial")), qPrintable(fontList));
        // Writing into a directory that does not exist fails with the painter's warning and a
        // written error message.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!writePdf(document, dir.filePath(QStringLiteral("no/such/dir/x.pdf")), &error));
        QVERIFY(error.contains(QStringLiteral("nem írható")));
    }

    // The capture of the filled receipt is compared with the stored golden file.
    void goldenCapture()
    {
        Layout layout = receiptLikeLayout();
        fillReceipt(layout);
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(layout), QStringLiteral("report/golden/receipt_like.txt"));
    }

    // The text-fit check behind every golden capture: a caption as wide as its text running
    // into the value beside it, a fixed box narrower than its text; a rule of dashes cut at its
    // box's edge, a value in a box wider than itself and a caption ending before its value
    // pass.
    void textFitCheckFindsEachFault()
    {
        // The value "Into" starts 1 mm before the caption's measured end, so they overlap; "Clear"
        // starts 1 mm after it, so the pair passes.
        Layout layout(QStringLiteral("Fit"));
        Band& band = layout.addBand(BandKind::Title, QStringLiteral("QRBand1"), 40.0);
        const TextStyle caption = TextStyle::of(10, FontFlag::Bold | FontFlag::Underline);
        const TextStyle value = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic);
        const QString text = QStringLiteral("Készl. a műv. ut /forrás vemz./:");
        const double width = TextMetrics::of(caption).width(text);
        band.addLabel(QStringLiteral("Caption"), {2.1, 2.0, 0, 4.5}, text, caption);
        band.addLabel(QStringLiteral("Into"), {2.1 + width - 1.0, 2.0, 0, 4.5}, QStringLiteral("4,5"), value);
        band.addLabel(QStringLiteral("Caption2"), {2.1, 8.0, 0, 4.5}, text, caption);
        band.addLabel(QStringLiteral("Clear"), {2.1 + width + 1.0, 8.0, 0, 4.5}, QStringLiteral("4,5"), value);
        // 14 letters in a 10 mm box are cut; the same letters in 100 mm fit.
        band.addLabel(QStringLiteral("Narrow"), {2.1, 14.0, 10.0, 4.5}, QStringLiteral("ABCDEFGHIJKLMN"), value);
        band.addLabel(QStringLiteral("Wide"), {2.1, 20.0, 100.0, 4.5}, QStringLiteral("ABCDEFGHIJKLMN"), value);
        // 40 dashes in a 20 mm box are cut too, but the check does not report a rule of dashes.
        band.addLabel(QStringLiteral("Rule"), {2.1, 26.0, 20.0, 4.5}, QString(40, u'-'), caption);
        // Default options: the print time is not fixed, which these findings do not depend on.
        Document document(layout, DocumentOptions{});
        const QStringList findings = vem::test::textFitFindings(document);
        // Exactly two findings, listed Narrow first and the overlap second.
        QCOMPARE(findings.size(), 2);
        // The page holds what shows: the letters up to the one the box cuts.
        QVERIFY2(findings[0].startsWith(QStringLiteral("page 1: Narrow \"ABCD\" is cut by its box")), qPrintable(findings[0]));
        QVERIFY2(findings[1].startsWith(QStringLiteral("page 1: Caption runs into Into by ")), qPrintable(findings[1]));
    }

    // matchesGolden fails on a missing file and on a difference, and explains why.
    void goldenFilesFailWhenMissingOrDifferent()
    {
        // Skipped while golden files are being updated.
        if (qEnvironmentVariableIntValue("VEMSOR_UPDATE_GOLDEN") == 1)
            return; // this case is about comparing
        QTemporaryDir dir;
        QString why;
        // A missing golden file counts as a mismatch, with a reason saying so.
        QVERIFY(!vem::test::matchesGolden(QStringLiteral("a\n"), dir.filePath(QStringLiteral("missing.txt")), &why));
        QVERIFY2(why.contains(QStringLiteral("no golden file")), qPrintable(why));
        QFile file(dir.filePath(QStringLiteral("g.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("one\ntwo\n");
        file.close();
        QVERIFY(vem::test::matchesGolden(QStringLiteral("one\ntwo\n"), file.fileName(), &why));
        // The reason names the first differing line and its new text.
        QVERIFY(!vem::test::matchesGolden(QStringLiteral("one\nTWO\n"), file.fileName(), &why));
        QVERIFY2(why.contains(QStringLiteral("line 2")) && why.contains(QStringLiteral("TWO")), qPrintable(why));
    }
};

QTEST_MAIN(ReportDocumentTest)
#include "report_document_test.moc"
