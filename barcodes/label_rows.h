// The rows of the label print in Vkod_tmp: those without a key. Vkod_tmp also holds the keyed
// runs of other dialogs and workstations, so the label print never reads, counts or removes the
// table unfiltered: every statement here keeps to SZUR IS NULL on the server.
#pragma once

#include "platform/report/memory_rows.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace vem::db {
class PooledConnection;
class Table;
class UnansweredStore;
} // namespace vem::db

namespace vem::barcodes {

//! Rows of the label print stored now.
int countLabelRows(vem::db::Table& workTable);
//! Rows of the label print of the product `product` stored now, counted on `on` (inside its
//! transaction, where it has one).
qint64 countLabelRows(vem::db::Table& workTable, vem::db::PooledConnection& on, const QString& product);

//! MEGN and VKOD of the rows of the label print, in MEGN order.
vem::report::MemoryRows readLabelRows(vem::db::Table& workTable);

//! Removes the rows of the label print in one statement through the SZUR index, waiting on no
//! other run's rows (one clerk at a time prints labels: the "VKODNY" lock row). Throws DbError.
void removeLabelRows(vem::db::Table& workTable);

//! "INSERT INTO Vkod_tmp (columns) VALUES (?, …), …" for `rows` rows of `columns`.
QString workRowsInsert(const QStringList& columns, int rows);

//! The question after a write the server's loss stopped (its box told before it).
inline const QString unwrittenAfterLossQuestion = QStringLiteral("Adatok kiírása nem sikerült ! Megpróbáljuk újra ?");

//! How withRetryQuestion ended without an error.
enum class Written {
    ByWrite,   //!< `write` ran through
    FoundKept, //!< a try whose answer was lost turned out stored: nothing more was written
    NotWanted, //!< `stillWanted` said no once a loss was told: nothing more was written
};

//! Runs `write`; a DbError is answered by the work table's retry question (its post-error hook),
//! a lost connection by its box and unwrittenAfterLossQuestion: retry runs `write` again, abandon
//! ends the command silently (SilentAbort). Where `stillWanted` says no once the loss is told
//! (what it told reset the dialog), nothing more is asked or written. With `unanswered`, the store
//! `write` expects there and sends: should its answer be lost, it is settled before the question
//! (found kept, nothing is asked) and again on a no (found kept, no failure; still in doubt, said
//! so); `write` settles it first when tried again.
Written withRetryQuestion(vem::db::Table& workTable, const std::function<void()>& write,
                          const std::function<bool()>& stillWanted = {}, vem::db::UnansweredStore* unanswered = nullptr);

} // namespace vem::barcodes
