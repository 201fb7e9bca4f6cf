// The stock of one warehouse over a date range, written by one statement.
#include "reports/warehouse_stock.h"

#include "reports/product_work_rows.h"

#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

#include <algorithm>

namespace vem::reports {

namespace {

bool isDigitsAndPoints(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

//! `column` (DAT) within `range` as the table objects' filter compares texts: in binary, trailing
//! blanks ignored, NULL failing. An end of digits and points is also tested in the column's own
//! collation, which the DAT index can serve when the rows up to it are few: there every byte
//! below a digit or a point in binary sorts below it too, so the test keeps every row the binary
//! one keeps. Not so for ">=" (DEL and several C1 bytes sort below the digits there), so a start
//! is tested in binary only.
SqlPart dateRangeSql(const QString& column, const StockRange& range)
{
    SqlPart part;
    if (isDigitsAndPoints(range.end)) {
        part.sql = QStringLiteral("%1 <= CONVERT(? USING latin2) COLLATE latin2_hungarian_ci AND ").arg(column);
        part.binds << range.end;
    }
    part.sql += QStringLiteral("%1 COLLATE latin2_bin <= CONVERT(? USING latin2) COLLATE latin2_bin").arg(column);
    part.binds << range.end;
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

bool CheckDateFormat(const QString& text, const QString& message, QWidget* field)
{
    for (int i = 0; i < 10; ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        if (c != u'.' && (c < u'0' || c > u'9')) {
            if (field)
                vem::ui::ShowErrorBox(message, field);
            else
                vem::ui::ShowErrorBox(message);
            return false;
        }
    }
    return true;
}

SqlPart warehouseStockSql(QChar slot, const StockRange& range, const std::optional<StockValuation>& valuation)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    if (!tables)
        throw vem::db::UsageError(QStringLiteral("warehouseStockSql: no slot %1").arg(slot));
    SqlPart part;
    const SqlPart inRange = dateRangeSql(QStringLiteral("m.`DAT`"), range);
    QString receipt = QStringLiteral("0");
    // Rows after every date asked for cost their reading alone: an end of digits and points
    // bounds them in the column's collation too, which the DAT index can serve.
    QString upTo = range.end;
    if (valuation) {
        // The receipts that price a name, as ReceiptPriceValuation takes them; read in the same
        // pass as the stock, so that the table is read once.
        const SqlPart priceDays = dateRangeSql(QStringLiteral("m.`DAT`"), StockRange::period(valuation->period.start, valuation->period.end));
        receipt = QStringLiteral("(%1 AND m.`BEVET` > 0 AND m.`EGYSAR` > 0)").arg(priceDays.sql);
        part.binds = inRange.binds + priceDays.binds;
        upTo = std::max(range.end, valuation->period.end);
        if (!isDigitsAndPoints(range.end) || !isDigitsAndPoints(valuation->period.end))
            upTo.clear();
    } else {
        part.binds = inRange.binds;
    }
    QString bound;
    if (isDigitsAndPoints(upTo)) {
        bound = QStringLiteral(" AND m.`DAT` <= CONVERT(? USING latin2) COLLATE latin2_hungarian_ci");
        part.binds << upTo;
    }
    // The running sum of a quantity above 0 (of the rows in the range, when others are read too).
    const auto positive = [](const QString& alias, const QString& column, bool inRangeOnly) {
        return QStringLiteral("SUM(IF(%1%2.`%3` > 0, %4, 0)) OVER w")
            .arg(inRangeOnly ? alias + QStringLiteral(".`i` AND ") : QString(), alias, column,
                 vem::db::floatDecimalSql(QStringLiteral("%1.`%2`").arg(alias, column)));
    };
    if (!valuation) {
        // Without prices only the rows in the range are read: the last row of each name holds the
        // running sums, so no grouping is needed.
        part.sql = QStringLiteral("SELECT x.`MEGN`, %1 AS `KESZLA`, x.`KESZLB`, x.`KESZLC`, NULL AS `AR` FROM (SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`,"
                                  " FIRST_VALUE(CAST(COALESCE(m.`KESZLE`, 0) AS FLOAT)) OVER w AS `e`, %2 AS `KESZLB`, %3 AS `KESZLC`,"
                                  " COUNT(*) OVER w AS `r`, COUNT(*) OVER (PARTITION BY m.`MEGN` COLLATE latin2_bin) AS `n`"
                                  " FROM `%4` m WHERE %5 AND m.`MEGN` IS NOT NULL WINDOW w AS (PARTITION BY m.`MEGN` COLLATE latin2_bin"
                                  " ORDER BY m.`TTSZ` ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) x WHERE x.`r` = x.`n`")
                       .arg(vem::db::floatDecimalSql(QStringLiteral("x.`e`")), positive(QStringLiteral("m"), QStringLiteral("BEVET"), false),
                            positive(QStringLiteral("m"), QStringLiteral("KIVET"), false), tables->movementTable, inRange.sql);
        part.binds = inRange.binds;
        return part;
    }
    QString price = QStringLiteral("NULL");
    if (valuation && valuation->mode == PriceMode::LastReceipt)
        price = QStringLiteral("CAST(CAST(GROUP_CONCAT(IF(x.`p`, CAST(x.`EGYSAR` AS DOUBLE), NULL) ORDER BY x.`TTSZ` DESC LIMIT 1) AS DOUBLE) AS FLOAT)");
    else if (valuation)
        price = QStringLiteral("CAST(AVG(IF(x.`p`, %1, NULL)) AS FLOAT)").arg(vem::db::floatValueSql(QStringLiteral("x.`EGYSAR`")));
    // Each name's rows (in binary: the column's collation would join "Csavar" and "csavar", and
    // groups several times slower) in item order, as the table object walks them (a NULL item
    // number first): the opening stock from the first row in the range (NULL read as 0), the
    // receipts and issues as exact running sums in that order, whose last (and largest: nothing
    // below 0 is added) is the sum. No row in the range, no figure.
    // The price: the receipt with the highest item number, or the mean of the unit prices.
    part.sql = QStringLiteral(
                   "SELECT y.`MEGN`, IF(y.`h`, %1, NULL) AS `KESZLA`, IF(y.`h`, y.`b`, NULL) AS `KESZLB`, IF(y.`h`, y.`c`, NULL) AS `KESZLC`,"
                   " y.`AR` FROM (SELECT x.`MEGN`, MAX(x.`i`) AS `h`, MAX(x.`f`) AS `e`, MAX(x.`b`) AS `b`, MAX(x.`c`) AS `c`,"
                   " %2 AS `AR` FROM (SELECT t.`MEGN`, t.`TTSZ`, t.`EGYSAR`, t.`i`, t.`p`,"
                   " IF(t.`i` AND SUM(t.`i`) OVER w = 1, CAST(COALESCE(t.`KESZLE`, 0) AS FLOAT), NULL) AS `f`, %3 AS `b`, %4 AS `c`"
                   " FROM (SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`, m.`TTSZ`, m.`KESZLE`, m.`BEVET`, m.`KIVET`, m.`EGYSAR`,"
                   " COALESCE(%5, 0) AS `i`, COALESCE(%6, 0) AS `p` FROM `%7` m WHERE m.`MEGN` IS NOT NULL%8) t WHERE t.`i` OR t.`p`"
                   " WINDOW w AS (PARTITION BY t.`MEGN` ORDER BY t.`TTSZ` ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) x"
                   " GROUP BY x.`MEGN`) y")
                   .arg(vem::db::floatDecimalSql(QStringLiteral("y.`e`")), price, positive(QStringLiteral("t"), QStringLiteral("BEVET"), true),
                        positive(QStringLiteral("t"), QStringLiteral("KIVET"), true),
                        inRange.sql, receipt, tables->movementTable, bound);
    return part;
}

int CollectWarehouseStock(vem::data::WorkTableRun& run, const vem::db::Table& products, QChar slot, const StockRange& range,
                          const std::optional<StockValuation>& valuation)
{
    ProductWorkRows rows(products, QStringLiteral("CollectWarehouseStock"));
    if (vem::data::warehouseSlotTables(slot)) {
        const SqlPart stock = warehouseStockSql(slot, range, valuation);
        rows.join(QStringLiteral("LEFT JOIN (%1) s ON s.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(stock.sql), stock.binds);
        // The closing stock exact, from the exact figures; each is stored once as FLOAT.
        const QString closing = QStringLiteral("(s.`KESZLA` + s.`KESZLB`) - s.`KESZLC`");
        rows.write(QStringLiteral("KESZLA"), QStringLiteral("s.`KESZLA`"));
        rows.write(QStringLiteral("KESZLB"), QStringLiteral("s.`KESZLB`"));
        rows.write(QStringLiteral("KESZLC"), QStringLiteral("s.`KESZLC`"));
        rows.write(QStringLiteral("KESZLD"), closing);
        if (valuation) {
            // The value from the closing stock as the work row stores it (a FLOAT); rounded in
            // the outer select, so that the long expression is evaluated once per row.
            rows.write(QStringLiteral("ARA"), QStringLiteral("s.`AR`"));
            rows.write(QStringLiteral("KERTA"), unroundedStockValueSql(QStringLiteral("CAST(%1 AS FLOAT)").arg(closing), QStringLiteral("s.`AR`")),
                       true);
            rows.keepInnerApart();
        }
    }
    return rows.insert(run);
}

void ShowCollectedStock(vem::data::WorkTableRun& run)
{
    run.narrow(QStringLiteral("((KESZLA <> 0) or (KESZLB <> 0) or (KESZLC <> 0) or (KESZLD <> 0))"));
}

} // namespace vem::reports
