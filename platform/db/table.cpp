// Table object: opening, reading, order, cursor, fields, filter, master link.
#include "platform/db/table.h"

#include "platform/db/collation.h"
#include "platform/db/data_source.h"
#include "platform/db/filter.h"
#include "platform/db/long_read.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace vem::db {

namespace {
QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}
} // namespace

Table::Table(Connection& connection, QString tableName, QObject* parent)
    : QObject(parent), m_connection(connection), m_tableName(std::move(tableName)),
      m_read(connection, ReadInProgress::Hooks{
                             [this](const BinaryRow& row) { return takeReadRow(row); },
                             [this] { markStale(CursorAfterRead::SameRow); },
                             [this] {
                                 if (m_disabledControls > 0)
                                     m_pendingNotify = true;
                                 else
                                     tellControls(&Table::rowsAdded);
                             },
                             [this] { Q_EMIT readEnded(); },
                             [this] { notifyView(); },
                         })
{
}

Table::~Table()
{
    stopReading();
    m_lock.reset();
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
    m_rows.clear();
    m_cur = -1;
    m_blobRow = -1;
    m_blobNull.clear();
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
        } catch (...) {
            // Rows a slot read meanwhile stay. Otherwise nothing stays: the rows are empty until
            // they are read again.
            if (!m_loaded) {
                m_rows.clear();
                m_cur = -1;
                m_bof = m_eof = true;
                m_blobRow = -1;
                m_blobNull.clear();
            }
            throw;
        }
    }
    if (m_loaded)
        return; // a slot read them meanwhile, and placed the cursor
    m_rows.adopt(std::move(store), std::move(key));
    m_read.begin(std::move(reading));
    m_serverCount = -1;
    m_scope = ReadScope{filterInForce(), linkInForce()};
    m_blobRow = -1;
    m_blobNull.clear();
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
    if (isOpen())
        ensureLoaded();
    readOn(readStep());
}

void Table::readAllRows()
{
    if (isOpen())
        ensureLoaded();
    readAll();
}

int Table::rowsInViewRead() const
{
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
    m_rows.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_blobRow = -1;
    m_blobNull.clear();
    m_scope = ReadScope{filterInForce(), true};
    m_rows.setLinkKey({});
    m_pending.reset();
    m_loaded = true;
}

void Table::refresh()
{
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

namespace {
bool holdsAll(const RowStore& store, const QList<Column>& columns, int row, const QVector<QVariant>& values)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].type != ColumnType::Blob && store.value(row, c) != values[c])
            return false;
    return true;
}
} // namespace

int Table::findInView(const QVector<QVariant>& values) const
{
    if (values.size() != m_columns.size())
        return -1;
    return firstInView([&](int r) { return holdsAll(m_rows.store(), m_columns, r, values); });
}

int Table::heldInView(const QVector<QVariant>& values) const
{
    if (values.size() != m_columns.size())
        return -1;
    for (size_t i = 0; i < m_rows.view().size(); ++i)
        if (holdsAll(m_rows.store(), m_columns, m_rows.view()[i], values))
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

// ---- cursor ----

int Table::currentRow() const
{
    ensureLoaded();
    return m_cur >= 0 && m_cur < int(m_rows.view().size()) ? m_rows.view()[size_t(m_cur)] : -1;
}

void Table::setCurrent(int index, bool notify)
{
    m_cur = index;
    m_blobRow = -1;
    m_blobValue.clear();
    if (notify) {
        notifyCurrent();
        Q_EMIT afterScroll();
    }
}

void Table::first()
{
    checkBrowseMode();
    forgetCursorWish();
    ensureLoaded();
    readThrough(0);
    m_bof = true;
    m_eof = m_rows.view().empty();
    setCurrent(m_rows.view().empty() ? -1 : 0);
}

void Table::last()
{
    checkBrowseMode();
    ensureLoaded();
    readAll();
    m_eof = true;
    m_bof = m_rows.view().empty();
    setCurrent(int(m_rows.view().size()) - 1);
}

void Table::next()
{
    checkBrowseMode();
    ensureLoaded();
    readThrough(m_cur + 1);
    if (m_cur + 1 < int(m_rows.view().size())) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    checkBrowseMode();
    ensureLoaded();
    if (m_cur > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur - 1);
    } else {
        m_bof = true;
    }
}

void Table::moveTo(int recNo)
{
    checkBrowseMode();
    forgetCursorWish();
    ensureLoaded();
    readThrough(recNo - 1);
    if (m_rows.view().empty())
        return;
    const int index = std::clamp(recNo - 1, 0, int(m_rows.view().size()) - 1);
    m_bof = m_eof = false;
    if (index != m_cur)
        setCurrent(index);
}

bool Table::eof() const
{
    ensureLoaded();
    readThrough(0);
    return m_rows.view().empty() || m_eof;
}

bool Table::bof() const
{
    ensureLoaded();
    readThrough(0);
    return m_rows.view().empty() || m_bof;
}

int Table::recordCount() const
{
    if (!isOpen())
        return 0;
    if (m_loaded) {
        readAll();
        return int(m_rows.view().size());
    }
    // A count alone (a label's number) does not read 100,000 rows into memory.
    if (m_serverCount < 0)
        m_serverCount = countOnServer();
    return m_serverCount;
}

void Table::readRows() const
{
    if (isOpen())
        ensureLoaded();
}

namespace {
// m_serverCount once a row was found on the server and none counted: the answer stands, as a
// count does, until the next refresh; a count asked for still counts.
constexpr int rowFoundUncounted = -2;
} // namespace

bool Table::isEmpty() const
{
    if (m_loaded) {
        readThrough(0);
        return m_rows.view().empty();
    }
    if (!isOpen() || m_serverCount >= 0)
        return recordCount() == 0;
    if (m_serverCount == rowFoundUncounted)
        return false;
    m_serverCount = anyRowOnServer() ? rowFoundUncounted : 0;
    return m_serverCount == 0;
}

bool Table::anyRowOnServer() const
{
    QString where;
    QVariantList binds;
    if (!readCondition(where, binds))
        return false;
    return m_connection.withIndexesOf(m_tableName, [&] {
        QString sql = QStringLiteral("SELECT 1 FROM %1").arg(readSource());
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" LIMIT 1");
        QSqlQuery q = m_unit ? m_unit->connection().exec(sql, binds, QStringLiteral("open"))
                             : m_connection.exec(sql, binds, QStringLiteral("open"));
        return q.next();
    });
}

int Table::countOnServer() const
{
    QString where;
    QVariantList binds;
    if (!readCondition(where, binds))
        return 0;
    return m_connection.withIndexesOf(m_tableName, [&] {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(readSource());
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        QSqlQuery q = m_unit ? m_unit->connection().exec(sql, binds, QStringLiteral("open"))
                             : m_connection.exec(sql, binds, QStringLiteral("open"));
        return q.next() ? q.value(0).toInt() : 0;
    });
}

int Table::recNo() const
{
    if (!isOpen())
        return 0;
    ensureLoaded();
    return m_cur < 0 ? 0 : m_cur + 1;
}

// ---- fields ----

int Table::requireColumn(QStringView field) const
{
    const auto c = m_columnNames.find(field);
    if (!c)
        throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(m_tableName, field.toString()));
    return *c;
}

QVariant Table::value(QStringView field) const
{
    return valueOf(requireColumn(field));
}

QVariant Table::valueOf(int c) const
{
    if (m_state == TableState::Edit || m_state == TableState::Insert) {
        if (m_columns[c].type == ColumnType::Blob && !m_modified.testBit(c))
            return m_state == TableState::Edit ? QVariant(blob(m_columns[c].name)) : QVariant();
        return m_buffer[c];
    }
    if (m_columns[c].type == ColumnType::Blob)
        return isNull(m_columns[c].name) ? QVariant() : QVariant(blob(m_columns[c].name));
    const int row = currentRow();
    return row < 0 ? QVariant() : m_rows.store().value(row, c);
}

namespace {
QString textOf(const Column& column, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (column.type) {
    case ColumnType::Float: {
        // Most stored amounts are whole: their text is their digits (what formatNumber gives
        // below 15 digits), without its general path.
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return vem::text::formatNumber(d);
    }
    case ColumnType::Int: return QString::number(v.toLongLong());
    case ColumnType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Blob: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

double numberOf(const Column& column, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (column.isText()) {
        const auto parsed = vem::text::parseDecimal(v.toString());
        if (!parsed)
            throw ValueError(column.name, QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return *parsed;
    }
    return v.toDouble();
}
} // namespace

QString Table::asString(QStringView field) const
{
    return columnText(requireColumn(field));
}

QString Table::columnText(int column) const
{
    return textOf(m_columns[column], valueOf(column));
}

double Table::asFloat(QStringView field) const
{
    const int c = requireColumn(field);
    return numberOf(m_columns[c], valueOf(c));
}

qint64 Table::asInteger(QStringView field) const
{
    return qint64(vem::text::roundHalfEven(asFloat(field)));
}

bool Table::asBoolean(QStringView field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QVariant Table::valueAt(int recNo, int column) const
{
    ensureLoaded();
    readThrough(recNo - 1);
    if (recNo == this->recNo() && (m_state == TableState::Edit || m_state == TableState::Insert))
        return value(m_columns[column].name);
    if (recNo < 1 || recNo > int(m_rows.view().size()) || m_columns[column].type == ColumnType::Blob)
        return {};
    return m_rows.store().value(m_rows.view()[size_t(recNo - 1)], column);
}

QString Table::stringAt(int recNo, int column) const
{
    return textOf(m_columns[column], valueAt(recNo, column));
}

RowsInView Table::copyRowsInView() const
{
    ensureLoaded();
    readAll();
    RowsInView copy;
    if (m_rows.view().size() * 8 >= size_t(m_rows.store().rowCount())) {
        // Most of the held rows: one copy of the whole store costs less than row by row.
        copy.store = m_rows.store();
        copy.rows.assign(m_rows.view().begin(), m_rows.view().end());
    } else {
        // A few rows of many (one master's rows of a detail that holds every row): only those.
        copy.store.reset(m_columns);
        copy.store.reserve(qsizetype(m_rows.view().size()));
        for (const int row : m_rows.view()) {
            const int to = copy.store.appendRow();
            for (int c = 0; c < m_columns.size(); ++c)
                if (m_columns[c].type != ColumnType::Blob && !m_rows.store().isNull(row, c))
                    copy.store.setValue(to, c, m_rows.store().value(row, c));
            copy.rows.push_back(to);
        }
    }
    if ((m_state == TableState::Edit || m_state == TableState::Insert) && m_cur >= 0 && m_cur < int(m_rows.view().size())) {
        const int row = copy.rows[size_t(m_cur)];
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].type != ColumnType::Blob)
                copy.store.setValue(row, c, m_buffer[c]);
    }
    return copy;
}

RowsInView Table::readLinkedRows(PooledConnection& on, const TableView& view, const QList<QStringList>& keys) const
{
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    const QStringList detailNames = splitNames(view.detailFields);
    const qsizetype width = std::min(detailNames.size(), splitNames(view.masterFields).size());
    if (width == 0)
        throw UsageError(QStringLiteral("%1: no master link to read the rows of").arg(m_tableName));
    std::vector<int> columns;
    for (qsizetype i = 0; i < width; ++i)
        columns.push_back(requireColumn(detailNames[i]));

    RowsInView out;
    out.store.reset(m_columns);
    // The keys as the link compares them (texts exactly), and their values as bound.
    QSet<QString> wanted;
    QStringList tuples;
    QVariantList binds;
    for (const QStringList& key : keys) {
        if (key.size() < width)
            continue;
        QStringList marks;
        QVariantList values;
        bool linkable = true;
        for (qsizetype i = 0; i < width && linkable; ++i) {
            const Column& column = m_columns[columns[size_t(i)]];
            const QString& text = key[i];
            if (text.isEmpty() && !column.isText()) {
                linkable = false; // NULL links to no row
            } else if (column.isText()) {
                // In the column's own collation, so that its index serves the read; the exact
                // comparison follows in memory.
                const QString collation = m_connection.columnCollation(m_tableName, column.name);
                const QString charset = collation.section(u'_', 0, 0);
                marks << (collation.isEmpty() ? QStringLiteral("?") : QStringLiteral("CONVERT(? USING %1) COLLATE %2").arg(charset, collation));
                values << text;
            } else if (column.type == ColumnType::Boolean) {
                marks << QStringLiteral("?");
                values << qlonglong(text == QLatin1String("True") ? 1 : 0);
            } else {
                const std::optional<double> number = vem::text::parseDecimal(text);
                linkable = number.has_value();
                marks << QStringLiteral("?");
                if (column.type == ColumnType::Int)
                    values << qlonglong(std::llround(number.value_or(0)));
                else // a FLOAT column holds the float itself
                    values << double(float(number.value_or(0)));
            }
        }
        QString joined = key.mid(0, width).join(QChar(0x1f));
        if (!linkable || wanted.contains(joined))
            continue;
        wanted.insert(joined);
        tuples << (width == 1 ? marks.front() : u'(' + marks.join(u',') + u')');
        binds << values;
    }
    if (tuples.isEmpty())
        return out;

    QStringList names;
    for (const int c : columns)
        names << quoted(m_columns[c].name);
    QStringList parts;
    std::optional<Filter> filter;
    if (view.filtered && !view.filter.trimmed().isEmpty()) {
        filter = Filter::parse(view.filter, m_columns, textOrder());
        const FilterSql f = filter->toSql();
        if (!f.where.isEmpty()) {
            parts << u'(' + f.where + u')';
            binds = f.binds + binds;
        }
    }
    parts << QStringLiteral("%1 IN (%2)").arg(width == 1 ? names.front() : u'(' + names.join(u',') + u')', tuples.join(u','));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_writer.selectList(), quoted(m_tableName), parts.join(QStringLiteral(" AND ")));
    if (const std::vector<int> index = columnsOf(view.indexFieldNames); !index.empty()) {
        QStringList order;
        for (const int c : index)
            order << quoted(m_columns[c].name);
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    on.readRows(sql, binds, QStringLiteral("open"), BinaryRead{[&out](int rows) { out.store.reserve(rows); }, [&](const BinaryRow& values) {
        const int row = out.store.appendRow();
        storeFromRow(out.store, row, values);
        // What the link and the filter let through in memory is the view (rowInView).
        QStringList key;
        for (const int c : columns)
            key << textOf(m_columns[c], out.store.value(row, c));
        if (wanted.contains(key.join(QChar(0x1f))) && (!filter || filter->isEmpty() || filter->matches(StoredRow(out.store, row))))
            out.rows.push_back(row);
    }});
    return out;
}

QString Table::textOf(const Column& column, const QVariant& value)
{
    return vem::db::textOf(column, value);
}

bool Table::isModified() const
{
    return (m_state == TableState::Edit || m_state == TableState::Insert) && m_modified.count(true) > 0;
}

// ---- filter ----

void Table::applyFilterText(const QString& text, bool on)
{
    std::shared_ptr<Filter> parsed;
    if (on && isOpen() && !text.trimmed().isEmpty())
        parsed = std::make_shared<Filter>(Filter::parse(text, m_columns, textOrder()));
    const bool sameFilter = filterInForce() && parsed && text == m_filterText;
    m_filterText = text;
    m_filtered = on;
    m_filter = parsed;
    if (!isOpen())
        return;
    if (m_loaded && !m_scope.filtered && !m_read.active()) {
        // Every row is held and current: the filter picks among them in memory.
        const int row = currentRow();
        rebuildView();
        const auto it = std::find(m_rows.view().begin(), m_rows.view().end(), row);
        m_bof = true;
        m_eof = m_rows.view().empty();
        setCurrent(it == m_rows.view().end() ? (m_rows.view().empty() ? -1 : 0) : int(it - m_rows.view().begin()), false);
    } else if (!(m_loaded && sameFilter)) {
        // The rows held were read through another filter, or none are held: they are read
        // through the new filter's WHERE (an index serves it), or all of them when it is off.
        invalidate(CursorAfterRead::SameValues);
        if (m_loaded) {
            m_bof = true;
            m_eof = m_rows.view().empty();
        }
    }
    notifyView();
    Q_EMIT afterScroll();
}

void Table::changeFilter(const QString& text, bool on)
{
    checkBrowseMode();
    try {
        applyFilterText(text, on);
    } catch (const FilterError&) {
        applyFilterText(text, false);
        throw;
    }
}

void Table::setFilter(const QString& text)
{
    changeFilter(text, m_filtered);
}

void Table::setFiltered(bool on)
{
    changeFilter(m_filterText, on);
}

// ---- locate ----

Table::ValueMatch Table::matchFor(int c, const QVariant& value, Qt::CaseSensitivity cs) const
{
    const Column& column = m_columns[c];
    ValueMatch m;
    m.column = c;
    m.kind = column.isText() ? ValueMatch::Text : column.type == ColumnType::Float ? ValueMatch::Float : ValueMatch::Number;
    m.wantNull = !value.isValid() || value.isNull();
    m.cs = cs;
    if (column.isText()) {
        m.text = value.toString();
    } else if (!m.wantNull && (column.isNumeric() || column.type == ColumnType::Boolean)) {
        m.number = value.typeId() == QMetaType::QString ? numberOf(Column{column.name, ColumnType::Text, 0}, value)
                                                        : value.toDouble();
    }
    m.single = float(m.number);
    return m;
}

bool Table::ValueMatch::hits(const RowStore& store, int row) const
{
    if (store.isNull(row, column))
        return wantNull;
    if (wantNull)
        return false;
    switch (kind) {
    case Text: return store.textView(row, column).compare(text, cs) == 0;
    case Float: return store.floatValue(row, column) == single;
    case Number: return store.number(row, column) == number;
    }
    return false;
}

std::pair<size_t, size_t> Table::textCandidates(const std::vector<int>& rows, int column, QStringView text) const
{
    const std::vector<int>& orderColumns = m_rows.orderColumns();
    if (orderColumns.empty() || orderColumns.front() != column || !m_columns[column].isText())
        return {0, rows.size()};
    const Collation& collation = collationOf(column);
    // NULL stands first in the order.
    const auto order = [&](int row) {
        return m_rows.store().isNull(row, column) ? -1 : collation.compare(m_rows.store().textView(row, column), text);
    };
    const auto first = std::partition_point(rows.begin(), rows.end(), [&](int row) { return order(row) < 0; });
    const auto last = std::partition_point(first, rows.end(), [&](int row) { return order(row) == 0; });
    return {size_t(first - rows.begin()), size_t(last - rows.begin())};
}

bool Table::locate(QStringView field, const QVariant& value, Qt::CaseSensitivity cs)
{
    checkBrowseMode();
    ensureLoaded();
    const ValueMatch match = matchFor(requireColumn(field), value, cs);
    // By the column the rows are ordered by (a code read by a barcode reader): only the rows the
    // collation takes as equal can hold the text exactly, and they are found by halving. Should
    // none hold it (an order from the server that the collation does not reproduce), every row
    // is searched as below. While rows still come, they are searched as they come instead.
    if (match.kind == ValueMatch::Text && !match.wantNull && cs == Qt::CaseSensitive && !m_read.active()) {
        const auto [first, last] = textCandidates(m_rows.view(), match.column, match.text);
        for (size_t i = first; i < last; ++i) {
            if (match.hits(m_rows.store(), m_rows.view()[i])) {
                m_bof = m_eof = false;
                setCurrent(int(i));
                return true;
            }
        }
        if (first == 0 && last == m_rows.view().size())
            return false;
    }
    const int found = firstInView([&](int row) { return match.hits(m_rows.store(), row); });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::locate(const QStringList& fields, const QVariantList& values, Qt::CaseSensitivity cs)
{
    if (fields.size() != values.size())
        throw UsageError(QStringLiteral("%1: %2 fields located by %3 values").arg(m_tableName).arg(fields.size()).arg(values.size()));
    checkBrowseMode();
    ensureLoaded();
    std::vector<ValueMatch> matches;
    for (qsizetype i = 0; i < fields.size(); ++i)
        matches.push_back(matchFor(requireColumn(fields[i]), values[i], cs));
    const int found = firstInView(
        [&](int r) { return std::all_of(matches.begin(), matches.end(), [&](const ValueMatch& m) { return m.hits(m_rows.store(), r); }); });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::locatePrefix(QStringView field, const QString& prefix, Qt::CaseSensitivity cs)
{
    checkBrowseMode();
    ensureLoaded();
    const int c = requireColumn(field);
    const int found = firstInView([&](int r) {
        const QString s = m_columns[c].isText() ? QString() : m_rows.store().isNull(r, c) ? QString() : textOf(m_columns[c], m_rows.store().value(r, c));
        const QStringView v = m_columns[c].isText() ? m_rows.store().textView(r, c) : QStringView(s);
        return v.startsWith(prefix, cs);
    });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::findNearest(const QVariantList& values)
{
    checkBrowseMode();
    ensureLoaded();
    // The rows come in this order: read on until one at or after the values has come.
    while (m_read.active() && (m_rows.view().empty() || m_rows.compareToValues(m_rows.view().back(), values) < 0))
        readOn(readStep());
    if (m_rows.view().empty())
        return false;
    const auto it = std::lower_bound(m_rows.view().begin(), m_rows.view().end(), values,
                                     [this](int row, const QVariantList& v) { return m_rows.compareToValues(row, v) < 0; });
    const int index = it == m_rows.view().end() ? int(m_rows.view().size()) - 1 : int(it - m_rows.view().begin());
    m_bof = m_eof = false;
    setCurrent(index);
    return true;
}

// ---- master-detail ----

void Table::masterScrolled()
{
    // A slot: whatever goes wrong while following the master is routed, never thrown through
    // the master's signal.
    try {
        masterMoved();
    } catch (...) {
        routeError(this, std::current_exception());
    }
}

void Table::masterMoved()
{
    followMaster(false);
}

void Table::followMaster(bool linkChanged)
{
    if (!isOpen())
        return;
    // An edit that cannot be posted and is given up (cancelled) does not stop the detail from
    // following: its rows belong to the master's previous row. The error is thrown afterwards.
    std::exception_ptr notEnded;
    try {
        checkBrowseMode();
    } catch (...) {
        if (m_state != TableState::Browse)
            throw; // still editing: the rows stay for the edit
        notEnded = std::current_exception();
    }
    const auto rethrowNotEnded = [&] {
        if (notEnded)
            std::rethrow_exception(notEnded);
    };
    const bool linked = linkInForce();
    if (m_loaded && !m_scope.linked && !linked) {
        // No link, now or for the rows held (read through the filter alone): they stay.
        rebuildView();
        readThrough(0);
        m_bof = true;
        m_eof = m_rows.view().empty();
        setCurrent(m_rows.view().empty() ? -1 : 0, false);
        notifyView();
        Q_EMIT afterScroll();
        rethrowNotEnded();
        return;
    }
    if (!linked) {
        if (!m_loaded && !linkChanged) {
            rethrowNotEnded();
            return; // nothing read, nothing to follow
        }
        // The link ended: every row is read at next use.
        markStale(CursorAfterRead::SameValues);
    } else {
        // Only the master's rows, read now.
        markStale(CursorAfterRead::First);
        try {
            ensureLoaded();
        } catch (...) {
            // The detail shows nothing rather than another master's rows (unless a slot run
            // while the read failed has read the master's rows meanwhile).
            if (!m_loaded)
                showNoRows();
            notifyView();
            Q_EMIT afterScroll();
            throw;
        }
        m_bof = true;
        m_eof = m_rows.view().empty();
    }
    notifyView();
    Q_EMIT afterScroll();
    rethrowNotEnded();
}

void Table::connectMaster()
{
    if (m_masterLink)
        disconnect(m_masterLink);
    if (m_masterSource && m_masterSource->table())
        m_masterLink = connect(m_masterSource->table(), &Table::afterScroll, this, &Table::masterScrolled);
}

void Table::setMasterSource(DataSource* source)
{
    checkBrowseMode();
    m_masterSource = source;
    connectMaster();
    followMaster(true);
}

void Table::setMasterFields(const QString& names)
{
    checkBrowseMode();
    m_masterFields = names;
    followMaster(true);
}

void Table::setDetailFields(const QString& names)
{
    checkBrowseMode();
    m_detailFields = names;
    followMaster(true);
}

TableView Table::view() const
{
    return TableView{m_indexFieldNames, m_filterText, m_filtered, m_masterSource, m_masterFields, m_detailFields};
}

void Table::setView(const TableView& view)
{
    checkBrowseMode();
    const bool linkChanged = view.masterSource != m_masterSource || view.masterFields != m_masterFields
                             || view.detailFields != m_detailFields;
    const bool filterChanged = view.filter != m_filterText || view.filtered != m_filtered;
    if (linkChanged) {
        // Set without following, so that the rows are read once below, not at each step.
        m_masterSource = view.masterSource;
        m_masterFields = view.masterFields;
        m_detailFields = view.detailFields;
        connectMaster();
        // Rows read through the previous link are one master's rows: no new filter or link
        // can pick among them in memory. A link coming into force reads its master's rows only
        // (by the detail's index), however many rows were held before: no sorting, no keeping
        // of every master's rows.
        if (m_loaded && (m_scope.linked || linkInForce()))
            markStale(CursorAfterRead::SameValues);
    }
    setIndexFieldNames(view.indexFieldNames);
    if (filterChanged) {
        changeFilter(view.filter, view.filtered); // reads through the link as it stands now
    } else if (linkChanged) {
        followMaster(true);
    }
}

// ---- controls ----

void Table::disableControls()
{
    ++m_disabledControls;
}

void Table::enableControls()
{
    if (m_disabledControls > 0 && --m_disabledControls == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        tellControls(&Table::viewChanged);
        tellControls(&Table::stateChanged);
    }
}

void Table::tellControls(void (Table::*signal)()) const
{
    ++m_controlSignals;
    Q_EMIT(const_cast<Table*>(this)->*signal)();
}

void Table::notifyView()
{
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::viewChanged);
}

void Table::notifyCurrent()
{
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::currentChanged);
}

void Table::setState(TableState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::stateChanged);
}

} // namespace vem::db
