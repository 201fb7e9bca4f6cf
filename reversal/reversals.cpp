// The receipt, issue and transfer reversals.
#include "reversal/reversals.h"

#include "data/booking/commit_recovery.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/db/unit_of_work.h"

#include <algorithm>
#include <functional>

namespace vem::reversal {

using vem::data::BookingError;
using vem::data::MovementKind;
using vem::data::MovementRow;
using vem::data::TDataModule2;
using vem::db::Table;
using Kind = BookingError::Kind;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
// What a database error of a lookup shows "Hiba történt !!!" under; the lookup then finds nothing.
const QString warehouseLookupCaption = QStringLiteral("Vemsor adat keresés:");
const QString movementLookupCaption = QStringLiteral("Vemsori mozgás adat keresés:");

BookingError refusal(Kind kind, const QString& message)
{
    return BookingError(kind, errorCaption, message);
}

vem::data::WarehouseSlotTables slotTables(QChar slot)
{
    const auto tables = vem::data::warehouseSlotTables(slot);
    if (!tables)
        throw refusal(Kind::UnknownSlot, QStringLiteral("Nem találhatók a vemsor adatai !!!"));
    return *tables;
}

// A document number stored in a column too narrow for it keeps its beginning.
QString fitted(const Table& table, const QString& column, const QString& text)
{
    const auto index = table.columnIndex(column);
    const int width = index ? table.columns()[*index].width : 0;
    return width > 0 ? text.left(width) : text;
}

// The product as FindChosenProduct finds it, refused with the dialog's own words.
void findProduct(TDataModule2& data, const QString& productName, const QString& notFound)
{
    try {
        vem::data::FindChosenProduct(data, productName);
    } catch (const BookingError& e) {
        if (e.kind() != Kind::ProductNotFound)
            throw;
        throw BookingError(e.kind(), e.caption(), notFound, e.lookupCaption());
    }
    // A retry answered after the row went elsewhere may have taken the row standing in its place.
    if (data.tbl_T_Termek->asString(u"MEGN") != productName)
        throw BookingError(Kind::ProductNotFound, errorCaption, notFound);
}

// Runs `reversal`; a refusal after which the dialog keeps the product row held takes the row
// again once the unit has rolled back, locked by its name without reading the products.
template <typename Result>
Result holdingAfterRefusal(TDataModule2& data, const QString& productName, const std::function<Result()>& reversal)
{
    try {
        return reversal();
    } catch (const BookingError& e) {
        switch (e.kind()) {
        case Kind::NegativeStock:
        case Kind::WarehouseNotFound:
        case Kind::SourceWarehouseNotFound:
        case Kind::TargetWarehouseNotFound:
            try {
                data.tbl_T_Termek->editByKey(QStringLiteral("MEGN"), {productName});
            } catch (...) {
                // Not held again (another workstation took it): the refusal is still what counts.
            }
            break;
        default: break;
        }
        throw;
    }
}

// The locked row as read, refused when it is reversed or a reversal.
MovementRow lockedRow(const Table& movements)
{
    const MovementRow row = vem::data::movementRowOf(movements);
    if (row.STORNO || row.STORNOT)
        throw refusal(Kind::AlreadyReversed, QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
    return row;
}

// Locks the row of `productName` and `itemNumber` in `movements`; `missing` when there is none.
MovementRow lockRow(Table& movements, const QString& productName, qint64 itemNumber, const BookingError& missing)
{
    if (!movements.editByKey(QStringLiteral("MEGN;TTSZ"), {productName, double(itemNumber)}))
        throw missing;
    return lockedRow(movements);
}

// Locks a row read earlier in this unit by what it held then, in one step; by its key when it
// has changed since (then read as it is now).
MovementRow lockReadRow(Table& movements, const QVariantMap& read, const QString& productName, qint64 itemNumber,
                        const BookingError& missing)
{
    if (movements.editByValues(read))
        return lockedRow(movements);
    return lockRow(movements, productName, itemNumber, missing);
}

BookingError rowMissing()
{
    return refusal(Kind::RowNotFound, QStringLiteral("Nem található a sztornózandó tétel !!!"));
}

// A receipt's or an issue's reversal: the opposite movement of the whole quantity in its slot.
ReversalResult reverseSingle(TDataModule2& data, QChar slot, const QString& warehouseName, const QString& productName,
                             qint64 itemNumber, const ReversalTexts& texts, MovementKind kind)
{
    const vem::data::WarehouseSlotTables tables = slotTables(slot);
    const bool receipt = kind == MovementKind::Receipt;
    Table& product = *data.tbl_T_Termek;
    Table& movements = *data.movementTable(slot);
    ReversalResult result;
    vem::db::UnitOfWork unit(*data.UniConnection1, product);
    findProduct(data, productName,
                receipt ? QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!")
                        : QStringLiteral("Nem találhatók a temék adatai, ezért a sztornózás nem hajtható végre !!!"));
    const qint64 lastNumber = vem::data::lockDocumentCounter(data, slot);
    vem::data::FindCurrentWarehouseRow(data, slot, warehouseName);
    const MovementRow reversed = lockRow(movements, productName, itemNumber, rowMissing());
    if (vem::data::MovementKindOf(reversed) != kind)
        throw rowMissing();

    result.quantity = receipt ? reversed.BEVET : reversed.KIVET;
    const double change = receipt ? -result.quantity : result.quantity;
    result.stockBefore = product.asFloat(tables.stockColumn);
    result.stockAfter = vem::data::stockAfterMovement(result.stockBefore, change);
    if (result.stockAfter < 0)
        throw refusal(Kind::NegativeStock,
                      QStringLiteral("Sztornózás nem hajtható végre, mert a művelet utáni készlet negatív előjelű lenne !!!"));
    result.itemNumber = vem::data::NextItemNumber(data, slot);
    result.documentNumber = ReversalDocumentNumber(itemNumber, result.itemNumber);

    vem::data::PostedProduct posted;
    vem::data::UpdateProductStock(data, slot, change, change, result.itemNumber, &posted);
    result.product = posted.texts;
    result.totalStock = posted.AKTK;
    movements.setValue(u"STORNO", true);
    movements.post();
    MovementRow row;
    row.MEGN = productName.trimmed();
    row.DAT = texts.date;
    row.KESZLE = result.stockBefore;
    row.TTSZ = result.itemNumber;
    row.KESZL = result.stockAfter;
    row.MEGJ = texts.note;
    row.STORNOT = true;
    row.EA = texts.otherA.trimmed();
    row.EB = texts.otherB.trimmed();
    if (receipt) {
        row.SZALL = reversed.SZALL.trimmed();
        row.KIVET = result.quantity;
        row.KIVBIZ = fitted(movements, QStringLiteral("KIVBIZ"), result.documentNumber);
    } else {
        row.BEVET = result.quantity;
        row.BEVBIZ = fitted(movements, QStringLiteral("BEVBIZ"), result.documentNumber);
        row.EC = texts.otherC.trimmed();
    }
    vem::data::InsertMovementRow(data, slot, row, lastNumber);
    result.row = receipt ? vem::data::BookedRow{slot, row.MEGN, row.TTSZ, QStringLiteral("KIVBIZ"), row.KIVBIZ}
                         : vem::data::BookedRow{slot, row.MEGN, row.TTSZ, QStringLiteral("BEVBIZ"), row.BEVBIZ};
    vem::data::commitBooking(unit, data, result.row, result);
    return result;
}

// The transfer row chosen and its partner, the warehouses and slots of both sides.
struct TransferRows {
    MovementRow chosen;
    QVariantMap chosenColumns; // as read, to lock it by them

    bool chosenIsTarget = false; // it received the quantity
    double quantity = 0;
    QString otherWarehouse; // the chosen row's CRNEV: the partner's warehouse
    QChar partnerSlot;
};

BookingError sideMissing(bool target)
{
    return target ? refusal(Kind::RowNotFound, QStringLiteral("Nem található a cél vemsor eredeti tétele !!!"))
                  : refusal(Kind::RowNotFound, QStringLiteral("Nem található a forrás vemsor eredeti tétele !!!"));
}

BookingError sideWarehouseMissing(bool target)
{
    return target ? refusal(Kind::TargetWarehouseNotFound, QStringLiteral("Nem találhatók a cél vemsor adatai !!!"))
                  : refusal(Kind::SourceWarehouseNotFound, QStringLiteral("Nem találhatók a forrás vemsor adatai !!!"));
}

BookingError partnerWarehouseMissing()
{
    return refusal(Kind::PartnerWarehouseNotFound, QStringLiteral("Nem találhatók a célvemsor adatai !!!"));
}

// The slot of the warehouse named `name` that is not `ownSlot`; `missing` when there is none.
QChar otherWarehouseSlot(TDataModule2& data, const QString& name, QChar ownSlot, const BookingError& missing)
{
    QChar slot;
    try {
        slot = vem::data::FindTargetWarehouseRow(data, name).slot;
    } catch (const BookingError& e) {
        if (e.kind() != Kind::TargetWarehouseNotFound && e.kind() != Kind::UnknownTargetSlot)
            throw;
        // A warehouse looked up by name, whatever the booking rules call their target.
        throw BookingError(missing.kind(), missing.caption(), missing.message(),
                           e.lookupCaption().isEmpty() ? QString() : warehouseLookupCaption);
    }
    if (slot == ownSlot)
        throw missing;
    return slot;
}

// The chosen transfer row of `columns` and the slot of the warehouse its CRNEV names; when
// `knownPartnerSlot` is given, that slot, checked under the counters' locks later.
TransferRows transferOf(TDataModule2& data, QChar slot, const QVariantMap& columns, QChar knownPartnerSlot)
{
    TransferRows t;
    t.chosenColumns = columns;
    t.chosen = vem::data::movementRowOf(t.chosenColumns);
    if (vem::data::MovementKindOf(t.chosen) != MovementKind::Transfer)
        throw rowMissing();
    if (t.chosen.STORNO || t.chosen.STORNOT)
        throw refusal(Kind::AlreadyReversed, QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
    t.chosenIsTarget = t.chosen.BEVET > 0;
    t.quantity = t.chosenIsTarget ? t.chosen.BEVET : t.chosen.KIVET;
    if (!(t.quantity > 0))
        throw refusal(Kind::NoQuantity, QStringLiteral("Az átvezetés mennyisége nem állapítható meg !!!"));
    t.otherWarehouse = t.chosen.CRNEV.trimmed();
    if (knownPartnerSlot.isNull())
        t.partnerSlot = otherWarehouseSlot(data, t.otherWarehouse, slot, partnerWarehouseMissing());
    else if (knownPartnerSlot == slot)
        throw partnerWarehouseMissing();
    else
        t.partnerSlot = knownPartnerSlot;
    return t;
}

// The chosen row as stored now (read, not locked: its partner's slot is needed before the
// counters are locked) and the slot of the warehouse its CRNEV names.
TransferRows readTransfer(TDataModule2& data, QChar slot, const QString& productName, qint64 itemNumber)
{
    QList<QVariantMap> found;
    try {
        found = data.movementTable(slot)->rowsByKey(QStringLiteral("MEGN;TTSZ"), {productName, double(itemNumber)}, 1);
    } catch (const vem::db::DbError& e) {
        if (e.isConnectionLost())
            throw; // the unit's transaction is gone: no lookup that found nothing
        const BookingError missing = rowMissing();
        throw BookingError(missing.kind(), missing.caption(), missing.message(), movementLookupCaption);
    }
    if (found.isEmpty())
        throw rowMissing();
    return transferOf(data, slot, found.first(), {});
}

bool sameTransfer(const MovementRow& a, const MovementRow& b)
{
    return a.RKBIZ == b.RKBIZ && a.CRNEV == b.CRNEV && float(a.BEVET) == float(b.BEVET) && float(a.KIVET) == float(b.KIVET);
}

TransferReversalResult reverseTransfer(TDataModule2& data, QChar slot, const QString& warehouseName,
                                       const QString& productName, qint64 itemNumber, const ReversalTexts& texts,
                                       const std::optional<ShownTransfer>& shown)
{
    slotTables(slot);
    Table& product = *data.tbl_T_Termek;
    vem::db::UnitOfWork unit(*data.UniConnection1, product);
    findProduct(data, productName, QStringLiteral("Nem találhatók a termék adatai !!!"));
    // What the dialog showed stands in for the first read: the row is locked by it and read
    // again below, and both warehouses are checked under the counters' locks.
    const bool fromShown = shown && !shown->chosenColumns.isEmpty() && !shown->partnerSlot.isNull();
    const TransferRows t = fromShown ? transferOf(data, slot, shown->chosenColumns, shown->partnerSlot)
                                     : readTransfer(data, slot, productName, itemNumber);
    if (fromShown && (t.chosen.MEGN != productName || t.chosen.TTSZ != itemNumber))
        throw rowMissing();
    const QChar partnerSlot = t.partnerSlot;
    const bool chosenIsTarget = t.chosenIsTarget;

    // Both counters rise; taken in slot order, they also keep both warehouses from going away:
    // read again under them, each must still hold the slot its row was found in.
    const qint64 firstLast = vem::data::lockDocumentCounter(data, std::min(slot, partnerSlot));
    const qint64 secondLast = vem::data::lockDocumentCounter(data, std::max(slot, partnerSlot));
    const qint64 chosenLast = slot < partnerSlot ? firstLast : secondLast;
    const qint64 partnerLast = slot < partnerSlot ? secondLast : firstLast;
    const QString ownWarehouse = warehouseName.trimmed();
    try {
        vem::data::FindCurrentWarehouseRow(data, slot, ownWarehouse);
    } catch (const BookingError& e) {
        if (e.kind() != Kind::WarehouseNotFound)
            throw;
        const BookingError missing = sideWarehouseMissing(chosenIsTarget);
        throw BookingError(missing.kind(), missing.caption(), missing.message(), e.lookupCaption());
    }
    if (otherWarehouseSlot(data, t.otherWarehouse, slot, sideWarehouseMissing(!chosenIsTarget)) != partnerSlot)
        throw sideWarehouseMissing(!chosenIsTarget);

    Table& chosenTable = *data.movementTable(slot);
    Table& partnerTable = *data.movementTable(partnerSlot);
    const MovementRow chosen =
        lockReadRow(chosenTable, t.chosenColumns, productName, itemNumber, sideMissing(chosenIsTarget));
    if (!sameTransfer(chosen, t.chosen))
        throw refusal(Kind::RowChanged, QStringLiteral("Az átvezetés adatai időközben megváltoztak !!!"));
    QVariantMap partnerColumns;
    MovementRow found;
    try {
        found = vem::data::FindTransferPartner(data, slot, chosen, partnerSlot, ownWarehouse, &partnerColumns);
    } catch (const vem::db::DbError& e) {
        if (e.isConnectionLost())
            throw;
        const BookingError missing = sideMissing(!chosenIsTarget);
        throw BookingError(missing.kind(), missing.caption(), missing.message(), movementLookupCaption);
    }
    // Locked by what it held when found; changed since, by its key and transfer number.
    if (!partnerTable.editByValues(partnerColumns)
        && !partnerTable.editByKey(QStringLiteral("MEGN;TTSZ;RKBIZ"), {found.MEGN, double(found.TTSZ), found.RKBIZ}))
        throw sideMissing(!chosenIsTarget);
    const MovementRow partner = lockedRow(partnerTable);

    const MovementRow& sourceRow = chosenIsTarget ? partner : chosen;
    const MovementRow& targetRow = chosenIsTarget ? chosen : partner;
    TransferReversalResult r;
    r.transferNumber = vem::data::trimmedOfControls(chosen.RKBIZ);
    r.quantity = t.quantity;
    r.source.warehouse = chosenIsTarget ? t.otherWarehouse : ownWarehouse;
    r.target.warehouse = chosenIsTarget ? ownWarehouse : t.otherWarehouse;
    r.source.slot = chosenIsTarget ? partnerSlot : slot;
    r.target.slot = chosenIsTarget ? slot : partnerSlot;
    r.source.reversedItem = sourceRow.TTSZ;
    r.target.reversedItem = targetRow.TTSZ;
    if (shown
        && (vem::data::trimmedOfControls(shown->transferNumber) != r.transferNumber || shown->sourceItem != r.source.reversedItem
            || shown->targetItem != r.target.reversedItem || float(shown->quantity) != float(r.quantity)))
        throw refusal(Kind::RowChanged, QStringLiteral("Az átvezetés adatai időközben megváltoztak !!!"));

    const auto sourceTables = slotTables(r.source.slot);
    const auto targetTables = slotTables(r.target.slot);
    r.source.stockBefore = product.asFloat(sourceTables.stockColumn);
    r.target.stockBefore = product.asFloat(targetTables.stockColumn);
    r.source.stockAfter = vem::data::stockAfterMovement(r.source.stockBefore, r.quantity);
    r.target.stockAfter = vem::data::stockAfterMovement(r.target.stockBefore, -r.quantity);
    if (r.source.stockAfter < 0)
        throw refusal(Kind::NegativeStock,
                      QStringLiteral("Sztornózás nem hajtható végre, mert a forrás vemsorban a készlet negatív lenne !!!"));
    if (r.target.stockAfter < 0)
        throw refusal(Kind::NegativeStock,
                      QStringLiteral("Sztornózás nem hajtható végre, mert a cél vemsorban a készlet negatív lenne !!!"));
    r.source.newItem = vem::data::NextItemNumber(data, r.source.slot);
    r.target.newItem = vem::data::NextItemNumber(data, r.target.slot);
    r.documentNumber = ReversalDocumentNumber(r.source.reversedItem, r.target.reversedItem, r.source.newItem, r.target.newItem);

    product.setValues({{sourceTables.itemNumberColumn, double(r.source.newItem)},
                       {targetTables.itemNumberColumn, double(r.target.newItem)},
                       {sourceTables.stockColumn, r.source.stockAfter},
                       {targetTables.stockColumn, r.target.stockAfter}});
    r.product = vem::data::postedProduct(product).texts;
    product.post();
    for (Table* reversed : {&chosenTable, &partnerTable}) {
        reversed->setValue(u"STORNO", true);
        reversed->post();
    }

    MovementRow row;
    row.MEGN = productName.trimmed();
    row.DAT = texts.date;
    row.RKBIZ = fitted(chosenTable, QStringLiteral("RKBIZ"), r.documentNumber);
    row.MEGJ = texts.note;
    row.STORNOT = true;
    row.EA = texts.otherA.trimmed();
    row.EB = texts.otherB.trimmed();
    row.EC = texts.otherC.trimmed();
    MovementRow issuing = row;
    row.CRNEV = r.target.warehouse;
    row.KESZLE = r.source.stockBefore;
    row.TTSZ = r.source.newItem;
    row.BEVET = r.quantity;
    row.KESZL = r.source.stockAfter;
    issuing.CRNEV = r.source.warehouse;
    issuing.KESZLE = r.target.stockBefore;
    issuing.TTSZ = r.target.newItem;
    issuing.KIVET = r.quantity;
    issuing.KESZL = r.target.stockAfter;
    vem::data::InsertMovementRow(data, r.source.slot, row, chosenIsTarget ? partnerLast : chosenLast);
    vem::data::InsertMovementRow(data, r.target.slot, issuing, chosenIsTarget ? chosenLast : partnerLast);
    r.source.row = {r.source.slot, row.MEGN, row.TTSZ, QStringLiteral("RKBIZ"), row.RKBIZ};
    r.target.row = {r.target.slot, issuing.MEGN, issuing.TTSZ, QStringLiteral("RKBIZ"), issuing.RKBIZ};
    vem::data::commitBooking(unit, data, r.source.row, r);
    return r;
}

} // namespace

QString ReversalDocumentNumber(qint64 reversedItem, qint64 newItem)
{
    return QStringLiteral("SB-%1-%2").arg(reversedItem).arg(newItem);
}

QString ReversalDocumentNumber(qint64 sourceItem, qint64 targetItem, qint64 newSourceItem, qint64 newTargetItem)
{
    return QStringLiteral("SB-%1-%2-%3-%4").arg(sourceItem).arg(targetItem).arg(newSourceItem).arg(newTargetItem);
}

QString defaultReversalNote(qint64 reversedItem)
{
    return QStringLiteral("%1. t. sztornózása").arg(reversedItem);
}

ReversalResult ReverseReceipt(TDataModule2& data, QChar slot, const QString& warehouseName, const QString& productName,
                              qint64 itemNumber, const ReversalTexts& texts)
{
    return holdingAfterRefusal<ReversalResult>(data, productName, [&] {
        return reverseSingle(data, slot, warehouseName, productName, itemNumber, texts, MovementKind::Receipt);
    });
}

ReversalResult ReverseIssue(TDataModule2& data, QChar slot, const QString& warehouseName, const QString& productName,
                            qint64 itemNumber, const ReversalTexts& texts)
{
    return holdingAfterRefusal<ReversalResult>(data, productName, [&] {
        return reverseSingle(data, slot, warehouseName, productName, itemNumber, texts, MovementKind::Issue);
    });
}

TransferReversalResult ReverseTransfer(TDataModule2& data, QChar slot, const QString& warehouseName,
                                       const QString& productName, qint64 itemNumber, const ReversalTexts& texts,
                                       const std::optional<ShownTransfer>& shown)
{
    return holdingAfterRefusal<TransferReversalResult>(data, productName, [&] {
        return reverseTransfer(data, slot, warehouseName, productName, itemNumber, texts, shown);
    });
}

} // namespace vem::reversal
