// The transfer reversal document: its page, where each value of the reversal prints, and the
// whole page against its golden capture.
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "reversal/transfer_reversal_document.h"
#include "tests/support/report_golden.h"

#include <QtTest>

using namespace vem::reversal;
using namespace vem::report;

namespace {

// The reversal of a transfer of 2,5 from slot A (item 12) to slot E (item 7).
TransferReversalDocumentData sample()
{
    // The product name has blanks on both sides and prints trimmed as "Csavar". The stocks match a
    // reversal that moves 2,5 back to the source: 40 + 2,5 = 42,5 there, and 8 − 2,5 = 5,5 at the
    // target.
    TransferReversalDocumentData d;
    d.product.name = QStringLiteral(" Csavar ");
    d.product.englishName = QStringLiteral("Screw");
    d.product.articleNumber = QStringLiteral("CS-12");
    d.product.manufacturer = QStringLiteral("Csavargyár");
    d.product.minimumStock = QStringLiteral("2");
    d.product.active = true;
    d.documentNumber = QStringLiteral("SB-1234-1234-1235-1235"); // longer than the rows hold: printed whole
    d.transferNumber = QStringLiteral("RAK-0000012");
    d.freeTextA = QStringLiteral("targonca");
    d.freeTextC = QStringLiteral("M-12");
    d.note = QStringLiteral("Tévesen átvezetve.\nVisszavezetve.");
    d.sourceWarehouseName = QStringLiteral("Raktár A");
    d.sourceSlot = QStringLiteral("A");
    d.targetWarehouseName = QStringLiteral("Raktár E");
    d.targetSlot = QStringLiteral("E");
    d.sourceItemNumber = 1235;
    d.targetItemNumber = 1235;
    d.quantity = 2.5;
    d.sourceStockBefore = 40;
    d.sourceStockAfter = 42.5;
    d.targetStockBefore = 8;
    d.targetStockAfter = 5.5;
    return d;
}

// A fixed print time keeps the printed page the same on every run, so it can match the golden
// capture.
DocumentOptions goldenTime()
{
    DocumentOptions options;
    options.printTime = vem::test::goldenPrintTime();
    return options;
}

} // namespace

class TransferReversalDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printedValues()
    {
        TQuickReport42 report;
        QCOMPARE(report.objectName(), QStringLiteral("QuickReport42"));
        fillTransferReversalDocument(report, sample());
        // The document is built from the filled layout with the fixed print time, the same way the
        // PDF below is built.
        Document document(report.layout(), goldenTime());
        // Everything below is captured from this single page, so the long document number must not
        // push anything onto a second one.
        QCOMPARE(document.pageCount(), 1);
        const QList<CapturedText> texts = captureTexts(document);
        QStringList printed;
        for (const char* name : {"QRLabel1", "QRLabel56", "QRLabel6", "QRLabel40", "QRLabel66", "QRLabel50", "QRLabel52",
                                 "QRLabel57", "QRLabel61", "QRLabel48", "QRLabel59", "QRLabel74", "QRLabel76", "QRLabel75",
                                 "QRLabel78", "QRLabel51", "QRLabel62", "QRLabel63", "QRLabel64", "QRLabel47", "QRLabel58",
                                 "QRLabel55", "QRLabel69"}) {
            const CapturedText* t = findText(texts, QString::fromLatin1(name));
            printed << (t ? t->text : QStringLiteral("<none>"));
        }
        // Numbers print with a decimal comma and whole numbers print without decimals: 2.5 becomes
        // 2,5 and 40 stays 40.
        QCOMPARE(printed, (QStringList{"Átvezetési Sztornó Bizonylat", "SB-1234-1234-1235-1235", "Csavar", "Raktár A", "A",
                                       "Raktár E", "E", "1235", "1235", "Sztornózandó menny.:", "2,5", "40", "8", "42,5",
                                       "5,5", "Átvezetési bizonylat /eredeti/:", "RAK-0000012", "targonca", "", "Egyéb - C:",
                                       "M-12", "Megjegyzések a sztornózáshoz:", "Sztornózta"}));
    }

    void goldenPage()
    {
        TQuickReport42 report;
        fillTransferReversalDocument(report, sample());
        // The whole layout capture is compared with the stored golden file, so any change of text
        // or position on the page fails here.
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(report.layout()), QStringLiteral("reversal/golden/transfer_reversal_document.txt"));
        // A picture of the page when VEMSOR_REPORT_PDF names a file, to look at.
        const QString pdf = qEnvironmentVariable("VEMSOR_REPORT_PDF");
        // The PDF is written only when the variable names a file. A failed write fails the test
        // and shows the writer's error text.
        if (!pdf.isEmpty()) {
            Document document(report.layout(), goldenTime());
            QString error;
            QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        }
    }
};

QTEST_MAIN(TransferReversalDocumentTest)
#include "transfer_reversal_document_test.moc"
