// A read whose rows are taken as they are needed: one SELECT on a pool connection of its own,
// its result not stored on the client, so that the first rows can be shown while the server
// still sends the rest, and every row comes from the one consistent read the statement made.
// No key or OFFSET is needed to go on, which a table whose keys repeat could not give.
// The read never holds the server beyond the program's step: rows it leaves untaken for a moment
// (the program busy elsewhere) are taken into memory on the drainer's thread (ReadDrainer); a
// read given up has its statement stopped on the server and what was sent already read on that
// thread, so that its connection serves the next read and the server logs no aborted client.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/connection.h"

#include <memory>

namespace vem::db {

class StreamedRows {
public:
    //! Runs `sql` on a connection taken from `connection`'s pool; throws DbError. A lost
    //! connection, here or while reading on, is reported as one of `connection`'s own (its idle
    //! connections went with it). Beyond Connection::maxReads reads in progress, the one whose
    //! rows were taken longest ago is taken into memory.
    StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step);
    //! A read not settled yet is given up here, at once (Connection::abandonRead does it without
    //! waiting).
    ~StreamedRows();
    StreamedRows(const StreamedRows&) = delete;
    StreamedRows& operator=(const StreamedRows&) = delete;

    //! Hands over up to `rows` rows; false once the last has come (the connection is back in
    //! the pool then). Throws DbError; the read is over after a failure. The rows are taken from
    //! the server under the read's lock and handed over after it is let go: however long `row`
    //! takes, the drainer is kept out for one batch at most.
    bool read(int rows, const std::function<void(const BinaryRow& row)>& row);
    //! Has the drainer take every row still coming into memory now, on its thread.
    void finishSoon();
    //! When the rows were last taken (ReadDrainer::nowMs()).
    qint64 lastTakenMs() const;
    //! Reads started so far in this process: what tests count a step's statements by.
    static quint64 started();

    //! How long the rows of a read may wait untaken before the drainer takes them (ms).
    static constexpr int drainAfterMs = 300;
    //! Rows read and dropped at once when a read is given up, before its statement is stopped on
    //! the server instead (a round trip costs as much as some hundreds of rows).
    static constexpr int skippedBeforeStopping = 200;

private:
    friend class Connection;
    struct Shared;
    //! Ends the read after a failure: its connection closed, a lost one told of.
    [[noreturn]] void failed(std::exception_ptr error);
    //! Once every row is fetched: the statement freed and the connection given back.
    void settleIfFetched();
    //! Gives the read up: what little is left is read now, a longer rest is stopped on the server
    //! and read on the drainer's thread. True while that goes on (abandonDone() tells its end).
    bool abandon();
    //! Whether the rest of an abandoned read has been read (`wait`: waits for it).
    bool abandonDone(bool wait);
    //! Frees the statement and gives the connection back or closes it, as the read ended.
    void settleEnded(bool stopped) noexcept;

    Connection& m_owner;
    PooledConnection m_connection;
    std::shared_ptr<Shared> m_shared;
    // The batch being handed over, taken under the read's lock and handed over without it; the
    // main thread's own.
    SavedRows m_handing;
    bool m_stopped = false; // its statement was stopped on the server
};

} // namespace vem::db
