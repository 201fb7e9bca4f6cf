// Whether the server answers again after a loss, asked on a thread of its own: a connect that
// waits on a network gone quiet would freeze the window for its whole timeout, and a program
// whose user is only looking at a list would otherwise learn of the server's return at the
// user's next command only.
#pragma once

#include "platform/db/connection.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vem::db {

class ServerProbe {
public:
    //! `answered` runs on `context`'s thread with the outcome of each try, unless `context` is
    //! gone by then.
    ServerProbe(QObject* context, std::function<void(bool reached)> answered);
    //! Waits for a try under way (at most the connect timeout) and stops the thread.
    ~ServerProbe();
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    //! Tries once to connect with `settings`, unless a try is under way already.
    void tryOnce(const ConnectionSettings& settings);

private:
    void serve();

    QObject* m_context;
    std::function<void(bool)> m_answered;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<ConnectionSettings> m_asked;
    bool m_trying = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace vem::db
