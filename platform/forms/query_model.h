// The rows of a plain query (a grouped count) as a grid model.
#pragma once

#include "platform/db/column.h"
#include "platform/db/filter.h"
#include "platform/forms/grid_model.h"

#include <QVariantList>
#include <vector>

namespace vem::db {
class Connection;
}

namespace vem::forms {

//! The result of one statement, read at open() and kept (a snapshot: later changes show at the
//! next open), in the order the server returned it. A filter in the table objects' language
//! ("ORSZ <> '' and CORSZ > 0") hides rows on the client while it is set. Rows below are the
//! rows that pass the filter.
class QueryModel : public GridModel {
    Q_OBJECT
public:
    using GridModel::GridModel;

    //! Runs the statement with bound values on the connection and keeps its rows; throws
    //! vem::db::DbError (the model is then closed). Integer columns read as numbers, a
    //! TINYINT(1) as a flag ("True"/"False"), texts as text.
    void open(vem::db::Connection& connection, const QString& sql, const QVariantList& binds = {});
    //! Forgets the rows.
    void close();
    bool isOpen() const { return m_open; }

    //! Blank text: every row. Set before open(), the text is parsed when the rows come; set on
    //! an open model, it is parsed at once. A text that does not parse against the result's
    //! columns throws vem::db::FilterError: setFilter() then keeps the previous filter, open()
    //! keeps the rows and shows them all.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }

    //! The result's columns, named as the statement names them ("CORSZ").
    const QList<vem::db::Column>& resultColumns() const { return m_columns; }
    //! A value of a row; invalid for NULL, an unknown field or a row out of range.
    QVariant value(int row, QStringView field) const;
    //! The same as the grids show it: numbers in the general number text, flags "True"/"False".
    QString text(int row, QStringView field) const;

    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QString cellText(int row, int column) const override;
    void columnsChanged() override;

private:
    void applyFilter();
    QString textOf(int storedRow, int column) const;

    bool m_open = false;
    QList<vem::db::Column> m_columns;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_visible; // stored rows passing the filter
    QString m_filterText;
    vem::db::Filter m_filter;
    std::vector<int> m_gridColumns; // per grid column: the result column, -1 unknown
};

} // namespace vem::forms
