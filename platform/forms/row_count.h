// A count label over a list: the first screen of a large table does not wait for its count.
#pragma once

class QLabel;

namespace vem::db {
class Table;
}

namespace vem::forms {

//! Shows in `label` the rows in view of `table` (recordCount(); 0 without a table). At once
//! where that reads no more rows: every row is read, or none (the server counts them then).
//! While the rows of a read are still coming, the label stands empty and shows their count when
//! the table has read the last of them (in idle time, or as anything else reads on), so that a
//! list of a million rows shows its first screen at once; rows dropped meanwhile (a refresh)
//! are counted at the end of their next read (Table::readEnded). Another call for the same label
//! replaces a count still awaited.
void showRowCount(QLabel& label, vem::db::Table* table);

} // namespace vem::forms
