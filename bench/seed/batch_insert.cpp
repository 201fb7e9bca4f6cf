// Multi-row INSERT statements with bound values.
#include "bench/seed/batch_insert.h"

#include "bench/common/server_options.h"

#include <QSqlError>

namespace vem::bench {

// Both counts are clamped to at least 1, so a zero or negative `rowsPerStatement` still gives
// one-row statements; `m_full` is tied to the same connection as every later statement.
BatchInsert::BatchInsert(QSqlDatabase db, const QString& table, const QStringList& columns, int rowsPerStatement,
                         int statementsPerCommit)
    : m_db(db), m_table(table), m_columns(columns), m_rowsPerStatement(std::max(1, rowsPerStatement)),
      m_statementsPerCommit(std::max(1, statementsPerCommit)), m_full(db)
{
    // Room for exactly one full batch of values, for example 500 rows of 12 columns gives 6000
    // slots, since `flush` empties the list each time it fills.
    m_pending.reserve(qsizetype(m_rowsPerStatement) * columns.size());
}

BatchInsert::~BatchInsert()
{
    // Rows added after the last commit, when `finish` was not reached (for instance after a
    // throw), are discarded with the open transaction.
    if (m_inTransaction)
        m_db.rollback();
}

QString BatchInsert::statement(int rows) const
{
    QStringList names;
    for (const QString& c : m_columns)
        names << u'`' + c + u'`';
    // With columns a, b, c each row is "(?,?,?)", so statement(2) gives INSERT INTO `t` (`a`, `b`,
    // `c`) VALUES (?,?,?),(?,?,?).
    const QString one = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO `%1` (%2) VALUES ").arg(m_table, names.join(QStringLiteral(", ")))
           + QStringList(rows, one).join(u',');
}

void BatchInsert::add(const QVariantList& values)
{
    if (values.size() != m_columns.size())
        throw BenchError(QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(values.size()).arg(m_columns.size()));
    for (const QVariant& v : values) {
        // Texts left empty are written as empty texts, as the application writes them; only a
        // value without content (a picture left out) is written as NULL.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            m_pending << QVariant(QStringLiteral(""));
        else
            m_pending << v;
    }
    // A batch is written only when it is full; a shorter remainder waits for `finish`.
    if (++m_pendingRows == m_rowsPerStatement)
        flush();
}

void BatchInsert::begin()
{
    if (!m_inTransaction) {
        if (!m_db.transaction())
            throw BenchError(QStringLiteral("%1: cannot start a transaction: %2").arg(m_table, m_db.lastError().text()));
        m_inTransaction = true;
        m_statementsInTransaction = 0;
    }
}

void BatchInsert::commit()
{
    if (m_inTransaction) {
        // The flag is cleared before committing, so after a failed commit the destructor does not
        // also roll back.
        m_inTransaction = false;
        if (!m_db.commit())
            throw BenchError(QStringLiteral("%1: commit failed: %2").arg(m_table, m_db.lastError().text()));
    }
}

void BatchInsert::flush()
{
    if (m_pendingRows == 0)
        return;
    begin();
    QSqlQuery partial(m_db);
    // Full batches reuse `m_full`, prepared once on first use; a shorter remainder gets its own
    // statement prepared for its exact row count.
    QSqlQuery* q = &m_full;
    if (m_pendingRows == m_rowsPerStatement) {
        if (!m_fullPrepared && !m_full.prepare(statement(m_rowsPerStatement)))
            throw BenchError(QStringLiteral("%1: prepare failed: %2").arg(m_table, m_full.lastError().text()));
        m_fullPrepared = true;
    } else {
        q = &partial;
        if (!partial.prepare(statement(m_pendingRows)))
            throw BenchError(QStringLiteral("%1: prepare failed: %2").arg(m_table, partial.lastError().text()));
    }
    // Values are stored row after row, which matches the placeholder order, so flat position i
    // binds placeholder i.
    for (qsizetype i = 0; i < m_pending.size(); ++i)
        q->bindValue(int(i), m_pending[i]);
    if (!q->exec())
        throw BenchError(QStringLiteral("%1: insert failed: %2").arg(m_table, q->lastError().text()));
    m_written += m_pendingRows;
    m_pending.clear();
    m_pendingRows = 0;
    // Once `m_statementsPerCommit` statements have run the transaction is committed, and the next
    // `flush` opens a new one through `begin`.
    if (++m_statementsInTransaction >= m_statementsPerCommit)
        commit();
}

void BatchInsert::finish()
{
    flush();
    commit();
}

} // namespace vem::bench
