// The warehouse a listing prints: the one named in its warehouse box, read as the bookings read
// a warehouse's slot.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The slot letter (A to J) of the warehouse whose RNEV equals `name` exactly, its VEMZKOD read
//! by slotLetterOf ("c" lists slot C). A database error in the search shows "Hiba történt !!!"
//! under "Vemsor keresés:"; then, and for a name no warehouse bears or a code that is no slot,
//! "Nem állítható be a vemsor rendezettsége !!!" under "Hiba történt:", and none.
std::optional<QChar> ListedWarehouseSlot(vem::db::Table& warehouses, const QString& name);

} // namespace vem::reports
