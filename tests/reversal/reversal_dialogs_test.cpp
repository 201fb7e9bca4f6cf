// The reversal selector and the receipt and issue reversal dialogs inside the application on a
// test server: the search, the product's rows by a quoted filter, the refusals of the mouse's
// double click (a grid that shows no row included), the orders put back on close, the product
// row held from the choice to the store, a product missing at the show, a counter held past the
// lock wait, and a receipt and an issue reversed through their dialogs, checked on the server,
// their documents as the dialogs fill them against golden captures; and two workstations
// reversing the same receipt.
#include "data/module/movement_grid.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/ui/form_registry.h"
#include "reversal/issue_reversal.h"
#include "reversal/receipt_reversal.h"
#include "reversal/reversal_document.h"
#include "reversal/reversal_selector.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::reversal::TForm36;
using vem::ui::Answer;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString question = QStringLiteral("Az adatok tárolása megtörtént!     Kíván sztornózási bizonylatot nyomtatni ?");
const QString refusedRow = QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!");

// Csavar holds 10 in slot A (last item 9): a receipt of 2,5 (item 7), an issue of 2,5 (item 8),
// a reversed receipt (item 5) and a row of no kind (item 6); O'Neil and Alma have a row each.
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Első', 'BEV', 'KIV', 'RAK', 'A'), ('Ötödik', 'BEV', 'KIV', 'RAK', 'E')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, KESZLA, TTSZA, AKTIV, UJ) VALUES "
                                 "('Csavar', 'CS-1', 'Gyártó', 'db', 10, 10, 9, 1, 0), "
                                 "('O''Neil', 'ON-1', 'Gyártó', 'db', 1, 1, 1, 1, 0), "
                                 "('ABC', 'AB-1', 'Gyártó', 'db', 0, 0, 0, 1, 0), "
                                 "('abd', 'ab-1', 'Gyártó', 'db', 0, 0, 0, 1, 0)"));
    const QString columns = QStringLiteral("(MEGN, TTSZ, DAT, KESZLE, KESZL, BEVET, KIVET, BEVBIZ, KIVBIZ, RKBIZ, SZALL, EA, EB, EC, "
                                           "MEGJ, STORNO, STORNOT, BIZNYOMT)");
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg %1 VALUES "
                                 "('Csavar', 5, '2026.01.05', 0, 3, 3, 0, 'BEV-5', '', '', 'Sz', '', '', '', '', 1, 0, 0), "
                                 "('Csavar', 6, '2026.01.06', 3, 3, 0, 0, 'BEV-6', '', 'RAK-6', '', '', '', '', '', 0, 0, 0), "
                                 "('Csavar', 7, '2026.01.07', 3, 5.5, 2.5, 0, 'BEV-7', '', '', 'Szállító Kft', 'a', 'b', '', "
                                 "'megj', 0, 0, 0), "
                                 "('Csavar', 8, '2026.01.08', 5.5, 3, 0, 2.5, '', 'KIV-8', '', '', 'x', 'y', 'M-1', '', 0, 0, 0), "
                                 "('O''Neil', 1, '2026.01.01', 0, 1, 1, 0, 'BEV-1', '', '', '', '', '', '', '', 0, 0, 0), "
                                 "('ABC', 7, '2026.01.01', 0, 1, 1, 0, 'BEV-1', '', '', '', '', '', '', '', 0, 0, 0)")
                                 .arg(columns));
}

TForm36* shownSelector(RunningApp& running)
{
    running.data().workstation().setCurrentWarehouse(QStringLiteral("A"), QStringLiteral("Első"));
    auto* s = vem::ui::form<TForm36>();
    s->show();
    QCoreApplication::processEvents();
    return s;
}

void choose(TForm36* s, const QString& name)
{
    s->Edit1->setText(name);
    s->BitBtn4->click();
}

// Makes the row of `item` current in the slot's table, as the user's click does, and double-clicks
// it with the mouse.
void doubleClick(RunningApp& running, TForm36* s, int item)
{
    QVERIFY(running.data().movementTable(u'A')->locate(u"TTSZ", item));
    doubleClickView(s->DBGrid2);
}

bool lockable(TestDatabase& db, const QString& name)
{
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = '%1' FOR UPDATE NOWAIT").arg(name));
}

QString one(TestDatabase& db, const QString& sql)
{
    const QStringList rows = serverColumn(db, sql);
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.join(u'|');
}

// The document the dialog filled for its preview, against its golden capture.
void compareDocument(const char* reportName, const QString& golden)
{
    auto* report = qobject_cast<vem::reversal::ReversalDocument*>(vem::ui::formByName(QString::fromLatin1(reportName)));
    QVERIFY(report);
    VEM_COMPARE_GOLDEN(vem::test::goldenCapture(report->layout()), golden);
}

// What a workstation's reversal wrote or changed: the product, Csavar's rows and the counter.
QString written(TestDatabase& db)
{
    return one(db, QStringLiteral("SELECT CONCAT_WS('/', CAST(AKTK AS DOUBLE), CAST(KESZLA AS DOUBLE), TTSZA) FROM Termek "
                                  "WHERE MEGN = 'Csavar'"))
           + u' ' + one(db, QStringLiteral("SELECT CONCAT(TTSZ, ':', STORNO, STORNOT, BIZNYOMT) FROM VemzA_mozg WHERE MEGN = 'Csavar' "
                                           "ORDER BY TTSZ"))
           + u' ' + one(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = 'BIZSZA'"));
}

QString text(QDialog* d, const char* name)
{
    auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

} // namespace

class ReversalDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void selectorSearchAndFilter()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        vem::db::Table* products = running.data().tbl_T_Termek;
        // The search matches case: AB passes over abd, ab finds it.
        s->Edit1->setText(QStringLiteral("ab"));
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("abd"));
        s->Edit1->setText(QStringLiteral("AB"));
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("ABC"));
        // Right after the show the code edit searches its own column in the order by name.
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));

        QCOMPARE(vem::data::ProductMovementFilter(QStringLiteral("O'Neil")), QStringLiteral("MEGN = 'O''Neil'"));
        choose(s, QStringLiteral("O'Neil"));
        vem::db::Table* rows = running.data().movementTable(u'A');
        QCOMPARE(rows->filter(), QStringLiteral("MEGN = 'O''Neil'"));
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(s->Label3->text(), QStringLiteral("1"));
        QCOMPARE(s->DBGrid2->dataSource(), running.data().movementSource(u'A'));
        QVERIFY(!s->Edit1->isEnabled() && !s->DBGrid1->isEnabled() && s->BitBtn4->isEnabled());
        QVERIFY(!lockable(*db, QStringLiteral("O''Neil")));

        // "Elvet" gives the product up and opens the search; the rows keep their filter.
        s->BitBtn3->click();
        QVERIFY(lockable(*db, QStringLiteral("O''Neil")));
        QVERIFY(s->Edit1->isEnabled() && s->DBGrid1->isEnabled() && s->Edit6->text().isEmpty());
        QVERIFY(!s->DBGrid2->dataSource());
        QCOMPARE(rows->recordCount(), 1);

        // A product filter that leaves no rows: the choice does nothing.
        products->setFilter(QStringLiteral("MEGN = 'nincs'"));
        products->setFiltered(true);
        s->BitBtn4->click();
        QCOMPARE(products->state(), vem::db::TableState::Browse);
        QVERIFY(s->Edit6->text().isEmpty());
        products->setFiltered(false);
        s->reject();
    }

    // The movement tables get back the order the choice found, filters off, the hold released.
    void closeGivesBackOrders()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table* rowsA = running.data().movementTable(u'A');
        vem::db::Table* rowsE = running.data().movementTable(u'E');
        rowsA->setIndexFieldNames(QStringLiteral("MEGN;TTSZ"));
        rowsE->setIndexFieldNames(QStringLiteral("DAT"));
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        QCOMPARE(rowsA->indexFieldNames(), QStringLiteral("TTSZ"));
        s->BitBtn4->click(); // a second choice keeps the order first found
        s->BitBtn1->click();
        QVERIFY(!s->isVisible());
        QCOMPARE(rowsA->indexFieldNames(), QStringLiteral("MEGN;TTSZ"));
        QCOMPARE(rowsE->indexFieldNames(), QStringLiteral("DAT"));
        QVERIFY(!rowsA->filtered() && rowsA->filter().isEmpty());
        QCOMPARE(s->Label3->text(), QStringLiteral("0"));
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
    }

    void doubleClickRefusals()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        const struct {
            int item;
            QString message;
        } cases[] = {{5, refusedRow}, {6, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!")}};
        for (const auto& c : cases) {
            MessageScript script;
            script.expect(errorCaption, c.message);
            doubleClick(running, s, c.item);
            VEM_VERIFY_SCRIPT(script);
        }

        // A grid that shows no row tells no kind, whatever row of the movement table is current:
        // unbound by "Elvet" with receipt 7 current behind it, and the rows of a product that has none.
        QVERIFY(running.data().movementTable(u'A')->locate(u"TTSZ", 7));
        s->BitBtn3->click();
        QVERIFY(!s->DBGrid2->dataSource());
        for (const char* product : {"", "abd"}) {
            if (*product)
                choose(s, QString::fromLatin1(product));
            QCOMPARE(s->DBGrid2->model()->rowCount(), 0);
            MessageScript script;
            script.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
            ModalScript none; // nothing opens
            doubleClickView(s->DBGrid2);
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(none);
        }
        s->reject();
    }

    // The product gone between the choice and the show: the receipt reversal shows its copies of
    // the reversed row all the same, the issue reversal leaves its group empty; "Tárol" is off.
    void productMissingAtTheShow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("copies"); // Edit19, Edit14, Edit15 as shown
        QTest::newRow("receipt") << "Form37" << 7 << "Nem találhatók a kiválasztott termék adatai !!!"
                                 << QStringList{"2,5", "Szállító Kft", "7. t. sztornózása"};
        QTest::newRow("issue") << "Form39" << 8 << "Nem találhatók a temék adatai, ezért a sztornózás nem hajtható végre !!!"
                               << QStringList{"", "", ""};
    }
    void productMissingAtTheShow()
    {
        QFETCH(QString, form);
        QFETCH(int, item);
        QFETCH(QString, message);
        QFETCH(QStringList, copies);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        s->Edit6->setText(QStringLiteral("Nincs ilyen")); // the name the dialog looks the product up by
        ModalScript modal;
        modal.expect(form, [&](QDialog* d) {
            QCOMPARE((QStringList{text(d, "Edit19"), text(d, "Edit14"), text(d, "Edit15")}), copies);
            for (const char* computed : {"Edit11", "Edit16", "Edit13"})
                QVERIFY2(text(d, computed).isEmpty(), computed);
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
            d->reject();
        });
        MessageScript script;
        script.expect(errorCaption, message);
        doubleClick(running, s, item);
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(script);
        s->reject();
    }

    // Another workstation holds the warehouse's document counter past the lock wait: the retry
    // question. "Nem" stores nothing and keeps what was typed; "Igen" once it is free stores the
    // reversal once, the note ending in a line break stored as its one line.
    void counterHeldPastTheWait()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', 8)"));
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        const QString before = written(*db);
        const QString retry = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
        QSqlDatabase other = db->openConnection();
        QSqlQuery hold(other);
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("BEGIN")));
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZA' FOR UPDATE")));
        ModalScript modal;
        modal.expect(QStringLiteral("Form37"), [&](QDialog* d) {
            auto* note = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            auto* store = d->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
            note->setPlainText(QStringLiteral("a\n"));
            d->findChild<QLineEdit*>(QStringLiteral("Edit17"))->setText(QStringLiteral("bb"));
            {
                MessageScript script;
                script.expect(QStringLiteral("Figyelem:"), retry, Answer::No);
                store->click();
                VEM_VERIFY_SCRIPT(script);
            }
            QVERIFY(d->isVisible() && store->isEnabled());
            QCOMPARE(note->toPlainText(), QStringLiteral("a\n"));
            QCOMPARE(text(d, "Edit17"), QStringLiteral("bb"));
            QCOMPARE(written(*db), before);
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), retry, Answer::Yes).whileShown([&](QMessageBox*) {
                VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("ROLLBACK")));
            });
            script.expect(QStringLiteral("Figyelem:"), question, Answer::No);
            store->click();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(!d->isVisible());
        });
        doubleClick(running, s, 7);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(written(*db), QStringLiteral("7.5/7.5/10 5:100|6:000|7:100|8:000|10:010 9"));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('/', KIVBIZ, EB, HEX(MEGJ)) FROM VemzA_mozg WHERE TTSZ = 10")),
                 QStringLiteral("SB-7-10/bb/610D0A"));
        s->reject();
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
    }

    // Receipt 7 of 2,5 on a stock of 10, last item 9: shown as 7,5, item 10, SB-7-10; "Elvet";
    // stored with the document, which flags only the new row printed.
    void receiptReversed()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        QCOMPARE(s->Label2->text(), QStringLiteral("6"));
        QCOMPARE(s->Label3->text(), QStringLiteral("4"));
        bool shown = false, previewed = false;
        ModalScript modal;
        modal.expect(QStringLiteral("Form37"), [&](QDialog* d) {
            shown = true;
            QCOMPARE(text(d, "Edit6"), QStringLiteral("Csavar"));
            QCOMPARE(text(d, "Edit12"), QStringLiteral("10"));
            QCOMPARE(text(d, "Edit1"), QStringLiteral("7"));
            QCOMPARE(text(d, "Edit18"), QStringLiteral("2,5"));
            QCOMPARE(text(d, "Edit4"), QStringLiteral("Szállító Kft"));
            QCOMPARE(text(d, "Edit19"), QStringLiteral("2,5"));
            QCOMPARE(text(d, "Edit11"), QStringLiteral("10"));
            QCOMPARE(text(d, "Edit16"), QStringLiteral("7,5"));
            QCOMPARE(text(d, "Edit13"), QStringLiteral("SB-7-10"));
            QCOMPARE(text(d, "Edit14"), QStringLiteral("Szállító Kft"));
            QCOMPARE(text(d, "Edit15"), QStringLiteral("7. t. sztornózása"));
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("4"));
            // The hold passed on from the selector: still locked, no gap.
            QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
            QVERIFY(!lockable(*db, QStringLiteral("Csavar")));

            d->findChild<QLineEdit*>(QStringLiteral("Edit15"))->setText(QStringLiteral("más"));
            d->findChild<QLineEdit*>(QStringLiteral("Edit17"))->setText(QStringLiteral("bb"));
            d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("x"));
            d->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click(); // Elvet
            QCOMPARE(text(d, "Edit15"), QStringLiteral("7. t. sztornózása"));
            QCOMPARE(text(d, "Edit17"), QString());
            QVERIFY(d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().isEmpty());
            QCOMPARE(text(d, "Edit13"), QStringLiteral("SB-7-10"));

            d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("első\nmásodik"));
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), question, Answer::Yes);
            d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(!d->isVisible());
        });
        modal.expect(QStringLiteral("QuickReport38"), [&](QDialog* d) {
            previewed = true;
            compareDocument("QuickReport38", QStringLiteral("reversal/golden/receipt_reversal_dialog.txt"));
            // Not flagged while the preview is open.
            QCOMPARE(one(*db, QStringLiteral("SELECT BIZNYOMT FROM VemzA_mozg WHERE MEGN = 'Csavar' AND TTSZ = 10")),
                     QStringLiteral("0"));
            d->reject();
        });
        doubleClick(running, s, 7);
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY(shown && previewed);

        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('/', CAST(AKTK AS DOUBLE), CAST(KESZLA AS DOUBLE), TTSZA) FROM Termek "
                                         "WHERE MEGN = 'Csavar'")),
                 QStringLiteral("7.5/7.5/10"));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('/', SZALL, CAST(KESZLE AS DOUBLE), CAST(BEVET AS DOUBLE), "
                                         "CAST(KIVET AS DOUBLE), CAST(KESZL AS DOUBLE), BEVBIZ, KIVBIZ, RKBIZ, EA, EB, EC, "
                                         "REPLACE(REPLACE(MEGJ, CHAR(13 USING latin2), '<CR>'), CHAR(10 USING latin2), '<LF>'), "
                                         "STORNO, STORNOT, BIZNYOMT) FROM VemzA_mozg WHERE TTSZ = 10")),
                 QStringLiteral("Szállító Kft/10/0/2.5/7.5//SB-7-10//7. t. sztornózása///első<CR><LF>második<CR><LF>/0/1/1"));
        // Flags: STORNO on the receipt only, BIZNYOMT on the new row only.
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT(TTSZ, ':', STORNO, STORNOT, BIZNYOMT) FROM VemzA_mozg "
                                         "WHERE MEGN = 'Csavar' ORDER BY TTSZ")),
                 QStringLiteral("5:100|6:000|7:100|8:000|10:011"));
        QCOMPARE(s->Edit12->text(), QStringLiteral("7,5"));
        // Both counts as the rows now are, the new one included: the warehouse's, the product's.
        QCOMPARE(s->Label2->text(), QStringLiteral("7"));
        QCOMPARE(s->Label3->text(), QStringLiteral("5"));
        // The grids, quiet while the dialog was open, show the outcome once it has closed.
        QVERIFY(!running.data().movementTable(u'A')->controlsDisabled());
        QVERIFY(!running.data().tbl_T_Termek->controlsDisabled());
        QAbstractItemModel* shownRows = s->DBGrid2->model();
        QCOMPARE(shownRows->rowCount(), 5);
        const int itemColumn = s->DBGrid2->columnOf(u"TTSZ");
        QCOMPARE(shownRows->index(4, itemColumn).data().toString(), QStringLiteral("10"));
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        // The reversed row and the reversal are refused now.
        for (int item : {7, 10}) {
            MessageScript script;
            script.expect(errorCaption, refusedRow);
            doubleClick(running, s, item);
            VEM_VERIFY_SCRIPT(script);
        }
        s->reject();
    }

    // Issue 8 of 2,5: 12,5 after it; BIZNYOMT set only with the document, which is what the
    // dialog filled.
    void issueReversed_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("no document") << false;
        QTest::newRow("document printed") << true;
    }
    void issueReversed()
    {
        QFETCH(bool, print);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        ModalScript modal;
        modal.expect(QStringLiteral("Form39"), [&](QDialog* d) {
            QCOMPARE(text(d, "Edit18"), QStringLiteral("2,5"));
            QCOMPARE(text(d, "Edit10"), QStringLiteral("M-1"));
            QCOMPARE(text(d, "Edit16"), QStringLiteral("12,5"));
            QCOMPARE(text(d, "Edit13"), QStringLiteral("SB-8-10"));
            QCOMPARE(text(d, "Edit14"), QStringLiteral("8. t. sztornózása"));
            d->findChild<QLineEdit*>(QStringLiteral("Edit17"))->setText(QStringLiteral(" M-2 "));
            d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Visszahozták."));
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), question, print ? Answer::Yes : Answer::No);
            d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            VEM_VERIFY_SCRIPT(script);
        });
        if (print)
            modal.expect(QStringLiteral("QuickReport40"), [&](QDialog* d) {
                compareDocument("QuickReport40", QStringLiteral("reversal/golden/issue_reversal_dialog.txt"));
                d->reject();
            });
        doubleClick(running, s, 8);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('/', CAST(KESZLE AS DOUBLE), CAST(BEVET AS DOUBLE), CAST(KESZL AS DOUBLE), "
                                         "BEVBIZ, EA, EC, STORNOT, BIZNYOMT) FROM VemzA_mozg WHERE TTSZ = 10")),
                 QStringLiteral("10/2.5/12.5/SB-8-10/8. t. sztornózása/M-2/1/") + (print ? u'1' : u'0'));
        QCOMPARE(s->Edit12->text(), QStringLiteral("12,5"));
        s->reject();
    }

    // Two workstations have listed Csavar's rows with receipt 7 not reversed. The first reverses
    // it through its dialog; the second, its list as it read it, opens the reversal of the same
    // receipt and its "Tárol" is refused: nothing written, "Tárol" off, and once it closes
    // nobody holds the product.
    void secondWorkstationRefused()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp first(*db);
        RunningApp second(*db);
        const auto on = [](RunningApp& station) { vem::ui::FormRegistry::setCurrent(&station.app.registry()); };
        on(second);
        TForm36* listing = shownSelector(second);
        choose(listing, QStringLiteral("Csavar"));
        QVERIFY(second.data().movementTable(u'A')->locate(u"TTSZ", 7));
        listing->BitBtn3->click(); // "Elvet": the product let go, the rows as read stay
        on(first);
        TForm36* reversing = shownSelector(first);
        choose(reversing, QStringLiteral("Csavar"));
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form37"), [&](QDialog* d) {
                MessageScript script;
                script.expect(QStringLiteral("Figyelem:"), question, Answer::No);
                d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
                VEM_VERIFY_SCRIPT(script);
            });
            doubleClick(first, reversing, 7);
            VEM_VERIFY_SCRIPT(modal);
        }
        reversing->reject();
        const QString afterFirst = written(*db);
        QCOMPARE(afterFirst, QStringLiteral("7.5/7.5/10 5:100|6:000|7:100|8:000|10:010 7"));

        on(second);
        choose(listing, QStringLiteral("Csavar"));
        ModalScript modal;
        modal.expect(QStringLiteral("Form37"), [&](QDialog* d) {
            // Worked out from the product as locked now, the row as the list holds it.
            QCOMPARE(text(d, "Edit1"), QStringLiteral("7"));
            QCOMPARE(text(d, "Edit13"), QStringLiteral("SB-7-11"));
            QCOMPARE(text(d, "Edit16"), QStringLiteral("5"));
            MessageScript script;
            script.expect(errorCaption, refusedRow);
            auto* store = d->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
            store->click();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(!store->isEnabled());
            d->reject();
        });
        doubleClick(second, listing, 7);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(written(*db), afterFirst);
        listing->reject();
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        on(first);
    }

    // A receipt larger than the stock: refused, nothing written, "Tárol" off and the product
    // still held; the issue's refusal leaves "Tárol" on. Closed without storing, the selector
    // still holds the product until its close.
    void negativeStockRefused()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLA = 2 WHERE MEGN = 'Csavar'"));
        VEM_EXEC(db, QStringLiteral("UPDATE VemzA_mozg SET KIVET = 3 WHERE TTSZ = 8"));
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLA = -4 WHERE MEGN = 'O''Neil'"));
        VEM_EXEC(db, QStringLiteral("UPDATE VemzA_mozg SET BEVBIZ = '', KIVBIZ = 'K', KIVET = 3 WHERE MEGN = 'O''Neil'"));
        RunningApp running(*db);
        const QString negative =
            QStringLiteral("Sztornózás nem hajtható végre, mert a művelet utáni készlet negatív előjelű lenne !!!");
        TForm36* s = shownSelector(running);
        choose(s, QStringLiteral("Csavar"));
        const QString before = one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg"));
        ModalScript modal;
        modal.expect(QStringLiteral("Form37"), [&](QDialog* d) {
            QCOMPARE(text(d, "Edit16"), QStringLiteral("-0,5"));
            MessageScript script;
            script.expect(errorCaption, negative);
            d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
            QVERIFY(text(d, "Edit11").isEmpty() && text(d, "Edit16").isEmpty() && text(d, "Edit13").isEmpty());
            QVERIFY(!lockable(*db, QStringLiteral("Csavar")));
            d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        doubleClick(running, s, 7);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg")), before);
        QVERIFY(!lockable(*db, QStringLiteral("Csavar"))); // held until the selector lets go
        s->BitBtn3->click();
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));

        choose(s, QStringLiteral("O'Neil"));
        ModalScript issue;
        issue.expect(QStringLiteral("Form39"), [&](QDialog* d) {
            MessageScript script;
            script.expect(errorCaption, negative);
            d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
            QCOMPARE(text(d, "Edit16"), QStringLiteral("-1"));
            d->reject();
        });
        doubleClick(running, s, 1);
        VEM_VERIFY_SCRIPT(issue);
        s->reject();
        QVERIFY(lockable(*db, QStringLiteral("O''Neil")));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ReversalDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "reversal_dialogs_test.moc"
