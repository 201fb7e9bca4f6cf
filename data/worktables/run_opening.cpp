// The opening of a work-table dialog.
#include "data/worktables/run_opening.h"

#include "data/worktables/unfinished_runs.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"

#include <QElapsedTimer>

#include <cmath>

namespace vem::data {

namespace {

// Less than this left is no time to ask the table in.
constexpr qint64 leastAskMs = 50;

//! Whether the server opens `table` for a read within `ms`: it waits on nothing but a lock
//! another session holds on the whole table (a row lock stops no plain read). A statement cut
//! short by the time, or refused by a lock, gives false; any other failure is thrown.
bool tableAnswers(vem::db::Table& table, qint64 ms)
{
    const double seconds = double(ms) / 1000.0;
    try {
        table.connection().exec(QStringLiteral("SET STATEMENT max_statement_time = %1, lock_wait_timeout = %2 FOR "
                                               "SELECT 1 FROM `%3` LIMIT 0")
                                    .arg(seconds, 0, 'f', 3)
                                    .arg(qint64(std::ceil(seconds)))
                                    .arg(table.tableName()),
                                {}, QStringLiteral("work-table opening"));
        return true;
    } catch (const vem::db::DbError& e) {
        if (e.number() == vem::db::errors::lockWaitTimeout || e.number() == vem::db::errors::statementTimeout)
            return false;
        throw;
    }
}

} // namespace

bool beginRunAtOpening(WorkTableRun& run)
{
    QElapsedTimer clock;
    clock.start();
    run.cleanUpUnfinished();
    const qint64 left = UnfinishedRuns::waitBudgetMs - clock.elapsed();
    if (left < leastAskMs || !tableAnswers(run.table(), left))
        return false;
    run.begin();
    return true;
}

} // namespace vem::data
