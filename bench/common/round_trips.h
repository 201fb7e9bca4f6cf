// The server's count of the commands it answered, for the round trips a benchmark side costs.
#pragma once

#include <QSqlDatabase>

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

} // namespace vem::bench
