// The watch over the program's waits on the server, and the question it asks about them.
#include "platform/db/server_wait.h"

#include "platform/db/binary_rows.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/tcp.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vem::db {

namespace {

using Clock = std::chrono::steady_clock;

std::function<void()> feedback; // set and called on the window's thread only
thread_local int unseenDepth = 0;
std::atomic<bool> cutNotAsked{false};

// What the kernel counted on a socket: the bytes the server acknowledged and those it sent.
struct Progress {
    quint64 acked = 0;
    quint64 received = 0;
    bool known = false;
};

struct Wait {
    int socket = -1;           // a duplicate of the waiting connection's, closed once the wait is removed
    unsigned long session = 0; // the server's number of the waiting connection
    ServerAddress address;
    Clock::time_point nextAsk;  // not asked about before
    Clock::time_point lastMove; // when bytes last moved (or the wait began, or a hand-over ended)
    Progress seen;
    std::shared_ptr<std::atomic<int>> handingOver; // > 0 while the waiting thread hands rows over
};

// Whether anything moved on `socket` since `seen` was taken (which it then holds): bytes the server
// acknowledged or sent, or an answer that waits in the socket unread (it arrived: the server did
// its part, whatever the program does with it).
bool moved(int socket, Progress& seen)
{
    bool movedNow = false;
    int unread = 0;
    if (::ioctl(socket, FIONREAD, &unread) == 0 && unread > 0)
        movedNow = true;
    tcp_info info{};
    socklen_t length = sizeof info;
    // Not on a local socket, nor on a kernel that does not count bytes: the answer's arrival tells.
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0
        && length >= socklen_t(offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)) {
        if (seen.known && (info.tcpi_bytes_acked != seen.acked || info.tcpi_bytes_received != seen.received))
            movedNow = true;
        seen = Progress{info.tcpi_bytes_acked, info.tcpi_bytes_received, true};
    }
    return movedNow;
}

// What the server says of a waiting session: it works for it (or cannot tell), or nothing
// answers for it any more.
enum class Verdict { Works, Silent };

// Client errors (2000 on) mean the server was not heard: no connection, no answer in time.
bool unheard(unsigned error)
{
    return error >= 2000 && error < 3000;
}

Verdict ask(const Wait& wait)
{
    MYSQL* probe = mysql_init(nullptr);
    if (!probe)
        return Verdict::Works;
    // The connect's limit bounds the wait for the server's greeting; once greeted, its login (a
    // server may take its time to start sessions) and its answer have longer.
    const unsigned int greeting = ServerWait::answerWithinSeconds, greeted = ServerWait::greetedAnswerWithinSeconds;
    const my_bool no = 0;
    mysql_options(probe, MYSQL_OPT_CONNECT_TIMEOUT, &greeting);
    mysql_options(probe, MYSQL_OPT_READ_TIMEOUT, &greeted);
    mysql_options(probe, MYSQL_OPT_WRITE_TIMEOUT, &greeted);
    mysql_options(probe, MYSQL_OPT_RECONNECT, &no);
    mysql_options(probe, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = wait.address.host.toUtf8(), user = wait.address.user.toUtf8(),
                     password = wait.address.password.toUtf8(), database = wait.address.database.toUtf8();
    Verdict verdict = Verdict::Works;
    const Clock::time_point connecting = Clock::now();
    if (!mysql_real_connect(probe, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), unsigned(wait.address.port), nullptr, 0)) {
        // Unheard within the greeting's limit: nothing answers. Unheard only after it, the
        // server greeted and is slow to log in: it answers.
        const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - connecting).count();
        const bool greetedSlowly = tookMs > (qint64(greeting) + qint64(greeted)) * 500;
        verdict = unheard(mysql_errno(probe)) && !greetedSlowly ? Verdict::Silent : Verdict::Works;
    } else {
        // The server's own number of the session, not a value from outside.
        const QByteArray sql = QByteArrayLiteral("SELECT COMMAND, TIME FROM information_schema.PROCESSLIST WHERE ID = ")
                               + QByteArray::number(quint64(wait.session));
        // A server that logged the watch in and is slow to answer it still works.
        if (mysql_real_query(probe, sql.constData(), static_cast<unsigned long>(sql.size())) == 0) {
            if (MYSQL_RES* result = mysql_store_result(probe)) {
                // Gone, or idle a while with nothing moving: what the step sent, or the answer to
                // it, was lost on the way.
                const MYSQL_ROW row = mysql_fetch_row(result);
                if (!row)
                    verdict = Verdict::Silent;
                else if (row[0] && qstrcmp(row[0], "Sleep") == 0 && row[1] && QByteArray(row[1]).toLongLong() >= 2)
                    verdict = Verdict::Silent;
                mysql_free_result(result);
            }
        }
    }
    mysql_close(probe);
    return verdict;
}

// One thread for the whole program, started at the first wait: it looks at the waits four times
// a second (nothing is signalled per statement), and asks only about those waiting long.
class Watch {
public:
    static Watch& instance()
    {
        static Watch watch;
        return watch;
    }

    quint64 add(Wait wait)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { serve(); });
        const quint64 id = ++m_serial;
        m_waits.emplace(id, std::move(wait));
        return id;
    }

    //! Forgets the wait; its socket is the caller's to close once this returns (the watch uses
    //! it only under the lock, and only while it knows the wait).
    void remove(quint64 id)
    {
        std::lock_guard lock(m_mutex);
        m_waits.erase(id);
    }

private:
    Watch() = default;
    ~Watch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Bytes moved on the wait's socket, or rows handed over meanwhile: no silence of the server's.
    static void look(Wait& wait, Clock::time_point now)
    {
        if (wait.handingOver->load() > 0 || moved(wait.socket, wait.seen))
            wait.lastMove = now;
    }

    void serve()
    {
        const auto quiet = std::chrono::milliseconds(ServerWait::askAfterMs);
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
            std::vector<std::pair<quint64, Wait>> due;
            const Clock::time_point now = Clock::now();
            for (auto& [id, wait] : m_waits) {
                look(wait, now);
                if (wait.nextAsk <= now && now - wait.lastMove >= quiet)
                    due.emplace_back(id, wait);
            }
            for (const auto& [id, wait] : due) {
                lock.unlock();
                mysql_thread_init();
                Verdict verdict = ask(wait);
                mysql_thread_end();
                lock.lock();
                // Still waiting: the socket is its own until the wait ends, which it cannot while
                // this holds the lock.
                const auto it = m_waits.find(id);
                if (it == m_waits.end() || m_stop)
                    continue;
                // What moved while the server was asked counts: a slow line is no silence.
                const Clock::time_point answered = Clock::now();
                look(it->second, answered);
                if (it->second.lastMove > now)
                    verdict = Verdict::Works;
                if (verdict == Verdict::Silent) {
                    cutNotAsked = true;
                    ::shutdown(it->second.socket, SHUT_RDWR);
                    it->second.nextAsk = Clock::time_point::max();
                } else {
                    it->second.nextAsk = answered + std::chrono::milliseconds(ServerWait::askAgainMs);
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Wait> m_waits;
    quint64 m_serial = 0;
    bool m_stop = false;
    std::thread m_thread;
};

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

ServerAddress ServerAddress::of(const QSqlDatabase& db)
{
    return {db.hostName(), db.port(), db.userName(), db.password(), db.databaseName()};
}

ServerWait::ServerWait(st_mysql* mysql, const ServerAddress& address)
{
    if (!mysql)
        return;
    const int socket = int(mysql_get_socket(mysql));
    if (socket < 0)
        return;
    // The watch's own descriptor of the socket: should the library close the socket on a failure
    // within the wait and a reconnect open another under the same number, a cut still reaches
    // only this one.
    m_socket = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    m_handingOver = std::make_shared<std::atomic<int>>(0);
    const Clock::time_point now = Clock::now();
    m_id = Watch::instance().add(
        Wait{m_socket, mysql_thread_id(mysql), address, now + std::chrono::milliseconds(askAfterMs), now, Progress(), m_handingOver});
    showServerWaitFeedback();
}

ServerWait::ServerWait(const QSqlDatabase& db)
    : ServerWait(db.isOpen() ? nativeHandle(db) : nullptr, db.isOpen() ? ServerAddress::of(db) : ServerAddress())
{
}

ServerWait::~ServerWait()
{
    if (m_id)
        Watch::instance().remove(m_id);
    if (m_socket >= 0)
        ::close(m_socket);
}

ServerWait::HandingOver::HandingOver(const ServerWait& wait) : m_wait(wait)
{
    if (m_wait.m_handingOver)
        ++*m_wait.m_handingOver;
}

ServerWait::HandingOver::~HandingOver()
{
    if (m_wait.m_handingOver)
        --*m_wait.m_handingOver;
}

bool ServerWait::cutSinceAsked()
{
    return cutNotAsked.exchange(false);
}

ServerWait::Unseen::Unseen()
{
    ++unseenDepth;
}

ServerWait::Unseen::~Unseen()
{
    --unseenDepth;
}

void setServerWaitFeedback(std::function<void()> waiting)
{
    feedback = std::move(waiting);
}

void showServerWaitFeedback()
{
    if (unseenDepth == 0 && onWindowThread() && feedback)
        feedback();
}

} // namespace vem::db
