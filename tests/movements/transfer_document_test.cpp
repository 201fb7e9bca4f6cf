// The transfer document: its page, the styles of its movement lines, both slots' letters and
// stocks as booked (10 and 3 before with 2,5 moved print 7,5 and 5,5 after) and where each text
// of the transfer prints.
#include "movements/transfer_document.h"
#include "tests/movements/movement_document_fixture.h"

#include <QtTest>

using namespace vem::movements;
using namespace vem::report;
using vem::test::printed;

// Qt Test runs each private slot as a test; a slot ending in _data only adds rows, and the slot of
// the same name without the suffix runs once per row. Every test builds its own TQuickReport35, so
// no state passes from one test to the next.
class TransferDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageAsBuilt()
    {
        TQuickReport35 report;
        QCOMPARE(report.objectName(), QStringLiteral("QuickReport35"));
        const Layout& layout = report.layout();
        QCOMPARE(layout.name(), QStringLiteral("QuickReport35"));
        // The page is A4 in millimetres. The content rectangle keeps 10 on every side: 210 − 2·10
        // = 190 wide and 297 − 2·10 = 277 high.
        QCOMPARE(layout.page().pageSize(), QSizeF(210.0, 297.0));
        QCOMPARE(layout.page().contentRect(), QRectF(10.0, 10.0, 190.0, 277.0));
        // Each entry is a band's name, kind and height. The three heights add up to 11,4 + 254 +
        // 10,6 = 276, inside the 277 of content height.
        const std::tuple<const char*, BandKind, double> bands[] = {
            {"QRBand1", BandKind::PageHeader, 11.4}, {"QRBand2", BandKind::Detail, 254.0}, {"QRBand3", BandKind::PageFooter, 10.6}};
        // Comparing the count first makes an extra band fail the test, not only a missing or
        // changed one.
        QCOMPARE(layout.bands().size(), std::size(bands));
        for (const auto& [name, kind, height] : bands) {
            const Band* band = layout.band(QString::fromLatin1(name));
            // qFuzzyCompare suits these nonzero heights held as doubles. The band name is the
            // failure message, so a failing row names its band.
            QVERIFY2(band && band->kind() == kind && qFuzzyCompare(band->height(), height), name);
        }
        QVERIFY(layout.band(u"QRBand3")->lineTop());
        fillTransferDocument(report, vem::test::sampleTransfer());
        // The golden time options keep the document's time fixed, so the layout filled with the
        // sample transfer always gives the same result.
        Document document(layout, vem::test::goldenTimeOptions());
        QCOMPARE(document.pageCount(), 1);
    }

    // The movement lines; the shared parts are checked against the receipt elsewhere.
    void movementStyles_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("autoWidth");
        // The flags are combined with bitwise OR and stored as int, the same way movementStyles
        // converts e->style.flags before comparing.
        const int b = int(FontFlag::Bold);
        const int bi = int(FontFlag::Bold | FontFlag::Italic);
        const int bu = int(FontFlag::Bold | FontFlag::Underline);
        const int biu = int(FontFlag::Bold | FontFlag::Italic | FontFlag::Underline);
        const int left = int(Qt::AlignLeft);
        const int centre = int(Qt::AlignHCenter);
        QTest::newRow("source name caption") << "QRLabel38" << b << left << true;
        QTest::newRow("source name") << "QRLabel40" << bi << left << false;
        QTest::newRow("source slot") << "QRLabel66" << bi << centre << false;
        QTest::newRow("target name") << "QRLabel50" << bi << left << false;
        QTest::newRow("target slot") << "QRLabel52" << bi << centre << false;
        QTest::newRow("target item number") << "QRLabel61" << bi << left << false;
        QTest::newRow("quantity caption") << "QRLabel48" << bu << left << true;
        // This row differs from the neighbouring stock values in autoWidth being false.
        QTest::newRow("quantity, fixed width") << "QRLabel59" << biu << left << false;
        QTest::newRow("source stock before") << "QRLabel74" << bi << left << true;
        QTest::newRow("target stock before caption") << "QRLabel65" << b << left << true;
        QTest::newRow("target stock before") << "QRLabel76" << bi << left << true;
        QTest::newRow("source stock after caption") << "QRLabel73" << bu << left << true;
        QTest::newRow("source stock after") << "QRLabel75" << biu << left << true;
        QTest::newRow("target stock after caption") << "QRLabel77" << bu << left << true;
        QTest::newRow("target stock after") << "QRLabel78" << biu << left << true;
        QTest::newRow("note") << "QRMemo1" << bi << left << false;
    }

    void movementStyles()
    {
        QFETCH(QString, element);
        QFETCH(int, flags);
        QFETCH(int, alignment);
        QFETCH(bool, autoWidth);
        // The report is left unfilled: the styles belong to the layout, so no transfer data is
        // needed here.
        TQuickReport35 report;
        const Element* e = report.layout().element(element);
        QVERIFY(e);
        // Every row shares Arial at 10 points; only the flags, alignment and autoWidth vary from
        // row to row.
        QCOMPARE(e->style.family, QStringLiteral("Arial"));
        QCOMPARE(e->style.pointSize, 10.0);
        QCOMPARE(int(e->style.flags), flags);
        QCOMPARE(int(e->style.alignment), alignment);
        QCOMPARE(e->autoWidth, autoWidth);
    }

    // Each slot's letter beside its warehouse, and each slot's stocks in their own lines.
    void slotsAndStocksAsBooked_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<double>>("amounts"); // quantity; source before, after; target before, after
        QTest::addColumn<QStringList>("expected");  // QRLabel66, 52, 59, 74, 75, 76, 78
        // 10 − 2,5 = 7,5 remain in the source and 3 + 2,5 = 5,5 reach the target. They print with
        // a decimal comma, and whole numbers such as 10 print without decimals.
        QTest::newRow("B to E, 2,5 of 10 onto 3") << "B" << "E" << QList<double>{2.5, 10, 7.5, 3, 5.5}
                                                   << QStringList{"B", "E", "2,5", "10", "7,5", "3", "5,5"};
        QTest::newRow("A to J, the whole stock into an empty slot") << "A" << "J" << QList<double>{4, 4, 0, 0, 4}
                                                                     << QStringList{"A", "J", "4", "4", "0", "0", "4"};
        // 1234567 + 0,7 = 1234567,7 must print with all its digits, with no grouping and no
        // exponent.
        QTest::newRow("J to A, FLOAT stocks") << "J" << "A" << QList<double>{0.7, 0.7, 0, 1234567, 1234567.7}
                                               << QStringList{"J", "A", "0,7", "0,7", "0", "1234567", "1234567,7"};
    }

    void slotsAndStocksAsBooked()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QList<double>, amounts);
        QFETCH(QStringList, expected);
        TQuickReport35 report;
        // Starting from the sample keeps every other field filled; only the two slot letters and
        // the five amounts are replaced.
        TransferDocumentData data = vem::test::sampleTransfer();
        data.sourceSlot = source;
        data.targetSlot = target;
        data.quantity = amounts[0];
        data.sourceStockBefore = amounts[1];
        data.sourceStockAfter = amounts[2];
        data.targetStockBefore = amounts[3];
        data.targetStockAfter = amounts[4];
        fillTransferDocument(report, data);
        const auto texts = vem::test::captureFilled(report.layout());
        QStringList actual;
        // The elements are read in the order of the expected column: source slot, target slot,
        // quantity, source before and after, target before and after.
        for (const char* element : {"QRLabel66", "QRLabel52", "QRLabel59", "QRLabel74", "QRLabel75", "QRLabel76", "QRLabel78"})
            actual << printed(texts, element);
        QCOMPARE(actual, expected);
    }

    void textsAsTheBookingWroteThem()
    {
        TQuickReport35 report;
        fillTransferDocument(report, vem::test::sampleTransfer());
        const auto texts = vem::test::captureFilled(report.layout());
        // QRLabel56 and QRLabel62 both print the document's number RAK-0000012. The note's two
        // lines stay separated by a newline in QRMemo1.
        const std::pair<const char*, const char*> cases[] = {
            {"QRLabel1", "Vemsorközi Átvezetési Bizonylat"},
            {"QRLabel56", "RAK-0000012"},
            {"QRLabel6", "Ütvefúrógép őrlőmalommal"},
            {"QRLabel38", "Forrás vemsor név:"},
            {"QRLabel40", "Központi raktár"},
            {"QRLabel66", "B"},
            {"QRLabel49", "Cél vemsor név:"},
            {"QRLabel50", "Győri telephely"},
            {"QRLabel52", "E"},
            {"QRLabel46", "Tétel szám /forrás vemsor/:"},
            {"QRLabel57", "41"},
            {"QRLabel60", "Tétel szám /cél vemsor/:"},
            {"QRLabel61", "6"},
            {"QRLabel47", "Bizonylat szám:"},
            {"QRLabel58", "ÁT-2024/3"},
            {"QRLabel48", "Átvezetendő menny.:"},
            {"QRLabel72", "Készl. a műv. el. /forr. vemz./:"},
            {"QRLabel65", "Készl. a műv. el. /cél. vemz./:"},
            {"QRLabel73", "Készl. a műv. ut /forrás vemz./:"},
            {"QRLabel77", "Készl. a műv. ut /cél vemz./:"},
            {"QRLabel51", "Átvezetési bizonylat:"},
            {"QRLabel62", "RAK-0000012"},
            {"QRLabel53", "Egyéb - A:"},
            {"QRLabel63", "targonca"},
            {"QRLabel54", "Egyéb - B:"},
            {"QRLabel64", "hűtve"},
            {"QRLabel55", "Megjegyzések a mozgáshoz:"},
            {"QRMemo1", "Átrakva a hűtött részbe.\nA raklap visszajár."},
            {"QRLabel69", "Átvezette"},
            {"QRLabel70", "Ellenőrizte"},
        };
        // The literals hold accented characters and are decoded as UTF-8. On failure, the message
        // shows the element and the text it actually printed.
        for (const auto& [element, text] : cases)
            QVERIFY2(printed(texts, element) == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(element), printed(texts, element))));
    }
};

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication is built, because the platform is chosen
    // at construction. It is set only when QT_QPA_PLATFORM is empty, so a value given by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TransferDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "transfer_document_test.moc"
