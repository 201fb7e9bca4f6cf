// A booking's commit whose answer was lost: the server may have stored it or not. What tells it is
// its issuing row, looked for as every store whose answer was lost is (vem::db::UnansweredStore:
// the commit's session ended first, then the row counted on a connection of its own); when the
// server cannot be reached for that, the dialog that booked keeps the booking in doubt
// (PendingBooking) and asks again before its next store or code and when it closes, so that
// nothing is booked twice.
#pragma once

#include "data/booking/booking.h"
#include "platform/db/db_error.h"
#include "platform/db/unanswered_store.h"

#include <QString>
#include <any>
#include <functional>
#include <optional>
#include <utility>

namespace vem::db {
class UnitOfWork;
}

namespace vem::data {

class TDataModule2;

//! Whether `row` is stored, asked on a connection of its own. Throws DbError when the server
//! cannot be asked. A transaction the server may still be finishing is not waited for: a store
//! whose answer was lost is settled through its UnansweredStore (issuingRowStore).
bool bookedRowStored(TDataModule2& data, const BookedRow& row);

//! What tells a booking whose issuing row is `row`, before its commit: that row, none before it.
vem::db::UnansweredStore issuingRowStore(const BookedRow& row);

//! A booking whose commit's answer was lost while the server could not be asked whether its
//! issuing row is stored. To a handler that does not know it, it is the lost connection it was.
class CommitInDoubt : public vem::db::DbError {
public:
    CommitInDoubt(const vem::db::DbError& lost, vem::db::UnansweredStore store, BookedRow issuing, std::any result);
    const BookedRow& issuingRow() const { return m_issuing; }
    //! The booking's store, to be settled before the next one.
    const vem::db::UnansweredStore& store() const { return m_store; }
    //! What the booking gives when it is stored (BookingResult, TransferResult or a reversal's).
    const std::any& result() const { return m_result; }

private:
    vem::db::UnansweredStore m_store;
    BookedRow m_issuing;
    std::any m_result;
};

//! Commits the unit of a booking or reversal whose issuing row is `issuing` and whose result is
//! `result`. A connection lost during the commit leaves unknown whether the server committed;
//! the issuing row answers: found, this returns as if the commit had answered; not found, the
//! DbError is thrown; not to be asked, CommitInDoubt. The table objects read the server's rows
//! again whichever way it went.
void commitBooking(vem::db::UnitOfWork& unit, TDataModule2& data, const BookedRow& issuing, std::any result);

//! Kept by each dialog that books (an entry, a barcode run, a reversal): the booking in doubt
//! from an earlier press, with what the dialog does after a stored booking of it.
class PendingBooking {
public:
    //! Runs `booking` and gives its result. When its commit is in doubt, keeps its issuing row and
    //! `goOn` bound to its result (the steps after a store: numbers, print question, reset) and
    //! throws the CommitInDoubt on.
    template <class Booking, class GoOn>
    auto run(Booking&& booking, GoOn goOn) -> decltype(booking())
    {
        using Result = decltype(booking());
        try {
            return booking();
        } catch (const CommitInDoubt& e) {
            m_row = e.issuingRow();
            m_store = e.store();
            m_goOn = [goOn = std::move(goOn), result = std::any_cast<Result>(e.result())] { goOn(result); };
            throw;
        }
    }

    bool isPending() const { return m_row.has_value(); }

    //! Before the dialog's next store or code: nothing kept gives an empty function. Otherwise
    //! the booking's store is settled (vem::db::UnansweredStore) and the booking forgotten: stored,
    //! the kept steps after the store are given for the dialog to run (it books nothing more on
    //! this press); not stored, an empty function (the dialog books). Throws BookingError
    //! BookingInDoubt, the booking still kept, when the server cannot be asked.
    std::function<void()> settle(TDataModule2& data);
    //! When the dialog closes: as settle(), the kept steps run when the booking is stored; when
    //! the server cannot be asked, the booking is forgotten with a warning that it may be stored.
    void settleOnClose(TDataModule2& data);

private:
    std::optional<BookedRow> m_row;
    vem::db::UnansweredStore m_store;
    std::function<void()> m_goOn;
};

} // namespace vem::data
