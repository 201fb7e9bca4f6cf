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
//! `refusal` ("Nem állítható be a vemsor rendezettsége !!!" unless told) under "Hiba történt:",
//! and none.
std::optional<QChar> ListedWarehouseSlot(vem::db::Table& warehouses, const QString& name,
                                         const QString& refusal = QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));

//! The inventory by warehouse: the slot of the warehouse named `name` as ListedWarehouseSlot
//! finds it (refusing with "Nem állíthatók be a vemsor adatai !!!"), and `products` filtered to
//! the products with stock there ("KESZLE > 0"), replacing any filter in force. None: nothing
//! changed.
std::optional<QChar> ShowWarehouseStock(vem::db::Table& warehouses, vem::db::Table& products, const QString& name);

} // namespace vem::reports
