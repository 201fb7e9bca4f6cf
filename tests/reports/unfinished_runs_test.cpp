// Runs left behind in the shared work tables and their cleanup, judged by the server: a run lives
// while someone holds its lock. A killed program whose statement still runs keeps its rows until
// the statement ends; machines sharing one local store leave each other's live runs alone; keys
// no store remembers are never touched; rows another session holds, or more than the time allows,
// are left for later with one warning naming why, and a cleanup never holds a login up for longer
// than its budget. Whether a program still holds a run open is told by a lock file beside the
// store, taken before the run is remembered and renewed while it is held: judged on any machine
// sharing the store by its mark's age, on this one also by the operating system's lock on it.
#include "data/module/data_module.h"
#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/local/local_store.h"
#include "tests/reports/run_fixture.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>
#include <deque>
#include <memory>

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

//! Nobody holds the server lock of the Termek_tmp run under `key`.
bool runLockFree(vem::test::TestDatabase& db, qint64 key)
{
    const QString name = vem::db::NamedLock::scopedName(db.name(), WorkTableRun::lockName(QStringLiteral("Termek_tmp"), key));
    return serverColumn(db, QStringLiteral("SELECT IS_FREE_LOCK('%1')").arg(name)) == QStringList{QStringLiteral("1")};
}

//! The program's next step meets the loss of the server (as any step would, it fails): the
//! program reconnects once the server answers again.
bool stepMeetsTheLoss(DataWorkstation& ws)
{
    try {
        ws.data->UniConnection1->exec(QStringLiteral("SELECT 1"));
    } catch (const vem::db::DbError&) {
        return true;
    }
    return false;
}

//! Sets a lock file's mark (its modification time) `seconds` into the past.
bool setMarkAge(const QString& path, int seconds)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
        && f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

qint64 markAgeSeconds(const QString& path)
{
    return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime());
}

//! A lock file's text as QLockFile writes it: process id, program name, host name, machine id,
//! boot id, a line each.
QByteArray lockFileText(qint64 pid, const QByteArray& program, const QByteArray& host, const QByteArray& machine,
                        const QByteArray& boot)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machine + '\n' + boot + '\n';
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

    // A run begun while a cleanup of a program sharing the store looks at the run's lock file
    // (holding it, as a cleanup does for its look) waits for the look to end and takes its file
    // before the run is remembered; a file held past the wait is taken at a later renewal, and
    // the run is remembered only then. Either way no cleanup finds the run remembered without its
    // file: after a server restart (every server lock free at once) the sharing program's
    // cleanups keep every row.
    void runTakesItsFileBeforeItIsRemembered_data()
    {
        QTest::addColumn<bool>("lookEnds"); // while begin() waits, or only after it gave up
        QTest::newRow("look ends while begin waits") << true;
        QTest::newRow("held past the wait") << false;
    }
    void runTakesItsFileBeforeItIsRemembered()
    {
        QFETCH(bool, lookEnds);
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation a(*db);
        UnfinishedRuns& runs = a.data->unfinishedRuns();
        // The look ends from begin()'s own wait, however slow the machine: that wait is long here.
        runs.setOpenFileTimes({.renewEveryMs = 100, .staleAfterMs = 60000, .waitForLookMs = lookEnds ? 600000 : 0});
        const qint64 key = 6100;
        const QString file = runs.openFileOf(QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        auto look = std::make_unique<QLockFile>(file);
        look->setStaleLockTime(60000);
        QVERIFY(look->tryLock(0));
        int busy = 0;
        runs.onOpenFileBusy = [&] {
            if (++busy == 2)
                look.reset();
        };
        WorkTableRun run(*a.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &runs);
        run.setKeyCandidates(vem::test::runKeys({key}));
        run.begin();
        QCOMPARE(busy, lookEnds ? 2 : 0);
        QCOMPARE(rememberedRuns(a), lookEnds ? 1 : 0);
        for (const QString& name : {QStringLiteral("Élő 1"), QStringLiteral("Élő 2"), QStringLiteral("Élő 3")})
            vem::test::addRunRow(run, name);
        const QStringList rows{QStringLiteral("Élő 1:6100"), QStringLiteral("Élő 2:6100"), QStringLiteral("Élő 3:6100")};
        QCOMPARE(runRows(*db), rows);
        QSignalSpy back(a.data->UniConnection1, &vem::db::Connection::reconnected);
        {
            vem::test::ServerOutOfReach out(*db, *a.data);
            QVERIFY(runLockFree(*db, key));
            DataWorkstation b(*db, a.dir.path());
            UnfinishedRuns::Outcome outcome = b.data->unfinishedRuns().cleanUp();
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(runRows(*db), rows);
            look.reset(); // the look ends, where it still went on
            QTRY_COMPARE_WITH_TIMEOUT(rememberedRuns(a), 1, 120000);
            QVERIFY(runLockFree(*db, key));
            outcome = b.data->unfinishedRuns().cleanUp();
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(outcome.leftForLater, 0);
            QCOMPARE(runRows(*db), rows);
            QVERIFY(stepMeetsTheLoss(a));
        }
        QTRY_VERIFY_WITH_TIMEOUT(back.count() > 0 && run.holdsLock(), 120000);
        run.end();
        QCOMPARE(runRows(*db), QStringList());
        QCOMPARE(rememberedRuns(a), 0);
        QVERIFY(!QFile::exists(file));
        QVERIFY(!runs.isRenewing());
    }

    // Lock files of dead runs that this machine's operating system cannot judge: one naming
    // another machine (a store on a shared folder), one naming a process that lives but runs
    // another program under the dead one's reused process id. Each is a dead run's once its mark
    // (the modification time, which a living holder renews) is a minute old, and never while it
    // is fresh; a dead process of this machine is a dead run's at once.
    void deadRunsJudgedByTheirMark_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("cleaned");
        QTest::newRow("another machine, fresh") << QStringLiteral("machine") << 0 << false;
        QTest::newRow("another machine, half a minute") << QStringLiteral("machine") << 30 << false;
        QTest::newRow("another machine, two minutes") << QStringLiteral("machine") << 120 << true;
        QTest::newRow("living process, fresh") << QStringLiteral("living") << 0 << false;
        QTest::newRow("living process, two minutes") << QStringLiteral("living") << 120 << true;
        QTest::newRow("dead process here, fresh") << QStringLiteral("dead") << 0 << true;
    }
    void deadRunsJudgedByTheirMark()
    {
        QFETCH(QString, holder);
        QFETCH(int, ageSeconds);
        QFETCH(bool, cleaned);
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        const qint64 key = 7200;
        remember(ws, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Holt 1', '7200', '1'), "
                                    "('Holt 2', '7200', '2'), ('Holt 3', '7200', '3')"));
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray machine = QSysInfo::machineUniqueId();
        const QByteArray boot = QSysInfo::bootUniqueId();
        QProcess other;
        QByteArray text;
        if (holder == u"machine") {
            text = lockFileText(4242, "vemsor", "masik-gep", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", "5c1a9e4b-7d30-4f62-9a8e-2b6d0c3f7e15");
        } else {
            other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
            QVERIFY(other.waitForStarted());
            text = lockFileText(other.processId(), "sleep", host, machine, boot);
            if (holder == u"dead") {
                other.kill();
                QVERIFY(other.waitForFinished());
            }
        }
        const QString file = ws.data->unfinishedRuns().openFileOf(QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(text), text.size());
        }
        QVERIFY(setMarkAge(file, ageSeconds));

        const UnfinishedRuns::Outcome outcome = ws.data->unfinishedRuns().cleanUp();
        QCOMPARE(outcome.deleted, cleaned ? 1 : 0);
        QCOMPARE(outcome.leftForLater, 0); // a live run is passed over silently
        QCOMPARE(runRows(*db).size(), cleaned ? 0 : 3);
        QCOMPARE(rememberedRuns(ws), cleaned ? 0 : 1);
        QCOMPARE(QFile::exists(file), !cleaned); // a dead run's file goes with its rows
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        QFile::remove(file);
    }

    // A live run's mark is renewed while its program holds it open, by a timer that runs only
    // then. A live run of this machine whose mark is old all the same (its renewals held up) is
    // still never taken for dead: its file's lock stands while its process lives, even with its
    // server lock free.
    void liveRunsMarkRenewed()
    {
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation a(*db);
        UnfinishedRuns& runs = a.data->unfinishedRuns();
        QVERIFY(!runs.isRenewing());
        runs.setOpenFileTimes({.renewEveryMs = 100});
        const qint64 key = 8300;
        WorkTableRun run(*a.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &runs);
        run.setKeyCandidates(vem::test::runKeys({key}));
        run.begin();
        vem::test::addRunRow(run, QStringLiteral("Élő"));
        const QString file = runs.openFileOf(QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP"), key);
        QVERIFY(runs.isRenewing());
        QVERIFY(setMarkAge(file, 3600));
        QTRY_VERIFY_WITH_TIMEOUT(markAgeSeconds(file) < 60, 60000);

        // Renewals an hour apart from here: the mark stays old.
        runs.setOpenFileTimes({.renewEveryMs = 3600000});
        QVERIFY(setMarkAge(file, 3600));
        QSignalSpy back(a.data->UniConnection1, &vem::db::Connection::reconnected);
        {
            vem::test::ServerOutOfReach out(*db, *a.data);
            QVERIFY(runLockFree(*db, key));
            DataWorkstation b(*db, a.dir.path());
            const UnfinishedRuns::Outcome outcome = b.data->unfinishedRuns().cleanUp();
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(outcome.leftForLater, 0);
            QCOMPARE(runRows(*db), QStringList{QStringLiteral("Élő:8300")});
            QVERIFY(QFile::exists(file));
            QVERIFY(markAgeSeconds(file) > 60);
            QVERIFY(stepMeetsTheLoss(a));
        }
        QTRY_VERIFY_WITH_TIMEOUT(back.count() > 0 && run.holdsLock(), 120000);
        run.end();
        QVERIFY(!runs.isRenewing());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(runRows(*db), QStringList());
        QCOMPARE(rememberedRuns(a), 0);
    }
};

QTEST_MAIN(UnfinishedRunsTest)
#include "unfinished_runs_test.moc"
