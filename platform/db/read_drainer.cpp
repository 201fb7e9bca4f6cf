// The drainer thread: reads left unread taken into memory.
#include "platform/db/read_drainer.h"

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <mysql.h>

namespace vem::db {

namespace {

// One background thread, started on the first watch and shared by every target, drains the watched
// reads in rounds. Each round copies the target list under the mutex, calls drainSome on each live
// target without the lock, and drops expired ones. It then sleeps up to 50 ms, unless a target had
// more work or wake() was called. The destructor sets m_stop, wakes the thread and joins it.
constexpr auto roundEvery = std::chrono::milliseconds(50);

class DrainerThread {
public:
    ~DrainerThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void wake()
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_wake.notify_all();
    }

    void watch(const std::shared_ptr<DrainTarget>& target)
    {
        std::lock_guard lock(m_mutex);
        m_targets.push_back(target);
        // Started under the mutex, so concurrent first watches start exactly one thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }

private:
    void run()
    {
        // The client library keeps per-thread state of its own.
        mysql_thread_init();
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            bool busy = false;
            // The list may grow meanwhile: taken apart under the lock, worked on without it.
            std::vector<std::weak_ptr<DrainTarget>> targets = m_targets;
            lock.unlock();
            for (const std::weak_ptr<DrainTarget>& weak : targets)
                if (const std::shared_ptr<DrainTarget> target = weak.lock())
                    busy = target->drainSome(ReadDrainer::nowMs()) || busy;
            lock.lock();
            std::erase_if(m_targets, [](const std::weak_ptr<DrainTarget>& t) { return t.expired(); });
            if (!busy && !m_woken)
                m_wake.wait_for(lock, roundEvery, [this] { return m_stop || m_woken; });
            // A wake that arrives during a round makes the next round start at once, without
            // waiting.
            m_woken = false;
        }
        lock.unlock();
        mysql_thread_end();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::weak_ptr<DrainTarget>> m_targets;
    std::thread m_thread;
    bool m_stop = false;
    bool m_woken = false;
};

DrainerThread& drainer()
{
    static DrainerThread thread;
    return thread;
}

} // namespace

void ReadDrainer::watch(const std::shared_ptr<DrainTarget>& target)
{
    drainer().watch(target);
}

void ReadDrainer::wake()
{
    drainer().wake();
}

qint64 ReadDrainer::nowMs()
{
    // A steady clock, so wall-clock changes never stretch or shorten a target's wait.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace vem::db
