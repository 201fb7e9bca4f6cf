// The outputs of a document: PDF files of several pages read back with pdftotext, the same pages
// on a QPrinter, page sizes of custom papers, and pictures of pages at any resolution.
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/text_metrics.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/report_golden.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::report;

namespace {

// Documents built with these options print the golden print time instead of the clock, so the
// footer's date and time are the same on every run and multiPagePdfReadsBack can look for them in
// the PDF text.
DocumentOptions fixedTime()
{
    DocumentOptions o;
    o.printTime = vem::test::goldenPrintTime();
    return o;
}

// Runs pdfinfo with its default encoding and returns whatever it wrote to standard output, with no
// error report: a failed run leaves little or nothing to search, and the callers' contains checks
// then fail.
QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

//! The darkened pixels' bounding box inside `area` (mm) of a picture at `dpi`, in mm.
QRectF inkIn(const QImage& image, const QRectF& area, double dpi)
{
    // Pixels per millimetre at 25.4 mm to the inch: about 3.78 at 96 dpi and 23.62 at 600 dpi.
    const double k = dpi / 25.4;
    // The area in pixels, widened outward to whole pixels by toAlignedRect and clipped to the
    // picture, so the scan never reads outside it.
    const QRect px = QRectF(area.topLeft() * k, area.bottomRight() * k).toAlignedRect().intersected(image.rect());
    // Sentinels: right stays -1 when no pixel in the area is dark.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    // Only pixels darker than mid grey count as ink, so the pale anti-aliased fringe of glyphs and
    // lines is left out of the box.
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // No dark pixel at all gives a null rectangle.
    if (right < 0)
        return {};
    // Back to mm. Adding 1 to right and bottom makes the box cover its last pixels whole, so a
    // single dark pixel at x = 10 at 25.4 dpi spans 10 to 11 mm.
    return QRectF(QPointF(left / k, top / k), QPointF((right + 1) / k, (bottom + 1) / k));
}

} // namespace

// Each slot builds its own document and writes into its own temporary directory, which is removed
// when the slot returns.
class ReportOutputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Twelve rows at five detail blocks a page make three pages: rows 1–5, 6–10 and 11–12.
    void multiPagePdfReadsBack()
    {
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(12)));
        Document document(layout, fixedTime());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QString error;
        QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        // With -layout, pdftotext keeps the page's columns, so texts standing side by side stay on
        // one line.
        const QString text = vem::test::pdfText(pdf, &error, true);
        QVERIFY2(!text.isEmpty(), qPrintable(error));
        // Pages end with form feeds; SkipEmptyParts drops the empty piece after the last one.
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            QVERIFY(pages[p].contains(QStringLiteral("Vemsori Mozgás Tételek")));
            // The page number runs into ". oldal" as it does on paper.
            QVERIFY2(pages[p].contains(QStringLiteral("%1. oldal").arg(p + 1)), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(QStringLiteral("2024.03.15 14:05")));
        }
        // Row 12's note stands only on the third page, together with row 11.
        QVERIFY(pages[2].contains(QStringLiteral("Egyéb ő ű 12")));
        QVERIFY(!pages[1].contains(QStringLiteral("Egyéb ő ű 12")));
        // pdfinfo's page size line names A4, the paper the layout set.
        QVERIFY(pdfInfo(pdf).contains(QStringLiteral("A4")));
    }

    // Printing to a PDF printer must lay pages out as writePdf does, so the two files' layout text
    // is compared whole.
    void printerGetsTheSamePages()
    {
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(12)));
        Document document(layout, fixedTime());
        QTemporaryDir dir;
        QString error;
        QVERIFY(writePdf(document, dir.filePath(QStringLiteral("writer.pdf")), &error));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printer.pdf")));
        QVERIFY(printDocument(document, printer));
        QCOMPARE(vem::test::pdfText(dir.filePath(QStringLiteral("printer.pdf")), &error, true),
                 vem::test::pdfText(dir.filePath(QStringLiteral("writer.pdf")), &error, true));

        // A page range chosen in the print dialog.
        printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
        // Only pages 2 and 3 are printed. Without -layout, pdftotext may put the page number and
        // ". oldal" on separate lines, so both forms are accepted.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(printDocument(document, printer));
        const QStringList pages = vem::test::pdfText(dir.filePath(QStringLiteral("range.pdf")), &error).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("2. oldal")) || pages[0].contains(QStringLiteral("2\n. oldal")));
        // The second printed page is page 3, the one with row 12.
        QVERIFY(pages[1].contains(QStringLiteral("Egyéb ő ű 12")));
    }

    void customPaperSizes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("points"); // Qt writes PDF page sizes in whole points
        // Points are mm × 72 / 25.4, rounded: 200 mm gives 566.9, so 567, and 280 mm gives 793.7,
        // so 794.
        QTest::newRow("label sheet") << 200.0 << 280.0 << int(QPageLayout::Portrait) << QStringLiteral("567 x 794 pts");
        QTest::newRow("narrow labels") << 100.0 << 30.0 << int(QPageLayout::Portrait) << QStringLiteral("283 x 85 pts");
        // Landscape swaps the sides: 297 mm becomes 842 pts wide and 210 mm becomes 595 pts high.
        QTest::newRow("A4 landscape") << 210.0 << 297.0 << int(QPageLayout::Landscape) << QStringLiteral("842 x 595 pts");
    }
    void customPaperSizes()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, orientation);
        QFETCH(QString, points);
        Layout layout(QStringLiteral("Sheet"));
        PageSetup page = PageSetup::custom(width, height);
        page.orientation = QPageLayout::Orientation(orientation);
        page.margins = {0, 0, 0, 0};
        layout.setPage(page);
        layout.addBand(BandKind::Detail, QStringLiteral("D"), 10).addLabel(QStringLiteral("L"), {1, 1, 0, 0}, QStringLiteral("címke"));
        Document document(layout);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(writePdf(document, pdf));
        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(points), qPrintable(info));
        QString error;
        // The text of the one label must still come through on a custom page.
        QVERIFY(vem::test::pdfText(pdf, &error).contains(QStringLiteral("címke")));
    }

    void picturesDoNotDependOnTheResolution()
    {
        // A right-aligned title and a left one: their ink stands where the capture says, in mm,
        // at a screen-like and at a printer-like resolution alike.
        Layout layout(QStringLiteral("Ink"));
        Band& band = layout.addBand(BandKind::Detail, QStringLiteral("D"), 40);
        band.addLabel(QStringLiteral("Left"), {10, 5, 80, 8}, QStringLiteral("HHHHH"), TextStyle::of(14, FontFlag::Bold));
        band.addLabel(QStringLiteral("Right"), {10, 20, 80, 8}, QStringLiteral("HHHHH"), TextStyle::of(14, FontFlag::Bold, Qt::AlignRight));
        band.addFrame(QStringLiteral("Box"), {100, 5, 50, 20}).setPen(0.5);
        Document document(layout);
        const QList<CapturedText> texts = captureTexts(document);
        const QRectF leftBox = findText(texts, u"Left")->rect;
        const QRectF rightBox = findText(texts, u"Right")->rect;
        // The ink of "HHHHH" is its advance less the side bearings of the letter H.
        const double textWidth = TextMetrics::of(TextStyle::of(14, FontFlag::Bold)).width(QStringLiteral("HHHHH"));
        // A 600 dpi picture serves as the reference ink box. Its width must lie less than 1 mm
        // under the advance width.
        const QRectF reference = inkIn(renderPage(document, 0, 600), leftBox, 600);
        QVERIFY2(reference.width() < textWidth && reference.width() > textWidth - 1.0, qPrintable(QString::number(reference.width())));
        for (double dpi : {72.0, 96.0, 300.0}) {
            const QImage image = renderPage(document, 0, dpi);
            // The picture is the page's width at that resolution: 210 mm at 96 dpi is 793.7, so
            // 794 pixels.
            QCOMPARE(image.width(), int(std::lround(210 * dpi / 25.4)));
            // One pixel in mm plus 0.05 mm of slack: about 0.40 mm at 72 dpi and 0.13 mm at 300
            // dpi.
            const double pixel = 25.4 / dpi + 0.05;
            const QRectF left = inkIn(image, leftBox, dpi);
            const QRectF right = inkIn(image, rightBox, dpi);
            const QString where = QStringLiteral("%1 dpi: %2 %3 %4").arg(dpi).arg(left.left()).arg(left.width()).arg(right.right());
            QVERIFY2(std::abs(left.left() - reference.left()) < pixel, qPrintable(where));
            QVERIFY2(std::abs(left.width() - reference.width()) < 2 * pixel, qPrintable(where));
            // The right-aligned ink must end as far inside its box's right edge as the left ink
            // starts inside its box's left edge.
            QVERIFY2(std::abs(right.right() - (rightBox.right() - (reference.left() - leftBox.left()))) < pixel, qPrintable(where));
            // The search area holds the frame's left and bottom edges. The expected 109.75 = 110 −
            // 0.25 and 35.25 = 35 + 0.25 reflect half of the 0.5 mm pen reaching outside the
            // outline.
            const QRectF frame = inkIn(image, QRectF(105, 5, 60, 35), dpi);
            QVERIFY2(std::abs(frame.left() - 109.75) < pixel && std::abs(frame.bottom() - 35.25) < pixel,
                     qPrintable(QStringLiteral("%1 dpi: %2 %3").arg(dpi).arg(frame.left()).arg(frame.bottom())));
        }
        // The document has one page, so asking for a second one gives a null image.
        QVERIFY(renderPage(document, 1, 96).isNull());
    }
};

QTEST_MAIN(ReportOutputTest)
#include "report_output_test.moc"
