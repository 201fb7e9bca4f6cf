// The slot letters of the warehouses.
#include "masterdata/warehouse_slots.h"

#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"

#include <QSqlQuery>

namespace vem::masterdata {

namespace {
// Lock wait timeout, as the server reports a lock it could not get in time.
constexpr int lockWaitTimeout = 1205;
} // namespace

std::optional<QChar> firstFreeSlot(const QStringList& codes)
{
    QList<QChar> used;
    for (const QString& code : codes) {
        const QString upper = code.toUpper();
        if (upper.size() == 1 && vem::data::warehouseSlots().contains(upper.front()))
            used << upper.front();
    }
    for (QChar slot : vem::data::warehouseSlots())
        if (!used.contains(slot))
            return slot;
    return std::nullopt;
}

QStringList slotCodes(vem::db::Table& warehouses)
{
    QStringList codes;
    warehouses.first();
    while (!warehouses.eof()) {
        codes << warehouses.asString(u"VEMZKOD");
        warehouses.next();
    }
    return codes;
}

SlotLock::SlotLock(vem::db::Connection& connection) : m_connection(connection.acquire())
{
    const QString sql = QStringLiteral("SELECT GET_LOCK(?, ?)");
    QSqlQuery q = m_connection.exec(sql, {QString::fromLatin1(lockName), vem::db::Connection::lockWaitSeconds},
                                    QStringLiteral("slot lock"));
    // 1: held; 0: another workstation held it all the wait; NULL: the server could not take it.
    if (!q.next() || q.isNull(0) || q.value(0).toInt() != 1)
        throw vem::db::DbError(lockWaitTimeout, QStringLiteral("Lock wait timeout exceeded on the warehouse slot lock"), sql,
                               QStringLiteral("slot lock"));
}

SlotLock::~SlotLock()
{
    try {
        m_connection.exec(QStringLiteral("SELECT RELEASE_LOCK(?)"), {QString::fromLatin1(lockName)},
                          QStringLiteral("slot unlock"));
    } catch (...) {
        // A connection that is gone has given the lock up with itself.
    }
}

std::optional<QChar> SlotLock::freeSlot() const
{
    QSqlQuery q = m_connection.exec(QStringLiteral("SELECT `VEMZKOD` FROM `Vemsor`"), {}, QStringLiteral("slot choice"));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return firstFreeSlot(codes);
}

} // namespace vem::masterdata
