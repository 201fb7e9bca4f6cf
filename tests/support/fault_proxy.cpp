// The fault proxy: one thread polls the listening socket, a wake-up pipe and both sockets of every
// forwarded connection. Control calls hand the thread a command and wait until it has applied it,
// so that only the thread ever touches a socket and a call's effect is complete when it returns.
#include "tests/support/fault_proxy.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QtGlobal>
#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace vem::test {

struct FaultProxy::Impl {
    enum class Command { Stop, Refuse, Start, CutAll, Stall, Resume, GoQuiet, DropAll, DropOne, LoseAnswer, Limit, Quit };

    using Clock = std::chrono::steady_clock;

    // The statement whose answer is to be lost, and how.
    struct Choice {
        QByteArray text;
        LostAnswer fate = LostAnswer::Reset;
        int heldMs = 0;
        bool thenRefuse = false; // new connections refused from then on, until start()
    };

    struct Request {
        Command command;
        int serverPort = 0; // DropOne's connection
        Choice choice;      // LoseAnswer's
        int up = 0;         // Limit's rates
        int down = 0;
    };

    // The MySQL protocol's packets as one side sends them: a 3-byte length and a sequence number,
    // then the payload, of which the first bytes are kept (enough to tell a statement by its text).
    struct PacketScan {
        static constexpr qsizetype kept = 8192;
        unsigned char header[4] = {};
        size_t headerHave = 0;
        size_t left = 0; // payload bytes still to come
        QByteArray payload;

        // Feeds `n` bytes; `done(sequence, payload)` for each packet completed by them.
        template <typename Done>
        void feed(const char* data, size_t n, Done done)
        {
            while (n > 0) {
                if (headerHave < 4) {
                    header[headerHave++] = static_cast<unsigned char>(*data++);
                    --n;
                    if (headerHave == 4) {
                        left = size_t(header[0]) | size_t(header[1]) << 8 | size_t(header[2]) << 16;
                        payload.clear();
                    }
                } else {
                    const size_t take = std::min(n, left);
                    const qsizetype room = kept - payload.size();
                    payload.append(data, std::min<qsizetype>(qsizetype(take), std::max<qsizetype>(room, 0)));
                    data += take;
                    n -= take;
                    left -= take;
                }
                if (headerHave == 4 && left == 0) {
                    headerHave = 0;
                    done(header[3], payload);
                }
            }
        }
    };

    // Bytes read from one side and not yet written to the other. A side is read only while its
    // buffer is empty, so a slow reader holds back its writer as a real connection would.
    //
    // A line of `rate` bytes a second (0: as fast as it goes) passes a segment at a time as its
    // allowance grows. Towards the server (the client's words) the proxy reads at that pace, so
    // that the client sees its bytes acknowledged as the line carries them. Towards the client
    // (the server's answer) it reads as fast as the server sends, into `onLine`, and writes at
    // that pace: the server is done sending long before the client has it all, as behind a line
    // whose far end and buffers hold the rest.
    struct Flow {
        static constexpr size_t size = 64 * 1024;
        static constexpr size_t lineHolds = 64 * 1024 * 1024;
        int from = -1;
        int to = -1;
        std::unique_ptr<char[]> buf = std::make_unique<char[]>(size);
        size_t begin = 0;
        size_t end = 0;
        bool eof = false;
        bool endPassed = false; // the end passed on to `to` (once `onLine` is empty)
        int rate = 0;
        bool paceWrites = false; // the server's answer: read at once, written at the line's pace
        std::string onLine;
        double allowance = 0;
        Clock::time_point refilled = Clock::now();

        size_t segment() const { return size_t(std::min(1460, std::max(1, rate / 10))); }
        bool pacedRead() const { return rate > 0 && !paceWrites; }
        bool pacedWrite() const { return rate > 0 && paceWrites; }
        bool wantsRead() const
        {
            if (eof || begin != end)
                return false;
            if (pacedRead())
                return allowance >= double(segment());
            return !pacedWrite() || onLine.size() < lineHolds;
        }
        bool hasData() const { return begin < end; }
        //! Bytes on the line that may be written now.
        bool lineDue() const { return !onLine.empty() && allowance >= double(std::min(segment(), onLine.size())); }
        //! The allowance grown since it was last refilled, at most a tenth of a second's worth.
        void refill(Clock::time_point now)
        {
            if (rate > 0) {
                const double seconds = std::chrono::duration<double>(now - refilled).count();
                allowance = std::min(allowance + seconds * rate, std::max(double(rate) / 10, double(segment())));
            }
            refilled = now;
        }
        //! Milliseconds until a segment may be read or written; -1 when that is not waited for.
        int dueInMs() const
        {
            double wanted = 0;
            if (pacedRead() && !eof && begin == end)
                wanted = double(segment());
            else if (pacedWrite() && !onLine.empty())
                wanted = double(std::min(segment(), onLine.size()));
            if (wanted == 0 || allowance >= wanted)
                return -1;
            return int(std::ceil((wanted - allowance) * 1000 / rate));
        }
        size_t readable() const { return pacedRead() ? std::min(size, size_t(allowance)) : size; }
    };

    // A quiet or dropped link watches only its client (for what it sends) and holds its server
    // side untouched; the link is closed only by a cut, a stop or the end of the proxy.
    enum class Mode { Forwarding, Quiet, Dropped };

    struct Link {
        int client = -1; // -1 once a quiet link's client was reset or a dropped one's failed
        int server = -1;
        int serverPort = 0; // the local port of `server`: the client's port as the server sees it
        Mode mode = Mode::Forwarding;
        Flow up;   // client to server
        Flow down; // server to client
        bool failed = false;
        // What the client sends, as statements; the texts of the statements it prepared, by the
        // server's statement id; the answer of a PREPARE still to come (its text, its first bytes).
        PacketScan sent;
        std::unordered_map<quint32, QByteArray> prepared;
        std::optional<QByteArray> preparing;
        QByteArray prepareAnswer;
        // The chosen statement went up: its answer meets `fate` as it begins to arrive.
        std::optional<Choice> chosen;
        // An answer held back until then (LostAnswer::Held).
        std::optional<Clock::time_point> heldUntil;

        bool forwarding() const { return mode == Mode::Forwarding; }
        bool finished() const { return forwarding() && (failed || (up.eof && down.eof && up.onLine.empty() && down.onLine.empty())); }
        short clientEvents() const
        {
            if (!forwarding())
                return short(client >= 0 && !up.eof ? POLLIN : 0);
            return short((up.wantsRead() ? POLLIN : 0) | ((down.hasData() && !heldUntil) || down.lineDue() ? POLLOUT : 0));
        }
        short serverEvents() const
        {
            if (!forwarding())
                return 0;
            return short((down.wantsRead() ? POLLIN : 0) | (up.hasData() || up.lineDue() ? POLLOUT : 0));
        }
        // Nothing read from either side and not yet written is passed on any more.
        void stopForwarding(Mode m)
        {
            mode = m;
            up.begin = up.end = 0;
            down.begin = down.end = 0;
            up.onLine.clear();
            down.onLine.clear();
        }
    };

    std::vector<sockaddr_storage> targets;
    std::vector<socklen_t> targetLengths;
    int port = 0;
    int wake[2] = {-1, -1};

    std::mutex mutex;
    std::condition_variable applied;
    std::optional<Request> pending; // guarded by mutex
    bool result = false;            // the applied command's answer, guarded by mutex
    std::atomic<int> open{0};
    std::optional<Choice> choice;    // armed, not met yet (the proxy thread's)
    int upRate = 0;                  // bytes a second of every link's line, each way (0: no limit)
    int downRate = 0;
    std::atomic<bool> answerLost{false};

    // Owned by the proxy thread once it runs. While stopped, listenFd stays bound without
    // listening: a connect is refused, and no other socket can take the port before start().
    int listenFd = -1;
    bool listening = false;
    bool stalled = false;
    std::vector<std::unique_ptr<Link>> links;
    std::thread thread;

    static void setNonBlocking(int fd)
    {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }

    // The protocol's small request and reply packets would otherwise wait for delayed ACKs.
    static void setNoDelay(int fd)
    {
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    // A socket bound to 127.0.0.1:port (0: a free one), not yet listening. SO_REUSEADDR lets the
    // port be bound again while the cut connections on it sit in TIME_WAIT.
    static int boundSocket(int port)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            qFatal("FaultProxy: socket: %s", strerror(errno));
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        keepBuffersSmall(fd); // inherited by the accepted sockets
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(port));
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            qFatal("FaultProxy: cannot bind 127.0.0.1:%d: %s", port, strerror(errno));
        setNonBlocking(fd);
        return fd;
    }

    void listenNow()
    {
        if (listen(listenFd, 64) != 0)
            qFatal("FaultProxy: listen: %s", strerror(errno));
        listening = true;
    }

    // A blocking connect: the target is the local test server, which answers at once.
    int connectTarget() const
    {
        for (size_t i = 0; i < targets.size(); ++i) {
            const int fd = socket(targets[i].ss_family, SOCK_STREAM, 0);
            if (fd < 0)
                continue;
            keepBuffersSmall(fd);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&targets[i]), targetLengths[i]) == 0) {
                setNonBlocking(fd);
                setNoDelay(fd);
                return fd;
            }
            close(fd);
        }
        return -1;
    }

    static int localPort(int fd)
    {
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
            return 0;
        if (local.ss_family == AF_INET6)
            return ntohs(reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port);
        return ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
    }

    void acceptOne()
    {
        const int client = accept(listenFd, nullptr, nullptr);
        if (client < 0)
            return; // EAGAIN, or the client gave up before we got to it
        setNonBlocking(client);
        setNoDelay(client);
        const int server = connectTarget();
        if (server < 0) {
            // As a server that is down behind a live address would look: the client reads EOF.
            close(client);
            return;
        }
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        link->serverPort = localPort(server);
        link->up.from = link->down.to = client;
        link->up.to = link->down.from = server;
        limit(*link);
        links.push_back(std::move(link));
        countOpen();
    }

    // A line's rates on a link.
    void limit(Link& l) const
    {
        l.up.rate = upRate;
        l.down.rate = downRate;
        l.down.paceWrites = true;
    }

    // The proxy's sockets keep little in their buffers (from before their first segment, so that
    // their windows say so from the start): what the ends see acknowledged and received follows
    // what the proxy passed on, as on a line, not its reading ahead. On loopback this costs nothing.
    static void keepBuffersSmall(int fd)
    {
        const int small = 16 * 1024;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    }

    void countOpen()
    {
        open = int(std::count_if(links.begin(), links.end(), [](const std::unique_ptr<Link>& l) { return l->forwarding(); }));
    }

    static void writeFlow(Flow& f, bool& failed)
    {
        while (f.begin < f.end) {
            const ssize_t n = send(f.to, f.buf.get() + f.begin, f.end - f.begin, MSG_NOSIGNAL);
            if (n > 0) {
                f.begin += size_t(n);
            } else if (errno == EINTR) {
                continue;
            } else {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    failed = true;
                return;
            }
        }
        f.begin = f.end = 0;
    }

    // Reads what `f` brings into its buffer; `arrived` sees the bytes before they are passed on,
    // and says whether to pass them on now.
    template <typename Arrived>
    static void readFlow(Flow& f, bool& failed, Arrived arrived)
    {
        const ssize_t n = recv(f.from, f.buf.get(), f.readable(), 0);
        if (n > 0) {
            f.begin = 0;
            f.end = size_t(n);
            if (f.pacedRead())
                f.allowance -= double(n);
            if (!arrived(f.buf.get(), size_t(n)))
                return;
            if (f.pacedWrite()) {
                f.onLine.append(f.buf.get(), size_t(n));
                f.begin = f.end = 0;
                writeLine(f, failed);
            } else {
                writeFlow(f, failed);
            }
        } else if (n == 0) {
            f.eof = true;
            passEnd(f);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            failed = true;
        }
    }

    // Passes the half-close on once everything before it went: the other side still gets
    // whatever it has yet to send.
    static void passEnd(Flow& f)
    {
        if (f.eof && !f.endPassed && f.onLine.empty()) {
            f.endPassed = true;
            shutdown(f.to, SHUT_WR);
        }
    }

    // Writes what the line's allowance lets through of the bytes on it.
    static void writeLine(Flow& f, bool& failed)
    {
        while (!f.onLine.empty() && f.allowance >= 1) {
            const size_t chunk = std::min(f.onLine.size(), size_t(f.allowance));
            const ssize_t n = send(f.to, f.onLine.data(), chunk, MSG_NOSIGNAL);
            if (n > 0) {
                f.onLine.erase(0, size_t(n));
                f.allowance -= double(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    failed = true;
                return;
            }
        }
        passEnd(f);
    }

    // A reset rather than a FIN: with a zero linger time, close() aborts the connection.
    static void reset(int fd)
    {
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(fd);
    }

    // What the client of a quiet or dropped link sends. A quiet link's client is reset at its first
    // word, its end or an error included; a dropped one's bytes and end go nowhere.
    static void hearHeld(Link& l)
    {
        if (l.mode == Mode::Quiet) {
            reset(l.client);
            l.client = -1;
            return;
        }
        const ssize_t n = recv(l.client, l.up.buf.get(), Flow::size, 0);
        if (n == 0) {
            l.up.eof = true; // kept open and no longer watched: a black hole answers no end either
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            close(l.client);
            l.client = -1;
        }
    }

    // A statement the client sent in full. Only packets of sequence 0 are commands: the others
    // belong to the login.
    void statementSent(Link& l, unsigned char sequence, const QByteArray& payload)
    {
        if (sequence != 0 || payload.isEmpty())
            return;
        const auto id = [&payload] {
            const auto b = [&payload](int i) { return quint32(static_cast<unsigned char>(payload[i])); };
            return payload.size() >= 5 ? b(1) | b(2) << 8 | b(3) << 16 | b(4) << 24 : 0u;
        };
        QByteArray text;
        switch (payload[0]) {
        case 0x03: // COM_QUERY
            text = payload.mid(1);
            break;
        case 0x16: // COM_STMT_PREPARE: its id comes with the answer
            l.preparing = payload.mid(1);
            l.prepareAnswer.clear();
            return;
        case 0x17: // COM_STMT_EXECUTE
            if (const auto it = l.prepared.find(id()); it != l.prepared.end())
                text = it->second;
            break;
        case 0x19: // COM_STMT_CLOSE
            l.prepared.erase(id());
            return;
        default:
            return;
        }
        if (choice && text.trimmed().startsWith(choice->text)) {
            l.chosen = std::move(choice);
            choice.reset();
        }
    }

    // Bytes of an answer arrived from the server; false while they are to be kept back.
    bool answerArrived(Link& l, const char* data, size_t n)
    {
        if (l.preparing) {
            // A PREPARE's answer: OK (0), the statement's id; an error names none.
            l.prepareAnswer.append(data, qsizetype(std::min<size_t>(n, 9)));
            if (l.prepareAnswer.size() >= 9) {
                if (l.prepareAnswer[4] == 0) {
                    const auto b = [&l](int i) { return quint32(static_cast<unsigned char>(l.prepareAnswer[i])); };
                    l.prepared[b(5) | b(6) << 8 | b(7) << 16 | b(8) << 24] = *l.preparing;
                }
                l.preparing.reset();
            }
        }
        if (!l.chosen)
            return true;
        const Choice chosen = *std::exchange(l.chosen, std::nullopt);
        answerLost = true;
        if (chosen.thenRefuse)
            refuseNewConnections();
        switch (chosen.fate) {
        case LostAnswer::Reset:
            reset(l.client);
            l.client = -1;
            l.failed = true; // the server's side is closed with the link
            return false;
        case LostAnswer::Quiet:
            l.stopForwarding(Mode::Quiet);
            countOpen();
            return false;
        case LostAnswer::Held:
            l.heldUntil = Clock::now() + std::chrono::milliseconds(chosen.heldMs);
            return false;
        }
        return true;
    }

    // An answer held back long enough is passed on.
    void releaseHeld(Link& l)
    {
        if (!l.heldUntil || Clock::now() < *l.heldUntil)
            return;
        l.heldUntil.reset();
        if (l.forwarding() && !l.failed)
            writeFlow(l.down, l.failed);
    }

    // Milliseconds until the first answer held back or the next segment of a limited line is due;
    // -1 when none is.
    int nextDue() const
    {
        int due = -1;
        const auto sooner = [&due](int wait) { due = due < 0 ? wait : std::min(due, wait); };
        for (const auto& l : links) {
            if (l->heldUntil) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*l->heldUntil - Clock::now()).count();
                sooner(int(std::clamp<long long>(ms + 1, 0, 60000)));
            }
            if (!l->forwarding())
                continue;
            for (const Flow* f : {&l->up, &l->down})
                if (const int wait = f->dueInMs(); wait >= 0)
                    sooner(wait);
        }
        return due;
    }

    // Any event on a socket (readable, writable, hang-up, error) is acted on by trying what it was
    // polled for; a hang-up or an error then shows as EOF or a failed call.
    void pump(Link& l, short clientRevents, short serverRevents)
    {
        if (!l.forwarding()) {
            if (clientRevents && (l.clientEvents() & POLLIN))
                hearHeld(l);
            return;
        }
        const short clientEvents = l.clientEvents();
        const short serverEvents = l.serverEvents();
        if (clientRevents && (clientEvents & POLLIN))
            readFlow(l.up, l.failed, [&](const char* data, size_t n) {
                l.sent.feed(data, n, [&](unsigned char sequence, const QByteArray& payload) { statementSent(l, sequence, payload); });
                return true;
            });
        if (serverRevents && (serverEvents & POLLIN) && !l.failed)
            readFlow(l.down, l.failed, [&](const char* data, size_t n) { return answerArrived(l, data, n); });
        if (!l.forwarding())
            return;
        if (serverRevents && (serverEvents & POLLOUT) && !l.failed)
            writeFlow(l.up, l.failed);
        if (clientRevents && (clientEvents & POLLOUT) && !l.failed) {
            writeFlow(l.down, l.failed);
            if (!l.failed)
                writeLine(l.down, l.failed);
        }
    }

    // Both sides closed at once, as when the server process dies: the client reads EOF, or a reset
    // if it had sent something not yet read.
    void closeLinks(bool onlyFinished)
    {
        std::erase_if(links, [onlyFinished](const std::unique_ptr<Link>& l) {
            if (onlyFinished && !l->finished())
                return false;
            if (l->client >= 0)
                close(l->client);
            close(l->server);
            return true;
        });
        countOpen();
    }

    // Silences the forwarded links that `chosen` picks; whether any was picked.
    template<typename Pick>
    bool silence(Mode mode, Pick chosen)
    {
        bool any = false;
        for (const auto& l : links) {
            if (l->forwarding() && chosen(*l)) {
                l->stopForwarding(mode);
                any = true;
            }
        }
        countOpen();
        return any;
    }

    void refuseNewConnections()
    {
        if (listening) {
            // Closing the listening socket also refuses the connections queued unaccepted.
            close(listenFd);
            listenFd = boundSocket(port);
            listening = false;
        }
    }

    // Applies `r`, leaving its answer in `result`; returns false on Quit.
    bool apply(const Request& r)
    {
        result = true;
        switch (r.command) {
        case Command::Stop:
        case Command::Refuse:
            if (r.command == Command::Stop)
                closeLinks(false);
            refuseNewConnections();
            break;
        case Command::Start:
            if (!listening)
                listenNow();
            break;
        case Command::CutAll:
            closeLinks(false);
            break;
        case Command::Stall:
            stalled = true;
            break;
        case Command::Resume:
            stalled = false;
            break;
        case Command::GoQuiet:
            silence(Mode::Quiet, [](const Link&) { return true; });
            break;
        case Command::DropAll:
            silence(Mode::Dropped, [](const Link&) { return true; });
            break;
        case Command::DropOne:
            result = silence(Mode::Dropped, [port = r.serverPort](const Link& l) { return port > 0 && l.serverPort == port; });
            break;
        case Command::LoseAnswer:
            choice = r.choice;
            answerLost = false;
            break;
        case Command::Limit:
            upRate = std::max(r.up, 0);
            downRate = std::max(r.down, 0);
            for (const auto& l : links)
                limit(*l);
            break;
        case Command::Quit:
            closeLinks(false);
            close(listenFd);
            return false;
        }
        return true;
    }

    void run()
    {
        std::vector<pollfd> fds;
        for (;;) {
            const Clock::time_point now = Clock::now();
            for (const auto& l : links) {
                l->up.refill(now);
                l->down.refill(now);
            }
            fds.clear();
            fds.push_back({wake[0], POLLIN, 0});
            fds.push_back({listening ? listenFd : -1, POLLIN, 0});
            // A socket with nothing to wait for is left out (fd -1): poll would still report its
            // hang-up or error, again and again, until the other side made progress.
            for (const auto& l : links) {
                const short ce = stalled ? 0 : l->clientEvents();
                const short se = stalled ? 0 : l->serverEvents();
                fds.push_back({ce ? l->client : -1, ce, 0});
                fds.push_back({se ? l->server : -1, se, 0});
            }
            if (poll(fds.data(), nfds_t(fds.size()), stalled ? -1 : nextDue()) < 0) {
                if (errno == EINTR)
                    continue;
                qFatal("FaultProxy: poll: %s", strerror(errno));
            }
            for (size_t i = 0; i < links.size(); ++i) {
                pump(*links[i], fds[2 + 2 * i].revents, fds[3 + 2 * i].revents);
                if (!stalled)
                    releaseHeld(*links[i]);
            }
            closeLinks(true);
            if (fds[1].revents)
                acceptOne();
            if (fds[0].revents) {
                char drain[64];
                while (::read(wake[0], drain, sizeof drain) > 0) {
                }
                std::lock_guard lock(mutex);
                if (pending) {
                    const bool goOn = apply(*pending);
                    pending.reset();
                    applied.notify_all();
                    if (!goOn)
                        return;
                }
            }
        }
    }

    bool command(Command c, int serverPort = 0) { return command(Request{c, serverPort, Choice()}); }

    bool command(Request request)
    {
        std::unique_lock lock(mutex);
        pending = std::move(request);
        const char byte = 0;
        if (::write(wake[1], &byte, 1) < 0 && errno != EAGAIN)
            qFatal("FaultProxy: cannot wake the proxy thread: %s", strerror(errno));
        applied.wait(lock, [this] { return !pending; });
        return result;
    }
};

FaultProxy::FaultProxy(const QString& targetHost, int targetPort)
    : d(std::make_unique<Impl>())
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(targetHost.toUtf8().constData(), QByteArray::number(targetPort).constData(), &hints, &found);
    if (rc != 0)
        qFatal("FaultProxy: cannot resolve %s: %s", qPrintable(targetHost), gai_strerror(rc));
    for (const addrinfo* a = found; a; a = a->ai_next) {
        sockaddr_storage s{};
        std::memcpy(&s, a->ai_addr, a->ai_addrlen);
        d->targets.push_back(s);
        d->targetLengths.push_back(a->ai_addrlen);
    }
    freeaddrinfo(found);

    d->listenFd = Impl::boundSocket(0);
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    getsockname(d->listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
    d->port = ntohs(bound.sin_port);
    d->listenNow();

    if (pipe(d->wake) != 0)
        qFatal("FaultProxy: pipe: %s", strerror(errno));
    Impl::setNonBlocking(d->wake[0]);
    Impl::setNonBlocking(d->wake[1]);
    d->thread = std::thread([impl = d.get()] { impl->run(); });
}

FaultProxy::~FaultProxy()
{
    d->command(Impl::Command::Quit);
    d->thread.join();
    close(d->wake[0]);
    close(d->wake[1]);
}

int FaultProxy::port() const
{
    return d->port;
}

void FaultProxy::stop()
{
    d->command(Impl::Command::Stop);
}

void FaultProxy::refuseNew()
{
    d->command(Impl::Command::Refuse);
}

void FaultProxy::start()
{
    d->command(Impl::Command::Start);
}

void FaultProxy::cutAll()
{
    d->command(Impl::Command::CutAll);
}

void FaultProxy::stall()
{
    d->command(Impl::Command::Stall);
}

void FaultProxy::resume()
{
    d->command(Impl::Command::Resume);
}

void FaultProxy::goQuiet()
{
    d->command(Impl::Command::GoQuiet);
}

void FaultProxy::dropSilently()
{
    d->command(Impl::Command::DropAll);
}

bool FaultProxy::dropSilently(int serverSidePort)
{
    return d->command(Impl::Command::DropOne, serverSidePort);
}

void FaultProxy::limitRate(int upBytesPerSecond, int downBytesPerSecond)
{
    Impl::Request request{Impl::Command::Limit, 0, Impl::Choice()};
    request.up = upBytesPerSecond;
    request.down = downBytesPerSecond;
    d->command(std::move(request));
}

void FaultProxy::loseAnswerTo(const QString& text, LostAnswer fate, int heldMs, bool thenRefuse)
{
    d->command(Impl::Request{Impl::Command::LoseAnswer, 0, Impl::Choice{text.toUtf8(), fate, heldMs, thenRefuse}});
}

bool FaultProxy::answerLost() const
{
    return d->answerLost;
}

int FaultProxy::openConnections() const
{
    return d->open;
}

int serverSidePortOf(const QSqlDatabase& admin, qint64 sessionId)
{
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = ?"));
    q.addBindValue(sessionId);
    if (!q.exec() || !q.next())
        return -1;
    // "host:port" for a TCP session, "localhost" alone over the unix socket.
    const QString host = q.value(0).toString();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon < 0 ? 0 : host.mid(colon + 1).toInt(&ok);
    return ok && port > 0 ? port : -1;
}

} // namespace vem::test
