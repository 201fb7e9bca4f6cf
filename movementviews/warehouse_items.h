// TForm68: the movement rows of the warehouse the warehouse table stands on when shown, with
// the product of the current row and a way to the product overview, in one of eight orders,
// printed as the movement list or opened row by row.
#pragma once

#include "movementviews/movement_list_dialog.h"

namespace vem::movementviews {

class TForm68 : public MovementListDialog {
    Q_OBJECT
public:
    explicit TForm68(QWidget* parent = nullptr);

    //! The warehouse taken from the warehouse table's current row; its rows read again and
    //! shown in item-number order.
    void FormShow() override;
    //! Applies the order named in ComboBox1 to the shown rows.
    void SpeedButton2Click();
    //! The product overview of the current row's product, with its filter and movement buttons
    //! disabled while it is open.
    void BitBtn2Click();
    //! Prints the shown rows under the layout's own title.
    void BitBtn3Click();

    QPushButton* BitBtn2; // Termék adatok megj.-e
    QPushButton* BitBtn3; // R. tételek nyomtatása
};

} // namespace vem::movementviews
