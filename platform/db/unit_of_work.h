// A unit of work: one transaction in which several table objects edit, insert and delete, and
// which commits or rolls back as one. Used by bookings and reversals, so that nothing is ever
// half-written.
#pragma once

#include "platform/db/connection.h"

#include <QPointer>
#include <vector>

namespace vem::db {

class Table;

class UnitOfWork {
public:
    //! Starts the transaction on a pool connection; while the unit lives, every table object of
    //! `connection` locks and writes inside it. Units do not nest.
    explicit UnitOfWork(Connection& connection);
    //! As above, but when `held` holds its current row in edit state in a transaction of its
    //! own (taken before the unit began), the unit continues that transaction: the row stays
    //! locked without a gap in which another user could take it, and `held` edits inside the
    //! unit from now on.
    UnitOfWork(Connection& connection, Table& held);
    //! Rolls back unless committed.
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    //! Commits. Table objects still editing inside the unit end their edit.
    void commit();
    //! Rolls back; every table object involved is back in browse state with the server's values.
    void rollback();
    bool isActive() const { return m_active; }
    PooledConnection& connection() { return m_connection; }

private:
    friend class Table;
    void enlist(Table* table);
    void finish(bool committed);

    Connection& m_owner;
    PooledConnection m_connection;
    std::vector<QPointer<Table>> m_tables;
    bool m_active = false;
};

} // namespace vem::db
