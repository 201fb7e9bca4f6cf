// Table object: settings, opening, reading and reading anew, the order and the view.
#include "platform/db/table.h"

#include "platform/db/collation.h"
#include "platform/db/data_source.h"
#include "platform/db/filter.h"
#include "platform/db/long_read.h"
#include "platform/db/server_hold.h"
#include "platform/db/table_text.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace vem::db {

using table_text::quoted;
using table_text::splitNames;

Table::Table(Connection& connection, QString tableName, QObject* parent)
    : QObject(parent), m_connection(connection), m_tableName(std::move(tableName)),
      m_read(connection, ReadInProgress::Hooks{
                             [this](const BinaryRow& row) { return takeReadRow(row); },
                             [this] {
                                 noteReadBroken();
                                 markStale(CursorAfterRead::SameRow);
                             },
                             [this] {
                                 if (m_disabledControls > 0)
                                     m_pendingNotify = true;
                                 else
                                     tellControls(&Table::rowsAdded);
                             },
                             [this] { Q_EMIT readEnded(); },
                             [this] { notifyView(); },
                             [this] { learnTwinPictures(); },
                         })
{
    // From the event loop: the reconnect may come inside a step of this very table.
    connect(&m_connection, &Connection::reconnected, this, &Table::readAgainAfterReconnect, Qt::QueuedConnection);
}

Table::~Table()
{
    stopReading();
    // An edit's row lock is rolled back before this returns: another workstation may take the
    // row at once, not once the server has noticed a closed session.
    releaseLock();
}

void Table::setReadStep(int rows)
{
    ReadInProgress::setStep(rows);
}

int Table::readStep()
{
    return ReadInProgress::step();
}

void Table::setKeyFields(const QString& names, KeyKind kind)
{
    m_keyFieldNames = splitNames(names);
    m_keyKind = kind;
    m_writer.setKey({}, kind);
    if (!isOpen())
        return;
    std::vector<int> columns;
    for (const QString& n : std::as_const(m_keyFieldNames))
        columns.push_back(requireColumn(n));
    m_writer.setKey(std::move(columns), kind);
}

void Table::setIndexFieldNames(const QString& names)
{
    const Step step(*this);
    checkBrowseMode();
    // The rows are kept in this order already (posts place their row); sorting them again
    // would cost as much as the table is large.
    if (isOpen() && names == m_indexFieldNames)
        return;
    m_indexFieldNames = names;
    m_rows.setOrderColumns({});
    if (!isOpen())
        return;
    setOrderColumns(names);
    if (!m_loaded) {
        // Stale rows read in the new order: where the cursor stood says little there.
        if (m_pending && m_pending->how > CursorAfterRead::NearValues)
            m_pending->how = CursorAfterRead::NearValues;
        return;
    }
    if (m_read.active() || m_rows.order().size() > size_t(readStep())) {
        // The server sends them in the new order, the first screen at once; sorting every row
        // held here would cost as much as the table is large before anything is shown.
        markStale(CursorAfterRead::NearValues);
        notifyView();
        return;
    }
    const int row = currentRow();
    m_rows.rebuildOrder();
    rebuildView();
    const auto it = std::find(m_rows.view().begin(), m_rows.view().end(), row);
    setCurrent(it == m_rows.view().end() ? (m_rows.view().empty() ? -1 : 0) : int(it - m_rows.view().begin()), false);
    notifyView();
}

void Table::setOrderColumns(const QString& names)
{
    // A name unknown throws; the columns before it stay in force.
    std::vector<int> columns;
    m_rows.setOrderColumns(columns);
    for (const QString& n : splitNames(names)) {
        columns.push_back(requireColumn(n));
        m_rows.setOrderColumns(columns);
    }
}

// ---- open, close, refresh ----

void Table::open()
{
    if (isOpen())
        return;
    m_columns = m_connection.tableColumns(m_tableName);
    m_columnNames.reset(m_columns);
    m_writer.setTable(m_tableName, m_columns);
    m_rows.setColumns(m_columns, [this](int column) -> const Collation& {
        return m_connection.collation(m_connection.columnCollation(m_tableName, m_columns[column].name));
    });
    m_state = TableState::Browse;
    try {
        setKeyFields(m_keyFieldNames.join(u';'), m_keyKind);
        setOrderColumns(m_indexFieldNames);
        if (m_filtered && !m_filterText.trimmed().isEmpty())
            m_filter = std::make_shared<Filter>(Filter::parse(m_filterText, m_columns, textOrder()));
    } catch (...) {
        m_state = TableState::Inactive;
        throw;
    }
    m_loaded = false;
    m_serverCount = -1;
    m_pending.reset();
    m_scope = {};
    tellControls(&Table::stateChanged);
}

void Table::setKeyIndex(const QString& column, const QString& index)
{
    m_keyIndexColumn = column;
    m_keyIndex = index;
}

QString Table::keyIndexOf(QStringView column) const
{
    if (m_keyIndex.isEmpty() || column.compare(m_keyIndexColumn, Qt::CaseInsensitive) != 0)
        return {};
    // A database an older build made may lack it until it is added, and an administrator may
    // drop it at any time (the statements that meet it gone read the catalogue again).
    return m_connection.hasIndex(m_tableName, m_keyIndex) ? m_keyIndex : QString();
}

QString Table::readSource() const
{
    const QString table = quoted(m_tableName);
    if (m_keyIndex.isEmpty() || !filterInForce())
        return table;
    const std::optional<int> column = m_columnNames.find(m_keyIndexColumn);
    if (!column || !m_filter->pinsColumn(*column))
        return table;
    const QString index = keyIndexOf(m_keyIndexColumn);
    return index.isEmpty() ? table : table + QStringLiteral(" FORCE INDEX (%1)").arg(quoted(index));
}

void Table::close()
{
    const Step step(*this);
    m_releaseDue = false;
    if (!isOpen())
        return;
    if (m_state == TableState::Edit || m_state == TableState::Insert)
        cancel();
    m_state = TableState::Inactive;
    stopReading();
    m_loaded = false;
    m_serverCount = -1;
    m_pending.reset();
    m_scope = {};
    dropHeldRows();
    tellControls(&Table::stateChanged);
    notifyView();
}

void Table::ensureLoaded() const
{
    if (!m_loaded) {
        if (!isOpen())
            throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
        const_cast<Table*>(this)->load();
    }
}

bool Table::filterInForce() const
{
    return m_filtered && m_filter && !m_filter->isEmpty();
}

bool Table::linkInForce() const
{
    return m_masterSource && m_masterSource->table() && !m_masterFields.isEmpty() && !m_detailFields.isEmpty();
}

LinkKey Table::masterKey() const
{
    // The row as stored: an edit or insert in progress on the master changes nothing here until
    // it is posted (and the post moves the master), so that rows read while it lasts, and those
    // held when it is cancelled, are the rows of the master's row.
    LinkKey key;
    const Table* master = m_masterSource->table();
    if (!master->isOpen() || master->isEmpty())
        return key;
    const int row = master->currentRow();
    if (row < 0)
        return key;
    const QStringList masterNames = splitNames(m_masterFields), detailNames = splitNames(m_detailFields);
    key.values = QVector<QVariant>(m_columns.size());
    for (qsizetype i = 0; i < detailNames.size() && i < masterNames.size(); ++i) {
        const int c = requireColumn(detailNames[i]);
        const QVariant v = master->m_rows.store().value(row, master->requireColumn(masterNames[i]));
        if (!v.isValid() || v.isNull())
            return {}; // NULL links to no row
        key.columns.push_back(c);
        key.values[c] = v;
    }
    key.none = false;
    return key;
}

bool Table::readCondition(QString& where, QVariantList& binds, LinkKey* key) const
{
    QStringList parts;
    if (filterInForce()) {
        const FilterSql f = m_filter->toSql();
        parts << u'(' + f.where + u')';
        binds << f.binds;
    }
    if (linkInForce()) {
        LinkKey k = masterKey();
        if (k.none)
            return false;
        // The master's values compared as the link compares them: texts exactly, so that the
        // detail's index serves the read.
        if (!k.columns.empty()) {
            parts << m_writer.whereText(k.columns, k.values);
            m_writer.bindWhere(binds, k.columns, k.values);
        }
        if (key)
            *key = std::move(k);
    }
    where = parts.join(QStringLiteral(" AND "));
    return true;
}

void Table::load()
{
    stopReading();
    const bool editing = m_state == TableState::Edit || m_state == TableState::Insert;
    QString where;
    QVariantList binds;
    LinkKey key;
    const bool anyRow = readCondition(where, binds, &key);
    // Read aside first: the statement can send signals (a lost connection is reported before
    // the error is thrown) whose slots read this table themselves.
    RowStore store;
    store.reset(m_columns);
    std::unique_ptr<StreamedRows> reading;
    if (anyRow) {
        // The statement names the indexes the catalogue's copy lists: built anew should one of
        // them be gone from the table.
        const auto statement = [&] {
            QString source = readSource();
            QStringList order;
            for (int c : m_rows.orderColumns())
                order << m_columns[c].name;
            if (where.isEmpty() && !order.isEmpty()) {
                // Every row in the index's order: the server would sort them all before sending
                // the first, where walking the index sends the first at once (and the whole
                // costs the same).
                const QString index = m_connection.indexLeadingWith(m_tableName, order);
                if (!index.isEmpty())
                    source += QStringLiteral(" FORCE INDEX FOR ORDER BY (%1)").arg(quoted(index));
            }
            QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_writer.selectList(), source);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            if (!order.isEmpty()) {
                for (QString& name : order)
                    name = quoted(name);
                sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
            }
            return sql;
        };
        try {
            // A table that wrote inside the unit in progress reads there: its rows include what
            // the unit wrote, which a commit does not bring back later.
            // Elsewhere the first rows are taken now and the rest read on (readOn), from the
            // same statement on a connection of its own.
            const auto keep = [this, &store](const BinaryRow& row) { storeFromRow(store, store.appendRow(), row); };
            m_connection.withIndexesOf(m_tableName, [&] {
                store.reset(m_columns);
                if (m_unit) {
                    m_unit->connection().readRows(statement(), binds, QStringLiteral("open"),
                                                  BinaryRead{[&store](int rows) { store.reserve(rows); }, keep});
                } else {
                    reading = std::make_unique<StreamedRows>(m_connection, statement(), binds, QStringLiteral("open"));
                    if (!reading->read(readStep(), keep))
                        reading.reset();
                }
            });
        } catch (const DbError& e) {
            if (e.isConnectionLost())
                noteReadBroken();
            // Rows a slot read meanwhile stay. Otherwise nothing stays: the rows are empty until
            // they are read again.
            if (!m_loaded)
                dropHeldRows();
            throw;
        } catch (...) {
            if (!m_loaded)
                dropHeldRows();
            throw;
        }
    }
    if (m_loaded)
        return; // a slot read them meanwhile, and placed the cursor
    m_readBroken = false;
    m_readingAgain = false;
    // Rows alike but for their pictures are told apart by them, asked for as they are read.
    m_rows.findTwins(!m_writer.pictureColumns().empty());
    m_rows.adopt(std::move(store), std::move(key));
    m_read.begin(std::move(reading));
    m_serverCount = -1;
    m_scope = ReadScope{filterInForce(), linkInForce()};
    forgetLearnedOfRows();
    m_loaded = true;
    rebuildView();
    // The rows read on are not announced while the read starts: whoever asked for the rows
    // takes them as they stand at its end.
    {
        const ReadInProgress::Quiet quiet(m_read);
        readThrough(0); // a view that is empty is empty for good
        m_cur = m_rows.view().empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_rows.view().empty();
        applyPendingCursor();
        if (editing) {
            // The row being edited has another number among the rows just read, if it is there.
            const int index = m_state == TableState::Edit ? findInView(m_locked.values) : -1;
            m_editRow = index >= 0 ? m_rows.view()[size_t(index)] : -1;
        }
    }
    if (m_read.active())
        m_read.readWhenIdle();
    else if (m_read.takeUntoldEnd())
        Q_EMIT readEnded();
    // Last, the rows standing as read: a failure here is the read's, and what it did not learn
    // a step asks for itself (picturesOf).
    learnTwinPictures();
}

bool Table::takeReadRow(const BinaryRow& values)
{
    const int row = m_rows.appendRow();
    storeFromRow(m_rows.store(), row, values);
    const bool inView = rowInView(row);
    m_rows.appendRead(row, inView);
    return inView;
}

void Table::readOn(int rows) const
{
    m_read.readOn(rows);
}

void Table::readThrough(int index) const
{
    while (m_read.active() && int(m_rows.view().size()) <= index)
        m_read.readOn(readStep());
}

void Table::readAll() const
{
    m_read.readAll();
}

bool Table::mayReadOn() const
{
    return m_read.mayReadOn();
}

void Table::readAnewLater()
{
    if (!m_read.active())
        return;
    markStale(CursorAfterRead::SameRow);
    notifyView();
}

void Table::stopReading() const
{
    m_read.stop();
}

void Table::readMoreRows()
{
    const Step step(*this);
    if (isOpen())
        ensureLoaded();
    readOn(readStep());
}

void Table::readAllRows()
{
    const Step step(*this);
    if (isOpen())
        ensureLoaded();
    readAll();
}

int Table::rowsInViewRead() const
{
    const Step step(*this);
    if (!isOpen())
        return 0;
    ensureLoaded();
    return int(m_rows.view().size());
}

int Table::firstInView(const std::function<bool(int row)>& hits) const
{
    for (size_t i = 0;;) {
        for (; i < m_rows.view().size(); ++i)
            if (hits(m_rows.view()[i]))
                return int(i);
        if (!m_read.active())
            return -1;
        readOn(readStep());
    }
}

void Table::applyPendingCursor()
{
    if (!m_pending)
        return;
    const PendingCursor p = std::move(*m_pending);
    m_pending.reset();
    if (m_rows.view().empty() || p.how == CursorAfterRead::First)
        return;
    if (p.how == CursorAfterRead::NearValues) {
        // Among the rows the read brought so far only.
        if (const int found = heldInView(p.values); found >= 0)
            m_cur = found;
        return;
    }
    // By all its values first (keys repeat), then by its key values, else on the same position.
    int found = p.values.isEmpty() ? -1 : findInView(p.values);
    if (p.how == CursorAfterRead::SameRow) {
        // A NULL key names no row.
        const bool keyNamesRow = std::none_of(p.keys.begin(), p.keys.end(), [](const QVariant& v) { return !v.isValid() || v.isNull(); });
        if (found < 0 && !p.keys.isEmpty() && !m_writer.keyColumns().empty() && keyNamesRow) {
            found = firstInView([&](int row) {
                for (size_t k = 0; k < m_writer.keyColumns().size(); ++k)
                    if (m_rows.store().value(row, m_writer.keyColumns()[k]) != p.keys[qsizetype(k)])
                        return false;
                return true;
            });
        }
        if (found < 0 && p.position >= 0) {
            readThrough(p.position);
            found = std::clamp(p.position, 0, int(m_rows.view().size()) - 1);
        }
        if (found >= 0) {
            m_cur = found;
            m_bof = m_cur <= 0;
        }
        return;
    }
    if (found >= 0)
        m_cur = found;
}

void Table::markStale(CursorAfterRead how)
{
    stopReading();
    m_serverCount = -1;
    if (m_loaded) {
        PendingCursor p;
        p.how = how;
        const int row = m_cur >= 0 && m_cur < int(m_rows.view().size()) ? m_rows.view()[size_t(m_cur)] : -1;
        if (row >= 0 && how != CursorAfterRead::First) {
            p.values = rowValues(row);
            for (int c : m_writer.keyColumns())
                p.keys << m_rows.store().value(row, c);
            p.position = m_cur;
        }
        m_pending = std::move(p);
        // The rows stay in memory until the next read replaces them: letting go of a large
        // table costs more than marking it, and a refresh must cost nothing.
        m_loaded = false;
        m_blobRow = -1;
        m_blobValue.clear();
    } else if (!m_pending) {
        m_pending = PendingCursor{};
    } else if (how < m_pending->how) {
        // Stale twice before a read: the weaker wish holds.
        m_pending->how = how;
        if (how == CursorAfterRead::First)
            m_pending->values.clear();
    }
}

void Table::invalidate(CursorAfterRead how)
{
    markStale(how);
    // A detail's rows of one master value are few, and whoever follows the detail reads them
    // at once: they are read here, where a failure reaches the caller.
    if (linkInForce()) {
        try {
            ensureLoaded();
        } catch (...) {
            // The controls are told that the rows they show are gone: the detail shows none
            // until it is read again (a refresh, a move of the master).
            if (!m_loaded)
                showNoRows();
            notifyView();
            throw;
        }
    }
}

void Table::showNoRows()
{
    stopReading();
    dropHeldRows();
    m_scope = ReadScope{filterInForce(), true};
    m_rows.setLinkKey({});
    m_pending.reset();
    m_loaded = true;
}

void Table::dropHeldRows()
{
    m_rows.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    forgetLearnedOfRows();
}

void Table::forgetLearnedOfRows()
{
    m_blobRow = -1;
    m_blobValue = QByteArray();
    m_blobNull = {};
    m_pictures.clear();
    forgetTwinAnswers();
}

void Table::noteReadBroken()
{
    // A read made again after a reconnect that breaks once more is not made again by the next
    // reconnect: the rows are read at their next use, not in a loop of losses.
    m_readBroken = !std::exchange(m_readingAgain, false);
}

void Table::readAgainAfterReconnect()
{
    if (!std::exchange(m_readBroken, false) || !isOpen())
        return;
    m_readingAgain = true;
    try {
        // As a refresh does, so that what follows the rows (a count, the line of the current row's
        // product) follows them again; a row in edit is left to its edit.
        if (m_state == TableState::Browse) {
            refresh();
        } else {
            markStale(CursorAfterRead::SameRow);
            notifyView();
        }
    } catch (...) {
        routeError(this, std::current_exception());
    }
}

void Table::refresh()
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    const bool editing = m_state == TableState::Edit || m_state == TableState::Insert;
    if (m_inErrorHook == 0)
        checkBrowseMode();
    else if (editing)
        m_reloadedDuringEdit = true;
    if (m_inErrorHook > 0 && editing) {
        // The retry needs the rows now, to find the edited row among them again.
        markStale(CursorAfterRead::SameRow);
        ensureLoaded();
    } else {
        invalidate(CursorAfterRead::SameRow);
    }
    Q_EMIT afterRefresh();
    notifyView();
    Q_EMIT afterScroll();
}

int Table::findInView(const QVector<QVariant>& values) const
{
    if (values.size() != m_columns.size())
        return -1;
    return firstInView([&](int r) { return holdsValues(r, values); });
}

int Table::heldInView(const QVector<QVariant>& values) const
{
    if (values.size() != m_columns.size())
        return -1;
    for (size_t i = 0; i < m_rows.view().size(); ++i)
        if (holdsValues(m_rows.view()[i], values))
            return int(i);
    return -1;
}

void Table::forgetCursorWish()
{
    if (!m_loaded && m_pending) {
        m_pending->how = CursorAfterRead::First;
        m_pending->values.clear();
    }
}

// ---- order and view ----

const Collation& Table::collationOf(int column) const
{
    return m_rows.collation(column);
}

TextOrder Table::textOrder() const
{
    // The filters that use it are the table's own and go with it.
    return [this](int column) -> const Collation& { return collationOf(column); };
}

ViewRule Table::viewRule() const
{
    ViewRule rule;
    if (filterInForce())
        rule.filter = m_filter.get();
    rule.linked = linkInForce();
    if (rule.linked) {
        rule.linkShut = !m_masterSource->table()->isOpen();
        rule.linkFields = m_detailFields;
    }
    return rule;
}

bool Table::rowInView(int row) const
{
    return m_rows.passes(row, viewRule());
}

void Table::rebuildView()
{
    m_rows.rebuildView(viewRule());
}

int Table::placeRow(int row)
{
    return m_rows.place(row, rowInView(row));
}

} // namespace vem::db
