// The slot letters of the warehouses.
#include "masterdata/warehouse_slots.h"

#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"

#include <QSqlQuery>

namespace vem::masterdata {

// A code counts only when it is one character that upper-cases to a slot letter: for {"b", "a1"},
// "b" marks B and "a1" is ignored. The first slot in warehouseSlots() order that is not marked is
// returned.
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
    // The cursor is moved to the first row and left past the last, so a caller that needs a
    // current row must position it again.
    warehouses.first();
    while (!warehouses.eof()) {
        codes << warehouses.asString(u"VEMZKOD");
        warehouses.next();
    }
    return codes;
}

SlotLock::SlotLock(vem::db::Connection& connection)
    : m_connection(connection.acquire()),
      m_lock(m_connection, QString::fromLatin1(lockName), QStringLiteral("slot lock"),
             QStringLiteral("Lock wait timeout exceeded on the warehouse slot lock"))
{
}

std::optional<QChar> SlotLock::freeSlot() const
{
    // The query runs on the lock's own connection, so it reads the server's rows rather than those
    // the table object holds.
    QSqlQuery q = m_connection.exec(QStringLiteral("SELECT `VEMZKOD` FROM `Vemsor`"), {}, QStringLiteral("slot choice"));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return firstFreeSlot(codes);
}

} // namespace vem::masterdata
