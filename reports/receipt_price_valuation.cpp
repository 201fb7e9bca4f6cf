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
        // The receipt booked last: the highest item number, whatever its date. Its price is
        // picked within the grouping (a window over every receipt would keep all of them for
        // the join, several times the work); the DOUBLE's text is its shortest exact form, so
        // the FLOAT comes back unchanged.
        part.sql = QStringLiteral("SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`, CAST(CAST(GROUP_CONCAT(CAST(m.`EGYSAR` AS DOUBLE)"
                                  " ORDER BY m.`TTSZ` DESC LIMIT 1) AS DOUBLE) AS FLOAT) AS `AR`"
                                  " FROM `%1` m WHERE %2 GROUP BY m.`MEGN` COLLATE latin2_bin")
                       .arg(tables->movementTable, where);
    }
    return part;
}

QString unroundedStockValueSql(const QString& quantity, const QString& price)
{
    return QStringLiteral("COALESCE(%1, 0) * %2").arg(vem::db::floatValueSql(quantity), vem::db::floatValueSql(price));
}

QString stockValueSql(const QString& quantity, const QString& price)
{
    return vem::db::roundHalfEven2Sql(unroundedStockValueSql(quantity, price));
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
