// Tests of the barcode drawings: the symbology names, libzint's symbologies, our Code 128 encoder
// (against values worked out by hand and against libzint), and painting into an image.
#include "platform/labels/barcode.h"
#include "platform/labels/barcode_paint.h"
#include "platform/labels/code128.h"
#include "platform/labels/symbology.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <zint.h>

#include <memory>

using namespace vem::labels;

Q_DECLARE_METATYPE(vem::labels::Symbology)

namespace {

// The modules of a drawing, '1' where a bar covers the middle of the module.
QString modulesOf(const BarcodeDrawing& drawing)
{
    QString modules;
    for (int m = 0; m < qRound(drawing.size.width()); ++m) {
        bool dark = false;
        for (const QRectF& bar : drawing.bars)
            dark = dark || (bar.left() < m + 0.5 && m + 0.5 < bar.right());
        modules += dark ? QLatin1Char('1') : QLatin1Char('0');
    }
    return modules;
}

// libzint's own modules for `data`, read from its vector output at one unit per module.
QString zintModules(int symbology, const QByteArray& data, int inputMode = DATA_MODE)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                    &ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    symbol->scale = 0.5f;
    symbol->show_hrt = 0;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        int(data.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        return QStringLiteral("zint error: ") + QString::fromUtf8(symbol->errtxt);
    BarcodeDrawing drawing;
    drawing.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        drawing.bars << QRectF(r->x, r->y, r->width, r->height);
    return modulesOf(drawing);
}

QString trimmedRight(QString modules)
{
    while (modules.endsWith(QLatin1Char('0')))
        modules.chop(1);
    return modules;
}

BarcodeDrawing render(Symbology s, const QString& data, bool check = false)
{
    BarcodeSpec spec;
    spec.symbology = s;
    spec.data = data;
    spec.addCheckDigit = check;
    return renderBarcode(spec);
}

} // namespace

class BarcodeTest : public QObject {
    Q_OBJECT

private slots:
    void symbologyNamesAreTheComboTexts()
    {
        QCOMPARE(symbologyNames(), QStringList({"Codabar", "Code 128", "Code 2 of 5", "Code 39",
                                                "EAN 128", "Interleaved 2 of 5"}));
        for (Symbology s : allSymbologies())
            QCOMPARE(symbologyFromName(symbologyName(s)), std::optional<Symbology>(s));
        for (const char* wrong : {"codabar", "Code 128 ", " Code 39", "Code  39", "EAN-128",
                                  "Code 128 A", ""})
            QVERIFY2(!symbologyFromName(QString::fromUtf8(wrong)), wrong);
    }

    // Bar counts and widths (in modules) worked out from each symbology's structure:
    // Codabar: start and stop A (4 bars, 4 narrow and 3 wide elements of 3 modules) and digits
    //   (4 bars, 5 narrow and 2 wide), each with a 1-module gap: 12 * 4 bars, 14 + 10 * 12 + 14.
    // Code 128: 11 modules and 3 bars a symbol, Stop 13 modules and 4 bars.
    // 2 of 5 matrix: start 3 bars in 9 modules, digits 3 bars in 10 modules (wide = 3, with the
    //   gap), stop 3 bars in 8 modules: 3 + 30 + 3 bars, 9 + 100 + 8 modules.
    // Code 39: 5 bars and 12 modules a character (3 wide of 2) and a 1-module gap: *1234567890*.
    // Interleaved 2 of 5: start 4 modules (2 bars), a digit pair 18 modules (5 bars), stop 5
    //   modules (2 bars); an odd count of digits gets a leading zero.
    void rendersEverySymbology_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("width");
        QTest::newRow("Codabar") << Symbology::Codabar << "1234567890" << "1234567890" << 48 << 148;
        QTest::newRow("Code 128 A") << Symbology::Code128A << "1234567890" << "1234567890" << 40
                                    << 145;
        QTest::newRow("2 of 5 matrix") << Symbology::Matrix2of5 << "1234567890" << "1234567890"
                                       << 36 << 117;
        QTest::newRow("Code 39") << Symbology::Code39 << "1234567890" << "1234567890" << 60 << 155;
        QTest::newRow("GS1-128") << Symbology::Gs1_128 << "1234567890" << "1234567890" << 43
                                 << 156;
        QTest::newRow("Interleaved 2 of 5") << Symbology::Interleaved2of5 << "1234567890"
                                            << "1234567890" << 29 << 99;
        QTest::newRow("Interleaved 2 of 5, odd") << Symbology::Interleaved2of5 << "123456789"
                                                 << "0123456789" << 29 << 99;
        QTest::newRow("Code 128 A, control") << Symbology::Code128A << QStringLiteral("A\x01")
                                             << "A " << 16 << 57;
        QTest::newRow("GS1-128, lower case") << Symbology::Gs1_128 << "ab" << "ab" << 19 << 68;
    }

    void rendersEverySymbology()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        QFETCH(QString, text);
        QFETCH(int, bars);
        QFETCH(int, width);
        const BarcodeDrawing d = render(symbology, data);
        QVERIFY2(d.ok(), qPrintable(d.error));
        QCOMPARE(d.bars.size(), bars);
        QCOMPARE(d.size.width(), double(width));
        QCOMPARE(d.texts.size(), 1);
        QCOMPARE(d.texts.first().text, text);
        QVERIFY(d.texts.first().fontHeight > 0);
        // Whole modules, one run of dark modules per bar, starting with a bar.
        for (const QRectF& bar : d.bars)
            QVERIFY(bar.left() == qRound(bar.left()) && bar.width() == qRound(bar.width()));
        const QString modules = modulesOf(d);
        QVERIFY(modules.startsWith(QLatin1Char('1')));
        QCOMPARE(modules.split(QLatin1Char('0'), Qt::SkipEmptyParts).size(), bars);
    }

    void invalidDataGivesTheEncodersError_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::newRow("Codabar, letter") << Symbology::Codabar << "12X4";
        QTest::newRow("Codabar, own start char") << Symbology::Codabar << "A1234567890A";
        QTest::newRow("Code 128 A, lower case") << Symbology::Code128A << "abc";
        QTest::newRow("Code 128 A, accented") << Symbology::Code128A << QStringLiteral("ŐR");
        QTest::newRow("2 of 5 matrix, letters") << Symbology::Matrix2of5 << "12AB";
        QTest::newRow("Code 39, hash") << Symbology::Code39 << "12#4";
        QTest::newRow("GS1-128, control") << Symbology::Gs1_128 << QStringLiteral("1\x01");
        QTest::newRow("GS1-128, accented") << Symbology::Gs1_128 << QStringLiteral("ő");
        QTest::newRow("Interleaved 2 of 5, dot") << Symbology::Interleaved2of5 << "12.4";
        for (Symbology s : allSymbologies())
            QTest::newRow(qPrintable(symbologyName(s) + ", empty")) << s << QString();
    }

    void invalidDataGivesTheEncodersError()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        const BarcodeDrawing d = render(symbology, data);
        QVERIFY(!d.ok());
        QVERIFY(!d.error.isEmpty());
        QVERIFY(d.bars.isEmpty());
        QVERIFY(d.texts.isEmpty());
    }

    void code128ErrorNamesTheCharacter()
    {
        QString error;
        QVERIFY(code128AValues(QStringLiteral("AB c"), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("Invalid character at position 4 in data (code set A)"));
        QVERIFY(!gs1_128Values(QStringLiteral("12"), &error).isEmpty());
        QVERIFY(error.isEmpty());
    }

    // The values and modules worked out by hand. Check = (start + sum of value * position) % 103,
    // the first value after the start at position 1.
    //  "1234567890" in set A: 103 + 17*1 + 18*2 + ... + 25*9 + 16*10 = 103 + 1165 = 1268 -> 32.
    //  "A\x01" in set A: 103 + 33*1 + 65*2 = 266 -> 60.
    //  GS1 "1234567890": 104 + 102*1 + (1165 + 205) = 1576 -> 31.
    //  GS1 "ab": 104 + 102*1 + 65*2 + 66*3 = 534 -> 19.
    void code128ValuesAndModules_data()
    {
        QTest::addColumn<bool>("gs1");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("set A digits")
            << false << "1234567890"
            << QList<int>{103, 17, 18, 19, 20, 21, 22, 23, 24, 25, 16, 32, 106}
            << QStringList{"11010000100", "10011100110", "11001110010", "11001011100",
                           "11001001110", "11011100100", "11001110100", "11101101110",
                           "11101001100", "11100101100", "10011101100", "11000110110",
                           "1100011101011"};
        QTest::newRow("set A control character")
            << false << QStringLiteral("A\x01") << QList<int>{103, 33, 65, 60, 106}
            << QStringList{"11010000100", "10100011000", "10010110000", "11101111010",
                           "1100011101011"};
        QTest::newRow("GS1 digits")
            << true << "1234567890"
            << QList<int>{104, 102, 17, 18, 19, 20, 21, 22, 23, 24, 25, 16, 31, 106}
            << QStringList{"11010010000", "11110101110", "10011100110", "11001110010",
                           "11001011100", "11001001110", "11011100100", "11001110100",
                           "11101101110", "11101001100", "11100101100", "10011101100",
                           "11011000110", "1100011101011"};
        QTest::newRow("GS1 lower case")
            << true << "ab" << QList<int>{104, 102, 65, 66, 19, 106}
            << QStringList{"11010010000", "11110101110", "10010110000", "10010000110",
                           "11001011100", "1100011101011"};
    }

    void code128ValuesAndModules()
    {
        QFETCH(bool, gs1);
        QFETCH(QString, data);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, patterns);
        const QList<int> got = gs1 ? gs1_128Values(data) : code128AValues(data);
        QCOMPARE(got, values);
        const QString modules = patterns.join(QString());
        QCOMPARE(code128Modules(got), modules);

        // The drawing has exactly these modules, and so has renderBarcode's.
        const BarcodeDrawing own = code128Drawing(modules, data, 50, true);
        QCOMPARE(modulesOf(own), modules);
        const BarcodeDrawing rendered = render(gs1 ? Symbology::Gs1_128 : Symbology::Code128A, data);
        QVERIFY2(rendered.ok(), qPrintable(rendered.error));
        QCOMPARE(modulesOf(rendered), modules);
        QCOMPARE(rendered.size.width(), double(modules.size()));
    }

    // libzint's Code 128 in set B is an independent source of the symbol table: data of two
    // characters is chosen so that the check value runs through every value 0..102.
    void code128TableAgreesWithZint()
    {
        for (int check = 0; check <= 102; ++check) {
            QByteArray data;
            for (int v1 = 0; v1 < 95 && data.isEmpty(); ++v1) {
                for (int v2 = 0; v2 < 95 && data.isEmpty(); ++v2) {
                    if ((104 + v1 + 2 * v2) % 103 == check)
                        data = QByteArray(1, char(32 + v1)) + char(32 + v2);
                }
            }
            const QList<int> values =
                code128Values(Code128Set::B, QString::fromLatin1(data), false);
            QCOMPARE(values.at(3), check);
            QCOMPARE(code128Modules(values), zintModules(BARCODE_CODE128B, data));
        }
        // Start A, a control character and the check through libzint's own choice of set A.
        QCOMPARE(code128Modules(code128AValues(QStringLiteral("\x01" "A"))),
                 zintModules(BARCODE_CODE128, "\x01" "A"));
        // FNC1 follows Start C in libzint's GS1-128.
        QCOMPARE(code128Pattern(code128::Fnc1),
                 zintModules(BARCODE_GS1_128, "[90]12", GS1_MODE).mid(11, 11));
        QVERIFY(code128Pattern(-1).isEmpty());
        QVERIFY(code128Pattern(107).isEmpty());
    }

    void codabarIsWrappedInStartAndStopA()
    {
        const BarcodeDrawing d = render(Symbology::Codabar, QStringLiteral("1234567890"));
        QVERIFY2(d.ok(), qPrintable(d.error));
        QCOMPARE(d.texts.first().text, QStringLiteral("1234567890"));
        // libzint's elements, its wide ones (two modules) drawn three modules wide.
        const QString modules = modulesOf(d);
        const QString zint = zintModules(BARCODE_CODABAR, "A1234567890A");
        QString widened;
        for (qsizetype i = 0, end = 0; i < zint.size(); i = end) {
            for (end = i; end < zint.size() && zint[end] == zint[i];)
                ++end;
            widened += QString(end - i == 2 ? 3 : end - i, zint[i]);
        }
        QCOMPARE(modules, widened);
        // A: narrow bar, narrow space, wide bar, wide space, narrow bar, wide space, narrow bar.
        const QString a = QStringLiteral("1011100010001");
        QVERIFY(modules.startsWith(a));
        QVERIFY(trimmedRight(modules).endsWith(a));
    }

    // With the check character asked for, it is computed and printed:
    // Codabar: (16 + 45 + 16) % 16 = 13 -> 16 - 13 = 3; Code 39: 45 % 43 = 2;
    // 2 of 5: weights 3 and 1 from the right, 85 -> 5 and 95 -> 5 (no leading zero any more).
    void checkDigitOnlyWhenAsked_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("withCheck");
        QTest::newRow("Codabar") << Symbology::Codabar << "1234567890" << "12345678903";
        QTest::newRow("Code 39") << Symbology::Code39 << "1234567890" << "12345678902";
        QTest::newRow("2 of 5 matrix") << Symbology::Matrix2of5 << "1234567890" << "12345678905";
        QTest::newRow("Interleaved 2 of 5") << Symbology::Interleaved2of5 << "123456789"
                                            << "1234567895";
        QTest::newRow("Code 128 A") << Symbology::Code128A << "1234567890" << "1234567890";
        QTest::newRow("GS1-128") << Symbology::Gs1_128 << "1234567890" << "1234567890";
    }

    void checkDigitOnlyWhenAsked()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        QFETCH(QString, withCheck);
        const BarcodeDrawing plain = render(symbology, data);
        const BarcodeDrawing checked = render(symbology, data, true);
        QVERIFY(plain.ok() && checked.ok());
        QCOMPARE(checked.texts.first().text, withCheck);
        QCOMPARE(modulesOf(checked) == modulesOf(plain), withCheck == data);
    }

    void barHeightAndText()
    {
        for (Symbology s : allSymbologies()) {
            BarcodeSpec spec;
            spec.symbology = s;
            spec.data = QStringLiteral("1234567890");
            spec.barHeight = 30;
            for (bool showText : {true, false}) {
                spec.showText = showText;
                const BarcodeDrawing d = renderBarcode(spec);
                const QByteArray what = (symbologyName(s) + (showText ? " with" : " without"))
                                            .toUtf8();
                QVERIFY2(d.ok(), what);
                for (const QRectF& bar : d.bars)
                    QVERIFY2(bar.top() == 0 && bar.bottom() == 30, what);
                if (!showText) {
                    QVERIFY2(d.texts.isEmpty(), what);
                    QVERIFY2(d.size.height() == 30, what);
                    continue;
                }
                QVERIFY2(d.texts.size() == 1, what);
                const QRectF box = d.texts.first().box;
                QVERIFY2(box.top() > 30 && qFuzzyCompare(box.bottom(), d.size.height()), what);
                QVERIFY2(box.left() == 0 && box.width() == d.size.width(), what);
            }
        }
    }

    // Our Code 128 lays its text out as libzint lays out its own symbologies'.
    void code128TextLayoutMatchesZint()
    {
        for (double height : {50.0, 20.0}) {
            BarcodeSpec spec;
            spec.data = QStringLiteral("12");
            spec.barHeight = height;
            spec.symbology = Symbology::Code39;
            const BarcodeDrawing zint = renderBarcode(spec);
            spec.symbology = Symbology::Code128A;
            const BarcodeDrawing own = renderBarcode(spec);
            QVERIFY(zint.ok() && own.ok());
            QCOMPARE(own.texts.first().fontHeight, zint.texts.first().fontHeight);
            QCOMPARE(own.texts.first().box.top(), zint.texts.first().box.top());
            QCOMPARE(own.texts.first().box.bottom(), zint.texts.first().box.bottom());
            QCOMPARE(own.size.height(), zint.size.height());
        }
    }

    // Each symbology painted into an image: one dark run per bar across the bars, dark text
    // pixels under them. The images go to VEMSOR_BARCODE_PNG_DIR when it is set.
    void paintsIntoAnImage()
    {
        QTemporaryDir temp;
        QString dir = qEnvironmentVariable("VEMSOR_BARCODE_PNG_DIR");
        if (dir.isEmpty())
            dir = temp.path();
        QVERIFY(QDir().mkpath(dir));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);

        for (Symbology s : allSymbologies()) {
            const BarcodeDrawing d = render(s, QStringLiteral("1234567890"));
            QVERIFY(d.ok());
            QImage image(400, 120, QImage::Format_RGB32);
            image.setDotsPerMeterX(3780);  // 96 dpi
            image.setDotsPerMeterY(3780);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                paintBarcode(painter, d, QRectF(0, 0, 400, 120), font);
            }
            const QByteArray what = symbologyName(s).toUtf8();
            int runs = 0;
            bool dark = false;
            for (int x = 0; x < image.width(); ++x) {
                const bool now = qGray(image.pixel(x, 10)) < 128;
                runs += now && !dark;
                dark = now;
            }
            QVERIFY2(runs == d.bars.size(), what);
            int textPixels = 0;
            for (int y = 105; y < 120; ++y) {
                for (int x = 0; x < image.width(); ++x)
                    textPixels += qGray(image.pixel(x, y)) < 128;
            }
            QVERIFY2(textPixels > 50, what);

            QString name = symbologyName(s).toLower();
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
            QVERIFY2(image.save(file), qPrintable(file));
            QCOMPARE(QImage(file).size(), image.size());
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BarcodeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "barcode_test.moc"
