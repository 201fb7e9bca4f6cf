// Writing many rows quickly: multi-row INSERT statements with bound values, prepared once for a
// full batch, committed every few statements.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace vem::bench {

class BatchInsert {
public:
    //! `rowsPerStatement` rows go into one INSERT; `statementsPerCommit` statements into one
    //! transaction.
    BatchInsert(QSqlDatabase db, const QString& table, const QStringList& columns, int rowsPerStatement,
                int statementsPerCommit = 10);
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    //! Adds one row, its values in the order of the columns; a null QString is written as an
    //! empty text, an invalid or typed-null QVariant of another type as NULL. Throws BenchError on
    //! a failure.
    void add(const QVariantList& values);
    //! Writes the rows still waiting and commits.
    void finish();
    qint64 rowsWritten() const { return m_written; }

private:
    QString statement(int rows) const;
    void flush();
    void begin();
    void commit();

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    int m_statementsPerCommit;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QVariantList m_pending;
    int m_pendingRows = 0;
    int m_statementsInTransaction = 0;
    bool m_inTransaction = false;
    qint64 m_written = 0;
};

} // namespace vem::bench
