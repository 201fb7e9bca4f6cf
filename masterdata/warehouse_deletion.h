// Deleting a warehouse with everything it owns, in one transaction: its movement rows, its
// item-number and stock columns in every product (each product's total recomputed), its document
// counter and its own row. A failure anywhere leaves the warehouse whole.
#pragma once

#include "platform/db/db_error.h"

#include <QString>
#include <functional>

namespace vem::db {
class Connection;
}

namespace vem::masterdata {

//! The product rows could not all be locked: another workstation holds one (an entry dialog's
//! chosen product). Nothing was changed.
class ProductsHeldError : public vem::db::DbError {
public:
    explicit ProductsHeldError(const vem::db::DbError& error) : DbError(error) {}
};

enum class WarehouseDeletion {
    Deleted,
    Gone, //!< no row holds the code and the name (deleted or renamed elsewhere): nothing was done
};

//! The product update of a deletion from `slot` ('A'..'J', or null for a code that is no slot):
//! the slot's item number and stock set to 0 where they are not 0 (NULL stays NULL), AKTK the
//! sum of the other nine stock columns in slot order, NULL as 0, each as the client reads it.
//! One statement whose values do not depend on the order in which the server assigns them.
QString productResetStatement(QChar slot);

//! Deletes the warehouse whose VEMZKOD and RNEV are exactly `storedCode` and `name` as stored
//! (the code read in upper case as the slot letter). One unit of work on `connection`: the
//! warehouse row locked without waiting, every product reset (productResetStatement; a booking
//! under way finishes first, and its rows go too), the slot's document counter locked, the
//! slot's movement rows, its counter rows and the warehouse row deleted, committed. A code that is no slot
//! letter has no movement table or counter; its products' totals are recomputed all the same.
//!
//! Throws ProductsHeldError when a product row stays locked elsewhere past the lock wait, and
//! DbError for anything else (a lock conflict: the warehouse row held by another workstation's
//! dialog, or a counter or movement row); everything is rolled back then. `afterStatement`, when
//! given, runs after each statement of the transaction (the tests break the connection there).
//! The table objects are not refreshed.
WarehouseDeletion deleteWarehouse(vem::db::Connection& connection, const QString& storedCode, const QString& name,
                                  const std::function<void()>& afterStatement = {});

} // namespace vem::masterdata
