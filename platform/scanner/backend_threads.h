// The threads a SANE backend starts for a scan, seen through the kernel's task list.
#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace vem::scanner {

//! Many backends read on a thread of their own (sanei_thread) that writes into a pipe, and end
//! it in sane_cancel (or in the sane_read that meets the end) by closing the pipe and cancelling
//! the thread asynchronously. A thread cancelled while it is inside malloc or free keeps the
//! allocator's lock and the process hangs on it. Such a thread is safe to cancel while it sleeps
//! in a system call or once it is gone. Linux only; elsewhere nothing is seen or waited for.
class BackendThreads {
public:
    //! Takes the tasks that exist now; call on the scanning thread before sane_start.
    void noteExisting();
    //! Waits until every thread started by the scanning thread since noteExisting() has ended
    //! or sleeps in a system call that holds no lock, at most timeoutMs. True when they are.
    bool waitUntilAtRest(int timeoutMs) const;
    //! Runs `cancel` (sane_cancel) once the backend's threads are at rest. Closing the pipe wakes
    //! a reader blocked on it with SIGPIPE just before the cancel arrives; the reader is held
    //! asleep in the signal handler for the cancel instead of running on into malloc.
    void cancelAtRest(int timeoutMs, const std::function<void()>& cancel) const;

private:
    std::vector<int> newThreads() const;

    std::vector<int> m_existing;
    QByteArray m_name;
};

} // namespace vem::scanner
