// TForm84: the movement rows of any warehouse, chosen by name, in one of eight orders, with
// the product of the current row, printed as the movement list or opened row by row.
#pragma once

#include "movementviews/named_warehouse_list.h"

namespace vem::movementviews {

class TForm84 : public NamedWarehouseList {
    Q_OBJECT
public:
    explicit TForm84(QWidget* parent = nullptr);

    //! The warehouse list read again and the first warehouse shown from its first row, in
    //! item-number order.
    void FormShow() override;
    //! Shows the warehouse named in ComboBox2.
    void SpeedButton3Click();
    //! Applies the order named in ComboBox1 to the warehouse named in ComboBox2.
    void SpeedButton2Click();
};

} // namespace vem::movementviews
