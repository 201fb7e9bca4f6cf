// TForm99, TForm101 and the stock-level lists inside the application on a test server: the
// products shown and printed, the notices, the marks cleared and the product filter back however
// they end, a product held by another workstation, an earlier run's marks, the lock row of
// another workstation, and the layouts against golden captures.
#include "app/main_window.h"
#include "data/locks/config_locks.h"
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "reports/stock_level_reports.h"
#include "reports/stock_level_views.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/reports/product_view_checks.h"
#include "tests/support/data_fixture.h"
#include "tests/support/report_golden.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::reports::StockLevelView;

namespace {

// The caption every scripted notice in this file is expected to carry, whether the notice comes
// from a view, a list or the lock refusal.
const QString warning = QStringLiteral("Figyelem:");
// The question expected when a product row is locked on another connection; the tests answer it
// with No, or with Yes after releasing the lock while it is shown.
const QString heldQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

// Minimum 5 against 5, 5,4 and 5,6; 2,5 against 2; 3,5 against 4 (optimal 40); optimal 40
// against 30 and 3 against 1; and a product that no filter of ours lists.
void seedStockLevels(TestDatabase& db)
{
    // By the expected lists below, the minimum view takes Csavar (5 against 5), Anyacsavar (5
    // against 5,4), Szög (2,5 against 2) and Tipli (3,5 against 4) but not Alátét (5 against 5,6).
    // The optimal view takes Fúró (30 of 40 is 75), Kalapács (1 of 3 is 33,33), Tipli (4 of 40 is
    // 10) and Drága (5000 of 3 is 166666,67).
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, MINKESZL, OKESZL, MINREND, AKTK) VALUES "
                                 "('Csavar', 'C-1', 'Kovács Bt', 'db', 5, NULL, 10, 5), "
                                 "('Anyacsavar', 'C-2', 'Kovács Bt', 'db', 5, NULL, 10, 5.4), "
                                 "('Alátét', 'C-3', 'Kovács Bt', 'db', 5, NULL, 10, 5.6), "
                                 "('Szög', 'C-4', 'Vas Kft', 'kg', 2.5, NULL, 1, 2), "
                                 "('Tipli', 'C-5', 'Vas Kft', 'db', 3.5, 40, 20, 4), "
                                 "('Fúró', 'C-6', 'Gép Zrt', 'db', NULL, 40, NULL, 30), "
                                 "('Kalapács', 'C-7', 'Gép Zrt', 'db', 0, 3, NULL, 1), "
                                 "('Drága', 'C-8', 'Gép Zrt', 'db', 5, 3, NULL, 5000)"));
}

// Codes of the products whose CARTMP or NUMTMP is still set; an empty list means the steps left no
// mark behind.
QStringList leftMarks(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CIKKSZ FROM Termek WHERE CARTMP IS NOT NULL OR NUMTMP IS NOT NULL"));
}

// Opens the view from its menu command and plays `player` in it (nothing when none opens).
void withView(RunningApp& running, bool optimal, const std::function<void(StockLevelView*)>& player)
{
    ModalScript modal;
    // The expectation is registered before the menu command, because the view appears during that
    // call. The callback receives the dialog the script matched by object name.
    modal.expect(optimal ? QStringLiteral("Form101") : QStringLiteral("Form99"), [&](QDialog* d) {
        auto* v = qobject_cast<StockLevelView*>(d);
        // A failing QVERIFY returns from this lambda, so `player` never receives a null view.
        QVERIFY(v);
        player(v);
    });
    if (optimal)
        running.app.mainWindow()->ttekints9Click();
    else
        running.app.mainWindow()->ttekints8Click();
    VEM_VERIFY_SCRIPT(modal);
}

// Runs the list command; the preview's capture, none when no preview opened.
std::optional<QList<CapturedText>> printList(RunningApp& running, bool optimal, TestDatabase& db)
{
    // Stays empty unless the preview appears, so callers can tell a refused list (a notice or a
    // lock refusal) from a printed one.
    std::optional<QList<CapturedText>> texts;
    ModalScript modal;
    modal.expect(optimal ? QStringLiteral("QuickReport102") : QStringLiteral("QuickReport100"), [&](QDialog* d) {
        // The capture is taken while the preview is still open, and the marks are checked then
        // too. The list needs them while it is shown and has cleared them by the time the command
        // returns.
        texts = captureTexts(qobject_cast<PreviewWindow*>(d)->document());
        QVERIFY(!leftMarks(db).isEmpty());
    });
    if (optimal)
        running.app.mainWindow()->Listzs11Click();
    else
        running.app.mainWindow()->Listzs10Click();
    QString why;
    // The script is checked only when a preview appeared. When none did, the unmet expectation is
    // the outcome the caller asked for. A mismatch after a preview is only logged as a warning,
    // and the capture is still returned.
    if (texts && !modal.verify(&why))
        qWarning("%s", qPrintable(why));
    return texts;
}

} // namespace

class StockLevelViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before the first test function, so the setting covers every test in
    // the class.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The products each view shows and each list prints, with an earlier run's marks on products
    // that do not qualify; the overview's filter off meanwhile; no mark and the builder's filter
    // back after each.
    void shownAndPrinted()
    {
        VEM_SCHEMA_DATABASE(db);
        seedStockLevels(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        // The filter set here is the one `checkBuilderFilterBack` expects to find again after each
        // view and each list.
        setBuilderFilter(products);
        // Both views run against the same database in turn. The stale marks are written again on
        // each pass because the previous pass cleared them.
        for (const bool optimal : {false, true}) {
            // What a killed workstation left: a flag and a ratio on products that qualify for neither.
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE CIKKSZ = 'C-3'"));
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = '12,5', NUMTMP = 4 WHERE CIKKSZ = 'C-1'"));
            // In the product table's order, by name.
            const QStringList expected = optimal ? QStringList{QStringLiteral("Drága"), QStringLiteral("Fúró"), QStringLiteral("Kalapács"),
                                                               QStringLiteral("Tipli")}
                                                 : QStringList{QStringLiteral("Anyacsavar"), QStringLiteral("Csavar"), QStringLiteral("Szög"),
                                                               QStringLiteral("Tipli")};
            withView(running, optimal, [&](StockLevelView* v) {
                // Label2 holds the count of listed products, which is 4 for either view with this
                // seed.
                QCOMPARE(v->Label2->text(), QString::number(expected.size()));
                // Figures stand right, names left.
                for (const vem::forms::GridColumn& c : v->DBGrid1->columns())
                    QVERIFY2(bool(c.alignment & Qt::AlignRight) == (c.field != u"MEGN" && c.field != u"CIKKSZ"), qPrintable(c.field));
                // The names come from the product table object itself, as the view left it
                // filtered while open.
                QCOMPARE(shownNames(products), expected);
                if (optimal) {
                    QVERIFY(products.locate(u"CIKKSZ", QStringLiteral("C-6")));
                    // For Fúró, 30 * 100 / 40 gives 75 in CARTMP, and 30 - 40 gives -10 in NUMTMP.
                    QCOMPARE(products.asString(u"CARTMP"), QStringLiteral("75"));
                    QCOMPARE(products.asString(u"NUMTMP"), QStringLiteral("-10"));
                    QVERIFY(products.locate(u"CIKKSZ", QStringLiteral("C-7")));
                    // For Kalapács, 1 * 100 / 3 is 33,333… and is written with two decimals and a
                    // decimal comma.
                    QCOMPARE(products.asString(u"CARTMP"), QStringLiteral("33,33"));
                }
                // The filter button of Form78 must be disabled while that form is opened from a
                // stock view, and enabled again once it is closed.
                auto* overviewFilter = vem::ui::formByName(QStringLiteral("Form78"))->findChild<QWidget*>(QStringLiteral("SpeedButton2"));
                QVERIFY(overviewFilter);
                ModalScript overview;
                overview.expect(QStringLiteral("Form78"), [&](QDialog* o) {
                    QVERIFY(!overviewFilter->isEnabled());
                    o->reject();
                });
                // BitBtn2 opens Form78 modally. The script rejects it after checking the button,
                // and BitBtn1 then closes the view.
                v->BitBtn2->click();
                VEM_VERIFY_SCRIPT(overview);
                QVERIFY(overviewFilter->isEnabled());
                v->BitBtn1->click();
            });
            // Once the view is closed, no product carries a mark and the builder's filter is back.
            QCOMPARE(leftMarks(*db), QStringList());
            checkBuilderFilterBack(products);

            // Only the flag is planted before the list, so the list must also clear a mark on a
            // product it does not print.
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE CIKKSZ = 'C-3'"));
            const auto texts = printList(running, optimal, *db);
            QVERIFY(texts);
            QCOMPARE(textsOf(*texts, u"QRDBText10"), expected);
            if (optimal)
                QCOMPARE(textsOf(*texts, u"QRDBText23"), (QStringList{QStringLiteral("166666,67"), QStringLiteral("75"), QStringLiteral("33,33"),
                                                                       QStringLiteral("10")}));
            QCOMPARE(leftMarks(*db), QStringList());
            checkBuilderFilterBack(products);
        }
    }

    // The notices as each is worded, the lock rows gone afterwards.
    void notices()
    {
        VEM_SCHEMA_DATABASE(db);
        // The single product has a minimum of 0 and no optimal stock, so neither step finds a
        // product to work on.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK) VALUES ('Csavar', 'C-1', 0, NULL, 5)"));
        RunningApp running(*db);
        const struct {
            bool optimal;
            bool list;
            const char* text;
        } cases[] = {
            {false, false, "Nincs olyan termék, amelynél az minimum készlet mértéke meg lenne adva !!!"},
            {false, true, "Nincs olyan termék, amelynél a minimális készlet mértéke meg lenne adva !!!"},
            {true, false, "Nincs olyan termék, amelynél az optimális készlet mértéke meg lenne adva !!!"},
            {true, true, "Nincs olyan termék, amelynél az optimális készlet mértéke meg lenne adva !!!"},
        };
        for (const auto& c : cases) {
            MessageScript messages;
            // Each text is matched exactly, so the minimum view's notice and the minimum list's
            // notice must keep their different wordings.
            messages.expect(warning, QString::fromUtf8(c.text));
            if (c.list) {
                QVERIFY(!printList(running, c.optimal, *db));
            } else {
                withView(running, c.optimal, [&](StockLevelView* v) {
                    // Unlike a list, the view still opens on an empty result, with a count of 0.
                    QCOMPARE(v->Label2->text(), QStringLiteral("0"));
                    v->BitBtn1->click();
                });
            }
            VEM_VERIFY_SCRIPT(messages);
        }
        // A minimum that no stock reaches.
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET MINKESZL = 4"));
        MessageScript messages;
        messages.expect(warning, QStringLiteral("Nincs olyan termék, amelynél az aktuális készlet a minimális készlet alatt lenne !!!"));
        QVERIFY(!printList(running, false, *db));
        VEM_VERIFY_SCRIPT(messages);
        // The Config table holds the lock rows, and none may remain after these views and lists.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Config")), QStringList{QStringLiteral("0")});
    }

    // A product held by another workstation: "Nem" writes nothing and shows no product; "Igen"
    // once it is free shows it. A list is refused while another workstation's view holds its row.
    void anotherWorkstation()
    {
        VEM_SCHEMA_DATABASE(db);
        seedStockLevels(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        QSqlDatabase other = db->openConnection();
        QSqlQuery hold(other);
        for (const bool retry : {false, true}) {
            QVERIFY(hold.exec(QStringLiteral("START TRANSACTION")));
            // FOR UPDATE on the second connection keeps C-2, which the minimum view would flag,
            // locked until that transaction ends.
            QVERIFY(hold.exec(QStringLiteral("SELECT * FROM Termek WHERE CIKKSZ = 'C-2' FOR UPDATE")));
            MessageScript messages;
            // The rollback runs while the question is on screen. After Yes, the retry finds the
            // row free. After No, the lock is still released for the next pass.
            messages.expect(warning, heldQuestion, retry ? vem::ui::Answer::Yes : vem::ui::Answer::No).whileShown([&](QMessageBox*) {
                QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
            });
            withView(running, false, [&](StockLevelView* v) {
                QCOMPARE(v->Label2->text(), retry ? QStringLiteral("4") : QStringLiteral("0"));
                QCOMPARE(products.recordCount(), retry ? 4 : 0);
                if (!retry)
                    QCOMPARE(leftMarks(*db), QStringList());
                v->BitBtn1->click();
            });
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(leftMarks(*db), QStringList());
        }

        DataWorkstation second(*db);
        // A second workstation holds the OptimalStock procedure lock. Both lists, the minimum one
        // included, must be refused while it is held.
        vem::data::ConfigLockHold held = second.data->configLocks().TakeConfigLock(vem::data::ConfigLockProcedure::OptimalStock);
        QVERIFY(held.isHeld());
        for (const bool optimal : {false, true}) {
            MessageScript messages;
            messages.expect(warning, vem::data::configLockRefusal);
            QVERIFY(!printList(running, optimal, *db));
            VEM_VERIFY_SCRIPT(messages);
        }
        // Releasing the lock leaves the Config table empty for later tests on this database.
        second.data->configLocks().ReleaseConfigLock(std::move(held));
    }

    // The two layouts' pages against their golden captures; the views as they stand.
    void goldenPages()
    {
        VEM_SCHEMA_DATABASE(db);
        seedStockLevels(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        // When set, this names a directory for rendered pages and view images. When empty, only
        // the golden comparisons run.
        const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
        const struct {
            const char* report;
            bool (*evaluate)(vem::db::Table&);
            const char* filter;
            const char* golden;
        } layouts[] = {{"QuickReport100", &vem::reports::FlagMinimumStock, "CARTMP = 'X'", "reports/golden/minimum_stock_list.txt"},
                       {"QuickReport102", &vem::reports::RateOptimalStock, "OKESZL > 0", "reports/golden/optimal_stock_list.txt"}};
        for (const auto& l : layouts) {
            QVERIFY(l.evaluate(products));
            // The step runs directly and the filter is then set by hand, so the layout sees the
            // same rows the list command would print.
            products.setFilter(QString::fromUtf8(l.filter));
            products.setFiltered(true);
            auto* report = dynamic_cast<vem::reports::ProductListReport*>(vem::ui::formByName(QString::fromUtf8(l.report)));
            QVERIFY(report);
            VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QString::fromUtf8(l.golden));
            if (!pages.isEmpty()) {
                DocumentOptions options;
                // A fixed print time keeps the rendered page the same from run to run.
                options.printTime = goldenPrintTime();
                Document document(report->layout(), options);
                QVERIFY(renderPage(document, 0, 96).save(QDir(pages).filePath(QString::fromUtf8(l.report) + QStringLiteral(".png"))));
            }
        }
        // The filter is turned off before the views are opened and grabbed as they stand.
        products.setFiltered(false);
        if (!pages.isEmpty())
            for (const bool optimal : {false, true})
                withView(running, optimal, [&](StockLevelView* v) {
                    QVERIFY(v->grab().save(QDir(pages).filePath(v->objectName() + QStringLiteral(".png"))));
                    v->BitBtn1->click();
                });
    }
};

// QTEST_MAIN provides a main that creates the application object and runs each private slot of the
// class as a test.
QTEST_MAIN(StockLevelViewsTest)
#include "stock_level_views_test.moc"
