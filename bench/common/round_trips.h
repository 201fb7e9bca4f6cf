// The server's count of the commands it answered, for the round trips a benchmark side costs.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vem::bench {

//! Commands the server has answered since it started, from every connection: statements
//! (plain and prepared executions, BEGIN and COMMIT included), prepares, and the statement resets
//! that Qt's driver sends before each prepared execution (each a round trip of its own). Read on
//! `probe`, a connection of the benchmark's own; the read itself is not counted. Meaningful
//! while the server serves nobody else. Throws BenchError.
class RoundTrips {
public:
    explicit RoundTrips(QSqlDatabase probe) : m_probe(probe) {}
    //! The count now.
    qint64 now();
    //! The commands answered since the last now() or since() (the reads between not counted).
    qint64 since();

private:
    QSqlDatabase m_probe;
    qint64 m_last = -1;
    qint64 m_reads = 0; // this object's own reads, each one command
};

//! The processor time this thread has used, in nanoseconds.
qint64 threadCpuNs();

//! " app_round_trips=… sql_round_trips=… app_cpu_per_trip_us=… sql_cpu_per_trip_us=…
//! cpu_per_trip_ratio=…" for `items` items (bookings, codes, reversals) of each side: the round
//! trips an item took, and the processor time of this program per round trip.
QString tripFigures(int items, qint64 appTrips, qint64 appCpuNs, qint64 sqlTrips, qint64 sqlCpuNs);

} // namespace vem::bench
