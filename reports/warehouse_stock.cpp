// The stock of one warehouse over a date range, written by one statement.
#include "reports/warehouse_stock.h"

#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

#include <algorithm>

namespace vem::reports {

namespace {

//! `column` (DAT) within `range` as the table objects' filter compares texts; a period's start in
//! binary only (see dateUpToSql).
SqlPart dateRangeSql(const QString& column, const StockRange& range)
{
    SqlPart part = dateUpToSql(column, range.end);
    if (!range.atDate()) {
        part.sql += QStringLiteral(" AND %1 COLLATE latin2_bin >= CONVERT(? USING latin2) COLLATE latin2_bin").arg(column);
        part.binds << range.start;
    }
    return part;
}

} // namespace

StockRange StockRange::period(const QString& start, const QString& end)
{
    // An empty start is still a period: only a null one means "up to the date".
    return StockRange{start.isNull() ? QStringLiteral("") : start, end};
}

StockRange StockRange::upTo(const QString& date)
{
    return StockRange{QString(), date};
}

bool CheckDateFormat(const QString& text, const QString& message)
{
    for (int i = 0; i < 10; ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        if (c != u'.' && (c < u'0' || c > u'9')) {
            vem::ui::ShowErrorBox(message);
            return false;
        }
    }
    return true;
}

SqlPart warehouseStockSql(QChar slot, const StockRange& range)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    if (!tables)
        throw vem::db::UsageError(QStringLiteral("warehouseStockSql: no slot %1").arg(slot));
    const SqlPart inRange = dateRangeSql(QStringLiteral("m.`DAT`"), range);
    const auto positive = [](const QString& column) {
        return QStringLiteral("SUM(IF(m.`%1` > 0, %2, 0)) OVER w").arg(column, vem::db::floatValueSql(QStringLiteral("m.`%1`").arg(column)));
    };
    // The rows the filter "((MEGN = …) and (DAT <= …)[ and (DAT >= …)])" lets through for each
    // name, taken in binary (the column's collation would join "Csavar" and "csavar", and
    // groups several times slower), in item order as the table object walks them (a NULL item
    // number first): the opening stock from the first row (NULL read as 0), the receipts and
    // issues running sums in that order, which the last row holds. Summed in any other order
    // the doubles could differ in their last bits, and a receipt reversed would leave a
    // closing stock of 4e-16 where the walk leaves 0.
    SqlPart part;
    part.sql = QStringLiteral("SELECT x.`MEGN`, %1 AS `KESZLA`, x.`KESZLB`, x.`KESZLC` FROM (SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`,"
                              " FIRST_VALUE(CAST(COALESCE(m.`KESZLE`, 0) AS FLOAT)) OVER w AS `e`, %2 AS `KESZLB`, %3 AS `KESZLC`,"
                              " COUNT(*) OVER w AS `r`, COUNT(*) OVER (PARTITION BY m.`MEGN` COLLATE latin2_bin) AS `n`"
                              " FROM `%4` m WHERE %5 AND m.`MEGN` IS NOT NULL"
                              " WINDOW w AS (PARTITION BY m.`MEGN` COLLATE latin2_bin ORDER BY m.`TTSZ` ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) x"
                              " WHERE x.`r` = x.`n`")
                   .arg(vem::db::floatValueSql(QStringLiteral("x.`e`")), positive(QStringLiteral("BEVET")), positive(QStringLiteral("KIVET")),
                        tables->movementTable, inRange.sql);
    part.binds = inRange.binds;
    return part;
}

int CollectWarehouseStock(vem::data::WorkTableRun& run, const vem::db::Table& products, QChar slot, const StockRange& range,
                          const std::optional<StockValuation>& valuation)
{
    QStringList productColumns{QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"), QStringLiteral("ME"), QStringLiteral("GYART"),
                               QStringLiteral("AKTK")};
    QStringList orderColumns;
    for (const QString& f : products.indexFieldNames().split(u';', Qt::SkipEmptyParts)) {
        const QString name = f.trimmed();
        const auto& known = products.columns();
        if (std::none_of(known.begin(), known.end(), [&](const vem::db::Column& c) { return c.name == name; }))
            throw vem::db::UsageError(QStringLiteral("CollectWarehouseStock: no column %1").arg(name));
        orderColumns << name;
        if (!productColumns.contains(name))
            productColumns << name;
    }
    const SqlPart inView = productsInViewSql(products, productColumns);
    QVariantList binds = inView.binds;

    QStringList columns{QStringLiteral("`MEGN`"), QStringLiteral("`CIKKSZ`"), QStringLiteral("`ME`"), QStringLiteral("`GYART`"),
                        QStringLiteral("`AKTK`")};
    QStringList inner{QStringLiteral("COALESCE(p.`MEGN`, '') AS `c0`"), QStringLiteral("COALESCE(p.`CIKKSZ`, '') AS `c1`"),
                      QStringLiteral("COALESCE(p.`ME`, '') AS `c2`"), QStringLiteral("COALESCE(p.`GYART`, '') AS `c3`"),
                      QStringLiteral("COALESCE(p.`AKTK`, 0) AS `c4`")};
    QStringList values{QStringLiteral("q.`c0`"), QStringLiteral("q.`c1`"), QStringLiteral("q.`c2`"), QStringLiteral("q.`c3`"),
                       QStringLiteral("q.`c4`")};
    QString joins;
    if (vem::data::warehouseSlotTables(slot)) {
        const SqlPart stock = warehouseStockSql(slot, range);
        joins += QStringLiteral(" LEFT JOIN (%1) s ON s.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(stock.sql);
        binds += stock.binds;
        // The closing stock in double, from the figures as stored; each is stored once as FLOAT.
        const QString closing = QStringLiteral("(s.`KESZLA` + s.`KESZLB`) - s.`KESZLC`");
        columns << QStringLiteral("`KESZLA`") << QStringLiteral("`KESZLB`") << QStringLiteral("`KESZLC`") << QStringLiteral("`KESZLD`");
        inner << QStringLiteral("s.`KESZLA` AS `a`") << QStringLiteral("s.`KESZLB` AS `b`") << QStringLiteral("s.`KESZLC` AS `c`")
              << QStringLiteral("%1 AS `d`").arg(closing);
        values << QStringLiteral("q.`a`") << QStringLiteral("q.`b`") << QStringLiteral("q.`c`") << QStringLiteral("q.`d`");
        if (valuation) {
            const bool filtered = products.filtered() && !products.filter().trimmed().isEmpty();
            const SqlPart names = filtered ? productsInViewSql(products, {QStringLiteral("MEGN")}) : SqlPart{};
            const SqlPart price = ReceiptPriceValuation(slot, valuation->period, valuation->mode, names);
            joins += QStringLiteral(" LEFT JOIN (%1) v ON v.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(price.sql);
            binds += price.binds;
            columns << QStringLiteral("`ARA`") << QStringLiteral("`KERTA`");
            // The value from the closing stock as the work row stores it (a FLOAT); rounded in
            // the outer select, so that the long expression is evaluated once per row.
            inner << QStringLiteral("v.`AR` AS `r`")
                  << QStringLiteral("%1 AS `x`").arg(unroundedStockValueSql(QStringLiteral("CAST(%1 AS FLOAT)").arg(closing), QStringLiteral("v.`AR`")));
            values << QStringLiteral("q.`r`") << vem::db::roundHalfEven2Sql(QStringLiteral("q.`x`"));
        }
    }
    QStringList order;
    for (const QString& c : orderColumns) {
        const QString name = QStringLiteral("o%1").arg(order.size());
        inner << QStringLiteral("p.`%1` AS `%2`").arg(c, name);
        order << QStringLiteral("q.`%1`").arg(name);
    }
    if (order.isEmpty()) {
        inner << QStringLiteral("p.`MEGN` AS `o0`");
        order << QStringLiteral("q.`o0`");
    }
    // The window function keeps the server from merging the inner select into the outer one.
    inner << QStringLiteral("ROW_NUMBER() OVER () AS `w`");
    const QString tail = QStringLiteral("%1 FROM (SELECT %2 FROM (%3) p%4) q")
                             .arg(values.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), inView.sql, joins);
    return run.insertSelected(columns.join(QStringLiteral(", ")), tail, binds, order.join(QStringLiteral(", ")));
}

void ShowCollectedStock(vem::data::WorkTableRun& run)
{
    run.narrow(QStringLiteral("((KESZLA <> 0) or (KESZLB <> 0) or (KESZLC <> 0) or (KESZLD <> 0))"));
}

} // namespace vem::reports
