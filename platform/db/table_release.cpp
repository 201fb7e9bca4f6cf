// Table object: giving its rows back to the system while nothing shows them, never inside a step.
#include "platform/db/table.h"

#include "platform/db/streamed_rows.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vem::db {

namespace {
// glibc keeps freed memory in its arenas (the drainer thread's among them) unless told
// to hand it back; below this much, its own trimming is left to do it.
constexpr qsizetype trimFromBytes = 4 * 1024 * 1024;

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

bool Table::releaseRows()
{
    if (!isOpen())
        return false;
    if (rowsInUse()) {
        // Rows given back inside a step would have it go on as if it had read them all (a
        // count of none, a print of none), or read them again under a unit's locks: the
        // release waits for the step's end and comes from the event loop after it.
        m_releaseDue = true;
        releaseWhenFree();
        return false;
    }
    m_releaseDue = false;
    const qsizetype freed = bytesHeld();
    if (freed == 0 && !m_read.active())
        return false;
    // As a refresh leaves it: the cursor goes back to its row when the rows are read again.
    markStale(CursorAfterRead::SameRow);
    m_rows.release();
    m_cur = -1;
    m_bof = m_eof = true;
    forgetLearnedOfRows();
    if (freed >= trimFromBytes)
        returnFreedMemory();
    return true;
}

bool Table::rowsInUse() const
{
    // A call of the table on the stack (a long read letting the event loop run, a question inside
    // a delete, a copy for a print, an error hook), the rows of an edit or of a unit of work, a
    // loop with the controls disabled, a read placing its rows; or a unit of work holding its
    // locks on the connection, under which rows given back would be read again.
    return rowsInOwnUse() || !mayReadOn();
}

bool Table::rowsInOwnUse() const
{
    return m_steps > 0 || m_state != TableState::Browse || m_unit || m_lock || m_inErrorHook > 0
           || m_disabledControls > 0 || m_read.quiet();
}

void Table::releaseWhenFree()
{
    // Each use of the table's own ends in a step of the table, whose end tries again; a unit of
    // work of other tables on the connection is waited for.
    if (!m_releaseDue || m_releaseQueued || rowsInOwnUse())
        return;
    m_releaseQueued = true;
    constexpr int unitWaitMs = 250;
    QTimer::singleShot(mayReadOn() ? 0 : unitWaitMs, this, [this] {
        m_releaseQueued = false;
        if (m_releaseDue)
            releaseRows();
    });
}

Table::Step::~Step()
{
    if (--m_table.m_steps == 0 && m_table.m_releaseDue)
        m_table.releaseWhenFree();
}

qsizetype Table::bytesHeld() const
{
    return m_rows.bytes();
}

} // namespace vem::db
