// Pagination of bound layouts: detail blocks flowing over pages with page header and footer on
// each, page numbers, empty data, summaries, sub-details per master row, groups, page columns,
// bands for the first or last page only, and pages produced lazily.
#include "platform/labels/barcode.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/report_golden.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace vem::report;

namespace {

// A fixed print time, so captures and the golden file do not depend on the clock.
DocumentOptions fixedTime()
{
    DocumentOptions o;
    o.printTime = vem::test::goldenPrintTime();
    return o;
}

//! The texts of `element`, page by page (pages from 1).
QMap<int, QStringList> byPage(const QList<CapturedText>& texts, QStringView element)
{
    // Texts of one element grouped by page number, in capture order. A page without the element
    // has no key, so value(p) then gives an empty list.
    QMap<int, QStringList> out;
    for (const CapturedText& t : texts)
        if (t.element == element)
            out[t.page] << t.text;
    return out;
}

// The numbers from `from` to `to` as strings, both ends included. The list is empty when from >
// to, as on the one page of a list with no rows.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

// Each slot builds layouts in memory and checks the captured texts and their positions, in mm, on
// the produced pages.
class ReportPaginationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Five 44.5 mm blocks fill a page, so r rows need ceil(r / 5) pages, and never fewer than one:
    // 6 rows give 2 pages, 100 give 20, and 0 give 1.
    void boundListFlowsOverPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows: one page with header and footer") << 0 << 1;
        QTest::newRow("one row") << 1 << 1;
        QTest::newRow("a full page") << 5 << 1;
        QTest::newRow("one more") << 6 << 2;
        QTest::newRow("100 rows, five to a page") << 100 << 20;
    }
    void boundListFlowsOverPages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(rows)));
        // Fills the empty header label; its text must then repeat on every page.
        layout.setText(QStringLiteral("QRLabel5"), QStringLiteral("Vemsor név: Központi raktár"));
        Document document(layout, fixedTime());
        QCOMPARE(document.pageCount(), pages);
        const QList<CapturedText> texts = captureTexts(document);
        const QMap<int, QStringList> items = byPage(texts, u"QRDBText1");
        for (int p = 1; p <= pages; ++p) {
            // Header and footer on every page, the page number counting up.
            QCOMPARE(byPage(texts, u"QRLabel1").value(p), QStringList{QStringLiteral("Vemsori Mozgás Tételek")});
            QCOMPARE(byPage(texts, u"QRLabel5").value(p), QStringList{QStringLiteral("Vemsor név: Központi raktár")});
            QCOMPARE(byPage(texts, u"QRSysData2").value(p), QStringList{QString::number(p)});
            QCOMPARE(byPage(texts, u"QRLabel3").value(p), QStringList{QStringLiteral(". oldal")});
            // Page p holds rows (p − 1)·5 + 1 through min(rows, 5p). With 6 rows, page 2 holds
            // only row 6; with no rows, page 1 holds none.
            QCOMPARE(items.value(p), numbers((p - 1) * 5 + 1, std::min(rows, p * 5)));
        }
        // Each row prints exactly once across all pages.
        QCOMPARE(textsOf(texts, u"QRDBText1").size(), rows);
        if (rows == 0)
            return;
        // Detail blocks of 44.5 mm under the 17.7 mm header; the footer at the page's foot.
        const CapturedText* second = findText(texts, u"QRDBText1", 1);
        QVERIFY(second);
        // The 10 mm top margin, the 17.7 mm page header, then the field's 6.9 mm offset inside its
        // block: 34.6 mm.
        QCOMPARE(second->rect.top(), 10 + 17.7 + 6.9);
        const QList<CapturedText> firstPage = captureTexts(*document.page(0));
        // Blocks follow each other with no gap: 34.6, 79.1, 123.6, 168.1 and 212.6 mm on the first
        // page.
        double expectedTop = 10 + 17.7 + 6.9;
        for (const CapturedText& t : firstPage)
            if (t.element == u"QRDBText1") {
                QVERIFY(std::abs(t.rect.top() - expectedTop) < 1e-9);
                expectedTop += 44.5;
            }
        // The page number sits in the footer at the foot of the body: 297 − 10 − 10.6 = 276.4 mm,
        // plus its 1.3 mm offset, gives 277.7 mm. A sixth block would end at 27.7 + 6 × 44.5 =
        // 294.7 mm, past that point.
        QVERIFY(std::abs(findText(texts, u"QRSysData2")->rect.top() - (297 - 10 - 10.6 + 1.3)) < 1e-9);
    }

    void longValuesAreCutAtTheirField()
    {
        vem::report::MemoryRows rows = vem::test::movementRows(1);
        // A name far wider than the 44.7 mm MEGN field.
        rows.add({QStringLiteral("2"), QStringLiteral("Nagyon hosszú terméknév, amely nem fér el a mezőben")});
        Document document(vem::test::movementListLayout(rowsOf(rows)), fixedTime());
        const QStringList names = textsOf(captureTexts(document), u"QRDBText2");
        QCOMPARE(names.value(0), QStringLiteral("Termék 1"));
        // The printed value is a leading part of the long name and under 40 characters, so it is
        // cut at the field rather than printed whole.
        QVERIFY2(names.value(1).size() < 40 && QStringLiteral("Nagyon hosszú terméknév, amely nem fér el a mezőben").startsWith(names.value(1)),
                 qPrintable(names.value(1)));
    }

    // 100000 rows make 20000 pages. The document must produce its first page long before it has
    // laid out the rest.
    void pagesAreProducedLazily()
    {
        const int rows = 100000;
        vem::report::MemoryRows data = vem::test::movementRows(rows);
        QElapsedTimer timer;
        timer.start();
        Document document(vem::test::movementListLayout(rowsOf(data)), fixedTime());
        const auto first = document.page(0);
        const qint64 firstPageMs = timer.elapsed();
        QVERIFY(first);
        // The first page must arrive within 200 ms, while the document is still incomplete and
        // knows fewer than 100 pages.
        QVERIFY2(firstPageMs < 200, qPrintable(QStringLiteral("first page after %1 ms").arg(firstPageMs)));
        QVERIFY(!document.isComplete());
        QVERIFY(document.knownPageCount() < 100);

        // The last page, found without drawing the ones before it.
        QCOMPARE(document.pageCount(), rows / 5);
        // The last page, index 19999, holds rows 99996 to 100000 and the page number 20000. Index
        // 20000 is past the end and yields nothing.
        const auto last = document.page(rows / 5 - 1);
        QCOMPARE(textsOf(captureTexts(*last), u"QRDBText1"), numbers(rows - 4, rows));
        QCOMPARE(textsOf(captureTexts(*last), u"QRSysData2"), QStringList{QString::number(rows / 5)});
        QVERIFY(!document.page(rows / 5));

        // A page dropped from memory is produced again the same.
        const QString before = formatCapture(captureTexts(*first));
        // Asks for pages 1000 to 1099 before asking for page 0 again.
        for (int i = 1000; i < 1100; ++i)
            document.page(i);
        const auto again = document.page(0);
        // A pointer comparison: page 0 must come back as a new object, with the same capture as
        // before.
        QVERIFY(again != first);
        QCOMPARE(formatCapture(captureTexts(*again)), before);
    }

    // The body of a movement-list page is 297 − 10 − 10 − 17.7 − 10.6 = 248.7 mm. Five blocks take
    // 222.5 mm and leave 26.2 mm, so a 26 mm summary fits under them and a 27 mm one moves to a
    // page of its own. Seven rows leave two blocks (89 mm) on page 2, which has room for 20 mm.
    void summaryPrintsOnceAfterTheLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("page");
        QTest::newRow("fits under the rows") << 7 << 20.0 << 2;
        QTest::newRow("room left on a full page") << 5 << 26.0 << 1;
        QTest::newRow("no room: a page of its own") << 5 << 27.0 << 2;
        QTest::newRow("no rows") << 0 << 20.0 << 1;
    }
    void summaryPrintsOnceAfterTheLastRow()
    {
        QFETCH(int, rows);
        QFETCH(double, height);
        QFETCH(int, page);
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(rows)));
        // The summary's label marks where the summary prints.
        layout.addBand(BandKind::Summary, QStringLiteral("QRBand4"), height)
            .addLabel(QStringLiteral("QRLabel90"), {2.1, 2.1, 0, 0}, QStringLiteral("Vemsor kódok és nevek:"));
        Document document(layout, fixedTime());
        const QList<CapturedText> texts = captureTexts(document);
        QCOMPARE(document.pageCount(), page);
        // The summary prints exactly once, on the expected page.
        QCOMPARE(byPage(texts, u"QRLabel90").keys(), QList<int>{page});
        // After the last detail block, on the same page when it fits.
        if (rows > 0 && page == (rows + 4) / 5) {
            const CapturedText* lastRow = nullptr;
            for (const CapturedText& t : texts)
                if (t.element == u"QRDBText1")
                    lastRow = &t;
            // The last captured row is the list's last, so the summary must stand below it.
            QVERIFY(findText(texts, u"QRLabel90")->rect.top() > lastRow->rect.top());
        }
        QCOMPARE(byPage(texts, u"QRSysData2").size(), page); // footer on every page still
    }

    void subDetailsPerMasterRow()
    {
        // Products, each on a page of its own, with their movements under them.
        MemoryRows products({QStringLiteral("MEGN"), QStringLiteral("AKTK")});
        products.add({QStringLiteral("Csavar"), QStringLiteral("12")})
            .add({QStringLiteral("Dübel"), QStringLiteral("0")})
            .add({QStringLiteral("Fúró"), QStringLiteral("3")});
        MemoryRows moves({QStringLiteral("MEGN"), QStringLiteral("TTSZ")});
        for (int i = 1; i <= 40; ++i)
            moves.add({QStringLiteral("Csavar"), QString::number(i)});
        moves.add({QStringLiteral("Fúró"), QStringLiteral("1")}).add({QStringLiteral("Fúró"), QStringLiteral("2")});

        Layout layout(QStringLiteral("QuickRep92"));
        layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 15)
            .addLabel(QStringLiteral("QRLabel1"), {0, 2, 0, 0}, QStringLiteral("Vemsori Karton Adatok Listája"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 30);
        detail.setData(rowsOf(products)).setStartNewPage(true);
        detail.addField(QStringLiteral("QRDBText1"), {0, 2, 80, 0}, QStringLiteral("MEGN"));
        Band& sub = layout.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail1"), 10);
        sub.setData(rowsOf(moves)).setLink({{QStringLiteral("MEGN")}, {QStringLiteral("MEGN")}}).setPrintIfEmpty(true);
        sub.addLabel(QStringLiteral("QRLabel30"), {0, 1, 0, 0}, QStringLiteral("Tét. sz."));
        sub.addField(QStringLiteral("QRDBText40"), {20, 1, 20, 0}, QStringLiteral("TTSZ"));
        sub.addField(QStringLiteral("QRDBText41"), {50, 1, 40, 0}, QStringLiteral("MEGN"));
        layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10)
            .addSystemData(QStringLiteral("QRSysData2"), {0, 1, 20, 0}, SystemField::PageNumber);

        Document document(layout, fixedTime());
        const QList<CapturedText> texts = captureTexts(document);
        // Body: 297 - 20 - 15 - 10 = 252 mm: the product's 30 mm and 22 movements on its
        // first page, the other 18 movements on the next; then each product on a new page.
        QCOMPARE(document.pageCount(), 4);
        // 30 + 22 × 10 = 250 mm fits the 252 mm body, while a 23rd movement would reach 260 mm. So
        // Csavar spans pages 1 and 2, and Dübel and Fúró start pages 3 and 4 because the detail
        // band starts a new page.
        QCOMPARE(byPage(texts, u"QRDBText1"), (QMap<int, QStringList>{{1, {QStringLiteral("Csavar")}}, {3, {QStringLiteral("Dübel")}}, {4, {QStringLiteral("Fúró")}}}));
        QCOMPARE(byPage(texts, u"QRDBText40").value(1), numbers(1, 22));
        QCOMPARE(byPage(texts, u"QRDBText40").value(2), numbers(23, 40));
        // A product without movements prints its block once, empty.
        QCOMPARE(byPage(texts, u"QRDBText40").value(3), QStringList{QString()});
        // The empty block keeps its fixed label; only the field is blank.
        QCOMPARE(byPage(texts, u"QRLabel30").value(3), QStringList{QStringLiteral("Tét. sz.")});
        QCOMPARE(byPage(texts, u"QRDBText40").value(4), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(byPage(texts, u"QRDBText41").value(4), (QStringList{QStringLiteral("Fúró"), QStringLiteral("Fúró")}));
        // Without the option the empty block is left out, and without a link every movement
        // belongs to every product.
        layout.band(u"QRSubDetail1")->setPrintIfEmpty(false);
        // Page index 2 is Dübel's page. Without the print-if-empty option, it has no movement
        // field at all.
        QVERIFY(byPage(captureTexts(*Document(layout).page(2)), u"QRDBText40").isEmpty());
        layout.band(u"QRSubDetail1")->setLink({});
        layout.band(u"QRBand2")->setStartNewPage(false);
        // With neither a link nor new pages, each of the 3 products lists all 42 movements: 126
        // fields in all.
        QCOMPARE(textsOf(captureTexts(*std::make_unique<Document>(layout)), u"QRDBText40").size(), 3 * 42);
    }

    void groupHeadersAndFootersAroundTheirRows()
    {
        MemoryRows rows({QStringLiteral("GYART"), QStringLiteral("MEGN")});
        rows.add({QStringLiteral("Alfa"), QStringLiteral("a1")})
            .add({QStringLiteral("Alfa"), QStringLiteral("a2")})
            .add({QStringLiteral("Béta"), QStringLiteral("b1")})
            .add({QStringLiteral("Gamma"), QStringLiteral("g1")})
            .add({QStringLiteral("Gamma"), QStringLiteral("g2")});
        Layout layout(QStringLiteral("Groups"));
        // The group header prints before the first row of each new GYART value.
        layout.addBand(BandKind::GroupHeader, QStringLiteral("GH"), 8).setGroupField(QStringLiteral("GYART"))
            .addField(QStringLiteral("Head"), {0, 0, 50, 0}, QStringLiteral("GYART"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("D"), 8);
        detail.setData(rowsOf(rows));
        detail.addField(QStringLiteral("Row"), {10, 0, 50, 0}, QStringLiteral("MEGN"));
        layout.addBand(BandKind::GroupFooter, QStringLiteral("GF"), 8).setGroupField(QStringLiteral("GYART"))
            .addField(QStringLiteral("Foot"), {0, 0, 50, 0}, QStringLiteral("MEGN")); // the group's last row
        layout.addBand(BandKind::Summary, QStringLiteral("S"), 8).addLabel(QStringLiteral("End"), {0, 0, 0, 0}, QStringLiteral("vége"));
        // Captured texts come in print order, which the comparison below relies on.
        Document document(layout);
        QStringList order;
        for (const CapturedText& t : captureTexts(document))
            order << t.element + u'=' + t.text;
        // Each group opens with its header and closes with its footer, which shows the group's
        // last MEGN. The summary comes once, after the last group.
        QCOMPARE(order, (QStringList{QStringLiteral("Head=Alfa"), QStringLiteral("Row=a1"), QStringLiteral("Row=a2"), QStringLiteral("Foot=a2"),
                                     QStringLiteral("Head=Béta"), QStringLiteral("Row=b1"), QStringLiteral("Foot=b1"),
                                     QStringLiteral("Head=Gamma"), QStringLiteral("Row=g1"), QStringLiteral("Row=g2"), QStringLiteral("Foot=g2"),
                                     QStringLiteral("End=vége")}));
    }

    void labelsInThreePageColumns()
    {
        // A label sheet: custom paper, its own margins, three columns, one 25 mm label a row.
        MemoryRows codes({QStringLiteral("VKOD")});
        for (int i = 1; i <= 40; ++i)
            codes.add({QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))});
        Layout layout(QStringLiteral("frxReport1"));
        PageSetup page = PageSetup::custom(200, 280);
        // Margins of 5 mm at left and right, 10 mm at the top and none at the bottom give columns
        // of (200 − 10) / 3 = 63.33 mm and a body of 270 mm.
        page.margins = {5, 10, 5, 0};
        page.columns = 3;
        layout.setPage(page);
        Band& band = layout.addBand(BandKind::Detail, QStringLiteral("MasterData1"), 25);
        band.setData(rowsOf(codes));
        band.addField(QStringLiteral("Memo1"), {2, 3, 0, 0}, QStringLiteral("VKOD"));
        // The barcode centred in the label, 2 mm lower than it, its text under the bars.
        const double codeWidth = 64 * 25.4 / 96;
        // Centred in a column: (63.33 − 16.93) / 2 = 23.2 mm from the column's left, 3 mm down and
        // 23 mm high.
        const QRectF codeBox((190.0 / 3 - codeWidth) / 2, 3, codeWidth, 23);
        band.addBarcode(QStringLiteral("BarCode1"), {codeBox.left(), codeBox.top(), codeBox.width(), codeBox.height()}, QStringLiteral("VKOD"),
                        BarcodeOptions{vem::labels::Symbology::Interleaved2of5, true, false});
        Document document(layout);
        // 270 mm of body holds ten labels a column: thirty to a page.
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(page.columnWidth(), 190.0 / 3);
        const QList<CapturedText> texts = captureTexts(document);
        QCOMPARE(byPage(texts, u"Memo1").value(1).size(), 30);
        // Each label's barcode carries the same code as its text field, in the same order.
        QCOMPARE(textsOf(texts, u"BarCode1"), textsOf(texts, u"Memo1"));
        const CapturedText* codeText = findText(texts, u"BarCode1");
        // The barcode text's bottom is the box's bottom: 10 mm margin + 3 + 23 = 36 mm.
        QVERIFY(std::abs(codeText->rect.bottom() - (10 + 3 + 23)) < 1e-9);
        // Only the first bars item on page 1 is checked; the loop stops after it.
        for (const Primitive& p : document.page(0)->items) {
            const auto* bars = std::get_if<BarsItem>(&p);
            if (!bars)
                continue;
            QCOMPARE(bars->origin.element, QStringLiteral("BarCode1"));
            QVERIFY(bars->bars.size() > 10);
            QRectF all;
            for (const QRectF& bar : bars->bars)
                all |= bar;
            // As wide as the box allows with ten modules of light at each side, centred, from the
            // box's top to the text's top.
            const double modules = vem::labels::renderBarcode({vem::labels::Symbology::Interleaved2of5, QStringLiteral("00000001"), true, false, 50})
                                       .size.width();
            // One module's width when the symbol plus a quiet zone at each side fills the box.
            const double module = codeBox.width() / (modules + 2 * vem::labels::quietZoneModules);
            QVERIFY2(std::abs(all.width() - modules * module) < 0.01 && std::abs(all.top() - 13) < 1e-9, qPrintable(QString::number(all.width())));
            // Centred in the first label's box: the 5 mm left margin plus the box's centre.
            QVERIFY(std::abs(all.center().x() - (5 + codeBox.center().x())) < 1e-6);
            // The bars end exactly where the text below them starts.
            QVERIFY(std::abs(all.bottom() - codeText->rect.top()) < 1e-9);
            break;
        }
        // Labels 31 to 40 fall on page 2.
        QCOMPARE(byPage(texts, u"Memo1").value(2).size(), 10);
        struct Case {
            int label, page;
            double left, top;
        };
        // Label 10 is the last in column 1 at 9 × 25 mm down. Label 30 ends column 3, and label 31
        // returns to the top left of page 2.
        const Case cases[] = {
            {1, 1, 5 + 2, 10 + 3},
            {10, 1, 5 + 2, 10 + 9 * 25 + 3},
            {11, 1, 5 + 190.0 / 3 + 2, 10 + 3},  // down the first column, then the next
            {30, 1, 5 + 2 * 190.0 / 3 + 2, 10 + 9 * 25 + 3},
            {31, 2, 5 + 2, 10 + 3},
        };
        QList<CapturedText> labels;
        for (const CapturedText& t : texts)
            if (t.element == u"Memo1")
                labels << t;
        for (const Case& c : cases) {
            // Labels in capture order, so label n is at index n − 1.
            const CapturedText& t = labels.at(c.label - 1);
            QCOMPARE(t.text, QStringLiteral("%1").arg(c.label, 8, 10, QChar(u'0')));
            QCOMPARE(t.page, c.page);
            QVERIFY2(std::abs(t.rect.left() - c.left) < 1e-9 && std::abs(t.rect.top() - c.top) < 1e-9,
                     qPrintable(QStringLiteral("label %1 at %2 %3").arg(c.label).arg(t.rect.left()).arg(t.rect.top())));
        }
    }

    // The page header and the page footer get the same rule. The 13 rows run to three pages.
    void pageBandsOnTheirPages_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("every page") << int(OnPages::Every) << QList<int>{1, 2, 3};
        QTest::newRow("first only") << int(OnPages::FirstOnly) << QList<int>{1};
        QTest::newRow("last only") << int(OnPages::LastOnly) << QList<int>{3};
        QTest::newRow("all but the first") << int(OnPages::AllButFirst) << QList<int>{2, 3};
        QTest::newRow("all but the last") << int(OnPages::AllButLast) << QList<int>{1, 2};
    }
    void pageBandsOnTheirPages()
    {
        QFETCH(int, rule);
        QFETCH(QList<int>, pages);
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(13)));
        layout.band(u"QRBand1")->setOnPages(OnPages(rule));
        layout.band(u"QRBand3")->setOnPages(OnPages(rule));
        // A title band and a column header band, to check where they stand against the page
        // header.
        layout.addBand(BandKind::Title, QStringLiteral("QRBand0"), 10).addLabel(QStringLiteral("QRLabel0"), {0, 0, 0, 0}, QStringLiteral("cím"));
        layout.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand9"), 6).addLabel(QStringLiteral("QRLabel99"), {0, 0, 0, 0}, QStringLiteral("oszlopfej"));
        Document document(layout, fixedTime());
        const QList<CapturedText> texts = captureTexts(document);
        QCOMPARE(byPage(texts, u"QRLabel1").keys(), pages);
        QCOMPARE(byPage(texts, u"QRSysData2").keys(), pages);
        QCOMPARE(byPage(texts, u"QRLabel0").keys(), QList<int>{1});     // title: first page only
        QCOMPARE(byPage(texts, u"QRLabel99").keys(), (QList<int>{1, 2, 3})); // column header: every page
        // The title stands under the page header, the column header under both.
        const CapturedText* title = findText(texts, u"QRLabel0");
        const CapturedText* columnHeader = findText(texts, u"QRLabel99");
        // Only AllButFirst leaves page 1 without the 17.7 mm header, so the title then sits right
        // at the 10 mm margin. The column header follows the 10 mm title.
        const double headerRoom = OnPages(rule) == OnPages::AllButFirst ? 0.0 : 17.7;
        QCOMPARE(title->rect.top(), 10 + headerRoom);
        QCOMPARE(columnHeader->rect.top(), 10 + headerRoom + 10);
    }

    void goldenCaptureOfABoundList()
    {
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(7)));
        layout.setText(QStringLiteral("QRLabel5"), QStringLiteral("Vemsor név: Központi raktár"));
        layout.setText(QStringLiteral("QRLabel22"), QStringLiteral("Rendezettség: Tétel szám"));
        // Seven rows give two pages; the capture is compared with the stored golden text.
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(layout), QStringLiteral("report/golden/movement_list.txt"));
    }

    // An unknown field name and a group header without a group field must both make the Document
    // constructor throw LayoutError.
    void unknownFieldsFailWhenTheDocumentOpens()
    {
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(3)));
        layout.band(u"QRBand2")->addField(QStringLiteral("QRDBText99"), {0, 0, 10, 0}, QStringLiteral("NINCS"));
        QVERIFY_THROWS_EXCEPTION(LayoutError, Document{layout});
        Layout grouped = vem::test::movementListLayout(rowsOf(vem::test::movementRows(3)));
        grouped.addBand(BandKind::GroupHeader, QStringLiteral("GH"), 5);
        QVERIFY_THROWS_EXCEPTION(LayoutError, Document{grouped}); // no group field
    }
};

QTEST_MAIN(ReportPaginationTest)
#include "report_pagination_test.moc"
