// The server's count of the commands it answered.
#include "bench/common/round_trips.h"

#include "bench/common/server_options.h"

#include <QSqlError>
#include <QSqlQuery>
#include <ctime>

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

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QString tripFigures(int items, qint64 appTrips, qint64 appCpuNs, qint64 sqlTrips, qint64 sqlCpuNs)
{
    const double appPerTrip = appTrips > 0 ? appCpuNs / 1e3 / double(appTrips) : 0;
    const double sqlPerTrip = sqlTrips > 0 ? sqlCpuNs / 1e3 / double(sqlTrips) : 0;
    return QStringLiteral(" app_round_trips=%1 sql_round_trips=%2 app_cpu_per_trip_us=%3 sql_cpu_per_trip_us=%4"
                          " cpu_per_trip_ratio=%5")
        .arg(items > 0 ? double(appTrips) / items : 0, 0, 'f', 1)
        .arg(items > 0 ? double(sqlTrips) / items : 0, 0, 'f', 1)
        .arg(appPerTrip, 0, 'f', 1)
        .arg(sqlPerTrip, 0, 'f', 1)
        .arg(sqlPerTrip > 0 ? appPerTrip / sqlPerTrip : 0, 0, 'f', 2);
}

} // namespace vem::bench
