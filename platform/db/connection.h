// The server connection of a running application: one shared connection for reads and plain
// statements, and a small pool of further connections, one for each held row lock, unit of work
// or read in progress. Every connection is alive when a statement is given to it: one idle long
// enough for the server to have ended it is tried first and replaced without a word, idle pool
// connections beyond one are closed after a short while, and the shared one is closed before the
// server would end it. At most: the shared connection, one per read in progress (maxReads), one
// per row held locked or unit of work, one per named lock held, and one idle.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/column.h"
#include "platform/db/db_error.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace vem::db {

class Collation;
class HoldWatch;
class ServerHold;
class ServerProbe;
class StreamedRows;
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
    //! Whether statements may still be given to it: not once it failed with a lost connection,
    //! nor once the program has reconnected after a loss since it was opened (whatever the driver
    //! says of it). Its statements are refused then, and whoever holds it for long (a lock
    //! holder, a run's writer) takes a new one. False for an empty one.
    bool isCurrent() const;
    //! Asks the server whether it is still there (one round trip); a connection that does not
    //! answer has ended, which is the program's loss as any connection's end is
    //! (Connection::connectionsEnded), told to nobody by itself.
    bool ping();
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
    //! come leaves behind (draining them would cost what reading them does), or a session set
    //! apart for one holder (its locks go with it).
    void discard() noexcept;

private:
    friend class Connection;
    friend class HoldWatch;
    friend class ServerHold;
    friend class StreamedRows;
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
    //! connection is reported through connectionLost() once and reopened by the next statement
    //! (or as soon as the server answers again, see reconnected()).
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {}, const QString& step = {});
    //! Reads one SELECT's rows on the shared connection through the binary protocol (see
    //! binary_rows.h); failures as exec() reports them.
    void readRows(const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read);
    //! Runs an INSERT, UPDATE or DELETE on the shared connection as PooledConnection::write does;
    //! failures as exec() reports them.
    qint64 write(const QString& sql, const QVariantList& binds, const QString& step);
    //! The shared connection, reopened first when it was lost.
    QSqlDatabase database();

    //! A pool connection for one transaction: an idle one that is current (see
    //! PooledConnection::isCurrent), or a new one.
    PooledConnection acquire();
    //! As acquire(), connecting again even where the server did not answer the step a moment
    //! ago: for what the step must still ask (what a store whose answer was lost left).
    PooledConnection acquireEvenUnanswered();
    //! A driver connection named `name` to the server and database of `settings`, not yet open,
    //! with the options every connection of the program has; for a thread of its own, which
    //! must add, use and remove it itself.
    static QSqlDatabase addDatabase(const ConnectionSettings& settings, const QString& name);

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
    //! A statement named an index of `table` that the table no longer has (a restored backup, an
    //! administrator): its indexes are read from the catalogue again and indexGone() is told.
    //! True when the copy kept changed, so that a statement built from it again differs.
    bool noteIndexGone(const QString& table);
    //! An index was added to `table` meanwhile: the copy kept learns it.
    void noteIndexAdded(const QString& table, const QString& index, const QStringList& columns);
    //! Runs `statement`, which builds its text naming the indexes hasIndex() and
    //! indexLeadingWith() give for `table`; should one of them be gone, once more without it.
    template <class Statement>
    decltype(auto) withIndexesOf(const QString& table, Statement&& statement)
    {
        try {
            return statement();
        } catch (const DbError& e) {
            if (e.number() != errors::indexGone || !noteIndexGone(table))
                throw;
        }
        return statement();
    }

    //! The sort order of a server collation, fetched once.
    const Collation& collation(const QString& name);

    //! The unit of work in progress, whose transaction every table object writes in.
    UnitOfWork* activeUnit() const { return m_activeUnit; }

    //! Seconds a statement waits for a row or table lock before it fails.
    static constexpr int lockWaitSeconds = 3;
    //! Seconds a connect waits for the server, its greeting included: a step that meets a
    //! server gone silent and reconnects ends within ServerWait's limits and this.
    static constexpr int connectSeconds = 5;
    //! What a connection sent may go unanswered by the server machine's network this long before
    //! the connection counts as lost (failOnSilentPath).
    static constexpr int silentPathMs = 10000;
    //! Reads in progress at most: beyond them, the one whose rows were taken longest ago is
    //! taken into memory (on the drainer's thread) and gives its connection back.
    static constexpr int maxReads = 4;
    //! Idle pool connections kept beyond the first, and for how long.
    static constexpr int maxIdle = 2;
    static constexpr int idleKeptMs = 10000;

    //! Server connections open now (the shared one and the pool's, idle or lent out).
    int openConnections() const;
    //! The server's number (CONNECTION_ID()) of the pool connection `c`; 0 when not known.
    qint64 serverIdOf(const PooledConnection& c) const;
    //! Stops the statement running on the pool connection `busy` (KILL QUERY, from the shared
    //! connection), leaving that connection open. False when it could not be asked.
    bool stopStatementOf(const PooledConnection& busy) noexcept;
    //! Gives a read up without waiting for it: its statement is stopped on the server, and the
    //! connection comes back to the pool once what was sent already has been read.
    void abandonRead(std::unique_ptr<StreamedRows> read);
    //! Tells now the losses every connection found and has not told yet: for the edge of a step
    //! that must show its boxes itself (a barcode reader's code, whose keys are kept meanwhile).
    //! Never from inside a step that reads a table.
    static void tellPendingLosses();

    //! Whether connections of the program were found ended and the program has not reconnected
    //! since: the next statement reconnects, or the program does as soon as the server answers.
    bool isLost() const { return m_lost; }
    //! Runs `tell` from the event loop, after the loss's box where one is still to be shown: what
    //! a holder lost is told after the loss that lost it. Dropped when `context` is gone.
    void tellAfterLoss(QObject* context, std::function<void()> tell);
    //! Seconds within which, after the server answers again, every hold of the program is held
    //! again (ServerHold): the watch's round trip, the probe and the new session take less.
    static constexpr int holdsBackSeconds = 3;

Q_SIGNALS:
    //! The server connection was lost for a step: told once per outage, from the event loop
    //! (never inside the step that found it), and only where a step failed for it. An outage
    //! begins when any connection of the program is found ended (a failed statement, an idle one
    //! that did not answer its ping, a hold's watch) and ends when the program has reconnected;
    //! every failure and refusal of a step within it is marked told (DbError::lossTold). A
    //! failure after it on a connection from before it is the failure of the step that met it,
    //! never marked told: the step tells it as its own.
    void connectionLost();
    //! The program has reconnected after its connections were found ended, and its holds
    //! (ServerHold) have been taken again: connections from before are never given a statement
    //! again. Emitted inside the statement that reconnected, or from the event loop when the
    //! server answered again: a slot may run statements of its own on pool connections, but
    //! touches no table object, whose step it may be in.
    void reconnected();
    //! A unit of work's transaction has just committed (its table objects not yet settled).
    void unitCommitted();
    //! A statement found an index of `table` gone (noteIndexGone).
    void indexGone(const QString& table);

private:
    friend class HoldWatch;
    friend class PooledConnection;
    friend class ServerHold;
    friend class StreamedRows;
    friend class UnitOfWork;
    // What is known of one open server connection.
    struct Link {
        qint64 lastUsedMs = 0;   // when a statement last ended on it (m_clock)
        int generation = 0;      // m_generation when it was opened
        qint64 serverId = 0;     // CONNECTION_ID()
        int waitTimeout = 28800; // seconds of idleness after which the server ends it
        bool dead = false;       // failed with a lost connection, or did not answer a ping
        QString marker;          // the named lock it holds from its opening to its end
    };
    QSqlDatabase addConnection(const QString& name);
    void openConnection(QSqlDatabase& db, const QString& step);
    void applySessionSettings(QSqlDatabase& db);
    QSqlQuery execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds, const QString& step);
    void readOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read);
    qint64 writeOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step);
    //! A step's failure on the connection `name`: a lost one has ended (connectionsEnded); within
    //! the outage it is marked told, and the outage's box is told once from the event loop. On a
    //! connection from before the last reconnect, the step's own failure.
    void noteFailure(DbError& error, const QString& name);
    //! The one event of a connection's end, however it was found: it is never given a statement
    //! again, and unless an outage is known already, one begins: every connection opened before
    //! is set aside, and the program reconnects at the next statement or when the probe finds
    //! the server answering. Tells nobody.
    void connectionsEnded(const QString& name);
    //! The outage's box, once (from the event loop).
    void tellLossOnce();
    //! The named lock the connection `name` holds for as long as it lives on the server, so that
    //! a session the program took for ended can be found there (and ended) without mistaking
    //! another for it; empty when not known.
    QString markerOf(const QString& name) const { return m_links.value(name).marker; }
    //! Whether the connection `name` may be given a statement (PooledConnection::isCurrent).
    bool isCurrent(const QString& name) const;
    //! Refuses a statement to a connection that is not current, as the lost connection it is.
    void requireCurrent(const QString& name, const QString& sql, const QString& step);
    //! The probe's answer: the server can be reached again, so the program reconnects now.
    void serverAnswered(bool reached);
    void giveBack(const QString& name, bool broken) noexcept;
    void dropPrepared(const QString& name) noexcept;
    //! Closes a pool connection that is not lent out and forgets it.
    void closePooled(const QString& name) noexcept;
    void closeIdle() noexcept;
    void loadColumns();
    qint64 nowMs() const { return m_clock.elapsed(); }
    void touch(const QString& name);
    //! Milliseconds since a statement last ended on the connection `name` (or a round trip of the
    //! hold watch was answered there).
    qint64 idleMs(const QString& name) const { return nowMs() - m_links.value(name).lastUsedMs; }
    //! Whether the connection has been idle so long that the server may have ended it.
    bool mayBeEnded(const QString& name) const;
    //! Reopens the shared connection; `afterLoss` ends the outage (the sessions left behind are
    //! ended, the holds are taken again and reconnected() is told).
    void reopenShared(bool afterLoss);
    //! Ends on the server the sessions set aside when the outage began, where it still keeps them.
    void endLeftSessions();
    //! The server did not answer a step (a wait cut, a reconnect that failed): until the event
    //! loop runs again, the step's further statements are refused as the loss at once.
    void unansweredInStep();
    //! The timer's round: idle connections closed before the server would end them.
    void restIdle();
    void tellLoss();
    //! A read starts: the oldest of maxReads in progress is finished into memory first.
    void readStarting(StreamedRows* read);
    void readEnded(StreamedRows* read) noexcept;
    //! Reads given up whose rest has been read give their connections back; `waitForOne`: when
    //! none has, waits for the first.
    void reapAbandoned(bool waitForOne);

    ConnectionSettings m_settings;
    QString m_prefix;
    QString m_sharedName;
    bool m_open = false;
    bool m_lost = false;
    bool m_lossTold = false;   // the outage's box is told or on its way
    bool m_tellPending = false;
    bool m_telling = false;
    int m_quiet = 0;           // a hold taken again outside a step: its failures tell nothing
    std::unique_ptr<HoldWatch> m_holdWatch;
    QStringList m_leftMarkers;      // of the sessions set aside at the outage's start
    bool m_pathWentSilent = false;  // within the outage, a session answered nothing (HoldWatch, ServerWait)
    bool m_unansweredInStep = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_afterLoss;
    int m_generation = 0;
    int m_poolSerial = 0;
    int m_markerSerial = 0;
    QStringList m_idle; // oldest first
    QStringList m_busy;
    QHash<QString, Link> m_links;
    QElapsedTimer m_clock;
    QTimer* m_restTimer = nullptr;
    std::unique_ptr<ServerProbe> m_probe; // asks whether the server is back while lost
    std::vector<StreamedRows*> m_reads; // in progress
    std::vector<std::unique_ptr<StreamedRows>> m_abandoned; // given up, their rest being read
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
