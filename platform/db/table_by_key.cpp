// Table object: rows locked, edited and read by key or by every value on the server, without the
// table's rows being read.
#include "platform/db/table.h"

#include "platform/db/unit_of_work.h"

namespace vem::db {

namespace {

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

} // namespace

bool Table::editByKey(const QString& fields, const QVariantList& values)
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    const std::vector<int> columns = columnsOf(fields);
    if (columns.empty() || columns.size() != size_t(values.size()))
        throw UsageError(QStringLiteral("%1: %2 located by %3 values").arg(m_tableName, fields).arg(values.size()));
    checkBrowseMode();
    QVector<QVariant> keyValues(m_columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        keyValues[columns[i]] = checkedValue(columns[i], values[qsizetype(i)]);
    return editLocked([&](PooledConnection& lock) -> std::optional<QVector<QVariant>> {
        const bool held = !m_connection.activeUnit();
        // Mostly one row holds the values: locked by them alone, the writes name it by them.
        RowWriter::UniqueLock byFields = RowWriter::UniqueLock::Refused;
        if (!m_writer.knownToRepeat(columns, keyValues)) {
            QVector<QVariant> only;
            byFields = m_writer.lockOnlyRow(lock, columns, keyValues, only, held);
            if (byFields == RowWriter::UniqueLock::Locked) {
                m_identityColumns = columns;
                return only;
            }
        }
        std::optional<QVector<QVariant>> first = m_writer.lockFirstByKey(lock, columns, keyValues, held);
        if (first && byFields == RowWriter::UniqueLock::NotUnique)
            m_writer.noteRepeats(columns, keyValues);
        return first;
    });
}

namespace {

bool sameValues(const QList<Column>& columns, const QVector<QVariant>& a, const QVector<QVariant>& b)
{
    for (int c = 0; c < columns.size(); ++c) {
        // Pictures are none of the values a caller names a row by (a lock knows only some).
        if (columns[c].type == ColumnType::Blob)
            continue;
        const bool aNull = !a[c].isValid() || a[c].isNull(), bNull = !b[c].isValid() || b[c].isNull();
        if (aNull || bNull) {
            if (aNull != bNull)
                return false;
            continue;
        }
        switch (columns[c].type) {
        case ColumnType::Float:
        case ColumnType::Int:
            if (a[c].toDouble() != b[c].toDouble())
                return false;
            break;
        case ColumnType::Boolean:
            if (a[c].toBool() != b[c].toBool())
                return false;
            break;
        default:
            if (a[c].toString() != b[c].toString())
                return false;
        }
    }
    return true;
}

} // namespace

bool Table::editByValues(const QVariantMap& row)
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    checkBrowseMode();
    QVector<QVariant> values(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob)
            values[c] = checkedValue(c, row.value(m_columns[c].name));
    return editLocked([&](PooledConnection& lock) -> std::optional<QVector<QVariant>> {
        const bool held = !m_connection.activeUnit();
        // The key alone, where it names one row; then the row must still hold every value.
        RowWriter::UniqueLock byKey = RowWriter::UniqueLock::Refused;
        if (!m_writer.keyColumns().empty() && !m_writer.knownToRepeat(m_writer.keyColumns(), values)) {
            QVector<QVariant> only;
            byKey = m_writer.lockOnlyRow(lock, m_writer.keyColumns(), values, only, held);
            if (byKey == RowWriter::UniqueLock::Locked) {
                if (!sameValues(m_columns, only, values))
                    return std::nullopt; // changed since it was read
                m_identityColumns = m_writer.keyColumns();
                return only;
            }
        }
        std::optional<QVector<QVariant>> locked = m_writer.lockByValues(lock, values, held);
        if (locked && byKey == RowWriter::UniqueLock::NotUnique)
            m_writer.noteRepeats(m_writer.keyColumns(), values);
        return locked;
    });
}

bool Table::editLocked(const std::function<std::optional<QVector<QVariant>>(PooledConnection&)>& lockRowOn)
{
    // A copy of the row among those held is looked for once it is locked: the rows still coming
    // are read before, not while the lock is held (inside a unit of work, whose locks are held
    // already, they are not read at all).
    if (mayReadOn())
        readAll();
    std::optional<QVector<QVariant>> locked;
    for (;;) {
        try {
            m_identityColumns.clear();
            if (UnitOfWork* unit = m_connection.activeUnit()) {
                locked = lockRowOn(unit->connection());
                if (locked) {
                    m_unit = unit;
                    unit->enlist(this);
                }
            } else {
                PooledConnection lock = m_connection.acquire();
                lock.begin(QStringLiteral("edit"));
                locked = lockRowOn(lock);
                if (locked)
                    holdRowLock(std::move(lock));
            }
            break;
        } catch (const DbError& e) {
            if (m_connection.activeUnit() && e.isConnectionLost())
                throw; // the unit of work has lost its transaction
            if (askHook(onEditError, e) == ErrorAction::Abandon)
                throw SilentAbort();
        }
    }
    if (!locked)
        return false;
    m_locked = RowIdentity{*locked, m_writer.namedByKeyAlone(*locked, m_identityColumns)};
    if (!m_unit)
        learnLockedPictures();
    m_buffer = m_locked.values;
    for (int c : m_writer.pictureColumns())
        m_buffer[c] = QVariant(); // a picture's identity is no value to write
    m_modified = QBitArray(m_columns.size());
    m_reloadedDuringEdit = false;
    // A copy among the rows held is brought up to date and followed, as edit() does.
    const auto rowInCursor = [this] { return m_loaded && m_cur >= 0 && m_cur < int(m_rows.view().size()) ? m_rows.view()[size_t(m_cur)] : -1; };
    const int before = rowInCursor();
    m_editRow = heldCopyOfLocked();
    if (m_editRow >= 0)
        storeLockedRow(m_editRow);
    setState(TableState::Edit);
    notifyCurrent();
    if (rowInCursor() != before) {
        // Another row is current: whoever follows the cursor (a detail) follows it now, not
        // only after a post.
        m_bof = m_eof = false;
        try {
            Q_EMIT afterScroll();
        } catch (...) {
            cancel(); // a slot's failure does not leave the row locked behind the caller's back
            throw;
        }
    }
    return true;
}

std::pair<QString, QVariantList> Table::keyLookup(const QString& fields, const QVariantList& values) const
{
    return lookupStatement(fields, values, -1);
}

std::pair<QString, QVariantList> Table::lookupStatement(const QString& fields, const QVariantList& values, int limit) const
{
    const std::vector<int> columns = columnsOf(fields);
    if (columns.empty() || columns.size() != size_t(values.size()))
        throw UsageError(QStringLiteral("%1: %2 located by %3 values").arg(m_tableName, fields).arg(values.size()));
    QVector<QVariant> keyValues(m_columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        keyValues[columns[i]] = checkedValue(columns[i], values[qsizetype(i)]);
    const QString& sql = m_writer.statement(m_writer.shapeOf('R', columns, keyValues) + QByteArray::number(limit), [&] {
        const QString lookup =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_writer.selectList(), quoted(m_tableName), m_writer.whereText(columns, keyValues));
        return limit < 0 ? lookup : lookup + QStringLiteral(" LIMIT %1").arg(limit);
    });
    QVariantList binds;
    m_writer.bindWhere(binds, columns, keyValues);
    return {sql, binds};
}

QList<QVariantMap> Table::rowsByKey(const QString& fields, const QVariantList& values, int limit) const
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    const auto [sql, binds] = lookupStatement(fields, values, std::max(limit, 0));
    QList<QVariantMap> out;
    const BinaryRead read{{}, [&](const BinaryRow& found) {
                              const QVector<QVariant> row = m_writer.rowFromBinary(found);
                              QVariantMap byName;
                              for (int c = 0; c < m_columns.size(); ++c)
                                  if (m_columns[c].type != ColumnType::Blob)
                                      byName.insert(m_columns[c].name, row[c]);
                              out << byName;
                          }};
    if (UnitOfWork* unit = m_connection.activeUnit())
        unit->connection().readRows(sql, binds, QStringLiteral("read"), read);
    else
        m_connection.readRows(sql, binds, QStringLiteral("read"), read);
    return out;
}

} // namespace vem::db
