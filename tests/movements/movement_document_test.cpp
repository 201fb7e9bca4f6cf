// What the movement documents share: the header, product part, signatures and footer stand as
// on the receipt; the header prints the document number, under which the document is also saved;
// the product part read from a product row on the server; and, for each document, its golden
// page, its PDF, a fill that leaves nothing of the last, and the note cut at its box.
#include "movements/issue_document.h"
#include "movements/receipt_document.h"
#include "movements/transfer_document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/movements/movement_document_fixture.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/dialog_script.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vem::data;
using namespace vem::movements;
using namespace vem::report;
using vem::test::printed;

namespace {

// Thirty copies of one sentence followed by a marker word. The note is far longer than any memo
// box, so a printed page that still contains the marker shows the note ran past its box instead of
// being cut there.
const QString longNote = QStringLiteral("A kiadott áru a gépteremben marad, a visszavételt a műszakvezető igazolja, "
                                        "a sérült darabokat külön jegyzőkönyv rögzíti. ")
                             .repeated(30)
    + QStringLiteral("UTOLSÓ-SZÓ");

//! One document under test: its layout and what fills and previews it.
struct Sheet {
    // Owns the concrete report object. The layout pointer and the three functions below point into
    // it, so they are usable only while this Sheet is alive.
    std::unique_ptr<QObject> report;
    // Stays null when sheet() gets a name it does not know, and the three functions then stay
    // empty.
    Layout* layout = nullptr;
    std::function<void(const QString& note)> fillSample; //!< the sample with this note
    std::function<void()> fillEmpty;                     //!< data as default-constructed
    // Opens the modal preview of the document's standard sample with parent as its owner and
    // passes on the preview function's int result, which the tests here ignore.
    std::function<int(QWidget*)> previewSample;
};

// Builds one of the three documents by name: "receipt", "issue" or "transfer". The report is
// allocated on the heap and handed to the unique_ptr at once, so the raw pointer each lambda
// captures still points at the same object after the Sheet is returned.
Sheet sheet(const QString& name)
{
    Sheet s;
    if (name == u"receipt") {
        auto* r = new TQuickReport31;
        s.report.reset(r);
        s.layout = &r->layout();
        // The shared fixture has no receipt sample, so only the product, a number padded with
        // blanks and the note are set here; every other field keeps its default value.
        auto sample = [](const QString& note) {
            ReceiptDocumentData d;
            d.product = vem::test::sampleProduct();
            d.documentNumber = QStringLiteral(" BEV-0000042 ");
            d.note = note;
            return d;
        };
        // Captures r (the pointer) and sample by copy, so the lambda still works after this scope
        // ends.
        s.fillSample = [r, sample](const QString& note) { fillReceiptDocument(*r, sample(note)); };
        // {} value-initialises the data, which is what the empty-fill test writes over the sample.
        s.fillEmpty = [r] { fillReceiptDocument(*r, {}); };
        // The receipt preview uses the sample with an empty note, while the issue and transfer
        // previews below use their fixtures unchanged, note included.
        s.previewSample = [r, sample](QWidget* parent) { return previewReceiptDocument(*r, sample({}), parent); };
    } else if (name == u"issue") {
        auto* r = new TQuickReport33;
        s.report.reset(r);
        s.layout = &r->layout();
        // Starts from the issue fixture and replaces only the note, so every other printed value
        // is what the fixture sets.
        auto sample = [](const QString& note) {
            IssueDocumentData d = vem::test::sampleIssue();
            d.note = note;
            return d;
        };
        s.fillSample = [r, sample](const QString& note) { fillIssueDocument(*r, sample(note)); };
        s.fillEmpty = [r] { fillIssueDocument(*r, {}); };
        s.previewSample = [r](QWidget* parent) { return previewIssueDocument(*r, vem::test::sampleIssue(), parent); };
    } else if (name == u"transfer") {
        auto* r = new TQuickReport35;
        s.report.reset(r);
        s.layout = &r->layout();
        auto sample = [](const QString& note) {
            TransferDocumentData d = vem::test::sampleTransfer();
            d.note = note;
            return d;
        };
        s.fillSample = [r, sample](const QString& note) { fillTransferDocument(*r, sample(note)); };
        s.fillEmpty = [r] { fillTransferDocument(*r, {}); };
        s.previewSample = [r](QWidget* parent) { return previewTransferDocument(*r, vem::test::sampleTransfer(), parent); };
    }
    // Any name other than the three above returns a Sheet whose layout is null and whose functions
    // are empty.
    return s;
}

//! The elements every movement document shares with the receipt: the header, the product part
//! (everything above the hyphen rule), the signatures and the footer.
QStringList sharedElements()
{
    // Title and header number first, then QRLabel5 to QRLabel45 without 38 and 40 (39 names), then
    // the nine signature and footer elements: 50 names in all.
    QStringList names{QStringLiteral("QRLabel1"), QStringLiteral("QRLabel56")};
    for (int i = 5; i <= 45; ++i)
        if (i != 38 && i != 40) // the warehouse line, the first of the movement part
            names << QStringLiteral("QRLabel%1").arg(i);
    for (const char* n : {"QRLabel67", "QRLabel71", "QRLabel68", "QRLabel69", "QRLabel70", "QRSysData1", "QRLabel2",
                          "QRSysData2", "QRLabel3"})
        names << QString::fromLatin1(n);
    return names;
}

//! The first edge of two boxes further apart than 0.1 mm, or an empty text.
QString apart(const QRectF& a, const QRectF& b)
{
    // Signed differences a minus b, checked in the order left, top, right, bottom. For a.left 10.0
    // and b.left 10.5 the first entry is -0.5, over the 0.1 tolerance, so the result is "left -0.5
    // mm apart" and the later edges are not looked at.
    const std::pair<const char*, double> edges[] = {{"left", a.left() - b.left()},
                                                    {"top", a.top() - b.top()},
                                                    {"right", a.right() - b.right()},
                                                    {"bottom", a.bottom() - b.bottom()}};
    for (const auto& [edge, d] : edges)
        if (qAbs(d) > 0.1)
            return QStringLiteral("%1 %2 mm apart").arg(QString::fromLatin1(edge)).arg(d);
    // An empty text means all four edges lie within 0.1 mm, which callers test with isEmpty().
    return {};
}

//! The documents the tables run through, with what differs between them.
void documentTable()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("designText");
    QTest::addColumn<QString>("signedBy");
    QTest::addColumn<QRectF>("memoBox"); // on the page, mm
    // The issue memo box is given as pixel measures converted by pxToMm and offset by 10 mm across
    // and 21.4 mm down. The 21.4 is the receipt's content top of 10 plus its 11.4 mm header, a
    // band the shared test requires here within 0.1 mm.
    QTest::newRow("issue") << QStringLiteral("issue") << QStringLiteral("QuickReport33") << QStringLiteral("KIV-0000007")
                           << QStringLiteral("Kivételezési Bizonylat Szám") << QStringLiteral("Kivételezte")
                           << QRectF(10 + pxToMm(24), 21.4 + pxToMm(568), pxToMm(673), pxToMm(313));
    // The transfer box is given in mm directly. It starts 16.3 mm across, like the receipt's box,
    // but 175.7 mm into the detail band instead of 160.9, and it is 59.5 mm high instead of 72.2.
    QTest::newRow("transfer") << QStringLiteral("transfer") << QStringLiteral("QuickReport35") << QStringLiteral("RAK-0000012")
                              << QStringLiteral("Átvezetési Bizonylat Szám") << QStringLiteral("Átvezette")
                              << QRectF(16.3, 21.4 + 175.7, 178.1, 59.5);
}

} // namespace

class MovementDocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Built and as printed with the same product, the shared parts stand within 0.1 mm of the
    // receipt's, in the same fonts.
    void sharedPartsAsOnTheReceipt_data() { documentTable(); }
    // Runs two passes: first over the built layouts, band by band and element by element, then
    // over the texts both print after a sample fill. The title, the header number and QRLabel69
    // are the only shared elements whose texts may differ; QRLabel69 is instead pinned to the
    // row's signedBy.
    void sharedPartsAsOnTheReceipt()
    {
        QFETCH(QString, document);
        QFETCH(QString, signedBy);
        const Sheet receipt = sheet(QStringLiteral("receipt"));
        const Sheet other = sheet(document);
        for (const char* band : {"QRBand1", "QRBand2", "QRBand3"}) {
            const Band* r = receipt.layout->band(QString::fromLatin1(band));
            const Band* o = other.layout->band(QString::fromLatin1(band));
            // r and o are tested first, so a missing band fails the check instead of being
            // dereferenced. Kind and top rule must match exactly, and height within 0.1 mm.
            QVERIFY2(r && o && r->kind() == o->kind() && r->lineTop() == o->lineTop(), band);
            QVERIFY2(qAbs(r->height() - o->height()) <= 0.1, band);
        }
        const QStringList shared = sharedElements();
        for (const QString& name : shared) {
            const Element* r = receipt.layout->element(name);
            const Element* o = other.layout->element(name);
            QVERIFY2(r && o, qPrintable(name));
            // Kind, auto width and the whole style must be equal; only the position gets the 0.1
            // mm tolerance, through apart().
            QVERIFY2(r->kind == o->kind && r->autoWidth == o->autoWidth && r->style == o->style, qPrintable(name));
            const QString why = apart(r->rect, o->rect);
            QVERIFY2(why.isEmpty(), qPrintable(name + u' ' + why));
            if (name != u"QRLabel1" && name != u"QRLabel56" && name != u"QRLabel69")
                QVERIFY2(r->text == o->text, qPrintable(name));
        }
        QCOMPARE(other.layout->text(u"QRLabel69"), signedBy);

        // Both get their sample with an empty note. The product part comes from sampleProduct in
        // both, so its printed values must match as well as the captions.
        receipt.fillSample({});
        other.fillSample({});
        // captureFilled uses the fixed print time, so the footer's system-data texts also compare
        // equal across the two captures.
        const auto printedReceipt = vem::test::captureFilled(*receipt.layout);
        const auto printedOther = vem::test::captureFilled(*other.layout);
        for (const QString& name : shared) {
            const CapturedText* r = findText(printedReceipt, name);
            const CapturedText* o = findText(printedOther, name);
            QVERIFY2(r && o, qPrintable(name));
            const QString why = apart(r->rect, o->rect);
            QVERIFY2(why.isEmpty(), qPrintable(name + QStringLiteral(" as printed: ") + why));
            if (name != u"QRLabel1" && name != u"QRLabel56" && name != u"QRLabel69")
                QVERIFY2(r->text == o->text, qPrintable(name));
        }
    }

    // The header's right-hand label shows the design text until the first fill, then the number.
    void headerPrintsTheNumber_data() { documentTable(); }
    // The fixtures pad the numbers with blanks, so the expected unpadded numbers show that the
    // fill trims them. QRLabel62 is the number inside the movement part, and documentName must
    // hold the same trimmed number, the one the save test sees offered as a file name.
    void headerPrintsTheNumber()
    {
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(QString, designText);
        const Sheet s = sheet(document);
        // Checked before any fill, on the design text the layout is built with.
        QCOMPARE(s.layout->text(u"QRLabel56"), designText);
        s.fillSample({});
        const auto texts = vem::test::captureFilled(*s.layout);
        QCOMPARE(printed(texts, "QRLabel56"), number);
        QCOMPARE(printed(texts, "QRLabel62"), number);
        QCOMPARE(s.layout->documentName(), number);
    }

    void goldenPage_data() { documentTable(); }
    void goldenPage()
    {
        QFETCH(QString, document);
        const Sheet s = sheet(document);
        // A two-line note, so the golden file shows how an explicit line break prints. The golden
        // path takes the document's name, e.g. movements/golden/issue_document.txt.
        s.fillSample(QStringLiteral("Első sor.\nMásodik sor."));
        VEM_COMPARE_GOLDEN(vem::test::goldenCapture(*s.layout), QStringLiteral("movements/golden/%1_document.txt").arg(document));
    }

    // One PDF page with the texts of the document. VEMSOR_DOCUMENT_PDF_DIR keeps the files.
    void pdfOfOnePage_data() { documentTable(); }
    void pdfOfOnePage()
    {
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(QString, signedBy);
        const Sheet s = sheet(document);
        // The long note is used so the PDF also shows the note cut: the marker at its end must be
        // missing from the text.
        s.fillSample(longNote);
        // Rendered at the fixed print time, so the footer's time text in the expected list is
        // stable.
        Document doc(*s.layout, vem::test::goldenTimeOptions());
        QTemporaryDir temp;
        // With VEMSOR_DOCUMENT_PDF_DIR unset, the file goes into the temporary directory, which
        // QTemporaryDir deletes when the test returns; a set directory keeps the file for
        // inspection.
        QString dir = qEnvironmentVariable("VEMSOR_DOCUMENT_PDF_DIR");
        if (dir.isEmpty())
            dir = temp.path();
        // mkpath also succeeds when the directory already exists, and it creates any missing
        // parents of a directory given in the variable.
        QVERIFY(QDir().mkpath(dir));
        const QString pdf = QDir(dir).filePath(document + QStringLiteral("_document.pdf"));
        QString error;
        QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        const QString text = vem::test::pdfText(pdf, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One form feed in the extracted text is the one-page check, the same count the receipt
        // test applies to pdftotext output.
        QCOMPARE(text.count(u'\f'), 1);
        // These are substring checks, so blanks around the fixture's product name do not matter.
        // The title is taken from the layout itself rather than from a literal.
        for (const QString& expected : {s.layout->title(), number, QStringLiteral("Ütvefúrógép őrlőmalommal"),
                                        QStringLiteral("Schlagbohrmaschine"), signedBy, QStringLiteral("Ellenőrizte"),
                                        QStringLiteral("P.H"), QStringLiteral("2024.03.15 14:05"), QStringLiteral(". oldal")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(!text.contains(QStringLiteral("UTOLSÓ-SZÓ")));
    }

    // A long note wraps in its box and stops at its bottom, above the signatures.
    void longNoteCutAtItsBox_data() { documentTable(); }
    // The memo's printed rectangle must match the row's box within 0.1 mm. Ten or more line breaks
    // show that the text wrapped, the missing marker shows that its end was cut, and the prefix
    // check shows that what printed is the start of the note.
    void longNoteCutAtItsBox()
    {
        QFETCH(QString, document);
        QFETCH(QRectF, memoBox);
        const Sheet s = sheet(document);
        s.fillSample(longNote);
        const auto texts = vem::test::captureFilled(*s.layout);
        const CapturedText* memo = findText(texts, u"QRMemo1");
        QVERIFY(memo);
        QVERIFY2(apart(memo->rect, memoBox).isEmpty(), qPrintable(apart(memo->rect, memoBox)));
        QVERIFY2(memo->text.count(u'\n') >= 10, qPrintable(memo->text));
        QVERIFY(!memo->text.contains(QStringLiteral("UTOLSÓ-SZÓ")));
        // Line breaks become blanks and whitespace runs collapse on both sides, so wrap points
        // cannot fail the prefix check. QString(memo->text) copies the text because replace works
        // in place.
        QVERIFY(longNote.simplified().startsWith(QString(memo->text).replace(u'\n', u' ').simplified()));
        // QRLabel67 is a shared element, so sharedPartsAsOnTheReceipt already requires it to
        // exist. Its top must not rise above the memo's bottom.
        QVERIFY(findText(texts, u"QRLabel67")->rect.top() >= memo->rect.bottom());
    }

    // Every value is written by every fill: after an empty one only captions remain.
    void aFillLeavesNothingOfTheLast_data() { documentTable(); }
    // Fills the long-note sample and then the default data, and compares the page with a second,
    // never-filled layout of the same document.
    void aFillLeavesNothingOfTheLast()
    {
        QFETCH(QString, document);
        const Sheet s = sheet(document);
        const Sheet fresh = sheet(document);
        s.fillSample(longNote);
        s.fillEmpty();
        for (const CapturedText& t : vem::test::captureFilled(*s.layout)) {
            const Element* built = fresh.layout->element(t.element);
            QVERIFY(built);
            // System data, such as the print time and page number, depends on printing rather than
            // on the fill, so it is skipped.
            if (built->kind == ElementKind::SystemData)
                continue;
            // An element built with an empty text holds a value. QRLabel56 holds one too (the
            // number), although it is built with the design text. A value may show only what empty
            // data gives: nothing, a zero or the false flag.
            const bool isValue = built->text.isEmpty() || t.element == u"QRLabel56";
            if (isValue)
                QVERIFY2(t.text.isEmpty() || t.text == u"0" || t.text == u"False", qPrintable(t.element + u' ' + t.text));
            else
                QCOMPARE(t.text, built->text);
        }
    }

    // Previewed modally, one page; saved from the preview under the document number, which is
    // also the PDF's title.
    void previewedAndSavedUnderItsNumber_data() { documentTable(); }
    void previewedAndSavedUnderItsNumber()
    {
        QFETCH(QString, document);
        QFETCH(QString, objectName);
        QFETCH(QString, number);
        const Sheet s = sheet(document);
        QTemporaryDir dir;
        QString offered;
        int pages = 0;
        vem::test::ModalScript script;
        // The script answers two modal dialogs. First the preview, found by the report's object
        // name, where Save PDF is clicked and then Close; then the save dialog that this click
        // opens.
        script.expect(objectName, [&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            QVERIFY(preview && preview->isVisible());
            // Read while the preview is still open, for the page check after the script.
            pages = preview->document().pageCount();
            d->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf"))->click();
            d->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        });
        script.expect(QStringLiteral("SavePdfDialog"), [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            // Only the file part of the proposed path is kept, e.g. KIV-0000007.pdf for the issue
            // row.
            offered = files->selectedFiles().value(0).section(u'/', -1);
            // The dialog is pointed at the temporary directory, given back the same name and
            // accepted through the slot, so the PDF lands where the test can read it.
            files->setDirectory(dir.path());
            files->selectFile(offered);
            QMetaObject::invokeMethod(files, "accept");
        });
        QDialog opener;
        opener.setWindowTitle(QStringLiteral("Nyitó ablak"));
        s.previewSample(&opener);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(pages, 1);
        QCOMPARE(offered, number + QStringLiteral(".pdf"));
        QString error;
        // pdfTitle reads the title stored in the PDF; it must be the bare number, without the .pdf
        // suffix.
        QCOMPARE(vem::test::pdfTitle(dir.filePath(offered), &error), number);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The product part from a product row on the server: empty names and NULL columns print
    // nothing beside their captions, FLOAT columns their shortest single-precision text
    // (1234567.875 reads 1234567,9, not the server's six digits).
    void productPartFromTheProductRow()
    {
        VEM_SCHEMA_DATABASE(db);
        {
            QSqlQuery q(db->connection());
            // One product row mixing NULLs, empty strings, text with inner blanks and floats. The
            // columns are listed in the same order as the fields compared below.
            QVERIFY2(q.exec(QStringLiteral(
                         "INSERT INTO Termek (MEGN, AMEGN, NMEGN, CIKKSZ, KODSZ, TKODSZ, GYART, TCSA, TCSB, TCSC, SZIN, "
                         "MAGASS, SZELESS, MELYSEG, SULYB, SULYN, MINKESZL, AKTIV, UJ) VALUES "
                         "('Csavarhúzó', NULL, '', 'CS-1', NULL, 'T 9', 'Szerszám Kft', 'Kézi', NULL, '', NULL, "
                         "0.1, 1234567.875, NULL, 2.5, 0, 3, 1, NULL)")),
                     qPrintable(q.lastError().text()));
        }
        vem::test::RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        QVERIFY(products->locate(u"MEGN", QStringLiteral("Csavarhúzó")));
        // The name is passed in with blanks around it, and p.name keeps them exactly. NULL and
        // empty text both read as empty, and floats read with a decimal comma: 0.1 as 0,1, 2.5 as
        // 2,5, 0 as 0.
        const vem::data::ProductPart p = vem::data::readProductPart(*products, QStringLiteral(" Csavarhúzó "));
        QCOMPARE((QStringList{p.name, p.englishName, p.germanName, p.articleNumber, p.codeNumber, p.productCode,
                              p.manufacturer, p.groupA, p.groupB, p.groupC, p.colour, p.height, p.width, p.depth,
                              p.grossWeight, p.netWeight, p.minimumStock}),
                 (QStringList{" Csavarhúzó ", "", "", "CS-1", "", "T 9", "Szerszám Kft", "Kézi", "", "", "", "0,1",
                              "1234567,9", "", "2,5", "0", "3"}));
        // The integer 1 reads as active, and a NULL in the last column reads as false for isNew.
        QVERIFY(p.active);
        QVERIFY(!p.isNew);

        // The product part goes through a real issue fill: empty values print as empty next to
        // captions that still print, and the flags print as True and False.
        TQuickReport33 report;
        IssueDocumentData data = vem::test::sampleIssue();
        data.product = p;
        fillIssueDocument(report, data);
        const auto texts = vem::test::captureFilled(report.layout());
        const std::pair<const char*, const char*> cases[] = {
            {"QRLabel6", "Csavarhúzó"}, {"QRLabel15", "- Angol:"}, {"QRLabel13", ""}, {"QRLabel16", "- Német:"},
            {"QRLabel14", ""},          {"QRLabel25", "Szín:"},    {"QRLabel26", ""}, {"QRLabel28", "0,1"},
            {"QRLabel30", "1234567,9"}, {"QRLabel42", "True"},   {"QRLabel44", "False"},
        };
        for (const auto& [element, text] : cases)
            QVERIFY2(printed(texts, element) == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(element), printed(texts, element))));
    }
};

int main(int argc, char** argv)
{
    // Unless a platform is already chosen, Qt runs offscreen, so the widgets and modal dialogs
    // need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    MovementDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "movement_document_test.moc"
