// The label sheet: its checks as one table, its set-up seen through the text capture, and the
// printed labels read back from the PDF by a barcode reader, one label at a time.
#include "barcodes/label_sheet.h"
#include "platform/labels/barcode.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/memory_rows.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "tests/support/dialog_script.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

using namespace vem::report;
using namespace vem::test;
using vem::barcodes::LabelSheet;
using vem::barcodes::LabelSheetSetup;
using vem::barcodes::TForm129;
using vem::labels::Symbology;

Q_DECLARE_METATYPE(vem::labels::Symbology)
Q_DECLARE_METATYPE(vem::barcodes::LabelSheetSetup)

namespace {

const QString warning = QStringLiteral("Figyelem:");

LabelSheetSetup a4Setup(const QString& type = QStringLiteral("Codabar"))
{
    return {QStringLiteral("297"), QStringLiteral("210"), QStringLiteral("10"), QStringLiteral("10"),
            QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("25"), type};
}

LabelSheet sheetOf(int width, int length, int margin, int columns, int label, Symbology s)
{
    return LabelSheet{length, width, margin, margin, margin, margin, columns, label, s};
}

MemoryRows codeRows(const QStringList& codes)
{
    MemoryRows rows({QStringLiteral("MEGN"), QStringLiteral("VKOD")});
    for (const QString& code : codes)
        rows.add({QString(), code});
    return rows;
}

// Ten-digit codes as the series draws them.
QStringList seriesCodes(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<qint64> draw(0, 1410065406);
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << QStringLiteral("%1").arg(draw(generator), 10, 10, QLatin1Char('0'));
    return codes;
}

// The template set up for `sheet` over `codes`, as a document.
std::unique_ptr<Document> labels(TForm129& holder, const LabelSheet& sheet, const QStringList& codes)
{
    holder.setUp(sheet);
    holder.frxReport1().band(u"MasterData1")->setData(rowsOf(codeRows(codes)));
    return std::make_unique<Document>(holder.frxReport1());
}

QList<CapturedText> codeTexts(Document& document)
{
    QList<CapturedText> texts;
    for (const CapturedText& t : captureTexts(document))
        if (t.element == u"BarCode1")
            texts << t;
    return texts;
}

// The bars of each label of a page, in printing order.
QList<QRectF> barExtents(Document& document, int pageIndex)
{
    QList<QRectF> extents;
    for (const Primitive& p : document.page(pageIndex)->items) {
        if (const auto* bars = std::get_if<BarsItem>(&p)) {
            QRectF all;
            for (const QRectF& bar : bars->bars)
                all |= bar;
            extents << all;
        }
    }
    return extents;
}

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) < tolerance;
}

// ---- reading back ----

struct Decoded {
    QString type;
    QString data;
    QString modifiers;
    QString xml;
};

// What zbarimg reads in one picture of one label.
QList<Decoded> zbarRead(const QString& png)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--xml"), QStringLiteral("-Scodabar.enable"), png});
    p.waitForFinished(30000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QList<Decoded> found;
    static const QRegularExpression symbol(
        QStringLiteral("<symbol type='([^']*)'([^>]*)>.*?<data><!\\[CDATA\\[(.*?)\\]\\]></data>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = symbol.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        static const QRegularExpression modifiers(QStringLiteral("modifiers='([^']*)'"));
        found << Decoded{m.captured(1), m.captured(3), modifiers.match(m.captured(2)).captured(1), m.captured(0)};
    }
    return found;
}

// Matrix 2 of 5 by its bar widths: one row of the picture as runs of dark and light, in modules;
// the start (6 elements) and stop (5) left aside, each digit 3 bars and 2 spaces of which 2 are
// wide, and a narrow gap.
QString matrix2of5Read(const QImage& image)
{
    const int y = image.height() / 3;
    QList<int> runs;
    bool dark = false;
    int run = 0;
    bool started = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (!started) {
            if (!d)
                continue;
            started = true;
            dark = true;
        }
        if (d == dark) {
            ++run;
        } else {
            runs << run;
            run = 1;
            dark = d;
        }
    }
    if (dark)
        runs << run;
    if (runs.size() < 11)
        return QStringLiteral("no bars");
    const int narrow = *std::min_element(runs.begin(), runs.end());
    static const QStringList table = {QStringLiteral("NNWWN"), QStringLiteral("WNNNW"), QStringLiteral("NWNNW"),
                                      QStringLiteral("WWNNN"), QStringLiteral("NNWNW"), QStringLiteral("WNWNN"),
                                      QStringLiteral("NWWNN"), QStringLiteral("NNNWW"), QStringLiteral("WNNWN"),
                                      QStringLiteral("NWNWN")};
    QString digits;
    const int body = int(runs.size()) - 6 - 5;
    if (body % 6 != 0)
        return QStringLiteral("bad element count %1").arg(runs.size());
    for (int i = 6; i < 6 + body; i += 6) {
        QString pattern;
        for (int k = 0; k < 5; ++k)
            pattern += runs[i + k] >= 1.7 * narrow ? QLatin1Char('W') : QLatin1Char('N');
        const qsizetype digit = table.indexOf(pattern);
        digits += digit < 0 ? QStringLiteral("?") : QString::number(digit);
    }
    return digits;
}

//! `doc` written to PDF in `dir` and its first page rasterized in gray at `dpi`; the PNG's path,
//! empty when either step failed. The PDF is kept as `shot` when VEMSOR_LAYOUT_SHOTS names a
//! folder, for a look.
QString rasterizedFirstPage(Document& doc, const QTemporaryDir& dir, int dpi, const QString& shot)
{
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString error;
    if (!writePdf(doc, pdf, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    if (const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS"); !shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(shot));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                                              dir.filePath(QStringLiteral("page"))});
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {};
    return dir.filePath(QStringLiteral("page-1.png"));
}

//! What a reader gives for `codes`, sorted: Codabar's with their start and stop "A".
QStringList readAs(Symbology symbology, QStringList codes)
{
    if (symbology == Symbology::Codabar)
        for (QString& c : codes)
            c = u'A' + c + u'A';
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

class LabelSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QImageReader::setAllocationLimit(512); // a page at 600 dpi
    }

    // The six checks with their texts, in their order, then ours; a sheet that passes.
    void checks_data()
    {
        QTest::addColumn<LabelSheetSetup>("setup");
        QTest::addColumn<QString>("message"); // empty: passes
        const QString paper = QStringLiteral("Papír adatainak megadása kötelező (hosszúság és szélesség) !!!");
        const QString paperZero = QStringLiteral("A papír hosszúsága és szélessége nem lehet nulla !!!");
        const QString margins = QStringLiteral("A papír margóinak megadása kötelező (lehet nulla is) !!!");
        const QString label = QStringLiteral("Etikett adatainak megadása kötelező (oszlopok száma, magasság) !!!");
        const QString labelZero = QStringLiteral("Az etikett oszlopainak száma és magassága nem lehet nulla !!!");
        const QString type = QStringLiteral("Hibás a létrehozandó vonalkódok típusa !!!");
        const auto with = [](auto change) {
            LabelSheetSetup s = a4Setup();
            change(s);
            return s;
        };
        QTest::newRow("passes") << a4Setup() << QString();
        QTest::newRow("margins of 0 pass") << with([](auto& s) { s.topMargin = s.bottomMargin = s.leftMargin = s.rightMargin = QStringLiteral("0"); })
                                           << QString();
        QTest::newRow("no length") << with([](auto& s) { s.paperLength.clear(); }) << paper;
        QTest::newRow("no width, zero length") << with([](auto& s) { s.paperWidth.clear(); s.paperLength = QStringLiteral("0"); }) << paper;
        QTest::newRow("length 0") << with([](auto& s) { s.paperLength = QStringLiteral("0"); }) << paperZero;
        QTest::newRow("width 00") << with([](auto& s) { s.paperWidth = QStringLiteral("00"); }) << paperZero;
        QTest::newRow("margin emptied") << with([](auto& s) { s.rightMargin.clear(); s.columns.clear(); }) << margins;
        QTest::newRow("no columns") << with([](auto& s) { s.columns.clear(); s.barcodeType = QStringLiteral("x"); }) << label;
        QTest::newRow("no label height") << with([](auto& s) { s.labelHeight.clear(); }) << label;
        QTest::newRow("columns 0") << with([](auto& s) { s.columns = QStringLiteral("0"); }) << labelZero;
        QTest::newRow("label 000") << with([](auto& s) { s.labelHeight = QStringLiteral("000"); }) << labelZero;
        QTest::newRow("codabar") << with([](auto& s) { s.barcodeType = QStringLiteral("codabar"); }) << type;
        QTest::newRow("Code  39") << with([](auto& s) { s.barcodeType = QStringLiteral("Code  39"); }) << type;
        QTest::newRow("blank in a margin") << with([](auto& s) { s.leftMargin = QStringLiteral("1 2"); })
                                           << QStringLiteral("Hibás számformátum: Bal margó [mm] !!!");
        QTest::newRow("blank in the label") << with([](auto& s) { s.labelHeight = QStringLiteral("2 5"); })
                                            << QStringLiteral("Hibás számformátum: Magasság [mm] !!!");
        QTest::newRow("99 mm margins across") << with([](auto& s) { s.leftMargin = s.rightMargin = QStringLiteral("99"); s.paperWidth = QStringLiteral("198"); })
                                              << QStringLiteral("A margók nem hagynak helyet az etiketteknek a papíron !!!");
        QTest::newRow("99 mm margins down") << with([](auto& s) { s.topMargin = s.bottomMargin = QStringLiteral("150"); })
                                            << QStringLiteral("A margók nem hagynak helyet az etiketteknek a papíron !!!");
        QTest::newRow("label taller than the page") << with([](auto& s) { s.labelHeight = QStringLiteral("278"); })
                                                    << QStringLiteral("Az etikett magasabb, mint a papír margók közötti része !!!");
        QTest::newRow("label of the page") << with([](auto& s) { s.labelHeight = QStringLiteral("277"); }) << QString();
        QTest::newRow("label of 2 mm") << with([](auto& s) { s.labelHeight = QStringLiteral("2"); })
                                       << QStringLiteral("Az etikett túl alacsony, a vonalkód nem fér el rajta !!!");
        QTest::newRow("label of 5 mm") << with([](auto& s) { s.labelHeight = QStringLiteral("5"); })
                                       << QStringLiteral("Az etikett túl alacsony, a vonalkód nem fér el rajta !!!");
        QTest::newRow("label of 7 mm") << with([](auto& s) { s.labelHeight = QStringLiteral("7"); }) << QString();
    }
    void checks()
    {
        QFETCH(LabelSheetSetup, setup);
        QFETCH(QString, message);
        MessageScript messages;
        if (!message.isEmpty())
            messages.expect(warning, message);
        QCOMPARE(vem::barcodes::CheckLabelSheetInput(setup), message.isEmpty());
        VEM_VERIFY_SCRIPT(messages);
        if (message.isEmpty())
            return;
        // A refusal writes nothing into the template.
        TForm129 holder;
        holder.setUp(sheetOf(100, 150, 5, 2, 40, Symbology::Code39));
        MessageScript again;
        again.expect(warning, message);
        QVERIFY(!holder.PrintLabelSheet(setup, rowsOf(codeRows({QStringLiteral("1")})), nullptr));
        VEM_VERIFY_SCRIPT(again);
        QCOMPARE(holder.frxReport1().page().paper, QSizeF(100, 150));
        QCOMPARE(holder.frxReport1().band(u"MasterData1")->height(), 40.0);
    }

    // The designed template and a 25 mm label on A4: a 23 mm barcode from 3 mm, the labels down
    // the columns, bars of 0.2646 mm modules centred in the column.
    void a4Sheet()
    {
        TForm129 holder;
        const Element& designed = *holder.frxReport1().element(u"BarCode1");
        QCOMPARE(designed.barcode.symbology, Symbology::Interleaved2of5);
        QVERIFY(!designed.barcode.addCheckDigit);
        QCOMPARE(designed.style.family, QStringLiteral("Arial"));
        QCOMPARE(designed.style.pointSize, 9.0);
        QCOMPARE(designed.field, QStringLiteral("VKOD"));

        QStringList codes;
        for (int i = 1; i <= 40; ++i)
            codes << QStringLiteral("%1").arg(i * 1000, 8, 10, QLatin1Char('0'));
        auto doc = labels(holder, sheetOf(210, 297, 10, 3, 25, Symbology::Interleaved2of5), codes);
        QCOMPARE(holder.frxReport1().band(u"MasterData1")->height(), 25.0);
        QCOMPARE(holder.frxReport1().element(u"BarCode1")->rect.height(), 23.0);
        QCOMPARE(doc->pageCount(), 2);
        const QList<CapturedText> texts = codeTexts(*doc);
        QCOMPARE(texts.size(), 40);
        const double column = 190.0 / 3;
        struct Case {
            int label, page, column, row;
        };
        // 277 mm between the margins hold eleven labels a column: 33 a page.
        for (const Case c : {Case{1, 1, 0, 0}, Case{11, 1, 0, 10}, Case{12, 1, 1, 0}, Case{33, 1, 2, 10}, Case{34, 2, 0, 0}}) {
            const CapturedText& t = texts.at(c.label - 1);
            QCOMPARE(t.text, codes.at(c.label - 1));
            QCOMPARE(t.page, c.page);
            // The text ends where the barcode does: 3 + 23 mm below the label's top.
            QVERIFY2(near(t.rect.bottom(), 10 + 25 * c.row + 26), qPrintable(QStringLiteral("%1: %2").arg(c.label).arg(formatCapture({t}))));
            QVERIFY(near(t.rect.left(), 10 + column * c.column));
            QVERIFY(near(t.rect.width(), column));
        }
        // The sample of the design: "12345678" at one module a 96-dpi unit, centred in the column.
        const QList<QRectF> bars = barExtents(*doc, 0);
        QCOMPARE(bars.size(), 33);
        vem::labels::BarcodeSpec spec{Symbology::Interleaved2of5, codes.first(), true, false, 50};
        const double width = vem::labels::renderBarcode(spec).size.width() * vem::barcodes::labelModuleWidth;
        QVERIFY2(near(bars.first().width(), width), qPrintable(QString::number(bars.first().width())));
        QVERIFY(near(bars.first().center().x(), 10 + column / 2));
        QVERIFY(near(bars.first().top(), 13));
    }

    // Other sheets: 100 x 150 mm in two columns; Code 39 on nine columns, narrowed to the column
    // with its quiet zones or, too long, printed as its text; a second set-up keeps nothing of
    // the first.
    void otherSheets()
    {
        TForm129 holder;
        auto wide = labels(holder, sheetOf(100, 150, 10, 2, 60, Symbology::Code39), {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")});
        QCOMPARE(wide->pageSetup().pageSize(), QSizeF(100, 150));
        QCOMPARE(wide->pageCount(), 1);
        QList<CapturedText> texts = codeTexts(*wide);
        QCOMPARE(texts.size(), 3);
        QVERIFY(near(texts[0].rect.left(), 10) && near(texts[0].rect.width(), 40));
        QVERIFY(near(texts[1].rect.top(), texts[0].rect.top() + 60)); // two 60 mm labels a column
        QVERIFY(near(texts[2].rect.left(), 50));

        // Too long for a column of 21 mm with its quiet zones even at the least module: the
        // code's text alone; a short one, narrowed, keeps ten modules of light at each side.
        const QString long39 = QStringLiteral("ABCDEFGH");
        auto narrow = labels(holder, sheetOf(210, 297, 10, 9, 25, Symbology::Code39), {long39, QStringLiteral("A1")});
        const QList<QRectF> bars = barExtents(*narrow, 0);
        QCOMPARE(bars.size(), 1);
        QCOMPARE(codeTexts(*narrow).first().text, long39);
        vem::labels::BarcodeSpec shortSpec{Symbology::Code39, QStringLiteral("A1"), true, false, 50};
        const double modules = vem::labels::renderBarcode(shortSpec).size.width();
        const double module = std::min(vem::barcodes::labelModuleWidth, (190.0 / 9) / (modules + 20));
        QVERIFY2(near(bars.first().width(), modules * module), qPrintable(QString::number(bars.first().width())));
        QVERIFY(bars.first().left() - 10 >= 10 * module - 1e-6);
        QVERIFY(10 + 190.0 / 9 - bars.first().right() >= 10 * module - 1e-6);

        // Back to A4 in three columns: nothing of the narrow sheet remains.
        auto again = labels(holder, sheetOf(210, 297, 10, 3, 25, Symbology::Codabar), {QStringLiteral("123")});
        QCOMPARE(again->pageSetup().columns, 3);
        QVERIFY(near(codeTexts(*again).first().rect.width(), 190.0 / 3));
        // The narrow document, prepared earlier, still has its own values.
        QCOMPARE(narrow->pageSetup().columns, 9);
    }

    // Codes the symbology cannot draw as stored print their text without bars; the print warns
    // once with their number and the first of them, then previews every label.
    void undrawableCodes()
    {
        TForm129 holder;
        const QStringList codes = {QStringLiteral("1234"), QStringLiteral("12AB"), QStringLiteral("123"), QStringLiteral("5678")};
        MessageScript messages;
        messages.expect(warning, QStringLiteral("2 db kód nem rajzolható meg ezzel a vonalkód típussal, ezek vonalkód nélkül, "
                                                "csak szövegként nyomtatódnak (az első: 12AB) !!!"));
        ModalScript modal;
        QStringList printed;
        int withBars = 0;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            Document& doc = qobject_cast<PreviewWindow*>(d)->document();
            for (const CapturedText& t : codeTexts(doc))
                printed << t.text;
            withBars = int(barExtents(doc, 0).size());
            d->reject();
        });
        QVERIFY(holder.PrintLabelSheet(a4Setup(QStringLiteral("Interleaved 2 of 5")), rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(printed, codes);
        QCOMPARE(withBars, 2);

        // Lower case in Code 39 (it would read as capitals) and in Code 128 (set A has none).
        for (const auto& [type, code] : {std::pair{QStringLiteral("Code 39"), QStringLiteral("abc")},
                                         std::pair{QStringLiteral("Code 128"), QStringLiteral("abc")},
                                         std::pair{QStringLiteral("Codabar"), QStringLiteral("X1")}}) {
            holder.setUp(*vem::barcodes::checkedLabelSheet(a4Setup(type)));
            QCOMPARE(holder.undrawableCodes(rowsOf(codeRows({QStringLiteral("12"), code}))).count, 1);
        }
        holder.setUp(*vem::barcodes::checkedLabelSheet(a4Setup(QStringLiteral("EAN 128"))));
        QCOMPARE(holder.undrawableCodes(rowsOf(codeRows({QStringLiteral("abc")}))).count, 0);
    }

    // Every symbology printed to PDF, rasterised at 600 dpi, each label cut out by its captured
    // box and read on its own: the codes read are the rows as a multiset.
    void readBack_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("zbarType"); // empty: read by bar widths
        QStringList series = seriesCodes(8, 38);
        series << series.first(); // series codes may repeat
        QTest::newRow("Codabar") << Symbology::Codabar << series << "Codabar";
        QTest::newRow("Code 128") << Symbology::Code128A << (QStringList(series) << QStringLiteral("ABC-12") << QStringLiteral("X 9"))
                                  << "CODE-128";
        QTest::newRow("Code 2 of 5") << Symbology::Matrix2of5 << series << QString();
        QTest::newRow("Code 39") << Symbology::Code39 << (QStringList(series) << QStringLiteral("AB-12.X") << QStringLiteral("Z$9"))
                                 << "CODE-39";
        QTest::newRow("EAN 128") << Symbology::Gs1_128 << (QStringList(series) << QStringLiteral("Ab12cd") << QStringLiteral("x-7"))
                                 << "CODE-128";
        QTest::newRow("Interleaved 2 of 5") << Symbology::Interleaved2of5 << series << "I2/5";
    }
    void readBack()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QStringList, codes);
        QFETCH(QString, zbarType);
        if (!zbarType.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg is missing: scripts/setup.sh installs zbar-tools");
        QTemporaryDir dir;
        TForm129 holder;
        auto doc = labels(holder, sheetOf(210, 297, 10, 3, 25, symbology), codes);
        const QString pagePng =
            rasterizedFirstPage(*doc, dir, 600, QStringLiteral("labels-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY(!pagePng.isEmpty());
        const QImage page(pagePng);
        QVERIFY(!page.isNull());
        const double px = 600 / 25.4;

        QStringList read;
        int label = 0;
        for (const CapturedText& t : codeTexts(*doc)) {
            // The label's barcode: its bars (23 mm less the text line) above the text's box.
            const QRect cut(qRound(t.rect.left() * px), qRound((t.rect.bottom() - 23) * px), qRound(t.rect.width() * px),
                            qRound((23 - t.rect.height()) * px));
            const QImage one = page.copy(cut);
            if (zbarType.isEmpty()) {
                read << matrix2of5Read(one);
                continue;
            }
            const QString png = dir.filePath(QStringLiteral("label%1.png").arg(++label));
            QVERIFY(one.save(png));
            const QList<Decoded> found = zbarRead(png);
            QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1: %2 read").arg(t.text).arg(found.size())));
            QCOMPARE(found.first().type, zbarType);
            // GS1-128 says so by its modifier; plain Code 128 does not.
            QVERIFY2(found.first().modifiers.contains(QStringLiteral("GS1")) == (symbology == Symbology::Gs1_128),
                     qPrintable(found.first().xml));
            read << found.first().data;
        }
        std::sort(read.begin(), read.end());
        QCOMPARE(read, readAs(symbology, codes));
    }

    // Whole A4 pages of 3, 5 and 9 columns, as they print: at 300 dpi a reader finds every label
    // drawn as a barcode on the page itself, its bars kept apart from the neighbours' by their
    // quiet zones; the labels printed as text are exactly those whose code does not fit the
    // column with its zones at the least module (or that the symbology cannot draw as stored).
    void wholePagesReadBack_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("zbarType"); // empty: zbar does not read it; the zones are measured
        const struct {
            Symbology symbology;
            const char* name;
            const char* zbar;
        } kinds[] = {{Symbology::Codabar, "Codabar", "Codabar"},    {Symbology::Code128A, "Code 128", "CODE-128"},
                     {Symbology::Code39, "Code 39", "CODE-39"},     {Symbology::Gs1_128, "EAN 128", "CODE-128"},
                     {Symbology::Interleaved2of5, "I 2 of 5", "I2/5"}, {Symbology::Matrix2of5, "Code 2 of 5", ""}};
        for (int columns : {3, 5, 9})
            for (const auto& k : kinds)
                QTest::addRow("%d columns, %s", columns, k.name) << columns << k.symbology << QString::fromLatin1(k.zbar);
    }
    void wholePagesReadBack()
    {
        QFETCH(int, columns);
        QFETCH(Symbology, symbology);
        QFETCH(QString, zbarType);
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg is missing: scripts/setup.sh installs zbar-tools");
        // Ten-digit series codes and thirteen-character product codes, two rows of each kind.
        const bool digitsOnly = symbology == Symbology::Codabar || symbology == Symbology::Interleaved2of5
                                || symbology == Symbology::Matrix2of5;
        QStringList codes = seriesCodes(2 * columns, 51);
        for (int i = 0; i < 2 * columns; ++i)
            codes << (digitsOnly ? QStringLiteral("599%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0'))
                                 : QStringLiteral("AB-%1").arg(1234567 + 1111 * i, 10, 10, QLatin1Char('0')));
        const double column = 190.0 / columns;
        QStringList barcoded, asText;
        for (const QString& code : codes) {
            vem::labels::BarcodeSpec spec{symbology, code, true, false, 50};
            const vem::labels::BarcodeDrawing drawing = vem::labels::renderBarcode(spec);
            const bool fits = vem::labels::drawnAsStored(symbology, code, drawing)
                           && column / (drawing.size.width() + 20) >= vem::barcodes::labelMinimumModuleWidth;
            (fits ? barcoded : asText) << code;
        }

        TForm129 holder;
        auto doc = labels(holder, sheetOf(210, 297, 10, columns, 25, symbology), codes);
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(holder.undrawableCodes(rowsOf(codeRows(codes))).count, asText.size());
        // Each label's bars, in printing order: modules between the least and the designed width,
        // ten modules of light at both sides inside the column.
        const QList<QRectF> bars = barExtents(*doc, 0);
        QCOMPARE(bars.size(), barcoded.size());
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const QRectF& b = bars[i];
            const double left = 10 + column * std::floor((b.center().x() - 10) / column);
            vem::labels::BarcodeSpec spec{symbology, barcoded[i], true, false, 50};
            const double module = b.width() / vem::labels::renderBarcode(spec).size.width();
            QVERIFY2(module >= vem::barcodes::labelMinimumModuleWidth - 1e-9 && module <= vem::barcodes::labelModuleWidth + 1e-9,
                     qPrintable(QStringLiteral("%1: module %2").arg(barcoded[i]).arg(module)));
            QVERIFY2(b.left() - left >= 10 * module - 1e-6 && left + column - b.right() >= 10 * module - 1e-6,
                     qPrintable(QStringLiteral("%1: %2 mm and %3 mm of light, %4 mm modules")
                                    .arg(barcoded[i])
                                    .arg(b.left() - left)
                                    .arg(left + column - b.right())
                                    .arg(module)));
        }
        QTemporaryDir dir;
        const QString png = rasterizedFirstPage(*doc, dir, 300, QStringLiteral("page-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY(!png.isEmpty());
        if (zbarType.isEmpty())
            return; // the zones above are what a reader of this symbology needs
        QStringList read;
        for (const Decoded& d : zbarRead(png)) {
            QCOMPARE(d.type, zbarType);
            read << d.data;
        }
        std::sort(read.begin(), read.end());
        QCOMPARE(read, readAs(symbology, barcoded));
    }
};

QTEST_MAIN(LabelSheetTest)
#include "label_sheet_test.moc"
