// The slot letters of the warehouses: which one a new warehouse takes, and the server lock under
// which it is taken, so that two workstations never store two warehouses on one letter.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/named_lock.h"

#include <QChar>
#include <QStringList>
#include <optional>

namespace vem::db {
class Table;
}

namespace vem::masterdata {

//! The first of 'A'..'J' that none of `codes` uses; a code is read in upper case, and codes
//! that are no slot letter are ignored. nullopt when all ten are used.
std::optional<QChar> firstFreeSlot(const QStringList& codes);

//! The VEMZKOD of every row the table shows, read from its first row to its last (the cursor is
//! left past the last row).
QStringList slotCodes(vem::db::Table& warehouses);

//! The lock of slot choosing in the connection's database (a NamedLock named lockName), held on
//! a pool connection of its own while alive and released on every way out. Waits
//! Connection::lockWaitSeconds for another workstation that holds it; a wait that runs out
//! throws a lock-conflict DbError.
class SlotLock {
public:
    explicit SlotLock(vem::db::Connection& connection);
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

    //! The free slot as the server's committed rows of `Vemsor` say now.
    std::optional<QChar> freeSlot() const;

    static constexpr const char* lockName = "vemsor_slot";

private:
    vem::db::PooledConnection m_connection;
    vem::db::NamedLock m_lock; // after the connection: released before it goes back to the pool
};

} // namespace vem::masterdata
