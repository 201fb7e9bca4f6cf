// The warehouse a movement window chooses by the name typed or picked in its warehouse box.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

class QComboBox;

namespace vem::db {
class Table;
}

namespace vem::movementviews {

//! Locates the warehouse row whose RNEV equals `name` exactly and gives its VEMZKOD, trimmed,
//! when it is one character (a slot letter or not); QChar() for a code of another length;
//! none when no row has that name. A database error is told as "Hiba történt !!!" under
//! "Vemsor keresés:" and counts as not found. Not found leaves the table where it was.
std::optional<QChar> FindNamedWarehouse(vem::db::Table& warehouses, const QString& name);

//! Lists in `box` the warehouses' names as `warehouses` holds them now, in its order, leaving the
//! table after its last row. A box that lists exactly these already keeps its items (and its
//! current entry): refilling it costs more than reading the names.
void FillWarehouseNames(QComboBox* box, vem::db::Table& warehouses);

} // namespace vem::movementviews
