// A session that holds something on the server, kept across the end of connections.
#include "platform/db/server_hold.h"

#include "platform/db/hold_watch.h"
#include "platform/db/unanswered_store.h"

#include <QScopeGuard>
#include <utility>

namespace vem::db {

namespace {

// A hold taken again outside any step: a failure is the outage's, told by the step that meets it.
class QuietScope {
public:
    QuietScope(int& quiet, bool on) : m_quiet(on ? &quiet : nullptr)
    {
        if (m_quiet)
            ++*m_quiet;
    }
    ~QuietScope()
    {
        if (m_quiet)
            --*m_quiet;
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    int* m_quiet;
};

} // namespace

ServerHold::ServerHold(Connection& connection, QString step, TakeAgain takeAgain)
    : m_connection(connection), m_step(std::move(step)), m_takeAgain(std::move(takeAgain))
{
    m_connection.m_holdWatch->watch(this);
}

ServerHold::~ServerHold()
{
    close();
    m_connection.m_holdWatch->unwatch(this);
}

void ServerHold::openSession()
{
    m_session = m_connection.acquire();
    // The server keeps it, and what it holds, however long the clerk waits between steps.
    m_sessionKept = false;
    m_session.exec(QString::fromLatin1(keptSessionStatement), {}, m_step);
    m_sessionKept = true;
}

void ServerHold::settle()
{
    if (m_session.isValid())
        m_connection.m_holdWatch->settle(m_session.m_name);
}

PooledConnection& ServerHold::session()
{
    settle();
    if (m_due || (m_session.isValid() && !m_session.isCurrent()))
        takeAgain(false);
    if (!m_session.isValid())
        openSession();
    return m_session;
}

void ServerHold::adopt(PooledConnection session)
{
    settle();
    m_learning.reset();
    m_session = std::move(session);
    // Kept by the watch's first round trip: the clerk's step pays nothing for it.
    m_sessionKept = false;
    m_due = false;
}

PooledConnection ServerHold::handOver()
{
    settle();
    m_learning.reset();
    m_holding = false;
    m_due = false;
    m_connection.m_holdWatch->holdingChanged();
    return std::move(m_session);
}

void ServerHold::giveBack()
{
    settle();
    m_learning.reset();
    m_session = PooledConnection();
    m_holding = false;
    m_due = false;
    m_connection.m_holdWatch->holdingChanged();
}

void ServerHold::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    if (!holding)
        settle();
    m_holding = holding;
    if (!holding)
        m_due = false;
    m_connection.m_holdWatch->holdingChanged();
}

void ServerHold::close() noexcept
{
    m_learning.reset();
    m_session.discard();
    m_holding = false;
    m_due = false;
    m_connection.m_holdWatch->holdingChanged();
}

bool ServerHold::takeAgain(bool quiet)
{
    if (m_taking)
        return false;
    m_taking = true;
    const auto done = qScopeGuard([this] { m_taking = false; });
    m_due = true;
    try {
        QuietScope scope(m_connection.m_quiet, quiet);
        renewSession();
        if (!m_takeAgain(m_session)) {
            // Nothing left to hold: the holder has told what was lost. A lock that found nothing
            // may still hold what its scan met (an index entry of a row changed meanwhile): let go
            // at once, not whenever the server gets to the session's close.
            m_session.rollback();
            m_session.discard();
            m_holding = false;
        }
        m_due = false;
        m_failedTry.invalidate();
    } catch (...) {
        setSessionAside();
        m_connection.m_holdWatch->holdingChanged();
        if (!quiet)
            throw;
        m_failedTry.start();
        return false;
    }
    m_connection.m_holdWatch->holdingChanged();
    return true;
}

void ServerHold::setSessionAside() noexcept
{
    m_session.rollback(); // on a session still current: what a failed take met is let go at once
    if (m_session.isValid()) {
        const QString marker = m_connection.markerOf(m_session.m_name);
        if (!marker.isEmpty() && !m_leftMarkers.contains(marker))
            m_leftMarkers << marker;
    }
    m_learning.reset(); // of what that session held
    m_session.discard();
}

void ServerHold::renewSession()
{
    // The old session is closed first: one that lived through the loss lets go with it what the
    // new one takes. Where the way to it went silent, the server knows nothing of that: it is
    // ended there by its marker before anything is taken again, and so is every session an
    // earlier try closed (a take that failed after its lock was taken may have left it held), so
    // that the lock is never met as another user's.
    setSessionAside();
    openSession();
    while (!m_leftMarkers.isEmpty()) {
        endLeftSession(m_leftMarkers.front());
        m_leftMarkers.removeFirst();
    }
}

void ServerHold::learnWhileHolding(Question question, Learned learned)
{
    m_learning = Learning{std::move(question), std::move(learned)};
    m_connection.m_holdWatch->holdingChanged(); // asked at the watch's next look, soon
}

ServerHold::Learned ServerHold::learned()
{
    Learned learned;
    if (m_learning)
        learned = std::move(m_learning->learned);
    m_learning.reset();
    return learned;
}

bool ServerHold::holdsNow()
{
    settle();
    return m_holding && !m_due && m_session.isValid() && m_session.isCurrent();
}

PooledConnection& ServerHold::renewedSession()
{
    settle();
    m_holding = false;
    m_due = false;
    renewSession();
    m_connection.m_holdWatch->holdingChanged();
    return m_session;
}

void ServerHold::endLeftSession(const QString& marker)
{
    endSessionByMarker(m_session, marker, m_step);
}

} // namespace vem::db
