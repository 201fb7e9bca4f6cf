// The threads a SANE backend starts for a scan, seen through the kernel's task list.
#include "platform/scanner/backend_threads.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#ifdef Q_OS_LINUX
#include <csignal>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vem::scanner {

namespace {

const QString TaskFolder = QStringLiteral("/proc/self/task");

std::vector<int> taskIds()
{
    std::vector<int> ids;
    const QStringList names = QDir(TaskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        ids.push_back(name.toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

QByteArray readSmall(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(256).trimmed();
}

QString taskFile(int tid, const char* name)
{
    return TaskFolder + QLatin1Char('/') + QString::number(tid) + QLatin1Char('/') + QLatin1String(name);
}

// Gone, or blocked in a system call. A futex wait may be a lock taken inside another one, a
// thread preempted or running ("running") may be inside malloc, -1 is a fault or a stop.
bool atRest(int tid)
{
    const QByteArray syscall = readSmall(taskFile(tid, "syscall"));
    if (syscall.isEmpty())
        return !QFile::exists(TaskFolder + QLatin1Char('/') + QString::number(tid));
    bool ok = false;
    const long number = syscall.left(syscall.indexOf(' ')).toLong(&ok);
#ifdef SYS_futex
    if (number == SYS_futex)
        return false;
#endif
    return ok && number >= 0;
}

#ifdef Q_OS_LINUX
// The readers held on a broken pipe while sane_cancel runs; 0 is a free place.
std::array<std::atomic<int>, 16> heldReaders{};

// SIGPIPE arrives on the writing thread as its write fails. A held reader sleeps here, inside a
// system call, until the backend's cancel ends it; any other thread goes on as with SIG_IGN.
// A backend that ends its reader without a cancel costs the sleep's length and no more.
void holdBrokenPipeWriter(int)
{
    const int saved = errno;
    const int self = int(::syscall(SYS_gettid));
    for (const auto& held : heldReaders) {
        if (held.load() == self) {
            timespec rest{2, 0};
            while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
            }
            break;
        }
    }
    errno = saved;
}

void installBrokenPipeHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) != 0)
            return;
        // A handler of someone else's stays; SIG_DFL would end the process, SIG_IGN is what the
        // backends set themselves.
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)
            return;
        struct sigaction hold {};
        hold.sa_handler = holdBrokenPipeWriter;
        sigemptyset(&hold.sa_mask);
        hold.sa_flags = SA_RESTART;
        ::sigaction(SIGPIPE, &hold, nullptr);
    });
}
#endif

} // namespace

void BackendThreads::noteExisting()
{
    m_existing = taskIds();
    // A thread inherits the name of the thread that starts it: the backend's threads carry ours.
    m_name = readSmall(QStringLiteral("/proc/thread-self/comm"));
}

std::vector<int> BackendThreads::newThreads() const
{
    std::vector<int> found;
    for (const int tid : taskIds()) {
        if (std::binary_search(m_existing.begin(), m_existing.end(), tid))
            continue;
        const QByteArray name = readSmall(taskFile(tid, "comm"));
        if (!name.isEmpty() && name == m_name)
            found.push_back(tid);
    }
    return found;
}

bool BackendThreads::waitUntilAtRest(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const std::vector<int> threads = newThreads();
        if (std::all_of(threads.begin(), threads.end(), atRest))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::usleep(500);
    }
}

void BackendThreads::cancelAtRest(int timeoutMs, const std::function<void()>& cancel) const
{
    waitUntilAtRest(timeoutMs);
#ifdef Q_OS_LINUX
    installBrokenPipeHandler();
    const std::vector<int> threads = newThreads();
    std::vector<std::atomic<int>*> taken;
    for (const int tid : threads) {
        for (auto& place : heldReaders) {
            int free = 0;
            if (place.compare_exchange_strong(free, tid)) {
                taken.push_back(&place);
                break;
            }
        }
    }
    cancel();
    for (std::atomic<int>* place : taken)
        place->store(0);
#else
    cancel();
#endif
}

} // namespace vem::scanner
