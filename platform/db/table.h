// A table object: one server table seen through a cursor, in an index order, through a filter
// and a master link, with pessimistic row locks for editing. The rows are read into memory
// when first used, and only those that can be in view: a filter that is on and a master link
// are part of the read; pictures (LONGBLOB) are fetched for the current row only when read.
// A read takes its first rows at once (a grid's first screen) and the rest as they are needed
// and in idle time, all from the one statement (see StreamedRows).
// Single rows can also be locked, changed and inserted by their key on the server, without
// reading the table.
// The table object owns the cursor, the states and the controls' signals, the filter and the
// master link, the edit buffer and the retry questions; it delegates the rows as read to
// HeldRows (held_rows.h), the read in progress to ReadInProgress (read_in_progress.h), and the
// statements that lock and write the row a step chose to RowWriter (row_identity.h). Its
// sources: table.cpp (settings, open, reading, order and view), table_cursor.cpp (cursor,
// fields, copies), table_locate.cpp (filter, locate, master link, controls), table_edit.cpp
// (editing and its retries), table_by_key.cpp (rows locked and read by key), table_store.cpp
// (stores whose answer was lost), table_values.cpp (values and pictures), table_identity.cpp (a
// row's identity among the rows held), table_release.cpp (rows given back).
#pragma once

#include "platform/db/column.h"
#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/filter.h"
#include "platform/db/held_rows.h"
#include "platform/db/read_in_progress.h"
#include "platform/db/row_identity.h"
#include "platform/db/row_store.h"
#include "platform/db/unanswered_store.h"

#include <QBitArray>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QVariantMap>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

namespace vem::db {

class Collation;
class ServerHold;
class Filter;
class StreamedRows;
class UnitOfWork;

enum class TableState { Inactive, Browse, Edit, Insert };

//! What an error hook answers: try the same step again, or give it up silently. A hook told of
//! a row gone (DbError::isRowGone) is only told: the step is given up whatever it answers.
enum class ErrorAction { Retry, Abandon };

//! Everything a list or view dialog changes on a shared table object and puts back afterwards.
struct TableView {
    QString indexFieldNames;
    QString filter;
    bool filtered = false;
    QPointer<DataSource> masterSource;
    QString masterFields;
    QString detailFields;
};

//! Rows of a table object copied apart from it (Table::copyRowsInView).
struct RowsInView {
    RowStore store;
    std::vector<int> rows; //!< the rows of `store` in view, in view order
};

class Table : public QObject {
    Q_OBJECT
public:
    Table(Connection& connection, QString tableName, QObject* parent = nullptr);
    ~Table() override;

    const QString& tableName() const { return m_tableName; }
    Connection& connection() const { return m_connection; }

    // ---- settings ----
    //! Columns that pick the index for a row's identity ("MEGN", "MEGN;TTSZ"), and whether they
    //! name one thing by design. A repeating key never names a row alone: every value does.
    void setKeyFields(const QString& names, KeyKind kind = KeyKind::Repeating);
    QStringList keyFields() const { return m_keyFieldNames; }
    KeyKind keyKind() const { return m_keyKind; }
    //! Reads of the rows and the server's counts go through the index `index` (FORCE INDEX)
    //! while the filter in force pins `column` to one value: a table shared by runs under keys,
    //! where one run holding many of its rows would have the server read every run's rows.
    //! Ignored while the table lacks the index (a database an older build made).
    void setKeyIndex(const QString& column, const QString& index);
    //! The index setKeyIndex named for `column`, when the table has it; empty otherwise. For
    //! statements of the caller's own that must go through it too.
    QString keyIndexOf(QStringView column) const;
    //! Ascending order by one or more columns ("MEGN;TTSZ"); text in the server's collation,
    //! NULL first. Ends an edit first. Empty: the server's natural order. Rows held that are
    //! more than a read step, or still coming, are read again in the new order at their next
    //! use (not sorted here); the cursor then stands on its row when the first step brings it,
    //! else on the first row. A few rows all held are sorted in place, the cursor on its row.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return m_indexFieldNames; }

    // ---- open, close, refresh ----
    //! Checks that the table exists and learns its columns; reads no rows. Throws DbError.
    void open();
    //! Cancels an edit (releasing its lock) and forgets the rows.
    void close();
    bool isOpen() const { return m_state != TableState::Inactive; }
    //! Marks the rows stale: they are read again at their next use (a shown grid uses them at
    //! once; a linked detail reads its master's rows now), keeping order, filter and link, and
    //! the cursor stands on the row with the same values, else the same key values (a NULL key
    //! names none), else the same position: where it stands is for the eye only, a step on the
    //! row shown before checks it (isCurrentRow). Ends an edit first, except when called from an error hook, where the edit
    //! is kept for the retry and the rows are read at once.
    void refresh();
    //! True while rows are held that are current (read and not marked stale since).
    bool rowsRead() const { return m_loaded; }
    //! Rows in view read so far, all of them once allRowsRead(). Reads the first rows when they
    //! are not read (as readRows()), nothing more.
    int rowsInViewRead() const;
    //! False while the rows of the last read are still coming: they are read by whatever needs
    //! them (a move past them, last(), a count, a locate, a copy of the rows, a change of the
    //! rows) and in idle time, each step telling rowsAdded().
    bool allRowsRead() const { return !m_read.active(); }
    //! Reads the next step of the rows now (a grid scrolled to the end of the rows read).
    void readMoreRows();
    //! Reads the rows still coming now (a grid going to its last row).
    void readAllRows();
    //! Rows taken at the start of a read and at each further step; at least one.
    static void setReadStep(int rows);
    static int readStep();

    const QList<Column>& columns() const { return m_columns; }
    std::optional<int> columnIndex(QStringView name) const { return m_columnNames.find(name); }

    // ---- cursor ----
    //! first() and moveTo() on rows marked stale read only as far as the row they go to: the row
    //! a refresh left the cursor on is not looked for first.
    void first();
    void next();
    void prior();
    void last();
    //! Moves to the record number (1-based, as grids count) within the view; out of range is clamped.
    void moveTo(int recNo);
    bool eof() const;
    bool bof() const;
    //! Rows in view: through the filter and the master link; a read in progress is read to its
    //! end first (rowsInViewRead() counts without reading). While the rows are not read, the
    //! server counts them (through the same filter and link) and nothing else is read; a row
    //! this object inserts then adds one to that count without asking again (no filter or link
    //! in force), as it does to rows read. A refresh asks again.
    int recordCount() const;
    //! Reads the rows now if they are not read (a grid about to show them).
    void readRows() const;
    //! While the rows are not read and not counted, the server is asked whether one row is there
    //! (a count would read the whole index); none found counts as 0.
    bool isEmpty() const;
    //! 1-based number of the current row in the view; 0 when there is none.
    int recNo() const;
    //! The current row as every step of this table names it (RowIdentity), for a dialog that
    //! acts on the row it showed after the rows were read again. Null when no row is current.
    RowIdentity currentIdentity() const;
    //! Whether the current row is the row `identity` names among the rows held now, by the rule
    //! the table's own steps follow: it holds every value, or its key names it alone. False for
    //! a null identity and when no row is current.
    bool isCurrentRow(const RowIdentity& identity) const;

    // ---- fields of the current row (the edit buffer while editing or inserting) ----
    //! The typed value; invalid for NULL. Unknown names throw UsageError.
    QVariant value(QStringView field) const;
    //! Numbers in the general number text, flags "True"/"False", NULL as "".
    QString asString(QStringView field) const;
    //! asString of the column of that index (columns()).
    QString columnText(int column) const;
    //! NULL reads 0.
    double asFloat(QStringView field) const;
    //! FLOAT rounded half to even; NULL reads 0.
    qint64 asInteger(QStringView field) const;
    bool asBoolean(QStringView field) const;
    //! Answered without fetching a picture.
    bool isNull(QStringView field) const;
    //! The picture bytes of the current row, fetched now (and kept while the row stays current).
    QByteArray blob(QStringView field) const;
    //! The value of `field` in the `recNo`-th row of the view (for grids); no cursor move.
    QVariant valueAt(int recNo, int column) const;
    QString stringAt(int recNo, int column) const;
    //! The rows in view as valueAt gives them now (the row being edited with its edit buffer),
    //! copied apart in one memory copy: nothing done to the table afterwards reaches the copy.
    //! Reads the rows first if they are not read.
    RowsInView copyRowsInView() const;
    //! The rows that `view`'s master link would show, through its filter and in its order, for
    //! each master key of `keys` (the texts, as asString gives them, of the master fields), read
    //! in one statement on `on` and not kept in the table: what a report printing the details of
    //! many masters reads, without lifting the link or holding every row, and with the view it
    //! took when it was made, whatever the table shows since. Keys compare exactly, as the link
    //! does. Throws UsageError when the view has no link, FilterError for its filter text.
    RowsInView readLinkedRows(PooledConnection& on, const TableView& view, const QList<QStringList>& keys) const;
    //! A value of `column` as asString gives it: numbers in the general number text, flags
    //! "True"/"False", NULL as "".
    static QString textOf(const Column& column, const QVariant& value);

    //! Sets a value in the edit buffer (Edit or Insert state). A value the column cannot hold
    //! throws ValueError naming the column; nothing is sent.
    void setValue(QStringView field, const QVariant& value);
    void setNull(QStringView field) { setValue(field, QVariant()); }
    //! Sets several values in the edit buffer as setValue does, in order, and tells the bound
    //! controls once (a value refused leaves those before it set, and the controls told).
    void setValues(std::initializer_list<std::pair<QStringView, QVariant>> values);
    void setBlob(QStringView field, const QByteArray& bytes);
    bool isModified() const;

    // ---- filter ----
    //! Parses the text now only when the filter is on; a text that does not parse throws
    //! FilterError, and the flag then stays off.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // ---- locate ----
    //! The first row in view whose field equals the value exactly (case-sensitive unless asked).
    //! Not found leaves the cursor where it was. Ends an edit first.
    bool locate(QStringView field, const QVariant& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    //! The first row in view whose fields all equal their values ({"MEGN", "TTSZ"}); otherwise
    //! as above. Throws UsageError when the counts differ.
    bool locate(const QStringList& fields, const QVariantList& values, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    //! The first row in view whose text field begins with `prefix`; case-insensitive folding
    //! knows the Hungarian accented capitals.
    bool locatePrefix(QStringView field, const QString& prefix, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    //! The first row at or after the values in the current index order (first index columns);
    //! past the end: the last row. Empty view: false.
    bool findNearest(const QVariantList& values);

    // ---- master-detail ----
    // While the link is in force the detail holds the rows of the master's current row as
    // stored, read from the server (only those rows, whatever was held before) when the link
    // comes into force, at each move of the master (a post included) and at a refresh of either.
    // A master's edit buffer picks nothing: while the master edits or inserts, the detail keeps
    // the rows of the row it stood on, and a cancel leaves them whole. Ending the link reads
    // every row at next use. A read that fails while following the master leaves the detail
    // empty and goes to the error route (routeError).
    void setMasterSource(DataSource* source);
    DataSource* masterSource() const { return m_masterSource; }
    void setMasterFields(const QString& names);
    const QString& masterFields() const { return m_masterFields; }
    void setDetailFields(const QString& names);
    const QString& detailFields() const { return m_detailFields; }

    // ---- the view as one value ----
    TableView view() const;
    //! Puts back a view: re-sorts only when the order changed, reads again only when the filter
    //! or the link changed. A link that comes into force reads only the master's rows, even when
    //! every row was held.
    void setView(const TableView& view);

    // ---- editing ----
    TableState state() const { return m_state; }
    //! True while the table edits or inserts inside a unit of work (its row locked there).
    bool editsInUnit() const { return m_unit != nullptr; }
    //! Locks the current row on the server (NOWAIT) in a transaction of its own and re-reads it.
    //! A refusal goes to the edit error hook (see the hooks below). On a view empty when it is
    //! called: insert(); a failed edit never inserts.
    void edit();
    //! Starts a new row. The rows are not read for it: a table object whose rows were not read
    //! takes the posted row as its current row when they are.
    void insert();
    void append();
    //! Locks on the server the first row (as the index gives it) whose `fields` ("MEGN;TTSZ") hold
    //! `values` (texts compared in binary, NULL matches NULL), reads it as stored now and edits
    //! it, without reading the table's rows: inside the unit of work in progress, else in a
    //! transaction of its own that post() commits. A loaded copy of the row, if there is one,
    //! is updated in place and becomes current; without one, the row becomes current when the
    //! rows are next read. False when no row holds the values (nothing changes). A row held by
    //! another user goes to the edit error hook as edit() does.
    bool editByKey(const QString& fields, const QVariantList& values);
    //! The same for the row holding exactly the values of `row` (every column by name, as
    //! rowsByKey gave it): locked by what it holds in one step. False when no row holds them now
    //! (changed or gone since it was read).
    bool editByValues(const QVariantMap& row);
    //! The rows whose `fields` hold `values` (compared as editByKey compares them), each by column
    //! name (NULL invalid, pictures left out), read plainly as stored now, without reading the
    //! table's rows or moving the cursor: inside the unit of work in progress, else on the shared
    //! connection. At most `limit` rows, in no particular order.
    QList<QVariantMap> rowsByKey(const QString& fields, const QVariantList& values, int limit = 100) const;
    //! The statement and bound values with which rowsByKey and editByKey look rows up by
    //! `fields` (for EXPLAIN).
    std::pair<QString, QVariantList> keyLookup(const QString& fields, const QVariantList& values) const;
    //! Writes the changed columns of the edited row (or the new row), commits, releases the lock.
    //! An error goes to the post error hook; abandoning it cancels the edit.
    void post();
    void cancel();
    //! Asks BeforeDelete, then deletes exactly the current row. A row gone meanwhile is not
    //! deleted, nor any other: the delete error hook is told and the delete ends (SilentAbort).
    void deleteRow();

    // ---- events ----
    //! False abandons the delete silently (SilentAbort).
    std::function<bool(Table&)> beforeDelete;
    //! The error hooks of edit(), post() and deleteRow(). Each step acts only on the row first
    //! asked for, as it was read (RowIdentity): every value tells it, its key only where the key
    //! named it alone when read and still names one row. A refusal for a row held
    //! elsewhere, a deadlock, a lost connection or a server error goes to the hook: Retry tries
    //! again once the row is found again among the rows held after the hook (which may refresh
    //! them), with the cursor on it; Abandon gives the step up (SilentAbort), the cursor on that
    //! row. A row gone, or whose key changed, is never retried: the hook is told with an error
    //! of errors::rowGone (also after a Retry or Abandon that finds it gone) and the step is
    //! given up; nothing is written. Without a hook the error is thrown. Inside a unit of work
    //! a gone row and a lost connection are thrown to the unit's owner instead.
    using ErrorHook = std::function<ErrorAction(Table&, const DbError&)>;
    ErrorHook onEditError;
    ErrorHook onPostError;
    ErrorHook onDeleteError;
    //! The error hook of a deletion of many rows that the program runs on its own (a work-table
    //! run's rows, deleted by its key): no row was chosen, so a lock refusal is asked about once,
    //! without the server's text before it. Retry runs the deletion again, Abandon gives it up.
    //! Without a hook the error is thrown.
    ErrorHook onRunDeleteError;

    // ---- controls ----
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabledControls > 0; }
    //! How many of the signals for data-aware controls (viewChanged, currentChanged,
    //! stateChanged, rowsAdded) the table has sent: a control that does not follow them while
    //! it is hidden tells by it, when shown, whether it missed any.
    quint64 controlSignalCount() const { return m_controlSignals; }

    //! Bytes held by the rows (the store, the order, the view, the detail index), for the memory
    //! figures and tests.
    qsizetype bytesHeld() const;
    //! Gives back the rows held and a read in progress, as a table that no shown control shows
    //! does: filter, order, link and the cursor's row stay, and the rows are read again at their
    //! next use, the cursor on its row as after refresh() (eof and bof read as a fresh read sets
    //! them). True when rows were given back; a large store is handed back to the system too.
    //! Never while a step of the table is under way: a call of it on the stack (a long read that
    //! lets the event loop run, a question asked inside a delete, a copy for a print), an edit
    //! or insert, a unit of work, an error hook, controls disabled (a loop walks the rows). Then
    //! it gives false, and the release waits: it comes from the event loop once the step is over
    //! (keepRows() calls it off).
    bool releaseRows();
    //! Calls off a release that waits for a step to end (the table is shown again).
    void keepRows() { m_releaseDue = false; }
    //! Whether a release waits for a step of the table to end.
    bool releaseDue() const { return m_releaseDue; }
    //! Rows held in memory (read through the filter and the link), for the figures and tests.
    int rowsHeld() const { return m_loaded ? int(m_rows.order().size()) : 0; }

Q_SIGNALS:
    void afterPost();
    void afterDelete();
    void afterScroll();
    void afterRefresh();
    //! For data-aware controls (not sent while controls are disabled): the rows in view changed
    //! (which rows, their order, or several of them). A post that changes the current row where
    //! it stands sends currentChanged instead.
    void viewChanged();
    //! For data-aware controls: another row became current, or its values changed.
    void currentChanged();
    //! For data-aware controls: Browse, Edit, Insert.
    void stateChanged();
    //! For data-aware controls: rows of the read in progress joined the end of the view, or the
    //! read ended (while controls are disabled, viewChanged comes instead when they are enabled).
    void rowsAdded();
    //! Every row of the last read is held now: sent once per read at its end, also one read whole
    //! at once or ended within another step (a load, a delete that read on), and while controls
    //! are disabled. Not sent for a read that failed: its rows are read anew.
    void readEnded();

private:
    friend class UnitOfWork;

    // A step of the table under way: its rows are not given back until the outermost one ends.
    class Step {
    public:
        explicit Step(const Table& table) : m_table(const_cast<Table&>(table)) { ++m_table.m_steps; }
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Table& m_table;
    };
    //! Whatever keeps the rows now: a step, an edit, a unit of work, a loop, a read placing rows
    //! (rowsInOwnUse), or a unit of work of other tables on the connection.
    bool rowsInUse() const;
    bool rowsInOwnUse() const;
    //! Tries the release that waits once the event loop runs again (and, while a unit of work of
    //! another table holds the connection, again a little later).
    void releaseWhenFree();

    // What the cursor does when stale rows are read again, weakest first. NearValues: the row
    // with the same values if the first step of the read brought it, else the first row (after
    // a change of order, which may put the row anywhere: finding it could read every row).
    enum class CursorAfterRead { First, NearValues, SameValues, SameRow };
    struct PendingCursor {
        CursorAfterRead how = CursorAfterRead::First;
        QVector<QVariant> values; // the row to stand on
        QVariantList keys;        // its key values (SameRow)
        int position = -1;        // its place in view (SameRow)
    };
    // Which rows the last read took: all, or only those passing the filter or the master link.
    struct ReadScope {
        bool filtered = false;
        bool linked = false;
    };

    void ensureLoaded() const;
    void load();
    //! Takes up to `rows` further rows of the read in progress into the order and the view, and
    //! tells rowsAdded() when the view grew (not within a step that tells the view itself). A failure forgets the read
    //! (the rows are read anew at next use) and is thrown.
    void readOn(int rows) const;
    //! A row of the read in progress: held, placed at the end of the order and, when it passes,
    //! of the view (true then).
    bool takeReadRow(const BinaryRow& values);
    //! Reads on until the view holds index `index` or the read has ended.
    void readThrough(int index) const;
    void readAll() const;
    //! Gives up the read in progress: its statement is ended, the rows not taken never come.
    void stopReading() const;
    //! ReadInProgress::mayReadOn.
    bool mayReadOn() const;
    //! Gives the read in progress up; the rows are read anew at their next use, the cursor then on
    //! the row it stands on: what a step does that needs rows it may not read now.
    void readAnewLater();
    //! The first view index whose row `hits`, reading on as needed; -1 when none.
    int firstInView(const std::function<bool(int row)>& hits) const;
    //! The table as the reads name it: with the key index forced where setKeyIndex asks for it.
    QString readSource() const;
    int countOnServer() const;
    bool anyRowOnServer() const;
    //! Forgets the rows (read again at next use) and says where the cursor goes then.
    void markStale(CursorAfterRead how);
    void applyPendingCursor();
    //! The cursor goes elsewhere once stale rows are read (first(), moveTo()): the row it stood
    //! on is not looked for.
    void forgetCursorWish();
    //! Marks the rows stale; a linked detail reads its master's rows at once.
    void invalidate(CursorAfterRead how);
    //! The program reconnected after a loss: a read the loss broke is made again now, as a
    //! refresh would (one whose connection alone was killed is made again at once), once.
    void readAgainAfterReconnect();
    //! A read broke with the connection: it is made again after the reconnect, unless it was
    //! that read made again.
    void noteReadBroken();
    //! Holds no rows, as if read: what a detail shows when its read failed.
    void showNoRows();
    //! Lets go of the rows held, the cursor off them, and of what was learned of them.
    void dropHeldRows();
    //! Forgets what was learned of the rows held beyond their values: the picture read last,
    //! which pictures are NULL, the pictures' identities.
    void forgetLearnedOfRows();
    bool linkInForce() const;
    bool filterInForce() const;
    //! The master's current row as stored, never its edit buffer, as the link picks the rows by it.
    LinkKey masterKey() const;
    //! The WHERE of a read: the filter and the master's values (given in `key` when asked);
    //! false when no row can pass.
    bool readCondition(QString& where, QVariantList& binds, LinkKey* key = nullptr) const;
    void masterScrolled();
    void connectMaster();
    // One column's value as locate() compares it.
    struct ValueMatch {
        enum Kind { Text, Float, Number };
        int column = -1;
        Kind kind = Text;
        bool wantNull = false;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        QString text;
        double number = 0.0;
        float single = 0.0f;
        bool hits(const RowStore& store, int row) const;
    };
    ValueMatch matchFor(int column, const QVariant& value, Qt::CaseSensitivity cs) const;
    //! The stretch [first, last) of `rows` (in index order) whose `column` the collation takes as
    //! equal to `text`: where a row holding it exactly stands, when the column leads the index
    //! order. Every row when it does not.
    std::pair<size_t, size_t> textCandidates(const std::vector<int>& rows, int column, QStringView text) const;
    //! What the view lets through now: the filter in force and the master link.
    ViewRule viewRule() const;
    void rebuildView();
    bool rowInView(int row) const;
    int currentRow() const;
    int requireColumn(QStringView field) const;
    QVariant valueOf(int column) const;
    void checkBrowseMode();
    void setCurrent(int index, bool notify = true);
    //! Sends one of the signals for data-aware controls, counted (controlSignalCount()).
    void tellControls(void (Table::*signal)()) const;
    void notifyView();
    void notifyCurrent();
    void setState(TableState state);
    //! The index order's columns, by name ("MEGN;TTSZ").
    void setOrderColumns(const QString& names);
    const Collation& collationOf(int column) const;
    //! collationOf for the table's filters.
    TextOrder textOrder() const;
    //! Puts the row into the order and, when it passes the filter, the view; gives its view
    //! index, -1 when it is not in view.
    int placeRow(int row);
    void masterMoved();
    void followMaster(bool linkChanged);
    void applyFilterText(const QString& text, bool on);
    //! A new filter text or flag; a text that does not parse leaves the flag off and throws.
    void changeFilter(const QString& text, bool on);

    // editing (table_edit.cpp)
    void storeFromRow(RowStore& store, int row, const BinaryRow& values) const;
    QVariant checkedValue(int column, const QVariant& value) const;
    std::vector<int> columnsOf(const QString& names) const;
    //! keyLookup's statement, with LIMIT `limit` unless it is negative.
    std::pair<QString, QVariantList> lookupStatement(const QString& fields, const QVariantList& values, int limit) const;
    QVector<QVariant> rowValues(int row) const;
    //! `f(column, selectIndex)` for each column the select lists name (all but blobs), in order.
    template <class F>
    void forSelectedColumns(F f) const
    {
        int selected = 0;
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].type != ColumnType::Blob)
                f(c, selected++);
    }
    //! editByKey and editByValues: locks the row with `lockRowOn` (in the unit in progress or a
    //! transaction of its own) and edits it, its held copy (heldCopyOfLocked) following.
    bool editLocked(const std::function<std::optional<QVector<QVariant>>(PooledConnection&)>& lockRowOn);
    void resyncAfterRetry();
    void refuseOwnLockInsideUnit() const;
    int findInView(const QVector<QVariant>& values) const;
    //! findInView among the rows read so far, reading nothing more.
    int heldInView(const QVector<QVariant>& values) const;
    void doPost();
    //! `readAgain`: the rows held may not tell the row written apart (read again since the post
    //! went out): they are read again at their next use, the cursor on the row written.
    void finishPost(const QVector<QVariant>& written, const QBitArray& modified, bool inserted, bool readAgain = false);
    void releaseLock();
    //! The hold of the edit's row lock: taken again, as the row was read, after its session ended.
    std::unique_ptr<ServerHold> makeRowHold();
    //! Keeps the row lock just taken on `lock` (in its transaction) as the edit's.
    void holdRowLock(PooledConnection lock);
    //! The pictures of the row just locked, where the lock did not read them: learned while the
    //! lock holds (ServerHold::learnWhileHolding), into m_locked.
    void learnLockedPictures();
    //! Every value the row was locked with, for taking the lock again once it went: a picture not
    //! learned before it went names no row, so that the row is refused as changed, never taken
    //! again whatever became of its picture.
    QVector<QVariant> lockedAsGuarded() const;
    //! The session holding the edit's row lock, the lock taken again first where it went with
    //! its session: by every value the row was locked with, so that a row changed meanwhile is
    //! refused as gone (DbError rowGone).
    PooledConnection& lockHeldAgain(const QString& step);
    ErrorAction askHook(const ErrorHook& hook, const DbError& error);
    //! After a failed edit, post or delete of the row `target` names: asks `hook` (or only tells
    //! it, the row being gone), then finds that row again among the rows held (findAgain) and
    //! puts the cursor on it. True: try again, `target` holding the row as it reads now. False:
    //! give up; a row not found again has been told to the hook as gone.
    bool retryOnSameRow(const ErrorHook& hook, const DbError& error, RowIdentity& target);
    //! Tells `hook` of `error` (a row gone, a store in doubt); its answer changes nothing.
    //! Without a hook: throws.
    void tellOnly(const ErrorHook& hook, const DbError& error);

    // stores whose answer was lost (table_store.cpp)
    //! What a post or delete stores, should its answer be lost: whether it inserts, deletes or
    //! writes a row held, and the row's values once it is stored (a deleted row's as it was).
    struct StoreShape {
        enum Kind { Insert, Write, Delete } kind = Insert;
        QVector<QVariant> values;
        bool operator==(const StoreShape& other) const { return kind == other.kind && values == other.values; }
    };
    //! The values a post leaves in its row: the edit buffer's written columns over the row as
    //! locked (a picture by its identity); a new row's written columns only.
    QVector<QVariant> valuesAsWritten(const std::vector<int>& written, bool inserting) const;
    //! The columns that tell a store of a row held that writes `written` (none: a delete): the
    //! key and `written` where the key names one thing, else every value.
    std::vector<int> tellingColumns(const std::vector<int>& written) const;
    //! `values` in the key and `written` alone, each other column unset.
    QVector<QVariant> keyAndWritten(const QVector<QVariant>& values, const std::vector<int>& written) const;
    //! Counts the rows holding `values` in `columns` (every column the store names), on `on`,
    //! else on the shared connection.
    qint64 countAlike(PooledConnection* on, const std::vector<int>& columns, const QVector<QVariant>& values) const;
    //! Before a store that may lose its answer is sent: what tells it (the rows holding `counted`
    //! in `columns`, counted now on `on`, else on the shared connection), what it changes that
    //! figure by, and what it stores (`shape`).
    void expectStore(PooledConnection* on, std::vector<int> columns, QVector<QVariant> counted, StoreShape shape, qint64 change);
    //! Sends a store through `send`: should its answer be lost, the store waits to be settled.
    template <class Send>
    void sendStore(Send send)
    {
        try {
            send();
        } catch (const DbError& e) {
            m_unanswered.failed(e);
            throw;
        }
        m_unanswered.forget();
    }
    //! Settles a store whose answer was lost (UnansweredStore::settle): whether the server kept it,
    //! and whether it is the store `shape` describes (a try of the same post or delete again).
    enum class EarlierStore { None, KeptThis, KeptOther, NotKept, Unknown };
    EarlierStore settleEarlierStore(const StoreShape& shape, const QString& step);
    //! A post the server kept though its answer was lost: finished as if it had answered. The
    //! rows held may have been read again since it went out (a reconnect, a question's refresh):
    //! they are read again at their next use, the cursor then on the row written.
    void finishKeptPost(bool inserting);
    //! A store given up whose answer is still unknown is told as such to `hook`.
    void tellInDoubt(const ErrorHook& hook, const QString& step);
    PooledConnection* writeConnection();
    void unitFinished(bool committed);
    //! The transaction holding this table's row lock, given up to a unit of work starting on
    //! `connection`; null when the table holds no lock of its own there, and when its connection
    //! is no longer current (the edit is cancelled then: the lock went with the session).
    std::unique_ptr<PooledConnection> handOverLock(const Connection& connection);
    //! Moves a changed row (or places a new one) where the order puts it; the cursor follows it.
    //! `orderKept`: its order columns hold the values they held; the current row then stays
    //! where it stands while it stays in view. `underLock`: a row lock is held meanwhile, so the
    //! rows still coming are not read for its place: they are read anew later instead.
    void repositionRow(int row, bool isNew = false, bool orderKept = false, bool underLock = false);
    //! Stores the values a lock read into the row held.
    void storeLockedRow(int row);

    // a row's identity among the rows held, and the row locked and written (table_identity.cpp;
    // the rule and its statements: RowWriter, row_identity.cpp)
    //! The held row `row` as a step names it.
    RowIdentity identityOf(int row) const;
    //! Whether the key of the held row `row` names it alone among the rows held (the rows of the
    //! read in progress that could share it are read first): a key that names one thing, no key
    //! value NULL, no other row holding the same key values.
    bool keyAloneAmongHeld(int row) const;
    //! Whether the held row `row` is the row `identity` names among the rows held now.
    bool rowIsIdentified(int row, const RowIdentity& identity) const;
    //! The view index of the row `identity` names among the rows held now (read again by an
    //! error hook, say); -1 when none: it is gone.
    int findAgain(const RowIdentity& identity) const;
    //! The held copy of the row just locked (m_locked): the row holding every value it holds,
    //! else, where the lock named it by the one-thing key alone, the only row held of that key;
    //! -1 when none is known to be it.
    int heldCopyOfLocked();
    //! The stretch [first, last) of the order that can hold `value` in `column`: where the column
    //! leads the order, the rows the order takes as equal to it; every row otherwise.
    std::pair<size_t, size_t> orderStretch(int column, const QVariant& value) const;
    //! The held row (index into the order) holding every value of `values`; -1 when none.
    int findHeld(const QVector<QVariant>& values) const;
    //! Whether the held row `row` holds every value of `values`: each column but the pictures,
    //! and each picture whose identity `values` knows (learned for the row as picturesOf does).
    bool holdsValues(int row, const QVector<QVariant>& values) const;
    //! The held row's values as its identity names it: rowValues, and with `pictures` the
    //! identities of its pictures (picturesOf).
    QVector<QVariant> identityValues(int row, bool pictures) const;
    //! The identities of the held row's pictures (pictureIdentity), each picture column in turn,
    //! kept while the rows are. Rows read alike but for their pictures took theirs with the read
    //! (learnPicturesOfTwins); any other row's are learned from the server the first time a step
    //! needs them (takePictures). One for which none is left is gone and names no row.
    const QStringList& picturesOf(int row) const;
    //! The identities of the first pictures among `found` (the server's rows of the held row's
    //! values, in the server's order) that no other held row of the same values holds, given to
    //! `row`. Where several are left for a row read without twins, and no more rows come, rows
    //! were stored or changed to its values since: which one it is cannot be told, and it takes
    //! identities that name no row.
    const QStringList& takePictures(int row, QList<QStringList> found) const;
    //! The server's rows holding the values of the held row `row` but its pictures: their
    //! pictures' identities, each picture column in turn, in the server's order.
    QList<QStringList> pictureIdentitiesOnServer(int row) const;
    //! What was asked of the server for a group of twins during a read.
    struct TwinIdentities {
        QList<QStringList> found; // every row of the group's values on the server, in order
        qsizetype taken = 0;      // those given to its rows read so far; -1: not told so
    };
    //! learnPicturesOfTwins for the twins read since last asked: the groups never asked before
    //! asked together (askTwinIdentities), the others told from what was asked then.
    void learnTwinPictures();
    //! What was asked of the server for the twins of a read, forgotten (the read ended).
    void forgetTwinAnswers() const;
    //! The row whose values `twins` are asked by (the last one held), with those of them still
    //! alike with it in `alike` and those whose pictures are not known in `unknown`; -1 where
    //! nothing is to be learned (fewer than two alike, or every picture known).
    int twinsToLearn(const std::vector<int>& twins, std::vector<int>& alike, std::vector<int>& unknown) const;
    //! Asks the server for the pictures' identities of every row of each group of `twins` (each
    //! named by its first row read), a bounded number of groups a statement, and keeps them for
    //! the read (m_twinIdentities).
    void askTwinIdentities(const std::vector<int>& groups) const;
    //! askTwinIdentities where the key is one column: by the groups' keys, each key once a read
    //! (m_twinKeysAsked, m_twinAnswers), `askedBy` the row each group is asked by.
    void askTwinIdentitiesByKey(const std::vector<int>& groups, const std::vector<int>& askedBy) const;
    //! Gives each of `twins` (held rows read alike in every value held, in the order read) whose
    //! pictures are not known yet the identities of the first of the server's rows of their
    //! values not taken by another. The server gives rows alike in every value in the order they
    //! were stored, as every index holds them, and so as a read walking an index or the table
    //! gave them: each twin takes its own. Where the server no longer holds the pictures of one
    //! known already, or holds fewer rows than are left to tell, one of them changed since it
    //! was read and none can be told apart: each takes identities that name no row, so that a
    //! step on it is refused as on a row changed by another user.
    void learnPicturesOfTwins(const std::vector<int>& twins) const;
    //! learnPicturesOfTwins from what was asked for the read, where the rows of `twins` known
    //! took the first of `asked`: false where that cannot be told so.
    bool learnFromAsked(const std::vector<int>& twins, TwinIdentities& asked) const;
    //! learnPicturesOfTwins for the held row `row`'s twins, where it has some and its pictures
    //! are not known yet.
    void learnPicturesIfTwin(int row) const;
    //! Whether the held rows `a` and `b` hold the same value in every column but the pictures.
    bool heldAlike(int a, int b) const;
    //! The picture identities the held row `row` keeps once `written` was written or locked.
    void notePictures(int row, const QVector<QVariant>& written, const QBitArray& modified);
    //! Locks the row `target` names (in the transaction of `lock`), reads it as stored now into
    //! m_locked and, unless `keepBuffer`, into the edit buffer; `row`, its held copy, takes the
    //! values read. A row not found so throws DbError rowGone; one held elsewhere 1205. `held`: a
    //! lock held across the clerk's steps, which learns whether its pictures are there.
    void lockRow(PooledConnection& lock, const RowIdentity& target, int row, bool keepBuffer, bool held);
    //! RowWriter::write of the row locked (m_locked, m_identityColumns).
    int writeLockedRow(PooledConnection& on, bool remove, const std::vector<int>& sets, const QVariantList& setBinds);
    void forgetPictures(int row);

    Connection& m_connection;
    QString m_tableName;
    QStringList m_keyFieldNames;
    QString m_indexFieldNames;
    QString m_keyIndexColumn;
    QString m_keyIndex;
    QList<Column> m_columns;
    ColumnNames m_columnNames;
    KeyKind m_keyKind = KeyKind::Repeating;
    RowWriter m_writer; // the key columns, and the statements that lock and write a row

    TableState m_state = TableState::Inactive;
    mutable bool m_loaded = false;
    mutable bool m_readBroken = false; // the last read broke; read again once the program reconnects
    bool m_readingAgain = false;       // the rows are read again after a reconnect
    mutable int m_serverCount = -1; // the server's count of the rows not read yet; -1: not asked
    std::optional<PendingCursor> m_pending;
    ReadScope m_scope;
    HeldRows m_rows;
    int m_cur = -1; // index into m_rows.view()
    bool m_bof = true;
    bool m_eof = true;

    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<Filter> m_filter;

    QPointer<DataSource> m_masterSource;
    QString m_masterFields;
    QString m_detailFields;
    QMetaObject::Connection m_masterLink;

    // edit buffer
    QVector<QVariant> m_buffer;
    QBitArray m_modified;
    // The row edited: its values as read under the lock, and whether its key named it alone when
    // it was first read (kept for a retry, which finds it again by the same rule).
    RowIdentity m_locked;
    // The columns that named the locked row alone when it was locked: a write names it by them
    // while no other row shares their values. Empty: by every value it was locked with.
    std::vector<int> m_identityColumns;
    std::unique_ptr<ServerHold> m_lock; // the row held in edit, in its own transaction
    UnitOfWork* m_unit = nullptr;
    int m_inErrorHook = 0;
    int m_editRow = -1;
    bool m_reloadedDuringEdit = false;
    // A post's or delete's store whose answer was lost, and what it stored: whether the server
    // kept it is found out before anything is sent again (UnansweredStore), and a try of the same
    // store again that finds it kept counts as stored.
    UnansweredStore m_unanswered;
    StoreShape m_unansweredShape;

    // picture of the current row
    mutable int m_blobRow = -1;
    mutable int m_blobColumn = -1;
    mutable QByteArray m_blobValue;
    mutable QHash<quint64, bool> m_blobNull; // (row, column) -> is NULL, asked of the server once
    mutable QHash<int, QStringList> m_pictures; // held row -> its pictures' identities, once learned
    // While a read goes on: a group of twins (its first row read) -> the identities of the
    // pictures of every row of its values on the server, in the order stored, asked once.
    mutable QHash<int, TwinIdentities> m_twinIdentities;
    // Where the key is one column: the keys whose rows were asked during the read, and the
    // pictures' identities the server gave of the rows alike in all but their pictures, by
    // RowWriter::valuesHash of their values, in the order stored.
    mutable QSet<QString> m_twinKeysAsked;
    mutable QHash<quint64, QList<QStringList>> m_twinAnswers;

    int m_disabledControls = 0;
    mutable int m_steps = 0;      // calls of the table on the stack (Step)
    bool m_releaseDue = false;    // a release waits for them to end
    bool m_releaseQueued = false; // its next try is queued
    mutable bool m_pendingNotify = false;
    mutable quint64 m_controlSignals = 0;

    // the read in progress: its rows not taken yet
    mutable ReadInProgress m_read;
};

} // namespace vem::db
