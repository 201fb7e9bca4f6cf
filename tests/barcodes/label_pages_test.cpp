// Whole label pages as they print, read back by a barcode reader: A4 through its PDF at 300 dpi
// and at a 203-dpi label printer's dots, in 3, 5 and 9 columns of every symbology.
#include "barcodes/label_sheet.h"
#include "platform/labels/barcode.h"
#include "tests/barcodes/printed_labels.h"

#include <QImage>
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

} // namespace

class LabelPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg is missing: scripts/setup.sh installs zbar-tools");
    }

    // Ten-digit series codes and thirteen-character product codes, two columns of each kind.
    // Every label drawn as bars reads on the page itself, its modules whole dots of the printer
    // standing on its dots, its bars kept apart from the neighbours' by their quiet zones; the
    // labels printed as text are exactly those the two warnings name: the codes the symbology
    // cannot draw as stored, and those too wide for the column at the least module. Every code's
    // text stays on its label.
    void wholePages_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("columns");
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("zbarType"); // empty: read by its bar widths
        const struct {
            Symbology symbology;
            const char* name;
            const char* zbar;
        } kinds[] = {{Symbology::Codabar, "Codabar", "Codabar"},    {Symbology::Code128A, "Code 128", "CODE-128"},
                     {Symbology::Code39, "Code 39", "CODE-39"},     {Symbology::Gs1_128, "EAN 128", "CODE-128"},
                     {Symbology::Interleaved2of5, "I 2 of 5", "I2/5"}, {Symbology::Matrix2of5, "Code 2 of 5", ""}};
        for (int dpi : {300, 203})
            for (int columns : {3, 5, 9})
                for (const auto& k : kinds)
                    QTest::addRow("%d dpi, %d columns, %s", dpi, columns, k.name)
                        << dpi << columns << k.symbology << QString::fromLatin1(k.zbar);
    }
    void wholePages()
    {
        QFETCH(int, dpi);
        QFETCH(int, columns);
        QFETCH(Symbology, symbology);
        QFETCH(QString, zbarType);
        const bool digitsOnly = symbology == Symbology::Codabar || symbology == Symbology::Interleaved2of5
                                || symbology == Symbology::Matrix2of5;
        QStringList codes = seriesCodes(2 * columns, 51);
        for (int i = 0; i < 2 * columns; ++i)
            codes << (digitsOnly ? QStringLiteral("599%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0'))
                                 : QStringLiteral("AB-%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0')));

        TForm129 holder;
        auto doc = labels(holder, sheetOf(210, 297, 10, columns, 25, symbology), codes, dpi);
        QCOMPARE(doc->pageCount(), 1);
        const QList<PrintedLabel> printed = printedLabels(*doc, 0);
        QCOMPARE(printed.size(), codes.size());
        const TForm129::TextOnlyCodes textOnly = holder.textOnlyCodes(rowsOf(codeRows(codes)));

        const double dot = 25.4 / dpi;
        const double column = 190.0 / columns;
        const int least = std::max(vem::barcodes::labelMinimumModuleDots,
                                   int(std::ceil(vem::barcodes::labelMinimumModuleWidth / dot - 1e-6)));
        const int designed = int(std::lround(vem::barcodes::labelModuleWidth / dot));
        QStringList notDrawable, asText, barcoded;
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
            const vem::labels::BarcodeSpec spec{symbology, code, true, false, 50};
            const vem::labels::BarcodeDrawing drawing = vem::labels::renderBarcode(spec);
            if (!vem::labels::drawnAsStored(symbology, code, drawing))
                notDrawable << code;
            const double span = column / dot; // the column in dots
            const double modules = drawing.size.width() + 2 * vem::labels::quietZoneModules;
            if (!label.bars) {
                asText << code;
                // Too wide even at the least module: its bars and zones need more than the
                // column's whole dots.
                QVERIFY2(notDrawable.contains(code) || modules * least > span - 2,
                         qPrintable(QStringLiteral("%1: %2 modules would fit %3 dots").arg(code).arg(modules).arg(span)));
                continue;
            }
            barcoded << code;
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
            // Narrowed from the designed module only as far as the column needs.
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
        QCOMPARE(textOnly.notDrawable, notDrawable);
        QCOMPARE(sorted(asText), sorted(textOnly.notDrawable + textOnly.tooNarrow));
        if (barcoded.isEmpty())
            return; // nothing to read; where the texts print is seen above

        // The page as far as the labels reach across it.
        const int used = int((codes.size() + 10) / 11);
        QTemporaryDir dir;
        const QString png = rasterizedFirstPage(*doc, dir, dpi, QStringLiteral("page-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())),
                                                QRectF(0, 0, std::min(210.0, 10 + column * used + 1), 297));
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
            for (const PrintedLabel& label : printed) {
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
};

QTEST_MAIN(LabelPagesTest)
#include "label_pages_test.moc"
