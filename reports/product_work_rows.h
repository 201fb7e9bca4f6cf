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
    //! Work-table `column` written from `expression` of the inner select; `rounded`: through
    //! roundHalfEven2Sql in the outer one.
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

} // namespace vem::reports
