// A step on a server that stopped answering while its connections stay up (a relay that passes
// nothing on, a server process frozen): the step ends within seconds as a lost connection, told
// once, and once the server answers again the next step works, a post's row stored once. A long
// statement of a server that answers is waited for to its end.
#include "platform/db/server_wait.h"
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/private_server.h"
#include "tests/support/read_step.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::serverColumn;

namespace {

// Within this a step on a silent server has ended: the watch's first question after
// ServerWait::askAfterMs, its own limits, and the step's failure.
constexpr int endedWithinMs = 15000;

enum class Step { Statement, ListReadToItsEnd, Post };
// How the path goes silent: nothing moves either way until it moves again; or what the
// workstation sends is swallowed for good (its later connections pass).
enum class Silence { Stalled, Swallowing };

const char* nameOf(Step s)
{
    switch (s) {
    case Step::Statement: return "a statement";
    case Step::ListReadToItsEnd: return "a list read again to its end";
    case Step::Post: return "an edit's post";
    }
    return "";
}

void connectThrough(Connection& c, vem::test::TestDatabase& db, int port)
{
    ConnectionSettings s = vem::test::settingsFor(db);
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    c.setSettings(s);
    c.open();
}

QStringList tables()
{
    return {QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"),
            QStringLiteral("INSERT INTO Telep SELECT LPAD(seq, 4, '0'), CONCAT('T', seq), seq FROM seq_1_to_5000")};
}

std::unique_ptr<Table> telep(Connection& c)
{
    auto t = std::make_unique<Table>(c, QStringLiteral("Telep"));
    t->setKeyFields(QStringLiteral("IRSZ"), KeyKind::NamesOneThing);
    t->setIndexFieldNames(QStringLiteral("IRSZ"));
    t->open();
    return t;
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Silence)

class SilentServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The relay goes silent after the workstation logged in (it stalls, or swallows what is sent):
    // the connections stay open, and the network never says a word. Each step ends within
    // seconds, failed as a lost connection and told once; the path passing again, the next step
    // works, and a post tried again stores its row once.
    void stepOnASilentPathEndsWithinSeconds_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Silence>("silence");
        for (Silence silence : {Silence::Stalled, Silence::Swallowing})
            for (Step s : {Step::Statement, Step::ListReadToItsEnd, Step::Post})
                QTest::addRow("%s, %s", nameOf(s), silence == Silence::Stalled ? "stalled" : "swallowing") << s << silence;
    }

    void stepOnASilentPathEndsWithinSeconds()
    {
        QFETCH(Step, step);
        QFETCH(Silence, silence);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, tables());
        vem::test::ReadStep readStep(100);
        vem::test::FaultProxy relay(db->server().host, db->server().port);
        Connection c;
        connectThrough(c, *db, relay.port());
        QSignalSpy lost(&c, &Connection::connectionLost);
        auto t = telep(c);
        t->first();
        int retries = 0;
        t->onPostError = [&](Table&, const DbError& e) {
            // Asked once the loss was met: the relay moves again, and the post is tried again.
            if (!e.isConnectionLost() || !e.lossTold())
                return ErrorAction::Abandon;
            ++retries;
            if (silence == Silence::Stalled)
                relay.resume();
            for (int i = 0; i < 400 && c.isLost(); ++i)
                QTest::qWait(50);
            return ErrorAction::Retry;
        };
        if (step == Step::Post) {
            t->edit();
            t->setValue(u"DB", 99999);
        }

        if (silence == Silence::Stalled)
            relay.stall();
        else
            relay.dropSilently();
        QElapsedTimer clock;
        clock.start();
        bool failed = false;
        try {
            switch (step) {
            case Step::Statement: c.exec(QStringLiteral("SELECT COUNT(*) FROM Telep")); break;
            case Step::ListReadToItsEnd:
                t->refresh();
                t->readAllRows();
                break;
            case Step::Post: t->post(); break;
            }
        } catch (const DbError& e) {
            QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
            failed = true;
        }
        qInfo("the step ended %lld ms after it began", clock.elapsed());
        QVERIFY(clock.elapsed() < endedWithinMs);
        if (step == Step::Post) {
            // Retried once the relay moved again: stored, once.
            QVERIFY(!failed);
            QCOMPARE(retries, 1);
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Telep WHERE DB = 99999")), QStringList{QStringLiteral("1")});
        } else {
            QVERIFY(failed);
            if (silence == Silence::Stalled)
                relay.resume();
        }
        QTRY_COMPARE(lost.count(), 1);

        // The next step works.
        QSqlQuery q = c.exec(QStringLiteral("SELECT COUNT(*) FROM Telep"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 5000);
        t->refresh();
        QCOMPARE(t->recordCount(), 5000);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
    }

    // The server process frozen (as on a stalled disk or a paused machine): its connections
    // stay up and nothing answers. A statement ends within seconds, told once; the server going
    // on, the next statement works.
    void statementOnAFrozenServerEndsWithinSeconds()
    {
        vem::test::PrivateServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        server.useForTestDatabases();
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, tables());
        Connection c;
        c.setSettings(vem::test::settingsFor(*db));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        c.exec(QStringLiteral("SELECT 1"));

        QVERIFY(server.freeze());
        QElapsedTimer clock;
        clock.start();
        try {
            c.exec(QStringLiteral("SELECT COUNT(*) FROM Telep"));
            QFAIL("the statement did not meet the frozen server");
        } catch (const DbError& e) {
            QVERIFY2(e.isConnectionLost() && e.lossTold(), e.what());
        }
        const qint64 ended = clock.elapsed();
        QVERIFY(server.thaw());
        qInfo("the statement ended %lld ms after it began", ended);
        QVERIFY(ended < endedWithinMs);
        QTRY_COMPARE(lost.count(), 1);
        QSqlQuery q = c.exec(QStringLiteral("SELECT COUNT(*) FROM Telep"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 5000);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
    }

    // A statement the server works on for 25 s is waited for to its end, nothing cut, also while
    // an edit of the same workstation holds its row (its session watched every second).
    void longStatementOfAnAnsweringServerGoesOn()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, tables());
        Connection c;
        c.setSettings(vem::test::settingsFor(*db));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        auto t = telep(c);
        t->first();
        t->edit();
        t->setValue(u"DB", 77);
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q = c.exec(QStringLiteral("SELECT SLEEP(25), COUNT(*) FROM Telep"));
        QVERIFY(clock.elapsed() >= 24000);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0); // slept its whole time: not interrupted
        QCOMPARE(q.value(1).toInt(), 5000);
        t->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT DB FROM Telep WHERE IRSZ = '0001'")), QStringList{QStringLiteral("77")});
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
    }
};

QTEST_GUILESS_MAIN(SilentServerTest)
#include "silent_server_test.moc"
