// Connections that are alive when used and reads that never hold the server: connections the
// server ended while idle, reads cut by a killed connection or a stopped server, a read left
// unread while another workstation adds an index and empties its table, a read whose step stops
// while it hands rows over, reads given up, and how many connections a workstation holds.
#include "platform/db/data_source.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/table_lock.h"
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/read_step.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using namespace vem::db;
using vem::test::serverColumn;

namespace {

// Rows wide enough that some thousands fill the socket buffers between server and program: a
// read of them left unread keeps the server sending.
const int bigRows = 100000;

QStringList bigTable()
{
    return {QStringLiteral("CREATE TABLE Big (K INT NULL, T CHAR(200) NULL, INDEX K (K)) ENGINE = InnoDB"),
            QStringLiteral("INSERT INTO Big SELECT seq, REPEAT('x', 200) FROM seq_1_to_%1").arg(bigRows)};
}

QStringList smallTables()
{
    return {QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"),
            QStringLiteral("INSERT INTO Telep SELECT LPAD(seq, 4, '0'), CONCAT('T', seq), seq FROM seq_1_to_50"),
            QStringLiteral("CREATE TABLE Orsz (KOD CHAR(3) NULL, MEGNEV CHAR(31) NULL, INDEX KOD (KOD)) ENGINE = InnoDB"),
            QStringLiteral("INSERT INTO Orsz SELECT LPAD(seq, 3, '0'), CONCAT('O', seq) FROM seq_1_to_50")};
}

enum class Account { Test, ShortTimeout };

// A workstation's connection, straight to the server or through `port` (a fault proxy).
void connectTo(Connection& c, vem::test::TestDatabase& db, Account account, int port = 0)
{
    ConnectionSettings s = vem::test::settingsFor(db);
    if (account == Account::ShortTimeout) {
        s.user = db.server().shortTimeoutUser;
        s.password = db.server().shortTimeoutPassword;
    }
    if (port)
        s.port = port;
    c.setSettings(s);
    c.open();
}

std::unique_ptr<Table> tableOn(Connection& c, const QString& name, const QString& key, const QString& order)
{
    auto t = std::make_unique<Table>(c, name);
    t->setKeyFields(key, KeyKind::NamesOneThing);
    t->setIndexFieldNames(order);
    t->open();
    return t;
}

// The server's number of the connection that runs the workstation's read of `table` now.
qlonglong readingConnection(vem::test::TestDatabase& db, const QString& table)
{
    const QStringList ids = serverColumn(
        db, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND COMMAND = 'Execute'"
                           " AND INFO LIKE '%FROM `%2`%' AND ID <> CONNECTION_ID()")
                .arg(db.name(), table));
    return ids.size() == 1 ? ids.front().toLongLong() : -1;
}

QString commandOf(vem::test::TestDatabase& db, qlonglong id)
{
    return serverColumn(db, QStringLiteral("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id)).value(0);
}

// The workstation's connections the server holds (every one but the fixture's).
int serverConnections(vem::test::TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1'"
                                           " AND ID <> CONNECTION_ID()")
                                .arg(db.name()))
        .value(0)
        .toInt();
}

bool killAndWait(vem::test::TestDatabase& db, qlonglong id)
{
    QSqlQuery(db.connection()).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    for (int i = 0; i < 500; ++i) {
        if (serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id))
            == QStringList{QStringLiteral("0")})
            return true;
        QThread::msleep(10);
    }
    return false;
}

enum class Fault { Killed, Stopped };
enum class When { MidRead, Idle };

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(When)

class ConnectionFaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The server ends the workstation's connections after two idle seconds. Idle longer, with
    // the event loop running or blocked, two reads at once and an edit work: no warning, no
    // question. With the event loop running the program has closed them itself before.
    void idlePastTheServersTimeout_data()
    {
        QTest::addColumn<bool>("eventLoop");
        QTest::newRow("event loop running") << true;
        QTest::newRow("event loop blocked") << false;
    }

    void idlePastTheServersTimeout()
    {
        QFETCH(bool, eventLoop);
        VEM_TEST_DATABASE(db);
        QVERIFY2(!db->server().shortTimeoutUser.isEmpty(), "the test server has no short-timeout account (scripts/test.sh makes it)");
        VEM_EXEC(db, smallTables());
        vem::test::ReadStep step(10);
        Connection c;
        connectTo(c, *db, Account::ShortTimeout);
        QSqlQuery timeout = c.exec(QStringLiteral("SELECT @@SESSION.wait_timeout"));
        QVERIFY(timeout.next());
        QCOMPARE(timeout.value(0).toInt(), 2);
        auto a = tableOn(c, QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        auto b = tableOn(c, QStringLiteral("Orsz"), QStringLiteral("KOD"), QStringLiteral("KOD"));
        a->readAllRows();
        b->readAllRows();
        QSignalSpy lost(&c, &Connection::connectionLost);
        int questions = 0;
        a->onEditError = a->onPostError = [&](Table&, const DbError&) {
            ++questions;
            return ErrorAction::Abandon;
        };
        if (eventLoop) {
            QTest::qWait(3000);
            QCOMPARE(c.openConnections(), 0);
        } else {
            QThread::sleep(3);
        }
        QTRY_COMPARE(serverConnections(*db), 0); // whoever ended them
        a->refresh();
        b->refresh();
        a->first();
        b->first();
        QCOMPARE(a->allRowsRead(), false);
        QCOMPARE(b->allRowsRead(), false);
        a->edit();
        a->setValue(u"DB", 99);
        a->post();
        QCOMPARE(a->recordCount(), 50);
        QCOMPARE(b->recordCount(), 50);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
        QCOMPARE(questions, 0);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT DB FROM Telep WHERE IRSZ = '0001'")), QStringList{QStringLiteral("99")});
    }

    // A read cut by its killed connection or a stopped server, in the middle of its rows, or the
    // workstation's idle connections cut: the loss is told once, after the step that met it; a
    // broken read never tells that it has ended; a second step in the same loss tells nothing;
    // once the server is back, the next opening reads every row.
    void lossIsToldOnceAndTheNextOpeningWorks_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<When>("when");
        QTest::newRow("reading connection killed mid-read") << Fault::Killed << When::MidRead;
        QTest::newRow("server stopped mid-read") << Fault::Stopped << When::MidRead;
        QTest::newRow("connections killed while idle") << Fault::Killed << When::Idle;
        QTest::newRow("server stopped while idle") << Fault::Stopped << When::Idle;
    }

    void lossIsToldOnceAndTheNextOpeningWorks()
    {
        QFETCH(Fault, fault);
        QFETCH(When, when);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        vem::test::ReadStep step(100);
        vem::test::FaultProxy proxy(db->server().host, db->server().port);
        Connection c;
        connectTo(c, *db, Account::Test, proxy.port());
        auto t = tableOn(c, QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K"));
        QSignalSpy lost(&c, &Connection::connectionLost);
        QSignalSpy ended(t.get(), &Table::readEnded);
        if (when == When::MidRead) {
            t->first();
            QVERIFY(!t->allRowsRead());
        } else {
            t->readAllRows();
            QCOMPARE(t->rowsInViewRead(), bigRows);
            QCOMPARE(ended.count(), 1);
            ended.clear();
        }
        const qlonglong reader = when == When::MidRead ? readingConnection(*db, QStringLiteral("Big")) : -1;
        switch (fault) {
        case Fault::Killed:
            if (when == When::MidRead)
                QVERIFY(killAndWait(*db, reader));
            else
                QVERIFY(vem::test::killConnectionsTo(*db));
            break;
        case Fault::Stopped: proxy.stop(); break;
        }
        const auto failingStep = [&] {
            try {
                if (when == When::MidRead) {
                    t->readAllRows();
                } else {
                    t->refresh();
                    t->recordCount();
                }
                QFAIL("the step did not meet the loss");
            } catch (const DbError& e) {
                QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
            }
        };
        failingStep();
        QCOMPARE(lost.count(), 0); // not from inside the step
        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(ended.count(), 0);
        if (fault == Fault::Stopped) {
            // Still out of reach: the same loss, not told again.
            failingStep();
            QTest::qWait(50);
            QCOMPARE(lost.count(), 1);
            proxy.start();
        }
        t->refresh();
        QCOMPARE(t->recordCount(), bigRows);
        t->last();
        QCOMPARE(t->asInteger(u"K"), bigRows);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
    }

    // The loss found by the idle reading, with the warning a modal box: under it the event loop
    // runs and the table is read anew; the broken read never tells that it has ended.
    void lossFoundWhileReadingIdle()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        vem::test::ReadStep step(100);
        Connection c;
        connectTo(c, *db, Account::Test);
        auto t = tableOn(c, QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K"));
        QSignalSpy ended(t.get(), &Table::readEnded);
        int warnings = 0, readUnderTheWarning = -1;
        QObject::connect(&c, &Connection::connectionLost, this, [&] {
            ++warnings;
            QEventLoop box;
            QTimer::singleShot(300, &box, &QEventLoop::quit);
            box.exec();
            t->readAllRows();
            readUnderTheWarning = t->rowsInViewRead();
        });
        t->first();
        const qlonglong reader = readingConnection(*db, QStringLiteral("Big"));
        QVERIFY(reader > 0);
        QVERIFY(killAndWait(*db, reader));
        QTRY_COMPARE_WITH_TIMEOUT(warnings, 1, 10000);
        QTRY_COMPARE(readUnderTheWarning, bigRows);
        QCOMPARE(ended.count(), 1); // the read made anew under the warning, not the broken one
        QCOMPARE(warnings, 1);
    }

    // A list left unread on one workstation (the program busy elsewhere) while another adds an
    // index to its table and empties it: neither waits beyond a second, and the list still
    // holds every row it read.
    void unreadListHoldsNoServer()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        vem::test::ReadStep step(100);
        vem::test::Workstation here(*db), elsewhere(*db);
        auto list = here.table(QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K"));
        list->first();
        QVERIFY(!list->allRowsRead());
        // From here the test's thread is busy with the other workstation's statements. Held by
        // the read, the table would refuse them after the lock wait (they would throw); each may
        // take its own time on a loaded machine, never the lock wait.
        const qint64 lockWaitMs = Connection::lockWaitSeconds * 1000;
        QElapsedTimer clock;
        clock.start();
        elsewhere.connection.exec(QStringLiteral("CREATE INDEX K2 ON Big (K)"));
        QVERIFY2(clock.elapsed() < lockWaitMs, qPrintable(QStringLiteral("the index waited %1 ms").arg(clock.elapsed())));
        auto theirs = elsewhere.table(QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K"));
        clock.restart();
        emptyTableUnderLock(*theirs);
        QVERIFY2(clock.elapsed() < lockWaitMs, qPrintable(QStringLiteral("the emptying waited %1 ms").arg(clock.elapsed())));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Big")), QStringList{QStringLiteral("0")});
        QCOMPARE(list->recordCount(), bigRows);
        list->last();
        QCOMPARE(list->asInteger(u"K"), bigRows);
    }

    // The main thread stopped inside the step that hands a read's rows over (a box, a freeze at
    // any instant): the drainer takes the rest meanwhile, so that the server ends the statement
    // and lets go of the table; afterwards every row is handed over, in order.
    void drainerTakesRowsWhileAStepStops()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        Connection c;
        connectTo(c, *db, Account::Test);
        StreamedRows read(c, QStringLiteral("SELECT K, T FROM `Big` ORDER BY K"), {}, QStringLiteral("open"));
        const qlonglong reader = readingConnection(*db, QStringLiteral("Big"));
        QVERIFY(reader > 0);
        bool endedMeanwhile = false;
        int next = 1;
        const auto inOrder = [&](const BinaryRow& row) {
            if (row.integer(0) != next)
                throw std::logic_error("a row out of order");
            ++next;
        };
        read.read(200, [&](const BinaryRow& row) {
            if (next == 1) {
                // Stopped here, in the middle of the step: the server can end its statement only
                // if the drainer takes the rows.
                QElapsedTimer clock;
                clock.start();
                while (!endedMeanwhile && clock.elapsed() < 60000) {
                    endedMeanwhile = commandOf(*db, reader) == QStringLiteral("Sleep");
                    QThread::msleep(20);
                }
            }
            inOrder(row);
        });
        QVERIFY2(endedMeanwhile, "the read kept its statement running while the step stood still");
        QCOMPARE(next, 201);
        while (read.read(5000, inOrder)) {
        }
        QCOMPARE(next, bigRows + 1);
    }

    // A read given up (another order, the table closed) stops on the server at once; its
    // connection stays open, idle, and serves the next read; following a master over large
    // details takes no new connection at each move.
    void givenUpReadKeepsItsConnection()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Csop (K INT NULL) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Csop SELECT seq FROM seq_1_to_2"),
                 QStringLiteral("ALTER TABLE Big ADD COLUMN C INT NULL, ADD INDEX C (C)"),
                 QStringLiteral("UPDATE Big SET C = K MOD 2 + 1"));
        vem::test::ReadStep step(100);
        Connection c;
        connectTo(c, *db, Account::Test);
        auto t = tableOn(c, QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K"));
        t->first();
        const qlonglong reader = readingConnection(*db, QStringLiteral("Big"));
        QVERIFY(reader > 0);
        QElapsedTimer clock;
        clock.start();
        t->setIndexFieldNames(QStringLiteral("C;K"));
        QVERIFY2(clock.elapsed() < 500, qPrintable(QStringLiteral("giving up took %1 ms").arg(clock.elapsed())));
        t->first();
        QCOMPARE(readingConnection(*db, QStringLiteral("Big")), reader);
        t->close();
        QTRY_COMPARE(commandOf(*db, reader), QStringLiteral("Sleep")); // stopped, open, idle

        // Details of 50,000 rows a master row, followed back and forth.
        t->open();
        auto master = tableOn(c, QStringLiteral("Csop"), QStringLiteral("K"), QStringLiteral("K"));
        DataSource source(master.get());
        t->setIndexFieldNames(QStringLiteral("K"));
        t->setMasterSource(&source);
        t->setMasterFields(QStringLiteral("K"));
        t->setDetailFields(QStringLiteral("C"));
        QSet<qlonglong> readers;
        for (int move = 0; move < 6; ++move) {
            if (move % 2)
                master->last();
            else
                master->first();
            QCOMPARE(t->asInteger(u"C"), master->asInteger(u"K"));
            QVERIFY(!t->allRowsRead());
            readers.insert(readingConnection(*db, QStringLiteral("Big")));
            QVERIFY(c.openConnections() <= 3);
        }
        QCOMPARE(readers.size(), 1);
        QVERIFY(!readers.contains(-1));
    }

    // However many lists read at once, a workstation holds a bounded number of connections; the
    // lists taken into memory to keep it so still show every row.
    void connectionsStayBounded()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, bigTable());
        vem::test::ReadStep step(100);
        Connection c;
        connectTo(c, *db, Account::Test);
        std::vector<std::unique_ptr<Table>> lists;
        for (int i = 0; i < 6; ++i) {
            lists.push_back(tableOn(c, QStringLiteral("Big"), QStringLiteral("K"), QStringLiteral("K")));
            lists.back()->first();
            QVERIFY(c.openConnections() <= 1 + Connection::maxReads + Connection::maxIdle);
        }
        QCOMPARE(serverConnections(*db), c.openConnections());
        for (const auto& list : lists) {
            QCOMPARE(list->recordCount(), bigRows);
            list->last();
            QCOMPARE(list->asInteger(u"K"), bigRows);
        }
    }
};

QTEST_GUILESS_MAIN(ConnectionFaultsTest)
#include "connection_faults_test.moc"
