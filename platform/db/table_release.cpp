// Table object: giving its rows back to the system while nothing shows them.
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
    // A step of the table's own may be under way (a loop with the controls disabled, an error
    // hook, a read placing its rows), or the rows belong to an edit or a unit of work; while a
    // unit holds its locks, rows given back now would be read again under them.
    if (!isOpen() || m_state != TableState::Browse || m_unit || m_lock || m_inErrorHook > 0 || m_disabledControls > 0
        || m_read.quiet() || !mayReadOn())
        return false;
    const qsizetype freed = bytesHeld();
    if (freed == 0 && !m_read.active())
        return false;
    // As a refresh leaves it: the cursor goes back to its row when the rows are read again.
    markStale(CursorAfterRead::SameRow);
    m_rows.release();
    m_cur = -1;
    m_bof = m_eof = true;
    m_blobRow = -1;
    m_blobValue = QByteArray();
    m_blobNull = {};
    m_pictures.clear();
    if (freed >= trimFromBytes)
        returnFreedMemory();
    return true;
}

qsizetype Table::bytesHeld() const
{
    return m_rows.bytes();
}

} // namespace vem::db
