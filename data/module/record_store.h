// What the dialogs that store or delete a record share: the server's test whether a name or
// code is stored already and the lock it is stored under, and the row a dialog shows and acts on.
#pragma once

#include "platform/db/named_lock.h"
#include "platform/db/row_identity.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace vem::db {
class Table;
} // namespace vem::db

namespace vem::data {

//! The columns whose values are tested for being stored already; each names its table.
enum class StoredValue { ProductName, ProductCode, ManufacturerName, SupplierName, AddressName };

//! The value of a row of the column's table that is `value` once both are trimmed (as stored,
//! blanks included), asked of the server over the whole table (no filter or stale rows of a
//! table object hide one); letter case and accents count. An address name is no booked name:
//! only its trailing blanks go, as the column drops them, and one with blanks before it is
//! another name. Nullopt when no row holds it. A database error throws DbError with `step` as
//! its step.
std::optional<QString> storedValue(vem::db::Connection& connection, StoredValue column, const QString& value,
                                   const QString& step);
//! Whether storedValue finds one.
bool valueStored(vem::db::Connection& connection, StoredValue column, const QString& value, const QString& step);

//! What a workstation is told when another one stores into the same table for longer than the
//! lock wait (caption "Figyelem:").
inline const QString nameStoreBusyText =
    QStringLiteral("Az adatok most nem tárolhatók (másik felhasználó éppen tárol ebbe az adattáblába) ! Kérem, próbálja újra !");

//! The named server lock under which a dialog tests whether a name is stored already and stores
//! it, one per table: two workstations storing one name at once go one after the other, so the
//! second one's test finds the first one's row. Held on a pool connection of its own from take()
//! until release() or the end of the guard; the post commits inside, so the row is seen as
//! soon as the lock is free. Given up before every message, so no workstation waits on a box.
class NameStoreLock {
public:
    NameStoreLock(vem::db::Connection& connection, StoredValue column);
    //! Takes the lock, waiting Connection::lockWaitSeconds for a workstation that holds it; a
    //! wait that runs out shows nameStoreBusyText (caption "Figyelem:") and gives false. Another
    //! database error throws DbError with `step` as its step.
    bool take(const QString& step);
    //! storedValue under the lock. A value found free stays free until the lock is given up:
    //! betweenTestAndPost runs then.
    std::optional<QString> stored(const QString& value, const QString& step);
    void release();

    //! The lock's name (NamedLock scopes it to the database).
    static QString lockName(StoredValue column);
    //! Tests only: runs after a test that found the value free, with the lock held.
    static inline std::function<void()> betweenTestAndPost;

private:
    vem::db::Connection& m_connection;
    StoredValue m_column;
    vem::db::PooledConnection m_lockConnection;
    std::optional<vem::db::NamedLock> m_lock;
};

//! The row a dialog shows, kept before the refresh that comes before a change or a delete: the
//! row current after it is changed or deleted only when it is the one the user saw, by the rule
//! every step of the table follows (Table::isCurrentRow).
class ShownRow {
public:
    //! The current row of `table`; none when the table shows no row.
    explicit ShownRow(const vem::db::Table& table);
    //! The current row of `table` is the one kept: false when another row or none is current.
    bool isCurrent(const vem::db::Table& table) const;
    //! isCurrent, and when it is not, the user told that the row is gone (rowGoneText under
    //! "Figyelem:").
    bool isCurrentOrRefused(const vem::db::Table& table) const;

private:
    vem::db::RowIdentity m_row;
};

//! The row a dialog shows, kept across a re-read that the dialog makes of its own accord before
//! a step of the user's can begin (a control losing the focus to the button clicked): the step
//! acts on the row the user saw, never on whatever the re-read left current in its place.
class SeenRow {
public:
    //! Runs `reread`, which may re-read `table`. The row current before it is the one the user
    //! sees, unless one is kept already from an earlier re-read that no step took yet.
    void keepAcross(const vem::db::Table& table, const std::function<void()>& reread);
    //! The user chose the row shown (a click or a key in the list, another day): none is kept.
    void forget();
    //! What a step beginning now acts on: the row kept, while the cursor stands where the
    //! re-read left it; else the current row. None is kept afterwards.
    ShownRow take(const vem::db::Table& table);

private:
    std::optional<ShownRow> m_before; // the row seen
    std::optional<ShownRow> m_after;  // where the re-read left the cursor
};

} // namespace vem::data
