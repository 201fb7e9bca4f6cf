// Rows held in memory as a report data source.
#include "platform/report/memory_rows.h"

#include <algorithm>

namespace vem::report {

MemoryRows::MemoryRows(QStringList fields) : m_fields(std::move(fields)) {}

MemoryRows& MemoryRows::add(const QStringList& values)
{
    // Values beyond the field count are dropped and missing ones are filled with empty text: with
    // fields A, B and C, add({"1"}) stores {"1","",""}.
    QStringList row = values.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row << QString();
    m_rows << row;
    return *this;
}

void MemoryRows::setBlob(qsizetype row, const QString& field, const QByteArray& bytes)
{
    // An unknown field is ignored without notice, and the row is not checked against rowCount().
    const int f = fieldIndex(field);
    // The key puts the row above the low 16 bits and the field index in them: row 2, field 1 gives
    // 0x20001.
    if (f >= 0)
        m_blobs.insert(quint64(row) << 16 | quint64(f), bytes);
}

int MemoryRows::fieldIndex(QStringView field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray MemoryRows::blobAt(qsizetype row, int field) const
{
    // A row and field with no bytes set give an empty QByteArray.
    return m_blobs.value(quint64(row) << 16 | quint64(field));
}

MemoryRowsCursor::MemoryRowsCursor(std::shared_ptr<const MemoryRows> rows) : m_rows(std::move(rows)) {}

void MemoryRowsCursor::next()
{
    if (!eof())
        ++m_pos;
}

QString MemoryRowsCursor::value(QStringView field) const
{
    const int f = m_rows->fieldIndex(field);
    // eof is tested first because valueAt() indexes the rows without checking bounds.
    return eof() || f < 0 ? QString() : m_rows->valueAt(m_pos, f);
}

QByteArray MemoryRowsCursor::blob(QStringView field) const
{
    const int f = m_rows->fieldIndex(field);
    return eof() || f < 0 ? QByteArray() : m_rows->blobAt(m_pos, f);
}

void MemoryRowsCursor::seek(qsizetype position)
{
    // The position is kept within [0, rowCount]; rowCount itself means eof.
    m_pos = std::clamp<qsizetype>(position, 0, m_rows->rowCount());
}

DataBinding rowsOf(const MemoryRows& rows)
{
    // The rows are copied once. Every cursor the binding makes shares that copy, so later changes
    // to `rows` are not seen. The lambda ignores the fields and linked-rows arguments.
    auto shared = std::make_shared<const MemoryRows>(rows);
    return DataBinding([shared](const QStringList&, LinkedRows) { return std::make_unique<MemoryRowsCursor>(shared); });
}

} // namespace vem::report
