// Whole label pages as they print, read back by a barcode reader, in 3, 5 and 9 columns of every
// symbology: the program's PDF file (printed from the label preview) rasterised at a label
// printer's 203 dpi and at 300 and 600 dpi, and the pages on a 203-dpi and a 300-dpi printer's
// own dots. Every label reads, or prints as its text and is counted by a warning.
#include "barcodes/label_sheet.h"
#include "platform/labels/barcode.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "platform/ui/messages.h"
#include "tests/barcodes/printed_labels.h"
#include "tests/support/dialog_script.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QImageReader>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace vem::report;
using namespace vem::test;
using vem::barcodes::TForm129;
using vem::labels::Symbology;

Q_DECLARE_METATYPE(vem::labels::Symbology)

namespace {

bool wholeDots(double mm, double dot)
{
    return std::abs(mm / dot - std::round(mm / dot)) < 1e-6;
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The pixel rows of `image` (which starts at the page's top) from `top` to `bottom` mm hold
// nothing dark.
bool blank(const QImage& image, double px, double top, double bottom)
{
    for (int y = int(std::ceil(top * px)); y < std::min(image.height(), int(std::floor(bottom * px))); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return false;
    return true;
}

struct Kind {
    Symbology symbology;
    const char* name;
    const char* zbar; // empty: read by its bar widths
};
const Kind kinds[] = {{Symbology::Codabar, "Codabar", "Codabar"},         {Symbology::Code128A, "Code 128", "CODE-128"},
                      {Symbology::Code39, "Code 39", "CODE-39"},          {Symbology::Gs1_128, "EAN 128", "CODE-128"},
                      {Symbology::Interleaved2of5, "I 2 of 5", "I2/5"}, {Symbology::Matrix2of5, "Code 2 of 5", ""}};

// Ten-digit series codes and thirteen-character product codes, two columns of each kind.
QStringList pageCodes(int columns, Symbology symbology)
{
    const bool digitsOnly =
        symbology == Symbology::Codabar || symbology == Symbology::Interleaved2of5 || symbology == Symbology::Matrix2of5;
    QStringList codes = seriesCodes(2 * columns, 51);
    for (int i = 0; i < 2 * columns; ++i)
        codes << (digitsOnly ? QStringLiteral("599%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0'))
                             : QStringLiteral("AB-%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0')));
    return codes;
}

// The paragraph of the warning that starts with `start`: the codes it counts ("… 3 db kód …")
// and the list under it; none when no paragraph of that kind came.
struct Warned {
    int count = 0;
    QString list;
};
Warned warnedIn(const QStringList& messages, const QString& start)
{
    static const QRegularExpression counted(QStringLiteral("(\\d+) db kód"));
    for (const QString& m : messages)
        for (const QString& paragraph : m.split(QStringLiteral("\n\n")))
            if (paragraph.startsWith(start)) {
                const qsizetype end = paragraph.indexOf(u'\n');
                return {counted.match(paragraph.left(end)).captured(1).toInt(), paragraph.mid(end + 1)};
            }
    return {};
}

//! What one page of labels printed: the codes with bars, and those printed as text because the
//! symbology cannot draw them or their column is too narrow, in the order of the labels.
struct PrintedPage {
    QStringList barcoded;
    QStringList notDrawable;
    QStringList tooNarrow;
    QStringList notPrintable; //!< neither bars nor text
};

//! Checks one page of `codes` (one label each, 25 mm labels on A4 with 10 mm margins) as
//! `document` lays it on `dots`: every label's text on its label; a label without bars either
//! one the symbology cannot draw or one whose bars with their quiet zones need more than its
//! column's whole dots at the least module; the bars of every other label on whole dots, of
//! whole-dot modules no narrower than the least, narrowed only as far as the column needs, light
//! at both sides.
void checkLabels(Document& document, const QStringList& codes, Symbology symbology, int columns, const DeviceDots& dots,
                 PrintedPage& found)
{
    QCOMPARE(document.pageCount(), 1);
    const QList<PrintedLabel> printed = printedLabels(document, 0);
    QCOMPARE(printed.size(), codes.size());

    const double dot = 25.4 / dots.dotsPerInch;
    const double column = 190.0 / columns;
    const double leastWidth = std::max(vem::barcodes::labelMinimumModuleWidth, dots.leastModule);
    const int least = std::max(vem::barcodes::labelMinimumModuleDots, int(std::ceil(leastWidth / dot - 1e-6)));
    const int designed = std::max(least, int(std::lround(vem::barcodes::labelModuleWidth / dot)));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        const PrintedLabel& label = printed[i];
        // Eleven 25 mm labels down a column.
        const QRectF cell(10 + column * double(i / 11), 10 + 25 * double(i % 11), column, 25);
        QVERIFY2(cell.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(label.textRect),
                 qPrintable(QStringLiteral("%1: text [%2 %3 %4 %5] off its label")
                                .arg(code)
                                .arg(label.textRect.left())
                                .arg(label.textRect.top())
                                .arg(label.textRect.right())
                                .arg(label.textRect.bottom())));
        const vem::labels::BarcodeSpec spec{symbology, code, true, false, 50, dots.rasterisedElsewhere};
        const vem::labels::BarcodeDrawing drawing = vem::labels::renderBarcode(spec);
        const bool drawable = vem::labels::drawnAsStored(symbology, code, drawing);
        const double span = column / dot; // the column in dots
        const double modules = drawing.size.width() + 2 * vem::labels::quietZoneModules;
        if (!label.bars) {
            QVERIFY2(!drawable || modules * least > span - 2,
                     qPrintable(QStringLiteral("%1: %2 modules would fit %3 dots").arg(code).arg(modules).arg(span)));
            if (label.text.isEmpty())
                found.notPrintable << code;
            else
                (drawable ? found.tooNarrow : found.notDrawable) << code;
            continue;
        }
        QVERIFY2(drawable, qPrintable(code));
        found.barcoded << code;
        const QRectF extent = label.barsExtent();
        QRectF drawn; // the bars in modules (a drawing may end in light)
        for (const QRectF& bar : drawing.bars)
            drawn |= bar;
        const double moduleDots = extent.width() / dot / drawn.width();
        QVERIFY2(std::abs(moduleDots - std::round(moduleDots)) < 1e-6 && moduleDots >= least - 1e-6,
                 qPrintable(QStringLiteral("%1: a module of %2 dots").arg(code).arg(moduleDots)));
        for (const QRectF& bar : *label.bars)
            QVERIFY2(wholeDots(bar.left(), dot) && wholeDots(bar.right(), dot),
                     qPrintable(QStringLiteral("%1: a bar from %2 to %3 dots").arg(code).arg(bar.left() / dot).arg(bar.right() / dot)));
        QVERIFY2(std::lround(moduleDots) == designed || modules * (moduleDots + 1) > span - 2,
                 qPrintable(QStringLiteral("%1: %2 dots a module in %3").arg(code).arg(moduleDots).arg(span)));
        const double light = vem::labels::quietZoneModules * moduleDots * dot;
        QVERIFY2(extent.left() - cell.left() >= light - 1e-6 && cell.right() - extent.right() >= light - 1e-6,
                 qPrintable(QStringLiteral("%1: %2 mm and %3 mm of light, %4 mm needed")
                                .arg(code)
                                .arg(extent.left() - cell.left())
                                .arg(cell.right() - extent.right())
                                .arg(light)));
    }
}

//! The warnings count and name every label printed without bars, by kind.
void checkWarned(const QStringList& texts, const PrintedPage& found)
{
    const Warned undrawn = warnedIn(texts, QStringLiteral("%1 db kód nem rajzolható").arg(found.notDrawable.size()));
    const Warned narrow = warnedIn(texts, QStringLiteral("Az etikett oszlopa túl keskeny: %1 db kód vonalkódja").arg(found.tooNarrow.size()));
    const Warned blank = warnedIn(texts, QStringLiteral("Az etikett oszlopa túl keskeny: %1 db kód szövegként sem").arg(found.notPrintable.size()));
    QCOMPARE(undrawn.count, int(found.notDrawable.size()));
    QCOMPARE(undrawn.list, found.notDrawable.isEmpty() ? QString() : TForm129::textOnlyList(found.notDrawable));
    QCOMPARE(narrow.count, int(found.tooNarrow.size()));
    QCOMPARE(narrow.list, found.tooNarrow.isEmpty() ? QString() : TForm129::textOnlyList(found.tooNarrow));
    QCOMPARE(blank.count, int(found.notPrintable.size()));
    QCOMPARE(blank.list, found.notPrintable.isEmpty() ? QString() : TForm129::textOnlyList(found.notPrintable));
}

//! The page as pixels at `dpi` (`png`, from the page's top left corner) holds nothing above the
//! labels' barcodes nor under the last row, and reads as exactly the labels of `document` that
//! have bars.
void checkReading(Document& document, const QString& png, int dpi, Symbology symbology, const QString& zbarType,
                  const QStringList& barcoded)
{
    QVERIFY(!png.isEmpty());
    const QImage page(png);
    QVERIFY(!page.isNull());
    const double px = dpi / 25.4;
    // Above each label's barcode (3 mm from its top) and under the last row nothing prints:
    // a text run past its label would show there.
    for (int row = 0; row < 11; ++row)
        QVERIFY2(blank(page, px, 10 + 25 * row + 0.1, 10 + 25 * row + 2.9), qPrintable(QStringLiteral("ink above row %1").arg(row + 1)));
    QVERIFY2(blank(page, px, 285.1, 297), "ink under the last row");

    QStringList read;
    if (zbarType.isEmpty()) {
        for (const PrintedLabel& label : printedLabels(document, 0)) {
            if (!label.bars)
                continue;
            const QRectF extent = label.barsExtent();
            read << matrix2of5Read(page.copy(QRect(qRound(extent.left() * px) - 2, qRound(extent.top() * px),
                                                   qRound(extent.width() * px) + 4, qRound(extent.height() * px))));
        }
        QCOMPARE(sorted(read), sorted(barcoded));
        return;
    }
    for (const Decoded& d : zbarRead(png)) {
        QCOMPARE(d.type, zbarType);
        // GS1-128 says so by its modifier; plain Code 128 does not.
        QVERIFY2(d.modifiers.contains(QStringLiteral("GS1")) == (symbology == Symbology::Gs1_128), qPrintable(d.xml));
        read << d.data;
    }
    QCOMPARE(sorted(read), readAs(symbology, barcoded));
}

//! One word pdftotext reads on a page, its box in mm from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

//! The words of the first page of `pdf`, as pdftotext boxes them (from the glyphs' advances).
QList<PdfWord> pdfWords(const QString& pdf, const QTemporaryDir& dir)
{
    const QString html = dir.filePath(QStringLiteral("words.html"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, html});
    p.waitForFinished(60000);
    QFile file(html);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72.0;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words << PdfWord{text, QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                                      QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))};
    }
    return words;
}

//! Fifteen-character codes a kind is given: product codes of digits, of capitals, of both
//! letter cases, one label for each of two columns' rows less one, and one of the widest letter.
QStringList fifteenCharacterCodes(int columns, Symbology symbology)
{
    QStringList codes;
    for (int i = 0; i < 2 * columns; ++i) {
        switch (symbology) {
        case Symbology::Codabar:
        case Symbology::Interleaved2of5:
        case Symbology::Matrix2of5: codes << QStringLiteral("599%1").arg(123456789012LL + 1010101LL * i, 12, 10, QLatin1Char('0')); break;
        case Symbology::Gs1_128: codes << QStringLiteral("m%1x%2-Din933-a2").arg(i % 10).arg(40 + i); break;
        default: codes << QStringLiteral("M%1X%2-DIN933-A2").arg(i % 10).arg(40 + i); break;
        }
    }
    codes.insert(3, QStringLiteral("W").repeated(15));
    return codes;
}

//! The labels of `codes` on A4 in `columns` columns of `symbology` (25 mm labels, 10 mm margins)
//! through the label print, saved from its preview as `pdf`: the document as the file has it
//! (its pages made again from its snapshot); null when the print or the file failed.
std::shared_ptr<Document> savedFromPreview(TForm129& holder, const QStringList& codes, int columns, Symbology symbology,
                                           const QString& pdf)
{
    ModalScript modal;
    std::shared_ptr<Document> saved;
    modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
        auto* preview = qobject_cast<PreviewWindow*>(d);
        if (preview->saveAsPdf(pdf)) {
            saved = std::make_shared<Document>(holder.frxReport1());
            saved->setDeviceDots(*preview->document().deviceDots());
        }
        d->reject();
    });
    const vem::barcodes::LabelSheetSetup setup{QStringLiteral("297"), QStringLiteral("210"), QStringLiteral("10"),
                                               QStringLiteral("10"),  QStringLiteral("10"),  QStringLiteral("10"),
                                               QString::number(columns), QStringLiteral("25"),
                                               vem::labels::symbologyName(symbology)};
    QString why;
    if (!holder.PrintLabelSheet(setup, rowsOf(codeRows(codes)), nullptr) || !modal.verify(&why)) {
        qWarning("%s", qPrintable(why));
        return nullptr;
    }
    return saved;
}

//! The page as far as the labels of `codes` reach across it.
QRectF usedPart(int columns, qsizetype codes)
{
    return QRectF(0, 0, std::min(210.0, 10 + 190.0 / columns * double((codes + 10) / 11) + 1), 297);
}

//! While alive, every message box is answered OK and its text kept.
class Warnings {
public:
    Warnings() : m_previous(vem::ui::Messages::presenter())
    {
        vem::ui::Messages::setPresenter([this](const vem::ui::Message& m) {
            texts << m.text;
            return vem::ui::Answer::Ok;
        });
    }
    ~Warnings() { vem::ui::Messages::setPresenter(m_previous); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    QStringList texts;

private:
    vem::ui::Messages::Presenter m_previous;
};

} // namespace

class LabelPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg is missing: scripts/setup.sh installs zbar-tools");
        failOnUnscriptedDialogs();
        QImageReader::setAllocationLimit(512); // a page at 600 dpi
        // The preview prints on no printer's queue here: it shows the PDF file's dots.
        sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    }

    // The label print's own PDF file, saved from its preview, rasterised as a reader of the file
    // would: the bars on whole dots of 300 dpi with modules no narrower than two dots at 203
    // dpi, and the labels that need narrower ones printed as text, counted by the warning.
    void pdfPages_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("columns");
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("zbarType");
        for (int dpi : {203, 300, 600})
            for (int columns : {3, 5, 9})
                for (const Kind& k : kinds)
                    QTest::addRow("PDF at %d dpi, %d columns, %s", dpi, columns, k.name)
                        << dpi << columns << k.symbology << QString::fromLatin1(k.zbar);
    }
    void pdfPages()
    {
        QFETCH(int, dpi);
        QFETCH(int, columns);
        QFETCH(Symbology, symbology);
        QFETCH(QString, zbarType);
        const QStringList codes = pageCodes(columns, symbology);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        TForm129 holder;
        Warnings warnings;
        const std::shared_ptr<Document> saved = savedFromPreview(holder, codes, columns, symbology, pdf);
        QVERIFY(saved);
        QCOMPARE(*saved->deviceDots(), pdfDots());
        PrintedPage found;
        checkLabels(*saved, codes, symbology, columns, pdfDots(), found);
        if (QTest::currentTestFailed())
            return;
        // Every label without bars is counted and named by its warning; one box at most, before
        // the preview (the file's dots are those the preview showed).
        checkWarned(warnings.texts, found);
        QCOMPARE(warnings.texts.size(), int(!found.notDrawable.isEmpty() || !found.tooNarrow.isEmpty() || !found.notPrintable.isEmpty()));
        if (found.barcoded.isEmpty())
            return; // nothing to read; where the texts print is seen above
        checkReading(*saved, rasterizedPdf(pdf, dir, dpi, usedPart(columns, codes.size())), dpi, symbology, zbarType,
                     found.barcoded);
    }

    // Fifteen-character codes of every kind in eight and nine columns, where they print as their
    // text: in the PDF saved from the preview each text, as pdftotext reads it, lies inside its
    // label (in a smaller type) and reads as its code alone, and no ink stands in the gutters
    // between the labels at 300 dpi; a code wider than its label even in the least type leaves its
    // label blank and is named in the warning as not printable on that sheet.
    void textInsideLabels_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<Symbology>("symbology");
        for (int columns : {8, 9})
            for (const Kind& k : kinds)
                QTest::addRow("%d columns, %s", columns, k.name) << columns << k.symbology;
    }
    void textInsideLabels()
    {
        QFETCH(int, columns);
        QFETCH(Symbology, symbology);
        const QStringList codes = fifteenCharacterCodes(columns, symbology);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        TForm129 holder;
        Warnings warnings;
        const std::shared_ptr<Document> saved = savedFromPreview(holder, codes, columns, symbology, pdf);
        QVERIFY(saved);
        PrintedPage found;
        checkLabels(*saved, codes, symbology, columns, pdfDots(), found);
        if (QTest::currentTestFailed())
            return;
        // Each word in the label whose middle it stands in, reading as that label's code.
        const double column = 190.0 / columns;
        QStringList read;
        for (const PdfWord& word : pdfWords(pdf, dir)) {
            const int col = int((word.box.center().x() - 10) / column);
            const int row = int((word.box.center().y() - 10) / 25);
            const QRectF cell(10 + column * col, 10 + 25 * row, column, 25);
            const QString where = QStringLiteral("\"%1\" at %2 to %3 mm in a label from %4 to %5 mm")
                                      .arg(word.text)
                                      .arg(word.box.left())
                                      .arg(word.box.right())
                                      .arg(cell.left())
                                      .arg(cell.right());
            QVERIFY2(cell.adjusted(-0.01, -0.01, 0.01, 0.01).contains(word.box), qPrintable(where));
            const qsizetype label = qsizetype(col) * 11 + row;
            QVERIFY2(label < codes.size() && word.text == codes[label], qPrintable(where));
            read << word.text;
        }
        QStringList printed = codes;
        printed.removeAll(codes[3]);
        QCOMPARE(sorted(read), sorted(printed)); // pdftotext reads across the rows
        checkWarned(warnings.texts, found);
        QCOMPARE(warnings.texts.size(), 1);
        QCOMPARE(found.notPrintable, QStringList{codes[3]});
        QCOMPARE(found.barcoded, QStringList()); // fifteen characters need a wider label

        const QString png = rasterizedPdf(pdf, dir, 300);
        QVERIFY(!png.isEmpty());
        const QImage page(png);
        const double px = 300 / 25.4;
        for (int gutter = 0; gutter <= 2; ++gutter) {
            const double x = 10 + column * gutter;
            QPoint ink(-1, -1);
            for (int y = int(10 * px); y < int(285 * px) && ink.x() < 0; ++y)
                for (int dx = int(std::floor((x - 0.5) * px)); dx <= int(std::ceil((x + 0.5) * px)); ++dx)
                    if (qGray(page.pixel(dx, y)) < 128)
                        ink = QPoint(dx, y);
            QVERIFY2(ink.x() < 0, qPrintable(QStringLiteral("ink at %1 mm, %2 mm down").arg(ink.x() / px).arg(ink.y() / px)));
        }
    }

    // The pages on a printer's own dots, as its driver puts them on paper: every module whole
    // dots of the printer, standing on its dots, down to two dots where the column needs it.
    void printerPages_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("columns");
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("zbarType");
        for (int dpi : {203, 300})
            for (int columns : {3, 5, 9})
                for (const Kind& k : kinds)
                    QTest::addRow("printer at %d dpi, %d columns, %s", dpi, columns, k.name)
                        << dpi << columns << k.symbology << QString::fromLatin1(k.zbar);
    }
    void printerPages()
    {
        QFETCH(int, dpi);
        QFETCH(int, columns);
        QFETCH(Symbology, symbology);
        QFETCH(QString, zbarType);
        const QStringList codes = pageCodes(columns, symbology);
        TForm129 holder;
        auto doc = labels(holder, sheetOf(210, 297, 10, columns, 25, symbology), codes, printerDots(dpi));
        PrintedPage found;
        checkLabels(*doc, codes, symbology, columns, printerDots(dpi), found);
        if (QTest::currentTestFailed())
            return;
        // The labels printed as text are exactly those the two warnings name.
        const TForm129::TextOnlyCodes textOnly = holder.textOnlyCodes(rowsOf(codeRows(codes)));
        QCOMPARE(textOnly.notDrawable, found.notDrawable);
        QCOMPARE(textOnly.tooNarrow, found.tooNarrow);
        QCOMPARE(textOnly.notPrintable, found.notPrintable);
        if (found.barcoded.isEmpty())
            return;
        // The printer's raster: the page drawn on its dots.
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("page.png"));
        const QRectF used = usedPart(columns, codes.size());
        const double px = dpi / 25.4;
        QVERIFY(renderPage(*doc, 0, dpi)
                    .copy(QRect(0, 0, qRound(used.width() * px), qRound(used.height() * px)))
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(png));
        checkReading(*doc, png, dpi, symbology, zbarType, found.barcoded);
    }
};

QTEST_MAIN(LabelPagesTest)
#include "label_pages_test.moc"
