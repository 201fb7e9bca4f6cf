// The preview window: modal (the caller waits; tests close it through ModalScript) and modeless
// (the opener stays usable and hears when it closes), page navigation, zoom, saving as PDF and
// printing through the dialogs it opens, errors while producing a page, and a preview over a
// table object on the test server that keeps the rows it opened with.
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "platform/report/table_snapshot.h"
#include "platform/ui/exceptions.h"
#include "tests/db/db_fixture.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/dialog_script.h"
#include "tests/support/offscreen_screens.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::report;

namespace {

// Looks up the push button by its object name and clicks it. When no such button exists, QVERIFY2
// records the failure, with the name as its message, and returns from this helper only.
void click(QDialog* dialog, const char* button)
{
    auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    b->click();
}

// Reads the preview's page label, shown as "current / total" with both numbers counted from one,
// for example "2 / 3".
QString pageLabel(QDialog* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("LabelPage"))->text();
}

//! Rows whose values fail from a row on, as a picture that cannot be read would.
class FailingRows : public DataSource {
public:
    // failFrom is a zero-based row position. With 3, the rows at positions 0, 1 and 2 read as "1",
    // "2" and "3", and the row at position 3 (the fourth) throws.
    explicit FailingRows(qsizetype failFrom) : m_failFrom(failFrom) {}
    void first() override { m_pos = 0; }
    void next() override { ++m_pos; }
    // The source always has 20 rows, whatever failFrom is.
    bool eof() const override { return m_pos >= 20; }
    // Ignores the field name, so every bound field of a row fails together once the position
    // reaches m_failFrom.
    QString value(QStringView) const override
    {
        if (m_pos >= m_failFrom)
            throw std::runtime_error("a sor nem olvasható");
        return QString::number(m_pos + 1);
    }
    QByteArray blob(QStringView) const override { return {}; }
    bool hasField(QStringView) const override { return true; }
    qsizetype position() const override { return m_pos; }
    // Clamps to 0..20, so seeking past the end leaves the source at eof rather than beyond it.
    void seek(qsizetype position) override { m_pos = std::clamp<qsizetype>(position, 0, 20); }

private:
    qsizetype m_failFrom;
    qsizetype m_pos = 0;
};

} // namespace

// QTest::qExec runs each private slot as a test. A slot with a _data twin runs once for each row
// that twin adds.
class ReportPreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modalPreviewWaitsUntilClosed()
    {
        // The movement layout prints five rows to a page, so 12 rows make pages of 5, 5 and 2,
        // which gives the "1 / 3" checked below.
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(12)));
        QCOMPARE(layout.name(), QStringLiteral("QuickRep70"));
        bool played = false;
        vem::test::ModalScript script;
        // The handler runs while the dialog named after the layout is shown modally. It must close
        // that dialog, or previewModal below never returns.
        script.expect(QStringLiteral("QuickRep70"), [&](QDialog* d) {
            played = true;
            auto* preview = qobject_cast<PreviewWindow*>(d);
            QVERIFY(preview);
            QVERIFY(preview->isVisible());
            QCOMPARE(preview->windowTitle(), QStringLiteral("Nyomtatási kép"));
            // QTRY_VERIFY keeps processing events until the check passes or times out. It is
            // needed because pages are counted after the window opens.
            QTRY_VERIFY(preview->document().isComplete()); // counted in the background
            QCOMPARE(pageLabel(d), QStringLiteral("1 / 3"));
            // Whole page: the page fits the window.
            auto* view = d->findChild<PageView*>();
            QVERIFY(view->height() <= d->findChild<QWidget*>(QStringLiteral("PageArea"))->height());
            click(d, "ButtonNextPage");
            QCOMPARE(pageLabel(d), QStringLiteral("2 / 3"));
            click(d, "ButtonLastPage");
            // currentPage is zero-based: the last of three pages is 2, while the label shows "3 /
            // 3".
            QCOMPARE(preview->currentPage(), 2);
            click(d, "ButtonNextPage"); // stays on the last page
            QCOMPARE(pageLabel(d), QStringLiteral("3 / 3"));
            click(d, "ButtonPriorPage");
            click(d, "ButtonFirstPage");
            QCOMPARE(pageLabel(d), QStringLiteral("1 / 3"));
            // After First, PageDown moves from page 0 to page 1.
            QTest::keyClick(d, Qt::Key_PageDown);
            QCOMPARE(preview->currentPage(), 1);
            click(d, "ButtonZoom100");
            // Zoom is a floating value, so it is compared within a tolerance rather than exactly.
            QVERIFY(std::abs(preview->zoomPercent() - 100.0) < 0.01);
            click(d, "ButtonZoomIn");
            QVERIFY(std::abs(preview->zoomPercent() - 125.0) < 0.01);
            // At a fixed zoom the view takes its own size hint, which may overflow the page area,
            // unlike the fitted modes.
            QCOMPARE(view->width(), view->sizeHint().width());
            click(d, "ButtonPageWidth");
            QVERIFY(view->width() <= d->findChild<QWidget*>(QStringLiteral("PageArea"))->width());
            click(d, "ButtonClose");
            QVERIFY(!d->isVisible());
        });
        // Blocks until the handler above has clicked Close, so played shows that the handler
        // really ran.
        previewModal(layout);
        QVERIFY(played);
        VEM_VERIFY_SCRIPT(script);
    }

    // Each click inside the preview's handler opens a nested modal dialog. The handlers are
    // therefore registered in the order the clicks open them: preview, save dialog, print dialog.
    void savesAndPrintsThroughItsDialogs()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("mentett.pdf"));
        const QString printed = dir.filePath(QStringLiteral("nyomtatott.pdf"));
        // The shared printer as the printer setup would leave it: here a PDF file.
        QPrinter& printer = sharedPrinter();
        // sharedPrinter hands out the same object on every call. The format and file set here are
        // what the Print button uses, and they stay in place for later tests.
        QCOMPARE(&printer, &sharedPrinter());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);

        vem::test::ModalScript script;
        script.expect(QStringLiteral("QuickRep70"), [&](QDialog* d) {
            click(d, "ButtonSavePdf");
            click(d, "ButtonPrint");
            click(d, "ButtonClose");
        });
        script.expect(QStringLiteral("SavePdfDialog"), [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            QVERIFY(files);
            QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
            // With no document name, the offered file is named after the report's title.
            QCOMPARE(files->selectedFiles().value(0).section(u'/', -1), QStringLiteral("Vemsori Mozgás Tételek.pdf"));
            // The user types a name without its suffix and saves.
            files->setDirectory(dir.path());
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // The typed name has no suffix. The file is expected at "mentett.pdf", so the save
            // appends ".pdf".
            name->setText(QStringLiteral("mentett"));
            // accept is invoked through the meta-object, as pressing Save would do.
            QMetaObject::invokeMethod(files, "accept");
        });
        // Accepting without changes prints with the shared printer's settings, here into the PDF
        // file named above.
        script.expect(QStringLiteral("PrintDialog"), [&](QDialog* d) { d->done(QDialog::Accepted); });
        // Seven rows make two pages, 5 and 2, and row 7 lands on the second page.
        previewModal(vem::test::movementListLayout(rowsOf(vem::test::movementRows(7))));
        VEM_VERIFY_SCRIPT(script);

        QString error;
        for (const QString& pdf : {saved, printed}) {
            QVERIFY2(QFile::exists(pdf), qPrintable(pdf + QStringLiteral(" was not written")));
            // The extracted text separates pages with form feeds. SkipEmptyParts drops the empty
            // piece after the last one.
            const QStringList pages = vem::test::pdfText(pdf, &error).split(u'\f', Qt::SkipEmptyParts);
            QCOMPARE(pages.size(), 2);
            // The accented text checks that non-ASCII characters reach both PDFs intact.
            QVERIFY2(pages[1].contains(QStringLiteral("Egyéb ő ű 7")), qPrintable(pdf));
        }
    }

    // The file offered and the PDF's title: the document's name, else the report's title, else
    // the caption of the window that opened the preview.
    void savedUnderTheDocumentsName_data()
    {
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("openerCaption");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("pdfTitle");
        const QString list = QStringLiteral("Vemsori Mozgás Tételek");
        const QString opener = QStringLiteral("Vemsori mozgás adatok áttekintése:");
        // The document name is trimmed, and its slash becomes a hyphen in the file name but stays
        // in the PDF's title.
        QTest::newRow("document name") << QStringLiteral(" KIV/2024 0042 ") << list << opener << QStringLiteral("KIV-2024 0042.pdf")
                                       << QStringLiteral("KIV/2024 0042");
        QTest::newRow("report title") << QString() << list << opener << list + QStringLiteral(".pdf") << list;
        // The opener's trailing colon is dropped from the file name only; the title keeps it.
        QTest::newRow("opener's caption") << QString() << QString() << opener << QStringLiteral("Vemsori mozgás adatok áttekintése.pdf")
                                          << opener;
        // With nothing given, both fall back to the preview's own window title, checked in the
        // modal test.
        QTest::newRow("none") << QString() << QString() << QString() << QStringLiteral("Nyomtatási kép.pdf") << QStringLiteral("Nyomtatási kép");
    }

    void savedUnderTheDocumentsName()
    {
        QFETCH(QString, documentName);
        QFETCH(QString, title);
        QFETCH(QString, openerCaption);
        QFETCH(QString, fileName);
        QFETCH(QString, pdfTitle);
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(2)));
        layout.setTitle(title);
        layout.setDocumentName(documentName);
        // Passed as the preview's opener, so its caption is the last fallback before the window
        // title.
        QDialog opener;
        opener.setWindowTitle(openerCaption);
        QTemporaryDir dir;
        QString offered;
        vem::test::ModalScript script;
        script.expect(QStringLiteral("QuickRep70"), [&](QDialog* d) {
            click(d, "ButtonSavePdf");
            click(d, "ButtonClose");
        });
        script.expect(QStringLiteral("SavePdfDialog"), [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            offered = files->selectedFiles().value(0).section(u'/', -1);
            files->setDirectory(dir.path());
            files->selectFile(offered);
            QMetaObject::invokeMethod(files, "accept");
        });
        previewModal(layout, &opener);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(offered, fileName);
        QString error;
        // pdfTitle reads the file's title metadata. An empty error confirms the read succeeded,
        // not just that the titles matched.
        QCOMPARE(vem::test::pdfTitle(dir.filePath(fileName), &error), pdfTitle);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // A print to a file offers the document's title as the file's name (the print dialog names
    // the file after the job): as the PDF save makes it, with no folder from its slashes, in the
    // first print and after one, and the file can be written in the folder offered.
    void printToFileOffersAWritableName()
    {
        QTemporaryDir dir;
        Layout layout = vem::test::movementListLayout(rowsOf(vem::test::movementRows(3)));
        // The slashes and trailing colon must not reach the offered file name as folders or as an
        // unusable character.
        layout.setDocumentName(QStringLiteral("Vonalkódok generálása /adott termékhez/:"));
        QPrinter& printer = sharedPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("nyomtatott.pdf")));
        // A stale job name from an earlier print. The first print must replace it rather than
        // offer it.
        printer.setDocName(QStringLiteral("Előző / nyomtatás:"));
        QStringList offered;
        vem::test::ModalScript script;
        script.expect(QStringLiteral("QuickRep70"), [&](QDialog* d) {
            click(d, "ButtonPrint");
            // Two prints in one preview: the second must offer the same name as the first.
            click(d, "ButtonPrint");
            click(d, "ButtonClose");
        });
        // Two handlers, one for each print dialog, consumed in order.
        for (int i = 0; i < 2; ++i)
            script.expect(QStringLiteral("PrintDialog"), [&](QDialog* d) {
                // The name Qt's print dialog makes of the job's for a print to a file.
                const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("(.*)\\.\\S+")).match(printer.docName());
                offered << (suffix.hasMatch() ? suffix.captured(1) : printer.docName()) + QStringLiteral(".pdf");
                d->done(QDialog::Accepted);
            });
        previewModal(layout);
        VEM_VERIFY_SCRIPT(script);
        // The offered name must equal what fileNameFor makes of the document name, the same rule
        // the PDF save uses.
        const QString name = fileNameFor(layout.documentName()) + QStringLiteral(".pdf");
        QCOMPARE(name, QStringLiteral("Vonalkódok generálása -adott termékhez-.pdf"));
        QCOMPARE(offered, (QStringList{name, name}));
        // Opening for writing shows the name creates no subfolder from its former slashes.
        QFile file(dir.filePath(offered.last()));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }

    void documentTitlesAsFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("document number") << QStringLiteral("BEV-0000042") << QStringLiteral("BEV-0000042");
        // Both forward and back slashes become hyphens.
        QTest::newRow("slashes") << QStringLiteral("SZ/2024\\118") << QStringLiteral("SZ-2024-118");
        QTest::newRow("caption's colon") << QStringLiteral("Termék adatok áttekintése:") << QStringLiteral("Termék adatok áttekintése");
        // Tabs, newlines, NUL and the invisible mark collapse into single spaces, and the ends are
        // trimmed.
        QTest::newRow("controls and blanks") << QStringLiteral("  Leltár\t(vemsor)\n") + QChar(0) + QStringLiteral("\u200e 2024  ") << QStringLiteral("Leltár (vemsor) 2024");
        // Leading dots are removed, so the result is never a hidden file name.
        QTest::newRow("hidden or dots only") << QStringLiteral("..profile") << QStringLiteral("profile");
        // Blanks, dots and colons alone leave nothing, which gives a null QString.
        QTest::newRow("nothing readable") << QStringLiteral(" .. : ") << QString();
        // 300 characters are cut to 120. The character is non-ASCII, so the cut counts characters,
        // not bytes.
        QTest::newRow("long") << QStringLiteral("á").repeated(300) << QStringLiteral("á").repeated(120);
    }

    void documentTitlesAsFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QCOMPARE(fileNameFor(title), fileName);
    }

    void modelessPreviewLeavesItsOpenerUsable()
    {
        QDialog opener;
        opener.setObjectName(QStringLiteral("Form84"));
        opener.show();
        // A script with no expectations. Verifying it at the end shows no modal dialog was opened.
        vem::test::ModalScript noModals; // a modeless preview runs no modal loop
        QPointer<PreviewWindow> preview = previewModeless(vem::test::movementListLayout(rowsOf(vem::test::movementRows(3))), &opener);
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(opener.isEnabled());
        // The spy must exist before close() to catch the closed signal.
        QSignalSpy closed(preview.data(), &PreviewWindow::closed);
        preview->close();
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(preview.isNull()); // it deletes itself
        VEM_VERIFY_SCRIPT(noModals);
    }

    // Opened over a window on each of the workstation's screens: the whole window on that
    // screen, every button in sight within it, and the page given the room that is left.
    void fitsTheScreenItOpensOn_data()
    {
        QTest::addColumn<int>("screen");
        // The rows assume the two offscreen screens that main sets up, and are skipped on a
        // display with fewer screens.
        if (QGuiApplication::screens().size() < 2)
            QSKIP("the screens are those of the display the test runs on");
        // Row names give the sizes main assigns: index 0 is 1024 x 768, index 1 is 800 x 600.
        QTest::newRow("1024 x 768") << 0;
        QTest::newRow("800 x 600") << 1;
    }
    void fitsTheScreenItOpensOn()
    {
        QFETCH(int, screen);
        const QScreen* on = QGuiApplication::screens().at(screen);
        const QRect area = on->availableGeometry();
        QDialog opener;
        opener.setObjectName(QStringLiteral("Form84"));
        // Placed 40 pixels inside the screen's available area, so the opener lies wholly on that
        // screen.
        opener.setGeometry(QRect(area.topLeft() + QPoint(40, 40), QSize(300, 200)));
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        QCOMPARE(opener.screen(), on);
        QPointer<PreviewWindow> preview = previewModeless(vem::test::movementListLayout(rowsOf(vem::test::movementRows(30))), &opener);
        QVERIFY(QTest::qWaitForWindowExposed(preview.data()));
        QCOMPARE(preview->screen(), on);
        // The frame geometry includes the window's decorations. On failure the message gives its
        // size and position.
        QVERIFY2(area.contains(preview->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4").arg(preview->frameGeometry().width()).arg(preview->frameGeometry().height())
                                .arg(preview->frameGeometry().x()).arg(preview->frameGeometry().y())));
        const QList<QPushButton*> buttons = preview->findChildren<QPushButton*>();
        // The preview must have exactly twelve push buttons. Adding or removing one changes this
        // count.
        QCOMPARE(buttons.size(), 12);
        for (const QPushButton* b : buttons) {
            // The button's rectangle in screen coordinates, for comparing with the window and the
            // screen area.
            const QRect global(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(b->isVisible() && preview->geometry().contains(global) && area.contains(global), qPrintable(b->text()));
            // Each button must be at least as wide as its text, so no caption is clipped on the
            // small screen.
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(b->text()));
        }
        const QWidget* pages = preview->findChild<QWidget*>(QStringLiteral("PageArea"));
        // Integer arithmetic: in a window 600 pixels high, the page area must exceed 450.
        QVERIFY(pages->height() > preview->height() * 3 / 4);
        QVERIFY(pages->width() > preview->width() * 9 / 10);
        preview->close();
        QTRY_VERIFY(preview.isNull());
    }

    // The rows as they stood when the preview opened, on every page and in the PDF, whatever
    // reaches the table object meanwhile: other users' changes, inserts and deletes brought in
    // by a refresh, a filter. Whether the table held its rows (a grid showed them) or read them
    // for the preview.
    void previewOfATableKeepsTheRowsItOpenedWith_data()
    {
        QTest::addColumn<bool>("rowsHeld");
        QTest::newRow("rows held by the table") << true;
        QTest::newRow("rows read for the preview") << false;
    }

    void previewOfATableKeepsTheRowsItOpenedWith()
    {
        QFETCH(bool, rowsHeld);
        constexpr int rows = 1000;
        // Five rows to a page: 1000 rows make 200 pages.
        constexpr int pages = rows / 5;
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, rows));
        vem::test::Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        // One row sets the table to hold every row before the snapshot; the other leaves the rows
        // to be read for it.
        if (rowsHeld)
            table->readRows();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        QStringList ids, names, incomes, pageNumbers;
        vem::test::ModalScript script;
        script.expect(QStringLiteral("QuickRep70"), [&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            // Run while the preview is open: names and incomes change above row 500, rows 100 to
            // 199 are deleted, and row 0 plus rows 1001 to 1010 are inserted.
            VEM_EXEC(db, QStringLiteral("UPDATE Mozg SET MEGN = 'Más', BEVET = 0 WHERE TTSZ > 500"),
                     QStringLiteral("DELETE FROM Mozg WHERE TTSZ BETWEEN 100 AND 199"), vem::test::insertMovementsSql(0, 0),
                     vem::test::insertMovementsSql(rows + 1, rows + 10));
            table->refresh();
            // 1000 - 100 + 11 = 911 shows the changes did reach the table itself.
            QCOMPARE(table->recordCount(), rows - 100 + 11);
            table->setFilter(QStringLiteral("TTSZ > 900"));
            table->setFiltered(true);

            QTRY_VERIFY(preview->document().isComplete()); // counted in the background
            QCOMPARE(pageLabel(d), QStringLiteral("1 / %1").arg(pages));
            click(d, "ButtonLastPage");
            QCOMPARE(pageLabel(d), QStringLiteral("%1 / %1").arg(pages));
            // Saves directly to the path given, so no save dialog is expected.
            QVERIFY(preview->saveAsPdf(pdf));
            for (int i = 0; i < pages; ++i) {
                const QList<CapturedText> texts = captureTexts(*preview->document().page(i));
                ids << textsOf(texts, u"QRDBText1");
                names << textsOf(texts, u"QRDBText2");
                incomes << textsOf(texts, u"QRDBText10");
                pageNumbers << textsOf(texts, u"QRSysData2");
            }
            click(d, "ButtonClose");
        });
        // The snapshot is made before previewModal runs, so it holds the rows as they stood before
        // the handler changes them.
        previewModal(vem::test::movementListLayout(snapshotOf(*table)));
        VEM_VERIFY_SCRIPT(script);

        QStringList expectedIds, expectedNames, expectedIncomes, expectedPages;
        for (int i = 1; i <= rows; ++i) {
            expectedIds << QString::number(i);
            expectedNames << QStringLiteral("Termék %1").arg(i);
            // Incomes use a decimal comma: row 3 gives "4,5", and row 2 gives "3" with no
            // decimals.
            expectedIncomes << QString::number(i * 1.5).replace(u'.', u',');
        }
        for (int i = 1; i <= pages; ++i)
            expectedPages << QString::number(i);
        QCOMPARE(ids, expectedIds);
        QCOMPARE(names, expectedNames);
        QCOMPARE(incomes, expectedIncomes);
        QCOMPARE(pageNumbers, expectedPages);

        QString error;
        const QStringList printed = vem::test::pdfText(pdf, &error).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(printed.size(), pages);
        for (int i = 0; i < pages; ++i) {
            // The page's five rows, whole: row 1 must not pass for row 10.
            for (int r = 5 * i + 1; r <= 5 * i + 5; ++r)
                QVERIFY2(printed[i].contains(QRegularExpression(QStringLiteral("Egyéb ő ű %1(?!\\d)").arg(r))), qPrintable(QStringLiteral("page %1 lacks row %2").arg(i + 1).arg(r)));
            // The update wrote that name above row 500. Its absence shows the PDF kept the names
            // as the preview opened.
            QVERIFY2(!printed[i].contains(QStringLiteral("Más")), qPrintable(printed[i]));
        }
    }

    void pageErrorsAreReportedNotThrownThroughPainting()
    {
        QStringList reported;
        // Collects each reported error's text in place of the application's handling. It is reset
        // at the end so later tests are not affected.
        vem::ui::setExceptionHandler([&](QObject*, std::exception_ptr e) { reported << vem::ui::errorText(e); });
        Layout layout(QStringLiteral("Failing"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("D"), 100);
        // Positions 0 to 2 read fine and position 3 throws. With two rows to a page, page 1 holds
        // positions 2 and 3, so its second row fails.
        detail.setData(DataBinding([](const QStringList&, LinkedRows) { return std::make_unique<FailingRows>(3); }));
        // FailingRows reports every field as present, so any field name binds.
        detail.addField(QStringLiteral("Value"), {0, 0, 20, 0}, QStringLiteral("X"));
        vem::test::ModalScript script;
        script.expect(QStringLiteral("Failing"), [&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            QVERIFY(reported.isEmpty()); // two rows to a page: the first page reads rows 1 and 2
            preview->showPage(1); // its second row fails
            // repaint paints at once. The error raised while producing the page must reach the
            // handler rather than escape the paint.
            d->findChild<PageView*>()->repaint();
            // QTRY_COMPARE waits, since the error may be reported after the paint returns.
            QTRY_COMPARE(reported, QStringList{QStringLiteral("a sor nem olvasható")});
            // The page is painted again. Together with the pending events, this shows a failed
            // page reports its error only once.
            d->findChild<PageView*>()->repaint(); // reported once, not at every repaint
            QCoreApplication::processEvents();
            QCOMPARE(reported.size(), 1);
            click(d, "ButtonClose");
        });
        previewModal(layout);
        VEM_VERIFY_SCRIPT(script);
        vem::ui::setExceptionHandler({});
    }
};

int main(int argc, char** argv)
{
    // Offscreen, two workstations' screens side by side.
    QTemporaryDir screens;
    // Exits with 2 when the offscreen screens cannot be set up. The second screen starts at x =
    // 1024, right of the first.
    if (!vem::test::useOffscreenScreens(screens, {QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)}))
        return 2;
    vem::ui::GuardedApplication app(argc, argv);
    ReportPreviewTest test;
    // Runs every test slot of the class, passing the command-line arguments on to QTest.
    return QTest::qExec(&test, argc, argv);
}
#include "report_preview_test.moc"
