// The receipt-price valuation as server statement parts.
#include "reports/receipt_price_valuation.h"

#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/filter.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"

namespace vem::reports {

namespace {

// A text literal compared as the filter compares texts: in binary, trailing blanks ignored.
const QString binaryText = QStringLiteral("CONVERT(? USING latin2) COLLATE latin2_bin");

} // namespace

QString walkPickSql(const QString& column, const QString& condition, bool last)
{
    // GROUP_CONCAT's ORDER BY takes a NULL as 0, where the walk (and ORDER BY) puts it first: a
    // NULL is ordered as -1e308, below every float. The columns after the picked one cannot
    // change the value picked. Four bytes are never cut by group_concat_max_len.
    QStringList order;
    for (const QString& c : movementWalkOrder.split(u';')) {
        order << QStringLiteral("IFNULL(m.`%1`, -1e308)%2").arg(c, last ? QStringLiteral(" DESC") : QString());
        if (c == column)
            break;
    }
    const QString bytes = vem::db::floatBytesSql(QStringLiteral("IFNULL(m.`%1`, 0)").arg(column));
    return QStringLiteral("GROUP_CONCAT(%1 ORDER BY %2 LIMIT 1)")
        .arg(condition.isEmpty() ? bytes : QStringLiteral("IF(%1, %2, NULL)").arg(condition, bytes), order.join(QStringLiteral(", ")));
}

SqlPart ReceiptPriceValuation(QChar slot, const PricePeriod& period, PriceMode mode, const SqlPart& productNames)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    if (!tables)
        throw vem::db::UsageError(QStringLiteral("ReceiptPriceValuation: no slot %1").arg(slot));
    SqlPart part;
    // The rows the filter "((MEGN = …) and (DAT <= end) and (DAT >= start) and (BEVET > 0) and
    // (EGYSAR > 0))" lets through for each name; a NULL in any of them fails it.
    QString where = QStringLiteral("m.`DAT` COLLATE latin2_bin <= %1 AND m.`DAT` COLLATE latin2_bin >= %1"
                                   " AND m.`BEVET` > 0 AND m.`EGYSAR` > 0 AND m.`MEGN` IS NOT NULL")
                        .arg(binaryText);
    part.binds << period.end << period.start;
    if (!productNames.sql.isEmpty()) {
        where += QStringLiteral(" AND m.`MEGN` COLLATE latin2_bin IN (SELECT COALESCE(n.`MEGN`, '') COLLATE latin2_bin FROM (%1) n)")
                     .arg(productNames.sql);
        part.binds += productNames.binds;
    }
    if (mode == PriceMode::AverageReceipt) {
        // The mean of the unit prices as read (not weighted by quantity), stored in single precision.
        part.sql = QStringLiteral("SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`, CAST(AVG(%1) AS FLOAT) AS `AR`"
                                  " FROM `%2` m WHERE %3 GROUP BY m.`MEGN` COLLATE latin2_bin")
                       .arg(vem::db::floatValueSql(QStringLiteral("m.`EGYSAR`")), tables->movementTable, where);
    } else {
        // The receipt booked last: the last in the walk's order, whatever its date. Its price is
        // picked within the grouping (a window over every receipt would keep all of them for the
        // join, several times the work) and read back outside it, where the window keeps the
        // reading from being repeated for each use of the price.
        part.sql = QStringLiteral("SELECT g.`MEGN`, %1 AS `AR`, ROW_NUMBER() OVER () AS `w` FROM (SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`,"
                                  " %2 AS `AR` FROM `%3` m WHERE %4 GROUP BY m.`MEGN` COLLATE latin2_bin) g")
                       .arg(vem::db::floatFromBytesSql(QStringLiteral("g.`AR`")), walkPickSql(QStringLiteral("EGYSAR"), QString(), true),
                            tables->movementTable, where);
    }
    return part;
}

QString unroundedStockValueSql(const QString& quantity, const QString& price)
{
    return QStringLiteral("COALESCE(%1, 0) * %2").arg(vem::db::floatValueSql(quantity), vem::db::floatValueSql(price));
}

QString storedStockValueSql(const QString& unrounded)
{
    // A value a FLOAT cannot hold would fail the whole statement: it is left empty instead (and
    // the lists name its product). From 1e30 on the rounding leaves a value as it is.
    return QStringLiteral("IF(%1, %2, NULL)").arg(vem::db::floatHoldsSql(unrounded), vem::db::roundHalfEven2Sql(unrounded));
}

QString stockValueSql(const QString& quantity, const QString& price)
{
    return storedStockValueSql(unroundedStockValueSql(quantity, price));
}

SqlPart productsInViewSql(const vem::db::Table& products, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QStringLiteral("`%1`").arg(c);
    SqlPart part{QStringLiteral("SELECT %1 FROM `%2`").arg(quoted.join(QStringLiteral(", ")), products.tableName()), {}};
    if (products.filtered() && !products.filter().trimmed().isEmpty()) {
        const vem::db::FilterSql where = vem::db::Filter::parse(products.filter(), products.columns()).toSql();
        if (!where.where.isEmpty()) {
            part.sql += QStringLiteral(" WHERE ") + where.where;
            part.binds = where.binds;
        }
    }
    return part;
}

QString productOrderSql(const vem::db::Table& products, const QString& alias)
{
    QStringList order;
    for (const QString& f : products.indexFieldNames().split(u';', Qt::SkipEmptyParts))
        order << QStringLiteral("%1.`%2`").arg(alias, f.trimmed());
    if (order.isEmpty())
        order << QStringLiteral("%1.`MEGN`").arg(alias);
    return order.join(QStringLiteral(", "));
}

} // namespace vem::reports
