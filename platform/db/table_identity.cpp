// A row's identity among the rows a table object holds: how the current row is named, whether
// a row held is the row an identity names, and finding it again once the rows were read anew.
// The rule itself, and the statements that lock and write the row, are in row_identity.cpp.
#include "platform/db/table.h"

#include <algorithm>

namespace vem::db {

namespace {

bool isNullKeyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool holdsColumn(const std::vector<int>& columns, int column)
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

} // namespace

// ---- the row as read ----

RowIdentity Table::identityOf(int row) const
{
    RowIdentity identity;
    if (row < 0)
        return identity;
    identity.values = rowValues(row);
    identity.byKeyAlone = keyAloneAmongHeld(row);
    return identity;
}

RowIdentity Table::currentIdentity() const
{
    if (!isOpen())
        return {};
    return identityOf(currentRow());
}

bool Table::isCurrentRow(const RowIdentity& identity) const
{
    return isOpen() && rowIsIdentified(currentRow(), identity);
}

bool Table::keyAloneAmongHeld(int row) const
{
    if (m_keyKind != KeyKind::NamesOneThing || m_writer.keyColumns().empty())
        return false;
    for (int c : m_writer.keyColumns())
        if (m_rows.store().isNull(row, c))
            return false;
    const auto sharesKey = [&](int other) {
        if (other == row)
            return false;
        for (int c : m_writer.keyColumns())
            if (!m_rows.store().sameValue(other, row, c))
                return false;
        return true;
    };
    // Where a key column leads the order, a row sharing the key stands in the stretch the order
    // takes as equal: the rows still coming are read only until past it (a product chosen from a
    // list by name). Otherwise every row is looked at, all of them read first.
    const int lead = m_rows.orderColumns().empty() ? -1 : m_rows.orderColumns().front();
    if (lead >= 0 && holdsColumn(m_writer.keyColumns(), lead)) {
        const QVariant value = m_rows.store().value(row, lead);
        std::pair<size_t, size_t> stretch = orderStretch(lead, value);
        while (m_read.active() && mayReadOn() && stretch.second == m_rows.order().size()) {
            readOn(readStep());
            stretch = orderStretch(lead, value);
        }
        bool within = false;
        for (size_t at = stretch.first; at < stretch.second; ++at) {
            if (m_rows.order()[at] == row)
                within = true;
            else if (sharesKey(m_rows.order()[at]))
                return false;
        }
        if (within)
            return true;
        // Not where the order puts it (an order from the server that the collation does not
        // reproduce): every row is looked at below.
    }
    // Inside a unit of work, whose locks are held, among the rows taken so far.
    if (mayReadOn())
        readAll();
    return std::none_of(m_rows.order().begin(), m_rows.order().end(), sharesKey);
}

bool Table::rowIsIdentified(int row, const RowIdentity& identity) const
{
    if (row < 0 || identity.values.size() != m_columns.size())
        return false;
    bool whole = true;
    for (int c = 0; c < m_columns.size() && whole; ++c)
        if (m_columns[c].type != ColumnType::Blob)
            whole = m_rows.store().holds(row, c, identity.values[c]);
    if (whole)
        return true;
    // Changed since it was read: its key names it where it named it alone then and does now.
    if (!identity.byKeyAlone)
        return false;
    for (int c : m_writer.keyColumns())
        if (!m_rows.store().holds(row, c, identity.values[c]))
            return false;
    return keyAloneAmongHeld(row);
}

int Table::findAgain(const RowIdentity& identity) const
{
    ensureLoaded();
    const int found = findInView(identity.values);
    if (found >= 0 || !identity.byKeyAlone)
        return found;
    const int byKey = firstInView([&](int r) {
        for (int c : m_writer.keyColumns())
            if (!m_rows.store().holds(r, c, identity.values[c]))
                return false;
        return true;
    });
    return byKey >= 0 && keyAloneAmongHeld(m_rows.view()[size_t(byKey)]) ? byKey : -1;
}

std::pair<size_t, size_t> Table::orderStretch(int column, const QVariant& value) const
{
    if (m_rows.orderColumns().empty() || m_rows.orderColumns().front() != column || isNullKeyValue(value))
        return {0, m_rows.order().size()};
    const auto first = std::partition_point(m_rows.order().begin(), m_rows.order().end(),
                                            [&](int row) { return m_rows.compareToValue(row, column, value) < 0; });
    const auto last = std::partition_point(first, m_rows.order().end(), [&](int row) { return m_rows.compareToValue(row, column, value) == 0; });
    return {size_t(first - m_rows.order().begin()), size_t(last - m_rows.order().begin())};
}

int Table::findHeld(const QVector<QVariant>& values) const
{
    const auto holdsAll = [&](int r) {
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].type != ColumnType::Blob && !m_rows.store().holds(r, c, values[c]))
                return false;
        return true;
    };
    const std::pair<size_t, size_t> all{0, m_rows.order().size()};
    const std::pair<size_t, size_t> stretch = m_rows.orderColumns().empty() ? all : orderStretch(m_rows.orderColumns().front(), values[m_rows.orderColumns().front()]);
    for (size_t at = stretch.first; at < stretch.second; ++at)
        if (holdsAll(m_rows.order()[at]))
            return m_rows.order()[at];
    if (stretch != all)
        for (int r : m_rows.order())
            if (holdsAll(r))
                return r;
    return -1;
}

int Table::heldCopyOfLocked()
{
    if (!m_loaded)
        return -1;
    // The rows still coming were read before the lock, except inside a unit of work.
    if (const int whole = findHeld(m_locked.values); whole >= 0)
        return whole;
    if (m_read.active()) {
        // It may be among them, and would come as it was before this lock: read anew later.
        readAnewLater();
        return -1;
    }
    // Changed since the rows were read: locked as the only row of its one-thing key, and that key
    // held by one row, that row is its copy.
    if (!m_locked.byKeyAlone)
        return -1;
    int found = -1;
    for (int r : m_rows.order()) {
        bool sameKey = true;
        for (size_t k = 0; k < m_writer.keyColumns().size() && sameKey; ++k)
            sameKey = m_rows.store().holds(r, m_writer.keyColumns()[k], m_locked.values[m_writer.keyColumns()[k]]);
        if (!sameKey)
            continue;
        if (found >= 0)
            return -1;
        found = r;
    }
    return found;
}

// ---- the row locked and written ----

void Table::lockRow(PooledConnection& lock, const RowIdentity& target, int row, bool keepBuffer)
{
    m_identityColumns.clear();
    QVector<QVariant> locked = m_writer.lock(lock, target, m_identityColumns);
    m_locked = RowIdentity{std::move(locked), target.byKeyAlone};
    m_editRow = row;
    if (row >= 0)
        storeLockedRow(row);
    if (!keepBuffer) {
        m_buffer = m_locked.values;
        m_modified = QBitArray(m_columns.size());
    }
}

int Table::writeLockedRow(PooledConnection& on, bool remove, const std::vector<int>& sets, const QVariantList& setBinds)
{
    return m_writer.write(on, m_locked.values, m_identityColumns, remove, sets, setBinds);
}

} // namespace vem::db
