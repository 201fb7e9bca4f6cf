// The warehouse a dialog chooses by the name typed or picked in its warehouse box, the box's
// names, and the period filter of the movement rows: shared by the movement views and the
// listings, which may not include one another.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

class QComboBox;

namespace vem::db {
class Table;
}

namespace vem::data {

//! Locates the warehouse row whose RNEV equals `name` exactly and gives its VEMZKOD, trimmed,
//! when it is one character (a slot letter or not); QChar() for a code of another length;
//! none when no row has that name. A database error is told as "Hiba történt !!!" under
//! `errorCaption` and counts as not found. Not found leaves the table where it was.
std::optional<QChar> FindNamedWarehouse(vem::db::Table& warehouses, const QString& name, const QString& errorCaption);

//! Lists in `box` the warehouses' names as `warehouses` holds them now, in its order, leaving the
//! table after its last row. A box that lists exactly these already keeps its items (and its
//! current entry): refilling it costs more than reading the names.
void FillWarehouseNames(QComboBox* box, vem::db::Table& warehouses);

//! The filter that keeps the rows whose stored date text lies from `first` to `last`, ends
//! included: "\"DAT\" >= 'first' And \"DAT\" <= 'last'".
QString dateRangeFilter(const QString& first, const QString& last);

} // namespace vem::data
