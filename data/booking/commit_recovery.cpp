// The recovery of a booking whose commit's answer was lost.
#include "data/booking/commit_recovery.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/connection.h"
#include "platform/db/unit_of_work.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>

namespace vem::data {

using vem::db::DbError;

namespace {

// Whether the issuing row `row` is stored, counted on `on` (0 or 1).
qint64 issuingRows(vem::db::PooledConnection& on, const BookedRow& row)
{
    // A slot with no known tables cannot hold the row, so it counts as not stored.
    const auto tables = warehouseSlotTables(row.slot);
    if (!tables)
        return 0;
    // The document number tells the row from one of a product of the same name that was
    // deleted and entered again (its item numbers started again).
    QSqlQuery q = on.exec(QStringLiteral("SELECT 1 FROM `%1` WHERE `MEGN` = CONVERT(? USING latin2) COLLATE latin2_bin"
                                         " AND `TTSZ` = ? AND `%2` = CONVERT(? USING latin2) COLLATE latin2_bin LIMIT 1")
                              .arg(tables->movementTable, row.documentColumn),
                          {row.MEGN, double(row.TTSZ), row.documentNumber}, QStringLiteral("recover"));
    // LIMIT 1 keeps the count at 0 or 1, the range issuingRowStore hands to expect().
    return q.next() ? 1 : 0;
}

} // namespace

bool bookedRowStored(TDataModule2& data, const BookedRow& row)
{
    // The question is asked on a pooled connection taken just for it and released when `check`
    // goes out of scope.
    vem::db::PooledConnection check = data.UniConnection1->acquire();
    return issuingRows(check, row) > 0;
}

vem::db::UnansweredStore issuingRowStore(const BookedRow& row)
{
    vem::db::UnansweredStore store;
    // The lambda captures the row by value, so the store can be settled long after the caller's
    // BookedRow is gone. Before the commit the count is expected to be 0, after it 1.
    store.expect([row](vem::db::PooledConnection& on) { return issuingRows(on, row); }, 0, 1);
    return store;
}

CommitInDoubt::CommitInDoubt(const DbError& lost, vem::db::UnansweredStore store, BookedRow issuing, std::any result)
    : DbError(lost), m_store(std::move(store)), m_issuing(std::move(issuing)), m_result(std::move(result))
{
}

void commitBooking(vem::db::UnitOfWork& unit, TDataModule2& data, const BookedRow& issuing, std::any result)
{
    // The store is prepared before the commit, so it already exists when the answer is lost.
    vem::db::UnansweredStore store = issuingRowStore(issuing);
    try {
        unit.commit();
    } catch (const DbError& e) {
        // Any other database error means the server answered, so it propagates unchanged.
        if (!e.isConnectionLost())
            throw;
        // Whichever way it went, the table objects read the server's rows again.
        unit.rollback();
        store.failed(e);
        // Kept returns as if the commit had answered. NotKept rethrows the original
        // lost-connection DbError. Unknown falls through to CommitInDoubt.
        switch (store.settle(*data.UniConnection1, QStringLiteral("recover"))) {
        case vem::db::UnansweredStore::Outcome::Kept: return;
        case vem::db::UnansweredStore::Outcome::NotKept: throw;
        case vem::db::UnansweredStore::Outcome::Unknown: break;
        }
        // Still out of reach: the dialog keeps the booking and asks again before its next store.
        throw CommitInDoubt(e, std::move(store), issuing, std::move(result));
    }
}

namespace {

BookingError inDoubt()
{
    return BookingError(BookingError::Kind::BookingInDoubt, QStringLiteral("Hiba történt:"),
                        QStringLiteral("Nem dönthető el, hogy az előző tárolás megtörtént-e, mert az adatbázis nem érhető el."
                                       " Próbálja újra, amikor a kapcsolat helyreállt !!!"));
}

} // namespace

std::function<void()> PendingBooking::settle(TDataModule2& data)
{
    if (!m_row)
        return {};
    bool stored = false;
    switch (m_store.settle(*data.UniConnection1, QStringLiteral("recover"))) {
    case vem::db::UnansweredStore::Outcome::Kept: stored = true; break;
    case vem::db::UnansweredStore::Outcome::NotKept: break;
    // The throw comes before m_row is reset, so the booking stays pending for the next press.
    case vem::db::UnansweredStore::Outcome::Unknown: throw inDoubt();
    }
    m_row.reset();
    // std::exchange empties m_goOn, so the kept steps can be handed out only once. They are given
    // only when the row proved stored.
    std::function<void()> goOn = std::exchange(m_goOn, {});
    return stored ? goOn : std::function<void()>();
}

void PendingBooking::settleOnClose(TDataModule2& data)
{
    if (!m_row)
        return;
    // The copy is taken now because the catch below resets m_row before the warning needs its
    // MEGN, TTSZ and document number.
    const BookedRow row = *m_row;
    std::function<void()> goOn;
    try {
        goOn = settle(data);
    } catch (const BookingError&) {
        m_row.reset();
        // Clearing the store and the steps ends the pending state, so isPending() is false after
        // the warning.
        m_store.forget();
        m_goOn = {};
        vem::ui::ShowWarningBox(QStringLiteral("Nem dönthető el, hogy a(z) %1 termék %2. tétele (%3) tárolásra került-e, mert"
                                               " az adatbázis nem érhető el. Lehet, hogy tárolva van: ellenőrizze a vemsor"
                                               " mozgásait !!!")
                                    .arg(row.MEGN)
                                    .arg(row.TTSZ)
                                    .arg(row.documentNumber));
        return;
    }
    // The steps run after settle() has cleared the state, so a throw from them cannot settle the
    // booking a second time.
    if (goOn)
        goOn();
}

} // namespace vem::data
