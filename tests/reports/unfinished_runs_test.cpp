// Runs left behind in the shared work tables and their cleanup, judged by the server: a run lives
// while someone holds its lock. A killed program whose statement still runs keeps its rows until
// the statement ends; machines sharing one local store leave each other's live runs alone; keys
// no store remembers are never touched; rows another session holds are left for later with one
// warning, and a cleanup never holds a login up for longer than its budget.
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
    // after the statement has ended deletes them.
    void killedProgramsStatementKeepsItsRows()
    {
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        const qint64 key = 5150;
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        const QString lock = vem::db::NamedLock::scopedName(db->name(), WorkTableRun::lockName(QStringLiteral("Termek_tmp"), key));
        const QString sql =
            QStringLiteral("SELECT GET_LOCK('%1', 0); INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) "
                           "SELECT CONCAT('Hagyott ', seq), '%2', seq FROM seq_1_to_3 JOIN (SELECT SLEEP(2) AS s) w;")
                .arg(lock)
                .arg(key);
        const vem::test::TestServer& server = db->server();
        QProcess program;
        program.start(QStringLiteral("mariadb"), {QStringLiteral("--host=%1").arg(server.host), QStringLiteral("--port=%1").arg(server.port),
                                                  QStringLiteral("--user=%1").arg(server.user), QStringLiteral("--password=%1").arg(server.password),
                                                  QStringLiteral("--protocol=TCP"), db->name(), QStringLiteral("-e"), sql});
        QVERIFY(program.waitForStarted());
        const QString running = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'INSERT INTO Termek_tmp%'");
        QTRY_COMPARE_WITH_TIMEOUT(serverColumn(*db, running), QStringList{"1"}, 10000);
        program.kill();
        QVERIFY(program.waitForFinished(5000));

        QElapsedTimer clock;
        clock.start();
        const UnfinishedRuns::Outcome during = ws.data->unfinishedRuns().cleanUp();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(during.deleted, 0);
        QCOMPARE(during.leftForLater, 0); // alive: passed over, nothing said
        QCOMPARE(rememberedRuns(ws), 1);
        // A new run passes the key over while the statement holds it.
        WorkTableRun run(*ws.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &ws.data->unfinishedRuns());
        run.setKeyCandidates(vem::test::runKeys({key, key + 1}));
        run.begin();
        QCOMPARE(*run.key(), key + 1);
        run.end();

        QTRY_COMPARE_WITH_TIMEOUT(serverColumn(*db, running), QStringList{"0"}, 10000);
        QCOMPARE(runRows(*db), (QStringList{"Hagyott 1:5150", "Hagyott 2:5150", "Hagyott 3:5150"}));
        // The server lets the lock go as it finds the program gone, right after the statement.
        int deleted = 0;
        QTRY_VERIFY_WITH_TIMEOUT((deleted += ws.data->unfinishedRuns().cleanUp().deleted) == 1, 5000);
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

    // Rows that another session holds cannot go now: the cleanup gives up within its budget,
    // however many such runs there are, says so once, and the next one deletes them.
    void lockedRowsLeftForLaterWithOneWarning()
    {
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Zárt 1', '11', '1'), ('Zárt 2', '22', '1')"));
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), 11);
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), 22);
        QSqlDatabase holder = db->openConnection();
        QSqlQuery h(holder);
        QVERIFY(h.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(h.exec(QStringLiteral("SELECT * FROM Termek_tmp FOR UPDATE")));
        {
            MessageScript m;
            m.expect(QStringLiteral("Figyelem:"),
                     QStringLiteral("Korábbi adatgyűjtések ideiglenes adatai most nem törölhetők (másik felhasználó zárolta) ! "
                                    "Később újra megpróbáljuk."));
            QElapsedTimer clock;
            clock.start();
            const UnfinishedRuns::Outcome outcome = ws.data->unfinishedRuns().cleanUp();
            QVERIFY2(clock.elapsed() < UnfinishedRuns::waitBudgetMs + 300, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(outcome.leftForLater, 2);
            QString why;
            QVERIFY2(m.verify(&why), qPrintable(why));
        }
        QCOMPARE(rememberedRuns(ws), 2);
        QVERIFY(h.exec(QStringLiteral("ROLLBACK")));
        const UnfinishedRuns::Outcome later = ws.data->unfinishedRuns().cleanUp();
        QCOMPARE(later.deleted, 2);
        QCOMPARE(runRows(*db), QStringList());
        QCOMPARE(rememberedRuns(ws), 0);
    }
};

QTEST_MAIN(UnfinishedRunsTest)
#include "unfinished_runs_test.moc"
