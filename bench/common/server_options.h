// Where the benchmark tools find their server: command-line options with the test server's
// VEMSOR_TEST_DB_* variables as defaults, and a plain Qt SQL connection opened from them.
#pragma once

#include <QCommandLineParser>
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

namespace vem::bench {

struct ServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString user;
    QString password;
    QString database;
};

//! A failure the tools report on one line and end with status 1.
class BenchError : public std::runtime_error {
public:
    explicit BenchError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

//! Adds --host, --port, --user, --password and --database.
void addServerOptions(QCommandLineParser& parser, const QString& defaultDatabase);

//! The options given, each missing one taken from VEMSOR_TEST_DB_HOST, _PORT, _USER, _PASSWORD.
ServerOptions serverOptions(const QCommandLineParser& parser);

//! The integer value of an option; throws BenchError when it is not a number or below `minimum`.
int intOption(const QCommandLineParser& parser, const QString& name, int minimum);

//! True when the text is a plain database name (letters, digits, underscore), so that it can be
//! written into a statement as it is.
bool isPlainName(const QString& name);

//! A QMYSQL connection of the given name to `database` (empty: none chosen), opened; throws
//! BenchError naming the server's complaint.
QSqlDatabase openPlainConnection(const ServerOptions& server, const QString& connectionName, const QString& database);

//! Runs one statement on `db`; throws BenchError with the statement's first line and the error.
void execOrThrow(QSqlDatabase db, const QString& sql);

} // namespace vem::bench
