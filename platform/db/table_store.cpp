// Table object: a post's or delete's store whose answer was lost, found out before anything is
// sent again. The rule itself is UnansweredStore's (unanswered_store.h); here, what tells a row's
// store: the rows holding its values, counted before it is sent.
#include "platform/db/table.h"

#include "platform/db/server_hold.h"

#include <QSqlQuery>
#include <algorithm>

namespace vem::db {

namespace {

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

} // namespace

QVector<QVariant> Table::valuesAsWritten(const std::vector<int>& written, bool inserting) const
{
    QVector<QVariant> values = inserting ? QVector<QVariant>(m_columns.size()) : m_locked.values;
    for (int c : written)
        values[c] = m_columns[c].type == ColumnType::Blob ? QVariant(pictureIdentity(m_buffer[c].toByteArray())) : m_buffer[c];
    return values;
}

std::vector<int> Table::tellingColumns(const std::vector<int>& written) const
{
    // A key that names one thing names the row by itself (through its index), with what the
    // store changes in it; where keys repeat, only every value tells the row from another of its
    // key that another workstation may change or delete meanwhile.
    if (m_writer.keyKind() != KeyKind::NamesOneThing || m_writer.keyColumns().empty())
        return m_writer.valueColumns();
    std::vector<int> columns = m_writer.keyColumns();
    columns.insert(columns.end(), written.begin(), written.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

QVector<QVariant> Table::keyAndWritten(const QVector<QVariant>& values, const std::vector<int>& written) const
{
    // What a later learning of the row (its pictures) leaves as it was: a try of the same post
    // again is told by the row's key and what it writes.
    QVector<QVariant> shape(values.size());
    for (int c : m_writer.keyColumns())
        shape[c] = values[c];
    for (int c : written)
        shape[c] = values[c];
    return shape;
}

qint64 Table::countAlike(PooledConnection* on, const std::vector<int>& columns, const QVector<QVariant>& values) const
{
    const QString& sql = m_writer.statement(m_writer.shapeOf('C', columns, values), [&] {
        const QString where = m_writer.whereText(columns, values);
        return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoted(m_tableName), where.isEmpty() ? QStringLiteral("TRUE") : where);
    });
    QVariantList binds;
    m_writer.bindWhere(binds, columns, values);
    QSqlQuery q = on ? on->exec(sql, binds, QStringLiteral("post")) : m_connection.exec(sql, binds, QStringLiteral("post"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void Table::expectStore(PooledConnection* on, std::vector<int> columns, QVector<QVariant> counted, StoreShape shape, qint64 change)
{
    // The rows alike before; should the answer be lost, counted again once the store's session
    // has ended: more (fewer, for a delete) by the store's change, and the server kept it.
    const qint64 before = countAlike(on, columns, counted);
    m_unanswered.expect([this, columns = std::move(columns), counted = std::move(counted)](PooledConnection& c) {
        return countAlike(&c, columns, counted);
    }, before, change);
    m_unansweredShape = std::move(shape);
}

Table::EarlierStore Table::settleEarlierStore(const StoreShape& shape, const QString& step)
{
    if (!m_unanswered.isUnanswered())
        return EarlierStore::None;
    const bool same = shape == m_unansweredShape;
    switch (m_unanswered.settle(m_connection, step)) {
    case UnansweredStore::Outcome::Kept: return same ? EarlierStore::KeptThis : EarlierStore::KeptOther;
    case UnansweredStore::Outcome::NotKept: return EarlierStore::NotKept;
    case UnansweredStore::Outcome::Unknown: break;
    }
    return EarlierStore::Unknown;
}

void Table::finishKeptPost(bool inserting)
{
    // The lock went with the session that stored the row: nothing is held any more.
    releaseLock();
    QVector<QVariant> values = std::exchange(m_buffer, {});
    QBitArray modified = std::exchange(m_modified, {});
    m_editRow = -1;
    finishPost(values, modified, inserting, true);
}

void Table::tellInDoubt(const ErrorHook& hook, const QString& step)
{
    tellOnly(hook, DbError::raisedHere(errors::storeInDoubt, QStringLiteral("whether the store was kept cannot be told now"), QString(), step));
}

} // namespace vem::db
