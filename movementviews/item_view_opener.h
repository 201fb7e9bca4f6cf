// Opening a movement row in the read-only item view of its kind. The lists and the stock card
// each name their own three views; the views are found by object name in the form registry.
#pragma once

#include <QString>

namespace vem::db {
class Table;
}

namespace vem::movementviews {

//! The object names of the views a window opens for a receipt, an issue and a transfer row.
struct ItemViewNames {
    QString receipt;
    QString issue;
    QString transfer;
};

//! Tells the kind of the current row of `rows` (MovementKindOf; reversed and reversal rows are
//! not refused) and shows the named view of that kind modally. A row whose kind cannot be told,
//! no row and no table included, gives the error message and opens nothing.
void OpenMovementItemView(vem::db::Table* rows, const ItemViewNames& views);

} // namespace vem::movementviews
