// The booking rules of every stock movement.
#include "data/booking/booking.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace vem::data {

using vem::db::DbError;
using vem::db::PooledConnection;
using vem::db::Table;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");

WarehouseSlotTables slotTables(QChar slot)
{
    const auto tables = warehouseSlotTables(slot);
    if (!tables)
        throw BookingError(BookingError::Kind::UnknownSlot, errorCaption,
                           QStringLiteral("no warehouse slot '%1'").arg(slot));
    return *tables;
}

Table& movementTableOf(TDataModule2& data, QChar slot)
{
    slotTables(slot);
    return *data.movementTable(slot);
}

PooledConnection& unitConnection(TDataModule2& data, const char* step)
{
    vem::db::UnitOfWork* unit = data.UniConnection1->activeUnit();
    if (!unit)
        throw BookingError(BookingError::Kind::NotInUnit, errorCaption,
                           QStringLiteral("%1 needs a unit of work").arg(QLatin1String(step)));
    return unit->connection();
}

qint64 wholeNumber(const QVariant& value)
{
    return value.isNull() ? 0 : qint64(std::llround(value.toDouble()));
}

std::optional<QVariant> readCounter(PooledConnection& unit, const QString& name)
{
    // FLOAT comes as text with six digits; as DOUBLE it keeps every bit.
    QSqlQuery q = unit.exec(QStringLiteral("SELECT CAST(`C` AS DOUBLE) FROM `Config` WHERE `A` = ? LIMIT 1 FOR UPDATE"), {name},
                            QStringLiteral("counter"));
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

qint64 countMovementRows(PooledConnection& unit, QChar slot)
{
    QSqlQuery q = unit.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(slotTables(slot).movementTable), {},
                            QStringLiteral("counter"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

BookingError::BookingError(Kind kind, QString caption, QString message, QString lookupCaption)
    : std::runtime_error(message.toStdString()),
      m_kind(kind),
      m_caption(std::move(caption)),
      m_message(std::move(message)),
      m_lookupCaption(std::move(lookupCaption))
{
}

// ---- amounts ----

bool CheckAmountFormat(const QString& text)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (!(c >= u'0' && c <= u'9') && c != u',')
            return false;
    return true;
}

bool amountIsEmpty(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QStringLiteral(",");
}

std::optional<double> convertAmount(const QString& text)
{
    if (!CheckAmountFormat(text))
        return std::nullopt;
    if (amountIsEmpty(text))
        return 0.0;
    return vem::text::parseDecimal(text.trimmed());
}

// ---- numbers ----

QString documentNumberText(const QString& prefix, qint64 lastNumber)
{
    return prefix + u'-' + QStringLiteral("%1").arg(lastNumber + 1, 7, 10, QLatin1Char('0'));
}

QString documentCounterName(QChar slot)
{
    return QStringLiteral("BIZSZ") + slot;
}

qint64 lockDocumentCounter(PooledConnection& unit, QChar slot)
{
    const QString name = documentCounterName(slot);
    if (auto value = readCounter(unit, name); value && !value->isNull())
        return wholeNumber(*value);
    // Missing (or never set): made once from the movement table's rows, under a named lock so
    // that two workstations do not both create it. The new row stays locked by this transaction.
    const vem::db::NamedLock creating(unit, name, QStringLiteral("counter"),
                                      QStringLiteral("Lock wait timeout exceeded; the document counter is being created"));
    auto value = readCounter(unit, name);
    if (value && !value->isNull())
        return wholeNumber(*value);
    const qint64 count = countMovementRows(unit, slot);
    if (value)
        unit.exec(QStringLiteral("UPDATE `Config` SET `C` = ? WHERE `A` = ? LIMIT 1"), {double(count), name},
                  QStringLiteral("counter"));
    else
        unit.exec(QStringLiteral("INSERT INTO `Config` (`A`, `C`) VALUES (?, ?)"), {name, double(count)},
                  QStringLiteral("counter"));
    return count;
}

// ---- the steps ----

void FindChosenProduct(TDataModule2& data, const QString& productName)
{
    Table& product = *data.tbl_T_Termek;
    // The row the user chose, its lock carried into the unit of work: locked and read as stored
    // when it was chosen, nobody can have changed it since.
    if (product.state() == vem::db::TableState::Edit && product.editsInUnit() && !product.isModified()
        && product.asString(u"MEGN") == productName)
        return;
    product.cancel();
    const auto notFound = [](const QString& lookupCaption = {}) {
        return BookingError(BookingError::Kind::ProductNotFound, errorCaption,
                            QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"), lookupCaption);
    };
    const auto findAfterReread = [&] {
        try {
            product.refresh();
            product.first();
            return product.locate(u"MEGN", productName);
        } catch (const DbError&) {
            throw notFound(QStringLiteral("Termék adat keresés:"));
        }
    };
    // Locking the row reads it again as stored now, so the rest of the table need not be read:
    // only a product this table object does not hold (stored elsewhere since it was read) or
    // one that has gone from the server since costs a re-read of the whole table.
    bool found = false;
    try {
        found = product.locate(u"MEGN", productName);
    } catch (const DbError&) {
        throw notFound(QStringLiteral("Termék adat keresés:"));
    }
    if (!found && !findAfterReread())
        throw notFound();
    try {
        product.edit();
    } catch (const DbError& e) {
        if (e.number() != vem::db::errors::rowChanged)
            throw;
        if (!findAfterReread())
            throw notFound();
        product.edit();
    }
}

qint64 NextItemNumber(TDataModule2& data, QChar slot)
{
    return wholeNumber(data.tbl_T_Termek->value(slotTables(slot).itemNumberColumn)) + 1;
}

void FindCurrentWarehouseRow(TDataModule2& data, const QString& warehouseName, bool refresh)
{
    Table& warehouses = *data.tbl_Vemsor;
    bool found = false;
    try {
        if (refresh)
            warehouses.refresh();
        warehouses.first();
        found = warehouses.locate(u"RNEV", warehouseName);
    } catch (const DbError&) {
        throw BookingError(BookingError::Kind::WarehouseNotFound, errorCaption,
                           QStringLiteral("Nem találhatók a vemsor adatai !!!"), QStringLiteral("Vemsor adat keresés:"));
    }
    if (!found)
        throw BookingError(BookingError::Kind::WarehouseNotFound, errorCaption,
                           QStringLiteral("Nem találhatók a vemsor adatai !!!"));
}

namespace {

// The document number after `lastNumber` with the current warehouse row's prefix.
QString documentNumberAfter(TDataModule2& data, const QString& prefixColumn, qint64 lastNumber)
{
    const QVariant prefix = data.tbl_Vemsor->value(prefixColumn);
    return documentNumberText(prefix.isNull() ? QString() : prefix.toString(), lastNumber);
}

} // namespace

QString NextDocumentNumber(TDataModule2& data, const QString& prefixColumn, QChar slot)
{
    PooledConnection& unit = unitConnection(data, "NextDocumentNumber");
    return documentNumberAfter(data, prefixColumn, lockDocumentCounter(unit, slot));
}

double UpdateProductStock(TDataModule2& data, QChar slot, double stockChange, double totalChange, qint64 itemNumber)
{
    const WarehouseSlotTables tables = slotTables(slot);
    Table& product = *data.tbl_T_Termek;
    const double before = product.asFloat(tables.stockColumn);
    product.setValue(u"AKTK", product.asFloat(u"AKTK") + totalChange);
    product.setValue(tables.itemNumberColumn, double(itemNumber));
    product.setValue(tables.stockColumn, before + stockChange);
    product.post();
    return before;
}

namespace {

// InsertMovementRow with the slot's counter already locked in this unit and read as `last`.
void insertCountedMovementRow(TDataModule2& data, QChar slot, const MovementRow& row, qint64 last)
{
    PooledConnection& unit = unitConnection(data, "InsertMovementRow");
    Table& movements = movementTableOf(data, slot);
    const QString counter = documentCounterName(slot);
    if (last + 1 > documentCounterLimit)
        throw BookingError(BookingError::Kind::CounterFull, errorCaption,
                           QStringLiteral("the document counter %1 is full").arg(counter));
    unit.exec(QStringLiteral("UPDATE `Config` SET `C` = ? WHERE `A` = ? LIMIT 1"), {double(last + 1), counter},
              QStringLiteral("counter"));
    movements.insert();
    movements.setValue(u"CRNEV", row.CRNEV);
    movements.setValue(u"MEGN", row.MEGN);
    movements.setValue(u"SZALL", row.SZALL);
    movements.setValue(u"DAT", row.DAT);
    movements.setValue(u"KESZLE", row.KESZLE);
    movements.setValue(u"TTSZ", double(row.TTSZ));
    movements.setValue(u"BIZ", row.BIZ);
    movements.setValue(u"BEVET", row.BEVET);
    movements.setValue(u"KIVET", row.KIVET);
    movements.setValue(u"AR", row.AR);
    movements.setValue(u"EGYSAR", row.EGYSAR);
    movements.setValue(u"KESZL", row.KESZL);
    movements.setValue(u"BEVBIZ", row.BEVBIZ);
    movements.setValue(u"KIVBIZ", row.KIVBIZ);
    movements.setValue(u"RKBIZ", row.RKBIZ);
    movements.setValue(u"BIZNYOMT", row.BIZNYOMT);
    movements.setValue(u"MEGJ", row.MEGJ);
    movements.setValue(u"STORNO", row.STORNO);
    movements.setValue(u"STORNOT", row.STORNOT);
    movements.setValue(u"NTMP", row.NTMP);
    movements.setValue(u"CTMP", row.CTMP);
    movements.setValue(u"EA", row.EA);
    movements.setValue(u"EB", row.EB);
    movements.setValue(u"EC", row.EC);
    movements.post();
}

} // namespace

void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row)
{
    insertCountedMovementRow(data, slot, row, lockDocumentCounter(unitConnection(data, "InsertMovementRow"), slot));
}

void SetDocumentPrinted(TDataModule2& data, QChar slot, const QString& productName, qint64 itemNumber)
{
    // Found by its key on the server: the movement table's rows are not read for one flag.
    Table& movements = movementTableOf(data, slot);
    if (!movements.editByKey(QStringLiteral("MEGN;TTSZ"), {productName, double(itemNumber)}))
        return;
    movements.setValue(u"BIZNYOMT", true);
    movements.post();
}

// ---- whole bookings ----

namespace {

enum class Kind { Receipt, Issue };

BookingResult bookMovement(TDataModule2& data, QChar slot, const QString& warehouseName, Kind kind,
                           const MovementEntry& entry)
{
    slotTables(slot);
    const bool receipt = kind == Kind::Receipt;
    const double change = receipt ? entry.quantity : -entry.quantity;
    vem::db::UnitOfWork unit(*data.UniConnection1, *data.tbl_T_Termek);
    FindChosenProduct(data, entry.productName);
    BookingResult result;
    result.itemNumber = NextItemNumber(data, slot);
    FindCurrentWarehouseRow(data, warehouseName, receipt);
    // The counter is locked once and raised by the insert below.
    const qint64 lastNumber = lockDocumentCounter(unit.connection(), slot);
    result.documentNumber =
        documentNumberAfter(data, receipt ? QStringLiteral("BBIZETAG") : QStringLiteral("KBIZETAG"), lastNumber).trimmed();
    result.stockBefore = UpdateProductStock(data, slot, change, change, result.itemNumber);
    result.stockAfter = result.stockBefore + change;

    MovementRow row;
    row.MEGN = entry.productName.trimmed();
    row.SZALL = entry.supplier.trimmed();
    row.DAT = entry.date;
    row.KESZLE = result.stockBefore;
    row.TTSZ = result.itemNumber;
    row.BIZ = entry.document.trimmed();
    row.KESZL = result.stockAfter;
    row.MEGJ = entry.note;
    row.EA = entry.otherA.trimmed();
    row.EB = entry.otherB.trimmed();
    if (receipt) {
        row.BEVET = entry.quantity;
        row.AR = entry.price;
        row.EGYSAR = entry.unitPrice;
        row.BEVBIZ = result.documentNumber;
    } else {
        row.KIVET = entry.quantity;
        row.KIVBIZ = result.documentNumber;
        row.EC = entry.jobNumber.trimmed();
    }
    insertCountedMovementRow(data, slot, row, lastNumber);
    unit.commit();
    Table& product = *data.tbl_T_Termek;
    result.totalStock = product.locate(u"MEGN", entry.productName) ? product.asFloat(u"AKTK") : 0;
    return result;
}

} // namespace

BookingResult BookReceipt(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry)
{
    return bookMovement(data, slot, warehouseName, Kind::Receipt, entry);
}

BookingResult BookIssue(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry)
{
    return bookMovement(data, slot, warehouseName, Kind::Issue, entry);
}

TransferResult BookTransfer(TDataModule2& data, QChar sourceSlot, const QString& sourceName, const QString& targetName,
                            const MovementEntry& entry)
{
    const WarehouseSlotTables source = slotTables(sourceSlot);
    vem::db::UnitOfWork unit(*data.UniConnection1, *data.tbl_T_Termek);
    FindChosenProduct(data, entry.productName);
    FindCurrentWarehouseRow(data, targetName.trimmed(), false);
    const QString targetCode = data.tbl_Vemsor->asString(u"VEMZKOD");
    const QChar targetSlot = targetCode.size() == 1 ? targetCode[0] : QChar();
    const WarehouseSlotTables target = slotTables(targetSlot);
    if (targetSlot == sourceSlot)
        throw BookingError(BookingError::Kind::SameWarehouse, errorCaption,
                           QStringLiteral("A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!"));

    TransferResult result;
    result.targetSlot = targetSlot;
    result.source.itemNumber = NextItemNumber(data, sourceSlot);
    result.target.itemNumber = NextItemNumber(data, targetSlot);
    FindCurrentWarehouseRow(data, sourceName, false);
    // Both counters are raised below; they are taken in slot order.
    PooledConnection& connection = unit.connection();
    const qint64 firstLast = lockDocumentCounter(connection, std::min(sourceSlot, targetSlot));
    const qint64 secondLast = lockDocumentCounter(connection, std::max(sourceSlot, targetSlot));
    const qint64 sourceLast = sourceSlot < targetSlot ? firstLast : secondLast;
    const qint64 targetLast = sourceSlot < targetSlot ? secondLast : firstLast;
    result.documentNumber = documentNumberAfter(data, QStringLiteral("RKBIZETAG"), sourceLast).trimmed();
    result.source.documentNumber = result.target.documentNumber = result.documentNumber;

    Table& product = *data.tbl_T_Termek;
    result.source.stockBefore = product.asFloat(source.stockColumn);
    result.target.stockBefore = product.asFloat(target.stockColumn);
    result.source.stockAfter = result.source.stockBefore - entry.quantity;
    result.target.stockAfter = result.target.stockBefore + entry.quantity;
    product.setValue(source.itemNumberColumn, double(result.source.itemNumber));
    product.setValue(target.itemNumberColumn, double(result.target.itemNumber));
    product.setValue(source.stockColumn, result.source.stockAfter);
    product.setValue(target.stockColumn, result.target.stockAfter);
    product.post();

    MovementRow row;
    row.MEGN = entry.productName.trimmed();
    row.SZALL = entry.supplier.trimmed();
    row.DAT = entry.date;
    row.BIZ = entry.document.trimmed();
    row.RKBIZ = result.documentNumber;
    row.MEGJ = entry.note;
    row.EA = entry.otherA.trimmed();
    row.EB = entry.otherB.trimmed();

    MovementRow receiving = row;
    row.CRNEV = targetName.trimmed();
    row.KESZLE = result.source.stockBefore;
    row.TTSZ = result.source.itemNumber;
    row.KIVET = entry.quantity;
    row.KESZL = result.source.stockAfter;
    receiving.CRNEV = sourceName.trimmed();
    receiving.KESZLE = result.target.stockBefore;
    receiving.TTSZ = result.target.itemNumber;
    receiving.BEVET = entry.quantity;
    receiving.KESZL = result.target.stockAfter;
    insertCountedMovementRow(data, sourceSlot, row, sourceLast);
    insertCountedMovementRow(data, targetSlot, receiving, targetLast);
    unit.commit();
    result.source.totalStock = result.target.totalStock =
        product.locate(u"MEGN", entry.productName) ? product.asFloat(u"AKTK") : 0;
    return result;
}

} // namespace vem::data
