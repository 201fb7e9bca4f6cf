// A wait on the server, watched from a thread of its own. A wait is given up only where nothing
// moves: bytes still crossing its socket (the server acknowledging what the step sends, or its
// answer arriving), or an answer already in and waiting to be read, mean a server at work however
// slow the line, whatever the server's process list says of the session (it shows "Sleep" while a
// long statement is still arriving, and again while its answer is still on its way). Where nothing
// has moved for a few seconds, the watch asks the server, on a session of the watch's own, whether
// it still works for the waiting session: while it does (the statement runs, waits for a lock,
// sends its rows) or merely logs in slowly, the step waits however long that takes. Where the
// server does not greet within seconds (a server frozen, a path that passes nothing, a relay gone
// silent), or answers that the waiting session is idle or gone (its question or its answer lost on
// the way), the wait's socket is shut: the step fails as a lost connection, which the program
// tells once and recovers from as from any other. The watch shuts only the wait's own socket (a
// duplicate of its descriptor, kept for the wait's life), never one a reconnect opened since.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QSqlDatabase;
struct st_mysql;

namespace vem::db {

//! Where a connection goes: what the watch's own session is opened with.
struct ServerAddress {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;

    static ServerAddress of(const QSqlDatabase& db);
};

class ServerWait {
public:
    //! Watches the exchange on `mysql`, a connection to `address`, until the scope ends; nothing
    //! for a null handle.
    ServerWait(st_mysql* mysql, const ServerAddress& address);
    //! The same for the driver connection `db` (nothing where it is not open).
    explicit ServerWait(const QSqlDatabase& db);
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    //! A wait on which nothing has moved this long has the server asked about it; again this
    //! often while it works for it.
    static constexpr int askAfterMs = 2500;
    static constexpr int askAgainMs = 2000;
    //! The watch's question waits this long at most for the server's greeting (its connect).
    static constexpr int answerWithinSeconds = 3;
    //! And this long for its login and its answer once greeted: a server that greets answers.
    static constexpr int greetedAnswerWithinSeconds = 10;

    //! While one lives, the waiting thread hands over what it has (rows read already): no wait on
    //! the server, and none of it counts as the server's silence.
    class HandingOver {
    public:
        explicit HandingOver(const ServerWait& wait);
        ~HandingOver();
        HandingOver(const HandingOver&) = delete;
        HandingOver& operator=(const HandingOver&) = delete;

    private:
        const ServerWait& m_wait;
    };

    //! Whether the watch shut a waiting connection's socket since the last call (told once):
    //! the server may still keep that session, with what it held, behind the silent path.
    static bool cutSinceAsked();

    //! While one lives on a thread, that thread's waits show the user nothing (a list read in
    //! idle time, the program's reconnect when the server answers again): they are no step of
    //! the user's.
    class Unseen {
    public:
        Unseen();
        ~Unseen();
        Unseen(const Unseen&) = delete;
        Unseen& operator=(const Unseen&) = delete;
    };

private:
    quint64 m_id = 0;
    int m_socket = -1; // the watch's duplicate of the wait's socket
    std::shared_ptr<std::atomic<int>> m_handingOver;
};

//! What the user sees when the window's thread begins to wait on the server (the wait cursor,
//! until the window's events run again): installed by the user-interface layer; empty: nothing.
void setServerWaitFeedback(std::function<void()> waiting);
//! Shows that feedback where the window's thread is about to wait on the server otherwise than
//! through a ServerWait (a connect, a round trip of a hold still on its way); nothing elsewhere.
void showServerWaitFeedback();

} // namespace vem::db
