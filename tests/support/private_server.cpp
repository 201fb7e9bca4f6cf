// A MariaDB server of one test's own, run through the scripts' own server functions.
#include "tests/support/private_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace vem::test {

namespace {

QString randomPassword()
{
    // There are 62 letters and digits, drawn 24 times; sizeof letters - 1 leaves out the
    // terminating NUL, so bounded() never picks it.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString p;
    for (int i = 0; i < 24; ++i)
        p += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return p;
}

// A loopback port nothing listens on now, as the system hands one out.
int freePort()
{
    // Binding loopback to port 0 lets the system choose a free port, and getsockname reads it
    // back. Any failure returns 0, which start() refuses.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// Where the server's files go: memory where the machine has it, as for the shared test server.
QString baseDirectory()
{
    const QString shm = QStringLiteral("/dev/shm");
    // Falls back to the system temporary directory when /dev/shm is not writable.
    return QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

// These are the variables that useForTestDatabases overwrites; their values from before are saved
// once and put back by the destructor.
const char* const variables[] = {"VEMSOR_TEST_DB_HOST", "VEMSOR_TEST_DB_PORT", "VEMSOR_TEST_DB_SOCKET", "VEMSOR_TEST_DB_USER",
                                 "VEMSOR_TEST_DB_PASSWORD"};

} // namespace

PrivateServer::PrivateServer()
    : m_dir(baseDirectory() + QStringLiteral("/vemsor-private-server.XXXXXX")), m_port(freePort()), m_password(randomPassword())
{
}

PrivateServer::~PrivateServer()
{
    stop();
    // The saved list is empty when useForTestDatabases was never called, and then the environment
    // is not touched.
    for (const auto& [name, value] : std::as_const(m_savedEnvironment))
        qputenv(name.constData(), value);
}

bool PrivateServer::script(const QString& body, QString* error, const QStringList& arguments)
{
    QProcess bash;
    bash.setProcessChannelMode(QProcess::MergedChannels);
    // The script library is sourced first; then `body` runs with $0 set to "private-server", $1
    // the data directory and $2 onwards the extra arguments. This is why every body names the
    // directory "$1".
    bash.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"),
                                                   QStringLiteral(". \"$VEMSOR_SOURCE_DIR/scripts/lib/mariadb.sh\"; ") + body,
                                                   QStringLiteral("private-server"), m_dir.path()}
                                           + arguments);
    // Each script has two minutes. A timeout, a crash or a nonzero exit all return false, with the
    // merged output put in `error` when a pointer is given.
    if (!bash.waitForFinished(120000) || bash.exitStatus() != QProcess::NormalExit || bash.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("private server: %1").arg(QString::fromLocal8Bit(bash.readAll()));
        return false;
    }
    return true;
}

bool PrivateServer::start(QString* error, const QStringList& options)
{
    if (!m_dir.isValid() || m_port == 0) {
        *error = QStringLiteral("private server: no directory or port");
        return false;
    }
    // This is set before any script runs, because script() sources the library through this
    // variable.
    qputenv("VEMSOR_SOURCE_DIR", VEMSOR_SOURCE_DIR);
    if (!script(QStringLiteral("mdb_init \"$1\""), error))
        return false;
    // Killed by its tests: a commit is on disk when it answers, as on a server kept for the stock
    // keeping, or a kill would take the last second's rows with it.
    const QString base = QStringLiteral("--innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=0 --innodb-buffer-pool-size=64M "
                                        "--max-connections=200 ");
    // A start its tests make slow (an init file that sleeps) is given time to answer.
    if (!script(QStringLiteral("dir=$1; port=$2; shift 2; MDB_START_SECONDS=90 mdb_start \"$dir\" \"$port\" ") + base
                    + QStringLiteral("\"$@\""),
                error,
                QStringList{QString::number(m_port)} + options))
        return false;
    // The account is created only once per object; a later start() after stop() or kill() reuses
    // the same directory, port and password.
    if (!m_initialised) {
        if (!script(QStringLiteral("mdb_create_user \"$1\" vemsor_test \"$2\""), error, {m_password}))
            return false;
        m_initialised = true;
    }
    return true;
}

void PrivateServer::stop()
{
    thaw(); // a frozen server hears no request to stop
    // `error` is null and the result is ignored, so stop() reports nothing, whatever the script
    // does.
    script(QStringLiteral("mdb_stop \"$1\""), nullptr);
}

qint64 PrivateServer::pid() const
{
    QFile pidFile(m_dir.path() + QStringLiteral("/mariadbd.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    // A missing pid file gives 0, and so does content that toLongLong cannot parse; freeze, thaw
    // and kill treat 0 as "no process".
    return pidFile.readAll().trimmed().toLongLong();
}

bool PrivateServer::freeze()
{
    const pid_t p = pid_t(pid());
    return p > 0 && ::kill(p, SIGSTOP) == 0;
}

bool PrivateServer::thaw()
{
    const pid_t p = pid_t(pid());
    return p > 0 && ::kill(p, SIGCONT) == 0;
}

void PrivateServer::kill()
{
    const pid_t pid = pid_t(this->pid());
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // Signal 0 only tests whether the process still exists; polling every 20 ms makes kill()
    // return only after it is gone.
    while (::kill(pid, 0) == 0)
        QThread::msleep(20);
}

bool PrivateServer::administer(const QString& sql, QString* error)
{
    // The statement goes to the script as its own argument ("$2"), not spliced into the script
    // text.
    return script(QStringLiteral("mdb_sql \"$1\" \"$2\""), error, {sql});
}

TestServer PrivateServer::server() const
{
    TestServer s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.socket = m_dir.path() + QStringLiteral("/mariadb.sock");
    s.user = QStringLiteral("vemsor_test");
    s.password = m_password;
    return s;
}

void PrivateServer::useForTestDatabases()
{
    // Values are saved only on the first call, so a second call still restores the values from
    // before the first.
    if (m_savedEnvironment.isEmpty())
        for (const char* name : variables)
            m_savedEnvironment.append({QByteArray(name), qgetenv(name)});
    const TestServer s = server();
    qputenv("VEMSOR_TEST_DB_HOST", s.host.toUtf8());
    qputenv("VEMSOR_TEST_DB_PORT", QByteArray::number(s.port));
    qputenv("VEMSOR_TEST_DB_SOCKET", s.socket.toUtf8());
    qputenv("VEMSOR_TEST_DB_USER", s.user.toUtf8());
    qputenv("VEMSOR_TEST_DB_PASSWORD", s.password.toUtf8());
}

void keepFixtureOpen(TestDatabase& db)
{
    QSqlDatabase c = db.connection();
    // Closing and opening again gives a fresh session on the restarted server; wait_timeout is a
    // session setting, so it is set on that new session, here 28800 seconds (eight hours).
    c.close();
    c.open();
    QSqlQuery(c).exec(QStringLiteral("SET SESSION wait_timeout = 28800"));
}

} // namespace vem::test
