// TForm84 inside the application on a test server: the show through the menu command (only the
// shown warehouse's rows read), the eight orders and an unknown text as one table, a renamed
// product, a choice and a failed one, the print's order line, which dialog each kind of row
// opens, a list cut by a server restart, and every table view put back on close.
#include "app/main_window.h"
#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/read_step.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm84;

namespace {

void choose(TForm84* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

} // namespace

class WarehouseMovementsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The menu command's eleven refreshes read nothing; the show reads the shown warehouse's
    // rows only, and the close reads none either.
    void showReadsOnlyTheShownWarehouse()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->readRows();
        QStringList read;
        ModalScript modal;
        modal.expect(QStringLiteral("Form84"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm84*>(d);
            QVERIFY(f);
            for (QChar s : vem::data::warehouseSlots())
                if (data.movementTable(s)->rowsRead())
                    read << QString(s);
            QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->ComboBox2->count(), 2);
            QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
            QCOMPARE(f->Label2->text(), QStringLiteral("7"));
            QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
            vem::db::Table& rows = *data.movementTable(u'E');
            QCOMPARE(rows.indexFieldNames(), QStringLiteral("TTSZ"));
            QCOMPARE(rows.recNo(), 1);
            // The product fields follow the grid; a product renamed since shows nothing.
            QCOMPARE(f->DBEdit1->text(), QStringLiteral("Csavar"));
            QCOMPARE(f->DBEdit2->text(), QStringLiteral("CS-1"));
            QCOMPARE(f->DBEdit3->text(), QStringLiteral("Kovács Bt"));
            QCOMPARE(f->DBEdit4->text(), QStringLiteral("db"));
            QCOMPARE(f->DBEdit5->text(), QStringLiteral("12,5"));
            rows.last();
            QCOMPARE(f->DBEdit1->text(), QString());
            QCOMPARE(f->DBEdit5->text(), QString());
            f->BitBtn1->click();
        });
        running.app.mainWindow()->ttekints1Click();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(read, QStringList{QStringLiteral("E")});
        for (QChar s : vem::data::warehouseSlots())
            QVERIFY2(!data.movementTable(s)->rowsRead() || s == u'E', qPrintable(QString(s)));
    }

    // Each entry orders the shown rows as the server orders its columns; a text of none of
    // them leaves the order, and the print names the order the rows stand in.
    void orders()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        checkOrders(f, *running.data().movementTable(u'E'), *db, QStringLiteral("VemzE_mozg"), QStringLiteral("7"));
        // The unknown text left "Dátum" in force: the print says so.
        QCOMPARE(printedHeader(f->SpeedButton1), (QStringList{QStringLiteral("Vemsori Mozgás Adatok"),
                                                              QStringLiteral("Vemsor név: Alsó raktár"),
                                                              QStringLiteral("Rendezettség: Dátum")}));
        QCOMPARE(vem::ui::form<vem::data::TQuickReport70>()->layout().text(u"QRLabel1"), QStringLiteral("Vemsori Mozgás Tételek"));
        f->BitBtn1->click();
    }

    void choices()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* f = vem::ui::form<TForm84>();
        f->show();
        order(f, QStringLiteral("Dátum"));
        // A choice shows the rows in item-number order, the box keeps its text, the print names
        // the order the rows stand in.
        choose(f, QStringLiteral(" Felső raktár "));
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'A'));
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Dátum"));
        QCOMPARE(walk(*data.movementTable(u'A'), {QStringLiteral("TTSZ")}), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(printedHeader(f->SpeedButton1).value(2), QStringLiteral("Rendezettség: Tétel szám"));

        // A name no warehouse has: the message, and the shown warehouse stays named.
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
            choose(f, QStringLiteral("Nincs ilyen"));
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'A'));
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));
            order(f, QStringLiteral("Dátum"));
            VEM_VERIFY_SCRIPT(messages);
        }
        // Another user's row comes in with the navigator's refresh, and the count follows.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, BEVBIZ) VALUES (3, 'Alma', 'BEV-2')"));
        f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Refresh);
        QCOMPARE(f->Label2->text(), QStringLiteral("3"));
        f->BitBtn1->click();
    }

    // A list longer than a read step shows its first screen with the count still to come, and
    // the count once the rest is read in idle time. A count still awaited gives way to the next
    // warehouse's: the first table's read does not write over it.
    void countOfRowsStillComing()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        seedManyMovements(*db, 300, u'E');
        const ReadStep step(20);
        RunningApp running(*db);
        vem::db::Table& rows = *running.data().movementTable(u'E');
        auto* f = vem::ui::form<TForm84>();
        f->show();
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QVERIFY(!rows.allRowsRead());
        QVERIFY(rows.rowsInViewRead() < 307);
        QCOMPARE(f->Label2->text(), QString());
        QCOMPARE(rows.recNo(), 1);
        QTRY_COMPARE(f->Label2->text(), QStringLiteral("307"));
        QVERIFY(rows.allRowsRead());
        f->BitBtn1->click();

        rows.refresh(); // read anew at the next show
        f->show();
        QCOMPARE(f->Label2->text(), QString());
        choose(f, QStringLiteral("Felső raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        rows.readAllRows();
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        f->BitBtn1->click();
    }

    // A list opened again with its cursor left on its last row, and a new order given while its
    // rows still come, read one step before the first screen shows: not up to the row the
    // cursor stood on, nor once for the order and again for the refresh after it.
    void firstScreensReadOneStep()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        seedManyMovements(*db, 300, u'E');
        const ReadStep step(20);
        RunningApp running(*db);
        vem::db::Table& rows = *running.data().movementTable(u'E');
        auto* f = vem::ui::form<TForm84>();
        f->show();
        rows.last();
        f->BitBtn1->click();

        rows.refresh(); // as the menu command's refreshes
        f->show();
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(rows.rowsHeld(), 20);
        QCOMPARE(rows.recNo(), 1);
        QCOMPARE(f->DBGrid1->currentIndex().row(), 0);

        const quint64 before = vem::db::StreamedRows::started();
        order(f, QStringLiteral("Termék név + Tétel szám"));
        QCOMPARE(rows.indexFieldNames(), QStringLiteral("MEGN;TTSZ"));
        QCOMPARE(rows.rowsHeld(), 20);
        QCOMPARE(rows.recNo(), 1);
        // The movement rows once, and the product of the new first row by its key.
        QCOMPARE(vem::db::StreamedRows::started() - before, quint64(2));
        QCOMPARE(running.data().tbl_T_Termek->rowsHeld(), 1);
        QTRY_COMPARE(f->Label2->text(), QStringLiteral("307"));
        QCOMPARE(walk(rows, {QStringLiteral("MEGN"), QStringLiteral("TTSZ")}),
                 serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, TTSZ) FROM VemzE_mozg ORDER BY MEGN, TTSZ")));
        f->BitBtn1->click();
    }

    // Every kind of row opens its own item view; reversed rows open like any other; a row of no
    // kind, and an empty grid, give the message.
    void openingRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Üres raktár', 'BEV', 'KIV', 'RAK', 'J')"));
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        checkOpening(f, *running.data().movementTable(u'E'), QStringLiteral("Form85"), {1, 2, 3, 4, 5, 6, 7},
                     QStringLiteral("Nem találhatók a célvemsor adatai !!!"));
        choose(f, QStringLiteral("Üres raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("0"));
        MessageScript messages;
        messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
        f->BitBtn4->click();
        VEM_VERIFY_SCRIPT(messages);
        f->BitBtn1->click();
    }

    // The product beside the rows comes from the server, never from product rows an earlier
    // read left in memory: at the show, at the refresh and as the grid moves, another
    // workstation's change shows; only the row's product is read, and the close reads none.
    void productFieldsAsStoredNow()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.readRows(); // every product, as another dialog read them
        products.readAllRows();
        auto* f = vem::ui::form<TForm84>();
        const auto changed = [&](const QString& set) {
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET %1 WHERE MEGN = 'Csavar'").arg(set));
        };
        changed(QStringLiteral("GYART = 'Szabó Kft', AKTK = 3.85"));
        f->show();
        QCOMPARE(f->DBEdit3->text(), QStringLiteral("Szabó Kft"));
        QCOMPARE(f->DBEdit5->text(), QStringLiteral("3,85"));
        QCOMPARE(products.rowsHeld(), 1);
        f->BitBtn1->click();
        QVERIFY(!products.rowsRead());

        changed(QStringLiteral("GYART = 'Tóth Bt'"));
        f->show();
        QCOMPARE(f->DBEdit3->text(), QStringLiteral("Tóth Bt"));
        changed(QStringLiteral("AKTK = 8.85"));
        f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Refresh);
        QCOMPARE(f->DBEdit5->text(), QStringLiteral("8,85"));
        changed(QStringLiteral("GYART = 'Kiss Kft'"));
        f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Next); // item 2, Csavar again
        QCOMPARE(f->DBEdit3->text(), QStringLiteral("Kiss Kft"));
        QCOMPARE(f->DBEdit1->text(), QStringLiteral("Csavar"));
        QCOMPARE(products.rowsHeld(), 1);
        f->BitBtn1->click();
        QVERIFY(!products.rowsRead());
    }

    // The server stopped while the list read its rows, and started again: the loss is told once,
    // and once the server answers the list reads again by itself, with nobody pressing Refresh:
    // every row, the count, and the product beside the current row as stored now.
    void listCutByAServerRestart()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        const int many = 200000;
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzE_mozg %1 SELECT seq + 7, 'Csavar', '2026.02.01', 'Szállító', 'SZ', 'BEV',"
                                    " '', '', 0, 10, 1, 0, 10, 1, 0, 0, 0, '', '', '', '' FROM seq_1_to_%2")
                         .arg(movementColumns)
                         .arg(many));
        const ReadStep step(20);
        RunningApp running(*db);
        vem::test::FaultProxy proxy(db->server().host, db->server().port);
        vem::db::Connection& connection = *running.data().UniConnection1;
        vem::db::ConnectionSettings throughProxy = connection.settings();
        throughProxy.port = proxy.port();
        connection.setSettings(throughProxy);
        connection.open();
        vem::db::Table& rows = *running.data().movementTable(u'E');
        auto* f = vem::ui::form<TForm84>();
        MessageScript messages;
        messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
        f->show();
        proxy.stall(); // the rest of the list is on its way when the server goes
        QVERIFY(!rows.allRowsRead());
        QCOMPARE(f->DBEdit3->text(), QStringLiteral("Kovács Bt"));
        proxy.stop();
        proxy.resume();
        QTRY_COMPARE(messages.seen().size(), 1);
        QTest::qWait(300);
        QCOMPARE(f->Label2->text(), QString());
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET GYART = 'Tóth Bt' WHERE MEGN = 'Csavar'"));
        proxy.start();
        QTRY_COMPARE_WITH_TIMEOUT(f->Label2->text(), QString::number(many + 7), 60000);
        QCOMPARE(f->DBGrid1->model()->rowCount(), many + 7);
        QCOMPARE(f->DBEdit3->text(), QStringLiteral("Tóth Bt"));
        VEM_VERIFY_SCRIPT(messages);
        f->BitBtn1->click();
    }

    // Whatever the shared tables stood in before the show, the close puts it back.
    void viewsPutBack()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        setUnusualViews(data);
        const Views before = viewsOf(data);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        // In the warehouse table's order, the first warehouse is slot A's.
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        order(f, QStringLiteral("Szállító"));
        choose(f, QStringLiteral("Alsó raktár"));
        order(f, QStringLiteral("Termék név + Tétel szám"));
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
        compareViews(viewsOf(data), before);
        QCOMPARE(data.movementTable(u'A')->recordCount(), 1);
    }
};

QTEST_MAIN(WarehouseMovementsTest)
#include "warehouse_movements_test.moc"
