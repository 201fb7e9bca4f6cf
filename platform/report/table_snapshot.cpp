// A table object's rows in view as a report data source.
#include "platform/report/table_snapshot.h"

#include "platform/db/table.h"
#include "platform/report/layout.h"
#include "platform/report/memory_rows.h"

#include <algorithm>

namespace vem::report {

using vem::db::ColumnType;

namespace {

QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

//! The table's columns (indexes) a document reads: `fields` that the table has, or every
//! column when none is named; each once.
std::vector<int> columnsAsked(const vem::db::Table& table, const QStringList& fields)
{
    std::vector<int> out;
    auto add = [&](int c) {
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    };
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

vem::db::Table& tableStillThere(const QPointer<vem::db::Table>& table)
{
    if (!table)
        throw LayoutError(QStringLiteral("the table object bound to the report no longer exists"));
    return *table;
}

} // namespace

TableSnapshot::TableSnapshot(vem::db::Table& table, const QStringList& fields, LinkedRows rows) : m_table(&table)
{
    const QList<vem::db::Column>& columns = table.columns();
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
            addColumn(*c);
            m_keyColumns.push_back(columnOf(columns[*c].name));
        }
    }

    const vem::db::TableView view = table.view();
    const bool linked = view.masterSource && !view.masterFields.isEmpty() && !view.detailFields.isEmpty();
    if (linked && rows == LinkedRows::EveryMaster && table.state() == vem::db::TableState::Browse) {
        // Every master's rows, copied while the link is lifted, then the link put back.
        m_link = MasterLink{splitNames(view.masterFields), splitNames(view.detailFields)};
        table.setMasterSource(nullptr);
        try {
            m_rows = std::make_unique<vem::db::RowsInView>(table.copyRowsInView());
        } catch (...) {
            // The link is in force again whatever the read met; the first error is the one told.
            try {
                table.setView(view);
            } catch (...) {
            }
            throw;
        }
        table.setView(view);
        m_tableChanged = true;
    } else {
        m_rows = std::make_unique<vem::db::RowsInView>(table.copyRowsInView());
    }
    auto changed = [this] { m_tableChanged = true; };
    m_watch[0] = QObject::connect(&table, &vem::db::Table::afterRefresh, changed);
    m_watch[1] = QObject::connect(&table, &vem::db::Table::viewChanged, changed);
    m_watch[2] = QObject::connect(&table, &vem::db::Table::afterPost, changed);
    m_watch[3] = QObject::connect(&table, &vem::db::Table::afterDelete, changed);
}

TableSnapshot::~TableSnapshot()
{
    for (const auto& c : m_watch)
        QObject::disconnect(c);
}

qsizetype TableSnapshot::rowCount() const
{
    return qsizetype(m_rows->rows.size());
}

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

void TableSnapshot::next()
{
    if (!eof())
        ++m_pos;
}

void TableSnapshot::seek(qsizetype position)
{
    m_pos = std::clamp<qsizetype>(position, 0, rowCount());
}

QString TableSnapshot::textAt(const Column& c, qsizetype row) const
{
    if (c.column.type == ColumnType::Blob)
        return {};
    return vem::db::Table::textOf(c.column, m_rows->store.value(m_rows->rows[size_t(row)], c.index));
}

QString TableSnapshot::value(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof())
        return {};
    return textAt(m_columns[size_t(c)], m_pos);
}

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

QByteArray TableSnapshot::blob(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof() || !m_table || m_columns[size_t(c)].column.type != ColumnType::Blob)
        return {};
    vem::db::Table& table = *m_table;
    // Moving the cursor would end an edit in progress.
    if (table.state() != vem::db::TableState::Browse)
        return {};
    const int recNo = findRowAgain(m_pos);
    if (recNo <= 0)
        return {};
    const int saved = table.recNo();
    table.moveTo(recNo);
    const QByteArray bytes = table.blob(m_columns[size_t(c)].column.name);
    if (saved > 0 && saved != recNo)
        table.moveTo(saved);
    return bytes;
}

DataBinding snapshotOf(vem::db::Table& table)
{
    return DataBinding([guarded = QPointer<vem::db::Table>(&table)](const QStringList& fields, LinkedRows rows) -> std::unique_ptr<DataSource> {
        return std::make_unique<TableSnapshot>(tableStillThere(guarded), fields, rows);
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
        if (t.recNo() > 0) {
            QStringList values;
            for (const int c : asked)
                values << (t.columns()[c].type == ColumnType::Blob ? QString() : t.columnText(c));
            copy->add(values);
            for (const int c : asked)
                if (t.columns()[c].type == ColumnType::Blob)
                    copy->setBlob(0, t.columns()[c].name, t.blob(t.columns()[c].name));
        }
        return std::make_unique<MemoryRowsCursor>(std::move(copy));
    });
}

} // namespace vem::report
