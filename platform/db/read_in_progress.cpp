// The read in progress of a table object: reading on, in idle time, giving up, its end told once.
#include "platform/db/read_in_progress.h"

#include "platform/db/connection.h"
#include "platform/db/long_read.h"
#include "platform/db/server_wait.h"
#include "platform/db/streamed_rows.h"

#include <QElapsedTimer>
#include <algorithm>

namespace vem::db {

namespace {
// Rows taken at the start of a read: more than a tall grid shows.
int readStepRows = 200;
// Idle reading works in slices of about this long, so that the user's keys and paints are
// served in between; the first slice waits a little, for the first screen to be painted.
constexpr qint64 idleSliceMs = 8;
constexpr int firstIdleDelayMs = 30;
} // namespace

ReadInProgress::ReadInProgress(Connection& connection, Hooks hooks) : m_connection(connection), m_hooks(std::move(hooks))
{
    m_idle.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { readWhileIdle(); });
}

ReadInProgress::~ReadInProgress()
{
    stop();
}

void ReadInProgress::setStep(int rows)
{
    readStepRows = std::max(rows, 1);
}

int ReadInProgress::step()
{
    return readStepRows;
}

void ReadInProgress::begin(std::unique_ptr<StreamedRows> read)
{
    stop();
    m_read = std::move(read);
    m_endUntold = !m_read;
}

void ReadInProgress::readOn(int rows)
{
    if (!m_read)
        return;
    int joined = 0;
    try {
        const bool more = m_read->read(rows, [this, &joined](const BinaryRow& row) {
            if (m_hooks.take(row))
                ++joined;
        });
        if (m_hooks.stepped)
            m_hooks.stepped();
        if (!more) {
            m_read.reset();
            m_idle.stop();
        }
    } catch (...) {
        m_read.reset();
        m_idle.stop();
        m_endUntold = false;
        m_hooks.broken();
        throw;
    }
    // The end of the read is news too: whoever shows whether more rows come. Within a quiet
    // step, the step tells the end once the rows stand in place.
    if (joined == 0 && m_read)
        return;
    if (m_quiet > 0) {
        m_endUntold = m_endUntold || !m_read;
        return;
    }
    m_hooks.added();
    if (!m_read)
        m_hooks.ended();
}

void ReadInProgress::readAll()
{
    // In large steps: a step's cost is its rows, and the view is told once per step. Past the
    // first, the user sees that work goes on (LongRead).
    LongRead shown;
    while (m_read) {
        readOn(std::max(readStepRows, 20000));
        if (m_read)
            shown.step();
    }
}

void ReadInProgress::stop()
{
    // Given up without waiting: the connection comes back once the rest sent has been read.
    if (m_read)
        m_connection.abandonRead(std::move(m_read));
    m_idle.stop();
    m_endUntold = false;
}

bool ReadInProgress::mayReadOn() const
{
    return m_connection.activeUnit() == nullptr;
}

void ReadInProgress::readWhenIdle()
{
    if (m_read)
        m_idle.start(firstIdleDelayMs);
}

bool ReadInProgress::takeUntoldEnd()
{
    return std::exchange(m_endUntold, false);
}

void ReadInProgress::readWhileIdle()
{
    // Also under an edit: the rows join the end of the view, where no edited row stands, and a
    // post then has no rest to read while it holds its row. Not while a unit of work holds its
    // locks (a box it shows lets the event loop in).
    if (!m_read)
        return;
    if (!mayReadOn() || LongRead::inProgress()) {
        m_idle.start(firstIdleDelayMs);
        return;
    }
    // No step of the user's: what the window shows stays as it is while the slice reads.
    const ServerWait::Unseen unseen;
    try {
        QElapsedTimer slice;
        slice.start();
        while (m_read && slice.elapsed() < idleSliceMs)
            readOn(64);
    } catch (...) {
        // Forgotten by readOn: the grid reads the rows anew, where a failure is reported.
        m_hooks.idleBroken();
        return;
    }
    if (m_read)
        m_idle.start(0);
}

} // namespace vem::db
