// Named server locks: scoped to the database, so that two databases on one server never wait
// for each other; refused after the lock wait; released once by whichever guard holds them;
// within the server's length limit however long the database name.
#include "platform/db/named_lock.h"
#include "tests/db/db_fixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <optional>

using namespace vem::db;
using vem::test::Workstation;

namespace {

// The session holding the lock the server knows as `serverName`; 0 when it is free.
qlonglong holderOf(vem::test::TestDatabase& db, const QString& serverName)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT IFNULL(IS_USED_LOCK(?), 0)"));
    q.addBindValue(serverName);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

qlonglong idOf(PooledConnection& c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT CONNECTION_ID()"));
    return q.next() ? q.value(0).toLongLong() : -1;
}

// A database of its own name beside the fixture's, dropped at the end.
struct NamedDatabase {
    NamedDatabase(vem::test::TestDatabase& fixture, QString databaseName) : admin(fixture), name(std::move(databaseName))
    {
        QSqlQuery q(admin.connection());
        created = q.exec(QStringLiteral("CREATE DATABASE `%1`").arg(name));
        error = q.lastError().text();
    }
    ~NamedDatabase()
    {
        QSqlQuery q(admin.connection());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    }
    ConnectionSettings settings() const
    {
        ConnectionSettings s = vem::test::settingsFor(admin);
        s.database = name;
        return s;
    }
    vem::test::TestDatabase& admin;
    QString name;
    bool created = false;
    QString error;
};

} // namespace

class NamedLockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scopedToTheDatabase()
    {
        VEM_TEST_DATABASE(a);
        VEM_TEST_DATABASE(b);
        Workstation holderA(*a), waiterA(*a), workerB(*b);
        PooledConnection heldA = holderA.connection.acquire();
        std::optional<NamedLock> held(std::in_place, heldA, QStringLiteral("vemsor_slot"), QStringLiteral("test"));
        // The server knows it as "database.name", as DATABASE() gives the database.
        QSqlQuery scoped = heldA.exec(QStringLiteral("SELECT IS_USED_LOCK(CONCAT(DATABASE(), '.', 'vemsor_slot')) = CONNECTION_ID()"));
        QVERIFY(scoped.next() && scoped.value(0).toInt() == 1);
        QCOMPARE(held->serverName(), a->name() + QStringLiteral(".vemsor_slot"));

        // The other database takes its lock of the same name at once.
        PooledConnection onB = workerB.connection.acquire();
        QElapsedTimer clock;
        clock.start();
        {
            const NamedLock other(onB, QStringLiteral("vemsor_slot"), QStringLiteral("test"));
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(holderOf(*b, other.serverName()), idOf(onB));
        }
        QCOMPARE(holderOf(*b, b->name() + QStringLiteral(".vemsor_slot")), 0);

        // The same database waits the lock wait out and is refused with a lock conflict.
        PooledConnection onA = waiterA.connection.acquire();
        clock.restart();
        try {
            NamedLock refused(onA, QStringLiteral("vemsor_slot"), QStringLiteral("slot lock"), QStringLiteral("foglalt"));
            QFAIL("took a lock another session holds");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), 1205);
            QVERIFY(e.isLockConflict());
            QCOMPARE(e.serverText(), QStringLiteral("foglalt"));
            QCOMPARE(e.step(), QStringLiteral("slot lock"));
        }
        QVERIFY(clock.elapsed() >= (Connection::lockWaitSeconds - 1) * 1000);
        QCOMPARE(holderOf(*a, held->serverName()), idOf(heldA));

        // Once the guard ends, the waiting database gets it.
        held.reset();
        const NamedLock taken(onA, QStringLiteral("vemsor_slot"), QStringLiteral("test"));
        QCOMPARE(holderOf(*a, taken.serverName()), idOf(onA));
    }

    void theLastGuardReleasesOnce()
    {
        VEM_TEST_DATABASE(db);
        Workstation ws(*db);
        PooledConnection one = ws.connection.acquire();
        PooledConnection two = ws.connection.acquire();
        const QString p = db->name() + QStringLiteral(".p");
        const QString q = db->name() + QStringLiteral(".q");

        std::optional<NamedLock> kept;
        {
            NamedLock first(one, QStringLiteral("p"), QStringLiteral("test"));
            kept.emplace(std::move(first));
            QVERIFY(first.serverName().isEmpty());
        }
        QCOMPARE(holderOf(*db, p), idOf(one));

        // Assigned over: the lock it held is released, the one it takes stays held.
        NamedLock other(two, QStringLiteral("q"), QStringLiteral("test"));
        other = std::move(*kept);
        QCOMPARE(holderOf(*db, q), 0);
        QCOMPARE(holderOf(*db, p), idOf(one));
        kept.reset();
        QCOMPARE(holderOf(*db, p), idOf(one));
        other = NamedLock(two, QStringLiteral("q"), QStringLiteral("test"));
        QCOMPARE(holderOf(*db, p), 0);
        QCOMPARE(holderOf(*db, q), idOf(two));
    }

    // Database names up to the server's 64 characters: two that differ only at their end, and
    // one in accented letters, still get a lock each, named within the limit.
    void longDatabaseNames()
    {
        VEM_TEST_DATABASE(db);
        const QString tag = QStringLiteral("vt_%1_").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        const QString stem = tag + QString(60 - tag.size(), u'x');
        const QStringList names{stem + QStringLiteral("_one"), stem + QStringLiteral("_two"),
                                tag + QString(64 - tag.size(), u'ő')};
        std::vector<std::unique_ptr<NamedDatabase>> databases;
        std::vector<std::unique_ptr<Connection>> connections;
        std::vector<PooledConnection> pooled; // the locks point at these: no reallocation once taken
        std::vector<NamedLock> locks;
        for (const QString& name : names) {
            QCOMPARE(name.size(), 64);
            databases.push_back(std::make_unique<NamedDatabase>(*db, name));
            QVERIFY2(databases.back()->created, qPrintable(databases.back()->error));
            connections.push_back(std::make_unique<Connection>());
            connections.back()->setSettings(databases.back()->settings());
            connections.back()->open();
            pooled.push_back(connections.back()->acquire());
        }
        QElapsedTimer clock;
        clock.start();
        QStringList serverNames;
        for (PooledConnection& c : pooled) {
            locks.emplace_back(c, QStringLiteral("vemsor_slot"), QStringLiteral("test"));
            serverNames << locks.back().serverName();
            QVERIFY2(serverNames.back().toUtf8().size() <= 64, qPrintable(serverNames.back()));
            QVERIFY(serverNames.back().endsWith(QStringLiteral(".vemsor_slot")));
            QCOMPARE(holderOf(*db, serverNames.back()), idOf(c));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(QSet<QString>(serverNames.begin(), serverNames.end()).size(), names.size());
        QCOMPARE(NamedLock::scopedName(names[0], QStringLiteral("vemsor_slot")), serverNames[0]);
        // A lock name too long to keep readable beside the database's hash is hashed whole.
        const QString longLock(40, u'z');
        const QString hashed = NamedLock::scopedName(names[0], longLock);
        QVERIFY(hashed.toUtf8().size() <= 64);
        QVERIFY(hashed != NamedLock::scopedName(names[1], longLock));
        locks.clear();
        for (const QString& serverName : serverNames)
            QCOMPARE(holderOf(*db, serverName), 0);
    }
};

QTEST_GUILESS_MAIN(NamedLockTest)
#include "named_lock_test.moc"
