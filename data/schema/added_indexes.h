// Indexes declared after databases were first created: a database made by an older build lacks
// them, and a restored backup or an administrator may take one away. They only speed the work
// up, so they are built out of everyone's way: on a connection and a thread of their own, never
// inside a login's or a step's wait, and never queueing another workstation's statements.
#pragma once

#include "platform/db/connection.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vem::data {

class AddedIndexBuilder : public QObject {
    Q_OBJECT
public:
    explicit AddedIndexBuilder(vem::db::Connection& connection, QObject* parent = nullptr);
    //! Stops a build in progress (the server rolls it back) and ends the thread.
    ~AddedIndexBuilder() override;
    AddedIndexBuilder(const AddedIndexBuilder&) = delete;
    AddedIndexBuilder& operator=(const AddedIndexBuilder&) = delete;

    //! Builds, in the background, each added index that the database the connection is on lacks
    //! (as the catalogue tells); returns at once. Asked again while a round runs, one more round
    //! follows it. A table in use by another session refuses the build at once (NOWAIT, so that
    //! nobody's statement queues behind it); it is tried again every retryMs, at most
    //! triesPerRound times. Any other failure (no right to alter, a table missing) leaves the
    //! index for the next round.
    void start();
    //! Waits at most `ms` for the rounds asked so far; true when none runs or waits.
    bool waitIdle(int ms);

    static constexpr int retryMs = 2000;
    static constexpr int triesPerRound = 30;

Q_SIGNALS:
    //! An index was built (told on the thread that made the builder).
    void built(const QString& table, const QString& index, const QStringList& columns);

private:
    void serve();
    void round(const vem::db::ConnectionSettings& settings);
    //! Sleeps `ms` unless asked to stop; false when asked.
    bool pause(int ms);

    vem::db::Connection& m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_asked = false;
    bool m_busy = false;
    bool m_stop = false;
    vem::db::ConnectionSettings m_settings; // of the round asked last
    std::atomic<qint64> m_serverId{0};      // the builder's connection while a round runs
    std::thread m_thread;
};

} // namespace vem::data
