// Rows read alike in every value held: found by a hash of those values, then compared whole.
#include "platform/db/twin_rows.h"

#include "platform/db/row_store.h"
#include "platform/db/values_hash.h"

#include <algorithm>

namespace vem::db {

bool TwinRows::alike(const RowStore& store, int a, int b)
{
    for (int c = 0; c < store.columns().size(); ++c)
        if (store.columns()[c].type != ColumnType::Blob && !store.sameValue(a, b, c))
            return false;
    return true;
}

void TwinRows::watch(bool on)
{
    reset();
    m_on = on;
}

void TwinRows::reset()
{
    // A read costs what it reads: slots far more than the last read filled are given back, not
    // wiped again at every read of a few rows.
    if (m_slots.size() > 4096 && m_used * 8 < m_slots.size())
        std::vector<Slot>().swap(m_slots);
    else if (m_used > 0)
        std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_used = 0;
    m_groupOf.clear();
    m_groups.clear();
    m_grown.clear();
    m_grownNamed.clear();
}

void TwinRows::clear()
{
    std::vector<Slot>().swap(m_slots);
    reset();
}

quint32 TwinRows::hashOf(const RowStore& store, int row) const
{
    // Every value but the pictures: a hash of fewer columns (a key) would put every row of a
    // repeated key into one chain, each new one compared with all before it.
    ValuesHash hash;
    for (int c = 0; c < store.columns().size(); ++c) {
        if (store.columns()[c].type == ColumnType::Blob)
            continue;
        if (store.isNull(row, c)) {
            hash.addNull();
            continue;
        }
        switch (store.columns()[c].type) {
        case ColumnType::Float: hash.addFloat(store.floatValue(row, c)); break;
        case ColumnType::Int:
        case ColumnType::Boolean: hash.addInt(qint64(store.number(row, c))); break;
        case ColumnType::Char:
        case ColumnType::Text: hash.addText(store.textView(row, c)); break;
        case ColumnType::Blob: break;
        }
    }
    return quint32(hash.result());
}

void TwinRows::grow()
{
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.row < 0)
            continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].row >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void TwinRows::noteRead(const RowStore& store, int row)
{
    if (!m_on)
        return;
    if ((m_used + 1) * 4 > m_slots.size() * 3)
        grow();
    const quint32 hash = hashOf(store, row);
    const size_t mask = m_slots.size() - 1;
    // The rows of the hash read before it, each holding other values than the others.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.row < 0) {
            slot = {hash, row};
            ++m_used;
            return;
        }
        if (slot.hash != hash || !alike(store, slot.row, row))
            continue;
        // A slot's row is the first read of its values: its group's name.
        const int group = slot.row;
        std::vector<int>& rows = m_groups[group];
        if (rows.empty()) {
            rows.push_back(slot.row);
            m_groupOf.insert(slot.row, group);
        }
        rows.push_back(row);
        m_groupOf.insert(row, group);
        // Named once until taken.
        if (!m_grownNamed.contains(group)) {
            m_grownNamed.insert(group);
            m_grown.push_back(group);
        }
        return;
    }
}

qsizetype TwinRows::bytes() const
{
    qsizetype grouped = 0;
    for (const std::vector<int>& rows : m_groups)
        grouped += qsizetype(rows.capacity() * sizeof(int));
    return qsizetype(m_slots.capacity() * sizeof(Slot)) + (m_groupOf.capacity() + m_groups.capacity()) * 2 * qsizetype(sizeof(int))
           + grouped;
}

const std::vector<int>* TwinRows::twinsOf(int row) const
{
    const auto group = m_groupOf.constFind(row);
    if (group == m_groupOf.constEnd())
        return nullptr;
    const auto rows = m_groups.constFind(*group);
    return rows == m_groups.constEnd() ? nullptr : &*rows;
}

} // namespace vem::db
