// A session that holds something on the server, kept across the end of connections.
#include "platform/db/server_hold.h"

#include "platform/db/binary_rows.h"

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

ServerHold::ServerHold(Connection& connection, QString step, TakeAgain takeAgain, bool longLived)
    : m_connection(connection), m_step(std::move(step)), m_takeAgain(std::move(takeAgain)), m_longLived(longLived)
{
    m_connection.watch(this);
}

ServerHold::~ServerHold()
{
    close();
    m_connection.unwatch(this);
}

void ServerHold::openSession()
{
    m_session = m_connection.acquire();
    if (m_longLived) {
        // The server keeps it, and what it holds, however long the clerk waits between steps.
        m_session.exec(QStringLiteral("SET SESSION wait_timeout = 31536000"), {}, m_step);
    }
}

PooledConnection& ServerHold::session()
{
    if (m_due || (m_session.isValid() && !m_session.isCurrent()))
        takeAgain(false);
    if (!m_session.isValid())
        openSession();
    return m_session;
}

void ServerHold::adopt(PooledConnection session)
{
    m_session = std::move(session);
    m_due = false;
}

PooledConnection ServerHold::handOver()
{
    m_holding = false;
    m_due = false;
    m_connection.holdingChanged();
    return std::move(m_session);
}

void ServerHold::giveBack()
{
    m_session = PooledConnection();
    m_holding = false;
    m_due = false;
    m_connection.holdingChanged();
}

void ServerHold::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    if (!holding)
        m_due = false;
    m_connection.holdingChanged();
}

void ServerHold::close() noexcept
{
    m_session.discard();
    m_holding = false;
    m_due = false;
    m_connection.holdingChanged();
}

void ServerHold::check()
{
    if (m_taking)
        return;
    if (m_holding && !m_due && m_session.isValid()
        && (!m_session.isCurrent() || endedByServer(m_session.database()))) {
        m_due = true;
        m_connection.connectionsEnded(m_session.m_name);
    }
    // Back once the program is: the probe reconnects it, and the holds are taken again then;
    // one whose taking failed is tried again here.
    if (m_due && !m_connection.isLost())
        takeAgain(true);
}

bool ServerHold::takeAgain(bool quiet)
{
    if (m_taking)
        return false;
    m_taking = true;
    const auto done = qScopeGuard([this] { m_taking = false; });
    // The old session is closed first: one that lived through the loss lets go with it what the
    // new one takes.
    m_session.discard();
    m_due = true;
    try {
        QuietScope scope(m_connection.m_quiet, quiet);
        openSession();
        if (!m_takeAgain(m_session)) {
            // Nothing left to hold: the holder has told what was lost.
            m_session.discard();
            m_holding = false;
        }
        m_due = false;
    } catch (...) {
        m_session.discard();
        m_connection.holdingChanged();
        if (!quiet)
            throw;
        return false;
    }
    m_connection.holdingChanged();
    return true;
}

} // namespace vem::db
