// The names of the warehouses that hold each slot letter, read from the warehouse table as it
// stands. The item views of the stock card name the warehouses of a row by its slot with them.
#pragma once

#include <QChar>
#include <QString>
#include <array>

namespace vem::db {
class Table;
}

namespace vem::data {

//! Ten names, one per slot 'A'..'J': the RNEV of the warehouse whose VEMZKOD holds that letter,
//! or empty.
class SlotWarehouseNames {
public:
    //! The name of slot `slot` ('A'..'J'); empty for another letter or a slot no warehouse holds.
    QString nameOf(QChar slot) const;
    void set(QChar slot, const QString& name);
    void clear();

private:
    std::array<QString, 10> m_names;
};

//! Walks `warehouses` from its first row to its end in its current order, without reading it
//! again: a row whose VEMZKOD is a slot letter names that slot (a later row with the same letter
//! replaces an earlier one). The table is left on its last row with its end reached.
SlotWarehouseNames LoadSlotWarehouseNames(vem::db::Table& warehouses);
//! The same names read by position: the cursor stays where it stands and no control bound to
//! the table hears of a move. Unknown columns throw vem::db::UsageError.
SlotWarehouseNames ReadSlotWarehouseNames(const vem::db::Table& warehouses);

} // namespace vem::data
