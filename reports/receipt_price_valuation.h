// The receipt-price valuation as server statement parts: the unit price of each product name
// from its receipts in one warehouse within a period, and the stock value from it, giving the
// figures that pricing each product row by row through the movement table object gives.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The last receipt's unit price, or the plain mean of the unit prices of every receipt.
enum class PriceMode { LastReceipt, AverageReceipt };

//! Start and end, both included, as DateText; compared with DAT as text. An end before the start
//! matches nothing.
struct PricePeriod {
    QString start;
    QString end;
};

//! A piece of SQL with its bound values, "?" for each in order.
struct SqlPart {
    QString sql;
    QVariantList binds;
};

//! The order in which the row-by-row definition walks a warehouse's movement rows, as a table
//! object's index fields: the item number, then the stock before and the unit price, each NULL
//! first (the movement tables have no key, and rows may share an item number). Rows equal in all
//! three give the walk the same values (the opening stock, the last price) whichever comes first.
inline const QString movementWalkOrder = QStringLiteral("TTSZ;KESZLE;EGYSAR");

//! An aggregate giving, for each group of movement rows `m`, the value of `column` (a FLOAT
//! column, NULL read as 0 as the table objects read it) in the first row in the walk's order
//! among those where `condition` holds (empty: every row), or in the last one with `last`, as
//! floatBytesSql's four bytes; NULL without such a row. Picked within the grouping; read the
//! value with floatFromBytesSql in an outer select.
QString walkPickSql(const QString& column, const QString& condition, bool last);

//! A SELECT giving one row per product name that has a receipt in `slot`'s movement table within
//! `period` (MEGN equal in binary, trailing blanks ignored, DAT from start to end as text, BEVET
//! and EGYSAR above 0, reversed receipts included): `MEGN` (latin2_bin) and `AR`, the price as
//! the work row stores it (FLOAT): the EGYSAR of the last receipt in the walk's order, or the
//! mean of the EGYSAR values as read, summed in double. `productNames`, when not empty, is a
//! SELECT of `MEGN` from `Termek` limiting the names (the products in view); it only saves work.
//! The slot must be 'A'..'J' (UsageError otherwise).
SqlPart ReceiptPriceValuation(QChar slot, const PricePeriod& period, PriceMode mode, const SqlPart& productNames = {});

//! The stock value before its rounding: the quantity times the price, each as read back from its
//! FLOAT (`quantity` NULL reads 0); NULL without a price. Both are quoted column references.
QString unroundedStockValueSql(const QString& quantity, const QString& price);
//! The stock value as the work row stores it, from its unrounded form (a column of an inner
//! select, so that the long expression is evaluated once per row): rounded to two decimals, ties
//! to even; NULL, shown empty, beyond what a FLOAT holds.
QString storedStockValueSql(const QString& unrounded);
//! Both in one: storedStockValueSql of unroundedStockValueSql.
QString stockValueSql(const QString& quantity, const QString& price);

//! The products in view of `products` (its filter when on) as a SELECT of `columns` from
//! Termek, for a derived table. FilterError when the filter text does not parse.
SqlPart productsInViewSql(const vem::db::Table& products, const QStringList& columns);

//! `products`' order (its index fields) as an ORDER BY list over `alias`'s columns.
QString productOrderSql(const vem::db::Table& products, const QString& alias);

} // namespace vem::reports
