// Column-wise row storage of a table object.
#include "platform/db/row_store.h"

#include "platform/text/number_text.h"

#include <algorithm>

namespace vem::db {

// Keeps a table's rows column by column: each column has one null flag per row and one typed
// vector indexed by row. Float columns use floats, Int and Boolean columns use 64-bit ints, and
// Char and Text columns use start/length pairs into one char16_t buffer shared by the whole table;
// Blob columns keep only the flag. reset() fixes the columns and comes first, appendRow() adds one
// NULL slot to every column, and the setters then fill that row in place. Reads return numbers,
// views into the buffer or QVariants, and comparisons read stored text without copying it.
void RowStore::reset(const QList<Column>& columns)
{
    m_columns = columns;
    // Every column restarts with empty vectors, so nothing from an earlier column layout remains;
    // shrink_to_fit then frees the old text buffer, which bytes() counts by capacity.
    m_data.assign(size_t(columns.size()), ColumnData{});
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_rows = 0;
}

void RowStore::reserve(qsizetype rows)
{
    // Only the vector that the column's type uses is reserved; a Blob column grows just its flags.
    for (int c = 0; c < m_columns.size(); ++c) {
        ColumnData& d = m_data[size_t(c)];
        d.nulls.reserve(size_t(rows));
        switch (m_columns[c].type) {
        case ColumnType::Float: d.floats.reserve(size_t(rows)); break;
        case ColumnType::Int:
        case ColumnType::Boolean: d.ints.reserve(size_t(rows)); break;
        case ColumnType::Char:
        case ColumnType::Text:
            d.textStart.reserve(size_t(rows));
            d.textLength.reserve(size_t(rows));
            break;
        case ColumnType::Blob: break;
        }
    }
}

int RowStore::appendRow()
{
    for (int c = 0; c < m_columns.size(); ++c) {
        ColumnData& d = m_data[size_t(c)];
        // Each typed vector grows along with nulls, so every row index is valid in both; the zero
        // is only a placeholder under the NULL flag.
        d.nulls.push_back(true);
        switch (m_columns[c].type) {
        case ColumnType::Float: d.floats.push_back(0.0f); break;
        case ColumnType::Int:
        case ColumnType::Boolean: d.ints.push_back(0); break;
        case ColumnType::Char:
        case ColumnType::Text:
            d.textStart.push_back(0);
            d.textLength.push_back(0);
            break;
        case ColumnType::Blob: break;
        }
    }
    // Returns the index before counting the row: the first row appended is 0.
    return m_rows++;
}

double RowStore::number(int row, int column) const
{
    const ColumnData& d = m_data[size_t(column)];
    switch (m_columns[column].type) {
    case ColumnType::Float: return vem::text::floatValue(d.floats[size_t(row)]);
    case ColumnType::Int:
    case ColumnType::Boolean: return double(d.ints[size_t(row)]);
    // Char, Text and Blob columns read as 0.0.
    default: return 0.0;
    }
}

QStringView RowStore::textView(int row, int column) const
{
    const ColumnData& d = m_data[size_t(column)];
    // Only Char and Text columns fill the start/length vectors, so any other column reads as an
    // empty view here.
    if (d.textLength.empty())
        return {};
    const quint32 length = d.textLength[size_t(row)];
    // Zero length, which includes NULL rows, returns before touching m_texts.
    if (length == 0)
        return {};
    return QStringView(m_texts.data() + d.textStart[size_t(row)], qsizetype(length));
}

QVariant RowStore::value(int row, int column) const
{
    if (isNull(row, column))
        return {};
    switch (m_columns[column].type) {
    case ColumnType::Float: return number(row, column);
    case ColumnType::Int: return qlonglong(m_data[size_t(column)].ints[size_t(row)]);
    case ColumnType::Boolean: return boolean(row, column);
    case ColumnType::Char:
    case ColumnType::Text: return text(row, column);
    case ColumnType::Blob: return {};
    }
    return {};
}

bool RowStore::holds(int row, int column, const QVariant& value) const
{
    // A QString is compared with the stored view in place; a NULL row never equals a string, not
    // even an empty one.
    if (m_columns[column].isText() && value.typeId() == QMetaType::QString)
        return !isNull(row, column) && textView(row, column) == *static_cast<const QString*>(value.constData());
    // Other cases compare QVariants: a NULL row gives an invalid QVariant.
    return this->value(row, column) == value;
}

bool RowStore::sameValue(int a, int b, int column) const
{
    if (isNull(a, column) || isNull(b, column))
        return isNull(a, column) == isNull(b, column);
    const ColumnData& d = m_data[size_t(column)];
    switch (m_columns[column].type) {
    case ColumnType::Float: return d.floats[size_t(a)] == d.floats[size_t(b)];
    case ColumnType::Int:
    case ColumnType::Boolean: return d.ints[size_t(a)] == d.ints[size_t(b)];
    case ColumnType::Char:
    case ColumnType::Text: return textView(a, column) == textView(b, column);
    case ColumnType::Blob: break;
    }
    // Blob values are not stored, so two non-NULL Blob values count as the same.
    return true;
}

void RowStore::setValue(int row, int column, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        ColumnData& d = m_data[size_t(column)];
        d.nulls[size_t(row)] = true;
        switch (m_columns[column].type) {
        case ColumnType::Float: d.floats[size_t(row)] = 0.0f; break;
        case ColumnType::Int:
        case ColumnType::Boolean: d.ints[size_t(row)] = 0; break;
        case ColumnType::Char:
        case ColumnType::Text:
            // The row's old room is given up: with length 0, the next non-empty text is appended
            // at the end of the buffer.
            d.textStart[size_t(row)] = quint32(m_texts.size());
            d.textLength[size_t(row)] = 0;
            break;
        case ColumnType::Blob: break;
        }
        return;
    }
    switch (m_columns[column].type) {
    case ColumnType::Float: setFloat(row, column, float(value.toDouble())); break;
    case ColumnType::Int: setInteger(row, column, value.toLongLong()); break;
    case ColumnType::Boolean: setInteger(row, column, value.toBool() ? 1 : 0); break;
    case ColumnType::Char:
    case ColumnType::Text:
        if (value.typeId() == QMetaType::QString)
            setText(row, column, *static_cast<const QString*>(value.constData()));
        else
            setText(row, column, value.toString());
        break;
    // A Blob column only records that the value is not NULL.
    case ColumnType::Blob: m_data[size_t(column)].nulls[size_t(row)] = false; break;
    }
}

void RowStore::setFloat(int row, int column, float value)
{
    ColumnData& d = m_data[size_t(column)];
    d.nulls[size_t(row)] = false;
    d.floats[size_t(row)] = value;
}

void RowStore::setInteger(int row, int column, qint64 value)
{
    ColumnData& d = m_data[size_t(column)];
    d.nulls[size_t(row)] = false;
    d.ints[size_t(row)] = value;
}

void RowStore::setText(int row, int column, QStringView value)
{
    ColumnData& d = m_data[size_t(column)];
    d.nulls[size_t(row)] = false;
    if (m_columns[column].type == ColumnType::Char) {
        qsizetype n = value.size();
        // CHAR text loses its trailing blanks: "AB  " is stored as "AB" (length 2), and an
        // all-blank value becomes an empty text that is not NULL.
        while (n > 0 && value[n - 1] == u' ')
            --n;
        value.truncate(n);
    }
    const quint32 length = quint32(value.size());
    // The room counted is the last stored length. With "ABCD" stored at 5 (length 4), writing "XY"
    // copies it to 5 and sets length 2. A later "XYZ" no longer fits and is appended.
    if (length <= d.textLength[size_t(row)]) {
        // Over its own text, where the new one fits: a row written again with the same texts
        // (a product at every booking) does not make the texts held grow, nor move them all
        // when they outgrow their room.
        std::copy(value.utf16(), value.utf16() + length, m_texts.begin() + d.textStart[size_t(row)]);
        d.textLength[size_t(row)] = length;
        return;
    }
    // A longer text goes to the end of the buffer; the row's old characters stay there unused.
    d.textStart[size_t(row)] = quint32(m_texts.size());
    d.textLength[size_t(row)] = length;
    m_texts.insert(m_texts.end(), value.utf16(), value.utf16() + value.size());
}

qsizetype RowStore::bytes() const
{
    // Capacities, not sizes, are counted; a vector<bool> packs its flags as bits, hence capacity /
    // 8.
    qsizetype total = qsizetype(m_texts.capacity() * sizeof(char16_t));
    for (const ColumnData& d : m_data)
        total += qsizetype(d.nulls.capacity() / 8 + d.floats.capacity() * sizeof(float) + d.ints.capacity() * sizeof(qint64)
                           + d.textStart.capacity() * sizeof(quint32) + d.textLength.capacity() * sizeof(quint32));
    return total;
}

} // namespace vem::db
