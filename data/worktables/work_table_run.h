// One dialog's rows in a shared work table, kept apart from every other run by a key of its own.
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace vem::db {
class NamedLock;
class PooledConnection;
class ServerHold;
class Table;
} // namespace vem::db

namespace vem::data {

class UnfinishedRuns;

//! Deletes the rows of `table` whose `keyColumn` holds `key` (its decimal text in a text
//! column), in one statement through the column's key index (Table::setKeyIndex) where the
//! table has it: it touches and waits on no other run's rows. Gives the rows deleted; throws
//! DbError.
int deleteRunRows(vem::db::Table& table, const QString& keyColumn, qint64 key);

//! A run over a work table object and its key column ("SZUR" holds the key as a number,
//! "CARTMP" as its decimal text). The run holds no key until begin() draws one, and forgets it
//! once end() has deleted its rows: end() without a key deletes nothing, so a dialog closed
//! without collecting never touches rows of a key it no longer owns. In Termek_tmp each row of a
//! run also gets its number within the run (1, 2, …) in CARTMPB; with CARTMP it names the row.
//!
//! While it holds a key the run is alive on the server: a connection of its own (the writer)
//! holds the named lock lockName() for as long as the key is held, and writes the run's
//! collections. A program killed mid-collection thus keeps the lock until the server has ended
//! its statement, and a cleanup (UnfinishedRuns) deletes a key's rows only while nobody holds it.
//!
//! Failures of the deletions go to the table object's run-delete hook (Kiv_ossz and Vkod_tmp ask
//! their retry question once: "no" ends the command silently); a table without one (Termek_tmp)
//! lets the DbError through to the caller's exception routing. A failed deletion keeps the key,
//! its lock and the filter, so the next end() or begin() deletes the rows; with `unfinished`, the
//! run is remembered from begin() until its rows are deleted, and a later cleanup (at the next
//! login or opening of a work-table dialog) deletes what end() could not once the run is gone.
//!
//! The table's key index is the one named as the key column: every read, check and deletion of
//! a run goes through it.
//!
//! A run lives through the end of its writer's session (vem::db::ServerHold): within seconds of
//! the server answering again, with nothing pressed, it takes its lock again on a new writer and
//! counts its rows. While its lock is free, its program's open run keeps every cleanup away from
//! its rows (UnfinishedRuns: a lock file the program holds and keeps renewed). Should rows of
//! the run be gone all the same, the run deletes the rest rather than show or print a part as
//! the whole: rowsLost() says so, told after the loss's box, and onRowsLost follows.
class WorkTableRun {
public:
    WorkTableRun(vem::db::Table& table, QString keyColumn, UnfinishedRuns* unfinished = nullptr);
    //! Lets the run's lock and writer go; its rows stay for end() of a later object or a cleanup.
    ~WorkTableRun();
    //! Whether the server holds the run's lock for it now (tests).
    bool holdsLock() const;
    WorkTableRun(const WorkTableRun&) = delete;
    WorkTableRun& operator=(const WorkTableRun&) = delete;

    //! The server lock a run of `table` under `key` holds while it lives ("run.Termek_tmp.123").
    static QString lockName(const QString& table, qint64 key);

    vem::db::Table& table() const { return m_table; }
    const QString& keyColumn() const { return m_keyColumn; }
    //! "CARTMPB" for Termek_tmp; empty for the tables whose rows are not numbered.
    const QString& rowNumberColumn() const { return m_rowNumberColumn; }
    //! The key of the run in progress; none before the first draw and after end().
    std::optional<qint64> key() const { return m_key; }
    //! "CARTMP = '123'" for the key held; empty without one.
    QString keyFilter() const;

    //! Ends a run this object still holds, draws a key that no row carries
    //! (vem::db::newWorkTableKey) and no other run holds, takes its lock on the writer, and filters
    //! the table object to it ("SZUR = '…'", "CARTMP = '…'"), replacing its filter, filtering on.
    void begin();
    //! As begin(), for a caller that knows the run it holds has no rows (nothing was written under
    //! its key): that key is let go without its DELETE, which, in a work table whose key column has
    //! no index, reads every row of every run.
    void beginAfterEmptyRun();
    //! Appends a row to the table object carrying the run's key (and its number in the run) in
    //! Insert state; the caller sets the other values and posts it. Throws UsageError without a key.
    void append();
    //! Inserts the rows `select` gives in one statement: "INSERT INTO table (key column, row
    //! number column, columns) SELECT ?, ?, select-list FROM …", where `selectTail` is the part
    //! after the key and row number in the select list ("MEGN, CIKKSZ FROM Termek WHERE …",
    //! fixed text, values bound through `binds`). The rows are numbered on the server in
    //! `runOrder` ("MEGN"), after those the run already has. Runs on the writer. Gives the rows
    //! inserted and marks the table object's rows stale. Throws DbError, UsageError without a key.
    int insertSelected(const QString& columns, const QString& selectTail, const QVariantList& binds, const QString& runOrder);
    //! Runs an INSERT of the run's rows on the writer, so that the run's lock outlives it; the
    //! rows it wrote. Throws DbError, UsageError without a key.
    qint64 write(const QString& sql, const QVariantList& binds, const QString& step);
    //! The rows stored under the key, counted on the writer once it holds the run's lock: a
    //! statement of a writer that was lost has ended by then, so a write whose answer was lost
    //! is counted if the server made it, and counts as the run's own from then on. Throws
    //! DbError, UsageError without a key.
    qint64 storedRows();
    //! The rows stored under the key, counted on `on` (the writer, or a connection of the
    //! caller's). Throws DbError, UsageError without a key.
    qint64 rowsOnServer(vem::db::PooledConnection& on) const;
    //! The expression that numbers the rows of one INSERT … SELECT of the run in `runOrder`,
    //! after `already` rows, as CARTMPB holds them (decimal text); its one bound value is
    //! `already`. For statements that insertSelected cannot write.
    static QString rowNumberExpression(const QString& runOrder);
    //! Rows the run has numbered so far; the next row gets this plus 1.
    qint64 rowsNumbered() const { return m_rowsNumbered; }
    //! Counts rows inserted by a statement of the caller's own that numbered them with
    //! rowNumberExpression.
    void noteRowsInserted(qint64 rows) { m_rowsNumbered += rows; }

    //! Shows only the run's rows that meet `condition` too: "CARTMP = '…' and " + condition, the
    //! condition put in parentheses unless it is one parenthesized whole already. Throws
    //! UsageError without a key, FilterError when the text does not parse (the key filter
    //! alone is then in force).
    void narrow(const QString& condition);
    //! Deletes the run's rows; the key and its filter stay (the next collection begins anew).
    void deleteRows();
    //! Deletes the rows carrying the key in one statement, then empties the filter and switches
    //! it off, forgets the key and lets its lock and the writer go. Without a key nothing is
    //! deleted and the filter is untouched.
    void end();

    //! Deletes the rows of runs this workstation left unfinished (UnfinishedRuns::cleanUp), for
    //! a dialog's opening.
    void cleanUpUnfinished();

    //! Whether rows the run wrote were deleted elsewhere while its lock was lost: what it holds is
    //! no longer its collection, which is to be made again. begin() and end() clear it.
    bool rowsLost() const { return m_rowsLost; }
    //! Told from the event loop when rowsLost() has become true, once runRowsLostText is shown and
    //! the table object read again: the dialog resets itself.
    std::function<void()> onRowsLost;
    //! True when rowsLost(): for the steps that show or print what the run collected, after they
    //! read its rows (a reconnect inside the read may find them lost). Shows runRowsLostText
    //! unless the run is about to tell it itself.
    bool refuseLostRows() const;

    //! The documented names of the steps.
    void BeginWorkTableRun() { begin(); }
    void EndWorkTableRun() { end(); }

    //! Tests: the keys begin() tries, in place of the random generator (still checked against
    //! the table's rows). Empty: the generator.
    void setKeyCandidates(std::function<qint64()> candidates) { m_candidates = std::move(candidates); }

private:
    QVariant keyValue() const;
    //! The writer, current: one whose session ended is replaced, and the run's lock taken again
    //! on the new one first (takeLockAgain).
    vem::db::PooledConnection& writer();
    //! On a new writer: takes the lock of the key held and checks that every row the run wrote
    //! is still stored; when not, the rest is deleted and the rows are marked lost. False when
    //! there is nothing to hold (no key, or its lock held elsewhere: a cleanup deleting them).
    bool takeLockAgain(vem::db::PooledConnection& writer);

    //! Gives the key's lock up (and, with it, the program's hold on the run).
    void letLockGo();
    void markRowsLost();
    //! Deletes the key's rows, forgets the key and gives its lock up; the writer stays.
    void finishRun();
    void requireKey(const char* step) const;
    //! One DELETE of the rows carrying the key, through the delete-error hook.
    void deleteKeyed();
    void showOnly(const QString& filter);

    vem::db::Table& m_table;
    QString m_keyColumn;
    QString m_rowNumberColumn;
    bool m_textKey = false;
    std::optional<qint64> m_key;
    qint64 m_rowsNumbered = 0;
    qint64 m_rowsWritten = 0; // by the run's own statements since its rows were last deleted
    bool m_rowsLost = false;
    bool m_lostUntold = false; // rowsLost() not told yet: the run tells it from the event loop
    bool m_ended = false;      // end() was asked: a key still held is the cleanup's
    std::function<qint64()> m_candidates;
    UnfinishedRuns* m_unfinished;
    std::unique_ptr<vem::db::ServerHold> m_writer; // holding while a key is held
    std::unique_ptr<vem::db::NamedLock> m_lock;   // the key's, on the writer
    std::shared_ptr<int> m_alive = std::make_shared<int>(); // for what is told from the event loop
};

//! What a work-table dialog says when its run's rows were lost (WorkTableRun::rowsLost).
inline const QString runRowsLostText =
    QStringLiteral("Az adatgyűjtés adatai a kapcsolat megszakadása alatt törlődtek ! Kérem, ismételje meg az adatgyűjtést !");

} // namespace vem::data
