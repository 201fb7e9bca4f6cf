// A session of the program's own that holds something on the server (named locks, a row locked
// in a transaction), kept across the end of connections: the one home of taking such a hold,
// finding out that its session ended, taking it again and checking what it guarded. A server
// restart, a network cut and the server's own idle timeout look alike to the program, and every
// one of them lets go of what the session held.
#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <functional>

namespace vem::db {

class ServerHold {
public:
    //! What the holder does on a new session once the one holding ended: takes again what it
    //! held and checks what that guarded, telling the clerk itself of anything lost (from the
    //! event loop, after the loss's box: Connection::tellAfterLoss). It returns true when it
    //! holds again, false when what it held is gone for good (nothing to take again: the hold
    //! closes its session and stops holding). A DbError it throws leaves the hold to be taken
    //! again at the next chance: the next check, the program's reconnect, the holder's next use.
    //! It runs outside the holder's own steps too (from a timer, or inside another step's
    //! statement that reconnected): it touches no table object.
    using TakeAgain = std::function<bool(PooledConnection& session)>;

    //! `longLived`: the session is kept by the server however long it idles (a run's writer and
    //! the lock-row holder wait between a dialog's steps for as long as the clerk does).
    ServerHold(Connection& connection, QString step, TakeAgain takeAgain, bool longLived);
    //! Closes the session: whatever it holds on the server goes with it.
    ~ServerHold();
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    //! The session, current: opened when there is none, and taken again first where it ended
    //! while something was held. Throws DbError (the step's own failure) when that fails.
    PooledConnection& session();
    //! Adopts a session opened by the holder (the transaction of a row lock taken just now).
    void adopt(PooledConnection session);
    //! Hands the session over (a row lock carried into a unit of work); holding nothing after.
    PooledConnection handOver();
    bool hasSession() const { return m_session.isValid(); }
    bool inTransaction() const { return m_session.inTransaction(); }
    //! Gives the session back to the pool (a transaction still open rolled back); holding nothing.
    void giveBack();
    //! Whether the session may be given a statement now (PooledConnection::isCurrent).
    bool isCurrent() const { return m_session.isCurrent(); }

    //! Whether something is held: only then is the session watched (a look at its socket every
    //! second, see Connection) and taken again after it ended. Nothing at all when not.
    void setHolding(bool holding);
    bool isHolding() const { return m_holding; }
    //! Taking it again is due (its session ended while something was held).
    bool takeAgainDue() const { return m_due; }
    //! Closes the session, holding nothing.
    void close() noexcept;

private:
    friend class Connection;
    //! The watch's look at the session: an ended one is told to the connection (the one event
    //! of every connection's end) and taken again once the program is connected.
    void check();
    //! Takes the hold again on a new session; `quiet`: outside any step (a failure is noted, told
    //! only by the step that meets it). True when held again or nothing is to be held.
    bool takeAgain(bool quiet);
    void openSession();

    Connection& m_connection;
    QString m_step;
    TakeAgain m_takeAgain;
    bool m_longLived;
    PooledConnection m_session;
    bool m_holding = false;
    bool m_due = false;
    bool m_taking = false;
};

} // namespace vem::db
