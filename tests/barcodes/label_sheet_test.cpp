// The label sheet: its checks as one table, its set-up seen through the text capture, its
// warnings, and the printed labels read back from the PDF by a barcode reader, one label at a time.
#include "barcodes/label_sheet.h"
#include "platform/labels/barcode.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/memory_rows.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "tests/barcodes/printed_labels.h"
#include "tests/support/dialog_script.h"

#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace vem::report;
using namespace vem::test;
using vem::barcodes::LabelSheetSetup;
using vem::barcodes::TForm129;
using vem::labels::Symbology;

Q_DECLARE_METATYPE(vem::labels::Symbology)
Q_DECLARE_METATYPE(vem::barcodes::LabelSheetSetup)

namespace {

const QString warning = QStringLiteral("Figyelem:");

LabelSheetSetup a4Setup(const QString& type = QStringLiteral("Codabar"), const QString& columns = QStringLiteral("3"))
{
    return {QStringLiteral("297"), QStringLiteral("210"), QStringLiteral("10"), QStringLiteral("10"),
            QStringLiteral("10"), QStringLiteral("10"), columns, QStringLiteral("25"), type};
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
    for (const PrintedLabel& label : printedLabels(document, pageIndex))
        if (label.bars)
            extents << label.barsExtent();
    return extents;
}

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) < tolerance;
}

} // namespace

class LabelSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QImageReader::setAllocationLimit(512); // a page at 600 dpi
        // No printer's queue here: the print's preview shows a PDF file's dots.
        sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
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

    // The designed template and a 25 mm label on A4: a 22 mm barcode from 3 mm, its text ending
    // on the label's lower edge, the labels down the columns, bars centred in the column on whole
    // printer dots, of the whole dots nearest 0.2646 mm: 3 at 300 dpi, 2 at 203 dpi.
    void a4Sheet()
    {
        TForm129 holder;
        const Element& designed = *holder.frxReport1().element(u"BarCode1");
        QCOMPARE(designed.barcode.symbology, Symbology::Interleaved2of5);
        QCOMPARE(designed.barcode.dotsPerInch, 300.0);
        QVERIFY(!designed.barcode.addCheckDigit);
        QCOMPARE(designed.style.family, QStringLiteral("Arial"));
        QCOMPARE(designed.style.pointSize, 9.0);
        QCOMPARE(designed.field, QStringLiteral("VKOD"));

        QStringList codes;
        for (int i = 1; i <= 40; ++i)
            codes << QStringLiteral("%1").arg(i * 1000, 8, 10, QLatin1Char('0'));
        auto doc = labels(holder, sheetOf(210, 297, 10, 3, 25, Symbology::Interleaved2of5), codes);
        QCOMPARE(holder.frxReport1().band(u"MasterData1")->height(), 25.0);
        QCOMPARE(holder.frxReport1().element(u"BarCode1")->rect.height(), 22.0);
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
            // The text ends where the barcode and the label do: 3 + 22 mm below the label's top.
            QVERIFY2(near(t.rect.bottom(), 10 + 25 * c.row + 25), qPrintable(QStringLiteral("%1: %2").arg(c.label).arg(formatCapture({t}))));
            QVERIFY(near(t.rect.left(), 10 + column * c.column));
            QVERIFY(near(t.rect.width(), column));
        }
        const QList<QRectF> bars = barExtents(*doc, 0);
        QCOMPARE(bars.size(), 33);
        vem::labels::BarcodeSpec spec{Symbology::Interleaved2of5, codes.first(), true, false, 50};
        const double modules = vem::labels::renderBarcode(spec).size.width();
        for (const auto& [dpi, dots] : {std::pair{300, 3}, std::pair{203, 2}}) {
            const double dot = 25.4 / dpi;
            const QRectF b = barExtents(*labels(holder, sheetOf(210, 297, 10, 3, 25, Symbology::Interleaved2of5), codes, printerDots(dpi)), 0).first();
            QVERIFY2(near(b.width(), modules * dots * dot), qPrintable(QStringLiteral("%1 dpi: %2 mm").arg(dpi).arg(b.width())));
            QVERIFY2(near(b.left() / dot, std::round(b.left() / dot)), qPrintable(QStringLiteral("%1 dpi: from dot %2").arg(dpi).arg(b.left() / dot)));
            QVERIFY(std::abs(b.center().x() - (10 + column / 2)) <= dot);
            QVERIFY(near(b.top(), 13));
        }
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

        // A column of 21.1 mm holds 249 whole dots at 300 dpi. Too long for it with its quiet
        // zones even at two dots a module (129 + 20 modules): the code's text alone; a shorter
        // one (77 + 20 modules) narrowed from three dots to two, ten modules of light at each side.
        const QString long39 = QStringLiteral("ABCDEFGH");
        const QString short39 = QStringLiteral("A1B2");
        auto narrow = labels(holder, sheetOf(210, 297, 10, 9, 25, Symbology::Code39), {long39, short39});
        const QList<QRectF> bars = barExtents(*narrow, 0);
        QCOMPARE(bars.size(), 1);
        QCOMPARE(codeTexts(*narrow).first().text, long39);
        const double modules = vem::labels::renderBarcode({Symbology::Code39, short39, true, false, 50}).size.width();
        QCOMPARE(modules, 77.0);
        const double module = 2 * 25.4 / 300;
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
    // once with their number and names them, then previews every label.
    void undrawableCodes()
    {
        TForm129 holder;
        const QStringList codes = {QStringLiteral("1234"), QStringLiteral("12AB"), QStringLiteral("123"), QStringLiteral("5678")};
        MessageScript messages;
        messages.expect(warning, QStringLiteral("2 db kód nem rajzolható meg ezzel a vonalkód típussal, ezek vonalkód nélkül, "
                                                "csak szövegként nyomtatódnak !!!\n12AB\n123"));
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
            const TForm129::TextOnlyCodes textOnly = holder.textOnlyCodes(rowsOf(codeRows({QStringLiteral("12"), code})));
            QCOMPARE(textOnly.notDrawable, QStringList{code});
            QVERIFY(textOnly.tooNarrow.isEmpty());
        }
        holder.setUp(*vem::barcodes::checkedLabelSheet(a4Setup(QStringLiteral("EAN 128"))));
        QVERIFY(holder.textOnlyCodes(rowsOf(codeRows({QStringLiteral("abc")}))).notDrawable.isEmpty());
    }

    // Codes too wide for the column have a paragraph of their own, which says the column is too
    // narrow (fewer columns help, another type need not), after the one for codes the type cannot
    // draw, in one box; a code the type cannot draw is named only there, however wide.
    void tooNarrowColumns()
    {
        TForm129 holder;
        const QStringList codes = {QStringLiteral("12"), QStringLiteral("AB-0001234567"), QStringLiteral("abc"),
                                   QStringLiteral("AB-0007654321"), QStringLiteral("abcdefghijklmnop"), QStringLiteral("X")};
        MessageScript messages;
        messages.expect(warning, QStringLiteral("2 db kód nem rajzolható meg ezzel a vonalkód típussal, ezek vonalkód nélkül, "
                                                "csak szövegként nyomtatódnak !!!\nabc\nabcdefghijklmnop\n\n"
                                                "Az etikett oszlopa túl keskeny: 2 db kód vonalkódja nem fér el benne, ezek "
                                                "vonalkód nélkül, csak szövegként nyomtatódnak !!!\nAB-0001234567\nAB-0007654321"));
        ModalScript modal;
        QList<bool> withBars;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            for (const PrintedLabel& label : printedLabels(qobject_cast<PreviewWindow*>(d)->document(), 0))
                withBars << label.bars.has_value();
            d->reject();
        });
        QVERIFY(holder.PrintLabelSheet(a4Setup(QStringLiteral("Code 128"), QStringLiteral("9")), rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(withBars, (QList<bool>{true, false, false, false, false, true}));

        // A 600-dpi printer narrows no further than a 300-dpi one: four of its dots at the least.
        holder.setUp(*vem::barcodes::checkedLabelSheet(a4Setup(QStringLiteral("Code 128"), QStringLiteral("9"))), printerDots(600));
        QCOMPARE(holder.textOnlyCodes(rowsOf(codeRows(codes))).tooNarrow,
                 (QStringList{QStringLiteral("AB-0001234567"), QStringLiteral("AB-0007654321")}));

        // The same codes in three columns: all but those the type cannot draw have bars.
        holder.setUp(*vem::barcodes::checkedLabelSheet(a4Setup(QStringLiteral("Code 128"))));
        const TForm129::TextOnlyCodes wide = holder.textOnlyCodes(rowsOf(codeRows(codes)));
        QCOMPARE(wide.notDrawable, (QStringList{QStringLiteral("abc"), QStringLiteral("abcdefghijklmnop")}));
        QVERIFY(wide.tooNarrow.isEmpty());
    }

    // The warning names the codes under its sentence, each once in the order of the labels with
    // the number of its labels where it has several, the first twenty, then how many more; a code
    // whose text in the least type is still wider than its label is named as not printable there
    // and prints nothing, its label left blank.
    void warningNamesTheCodes()
    {
        QStringList many;
        for (int i = 1; i <= 23; ++i)
            many << QStringLiteral("AB-%1").arg(i * 1000003, 10, 10, QLatin1Char('0'));
        many.insert(1, many.first()); // two labels of one code
        QStringList listed = many.mid(2, 19);
        listed.prepend(many.first() + QStringLiteral(" (2 db)"));
        listed << QStringLiteral("… és további 3 kód");
        QCOMPARE(TForm129::textOnlyList(many), listed.join(u'\n'));
        QCOMPARE(TForm129::textOnlyList(many.mid(2, 3)), many.mid(2, 3).join(u'\n'));

        const QString wide = QStringLiteral("WWWWWWWWWWWWWWW");
        TForm129 holder;
        QStringList codes = many;
        codes.insert(5, wide);
        MessageScript messages;
        messages.expect(warning, QStringLiteral("Az etikett oszlopa túl keskeny: 24 db kód vonalkódja nem fér el benne, ezek "
                                                "vonalkód nélkül, csak szövegként nyomtatódnak !!!\n")
                                     + listed.join(u'\n')
                                     + QStringLiteral("\n\nAz etikett oszlopa túl keskeny: 1 db kód szövegként sem fér el benne, "
                                                      "ezek nem nyomtathatók erre a lapra !!!\n")
                                     + wide);
        ModalScript modal;
        QList<PrintedLabel> printed;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            printed = printedLabels(qobject_cast<PreviewWindow*>(d)->document(), 0);
            d->reject();
        });
        QVERIFY(holder.PrintLabelSheet(a4Setup(QStringLiteral("Code 128"), QStringLiteral("9")), rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(printed.size(), codes.size());
        QCOMPARE(printed[5].text, QString());
        QVERIFY(!printed[5].bars);
        QCOMPARE(printed[0].text, codes[0]); // in a smaller type, whole
    }

    // Labels on a 203-dpi label printer's dots warn by them: thirteen characters of Code 128 fit
    // five columns on a 300-dpi printer (two dots a module), not at 203 dpi, where two dots are
    // 0.25 mm, nor in a PDF file, whose modules are never narrower than that. Where no printer's
    // queue reports its dots (no printer here) the print's preview shows a PDF file's.
    void printerResolution()
    {
        TForm129 holder;
        const QStringList codes = {QStringLiteral("AB-0001234567"), QStringLiteral("12")};
        const LabelSheetSetup fiveColumns = a4Setup(QStringLiteral("Code 128"), QStringLiteral("5"));
        const vem::barcodes::LabelSheet sheet = *vem::barcodes::checkedLabelSheet(fiveColumns);
        holder.setUp(sheet, printerDots(300));
        QVERIFY(holder.textOnlyCodes(rowsOf(codeRows(codes))).tooNarrow.isEmpty());
        for (const DeviceDots& dots : {printerDots(203), pdfDots()}) {
            holder.setUp(sheet, dots);
            QCOMPARE(holder.textOnlyCodes(rowsOf(codeRows(codes))).tooNarrow, QStringList{codes.first()});
        }
        const QList<PrintedLabel> on203 = printedLabels(*labels(holder, sheet, codes, printerDots(203)), 0);
        QCOMPARE(on203.size(), 2);
        QVERIFY(!on203[0].bars && on203[1].bars);
        const double dot = 25.4 / 203;
        for (const QRectF& bar : *on203[1].bars)
            QVERIFY2(near(bar.left() / dot, std::round(bar.left() / dot)) && near(bar.width() / dot, std::round(bar.width() / dot)),
                     qPrintable(QStringLiteral("a bar from dot %1, %2 dots wide").arg(bar.left() / dot).arg(bar.width() / dot)));

        MessageScript messages;
        messages.expect(warning, QStringLiteral("Az etikett oszlopa túl keskeny: 1 db kód vonalkódja nem fér el benne, ezek "
                                                "vonalkód nélkül, csak szövegként nyomtatódnak !!!\nAB-0001234567"));
        ModalScript modal;
        std::optional<DeviceDots> previewed;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            QTemporaryDir dir;
            auto* preview = qobject_cast<PreviewWindow*>(d);
            QVERIFY(preview->saveAsPdf(dir.filePath(QStringLiteral("labels.pdf")))); // the same dots: no second warning
            previewed = preview->document().deviceDots();
            d->reject();
        });
        QVERIFY(holder.PrintLabelSheet(fiveColumns, rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(previewed, std::optional<DeviceDots>(pdfDots()));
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
            // The label's barcode: its bars (22 mm less the text line) above the text's box.
            const QRect cut(qRound(t.rect.left() * px), qRound((t.rect.bottom() - 22) * px), qRound(t.rect.width() * px),
                            qRound((22 - t.rect.height()) * px));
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
};

QTEST_MAIN(LabelSheetTest)
#include "label_sheet_test.moc"
