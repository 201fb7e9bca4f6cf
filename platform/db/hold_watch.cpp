// The watch over the holding sessions and its round trips, which never keep the window waiting:
// each is the client library's own exchange (a ping, the statement that keeps the session, or a
// prepared read of what the holder learns) run without blocking, started at one look and taken
// on at the next, and finished at once only where a statement of the holder's own is about to
// use the session.
#include "platform/db/hold_watch.h"

#include "platform/db/binary_rows.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/server_hold.h"
#include "platform/db/server_wait.h"

#include <QSqlDatabase>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <mysql.h>
#include <poll.h>
#include <sys/socket.h>

namespace vem::db {

namespace {

// How often the watch looks: a round trip's answer is taken up this long after it came at most.
constexpr int lookEveryMs = 250;
// While a hold learns what it holds: until then a cut would leave it unguarded (refused at the
// post), so the question is put at once and its answer taken up as it comes.
constexpr int learningLookEveryMs = 5;

short pollEvents(int waitingFor)
{
    short events = 0;
    if (waitingFor & MYSQL_WAIT_READ)
        events |= POLLIN;
    if (waitingFor & MYSQL_WAIT_WRITE)
        events |= POLLOUT;
    if (waitingFor & MYSQL_WAIT_EXCEPT)
        events |= POLLPRI;
    return events;
}

// What the socket showed, as the library asks to be told it. An error or an end answers whatever
// it waits for: the library finds the failure itself then.
int readyFor(short revents, int waitingFor)
{
    int ready = 0;
    const bool broken = revents & (POLLERR | POLLHUP | POLLNVAL);
    if ((waitingFor & MYSQL_WAIT_READ) && (broken || (revents & POLLIN)))
        ready |= MYSQL_WAIT_READ;
    if ((waitingFor & MYSQL_WAIT_WRITE) && (broken || (revents & POLLOUT)))
        ready |= MYSQL_WAIT_WRITE;
    if ((waitingFor & MYSQL_WAIT_EXCEPT) && (broken || (revents & POLLPRI)))
        ready |= MYSQL_WAIT_EXCEPT;
    return ready;
}

bool meansLost(unsigned number)
{
    return DbError(int(number), QString(), QString(), QString()).isConnectionLost();
}

} // namespace

// One round trip, suspended between its steps: the library's calls that wait for the server are
// begun and taken on without blocking, and the socket says when to take them on.
class HoldWatch::Exchange {
public:
    //! A ping, or the statement that keeps the session (`sql` null); else the read of what the
    //! hold learns.
    Exchange(MYSQL* mysql, bool keepSession, const QString* sql, const QVariantList* binds)
        : m_mysql(mysql), m_keepSession(keepSession)
    {
        if (sql) {
            m_text = sql->toUtf8();
            m_binds.emplace(*binds);
            m_stmt = mysql_stmt_init(mysql);
            m_stage = m_stmt ? Stage::Prepare : Stage::Done;
        } else {
            m_stage = keepSession ? Stage::Query : Stage::Ping;
        }
        m_started.start();
    }
    //! A statement still open: once its connection is closed it is only freed (see forget()); over
    //! a connection still open it was closed by its last step.
    ~Exchange()
    {
        if (m_stmt)
            mysql_stmt_close(m_stmt);
    }
    //! Its connection may still be open while it is given up: what the library holds of it is
    //! left to the program's end rather than sent a word on a session in an unknown state.
    void leak() noexcept { m_stmt = nullptr; }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    //! Takes the exchange on with what the socket showed (MYSQL_WAIT_*, 0 to begin); what the
    //! library waits for next, 0 once it is over.
    int proceed(int ready)
    {
        for (;;) {
            int status = 0;
            switch (m_stage) {
            case Stage::Ping:
                status = m_inCall ? mysql_ping_cont(&m_result, m_mysql, ready) : mysql_ping_start(&m_result, m_mysql);
                break;
            case Stage::Query:
                status = m_inCall ? mysql_real_query_cont(&m_result, m_mysql, ready)
                                  : mysql_real_query_start(&m_result, m_mysql, keptSessionStatement, std::strlen(keptSessionStatement));
                break;
            case Stage::Prepare:
                status = m_inCall ? mysql_stmt_prepare_cont(&m_result, m_stmt, ready)
                                  : mysql_stmt_prepare_start(&m_result, m_stmt, m_text.constData(), static_cast<unsigned long>(m_text.size()));
                break;
            case Stage::Execute:
                status = m_inCall ? mysql_stmt_execute_cont(&m_result, m_stmt, ready) : mysql_stmt_execute_start(&m_result, m_stmt);
                break;
            case Stage::Store:
                status = m_inCall ? mysql_stmt_store_result_cont(&m_result, m_stmt, ready)
                                  : mysql_stmt_store_result_start(&m_result, m_stmt);
                break;
            case Stage::Close:
                status = m_inCall ? mysql_stmt_close_cont(&m_closed, m_stmt, ready) : mysql_stmt_close_start(&m_closed, m_stmt);
                break;
            case Stage::Done:
                return m_waitingFor = 0;
            }
            if (status != 0) {
                m_inCall = true;
                return m_waitingFor = status;
            }
            m_inCall = false;
            ready = 0;
            finishStage();
        }
    }

    int waitingFor() const { return m_waitingFor; }
    qint64 age() const { return m_started.elapsed(); }
    MYSQL* handle() const { return m_mysql; }
    bool keptSession() const { return m_keepSession; }
    bool learns() const { return m_binds.has_value(); }
    //! The session answered (whatever it answered to a statement).
    bool answered() const { return !m_lost; }
    //! What the hold learns: the first row, when the statement gave one.
    const std::optional<QStringList>& row() const { return m_row; }

private:
    enum class Stage { Ping, Query, Prepare, Execute, Store, Close, Done };

    void finishStage()
    {
        switch (m_stage) {
        case Stage::Ping:
        case Stage::Query:
            m_lost = m_result != 0;
            m_stage = Stage::Done;
            break;
        case Stage::Prepare:
            if (m_result != 0 || !bound())
                return failed();
            m_stage = Stage::Execute;
            break;
        case Stage::Execute:
            if (m_result != 0)
                return failed();
            m_stage = Stage::Store;
            break;
        case Stage::Store:
            if (m_result != 0)
                return failed();
            readRow();
            m_stage = Stage::Close;
            break;
        case Stage::Close:
            // Freed by the library, whatever it answered: a failure shows at the next exchange.
            m_stmt = nullptr;
            m_stage = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }

    bool bound()
    {
        return mysql_stmt_param_count(m_stmt) == static_cast<unsigned long>(m_binds->size())
            && (!m_binds->binds() || mysql_stmt_bind_param(m_stmt, m_binds->binds()) == 0);
    }

    // A refused statement leaves the session as it was: closed, nothing learned. A session that
    // ended takes no more: its statement is freed once the connection is closed.
    void failed()
    {
        m_lost = meansLost(mysql_stmt_errno(m_stmt)) || meansLost(mysql_errno(m_mysql));
        m_stage = m_lost ? Stage::Done : Stage::Close;
    }

    void readRow()
    {
        const unsigned columns = mysql_stmt_field_count(m_stmt);
        constexpr unsigned long width = 128; // identities and numbers; longer values are cut
        std::vector<std::array<char, width>> buffers(columns);
        std::vector<unsigned long> lengths(columns);
        std::vector<my_bool> nulls(columns);
        std::vector<MYSQL_BIND> binds(columns);
        for (unsigned i = 0; i < columns; ++i) {
            MYSQL_BIND& b = binds[i];
            std::memset(&b, 0, sizeof b);
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = buffers[i].data();
            b.buffer_length = width;
            b.length = &lengths[i];
            b.is_null = &nulls[i];
        }
        if (columns == 0 || mysql_stmt_bind_result(m_stmt, binds.data()) != 0)
            return;
        // One row or none: rows alike in all but what is learned tell nothing of which is held.
        if (mysql_stmt_num_rows(m_stmt) != 1)
            return;
        // The rows are stored on the client by now: no exchange with the server here.
        const int fetched = mysql_stmt_fetch(m_stmt);
        if (fetched != 0 && fetched != MYSQL_DATA_TRUNCATED)
            return;
        QStringList row;
        for (unsigned i = 0; i < columns; ++i)
            row << (nulls[i] ? QString() : QString::fromUtf8(buffers[i].data(), qsizetype(std::min(lengths[i], width))));
        m_row = row;
    }

    MYSQL* m_mysql;
    bool m_keepSession;
    MYSQL_STMT* m_stmt = nullptr;
    QByteArray m_text;
    std::optional<BoundValues> m_binds;
    Stage m_stage = Stage::Done;
    bool m_inCall = false;
    int m_waitingFor = 0;
    int m_result = 0;
    my_bool m_closed = 0;
    bool m_lost = false;
    std::optional<QStringList> m_row;
    QElapsedTimer m_started;
};

HoldWatch::HoldWatch(Connection& connection)
    : m_connection(connection), m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(lookEveryMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, &connection, [this] { tick(); });
}

HoldWatch::~HoldWatch()
{
    for (auto* exchanges : {&m_inFlight, &m_abandoned})
        for (auto& [name, exchange] : *exchanges)
            exchange->leak();
}

void HoldWatch::watch(ServerHold* hold)
{
    m_holds.push_back(hold);
}

void HoldWatch::unwatch(ServerHold* hold) noexcept
{
    std::erase(m_holds, hold);
    holdingChanged();
}

void HoldWatch::holdingChanged()
{
    const bool any = std::any_of(m_holds.begin(), m_holds.end(), [](const ServerHold* h) { return h->isHolding() || h->takeAgainDue(); });
    if (!any || !m_connection.isOpen()) {
        m_timer->stop();
        return;
    }
    pace();
    if (!m_timer->isActive())
        m_timer->start();
}

void HoldWatch::pace()
{
    bool learning = std::any_of(m_holds.begin(), m_holds.end(), [](const ServerHold* h) { return h->m_holding && h->m_learning; });
    for (const auto& [name, exchange] : m_inFlight)
        learning = learning || exchange->learns();
    const int every = learning ? learningLookEveryMs : lookEveryMs;
    if (m_timer->interval() != every)
        m_timer->setInterval(every);
}

void HoldWatch::stop() noexcept
{
    m_timer->stop();
}

ServerHold* HoldWatch::holdOn(const QString& name)
{
    for (ServerHold* hold : m_holds)
        if (hold->m_session.isValid() && hold->m_session.m_name == name)
            return hold;
    return nullptr;
}

void HoldWatch::tick()
{
    // A copy of who is watched: taking a hold again may let the event loop in, where holds come
    // and go.
    const std::vector<ServerHold*> holds = m_holds;
    for (ServerHold* hold : holds)
        if (std::find(m_holds.begin(), m_holds.end(), hold) != m_holds.end())
            look(*hold);
    if (m_timer->isActive())
        pace();
}

void HoldWatch::look(ServerHold& hold)
{
    if (hold.m_taking)
        return;
    if (hold.m_holding && !hold.m_due && hold.m_session.isValid()) {
        const QString name = hold.m_session.m_name;
        if (!hold.m_session.isCurrent()) {
            // Set aside for an end found elsewhere, or one of its own statements failed.
            hold.m_due = true;
            m_connection.connectionsEnded(name);
        } else if (const auto it = m_inFlight.find(name); it != m_inFlight.end()) {
            if (!advance(name, 0) && it->second->age() > answerWithinMs)
                ended(name, true);
        } else if (hold.m_learning || m_connection.idleMs(name) >= roundTripEveryMs) {
            // What the hold learns is read at once; otherwise a session not used for a while by
            // its holder's statements or a round trip is asked now.
            start(hold, name);
        }
    }
    // Back once the program is: the probe reconnects it, and the holds are taken again then; one
    // whose taking failed is tried again here, a while after.
    if (hold.m_due && !m_connection.isLost()
        && (!hold.m_failedTry.isValid() || hold.m_failedTry.hasExpired(ServerHold::retryEveryMs)))
        hold.takeAgain(true);
}

void HoldWatch::start(ServerHold& hold, const QString& name)
{
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    MYSQL* mysql = db.isOpen() ? nativeHandle(db) : nullptr;
    if (!mysql)
        return ended(name);
    if (m_nonBlocking[name] != mysql) {
        if (mysql_options(mysql, MYSQL_OPT_NONBLOCK, nullptr) != 0)
            return ended(name);
        m_nonBlocking[name] = mysql;
    }
    // What the hold learns first (it guards what is held from then on), then the session kept,
    // then pings.
    const bool learn = hold.m_learning.has_value();
    const bool keep = !learn && !hold.m_sessionKept;
    std::pair<QString, QVariantList> question;
    if (learn)
        question = hold.m_learning->question();
    auto exchange = std::make_unique<Exchange>(mysql, keep, learn ? &question.first : nullptr, learn ? &question.second : nullptr);
    exchange->proceed(0);
    m_inFlight[name] = std::move(exchange);
    advance(name, 0); // over already where the socket held the answer
}

bool HoldWatch::advance(const QString& name, int waitMs)
{
    const auto it = m_inFlight.find(name);
    if (it == m_inFlight.end())
        return true;
    Exchange& exchange = *it->second;
    QElapsedTimer clock;
    clock.start();
    while (exchange.waitingFor() != 0) {
        pollfd socket{int(mysql_get_socket(exchange.handle())), pollEvents(exchange.waitingFor()), 0};
        const int left = waitMs > 0 ? int(std::max<qint64>(0, waitMs - clock.elapsed())) : 0;
        const int seen = ::poll(&socket, 1, left);
        if (seen < 0 && errno == EINTR)
            continue;
        const int ready = seen > 0 ? readyFor(socket.revents, exchange.waitingFor()) : 0;
        if (ready != 0)
            exchange.proceed(ready);
        else if (waitMs <= 0 || clock.elapsed() >= waitMs)
            return false;
    }
    std::unique_ptr<Exchange> done = std::move(it->second);
    m_inFlight.erase(it);
    finished(name, std::move(done));
    return true;
}

void HoldWatch::finished(const QString& name, std::unique_ptr<Exchange> exchange)
{
    if (!exchange->answered()) {
        m_abandoned[name] = std::move(exchange);
        return ended(name);
    }
    // It answered: the next round trip is due a while from now.
    m_connection.touch(name);
    ServerHold* hold = holdOn(name);
    if (!hold)
        return;
    if (exchange->keptSession())
        hold->m_sessionKept = true;
    if (exchange->learns()) {
        // Asked once: a statement the server refused is not asked again.
        if (auto learned = hold->learned(); learned && exchange->row())
            learned(*exchange->row());
    }
}

void HoldWatch::ended(const QString& name, bool unanswered)
{
    // No answer at all: the path may have gone silent with the session alive behind it.
    if (unanswered)
        m_connection.m_pathWentSilent = true;
    // The exchange is given up where it stands: the session is never given a statement again,
    // and what the library keeps of it goes once the connection is closed.
    if (const auto it = m_inFlight.find(name); it != m_inFlight.end()) {
        m_abandoned[name] = std::move(it->second);
        m_inFlight.erase(it);
    }
    if (ServerHold* hold = holdOn(name))
        hold->m_due = true;
    m_connection.connectionsEnded(name);
}

void HoldWatch::settleSlow(const QString& name)
{
    const auto it = m_inFlight.find(name);
    if (it == m_inFlight.end())
        return;
    // The step waits for the round trip on its way: the wait cursor shows meanwhile.
    showServerWaitFeedback();
    const int left = int(std::max<qint64>(1, answerWithinMs - it->second->age()));
    if (!advance(name, left))
        ended(name, true);
}

void HoldWatch::cutOff(const QString& name) noexcept
{
    // Whatever the library tries on the way out (a statement's close, its rest) fails at once
    // instead of waiting on a path gone silent.
    for (auto* exchanges : {&m_inFlight, &m_abandoned})
        if (const auto it = exchanges->find(name); it != exchanges->end())
            ::shutdown(int(mysql_get_socket(it->second->handle())), SHUT_RDWR);
}

void HoldWatch::forget(const QString& name) noexcept
{
    m_inFlight.erase(name);
    m_abandoned.erase(name);
    m_nonBlocking.erase(name);
}

void HoldWatch::takeHoldsAgain()
{
    // A copy, as in tick(). A hold that holds nothing is opened anew at its next use.
    const std::vector<ServerHold*> holds = m_holds;
    for (ServerHold* hold : holds) {
        if (std::find(m_holds.begin(), m_holds.end(), hold) == m_holds.end())
            continue;
        if (hold->takeAgainDue() || (hold->isHolding() && hold->hasSession() && !hold->isCurrent()))
            hold->takeAgain(true);
    }
}

} // namespace vem::db
