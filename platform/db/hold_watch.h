// The watch over the sessions that hold something on the server (ServerHold): while anything is
// held, each holding session is asked for a round trip every second, without the window ever
// waiting for the answer, and one that answers with an error, or not within a few seconds, has
// ended. Only a round trip tells: a server machine reset, an address that failed over or a
// firewall that forgot the session leave the client's socket without a byte or an end. The same
// round trips keep the sessions from idling out on the server, and read what a holder learns of
// what it holds (ServerHold::learnWhileHolding). Nothing runs while nothing is held.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace vem::db {

class Connection;
class ServerHold;

//! What keeps a holding session on the server however long the clerk pauses: its idle timeout
//! set out of reach (a year).
inline constexpr char keptSessionStatement[] = "SET SESSION wait_timeout = 31536000";

class HoldWatch {
public:
    explicit HoldWatch(Connection& connection);
    ~HoldWatch();
    HoldWatch(const HoldWatch&) = delete;
    HoldWatch& operator=(const HoldWatch&) = delete;

    //! A round trip every this many milliseconds on each holding session, at most.
    static constexpr int roundTripEveryMs = 1000;
    //! A session that has not answered its round trip within this has ended (a path gone silent).
    static constexpr int answerWithinMs = 2500;

    void watch(ServerHold* hold);
    void unwatch(ServerHold* hold) noexcept;
    //! A hold began or stopped holding: the watch runs while any holds or is to be taken again.
    void holdingChanged();
    //! Stops the watch (the program's connection closed); holds stay registered.
    void stop() noexcept;
    //! Takes again every hold whose session ended (the program has just reconnected).
    void takeHoldsAgain();

    //! The connection `name` is about to be given a statement, or a transaction's end: a round
    //! trip of the watch still on its way there is finished first (the client library serves one
    //! exchange at a time), waiting at most what is left of answerWithinMs. A session that does
    //! not answer so has ended (Connection::connectionsEnded). Nothing when none is on its way.
    void settle(const QString& name)
    {
        if (!m_inFlight.empty())
            settleSlow(name);
    }
    //! The connection `name` is about to be closed: where a round trip of the watch was left on
    //! its way there, its socket is shut first.
    void cutOff(const QString& name) noexcept;
    //! The connection `name` has been closed: what is left of a round trip that was on its way
    //! there is let go.
    void forget(const QString& name) noexcept;

private:
    class Exchange;
    void tick();
    void look(ServerHold& hold);
    //! Starts the round trip due on the hold's session `name`.
    void start(ServerHold& hold, const QString& name);
    //! Takes the exchange on `name` as far as it goes, waiting at most `waitMs` (0: not at all).
    //! True once it is over (its outcome told), false while it is still on its way.
    bool advance(const QString& name, int waitMs);
    //! An exchange is over: the hold learns what it asked for, or its session has ended.
    void finished(const QString& name, std::unique_ptr<Exchange> exchange);
    //! The session of `name` answered with an error or, `unanswered`, nothing: it has ended.
    void ended(const QString& name, bool unanswered = false);
    void settleSlow(const QString& name);
    //! Looks often while a hold learns what it holds, else every lookEveryMs.
    void pace();
    ServerHold* holdOn(const QString& name);

    Connection& m_connection;
    std::unique_ptr<QTimer> m_timer;
    std::vector<ServerHold*> m_holds;
    std::map<QString, std::unique_ptr<Exchange>> m_inFlight;  // by connection name
    std::map<QString, std::unique_ptr<Exchange>> m_abandoned; // given up; freed once closed
    std::map<QString, void*> m_nonBlocking; // connections set up for exchanges without waiting
};

} // namespace vem::db
