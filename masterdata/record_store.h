// What the master-data dialogs share when they store or delete a record: the server's test
// whether a name or code is stored already, the row a delete dialog shows, and a memo's text as
// it goes into its column.
#pragma once

#include <QString>
#include <QVariantList>

class QPlainTextEdit;

namespace vem::db {
class Connection;
class Table;
} // namespace vem::db

namespace vem::masterdata {

//! The columns whose values are tested for being stored already; each names its table.
enum class StoredValue { ProductName, ProductCode, ManufacturerName, SupplierName };

//! Whether a row of the column's table holds `value`, asked of the server over the whole table
//! (no filter or stale rows of a table object hide one): exact, letter case and accents
//! counting, trailing blanks not (CHAR columns keep none). A database error throws DbError with
//! `step` as its step.
bool valueStored(vem::db::Connection& connection, StoredValue column, const QString& value, const QString& step);

//! The row a delete dialog shows, by its key values, kept before the refresh that comes before
//! a delete: the row current after it is deleted only when it is the one the user saw.
class ShownRow {
public:
    //! The current row of `table`; none when the table shows no row.
    explicit ShownRow(const vem::db::Table& table);
    //! The current row of `table` is the one kept: false when another row or none is current.
    bool isCurrent(const vem::db::Table& table) const;

private:
    bool m_hadRow;
    QVariantList m_keys;
};

//! A memo's text for its column: every line followed by CR LF, an empty memo empty.
QString memoLinesText(const QPlainTextEdit& memo);

} // namespace vem::masterdata
