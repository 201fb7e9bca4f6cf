// The rows of the label print in Vkod_tmp.
#include "barcodes/label_rows.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/db/table_lock.h"

#include <QSqlQuery>

namespace vem::barcodes {

int countLabelRows(vem::db::Table& workTable)
{
    QSqlQuery q = workTable.connection().exec(QStringLiteral("SELECT COUNT(*) FROM `Vkod_tmp` WHERE `SZUR` IS NULL"), {},
                                              QStringLiteral("Vkod_tmp"));
    return q.next() ? q.value(0).toInt() : 0;
}

vem::report::MemoryRows readLabelRows(vem::db::Table& workTable)
{
    vem::report::MemoryRows rows({QStringLiteral("MEGN"), QStringLiteral("VKOD")});
    QSqlQuery q = workTable.connection().exec(
        QStringLiteral("SELECT `MEGN`, `VKOD` FROM `Vkod_tmp` WHERE `SZUR` IS NULL ORDER BY `MEGN`"), {},
        QStringLiteral("Vkod_tmp"));
    while (q.next())
        rows.add({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

void removeLabelRows(vem::db::Table& workTable)
{
    vem::db::runUnderTableLock(workTable, QStringLiteral("DELETE FROM `Vkod_tmp` WHERE `SZUR` IS NULL"));
}

QString workRowsInsert(const QStringList& columns, int rows)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << u'`' + c + u'`';
    QString tuple = QStringLiteral("(?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        tuple += QStringLiteral(", ?");
    tuple += u')';
    QString sql = QStringLiteral("INSERT INTO `Vkod_tmp` (%1) VALUES ").arg(quoted.join(QStringLiteral(", ")));
    sql.reserve(sql.size() + rows * (tuple.size() + 2));
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += tuple;
    }
    return sql;
}

void withRetryQuestion(vem::db::Table& workTable, const std::function<void()>& write)
{
    for (;;) {
        try {
            write();
            return;
        } catch (const vem::db::DbError& error) {
            if (!workTable.onPostError || workTable.onPostError(workTable, error) != vem::db::ErrorAction::Retry)
                throw vem::db::SilentAbort();
        }
    }
}

} // namespace vem::barcodes
