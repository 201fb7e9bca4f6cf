// A SELECT read through the server's binary protocol, straight from the client library.
//
// Reading many rows of a wide table is mostly the conversion of values to text and back: the
// text protocol has the server format every number (a FLOAT exactly only as the text of its
// DOUBLE, the slowest form of all) and Qt's driver turn every value into a QVariant, asking the
// client library for the lengths of the whole row at each value. As a prepared statement a
// FLOAT comes as its four bytes and a text as its bytes, read here once per row.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct st_mysql;      // the client library's MYSQL
struct st_mysql_stmt; // the client library's MYSQL_STMT

namespace vem::db {

//! The row being read, by the statement's column position.
class BinaryRow {
public:
    explicit BinaryRow(int columns) : m_columnCount(columns) {}
    virtual ~BinaryRow() = default;
    virtual bool isNull(int column) const = 0;
    int columnCount() const { return m_columnCount; }
    //! Whether the column comes as a number (else as text).
    virtual bool isNumber(int column) const = 0;
    //! A number column's value; a FLOAT exactly as stored.
    virtual double number(int column) const = 0;
    //! An integer column's value (a number column's, rounded towards zero).
    virtual qint64 integer(int column) const = 0;
    //! A text column's value as the connection's character set (UTF-8) sends it; a number
    //! column's value as its text.
    virtual QString text(int column) const = 0;

private:
    int m_columnCount;
};

struct BinaryRead {
    //! Told the number of rows before the first is handed over.
    std::function<void(int rows)> begin;
    //! Each row in the server's order.
    std::function<void(const BinaryRow& row)> row;
};

//! Runs one SELECT with its bound values on `db` and hands over its rows. Throws DbError with
//! the server's number and text (a lost connection as such), or what a callback throws.
void readBinaryRows(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step,
                    const BinaryRead& read);

//! Whether the connection answers a ping (the server has not ended it meanwhile).
bool pingConnection(const QSqlDatabase& db);

//! The client library's handle of an open connection; null when there is none.
st_mysql* nativeHandle(const QSqlDatabase& db);

//! Makes a connection over TCP fail, rather than wait on, once what it sent has gone unanswered
//! by the other side's network stack for `ms` (a path gone silent: a server machine off, a
//! firewall that forgot the session); the kernel's own limit is a quarter of an hour. Nothing on a
//! local socket.
void failOnSilentPath(const QSqlDatabase& db, int ms);

//! Runs one statement that gives no rows (INSERT, UPDATE, DELETE) with its bound values on `db`,
//! as readBinaryRows runs a SELECT: a statement kept per connection, one round trip (Qt's driver
//! asks the server to reset a prepared statement before every run). Returns the rows it
//! affected as the connection counts them (found rows on the program's connections, which ask
//! for that). Throws DbError.
qint64 runBinaryStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step);

//! Rows taken from a BinaryRowStream ahead of their use (a read finished into memory while the
//! program was busy elsewhere), kept as the server sent them and handed over later as rows of
//! their own. Whoever shares it between threads guards it.
class SavedRows {
public:
    SavedRows();
    ~SavedRows();
    SavedRows(SavedRows&&) noexcept;
    SavedRows& operator=(SavedRows&&) noexcept;
    //! Rows kept and not handed over yet.
    int count() const { return m_rows; }
    //! Hands over up to `rows` of them, oldest first; the number handed over. Once all are handed
    //! over the memory goes back to the system, unless `keepCapacity` (a buffer filled again and
    //! again, whose pages would otherwise be faulted in anew each time).
    int replay(int rows, const std::function<void(const BinaryRow& row)>& row, bool keepCapacity = false);
    //! Takes the rows `later` keeps behind the ones kept here (rows of the same statement), and
    //! leaves it empty.
    void append(SavedRows&& later);

private:
    friend class BinaryRowStream;
    std::vector<char> m_bytes; // per row, per column: a NULL flag, then the value's bytes
    size_t m_next = 0;         // where the next row to hand over starts
    int m_rows = 0;
    std::vector<unsigned char> m_kinds; // each column's kind of value, as the stream reads it
    std::vector<unsigned char> m_unsigned;
};

//! One SELECT whose rows are taken as they arrive: the statement runs without storing its
//! result on the client, and the rows are fetched a few at a time, all of them from the one
//! consistent read the server made for the statement. The connection serves nothing else until
//! the last row is fetched. The statement is one of those kept per connection (see
//! readBinaryRows). Destroying a stream whose rows still come, or that failed, needs its
//! connection closed first (the client library would otherwise read every remaining row to free
//! the statement).
class BinaryRowStream {
public:
    //! Runs the statement on `db`; throws DbError as readBinaryRows does.
    BinaryRowStream(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step);
    ~BinaryRowStream();
    BinaryRowStream(const BinaryRowStream&) = delete;
    BinaryRowStream& operator=(const BinaryRowStream&) = delete;

    //! Hands over up to `rows` rows in the server's order; false once the last one has come.
    //! Throws DbError (a lost connection as such); nothing more comes after a failure.
    bool read(int rows, const std::function<void(const BinaryRow& row)>& row);
    //! As read(), the rows kept in `into` instead of handed over. Any thread may call it, one at
    //! a time: it touches nothing but the client library's statement.
    bool save(int rows, SavedRows& into);
    //! Reads and drops whatever is left, up to the statement's end or its failure (a statement
    //! stopped on the server ends with an error): the connection serves other statements then.
    //! True when the statement ran to its end, false when it ended in a failure.
    bool skipRest() noexcept;
    bool atEnd() const { return m_atEnd; }

private:
    void start(st_mysql_stmt* stmt, const QVariantList& binds);
    struct State;
    std::unique_ptr<State> m_state;
    bool m_atEnd = false;
};

} // namespace vem::db
