// The server connection of a running application: one shared connection for reads and plain
// statements, and a small pool of further connections, one for each held row lock.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/column.h"
#include "platform/db/db_error.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

namespace vem::db {

class Collation;
class UnitOfWork;

struct ConnectionSettings {
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database; //!< empty: connected to the server without a database
};

class Connection;

//! A pool connection lent out for one transaction (a held row lock, a unit of work, a table
//! lock). Returned to the pool when destroyed; a transaction still open is rolled back first.
class PooledConnection {
public:
    PooledConnection() = default;
    PooledConnection(PooledConnection&& other) noexcept;
    PooledConnection& operator=(PooledConnection&& other) noexcept;
    ~PooledConnection();

    bool isValid() const { return m_owner != nullptr; }
    QSqlDatabase database() const;
    //! Runs one statement on this connection; throws DbError.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {}, const QString& step = {}) const;
    //! Reads one SELECT's rows on this connection through the binary protocol; throws DbError.
    void readRows(const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read) const;
    //! Runs an INSERT, UPDATE or DELETE with bound values on this connection through the binary
    //! protocol (one round trip); the rows it found. Throws DbError.
    qint64 write(const QString& sql, const QVariantList& binds, const QString& step) const;
    void begin(const QString& step = {});
    //! A read-only transaction whose every statement sees the rows as they stood when it began
    //! (the session otherwise reads what is committed at each statement).
    void beginSnapshot(const QString& step = {});
    void commit(const QString& step = {});
    //! Rolls back; errors are ignored (a lost connection has rolled back by itself).
    void rollback() noexcept;
    bool inTransaction() const { return m_inTransaction; }
    //! Closes the connection instead of returning it to the pool: what a read whose rows still
    //! come leaves behind (draining them would cost what reading them does).
    void discard() noexcept;

private:
    friend class Connection;
    PooledConnection(Connection* owner, QString name);
    void release() noexcept;
    Connection* m_owner = nullptr;
    QString m_name;
    bool m_inTransaction = false;
};

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setSettings(const ConnectionSettings& settings);
    const ConnectionSettings& settings() const { return m_settings; }

    //! Connects the shared connection and applies the session settings (READ COMMITTED, strict
    //! sql_mode, utf8mb4, short lock waits). Throws DbError when the server cannot be reached.
    void open();
    //! Closes the shared connection and every pool connection.
    void close();
    bool isOpen() const { return m_open; }

    //! Runs one statement on the shared connection with bound values; throws DbError. A lost
    //! connection is reported through connectionLost() once and reopened by the next statement.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {}, const QString& step = {});
    //! Reads one SELECT's rows on the shared connection through the binary protocol (see
    //! binary_rows.h); failures as exec() reports them.
    void readRows(const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read);
    //! Runs an INSERT, UPDATE or DELETE on the shared connection as PooledConnection::write does;
    //! failures as exec() reports them.
    qint64 write(const QString& sql, const QVariantList& binds, const QString& step);
    //! The shared connection, reopened first when it was lost.
    QSqlDatabase database();

    //! A pool connection for one transaction.
    PooledConnection acquire();

    //! The columns of a table of the current database, from the server's catalogue (read once
    //! for all tables and kept; forgetColumns() drops the cache after tables were created).
    //! Throws DbError 1146 for a table that does not exist.
    QList<Column> tableColumns(const QString& table);
    QString columnCollation(const QString& table, const QString& column);
    //! Whether the table has an index of that name, as the catalogue said when it was read (with
    //! the columns). Throws DbError 1146 for a table that does not exist.
    bool hasIndex(const QString& table, const QString& index);
    //! An index whose first columns are `columns`, in that order; empty when the table has none.
    QString indexLeadingWith(const QString& table, const QStringList& columns);
    void forgetColumns();

    //! The sort order of a server collation, fetched once.
    const Collation& collation(const QString& name);

    //! The unit of work in progress, whose transaction every table object writes in.
    UnitOfWork* activeUnit() const { return m_activeUnit; }

    //! Seconds a statement waits for a row or table lock before it fails.
    static constexpr int lockWaitSeconds = 3;

Q_SIGNALS:
    //! The server connection was lost; the next statement reconnects.
    void connectionLost();
    //! A unit of work's transaction has just committed (its table objects not yet settled).
    void unitCommitted();

private:
    friend class PooledConnection;
    friend class StreamedRows;
    friend class UnitOfWork;
    QSqlDatabase addConnection(const QString& name);
    void openConnection(QSqlDatabase& db, const QString& step);
    void applySessionSettings(QSqlDatabase& db);
    QSqlQuery execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds, const QString& step);
    void readOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read);
    qint64 writeOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step);
    void noteFailure(const DbError& error);
    void giveBack(const QString& name, bool broken) noexcept;
    void dropPrepared(const QString& name) noexcept;
    void loadColumns();

    ConnectionSettings m_settings;
    QString m_prefix;
    QString m_sharedName;
    bool m_open = false;
    bool m_lost = false;
    int m_poolSerial = 0;
    QStringList m_idle;
    QStringList m_busy;
    struct TableInfo {
        QList<Column> columns;
        QStringList collations;
        QStringList indexes;
        QHash<QString, QStringList> indexColumns; // each index's columns in order
    };
    QHash<QString, TableInfo> m_tables;
    bool m_tablesLoaded = false;
    QHash<QString, std::shared_ptr<Collation>> m_collations;
    UnitOfWork* m_activeUnit = nullptr;
    // Statements with bound values, prepared once per connection and text: preparing costs a
    // round trip of its own.
    QHash<QString, QHash<QString, QSqlQuery>> m_prepared;
};

//! Builds a DbError from a failed query or connection.
DbError makeDbError(const QSqlError& error, const QString& statement, const QString& step);

} // namespace vem::db
