// A read whose rows are taken as they are needed: one SELECT on a pool connection of its own,
// its result not stored on the client, so that the first rows can be shown while the server
// still sends the rest, and every row comes from the one consistent read the statement made.
// No key or OFFSET is needed to go on, which a table whose keys repeat could not give.
// The read never holds the server beyond the program's step: rows it leaves untaken for a moment
// are taken into memory on the drainer's thread (ReadDrainer), and a read given up stops its
// statement on the server and reads what was sent already, so that its connection serves the
// next read and the server logs no aborted client.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/connection.h"

#include <memory>

namespace vem::db {

class StreamedRows {
public:
    //! Runs `sql` on a connection taken from `connection`'s pool; throws DbError. A lost
    //! connection, here or while reading on, is reported as one of `connection`'s own (its idle
    //! connections went with it). At most Connection::maxReads reads are in progress: the oldest
    //! is taken into memory first.
    StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step);
    //! Rows still to come are given up.
    ~StreamedRows();
    StreamedRows(const StreamedRows&) = delete;
    StreamedRows& operator=(const StreamedRows&) = delete;

    //! Hands over up to `rows` rows; false once the last has come (the connection is back in
    //! the pool then). Throws DbError; the read is over after a failure.
    bool read(int rows, const std::function<void(const BinaryRow& row)>& row);
    //! Takes every row still coming into memory now, and gives the connection back.
    void finishIntoMemory();

    //! How long the rows of a read may wait untaken before the drainer takes them (ms).
    static constexpr int drainAfterMs = 300;
    //! Rows read and dropped before a read given up stops its statement on the server instead.
    static constexpr int skippedBeforeStopping = 2000;

private:
    struct Shared;
    //! Ends the read after a failure: its connection closed, a lost one told of.
    [[noreturn]] void failed(std::exception_ptr error);
    //! Once every row is fetched: the statement freed and the connection given back.
    void settleIfFetched();

    Connection& m_owner;
    PooledConnection m_connection;
    std::shared_ptr<Shared> m_shared;
};

} // namespace vem::db
