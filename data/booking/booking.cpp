// The booking rules of every stock movement.
#include "data/booking/booking.h"

#include "data/booking/commit_recovery.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/db/trimmed_match.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vem::data {

using vem::db::DbError;
using vem::db::PooledConnection;
using vem::db::Table;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString warehouseNotFoundText = QStringLiteral("Nem találhatók a vemsor adatai !!!");
const QString productLookupCaption = QStringLiteral("Termék adat keresés:");
const QString warehouseLookupCaption = QStringLiteral("Vemsor adat keresés:");

WarehouseSlotTables slotTables(QChar slot)
{
    const auto tables = warehouseSlotTables(slot);
    if (!tables)
        throw BookingError(BookingError::Kind::UnknownSlot, errorCaption, warehouseNotFoundText);
    return *tables;
}

Table& movementTableOf(TDataModule2& data, QChar slot)
{
    slotTables(slot);
    return *data.movementTable(slot);
}

PooledConnection& unitConnection(TDataModule2& data)
{
    vem::db::UnitOfWork* unit = data.UniConnection1->activeUnit();
    if (!unit)
        throw BookingError(BookingError::Kind::NotInUnit, errorCaption,
                           QStringLiteral("Belső hiba: a könyvelés egy lépése tranzakción kívül futott !!!"));
    return unit->connection();
}

qint64 wholeNumber(const QVariant& value)
{
    return value.isNull() ? 0 : qint64(std::llround(value.toDouble()));
}

std::optional<QVariant> readCounter(PooledConnection& unit, const QString& name)
{
    // Through the binary protocol: the FLOAT as stored, in one round trip.
    std::optional<QVariant> value;
    unit.readRows(QStringLiteral("SELECT `C` FROM `Config` WHERE `A` = ? LIMIT 1 FOR UPDATE"), {name}, QStringLiteral("counter"),
                  vem::db::BinaryRead{{}, [&](const vem::db::BinaryRow& row) {
                      value = row.isNull(0) ? QVariant() : QVariant(row.number(0));
                  }});
    return value;
}

qint64 countMovementRows(PooledConnection& unit, QChar slot)
{
    QSqlQuery q = unit.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(slotTables(slot).movementTable), {},
                            QStringLiteral("counter"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

// A read as committed now: in the unit of work's transaction when one runs (it must see its
// own writes), else on the shared connection.
QSqlQuery readNow(TDataModule2& data, const QString& sql, const QVariantList& binds, const QString& step)
{
    vem::db::UnitOfWork* unit = data.UniConnection1->activeUnit();
    return unit ? unit->connection().exec(sql, binds, step) : data.UniConnection1->exec(sql, binds, step);
}

// As readNow, through the binary protocol (a statement kept, one round trip).
void readRowsNow(TDataModule2& data, const QString& sql, const QVariantList& binds, const QString& step,
                 const std::function<void(const vem::db::BinaryRow&)>& row)
{
    const vem::db::BinaryRead read{{}, row};
    if (vem::db::UnitOfWork* unit = data.UniConnection1->activeUnit())
        unit->connection().readRows(sql, binds, step, read);
    else
        data.UniConnection1->readRows(sql, binds, step, read);
}

// Whether a warehouse bears `name` now, both trimmed.
bool namesAWarehouse(TDataModule2& data, const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return false;
    const QString sql = QStringLiteral("SELECT `RNEV` FROM `Vemsor` WHERE ") + vem::db::trimmedMatchCondition(QStringLiteral("RNEV"));
    QSqlQuery q = readNow(data, sql, {wanted}, QStringLiteral("warehouse"));
    while (q.next())
        if (vem::db::sameTrimmed(q.value(0).toString(), wanted))
            return true;
    return false;
}

} // namespace

BookingError::BookingError(Kind kind, QString caption, QString message, QString lookupCaption,
                           std::optional<double> storedStock)
    : std::runtime_error(message.toStdString()),
      m_kind(kind),
      m_caption(std::move(caption)),
      m_message(std::move(message)),
      m_lookupCaption(std::move(lookupCaption)),
      m_storedStock(storedStock)
{
}

// ---- the kind of a stored movement row ----

QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

std::optional<MovementKind> MovementKindOf(const QString& BEVBIZ, const QString& KIVBIZ, const QString& RKBIZ)
{
    const bool receipt = !trimmedOfControls(BEVBIZ).isEmpty();
    const bool issue = !trimmedOfControls(KIVBIZ).isEmpty();
    const bool transfer = !trimmedOfControls(RKBIZ).isEmpty();
    if (receipt + issue + transfer != 1)
        return std::nullopt;
    return receipt ? MovementKind::Receipt : issue ? MovementKind::Issue : MovementKind::Transfer;
}

std::optional<MovementKind> MovementKindOf(const MovementRow& row)
{
    return MovementKindOf(row.BEVBIZ, row.KIVBIZ, row.RKBIZ);
}

QString movementKindUnknownText()
{
    return QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!");
}

namespace {
//! A row from its columns by name, as `value` gives them (NULL invalid).
template <class Value>
MovementRow movementRowFrom(const Value& value)
{
    const auto text = [&](QStringView name) { return value(name).toString(); };
    const auto number = [&](QStringView name) { return value(name).toDouble(); };
    MovementRow r;
    r.CRNEV = text(u"CRNEV");
    r.MEGN = text(u"MEGN");
    r.SZALL = text(u"SZALL");
    r.DAT = text(u"DAT");
    r.KESZLE = number(u"KESZLE");
    r.TTSZ = wholeNumber(value(u"TTSZ"));
    r.BIZ = text(u"BIZ");
    r.BEVET = number(u"BEVET");
    r.KIVET = number(u"KIVET");
    r.AR = number(u"AR");
    r.EGYSAR = number(u"EGYSAR");
    r.KESZL = number(u"KESZL");
    r.BEVBIZ = text(u"BEVBIZ");
    r.KIVBIZ = text(u"KIVBIZ");
    r.RKBIZ = text(u"RKBIZ");
    r.BIZNYOMT = value(u"BIZNYOMT").toBool();
    r.MEGJ = text(u"MEGJ");
    r.STORNO = value(u"STORNO").toBool();
    r.STORNOT = value(u"STORNOT").toBool();
    r.NTMP = number(u"NTMP");
    r.CTMP = text(u"CTMP");
    r.EA = text(u"EA");
    r.EB = text(u"EB");
    r.EC = text(u"EC");
    return r;
}
} // namespace

MovementRow movementRowOf(const QVariantMap& c)
{
    return movementRowFrom([&](QStringView name) { return c.value(name.toString()); });
}

MovementRow movementRowOf(const Table& movements)
{
    // Straight from the current row: no map of every column on the way.
    return movementRowFrom([&](QStringView name) { return movements.value(name); });
}

MovementRow FindTransferPartner(TDataModule2& data, QChar rowSlot, const MovementRow& row, QChar partnerSlot,
                                const QString& warehouseName, QVariantMap* columns)
{
    // A receiving row's partner issued what it received, an issuing row's received it.
    const bool receiving = row.BEVET > 0;
    const double quantity = receiving ? row.BEVET : row.KIVET;
    if (!(quantity > 0))
        throw BookingError(BookingError::Kind::NoQuantity, errorCaption,
                           QStringLiteral("Az átvezetés mennyisége nem állapítható meg !!!"));
    Table& partners = movementTableOf(data, partnerSlot);
    QList<std::pair<MovementRow, QVariantMap>> candidates;
    for (const QVariantMap& read : partners.rowsByKey(QStringLiteral("RKBIZ;MEGN"), {row.RKBIZ, row.MEGN})) {
        const MovementRow candidate = movementRowOf(read);
        if (partnerSlot == rowSlot && candidate.TTSZ == row.TTSZ)
            continue;
        if (float(receiving ? candidate.KIVET : candidate.BEVET) == float(quantity))
            candidates.append({candidate, read});
    }
    const QString own = warehouseName.trimmed();
    const auto ambiguous = [] {
        return BookingError(BookingError::Kind::PartnerAmbiguous, errorCaption,
                            QStringLiteral("Az átvezetés párja nem azonosítható !!!"));
    };
    if (candidates.size() > 1) {
        candidates.removeIf([&](const auto& c) { return c.first.CRNEV.trimmed() != own; });
        if (candidates.size() != 1)
            throw ambiguous();
    } else if (candidates.size() == 1 && candidates.first().first.CRNEV.trimmed() != own
               && namesAWarehouse(data, candidates.first().first.CRNEV)) {
        // A lone row that another warehouse sent or received (two sources' numbers alike, this
        // transfer's partner gone) is not this one's partner; a name no warehouse bears now is
        // the own warehouse's before a rename.
        throw ambiguous();
    }
    if (candidates.isEmpty())
        throw BookingError(BookingError::Kind::PartnerNotFound, errorCaption,
                           QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!"));
    if (columns)
        *columns = candidates.first().second;
    return candidates.first().first;
}

// ---- the refusals ----

void CheckQuantity(MovementKind kind, double quantity)
{
    if (quantity > 0) // NaN is refused too
        return;
    const char* texts[] = {
        "A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!",
        "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!",
        "Az átvezetendő mennyiség nem lehet nulla !!!",
    };
    throw BookingError(BookingError::Kind::ZeroQuantity, errorCaption, QString::fromUtf8(texts[int(kind)]));
}

void CheckStock(MovementKind kind, double quantity, double stock)
{
    if (kind == MovementKind::Receipt || !(quantity > stock))
        return;
    throw BookingError(BookingError::Kind::StockExceeded, errorCaption,
                       kind == MovementKind::Issue
                           ? QStringLiteral("A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!")
                           : QStringLiteral("Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!"),
                       {}, stock);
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
        unit.write(QStringLiteral("UPDATE `Config` SET `C` = ? WHERE `A` = ? LIMIT 1"), {double(count), name},
                   QStringLiteral("counter"));
    else
        unit.write(QStringLiteral("INSERT INTO `Config` (`A`, `C`) VALUES (?, ?)"), {name, double(count)},
                   QStringLiteral("counter"));
    return count;
}

qint64 lockDocumentCounter(TDataModule2& data, QChar slot)
{
    PooledConnection& unit = unitConnection(data);
    Table& counters = *data.tbl_Config;
    for (;;) {
        try {
            return lockDocumentCounter(unit, slot);
        } catch (const DbError& e) {
            // A wait that ran out undoes only its own statement: the unit's locks are still held
            // and the counter can be locked again in the same transaction. A deadlock or a lost
            // connection has ended the transaction: those go on as they are.
            if (e.number() != vem::db::errors::lockWaitTimeout || !counters.onEditError)
                throw;
            if (counters.onEditError(counters, e) == vem::db::ErrorAction::Abandon)
                throw vem::db::SilentAbort();
        }
    }
}

double stockAfterMovement(double before, double change)
{
    return vem::text::floatValue(float(before + change));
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
        } catch (const DbError& e) {
            if (e.isConnectionLost())
                throw; // told by the connection: no lookup that found nothing
            throw notFound(productLookupCaption);
        }
    };
    // Locking the row reads it again as stored now, so the rest of the table need not be read:
    // only a product this table object does not hold (stored elsewhere since it was read) or
    // one that has gone from the server since costs a re-read of the whole table.
    bool found = false;
    try {
        found = product.locate(u"MEGN", productName);
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw; // told by the connection: no lookup that found nothing
        throw notFound(productLookupCaption);
    }
    if (!found && !findAfterReread())
        throw notFound();
    try {
        product.edit();
    } catch (const DbError& e) {
        if (!e.isRowGone())
            throw;
        if (!findAfterReread())
            throw notFound();
        product.edit();
    }
}

QString productCodeColumn(TDataModule2& data)
{
    const QString order = data.tbl_T_Termek->indexFieldNames().trimmed();
    for (const char* column : {"CIKKSZ", "KODSZ", "TKODSZ", "SZSZ"})
        if (order == QLatin1String(column))
            return order;
    return {};
}

void HoldProductByCode(TDataModule2& data, const QString& code)
{
    Table& product = *data.tbl_T_Termek;
    product.cancel();
    const auto notFound = [](const QString& lookupCaption = {}) {
        return BookingError(BookingError::Kind::CodeNotFound, errorCaption,
                            QStringLiteral("Nem található a beolvasott termék !!! - "), lookupCaption);
    };
    const auto changed = [] {
        return BookingError(BookingError::Kind::CodeChanged, errorCaption,
                            QStringLiteral("Nem találhatók a kiválasztott termék adatai !!! - "));
    };
    const QString column = productCodeColumn(data);
    // An empty code would find the first product entered without one.
    if (code.isEmpty() || column.isEmpty())
        throw notFound();
    bool found = false;
    try {
        found = product.locate(column, code);
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw; // told by the connection: no lookup that found nothing
        throw notFound(QStringLiteral("Gyártó adat keresés:"));
    }
    bool readAgain = false;
    const auto locateAfterReread = [&] {
        readAgain = true;
        try {
            product.refresh();
            return product.locate(column, code);
        } catch (const DbError& e) {
            if (e.isConnectionLost())
                throw; // told by the connection: no lookup that found nothing
            throw notFound(productLookupCaption);
        }
    };
    // A product added or re-coded elsewhere since the rows were read.
    if (!found && !locateAfterReread())
        throw notFound();
    // Locked by its name and the code as stored now. The rows held may be stale: a product
    // renamed, re-coded or deleted elsewhere since is looked up once more in the rows as stored
    // now, and the code books whichever product carries it then.
    const QString key = QStringLiteral("MEGN;") + column;
    if (product.editByKey(key, {product.value(u"MEGN"), code}))
        return;
    if (readAgain)
        throw changed();
    if (!locateAfterReread())
        throw notFound();
    if (!product.editByKey(key, {product.value(u"MEGN"), code}))
        throw changed();
}

qint64 NextItemNumber(TDataModule2& data, QChar slot)
{
    return wholeNumber(data.tbl_T_Termek->value(slotTables(slot).itemNumberColumn)) + 1;
}

const QString& WarehouseRow::prefix(MovementKind kind) const
{
    switch (kind) {
    case MovementKind::Receipt: return BBIZETAG;
    case MovementKind::Issue: return KBIZETAG;
    case MovementKind::Transfer: break;
    }
    return RKBIZETAG;
}

namespace {

// The warehouse rows named `name` as committed now, by slot letter; a plain read in the unit's
// transaction (the warehouse dialogs may hold a Vemsor row locked for minutes), or on the shared
// connection where a dialog only shows what it found. A database error is refused as `kind` with
// `lookupCaption`, as a lookup that found nothing.
QList<WarehouseRow> warehouseRowsNamed(TDataModule2& data, const QString& name, BookingError::Kind kind,
                                       const QString& lookupCaption, const QString& alsoNamed = {})
{
    QList<WarehouseRow> rows;
    try {
        // Two warehouses of a transfer in one read: its rows by name as one name's rows are.
        const QString sql = alsoNamed.isNull()
            ? QStringLiteral("SELECT `RNEV`, `VEMZKOD`, `BBIZETAG`, `KBIZETAG`, `RKBIZETAG` FROM `Vemsor`"
                             " WHERE `RNEV` = CONVERT(? USING latin2) COLLATE latin2_bin ORDER BY `VEMZKOD`")
            : QStringLiteral("SELECT `RNEV`, `VEMZKOD`, `BBIZETAG`, `KBIZETAG`, `RKBIZETAG` FROM `Vemsor`"
                             " WHERE `RNEV` = CONVERT(? USING latin2) COLLATE latin2_bin"
                             " OR `RNEV` = CONVERT(? USING latin2) COLLATE latin2_bin ORDER BY `VEMZKOD`");
        // A name not given matches no row (not the rows of a blank name).
        const auto bound = [](const QString& n) { return n.isNull() ? QVariant() : QVariant(n); };
        readRowsNow(data, sql, alsoNamed.isNull() ? QVariantList{bound(name)} : QVariantList{bound(name), bound(alsoNamed)},
                    QStringLiteral("warehouse"), [&](const vem::db::BinaryRow& row) {
                        const auto text = [&row](int i) { return row.isNull(i) ? QString() : row.text(i); };
                        rows.append({text(0), slotLetterOf(text(1)), text(2), text(3), text(4)});
                    });
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw; // not a lookup that failed: the booking's transaction is gone
        throw BookingError(kind, errorCaption, warehouseNotFoundText, lookupCaption);
    }
    return rows;
}

// The name as the server compares it with RNEV: exactly, blanks at the end not counting.
QStringView comparedName(const QString& name)
{
    QStringView v(name);
    while (v.endsWith(u' '))
        v.chop(1);
    return v;
}

// The row of `slot` and `name` among `rows`; refused as `kind` when there is none.
WarehouseRow warehouseRowOf(const QList<WarehouseRow>& rows, QChar slot, const QString& name, BookingError::Kind kind)
{
    for (const WarehouseRow& row : rows)
        if (row.slot == slot && !slot.isNull() && comparedName(row.RNEV) == comparedName(name))
            return row;
    throw BookingError(kind, errorCaption, warehouseNotFoundText);
}

// The row of `slot` among the warehouses named `name`; refused as `kind` when there is none.
WarehouseRow warehouseRow(TDataModule2& data, QChar slot, const QString& name, BookingError::Kind kind,
                          const QString& lookupCaption)
{
    return warehouseRowOf(warehouseRowsNamed(data, name, kind, lookupCaption), slot, name, kind);
}

} // namespace

WarehouseRow FindCurrentWarehouseRow(TDataModule2& data, QChar slot, const QString& warehouseName)
{
    return warehouseRow(data, slot, warehouseName, BookingError::Kind::WarehouseNotFound, warehouseLookupCaption);
}

WarehouseRow FindTargetWarehouseRow(TDataModule2& data, const QString& targetName)
{
    const QList<WarehouseRow> rows =
        warehouseRowsNamed(data, targetName, BookingError::Kind::TargetWarehouseNotFound, productLookupCaption);
    if (rows.isEmpty())
        throw BookingError(BookingError::Kind::TargetWarehouseNotFound, errorCaption, warehouseNotFoundText);
    QStringList codes;
    for (const WarehouseRow& row : rows)
        codes << QString(row.slot);
    const QChar slot = lowestSlotOf(codes);
    for (const WarehouseRow& row : rows)
        if (!slot.isNull() && row.slot == slot)
            return row;
    throw BookingError(BookingError::Kind::UnknownTargetSlot, errorCaption, warehouseNotFoundText);
}

QString NextDocumentNumber(TDataModule2& data, const WarehouseRow& warehouse, MovementKind kind)
{
    return documentNumberText(warehouse.prefix(kind), lockDocumentCounter(data, warehouse.slot));
}

PostedProduct postedProduct(const Table& product)
{
    PostedProduct p;
    const QList<vem::db::Column>& columns = product.columns();
    p.texts.reserve(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].type != vem::db::ColumnType::Blob)
            p.texts.insert(columns[c].name, product.columnText(c));
    p.AKTK = product.asFloat(u"AKTK");
    return p;
}

double UpdateProductStock(TDataModule2& data, QChar slot, double stockChange, double totalChange, qint64 itemNumber,
                          PostedProduct* posted)
{
    const WarehouseSlotTables tables = slotTables(slot);
    Table& product = *data.tbl_T_Termek;
    const double before = product.asFloat(tables.stockColumn);
    product.setValues({{u"AKTK", product.asFloat(u"AKTK") + totalChange},
                       {tables.itemNumberColumn, double(itemNumber)},
                       {tables.stockColumn, before + stockChange}});
    if (posted)
        *posted = postedProduct(product);
    product.post();
    return before;
}

void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row, qint64 last)
{
    PooledConnection& unit = unitConnection(data);
    Table& movements = movementTableOf(data, slot);
    const QString counter = documentCounterName(slot);
    if (last + 1 > documentCounterLimit)
        throw BookingError(BookingError::Kind::CounterFull, errorCaption,
                           QStringLiteral("Ebben a vemsorban nem adható ki több bizonylatszám !!!"));
    unit.write(QStringLiteral("UPDATE `Config` SET `C` = ? WHERE `A` = ? LIMIT 1"), {double(last + 1), counter},
               QStringLiteral("counter"));
    movements.insert();
    movements.setValues({{u"CRNEV", row.CRNEV},
                         {u"MEGN", row.MEGN},
                         {u"SZALL", row.SZALL},
                         {u"DAT", row.DAT},
                         {u"KESZLE", row.KESZLE},
                         {u"TTSZ", double(row.TTSZ)},
                         {u"BIZ", row.BIZ},
                         {u"BEVET", row.BEVET},
                         {u"KIVET", row.KIVET},
                         {u"AR", row.AR},
                         {u"EGYSAR", row.EGYSAR},
                         {u"KESZL", row.KESZL},
                         {u"BEVBIZ", row.BEVBIZ},
                         {u"KIVBIZ", row.KIVBIZ},
                         {u"RKBIZ", row.RKBIZ},
                         {u"BIZNYOMT", row.BIZNYOMT},
                         {u"MEGJ", row.MEGJ},
                         {u"STORNO", row.STORNO},
                         {u"STORNOT", row.STORNOT},
                         {u"NTMP", row.NTMP},
                         {u"CTMP", row.CTMP},
                         {u"EA", row.EA},
                         {u"EB", row.EB},
                         {u"EC", row.EC}});
    movements.post();
}

void InsertMovementRow(TDataModule2& data, QChar slot, const MovementRow& row)
{
    InsertMovementRow(data, slot, row, lockDocumentCounter(data, slot));
}

void SetDocumentPrinted(TDataModule2& data, const BookedRow& row)
{
    // Found by its key on the server: the movement table's rows are not read for one flag. The
    // document number tells it from another product's row of the same trimmed name and item.
    Table& movements = movementTableOf(data, row.slot);
    if (!movements.editByKey(QStringLiteral("MEGN;TTSZ;") + row.documentColumn,
                             {row.MEGN, double(row.TTSZ), row.documentNumber}))
        return;
    movements.setValue(u"BIZNYOMT", true);
    movements.post();
}

// ---- whole bookings ----

namespace {

BookingError sameWarehouse()
{
    return BookingError(BookingError::Kind::SameWarehouse, errorCaption,
                        QStringLiteral("A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!"));
}

BookingResult bookMovement(TDataModule2& data, QChar slot, const QString& warehouseName, MovementKind kind,
                           const MovementEntry& entry)
{
    CheckQuantity(kind, entry.quantity);
    const WarehouseSlotTables tables = slotTables(slot);
    const bool receipt = kind == MovementKind::Receipt;
    const double change = receipt ? entry.quantity : -entry.quantity;
    vem::db::UnitOfWork unit(*data.UniConnection1, *data.tbl_T_Termek);
    FindChosenProduct(data, entry.productName);
    CheckStock(kind, entry.quantity, data.tbl_T_Termek->asFloat(tables.stockColumn));
    // The counter is locked once and raised by the insert below. Held, it keeps the warehouse
    // from being deleted: read once now, its row decides and gives the prefix (a read before
    // the lock would decide nothing that this one does not).
    const qint64 lastNumber = lockDocumentCounter(data, slot);
    const WarehouseRow warehouse = FindCurrentWarehouseRow(data, slot, warehouseName);
    BookingResult result;
    result.itemNumber = NextItemNumber(data, slot);
    result.documentNumber = documentNumberText(warehouse.prefix(kind), lastNumber).trimmed();
    PostedProduct posted;
    result.stockBefore = UpdateProductStock(data, slot, change, change, result.itemNumber, &posted);
    result.stockAfter = stockAfterMovement(result.stockBefore, change);

    MovementRow row;
    row.MEGN = entry.productName.trimmed();
    row.SZALL = entry.supplier.trimmed();
    row.DAT = entry.date;
    row.KESZLE = result.stockBefore;
    row.TTSZ = result.itemNumber;
    row.BIZ = entry.document.trimmed();
    row.KESZL = result.stockAfter;
    row.MEGJ = entry.note;
    row.EA = entry.otherAAsTyped ? entry.otherA : entry.otherA.trimmed();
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
    InsertMovementRow(data, slot, row, lastNumber);
    result.product = posted.texts;
    result.totalStock = posted.AKTK;
    result.row = {slot, row.MEGN, row.TTSZ, receipt ? QStringLiteral("BEVBIZ") : QStringLiteral("KIVBIZ"), result.documentNumber};
    commitBooking(unit, data, result.row, result);
    return result;
}

} // namespace

BookingResult BookReceipt(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry)
{
    return bookMovement(data, slot, warehouseName, MovementKind::Receipt, entry);
}

BookingResult BookIssue(TDataModule2& data, QChar slot, const QString& warehouseName, const MovementEntry& entry)
{
    return bookMovement(data, slot, warehouseName, MovementKind::Issue, entry);
}

TransferResult BookTransfer(TDataModule2& data, QChar sourceSlot, const QString& sourceName, const QString& targetName,
                            const MovementEntry& entry)
{
    CheckQuantity(MovementKind::Transfer, entry.quantity);
    const QString targetWarehouse = targetName.trimmed();
    if (sourceName.trimmed() == targetWarehouse)
        throw sameWarehouse();
    const WarehouseSlotTables source = slotTables(sourceSlot);
    vem::db::UnitOfWork unit(*data.UniConnection1, *data.tbl_T_Termek);
    FindChosenProduct(data, entry.productName);
    const QChar targetSlot = FindTargetWarehouseRow(data, targetWarehouse).slot;
    if (targetSlot == sourceSlot)
        throw sameWarehouse();
    const WarehouseSlotTables target = slotTables(targetSlot);

    // Both counters are raised below; they are taken in slot order. Held, they keep both
    // warehouses from being deleted: read now, the target again (read above for its slot) and
    // the source once, whose row gives the prefix; the stock is checked after them.
    const qint64 firstLast = lockDocumentCounter(data, std::min(sourceSlot, targetSlot));
    const qint64 secondLast = lockDocumentCounter(data, std::max(sourceSlot, targetSlot));
    const qint64 sourceLast = sourceSlot < targetSlot ? firstLast : secondLast;
    const qint64 targetLast = sourceSlot < targetSlot ? secondLast : firstLast;
    const QList<WarehouseRow> both = warehouseRowsNamed(data, targetWarehouse, BookingError::Kind::TargetWarehouseNotFound,
                                                        productLookupCaption, sourceName);
    warehouseRowOf(both, targetSlot, targetWarehouse, BookingError::Kind::TargetWarehouseNotFound);
    const WarehouseRow sourceRow = warehouseRowOf(both, sourceSlot, sourceName, BookingError::Kind::WarehouseNotFound);
    Table& product = *data.tbl_T_Termek;
    CheckStock(MovementKind::Transfer, entry.quantity, product.asFloat(source.stockColumn));

    TransferResult result;
    result.targetSlot = targetSlot;
    result.documentNumber = documentNumberText(sourceRow.prefix(MovementKind::Transfer), sourceLast).trimmed();
    result.source.documentNumber = result.target.documentNumber = result.documentNumber;
    result.source.itemNumber = NextItemNumber(data, sourceSlot);
    result.target.itemNumber = NextItemNumber(data, targetSlot);
    // The stocks of the row as locked: a change another workstation made before the lock is kept.
    result.source.stockBefore = product.asFloat(source.stockColumn);
    result.target.stockBefore = product.asFloat(target.stockColumn);
    result.source.stockAfter = stockAfterMovement(result.source.stockBefore, -entry.quantity);
    result.target.stockAfter = stockAfterMovement(result.target.stockBefore, entry.quantity);
    product.setValues({{source.itemNumberColumn, double(result.source.itemNumber)},
                       {target.itemNumberColumn, double(result.target.itemNumber)},
                       {source.stockColumn, result.source.stockAfter},
                       {target.stockColumn, result.target.stockAfter}});
    const PostedProduct posted = postedProduct(product);
    product.post();
    result.source.product = result.target.product = posted.texts;
    result.source.totalStock = result.target.totalStock = posted.AKTK;

    MovementRow row;
    row.MEGN = entry.productName.trimmed();
    row.SZALL = entry.supplier.trimmed();
    row.DAT = entry.date;
    row.BIZ = entry.document.trimmed();
    row.RKBIZ = result.documentNumber;
    row.MEGJ = entry.note;
    row.EA = entry.otherAAsTyped ? entry.otherA : entry.otherA.trimmed();
    row.EB = entry.otherB.trimmed();

    MovementRow receiving = row;
    row.CRNEV = targetWarehouse;
    row.KESZLE = result.source.stockBefore;
    row.TTSZ = result.source.itemNumber;
    row.KIVET = entry.quantity;
    row.KESZL = result.source.stockAfter;
    receiving.CRNEV = sourceName.trimmed();
    receiving.KESZLE = result.target.stockBefore;
    receiving.TTSZ = result.target.itemNumber;
    receiving.BEVET = entry.quantity;
    receiving.KESZL = result.target.stockAfter;
    InsertMovementRow(data, sourceSlot, row, sourceLast);
    InsertMovementRow(data, targetSlot, receiving, targetLast);
    result.source.row = {sourceSlot, row.MEGN, row.TTSZ, QStringLiteral("RKBIZ"), result.documentNumber};
    result.target.row = {targetSlot, receiving.MEGN, receiving.TTSZ, QStringLiteral("RKBIZ"), result.documentNumber};
    commitBooking(unit, data, result.source.row, result);
    return result;
}

} // namespace vem::data
