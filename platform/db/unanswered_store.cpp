// What the server kept of a store whose answer was lost.
#include "platform/db/unanswered_store.h"

#include <QSqlQuery>

namespace vem::db {

void endSessionByMarker(PooledConnection& on, const QString& marker, const QString& step)
{
    if (marker.isEmpty())
        return;
    // The marker names the old session alone for as long as it lives: its id found by the marker
    // is never another user's, even after a restart has handed the old number on.
    QSqlQuery holder = on.exec(QStringLiteral("SELECT IS_USED_LOCK(?)"), {marker}, step);
    if (!holder.next() || holder.isNull(0))
        return;
    const qint64 id = holder.value(0).toLongLong();
    try {
        // The server's own number, not a value from outside. An account may end its own sessions.
        on.exec(QStringLiteral("KILL CONNECTION %1").arg(id), {}, step);
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw;
        // Gone meanwhile (unknown thread), or not ours to end: the wait below says whether it went.
    }
    // Its transaction is ended and its locks let go before its marker is: once the marker is
    // free, so is everything it held, and nothing it was sent can land any more.
    QSqlQuery gone = on.exec(QStringLiteral("SELECT GET_LOCK(?, ?), RELEASE_LOCK(?)"), {marker, Connection::lockWaitSeconds * 3, marker}, step);
    if (!gone.next() || gone.value(0).toInt() != 1)
        throw DbError::raisedHere(errors::lockWaitTimeout, QStringLiteral("the old session has not ended yet"), QString(), step);
}

void UnansweredStore::expect(Count count, qint64 before, qint64 change)
{
    m_count = std::move(count);
    m_before = before;
    m_change = change;
    m_session.clear();
    m_unanswered = false;
    m_fresh = false;
}

void UnansweredStore::failed(const DbError& error)
{
    // Refused by the server: nothing of it is stored.
    if (!error.isConnectionLost() || !m_count) {
        forget();
        return;
    }
    m_session = error.session();
    m_unanswered = true;
    m_fresh = true;
}

void UnansweredStore::forget()
{
    m_count = {};
    m_session.clear();
    m_unanswered = false;
    m_fresh = false;
}

UnansweredStore::Outcome UnansweredStore::settle(Connection& connection, const QString& step)
{
    if (!m_unanswered)
        return Outcome::NotKept;
    m_fresh = false;
    // Asked at once, however the step went a moment ago: the sooner the store's session is ended
    // and its rows counted, the less another workstation's work meanwhile can blur the count.
    Outcome outcome = count(connection, step, true);
    // The loss's box before whatever follows it (a question, the dialog's next box); once it is
    // closed, a server that could not be asked is asked once more.
    Connection::tellPendingLosses();
    if (outcome == Outcome::Unknown)
        outcome = count(connection, step, false);
    return outcome;
}

UnansweredStore::Outcome UnansweredStore::count(Connection& connection, const QString& step, bool evenUnanswered)
{
    qint64 now = 0;
    try {
        PooledConnection on = evenUnanswered ? connection.acquireEvenUnanswered() : connection.acquire();
        endSessionByMarker(on, m_session, step);
        now = m_count(on);
    } catch (const DbError&) {
        return Outcome::Unknown;
    }
    const qint64 moved = now - m_before;
    const bool kept = m_change > 0 ? moved >= m_change : moved <= m_change;
    forget();
    return kept ? Outcome::Kept : Outcome::NotKept;
}

DbError UnansweredStore::stillInDoubt(const QString& step)
{
    DbError error = DbError::raisedHere(errors::serverGone, QStringLiteral("whether the last store was kept cannot be asked now"),
                                        QString(), step);
    error.setLossTold();
    return error;
}

} // namespace vem::db
