// The booking rules of every stock movement (receipt, issue, transfer, barcode entries): the
// amount texts, the product's next item number, the warehouse's next document number, the
// product's stock and the new movement row. Every step takes the warehouse's slot letter; a
// booking runs them inside one unit of work so that nothing is ever half-written.
//
// Lock order inside a booking: the product row, then the document counters by slot letter,
// then the movement rows.
#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <stdexcept>

namespace vem::db {
class PooledConnection;
}

namespace vem::data {

class TDataModule2;

// ---- amounts typed into the masked fields ----

//! Every character of the trimmed text is a digit or the comma; an empty text passes.
bool CheckAmountFormat(const QString& text);
//! The trimmed text is empty or only the comma (an untouched masked field).
bool amountIsEmpty(const QString& text);
//! The number of an amount text: a lone comma is 0, "12," is 12, ",5" is 0.5. Nullopt for a text
//! that CheckAmountFormat refuses or that holds more than one comma.
std::optional<double> convertAmount(const QString& text);

// ---- numbers ----

//! `prefix`, "-" and `lastNumber` + 1 padded on the left with zeros to seven digits; a number
//! of eight digits or more stands as it is. The prefix is taken as stored, blanks included.
QString documentNumberText(const QString& prefix, qint64 lastNumber);

//! The name of the Config row that holds the last document number of a slot ("BIZSZA").
QString documentCounterName(QChar slot);

// ---- the movement row ----

//! The 24 columns of a row of a movement table, in the order of the layout.
struct MovementRow {
    QString CRNEV;   //!< the other warehouse's name on transfer rows
    QString MEGN;    //!< the product's name
    QString SZALL;
    QString DAT;     //!< the booking day's date text
    double KESZLE = 0; //!< stock in this warehouse before the movement
    qint64 TTSZ = 0;   //!< the item number
    QString BIZ;
    double BEVET = 0;
    double KIVET = 0;
    double AR = 0;
    double EGYSAR = 0;
    double KESZL = 0;  //!< stock in this warehouse after the movement
    QString BEVBIZ;  //!< receipt rows only
    QString KIVBIZ;  //!< issue rows only
    QString RKBIZ;   //!< transfer rows only
    bool BIZNYOMT = false;
    QString MEGJ;
    bool STORNO = false;
    bool STORNOT = false;
    double NTMP = 0;
    QString CTMP;
    QString EA;
    QString EB;
    QString EC;
};

//! A booking stopped by a rule: the product or the warehouse was not found. `lookupCaption` is
//! set when a database error made the lookup fail: the dialog shows "Hiba történt !!!" under it
//! before the message itself.
class BookingError : public std::runtime_error {
public:
    enum class Kind { ProductNotFound, WarehouseNotFound, NotInUnit, UnknownSlot, CounterFull, SameWarehouse };
    BookingError(Kind kind, QString caption, QString message, QString lookupCaption = {});
    Kind kind() const { return m_kind; }
    const QString& caption() const { return m_caption; }
    const QString& message() const { return m_message; }
    const QString& lookupCaption() const { return m_lookupCaption; }

private:
    Kind m_kind;
    QString m_caption;
    QString m_message;
    QString m_lookupCaption;
};

// ---- the steps; all of them act on the shared table objects of the data module ----

//! Keeps the product table's held edit when it is `productName`'s row carried into the unit
//! of work in progress (see BookReceipt). Otherwise gives up the held edit, moves to the
//! product whose MEGN is exactly `productName` (reading the products again when the table
//! object does not hold it), then edits it (inside the unit of work in progress, so the row is
//! locked and read again as stored now). Throws BookingError ProductNotFound.
void FindChosenProduct(TDataModule2& data, const QString& productName);
//! The product row's item number column of the slot, plus one.
qint64 NextItemNumber(TDataModule2& data, QChar slot);
//! Moves the warehouse table to the row whose RNEV is `warehouseName` (read again first when
//! `refresh`). Throws BookingError WarehouseNotFound.
void FindCurrentWarehouseRow(TDataModule2& data, const QString& warehouseName, bool refresh = true);
//! Locks the slot's document counter in the unit's transaction (creating it from the movement
//! table's row count when missing) and gives its last number.
qint64 lockDocumentCounter(vem::db::PooledConnection& unit, QChar slot);
//! The prefix column (BBIZETAG, KBIZETAG, RKBIZETAG) of the current warehouse row, "-" and the
//! slot's next number from its counter, locked in the unit of work in progress.
QString NextDocumentNumber(TDataModule2& data, const QString& prefixColumn, QChar slot);
//! On the product row in edit state: AKTK += `totalChange`, the slot's item number column :=
//! `itemNumber`, its stock column += `stockChange`; posts. Gives the stock column's value
//! before the change.
double UpdateProductStock(TDataModule2& data, QChar slot, double stockChange, double totalChange, qint64 itemNumber);
//! The highest document number the counter can hold: it is kept in a FLOAT column.
constexpr qint64 documentCounterLimit = 16777216;
//! Raises the slot's document counter and inserts `row` with all its columns into the slot's
//! movement table; the new row becomes the table object's current row. Needs a unit of work.
void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row);
//! Sets BIZNYOMT on the movement row of `productName` and `itemNumber` in its own short
//! transaction, and makes it the current row of the slot's table object.
void SetDocumentPrinted(TDataModule2& data, QChar slot, const QString& productName, qint64 itemNumber);

// ---- whole bookings ----

struct BookingResult {
    qint64 itemNumber = 0;
    QString documentNumber;
    double stockBefore = 0; //!< the slot's stock as locked, before the movement
    double stockAfter = 0;  //!< the slot's stock after it
    double totalStock = 0;  //!< the product's AKTK after it
};

//! What the entry dialog typed; which of the amounts a movement writes depends on its kind.
struct MovementEntry {
    QString productName; //!< as the dialog shows it; trimmed into MEGN
    double quantity = 0; //!< never negative
    double unitPrice = 0; //!< receipts only
    double price = 0;     //!< receipts only
    QString date;        //!< the date text of the booking day
    QString supplier;    //!< SZALL: the supplier typed on receipts, the manufacturer on issues
    QString document;    //!< the user's own document number (BIZ)
    QString note;        //!< the note memo's text, lines separated by CR LF
    QString otherA;      //!< "Egyéb - A"
    QString otherB;      //!< "Egyéb - B"
    QString jobNumber;   //!< EC: issues only
};
using ReceiptEntry = MovementEntry;

//! Books a receipt into the warehouse `warehouseName` of `slot` in one unit of work: the stock
//! rises by the quantity, the row carries BEVET, AR, EGYSAR and the BBIZETAG document number.
//! A product row the user holds in edit state keeps its lock: the unit continues its
//! transaction, so no other user can take the product between the choice and the booking.
//! Throws BookingError, DbError (everything rolled back) or SilentAbort (a retry question given up).
BookingResult BookReceipt(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry);
//! Books an issue the same way: the stock falls by the quantity, the row carries KIVET, the
//! KBIZETAG document number and the job number. The warehouse table is not read again. Whether
//! the quantity may be issued is the dialog's check.
BookingResult BookIssue(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry);

struct TransferResult {
    QString documentNumber;     //!< from the source warehouse's RKBIZETAG and counter
    BookingResult source;       //!< the issuing side (its documentNumber as above)
    BookingResult target;       //!< the receiving side
    QChar targetSlot;
};

//! Books a transfer of `entry.quantity` from the warehouse `sourceName` of `sourceSlot` to the
//! warehouse `targetName` (its slot from VEMZKOD) in one unit of work: both slots' item numbers
//! and stocks change, AKTK does not; the issuing row goes into the source table, the receiving
//! row into the target table, both carrying the document number in RKBIZ and the other
//! warehouse's name in CRNEV. The warehouse table is not read again. The issuing row stays the
//! source table object's current row for SetDocumentPrinted.
TransferResult BookTransfer(TDataModule2& data, QChar sourceSlot, const QString& sourceName, const QString& targetName,
                            const MovementEntry& entry);

} // namespace vem::data
