/*
 * Keeps a warehouse name for each slot letter 'A'..'J' in a ten-entry array indexed by the
 * letter's offset from 'A'. Two loaders fill it from a warehouse table. One moves the table's
 * cursor row by row; the other reads rows by position and leaves the cursor alone. Both leave
 * slots that no row names empty, and in both a later row overwrites an earlier one.
 */
#include "data/module/slot_warehouse_names.h"

#include "data/module/workstation.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"

#include <optional>

namespace vem::data {

namespace {

std::optional<int> slotIndex(QChar slot)
{
    // Only 'A'..'J' map to an index: 'C' gives 2, and anything else gives none.
    if (slot < u'A' || slot > u'J')
        return std::nullopt;
    return slot.unicode() - u'A';
}

} // namespace

QString SlotWarehouseNames::nameOf(QChar slot) const
{
    const auto i = slotIndex(slot);
    return i ? m_names[std::size_t(*i)] : QString();
}

void SlotWarehouseNames::set(QChar slot, const QString& name)
{
    // A letter outside the slots, including whatever slotLetterOf gives for a code without one, is
    // ignored.
    if (const auto i = slotIndex(slot))
        m_names[std::size_t(*i)] = name;
}

void SlotWarehouseNames::clear()
{
    m_names.fill(QString());
}

SlotWarehouseNames LoadSlotWarehouseNames(vem::db::Table& warehouses)
{
    SlotWarehouseNames names;
    for (warehouses.first(); !warehouses.eof(); warehouses.next())
        names.set(slotLetterOf(warehouses.asString(u"VEMZKOD")), warehouses.asString(u"RNEV"));
    return names;
}

SlotWarehouseNames ReadSlotWarehouseNames(const vem::db::Table& warehouses)
{
    const auto code = warehouses.columnIndex(u"VEMZKOD");
    const auto name = warehouses.columnIndex(u"RNEV");
    // Both columns are checked before any row is read, so a wrong table throws without filling
    // anything.
    if (!code || !name)
        throw vem::db::UsageError(QStringLiteral("the warehouse table has no VEMZKOD or RNEV"));
    SlotWarehouseNames names;
    const int rows = warehouses.recordCount();
    // Rows are numbered from 1 to recordCount.
    for (int r = 1; r <= rows; ++r)
        names.set(slotLetterOf(warehouses.stringAt(r, *code)), warehouses.stringAt(r, *name));
    return names;
}

} // namespace vem::data
