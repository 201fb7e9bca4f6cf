// Emptying a whole table under a table lock, and the keys that tell work-table runs apart.
#pragma once

#include <QString>
#include <functional>

namespace vem::db {

class Table;

//! LOCK TABLES ... WRITE, TRUNCATE TABLE, UNLOCK TABLES on a connection of its own (short lock
//! wait), always unlocking. The table object is closed before (its own edit is cancelled) and
//! opened again after, also when the emptying fails; row locks held by other table objects are
//! untouched. Throws DbError (another workstation holds the table).
void emptyTableUnderLock(Table& table);

//! The same steps around `statement` (a fixed text, "DELETE FROM `Vkod_tmp` WHERE …") in place of
//! the TRUNCATE: LOCK TABLES ... WRITE, the statement, UNLOCK TABLES, always unlocking.
void runUnderTableLock(Table& table, const QString& statement);

//! A whole number below 1310065408 that no row of the table carries in `column`, drawn from one
//! generator seeded once from the operating system; checked through the column's key index
//! (Table::setKeyIndex) where the table has it.
qint64 newWorkTableKey(Table& table, const QString& column);
//! The same, the candidates taken from `candidate` in turn (each below 1310065408) instead of
//! the generator: for tests that need a given key.
qint64 newWorkTableKey(Table& table, const QString& column, const std::function<qint64()>& candidate);

} // namespace vem::db
