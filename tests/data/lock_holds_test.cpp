// What the program holds on the server across every kind of end of its connections, on a server
// of the test's own that it kills, stops and starts: a work-table run's lock and rows and the
// lock-row holder's token are held again within seconds with nothing pressed, or at the next step
// after an idle pause; a cleanup sharing the local store never takes a live collection, not even
// at the very moment the server returns, nor after a start that kept the server silent for long;
// another workstation asking for the procedure is refused; where a loss cannot be helped it is
// told once, and so is a lock row's lapse; a re-lock that fails is tried again until it holds.
#include "data/locks/config_locks.h"
#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "tests/data/holds_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/private_server.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <optional>

using namespace vem::test;
using vem::data::ConfigLockHold;
using vem::data::ConfigLockProcedure;
using vem::data::WorkTableRun;

namespace {

enum class End { AllKilled, StoppedAndStarted, KilledAndStarted };
enum class Clerk { NothingPressed, IdleThenAStep };
enum class Held { KivOsszRun, TermekTmpRun, LockRow };

const int products = 300;
const QString warning = QStringLiteral("Figyelem:");

void seed(TestDatabase& db)
{
    seedProducts(db, products);
}

int minimumStockRows(TestDatabase& db)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM Config WHERE A = 'MINKESZL'"));
}

// Who holds the minimum-stock row (its B).
QStringList minimumStockHolders(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT B FROM Config WHERE A = 'MINKESZL'"));
}

// A run holding a row of every product.
void collect(WorkTableRun& run)
{
    run.begin();
    const bool numbered = !run.rowNumberColumn().isEmpty();
    QCOMPARE(run.insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("`MEGN` FROM `Termek`"), {}, numbered ? QStringLiteral("MEGN") : QString()),
             products);
}

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Clerk)
Q_DECLARE_METATYPE(Held)

class LockHoldsTest : public QObject {
    Q_OBJECT

    PrivateServer m_server;
    std::unique_ptr<BusyCores> m_busy;

    void end(End how, TestDatabase& db)
    {
        QString error;
        switch (how) {
        case End::AllKilled: killWorkstationConnections(db); return;
        case End::StoppedAndStarted: m_server.stop(); break;
        case End::KilledAndStarted: m_server.kill(); break;
        }
        QVERIFY2(m_server.start(&error, serverOptions()), qPrintable(error));
        keepFixtureOpen(db);
    }

    // Idle connections pinged after a second: an idle pause is a short one here.
    static QStringList serverOptions() { return {QStringLiteral("--wait-timeout=3")}; }

private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QString error;
        QVERIFY2(m_server.start(&error, serverOptions()), qPrintable(error));
        m_server.useForTestDatabases();
        m_busy = BusyCores::whenAsked();
    }
    void init() { failOnDriverComplaints(); }

    // The end; at that very moment, before this workstation has done anything, a second program
    // sharing its local store opens (its cleanup) and, after a restart, another workstation asks
    // for the procedure in the server's first seconds. Then the clerk: nothing pressed (the holds
    // come back by themselves), or an idle pause past the idle ping, then a step. Then this
    // workstation's own next cleanup, another program sharing the store, another workstation
    // asking for the procedure: the run keeps its lock and every row, the lock row stays and
    // refuses, and nothing is told.
    void heldAgainAfterEveryEnd_data()
    {
        QTest::addColumn<End>("how");
        QTest::addColumn<Clerk>("clerk");
        QTest::addColumn<Held>("held");
        const std::pair<const char*, End> ends[] = {{"all killed", End::AllKilled},
                                                    {"stopped and started", End::StoppedAndStarted},
                                                    {"killed and started", End::KilledAndStarted}};
        const std::pair<const char*, Clerk> clerks[] = {{"nothing pressed", Clerk::NothingPressed},
                                                        {"idle, then a step", Clerk::IdleThenAStep}};
        const std::pair<const char*, Held> helds[] = {{"Kiv_ossz run", Held::KivOsszRun},
                                                      {"Termek_tmp run", Held::TermekTmpRun},
                                                      {"lock row", Held::LockRow}};
        for (const auto& [endName, e] : ends)
            for (const auto& [clerkName, c] : clerks)
                for (const auto& [heldName, h] : helds)
                    QTest::addRow("%s, %s, %s", endName, clerkName, heldName) << e << c << h;
    }

    void heldAgainAfterEveryEnd()
    {
        QFETCH(End, how);
        QFETCH(Clerk, clerk);
        QFETCH(Held, held);
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        seed(*db);
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        QSignalSpy lost(data.UniConnection1, &vem::db::Connection::connectionLost);
        MessageScript told;

        std::optional<WorkTableRun> run;
        ConfigLockHold hold;
        switch (held) {
        case Held::KivOsszRun: run.emplace(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns()); break;
        case Held::TermekTmpRun: run.emplace(*data.tbl_T_Termek_tmp, QStringLiteral("CARTMP"), &data.unfinishedRuns()); break;
        case Held::LockRow: break;
        }
        if (run)
            collect(*run);
        else
            hold = data.configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock);
        QVERIFY(run || hold.isHeld());
        const qint64 holderBefore = data.configLocks().holderConnectionId();

        end(how, *db);
        if (QTest::currentTestFailed())
            return;
        {
            // At the return itself: the program sharing the store passes the live run over.
            DataWorkstation sharing(*db, ws.dir.path());
            if (run)
                QCOMPARE(runRows(*db, *run), products);
            if (held == Held::LockRow && how != End::AllKilled) {
                // A token seen free the first time may be a holder on its way back.
                DataWorkstation other(*db);
                told.expect(warning, vem::data::configLockRefusal);
                QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock).isHeld());
                VEM_VERIFY_SCRIPT(told);
            }
        }

        switch (clerk) {
        case Clerk::NothingPressed:
            if (run)
                QTRY_VERIFY_WITH_TIMEOUT(run->holdsLock() && runLockHeld(*db, *run), 20000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(data.configLocks().holderConnectionId() != holderBefore && holderAlive(*db, data.configLocks()), 20000);
            break;
        case Clerk::IdleThenAStep:
            // Nothing of the program runs meanwhile: the step's statement finds its idle connection
            // ended, and that is the end of every session the program had.
            QThread::msleep(1500);
            data.UniConnection1->exec(QStringLiteral("SELECT 1"));
            if (run)
                QVERIFY(run->holdsLock() && runLockHeld(*db, *run));
            else
                QVERIFY(holderAlive(*db, data.configLocks()));
            break;
        }

        QCOMPARE(data.unfinishedRuns().cleanUp().deleted, 0);
        {
            DataWorkstation sharing(*db, ws.dir.path());
            QCOMPARE(sharing.data->unfinishedRuns().cleanUp().deleted, 0);
        }
        if (run) {
            QCOMPARE(runRows(*db, *run), products);
            QVERIFY(!run->rowsLost());
            run->table().refresh();
            QCOMPARE(run->table().recordCount(), products);
            run->end();
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(run->table().tableName())), 0);
        } else {
            DataWorkstation other(*db);
            told.expect(warning, vem::data::configLockRefusal);
            QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock).isHeld());
            QCOMPARE(minimumStockRows(*db), 1);
            data.configLocks().ReleaseConfigLock(std::move(hold));
            QCOMPARE(minimumStockRows(*db), 0);
        }
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
        VEM_VERIFY_SCRIPT(told);
    }

    // A server that answers only long after its start (crash recovery, a large buffer pool; here
    // an init file that sleeps) has been up past the grace at its first answer, though nobody
    // could reach it before. Another workstation asking for the procedure then is refused, the
    // holder comes back by itself holding its row, and nothing is told.
    void lockRowThroughASlowStart()
    {
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        QString error;
        const int silentSeconds = 20;
        QTemporaryDir dir;
        QFile init(dir.filePath(QStringLiteral("init.sql")));
        QVERIFY(init.open(QIODevice::WriteOnly));
        // An init file's statement sleeps five seconds at most.
        for (int slept = 0; slept < silentSeconds; slept += 5)
            init.write("DO SLEEP(5);\n");
        init.close();
        DataWorkstation ws(*db);
        vem::data::ConfigLocks& locks = ws.data->configLocks();
        MessageScript told;
        ConfigLockHold hold = locks.TakeConfigLock(ConfigLockProcedure::MinimumStock);
        QVERIFY(hold.isHeld());
        const QStringList holder = minimumStockHolders(*db);
        const qint64 holderBefore = locks.holderConnectionId();

        m_server.stop();
        QVERIFY2(m_server.start(&error, serverOptions() << QStringLiteral("--init-file=") + init.fileName()), qPrintable(error));
        keepFixtureOpen(*db);
        QVERIFY(count(*db, QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'"))
                >= silentSeconds);
        {
            DataWorkstation other(*db);
            told.expect(warning, vem::data::configLockRefusal);
            QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock).isHeld());
            VEM_VERIFY_SCRIPT(told);
        }
        QTRY_VERIFY_WITH_TIMEOUT(locks.holderConnectionId() != holderBefore && holderAlive(*db, locks), 60000);
        QCOMPARE(minimumStockHolders(*db), holder);
        locks.ReleaseConfigLock(std::move(hold));
        QCOMPARE(minimumStockRows(*db), 0);
        QTest::qWait(50);
        VEM_VERIFY_SCRIPT(told);
    }

    // Every session of a workstation ended while the server stays up, and the workstation kept
    // away: its token is free, and another workstation that has seen it free twice, the grace
    // apart, takes the procedure (it cannot tell a cut workstation from a dead one by then). The
    // holder, back, finds its rows gone: where the procedure is taken now it says so, and where
    // nobody took it the row is put back and the lapse told; its releases say nothing more.
    void lockRowTakenWhileCut()
    {
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        QString error;
        DataWorkstation cut(*db), other(*db);
        ConfigLockHold labels = cut.data->configLocks().TakeConfigLock(ConfigLockProcedure::Labels);
        ConfigLockHold minimum = cut.data->configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock);
        QVERIFY(labels.isHeld() && minimum.isHeld());
        std::optional<ServerOutOfReach> away(std::in_place, *db, *cut.data);

        // Not cut itself: the other's sessions are killed too, and it reconnects at its step.
        MessageScript told;
        told.expect(warning, vem::data::configLockRefusal);
        QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock).isHeld());
        VEM_VERIFY_SCRIPT(told);
        QTest::qWait(vem::data::configLockHoldersBackSeconds * 1000);
        ConfigLockHold taken = other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock);
        QVERIFY(taken.isHeld());
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Config WHERE A IN ('VKODNY', 'MINKESZL')")), 0);

        told.expect(warning, vem::data::configLockLapse);
        told.expect(warning, vem::data::configLockLost);
        away.reset();
        QTRY_VERIFY_WITH_TIMEOUT(count(*db, QStringLiteral("SELECT COUNT(*) FROM Config WHERE A = 'VKODNY'")) == 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(told.verify(&error), 20000);
        QCOMPARE(minimumStockRows(*db), 0); // the optimal-stock view refuses it: not put back
        cut.data->configLocks().ReleaseConfigLock(std::move(minimum)); // told already: nothing more
        cut.data->configLocks().ReleaseConfigLock(std::move(labels));
        other.data->configLocks().ReleaseConfigLock(std::move(taken));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Config")), 0);
        QTest::qWait(50);
        VEM_VERIFY_SCRIPT(told);
    }

    // A workstation kept away while another takes its procedure once the grace is over (the
    // first ask refused), and has finished it or holds it still when the first comes back. The
    // two procedures ran unseparated: a row nobody holds now is put back and the lapse told once;
    // a row held by the other now stays away and the loss is told. The release of the told row
    // says nothing more, not even that a marker row is gone.
    void lapseToldOnReturn_data()
    {
        QTest::addColumn<bool>("otherStillHolds");
        QTest::newRow("taken and finished meanwhile") << false;
        QTest::newRow("taken and held still") << true;
    }
    void lapseToldOnReturn()
    {
        QFETCH(bool, otherStillHolds);
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        QString error;
        DataWorkstation away(*db);
        vem::data::ConfigLocks& locks = away.data->configLocks();
        ConfigLockHold hold = locks.TakeConfigLock(ConfigLockProcedure::MinimumStock);
        QVERIFY(hold.isHeld());
        const QStringList holder = minimumStockHolders(*db);
        std::optional<ServerOutOfReach> out(std::in_place, *db, *away.data);
        DataWorkstation other(*db); // connected after the cut: untouched by it

        MessageScript told;
        told.expect(warning, vem::data::configLockRefusal);
        QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock).isHeld());
        QTest::qWait(vem::data::configLockHoldersBackSeconds * 1000);
        ConfigLockHold taken = other.data->configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock);
        QVERIFY(taken.isHeld());
        const QStringList otherHolder = minimumStockHolders(*db);
        QVERIFY(otherHolder != holder);
        if (!otherStillHolds)
            other.data->configLocks().ReleaseConfigLock(std::move(taken));
        VEM_VERIFY_SCRIPT(told);

        told.expect(warning, otherStillHolds ? vem::data::configLockLost : vem::data::configLockLapse);
        out.reset();
        QTRY_VERIFY_WITH_TIMEOUT(told.seen().size() == 2, 30000);
        QCOMPARE(minimumStockHolders(*db), otherStillHolds ? otherHolder : holder);
        // A marker row gone by now is not told either.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Config WHERE B = '%1'").arg(holder.value(0)));
        locks.ReleaseConfigLock(std::move(hold));
        if (otherStillHolds)
            other.data->configLocks().ReleaseConfigLock(std::move(taken));
        QCOMPARE(minimumStockRows(*db), 0);
        QTest::qWait(50);
        VEM_VERIFY_SCRIPT(told);
    }

    // A row held in edit through every session of its workstation killed: locked again by what it
    // held with nothing pressed, so that another workstation cannot take it meanwhile, and the
    // post writes it; nothing is told.
    void editedRowHeldAgain()
    {
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        seed(*db);
        DataWorkstation ws(*db);
        vem::db::Table& products = *ws.data->tbl_T_Termek;
        QSignalSpy lost(ws.data->UniConnection1, &vem::db::Connection::connectionLost);
        QSignalSpy back(ws.data->UniConnection1, &vem::db::Connection::reconnected);
        MessageScript nothingShown;
        products.first();
        products.edit();
        products.setValue(u"ME", QStringLiteral("kg"));
        QSqlDatabase other = db->openConnection();
        const auto lockedElsewhere = [&other] {
            QSqlQuery q(other);
            q.exec(QStringLiteral("START TRANSACTION"));
            const bool taken = q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Termék 0001' FOR UPDATE NOWAIT"));
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            return !taken;
        };
        QVERIFY(lockedElsewhere());
        killWorkstationConnections(*db);
        other = db->openConnection(); // the other workstation's went too
        QVERIFY(!lockedElsewhere());
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1 && lockedElsewhere(), 20000);
        products.post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT ME FROM Termek WHERE MEGN = 'Termék 0001'")), QStringList{QStringLiteral("kg")});
        QVERIFY(!lockedElsewhere());
        QCOMPARE(lost.count(), 0);
        VEM_VERIFY_SCRIPT(nothingShown);
    }

    // The server answers again but refuses the run's new writer (its account's connections used
    // up, as just after a restart): the re-lock fails, nothing is told, and it is tried again at
    // the next chance until it holds; meanwhile the cleanup of a program sharing the store keeps
    // off the run. A retry by the clerk while the server is away is one loss, one box.
    void failedRelockTriedAgain()
    {
        SCHEMA_DATABASE(db);
        keepFixtureOpen(*db);
        seed(*db);
        QString error;
        // Its shared connection stays open while it idles here, keeping its place.
        QVERIFY2(m_server.administer(QStringLiteral("SET GLOBAL wait_timeout = 28800"), &error), qPrintable(error));
        const auto restore = qScopeGuard([this] { m_server.administer(QStringLiteral("SET GLOBAL wait_timeout = 3"), nullptr); });
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        QSignalSpy lost(data.UniConnection1, &vem::db::Connection::connectionLost);
        WorkTableRun run(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns());
        collect(run);

        QSignalSpy back(data.UniConnection1, &vem::db::Connection::reconnected);
        const auto limitConnections = [&](int most) {
            for (const char* host : {"localhost", "127.0.0.1"})
                QVERIFY2(m_server.administer(QStringLiteral("ALTER USER 'vemsor_test'@'%1' WITH MAX_USER_CONNECTIONS %2")
                                                 .arg(QLatin1String(host))
                                                 .arg(most),
                                             &error),
                         qPrintable(error));
        };
        // Counted from now on (connections made before are not): the reconnected shared one
        // gets in, the new writer is refused.
        limitConnections(1);
        killWorkstationConnections(*db);
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1, 20000);
        QTest::qWait(2500);
        QVERIFY(!run.holdsLock());
        QVERIFY(!runLockHeld(*db, run));
        QCOMPARE(runRows(*db, run), products);
        limitConnections(0);
        QTRY_VERIFY_WITH_TIMEOUT(run.holdsLock() && runLockHeld(*db, run), 20000);
        QCOMPARE(runRows(*db, run), products);
        QVERIFY(!run.rowsLost());
        QCOMPARE(lost.count(), 0);

        // Away: the clerk's step fails, and so do the retries, one of them on a connection lent
        // before: one loss, one box.
        vem::db::PooledConnection lent = data.UniConnection1->acquire();
        m_server.stop();
        MessageScript nothingMore;
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                if (attempt < 2) {
                    data.tbl_Kiv_ossz->refresh();
                    data.tbl_Kiv_ossz->recordCount();
                } else {
                    lent.exec(QStringLiteral("SELECT 1"));
                }
                QFAIL("the step did not meet the loss");
            } catch (const vem::db::DbError& e) {
                QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
            }
            QTest::qWait(1200);
        }
        lent = vem::db::PooledConnection();
        QCOMPARE(lost.count(), 1);
        QVERIFY2(m_server.start(&error, serverOptions()), qPrintable(error));
        keepFixtureOpen(*db);
        QTRY_VERIFY_WITH_TIMEOUT(run.holdsLock() && runLockHeld(*db, run), 20000);
        QCOMPARE(runRows(*db, run), products);
        QCOMPARE(lost.count(), 1);
        run.end();
        VEM_VERIFY_SCRIPT(nothingMore);
    }
};

QTEST_MAIN(LockHoldsTest)
#include "lock_holds_test.moc"
