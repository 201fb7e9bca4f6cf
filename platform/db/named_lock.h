// A named server lock (GET_LOCK) scoped to the database: two databases on one server, test
// databases included, never wait for each other's locks of the same name.
#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace vem::db {

//! Holds one named lock on a pool connection while alive. The lock belongs to the session, not to
//! its transaction: a commit or rollback keeps it, the end of the guard or of the connection
//! gives it up. Move-only; the connection must outlive the guard.
class NamedLock {
public:
    //! Takes the lock `name` of the connection's database, waiting `waitSeconds` for a session
    //! that holds it. A wait that runs out, or a lock the server cannot take, throws DbError 1205
    //! (a lock conflict) with `refusal` as its text (empty: a text naming the lock) and `step` as
    //! its step; nothing is held then.
    NamedLock(PooledConnection& connection, const QString& name, const QString& step, const QString& refusal = {},
              int waitSeconds = Connection::lockWaitSeconds);
    //! Releases the lock; errors are ignored (a lost connection has released it by itself). On a
    //! connection that is no longer current nothing is sent: the lock goes when it is closed.
    ~NamedLock();
    NamedLock(NamedLock&& other) noexcept;
    NamedLock& operator=(NamedLock&& other) noexcept;
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    //! The name the server holds the lock under (see scopedName); empty once moved from.
    const QString& serverName() const { return m_serverName; }

    //! "database.name". The server limits lock names (MySQL to 64 characters, MariaDB 10.11 to
    //! 192 bytes); a scoped name longer than 64 bytes in UTF-8 (a long or accented database name)
    //! takes the SHA-1 of the database name, 40 hex digits, in place of the database name, and
    //! when even that is too long, the SHA-1 of the whole scoped name alone. Either way it stays
    //! one name per database and lock.
    static QString scopedName(const QString& database, const QString& name);

private:
    void release() noexcept;

    PooledConnection* m_connection = nullptr;
    QString m_serverName;
    QString m_step;
};

} // namespace vem::db
