// The transfer item document: the page against its golden capture, the texts printed exactly as
// given (design names never), a long note cut at its box on one page, and a second fill that
// leaves nothing of the first.
#include "movementviews/transfer_item_document.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "tests/support/report_golden.h"

#include <QtTest>

using namespace vem::movementviews;
using namespace vem::report;

namespace {

// Both sides of a transfer of 2,5 from slot B to slot E, as the view shows them.
TransferItemTexts sample()
{
    TransferItemTexts t;
    t.productName = QStringLiteral("Hőszigetelt ablakkeret 120x140");
    t.articleNumber = QStringLiteral("AK-1200-1400-WH");
    t.manufacturer = QStringLiteral("Magyar Ablakgyár Kft");
    t.unit = QStringLiteral("darab");
    t.currentStock = QStringLiteral("1234567,5");
    t.sourceWarehouse = QStringLiteral("KÖZPONTI RAKTÁR");
    t.targetWarehouse = QStringLiteral("NYUGATI RAKTÁR");
    t.sourceItem = QStringLiteral("123456");
    t.targetItem = QStringLiteral("N.A");
    t.quantity = QStringLiteral("2,5");
    t.sourceStockBefore = QStringLiteral("-0,5");
    t.targetStockBefore = QStringLiteral("N.A");
    t.sourceStockAfter = QStringLiteral("-3");
    t.targetStockAfter = QStringLiteral("N.A");
    t.documentNumber = QStringLiteral("ATVW-1234567");
    t.freeTextA = QStringLiteral("Editor");
    t.freeTextB = QString();
    t.reversed = QStringLiteral("False");
    t.reversal = QStringLiteral("True");
    t.note = QStringLiteral("Átrakva a hátsó csarnokba\nmásodik sor");
    return t;
}

DocumentOptions goldenTime()
{
    DocumentOptions options;
    options.printTime = vem::test::goldenPrintTime();
    return options;
}

QStringList printedValues(TQuickReport74& report)
{
    Document document(report.layout(), goldenTime());
    const QList<CapturedText> texts = captureTexts(document);
    QStringList out;
    for (const char* name : {"QRLabel6", "QRLabel8", "QRLabel18", "QRLabel20", "QRLabel22", "QRLabel16", "QRLabel40",
                             "QRLabel57", "QRLabel58", "QRLabel59", "QRLabel75", "QRLabel62", "QRLabel64", "QRLabel65",
                             "QRLabel10", "QRLabel13", "QRLabel14", "QRLabel24", "QRLabel27"})
        out << textsOf(texts, QString::fromLatin1(name)).join(u'/');
    out << textsOf(texts, u"QRMemo1").join(u'/');
    return out;
}

} // namespace

class TransferItemDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenPage()
    {
        TQuickReport74 report;
        QCOMPARE(report.objectName(), QStringLiteral("QuickReport74"));
        fillTransferItemDocument(report, sample());
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(report.layout()), QStringLiteral("movementviews/golden/transfer_item_document.txt"));
        const QString pdf = qEnvironmentVariable("VEMSOR_REPORT_PDF");
        if (!pdf.isEmpty()) {
            Document document(report.layout(), goldenTime());
            QString error;
            QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        }
    }

    // Each text where the view's field goes, as given; the page number is 1 with ". oldal".
    void valuesAsGiven()
    {
        TQuickReport74 report;
        fillTransferItemDocument(report, sample());
        QCOMPARE(printedValues(report),
                 (QStringList{"Hőszigetelt ablakkeret 120x140", "AK-1200-1400-WH", "Magyar Ablakgyár Kft", "darab", "1234567,5",
                              "KÖZPONTI RAKTÁR", "NYUGATI RAKTÁR", "123456", "N.A", "2,5", "-0,5", "N.A", "-3", "N.A",
                              "ATVW-1234567", "Editor", "", "False", "True", "Átrakva a hátsó csarnokba\nmásodik sor"}));
        Document document(report.layout(), goldenTime());
        const QList<CapturedText> texts = captureTexts(document);
        QCOMPARE(textsOf(texts, u"QRSysData2"), QStringList{QStringLiteral("1")});
        QCOMPARE(textsOf(texts, u"QRLabel3"), QStringList{QStringLiteral(". oldal")});
    }

    // A second fill overwrites every value, the note included; a note longer than its box is
    // cut there and the document stays one page.
    void secondFillAndLongNote()
    {
        TQuickReport74 report;
        fillTransferItemDocument(report, sample());
        TransferItemTexts second;
        second.note = QStringList(60, QStringLiteral("egy hosszú megjegyzés sora")).join(u'\n');
        fillTransferItemDocument(report, second);
        const QStringList values = printedValues(report);
        QCOMPARE(values.mid(0, 19), QStringList(19, QString()));
        QVERIFY(!values.last().contains(QStringLiteral("Átrakva")));
        Document document(report.layout(), goldenTime());
        QCOMPARE(document.pageCount(), 1);
        // The memo prints its lines one under the other, as many as its box holds.
        const QStringList lines = textsOf(captureTexts(document), u"QRMemo1").join(u'\n').split(u'\n');
        QVERIFY2(lines.size() > 5 && lines.size() < 60, qPrintable(QString::number(lines.size())));
    }
};

QTEST_MAIN(TransferItemDocumentTest)
#include "transfer_item_document_test.moc"
