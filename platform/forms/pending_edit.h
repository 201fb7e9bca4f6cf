// Ending a dialog's pending edit of its table when the dialog closes.
#pragma once

namespace vem::db {
class DataSource;
class Table;
} // namespace vem::db

namespace vem::forms {

//! Ends the edit of `source`'s table as a move to another row would: the values typed into the
//! controls bound to it are written (one the field refuses is routed with its control as sender
//! and left out), a changed row is posted and an unchanged one released; a new row (typing on
//! an empty table starts one) is given up. A post that fails is
//! cancelled before its error is thrown, so no row lock outlives the call. Nothing happens while
//! the table is not editing.
void finishPendingEdit(vem::db::DataSource& source);

//! Gives up a new row of `table`, which typing on an empty table starts: a dialog that edits the
//! rows it shows never adds one, and a refresh would post it half empty. True when there was one.
bool giveUpNewRow(vem::db::Table& table);

} // namespace vem::forms
