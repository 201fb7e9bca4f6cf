// The receipt document: its page as built, what a fill prints (amounts as number texts, trimmed
// texts, empty values, the note cut at its box, nothing left of an earlier fill), the whole
// page against its golden capture, the PDF, and the preview opened modally.
#include "movements/receipt_document.h"
#include "platform/report/capture.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "tests/movements/movement_document_fixture.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::movements;
using namespace vem::report;

namespace {

// A sentence repeated thirty times, with a marker word at the end that must never print.
const QString longNote = QStringLiteral("A szállítmány hiánytalanul megérkezett, a csomagolás sértetlen, az átvételt a raktáros "
                                        "aláírásával igazolja. ").repeated(30)
    + QStringLiteral("UTOLSÓ-SZÓ");

//! A receipt as the dialog stores it: 2,5 pieces onto a stock of 10.
ReceiptDocumentData sampleReceipt()
{
    // Blanks around most texts show what the fill trims. The amounts agree with each other: 10 +
    // 2.5 = 12.5 in stock and 2.5 × 1200.4 = 3001 as the price.
    ReceiptDocumentData d;
    d.product = vem::test::sampleProduct();
    // Two blanks before and one after; the expected header, file name and PDF title are all
    // BEV-0000042.
    d.documentNumber = QStringLiteral("  BEV-0000042 ");
    // The item number is a padded text here, and it prints as 17.
    d.itemNumber = QStringLiteral(" 17 ");
    d.ownDocumentNumber = QStringLiteral(" SZ-2024/118 ");
    d.supplier = QStringLiteral(" Kőműves és Űrhajó Kft. ");
    d.freeTextA = QStringLiteral(" raklap 3 ");
    d.freeTextB = QStringLiteral(" sürgős ");
    d.note = QStringLiteral("Két doboz sérült.\nA többi rendben.");
    d.warehouseName = QStringLiteral(" Központi raktár ");
    d.warehouseSlot = QStringLiteral(" A ");
    d.quantity = 2.5;
    d.unitPrice = 1200.4;
    d.price = 3001.0;
    d.stockBefore = 10.0;
    d.stockAfter = 12.5;
    return d;
}

// The fixed print time that the golden captures use, so the footer time texts are repeatable.
DocumentOptions fixedTime()
{
    return vem::test::goldenTimeOptions();
}

// Captures the single page of the report's layout as it is filled at the moment of the call.
QList<CapturedText> capture(const TQuickReport31& report)
{
    return vem::test::captureFilled(report.layout());
}

using vem::test::printed;

} // namespace

class ReceiptDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the page geometry: A4 in mm with 10 mm margins all round, so 210 − 20 = 190 wide and
    // 297 − 20 = 277 high. The bands, 11.4 + 254 + 10.6 = 276 mm, fit inside that height, and the
    // detail band starts at 10 + 11.4 = 21.4 mm, the offset used for memo boxes.
    void pageAsBuilt()
    {
        TQuickReport31 report;
        QCOMPARE(report.objectName(), QStringLiteral("QuickReport31"));
        const Layout& layout = report.layout();
        QCOMPARE(layout.name(), QStringLiteral("QuickReport31"));
        QCOMPARE(layout.page().pageSize(), QSizeF(210.0, 297.0));
        QCOMPARE(layout.page().contentRect(), QRectF(10.0, 10.0, 190.0, 277.0));
        QCOMPARE(layout.page().columns, 1);
        QCOMPARE(layout.bands().size(), std::size_t(3));
        const Band& header = layout.bands()[0];
        const Band& detail = layout.bands()[1];
        const Band& footer = layout.bands()[2];
        QCOMPARE(header.kind(), BandKind::PageHeader);
        QCOMPARE(header.height(), 11.4);
        QCOMPARE(detail.kind(), BandKind::Detail);
        QCOMPARE(detail.height(), 254.0);
        QCOMPARE(footer.kind(), BandKind::PageFooter);
        QCOMPARE(footer.height(), 10.6);
        // Only the footer draws a rule, at its top; every other band edge is plain.
        QVERIFY(footer.lineTop());
        QVERIFY(!header.lineTop() && !header.lineBottom() && !detail.lineTop() && !detail.lineBottom() && !footer.lineBottom());
        // The footer's two system-data fields are the print time and the page number.
        QCOMPARE(footer.element(u"QRSysData1")->system, SystemField::DateTime);
        QCOMPARE(footer.element(u"QRSysData2")->system, SystemField::PageNumber);
        QCOMPARE(detail.element(u"QRMemo1")->kind, ElementKind::Memo);
        QVERIFY(detail.element(u"QRMemo1")->wordWrap);
        // One page, however the document is filled.
        fillReceiptDocument(report, sampleReceipt());
        Document document(report.layout(), fixedTime());
        QCOMPARE(document.pageCount(), 1);
    }

    void elementStyles_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("autoWidth");
        // Flags combine as a bit set and are compared as int, as are Qt's alignment values.
        const int b = int(FontFlag::Bold);
        const int bi = int(FontFlag::Bold | FontFlag::Italic);
        const int bu = int(FontFlag::Bold | FontFlag::Underline);
        const int biu = int(FontFlag::Bold | FontFlag::Italic | FontFlag::Underline);
        const int left = int(Qt::AlignLeft);
        const int right = int(Qt::AlignRight);
        const int centre = int(Qt::AlignHCenter);
        QTest::newRow("title") << "QRLabel1" << 14.0 << bu << left << false;
        QTest::newRow("document number in the header") << "QRLabel56" << 14.0 << bu << right << false;
        // Captions and variable-length values grow with their text (autoWidth true), while
        // fixed-width values such as QRLabel8 do not.
        QTest::newRow("caption") << "QRLabel5" << 10.0 << b << left << true;
        QTest::newRow("product name") << "QRLabel6" << 10.0 << bi << left << true;
        QTest::newRow("product value") << "QRLabel8" << 10.0 << 0 << left << false;
        QTest::newRow("product value as wide as its text") << "QRLabel13" << 10.0 << 0 << left << true;
        QTest::newRow("hyphen row") << "QRLabel45" << 11.0 << b << left << true;
        QTest::newRow("warehouse name") << "QRLabel40" << 10.0 << bi << left << false;
        QTest::newRow("warehouse slot") << "QRLabel66" << 10.0 << bi << centre << false;
        QTest::newRow("stock before") << "QRLabel74" << 10.0 << bi << left << false;
        QTest::newRow("quantity caption") << "QRLabel48" << 10.0 << bu << left << true;
        QTest::newRow("quantity") << "QRLabel59" << 10.0 << biu << left << true;
        QTest::newRow("stock after caption") << "QRLabel73" << 10.0 << bu << left << true;
        QTest::newRow("stock after") << "QRLabel75" << 10.0 << biu << left << true;
        QTest::newRow("price") << "QRLabel61" << 10.0 << bi << left << false;
        QTest::newRow("note") << "QRMemo1" << 10.0 << bi << left << false;
        QTest::newRow("signature line") << "QRLabel67" << 10.0 << bi << left << true;
        QTest::newRow("stamp") << "QRLabel71" << 10.0 << b << centre << false;
        QTest::newRow("signed by") << "QRLabel69" << 10.0 << bi << centre << false;
        QTest::newRow("print time") << "QRSysData1" << 9.0 << bi << left << false;
        QTest::newRow("footer line") << "QRLabel2" << 9.0 << b << centre << false;
        QTest::newRow("page number") << "QRSysData2" << 9.0 << bi << right << false;
        QTest::newRow("page word") << "QRLabel3" << 9.0 << bi << left << false;
    }

    // Every element uses Arial in black; only the size, flags, alignment and auto width vary by
    // row.
    void elementStyles()
    {
        QFETCH(QString, element);
        QFETCH(double, pointSize);
        QFETCH(int, flags);
        QFETCH(int, alignment);
        QFETCH(bool, autoWidth);
        TQuickReport31 report;
        const Element* e = report.layout().element(element);
        QVERIFY(e);
        QCOMPARE(e->style.family, QStringLiteral("Arial"));
        QCOMPARE(e->style.pointSize, pointSize);
        QCOMPARE(int(e->style.flags), flags);
        QCOMPARE(int(e->style.alignment), alignment);
        QCOMPARE(e->style.color, QColor(Qt::black));
        QCOMPARE(e->autoWidth, autoWidth);
    }

    // The rows cover decimal commas, whole numbers without decimals, small fractions, large
    // numbers without group separators and a negative stock. For example, 99999.99 × 1000 =
    // 99999990 prints as plain digits.
    void amountsAsNumberTexts_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("price");
        QTest::addColumn<QStringList>("expected"); // before, quantity, after, unit price, price
        // The amounts are set independently but kept consistent: 10 + 2.5 = 12.5, and 1.5 × 2.5 =
        // 3.75.
        QTest::newRow("2,5 onto 10") << 10.0 << 2.5 << 12.5 << 1.5 << 3.75
                                     << QStringList{"10", "2,5", "12,5", "1,5", "3,75"};
        QTest::newRow("whole numbers without decimals") << 0.0 << 5.0 << 5.0 << 100.0 << 500.0
                                                       << QStringList{"0", "5", "5", "100", "500"};
        QTest::newRow("small fractions") << 0.25 << 0.5 << 0.75 << 0.25 << 0.12
                                         << QStringList{"0,25", "0,5", "0,75", "0,25", "0,12"};
        QTest::newRow("no group separator") << 1234567.0 << 1000.0 << 1235567.0 << 99999.99 << 99999990.0
                                            << QStringList{"1234567", "1000", "1235567", "99999,99", "99999990"};
        QTest::newRow("a stock that was negative") << -2.0 << 3.0 << 1.0 << 0.0 << 0.0
                                                   << QStringList{"-2", "3", "1", "0", "0"};
    }

    // The five amounts are set on the full sample, so only they differ between rows.
    void amountsAsNumberTexts()
    {
        QFETCH(double, before);
        QFETCH(double, quantity);
        QFETCH(double, after);
        QFETCH(double, unitPrice);
        QFETCH(double, price);
        QFETCH(QStringList, expected);
        TQuickReport31 report;
        ReceiptDocumentData data = sampleReceipt();
        data.stockBefore = before;
        data.quantity = quantity;
        data.stockAfter = after;
        data.unitPrice = unitPrice;
        data.price = price;
        fillReceiptDocument(report, data);
        const QList<CapturedText> texts = capture(report);
        // The order is before, quantity, after, unit price and price, as in the expected column.
        QCOMPARE((QStringList{printed(texts, "QRLabel74"), printed(texts, "QRLabel59"), printed(texts, "QRLabel75"),
                              printed(texts, "QRLabel60"), printed(texts, "QRLabel61")}),
                 expected);
    }

    // Checks every value element of the full sample after a fill. Movement texts print trimmed,
    // e.g. " 17 " as 17, the product flags print as True and False, and the footer prints at the
    // fixed print time.
    void textsAsTheStoreWroteThem()
    {
        TQuickReport31 report;
        fillReceiptDocument(report, sampleReceipt());
        const QList<CapturedText> texts = capture(report);
        const std::pair<const char*, const char*> cases[] = {
            {"QRLabel1", "Vemsori Bevételezési Bizonylat"},
            {"QRLabel56", "BEV-0000042"}, // trimmed
            {"QRLabel62", "BEV-0000042"},
            {"QRLabel6", "Ütvefúrógép őrlőmalommal"},
            {"QRLabel13", "Hammer drill"},
            {"QRLabel14", "Schlagbohrmaschine"},
            {"QRLabel8", "CK-1001"},
            {"QRLabel10", "5991234567890"},
            {"QRLabel12", "TK-77"},
            {"QRLabel18", "Fúrókirály Zrt."},
            {"QRLabel20", "Gépek"},
            {"QRLabel22", "Fúrók"},
            {"QRLabel24", "Ütvefúrók"},
            {"QRLabel26", "kék"},
            {"QRLabel28", "12,5"},
            {"QRLabel30", "30"},
            {"QRLabel32", "8,25"},
            {"QRLabel34", "2,4"},
            {"QRLabel36", "2,1"},
            {"QRLabel39", "5"},
            {"QRLabel42", "True"},
            {"QRLabel44", "False"},
            {"QRLabel40", "Központi raktár"},
            {"QRLabel66", "A"},
            {"QRLabel57", "17"},
            {"QRLabel58", "SZ-2024/118"},
            {"QRLabel63", "Kőműves és Űrhajó Kft."},
            {"QRLabel64", "raklap 3"},
            {"QRLabel65", "sürgős"},
            {"QRMemo1", "Két doboz sérült.\nA többi rendben."},
            {"QRLabel2", "Vemsor raktári nyilvántartás"},
            {"QRSysData1", "2024.03.15 14:05"},
            {"QRSysData2", "1"},
            {"QRLabel3", ". oldal"},
        };
        // The literals are UTF-8, and the failure message shows what the element actually printed.
        for (const auto& [element, text] : cases)
            QVERIFY2(printed(texts, element) == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(element), printed(texts, element))));
        // The product row's texts print as the table gives them, blanks and all.
        ReceiptDocumentData padded = sampleReceipt();
        // A leading-blank English name is checked on the layout text itself, which keeps both
        // blanks after the fill.
        padded.product.englishName = QStringLiteral("  Hammer drill");
        fillReceiptDocument(report, padded);
        QCOMPARE(report.layout().text(u"QRLabel13"), QStringLiteral("  Hammer drill"));
    }

    // Texts made only of blanks print as nothing, just as cleared ones do, while their captions
    // still print.
    void emptyTextsPrintNothing()
    {
        TQuickReport31 report;
        ReceiptDocumentData data = sampleReceipt();
        data.supplier = QStringLiteral("   ");
        data.freeTextA.clear();
        data.freeTextB = QStringLiteral(" ");
        data.note.clear();
        fillReceiptDocument(report, data);
        const QList<CapturedText> texts = capture(report);
        for (const char* value : {"QRLabel63", "QRLabel64", "QRLabel65", "QRMemo1"})
            QVERIFY2(printed(texts, value).isEmpty(), value);
        // Their captions stay.
        QCOMPARE(printed(texts, "QRLabel52"), QStringLiteral("Szállító:"));
        QCOMPARE(printed(texts, "QRLabel53"), QStringLiteral("Egyéb - A:"));
        QCOMPARE(printed(texts, "QRLabel54"), QStringLiteral("Egyéb - B:"));
        QCOMPARE(printed(texts, "QRLabel55"), QStringLiteral("Megjegyzések a mozgáshoz:"));
    }

    void aFillLeavesNothingOfTheLast()
    {
        TQuickReport31 report;
        fillReceiptDocument(report, sampleReceipt());
        // ReceiptDocumentData{} is all defaults, which a fill must write over every earlier value.
        fillReceiptDocument(report, ReceiptDocumentData{});
        const QList<CapturedText> texts = capture(report);
        // Never filled, so each element's text is its built design text.
        const TQuickReport31 fresh;
        for (const CapturedText& t : texts) {
            const Element* built = fresh.layout().element(t.element);
            QVERIFY(built);
            if (built->kind == ElementKind::SystemData)
                continue;
            // Every value is empty, "0" or a flag; captions are as built.
            const bool isValue = built->text.isEmpty() || t.element == u"QRLabel56";
            // QRLabel56 is built with the design text but filled with the number, so it counts as
            // a value too.
            if (isValue)
                QVERIFY2(t.text.isEmpty() || t.text == u"0" || t.text == u"False", qPrintable(t.element + u' ' + t.text));
            else
                QCOMPARE(t.text, built->text);
        }
    }

    void longNoteCutAtItsBox()
    {
        TQuickReport31 report;
        ReceiptDocumentData data = sampleReceipt();
        data.note = longNote;
        fillReceiptDocument(report, data);
        const QList<CapturedText> texts = capture(report);
        const CapturedText* memo = findText(texts, u"QRMemo1");
        QVERIFY(memo);
        // Top = 21.4 + 160.9 = 182.3 mm, so the box ends at 182.3 + 72.2 = 254.5 mm, inside the
        // detail band, which ends at 21.4 + 254 = 275.4 mm.
        QCOMPARE(memo->rect, QRectF(16.3, 21.4 + 160.9, 178.1, 72.2));
        QVERIFY2(memo->text.count(u'\n') >= 10, qPrintable(memo->text)); // wrapped into many lines
        QVERIFY(!memo->text.contains(QStringLiteral("UTOLSÓ-SZÓ")));     // the end is past the box
        // The printed text, with its wraps read as blanks, must be the start of the note, so the
        // cut drops only the end.
        QVERIFY(longNote.simplified().startsWith(QString(memo->text).replace(u'\n', u' ').simplified()));
        // Nothing below the box prints over the signatures.
        const CapturedText* signature = findText(texts, u"QRLabel67");
        QVERIFY(signature->rect.top() >= memo->rect.bottom());
    }

    void goldenPage()
    {
        TQuickReport31 report;
        fillReceiptDocument(report, sampleReceipt());
        // The whole filled page is compared with the stored golden capture of the receipt.
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(report.layout()), QStringLiteral("movements/golden/receipt_document.txt"));
    }

    void pdfOfOnePage()
    {
        TQuickReport31 report;
        ReceiptDocumentData data = sampleReceipt();
        data.note = longNote;
        fillReceiptDocument(report, data);
        // The long note goes into the PDF too, so its marker must be absent from the extracted
        // text.
        Document document(report.layout(), fixedTime());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bevetel.pdf"));
        QString error;
        QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        QProcess p;
        // pdftotext writes UTF-8 text to standard output when the output file is "-".
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        // Waits up to 60000 ms, one minute, for the converter to exit.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so one form feed means one page.
        QCOMPARE(text.count(u'\f'), 1);
        // 12,5 is the stock after the receipt, and Bevételezte is the receipt's counterpart of the
        // signedBy texts of the issue and transfer rows.
        for (const char* expected : {"Vemsori Bevételezési Bizonylat", "BEV-0000042", "Készlet a művelet előtt:", "12,5",
                                     "Kőműves és Űrhajó Kft.", "Bevételezte", "Ellenőrizte", "P.H", "2024.03.15 14:05", ". oldal"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("UTOLSÓ-SZÓ")));
    }

    // The script callback runs while the modal preview is open. The document must be complete, one
    // page long and showing the sample's amounts, and closing it must hide the dialog.
    void previewOpensModally()
    {
        TQuickReport31 report;
        bool played = false;
        vem::test::ModalScript script;
        // Matched by object name, the one pageAsBuilt checks on the report.
        script.expect(QStringLiteral("QuickReport31"), [&](QDialog* d) {
            played = true;
            auto* preview = qobject_cast<PreviewWindow*>(d);
            QVERIFY(preview);
            QVERIFY(preview->isVisible());
            QVERIFY(preview->document().isComplete());
            QCOMPARE(preview->document().pageCount(), 1);
            const QList<CapturedText> texts = captureTexts(preview->document());
            QCOMPARE(printed(texts, "QRLabel74"), QStringLiteral("10"));
            QCOMPARE(printed(texts, "QRLabel59"), QStringLiteral("2,5"));
            QCOMPARE(printed(texts, "QRLabel75"), QStringLiteral("12,5"));
            auto* close = d->findChild<QPushButton*>(QStringLiteral("ButtonClose"));
            QVERIFY(close);
            close->click();
            QVERIFY(!d->isVisible());
        });
        // No parent is passed, so the preview function's default parent is used.
        previewReceiptDocument(report, sampleReceipt());
        // played shows that the preview dialog actually opened and the callback ran.
        QVERIFY(played);
        VEM_VERIFY_SCRIPT(script);
        // The layout keeps the fill after the preview.
        QCOMPARE(report.layout().text(u"QRLabel62"), QStringLiteral("BEV-0000042"));
    }

    // Saved from the preview under its document number, which is also the PDF's title.
    void savedAsItsDocumentNumber()
    {
        TQuickReport31 report;
        QTemporaryDir dir;
        QString offered;
        vem::test::ModalScript script;
        // In the preview, Save PDF is clicked, which brings up the save dialog answered next, and
        // then Close.
        script.expect(QStringLiteral("QuickReport31"), [&](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf"))->click();
            d->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        });
        script.expect(QStringLiteral("SavePdfDialog"), [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            // Keeps the file name the dialog proposes, expected to be the trimmed number plus
            // .pdf.
            offered = files->selectedFiles().value(0).section(u'/', -1);
            files->setDirectory(dir.path());
            files->selectFile(offered);
            QMetaObject::invokeMethod(files, "accept");
        });
        // The preview gets a titled dialog as its parent.
        QDialog receipt;
        receipt.setWindowTitle(QStringLiteral("Vemsori termékek bevételezése:"));
        previewReceiptDocument(report, sampleReceipt(), &receipt);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(offered, QStringLiteral("BEV-0000042.pdf"));
        QString error;
        // The title stored in the PDF is the same number, without the suffix.
        QCOMPARE(vem::test::pdfTitle(dir.filePath(offered), &error), QStringLiteral("BEV-0000042"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

int main(int argc, char** argv)
{
    // Unless a platform is already chosen, Qt runs offscreen, so the preview and save dialogs need
    // no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ReceiptDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "receipt_document_test.moc"
