// Rows held in memory as a report data source: for tests, and for data that a dialog computes
// before it prints.
#pragma once

#include "platform/report/data_source.h"

#include <QHash>
#include <QList>
#include <memory>

namespace vem::report {

class MemoryRows {
public:
    explicit MemoryRows(QStringList fields = {});

    const QStringList& fields() const { return m_fields; }
    //! Adds a row; values in the order of the fields, missing ones empty.
    MemoryRows& add(const QStringList& values);
    //! The picture bytes of a field in a row (0-based).
    void setBlob(qsizetype row, const QString& field, const QByteArray& bytes);
    qsizetype rowCount() const { return m_rows.size(); }
    int fieldIndex(QStringView field) const;
    const QString& valueAt(qsizetype row, int field) const { return m_rows[row][field]; }
    QByteArray blobAt(qsizetype row, int field) const;

private:
    QStringList m_fields;
    QList<QStringList> m_rows;
    QHash<quint64, QByteArray> m_blobs;
};

//! A cursor over shared rows.
class MemoryRowsCursor : public DataSource {
public:
    explicit MemoryRowsCursor(std::shared_ptr<const MemoryRows> rows);
    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= m_rows->rowCount(); }
    QString value(QStringView field) const override;
    QByteArray blob(QStringView field) const override;
    bool hasField(QStringView field) const override { return m_rows->fieldIndex(field) >= 0; }
    qsizetype position() const override { return m_pos; }
    void seek(qsizetype position) override;

private:
    std::shared_ptr<const MemoryRows> m_rows;
    qsizetype m_pos = 0;
};

//! Binds a band to a copy of the rows as they are now.
DataBinding rowsOf(const MemoryRows& rows);

} // namespace vem::report
