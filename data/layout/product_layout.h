// Where the product dialogs place a product's columns: the add dialog, the modify and delete
// dialogs and the product overview stand their labels and controls alike, so a product looks the
// same in all of them.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace vem::data {

//! One column's place: its label (none for the check boxes, which carry their own text) and
//! its control.
struct ProductFieldPlace {
    const char* column;    //!< "MEGN"
    const char* labelName; //!< "Label3"; null: no label
    const char* labelText; //!< "Megnevezés"; the check box's text when there is no label
    QRect label;
    QRect control;
};

//! The place of a product column; throws std::logic_error for a column it does not place.
const ProductFieldPlace& productFieldPlace(const char* column);

//! The column's label on `parent`; null for a column without one.
QLabel* addProductLabel(QWidget* parent, const char* column);

//! The "G" button beside the code (KODSZ).
QRect productCodeButtonRect();

//! The panel that carries the picture area and its menu; the area lies 2 pixels inside it.
QRect productPicturePanelRect();

//! The dialogs' client size.
constexpr QSize productDialogSize{790, 660};

} // namespace vem::data
