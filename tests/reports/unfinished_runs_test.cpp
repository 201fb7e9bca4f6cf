// Runs left behind in the shared work tables and their cleanup, judged by the server: a run lives
// while someone holds its lock. A killed program whose statement still runs keeps its rows until
// the statement ends; machines sharing one local store leave each other's live runs alone; keys
// no store remembers are never touched; rows another session holds, or more than the time allows,
// are left for later with one warning naming why, and a cleanup never holds a login up for longer
// than its budget.
#include "data/module/data_module.h"
#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/local/local_store.h"
#include "tests/reports/run_fixture.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <deque>

using vem::data::UnfinishedRuns;
using vem::data::WorkTableRun;
using vem::test::DataWorkstation;
using vem::test::MessageScript;
using vem::test::serverColumn;

namespace {

//! Remembers a run in the workstation's store as a program that began it would.
void remember(DataWorkstation& ws, const QString& table, const QString& column, qint64 key)
{
    const vem::db::ConnectionSettings& s = ws.data->UniConnection1->settings();
    vem::local::LocalStore& store = *ws.data->TdbDatabase1;
    store.open();
    store.addConfigValue(QStringLiteral("WorkTableRun"),
                         QStringLiteral("%1:%2/%3\t%4\t%5\t%6\t4242").arg(s.host).arg(s.port).arg(s.database, table, column).arg(key));
    store.close();
}

int rememberedRuns(DataWorkstation& ws)
{
    vem::local::LocalStore& store = *ws.data->TdbDatabase1;
    store.open();
    const qsizetype n = store.configValues(QStringLiteral("WorkTableRun")).size();
    store.close();
    return int(n);
}

QStringList runRows(vem::test::TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT(MEGN, ':', CARTMP) FROM Termek_tmp ORDER BY MEGN"));
}

} // namespace

class UnfinishedRunsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vem::test::failOnUnscriptedDialogs(); }

    // A program killed while the server still runs its INSERT … SELECT: the run's lock goes with
    // the statement, not with the program, so a cleanup meanwhile keeps the key (the rows would
    // otherwise commit after the deletion, for good), no new run draws it, and the next cleanup
    // after the statement has ended deletes them. The statement waits at a gate the test holds,
    // so that it still runs however slowly the machine gets there; the test knows the program's
    // connection by the run's lock it holds, and its statement in the test's own database.
    void killedProgramsStatementKeepsItsRows()
    {
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        const qint64 key = 5150;
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        const QString lock = vem::db::NamedLock::scopedName(db->name(), WorkTableRun::lockName(QStringLiteral("Termek_tmp"), key));
        // The gate: a row of the test's own that its transaction holds. A row lock's wait goes on
        // after the program is gone (a named lock's would end with it).
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Kapu (G INT) ENGINE = InnoDB"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Kapu VALUES (1)"));
        QSqlDatabase keeper = db->openConnection();
        QSqlQuery k(keeper);
        VEM_VERIFY_SQL(k, k.exec(QStringLiteral("START TRANSACTION")));
        VEM_VERIFY_SQL(k, k.exec(QStringLiteral("SELECT * FROM Kapu FOR UPDATE")));
        const QString sql =
            QStringLiteral("SET SESSION innodb_lock_wait_timeout = 3600; SELECT GET_LOCK('%1', 0); "
                           "INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) "
                           "SELECT CONCAT('Hagyott ', seq), '%2', seq FROM seq_1_to_3 JOIN (SELECT G FROM Kapu FOR UPDATE) w;")
                .arg(lock)
                .arg(key);
        const vem::test::TestServer& server = db->server();
        QProcess program;
        program.start(QStringLiteral("mariadb"), {QStringLiteral("--host=%1").arg(server.host), QStringLiteral("--port=%1").arg(server.port),
                                                  QStringLiteral("--user=%1").arg(server.user), QStringLiteral("--password=%1").arg(server.password),
                                                  QStringLiteral("--protocol=TCP"), db->name(), QStringLiteral("-e"), sql});
        QVERIFY(program.waitForStarted());
        // The program's connection: the one holding the run's lock; its INSERT waits at the gate.
        const QString holder = QStringLiteral("SELECT IFNULL(IS_USED_LOCK('%1'), 0)").arg(lock);
        QTRY_VERIFY_WITH_TIMEOUT(serverColumn(*db, holder).value(0).toLongLong() > 0, 120000);
        const QString id = serverColumn(*db, holder).value(0);
        const QString atGate = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND DB = '%2' "
                                              "AND INFO LIKE 'INSERT INTO Termek_tmp%'")
                                   .arg(id, db->name());
        QTRY_COMPARE_WITH_TIMEOUT(serverColumn(*db, atGate), QStringList{"1"}, 120000);
        program.kill();
        QVERIFY(program.waitForFinished(30000));

        QElapsedTimer clock;
        clock.start();
        const UnfinishedRuns::Outcome during = ws.data->unfinishedRuns().cleanUp();
        QVERIFY2(clock.elapsed() < UnfinishedRuns::waitBudgetMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(during.deleted, 0);
        QCOMPARE(during.leftForLater, 0); // alive: passed over, nothing said
        QCOMPARE(rememberedRuns(ws), 1);
        // A new run passes the key over while the statement holds it.
        WorkTableRun run(*ws.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &ws.data->unfinishedRuns());
        run.setKeyCandidates(vem::test::runKeys({key, key + 1}));
        run.begin();
        QCOMPARE(*run.key(), key + 1);
        run.end();

        // The gate opens: the statement writes its rows and ends, and the server, finding the
        // program gone, ends its connection and lets the run's lock go.
        VEM_VERIFY_SQL(k, k.exec(QStringLiteral("COMMIT")));
        QTRY_COMPARE_WITH_TIMEOUT(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id)),
                                  QStringList{"0"}, 120000);
        QCOMPARE(runRows(*db), (QStringList{"Hagyott 1:5150", "Hagyott 2:5150", "Hagyott 3:5150"}));
        QCOMPARE(ws.data->unfinishedRuns().cleanUp().deleted, 1);
        QCOMPARE(runRows(*db), QStringList());
        QCOMPARE(rememberedRuns(ws), 0);
    }

    // One cleanup over runs in every state at once: the live runs of two machines sharing one
    // store stay (each is shown by its dialog), a run whose program let it go without deleting
    // its rows goes, whichever machine began it, and rows under a key no store remembers stay.
    void machinesSharingAStore()
    {
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation a(*db);
        DataWorkstation b(*db, a.dir.path());
        WorkTableRun liveA(*a.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &a.data->unfinishedRuns());
        liveA.setKeyCandidates(vem::test::runKeys({101}));
        liveA.begin();
        vem::test::addRunRow(liveA, QStringLiteral("A élő"));
        WorkTableRun liveB(*b.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &b.data->unfinishedRuns());
        liveB.setKeyCandidates(vem::test::runKeys({202}));
        liveB.begin();
        vem::test::addRunRow(liveB, QStringLiteral("B élő"));
        {
            // B's dialog goes without its rows deleted (its deletion failed, say).
            WorkTableRun leftB(*b.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &b.data->unfinishedRuns());
            leftB.setKeyCandidates(vem::test::runKeys({303}));
            leftB.begin();
            vem::test::addRunRow(leftB, QStringLiteral("B hagyott"));
        }
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Idegen', '404', '1')"));

        for (DataWorkstation* ws : {&a, &b}) {
            const UnfinishedRuns::Outcome first = ws->data->unfinishedRuns().cleanUp();
            QCOMPARE(first.leftForLater, 0);
        }
        QCOMPARE(runRows(*db), (QStringList{"A élő:101", "B élő:202", "Idegen:404"}));
        QCOMPARE(rememberedRuns(a), 2);
        liveA.end();
        liveB.end();
        QCOMPARE(runRows(*db), QStringList{"Idegen:404"});
        QCOMPARE(rememberedRuns(a), 0);
    }

    // Rows that cannot go now, for another session's lock on them or on their table, or for
    // the time running out: the cleanup gives up within its budget, however many such runs there
    // are, says so once naming the cause it met, and the next one deletes them.
    void leftForLaterWithOneWarning_data()
    {
        QTest::addColumn<QStringList>("hold");    // run on another session, after the rows are remembered
        QTest::addColumn<QString>("release");     // and then to let them go
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("locked");
        QTest::newRow("rows held") << QStringList{QStringLiteral("START TRANSACTION"), QStringLiteral("SELECT * FROM Termek_tmp FOR UPDATE")}
                                   << QStringLiteral("ROLLBACK") << vem::data::leftForLaterLocked << 2;
        QTest::newRow("table held") << QStringList{QStringLiteral("LOCK TABLES Termek_tmp WRITE")} << QStringLiteral("UNLOCK TABLES")
                                    << vem::data::leftForLaterLocked << 2;
        // Nobody's lock: each row takes most of a second to delete (as an older database's table
        // read whole, two million rows of earlier runs): no run's two rows go within the budget.
        QTest::newRow("time ran out") << QStringList{QStringLiteral("CREATE TRIGGER slow BEFORE DELETE ON Termek_tmp FOR EACH ROW "
                                                                    "SET @slept = SLEEP(0.8)")}
                                      << QStringLiteral("DROP TRIGGER slow") << vem::data::leftForLaterOutOfTime << 0;
    }
    void leftForLaterWithOneWarning()
    {
        QFETCH(QStringList, hold);
        QFETCH(QString, release);
        QFETCH(QString, warning);
        QFETCH(int, locked);
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Zárt 1', '11', '1'), ('Zárt 1b', '11', '2'),"
                                    " ('Zárt 2', '22', '1'), ('Zárt 2b', '22', '2')"));
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), 11);
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), 22);
        QSqlDatabase holder = db->openConnection();
        QSqlQuery h(holder);
        for (const QString& sql : hold)
            VEM_VERIFY_SQL(h, h.exec(sql));
        {
            MessageScript m;
            m.expect(QStringLiteral("Figyelem:"), warning);
            QElapsedTimer clock;
            clock.start();
            const UnfinishedRuns::Outcome outcome = ws.data->unfinishedRuns().cleanUp();
            // Within its budget; the margin is the machine's, not a wait.
            QVERIFY2(clock.elapsed() < UnfinishedRuns::waitBudgetMs + 1000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(outcome.leftForLater, 2);
            QCOMPARE(outcome.locked, locked);
            QCOMPARE(outcome.outOfTime, 2 - locked);
            QString why;
            QVERIFY2(m.verify(&why), qPrintable(why));
        }
        QCOMPARE(rememberedRuns(ws), 2);
        VEM_VERIFY_SQL(h, h.exec(release));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek_tmp")), QStringList{"4"});
        const UnfinishedRuns::Outcome later = ws.data->unfinishedRuns().cleanUp();
        QCOMPARE(later.deleted, 2);
        QCOMPARE(runRows(*db), QStringList());
        QCOMPARE(rememberedRuns(ws), 0);
    }
};

QTEST_MAIN(UnfinishedRunsTest)
#include "unfinished_runs_test.moc"
