// A TCP forwarder between the program's database connections and the test server, on a thread of
// its own so that it keeps working while the test's main thread blocks in the client library. Tests
// use it to cut, refuse and stall connections the way a dying server or a broken network does, and
// to end them in ways the client's socket hears nothing of (a rebooted server machine, a firewall
// that forgot the path).
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QSqlDatabase;

namespace vem::test {

//! What becomes of the answer to the statement chosen with FaultProxy::loseAnswerTo().
enum class LostAnswer {
    //! Thrown away as it begins to arrive: the client is reset and the server's side closed.
    Reset,
    //! The connection goes quiet as the answer begins to arrive (as goQuiet() does, for it alone):
    //! the server keeps its session, and the client hears nothing until it speaks.
    Quiet,
    //! Passed on only some seconds after it began to arrive, then forwarded as usual.
    Held,
};

//! Each control call has taken effect on every socket by the time it returns.
//!
//! A connection is forwarded, quiet (goQuiet()) or dropped (dropSilently()). Quiet and dropped
//! connections forward nothing and pass no end on; their server side is held open as it is, never
//! read, so the server keeps the session (and its locks, its transaction) until it ends it itself
//! (a KILL, its idle timeout) or stop(), cutAll() or destruction closes it. Either state is final:
//! only forwarded connections can go quiet or be dropped, and new connections are forwarded.
class FaultProxy {
public:
    //! Listens on a free loopback port and forwards each accepted connection to host:port.
    FaultProxy(const QString& targetHost, int targetPort);
    //! Stops the thread and closes every socket, those of quiet and dropped connections included.
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    //! The port to connect to instead of the server's; the same until destruction.
    int port() const;
    //! "Server stopped": every connection is cut (quiet and dropped ones too: both sides closed)
    //! and new connections are refused (connect fails at once) until start().
    void stop();
    //! A server that takes no more connections: new ones are refused (connect fails at once) until
    //! start(); those open go on.
    void refuseNew();
    //! "Server started again": new connections are accepted and forwarded again.
    void start();
    //! "Network dropped": cuts every connection now, quiet and dropped ones too (both sides
    //! closed, so the client of a quiet one that never spoke reads EOF, and the server ends the
    //! sessions it was keeping), but keeps accepting new ones.
    void cutAll();
    //! A stalled network or a stopped machine: no byte moves in either direction on any connection,
    //! new ones included, until resume(); connections stay open. Outlasts stop() and start(). A quiet
    //! connection's client is not reset, nor a dropped one's bytes taken, before resume().
    void stall();
    //! Moves bytes again after stall(), starting with those read before it.
    void resume();
    //! "Server machine rebooted": every connection forwarded now goes quiet. Nothing more moves in
    //! either direction (bytes read and not yet passed on are thrown away) and no end is passed on:
    //! the server may close its side and the client's socket shows nothing (no bytes, no EOF, no
    //! error) for as long as the client says nothing. As soon as the client sends anything (bytes or
    //! its end) it gets a TCP reset, as from a host that no longer knows the connection.
    void goQuiet();
    //! "A firewall forgot the path": every connection forwarded now is black-holed. What its client
    //! sends is read and thrown away (no reset; its end is passed on to nobody), nothing comes back.
    void dropSilently();
    //! As dropSilently(), for the one forwarded connection whose server-side socket has local port
    //! `serverSidePort` (see serverSidePortOf()); false when no forwarded connection has it.
    [[nodiscard]] bool dropSilently(int serverSidePort);
    //! A slow line: every connection, those open and new ones, carries at most `upBytesPerSecond`
    //! from the client to the server and `downBytesPerSecond` back (0: no limit that way). What
    //! each end sees acknowledged and received follows the line.
    void limitRate(int upBytesPerSecond, int downBytesPerSecond);
    //! Arms the proxy once: the next statement on any forwarded connection whose text begins with
    //! `text` (a plain statement, or a prepared one by the text it was prepared with, whenever it
    //! was prepared) is passed to the server, and its answer is lost as `fate` says (Held: passed
    //! on `heldMs` after it began to arrive). With `thenRefuse`, new connections are refused from
    //! that moment on, as by refuseNew(), until start(). Statements after it pass as usual; a new
    //! call replaces a choice not met yet.
    void loseAnswerTo(const QString& text, LostAnswer fate, int heldMs = 0, bool thenRefuse = false);
    //! Whether the chosen statement has gone to the server and its answer has begun to arrive.
    bool answerLost() const;
    //! Connections forwarded now (accepted and not yet closed by either side or by a cut); quiet and
    //! dropped connections are not counted.
    int openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

//! The port of session `sessionId`'s client as the server sees it (the "127.0.0.1:<port>" of its
//! information_schema.PROCESSLIST host): for a session through a proxy, the local port of the
//! proxy's server-side socket, which dropSilently(int) takes. -1 when `admin` (a connection that
//! sees the session, e.g. of the same account) finds no such session on TCP.
int serverSidePortOf(const QSqlDatabase& admin, qint64 sessionId);

} // namespace vem::test
