// Table object: edit, insert, post, cancel and delete with their retries, and rows locked by key.
// How a step names its row is in row_identity.cpp; values and pictures in table_values.cpp.
#include "platform/db/table.h"

#include "platform/db/server_hold.h"

#include "platform/db/unit_of_work.h"
#include "platform/text/codepages.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <cfloat>
#include <cmath>

namespace vem::db {

namespace {

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

// A guard that marks "inside an error hook", so a refresh there keeps the edit for the retry.
struct HookScope {
    explicit HookScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~HookScope() { --m_depth; }
    int& m_depth;
};

} // namespace

// ---- reading ----

void Table::storeFromRow(RowStore& store, int row, const BinaryRow& values) const
{
    forSelectedColumns([&](int c, int i) {
        if (values.isNull(i)) {
            store.setValue(row, c, QVariant());
            return;
        }
        switch (m_columns[c].type) {
        case ColumnType::Float: store.setFloat(row, c, float(values.number(i))); break;
        case ColumnType::Int: store.setInteger(row, c, values.integer(i)); break;
        case ColumnType::Boolean: store.setInteger(row, c, values.integer(i) != 0 ? 1 : 0); break;
        default: store.setText(row, c, values.text(i)); break;
        }
    });
}

QVector<QVariant> Table::rowValues(int row) const
{
    QVector<QVariant> values(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob)
            values[c] = m_rows.store().value(row, c);
    return values;
}

std::vector<int> Table::columnsOf(const QString& names) const
{
    std::vector<int> out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts))
        if (const QString n = part.trimmed(); !n.isEmpty())
            out.push_back(requireColumn(n));
    return out;
}

void Table::resyncAfterRetry()
{
    // A "yes" to a retry question refreshed the rows: find the row being edited again by the
    // values it was locked with, never by position or by a key that other rows share.
    if (!m_reloadedDuringEdit)
        return;
    m_reloadedDuringEdit = false;
    if (m_state != TableState::Edit) {
        m_editRow = -1;
        return;
    }
    const int index = findInView(m_locked.values);
    m_editRow = index >= 0 ? m_rows.view()[size_t(index)] : -1;
    if (index >= 0)
        m_cur = index;
}

void Table::storeLockedRow(int row)
{
    bool orderKept = true;
    for (int c : m_rows.orderColumns())
        orderKept = orderKept && m_rows.store().holds(row, c, m_locked.values[c]);
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob)
            m_rows.store().setValue(row, c, m_locked.values[c]);
    forgetPictures(row);
    // Its pictures as the lock named them; a lock by the key alone read none of them.
    m_pictures.remove(row);
    notePictures(row, m_locked.values, {});
    repositionRow(row, false, orderKept, true);
}

void Table::repositionRow(int row, bool isNew, bool orderKept, bool underLock)
{
    // The current row in index order whose order columns kept their values stands where it
    // stood, in the view while it passes the filter and the link: a booking's post costs no
    // pass over the rows.
    if (!isNew && orderKept && !m_rows.orderColumns().empty() && m_cur >= 0 && m_cur < int(m_rows.view().size())
        && m_rows.view()[size_t(m_cur)] == row && rowInView(row)) {
        m_rows.valuesChanged();
        return;
    }
    // The row's place (placeRow) may be among the rows still coming.
    if (m_read.active() && (underLock || !mayReadOn())) {
        readAnewLater();
        return;
    }
    readAll();
    // Each step is one pass at most over the rows: a post into a large table stays cheap.
    int oldIndex = -1;
    if (!isNew) {
        // The row posted is nearly always the current one; only otherwise is it looked for.
        const bool current = m_cur >= 0 && m_cur < int(m_rows.view().size()) && m_rows.view()[size_t(m_cur)] == row;
        oldIndex = m_rows.takeOut(row, current ? m_cur : -1);
    }
    const int index = placeRow(row);
    if (index >= 0) {
        m_cur = index;
    } else if (!m_rows.view().empty()) {
        // It left the view: the row that now stands where it stood becomes current.
        m_cur = std::clamp(oldIndex < 0 ? m_cur : oldIndex, 0, int(m_rows.view().size()) - 1);
    } else {
        m_cur = -1;
    }
}

void Table::releaseLock()
{
    if (m_lock) {
        m_lock->giveBack(); // rolled back, its session kept for the next
        m_lock.reset();
    }
}

ErrorAction Table::askHook(const ErrorHook& hook, const DbError& error)
{
    if (!hook)
        throw error;
    ErrorAction action;
    {
        HookScope scope(m_inErrorHook);
        action = hook(*this, error);
    }
    if (action == ErrorAction::Retry)
        resyncAfterRetry();
    return action;
}

void Table::tellOnly(const ErrorHook& hook, const DbError& error)
{
    if (!hook)
        throw error;
    HookScope scope(m_inErrorHook);
    hook(*this, error);
}

bool Table::retryOnSameRow(const ErrorHook& hook, const DbError& error, RowIdentity& target)
{
    if (error.isRowGone()) {
        tellOnly(hook, error);
        return false;
    }
    const ErrorAction action = askHook(hook, error);
    // The hook may have read the rows again, and the cursor then stands on whatever took the
    // row's place when it went: the step goes on only with the row it was asked for.
    const int index = findAgain(target);
    if (index < 0) {
        tellOnly(hook, DbError::raisedHere(errors::rowGone, QStringLiteral("Record not found or changed by another user"), QString(),
                                           error.step()));
        return false;
    }
    if (m_state == TableState::Edit)
        m_editRow = m_rows.view()[size_t(index)];
    if (index != m_cur) {
        m_bof = m_eof = false;
        setCurrent(index);
    }
    if (action == ErrorAction::Abandon)
        return false;
    bool pictures = false;
    for (int c : m_writer.pictureColumns())
        pictures = pictures || (target.values[c].isValid() && !target.values[c].isNull());
    target.values = identityValues(m_rows.view()[size_t(index)], pictures);
    return true;
}

std::unique_ptr<ServerHold> Table::makeRowHold()
{
    // Held across the end of its session: within seconds of the server answering, the row is
    // locked again as it was read, every value of it (nothing typed is touched). A row changed
    // meanwhile, or one whose picture was not known yet, is no longer held; the post tries again
    // and refuses it. A row another session holds for the moment (another workstation's look at
    // it while the lock was away) is tried again shortly: it is still the row as read.
    return std::make_unique<ServerHold>(m_connection, QStringLiteral("edit"), [this](PooledConnection& session) {
        // Never inside a step of this table: its row writer may be in use. The post takes it then.
        if (m_steps > 0 || m_state != TableState::Edit)
            return false;
        try {
            session.begin(QStringLiteral("edit"));
            return m_writer.lockByValues(session, lockedAsGuarded()).has_value();
        } catch (const DbError& e) {
            if (e.isConnectionLost() || e.isLockConflict())
                throw;
            return false;
        }
    });
}

void Table::holdRowLock(PooledConnection lock)
{
    if (!m_lock)
        m_lock = makeRowHold();
    m_lock->adopt(std::move(lock));
    m_lock->setHolding(true);
}

void Table::learnLockedPictures()
{
    // A lock reads whether a picture is there, not its digest (that costs the server a read of
    // the picture at every lock): a picture that is there is learned while the lock holds, off the
    // clerk's step, so that a lock taken again after a cut guards it too. Until then a cut
    // leaves the row refused as changed (lockedAsGuarded).
    const std::vector<int>& pictures = m_writer.pictureColumns();
    if (!m_lock || pictures.empty()
        || std::none_of(pictures.begin(), pictures.end(), [this](int c) { return m_locked.values[c].isNull(); }))
        return;
    m_lock->learnWhileHolding([this] {
        QVariantList binds;
        const QString sql = m_writer.pictureIdentitiesStatement(m_locked.values, binds);
        return std::pair{sql, binds};
    }, [this](const QStringList& row) {
        const std::vector<int>& columns = m_writer.pictureColumns();
        if (m_state != TableState::Edit || row.size() != qsizetype(columns.size()))
            return;
        for (size_t i = 0; i < columns.size(); ++i)
            if (m_locked.values[columns[i]].isNull())
                m_locked.values[columns[i]] = row[qsizetype(i)];
    });
}

QVector<QVariant> Table::lockedAsGuarded() const
{
    QVector<QVariant> values = m_locked.values;
    for (int c : m_writer.pictureColumns())
        if (!values[c].isValid() || values[c].isNull())
            values[c] = pictureNamingNoRow();
    return values;
}

PooledConnection& Table::lockHeldAgain(const QString& step)
{
    if (m_lock && m_lock->holdsNow())
        return m_lock->session();
    // The lock went with its session (a cut, the server restarted, the session killed) and could
    // not be taken again as the row was read: taken again now on a new session, the old one ended
    // on the server first, by every value the row was locked with. A row changed meanwhile is no
    // longer this edit's: refused as gone, never written over.
    if (!m_lock)
        m_lock = makeRowHold();
    PooledConnection& session = m_lock->renewedSession();
    session.begin(step);
    try {
        lockRow(session, RowIdentity{lockedAsGuarded(), false}, m_editRow, true, true);
    } catch (...) {
        // A lock that found nothing still holds what its scan met (the row's index entry) until
        // its transaction ends: let go before the clerk is told, so that nobody waits on it.
        session.rollback();
        throw;
    }
    m_lock->setHolding(true);
    return session;
}

PooledConnection* Table::writeConnection()
{
    if (m_lock)
        return &m_lock->session();
    if (m_unit)
        return &m_unit->connection();
    return nullptr;
}

void Table::refuseOwnLockInsideUnit() const
{
    // A row held since before the unit began lives in a transaction of its own; writing it now
    // would commit outside the unit and leave a booking half-written.
    if (m_lock && m_connection.activeUnit())
        throw UsageError(QStringLiteral("%1: a row held before the unit of work began cannot be written inside it").arg(m_tableName));
}

// ---- editing ----

void Table::checkBrowseMode()
{
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    if (isModified())
        post();
    else
        cancel();
}

void Table::edit()
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    if (m_state == TableState::Edit || m_state == TableState::Insert) {
        refuseOwnLockInsideUnit();
        return;
    }
    ensureLoaded();
    if (m_rows.view().empty()) {
        insert();
        return;
    }
    m_reloadedDuringEdit = false;
    // The row as read now; a retry finds it again by the same rule and puts the cursor on it.
    RowIdentity target = identityOf(currentRow());
    for (;;) {
        try {
            const int row = currentRow();
            if (UnitOfWork* unit = m_connection.activeUnit()) {
                lockRow(unit->connection(), target, row, false, false);
                m_unit = unit;
                unit->enlist(this);
            } else {
                PooledConnection lock = m_connection.acquire();
                lock.begin(QStringLiteral("edit"));
                lockRow(lock, target, row, false, true);
                holdRowLock(std::move(lock));
                learnLockedPictures();
            }
            break;
        } catch (const DbError& e) {
            // The unit's owner decides what a row gone means to it; a lost connection has
            // ended the unit's transaction.
            if (m_connection.activeUnit() && (e.isRowGone() || e.isConnectionLost()))
                throw;
            if (!retryOnSameRow(onEditError, e, target))
                throw SilentAbort();
        }
    }
    m_reloadedDuringEdit = false;
    setState(TableState::Edit);
    notifyCurrent();
}

void Table::insert()
{
    const Step step(*this);
    checkBrowseMode();
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    // The rows are not read for a new row: an insert into a large table that nobody shows
    // costs the insert only.
    m_buffer = QVector<QVariant>(m_columns.size());
    m_modified = QBitArray(m_columns.size());
    m_editRow = -1;
    m_reloadedDuringEdit = false;
    if (UnitOfWork* unit = m_connection.activeUnit()) {
        m_unit = unit;
        unit->enlist(this);
    }
    setState(TableState::Insert);
    notifyCurrent();
}

void Table::append()
{
    insert();
}

void Table::cancel()
{
    const Step step(*this);
    if (m_state == TableState::Edit && !m_unit)
        releaseLock();
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    m_buffer.clear();
    m_modified.clear();
    m_editRow = -1;
    setState(TableState::Browse);
    if (m_reloadedDuringEdit) {
        m_reloadedDuringEdit = false;
        notifyView();
    }
    notifyCurrent();
}

void Table::post()
{
    const Step step(*this);
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        return;
    refuseOwnLockInsideUnit();
    // A retry writes the row locked at the edit (locked again by what it held, should the lock
    // have gone with its connection), whatever the cursor stands on. A row among those held is
    // also found again there, so that the cursor stays on it; one edited by key elsewhere is
    // left to that lock.
    // The posted row takes its place among every row: the rows still coming are read before
    // anything is written (a failure to read leaves the edit as it is), unless a row lock is held
    // meanwhile (this edit's, or a unit of work's). Then, where the row's place may be among them
    // (a new row, an order column changed), they are read anew later instead.
    if (m_read.active()) {
        if (m_lock || m_unit || !mayReadOn()) {
            bool placeMoves = m_state == TableState::Insert;
            for (int c : m_rows.orderColumns())
                placeMoves = placeMoves || m_modified.testBit(c);
            if (placeMoves)
                readAnewLater();
        } else {
            readAll();
        }
    }
    const bool amongRowsHeld = m_state == TableState::Edit && m_loaded && m_editRow >= 0;
    RowIdentity target = m_locked;
    for (;;) {
        try {
            doPost();
            return;
        } catch (const DbError& e) {
            if (m_unit)
                throw; // the unit of work rolls everything back
            // Its answer lost, what the server kept is looked for first: kept, the row is stored
            // and nothing is asked.
            const bool inserting = m_state == TableState::Insert;
            if (m_unanswered.justLost() && m_unanswered.settle(m_connection, QStringLiteral("post")) == UnansweredStore::Outcome::Kept) {
                finishKeptPost(inserting);
                return;
            }
            // A lock that went with its connection is taken again by the retry (lockHeldAgain),
            // on the row as it was locked: changed since, it is found again by no key.
            if (e.isConnectionLost() || e.isLockConflict())
                target.byKeyAlone = false;
            // Still in doubt, the row may hold what was written: it is not looked for by what it
            // held before (the retry finds out first).
            const bool inDoubt = m_unanswered.isUnanswered();
            bool retry = false;
            if ((amongRowsHeld || e.isRowGone()) && !inDoubt)
                retry = retryOnSameRow(onPostError, e, target);
            else
                retry = askHook(onPostError, e) == ErrorAction::Retry;
            if (!retry) {
                // Given up: a store the server kept after all is no failure, and one that still
                // cannot be told is told as such.
                if (inDoubt && m_unanswered.settle(m_connection, QStringLiteral("post")) == UnansweredStore::Outcome::Kept) {
                    finishKeptPost(inserting);
                    return;
                }
                if (m_unanswered.isUnanswered())
                    tellInDoubt(onPostError, QStringLiteral("post"));
                cancel();
                throw SilentAbort();
            }
        }
    }
}

void Table::doPost()
{
    std::vector<int> written;
    QVariantList binds;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_modified.testBit(c))
            continue;
        written.push_back(c);
        binds << boundValue(m_columns[c], m_buffer[c]);
    }
    const bool inserting = m_state == TableState::Insert;
    // What the post stores, should its answer be lost.
    const QVector<QVariant> asWritten = valuesAsWritten(written, inserting);
    StoreShape shape{inserting ? StoreShape::Insert : StoreShape::Write, inserting ? asWritten : keyAndWritten(asWritten, written)};
    if (!m_unit) {
        // A try before whose answer was lost is settled before anything is sent again: kept, and
        // it was this very post, the row is stored.
        switch (settleEarlierStore(shape, QStringLiteral("post"))) {
        case EarlierStore::KeptThis: finishKeptPost(inserting); return;
        case EarlierStore::Unknown: throw UnansweredStore::stillInDoubt(QStringLiteral("post"));
        default: break;
        }
    }
    if (inserting) {
        const QString& sql = m_writer.statement(m_writer.shapeOf('I', {}, m_buffer, written), [&] {
            QStringList names;
            for (int c : written)
                names << quoted(m_columns[c].name);
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoted(m_tableName), names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        });
        if (PooledConnection* c = writeConnection()) {
            c->write(sql, binds, QStringLiteral("post")); // a unit's: it settles its own commit
        } else {
            // Autocommitted: a lost answer leaves the new row to be found by its values.
            expectStore(nullptr, written, asWritten, std::move(shape), 1);
            sendStore([&] { m_connection.write(sql, binds, QStringLiteral("post")); });
        }
    } else if (m_unit) {
        if (!written.empty())
            writeLockedRow(m_unit->connection(), false, written, binds);
    } else {
        // A lock that went with its session is taken again first, keeping what was typed; a row
        // changed since is someone else's.
        PooledConnection& on = lockHeldAgain(QStringLiteral("post"));
        if (written.empty()) {
            on.commit(QStringLiteral("post"));
        } else {
            // The row written joins the rows holding what it holds once written.
            expectStore(&on, tellingColumns(written), asWritten, std::move(shape), 1);
            sendStore([&] {
                writeLockedRow(on, false, written, binds);
                on.commit(QStringLiteral("post"));
            });
        }
    }
    releaseLock();
    // Taken out of the table first: finishPost clears the edit state.
    QVector<QVariant> values = std::exchange(m_buffer, {});
    QBitArray modified = std::exchange(m_modified, {});
    finishPost(values, modified, inserting);
}

void Table::finishPost(const QVector<QVariant>& written, const QBitArray& modified, bool inserted, bool readAgain)
{
    m_reloadedDuringEdit = false;
    if (readAgain || !m_loaded || (!inserted && m_editRow < 0)) {
        // The row is not among the rows held: none are held (an insert or a row edited by key
        // into a table nobody read), or it could not be told apart among rows read again
        // meanwhile. The rows are read at next use, and the cursor stands on it then.
        QVector<QVariant> expected = inserted ? written : m_locked.values;
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].type == ColumnType::Blob)
                expected[c] = QVariant();
            else if (!inserted && modified.testBit(c))
                expected[c] = written[c];
        // A row inserted into rows the server counted is counted here, as read rows count one
        // inserted: asking again scans the whole table at every booking.
        const int counted = inserted && !readAgain && m_serverCount >= 0 && !filterInForce() && !linkInForce() ? m_serverCount + 1 : -1;
        markStale(CursorAfterRead::SameRow);
        m_serverCount = counted;
        m_pending->how = CursorAfterRead::SameRow;
        m_pending->values = expected;
        m_pending->keys.clear();
        for (int c : m_writer.keyColumns())
            m_pending->keys << expected[c];
        m_editRow = -1;
        // Only now: a control told of the state may read the rows, and the cursor must find
        // the row written.
        setState(TableState::Browse);
        notifyView();
        Q_EMIT afterPost();
        Q_EMIT afterScroll();
        return;
    }
    int row = m_editRow;
    if (inserted) {
        row = m_rows.appendRow();
        m_cur = std::max(m_cur, 0);
    }
    const int before = !inserted && m_cur >= 0 && m_cur < int(m_rows.view().size()) && m_rows.view()[size_t(m_cur)] == row ? m_cur : -1;
    bool orderKept = !inserted;
    for (int c : m_rows.orderColumns())
        orderKept = orderKept && (!modified.testBit(c) || m_rows.store().holds(row, c, written[c]));
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob && (modified.testBit(c) || inserted))
            m_rows.store().setValue(row, c, written[c]);
    forgetPictures(row);
    // A new row's pictures are those written, NULL where none was.
    QBitArray picturesWritten = modified;
    if (inserted)
        picturesWritten.fill(true);
    notePictures(row, written, picturesWritten);
    repositionRow(row, inserted, orderKept);
    m_editRow = -1;
    m_bof = m_eof = false;
    setState(TableState::Browse);
    // A row changed where it stands leaves the view as it was: only that row is shown again,
    // not the whole grid (a booking posts the product row of a 10,000-row grid).
    if (before >= 0 && m_cur == before)
        notifyCurrent();
    else
        notifyView();
    Q_EMIT afterPost();
    Q_EMIT afterScroll();
}

void Table::deleteRow()
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    if (m_state == TableState::Insert) {
        cancel();
        return;
    }
    ensureLoaded();
    if (m_rows.view().empty())
        throw UsageError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_tableName));
    refuseOwnLockInsideUnit();
    // The row the user asked to delete, as read before the question; the edit's row while editing.
    RowIdentity target = m_state == TableState::Edit ? m_locked : identityOf(currentRow());
    if (beforeDelete && !beforeDelete(*this))
        throw SilentAbort();
    int row = -1;
    // What the delete stores, should its answer be lost.
    const StoreShape shape{StoreShape::Delete, target.values};
    const auto settled = [this] { return m_unanswered.settle(m_connection, QStringLiteral("delete")) == UnansweredStore::Outcome::Kept; };
    for (;;) {
        try {
            if (!m_connection.activeUnit()) {
                // A try before whose answer was lost is settled before anything is sent again:
                // done, and it was this very delete, the row is deleted.
                const EarlierStore earlier = settleEarlierStore(shape, QStringLiteral("delete"));
                if (earlier == EarlierStore::KeptThis) {
                    row = -1;
                    break;
                }
                if (earlier == EarlierStore::Unknown)
                    throw UnansweredStore::stillInDoubt(QStringLiteral("delete"));
            }
            std::unique_ptr<PooledConnection> own;
            const bool editsOwnLock = m_state == TableState::Edit && !m_unit;
            // The edit's lock, taken again first should it have gone with its session.
            PooledConnection* conn = editsOwnLock ? &lockHeldAgain(QStringLiteral("delete")) : writeConnection();
            if (!conn) {
                own = std::make_unique<PooledConnection>(m_connection.acquire());
                own->begin(QStringLiteral("delete"));
                conn = own.get();
            }
            if (m_state != TableState::Edit) {
                // Its copy among the rows held: the current row, unless the question's answer
                // read the rows again; none when it is not held so any more.
                int held = currentRow();
                if (!rowIsIdentified(held, target)) {
                    const int index = findAgain(target);
                    held = index >= 0 ? m_rows.view()[size_t(index)] : -1;
                }
                lockRow(*conn, target, held, false, false);
            }
            row = m_editRow;
            if (own || editsOwnLock) {
                // Committed here: a lost answer leaves the row to be counted among the rows
                // holding what it held, one fewer once it is gone.
                expectStore(conn, tellingColumns({}), m_locked.values, shape, -1);
                sendStore([&] {
                    writeLockedRow(*conn, true, {}, {});
                    conn->commit(QStringLiteral("delete"));
                });
            } else {
                writeLockedRow(*conn, true, {}, {});
            }
            if (UnitOfWork* unit = m_connection.activeUnit()) {
                m_unit = unit;
                unit->enlist(this);
            }
            break;
        } catch (const DbError& e) {
            if (m_connection.activeUnit())
                throw;
            // Its answer lost, what the server did is looked for first: done, nothing is asked.
            if (m_unanswered.justLost() && settled()) {
                row = -1;
                break;
            }
            if (e.isConnectionLost() && m_state == TableState::Edit)
                target.byKeyAlone = false; // as a post's retry finds the edit's row
            // Still in doubt, the row may be gone by this very delete: not looked for again.
            const bool inDoubt = m_unanswered.isUnanswered();
            const bool retry = inDoubt ? askHook(onDeleteError, e) == ErrorAction::Retry : retryOnSameRow(onDeleteError, e, target);
            if (!retry) {
                if (inDoubt && settled()) {
                    row = -1;
                    break;
                }
                if (m_unanswered.isUnanswered())
                    tellInDoubt(onDeleteError, QStringLiteral("delete"));
                if (m_state == TableState::Edit)
                    cancel();
                throw SilentAbort();
            }
        }
    }
    releaseLock();
    const int index = m_cur;
    m_buffer.clear();
    m_modified.clear();
    m_editRow = -1;
    m_reloadedDuringEdit = false;
    m_state = TableState::Browse;
    bool readToTheEnd = false;
    if (row >= 0 && m_loaded) {
        m_rows.markDeleted(row);
        // The row after it becomes current, also one that has not come yet. A failure to read
        // it leaves the rows to be read anew (the delete is done): the cursor then follows.
        {
            const ReadInProgress::Quiet quiet(m_read);
            try {
                if (mayReadOn())
                    readThrough(index);
                else if (index >= int(m_rows.view().size()))
                    readAnewLater(); // not read under a unit's locks
            } catch (const DbError&) {
            }
        }
        readToTheEnd = m_read.takeUntoldEnd() && m_loaded;
        m_cur = m_rows.view().empty() ? -1 : std::clamp(index, 0, int(m_rows.view().size()) - 1);
    } else {
        markStale(CursorAfterRead::SameRow); // not told apart among the rows held: read them again
    }
    m_bof = m_eof = false;
    m_blobRow = -1;
    tellControls(&Table::stateChanged);
    Q_EMIT afterDelete();
    notifyView();
    Q_EMIT afterScroll();
    if (readToTheEnd)
        Q_EMIT readEnded();
}

std::unique_ptr<PooledConnection> Table::handOverLock(const Connection& connection)
{
    if (m_state != TableState::Edit || !m_lock || m_unit || &m_connection != &connection)
        return nullptr;
    if (!m_lock->holdsNow() || !m_lock->inTransaction()) {
        // Its session is from before the program reconnected: the row lock went with it. The
        // edit is given up, and the unit locks the row itself on a connection of its own.
        cancel();
        return nullptr;
    }
    auto handed = std::make_unique<PooledConnection>(m_lock->handOver());
    m_lock.reset();
    return handed;
}

void Table::unitFinished(bool committed)
{
    const Step step(*this);
    // Called for every table of the unit in turn: it must neither throw nor leave a table
    // pointing at the finished unit.
    m_unit = nullptr;
    if (m_state == TableState::Edit || m_state == TableState::Insert) {
        m_buffer.clear();
        m_modified.clear();
        m_editRow = -1;
        setState(TableState::Browse);
    }
    if (committed || !isOpen())
        return;
    try {
        refresh();
    } catch (...) {
        // The server's values are read when the rows are next used.
        stopReading();
        m_loaded = false;
        notifyView();
    }
}

} // namespace vem::db
