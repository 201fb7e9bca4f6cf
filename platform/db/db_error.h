// The errors of the data layer.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

class QObject;

namespace vem::db {

//! A failure reported by the server or the driver: the server's error number and text, the
//! statement (never its bound values) and the step that ran it ("open", "edit", "post", ...).
class DbError : public std::runtime_error {
public:
    DbError(int number, QString serverText, QString statement, QString step);
    //! A failure the data layer finds itself (a row gone, one held elsewhere), numbered as the
    //! server would number it; its text is for logs and tests, never for a user.
    static DbError raisedHere(int number, QString text, QString statement, QString step);
    int number() const { return m_number; }
    //! The server's (or the driver's) text; for errors raised here, the data layer's own.
    const QString& serverText() const { return m_serverText; }
    const QString& statement() const { return m_statement; }
    const QString& step() const { return m_step; }
    //! True when the text came from the server or the driver.
    bool fromServer() const { return m_fromServer; }

    //! The server refused a NOWAIT lock or a lock wait ran out.
    bool isLockConflict() const;
    //! The connection to the server was lost (or could not be made).
    bool isConnectionLost() const;
    //! The row asked for is gone, or another user changed what tells it apart (errors::rowGone).
    bool isRowGone() const;
    //! A lost connection that the connection tells the user of itself, once per loss
    //! (Connection::connectionLost): whoever catches it ends the step without a message of its own.
    bool lossTold() const { return m_lossTold; }
    void setLossTold() { m_lossTold = true; }
    //! The marker of the server session the statement went out on (Connection's session marker):
    //! where it failed as a lost connection, that session may have done it, or may still. Empty
    //! where the statement never went out (refused before it was sent, a connect that failed).
    const QString& session() const { return m_session; }
    void setSession(const QString& marker) { m_session = marker; }

private:
    int m_number;
    QString m_serverText;
    QString m_statement;
    QString m_step;
    QString m_session;
    bool m_fromServer = true;
    bool m_lossTold = false;
};

//! A value a column cannot hold (too long, a character outside latin2, a number out of range),
//! refused before anything is sent. The message names the column.
class ValueError : public std::runtime_error {
public:
    ValueError(QString column, const QString& message);
    const QString& column() const { return m_column; }

private:
    QString m_column;
};

//! A filter text that does not parse; the message says where.
class FilterError : public std::runtime_error {
public:
    FilterError(const QString& message, int position);
    int position() const { return m_position; }

private:
    int m_position;
};

//! Misuse of a table object: no current row, not open, unknown field.
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& message);
};

//! Ends the running command without any message: a "no" to a retry question, a delete the user
//! did not confirm. Whoever catches it at the edge of the event handler swallows it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

//! Where the data layer hands an error that it cannot throw because it arose inside one of its
//! own signal handlers (a detail reading its rows as its master moves): the application's
//! exception routing, installed by the user-interface layer. Without one it is logged.
using ErrorRoute = void (*)(QObject* sender, std::exception_ptr error) noexcept;
void setErrorRoute(ErrorRoute route);
void routeError(QObject* sender, std::exception_ptr error) noexcept;

// Server error numbers the data layer decides by.
namespace errors {
constexpr int lockWaitTimeout = 1205;   // ER_LOCK_WAIT_TIMEOUT, also NOWAIT refusals
constexpr int lockDeadlock = 1213;      // ER_LOCK_DEADLOCK
constexpr int serverGone = 2006;        // CR_SERVER_GONE_ERROR
constexpr int serverLost = 2013;        // CR_SERVER_LOST
constexpr int connectionError = 2002;   // CR_CONNECTION_ERROR
constexpr int connHostError = 2003;     // CR_CONN_HOST_ERROR
constexpr int serverShutdown = 1053;    // ER_SERVER_SHUTDOWN
constexpr int connectionKilled = 1927;  // ER_CONNECTION_KILLED
constexpr int indexGone = 1176;         // ER_KEY_DOES_NOT_EXITS: a statement named an index the table lacks
constexpr int statementTimeout = 1969;  // ER_STATEMENT_TIMEOUT: max_statement_time ran out
// Ours: the row asked for is gone, or another user changed its key (where keys repeat: any of
// its values). Nothing can be retried on it.
constexpr int rowGone = -1;
// Ours: a store whose answer was lost may have been stored, and the server cannot be asked now.
// Told, never retried blindly: the store is looked for before anything is sent again.
constexpr int storeInDoubt = -2;
} // namespace errors

} // namespace vem::db
