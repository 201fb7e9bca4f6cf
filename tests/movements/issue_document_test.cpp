// The issue document: its page in 96-dpi pixels, the styles of its movement lines, the stocks
// printed as booked (the whole stock issued leaves 0) and where each text of the issue prints.
#include "movements/issue_document.h"
#include "tests/movements/movement_document_fixture.h"

#include <QtTest>

using namespace vem::movements;
using namespace vem::report;
using vem::test::printed;

// Qt Test cases for the issue document; each slot builds its own TQuickReport33, so no layout
// state carries over from one case to the next.
class IssueDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the page in millimetres, then the three bands by name, kind and height, and finally
    // that a filled sample issue lays out on a single page.
    void pageAsBuilt()
    {
        TQuickReport33 report;
        QCOMPARE(report.objectName(), QStringLiteral("QuickReport33"));
        const Layout& layout = report.layout();
        QCOMPARE(layout.name(), QStringLiteral("QuickReport33"));
        QCOMPARE(layout.unit(), Unit::Pixel96);
        QCOMPARE(layout.page().pageSize(), QSizeF(210.0, 297.0));
        QCOMPARE(layout.page().contentRect(), QRectF(10.0, 10.0, 190.0, 277.0));
        // Band heights are given in 96-dpi pixels, and each is converted with pxToMm before
        // comparing, with a tolerance of 0.05.
        const std::tuple<const char*, BandKind, double> bands[] = {
            {"QRBand1", BandKind::PageHeader, 43}, {"QRBand2", BandKind::Detail, 960}, {"QRBand3", BandKind::PageFooter, 40}};
        // Comparing the count first means an extra band fails the test, even though the loop only
        // looks up the listed names.
        QCOMPARE(layout.bands().size(), std::size(bands));
        for (const auto& [name, kind, pixels] : bands) {
            const Band* band = layout.band(QString::fromLatin1(name));
            // The null check comes first in the && so that a missing band is reported by name, and
            // QVERIFY2 returns before the next line can dereference it.
            QVERIFY2(band && band->kind() == kind, name);
            QVERIFY2(qAbs(band->height() - pxToMm(pixels)) < 0.05, name);
        }
        // The page footer band must carry a line along its top edge.
        QVERIFY(layout.band(u"QRBand3")->lineTop());
        // The sample issue must fit in the 960-pixel detail band, so the document counts exactly
        // one page.
        fillIssueDocument(report, vem::test::sampleIssue());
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
        // The flag combinations are stored as plain ints because the data columns are int, and the
        // test side casts the element's flags and alignment the same way.
        const int b = int(FontFlag::Bold);
        const int bi = int(FontFlag::Bold | FontFlag::Italic);
        const int bu = int(FontFlag::Bold | FontFlag::Underline);
        const int biu = int(FontFlag::Bold | FontFlag::Italic | FontFlag::Underline);
        const int left = int(Qt::AlignLeft);
        QTest::newRow("caption") << "QRLabel38" << b << left << true;
        QTest::newRow("warehouse name") << "QRLabel40" << bi << left << false;
        QTest::newRow("warehouse slot") << "QRLabel66" << bi << int(Qt::AlignHCenter) << false;
        QTest::newRow("item number") << "QRLabel57" << bi << left << false;
        QTest::newRow("stock before, as wide as its text") << "QRLabel74" << bi << left << true;
        QTest::newRow("quantity caption") << "QRLabel48" << bu << left << true;
        QTest::newRow("quantity, fixed width") << "QRLabel59" << biu << left << false;
        QTest::newRow("stock after caption") << "QRLabel73" << bu << left << true;
        QTest::newRow("stock after, as wide as its text") << "QRLabel75" << biu << left << true;
        QTest::newRow("job number caption") << "QRLabel52" << b << left << true;
        QTest::newRow("job number") << "QRLabel65" << bi << left << false;
        QTest::newRow("note") << "QRMemo1" << bi << left << false;
    }

    // Every movement element shares Arial at 10 points, so only the bold/italic/underline flags,
    // the alignment and autoWidth vary by row.
    void movementStyles()
    {
        QFETCH(QString, element);
        QFETCH(int, flags);
        QFETCH(int, alignment);
        QFETCH(bool, autoWidth);
        TQuickReport33 report;
        // The lookup is by element name; QVERIFY stops the case on null before the style fields
        // are read.
        const Element* e = report.layout().element(element);
        QVERIFY(e);
        QCOMPARE(e->style.family, QStringLiteral("Arial"));
        QCOMPARE(e->style.pointSize, 10.0);
        QCOMPARE(int(e->style.flags), flags);
        QCOMPARE(int(e->style.alignment), alignment);
        QCOMPARE(e->autoWidth, autoWidth);
    }

    // Stocks print with a decimal comma, with no trailing zeros and no group separator. For
    // example, 1234566.75 prints as "1234566,75" and 0.0 prints as "0".
    void stocksAsBooked_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("after");
        QTest::addColumn<QStringList>("expected"); // before, quantity, after
        QTest::newRow("the whole stock issued") << 10.0 << 10.0 << 0.0 << QStringList{"10", "10", "0"};
        QTest::newRow("2,5 of 10") << 10.0 << 2.5 << 7.5 << QStringList{"10", "2,5", "7,5"};
        QTest::newRow("all of a FLOAT stock of 0,7") << 0.7 << 0.7 << 0.0 << QStringList{"0,7", "0,7", "0"};
        QTest::newRow("no group separator") << 1234567.0 << 0.25 << 1234566.75 << QStringList{"1234567", "0,25", "1234566,75"};
    }

    void stocksAsBooked()
    {
        QFETCH(double, before);
        QFETCH(double, quantity);
        QFETCH(double, after);
        QFETCH(QStringList, expected);
        TQuickReport33 report;
        // Only the three stock values are overridden, so every other text of the sample issue
        // stays as sampled.
        IssueDocumentData data = vem::test::sampleIssue();
        data.stockBefore = before;
        data.quantity = quantity;
        data.stockAfter = after;
        fillIssueDocument(report, data);
        // captureFilled records the text each element received, and printed looks one up by
        // element name.
        const auto texts = vem::test::captureFilled(report.layout());
        // The extra parentheses keep the commas inside the brace list from splitting the QCOMPARE
        // macro arguments.
        QCOMPARE((QStringList{printed(texts, "QRLabel74"), printed(texts, "QRLabel59"), printed(texts, "QRLabel75")}), expected);
    }

    // Where each text of the issue prints: the free texts and the job number sit in other
    // elements than on the receipt.
    void textsAsTheBookingWroteThem()
    {
        TQuickReport33 report;
        fillIssueDocument(report, vem::test::sampleIssue());
        const auto texts = vem::test::captureFilled(report.layout());
        const std::pair<const char*, const char*> cases[] = {
            {"QRLabel1", "Vemsori Kivételezési Bizonylat"},
            {"QRLabel56", "KIV-0000007"},
            {"QRLabel6", "Ütvefúrógép őrlőmalommal"},
            {"QRLabel38", "Vemsor név:"},
            {"QRLabel40", "Központi raktár"},
            {"QRLabel66", "B"},
            {"QRLabel46", "Tétel szám:"},
            {"QRLabel57", "23"},
            {"QRLabel47", "Bizonylat szám:"},
            {"QRLabel58", "MU-2024/5"},
            {"QRLabel72", "Készlet a művelet előtt:"},
            {"QRLabel48", "Kivételezendő menny.:"},
            {"QRLabel73", "Készlet a művelet után:"},
            {"QRLabel51", "Kivételezési bizonylat:"},
            {"QRLabel62", "KIV-0000007"},
            {"QRLabel53", "Egyéb - A:"},
            {"QRLabel63", "szerelőcsarnok"},
            {"QRLabel54", "Egyéb - B:"},
            {"QRLabel64", "2. műszak"},
            {"QRLabel52", "Munkaszám:"},
            {"QRLabel65", "M-4711"},
            {"QRLabel55", "Megjegyzések a mozgáshoz:"},
            {"QRMemo1", "Kiadva a karbantartásnak.\nVisszahozni péntekig."},
            {"QRLabel69", "Kivételezte"},
            {"QRLabel70", "Ellenőrizte"},
        };
        // On a mismatch the message shows the element name together with the text actually
        // printed.
        for (const auto& [element, text] : cases)
            QVERIFY2(printed(texts, element) == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(element), printed(texts, element))));
        // The receipt's price lines are not on the issue.
        for (const char* absent : {"QRLabel49", "QRLabel50", "QRLabel60", "QRLabel61"})
            QVERIFY2(!report.layout().element(QString::fromLatin1(absent)), absent);
    }
};

// A hand-written main is used instead of QTEST_MAIN so that the offscreen platform can be set
// before the application starts.
int main(int argc, char** argv)
{
    // The offscreen platform is set only when QT_QPA_PLATFORM is empty, so a platform chosen in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before qExec so that the test slots run with a
    // QApplication already in place.
    QApplication app(argc, argv);
    IssueDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "issue_document_test.moc"
