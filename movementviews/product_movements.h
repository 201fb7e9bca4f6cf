// TForm82: the movement rows of one product (the product table's current row when shown) in a
// warehouse chosen by name, read from the server through a filter on the product's name.
#pragma once

#include "movementviews/named_warehouse_list.h"

namespace vem::movementviews {

class TForm82 : public NamedWarehouseList {
    Q_OBJECT
public:
    explicit TForm82(QWidget* parent = nullptr);

    //! The warehouse list read again and the product's rows in the first warehouse shown, in
    //! item-number order.
    void FormShow() override;
    //! Shows the product's rows in the warehouse named in ComboBox2.
    void SpeedButton3Click();
    //! Applies the order named in ComboBox1 to the warehouse named in ComboBox2.
    void SpeedButton2Click();

    //! The product whose rows are listed, as read at the show or the last choice.
    const QString& productName() const { return m_product; }

protected:
    //! The rows narrowed to the product's by a filter; the product table is left as it is.
    void joinProduct(vem::db::Table& rows, vem::db::DataSource* source) override;

private:
    void ShowProductMovements(const NamedWarehouse& warehouse);

    QString m_product;
};

} // namespace vem::movementviews
