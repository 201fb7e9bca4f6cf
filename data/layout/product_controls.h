// The data-aware controls of a product's columns, as the product dialogs and the product overview
// build and bind them alike: the same names, kinds, lists and places.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace vem::db {
class DataSource;
}

namespace vem::forms {
class DbImage;
}

namespace vem::data {

//! The controls of the product's columns ("MEGN" → DBEdit1 … "MEGJ" → DBMemo1), by column.
using ProductControls = QHash<QString, QWidget*>;

//! Builds the controls on `dialog` in tab order (the table's column order) with their labels at
//! the product_layout places, Enter moving the focus on (the memo excepted) and the name tinted.
//! `readOnly`: every control read-only; otherwise the name and the current stock still are (the
//! rename dialog and the bookings change them).
ProductControls addProductControls(QWidget* dialog, bool readOnly);

//! A list's data source by its name ("dsr_T_Termtip").
using ListSourceOf = std::function<vem::db::DataSource*(const QString& name)>;

//! Binds the controls to `products` (dsr_T_Termek) and the lookup lists to their sources.
void bindProductControls(const ProductControls& controls, vem::db::DataSource* products, const ListSourceOf& listSource);

//! The picture of a product: the panel Panel3 that carries the picture menu, and the area
//! DBImage1 2 pixels inside it, with its label "Fotó".
struct ProductPicture {
    QWidget* Panel3;
    vem::forms::DbImage* DBImage1;
};
ProductPicture addProductPicture(QWidget* dialog);

} // namespace vem::data
