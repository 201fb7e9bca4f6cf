// Server options of the benchmark tools.
#include "bench/common/server_options.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace vem::bench {

// Host, port, user and password get no parser default, so isSet() in serverOptions can tell an
// absent option from a given one and fall back to the environment. Only --database has a default.
void addServerOptions(QCommandLineParser& parser, const QString& defaultDatabase)
{
    parser.addOption({QStringLiteral("host"), QStringLiteral("Server address (default $VEMSOR_TEST_DB_HOST or 127.0.0.1)."),
                      QStringLiteral("host")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Server port (default $VEMSOR_TEST_DB_PORT or 3306)."),
                      QStringLiteral("port")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("User name (default $VEMSOR_TEST_DB_USER)."), QStringLiteral("user")});
    parser.addOption({QStringLiteral("password"), QStringLiteral("Password (default $VEMSOR_TEST_DB_PASSWORD)."),
                      QStringLiteral("password")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("Database name (default %1).").arg(defaultDatabase),
                      QStringLiteral("name"), defaultDatabase});
}

ServerOptions serverOptions(const QCommandLineParser& parser)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // The command line wins, then the environment variable, then the fallback. An environment
    // variable that is set but empty is taken as empty, not as absent.
    auto pick = [&](const QString& option, const char* variable, const QString& fallback) {
        if (parser.isSet(option))
            return parser.value(option);
        return env.value(QString::fromLatin1(variable), fallback);
    };
    ServerOptions s;
    s.host = pick(QStringLiteral("host"), "VEMSOR_TEST_DB_HOST", s.host);
    const QString port = pick(QStringLiteral("port"), "VEMSOR_TEST_DB_PORT", QString::number(s.port));
    bool ok = false;
    // For example, "3306" gives 3306, while "abc" fails toInt and "70000" is above the range; both
    // throw with the text as given.
    s.port = port.toInt(&ok);
    if (!ok || s.port <= 0 || s.port > 65535)
        throw BenchError(QStringLiteral("not a port number: %1").arg(port));
    s.user = pick(QStringLiteral("user"), "VEMSOR_TEST_DB_USER", QString());
    s.password = pick(QStringLiteral("password"), "VEMSOR_TEST_DB_PASSWORD", QString());
    // The database comes from the parser only, its default included, with no environment fallback.
    s.database = parser.value(QStringLiteral("database"));
    // An empty name fails as well, since the pattern needs at least one character.
    if (!isPlainName(s.database))
        throw BenchError(QStringLiteral("the database name may hold letters, digits and '_' only: %1").arg(s.database));
    return s;
}

int intOption(const QCommandLineParser& parser, const QString& name, int minimum)
{
    const QString text = parser.value(name);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw BenchError(QStringLiteral("--%1 wants a whole number of at least %2, not '%3'").arg(name).arg(minimum).arg(text));
    return value;
}

bool isPlainName(const QString& name)
{
    // Allows 1 to 64 characters; the expression is static, so it is compiled once.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch();
}

QSqlDatabase openPlainConnection(const ServerOptions& server, const QString& connectionName, const QString& database)
{
    // Qt's addDatabase replaces an existing connection of the same name, so opening twice under
    // one name leaves only the new connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setDatabaseName(database);
    if (!db.open())
        throw BenchError(QStringLiteral("cannot connect to %1:%2 as %3: %4")
                             .arg(server.host)
                             .arg(server.port)
                             .arg(server.user, db.lastError().text()));
    return db;
}

void execOrThrow(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    // Only the statement's first line, cut to 120 characters, goes into the message, which keeps a
    // multi-line statement to one line.
    if (!q.exec(sql))
        throw BenchError(QStringLiteral("%1: %2").arg(sql.section(u'\n', 0, 0).left(120), q.lastError().text()));
}

} // namespace vem::bench
