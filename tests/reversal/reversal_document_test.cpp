// The receipt and issue reversal documents: each page against its golden capture, the values as
// the dialog's controls gave them (trimmed, the note whole), nothing left of an earlier fill, one
// PDF page. VEMSOR_REVERSAL_PAGES names a folder to which the pages are rendered as PNG.
#include "platform/report/capture.h"
#include "platform/report/output.h"
#include "reversal/reversal_document.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vem::reversal;
using namespace vem::report;

namespace {

// Builds the product shared by both documents; the name has blanks at both ends and accented
// Hungarian letters, so the golden captures record how such a name is printed.
vem::data::ProductPart product()
{
    vem::data::ProductPart p;
    p.name = QStringLiteral(" Ütvefúrógép őrlőmalommal ");
    p.englishName = QStringLiteral("Hammer drill");
    p.germanName = QStringLiteral("Schlagbohrmaschine");
    p.articleNumber = QStringLiteral("CK-1001");
    p.codeNumber = QStringLiteral("5991234567890");
    p.productCode = QStringLiteral("TK-77");
    p.manufacturer = QStringLiteral("Fúrókirály Zrt.");
    p.groupA = QStringLiteral("Gépek");
    p.colour = QStringLiteral("kék");
    p.height = QStringLiteral("12,5");
    p.minimumStock = QStringLiteral("5");
    p.active = true;
    return p;
}

// A receipt of 2,5 (item 7) reversed as item 10 on a stock of 10; the issue alike, 12,5 after.
ReversalDocumentData sample(bool receipt)
{
    // Both samples share every value except those chosen by `receipt`, which are where the receipt
    // and issue documents differ in their inputs.
    ReversalDocumentData d;
    d.product = product();
    d.warehouseName = QStringLiteral(" Központi raktár ");
    d.warehouseSlot = QStringLiteral("A");
    // Values are keyed by the dialog's control names; Edit2 and Edit13 carry blanks at both ends,
    // so `valuesFromTheControls` can show that the printed text is trimmed (" SB-7-10 " prints as
    // "SB-7-10").
    d.controls = {
        {QStringLiteral("Edit1"), QStringLiteral("7")},
        {QStringLiteral("Edit2"), QStringLiteral(" SZ-2024/118 ")},
        {QStringLiteral("Edit18"), QStringLiteral("2,5")},
        {QStringLiteral("Edit3"), receipt ? QStringLiteral("BEV-0000007") : QStringLiteral("KIV-0000007")},
        {QStringLiteral("Edit4"), receipt ? QStringLiteral("Kőműves és Űrhajó Kft.") : QStringLiteral("szerelőcsarnok")},
        {QStringLiteral("Edit5"), QStringLiteral("raklap 3")},
        {QStringLiteral("Edit10"), receipt ? QStringLiteral("sürgős") : QStringLiteral("M-4711")},
        {QStringLiteral("MaskEdit5"), QStringLiteral("1200,4")},
        {QStringLiteral("MaskEdit6"), QStringLiteral("3001")},
        {QStringLiteral("Edit11"), QStringLiteral("10")},
        {QStringLiteral("Edit19"), QStringLiteral("2,5")},
        {QStringLiteral("Edit13"), QStringLiteral(" SB-7-10 ")},
        {QStringLiteral("Edit16"), receipt ? QStringLiteral("7,5") : QStringLiteral("12,5")},
        {QStringLiteral("Edit14"), receipt ? QStringLiteral("Kőműves és Űrhajó Kft.") : QStringLiteral("7. t. sztornózása")},
        {QStringLiteral("Edit15"), receipt ? QStringLiteral("7. t. sztornózása") : QStringLiteral("b")},
        {QStringLiteral("Edit17"), receipt ? QStringLiteral("bb") : QStringLiteral("M-12")},
    };
    // The note holds an inner newline; `valuesFromTheControls` expects it on QRMemo1 unchanged,
    // newline included.
    d.note = QStringLiteral("Hibás bevételezés.\nA szállító visszaviszi.");
    return d;
}

// A receipt gets a TQuickReport38 and an issue a TQuickReport40; `goldenPages` checks the object
// names so a swap between the two is caught.
std::unique_ptr<ReversalDocument> make(bool receipt)
{
    if (receipt)
        return std::make_unique<TQuickReport38>();
    return std::make_unique<TQuickReport40>();
}

QString printed(const ReversalDocument& report, const char* element)
{
    DocumentOptions options;
    // The golden print time is the one `goldenPages` uses too, so both paths lay out the same
    // document.
    options.printTime = vem::test::goldenPrintTime();
    Document document(report.layout(), options);
    const QList<CapturedText> texts = captureTexts(document);
    const CapturedText* t = findText(texts, QString::fromLatin1(element));
    return t ? t->text : QStringLiteral("<none>");
}

} // namespace

class ReversalDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenPages_data()
    {
        // One row per document kind; each row runs the whole golden, PDF and render check.
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt") << true;
        QTest::newRow("issue") << false;
    }

    void goldenPages()
    {
        QFETCH(bool, receipt);
        auto report = make(receipt);
        QCOMPARE(report->objectName(), receipt ? QStringLiteral("QuickReport38") : QStringLiteral("QuickReport40"));
        fillReversalDocument(*report, sample(receipt));
        // The layout's capture must match the stored golden text of its kind; any change to the
        // page layout or values shows up here.
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(report->layout()),
                           receipt ? QStringLiteral("reversal/golden/receipt_reversal_document.txt")
                                   : QStringLiteral("reversal/golden/issue_reversal_document.txt"));

        DocumentOptions options;
        options.printTime = vem::test::goldenPrintTime();
        Document document(report->layout(), options);
        // The content must fit on a single page before the PDF is written.
        QCOMPARE(document.pageCount(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sztorno.pdf"));
        QString error;
        QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        QProcess p;
        // pdftotext writes the PDF's text as UTF-8 to standard output ("-"), so the accented
        // headings below can be matched.
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        // Fails if the extraction has not finished within 60 seconds.
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so exactly one '\f' means the PDF has one
        // page.
        QCOMPARE(text.count(u'\f'), 1);
        for (const char* expected : {"Vemsori Sztornózási Bizonylat", "SB-7-10", "Sztornózási tétel", "Sztornózta", "Ellenőrizte"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Rendering is optional: only when the variable names a folder is page 0 saved there at 96
        // dpi, as QuickReport38.png or QuickReport40.png.
        const QString pages = qEnvironmentVariable("VEMSOR_REVERSAL_PAGES");
        if (!pages.isEmpty())
            QVERIFY(renderPage(document, 0, 96).save(QDir(pages).filePath(report->objectName() + QStringLiteral(".png"))));
    }

    // Every value is its control's text trimmed; a second fill leaves nothing of the first.
    void valuesFromTheControls()
    {
        TQuickReport40 report;
        fillReversalDocument(report, sample(false));
        QCOMPARE(printed(report, "QRLabel56"), QStringLiteral("SB-7-10"));
        QCOMPARE(printed(report, "QRLabel58"), QStringLiteral("SZ-2024/118"));
        QCOMPARE(printed(report, "QRLabel63"), QStringLiteral("M-4711"));  // Egyéb - C of the issue
        QCOMPARE(printed(report, "QRLabel90"), QStringLiteral("M-12"));    // of the reversal
        QCOMPARE(printed(report, "QRLabel40"), QStringLiteral("Központi raktár"));
        QCOMPARE(printed(report, "QRMemo1"), QStringLiteral("Hibás bevételezés.\nA szállító visszaviszi."));
        // A default-constructed data set is filled into the same report, so any value still
        // printed would be left from the first fill.
        ReversalDocumentData empty;
        fillReversalDocument(report, empty);
        // An element may print empty or not be captured at all; both count as cleared.
        for (const char* value : {"QRLabel56", "QRLabel58", "QRLabel63", "QRLabel90", "QRLabel40", "QRMemo1"})
            QVERIFY2(printed(report, value).isEmpty() || printed(report, value) == u"<none>", value);
    }
};

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is set, so the test runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ReversalDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "reversal_document_test.moc"
