// A wait on the server, watched from a thread of its own. A step whose statement has gone
// unanswered for a few seconds has the watch ask the server, on a session of the watch's own,
// whether it still works for the waiting session: while it does (the statement runs, waits for a
// lock, sends its rows), the step waits however long that takes. Where the server does not answer
// within seconds (a server frozen, a path that passes nothing, a relay gone silent), or answers
// that the waiting session is idle or gone (its question or its answer lost on the way), the
// wait's socket is shut: the step fails as a lost connection, which the program tells once and
// recovers from as from any other. The network's own limits never fire where every byte is
// acknowledged and nothing comes back.
#pragma once

#include <QString>

#include <functional>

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

    //! A wait this long has the server asked about it; again this often while it works for it.
    static constexpr int askAfterMs = 2500;
    static constexpr int askAgainMs = 2000;
    //! The watch's question waits this long at most for each of its connect, send and answer.
    static constexpr int answerWithinSeconds = 3;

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
};

//! What the user sees when the window's thread begins to wait on the server (the wait cursor,
//! until the window's events run again): installed by the user-interface layer; empty: nothing.
void setServerWaitFeedback(std::function<void()> waiting);

} // namespace vem::db
