// A store whose answer the path to the server lost: the server may have done it or not and, behind
// a path gone silent, may still be doing it. The one home of finding out what it kept: the session
// the store went out on is ended on the server by its marker first, so that nothing of it can land
// later, and what tells the store is counted again on a connection of its own. Every store that
// may be sent again after a loss (a new row, an edit, a delete, a booking, label copies) counts
// before it is sent and settles here before it is sent again, or given up.
#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <functional>

namespace vem::db {

//! Ends on the server the session that holds `marker` (the named lock each session of the program
//! holds for its life), should one still, and waits until it has let go: its transaction is
//! committed or rolled back and its locks are free before its marker is. Runs on `on`; throws
//! DbError (errors::lockWaitTimeout where it has not ended within seconds).
void endSessionByMarker(PooledConnection& on, const QString& marker, const QString& step);

class UnansweredStore {
public:
    //! Counts on the server, on the connection given, what tells the store (the rows holding a
    //! new row's values, the label rows, a booking's issuing row). Throws DbError.
    using Count = std::function<qint64(PooledConnection& on)>;
    enum class Outcome {
        Kept,    //!< the server holds the store: it counts as done, never sent again
        NotKept, //!< nothing of it is stored: it may be sent again
        Unknown, //!< the server cannot be asked now: still unanswered, asked again later
    };

    //! Before the store is sent: what tells it, its figure now, and what the store changes it by
    //! (+1 for a new row, -1 for a row deleted, +n for n rows written).
    void expect(Count count, qint64 before, qint64 change);
    //! The store failed with `error`. A lost connection leaves it unanswered (the session it went
    //! out on named by the error, where it went out); any other failure means nothing of it is
    //! stored (the server refused it).
    void failed(const DbError& error);
    //! The store's answer came: nothing to settle.
    void forget();
    //! Whether a store whose answer was lost waits to be settled.
    bool isUnanswered() const { return m_unanswered; }
    //! Whether the store's answer was lost by the try that failed last, not settled since.
    bool justLost() const { return m_unanswered && m_fresh; }

    //! What the server kept of the unanswered store (NotKept when none waits): the store's session
    //! is ended by its marker and the figure counted again, at once (moved by the store's change,
    //! it is Kept); then the loss is told (its box before whatever follows), and where the server
    //! could not be asked, it is asked once more. Kept and NotKept forget the store; Unknown keeps
    //! it for the next try.
    Outcome settle(Connection& connection, const QString& step);

    //! The error a step throws for a store it cannot settle now: a lost connection, told already
    //! where the loss was (DbError::lossTold), never sent again blindly.
    static DbError stillInDoubt(const QString& step);

private:
    //! Ends the store's session and counts; `evenUnanswered`: connecting even where the server
    //! did not answer the step a moment ago.
    Outcome count(Connection& connection, const QString& step, bool evenUnanswered);

    Count m_count;
    qint64 m_before = 0;
    qint64 m_change = 0;
    QString m_session;
    bool m_unanswered = false;
    bool m_fresh = false;
};

} // namespace vem::db
