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

template <class T>
void freeAll(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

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
        || m_quietReads > 0 || !mayReadOn())
        return false;
    const qsizetype freed = bytesHeld();
    if (freed == 0 && !m_reading)
        return false;
    // As a refresh leaves it: the cursor goes back to its row when the rows are read again.
    markStale(CursorAfterRead::SameRow);
    // A store reset keeps its columns' capacity: a new one takes its place.
    RowStore empty;
    empty.reset(m_columns);
    m_store = std::move(empty);
    freeAll(m_deleted);
    freeAll(m_order);
    freeAll(m_view);
    m_cur = -1;
    m_bof = m_eof = true;
    m_blobRow = -1;
    m_blobValue = QByteArray();
    m_blobNull = {};
    std::unordered_map<QString, std::vector<int>>().swap(m_detailIndex);
    m_detailIndexDirty = true;
    if (freed >= trimFromBytes)
        returnFreedMemory();
    return true;
}

qsizetype Table::bytesHeld() const
{
    qsizetype index = 0;
    for (const auto& [key, rows] : m_detailIndex)
        index += qsizetype(key.capacity() * sizeof(QChar) + rows.capacity() * sizeof(int));
    return m_store.bytes() + qsizetype(m_deleted.capacity() + (m_order.capacity() + m_view.capacity()) * sizeof(int)) + index;
}

} // namespace vem::db
