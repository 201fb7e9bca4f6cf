// Indexes declared after databases were first created: a database made by an older build lacks
// them until a login adds them.
#pragma once

#include <QStringList>

namespace vem::db {
class Connection;
}

namespace vem::data {

//! Creates each added index (declared in its table's creation lines) that the connected
//! database lacks, as information_schema tells; gives those created as "Table.INDEX". A failure
//! (no right to alter, a lock wait run out behind another workstation, a missing table) leaves
//! that index for the next login and is not reported: the indexes only speed things up.
QStringList addMissingIndexes(vem::db::Connection& connection);

} // namespace vem::data
