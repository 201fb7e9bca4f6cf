// What the master-data dialogs share when they store a record: the server's test whether a
// name or code is stored already, and a memo's text as it goes into its column.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace vem::db {
class Connection;
}

namespace vem::masterdata {

//! The columns whose values are tested for being stored already; each names its table.
enum class StoredValue { ProductName, ProductCode, ManufacturerName, SupplierName };

//! Whether a row of the column's table holds `value`, asked of the server over the whole table
//! (no filter or stale rows of a table object hide one): exact, letter case and accents
//! counting, trailing blanks not (CHAR columns keep none). A database error throws DbError with
//! `step` as its step.
bool valueStored(vem::db::Connection& connection, StoredValue column, const QString& value, const QString& step);

//! A memo's text for its column: every line followed by CR LF, an empty memo empty.
QString memoLinesText(const QPlainTextEdit& memo);

} // namespace vem::masterdata
