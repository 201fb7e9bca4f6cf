// Issues per job number: one warehouse's issue rows of a period counted and totalled per job
// number and product, into a work-table run of Kiv_ossz by one statement on the server.
#pragma once

#include <QString>

namespace vem::db {
class Table;
}

namespace vem::data {
class WorkTableRun;
}

namespace vem::reports {

//! Inserts into `run` (a begun run of Kiv_ossz) one row for each pair of job number and product
//! name among the rows of `movements` (a movement table object: its table and columns) that
//! are counted: KIVET above 0, KIVBIZ and EC not empty, DAT from `first` to `last` (ends
//! included, compared as the filter language compares texts), neither reversed (STORNO) nor a
//! reversal (STORNOT). The pair is EC and MEGN each trimmed of blanks and control characters,
//! compared in binary. Each row holds:
//! - ECMEGN: the two trimmed texts joined;
//! - EC, MEGN: as the pair's row with the lowest item number holds them;
//! - KIVSZAM: the rows counted; KIVOSSZ: their KIVET as the table objects read them, summed in
//!   double in item order and stored once;
//! - ME: that of a product stored under the MEGN, whatever filter a table object has; NULL when
//!   none is.
//! Gives the rows inserted and marks the table object's rows stale. One statement under the
//! connection's READ COMMITTED: it reads the last committed rows, waits for no lock and holds
//! none on them. Throws DbError (no row written), UsageError without a run.
int CollectIssuesPerJob(vem::data::WorkTableRun& run, const vem::db::Table& movements, const QString& first, const QString& last);

//! Whether the table of `movements` holds any row on the server, whatever the table object's
//! filter. Throws DbError.
bool HasMovementRows(const vem::db::Table& movements);

} // namespace vem::reports
