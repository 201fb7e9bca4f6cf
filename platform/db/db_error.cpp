// The errors of the data layer.
#include "platform/db/db_error.h"

#include <QtGlobal>
#include <atomic>

namespace vem::db {

namespace {
// Builds the what() text: the number in parentheses unless it is 0, the step in front.
// describe(1146, "Table 'x' doesn't exist", "open") gives "open: Table 'x' doesn't exist (1146)";
// the data layer's own negative numbers are shown as well.
std::string describe(int number, const QString& text, const QString& step)
{
    QString s = text;
    if (number != 0)
        s = QStringLiteral("%1 (%2)").arg(text).arg(number);
    if (!step.isEmpty())
        s = step + QStringLiteral(": ") + s;
    return s.toStdString();
}
} // namespace

DbError::DbError(int number, QString serverText, QString statement, QString step)
    : std::runtime_error(describe(number, serverText, step)),
      m_number(number), m_serverText(std::move(serverText)), m_statement(std::move(statement)),
      m_step(std::move(step))
{
}

DbError DbError::raisedHere(int number, QString text, QString statement, QString step)
{
    DbError error(number, std::move(text), std::move(statement), std::move(step));
    // The only difference from the constructor: fromServer() answers false.
    error.m_fromServer = false;
    return error;
}

bool DbError::isRowGone() const
{
    return m_number == errors::rowGone;
}

bool DbError::isLockConflict() const
{
    return m_number == errors::lockWaitTimeout || m_number == errors::lockDeadlock;
}

// The server and client numbers for a link that broke or could not be made; lock waits, deadlocks
// and statement timeouts do not count.
bool DbError::isConnectionLost() const
{
    switch (m_number) {
    case errors::serverGone:
    case errors::serverLost:
    case errors::connectionError:
    case errors::connHostError:
    case errors::serverShutdown:
    case errors::connectionKilled:
        return true;
    default:
        return false;
    }
}

ValueError::ValueError(QString column, const QString& message)
    : std::runtime_error(message.toStdString()), m_column(std::move(column))
{
}

FilterError::FilterError(const QString& message, int position)
    : std::runtime_error(message.toStdString()), m_position(position)
{
}

UsageError::UsageError(const QString& message)
    : std::logic_error(message.toStdString())
{
}

} // namespace vem::db

namespace vem::db {

namespace {
// Atomic, so setErrorRoute and routeError may run on different threads without a data race on the
// pointer.
std::atomic<ErrorRoute> installedRoute{nullptr};
} // namespace

void setErrorRoute(ErrorRoute route)
{
    installedRoute = route;
}

// An installed route receives every error as it is; without one, rethrowing sorts it by type:
// SilentAbort is dropped without a word, a std::exception logs its what(), anything else logs
// "unknown error". Every catch is complete, so nothing escapes the noexcept.
void routeError(QObject* sender, std::exception_ptr error) noexcept
{
    if (ErrorRoute route = installedRoute.load()) {
        route(sender, error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    } catch (...) {
        qWarning("unknown error");
    }
}

} // namespace vem::db
