// Rows read alike in every value held: found by a hash of a few columns, then compared whole.
#include "platform/db/twin_rows.h"

#include "platform/db/row_store.h"

#include <algorithm>
#include <cstring>

namespace vem::db {

namespace {

bool holdsSameValues(const RowStore& store, int a, int b)
{
    for (int c = 0; c < store.columns().size(); ++c)
        if (store.columns()[c].type != ColumnType::Blob && !store.sameValue(a, b, c))
            return false;
    return true;
}

} // namespace

void TwinRows::watch(bool on, std::vector<int> picked)
{
    clear();
    m_on = on;
    m_picked = std::move(picked);
}

void TwinRows::clear()
{
    m_firstOfHash.clear();
    m_nextOfHash.clear();
    m_groupOf.clear();
    m_groups.clear();
    m_grown.clear();
}

size_t TwinRows::hashOf(const RowStore& store, int row) const
{
    size_t seed = 0;
    const auto mix = [&seed](size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    const auto hashColumn = [&](int c) {
        if (store.isNull(row, c)) {
            mix(0x6e756c6cU);
            return;
        }
        switch (store.columns()[c].type) {
        case ColumnType::Float: {
            const float f = store.floatValue(row, c);
            quint32 bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            mix(bits);
            break;
        }
        case ColumnType::Int:
        case ColumnType::Boolean: mix(size_t(qint64(store.number(row, c)))); break;
        case ColumnType::Char:
        case ColumnType::Text: mix(qHash(store.textView(row, c))); break;
        case ColumnType::Blob: break;
        }
    };
    if (m_picked.empty()) {
        for (int c = 0; c < store.columns().size(); ++c)
            hashColumn(c);
    } else {
        for (int c : m_picked)
            hashColumn(c);
    }
    return seed;
}

void TwinRows::noteRead(const RowStore& store, int row)
{
    if (!m_on)
        return;
    const size_t hash = hashOf(store, row);
    const auto first = m_firstOfHash.constFind(hash);
    if (first == m_firstOfHash.constEnd()) {
        m_firstOfHash.insert(hash, row);
        return;
    }
    // The rows of the hash that hold other values, each the first of its kind.
    int last = -1;
    for (int other = *first; other >= 0; other = m_nextOfHash.value(other, -1)) {
        if (holdsSameValues(store, other, row)) {
            const int group = m_groupOf.value(other, other);
            std::vector<int>& rows = m_groups[group];
            if (rows.empty()) {
                rows.push_back(other);
                m_groupOf.insert(other, group);
            }
            rows.push_back(row);
            m_groupOf.insert(row, group);
            if (std::find(m_grown.begin(), m_grown.end(), group) == m_grown.end())
                m_grown.push_back(group);
            return;
        }
        last = other;
    }
    m_nextOfHash.insert(last, row);
}

qsizetype TwinRows::bytes() const
{
    // A hash's entry: its key, its value and a byte of its span's index.
    constexpr qsizetype entry = sizeof(size_t) + sizeof(int) + 1;
    qsizetype grouped = 0;
    for (const std::vector<int>& rows : m_groups)
        grouped += qsizetype(rows.capacity() * sizeof(int));
    return m_firstOfHash.capacity() * entry + (m_nextOfHash.capacity() + m_groupOf.capacity() + m_groups.capacity()) * 2 * qsizetype(sizeof(int))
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
