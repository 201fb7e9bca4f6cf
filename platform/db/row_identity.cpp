// A row's identity: how every step of a table object names the row the user chose, locks it,
// writes it and finds it again once the rows were read anew.
//
// No table has a primary key and key values repeat: settlements share a post code, the rows of a
// work-table run share its key, diary entries an earlier build wrote share an empty or NULL key.
// So a step acts on the row as it was read (RowIdentity):
// - the row holding every value it was read with (NULL-safe, LIMIT 1) is that row: two rows that
//   differ in any value are two rows, a text's trailing blanks or a picture included;
// - its key alone names it only where that key named this one row among the rows held when it
//   was read, in a table whose key names one thing by design, and names one row on the server
//   now. A key shared when read stays shared for that row, whatever becomes of the others; a NULL
//   key names no row; a repeating key never names a row alone;
// - a row no longer found so is gone: the step is refused, never carried over to a row that
//   shares its key, and the row's place among the rows held never takes another row's values.
// A row this transaction holds locked cannot change under it: once locked it is written by the
// values it was locked with, or by the key that named it alone at the lock, guarded by "no other
// row holds this key" (the rows committed now and this transaction's own), which also keeps out
// a row of that key stored by another connection since. Texts compare in binary with their
// trailing blanks (latin2_bin pads them away), and still with the column's index:
// `col = CONVERT(? USING latin2) COLLATE latin2_nopad_bin`. A picture takes part by its length
// and the server's MD5 of it, so that the statement stays light and the bytes stay where they
// are. A lock takes the one row it names: the server's plans that read an index ahead with
// locks (a rowid filter, an index merge) would hold the rows of the key beside it.
#include "platform/db/row_identity.h"

#include "platform/db/db_error.h"
#include "platform/db/values_hash.h"
#include "platform/text/number_text.h"

#include <QCryptographicHash>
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

// Where a picture identity is not known, the picture names nothing.
bool pictureUnknown(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

const QString noPicture = QStringLiteral("-");

// A locking read or a write by values, planned so that the server reads no index ahead under
// locks: a rowid filter built from a second index, or an index merge, locks every row of that
// index's range (the settlements sharing a post code) and keeps them locked to the end.
const QString oneRowPlan = QStringLiteral("SET STATEMENT optimizer_switch = 'rowid_filter=off,index_merge=off' FOR ");

// A picture's identity as the server computes it (pictureIdentity), of the column named as %1.
QString identityOfPicture()
{
    return QStringLiteral("IFNULL(CONCAT(OCTET_LENGTH(%1), ':', MD5(%1)), '-')");
}

DbError heldElsewhere(const QString& sql)
{
    return DbError::raisedHere(errors::lockWaitTimeout, QStringLiteral("The row is locked by another user"), sql,
                               QStringLiteral("edit"));
}

} // namespace

QString pictureNamingNoRow()
{
    return QStringLiteral("-1:gone");
}

QString pictureIdentity(const QByteArray& bytes)
{
    if (bytes.isNull())
        return noPicture;
    return QString::number(bytes.size()) + u':'
           + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// ---- the table ----

void RowWriter::setTable(const QString& tableName, const QList<Column>& columns)
{
    m_tableName = tableName;
    m_columns = columns;
    m_statements.clear();
    m_repeatingKeys.clear();
    m_keyColumns.clear();
    m_valueColumns.clear();
    m_pictureColumns.clear();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type == ColumnType::Blob)
            m_pictureColumns.push_back(c);
    // Every read takes the binary protocol, where a FLOAT comes as its own four bytes.
    QStringList parts;
    for (const Column& c : m_columns)
        if (c.type != ColumnType::Blob)
            parts << quoted(c.name);
    m_selectList = parts.join(QStringLiteral(", "));
    // Whether a picture is there costs nothing (its bytes stay where they are): a lock knows at
    // once a picture that is none, and guards it from its first moment.
    for (int c : m_pictureColumns)
        parts << QStringLiteral("IF(%1 IS NULL, '%2', NULL)").arg(quoted(m_columns[c].name), noPicture);
    m_lockSelectList = parts.join(QStringLiteral(", "));
}

void RowWriter::setKey(std::vector<int> keyColumns, KeyKind kind)
{
    m_keyColumns = std::move(keyColumns);
    m_keyKind = kind;
    m_repeatingKeys.clear();
    // A row named by every value: the key columns first, so that they pick the index; the
    // pictures last, each by its length and digest where its identity is known.
    m_valueColumns = m_keyColumns;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob && !contains(m_keyColumns, c))
            m_valueColumns.push_back(c);
    m_valueColumns.insert(m_valueColumns.end(), m_pictureColumns.begin(), m_pictureColumns.end());
}

QVector<QVariant> RowWriter::rowFromBinary(const BinaryRow& row) const
{
    QVector<QVariant> values(m_columns.size());
    int i = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].type == ColumnType::Blob)
            continue;
        const int at = i++;
        if (row.isNull(at))
            continue;
        switch (m_columns[c].type) {
        // As the row store gives a FLOAT back (its shortest decimal), so that a row read now
        // compares equal to its stored copy.
        case ColumnType::Float: values[c] = vem::text::floatValue(float(row.number(at))); break;
        case ColumnType::Int: values[c] = row.integer(at); break;
        case ColumnType::Boolean: values[c] = row.integer(at) != 0; break;
        default: values[c] = row.text(at); break;
        }
    }
    return values;
}

bool RowWriter::namedByKeyAlone(const QVector<QVariant>& locked, const std::vector<int>& identityColumns) const
{
    if (m_keyKind != KeyKind::NamesOneThing || m_keyColumns.empty() || identityColumns.empty())
        return false;
    for (int c : identityColumns)
        if (!contains(m_keyColumns, c))
            return false;
    return std::none_of(m_keyColumns.begin(), m_keyColumns.end(), [&](int c) { return isNullValue(locked[c]); });
}

// ---- statements ----

const QString& RowWriter::statement(const QByteArray& shape, const std::function<QString()>& build) const
{
    auto it = m_statements.constFind(shape);
    if (it == m_statements.constEnd())
        it = m_statements.insert(shape, build());
    return *it;
}

QByteArray RowWriter::shapeOf(char kind, const std::vector<int>& columns, const QVector<QVariant>& values,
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
        char flags = isNullValue(values[c]) ? char(0x80) : char(0);
        if (m_columns[c].type == ColumnType::Blob && !pictureUnknown(values[c]) && values[c].toString() == noPicture)
            flags = char(0x40);
        shape.append(char(c & 0xff));
        shape.append(char((c >> 8) | flags));
    }
    return shape;
}

QString RowWriter::whereText(const std::vector<int>& columns, const QVector<QVariant>& values, QStringView alias) const
{
    QStringList parts;
    for (int c : columns) {
        const Column& column = m_columns[c];
        const QString name = alias.isEmpty() ? quoted(column.name) : alias.toString() + u'.' + quoted(column.name);
        if (column.type == ColumnType::Blob) {
            if (pictureUnknown(values[c]))
                continue;
            if (values[c].toString() == noPicture)
                parts << name + QStringLiteral(" IS NULL");
            else
                parts << QStringLiteral("OCTET_LENGTH(%1) = ? AND MD5(%1) = ?").arg(name);
        } else if (isNullValue(values[c])) {
            parts << name + QStringLiteral(" IS NULL");
        } else if (column.isText()) {
            // Binary comparison with the trailing blanks, that still uses the column's index
            // and matches accented keys.
            parts << name + QStringLiteral(" = CONVERT(? USING latin2) COLLATE latin2_nopad_bin");
        } else {
            parts << name + QStringLiteral(" = ?");
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void RowWriter::bindWhere(QVariantList& binds, const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    for (int c : columns) {
        if (isNullValue(values[c]))
            continue;
        if (m_columns[c].type != ColumnType::Blob) {
            binds << boundValue(m_columns[c], values[c]);
            continue;
        }
        const QString identity = values[c].toString();
        if (identity == noPicture)
            continue;
        // "length:digest"; anything else names no picture the server holds.
        const qsizetype colon = identity.indexOf(u':');
        bool ok = false;
        const qlonglong length = colon > 0 ? identity.left(colon).toLongLong(&ok) : -1;
        binds << (ok ? length : qlonglong(-1)) << (colon > 0 ? identity.mid(colon + 1) : QString());
    }
}

QString RowWriter::onlyRowText(const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    // In a locking read the count reads the rows as committed (and as this transaction changed
    // them) without locking them, so that a row of the key another user holds does not stop it;
    // in an UPDATE or DELETE it reads them with shared locks.
    return whereText(columns, values) + QStringLiteral(" AND (SELECT COUNT(*) FROM %1 AS `vem_other` WHERE %2) = 1")
                                            .arg(quoted(m_tableName), whereText(columns, values, u"`vem_other`"));
}

bool RowWriter::knownToRepeat(const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    if (m_repeatingKeys.isEmpty())
        return false;
    QString key = QString::fromLatin1(shapeOf('k', columns, values).toHex());
    for (int c : columns)
        key += u'\x1f' + values[c].toString();
    return m_repeatingKeys.contains(key);
}

void RowWriter::noteRepeats(const std::vector<int>& columns, const QVector<QVariant>& values)
{
    if (m_repeatingKeys.size() >= 4096)
        m_repeatingKeys.clear();
    QString key = QString::fromLatin1(shapeOf('k', columns, values).toHex());
    for (int c : columns)
        key += u'\x1f' + values[c].toString();
    m_repeatingKeys.insert(key);
}

// ---- pictures ----

const QString& RowWriter::pictureIdentitiesStatement(const QVector<QVariant>& values, QVariantList& binds) const
{
    return picturesBy('p', identityOfPicture(), values, binds);
}

size_t RowWriter::groupsAskedAtOnce() const
{
    // A statement takes at most 65,535 binds.
    const size_t perGroup = std::max<size_t>(1, m_valueColumns.size() - m_pictureColumns.size());
    return std::clamp<size_t>(30000 / perGroup, 1, 1024);
}

qsizetype RowWriter::keyValuesAsked(qsizetype values)
{
    qsizetype count = 1;
    while (count < values)
        count *= 2;
    return count;
}

QString RowWriter::pictureIdentitiesByKeyStatement(qsizetype count, bool nullKey, const QString& keyIndex) const
{
    if (m_keyColumns.size() != 1)
        return {};
    const QString key = quoted(m_columns[m_keyColumns.front()].name);
    QStringList selected{m_selectList};
    for (int c : m_pictureColumns)
        selected << identityOfPicture().arg(quoted(m_columns[c].name));
    QStringList where;
    if (count > 0)
        where << QStringLiteral("%1 IN (%2)").arg(key, QStringList(count, QStringLiteral("?")).join(u','));
    if (nullKey)
        where << key + QStringLiteral(" IS NULL");
    return QStringLiteral("SELECT %1 FROM %2%3 WHERE %4")
        .arg(selected.join(QStringLiteral(", ")), quoted(m_tableName),
             keyIndex.isEmpty() ? QString() : QStringLiteral(" FORCE INDEX (%1)").arg(quoted(keyIndex)),
             where.join(QStringLiteral(" OR ")));
}

QString RowWriter::pictureIdentitiesOfGroupsStatement(const std::vector<QVector<QVariant>>& groups, QVariantList& binds) const
{
    const std::vector<int> others(m_valueColumns.begin(), m_valueColumns.end() - qsizetype(m_pictureColumns.size()));
    QStringList parts;
    for (int c : others)
        parts << quoted(m_columns[c].name)
                     + (m_columns[c].isText() ? QStringLiteral(" <=> CONVERT(? USING latin2) COLLATE latin2_nopad_bin")
                                              : QStringLiteral(" <=> ?"));
    QStringList selected;
    for (int c : m_pictureColumns)
        selected << identityOfPicture().arg(quoted(m_columns[c].name));
    // Each group by its own SELECT, found by its index as a group alone would be, in the order
    // stored. Its count a power of two (the last group asked again, its rows tagged past the
    // groups asked): the text is one of a few.
    size_t count = 1;
    while (count < groups.size())
        count *= 2;
    QStringList branches;
    for (size_t g = 0; g < count; ++g) {
        const QVector<QVariant>& values = groups[std::min(g, groups.size() - 1)];
        for (int c : others)
            binds << boundValue(m_columns[c], values[c]);
        branches << QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                        .arg(QString::number(g), selected.join(QStringLiteral(", ")), quoted(m_tableName),
                             parts.join(QStringLiteral(" AND ")));
    }
    return branches.join(QStringLiteral(" UNION ALL "));
}

const QString& RowWriter::picturesStatement(const QVector<QVariant>& values, QVariantList& binds) const
{
    return picturesBy('b', QStringLiteral("%1"), values, binds);
}

const QString& RowWriter::columnByValuesStatement(char kind, const QString& select, int column,
                                                  const QVector<QVariant>& values, int limit, QVariantList& binds) const
{
    bindWhere(binds, m_valueColumns, values);
    return statement(shapeOf(kind, m_valueColumns, values, {column}), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT %4")
            .arg(select.arg(quoted(m_columns[column].name)), quoted(m_tableName), whereText(m_valueColumns, values))
            .arg(limit);
    });
}

quint64 RowWriter::valuesHash(const QVector<QVariant>& values) const
{
    ValuesHash hash;
    for (int c = 0; c < m_columns.size() && c < values.size(); ++c) {
        const QVariant& v = values[c];
        if (m_columns[c].type == ColumnType::Blob)
            continue;
        if (isNullValue(v)) {
            hash.addNull();
            continue;
        }
        switch (m_columns[c].type) {
        case ColumnType::Float: hash.addFloat(float(v.toDouble())); break;
        case ColumnType::Int:
        case ColumnType::Boolean: hash.addInt(v.toLongLong()); break;
        case ColumnType::Char:
        case ColumnType::Text: hash.addText(v.toString()); break;
        case ColumnType::Blob: break;
        }
    }
    return hash.result();
}

qsizetype RowWriter::pictureIndex(int column) const
{
    return qsizetype(std::find(m_pictureColumns.begin(), m_pictureColumns.end(), column) - m_pictureColumns.begin());
}

const QString& RowWriter::picturesBy(char kind, const QString& perPicture, const QVector<QVariant>& values,
                                     QVariantList& binds) const
{
    // Every value but the pictures, which the valueColumns() end with.
    const std::vector<int> others(m_valueColumns.begin(), m_valueColumns.end() - qsizetype(m_pictureColumns.size()));
    bindWhere(binds, others, values);
    return statement(shapeOf(kind, others, values), [&] {
        QStringList selected;
        for (int c : m_pictureColumns)
            selected << perPicture.arg(quoted(m_columns[c].name));
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(selected.join(QStringLiteral(", ")), quoted(m_tableName), whereText(others, values));
    });
}

// ---- locks ----

std::optional<QVector<QVariant>> RowWriter::readOne(PooledConnection& on, const QString& sql, const QVariantList& binds)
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

std::optional<QVector<QVariant>> RowWriter::readLocked(PooledConnection& on, const QString& sql, const QVariantList& binds,
                                                       bool seePictures)
{
    if (!seePictures)
        return readOne(on, sql, binds);
    std::optional<QVector<QVariant>> found;
    on.readRows(sql, binds, QStringLiteral("edit"), BinaryRead{{}, [&](const BinaryRow& row) {
                    if (found)
                        return;
                    found = rowFromBinary(row);
                    // The pictures' columns follow the others.
                    int at = row.columnCount() - int(m_pictureColumns.size());
                    for (int c : m_pictureColumns) {
                        if (at >= 0 && !row.isNull(at))
                            (*found)[c] = row.text(at);
                        ++at;
                    }
                }});
    return found;
}

RowWriter::UniqueLock RowWriter::lockOnlyRow(PooledConnection& lock, const std::vector<int>& columns,
                                     const QVector<QVariant>& values, QVector<QVariant>& locked, bool seePictures)
{
    const QString& sql = statement(shapeOf('G', columns, values) + (seePictures ? "#" : ""), [&] {
        return oneRowPlan + QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE NOWAIT")
            .arg(lockSelect(seePictures), quoted(m_tableName), onlyRowText(columns, values));
    });
    QVariantList binds;
    bindWhere(binds, columns, values);
    bindWhere(binds, columns, values);
    try {
        std::optional<QVector<QVariant>> row = readLocked(lock, sql, binds, seePictures);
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

std::optional<QVector<QVariant>> RowWriter::lockByValues(PooledConnection& lock, const QVector<QVariant>& values,
                                                         bool seePictures)
{
    // SKIP LOCKED, not NOWAIT: NOWAIT refuses as soon as the index scan meets any locked row,
    // also a neighbour that shares the key (another run of a work table) but is not ours.
    const std::vector<int>& columns = valueColumns();
    const QByteArray shape = shapeOf('L', columns, values);
    const QString& locking = statement(shape + (seePictures ? "#" : ""), [&] {
        return oneRowPlan + QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE SKIP LOCKED")
            .arg(lockSelect(seePictures), quoted(m_tableName), whereText(columns, values));
    });
    QVariantList binds;
    bindWhere(binds, columns, values);
    if (std::optional<QVector<QVariant>> row = readLocked(lock, locking, binds, seePictures)) {
        // It holds the pictures it was found by.
        for (int c : m_pictureColumns)
            if (!pictureUnknown(values[c]))
                (*row)[c] = values[c];
        return row;
    }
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

std::optional<QVector<QVariant>> RowWriter::lockFirstByKey(PooledConnection& lock, const std::vector<int>& columns,
                                                       const QVector<QVariant>& values, bool seePictures)
{
    // The first row the key finds, read plainly, then locked by all it holds: a locking read on
    // the key alone with SKIP LOCKED would pass over a row another user holds and take the next
    // row that shares its key.
    QVariantList binds;
    bindWhere(binds, columns, values);
    const QByteArray shape = shapeOf('F', columns, values);
    const QString& locking = statement(shape + (seePictures ? "#" : ""), [&] {
        return oneRowPlan + QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1 FOR UPDATE NOWAIT")
            .arg(lockSelect(seePictures), quoted(m_tableName), whereText(columns, values));
    });
    // Mostly nobody holds a row of the key: then one locking read takes the first row. NOWAIT
    // never passes over a held row; it refuses as soon as the scan meets one, and only then
    // is the row told apart as below.
    try {
        return readLocked(lock, locking, binds, seePictures);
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
    std::optional<QVector<QVariant>> locked = lockByValues(lock, *first, seePictures);
    if (!locked) // changed since the plain read: as held, the retry reads it again
        throw heldElsewhere(plain);
    return locked;
}

QVector<QVariant> RowWriter::lock(PooledConnection& lock, const RowIdentity& target, std::vector<int>& identityColumns,
                                  bool seePictures)
{
    identityColumns.clear();
    const QVector<QVariant>& values = target.values;
    std::optional<QVector<QVariant>> locked;
    if (!target.byKeyAlone) {
        locked = lockByValues(lock, values, seePictures);
    } else {
        // Its key named it alone when it was read: one locking read takes it as it is now,
        // changed or not since, while the key names one row; the writes name it by the key.
        QVector<QVariant> only;
        switch (lockOnlyRow(lock, m_keyColumns, values, only, seePictures)) {
        case UniqueLock::Locked:
            locked = std::move(only);
            identityColumns = m_keyColumns;
            break;
        case UniqueLock::NotUnique:
            // No row holds the key now, or several do: only every value names it.
            locked = lockByValues(lock, values, seePictures);
            if (locked)
                noteRepeats(m_keyColumns, values);
            break;
        case UniqueLock::Refused: {
            // A row of the key is held elsewhere, or a neighbour of it in the index.
            locked = lockByValues(lock, values, seePictures);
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
                locked = lockByValues(lock, now, seePictures);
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
    return std::move(*locked);
}

int RowWriter::write(PooledConnection& on, const QVector<QVariant>& values, const std::vector<int>& identityColumns,
                     bool remove, const std::vector<int>& sets, const QVariantList& setBinds)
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
    if (!identityColumns.empty()) {
        // By the columns that told the row alone at the lock, while they still do. The guard's
        // count reads with shared locks: it waits for no one, and a row of the key that another
        // transaction is storing right now refuses it (1205) as a second row would.
        const std::vector<int>& columns = identityColumns;
        const QString& sql = statement(shapeOf(remove ? 'E' : 'V', columns, values, sets), [&] {
            return QStringLiteral("SET STATEMENT innodb_lock_wait_timeout = 0, optimizer_switch = 'rowid_filter=off,index_merge=off' FOR ")
                + head()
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
        return oneRowPlan + head() + QStringLiteral(" WHERE %1 LIMIT 1").arg(whereText(columns, values));
    });
    QVariantList binds = setBinds;
    bindWhere(binds, columns, values);
    return int(on.write(sql, binds, step));
}

} // namespace vem::db
