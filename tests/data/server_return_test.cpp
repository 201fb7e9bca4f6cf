// After every connection of a workstation was cut and the server is reachable again: whatever
// was lent or held at the cut (a pool connection, the lock-row holder, a run's writer, a read in
// progress), the next steps (a booking, the lock rows, a run's collection, reset and end, a
// list) work, the loss told once and nothing failing without a word; a run keeps its lock, and
// with it its rows, through another workstation's cleanup; rows a cleanup took while the lock was
// free are never shown as the collection; the program reconnects by itself once the server
// answers again.
#include "data/booking/booking.h"
#include "data/locks/config_locks.h"
#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/ui/exceptions.h"
#include "tests/booking/booking_fixture.h"
#include "tests/db/db_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/read_step.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <optional>

using namespace vem::test;
using vem::data::ConfigLockProcedure;
using vem::data::WorkTableRun;
using vem::db::DbError;

namespace {

enum class Held { Nothing, LentConnection, LockHolder, RunWriter, ReadInProgress };
enum class Next { Booking, LabelLock, MaintenanceLock, RunCollection, RunResetAndEnd, ListOpening };

const int products = 300;

void seed(TestDatabase& db)
{
    seedWarehouse(db, u'B', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) SELECT CONCAT('Termék ', LPAD(seq, 4, '0')), 0 FROM seq_1_to_%1")
                  .arg(products));
    EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZB', 0)"));
}

int count(TestDatabase& db, const QString& sql)
{
    return serverColumn(db, sql).value(0).toInt();
}

//! Whether the server holds the run's lock (for any session).
bool runLockHeld(TestDatabase& db, const WorkTableRun& run)
{
    const QString name = vem::db::NamedLock::scopedName(db.name(), WorkTableRun::lockName(run.table().tableName(), *run.key()));
    return serverColumn(db, QStringLiteral("SELECT IS_USED_LOCK('%1') IS NOT NULL").arg(name)) == QStringList{QStringLiteral("1")};
}

//! A run of Kiv_ossz holding a row of every product.
void collect(WorkTableRun& run)
{
    run.begin();
    QCOMPARE(run.insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("`MEGN` FROM `Termek`"), {}, QString()), products);
}

} // namespace

Q_DECLARE_METATYPE(Held)
Q_DECLARE_METATYPE(Next)

class ServerReturnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The cut, the loss met and told once, the reconnect; then the next step three times over:
    // each works, nothing more is told. A run held across the cut still holds its lock and rows,
    // and another workstation's cleanup sharing its local store passes it over.
    void nextStepsAfterTheReturn_data()
    {
        QTest::addColumn<Held>("held");
        QTest::addColumn<Next>("next");
        const std::pair<const char*, Held> held[] = {{"nothing held", Held::Nothing},
                                                     {"lent connection", Held::LentConnection},
                                                     {"lock-row holder", Held::LockHolder},
                                                     {"run's writer", Held::RunWriter},
                                                     {"read in progress", Held::ReadInProgress}};
        const std::pair<const char*, Next> next[] = {{"booking", Next::Booking},
                                                     {"label-print lock", Next::LabelLock},
                                                     {"product maintenance lock", Next::MaintenanceLock},
                                                     {"run's collection", Next::RunCollection},
                                                     {"run's reset and end", Next::RunResetAndEnd},
                                                     {"list opening", Next::ListOpening}};
        for (const auto& [heldName, h] : held)
            for (const auto& [nextName, n] : next)
                QTest::addRow("%s, then %s", heldName, nextName) << h << n;
    }

    void nextStepsAfterTheReturn()
    {
        QFETCH(Held, held);
        QFETCH(Next, next);
        SCHEMA_DATABASE(db);
        seed(*db);
        ReadStep step(20);
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        vem::db::Connection& connection = *data.UniConnection1;
        QSignalSpy lost(&connection, &vem::db::Connection::connectionLost);
        MessageScript nothingShown;

        vem::db::PooledConnection lent;
        std::optional<WorkTableRun> run;
        run.emplace(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns());
        switch (held) {
        case Held::Nothing: break;
        case Held::LentConnection:
            lent = connection.acquire();
            lent.exec(QStringLiteral("SELECT 1"));
            break;
        case Held::LockHolder:
            data.configLocks().ReleaseConfigLock(data.configLocks().TakeConfigLock(ConfigLockProcedure::Labels));
            break;
        case Held::RunWriter: collect(*run); break;
        case Held::ReadInProgress:
            data.tbl_T_Termek->refresh();
            data.tbl_T_Termek->first();
            QVERIFY(!data.tbl_T_Termek->allRowsRead());
            break;
        }

        QVERIFY(killConnectionsTo(*db));
        // The loss met by a statement, told once from the event loop; the next one reconnects.
        try {
            connection.exec(QStringLiteral("SELECT 1"));
            QFAIL("the statement did not meet the loss");
        } catch (const DbError& e) {
            QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
        }
        QTRY_COMPARE(lost.count(), 1);
        connection.exec(QStringLiteral("SELECT 1"));
        // Given back after the reconnect: closed, never lent again.
        lent = vem::db::PooledConnection();

        const auto runStep = [&](int attempt) {
            switch (next) {
            case Next::Booking: {
                const auto r = vem::data::BookReceipt(data, u'B', QStringLiteral("Raktár"), receipt(QStringLiteral("Termék 0001"), 1));
                QCOMPARE(r.documentNumber, vem::data::documentNumberText(QStringLiteral("BEV"), attempt - 1));
                break;
            }
            case Next::LabelLock:
            case Next::MaintenanceLock: {
                const ConfigLockProcedure p = next == Next::LabelLock ? ConfigLockProcedure::Labels : ConfigLockProcedure::ProductMaintenance;
                vem::data::ConfigLockHold hold = data.configLocks().TakeConfigLock(p);
                QVERIFY(hold.isHeld());
                QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Config WHERE A IN ('VKODNY', 'TERMEK')")), 1);
                data.configLocks().ReleaseConfigLock(std::move(hold));
                break;
            }
            case Next::RunCollection:
                collect(*run);
                QCOMPARE(run->table().recordCount(), products);
                QVERIFY(runLockHeld(*db, *run));
                break;
            case Next::RunResetAndEnd:
                run->begin();
                QVERIFY(runLockHeld(*db, *run));
                run->end();
                QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), 0);
                break;
            case Next::ListOpening: {
                vem::db::Table& list = *data.tbl_T_Termek;
                list.refresh();
                list.first();
                QCOMPARE(list.asString(u"MEGN"), QStringLiteral("Termék 0001"));
                QCOMPARE(list.recordCount(), products);
                break;
            }
            }
        };
        for (int attempt = 1; attempt <= 3; ++attempt) {
            try {
                runStep(attempt);
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QStringLiteral("attempt %1 failed: %2").arg(attempt).arg(QString::fromUtf8(e.what()))));
            }
            if (QTest::currentTestFailed())
                return;
        }
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
        VEM_VERIFY_SCRIPT(nothingShown);

        if (held == Held::RunWriter && next != Next::RunCollection && next != Next::RunResetAndEnd) {
            // Its lock taken again at the reconnect: another workstation sharing the local store
            // leaves its rows alone.
            QVERIFY(runLockHeld(*db, *run));
            DataWorkstation other(*db, ws.dir.path());
            const auto outcome = other.data->unfinishedRuns().cleanUp();
            QCOMPARE(outcome.deleted, 0);
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz WHERE SZUR = %1").arg(*run->key())), products);
            QVERIFY(!run->rowsLost());
        }
    }

    // The run's lock was free while the server had ended its writer, and rows of it were deleted
    // then (by a program that could not know it lives: a cleanup on a machine that does not share
    // its store, or by hand): once the program is back, the run finds them gone, deletes what is
    // left and says so, and its table shows none of them. A cleanup sharing its store passes it
    // over all the while.
    void rowsTakenDuringTheLossAreNoCollection()
    {
        SCHEMA_DATABASE(db);
        seed(*db);
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        WorkTableRun run(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns());
        int reset = 0;
        run.onRowsLost = [&] { ++reset; };
        collect(run);
        QCOMPARE(run.table().recordCount(), products);
        QVERIFY(killConnectionsTo(*db));
        {
            DataWorkstation other(*db, ws.dir.path());
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), products);
        }
        EXEC(db, QStringLiteral("DELETE FROM Kiv_ossz WHERE SZUR = %1 LIMIT 100").arg(*run.key()));
        try {
            data.UniConnection1->exec(QStringLiteral("SELECT 1"));
        } catch (const DbError& e) {
            QVERIFY(e.lossTold());
        }
        {
            MessageScript told;
            told.expect(QStringLiteral("Figyelem:"), vem::data::runRowsLostText);
            data.UniConnection1->exec(QStringLiteral("SELECT 1")); // reconnects: the run takes its lock again
            QVERIFY(run.rowsLost());
            QVERIFY(runLockHeld(*db, run));
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), 0);
            QTRY_COMPARE(reset, 1);
            VEM_VERIFY_SCRIPT(told);
        }
        QCOMPARE(run.table().recordCount(), 0);
        {
            // Asked to print meanwhile: said again.
            MessageScript told;
            told.expect(QStringLiteral("Figyelem:"), vem::data::runRowsLostText);
            QVERIFY(run.refuseLostRows());
            VEM_VERIFY_SCRIPT(told);
        }
        // Collected again: a whole run.
        collect(run);
        QVERIFY(!run.rowsLost());
        QCOMPARE(run.table().recordCount(), products);
        run.end();
    }

    // Connections kept by their holders across the cut, at the edges of the rule. One that met the
    // loss is refused until the reconnect as part of the loss told (no second box). One whose
    // session the cut spared is, after the reconnect, refused before anything reaches the server,
    // and the refusal is the step's own failure: told once, never swallowed as the loss's.
    void connectionsKeptAcrossTheCut()
    {
        SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        vem::db::Connection& connection = *ws.data->UniConnection1;
        QSignalSpy lost(&connection, &vem::db::Connection::connectionLost);
        vem::db::PooledConnection spared = connection.acquire();
        vem::db::PooledConnection cut = connection.acquire();
        const auto idOf = [](vem::db::PooledConnection& c) {
            QSqlQuery q = c.exec(QStringLiteral("SELECT CONNECTION_ID()"));
            return q.next() ? q.value(0).toLongLong() : 0;
        };
        const qlonglong sparedId = idOf(spared);
        killAndWait(*db, idOf(cut));

        MessageScript told;
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                cut.exec(QStringLiteral("SELECT 1"));
                QFAIL("a cut connection answered");
            } catch (const DbError& e) {
                QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
            }
        }
        QTRY_COMPARE(lost.count(), 1);
        connection.exec(QStringLiteral("SELECT 1")); // reconnects
        QVERIFY(!spared.isCurrent());
        QVERIFY(!cut.isCurrent());

        told.expectPlain(QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
        const QString marker = vem::db::NamedLock::scopedName(db->name(), QStringLiteral("spared"));
        const bool done = vem::ui::runGuarded(nullptr, [&] {
            spared.exec(QStringLiteral("SELECT GET_LOCK(?, 0)"), {marker});
        });
        QVERIFY(!done);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(sparedId)),
                 QStringList{QStringLiteral("1")}); // alive on the server all along
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IS_USED_LOCK('%1') IS NULL").arg(marker)), QStringList{QStringLiteral("1")});
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
        VEM_VERIFY_SCRIPT(told);
        // Given back: closed, and its session with it.
        spared = vem::db::PooledConnection();
        QTRY_COMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(sparedId)),
                     QStringList{QStringLiteral("0")});
        connection.acquire().exec(QStringLiteral("SELECT 1"));
    }

    // The server out of reach, then back: with nobody pressing anything the program reconnects
    // by itself, and the run takes its lock again.
    void reconnectsOnceTheServerAnswers()
    {
        SCHEMA_DATABASE(db);
        seed(*db);
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        QSignalSpy lost(data.UniConnection1, &vem::db::Connection::connectionLost);
        QSignalSpy back(data.UniConnection1, &vem::db::Connection::reconnected);
        WorkTableRun run(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns());
        collect(run);
        {
            ServerOutOfReach out(*db, data);
            try {
                data.UniConnection1->exec(QStringLiteral("SELECT 1"));
                QFAIL("the statement did not meet the loss");
            } catch (const DbError& e) {
                QVERIFY(e.lossTold());
            }
            QTRY_COMPARE(lost.count(), 1);
            QTest::qWait(1500); // the probe tries meanwhile, in vain
            QCOMPARE(back.count(), 0);
            QVERIFY(!runLockHeld(*db, run));
        }
        QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 10000);
        QVERIFY(runLockHeld(*db, run));
        QVERIFY(!run.rowsLost());
        QCOMPARE(run.table().recordCount(), products);
        QCOMPARE(lost.count(), 1);
        run.end();
    }
};

QTEST_MAIN(ServerReturnTest)
#include "server_return_test.moc"
