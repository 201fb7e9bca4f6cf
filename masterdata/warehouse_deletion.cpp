// Deleting a warehouse with everything it owns, in one transaction.
#include "masterdata/warehouse_deletion.h"

#include "data/booking/booking.h"
#include "data/schema/schema.h"
#include "platform/db/float_sql.h"
#include "platform/db/unit_of_work.h"

#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace vem::masterdata {

using vem::db::DbError;
using vem::db::PooledConnection;

namespace {

QString quoted(const QString& identifier)
{
    return u'`' + identifier + u'`';
}

// The row by its code and name in binary, as stored. SKIP LOCKED and then a plain read, not
// NOWAIT: NOWAIT also refuses when the index meets another locked row under a name that the
// collation takes for this one ("raktár" and "RAKTÁR").
const QString warehouseWhere =
    QStringLiteral(" FROM `Vemsor` WHERE `RNEV` = CONVERT(? USING latin2) COLLATE latin2_bin"
                   " AND `VEMZKOD` = CONVERT(? USING latin2) COLLATE latin2_bin LIMIT 1");

// True when the row is now locked by the unit; false when it is gone. Held elsewhere: a lock
// conflict as the table objects report one.
bool lockWarehouseRow(PooledConnection& unit, const QString& storedCode, const QString& name)
{
    const QVariantList binds{name, storedCode};
    if (unit.exec(QStringLiteral("SELECT 1") + warehouseWhere + QStringLiteral(" FOR UPDATE SKIP LOCKED"), binds,
                  QStringLiteral("warehouse delete"))
            .next())
        return true;
    if (!unit.exec(QStringLiteral("SELECT 1") + warehouseWhere, binds, QStringLiteral("warehouse delete")).next())
        return false;
    throw DbError::raisedHere(vem::db::errors::lockWaitTimeout, QStringLiteral("The warehouse row is locked by another user"),
                              QStringLiteral("SELECT 1") + warehouseWhere, QStringLiteral("warehouse delete"));
}

} // namespace

QString productResetStatement(QChar slot)
{
    const std::optional<vem::data::WarehouseSlotTables> tables = vem::data::warehouseSlotTables(slot);
    QStringList sets;
    QStringList others;
    for (QChar s : vem::data::warehouseSlots())
        if (s != slot)
            others << QStringLiteral("IFNULL(%1, 0e0)").arg(vem::db::floatValueSql(quoted(vem::data::warehouseSlotTables(s)->stockColumn)));
    if (tables)
        for (const QString& column : {tables->itemNumberColumn, tables->stockColumn})
            sets << QStringLiteral("%1 = IF(%1 <> 0, 0, %1)").arg(quoted(column));
    // The slot's own column is left out of the sum rather than read after its reset: the sum
    // reads only columns this statement does not assign, whatever order the server assigns in.
    // Adding its 0 would change nothing.
    sets << QStringLiteral("`AKTK` = ") + others.join(QStringLiteral(" + "));
    return QStringLiteral("UPDATE `Termek` SET ") + sets.join(QStringLiteral(", "));
}

WarehouseDeletion deleteWarehouse(vem::db::Connection& connection, const QString& storedCode, const QString& name,
                                  const std::function<void()>& afterStatement)
{
    const QString upper = storedCode.toUpper();
    const std::optional<vem::data::WarehouseSlotTables> tables =
        upper.size() == 1 ? vem::data::warehouseSlotTables(upper.front()) : std::nullopt;
    const QChar slot = tables ? tables->slot : QChar();
    const QString step = QStringLiteral("warehouse delete");

    vem::db::UnitOfWork unit(connection);
    PooledConnection& c = unit.connection();
    const auto done = [&] {
        if (afterStatement)
            afterStatement();
    };

    if (!lockWarehouseRow(c, storedCode, name))
        return WarehouseDeletion::Gone;
    done();
    try {
        c.exec(productResetStatement(slot), {}, step);
    } catch (const DbError& e) {
        if (e.isLockConflict())
            throw ProductsHeldError(e);
        throw;
    }
    done();
    if (tables) {
        // After the products, as a booking locks them: product first, then the counter.
        vem::data::lockDocumentCounter(c, slot);
        done();
        c.exec(QStringLiteral("DELETE FROM %1").arg(quoted(tables->movementTable)), {}, step);
        done();
        c.exec(QStringLiteral("DELETE FROM `Config` WHERE `A` = ?"), {vem::data::documentCounterName(slot)}, step);
        done();
    }
    c.exec(QStringLiteral("DELETE") + warehouseWhere, {name, storedCode}, step);
    done();
    unit.commit();
    return WarehouseDeletion::Deleted;
}

} // namespace vem::masterdata
