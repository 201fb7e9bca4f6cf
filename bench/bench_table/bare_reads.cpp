// Bare Qt SQL reads.
#include "bench/bench_table/bare_reads.h"

#include "bench/common/server_options.h"

#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vem::bench {

namespace {
// Each reader stores its null count here; because it is volatile, the store cannot be dropped, so
// the value(i) and isNull calls that feed it are kept as well.
volatile qint64 valueSink = 0;
} // namespace

// Joins every non-Blob column, backquoted, with ", ", and reads a Float column as DOUBLE. For
// columns A (text), B (Float) and C (Blob) the result is "`A`, CAST(`B` AS DOUBLE)".
QString bareSelectList(const vem::data::TableDef& table)
{
    QStringList parts;
    for (const vem::db::Column& c : table.columns) {
        if (c.type == vem::db::ColumnType::Blob)
            continue;
        const QString name = u'`' + c.name + u'`';
        parts << (c.type == vem::db::ColumnType::Float ? QStringLiteral("CAST(%1 AS DOUBLE)").arg(name) : name);
    }
    return parts.join(QStringLiteral(", "));
}

// Reads on from where the query stands, so a caller that already took a row with next() gets only
// the rows after it. The column count is taken once, from the record.
int readRows(QSqlQuery& q)
{
    const int columns = q.record().count();
    int rows = 0;
    qint64 nulls = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            nulls += q.value(i).isNull() ? 1 : 0;
        ++rows;
    }
    valueSink = nulls; // the values are used, so none of the reading can be left out
    return rows;
}

// The first row is read here and its value looked up by name. An unknown name gives index -1,
// whose value is invalid, so first stays empty. The remaining rows go to readRows, which is why 1
// is added.
FirstOfRows readRowsKeepingFirst(QSqlQuery& q, const QString& column)
{
    FirstOfRows read;
    if (!q.next())
        return read;
    read.first = q.value(q.record().indexOf(column)).toString();
    read.rows = 1 + readRows(q);
    return read;
}

int readAllRows(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Only the first 100 characters of the statement go into the error text, beside the driver's
    // message.
    if (!q.exec(sql))
        throw BenchError(QStringLiteral("%1: %2").arg(sql.left(100), q.lastError().text()));
    return readRows(q);
}

namespace {
// keptColumn is an index into the select list, and -1 keeps nothing. A database error is rethrown
// as a BenchError carrying the server's text.
FirstOfRows binaryRows(QSqlDatabase db, const QString& sql, const QVariantList& binds, int keptColumn)
{
    FirstOfRows read;
    qint64 nulls = 0;
    try {
        vem::db::readBinaryRows(db, sql, binds, QStringLiteral("bare read"),
                                vem::db::BinaryRead{{}, [&](const vem::db::BinaryRow& row) {
                                                        // The row is fetched into its buffers whole; one value is
                                                        // looked at so that nothing of it can be left out.
                                                        nulls += row.isNull(0) ? 1 : 0;
                                                        // The post-increment yields 0 only on the first row,
                                                        // so first is set once, from that row.
                                                        if (read.rows++ == 0 && keptColumn >= 0)
                                                            read.first = row.text(keptColumn);
                                                    }});
    } catch (const vem::db::DbError& e) {
        throw BenchError(QStringLiteral("%1: %2").arg(sql.left(100), e.serverText()));
    }
    valueSink = nulls;
    return read;
}
} // namespace

int readBinary(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    return binaryRows(db, sql, binds, -1).rows;
}

int readStreamed(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    int rows = 0;
    qint64 nulls = 0;
    try {
        vem::db::BinaryRowStream stream(db, sql, binds, QStringLiteral("bare read"));
        // Reads on until read returns false; each row is counted in the callback, not kept.
        while (stream.read(100000, [&](const vem::db::BinaryRow& row) {
            nulls += row.isNull(0) ? 1 : 0;
            ++rows;
        })) {
        }
    } catch (const vem::db::DbError& e) {
        throw BenchError(QStringLiteral("%1: %2").arg(sql.left(100), e.serverText()));
    }
    valueSink = nulls;
    return rows;
}

FirstOfRows readBinaryKeepingFirst(QSqlDatabase db, const QString& sql, const QString& selectList, const QString& column,
                                   const QVariantList& binds)
{
    // The backquoted name is looked up among the ", "-separated items. In "`A`, CAST(`B` AS
    // DOUBLE)" column A is item 0, while B, written as a CAST, matches no item and throws.
    const int index = int(selectList.split(QStringLiteral(", ")).indexOf(u'`' + column + u'`'));
    if (index < 0)
        throw BenchError(QStringLiteral("%1 is not selected").arg(column));
    return binaryRows(db, sql, binds, index);
}

void execPrepared(QSqlQuery& q, const char* what)
{
    if (!q.exec())
        throw BenchError(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), q.lastError().text()));
}

// Values are bound in the order given, to the statement's positional placeholders. The query comes
// back executed and standing before its first row.
QSqlQuery bareExec(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw BenchError(QStringLiteral("%1: %2").arg(sql.left(100), q.lastError().text()));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    execPrepared(q, "bare read");
    return q;
}

} // namespace vem::bench
