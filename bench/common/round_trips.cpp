// The server's count of the commands it answered.
#include "bench/common/round_trips.h"

#include "bench/common/server_options.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vem::bench {

qint64 RoundTrips::now()
{
    // Questions counts statements and executions but not prepares nor resets; a read of the
    // counters is one plain statement, counted by the read that follows it.
    QSqlQuery q(m_probe);
    if (!q.exec(QStringLiteral("SELECT SUM(VARIABLE_VALUE) FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN"
                               " ('QUESTIONS', 'COM_STMT_PREPARE', 'COM_STMT_RESET')"))
        || !q.next())
        throw BenchError(QStringLiteral("server counters: %1").arg(q.lastError().text()));
    ++m_reads;
    m_last = q.value(0).toLongLong() - m_reads;
    return m_last;
}

qint64 RoundTrips::since()
{
    const qint64 before = m_last;
    const qint64 after = now();
    return before < 0 ? 0 : after - before;
}

} // namespace vem::bench
