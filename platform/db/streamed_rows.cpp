// Streamed reads: rows taken as needed, taken ahead when left, given up without a trace.
#include "platform/db/streamed_rows.h"

#include "platform/db/read_drainer.h"

#include <atomic>
#include <mutex>

namespace vem::db {

namespace {
constexpr int queryInterrupted = 1317; // ER_QUERY_INTERRUPTED: the statement stopped on the server

bool isInterruption(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        return e.number() == queryInterrupted;
    } catch (...) {
    }
    return false;
}
} // namespace

// What the read shares with the drainer's thread, under `mutex`.
struct StreamedRows::Shared : DrainTarget {
    std::mutex mutex;
    std::unique_ptr<BinaryRowStream> rows; // null once the statement is freed
    SavedRows saved;                       // rows taken ahead, not handed over yet
    std::exception_ptr failure;            // what ended taking rows ahead or dropping them
    std::atomic<qint64> lastTakenMs{0};
    std::atomic<bool> urgent{false};       // taken into memory now, whatever the time
    std::atomic<bool> dropping{false};     // given up: the rest is read and dropped

    bool drainSome(qint64 nowMs) noexcept override
    {
        const bool drop = dropping;
        if (!drop && !urgent && nowMs - lastTakenMs < drainAfterMs)
            return false;
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock() || !rows || rows->atEnd() || failure)
            return false;
        try {
            return drop ? rows->read(4096, [](const BinaryRow&) {}) : rows->save(4096, saved);
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }

    //! Nothing more comes: every row fetched, or a failure.
    bool ended() const { return !rows || rows->atEnd() || failure; }
};

namespace {
std::atomic<quint64> readsStarted{0};
} // namespace

quint64 StreamedRows::started()
{
    return readsStarted.load();
}

StreamedRows::StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step)
    : m_owner(connection), m_shared(std::make_shared<Shared>())
{
    ++readsStarted;
    connection.readStarting(this);
    try {
        m_connection = connection.acquire();
    } catch (...) {
        connection.readEnded(this);
        throw;
    }
    try {
        m_shared->rows = std::make_unique<BinaryRowStream>(m_connection.database(), sql, binds, step);
    } catch (...) {
        failed(std::current_exception());
    }
    m_owner.touch(m_connection.m_name);
    m_shared->lastTakenMs = ReadDrainer::nowMs();
    settleIfFetched();
    if (m_shared->rows)
        ReadDrainer::watch(m_shared);
}

void StreamedRows::failed(std::exception_ptr error)
{
    // Told while the connection is still known as the one it is (a loss after a reconnect is
    // not told again).
    try {
        std::rethrow_exception(error);
    } catch (DbError& e) {
        m_owner.noteFailure(e, m_connection.m_name);
    } catch (...) {
    }
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->failure = nullptr;
        // Closed first: freeing a statement whose rows still come would read them all.
        m_connection.discard();
        m_shared->rows.reset();
    }
    m_owner.readEnded(this);
    std::rethrow_exception(error);
}

void StreamedRows::settleIfFetched()
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->rows || !m_shared->rows->atEnd() || m_shared->failure)
            return;
        // Freed here, on the thread that keeps the statement for the next read of its text.
        m_shared->rows.reset();
    }
    m_connection = PooledConnection();
    m_owner.readEnded(this);
}

void StreamedRows::settleEnded(bool stopped) noexcept
{
    std::lock_guard lock(m_shared->mutex);
    if (!m_shared->rows)
        return;
    const bool ranToItsEnd = m_shared->rows->atEnd() && !m_shared->failure;
    // Stopped, the statement ends in an error and the connection serves the next one. Ending on
    // its own after the stop was sent, it was done before the stop came, which might yet reach
    // its next statement: then it is closed (nothing is in flight on it any more). A failure of
    // another kind leaves it in no known state.
    const bool reuse = stopped ? (m_shared->failure && isInterruption(m_shared->failure)) : ranToItsEnd;
    if (reuse || ranToItsEnd) {
        m_shared->rows.reset();
        if (reuse)
            m_connection = PooledConnection();
        else
            m_connection.discard();
    } else {
        // Closed first: freeing a statement whose rows still come would read them all.
        m_connection.discard();
        m_shared->rows.reset();
    }
    m_shared->failure = nullptr;
}

bool StreamedRows::abandon()
{
    m_owner.readEnded(this);
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->rows)
            return false; // settled already
        if (!m_shared->ended() && m_connection.isValid()) {
            try {
                // What little is left is read and dropped now; a longer rest is stopped on the
                // server, and what it had sent already is read on the drainer's thread.
                if (m_shared->rows->read(skippedBeforeStopping, [](const BinaryRow&) {})) {
                    m_stopped = m_owner.stopStatementOf(m_connection);
                    if (m_stopped) {
                        m_shared->dropping = true;
                        ReadDrainer::wake();
                        return true;
                    }
                }
            } catch (...) {
                m_shared->failure = std::current_exception();
            }
        }
    }
    settleEnded(m_stopped);
    return false;
}

bool StreamedRows::abandonDone(bool wait)
{
    std::unique_lock lock(m_shared->mutex, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return false;
    if (!m_shared->ended()) {
        if (!wait)
            return false;
        // Read here what the drainer has not read yet: the statement was stopped, little is left.
        try {
            while (m_shared->rows->read(4096, [](const BinaryRow&) {})) {
            }
        } catch (...) {
            m_shared->failure = std::current_exception();
        }
    }
    lock.unlock();
    settleEnded(m_stopped);
    return true;
}

StreamedRows::~StreamedRows()
{
    m_shared->dropping = true; // the drainer takes no more rows ahead
    if (m_shared->rows && abandon())
        abandonDone(true);
    m_owner.readEnded(this);
}

bool StreamedRows::read(int rows, const std::function<void(const BinaryRow&)>& row)
{
    // In batches of a few hundred rows: each is taken under the read's lock and handed over
    // without it, into a buffer that stays in the cache and keeps its pages.
    constexpr int batchRows = 512;
    bool more = true;
    for (int left = rows; left > 0 && more;) {
        const int batch = std::min(left, batchRows);
        const bool last = batch == left;
        std::exception_ptr failure;
        {
            std::lock_guard lock(m_shared->mutex);
            // Rows the drainer took ahead come first, then the server's.
            if (m_handing.count() < batch)
                m_handing.append(std::move(m_shared->saved));
            if (m_handing.count() < batch && m_shared->failure)
                failure = m_shared->failure;
            if (!failure && m_handing.count() < batch && m_shared->rows && !m_shared->rows->atEnd()) {
                try {
                    m_shared->rows->save(batch - m_handing.count(), m_handing);
                } catch (...) {
                    failure = std::current_exception(); // the rows before it are handed over first
                }
            }
            // One row ahead: the read knows it has ended as soon as its last row is handed over,
            // not only at a further step that nobody may take (a list whose every row is in view).
            // It waits among the rows taken ahead, before any the drainer takes: left in the
            // handing buffer, it would keep that buffer from ever emptying, and so every row
            // handed over through it, until the read ends.
            if (last && !failure && m_handing.count() <= batch && m_shared->saved.count() == 0 && m_shared->rows
                && !m_shared->rows->atEnd() && !m_shared->failure) {
                try {
                    m_shared->rows->save(1, m_shared->saved);
                } catch (...) {
                    m_shared->failure = std::current_exception(); // told at the next step
                }
            }
            m_shared->lastTakenMs = ReadDrainer::nowMs();
            more = m_handing.count() > batch || m_shared->saved.count() > 0 || m_shared->failure
                || (m_shared->rows && !m_shared->rows->atEnd());
        }
        // Handed over without the lock: the drainer takes what the server sends meanwhile.
        left -= m_handing.replay(batch, row, true);
        if (failure)
            failed(failure);
    }
    if (m_connection.isValid())
        m_owner.touch(m_connection.m_name);
    settleIfFetched();
    return more;
}

void StreamedRows::finishSoon()
{
    m_shared->urgent = true;
    ReadDrainer::wake();
}

qint64 StreamedRows::lastTakenMs() const
{
    return m_shared->lastTakenMs;
}

} // namespace vem::db
