// The frame of the statements that write one work row per product in view into a run of
// Termek_tmp: the product's own columns, the figures a list adds, and the numbering in the
// products' order.
#pragma once

#include "reports/receipt_price_valuation.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vem::data {
class WorkTableRun;
}
namespace vem::db {
class Table;
}

namespace vem::reports {

//! One INSERT … SELECT under construction. The inner select reads the products in view (alias
//! `p`) and the caller's joins; the outer one (alias `q`) gives the values written, so that a
//! long expression computed once in the inner select can be rounded outside.
class ProductWorkRows {
public:
    //! MEGN, CIKKSZ, ME, GYART as text (NULL as empty) and AKTK (NULL as 0) of each product, and
    //! the columns of `products`' order; UsageError naming `caller` for an order column that
    //! Termek lacks.
    ProductWorkRows(const vem::db::Table& products, const QString& caller);

    //! A further column of Termek the inner select reads (as p.`column`).
    void readProductColumn(const QString& column) { m_productColumns << column; }
    //! A LEFT JOIN (or other join text) after the products, with its bound values.
    void join(const QString& text, const QVariantList& binds);
    //! Work-table `column` written from `expression` of the inner select; `rounded`: a stock
    //! value, through storedStockValueSql in the outer one (two decimals, empty beyond a FLOAT).
    void write(const QString& column, const QString& expression, bool rounded = false);
    //! Keeps the server from merging the inner select into the outer one (a window function),
    //! where a long expression would be evaluated once for every use in its rounding.
    void keepInnerApart() { m_keepApart = true; }

    //! Inserts the rows into `run` (begun), numbered in the products' order. Gives the rows
    //! written; DbError, FilterError.
    int insert(vem::data::WorkTableRun& run);

private:
    const vem::db::Table& m_products;
    QStringList m_productColumns;
    QStringList m_orderColumns;
    QStringList m_columns;
    QStringList m_inner;
    QStringList m_values;
    QString m_joins;
    QVariantList m_joinBinds;
    bool m_keepApart = false;
};

//! The products of `run` (Termek_tmp) whose row `condition` (over the work table's columns) finds,
//! by name in the run's order: the rows of a collection whose figures were out of range and are
//! empty. One read through the run's key; DbError.
QStringList runProductsWhere(vem::data::WorkTableRun& run, const QString& condition);

//! The one warning ("Figyelem:") after a collection that left figures of `products` empty
//! because they were out of range, naming them (the first twenty, then how many more); none
//! when the list is empty.
void warnOutOfRange(const QStringList& products);
inline const QString outOfRangeMessage = QStringLiteral("A következő termékek egyes számított adatai túl nagyok, ezért üresen maradtak:");

} // namespace vem::reports
