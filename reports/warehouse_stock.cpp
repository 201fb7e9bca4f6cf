// The stock of one warehouse over a date range, written by one statement.
#include "reports/warehouse_stock.h"

#include "reports/product_work_rows.h"

#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>
#include <QSqlRecord>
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

namespace {

//! Whether every row in `range` is read anyway for the price period: the receipts that price a
//! name then lie within the range, so the rows read are those of the range alone. Decided only
//! for texts of digits and points, whose order as text is known here.
bool pricesWithinRange(const StockRange& range, const PricePeriod& period)
{
    if (!isDigitsAndPoints(range.end) || !isDigitsAndPoints(period.end) || period.end > range.end)
        return false;
    if (range.atDate() || range.start.isEmpty())
        return true;
    return isDigitsAndPoints(period.start) && period.start >= range.start;
}

//! The date of digits and points up to which the rows are read, when one bounds them: the
//! range's end, or with a price period beyond the range the later of the two ends.
std::optional<QString> readBound(const StockRange& range, const std::optional<StockValuation>& valuation, bool onlyRange)
{
    if (onlyRange)
        return isDigitsAndPoints(range.end) ? std::optional<QString>(range.end) : std::nullopt;
    if (isDigitsAndPoints(range.end) && isDigitsAndPoints(valuation->period.end))
        return std::max(range.end, valuation->period.end);
    return std::nullopt;
}

//! Whether the server estimates (from its index, reading no row) that at most a quarter of
//! `table`'s rows lie up to `bound`. Reading those through the DAT index then costs less than
//! reading every row, where the server itself would read every row from about a tenth on.
bool fewRowsUpTo(vem::db::Connection& connection, const QString& table, const QString& bound)
{
    // A table whose DAT index is gone (an administrator, a restored backup) has no cheap way there.
    if (!connection.hasIndex(table, QStringLiteral("DAT")))
        return false;
    QSqlQuery q = connection.exec(QStringLiteral("EXPLAIN SELECT 1 FROM `%1` FORCE INDEX (`DAT`) WHERE `DAT` <= CONVERT(? USING latin2)"
                                                 " COLLATE latin2_hungarian_ci UNION ALL SELECT 1 FROM `%1`")
                                      .arg(table),
                                  {bound}, QStringLiteral("CollectWarehouseStock"));
    const int rows = q.record().indexOf(QStringLiteral("rows"));
    if (!q.next())
        return false;
    const double upTo = q.value(rows).toDouble();
    if (!q.next())
        return false;
    return upTo * 4 <= q.value(rows).toDouble();
}

} // namespace

SqlPart warehouseStockSql(QChar slot, const StockRange& range, const std::optional<StockValuation>& valuation, bool throughDateIndex)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    if (!tables)
        throw vem::db::UsageError(QStringLiteral("warehouseStockSql: no slot %1").arg(slot));
    // Each name's rows (in binary: the column's collation would join "Csavar" and "csavar", and
    // groups several times slower) read once and grouped, as the table object walks them
    // (movementWalkOrder): the opening stock from the first row in the range (NULL read as 0)
    // and the price of the last receipt, each picked within the grouping by an ordered
    // aggregate; the receipts and issues as exact sums. No row in the range, no figure.
    SqlPart part;
    const SqlPart inRange = dateRangeSql(QStringLiteral("m.`DAT`"), range);
    const bool onlyRange = !valuation || pricesWithinRange(range, valuation->period);
    QVariantList selectBinds;
    // `condition` (may be empty) on a row in the range: every row read is in it when only the
    // range is read; otherwise the range is tested too.
    const auto inRangeAnd = [&](const QString& condition) {
        if (onlyRange)
            return condition;
        selectBinds += inRange.binds;
        return condition.isEmpty() ? u'(' + inRange.sql + u')' : QStringLiteral("(%1) AND %2").arg(inRange.sql, condition);
    };
    const auto exactSum = [&](const QString& column) {
        const QString c = QStringLiteral("m.`%1`").arg(column);
        return QStringLiteral("COALESCE(SUM(IF(%1, %2, NULL)), 0)").arg(inRangeAnd(c + QStringLiteral(" > 0")), vem::db::floatDecimalSql(c));
    };
    QStringList figures;
    figures << walkPickSql(QStringLiteral("KESZLE"), inRangeAnd(QString()), false) + QStringLiteral(" AS `e`");
    figures << exactSum(QStringLiteral("BEVET")) + QStringLiteral(" AS `b`");
    figures << exactSum(QStringLiteral("KIVET")) + QStringLiteral(" AS `c`");
    // The receipts that price a name, as ReceiptPriceValuation takes them; a bound the range
    // already sets is not tested again.
    QString priced = QStringLiteral("m.`BEVET` > 0 AND m.`EGYSAR` > 0");
    QVariantList pricedBinds;
    QString price = QStringLiteral("NULL");
    if (valuation) {
        // A null start is an empty one, as for the range.
        const PricePeriod period{valuation->period.start.isNull() ? QStringLiteral("") : valuation->period.start, valuation->period.end};
        if (!onlyRange || period.end < range.end) {
            priced += QStringLiteral(" AND m.`DAT` COLLATE latin2_bin <= CONVERT(? USING latin2) COLLATE latin2_bin");
            pricedBinds << period.end;
        }
        if (!onlyRange || (!range.atDate() && period.start > range.start) || (range.atDate() && !period.start.isEmpty())) {
            priced += QStringLiteral(" AND m.`DAT` COLLATE latin2_bin >= CONVERT(? USING latin2) COLLATE latin2_bin");
            pricedBinds << period.start;
        }
        if (valuation->mode == PriceMode::LastReceipt) {
            figures << walkPickSql(QStringLiteral("EGYSAR"), priced, true) + QStringLiteral(" AS `AR`");
            price = vem::db::floatFromBytesSql(QStringLiteral("y.`AR`"));
        } else {
            // The mean of the unit prices as read (not weighted by quantity), stored in single precision.
            figures << QStringLiteral("CAST(AVG(IF(%1, %2, NULL)) AS FLOAT) AS `AR`").arg(priced, vem::db::floatValueSql(QStringLiteral("m.`EGYSAR`")));
            price = QStringLiteral("y.`AR`");
        }
        selectBinds += pricedBinds;
    }
    QString where = QStringLiteral("m.`MEGN` IS NOT NULL AND ");
    QVariantList whereBinds = inRange.binds;
    const std::optional<QString> bound = readBound(range, valuation, onlyRange);
    if (onlyRange) {
        where += inRange.sql;
    } else {
        // The rows of the range and the receipts that price (both bounds of the price period
        // tested here); those after both ends are not read when ends of digits and points bound
        // them in the column's collation too, which the DAT index can serve.
        where += QStringLiteral("((%1) OR (%2))").arg(inRange.sql, priced);
        whereBinds += pricedBinds;
        if (bound) {
            where += QStringLiteral(" AND m.`DAT` <= CONVERT(? USING latin2) COLLATE latin2_hungarian_ci");
            whereBinds << *bound;
        }
    }
    const QString grouped = QStringLiteral("SELECT m.`MEGN` COLLATE latin2_bin AS `MEGN`, %1 FROM `%2` m%3 WHERE %4 GROUP BY m.`MEGN` COLLATE latin2_bin")
                                .arg(figures.join(QStringLiteral(", ")), tables->movementTable,
                                     throughDateIndex && bound ? QStringLiteral(" FORCE INDEX (`DAT`)") : QString(), where);
    // The picked values read back from their bytes once per name: the windows keep each select
    // apart from the one that reads it, so that its columns are computed once, not once per use
    // in the long expressions there.
    const QString read = QStringLiteral("SELECT y.`MEGN`, %1 AS `o`, y.`b`, y.`c`, %2 AS `AR`, ROW_NUMBER() OVER () AS `w` FROM (%3) y")
                             .arg(vem::db::floatFromBytesSql(QStringLiteral("y.`e`")), price, grouped);
    // The opening stock as the float it is; the receipts, issues and closing stock exact, while
    // their decimals carry the opening stock and the sums together (empty otherwise); the
    // closing stock also as the FLOAT it is stored as (`d`).
    const QString opening = vem::db::floatDecimalSql(QStringLiteral("z.`o`"));
    const QString carried = vem::db::decimalCarriedSql(QStringLiteral("ABS(%1) + z.`b` + z.`c`").arg(opening));
    const QString closing = QStringLiteral("(%1 + z.`b`) - z.`c`").arg(opening);
    part.sql = QStringLiteral("SELECT z.`MEGN`, z.`o` AS `KESZLA`, IF(%1, z.`b`, NULL) AS `KESZLB`, IF(%1, z.`c`, NULL) AS `KESZLC`,"
                              " IF(%1, %2, NULL) AS `KESZLD`, IF(%1, CAST(%2 AS FLOAT), NULL) AS `d`, z.`AR`, ROW_NUMBER() OVER () AS `w`"
                              " FROM (%3) z")
                   .arg(carried, closing, read);
    part.binds = selectBinds + whereBinds;
    return part;
}

int CollectWarehouseStock(vem::data::WorkTableRun& run, const vem::db::Table& products, QChar slot, const StockRange& range,
                          const std::optional<StockValuation>& valuation, QStringList* outOfRange)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    // The statement names the movement table's DAT index where reading through it pays; should
    // the index be gone, it is built and run again without it.
    const auto collect = [&] {
        ProductWorkRows rows(products, QStringLiteral("CollectWarehouseStock"));
        if (tables) {
            // Rows after the date cost nothing where they are many: only the rows up to it are read.
            const std::optional<QString> bound = readBound(range, valuation, !valuation || pricesWithinRange(range, valuation->period));
            const bool throughDateIndex = bound && fewRowsUpTo(products.connection(), tables->movementTable, *bound);
            const SqlPart stock = warehouseStockSql(slot, range, valuation, throughDateIndex);
            rows.join(QStringLiteral("LEFT JOIN (%1) s ON s.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(stock.sql), stock.binds);
            rows.write(QStringLiteral("KESZLA"), QStringLiteral("s.`KESZLA`"));
            rows.write(QStringLiteral("KESZLB"), QStringLiteral("s.`KESZLB`"));
            rows.write(QStringLiteral("KESZLC"), QStringLiteral("s.`KESZLC`"));
            rows.write(QStringLiteral("KESZLD"), QStringLiteral("s.`KESZLD`"));
            if (valuation) {
                // The value from the closing stock as the work row stores it (a FLOAT), none where
                // the closing stock is out of range; rounded in the outer select, so that the long
                // expression is evaluated once per row.
                rows.write(QStringLiteral("ARA"), QStringLiteral("s.`AR`"));
                rows.write(QStringLiteral("KERTA"),
                           QStringLiteral("IF(s.`KESZLA` IS NOT NULL AND s.`KESZLD` IS NULL, NULL, %1)")
                               .arg(unroundedStockValueSql(QStringLiteral("s.`d`"), QStringLiteral("s.`AR`"))),
                           true);
                rows.keepInnerApart();
            }
        }
        return rows.insert(run);
    };
    const int written = tables ? products.connection().withIndexesOf(tables->movementTable, collect) : collect();
    if (outOfRange)
        *outOfRange = runProductsWhere(run, outOfRangeStockCondition);
    return written;
}

void ShowCollectedStock(vem::data::WorkTableRun& run)
{
    run.narrow(QStringLiteral("((KESZLA <> 0) or (KESZLB <> 0) or (KESZLC <> 0) or (KESZLD <> 0))"));
}

} // namespace vem::reports
