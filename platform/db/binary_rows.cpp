#include "platform/db/binary_rows.h"

#include "platform/db/bound_values.h"
#include "platform/db/db_error.h"
#include "platform/db/server_wait.h"

#include <QSqlDriver>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <errmsg.h>
#include <mysql.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vem::db {

MYSQL* nativeHandle(const QSqlDatabase& db)
{
    // Qt's MySQL driver hands out its MYSQL* (named by the struct's tag in some builds).
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

namespace {

// Statements prepared on a connection, kept for the next read of the same text: a table that is
// read again (another product's rows, the same list refreshed) binds new values to the statement
// it prepared before instead of preparing it anew. A few per connection, in the thread that
// owns the connection (Qt's connections are not shared between threads); the least recently
// used one is closed on its own connection, which is idle when a read is about to run on it. A
// statement whose connection was closed or replaced (the client library then clears its
// connection) is freed without asking the server.
class PreparedStatements {
public:
    static constexpr int perConnection = 32;

    ~PreparedStatements()
    {
        for (const Entry& e : m_entries)
            mysql_stmt_close(e.stmt);
    }

    //! The statement prepared for `text` on `mysql`, or nullptr.
    MYSQL_STMT* find(MYSQL* mysql, const QByteArray& text)
    {
        dropClosed();
        for (Entry& e : m_entries)
            if (e.mysql == mysql && e.text == text) {
                e.used = ++m_clock;
                return e.stmt;
            }
        return nullptr;
    }

    //! Keeps `stmt`, prepared for `text` on `mysql`.
    void keep(MYSQL* mysql, const QByteArray& text, MYSQL_STMT* stmt)
    {
        int count = 0;
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->mysql == mysql) {
                ++count;
                if (oldest == m_entries.end() || it->used < oldest->used)
                    oldest = it;
            }
        if (count >= perConnection) {
            mysql_stmt_close(oldest->stmt);
            m_entries.erase(oldest);
        }
        m_entries.push_back({mysql, text, stmt, ++m_clock});
    }

    //! Forgets `stmt` and closes it (after a failure it is not used again).
    void discard(MYSQL_STMT* stmt)
    {
        // Only a kept one: a statement no longer kept has been closed already.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->stmt == stmt) {
                m_entries.erase(it);
                mysql_stmt_close(stmt);
                return;
            }
    }

private:
    struct Entry {
        MYSQL* mysql;
        QByteArray text;
        MYSQL_STMT* stmt;
        quint64 used;
    };

    void dropClosed()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->stmt->mysql != it->mysql) {
                mysql_stmt_close(it->stmt);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<Entry> m_entries;
    quint64 m_clock = 0;
};

thread_local PreparedStatements preparedStatements;

// Frees a kept statement's result when the read ends, however it ends, so that the connection
// is ready for the next command; a failed statement is not kept.
class StatementInUse {
public:
    explicit StatementInUse(MYSQL_STMT* stmt) : m_stmt(stmt) {}
    ~StatementInUse()
    {
        if (m_failed)
            preparedStatements.discard(m_stmt);
        else
            mysql_stmt_free_result(m_stmt);
    }
    StatementInUse(const StatementInUse&) = delete;
    StatementInUse& operator=(const StatementInUse&) = delete;
    MYSQL_STMT* get() const { return m_stmt; }
    void failed() { m_failed = true; }

private:
    MYSQL_STMT* m_stmt;
    bool m_failed = false;
};
struct ResultFreer {
    void operator()(MYSQL_RES* r) const noexcept { mysql_free_result(r); }
};

DbError statementError(MYSQL_STMT* stmt, const QString& sql, const QString& step)
{
    if (const unsigned number = mysql_stmt_errno(stmt); number != 0)
        return DbError(int(number), QString::fromUtf8(mysql_stmt_error(stmt)), sql, step);
    // A fetch cut by the network or the server leaves the statement without an error of its own:
    // the connection has it, or, once the library let go of it, nobody does. Either way the
    // connection is lost.
    if (stmt->mysql && mysql_errno(stmt->mysql) != 0)
        return DbError(int(mysql_errno(stmt->mysql)), QString::fromUtf8(mysql_error(stmt->mysql)), sql, step);
    return DbError(errors::serverLost, QStringLiteral("Lost connection to server during query"), sql, step);
}

enum class ValueKind { Float, Double, Integer, Text };

// The result's columns bound to buffers wide enough for the longest value of each.
class ResultRow final : public BinaryRow {
public:
    //! `measured`: the result is stored and max_length gives each text column's longest value;
    //! otherwise a text buffer starts at the column's width, at most 256 bytes, and grows when a
    //! longer value comes.
    ResultRow(MYSQL_RES* meta, unsigned columns, bool measured)
        : BinaryRow(int(columns)), m_binds(columns), m_kinds(columns), m_buffers(columns), m_lengths(columns), m_nulls(columns), m_errors(columns)
    {
        const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
        for (unsigned i = 0; i < columns; ++i) {
            MYSQL_BIND& b = m_binds[i];
            std::memset(&b, 0, sizeof b);
            const MYSQL_FIELD& f = fields[i];
            switch (f.type) {
            case MYSQL_TYPE_FLOAT:
                bind(i, ValueKind::Float, MYSQL_TYPE_FLOAT, sizeof(float));
                break;
            case MYSQL_TYPE_DOUBLE:
                bind(i, ValueKind::Double, MYSQL_TYPE_DOUBLE, sizeof(double));
                break;
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_LONGLONG:
            case MYSQL_TYPE_YEAR:
                bind(i, ValueKind::Integer, MYSQL_TYPE_LONGLONG, sizeof(qint64));
                b.is_unsigned = (f.flags & UNSIGNED_FLAG) ? 1 : 0;
                break;
            default:
                // max_length: the longest value of the stored result (asked for before storing).
                bind(i, ValueKind::Text, MYSQL_TYPE_STRING,
                     (measured ? size_t(f.max_length) : std::min<size_t>(f.length, 256)) + 1);
                break;
            }
        }
    }

    MYSQL_BIND* binds() { return m_binds.data(); }

    //! Reads the columns a fetch reported truncated (a value longer than max_length said).
    bool fetchTruncated(MYSQL_STMT* stmt)
    {
        for (unsigned i = 0; i < m_binds.size(); ++i) {
            if (!m_errors[i] || m_kinds[i] != ValueKind::Text)
                continue;
            m_buffers[i].resize(size_t(m_lengths[i]) + 1);
            MYSQL_BIND& b = m_binds[i];
            b.buffer = m_buffers[i].data();
            b.buffer_length = static_cast<unsigned long>(m_buffers[i].size());
            if (mysql_stmt_fetch_column(stmt, &b, i, 0) != 0)
                return false;
            m_errors[i] = 0;
        }
        // The wider buffers serve the next rows too.
        return mysql_stmt_bind_result(stmt, m_binds.data()) == 0;
    }

    bool isNull(int column) const override { return m_nulls[size_t(column)] != 0; }
    bool isNumber(int column) const override { return m_kinds[size_t(column)] != ValueKind::Text; }

    double number(int column) const override
    {
        const size_t i = size_t(column);
        switch (m_kinds[i]) {
        case ValueKind::Float: return double(value<float>(i));
        case ValueKind::Double: return value<double>(i);
        case ValueKind::Integer:
            return m_binds[i].is_unsigned ? double(value<quint64>(i)) : double(value<qint64>(i));
        case ValueKind::Text: return text(column).toDouble();
        }
        return 0;
    }

    qint64 integer(int column) const override
    {
        const size_t i = size_t(column);
        if (m_kinds[i] == ValueKind::Integer)
            return value<qint64>(i);
        const double n = number(column);
        return std::isfinite(n) ? qint64(n) : 0;
    }

    QString text(int column) const override
    {
        const size_t i = size_t(column);
        switch (m_kinds[i]) {
        case ValueKind::Text: return QString::fromUtf8(m_buffers[i].data(), qsizetype(m_lengths[i]));
        case ValueKind::Integer:
            return m_binds[i].is_unsigned ? QString::number(value<quint64>(i)) : QString::number(value<qint64>(i));
        case ValueKind::Float: return QString::number(value<float>(i), 'g', 9);
        case ValueKind::Double: return QString::number(value<double>(i), 'g', 17);
        }
        return {};
    }

    //! Each column's kind of value and whether an integer column is unsigned.
    void describe(std::vector<unsigned char>& kinds, std::vector<unsigned char>& unsignedColumns) const
    {
        kinds.resize(m_kinds.size());
        unsignedColumns.resize(m_kinds.size());
        for (size_t i = 0; i < m_kinds.size(); ++i) {
            kinds[i] = static_cast<unsigned char>(m_kinds[i]);
            unsignedColumns[i] = m_binds[i].is_unsigned ? 1 : 0;
        }
    }

    //! Appends the row as fetched: per column a NULL flag, then a number's bytes or a text's
    //! length and bytes.
    void saveTo(std::vector<char>& out) const
    {
        for (size_t i = 0; i < m_kinds.size(); ++i) {
            out.push_back(m_nulls[i] ? 1 : 0);
            if (m_nulls[i])
                continue;
            const char* data = m_buffers[i].data();
            switch (m_kinds[i]) {
            case ValueKind::Float: out.insert(out.end(), data, data + sizeof(float)); break;
            case ValueKind::Double:
            case ValueKind::Integer: out.insert(out.end(), data, data + sizeof(qint64)); break;
            case ValueKind::Text: {
                const quint32 length = quint32(m_lengths[i]);
                const char* l = reinterpret_cast<const char*>(&length);
                out.insert(out.end(), l, l + sizeof length);
                out.insert(out.end(), data, data + length);
                break;
            }
            }
        }
    }

private:
    void bind(unsigned i, ValueKind kind, enum_field_types type, size_t bytes)
    {
        m_kinds[i] = kind;
        m_buffers[i].resize(bytes);
        MYSQL_BIND& b = m_binds[i];
        b.buffer_type = type;
        b.buffer = m_buffers[i].data();
        b.buffer_length = static_cast<unsigned long>(bytes);
        b.length = &m_lengths[i];
        b.is_null = &m_nulls[i];
        b.error = &m_errors[i];
    }

    template <typename T>
    T value(size_t i) const
    {
        T v;
        std::memcpy(&v, m_buffers[i].data(), sizeof v);
        return v;
    }

    std::vector<MYSQL_BIND> m_binds;
    std::vector<ValueKind> m_kinds;
    std::vector<std::vector<char>> m_buffers;
    std::vector<unsigned long> m_lengths;
    std::vector<my_bool> m_nulls;
    std::vector<my_bool> m_errors;
};

} // namespace

namespace {

//! The client library's handle of an open connection; DbError (not connected) otherwise.
MYSQL* openHandle(const QSqlDatabase& db, const QString& sql, const QString& step)
{
    MYSQL* mysql = db.isOpen() ? nativeHandle(db) : nullptr;
    if (!mysql)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    return mysql;
}

//! The statement kept for `text` on `mysql`, or one prepared now and kept; `reused` says which.
MYSQL_STMT* preparedStatement(MYSQL* mysql, const QByteArray& text, const QString& sql, const QString& step, bool& reused)
{
    MYSQL_STMT* stmt = preparedStatements.find(mysql, text);
    reused = stmt != nullptr;
    if (stmt)
        return stmt;
    stmt = mysql_stmt_init(mysql);
    if (!stmt)
        throw DbError(int(mysql_errno(mysql)), QString::fromUtf8(mysql_error(mysql)), sql, step);
    if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        const DbError error = statementError(stmt, sql, step);
        mysql_stmt_close(stmt);
        throw error;
    }
    const my_bool measure = 1;
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &measure);
    preparedStatements.keep(mysql, text, stmt);
    return stmt;
}

//! Binds `binds` to the statement's marks and runs it; DbError when they do not match or the
//! run fails.
void bindAndExecute(MYSQL_STMT* stmt, const QVariantList& binds, const QString& sql, const QString& step)
{
    if (mysql_stmt_param_count(stmt) != static_cast<unsigned long>(binds.size()))
        throw DbError::raisedHere(
            0, QStringLiteral("%1 values bound to %2 marks").arg(binds.size()).arg(mysql_stmt_param_count(stmt)), sql, step);
    BoundValues parameters(binds);
    if ((parameters.binds() && mysql_stmt_bind_param(stmt, parameters.binds()) != 0) || mysql_stmt_execute(stmt) != 0)
        throw statementError(stmt, sql, step);
}

} // namespace

void readBinaryRows(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step,
                    const BinaryRead& read)
{
    MYSQL* mysql = openHandle(db, sql, step);
    const ServerWait wait(mysql, ServerAddress::of(db));
    const QByteArray text = sql.toUtf8();
    for (;;) {
        bool reused = false;
        StatementInUse stmt(preparedStatement(mysql, text, sql, step, reused));
        // Any failure from here on leaves the statement out of the cache. A kept statement whose
        // table has changed its columns since it was prepared cannot give its rows: it is
        // prepared again, and the read made anew (no row has been handed over yet).
        bool again = false;
        const auto fail = [&](const DbError& error) {
            stmt.failed();
            again = reused && error.number() == CR_NEW_STMT_METADATA;
            return error;
        };
        try {
            bindAndExecute(stmt.get(), binds, sql, step);
            if (mysql_stmt_store_result(stmt.get()) != 0)
                throw statementError(stmt.get(), sql, step);
        } catch (const DbError& error) {
            fail(error);
            if (again)
                continue;
            throw;
        }
        const std::unique_ptr<MYSQL_RES, ResultFreer> meta(mysql_stmt_result_metadata(stmt.get()));
        if (!meta)
            return; // not a statement that gives rows
        ResultRow row(meta.get(), mysql_num_fields(meta.get()), true);
        if (mysql_stmt_bind_result(stmt.get(), row.binds()) != 0) {
            const DbError error = fail(statementError(stmt.get(), sql, step));
            if (again)
                continue;
            throw error;
        }
        // The answer is in: handing its rows over is no wait on the server, however long it takes.
        const ServerWait::HandingOver handing(wait);
        if (read.begin)
            read.begin(int(mysql_stmt_num_rows(stmt.get())));
        for (;;) {
            const int fetched = mysql_stmt_fetch(stmt.get());
            if (fetched == MYSQL_NO_DATA)
                break;
            if (fetched == 1 || (fetched == MYSQL_DATA_TRUNCATED && !row.fetchTruncated(stmt.get())))
                throw fail(statementError(stmt.get(), sql, step));
            read.row(row);
        }
        return;
    }
}

struct BinaryRowStream::State {
    MYSQL* mysql = nullptr;
    ServerAddress address; // for the watch over its waits (ServerWait)
    MYSQL_STMT* stmt = nullptr; // one of the kept statements
    std::unique_ptr<MYSQL_RES, ResultFreer> meta;
    std::unique_ptr<ResultRow> row;
    QString sql;
    QString step;
    bool failed = false;
};

qint64 runBinaryStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step)
{
    MYSQL* mysql = openHandle(db, sql, step);
    const ServerWait wait(mysql, ServerAddress::of(db));
    const QByteArray text = sql.toUtf8();
    for (;;) {
        bool reused = false;
        StatementInUse stmt(preparedStatement(mysql, text, sql, step, reused));
        try {
            bindAndExecute(stmt.get(), binds, sql, step);
        } catch (const DbError& error) {
            stmt.failed();
            // A kept statement whose table changed its columns is prepared again; nothing ran.
            if (reused && error.number() == CR_NEW_STMT_METADATA)
                continue;
            throw;
        }
        return qint64(mysql_stmt_affected_rows(stmt.get()));
    }
}

BinaryRowStream::BinaryRowStream(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step)
    : m_state(std::make_unique<State>())
{
    m_state->sql = sql;
    m_state->step = step;
    MYSQL* mysql = openHandle(db, sql, step);
    m_state->mysql = mysql;
    m_state->address = ServerAddress::of(db);
    const ServerWait wait(mysql, m_state->address);
    const QByteArray text = sql.toUtf8();
    for (;;) {
        bool reused = false;
        MYSQL_STMT* stmt = preparedStatement(mysql, text, sql, step, reused);
        try {
            start(stmt, binds);
            m_state->stmt = stmt;
            return;
        } catch (const DbError& error) {
            // As readBinaryRows: a kept statement whose table has changed its columns is
            // prepared again; any other failure leaves it out of the kept ones.
            m_state->meta.reset();
            m_state->row.reset();
            preparedStatements.discard(stmt);
            if (!(reused && error.number() == CR_NEW_STMT_METADATA))
                throw;
        }
    }
}

void BinaryRowStream::start(MYSQL_STMT* stmt, const QVariantList& binds)
{
    const QString& sql = m_state->sql;
    const QString& step = m_state->step;
    bindAndExecute(stmt, binds, sql, step);
    m_state->meta.reset(mysql_stmt_result_metadata(stmt));
    if (!m_state->meta) {
        m_atEnd = true;
        return;
    }
    m_state->row = std::make_unique<ResultRow>(m_state->meta.get(), mysql_num_fields(m_state->meta.get()), false);
    if (mysql_stmt_bind_result(stmt, m_state->row->binds()) != 0)
        throw statementError(stmt, sql, step);
}

BinaryRowStream::~BinaryRowStream()
{
    m_state->meta.reset();
    if (!m_state->stmt)
        return;
    // A statement read to its end is kept for the next read of its text. Otherwise its
    // connection has been closed (rows still coming would have been read to free it), and it
    // is only freed.
    if (m_atEnd && !m_state->failed)
        mysql_stmt_free_result(m_state->stmt);
    else
        preparedStatements.discard(m_state->stmt);
}

bool BinaryRowStream::read(int rows, const std::function<void(const BinaryRow&)>& row)
{
    const ServerWait wait(m_atEnd ? nullptr : m_state->mysql, m_state->address);
    for (int i = 0; i < rows && !m_atEnd; ++i) {
        const int fetched = mysql_stmt_fetch(m_state->stmt);
        if (fetched == MYSQL_NO_DATA) {
            m_atEnd = true;
            break;
        }
        if (fetched == 1 || (fetched == MYSQL_DATA_TRUNCATED && !m_state->row->fetchTruncated(m_state->stmt))) {
            m_atEnd = true; // the statement gives nothing more after a failure
            m_state->failed = true;
            throw statementError(m_state->stmt, m_state->sql, m_state->step);
        }
        // The row is in: whatever is done with it is no wait on the server.
        const ServerWait::HandingOver handing(wait);
        row(*m_state->row);
    }
    return !m_atEnd;
}

namespace {

// One row of SavedRows, read where it stands in their bytes.
class SavedRow : public BinaryRow {
public:
    SavedRow(const std::vector<unsigned char>& kinds, const std::vector<unsigned char>& unsignedColumns)
        : BinaryRow(int(kinds.size())), m_kinds(kinds), m_unsigned(unsignedColumns), m_values(kinds.size())
    {
    }

    //! Takes the row starting at `at`; gives where the next one starts.
    size_t load(const char* bytes, size_t at)
    {
        for (size_t i = 0; i < m_kinds.size(); ++i) {
            Value& v = m_values[i];
            v.isNull = bytes[at++] != 0;
            if (v.isNull)
                continue;
            v.data = bytes + at;
            switch (ValueKind(m_kinds[i])) {
            case ValueKind::Float: v.length = sizeof(float); break;
            case ValueKind::Double:
            case ValueKind::Integer: v.length = sizeof(qint64); break;
            case ValueKind::Text: {
                quint32 length;
                std::memcpy(&length, bytes + at, sizeof length);
                at += sizeof length;
                v.data = bytes + at;
                v.length = length;
                break;
            }
            }
            at += v.length;
        }
        return at;
    }

    bool isNull(int column) const override { return m_values[size_t(column)].isNull; }
    bool isNumber(int column) const override { return ValueKind(m_kinds[size_t(column)]) != ValueKind::Text; }

    double number(int column) const override
    {
        const size_t i = size_t(column);
        switch (ValueKind(m_kinds[i])) {
        case ValueKind::Float: return double(value<float>(i));
        case ValueKind::Double: return value<double>(i);
        case ValueKind::Integer: return m_unsigned[i] ? double(value<quint64>(i)) : double(value<qint64>(i));
        case ValueKind::Text: return text(column).toDouble();
        }
        return 0;
    }

    qint64 integer(int column) const override
    {
        const size_t i = size_t(column);
        if (ValueKind(m_kinds[i]) == ValueKind::Integer)
            return value<qint64>(i);
        const double n = number(column);
        return std::isfinite(n) ? qint64(n) : 0;
    }

    QString text(int column) const override
    {
        const size_t i = size_t(column);
        switch (ValueKind(m_kinds[i])) {
        case ValueKind::Text: return QString::fromUtf8(m_values[i].data, qsizetype(m_values[i].length));
        case ValueKind::Integer: return m_unsigned[i] ? QString::number(value<quint64>(i)) : QString::number(value<qint64>(i));
        case ValueKind::Float: return QString::number(value<float>(i), 'g', 9);
        case ValueKind::Double: return QString::number(value<double>(i), 'g', 17);
        }
        return {};
    }

private:
    struct Value {
        bool isNull = true;
        const char* data = nullptr;
        size_t length = 0;
    };

    template <typename T>
    T value(size_t i) const
    {
        T v;
        std::memcpy(&v, m_values[i].data, sizeof v);
        return v;
    }

    const std::vector<unsigned char>& m_kinds;
    const std::vector<unsigned char>& m_unsigned;
    std::vector<Value> m_values;
};

} // namespace

SavedRows::SavedRows() = default;
SavedRows::~SavedRows() = default;
SavedRows::SavedRows(SavedRows&&) noexcept = default;
SavedRows& SavedRows::operator=(SavedRows&&) noexcept = default;

int SavedRows::replay(int rows, const std::function<void(const BinaryRow&)>& row, bool keepCapacity)
{
    SavedRow saved(m_kinds, m_unsigned);
    int given = 0;
    while (given < rows && m_rows > 0) {
        m_next = saved.load(m_bytes.data(), m_next);
        --m_rows;
        ++given;
        row(saved);
    }
    if (m_rows == 0) {
        // All handed over: the memory goes back at once, not when the read ends.
        if (keepCapacity)
            m_bytes.clear();
        else
            std::vector<char>().swap(m_bytes);
        m_next = 0;
    } else if (m_next >= m_bytes.size() - m_next) {
        // Rows handed over are not kept behind those still to come: once they are as large as
        // the rest, the rest moves to the front (each byte moved at most once per as many
        // handed over), and a buffer far larger than its rest gives its memory back.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + qsizetype(m_next));
        m_next = 0;
        constexpr size_t keptAnyway = size_t(1) << 20;
        if (!keepCapacity || m_bytes.capacity() > 4 * m_bytes.size() + keptAnyway)
            m_bytes.shrink_to_fit();
    }
    return given;
}

void SavedRows::append(SavedRows&& later)
{
    if (later.m_rows == 0)
        return;
    const size_t laterBytes = later.m_bytes.size() - later.m_next;
    if (m_rows == 0 && laterBytes > m_bytes.capacity()) {
        // Its buffer is taken as it is: no copy of many rows.
        *this = std::move(later);
    } else {
        // Into this buffer, which keeps its pages (a few rows taken ahead, a batch's buffer).
        if (m_rows == 0) {
            m_bytes.clear();
            m_next = 0;
            m_kinds = later.m_kinds;
            m_unsigned = later.m_unsigned;
        }
        m_bytes.insert(m_bytes.end(), later.m_bytes.begin() + qsizetype(later.m_next), later.m_bytes.end());
        m_rows += later.m_rows;
    }
    later = SavedRows();
}

bool BinaryRowStream::save(int rows, SavedRows& into)
{
    if (into.m_kinds.empty() && m_state->row)
        m_state->row->describe(into.m_kinds, into.m_unsigned);
    return read(rows, [&into](const BinaryRow& row) {
        static_cast<const ResultRow&>(row).saveTo(into.m_bytes);
        ++into.m_rows;
    });
}

bool BinaryRowStream::skipRest() noexcept
{
    if (!m_state->stmt || m_atEnd)
        return !m_state->failed;
    const ServerWait wait(m_state->mysql, m_state->address);
    for (;;) {
        const int fetched = mysql_stmt_fetch(m_state->stmt);
        if (fetched == MYSQL_NO_DATA) {
            m_atEnd = true;
            return true;
        }
        // A value longer than its buffer is of no interest here.
        if (fetched == 1) {
            m_atEnd = true;
            m_state->failed = true;
            return false;
        }
    }
}

void failOnSilentPath(const QSqlDatabase& db, int ms)
{
    MYSQL* mysql = db.isOpen() ? nativeHandle(db) : nullptr;
    if (!mysql)
        return;
    const unsigned int limit = unsigned(ms);
    // Refused on a local socket, which has no path to go silent.
    setsockopt(int(mysql_get_socket(mysql)), IPPROTO_TCP, TCP_USER_TIMEOUT, &limit, sizeof limit);
}

bool pingConnection(const QSqlDatabase& db)
{
    MYSQL* mysql = db.isOpen() ? nativeHandle(db) : nullptr;
    if (!mysql)
        return false;
    const ServerWait wait(mysql, ServerAddress::of(db));
    return mysql_ping(mysql) == 0;
}

} // namespace vem::db
