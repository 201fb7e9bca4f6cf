// What the tests of the program's holds on the server read there: a seeded warehouse and its
// products, a work-table run's rows and lock, the lock-row holder's session.
#pragma once

#include "data/locks/config_locks.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "tests/booking/booking_fixture.h"
#include "tests/db/db_fixture.h"
#include "tests/support/busy_cores.h"

#include <QRegularExpression>
#include <QTest>

namespace vem::test {

//! Warehouse B and `products` products named "Termék 0001" on.
inline void seedProducts(TestDatabase& db, int products)
{
    seedWarehouse(db, u'B', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) SELECT CONCAT('Termék ', LPAD(seq, 4, '0')), 0 FROM seq_1_to_%1")
                  .arg(products));
}

//! The first column of a statement's first row as a number.
inline int count(TestDatabase& db, const QString& sql)
{
    return serverColumn(db, sql).value(0).toInt();
}

inline int runRows(TestDatabase& db, const vem::data::WorkTableRun& run)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(run.table().tableName(), run.keyColumn()).arg(*run.key()));
}

//! Whether some session holds the run's lock on the server.
inline bool runLockHeld(TestDatabase& db, const vem::data::WorkTableRun& run)
{
    const QString name = vem::db::NamedLock::scopedName(db.name(), vem::data::WorkTableRun::lockName(run.table().tableName(), *run.key()));
    return serverColumn(db, QStringLiteral("SELECT IS_USED_LOCK('%1') IS NOT NULL").arg(name)) == QStringList{QStringLiteral("1")};
}

//! Whether the lock-row holder's session is alive on the server.
inline bool holderAlive(TestDatabase& db, vem::data::ConfigLocks& locks)
{
    return locks.holderConnectionId() > 0
        && count(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(locks.holderConnectionId())) == 1;
}

//! A cut lets the statements kept on the connections it ended go without a word: the client
//! library's complaints about them would bury every real warning of a workstation's log.
inline void failOnDriverComplaints()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QMYSQLResult::cleanup")));
}

} // namespace vem::test
