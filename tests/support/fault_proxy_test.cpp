// The fault proxy in front of the real test server, seen through the client library as the program
// sees it: a cut loses the connection but not the server, a stop refuses at once until a start, a
// stall holds a query without losing the connections, a quiet connection hides the server's end and
// resets the client that speaks, and a dropped one swallows the client's words while the server
// keeps its session.
#include "tests/support/fault_proxy.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client connection through the proxy, removed from Qt's registry with the object.
class Client {
public:
    Client(const vem::test::TestServer& server, int port, const QString& options = QString())
        : m_name(QStringLiteral("fault_proxy_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3") + options);
        m_opened = db.open();
        m_error = db.lastError();
    }
    ~Client()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool opened() const { return m_opened; }
    QString openError() const { return m_error.text(); }
    QString openErrorCode() const { return m_error.nativeErrorCode(); }

    //! Runs a query whose answer is known; the error if it fails or answers wrongly.
    std::optional<QSqlError> roundTrip() const
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("SELECT 6 * 7")))
            return q.lastError();
        if (!q.next() || q.value(0).toInt() != 42)
            return QSqlError(QStringLiteral("wrong answer"));
        return std::nullopt;
    }

    //! The first column of the first row of `sql`, invalid if it fails.
    QVariant value(const QString& sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name;
    bool m_opened = false;
    QSqlError m_error;
};

// The client library's "lost connection" errors (CR_SERVER_GONE_ERROR, CR_SERVER_LOST): what the
// program sees when the link to a running server breaks.
bool isLostConnection(const QSqlError& e)
{
    return e.nativeErrorCode() == QLatin1String("2006") || e.nativeErrorCode() == QLatin1String("2013");
}

QString describe(const std::optional<QSqlError>& e)
{
    return e ? e->nativeErrorCode() + QLatin1Char(' ') + e->text() : QStringLiteral("no error");
}

// The socket of this process connected to 127.0.0.1:`port`: -1 unless there is exactly one. The
// client library keeps its socket to itself; a test with one connection through a proxy finds it so.
int socketConnectedTo(int port)
{
    int found = -1;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET
            || ntohs(peer.sin_port) != port)
            continue;
        if (found >= 0)
            return -1;
        found = fd;
    }
    return found;
}

// A plain TCP connection to 127.0.0.1:`port`, for what the client library never does on its own
// (a half-close) and to read what its socket is told.
class RawConnection {
public:
    explicit RawConnection(int port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(port));
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int fd() const { return m_fd; }
    //! Waits up to `ms` for the socket to be told something: false if it is told nothing.
    bool told(int ms) const
    {
        pollfd watched{m_fd, POLLIN | POLLRDHUP, 0};
        return ::poll(&watched, 1, ms) > 0;
    }
    //! Reads what is waiting: the byte count, 0 at EOF, or -errno.
    ssize_t read() const
    {
        char buf[4096];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        return n >= 0 ? n : -errno;
    }

private:
    int m_fd;
};

// A lock name no other test uses.
QString uniqueLockName()
{
    return QStringLiteral("fault_proxy_") + QUuid::createUuid().toString(QUuid::Id128);
}

// The session now holding the named lock, 0 when free.
qint64 lockHolder(const Client& admin, const QString& lock)
{
    return admin.value(QStringLiteral("SELECT IFNULL(IS_USED_LOCK('%1'), 0)").arg(lock)).toLongLong();
}

bool sessionListed(const Client& admin, qint64 id)
{
    return admin.value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id)).toInt() == 1;
}

} // namespace

class FaultProxyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        auto server = vem::test::TestServer::fromEnvironment(&error);
        QVERIFY2(server, qPrintable(error));
        m_server = *server;
    }

    // Megabytes each way, many reads and sends for one statement: nothing lost, doubled or reordered.
    void carriesLargeTrafficIntactAndNoticesCloses()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        {
            Client client(m_server, proxy.port());
            QVERIFY2(client.opened(), qPrintable(client.openError()));
            QString sent(2 * 1024 * 1024, Qt::Uninitialized);
            QRandomGenerator random(7);
            for (QChar& c : sent)
                c = QLatin1Char(char('a' + random.bounded(26)));
            // The text goes as a literal (letters only): the whole statement is one large packet.
            QSqlQuery q(client.db());
            VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT '%1', REPEAT('%1', 4)").arg(sent)));
            QVERIFY(q.next());
            QVERIFY(q.value(0).toString() == sent);
            QVERIFY(q.value(1).toString() == sent.repeated(4));
            QCOMPARE(proxy.openConnections(), 1);
        }
        // The client's close reaches the server, and the proxy lets go of both sides.
        QTRY_COMPARE(proxy.openConnections(), 0);
    }

    void cutLosesTheConnectionButNotTheServer()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client before(m_server, proxy.port());
        QVERIFY2(before.opened(), qPrintable(before.openError()));
        const auto first = before.roundTrip();
        QVERIFY2(!first, qPrintable(first ? first->text() : QString()));
        QCOMPARE(proxy.openConnections(), 1);

        proxy.cutAll();
        QCOMPARE(proxy.openConnections(), 0);
        const auto cut = before.roundTrip();
        QVERIFY(cut);
        QVERIFY2(isLostConnection(*cut), qPrintable(cut->nativeErrorCode() + QLatin1Char(' ') + cut->text()));

        Client after(m_server, proxy.port());
        QVERIFY2(after.opened(), qPrintable(after.openError()));
        const auto again = after.roundTrip();
        QVERIFY2(!again, qPrintable(again ? again->text() : QString()));
        QCOMPARE(proxy.openConnections(), 1);
    }

    void stopRefusesAtOnceUntilStart()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client before(m_server, proxy.port());
        QVERIFY2(before.opened(), qPrintable(before.openError()));

        proxy.stop();
        const auto cut = before.roundTrip();
        QVERIFY(cut);
        QVERIFY2(isLostConnection(*cut), qPrintable(cut->nativeErrorCode() + QLatin1Char(' ') + cut->text()));

        // Refused, not timed out: well inside the 3 s connect timeout.
        QElapsedTimer clock;
        clock.start();
        {
            Client refused(m_server, proxy.port());
            QVERIFY(!refused.opened());
            // CR_CONNECTION_ERROR, as for a server that is down.
            QCOMPARE(refused.openErrorCode(), QStringLiteral("2002"));
        }
        QCOMPARE_LT(clock.elapsed(), 2000);
        QCOMPARE(proxy.openConnections(), 0);

        proxy.start();
        Client after(m_server, proxy.port());
        QVERIFY2(after.opened(), qPrintable(after.openError()));
        const auto again = after.roundTrip();
        QVERIFY2(!again, qPrintable(again ? again->text() : QString()));
    }

    void stallHoldsQueriesWithoutCuttingConnections()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client impatient(m_server, proxy.port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=1"));
        QVERIFY2(impatient.opened(), qPrintable(impatient.openError()));
        Client idle(m_server, proxy.port());
        QVERIFY2(idle.opened(), qPrintable(idle.openError()));
        const auto first = impatient.roundTrip();
        QVERIFY2(!first, qPrintable(first ? first->text() : QString()));

        proxy.stall();
        QElapsedTimer clock;
        clock.start();
        const auto held = impatient.roundTrip();
        QVERIFY(held);
        QVERIFY2(isLostConnection(*held), qPrintable(held->nativeErrorCode() + QLatin1Char(' ') + held->text()));
        // The read timeout ended the query, not the proxy.
        QCOMPARE_GE(clock.elapsed(), 900);
        QCOMPARE(proxy.openConnections(), 2);

        proxy.resume();
        // The idle connection lived through the stall; the one whose client gave up is closed once
        // the proxy reads its end again.
        const auto after = idle.roundTrip();
        QVERIFY2(!after, qPrintable(after ? after->text() : QString()));
        QTRY_COMPARE(proxy.openConnections(), 1);
    }

    void goQuietHidesTheServersEndUntilTheClientSpeaks()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client admin(m_server, m_server.port);
        QVERIFY2(admin.opened(), qPrintable(admin.openError()));
        // A read timeout far beyond the bound below: a hang is told from a reset.
        Client quiet(m_server, proxy.port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=30"));
        QVERIFY2(quiet.opened(), qPrintable(quiet.openError()));
        const qint64 id = quiet.value(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QVERIFY(id > 0);
        const int socket = socketConnectedTo(proxy.port());
        QVERIFY(socket >= 0);

        proxy.goQuiet();
        QCOMPARE(proxy.openConnections(), 0);
        // The server ends the session and closes its socket; forwarded, that end would reach the
        // client at once.
        QSqlQuery kill(admin.db());
        VEM_VERIFY_SQL(kill, kill.exec(QStringLiteral("KILL CONNECTION %1").arg(id)));
        QTRY_VERIFY(!sessionListed(admin, id));
        pollfd watched{socket, POLLIN | POLLRDHUP, 0};
        QCOMPARE(::poll(&watched, 1, 500), 0);
        int error = -1;
        socklen_t length = sizeof error;
        QCOMPARE(getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length), 0);
        QCOMPARE(error, 0);

        // The server is back: a connection made now is forwarded.
        Client after(m_server, proxy.port());
        QVERIFY2(after.opened(), qPrintable(after.openError()));
        const auto works = after.roundTrip();
        QVERIFY2(!works, qPrintable(describe(works)));
        QCOMPARE(proxy.openConnections(), 1);

        // The quiet connection's next statement is answered by a reset, not left waiting.
        QElapsedTimer clock;
        clock.start();
        const auto reset = quiet.roundTrip();
        QVERIFY(reset);
        QVERIFY2(isLostConnection(*reset), qPrintable(describe(reset)));
        QCOMPARE_LT(clock.elapsed(), 10000);
        const auto still = after.roundTrip();
        QVERIFY2(!still, qPrintable(describe(still)));
    }

    // Whatever a held connection's client sends, bytes or its end: a quiet one answers with a
    // reset, a dropped one with nothing at all.
    void answerToAHeldConnectionsClient_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("halfClose");
        QTest::newRow("quiet, bytes") << true << false;
        QTest::newRow("quiet, end") << true << true;
        QTest::newRow("dropped, bytes") << false << false;
        QTest::newRow("dropped, end") << false << true;
    }

    void answerToAHeldConnectionsClient()
    {
        QFETCH(bool, quiet);
        QFETCH(bool, halfClose);
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        RawConnection raw(proxy.port());
        QVERIFY(raw.fd() >= 0);
        // The server's greeting comes through: the connection is forwarded end to end.
        QVERIFY(raw.told(10000));
        QCOMPARE_GT(raw.read(), 0);

        if (quiet)
            proxy.goQuiet();
        else
            proxy.dropSilently();
        if (halfClose)
            QCOMPARE(::shutdown(raw.fd(), SHUT_WR), 0);
        else
            QCOMPARE(::send(raw.fd(), "\1\0\0\0\16", 5, MSG_NOSIGNAL), 5); // a ping, were it forwarded

        if (quiet) {
            QVERIFY(raw.told(10000));
            QCOMPARE(raw.read(), -ECONNRESET);
        } else {
            QVERIFY(!raw.told(500));
            int error = -1;
            socklen_t length = sizeof error;
            QCOMPARE(getsockopt(raw.fd(), SOL_SOCKET, SO_ERROR, &error, &length), 0);
            QCOMPARE(error, 0);
        }
    }

    void dropSilentlySwallowsOneConnectionWhileTheServerKeepsItsSession()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client admin(m_server, m_server.port);
        QVERIFY2(admin.opened(), qPrintable(admin.openError()));
        Client dropped(m_server, proxy.port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=2"));
        QVERIFY2(dropped.opened(), qPrintable(dropped.openError()));
        Client bystander(m_server, proxy.port());
        QVERIFY2(bystander.opened(), qPrintable(bystander.openError()));
        const QString held = uniqueLockName();
        const QString asked = uniqueLockName();
        QCOMPARE(dropped.value(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(held)).toInt(), 1);
        const qint64 id = dropped.value(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        const int port = vem::test::serverSidePortOf(admin.db(), id);
        QVERIFY(port > 0);
        QCOMPARE_NE(port, vem::test::serverSidePortOf(admin.db(), bystander.value(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong()));

        QVERIFY(proxy.dropSilently(port));
        QCOMPARE(proxy.openConnections(), 1);
        // Chosen once: a dropped connection is forwarded no more.
        QVERIFY(!proxy.dropSilently(port));

        // Neither an answer nor an end comes back: only the client's own read timeout ends the wait,
        // and the statement never reached the server.
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q(dropped.db());
        QVERIFY(!q.exec(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(asked)));
        QVERIFY2(isLostConnection(q.lastError()), qPrintable(describe(q.lastError())));
        QCOMPARE_GE(clock.elapsed(), 1900);

        // The other connection, and a new one, are forwarded; the client closed its socket after
        // the timeout, yet the server keeps the session and what it holds.
        const auto other = bystander.roundTrip();
        QVERIFY2(!other, qPrintable(describe(other)));
        Client after(m_server, proxy.port());
        QVERIFY2(after.opened(), qPrintable(after.openError()));
        const auto works = after.roundTrip();
        QVERIFY2(!works, qPrintable(describe(works)));
        QCOMPARE(proxy.openConnections(), 2);
        QVERIFY(sessionListed(admin, id));
        QCOMPARE(lockHolder(admin, held), id);
        QCOMPARE(lockHolder(admin, asked), 0);
    }

    // Quiet or dropped, a connection's server side is held (the session and its lock live on after
    // the client's socket has gone) until a cut, a stop or the proxy's end closes it.
    void heldServerSideEndsWithCutStopOrDestruction_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("end");
        for (const bool quiet : {true, false}) {
            for (const char* end : {"cutAll", "stop", "destroy"}) {
                const QString row = QStringLiteral("%1, %2").arg(quiet ? "quiet" : "dropped", end);
                QTest::newRow(qPrintable(row)) << quiet << QString::fromLatin1(end);
            }
        }
    }

    void heldServerSideEndsWithCutStopOrDestruction()
    {
        QFETCH(bool, quiet);
        QFETCH(QString, end);
        auto proxy = std::make_unique<vem::test::FaultProxy>(m_server.host, m_server.port);
        Client admin(m_server, m_server.port);
        QVERIFY2(admin.opened(), qPrintable(admin.openError()));
        const QString lock = uniqueLockName();
        qint64 id = 0;
        {
            Client client(m_server, proxy->port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=1"));
            QVERIFY2(client.opened(), qPrintable(client.openError()));
            Client other(m_server, proxy->port());
            QVERIFY2(other.opened(), qPrintable(other.openError()));
            QCOMPARE(client.value(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(lock)).toInt(), 1);
            id = client.value(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
            if (quiet)
                proxy->goQuiet();
            else
                proxy->dropSilently();
            // Every connection forwarded at the call.
            QCOMPARE(proxy->openConnections(), 0);
            const auto failed = client.roundTrip();
            QVERIFY(failed);
            QVERIFY2(isLostConnection(*failed), qPrintable(describe(failed)));
        }
        // Both clients have closed their sockets.
        QVERIFY(sessionListed(admin, id));
        QCOMPARE(lockHolder(admin, lock), id);

        if (end == u"cutAll")
            proxy->cutAll();
        else if (end == u"stop")
            proxy->stop();
        else
            proxy.reset();
        QTRY_VERIFY(!sessionListed(admin, id));
        QCOMPARE(lockHolder(admin, lock), 0);
    }

    // A chosen statement reaches the server and does its work; its answer is lost as told, plain
    // or prepared (by the text it was prepared with, also before the choice), and the statements
    // before and after it pass.
    void loseAnswerToOneStatement_data()
    {
        QTest::addColumn<int>("fate");
        QTest::addColumn<bool>("prepared");
        for (const auto& [name, fate] : {std::pair{"reset", vem::test::LostAnswer::Reset}, std::pair{"quiet", vem::test::LostAnswer::Quiet},
                                         std::pair{"held", vem::test::LostAnswer::Held}})
            for (bool prepared : {false, true})
                QTest::addRow("%s, %s", name, prepared ? "prepared" : "plain") << int(fate) << prepared;
    }

    void loseAnswerToOneStatement()
    {
        QFETCH(int, fate);
        QFETCH(bool, prepared);
        const auto lost = vem::test::LostAnswer(fate);
        VEM_TEST_DATABASE(db);
        QSqlQuery setup(db->connection());
        VEM_VERIFY_SQL(setup, setup.exec(QStringLiteral("CREATE TABLE t (n INT) ENGINE = InnoDB")));
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client client(m_server, proxy.port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=3"));
        QVERIFY2(client.opened(), qPrintable(client.openError()));
        QSqlQuery use(client.db());
        VEM_VERIFY_SQL(use, use.exec(QStringLiteral("USE `%1`").arg(db->name())));
        const QString insert = QStringLiteral("INSERT INTO t (n) VALUES (%1)");
        QSqlQuery statement(client.db());
        if (prepared)
            VEM_VERIFY_SQL(statement, statement.prepare(insert.arg(QStringLiteral("?"))));
        const auto run = [&](int n) {
            if (!prepared)
                return statement.exec(insert.arg(n));
            statement.bindValue(0, n);
            return statement.exec();
        };
        QVERIFY2(run(1), qPrintable(statement.lastError().text())); // prepared before the choice
        // Held for less than the client's read timeout: it waits, and has its answer.
        proxy.loseAnswerTo(QStringLiteral("INSERT INTO t"), lost, 2000);
        QVERIFY(!proxy.answerLost());
        QElapsedTimer clock;
        clock.start();
        const bool answered = run(2);
        QVERIFY(proxy.answerLost());
        const auto stored = [&] { return Client(m_server, m_server.port).value(QStringLiteral("SELECT COUNT(*) FROM `%1`.t").arg(db->name())).toInt(); };
        QTRY_COMPARE(stored(), 2);
        if (lost == vem::test::LostAnswer::Held) {
            QVERIFY2(answered, qPrintable(statement.lastError().text()));
            QCOMPARE_GE(clock.elapsed(), 2000);
            QVERIFY2(run(3), qPrintable(statement.lastError().text())); // the connection goes on
            QCOMPARE(stored(), 3);
        } else {
            QVERIFY(!answered);
            QVERIFY2(isLostConnection(statement.lastError()), qPrintable(statement.lastError().text()));
            QCOMPARE_LT(clock.elapsed(), lost == vem::test::LostAnswer::Reset ? 2000 : 10000);
        }
        // Armed once: the next connection's statements pass.
        Client next(m_server, proxy.port());
        QVERIFY2(next.opened(), qPrintable(next.openError()));
        QSqlQuery more(next.db());
        VEM_VERIFY_SQL(more, more.exec(QStringLiteral("INSERT INTO `%1`.t (n) VALUES (9)").arg(db->name())));
    }

    // A line of limited rate each way: 300 KB up and 300 KB down through 100 KB/s take about
    // three seconds each, and arrive whole.
    void limitedRateCarriesBytesAtItsPace()
    {
        vem::test::FaultProxy proxy(m_server.host, m_server.port);
        Client client(m_server, proxy.port(), QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=30"));
        QVERIFY2(client.opened(), qPrintable(client.openError()));
        proxy.limitRate(100 * 1024, 100 * 1024);
        const QByteArray sent(300 * 1024, 'x');
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q(client.db());
        VEM_VERIFY_SQL(q, q.prepare(QStringLiteral("SELECT LENGTH(?)")));
        q.addBindValue(sent);
        VEM_VERIFY_SQL(q, q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), sent.size());
        const qint64 up = clock.restart();
        QCOMPARE(client.value(QStringLiteral("SELECT LENGTH(REPEAT('y', 307200))")).toInt(), 300 * 1024);
        const QByteArray got = client.value(QStringLiteral("SELECT REPEAT('y', 307200)")).toByteArray();
        const qint64 down = clock.elapsed();
        QCOMPARE(got.size(), 300 * 1024);
        qInfo("300 KB up in %lld ms, down in %lld ms", up, down);
        QVERIFY2(up > 2500 && up < 6000, qPrintable(QString::number(up)));
        QVERIFY2(down > 2500 && down < 6000, qPrintable(QString::number(down)));
    }

private:
    vem::test::TestServer m_server;
};

QTEST_GUILESS_MAIN(FaultProxyTest)
#include "fault_proxy_test.moc"
