// A read whose rows are taken as they are needed: one SELECT on a pool connection of its own,
// its result not stored on the client, so that the first rows can be shown while the server
// still sends the rest, and every row comes from the one consistent read the statement made.
// No key or OFFSET is needed to go on, which a table whose keys repeat could not give.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/connection.h"

#include <memory>

namespace vem::db {

class StreamedRows {
public:
    //! Runs `sql` on a connection taken from `connection`'s pool; throws DbError. A lost
    //! connection, here or while reading on, is reported as one of `connection`'s own (its idle
    //! connections went with it).
    StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step);
    //! Rows still to come are given up: the connection is closed rather than drained.
    ~StreamedRows();
    StreamedRows(const StreamedRows&) = delete;
    StreamedRows& operator=(const StreamedRows&) = delete;

    //! Hands over up to `rows` rows; false once the last has come (the connection is back in
    //! the pool then). Throws DbError; the read is over after a failure.
    bool read(int rows, const std::function<void(const BinaryRow& row)>& row);
    bool atEnd() const { return !m_rows; }

private:
    //! Closes the connection after a failure, and tells `m_owner` of a lost one.
    void failed(const std::exception_ptr& error) noexcept;

    Connection& m_owner;
    PooledConnection m_connection;
    std::unique_ptr<BinaryRowStream> m_rows;
};

} // namespace vem::db
