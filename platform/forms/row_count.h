// A count label over a list: the first screen of a large table does not wait for its count, and
// the count beside the rows is always theirs.
#pragma once

class QLabel;

namespace vem::db {
class Table;
}

namespace vem::forms {

//! Shows in `label` the rows in view of `table` (recordCount(); 0 without a table), and keeps
//! showing their count until another call for the same label: at the end of every later read of
//! the table (Table::readEnded) while the label is visible, so that rows read anew (a refresh, a
//! move after a refresh that failed, the rows read on after the server counted them) stand
//! beside their own count.
//! At once where that reads no more rows: every row is read, or none (the server counts them
//! then). While the rows of a read are still coming, the label stands empty and shows their count
//! when the table has read the last of them (in idle time, or as anything else reads on), so that
//! a list of a million rows shows its first screen at once. A count that fails leaves the label
//! empty, never an earlier figure, and throws (DbError) as recordCount() does.
void showRowCount(QLabel& label, vem::db::Table* table);

} // namespace vem::forms
