// The lock rows of Config between workstations, each a connection with its own locks: which
// procedure refuses which, the take as one step, rows of dead holders cleared, and the release
// on every road out of a procedure.
#include "data/locks/config_locks.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "tests/db/db_fixture.h"
#include "tests/support/dialog_script.h"

#include <QtTest>
#include <stdexcept>

using namespace vem::data;
using vem::test::serverColumn;

namespace {

const QString warning = QStringLiteral("Figyelem:");

// A workstation: its connection and its lock rows.
struct Station {
    explicit Station(const vem::test::TestDatabase& db) : workstation(db), locks(workstation.connection) {}
    vem::test::Workstation workstation;
    ConfigLocks locks;
};

bool createConfig(vem::test::TestDatabase& db, QString* error)
{
    QSqlQuery q(db.connection());
    if (q.exec(creationStatement(*findSchemaTable(u"Config"), db.name())))
        return true;
    *error = q.lastError().text();
    return false;
}

QStringList rows(vem::test::TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT(A, ' ', IF(B IS NULL OR B = '', 'hand', 'own'), ' ',"
                                           " IFNULL(C, '-')) FROM `Config` ORDER BY A, B"));
}

using P = ConfigLockProcedure;

// One look at a token: seen free or held, or its rows gone; the second of this program's clock;
// the holder session that looked; whether a free token is taken for dead then.
struct Look {
    char seen; // 'F' free, 'H' held, 'G' its rows gone
    int second;
    int witness;
    bool dead;
};
using Looks = QList<Look>;

} // namespace

Q_DECLARE_METATYPE(Looks)

class ConfigLocksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compatibility_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("refused");
        const QList<std::pair<const char*, P>> names{{"warehouse delete", P::WarehouseDelete},
                                                     {"product maintenance", P::ProductMaintenance},
                                                     {"minimum stock", P::MinimumStock},
                                                     {"optimal stock", P::OptimalStock},
                                                     {"labels", P::Labels}};
        // Rows: held by the other workstation; columns: requested, in the order of `names`.
        const bool table[5][5] = {
            {true, true, false, false, false},  // warehouse delete holds VEMSOR
            {true, false, true, true, false},   // product maintenance holds TERMEK (others may join)
            {false, true, true, true, false},   // minimum stock holds MINKESZL
            {false, true, true, true, false},   // optimal stock holds OKESZL: minimum stock refused too
            {false, false, false, false, true}, // labels hold VKODNY
        };
        for (int h = 0; h < 5; ++h)
            for (int r = 0; r < 5; ++r)
                QTest::addRow("%s held, %s asked", names[h].first, names[r].first)
                    << int(names[h].second) << int(names[r].second) << table[h][r];
    }
    void compatibility()
    {
        QFETCH(int, held);
        QFETCH(int, requested);
        QFETCH(bool, refused);
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station one(*db), two(*db);
        ConfigLockHold first = one.locks.TakeConfigLock(P(held));
        QVERIFY(first.isHeld());
        const QStringList before = rows(*db);
        {
            vem::test::MessageScript messages;
            if (refused)
                messages.expect(warning, configLockRefusal);
            ConfigLockHold second = two.locks.TakeConfigLock(P(requested));
            QCOMPARE(second.isHeld(), !refused);
            if (refused)
                QCOMPARE(rows(*db), before);
            else
                QCOMPARE(rows(*db).size(), before.size() + 1);
            two.locks.ReleaseConfigLock(std::move(second));
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
        QCOMPARE(rows(*db), before);
        one.locks.ReleaseConfigLock(std::move(first));
        QCOMPARE(rows(*db), QStringList());
    }

    // A free token is dead only when seen free twice, the grace apart, by one holder session;
    // seen held in between, its rows gone, or the session replaced, the count starts over.
    void freeTokenDeadAfterTheGrace_data()
    {
        QTest::addColumn<Looks>("looks");
        const int g = configLockHoldersBackSeconds;
        QTest::newRow("first look") << Looks{{'F', 0, 1, false}};
        QTest::newRow("again within the grace") << Looks{{'F', 0, 1, false}, {'F', g - 1, 1, false}};
        QTest::newRow("again after the grace") << Looks{{'F', 0, 1, false}, {'F', g, 1, true}, {'F', g + 1, 1, true}};
        QTest::newRow("looks between keep the first")
            << Looks{{'F', 0, 1, false}, {'F', g - 2, 1, false}, {'F', g - 1, 1, false}, {'F', g, 1, true}};
        QTest::newRow("held between") << Looks{{'F', 0, 1, false}, {'H', 2, 1, false}, {'F', g, 1, false},
                                               {'F', 2 * g - 1, 1, false}, {'F', 2 * g, 1, true}};
        QTest::newRow("rows gone between") << Looks{{'F', 0, 1, false}, {'G', 2, 1, false}, {'F', g, 1, false},
                                                    {'F', 2 * g, 1, true}};
        // A new holder session may follow a restart that let the token go just before.
        QTest::newRow("holder session replaced")
            << Looks{{'F', 0, 1, false}, {'F', 10 * g, 2, false}, {'F', 11 * g - 1, 2, false}, {'F', 11 * g, 2, true}};
    }
    void freeTokenDeadAfterTheGrace()
    {
        QFETCH(Looks, looks);
        TokenSightings sightings{std::chrono::seconds(configLockHoldersBackSeconds)};
        const QString token = QStringLiteral("a"), other = QStringLiteral("b");
        const TokenSightings::Clock::time_point start{};
        // Another token, seen free from the start, is judged apart.
        QVERIFY(!sightings.seenFree(other, start, 1));
        for (const Look& look : looks) {
            const auto at = start + std::chrono::seconds(look.second);
            switch (look.seen) {
            case 'F': QCOMPARE(sightings.seenFree(token, at, quint64(look.witness)), look.dead); break;
            case 'H': sightings.seenHeld(token); break;
            case 'G': sightings.keepOnly({other}); break;
            }
        }
        QVERIFY(sightings.seenFree(other, start + std::chrono::seconds(configLockHoldersBackSeconds), 1));
    }

    void eachTakeHasItsOwnRow()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station one(*db), two(*db);
        const QString termekB = QStringLiteral("SELECT B FROM `Config` WHERE A = 'TERMEK'");
        ConfigLockHold a = one.locks.TakeConfigLock(P::ProductMaintenance);
        const QStringList bOfOne = serverColumn(*db, termekB);
        ConfigLockHold b = two.locks.TakeConfigLock(P::ProductMaintenance);
        ConfigLockHold c = one.locks.TakeConfigLock(P::Labels);
        QCOMPARE(rows(*db), (QStringList{"TERMEK own 1", "TERMEK own 1", "VKODNY own -"}));
        QVERIFY(two.locks.CheckConfigLock(QStringLiteral("TERMEK")));
        QVERIFY(!two.locks.CheckConfigLock(QStringLiteral("VEMSOR")));
        // The first to end deletes its own row, not the first row with the key.
        one.locks.ReleaseConfigLock(std::move(a));
        QCOMPARE(rows(*db), (QStringList{"TERMEK own 1", "VKODNY own -"}));
        const QStringList left = serverColumn(*db, termekB);
        QCOMPARE(left.size(), 1);
        QVERIFY(left != bOfOne);
        two.locks.ReleaseConfigLock(std::move(b));
        one.locks.ReleaseConfigLock(std::move(c));
        QCOMPARE(rows(*db), QStringList());
    }

    void theTestAndTheInsertAreOneStep()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station one(*db), two(*db);
        vem::test::MessageScript messages;
        messages.expect(warning, configLockRefusal);
        bool otherHeld = true;
        QStringList seenWhilePaused;
        // The other workstation tries while the first has tested and not yet inserted: it waits
        // for the first and gives up after the short wait.
        one.locks.betweenTestAndInsert = [&] {
            one.locks.betweenTestAndInsert = nullptr;
            seenWhilePaused = rows(*db);
            otherHeld = two.locks.TakeConfigLock(P::Labels).isHeld();
        };
        ConfigLockHold hold = one.locks.TakeConfigLock(P::Labels);
        QVERIFY(hold.isHeld());
        QVERIFY(!otherHeld);
        QCOMPARE(seenWhilePaused, QStringList());
        QCOMPARE(rows(*db), QStringList{"VKODNY own -"});
        QString why;
        QVERIFY2(messages.verify(&why), qPrintable(why));
    }

    void rowsOfADeadHolderAreCleared()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station dying(*db), living(*db), third(*db);
        ConfigLockHold deadMarker = dying.locks.TakeConfigLock(P::Labels);
        ConfigLockHold deadCount = dying.locks.TakeConfigLock(P::ProductMaintenance);
        ConfigLockHold liveCount = living.locks.TakeConfigLock(P::ProductMaintenance);
        QVERIFY(deadMarker.isHeld() && deadCount.isHeld() && liveCount.isHeld());
        // The dying program stops: nothing of it runs any more, its holder's session ends.
        dying.workstation.connection.close();
        VEM_EXEC(db, QStringLiteral("KILL %1").arg(dying.locks.holderConnectionId()));
        QTRY_COMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE ID = %1")
                                           .arg(dying.locks.holderConnectionId())),
                     QStringList{"0"});

        // Seen free the first time, the token may be a holder on its way back: its rows refuse.
        {
            vem::test::MessageScript messages;
            messages.expect(warning, configLockRefusal);
            QVERIFY(!third.locks.TakeConfigLock(P::Labels).isHeld());
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
        QCOMPARE(rows(*db), (QStringList{"TERMEK own 1", "TERMEK own 1", "VKODNY own -"}));
        // Still free the grace later: the dead workstation's marker and count go; the living
        // one's count stays and refuses.
        QTest::qWait(configLockHoldersBackSeconds * 1000);
        ConfigLockHold labels = third.locks.TakeConfigLock(P::Labels);
        QVERIFY(labels.isHeld());
        QCOMPARE(rows(*db), (QStringList{"TERMEK own 1", "VKODNY own -"}));
        {
            vem::test::MessageScript messages;
            messages.expect(warning, configLockRefusal);
            QVERIFY(!third.locks.TakeConfigLock(P::WarehouseDelete).isHeld());
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
        third.locks.ReleaseConfigLock(std::move(labels));
        living.locks.ReleaseConfigLock(std::move(liveCount));

        // A row made by hand has no holder to die: it keeps refusing.
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Config` (A) VALUES ('VKODNY')"));
        {
            vem::test::MessageScript messages;
            messages.expect(warning, configLockRefusal);
            QVERIFY(!third.locks.TakeConfigLock(P::Labels).isHeld());
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
        QCOMPARE(rows(*db), QStringList{"VKODNY hand -"});
        // The row the "PRDIR" entry keeps is no lock row and is never cleared.
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Config` (A, B) VALUES ('PRDIR', 'x-1')"));
        QVERIFY(!third.locks.CheckConfigLock(QStringLiteral("TERMEK")));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM `Config` WHERE A = 'PRDIR'")), QStringList{"1"});
        deadMarker = ConfigLockHold();
        deadCount = ConfigLockHold();
    }

    void releasedOnEveryRoad_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("closed") << 0;
        QTest::newRow("raising") << 1;
        QTest::newRow("silent abort") << 2;
    }
    void releasedOnEveryRoad()
    {
        QFETCH(int, road);
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station one(*db), other(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Config` (A, B) VALUES ('VKODNY', 'someone-1')"));
        for (P procedure : {P::ProductMaintenance, P::OptimalStock}) {
            vem::test::MessageScript messages; // nothing is shown on any road
            QStringList during;
            bool ran = false;
            try {
                ran = runUnderConfigLock(one.locks, procedure, [&] {
                    during = rows(*db);
                    if (road == 1)
                        throw std::runtime_error("dialog failed");
                    if (road == 2)
                        throw vem::db::SilentAbort();
                });
            } catch (const std::runtime_error&) {
                QCOMPARE(road, 1);
            } catch (const vem::db::SilentAbort&) {
                QCOMPARE(road, 2);
            }
            QCOMPARE(ran, road == 0);
            QCOMPARE(during.size(), 2);
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT B FROM `Config`")), QStringList{"someone-1"});
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
    }

    void aMarkerDeletedByHandIsReported()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createConfig(*db, &error), qPrintable(error));
        Station one(*db);
        for (P procedure : {P::MinimumStock, P::ProductMaintenance}) {
            const bool marker = !configLockRule(procedure).counting;
            vem::test::MessageScript messages;
            if (marker)
                messages.expect(warning, configLockMissing);
            runUnderConfigLock(one.locks, procedure, [&] { VEM_EXEC(db, QStringLiteral("DELETE FROM `Config`")); });
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        }
    }
};

QTEST_MAIN(ConfigLocksTest)
#include "config_locks_test.moc"
