// A row as a step names it: no table has a primary key and key values repeat, so the row the
// user chose is the row as it was read. The rule lives in row_identity.cpp.
#pragma once

#include <QVariant>
#include <QVector>

namespace vem::db {

//! What a table's key names: one thing by design (a product by its name, a warehouse by its slot
//! letter, a diary entry by the key drawn for it), or rows that share it as a matter of course (a
//! post code and its settlements, a name and its name days, a work-table run and its rows).
enum class KeyKind { Repeating, NamesOneThing };

//! The row a step acts on, as it was read. The row holding every value it was read with is that
//! row; its key alone names it only where `byKeyAlone`, and then only while the key names one row
//! on the server. A null identity (no row was current) names no row.
struct RowIdentity {
    //! Every value the row was read with, by column; pictures are left out (invalid).
    QVector<QVariant> values;
    //! When it was read its key named this row alone: the table's key names one thing, no key
    //! value was NULL, and no other row held shared the key. Kept whatever happens later.
    bool byKeyAlone = false;

    bool isNull() const { return values.isEmpty(); }
};

} // namespace vem::db
