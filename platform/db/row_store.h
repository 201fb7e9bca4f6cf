// Rows of a table object held in memory, column by column: four bytes for a FLOAT, one for a
// flag, and the texts of the whole table in one buffer, so that 100,000 movement rows cost a
// few megabytes and no allocation per value.
#pragma once

#include "platform/db/column.h"

#include <QVariant>
#include <vector>

namespace vem::db {

class RowStore {
public:
    void reset(const QList<Column>& columns);
    void reserve(qsizetype rows);
    const QList<Column>& columns() const { return m_columns; }
    int rowCount() const { return m_rows; }

    //! Adds a row whose every value is NULL and returns its number.
    int appendRow();

    bool isNull(int row, int column) const { return m_data[size_t(column)].nulls[size_t(row)]; }
    //! Float and Int columns; a Float value as the shortest decimal of the stored float.
    double number(int row, int column) const;
    //! The stored single-precision value of a Float column.
    float floatValue(int row, int column) const { return m_data[size_t(column)].floats[size_t(row)]; }
    QStringView textView(int row, int column) const;
    //! An empty text that is not NULL reads as an empty, non-null QString (the driver would
    //! send a null one as NULL).
    QString text(int row, int column) const
    {
        if (isNull(row, column))
            return {};
        const QStringView v = textView(row, column);
        return v.isEmpty() ? QStringLiteral("") : v.toString();
    }
    bool boolean(int row, int column) const { return m_data[size_t(column)].ints[size_t(row)] != 0; }

    //! The value as a QVariant: double, qlonglong, bool or QString; an invalid QVariant for
    //! NULL and for Blob columns, which are not held here.
    QVariant value(int row, int column) const;
    //! Whether value(row, column) == `value`, without copying a stored text.
    bool holds(int row, int column, const QVariant& value) const;
    //! Whether rows `a` and `b` hold the same value of `column` (NULL the same as NULL only).
    bool sameValue(int a, int b, int column) const;
    //! Stores a value as the server would hold it: a FLOAT as a four-byte float, a CHAR without
    //! trailing blanks. A null or invalid QVariant stores NULL.
    void setValue(int row, int column, const QVariant& value);
    //! The typed setters that setValue uses, for the bulk read (no QVariant per value): a
    //! Float column's value, an Int or Boolean column's, a Char or Text column's (a CHAR
    //! without its trailing blanks). Each stores a value that is not NULL.
    void setFloat(int row, int column, float value);
    void setInteger(int row, int column, qint64 value);
    void setText(int row, int column, QStringView value);

    //! Bytes held, for the memory figures.
    qsizetype bytes() const;

private:
    struct ColumnData {
        std::vector<bool> nulls;
        std::vector<float> floats;
        std::vector<qint64> ints; // Int values and flags
        std::vector<quint32> textStart;
        std::vector<quint32> textLength;
    };
    QList<Column> m_columns;
    std::vector<ColumnData> m_data;
    std::vector<char16_t> m_texts;
    int m_rows = 0;
};

//! One row of a RowStore seen through RowValues (for the filter language).
class StoredRow : public RowValues {
public:
    StoredRow(const RowStore& store, int row) : m_store(store), m_row(row) {}
    bool isNull(int column) const override { return m_store.isNull(m_row, column); }
    double number(int column) const override { return m_store.number(m_row, column); }
    QString text(int column) const override { return m_store.text(m_row, column); }
    bool boolean(int column) const override { return m_store.boolean(m_row, column); }

private:
    const RowStore& m_store;
    int m_row;
};

} // namespace vem::db
