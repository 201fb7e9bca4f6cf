// A session of the program's own that holds something on the server (named locks, a row locked
// in a transaction), kept across the end of connections: the one home of taking such a hold,
// finding out that its session ended (its watch: hold_watch.h), taking it again and checking what
// it guarded. A server restart, a network cut and the server's own idle timeout look alike to the
// program, and every one of them lets go of what the session held; a path gone silent lets go of
// nothing until the old session is ended on the server, which is done before anything is taken
// again. The server keeps a holding session however long it idles.
#pragma once

#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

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

    ServerHold(Connection& connection, QString step, TakeAgain takeAgain);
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
    //! Whether it holds now, on a session the watch has nothing against: a round trip of the
    //! watch on its way there is finished first.
    bool holdsNow();
    //! A new session in place of the one held, for a holder that takes what it held again itself
    //! (inside a step of its own): the old session is ended on the server first should it live
    //! on there. Holding nothing until the holder says so. Throws DbError.
    PooledConnection& renewedSession();

    //! Whether something is held: only then is the session watched (a round trip every second,
    //! see HoldWatch) and taken again after it ended. Nothing at all when not.
    void setHolding(bool holding);
    bool isHolding() const { return m_holding; }
    //! Taking it again is due (its session ended while something was held).
    bool takeAgainDue() const { return m_due; }
    //! A quiet try that failed (the server away, the row held elsewhere for the moment) is
    //! repeated by the watch at this pace, not at every look.
    static constexpr int retryEveryMs = 1000;
    //! Closes the session, holding nothing.
    void close() noexcept;

    //! A statement and its bound values (Question), its first row's values as texts (NULL a null
    //! QString) handed to Learned.
    using Question = std::function<std::pair<QString, QVariantList>()>;
    using Learned = std::function<void(const QStringList& row)>;
    //! What the holder learns of what it holds without the clerk's step waiting for it: the first
    //! row of what `question` asks, read on the holding session by the watch as soon as the event
    //! loop runs (the question is put only then: a hold handed over within the same step costs
    //! nothing) and handed to
    //! `learned` from there. Asked once; forgotten when the session goes (taken again, given back,
    //! handed over) or the server refuses the statement.
    void learnWhileHolding(Question question, Learned learned);

private:
    friend class Connection;
    friend class HoldWatch;
    //! Takes the hold again on a new session (renewSession); `quiet`: outside any step (a failure
    //! is noted, told only by the step that meets it). True when held again or nothing is to be
    //! held.
    bool takeAgain(bool quiet);
    void openSession();
    //! Closes the session and opens a new one, the sessions closed before ended on the server
    //! first should they live on there (endLeftSession); until that is done, their markers are
    //! kept for the next try.
    void renewSession();
    //! Closes the session, its marker kept until it is known to be gone on the server: it may
    //! live on there with what it took (a take that failed after its lock, on a path gone silent).
    void setSessionAside() noexcept;
    //! Ends on the server the session that holds `marker` (Connection::markerOf), should one
    //! still: a path gone silent leaves it there with everything it holds, which the new session
    //! would meet as another user's. Waits until it has let go.
    void endLeftSession(const QString& marker);
    //! A round trip of the watch on the way to the session is finished first.
    void settle();
    //! What to hand what was learned to, forgetting the question (HoldWatch).
    Learned learned();

    struct Learning {
        Question question;
        Learned learned;
    };

    Connection& m_connection;
    QString m_step;
    TakeAgain m_takeAgain;
    PooledConnection m_session;
    QStringList m_leftMarkers;  // of sessions closed here that the server may still have
    bool m_sessionKept = false; // the server keeps the session however long it idles
    std::optional<Learning> m_learning;
    QElapsedTimer m_failedTry; // the last quiet try that failed, while it is due
    bool m_holding = false;
    bool m_due = false;
    bool m_taking = false;
};

} // namespace vem::db
