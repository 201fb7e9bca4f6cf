// A TCP forwarder between the program's database connections and the test server, on a thread of
// its own so that it keeps working while the test's main thread blocks in the client library. Tests
// use it to cut, refuse and stall connections the way a dying server or a broken network does.
#pragma once

#include <QString>
#include <memory>

namespace vem::test {

//! Each control call has taken effect on every socket by the time it returns.
class FaultProxy {
public:
    //! Listens on a free loopback port and forwards each accepted connection to host:port.
    FaultProxy(const QString& targetHost, int targetPort);
    //! Stops the thread and closes every socket.
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    //! The port to connect to instead of the server's; the same until destruction.
    int port() const;
    //! "Server stopped": every forwarded connection is cut and new connections are refused
    //! (connect fails at once) until start().
    void stop();
    //! "Server started again": new connections are accepted and forwarded again.
    void start();
    //! "Network dropped": cuts every forwarded connection now but keeps accepting new ones.
    void cutAll();
    //! A stalled network or a stopped machine: no byte moves in either direction on any connection,
    //! new ones included, until resume(); connections stay open. Outlasts stop() and start().
    void stall();
    //! Moves bytes again after stall(), starting with those read before it.
    void resume();
    //! Connections forwarded now (accepted and not yet closed by either side or by a cut).
    int openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vem::test
