// The watch over the program's waits on the server, and the question it asks about them.
#include "platform/db/server_wait.h"

#include "platform/db/binary_rows.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <mysql.h>
#include <sys/socket.h>

namespace vem::db {

namespace {

using Clock = std::chrono::steady_clock;

std::function<void()> feedback; // set and called on the window's thread only
thread_local int unseenDepth = 0;
std::atomic<bool> cutNotAsked{false};

struct Wait {
    int socket = -1;
    unsigned long session = 0; // the server's number of the waiting connection
    ServerAddress address;
    Clock::time_point nextAsk;
};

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
    const unsigned int limit = ServerWait::answerWithinSeconds;
    const my_bool no = 0;
    mysql_options(probe, MYSQL_OPT_CONNECT_TIMEOUT, &limit);
    mysql_options(probe, MYSQL_OPT_READ_TIMEOUT, &limit);
    mysql_options(probe, MYSQL_OPT_WRITE_TIMEOUT, &limit);
    mysql_options(probe, MYSQL_OPT_RECONNECT, &no);
    mysql_options(probe, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = wait.address.host.toUtf8(), user = wait.address.user.toUtf8(),
                     password = wait.address.password.toUtf8(), database = wait.address.database.toUtf8();
    Verdict verdict = Verdict::Works;
    if (!mysql_real_connect(probe, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), unsigned(wait.address.port), nullptr, 0)) {
        verdict = unheard(mysql_errno(probe)) ? Verdict::Silent : Verdict::Works;
    } else {
        // The server's own number of the session, not a value from outside.
        const QByteArray sql = QByteArrayLiteral("SELECT COMMAND, TIME FROM information_schema.PROCESSLIST WHERE ID = ")
                               + QByteArray::number(quint64(wait.session));
        if (mysql_real_query(probe, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
            verdict = unheard(mysql_errno(probe)) ? Verdict::Silent : Verdict::Works;
        } else if (MYSQL_RES* result = mysql_store_result(probe)) {
            // Gone, or idle a while: what the step sent, or the answer to it, was lost on the way.
            const MYSQL_ROW row = mysql_fetch_row(result);
            if (!row)
                verdict = Verdict::Silent;
            else if (row[0] && qstrcmp(row[0], "Sleep") == 0 && row[1] && QByteArray(row[1]).toLongLong() >= 2)
                verdict = Verdict::Silent;
            mysql_free_result(result);
        } else if (unheard(mysql_errno(probe))) {
            verdict = Verdict::Silent;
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

    void serve()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
            std::vector<std::pair<quint64, Wait>> due;
            const Clock::time_point now = Clock::now();
            for (const auto& [id, wait] : m_waits)
                if (wait.nextAsk <= now)
                    due.emplace_back(id, wait);
            for (const auto& [id, wait] : due) {
                lock.unlock();
                mysql_thread_init();
                const Verdict verdict = ask(wait);
                mysql_thread_end();
                lock.lock();
                // Still waiting: the socket is its own until the wait ends, which it cannot while
                // this holds the lock.
                const auto it = m_waits.find(id);
                if (it == m_waits.end() || m_stop)
                    continue;
                if (verdict == Verdict::Silent) {
                    cutNotAsked = true;
                    ::shutdown(it->second.socket, SHUT_RDWR);
                    it->second.nextAsk = Clock::time_point::max();
                } else {
                    it->second.nextAsk = Clock::now() + std::chrono::milliseconds(ServerWait::askAgainMs);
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
    m_id = Watch::instance().add(
        Wait{socket, mysql_thread_id(mysql), address, Clock::now() + std::chrono::milliseconds(askAfterMs)});
    if (unseenDepth == 0 && onWindowThread() && feedback)
        feedback();
}

ServerWait::ServerWait(const QSqlDatabase& db)
    : ServerWait(db.isOpen() ? nativeHandle(db) : nullptr, db.isOpen() ? ServerAddress::of(db) : ServerAddress())
{
}

ServerWait::~ServerWait()
{
    if (m_id)
        Watch::instance().remove(m_id);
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

} // namespace vem::db
