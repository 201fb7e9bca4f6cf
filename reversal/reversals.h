// The three reversals of a stored movement row: a receipt, an issue and a transfer are undone by
// the opposite movement, booked as one unit of work with the booking rules. Each takes the
// chosen row by its product name and item number and what the user typed, and gives what was
// stored or throws the refusal the dialog shows.
#pragma once

#include "data/booking/booking.h"

#include <QChar>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vem::data {
class TDataModule2;
}

namespace vem::reversal {

//! What the user typed in a reversal dialog.
struct ReversalTexts {
    QString date;   //!< DAT of the new rows: the day's date text
    QString otherA; //!< EA, trimmed
    QString otherB; //!< EB, trimmed
    QString otherC; //!< EC, trimmed: the issue reversal's job number, the transfer reversal's "Egyéb - C"; a receipt reversal stores none
    QString note;   //!< MEGJ as given: the memo's lines, each followed by CR LF
};

//! "SB-", the reversed row's item number, "-" and the new item number.
QString ReversalDocumentNumber(qint64 reversedItem, qint64 newItem);
//! "SB-", the source and the target row's item numbers, then the new ones, joined by "-".
QString ReversalDocumentNumber(qint64 sourceItem, qint64 targetItem, qint64 newSourceItem, qint64 newTargetItem);
//! The note a receipt or issue reversal proposes for "Egyéb - A" ("7. t. sztornózása"), whole.
QString defaultReversalNote(qint64 reversedItem);

struct ReversalResult {
    qint64 itemNumber = 0;  //!< the reversal row's
    QString documentNumber; //!< whole, as shown and printed; the row holds as much as its column takes
    double quantity = 0;    //!< the reversed row's
    double stockBefore = 0; //!< the slot's stock as locked
    double stockAfter = 0;
    double totalStock = 0;  //!< the product's AKTK after it
    vem::data::BookedRow row;          //!< the reversal row, its document number as its column holds it
    vem::data::ProductTexts product;   //!< the product row as posted
};

// Each reversal is one unit of work that continues the transaction of the product row the
// dialog holds: the product locked and read as stored now, the document counters of the slots
// involved in slot order, the warehouses read again under them, the reversed rows locked and
// read by key, the checks, then the product, STORNO on the reversed rows and the new rows (flagged
// STORNOT) through InsertMovementRow, and the commit. A refusal (BookingError), a retry question
// answered no (SilentAbort) or a lost connection (DbError) rolls everything back; a refusal for a
// negative stock or a warehouse not found holds the product row again, as the dialog keeps it.
// A row already reversed, or a reversal itself, is refused, so storing again reverses once. A
// commit whose answer was lost is resolved as a booking's (commitBooking): found, the reversal
// gives its result; the server out of reach, CommitInDoubt.

//! Reverses the receipt of `productName` with item number `itemNumber` in the warehouse
//! `warehouseName` of `slot`: the stock and AKTK fall by its BEVET; the new row is an issue
//! (KIVET, KIVBIZ) carrying the receipt's supplier.
ReversalResult ReverseReceipt(vem::data::TDataModule2& data, QChar slot, const QString& warehouseName,
                              const QString& productName, qint64 itemNumber, const ReversalTexts& texts);
//! Reverses an issue the same way: the stock and AKTK rise by its KIVET; the new row is a
//! receipt (BEVET, BEVBIZ) carrying the job number typed.
ReversalResult ReverseIssue(vem::data::TDataModule2& data, QChar slot, const QString& warehouseName,
                            const QString& productName, qint64 itemNumber, const ReversalTexts& texts);

//! One warehouse of a transfer reversal.
struct TransferReversalSide {
    QString warehouse;      //!< its name
    QChar slot;
    qint64 reversedItem = 0; //!< the transfer row's item number there
    qint64 newItem = 0;      //!< the reversal row's
    double stockBefore = 0;  //!< the product's stock there, as locked
    double stockAfter = 0;
    vem::data::BookedRow row; //!< the reversal row there
};

struct TransferReversalResult {
    QString transferNumber; //!< the reversed transfer's RKBIZ, trimmed
    QString documentNumber; //!< whole, as shown and printed; both rows hold as much as RKBIZ takes
    double quantity = 0;
    TransferReversalSide source; //!< gets the quantity back
    TransferReversalSide target; //!< gives it back
    vem::data::ProductTexts product; //!< the product row as posted
};

//! What the transfer reversal dialog shows of the transfer; the store refuses (RowChanged) when
//! the rows read again differ from it.
struct ShownTransfer {
    QString transferNumber;
    qint64 sourceItem = 0;
    qint64 targetItem = 0;
    double quantity = 0;
    //! The chosen row as the dialog read it, by column, and the slot its partner was found in;
    //! given both, the store starts from them instead of reading the row and the warehouse
    //! first. It still locks the row by these values (by its key when they changed) and reads
    //! it again, and checks both warehouses under the counters' locks.
    QVariantMap chosenColumns;
    QChar partnerSlot;
};

//! Reverses the transfer of which the row of `productName` and `itemNumber` in the warehouse
//! `warehouseName` of `slot` is one side (either): its partner is found in the warehouse its
//! CRNEV names (FindTransferPartner); the source warehouse gets the quantity back, the target
//! gives it back, AKTK stays; each gets a reversal row (the source's receiving, the target's
//! issuing) carrying the ReversalDocumentNumber in RKBIZ and the other warehouse in CRNEV.
TransferReversalResult ReverseTransfer(vem::data::TDataModule2& data, QChar slot, const QString& warehouseName,
                                       const QString& productName, qint64 itemNumber, const ReversalTexts& texts,
                                       const std::optional<ShownTransfer>& shown = std::nullopt);

} // namespace vem::reversal
