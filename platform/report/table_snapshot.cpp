// A table object's rows in view as a report data source.
#include "platform/report/table_snapshot.h"

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/report/layout.h"
#include "platform/report/linked_rows.h"
#include "platform/report/memory_rows.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vem::report {

using vem::db::ColumnType;

namespace {

//! The table's columns (indexes) a document reads: `fields` that the table has, or every
//! column when none is named; each once.
std::vector<int> columnsAsked(const vem::db::Table& table, const QStringList& fields)
{
    // Keeps the order of `fields`, drops names the table lacks and keeps each column once by a
    // linear search, so fields {"B","A","B","Z"} over a table with A at 0, B at 1 and no Z give
    // {1, 0}.
    std::vector<int> out;
    auto add = [&](int c) {
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    };
    // An empty list asks for every column, in the table's own order.
    if (fields.isEmpty()) {
        for (int c = 0; c < table.columns().size(); ++c)
            add(c);
    } else {
        for (const QString& f : fields)
            if (const auto c = table.columnIndex(f))
                add(*c);
    }
    return out;
}

// The QPointer turns null once the table object is deleted, so a binding made earlier throws
// LayoutError when it is prepared, not reading a dead object.
vem::db::Table& tableStillThere(const QPointer<vem::db::Table>& table)
{
    if (!table)
        throw LayoutError(QStringLiteral("the table object bound to the report no longer exists"));
    return *table;
}

} // namespace

// m_columns holds the asked columns first, then any key column not already among them;
// m_keyColumns holds positions in m_columns, so fields {"Title"} with key "Id" give m_columns
// {Title, Id} and m_keyColumns {1}.
TableSnapshot::TableSnapshot(vem::db::Table& table, const QStringList& fields) : m_table(&table)
{
    const QList<vem::db::Column>& columns = table.columns();
    // Duplicates are found by the table's column index, so a key column that was also asked is
    // added once.
    auto addColumn = [&](int c) {
        for (const Column& existing : m_columns)
            if (existing.index == c)
                return;
        m_columns.push_back(Column{columns[c], c});
    };
    for (const int c : columnsAsked(table, fields))
        addColumn(c);
    // The key columns find a row again for its picture.
    for (const QString& k : table.keyFields()) {
        if (const auto c = table.columnIndex(k)) {
            // columnOf runs after addColumn, so the key's name is always found here.
            addColumn(*c);
            m_keyColumns.push_back(columnOf(columns[*c].name));
        }
    }

    // The rows are copied once; the four connections below only raise a flag and never touch the
    // copy, and findRowAgain reads that flag to learn whether positions still match record
    // numbers.
    m_rows = std::make_unique<vem::db::RowsInView>(table.copyRowsInView());
    auto changed = [this] { m_tableChanged = true; };
    m_watch[0] = QObject::connect(&table, &vem::db::Table::afterRefresh, changed);
    m_watch[1] = QObject::connect(&table, &vem::db::Table::viewChanged, changed);
    m_watch[2] = QObject::connect(&table, &vem::db::Table::afterPost, changed);
    m_watch[3] = QObject::connect(&table, &vem::db::Table::afterDelete, changed);
}

// Each lambda captures `this`, so the connections must go before the snapshot does, or a later
// table signal would write into a freed object.
TableSnapshot::~TableSnapshot()
{
    for (const auto& c : m_watch)
        QObject::disconnect(c);
}

qsizetype TableSnapshot::rowCount() const
{
    return qsizetype(m_rows->rows.size());
}

// Case-insensitive and linear; the first match wins, and -1 means the snapshot does not carry that
// field.
int TableSnapshot::columnOf(QStringView field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].column.name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool TableSnapshot::hasField(QStringView field) const
{
    return columnOf(field) >= 0;
}

// next() stops at eof, so m_pos never passes rowCount().
void TableSnapshot::next()
{
    if (!eof())
        ++m_pos;
}

// With 10 rows, seek(15) lands on 10 (eof) and seek(-3) on 0.
void TableSnapshot::seek(qsizetype position)
{
    m_pos = std::clamp<qsizetype>(position, 0, rowCount());
}

// m_rows->rows maps a position to a row of the store; picture columns give no text.
QString TableSnapshot::textAt(const Column& c, qsizetype row) const
{
    if (c.column.type == ColumnType::Blob)
        return {};
    return vem::db::Table::textOf(c.column, m_rows->store.value(m_rows->rows[size_t(row)], c.index));
}

// An unknown field or a position at eof gives an empty string.
QString TableSnapshot::value(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof())
        return {};
    return textAt(m_columns[size_t(c)], m_pos);
}

// Gives the table's record number (from 1) for a snapshot position: position + 1 while the table
// is unchanged, otherwise the first record whose key texts all match, by a scan of every record; 0
// without key columns or without a match.
int TableSnapshot::findRowAgain(qsizetype row) const
{
    if (!m_tableChanged)
        return int(row + 1);
    if (m_keyColumns.empty())
        return 0;
    const vem::db::Table& table = *m_table;
    const int count = table.recordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        bool same = true;
        for (size_t k = 0; k < m_keyColumns.size() && same; ++k) {
            const Column& c = m_columns[size_t(m_keyColumns[k])];
            same = table.stringAt(recNo, c.index) == textAt(c, row);
        }
        if (same)
            return recNo;
    }
    return 0;
}

namespace {

//! Rows whose presence of a picture one statement asks: a page of a list and more, few statements
//! for a long one.
constexpr qsizetype pictureBlock = 500;

// Inner backticks are doubled, so a`b becomes `a``b`.
QString backticked(const QString& name)
{
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

} // namespace

// The state vector is made per column on first use; an unknown row triggers a query for the block
// starting at it, e.g. row 730 learns rows 730 to 1229. Only a state of 1 answers false.
bool TableSnapshot::mayHavePicture(int c, qsizetype row) const
{
    // Without key columns (or with a FLOAT one, which the server compares inexactly) every
    // picture is fetched.
    if (m_keyColumns.empty())
        return true;
    for (const int k : m_keyColumns)
        if (m_columns[size_t(k)].column.type == ColumnType::Float)
            return true;
    std::vector<quint8>& state = m_pictureState[c];
    if (state.empty())
        state.assign(size_t(rowCount()), 0);
    if (state[size_t(row)] == 0)
        learnPictures(c, row);
    return state[size_t(row)] != 1;
}

// One SELECT per block; with keys Id and Sub the IN list is "(`Id`,`Sub`) IN ((?,?),(?,?),…)" and
// the binds are flattened in row order. Rows already known are bound again but keep their state.
void TableSnapshot::learnPictures(int c, qsizetype from) const
{
    // The key values of the block's rows that hold a picture now, matched exactly. A row with
    // a NULL key is not found by IN: its picture is fetched.
    std::vector<quint8>& state = m_pictureState[c];
    const qsizetype to = std::min(rowCount(), from + pictureBlock);
    const vem::db::Table& table = *m_table;
    QStringList keyNames;
    for (const int k : m_keyColumns)
        keyNames << backticked(m_columns[size_t(k)].column.name);
    // Texts are bound as the table binds its keys: a bound text is not converted to the
    // column's character set by itself, and "é" would then match nothing.
    QStringList keyMarks;
    for (const int k : m_keyColumns)
        keyMarks << (m_columns[size_t(k)].column.isText() ? QStringLiteral("CONVERT(? USING latin2) COLLATE latin2_bin") : QStringLiteral("?"));
    // One key is compared bare; several are compared as a row constructor.
    const QString tuple = keyNames.size() == 1 ? keyNames.front() : u'(' + keyNames.join(u',') + u')';
    const QString marks = keyMarks.size() == 1 ? keyMarks.front() : u'(' + keyMarks.join(u',') + u')';
    QVariantList binds;
    QStringList placeholders;
    for (qsizetype r = from; r < to; ++r) {
        const int stored = m_rows->rows[size_t(r)];
        bool nullKey = false;
        for (const int k : m_keyColumns)
            nullKey = nullKey || m_rows->store.isNull(stored, m_columns[size_t(k)].index);
        if (nullKey) {
            state[size_t(r)] = 2;
            continue;
        }
        for (const int k : m_keyColumns)
            binds << m_rows->store.value(stored, m_columns[size_t(k)].index);
        placeholders << marks;
    }
    QSet<QStringList> withPicture;
    // When every row of the block has a NULL key no statement runs; those rows are already 2.
    if (!placeholders.isEmpty()) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %4 IN (%5)")
                                .arg(keyNames.join(u','), backticked(table.tableName()), backticked(m_columns[size_t(c)].column.name), tuple,
                                     placeholders.join(u','));
        QSqlQuery q = table.connection().exec(sql, binds, QStringLiteral("open"));
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < int(m_keyColumns.size()); ++i)
                key << vem::db::Table::textOf(m_columns[size_t(m_keyColumns[size_t(i)])].column, q.value(i));
            withPicture.insert(key);
        }
    }
    // Server keys and snapshot keys are both turned to text by textOf, so they compare equal when
    // their texts do.
    for (qsizetype r = from; r < to; ++r) {
        if (state[size_t(r)] != 0)
            continue;
        QStringList key;
        for (const int k : m_keyColumns)
            key << textAt(m_columns[size_t(k)], r);
        // 1 covers a NULL picture and a row the server no longer has under that key; 2 means the
        // server returned it.
        state[size_t(r)] = withPicture.contains(key) ? 2 : 1;
    }
}

// Gives empty bytes for an unknown field, eof, a deleted table, a non-picture column, a table not
// browsing, a known NULL or a row not found again.
QByteArray TableSnapshot::blob(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof() || !m_table || m_columns[size_t(c)].column.type != ColumnType::Blob)
        return {};
    vem::db::Table& table = *m_table;
    // Moving the cursor would end an edit in progress.
    if (table.state() != vem::db::TableState::Browse)
        return {};
    if (!mayHavePicture(c, m_pos))
        return {};
    const int recNo = findRowAgain(m_pos);
    if (recNo <= 0)
        return {};
    // The cursor goes back only if it had a record before; with none (saved 0) it stays on recNo.
    const int saved = table.recNo();
    table.moveTo(recNo);
    const QByteArray bytes = table.blob(m_columns[size_t(c)].column.name);
    if (saved > 0 && saved != recNo)
        table.moveTo(saved);
    return bytes;
}

// Chosen at each preparation: only a table with a master source and both link field lists, asked
// for EveryMaster, gets LinkedTableRows; every other case gets a snapshot of the rows in view.
DataBinding snapshotOf(vem::db::Table& table)
{
    return DataBinding([guarded = QPointer<vem::db::Table>(&table)](const QStringList& fields, LinkedRows rows) -> std::unique_ptr<DataSource> {
        vem::db::Table& bound = tableStillThere(guarded);
        const vem::db::TableView view = bound.view();
        const bool linked = view.masterSource && !view.masterFields.isEmpty() && !view.detailFields.isEmpty();
        if (linked && rows == LinkedRows::EveryMaster)
            return std::make_unique<LinkedTableRows>(bound, fields);
        return std::make_unique<TableSnapshot>(bound, fields);
    });
}

DataBinding currentRowOf(vem::db::Table& table)
{
    return DataBinding([guarded = QPointer<vem::db::Table>(&table)](const QStringList& fields, LinkedRows) -> std::unique_ptr<DataSource> {
        const vem::db::Table& t = tableStillThere(guarded);
        const std::vector<int> asked = columnsAsked(t, fields);
        QStringList names;
        for (const int c : asked)
            names << t.columns()[c].name;
        auto copy = std::make_shared<MemoryRows>(names);
        // recNo 0 means no current row: the copy keeps its column names but holds no row.
        if (t.recNo() > 0) {
            QStringList values;
            for (const int c : asked)
                values << (t.columns()[c].type == ColumnType::Blob ? QString() : t.columnText(c));
            copy->add(values);
            // Picture bytes go in after add(), as row 0 exists only then.
            for (const int c : asked)
                if (t.columns()[c].type == ColumnType::Blob)
                    copy->setBlob(0, t.columns()[c].name, t.blob(t.columns()[c].name));
        }
        return std::make_unique<MemoryRowsCursor>(std::move(copy));
    });
}

} // namespace vem::report
