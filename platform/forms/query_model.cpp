// A grid model over a plain query's result.
#include "platform/forms/query_model.h"

#include "platform/db/connection.h"
#include "platform/text/number_text.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vem::forms {

namespace {
// Integer types of length 1 count as flags: a TINYINT(1) gives Boolean, and a wider integer gives
// Int. Every type not listed, dates included, reads as Text.
vem::db::ColumnType typeOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // BOOLEAN columns are TINYINT(1): one digit wide.
        return field.length() == 1 ? vem::db::ColumnType::Boolean : vem::db::ColumnType::Int;
    case QMetaType::Double:
    case QMetaType::Float: return vem::db::ColumnType::Float;
    case QMetaType::QByteArray: return vem::db::ColumnType::Blob;
    default: return vem::db::ColumnType::Text;
    }
}

// One stored row, as the filter reads it.
class StoredRow : public vem::db::RowValues {
public:
    // Holds a reference to the row, so a StoredRow is good only while that row is alive.
    // applyFilter() builds one per row and uses it within the same call.
    explicit StoredRow(const QVariantList& values) : m_values(values) {}
    // An invalid variant (how open() stores SQL NULL) and a null variant both count as NULL.
    bool isNull(int column) const override { return !m_values[column].isValid() || m_values[column].isNull(); }
    double number(int column) const override { return m_values[column].toDouble(); }
    QString text(int column) const override { return m_values[column].toString(); }
    bool boolean(int column) const override { return m_values[column].toLongLong() != 0; }

private:
    const QVariantList& m_values;
};
} // namespace

// Closes first, so a statement that throws in exec() leaves the model closed and outside any
// reset. A filter that fails to parse still ends the reset with every row shown, and its error is
// thrown only after endResetModel().
void QueryModel::open(vem::db::Connection& connection, const QString& sql, const QVariantList& binds)
{
    close();
    QSqlQuery q = connection.exec(sql, binds, QStringLiteral("open"));
    beginResetModel();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << vem::db::Column{record.fieldName(i), typeOf(record.field(i)), 0};
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < record.count(); ++i)
            values << (q.isNull(i) ? QVariant() : q.value(i));
        m_rows.push_back(std::move(values));
    }
    m_open = true;
    std::exception_ptr filterError;
    try {
        m_filter = vem::db::Filter::parse(m_filterText, m_columns);
    } catch (...) {
        m_filter = vem::db::Filter();
        filterError = std::current_exception();
    }
    applyFilter();
    columnsChanged();
    endResetModel();
    if (filterError)
        std::rethrow_exception(filterError);
}

void QueryModel::close()
{
    beginResetModel();
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_visible.clear();
    m_filter = vem::db::Filter();
    columnsChanged();
    endResetModel();
}

void QueryModel::setFilter(const QString& text)
{
    if (!m_open) {
        m_filterText = text;
        return;
    }
    // Parsed before beginResetModel(), so a FilterError leaves the text, the filter and the model
    // as they were.
    vem::db::Filter parsed = vem::db::Filter::parse(text, m_columns);
    beginResetModel();
    m_filterText = text;
    m_filter = parsed;
    applyFilter();
    endResetModel();
}

void QueryModel::applyFilter()
{
    m_visible.clear();
    // m_visible keeps stored row indices in server order. If rows 1 and 3 of five pass, it holds
    // [1, 3], and grid row 1 shows stored row 3.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_filter.isEmpty() || m_filter.matches(StoredRow(m_rows[size_t(i)])))
            m_visible.push_back(i);
}

void QueryModel::columnsChanged()
{
    // Maps each grid column's field to its result column, or -1 when the result has no such field.
    // open() and close() both run this, because the result's columns change.
    m_gridColumns.clear();
    for (const GridColumn& c : columns()) {
        const auto found = vem::db::findColumn(m_columns, c.field);
        m_gridColumns.push_back(found ? *found : -1);
    }
}

QVariant QueryModel::value(int row, QStringView field) const
{
    const auto c = vem::db::findColumn(m_columns, field);
    if (!c || row < 0 || row >= int(m_visible.size()))
        return {};
    // The row is a visible row, mapped through m_visible to its stored row.
    return m_rows[size_t(m_visible[size_t(row)])][*c];
}

QString QueryModel::text(int row, QStringView field) const
{
    const auto c = vem::db::findColumn(m_columns, field);
    if (!c || row < 0 || row >= int(m_visible.size()))
        return {};
    return textOf(m_visible[size_t(row)], *c);
}

QString QueryModel::textOf(int storedRow, int column) const
{
    const QVariant& v = m_rows[size_t(storedRow)][column];
    if (!v.isValid() || v.isNull())
        return {};
    // A Boolean holding 2 reads as "True", and a Float goes through the shared number format.
    switch (m_columns[column].type) {
    case vem::db::ColumnType::Int: return QString::number(v.toLongLong());
    case vem::db::ColumnType::Float: return vem::text::formatNumber(v.toDouble());
    case vem::db::ColumnType::Boolean: return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QString QueryModel::cellText(int row, int column) const
{
    // A grid column with no result column shows empty text.
    const int c = m_gridColumns[size_t(column)];
    return c < 0 || row >= int(m_visible.size()) ? QString() : textOf(m_visible[size_t(row)], c);
}

} // namespace vem::forms
