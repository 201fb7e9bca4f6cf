// The per-test database fixture.
#include "tests/support/test_database.h"

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

namespace vem::test {

// get records each absent name in missing, and a variable that is set but empty counts as present.
// All five are read before reporting, so the error lists every missing one at once.
std::optional<TestServer> TestServer::fromEnvironment(QString* error)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    QStringList missing;
    auto get = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        if (!env.contains(key))
            missing << key;
        return env.value(key);
    };
    TestServer s;
    s.host = get("VEMSOR_TEST_DB_HOST");
    const QString port = get("VEMSOR_TEST_DB_PORT");
    s.socket = get("VEMSOR_TEST_DB_SOCKET");
    s.user = get("VEMSOR_TEST_DB_USER");
    s.password = get("VEMSOR_TEST_DB_PASSWORD");
    // The short-timeout account is optional: it is read without get, so an unset variable leaves
    // it empty and is not an error.
    s.shortTimeoutUser = env.value(QStringLiteral("VEMSOR_TEST_DB_SHORT_USER"));
    s.shortTimeoutPassword = env.value(QStringLiteral("VEMSOR_TEST_DB_SHORT_PASSWORD"));
    if (!missing.isEmpty()) {
        *error = QStringLiteral("no test database server: %1 not set (run the tests through scripts/test.sh)")
                     .arg(missing.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    bool ok = false;
    // The port is parsed only after the missing check, so a missing port is reported as missing
    // rather than as not a number.
    s.port = port.toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("VEMSOR_TEST_DB_PORT is not a number: ") + port;
        return std::nullopt;
    }
    return s;
}

TestDatabase::TestDatabase(TestServer server, QString name)
    : m_server(std::move(server)), m_name(std::move(name))
{
}

std::unique_ptr<TestDatabase> TestDatabase::create(QString* error)
{
    auto server = TestServer::fromEnvironment(error);
    if (!server)
        return nullptr;
    // The name is "vt_" followed by the 64-bit random value as 16 zero-padded hex digits; for
    // example, 0x1f gives "vt_000000000000001f".
    const QString name = QStringLiteral("vt_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // On any failure below, returning nullptr destroys db. Its destructor then removes the
    // connections added so far, and drops the database if the admin connection is open.
    std::unique_ptr<TestDatabase> db(new TestDatabase(*server, name));

    // This first connection selects no database and sits at index 0; the destructor uses it for
    // the drop.
    QSqlDatabase admin = db->addConnection(QString());
    if (!admin.open()) {
        *error = QStringLiteral("cannot connect to the test server: ") + admin.lastError().text();
        return nullptr;
    }
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin2 COLLATE latin2_hungarian_ci").arg(name))) {
        *error = QStringLiteral("cannot create the test database: ") + q.lastError().text();
        return nullptr;
    }
    // This connection sits at index 1, and connection() returns it.
    QSqlDatabase conn = db->addConnection(name);
    if (!conn.open()) {
        *error = QStringLiteral("cannot open the test database: ") + conn.lastError().text();
        return nullptr;
    }
    return db;
}

QSqlDatabase TestDatabase::addConnection(const QString& database)
{
    // A fresh UUID gives each connection its own name in Qt's process-wide registry, so fixtures
    // and further connections never replace one another.
    const QString connectionName = QStringLiteral("vem_test_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setPassword(m_server.password);
    db.setDatabaseName(database);
    // m_connections keeps creation order: the admin connection, then the fixture's own, then any
    // from openConnection.
    m_connections << connectionName;
    return db;
}

QSqlDatabase TestDatabase::connection() const
{
    // Passing false means the connection is looked up but not opened again.
    return QSqlDatabase::database(m_connections.value(1), false);
}

QSqlDatabase TestDatabase::openConnection()
{
    QSqlDatabase db = addConnection(m_name);
    // An open failure is not reported here; the caller checks isOpen.
    db.open();
    return db;
}

TestDatabase::~TestDatabase()
{
    {
        // The admin connection is fetched without reopening it, and the drop below runs only if it
        // is still open.
        QSqlDatabase admin = QSqlDatabase::database(m_connections.value(0), false);
        // Other connections go first, so that none of them holds a lock the drop waits for.
        for (qsizetype i = 1; i < m_connections.size(); ++i)
            QSqlDatabase::database(m_connections[i], false).close();
        if (admin.isOpen()) {
            QSqlQuery q(admin);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        }
        // The inner block ends the admin and query handles before removeDatabase, which Qt needs
        // so that no handle to a removed connection is still in use.
        admin.close();
    }
    for (const QString& c : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(c);
}

bool killConnectionsTo(TestDatabase& db)
{
    // Lists the server thread IDs on this database other than the querying one. A failed query
    // adds "?", so the wait below still sees a connection and ends false.
    const auto others = [&db] {
        QStringList ids;
        QSqlQuery q(db.connection());
        if (!q.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> CONNECTION_ID()").arg(db.name())))
            ids << QStringLiteral("?");
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    };
    for (const QString& id : others())
        QSqlQuery(db.connection()).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    // Polls up to 500 times, 10 ms apart, for about five seconds; msleep blocks, so no events are
    // processed meanwhile.
    for (int i = 0; i < 500; ++i) {
        if (others().isEmpty())
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace vem::test
