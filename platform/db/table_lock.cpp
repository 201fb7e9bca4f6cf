// Table emptying and work-table keys.
#include "platform/db/table_lock.h"

#include "platform/db/table.h"

#include <QRandomGenerator>

namespace vem::db {

namespace {
// Exclusive upper bound for every work-table key. The generator draws below it, and the overload
// that takes a candidate function refuses any key outside 0 up to this bound.
constexpr qint64 workTableKeyLimit = 1310065408;

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}
} // namespace

void emptyTableUnderLock(Table& table)
{
    runUnderTableLock(table, QStringLiteral("TRUNCATE TABLE %1").arg(quoted(table.tableName())));
}

void runUnderTableLock(Table& table, const QString& statement)
{
    // The table object is closed first, so its own edit is cancelled and its rows are not held.
    // wasOpen decides whether it is opened again, both after success and after any failure.
    const bool wasOpen = table.isOpen();
    table.close();
    try {
        PooledConnection c = table.connection().acquire();
        const QString name = quoted(table.tableName());
        // Both a failure to get the lock (another workstation holds the table) and a failure to
        // get the connection reach the outer catch, which reopens the table and rethrows.
        c.exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(name), {}, QStringLiteral("lock"));
        try {
            c.exec(statement, {}, QStringLiteral("empty"));
        } catch (...) {
            // The statement failed, so the table is unlocked before the error goes on. A failing
            // unlock is swallowed so that the statement's own error is the one rethrown.
            try {
                c.exec(QStringLiteral("UNLOCK TABLES"), {}, QStringLiteral("unlock"));
            } catch (const DbError&) {
                // The connection is gone, and the server released its locks with it.
            }
            throw;
        }
        c.exec(QStringLiteral("UNLOCK TABLES"), {}, QStringLiteral("unlock"));
    } catch (...) {
        if (wasOpen)
            table.open();
        throw;
    }
    if (wasOpen)
        table.open();
}

qint64 newWorkTableKey(Table& table, const QString& column)
{
    // Static, so it is seeded once and shared by every later call.
    static QRandomGenerator generator = QRandomGenerator::securelySeeded();
    return newWorkTableKey(table, column, [] { return qint64(generator.bounded(quint64(workTableKeyLimit))); });
}

qint64 newWorkTableKey(Table& table, const QString& column, const std::function<qint64()>& candidate)
{
    const auto index = table.columnIndex(column);
    if (!index)
        throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(table.tableName(), column));
    // A text column is compared with the key as decimal text (42 is bound as "42"), any other
    // column with the number itself.
    const bool text = table.columns()[*index].isText();
    // Candidates are drawn until one is free; no limit is put on the number of tries.
    for (;;) {
        const qint64 key = candidate();
        // A candidate out of range throws at once rather than being skipped.
        if (key < 0 || key >= workTableKeyLimit)
            throw UsageError(QStringLiteral("%1: work-table key %2 out of range").arg(table.tableName()).arg(key));
        const QVariant bound = text ? QVariant(QString::number(key)) : QVariant(key);
        const bool taken = table.connection().withIndexesOf(table.tableName(), [&] {
            // Through the key's index where the table has one: one look-up, whatever other runs hold.
            const QString keyIndex = table.keyIndexOf(column);
            const QString source = keyIndex.isEmpty()
                                       ? quoted(table.tableName())
                                       : QStringLiteral("%1 FORCE INDEX (%2)").arg(quoted(table.tableName()), quoted(keyIndex));
            QSqlQuery q = table.connection().exec(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(source, quoted(table.columns()[*index].name)),
                {bound}, QStringLiteral("key"));
            // A row found means the key is taken, so the loop draws again.
            return q.next();
        });
        if (!taken)
            return key;
    }
}

} // namespace vem::db
