// A linked table's rows for the masters a document prints.
#include "platform/report/linked_rows.h"

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/report/layout.h"

#include <algorithm>

namespace vem::report {

namespace {

// Joins the texts of a multi-field key into one hash key. Two keys can collide only if their own
// texts contain this character.
const QChar keySeparator(0x1f);

QStringList splitNames(const QString& names)
{
    QStringList out;
    // Pieces are split at ';', empty pieces are dropped and the rest are trimmed: "Id; Year;"
    // gives ["Id","Year"].
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

} // namespace

LinkedTableRows::LinkedTableRows(vem::db::Table& table, const QStringList& /*fields*/)
    : m_table(&table), m_connection(&table.connection()), m_columns(table.columns())
{
    // The view is copied, so later changes to the table's filter, order or link do not reach the
    // reads of this source.
    m_view = std::make_unique<vem::db::TableView>(table.view());
    m_link = MasterLink{splitNames(m_view->masterFields), splitNames(m_view->detailFields)};
    m_snapshot = std::make_unique<vem::db::PooledConnection>(table.connection().acquire());
    // Every later readMasters() runs on this pooled connection inside the snapshot begun here,
    // until mastersDone() or the destructor.
    m_snapshot->beginSnapshot(QStringLiteral("open"));
}

LinkedTableRows::~LinkedTableRows()
{
    // A connection object gone first took its pool with it: nothing is left to give back to.
    if (!m_connection)
        (void)m_snapshot.release();
}

void LinkedTableRows::next()
{
    // next() stops at eof, so the position never goes past the row count.
    if (!eof())
        ++m_pos;
}

void LinkedTableRows::seek(qsizetype position)
{
    // The position is kept within [0, rows read]; seeking to the count itself gives eof.
    m_pos = std::clamp<qsizetype>(position, 0, qsizetype(m_rows.size()));
}

int LinkedTableRows::columnOf(QStringView field) const
{
    // Blob columns are skipped, so a picture field counts as absent for hasField() and value().
    // Names match case-insensitively, and the first match wins.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != vem::db::ColumnType::Blob && m_columns[c].name.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool LinkedTableRows::hasField(QStringView field) const
{
    return columnOf(field) >= 0;
}

QString LinkedTableRows::value(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof())
        return {};
    // Each position maps to a batch and a row within it, so rows from separate reads form one
    // sequence in the order they were read.
    const auto [batch, row] = m_rows[size_t(m_pos)];
    return vem::db::Table::textOf(m_columns[c], m_batches[size_t(batch)]->store.value(row, c));
}

const std::vector<qsizetype>* LinkedTableRows::rowsOf(const QStringList& key) const
{
    // The key is joined the same way readMasters() joins it. A key never read gives null; a key
    // read without rows gives an empty vector.
    const auto it = m_byKey.constFind(key.join(keySeparator));
    return it == m_byKey.cend() ? nullptr : &*it;
}

void LinkedTableRows::readMasters(const QList<QStringList>& keys)
{
    QList<QStringList> missing;
    // Keys already read, and repeats within this call, are dropped, so each master key is read at
    // most once.
    for (const QStringList& key : keys)
        if (!rowsOf(key) && !missing.contains(key))
            missing << key;
    // When every key is known, no statement runs and m_reads does not change.
    if (missing.isEmpty())
        return;
    if (!m_table)
        throw LayoutError(QStringLiteral("the table object bound to the report no longer exists"));
    if (!m_snapshot)
        throw LayoutError(QStringLiteral("%1: rows asked for after every master was read").arg(m_table->tableName()));
    // All the missing keys go in one statement, which is counted in m_reads.
    auto batch = std::make_unique<vem::db::RowsInView>(m_table->readLinkedRows(*m_snapshot, *m_view, missing));
    ++m_reads;
    std::vector<int> detailColumns;
    // columnOf() gives -1 for an unknown or blob field; that part of the key is then compared as
    // empty text.
    for (const QString& f : m_link.detailFields)
        detailColumns.push_back(columnOf(f));
    const int b = int(m_batches.size());
    // Every missing key gets an entry before any row is filed, so a master with no detail rows is
    // recorded as read and is not asked for again.
    for (const QStringList& key : missing)
        m_byKey.insert(key.join(keySeparator), {});
    for (const int row : batch->rows) {
        QStringList key;
        for (const int c : detailColumns)
            key << (c < 0 ? QString() : vem::db::Table::textOf(m_columns[c], batch->store.value(row, c)));
        // A row whose detail values join to no known key is skipped.
        const auto it = m_byKey.find(key.join(keySeparator));
        if (it == m_byKey.end())
            continue;
        // The new position equals the current row count, so positions grow in reading order: a
        // first batch of 3 rows gets 0, 1 and 2, and the next batch continues from 3.
        it->push_back(qsizetype(m_rows.size()));
        m_rows.emplace_back(b, row);
    }
    // The batch is stored at index b, the index its rows were filed under, and it keeps the row
    // store alive for value().
    m_batches.push_back(std::move(batch));
}

void LinkedTableRows::mastersDone()
{
    // Read-only: ending it rolls nothing back that matters.
    m_snapshot.reset();
}

} // namespace vem::report
