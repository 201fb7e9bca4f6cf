// A table object's rows in view as a report data source.
#include "platform/report/table_snapshot.h"

#include "platform/db/table.h"
#include "platform/report/layout.h"
#include "platform/text/number_text.h"

#include <algorithm>

namespace vem::report {

using vem::db::ColumnType;

namespace {

//! Rows copied at a time, ahead of the row asked for.
constexpr qsizetype copyChunk = 256;

QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

} // namespace

TableSnapshot::TableSnapshot(vem::db::Table& table, const QStringList& fields, LinkedRows rows) : m_table(&table)
{
    const QList<vem::db::Column>& columns = table.columns();
    auto addColumn = [&](int c) {
        for (const Column& existing : m_columns)
            if (existing.tableColumn == c)
                return;
        Column col;
        col.name = columns[c].name;
        col.tableColumn = c;
        col.type = int(columns[c].type);
        col.picture = columns[c].type == ColumnType::Blob;
        m_columns.push_back(std::move(col));
    };
    if (fields.isEmpty()) {
        for (int c = 0; c < columns.size(); ++c)
            addColumn(c);
    } else {
        for (const QString& f : fields)
            if (const auto c = table.columnIndex(f))
                addColumn(*c);
    }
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
        // Every master's rows, copied whole while the link is lifted, then the link put back.
        m_link = MasterLink{splitNames(view.masterFields), splitNames(view.detailFields)};
        table.setMasterSource(nullptr);
        try {
            table.readRows();
            m_rowCount = table.recordCount();
            copyRows(m_rowCount);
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
        table.readRows();
        m_rowCount = table.recordCount();
        // One master's rows, which the next move of the master replaces: copied now.
        if (linked)
            copyRows(m_rowCount);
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

int TableSnapshot::columnOf(QStringView field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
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
    m_pos = std::clamp<qsizetype>(position, 0, m_rowCount);
}

void TableSnapshot::copyRows(qsizetype upTo) const
{
    upTo = std::min(upTo, m_rowCount);
    if (upTo <= m_copied || !m_table)
        return;
    const vem::db::Table& table = *m_table;
    for (Column& c : m_columns) {
        if (c.picture)
            continue;
        c.nulls.reserve(size_t(upTo));
        if (ColumnType(c.type) == ColumnType::Char || ColumnType(c.type) == ColumnType::Text) {
            c.textStart.reserve(size_t(upTo));
            c.textLength.reserve(size_t(upTo));
        } else {
            c.numbers.reserve(size_t(upTo));
        }
        for (qsizetype row = m_copied; row < upTo; ++row) {
            const QVariant v = table.valueAt(int(row + 1), c.tableColumn);
            const bool null = !v.isValid() || v.isNull();
            c.nulls.push_back(null);
            switch (ColumnType(c.type)) {
            case ColumnType::Char:
            case ColumnType::Text: {
                const QString s = null ? QString() : v.toString();
                c.textStart.push_back(quint32(m_texts.size()));
                c.textLength.push_back(quint32(s.size()));
                m_texts += s;
                break;
            }
            case ColumnType::Boolean: c.numbers.push_back(null ? 0.0 : (v.toBool() ? 1.0 : 0.0)); break;
            default: c.numbers.push_back(null ? 0.0 : v.toDouble()); break;
            }
        }
    }
    m_copied = upTo;
}

void TableSnapshot::freeze()
{
    copyRows(m_rowCount);
}

QString TableSnapshot::textAt(const Column& c, qsizetype row) const
{
    if (c.picture || c.nulls[size_t(row)])
        return {};
    switch (ColumnType(c.type)) {
    case ColumnType::Char:
    case ColumnType::Text: return QString(m_texts.constData() + c.textStart[size_t(row)], c.textLength[size_t(row)]);
    case ColumnType::Float: return vem::text::formatNumber(c.numbers[size_t(row)]);
    case ColumnType::Int: return QString::number(qint64(c.numbers[size_t(row)]));
    case ColumnType::Boolean: return c.numbers[size_t(row)] != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Blob: return {};
    }
    return {};
}

QString TableSnapshot::value(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof())
        return {};
    if (m_pos >= m_copied)
        copyRows(m_pos + copyChunk);
    if (m_pos >= m_copied)
        return {};
    return textAt(m_columns[size_t(c)], m_pos);
}

int TableSnapshot::findRowAgain(qsizetype row) const
{
    if (!m_tableChanged)
        return int(row + 1);
    if (m_keyColumns.empty())
        return 0;
    copyRows(row + 1);
    const vem::db::Table& table = *m_table;
    const int count = table.recordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        bool same = true;
        for (size_t k = 0; k < m_keyColumns.size() && same; ++k) {
            const Column& c = m_columns[size_t(m_keyColumns[k])];
            same = table.stringAt(recNo, c.tableColumn) == textAt(c, row);
        }
        if (same)
            return recNo;
    }
    return 0;
}

QByteArray TableSnapshot::blob(QStringView field) const
{
    const int c = columnOf(field);
    if (c < 0 || eof() || !m_table || !m_columns[size_t(c)].picture)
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
    const QByteArray bytes = table.blob(m_columns[size_t(c)].name);
    if (saved > 0 && saved != recNo)
        table.moveTo(saved);
    return bytes;
}

DataBinding snapshotOf(vem::db::Table& table)
{
    QPointer<vem::db::Table> guarded(&table);
    return DataBinding([guarded](const QStringList& fields, LinkedRows rows) -> std::unique_ptr<DataSource> {
        if (!guarded)
            throw LayoutError(QStringLiteral("the table object bound to the report no longer exists"));
        return std::make_unique<TableSnapshot>(*guarded, fields, rows);
    });
}

} // namespace vem::report
