// A database of its own on the test server for each test: created on construction with the
// server's character set and collation, dropped on destruction.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <memory>

namespace vem::test {

//! Where the test server is: the VEMSOR_TEST_DB_* variables that scripts/test.sh exports.
struct TestServer {
    QString host;
    int port = 0;
    QString socket;
    QString user;
    QString password;
    //! An account whose connections the server ends after two idle seconds (its wait_timeout);
    //! empty where the server was started without it.
    QString shortTimeoutUser;
    QString shortTimeoutPassword;

    //! The server from the environment, or nullopt with `error` saying which variable is missing.
    static std::optional<TestServer> fromEnvironment(QString* error);
};

class TestDatabase {
public:
    //! Creates a database with a random name; on failure returns null and says why in `error`.
    static std::unique_ptr<TestDatabase> create(QString* error);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }
    const TestServer& server() const { return m_server; }
    //! The fixture's own connection to the database.
    QSqlDatabase connection() const;
    //! A further connection to the database (a second workstation); closed with the fixture.
    QSqlDatabase openConnection();

private:
    TestDatabase(TestServer server, QString name);
    QSqlDatabase addConnection(const QString& database);
    TestServer m_server;
    QString m_name;
    QStringList m_connections;
};

//! Kills every connection to the test database but the fixture's own, as a workstation's network
//! drops: its shared connection and its pool's (reads and locks). Waits, without the event loop,
//! until the server has let them go (the workstation finds out only when the test lets it: its
//! holds look at their sessions from the event loop); false when it has not.
bool killConnectionsTo(TestDatabase& db);

} // namespace vem::test

//! Fails the test with the query's error when `ok` is false.
#define VEM_VERIFY_SQL(query, ok) QVERIFY2((ok), qPrintable((query).lastError().text()))

//! Declares `var` as a fresh test database, failing the test (never skipping) without a server.
#define VEM_TEST_DATABASE(var)                                                                   \
    std::unique_ptr<vem::test::TestDatabase> var;                                                \
    do {                                                                                         \
        QString vemTestDbError_;                                                                 \
        var = vem::test::TestDatabase::create(&vemTestDbError_);                                 \
        QVERIFY2(var, qPrintable(vemTestDbError_));                                              \
    } while (false)
