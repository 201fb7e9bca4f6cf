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

const QString binaryDateBound = QStringLiteral("CONVERT(? USING latin2) COLLATE latin2_bin");

bool isDateOfDigitsAndPoints(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

//! `column` (DAT) within `range` as the table objects' filter compares texts: in binary, trailing
//! blanks ignored, NULL failing. An end of digits and points is also tested in the column's own
//! collation, which the DAT index can serve: there every byte below a digit or a point in binary
//! sorts below it too, so the test keeps every row the binary one keeps. Not so for ">=" (DEL and
//! several C1 bytes sort below the digits there), so a start is tested in binary only.
SqlPart dateRangeSql(const QString& column, const StockRange& range)
{
    SqlPart part;
    QStringList tests;
    if (isDateOfDigitsAndPoints(range.end)) {
        tests << QStringLiteral("%1 <= CONVERT(? USING latin2) COLLATE latin2_hungarian_ci").arg(column);
        part.binds << range.end;
    }
    tests << QStringLiteral("%1 COLLATE latin2_bin <= %2").arg(column, binaryDateBound);
    part.binds << range.end;
    if (!range.atDate()) {
        tests << QStringLiteral("%1 COLLATE latin2_bin >= %2").arg(column, binaryDateBound);
        part.binds << range.start;
    }
    part.sql = tests.join(QStringLiteral(" AND "));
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
    const SqlPart lookupInRange = dateRangeSql(QStringLiteral("k.`DAT`"), range);
    const auto positive = [](const QString& column) {
        return QStringLiteral("COALESCE(SUM(IF(m.`%1` > 0, %2, 0)), 0)").arg(column, vem::db::floatValueSql(QStringLiteral("m.`%1`").arg(column)));
    };
    // The rows the filter "((MEGN = …) and (DAT <= …)[ and (DAT >= …)])" lets through for each
    // name, grouped in binary (the column's collation would join "Csavar" and "csavar", and
    // groups several times slower). The opening stock is the row with the lowest item number,
    // found again through MEGNTET; the table object orders a NULL item number first.
    SqlPart part;
    part.sql = QStringLiteral(
                   "SELECT g.`MEGN`, COALESCE((SELECT %1 FROM `%2` k WHERE k.`MEGN` = g.`MEGN` COLLATE latin2_hungarian_ci"
                   " AND k.`MEGN` COLLATE latin2_bin = g.`MEGN` AND k.`TTSZ` <=> g.`t` AND %3 LIMIT 1), 0) AS `KESZLA`,"
                   " g.`KESZLB`, g.`KESZLC`"
                   " FROM (SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`, IF(COUNT(m.`TTSZ`) < COUNT(*), NULL, MIN(m.`TTSZ`)) AS `t`,"
                   " %4 AS `KESZLB`, %5 AS `KESZLC` FROM `%2` m WHERE %6 AND m.`MEGN` IS NOT NULL GROUP BY m.`MEGN` COLLATE latin2_bin) g")
                   .arg(vem::db::floatValueSql(QStringLiteral("k.`KESZLE`")), tables->movementTable, lookupInRange.sql,
                        positive(QStringLiteral("BEVET")), positive(QStringLiteral("KIVET")), inRange.sql);
    part.binds = lookupInRange.binds + inRange.binds;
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
