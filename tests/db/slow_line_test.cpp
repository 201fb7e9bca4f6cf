// A slow line is no dead one: a picture stored and read back at 100 KB/s, a list of 10,000 rows
// read at 30 KB/s, rows handed over slowly after their read, and a server slow to start its
// sessions with a statement of its own that runs long: every step waits for its end, nothing is
// cut, nothing told as lost.
#include "platform/db/server_wait.h"
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/private_server.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::serverColumn;

namespace {

void connectThrough(Connection& c, vem::test::TestDatabase& db, int port)
{
    ConnectionSettings s = vem::test::settingsFor(db);
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    c.setSettings(s);
    c.open();
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(1234);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

} // namespace

class SlowLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A 3 MB picture through a line of 100 KB/s each way: about half a minute to store and as
    // long to read back, the server showing the session idle while the statement still arrives.
    void pictureStoredAndReadBack()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Kep (NEV CHAR(20) NULL, FOTO LONGBLOB NULL, INDEX NEV (NEV)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Kep (NEV) VALUES ('Alma'), ('Körte')"));
        vem::test::FaultProxy line(db->server().host, db->server().port);
        Connection c;
        connectThrough(c, *db, line.port());
        QSignalSpy lost(&c, &Connection::connectionLost);
        Table t(c, QStringLiteral("Kep"));
        t.setKeyFields(QStringLiteral("NEV"), KeyKind::NamesOneThing);
        t.setIndexFieldNames(QStringLiteral("NEV"));
        t.open();
        QVERIFY(t.locate(u"NEV", QStringLiteral("Körte")));
        const QByteArray picture = randomBytes(3 * 1024 * 1024);
        line.limitRate(100 * 1024, 100 * 1024);
        QElapsedTimer clock;
        clock.start();
        t.edit();
        t.setBlob(u"FOTO", picture);
        t.post();
        qInfo("stored in %lld ms", clock.elapsed());
        QCOMPARE_GT(clock.elapsed(), 20000); // the line, not the server, set the pace
        // Stored once, every byte right.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT OCTET_LENGTH(FOTO) FROM Kep WHERE FOTO IS NOT NULL")), QStringList{QString::number(picture.size())});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MD5(FOTO) FROM Kep WHERE FOTO IS NOT NULL")),
                 QStringList{QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex())});

        t.refresh();
        QVERIFY(t.locate(u"NEV", QStringLiteral("Körte")));
        clock.restart();
        const QByteArray read = t.blob(u"FOTO");
        qInfo("read back in %lld ms", clock.elapsed());
        QCOMPARE(read.size(), picture.size());
        QVERIFY(read == picture);
        QCOMPARE_GT(clock.elapsed(), 20000);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
    }

    // A list of 10,000 rows through 30 KB/s, its first screen shown and the rest left to the
    // drainer while the window's thread is busy elsewhere (a step of thousands of rows taking
    // many seconds, the server done sending long before they have all come): read to its end,
    // counted, nothing cut.
    void listReadAtThirtyKilobytes()
    {
        VEM_TEST_DATABASE(db);
        // Rows of some 140 bytes, as a product's: a batch of them takes seconds on the line.
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(5) NULL, TELEP CHAR(38) NULL, LEIR CHAR(100) NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Telep SELECT LPAD(seq, 5, '0'), RPAD(CONCAT('Település ', seq), 38, '.'), REPEAT('x', 100) "
                                "FROM seq_1_to_10000"));
        vem::test::FaultProxy line(db->server().host, db->server().port);
        Connection c;
        connectThrough(c, *db, line.port());
        QSignalSpy lost(&c, &Connection::connectionLost);
        Table t(c, QStringLiteral("Telep"));
        t.setKeyFields(QStringLiteral("IRSZ"), KeyKind::NamesOneThing);
        t.setIndexFieldNames(QStringLiteral("IRSZ"));
        t.open();
        QSignalSpy ended(&t, &Table::readEnded);
        line.limitRate(30 * 1024, 30 * 1024);
        QElapsedTimer clock;
        clock.start();
        t.first();
        QCOMPARE(t.asString(u"IRSZ"), QStringLiteral("00001"));
        QThread::sleep(20); // busy elsewhere: no idle time, the drainer takes the rows meanwhile
        QCOMPARE(t.recordCount(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 120000);
        qInfo("read in %lld ms", clock.elapsed());
        QCOMPARE_GT(clock.elapsed(), 30000);
        t.last();
        QCOMPARE(t.asString(u"IRSZ"), QStringLiteral("10000"));
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
    }

    // Rows read whole and then handed over slowly (seconds of the program's own work): the wait
    // on the server ended with their arrival, and the connection serves the next statement.
    void rowsHandedOverSlowly()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Sor (N INT NULL) ENGINE = InnoDB"), QStringLiteral("INSERT INTO Sor SELECT seq FROM seq_1_to_60"));
        vem::test::FaultProxy line(db->server().host, db->server().port);
        Connection c;
        connectThrough(c, *db, line.port());
        QSignalSpy lost(&c, &Connection::connectionLost);
        int rows = 0;
        c.readRows(QStringLiteral("SELECT N FROM Sor WHERE N > ?"), {0}, QStringLiteral("read"),
                   BinaryRead{{}, [&rows](const BinaryRow&) {
                                  ++rows;
                                  QThread::msleep(100); // six seconds in all
                              }});
        QCOMPARE(rows, 60);
        QSqlQuery q = c.exec(QStringLiteral("SELECT COUNT(*) FROM Sor"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 60);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
    }

    // The wait shows from a step's first moment (the feedback the wait cursor hangs on): also
    // where the step first opens a connection, and where it first waits for a round trip of a
    // held row's session still on its way, on a path gone silent.
    void waitShownFromItsFirstMoment()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Sor (N INT NULL, INDEX N (N)) ENGINE = InnoDB"), QStringLiteral("INSERT INTO Sor VALUES (1), (2)"));
        vem::test::FaultProxy line(db->server().host, db->server().port);
        Connection c;
        connectThrough(c, *db, line.port());
        QElapsedTimer clock;
        qint64 firstShownMs = -1;
        setServerWaitFeedback([&] {
            if (firstShownMs < 0)
                firstShownMs = clock.elapsed();
        });
        const auto stopShowing = qScopeGuard([] { setServerWaitFeedback({}); });

        // A connection opened on a silent path.
        line.stall();
        clock.start();
        QVERIFY_THROWS_EXCEPTION(DbError, c.acquire());
        QVERIFY2(firstShownMs >= 0 && firstShownMs < 500, qPrintable(QString::number(firstShownMs)));
        line.resume();
        QTRY_VERIFY_WITH_TIMEOUT(!c.isLost() || (c.exec(QStringLiteral("SELECT 1")), true), 20000);

        // A row held, its session's round trip on its way when the store begins.
        Table t(c, QStringLiteral("Sor"));
        t.setKeyFields(QStringLiteral("N"), KeyKind::NamesOneThing);
        t.open();
        t.onPostError = [](Table&, const DbError&) { return ErrorAction::Abandon; };
        QVERIFY(t.locate(u"N", 2));
        t.edit();
        t.setValue(u"N", 3);
        line.stall();
        QTest::qWait(1300); // the hold's round trip goes out, and nothing comes back
        firstShownMs = -1;
        clock.restart();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, t.post());
        QVERIFY2(firstShownMs >= 0 && firstShownMs < 500, qPrintable(QString::number(firstShownMs)));
        line.resume();
    }

    // A server whose sessions start only after 4 s (a slow login path): the watch's own session
    // starts as slowly, and a statement of 8 s is waited for to its end.
    void serverSlowToStartSessions()
    {
        vem::test::PrivateServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        server.useForTestDatabases();
        VEM_TEST_DATABASE(db);
        QVERIFY2(server.administer(QStringLiteral("SET GLOBAL init_connect = 'DO SLEEP(4)'"), &error), qPrintable(error));
        Connection c;
        c.setSettings(vem::test::settingsFor(*db));
        QElapsedTimer clock;
        clock.start();
        c.open();
        QCOMPARE_GE(clock.elapsed(), 3500); // the sessions do start slowly
        QSignalSpy lost(&c, &Connection::connectionLost);
        clock.restart();
        QSqlQuery q = c.exec(QStringLiteral("SELECT SLEEP(8)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE_GE(clock.elapsed(), 7500);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
        QVERIFY2(server.administer(QStringLiteral("SET GLOBAL init_connect = ''"), &error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(SlowLineTest)
#include "slow_line_test.moc"
