// Streamed reads: rows taken as needed, taken ahead when left, given up without a trace.
#include "platform/db/streamed_rows.h"

#include "platform/db/read_drainer.h"

#include <atomic>
#include <mutex>

namespace vem::db {

// What the read shares with the drainer's thread, under `mutex`.
struct StreamedRows::Shared : DrainTarget {
    std::mutex mutex;
    std::unique_ptr<BinaryRowStream> rows; // null once the statement is freed
    SavedRows saved;                       // rows taken ahead, not handed over yet
    std::exception_ptr failure;            // what ended taking rows ahead
    std::atomic<qint64> lastTakenMs{0};
    std::atomic<bool> givenUp{false};

    bool drainSome(qint64 nowMs) noexcept override
    {
        if (givenUp || nowMs - lastTakenMs < drainAfterMs)
            return false;
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock() || givenUp || !rows || rows->atEnd() || failure)
            return false;
        try {
            return rows->save(4096, saved);
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }
};

StreamedRows::StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step)
    : m_owner(connection), m_shared(std::make_shared<Shared>())
{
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
        m_shared->givenUp = true;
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

StreamedRows::~StreamedRows()
{
    m_shared->givenUp = true;
    std::unique_lock lock(m_shared->mutex); // a batch the drainer is taking ends first
    if (!m_shared->rows)
        return; // every row fetched, the connection given back
    BinaryRowStream& rows = *m_shared->rows;
    bool reuse = false;
    if (!rows.atEnd() && !m_shared->failure && m_connection.isValid()) {
        // What little is left is read and dropped; a longer rest is stopped on the server first,
        // and what it had sent already is read: the connection serves the next read, and the
        // server logs no aborted client.
        try {
            if (!rows.read(skippedBeforeStopping, [](const BinaryRow&) {})) {
                reuse = true;
            } else if (m_owner.stopStatementOf(m_connection)) {
                // Stopped, the statement ends in an error. Ending on its own instead, it was done
                // before the stop came, which might yet reach the connection's next statement:
                // then the connection is closed (nothing is in flight on it any more).
                const bool ranToItsEnd = rows.skipRest();
                reuse = !ranToItsEnd;
                if (ranToItsEnd) {
                    m_shared->rows.reset();
                    m_connection.discard();
                }
            }
        } catch (const DbError&) {
        }
    } else if (rows.atEnd() && !m_shared->failure) {
        reuse = true;
    }
    if (reuse) {
        m_shared->rows.reset();
        m_connection = PooledConnection();
    } else {
        // Closed first: freeing a statement whose rows still come would read them all.
        m_connection.discard();
        m_shared->rows.reset();
    }
    lock.unlock();
    m_owner.readEnded(this);
}

bool StreamedRows::read(int rows, const std::function<void(const BinaryRow&)>& row)
{
    std::unique_lock lock(m_shared->mutex);
    int given = m_shared->saved.replay(rows, row);
    if (given < rows && m_shared->failure) {
        const std::exception_ptr failure = m_shared->failure;
        lock.unlock();
        failed(failure);
    }
    if (given < rows && m_shared->rows && !m_shared->rows->atEnd()) {
        try {
            m_shared->rows->read(rows - given, row);
        } catch (...) {
            lock.unlock();
            failed(std::current_exception());
        }
    }
    m_shared->lastTakenMs = ReadDrainer::nowMs();
    const bool more = m_shared->saved.count() > 0 || (m_shared->rows && !m_shared->rows->atEnd());
    lock.unlock();
    if (m_connection.isValid())
        m_owner.touch(m_connection.m_name);
    settleIfFetched();
    return more;
}

void StreamedRows::finishIntoMemory()
{
    {
        std::lock_guard lock(m_shared->mutex);
        while (m_shared->rows && !m_shared->rows->atEnd() && !m_shared->failure) {
            try {
                m_shared->rows->save(8192, m_shared->saved);
            } catch (...) {
                m_shared->failure = std::current_exception();
            }
        }
    }
    settleIfFetched();
}

} // namespace vem::db
