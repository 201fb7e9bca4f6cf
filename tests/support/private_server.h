// A MariaDB server of one test's own, for the tests that stop, kill and start the server itself
// or change its accounts: the shared test server serves every other test at the same time.
#pragma once

#include "tests/support/test_database.h"

#include <QString>
#include <QTemporaryDir>

namespace vem::test {

class PrivateServer {
public:
    //! Nothing runs yet; start() makes the data directory the first time.
    PrivateServer();
    //! Stops the server; its files go with the temporary directory.
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    //! Starts the server on its port (the same every time) with `options` for mariadbd, and
    //! waits until it answers (90 s at most). False with `error` saying why.
    bool start(QString* error, const QStringList& options = {});
    //! A clean shutdown, waited for.
    void stop();
    //! The process killed outright (as a crash or a power cut ends it), waited for.
    void kill();
    //! The process stopped where it stands (SIGSTOP), as a stalled disk or a paused machine stops
    //! a server: its connections stay open and nothing answers. thaw() lets it go on; stop() and
    //! the destructor do first.
    bool freeze();
    bool thaw();
    //! Runs statements as the administrating account (through the socket); false with `error`.
    bool administer(const QString& sql, QString* error);

    //! The test account on this server.
    TestServer server() const;
    //! Points the VEMSOR_TEST_DB_* variables at this server, so that TestDatabase::create makes
    //! its databases here; the earlier values are put back when the server object goes.
    void useForTestDatabases();

private:
    qint64 pid() const;
    bool script(const QString& body, QString* error, const QStringList& arguments = {});

    QTemporaryDir m_dir;
    int m_port = 0;
    QString m_password;
    bool m_initialised = false;
    QList<std::pair<QByteArray, QByteArray>> m_savedEnvironment;
};

//! Opens the fixture's connection of `db` again (after its server was restarted) and lets it idle
//! for as long as a test runs, whatever wait_timeout the server gives its other sessions.
void keepFixtureOpen(TestDatabase& db);

} // namespace vem::test
