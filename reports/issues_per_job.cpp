// Issues per job number.
#include "reports/issues_per_job.h"

#include "data/module/warehouse_lookup.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/filter.h"
#include "platform/db/float_sql.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"

#include <QSqlQuery>

namespace vem::reports {

namespace {

//! `column` of `table` (a CHAR column) without the characters up to the blank at both ends,
//! as trimmedOfControls trims. Most texts have none there: the test of their first and last
//! characters (ASCII() gives the latin2 code) spares the regular expression; NULL stays NULL.
//! The expression's result is cast back to the column's type: as the LONGTEXT the regular
//! expression gives, the grouping of the rows would sort blobs.
QString trimmedSql(const vem::db::Table& table, const QString& name)
{
    const auto index = table.columnIndex(name);
    if (!index || table.columns()[*index].width <= 0)
        throw vem::db::UsageError(QStringLiteral("%1: %2 is no CHAR column").arg(table.tableName(), name));
    const QString column = u'`' + name + u'`';
    const int length = table.columns()[*index].width;
    return QStringLiteral("IF(ASCII(%1) > 32 AND ASCII(RIGHT(%1, 1)) > 32, %1, "
                          "CAST(REGEXP_REPLACE(%1, '^[\\\\x00-\\\\x20]+|[\\\\x00-\\\\x20]+$', '') AS CHAR(%2) CHARACTER SET latin2))")
        .arg(column)
        .arg(length);
}

} // namespace

int CollectIssuesPerJob(vem::data::WorkTableRun& run, const vem::db::Table& movements, const QString& first, const QString& last)
{
    // The period through the filter language, so that it selects the rows a filter on the table
    // object would (texts in binary; a NULL date never inside).
    const vem::db::FilterSql period =
        vem::db::Filter::parse(vem::data::dateRangeFilter(first, last), movements.columns()).toSql();
    // The counted rows, each with its pair and its quantity as read.
    const QString counted =
        QStringLiteral("SELECT `MEGN`, `EC`, `TTSZ`, %1 COLLATE latin2_bin AS jobKey, COALESCE(%2, '') COLLATE latin2_bin AS nameKey, "
                       "%3 AS quantity FROM `%4` "
                       "WHERE `KIVET` > 0 AND `KIVBIZ` COLLATE latin2_bin <> '' AND `EC` COLLATE latin2_bin <> '' "
                       "AND COALESCE(`STORNO`, 0) = 0 AND COALESCE(`STORNOT`, 0) = 0 AND (%5)")
            .arg(trimmedSql(movements, QStringLiteral("EC")), trimmedSql(movements, QStringLiteral("MEGN")),
                 vem::db::floatValueSql(QStringLiteral("`KIVET`")), movements.tableName(), period.where);
    // Each pair's rows in item order: texts of its first row, the count and the running sum of
    // its last (added one by one in that order, as a loop over the rows adds them).
    const QString pairs =
        QStringLiteral("SELECT FIRST_VALUE(`MEGN`) OVER w AS `MEGN`, FIRST_VALUE(`EC`) OVER w AS `EC`, "
                       "COUNT(*) OVER w AS rowsCounted, SUM(quantity) OVER w AS total, LEAD(1) OVER w AS more, jobKey, nameKey "
                       "FROM (%1) c WINDOW w AS (PARTITION BY jobKey, nameKey ORDER BY `TTSZ` ROWS UNBOUNDED PRECEDING)")
            .arg(counted);
    const QString tail =
        QStringLiteral("g.`MEGN`, (SELECT p.`ME` FROM `Termek` p WHERE p.`MEGN` = g.`MEGN` COLLATE latin2_bin LIMIT 1), g.`EC`, "
                       "g.rowsCounted, g.total, CONCAT(g.jobKey, g.nameKey) FROM (%1) g WHERE g.more IS NULL")
            .arg(pairs);
    return run.insertSelected(QStringLiteral("`MEGN`, `ME`, `EC`, `KIVSZAM`, `KIVOSSZ`, `ECMEGN`"), tail, period.binds, QString());
}

bool HasMovementRows(const vem::db::Table& movements)
{
    QSqlQuery q = movements.connection().exec(QStringLiteral("SELECT 1 FROM `%1` LIMIT 1").arg(movements.tableName()), {},
                                              QStringLiteral("movement rows"));
    return q.next();
}

} // namespace vem::reports
