// The fault proxy in front of the real test server, seen through the client library as the program
// sees it: a cut loses the connection but not the server, a stop refuses at once until a start, and
// a stall holds a query without losing the connections.
#include "tests/support/fault_proxy.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <optional>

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

private:
    vem::test::TestServer m_server;
};

QTEST_GUILESS_MAIN(FaultProxyTest)
#include "fault_proxy_test.moc"
