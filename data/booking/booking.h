// The booking rules of every stock movement (receipt, issue, transfer, barcode entries): the
// amount texts, the product's next item number, the warehouse's next document number, the
// product's stock and the new movement row. Every step takes the warehouse's slot letter; a
// booking runs them inside one unit of work so that nothing is ever half-written.
//
// Lock order inside a booking: the product row, then the document counters by slot letter,
// then the movement rows.
#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

namespace vem::db {
class PooledConnection;
class Table;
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

//! The three kinds of movement an entry dialog books; each has its own wording and prefix.
enum class MovementKind { Receipt, Issue, Transfer };

//! What tells a booked movement row from every other: its slot, MEGN, TTSZ and its document
//! column (BEVBIZ, KIVBIZ or RKBIZ) holding its document number as stored. MEGN and TTSZ alone
//! repeat when two products book under one trimmed name, or a product is entered again.
struct BookedRow {
    QChar slot;
    QString MEGN;
    qint64 TTSZ = 0;
    QString documentColumn;
    QString documentNumber;
};

//! A booking stopped by a rule. `caption` and `message` are what the dialog shows (ShowMessageBox);
//! `lookupCaption` is set when a database error made a lookup fail: the dialog shows "Hiba
//! történt !!!" under it (ShowDatabaseErrorBox) before the message itself.
class BookingError : public std::runtime_error {
public:
    enum class Kind {
        ProductNotFound,         //!< the chosen product is gone or renamed
        WarehouseNotFound,       //!< the current (source) warehouse is gone or renamed
        NotInUnit,               //!< a step that needs a unit of work ran outside one (a program fault)
        UnknownSlot,             //!< the current slot letter is no slot A to J
        CounterFull,             //!< the warehouse's document counter can give no more numbers
        SameWarehouse,           //!< the transfer's target is its source (by name, or by slot)
        ZeroQuantity,            //!< a quantity not above 0
        StockExceeded,           //!< more than the locked row's stock in the slot; see storedStock()
        TargetWarehouseNotFound, //!< the transfer's target is gone or renamed
        UnknownTargetSlot,       //!< the transfer target's VEMZKOD is no slot A to J
        CodeNotFound,            //!< no product carries the code read (an empty code included)
        CodeChanged,             //!< the product found by the code, in rows just read, carries another code or name as locked
        // reversals
        NegativeStock,           //!< a stock after the reversal below 0 (a transfer's source or target: see message)
        AlreadyReversed,         //!< the row is reversed or a reversal itself
        RowNotFound,             //!< the row to reverse (a transfer's source or target row: see message) is gone
        PartnerWarehouseNotFound, //!< no warehouse of a slot A to J bears the transfer row's CRNEV, or it is the row's own
        PartnerNotFound,         //!< the partner warehouse's table holds no partner of the transfer row
        PartnerAmbiguous,        //!< several rows could be the partner, or the one found is another warehouse's
        NoQuantity,              //!< a transfer row with neither BEVET nor KIVET above 0
        SourceWarehouseNotFound, //!< a transfer's source warehouse is gone, renamed or holds another slot
        RowChanged,              //!< the rows read again differ from what the dialog shows
        BookingInDoubt,          //!< an earlier booking may be stored and the server cannot be asked (see PendingBooking)
    };
    BookingError(Kind kind, QString caption, QString message, QString lookupCaption = {},
                 std::optional<double> storedStock = std::nullopt);
    Kind kind() const { return m_kind; }
    const QString& caption() const { return m_caption; }
    const QString& message() const { return m_message; }
    const QString& lookupCaption() const { return m_lookupCaption; }
    //! StockExceeded: the slot's stock as the locked product row holds it (what Edit12 shows then).
    std::optional<double> storedStock() const { return m_storedStock; }

private:
    Kind m_kind;
    QString m_caption;
    QString m_message;
    QString m_lookupCaption;
    std::optional<double> m_storedStock;
};

// ---- the kind of a stored movement row ----

//! `text` without the characters up to U+0020 (blanks and control characters) at both ends.
QString trimmedOfControls(const QString& text);
//! The kind of a movement row by its document columns: the one of BEVBIZ (receipt), KIVBIZ
//! (issue), RKBIZ (transfer) that is not empty once trimmed of blanks and control characters
//! while the other two are; nullopt when none or more than one is set.
std::optional<MovementKind> MovementKindOf(const QString& BEVBIZ, const QString& KIVBIZ, const QString& RKBIZ);
std::optional<MovementKind> MovementKindOf(const MovementRow& row);
//! What a dialog shows (under "Hiba történt:") for a row whose kind cannot be told.
QString movementKindUnknownText();

//! A movement row from the columns a table object or a read by key gives, by name (NULL as
//! empty text, 0 or false).
MovementRow movementRowOf(const QVariantMap& columns);
MovementRow movementRowOf(const vem::db::Table& movements);

//! The partner of the transfer row `row` of slot `rowSlot`: the one row of slot `partnerSlot`
//! with the row's RKBIZ and MEGN, on the other side with the same quantity (the partner of a
//! receiving row, BEVET above 0, issued its BEVET; of an issuing row, received its KIVET), never
//! the row itself; among several, the one whose CRNEV is `warehouseName` (the row's own
//! warehouse). A lone one whose CRNEV is not `warehouseName` but another warehouse's name now
//! (both trimmed) is refused as ambiguous; one that names no warehouse is taken. Read by key as
//! stored now, without reading the movement table; in the unit of work in progress when there
//! is one. Throws BookingError PartnerNotFound, PartnerAmbiguous, and NoQuantity for a row
//! with neither BEVET nor KIVET above 0. `columns`, when given, gets the partner's columns as
//! read (to lock it by them: Table::editByValues).
MovementRow FindTransferPartner(TDataModule2& data, QChar rowSlot, const MovementRow& row, QChar partnerSlot,
                                const QString& warehouseName, QVariantMap* columns = nullptr);

// ---- the refusals a dialog checks before booking and the booking checks again ----

//! Throws ZeroQuantity with the kind's message unless `quantity` is above 0.
void CheckQuantity(MovementKind kind, double quantity);
//! Throws StockExceeded with the kind's "nem lehet több" message (issues and transfers) when
//! `quantity` is above `stock`; exactly the stock passes. The error carries `stock`.
void CheckStock(MovementKind kind, double quantity, double stock);

// ---- the steps; all of them act on the shared table objects of the data module ----

//! Keeps the product table's held edit when it is `productName`'s row carried into the unit
//! of work in progress (see BookReceipt). Otherwise gives up the held edit, moves to the
//! product whose MEGN is exactly `productName` (reading the products again when the table
//! object does not hold it), then edits it (inside the unit of work in progress, so the row is
//! locked and read again as stored now). Throws BookingError ProductNotFound.
void FindChosenProduct(TDataModule2& data, const QString& productName);
//! The product row's item number column of the slot, plus one.
qint64 NextItemNumber(TDataModule2& data, QChar slot);
//! A warehouse row as the server holds it now.
struct WarehouseRow {
    QString RNEV;
    QChar slot;       //!< VEMZKOD read as a slot letter (slotLetterOf, never null)
    QString BBIZETAG; //!< the prefixes as stored
    QString KBIZETAG;
    QString RKBIZETAG;
    //! The document number prefix of a kind of movement.
    const QString& prefix(MovementKind kind) const;
};
//! Reads the current warehouse's row, whose slot is `slot` and whose RNEV is `warehouseName`
//! (names may repeat), from the server in the unit of work's transaction (outside a unit, as
//! committed now on the shared connection), without locking it.
//! Throws WarehouseNotFound; on a database error with the lookup caption "Vemsor adat keresés:".
WarehouseRow FindCurrentWarehouseRow(TDataModule2& data, QChar slot, const QString& warehouseName);
//! Reads the row of the warehouse named `targetName` as FindCurrentWarehouseRow does (of several
//! of that name, the one of the lowest slot: lowestSlotOf). Throws
//! TargetWarehouseNotFound, on a database error with the lookup caption "Termék adat keresés:",
//! and UnknownTargetSlot when no VEMZKOD of that name is a slot letter.
WarehouseRow FindTargetWarehouseRow(TDataModule2& data, const QString& targetName);
//! Locks the slot's document counter in the unit's transaction (creating it from the movement
//! table's row count when missing) and gives its last number. A lock wait that runs out throws
//! DbError 1205 (the warehouse deletion asks its own question then).
qint64 lockDocumentCounter(vem::db::PooledConnection& unit, QChar slot);
//! The same in the unit of work in progress, for a booking or a reversal: a wait that runs out
//! (another workstation's booking or a warehouse deletion holds the counter, or the named lock
//! under which it is being created) asks the shared retry question of the table events (the
//! Config table object's edit error hook). Yes locks again in the same transaction; no throws
//! SilentAbort, and the unit rolls back.
qint64 lockDocumentCounter(TDataModule2& data, QChar slot);
//! A stock after a movement as its FLOAT column stores it: `before` + `change` in single
//! precision, so that what a dialog, a document or a log shows is what the rows hold.
double stockAfterMovement(double before, double change);
//! The warehouse's prefix for `kind`, "-" and its slot's next number from its counter, locked in
//! the unit of work in progress.
QString NextDocumentNumber(TDataModule2& data, const WarehouseRow& warehouse, MovementKind kind);
//! The product row's columns but the pictures, as the table object's texts give them (numbers in
//! the general number text, flags "True"/"False", NULL empty), by column name.
using ProductTexts = QHash<QString, QString>;
//! The product row in edit state as its post writes it, read before the post: a post that takes
//! the row out of a filtered view leaves the cursor on another product.
struct PostedProduct {
    ProductTexts texts;
    double AKTK = 0;
};
PostedProduct postedProduct(const vem::db::Table& product);
//! On the product row in edit state: AKTK += `totalChange`, the slot's item number column :=
//! `itemNumber`, its stock column += `stockChange`; posts. Gives the stock column's value
//! before the change; `posted`, when given, gets the row as posted.
double UpdateProductStock(TDataModule2& data, QChar slot, double stockChange, double totalChange, qint64 itemNumber,
                          PostedProduct* posted = nullptr);
//! The highest document number the counter can hold: it is kept in a FLOAT column.
constexpr qint64 documentCounterLimit = 16777216;
//! Raises the slot's document counter and inserts `row` with all its columns into the slot's
//! movement table; the new row becomes the table object's current row. Needs a unit of work.
void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row);
//! The same in a unit that has locked the slot's counter already (lockDocumentCounter) and read
//! `lastNumber` from it: the counter is not locked a second time.
void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row, qint64 lastNumber);
//! Sets BIZNYOMT on the booked row `row` in its own short transaction, and makes it the current
//! row of its slot's table object. Nothing when no row holds it.
void SetDocumentPrinted(TDataModule2& data, const BookedRow& row);

// ---- whole bookings ----

struct BookingResult {
    qint64 itemNumber = 0;
    QString documentNumber;
    double stockBefore = 0; //!< the slot's stock as locked, before the movement
    double stockAfter = 0;  //!< the slot's stock after it, as stored (stockAfterMovement)
    double totalStock = 0;  //!< the product's AKTK after it, as stored
    BookedRow row;          //!< the movement row written
    ProductTexts product;   //!< the product row as posted, what the document prints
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
    QString otherA;      //!< "Egyéb - A", trimmed unless otherAAsTyped
    bool otherAAsTyped = false; //!< the barcode runs store their note as typed, blanks included
    QString otherB;      //!< "Egyéb - B"
    QString jobNumber;   //!< EC: issues only
};
using ReceiptEntry = MovementEntry;

// ---- products chosen by a code read ----

//! The product column that the product table's index order names when it is one of the code
//! columns a reader can deliver (CIKKSZ, KODSZ, TKODSZ, SZSZ); empty otherwise.
QString productCodeColumn(TDataModule2& data);

//! Holds the product whose code column (productCodeColumn) holds `code` exactly, through the
//! product table's filter, as the entry dialogs' select button holds a chosen product: located
//! among the rows the table holds, then the row that carries its name and the code as stored
//! now is locked and read. When the code is not among the rows held, or the row found there no
//! longer carries that name and code (renamed, re-coded or deleted elsewhere since), the table
//! is read again, once, and the code located and locked again there: a code moved to another
//! product books that one. A booking started right after continues that row's transaction (see
//! MovementEntry: the held row's MEGN as the product's name), so the product table is not read
//! again for every code.
//! Throws BookingError CodeNotFound (also for an empty code or no code column, without a lookup;
//! lookupCaption "Gyártó adat keresés:" or, after the table was read again, "Termék adat
//! keresés:" on a database error) or CodeChanged (changed again between the rows read again and
//! the lock), with nothing held; a row another workstation holds gets the retry question of the
//! edit error hook (SilentAbort when given up).
void HoldProductByCode(TDataModule2& data, const QString& code);

// Every booking refuses a quantity not above 0 before it touches anything, so a product row
// the dialog holds stays held; so does the transfer for a target named as its source. Then one
// unit of work, which carries the held product row in (its lock taken at the choice is the
// booking's lock, with no gap): the product row locked and read as stored now, the document
// counters locked in slot order, the warehouse rows read from the server under them (a
// warehouse is deleted only under its counter's lock; a transfer reads its target before too,
// for the slot), the checks of the movement's kind against these rows in its order (below),
// the product and the movement rows written by key, without reading any movement table into
// the workstation, and the commit.
//
// Each throws BookingError (nothing written, everything rolled back: the product row is no
// longer held unless the refusal came before the unit), DbError (the same; also a connection
// lost on the way) or SilentAbort (a retry question answered no). A connection lost during
// the commit itself is resolved on a new connection by looking for the issuing row: found, the
// booking returns its result as if the commit had answered; not found, the DbError is thrown;
// the server out of reach, CommitInDoubt, which the dialog keeps (commit_recovery.h). Either
// way a second store books once.

//! Books a receipt into the warehouse `warehouseName` of `slot`: the stock rises by the
//! quantity, the row carries BEVET, AR, EGYSAR and the BBIZETAG document number.
BookingResult BookReceipt(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry);
//! Books an issue from the warehouse `warehouseName` of `slot`: the stock falls by the
//! quantity, the row carries KIVET, the KBIZETAG document number and the job number. Checks the
//! stock, then the warehouse (StockExceeded before WarehouseNotFound).
BookingResult BookIssue(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry);

struct TransferResult {
    QString documentNumber;     //!< from the source warehouse's RKBIZETAG and counter
    BookingResult source;       //!< the issuing side (its documentNumber as above)
    BookingResult target;       //!< the receiving side
    QChar targetSlot;
};

//! Books a transfer of `entry.quantity` from the warehouse `sourceName` of `sourceSlot` to the
//! warehouse named `targetName` (trimmed; its slot from VEMZKOD): both slots' item numbers and
//! stocks change, AKTK does not; the issuing row goes into the source table, the receiving row
//! into the target table, both carrying the source's RKBIZETAG document number in RKBIZ and the
//! other warehouse's name in CRNEV; both warehouses' counters rise. Checks the target, then the
//! source warehouse, then the stock (TargetWarehouseNotFound, UnknownTargetSlot, SameWarehouse,
//! WarehouseNotFound, StockExceeded in this order).
TransferResult BookTransfer(TDataModule2& data, QChar sourceSlot, const QString& sourceName, const QString& targetName,
                            const MovementEntry& entry);

} // namespace vem::data
