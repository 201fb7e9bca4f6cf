// A row's identity: how every step of a table object names the row the user chose, locks it,
// writes it and finds it again once the rows were read anew.
//
// No table has a primary key and key values repeat: settlements share a post code, the rows of a
// work-table run share its key, diary entries an earlier build wrote share an empty or NULL key.
// So a step acts on the row as it was read (RowIdentity):
// - the row holding every value it was read with (NULL-safe, LIMIT 1) is that row;
// - its key alone names it only where that key named this one row among the rows held when it
//   was read, in a table whose key names one thing by design, and names one row on the server
//   now. A key shared when read stays shared for that row, whatever becomes of the others; a NULL
//   key names no row; a repeating key never names a row alone;
// - a row no longer found so is gone: the step is refused, never carried over to a row that
//   shares its key, and the row's place among the rows held never takes another row's values.
// A row this transaction holds locked cannot change under it: once locked it is written by the
// values it was locked with, or by the key that named it alone at the lock, guarded by "no other
// row holds this key" (the rows committed now and this transaction's own), which also keeps out
// a row of that key stored by another connection since. Text keys compare in binary, with the
// column's index: `col = CONVERT(? USING latin2) COLLATE latin2_bin`.
#include "platform/db/table.h"

#include "platform/db/streamed_rows.h"

#include <algorithm>

namespace vem::db {

namespace {

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool contains(const std::vector<int>& columns, int column)
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

DbError rowGoneError(const QString& step)
{
    return DbError::raisedHere(errors::rowGone, QStringLiteral("Record not found or changed by another user"), QString(), step);
}

DbError heldElsewhere(const QString& sql)
{
    return DbError::raisedHere(errors::lockWaitTimeout, QStringLiteral("The row is locked by another user"), sql,
                               QStringLiteral("edit"));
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
    if (m_keyKind != KeyKind::NamesOneThing || m_keyColumns.empty())
        return false;
    for (int c : m_keyColumns)
        if (m_rows.store().isNull(row, c))
            return false;
    const auto sharesKey = [&](int other) {
        if (other == row)
            return false;
        for (int c : m_keyColumns)
            if (!m_rows.store().sameValue(other, row, c))
                return false;
        return true;
    };
    // Where a key column leads the order, a row sharing the key stands in the stretch the order
    // takes as equal: the rows still coming are read only until past it (a product chosen from a
    // list by name). Otherwise every row is looked at, all of them read first.
    const int lead = m_rows.orderColumns().empty() ? -1 : m_rows.orderColumns().front();
    if (lead >= 0 && contains(m_keyColumns, lead)) {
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
    for (int c : m_keyColumns)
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
        for (int c : m_keyColumns)
            if (!m_rows.store().holds(r, c, identity.values[c]))
                return false;
        return true;
    });
    return byKey >= 0 && keyAloneAmongHeld(m_rows.view()[size_t(byKey)]) ? byKey : -1;
}

std::pair<size_t, size_t> Table::orderStretch(int column, const QVariant& value) const
{
    if (m_rows.orderColumns().empty() || m_rows.orderColumns().front() != column || isNullValue(value))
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

bool Table::lockNamedByKeyAlone(const QVector<QVariant>& locked) const
{
    if (m_keyKind != KeyKind::NamesOneThing || m_keyColumns.empty() || m_identityColumns.empty())
        return false;
    for (int c : m_identityColumns)
        if (!contains(m_keyColumns, c))
            return false;
    return std::none_of(m_keyColumns.begin(), m_keyColumns.end(), [&](int c) { return isNullValue(locked[c]); });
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
        for (size_t k = 0; k < m_keyColumns.size() && sameKey; ++k)
            sameKey = m_rows.store().holds(r, m_keyColumns[k], m_locked.values[m_keyColumns[k]]);
        if (!sameKey)
            continue;
        if (found >= 0)
            return -1;
        found = r;
    }
    return found;
}

// ---- statements ----

const QString& Table::statement(const QByteArray& shape, const std::function<QString()>& build) const
{
    auto it = m_statements.constFind(shape);
    if (it == m_statements.constEnd())
        it = m_statements.insert(shape, build());
    return *it;
}

QByteArray Table::shapeOf(char kind, const std::vector<int>& columns, const QVector<QVariant>& values,
                          const std::vector<int>& more) const
{
    QByteArray shape;
    shape.reserve(qsizetype(2 + 2 * (columns.size() + more.size())));
    shape.append(kind);
    for (int c : more) {
        shape.append(char(c & 0xff));
        shape.append(char(c >> 8));
    }
    shape.append('|');
    for (int c : columns) {
        shape.append(char(c & 0xff));
        shape.append(char((c >> 8) | (isNullValue(values[c]) ? 0x80 : 0)));
    }
    return shape;
}

QString Table::whereText(const std::vector<int>& columns, const QVector<QVariant>& values, QStringView alias) const
{
    QStringList parts;
    for (int c : columns) {
        const Column& column = m_columns[c];
        const QString name = alias.isEmpty() ? quoted(column.name) : alias.toString() + u'.' + quoted(column.name);
        if (isNullValue(values[c]))
            parts << name + QStringLiteral(" IS NULL");
        else if (column.isText())
            // Binary comparison that still uses the column's index and matches accented keys.
            parts << name + QStringLiteral(" = CONVERT(? USING latin2) COLLATE latin2_bin");
        else
            parts << name + QStringLiteral(" = ?");
    }
    return parts.join(QStringLiteral(" AND "));
}

void Table::bindWhere(QVariantList& binds, const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    for (int c : columns)
        if (!isNullValue(values[c]))
            binds << boundValue(m_columns[c], values[c]);
}

QString Table::onlyRowText(const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    // In a locking read the count reads the rows as committed (and as this transaction changed
    // them) without locking them, so that a row of the key another user holds does not stop it;
    // in an UPDATE or DELETE it reads them with shared locks.
    return whereText(columns, values) + QStringLiteral(" AND (SELECT COUNT(*) FROM %1 AS `vem_other` WHERE %2) = 1")
                                            .arg(quoted(m_tableName), whereText(columns, values, u"`vem_other`"));
}

bool Table::knownToRepeat(const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    if (m_repeatingKeys.isEmpty())
        return false;
    QString key = QString::fromLatin1(shapeOf('k', columns, values).toHex());
    for (int c : columns)
        key += u'\x1f' + values[c].toString();
    return m_repeatingKeys.contains(key);
}

void Table::noteRepeats(const std::vector<int>& columns, const QVector<QVariant>& values)
{
    if (m_repeatingKeys.size() >= 4096)
        m_repeatingKeys.clear();
    QString key = QString::fromLatin1(shapeOf('k', columns, values).toHex());
    for (int c : columns)
        key += u'\x1f' + values[c].toString();
    m_repeatingKeys.insert(key);
}

// ---- locks ----

std::optional<QVector<QVariant>> Table::readOne(PooledConnection& on, const QString& sql, const QVariantList& binds)
{
    // Through the binary protocol, as the table's rows are read: one round trip with a kept
    // statement, and no value turned into text and back.
    std::optional<QVector<QVariant>> found;
    on.readRows(sql, binds, QStringLiteral("edit"), BinaryRead{{}, [&](const BinaryRow& row) {
                    if (!found)
                        found = rowFromBinary(row);
                }});
    return found;
}

Table::UniqueLock Table::lockOnlyRow(PooledConnection& lock, const std::vector<int>& columns,
                                     const QVector<QVariant>& values, QVector<QVariant>& locked)
{
    const QString& sql = statement(shapeOf('G', columns, values), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE NOWAIT")
            .arg(m_selectList, quoted(m_tableName), onlyRowText(columns, values));
    });
    QVariantList binds;
    bindWhere(binds, columns, values);
    bindWhere(binds, columns, values);
    try {
        std::optional<QVector<QVariant>> row = readOne(lock, sql, binds);
        if (!row)
            return UniqueLock::NotUnique;
        locked = std::move(*row);
        return UniqueLock::Locked;
    } catch (const DbError& e) {
        if (!e.isLockConflict())
            throw;
        return UniqueLock::Refused;
    }
}

std::optional<QVector<QVariant>> Table::lockByValues(PooledConnection& lock, const QVector<QVariant>& values)
{
    // SKIP LOCKED, not NOWAIT: NOWAIT refuses as soon as the index scan meets any locked row,
    // also a neighbour that shares the key (another run of a work table) but is not ours.
    const std::vector<int>& columns = valueColumns();
    const QByteArray shape = shapeOf('L', columns, values);
    const QString& locking = statement(shape, [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE SKIP LOCKED")
            .arg(m_selectList, quoted(m_tableName), whereText(columns, values));
    });
    QVariantList binds;
    bindWhere(binds, columns, values);
    if (std::optional<QVector<QVariant>> row = readOne(lock, locking, binds))
        return row;
    // Nothing came back: the row is held by someone else, or it is not there as it was read.
    QByteArray plainShape = shape;
    plainShape[0] = 'P';
    const QString& plain = statement(plainShape, [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(m_selectList, quoted(m_tableName), whereText(columns, values));
    });
    if (readOne(lock, plain, binds))
        throw heldElsewhere(plain);
    return std::nullopt;
}

std::optional<QVector<QVariant>> Table::lockFirstByKey(PooledConnection& lock, const std::vector<int>& columns,
                                                       const QVector<QVariant>& values)
{
    // The first row the key finds, read plainly, then locked by all it holds: a locking read on
    // the key alone with SKIP LOCKED would pass over a row another user holds and take the next
    // row that shares its key.
    QVariantList binds;
    bindWhere(binds, columns, values);
    const QByteArray shape = shapeOf('F', columns, values);
    const QString& locking = statement(shape, [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE NOWAIT")
            .arg(m_selectList, quoted(m_tableName), whereText(columns, values));
    });
    // Mostly nobody holds a row of the key: then one locking read takes the first row. NOWAIT
    // never passes over a held row; it refuses as soon as the scan meets one, and only then
    // is the row told apart as below.
    try {
        return readOne(lock, locking, binds);
    } catch (const DbError& e) {
        if (!e.isLockConflict())
            throw;
    }
    QByteArray plainShape = shape;
    plainShape[0] = 'f';
    const QString& plain = statement(plainShape, [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(m_selectList, quoted(m_tableName), whereText(columns, values));
    });
    const std::optional<QVector<QVariant>> first = readOne(lock, plain, binds);
    if (!first)
        return std::nullopt;
    std::optional<QVector<QVariant>> locked = lockByValues(lock, *first);
    if (!locked) // changed since the plain read: as held, the retry reads it again
        throw heldElsewhere(plain);
    return locked;
}

void Table::lockRow(PooledConnection& lock, const RowIdentity& target, int row, bool keepBuffer)
{
    m_identityColumns.clear();
    const QVector<QVariant>& values = target.values;
    std::optional<QVector<QVariant>> locked;
    if (!target.byKeyAlone) {
        locked = lockByValues(lock, values);
    } else {
        // Its key named it alone when it was read: one locking read takes it as it is now,
        // changed or not since, while the key names one row; the writes name it by the key.
        QVector<QVariant> only;
        switch (lockOnlyRow(lock, m_keyColumns, values, only)) {
        case UniqueLock::Locked:
            locked = std::move(only);
            m_identityColumns = m_keyColumns;
            break;
        case UniqueLock::NotUnique:
            // No row holds the key now, or several do: only every value names it.
            locked = lockByValues(lock, values);
            if (locked)
                noteRepeats(m_keyColumns, values);
            break;
        case UniqueLock::Refused: {
            // A row of the key is held elsewhere, or a neighbour of it in the index.
            locked = lockByValues(lock, values);
            if (locked)
                break;
            // Changed since it was read, and held: while its key still names one row, that row
            // is locked by what it holds now (held, as a retry finds out).
            const QString& sql = statement(shapeOf('T', m_keyColumns, values), [&] {
                return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 2")
                    .arg(m_selectList, quoted(m_tableName), whereText(m_keyColumns, values));
            });
            QVariantList binds;
            bindWhere(binds, m_keyColumns, values);
            QVector<QVariant> now;
            int found = 0;
            lock.readRows(sql, binds, QStringLiteral("edit"), BinaryRead{{}, [&](const BinaryRow& read) {
                              ++found;
                              now = rowFromBinary(read);
                          }});
            if (found == 1) {
                locked = lockByValues(lock, now);
                // Changed again since that read: another user is writing it, as when it is held.
                if (!locked)
                    throw heldElsewhere(sql);
            }
            break;
        }
        }
    }
    if (!locked)
        throw rowGoneError(QStringLiteral("edit"));
    m_locked = RowIdentity{std::move(*locked), target.byKeyAlone};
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
    const auto head = [&] {
        if (remove)
            return QStringLiteral("DELETE FROM %1").arg(quoted(m_tableName));
        QStringList assignments;
        for (int c : sets)
            assignments << quoted(m_columns[c].name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2").arg(quoted(m_tableName), assignments.join(QStringLiteral(", ")));
    };
    const QString step = remove ? QStringLiteral("delete") : QStringLiteral("post");
    const QVector<QVariant>& values = m_locked.values;
    if (!m_identityColumns.empty()) {
        // By the columns that told the row alone at the lock, while they still do. The guard's
        // count reads with shared locks: it waits for no one, and a row of the key that another
        // transaction is storing right now refuses it (1205) as a second row would.
        const std::vector<int>& columns = m_identityColumns;
        const QString& sql = statement(shapeOf(remove ? 'E' : 'V', columns, values, sets), [&] {
            return QStringLiteral("SET STATEMENT innodb_lock_wait_timeout = 0 FOR ") + head()
                + QStringLiteral(" WHERE %1 LIMIT 1").arg(onlyRowText(columns, values));
        });
        QVariantList binds = setBinds;
        bindWhere(binds, columns, values);
        bindWhere(binds, columns, values);
        try {
            // The connection reports the rows found, not only those changed: 0 means the guard
            // held the write back, a row of the same key having been stored since the lock.
            if (const int written = int(on.write(sql, binds, step)); written > 0)
                return written;
        } catch (const DbError& e) {
            // A refused wait undoes this statement alone; a deadlock ended the transaction.
            if (e.number() != errors::lockWaitTimeout)
                throw;
        }
        noteRepeats(columns, values);
    }
    const std::vector<int>& columns = valueColumns();
    const QString& sql = statement(shapeOf(remove ? 'D' : 'U', columns, values, sets), [&] {
        return head() + QStringLiteral(" WHERE %1 LIMIT 1").arg(whereText(columns, values));
    });
    QVariantList binds = setBinds;
    bindWhere(binds, columns, values);
    return int(on.write(sql, binds, step));
}

} // namespace vem::db
