// Units of work.
#include "platform/db/unit_of_work.h"

#include "platform/db/table.h"

namespace vem::db {

UnitOfWork::UnitOfWork(Connection& connection)
    : m_owner(connection)
{
    // Only one unit may be active per Connection. The owner's pointer is set below and cleared
    // only in finish, so a second unit started while one lives throws before it takes a pool
    // connection.
    if (connection.m_activeUnit)
        throw UsageError(QStringLiteral("a unit of work is already in progress"));
    m_connection = connection.acquire();
    m_connection.begin(QStringLiteral("begin"));
    connection.m_activeUnit = this;
    m_active = true;
}

UnitOfWork::UnitOfWork(Connection& connection, Table& held)
    : m_owner(connection)
{
    if (connection.m_activeUnit)
        throw UsageError(QStringLiteral("a unit of work is already in progress"));
    // When the table holds its row in a transaction of its own, its connection is taken over as it
    // stands, so begin is not called again. Otherwise a fresh pool connection starts one.
    std::unique_ptr<PooledConnection> lock = held.handOverLock(connection);
    if (lock) {
        m_connection = std::move(*lock);
    } else {
        m_connection = connection.acquire();
        m_connection.begin(QStringLiteral("begin"));
    }
    connection.m_activeUnit = this;
    m_active = true;
    // The held table is tied to the unit and enlisted, so finish tells it how the transaction
    // ended, as it does for tables that enlist later.
    if (lock) {
        held.m_unit = this;
        enlist(&held);
    }
}

UnitOfWork::~UnitOfWork()
{
    if (m_active) {
        try {
            // A unit left without commit, by return or by exception, is rolled back here.
            rollback();
        } catch (...) {
            // A destructor must not throw; the tables were told already where it mattered.
        }
    }
}

void UnitOfWork::enlist(Table* table)
{
    // The table list is searched linearly, so a table enlisting twice is told only once.
    for (const auto& t : m_tables)
        if (t == table)
            return;
    m_tables.emplace_back(table);
}

void UnitOfWork::commit()
{
    if (!m_active)
        return;
    try {
        m_connection.commit(QStringLiteral("commit"));
    } catch (...) {
        // A failed commit still ends the unit (inactive, owner freed, tables told) before the
        // error goes on.
        rollback();
        throw;
    }
    // The signal is sent before finish, while the owner still points at this unit.
    Q_EMIT m_owner.unitCommitted();
    finish(true);
}

void UnitOfWork::rollback()
{
    if (!m_active)
        return;
    m_connection.rollback();
    finish(false);
}

void UnitOfWork::finish(bool committed)
{
    m_active = false;
    m_owner.m_activeUnit = nullptr;
    m_connection = PooledConnection();
    std::vector<QPointer<Table>> tables;
    // The list is moved out first. A table deleted meanwhile shows as a null QPointer and is
    // skipped.
    tables.swap(m_tables);
    for (const auto& t : tables) {
        if (!t)
            continue;
        t->unitFinished(committed);
    }
}

} // namespace vem::db
