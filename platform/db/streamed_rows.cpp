#include "platform/db/streamed_rows.h"

namespace vem::db {

StreamedRows::StreamedRows(Connection& connection, const QString& sql, const QVariantList& binds, const QString& step)
    : m_owner(connection), m_connection(connection.acquire())
{
    try {
        m_rows = std::make_unique<BinaryRowStream>(m_connection.database(), sql, binds, step);
    } catch (...) {
        failed(std::current_exception());
        throw;
    }
    if (m_rows->atEnd())
        m_rows.reset();
}

void StreamedRows::failed(const std::exception_ptr& error) noexcept
{
    m_connection.discard();
    m_rows.reset();
    try {
        std::rethrow_exception(error);
    } catch (const DbError& e) {
        m_owner.noteFailure(e);
    } catch (...) {
    }
}

StreamedRows::~StreamedRows()
{
    if (m_rows) {
        // The client library would read every row still coming to free the statement; closed
        // first, the connection leaves the statement nothing to read (the server stops sending).
        m_connection.discard();
        m_rows.reset();
    }
}

bool StreamedRows::read(int rows, const std::function<void(const BinaryRow&)>& row)
{
    if (!m_rows)
        return false;
    try {
        if (m_rows->read(rows, row))
            return true;
    } catch (...) {
        failed(std::current_exception());
        throw;
    }
    m_rows.reset(); // the statement is freed on its own connection, which then serves others
    m_connection = PooledConnection();
    return false;
}

} // namespace vem::db
