// What a workstation holds on the server when its sessions end without its sockets hearing of it:
// a server restart behind a relay that goes quiet (it passes nothing on, and answers a reset when
// spoken to, as a rebooted host does), a path gone silent (a firewall that forgot it: the server
// keeps the sessions and what they hold, and nothing answers), and the end passed on as the
// control. Whatever the cut, a work-table run, the lock-row holder and an edit's row lock are held
// again within seconds with nothing pressed, by sessions of their own (an old session the server
// still kept is ended there first); another workstation is refused then; a loss is told only
// where a step met it, and once.
#include "data/worktables/unfinished_runs.h"
#include "tests/data/holds_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/fault_proxy.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

using namespace vem::test;
using vem::data::ConfigLockHold;
using vem::data::ConfigLockProcedure;
using vem::data::WorkTableRun;

namespace {

enum class Cut { QuietRestart, SilentPath, EndPassedOn };
enum class Held { Run, LockRow, EditedRow };
enum class Clerk { NothingPressed, StepAtOnce };

const int products = 50;
const QString warning = QStringLiteral("Figyelem:");
const QString editedProduct = QStringLiteral("Termék 0001");

QStringList sessionsOf(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> CONNECTION_ID()")
                                .arg(db.name()));
}

bool productLockable(TestDatabase& db)
{
    QSqlDatabase other = db.openConnection();
    QSqlQuery q(other);
    q.exec(QStringLiteral("START TRANSACTION"));
    const bool taken = q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = '%1' FOR UPDATE NOWAIT").arg(editedProduct)) && q.next();
    // Let go before this returns: a session's close ends on the server a while after, and a row
    // it took would be seen held by the next look, or met by the workstation taking it again.
    q.exec(QStringLiteral("ROLLBACK"));
    q = QSqlQuery();
    // Closed at once: the workstation's own sessions are told apart from it by being there.
    other.close();
    return taken;
}

} // namespace

Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(Held)
Q_DECLARE_METATYPE(Clerk)

class HoldWatchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BusyCores> m_busy;

private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        m_busy = BusyCores::whenAsked();
    }
    void init() { failOnDriverComplaints(); }

    void everyHoldBackWithinSeconds_data()
    {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<Held>("held");
        QTest::addColumn<Clerk>("clerk");
        const std::pair<const char*, Cut> cuts[] = {
            {"quiet restart", Cut::QuietRestart}, {"silent path", Cut::SilentPath}, {"end passed on", Cut::EndPassedOn}};
        const std::pair<const char*, Held> helds[] = {{"run", Held::Run}, {"lock row", Held::LockRow}, {"edited row", Held::EditedRow}};
        const std::pair<const char*, Clerk> clerks[] = {{"nothing pressed", Clerk::NothingPressed}, {"a step at once", Clerk::StepAtOnce}};
        for (const auto& [cutName, c] : cuts)
            for (const auto& [heldName, h] : helds)
                for (const auto& [clerkName, k] : clerks)
                    // A statement sent down a silent path waits for the network to give up: no step
                    // is taken there, only the hold's own round trips, which never wait.
                    if (c != Cut::SilentPath || k == Clerk::NothingPressed)
                        QTest::addRow("%s, %s, %s", cutName, heldName, clerkName) << c << h << k;
    }

    void everyHoldBackWithinSeconds()
    {
        QFETCH(Cut, cut);
        QFETCH(Held, held);
        QFETCH(Clerk, clerk);
        SCHEMA_DATABASE(db);
        seedProducts(*db, products);
        FaultProxy relay(db->server().host, db->server().port);
        DataWorkstation ws(*db, QString(), relay.port());
        vem::data::TDataModule2& data = *ws.data;
        QSignalSpy lost(data.UniConnection1, &vem::db::Connection::connectionLost);
        MessageScript told;

        std::optional<WorkTableRun> run;
        ConfigLockHold hold;
        vem::db::Table& productTable = *data.tbl_T_Termek;
        switch (held) {
        case Held::Run:
            run.emplace(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"), &data.unfinishedRuns());
            run->begin();
            QCOMPARE(run->insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("`MEGN` FROM `Termek`"), {}, QString()), products);
            break;
        case Held::LockRow:
            hold = data.configLocks().TakeConfigLock(ConfigLockProcedure::MinimumStock);
            QVERIFY(hold.isHeld());
            break;
        case Held::EditedRow:
            QVERIFY(productTable.locate(u"MEGN", editedProduct));
            productTable.edit();
            productTable.setValue(u"ME", QStringLiteral("kg"));
            break;
        }
        // Held now, on the server, by a session that is not one of `before`.
        const auto heldBySessionOf = [&](const QStringList& before) {
            for (const QString& id : before)
                if (sessionsOf(*db).contains(id))
                    return false;
            switch (held) {
            case Held::Run: return run->holdsLock() && runLockHeld(*db, *run);
            case Held::LockRow: return holderAlive(*db, data.configLocks());
            case Held::EditedRow: return !productLockable(*db);
            }
            return false;
        };
        QVERIFY(heldBySessionOf({}));
        const QStringList before = sessionsOf(*db);

        switch (cut) {
        case Cut::QuietRestart:
            relay.goQuiet();
            QVERIFY(killConnectionsTo(*db));
            break;
        case Cut::SilentPath: relay.dropSilently(); break;
        case Cut::EndPassedOn: QVERIFY(killConnectionsTo(*db)); break;
        }
        QElapsedTimer clock;
        clock.start();
        if (held == Held::LockRow && clerk == Clerk::NothingPressed) {
            // Before the holder is back: a free token is not yet a dead holder's.
            DataWorkstation other(*db);
            told.expect(warning, vem::data::configLockRefusal);
            QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock).isHeld());
            VEM_VERIFY_SCRIPT(told);
        }
        if (clerk == Clerk::StepAtOnce) {
            try {
                data.UniConnection1->exec(QStringLiteral("SELECT 1"));
                QFAIL("the step did not meet the cut");
            } catch (const vem::db::DbError& e) {
                QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
            }
        }
        // Nothing pressed: back by itself. The sessions the server still kept behind the silent
        // path are gone: ended by the program before it took anything again.
        QTRY_VERIFY_WITH_TIMEOUT(heldBySessionOf(before), 20000);
        qInfo("held again %lld ms after the cut", clock.elapsed());
        QVERIFY2(clock.elapsed() < 10000, "the hold took longer than the watch's round trip, its answer limit and a reconnect");

        // Another workstation is refused, and nothing of the collection is taken.
        switch (held) {
        case Held::Run: {
            DataWorkstation sharing(*db, ws.dir.path());
            QCOMPARE(sharing.data->unfinishedRuns().cleanUp().deleted, 0);
            QCOMPARE(runRows(*db, *run), products);
            QVERIFY(!run->rowsLost());
            break;
        }
        case Held::LockRow: {
            DataWorkstation other(*db);
            told.expect(warning, vem::data::configLockRefusal);
            QVERIFY(!other.data->configLocks().TakeConfigLock(ConfigLockProcedure::OptimalStock).isHeld());
            VEM_VERIFY_SCRIPT(told);
            break;
        }
        case Held::EditedRow: QVERIFY(!productLockable(*db)); break;
        }

        // And the clerk goes on.
        switch (held) {
        case Held::Run:
            run->end();
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), 0);
            break;
        case Held::LockRow:
            data.configLocks().ReleaseConfigLock(std::move(hold));
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Config WHERE A = 'MINKESZL'")), 0);
            break;
        case Held::EditedRow:
            productTable.post();
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT ME FROM Termek WHERE MEGN = '%1'").arg(editedProduct)),
                     QStringList{QStringLiteral("kg")});
            QVERIFY(productLockable(*db));
            break;
        }
        QTest::qWait(50);
        QCOMPARE(lost.count(), clerk == Clerk::StepAtOnce ? 1 : 0);
        VEM_VERIFY_SCRIPT(told);
    }

    // Another workstation looks at the edited row while its lock is away (it takes the row for a
    // moment, as a locking read does): the edit's lock is taken again once it lets go, the row
    // being as read.
    void editHeldAgainAfterAnotherLetGo()
    {
        SCHEMA_DATABASE(db);
        seedProducts(*db, products);
        DataWorkstation ws(*db);
        vem::db::Table& productTable = *ws.data->tbl_T_Termek;
        QVERIFY(productTable.locate(u"MEGN", editedProduct));
        productTable.edit();
        productTable.setValue(u"ME", QStringLiteral("kg"));
        QVERIFY(!productLockable(*db));

        QVERIFY(killConnectionsTo(*db));
        QSqlDatabase other = db->openConnection();
        QSqlQuery look(other);
        QVERIFY(look.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(look.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = '%1' FOR UPDATE").arg(editedProduct)) && look.next());
        // The workstation meets the row held while it takes its lock again.
        QTest::qWait(1500);
        QVERIFY(look.exec(QStringLiteral("ROLLBACK")));
        QTRY_VERIFY_WITH_TIMEOUT(!productLockable(*db), 5000);

        productTable.post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT ME FROM Termek WHERE MEGN = '%1'").arg(editedProduct)),
                 QStringList{QStringLiteral("kg")});
    }
};

QTEST_MAIN(HoldWatchTest)
#include "hold_watch_test.moc"
