// The dialogs that collect into the shared work tables, against another session: each collects
// with its run-key index dropped under the workstation while another session's transaction keeps
// the index from being built, its figures those it collects with the index, and the index built
// once the table is free; TForm22 and TForm151 opened behind another session's write lock on
// their table, within the cleanup's second and with one box at most, their buttons working once
// the lock is gone; their collection pressed behind the lock, told in one box naming it.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/schema/added_indexes.h"
#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "platform/local/local_store.h"
#include "reports/issues_per_job_dialog.h"
#include "reports/valued_inventory_dialog.h"
#include "reports/warehouse_stock_dialog.h"
#include "statistics/product_groups.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace vem::test;
using vem::app::TForm1;

namespace {

const QDate januaryFirst(2026, 1, 1);
const QDate januaryLast(2026, 1, 31);

//! Warehouses "Felső raktár" (A) and "Gépház" (stored "g"); products Csavar, Alátét and Zsír
//! with groups and stocks in G; in G receipts, and issues for two job numbers, in January 2026.
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Gépház', 'BEV', 'KIV', 'RAK', 'g')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, GYART, AKTK, KESZLG, TTSZG, TCSA, TCSB) VALUES "
                                 "('Csavar', 'CS-1', 'db', 'Kovács Bt', 65, 65, 5, 'Vas', NULL),"
                                 " ('Alátét', 'AL-1', 'db', NULL, 5, 5, 2, 'Vas', 'Apró'), ('Zsír', 'ZS-1', 'kg', 'Olaj Kft', 2, 2, 4, 'Olaj', NULL)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzG_mozg (TTSZ, MEGN, DAT, KESZLE, BEVET, KIVET, EGYSAR, BEVBIZ, KIVBIZ, EC, STORNO, STORNOT) VALUES "
                                 "(1, 'Csavar', '2026.01.05', 0, 100, 0, 10, 'B-1', '', NULL, 0, 0),"
                                 " (2, 'Alátét', '2026.01.06', 0, 5, 0, 0.5, 'B-2', '', NULL, 0, 0),"
                                 " (3, 'Csavar', '2026.01.10', 100, 0, 30, 0, '', 'K-1', 'MSZ-1', 0, 0),"
                                 " (4, 'Zsír', '2026.01.12', 0, 2, 0, 3, 'B-3', '', NULL, 0, 0),"
                                 " (5, 'Csavar', '2026.01.15', 70, 0, 5, 0, '', 'K-2', 'MSZ-2', 0, 0)"));
}

//! One dialog that collects into a work table: how it is opened, which table and key its run
//! has, and what the user does to collect.
struct DialogCase {
    const char* name;
    void (TForm1::*command)();
    const char* table;
    const char* key;
    std::function<void(QDialog*)> collect;
    std::function<const vem::data::WorkTableRun*(QDialog*)> run;
};

template <typename Dialog>
std::function<const vem::data::WorkTableRun*(QDialog*)> runOf()
{
    return [](QDialog* d) -> const vem::data::WorkTableRun* { return qobject_cast<Dialog*>(d)->run(); };
}

void collectValued(QDialog* d)
{
    auto* f = qobject_cast<vem::reports::ValuedInventoryDialog*>(d);
    if (f->ComboBox1)
        f->ComboBox1->setEditText(QStringLiteral("Gépház"));
    f->RadioButton1->setChecked(true);
    f->DateTimePicker2->setDate(januaryFirst);
    f->DateTimePicker1->setDate(januaryLast);
    f->BitBtn2->click();
}

void collectStock(QDialog* d)
{
    auto* f = qobject_cast<vem::reports::WarehouseStockDialog*>(d);
    f->ComboBox1->setEditText(QStringLiteral("Gépház"));
    if (f->MaskEdit2) {
        f->MaskEdit1->setText(QStringLiteral("2026.01.01"));
        f->MaskEdit2->setText(QStringLiteral("2026.01.31"));
    } else {
        f->MaskEdit1->setText(QStringLiteral("2026.01.31"));
    }
    if (f->MaskEdit3) {
        f->MaskEdit3->setText(QStringLiteral("2026.01.01"));
        f->MaskEdit4->setText(QStringLiteral("2026.01.31"));
    }
    f->BitBtn2->click();
}

void collectIssues(QDialog* d)
{
    auto* f = qobject_cast<vem::reports::TForm22*>(d);
    f->ComboBox1->setEditText(QStringLiteral("Gépház"));
    f->DateTimePicker1->setDate(januaryFirst);
    f->DateTimePicker2->setDate(januaryLast);
    f->BitBtn2->click();
}

void collectGroups(QDialog* d)
{
    qobject_cast<vem::statistics::TForm151*>(d)->BitBtn2->click();
}

const DialogCase dialogs[] = {
    {"Form160", &TForm1::ttekints11Click, "Termek_tmp", "CARTMP", collectValued, runOf<vem::reports::ValuedInventoryDialog>()},
    {"Form163", &TForm1::ttekints10Click, "Termek_tmp", "CARTMP", collectValued, runOf<vem::reports::ValuedInventoryDialog>()},
    {"Form166", &TForm1::Idszakra1Click, "Termek_tmp", "CARTMP", collectStock, runOf<vem::reports::WarehouseStockDialog>()},
    {"Form168", &TForm1::Idpontra1Click, "Termek_tmp", "CARTMP", collectStock, runOf<vem::reports::WarehouseStockDialog>()},
    {"Form169", &TForm1::idszakra2Click, "Termek_tmp", "CARTMP", collectStock, runOf<vem::reports::WarehouseStockDialog>()},
    {"Form171", &TForm1::Idpontra2Click, "Termek_tmp", "CARTMP", collectStock, runOf<vem::reports::WarehouseStockDialog>()},
    {"Form22", &TForm1::Kivtekmunkaszmra1Click, "Kiv_ossz", "SZUR", collectIssues, runOf<vem::reports::TForm22>()},
    {"Form151", &TForm1::ermkcsoport3Click, "Vkod_tmp", "SZUR", collectGroups, runOf<vem::statistics::TForm151>()},
};

//! Opens the dialog through its menu command and plays `player` in it; closed by "Befejezés"
//! afterwards unless the player closed it.
void withDialog(RunningApp& running, const DialogCase& c, const std::function<void(QDialog*)>& player)
{
    ModalScript modal;
    modal.expect(QString::fromLatin1(c.name), [&](QDialog* d) {
        player(d);
        if (d->isVisible())
            if (auto* close = d->findChild<QPushButton*>(QStringLiteral("BitBtn1")))
                close->click();
    });
    (running.app.mainWindow()->*c.command)();
    VEM_VERIFY_SCRIPT(modal);
}

//! The rows of the run `key` in `table`, each as its columns' values but the key, sorted.
QStringList runRows(TestDatabase& db, const DialogCase& c, qint64 key)
{
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT * FROM `%1` WHERE `%2` = '%3'").arg(QLatin1String(c.table), QLatin1String(c.key)).arg(key)))
        return {q.lastError().text()};
    QStringList out;
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i).compare(QLatin1String(c.key), Qt::CaseInsensitive) != 0)
                cells << r.fieldName(i) + u'=' + (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << cells.join(u' ');
    }
    out.sort();
    return out;
}

//! Collects in the dialog of `c` and gives the run's rows; none after a failure (a message the
//! test does not expect fails it).
QStringList collected(RunningApp& running, TestDatabase& db, const DialogCase& c)
{
    QStringList rows;
    withDialog(running, c, [&](QDialog* d) {
        c.collect(d);
        const vem::data::WorkTableRun* run = c.run(d);
        QVERIFY(run && run->key());
        rows = runRows(db, c, *run->key());
        // The grid shows the run.
        auto* grid = d->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
        QVERIFY(grid && grid->dataSource());
        QCOMPARE(grid->model()->rowCount(), int(rows.size()));
    });
    return rows;
}

QString indexesOnServer(TestDatabase& db, const DialogCase& c)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                           "AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                                .arg(QLatin1String(c.table), QLatin1String(c.key)))
        .value(0);
}

//! Remembers a run of `key` in `table`, with a row, in the workstation's store, as a program
//! that began it and was killed would have left it.
void leftBehind(RunningApp& running, TestDatabase& db, const QString& table, qint64 key)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO `%1` (MEGN, SZUR) VALUES ('Hagyott', %2)").arg(table).arg(key));
    const vem::db::ConnectionSettings& s = running.data().UniConnection1->settings();
    vem::local::LocalStore& store = *running.data().TdbDatabase1;
    store.open();
    store.addConfigValue(QStringLiteral("WorkTableRun"),
                         QStringLiteral("%1:%2/%3\t%4\tSZUR\t%5\t4242").arg(s.host).arg(s.port).arg(s.database, table).arg(key));
    store.close();
}

} // namespace

class WorkTableDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The index dropped behind the workstation's back (a restored backup, an administrator), and
    // another session's transaction on the table keeping it from being built again: the dialog
    // collects through the table, nothing is said, its figures are those it collected with the
    // index; once the table is free the index is built.
    void collectsWithItsRunKeyIndexDropped_data()
    {
        QTest::addColumn<int>("dialog");
        for (int i = 0; i < int(std::size(dialogs)); ++i)
            QTest::newRow(dialogs[i].name) << i;
    }
    void collectsWithItsRunKeyIndexDropped()
    {
        QFETCH(int, dialog);
        const DialogCase& c = dialogs[dialog];
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const QStringList expected = collected(running, *db, c);
        QVERIFY(!expected.isEmpty());

        QVERIFY(data.UniConnection1->hasIndex(QLatin1String(c.table), QLatin1String(c.key)));
        VEM_EXEC(db, QStringLiteral("DROP INDEX `%1` ON `%2`").arg(QLatin1String(c.key), QLatin1String(c.table)));
        QSqlDatabase reader = db->openConnection();
        QSqlQuery r(reader);
        VEM_VERIFY_SQL(r, r.exec(QStringLiteral("START TRANSACTION")));
        VEM_VERIFY_SQL(r, r.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(c.table))));

        QCOMPARE(collected(running, *db, c), expected);
        QCOMPARE(indexesOnServer(*db, c), QStringLiteral("0")); // the build is refused meanwhile
        VEM_VERIFY_SQL(r, r.exec(QStringLiteral("COMMIT")));
        QVERIFY(data.indexBuilder().waitIdle(120000));
        QCOMPARE(indexesOnServer(*db, c), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(data.UniConnection1->hasIndex(QLatin1String(c.table), QLatin1String(c.key)), 30000);
    }

    // Opened while another session has the dialog's work table write-locked (and, for TForm22, a
    // run this workstation left behind waits in it): the opening waits no longer than the
    // cleanup's second, not the three seconds of a lock wait, shows the warehouses, and tells the
    // user at most once, naming the lock; its collection begins the run once the lock is gone.
    void opensBehindAWriteLock_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<bool>("leftover");
        QTest::newRow("Form22 with a run left behind") << 6 << true;
        QTest::newRow("Form22") << 6 << false;
        QTest::newRow("Form151") << 7 << false;
    }
    void opensBehindAWriteLock()
    {
        QFETCH(int, dialog);
        QFETCH(bool, leftover);
        const DialogCase& c = dialogs[dialog];
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const QStringList expected = collected(running, *db, c);
        if (leftover)
            leftBehind(running, *db, QLatin1String(c.table), 77);
        QSqlDatabase locker = db->openConnection();
        QSqlQuery l(locker);
        VEM_VERIFY_SQL(l, l.exec(QStringLiteral("LOCK TABLES `%1` WRITE").arg(QLatin1String(c.table))));

        MessageScript messages;
        if (leftover)
            messages.expect(QStringLiteral("Figyelem:"), vem::data::leftForLaterLocked);
        QElapsedTimer clock;
        clock.start();
        qint64 opened = -1;
        withDialog(running, c, [&](QDialog* d) {
            opened = clock.elapsed();
            VEM_VERIFY_SCRIPT(messages);
            QVERIFY(!c.run(d)->key()); // begun by the collection
            if (auto* f = qobject_cast<vem::reports::TForm22*>(d))
                QCOMPARE(f->ComboBox1->count(), 2);
            VEM_VERIFY_SQL(l, l.exec(QStringLiteral("UNLOCK TABLES")));
            c.collect(d);
            QVERIFY(c.run(d)->key());
            QCOMPARE(runRows(*db, c, *c.run(d)->key()), expected);
            auto* grid = d->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
            QVERIFY(grid && grid->dataSource());
            QCOMPARE(grid->model()->rowCount(), int(expected.size()));
        });
        qInfo("opened in %lld ms", opened);
        QVERIFY2(opened >= 0 && opened < vem::db::Connection::lockWaitSeconds * 1000, qPrintable(QString::number(opened)));
        // The run left behind waits for a later cleanup.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(c.table))),
                 QStringList{leftover ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // "Adatgyűjtés" pressed while another session still has the work table write-locked: the
    // one box names the other user's lock, as every step refused by a lock does, nothing is
    // written, and the button collects once the lock is gone.
    void collectionBehindAWriteLock_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::newRow("Form22") << 6;
        QTest::newRow("Form151") << 7;
    }
    void collectionBehindAWriteLock()
    {
        QFETCH(int, dialog);
        const DialogCase& c = dialogs[dialog];
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const QStringList expected = collected(running, *db, c);
        QSqlDatabase locker = db->openConnection();
        QSqlQuery l(locker);
        VEM_VERIFY_SQL(l, l.exec(QStringLiteral("LOCK TABLES `%1` WRITE").arg(QLatin1String(c.table))));
        withDialog(running, c, [&](QDialog* d) {
            {
                MessageScript messages;
                messages.expectPlain(QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !\n"
                                                    "Lock wait timeout exceeded; try restarting transaction"));
                c.collect(d);
                QCoreApplication::processEvents(); // what the step left to the event loop
                VEM_VERIFY_SCRIPT(messages);
            }
            QVERIFY(!c.run(d)->key());
            VEM_VERIFY_SQL(l, l.exec(QStringLiteral("UNLOCK TABLES")));
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(c.table))),
                     QStringList{QStringLiteral("0")});
            c.collect(d);
            QVERIFY(c.run(d)->key());
            QCOMPARE(runRows(*db, c, *c.run(d)->key()), expected);
        });
    }
};

QTEST_MAIN(WorkTableDialogsTest)
#include "work_table_dialogs_test.moc"
