// TForm96: the inventory by warehouse on screen: the products with stock in the chosen
// warehouse, with that slot's stock and last item number. The product filter and the warehouse
// table's order go back when it closes.
#pragma once

#include "platform/forms/table_views_guard.h"
#include "reports/product_stock_view.h"

class QComboBox;

namespace vem::reports {

class TForm96 : public ProductStockView {
    Q_OBJECT
public:
    explicit TForm96(QWidget* parent = nullptr);

    //! Saves the views, lists the warehouses and shows the first one's products.
    void FormShow() override;
    //! Reads the warehouses again and shows the products of the one in the box.
    void SpeedButton1Click();

    QLabel* Label3; // Vemsor:
    QComboBox* ComboBox1;
    QPushButton* SpeedButton1; // applies the box's warehouse
    QLabel* Label4; // Vemsor név
    QLabel* Label5; // the shown warehouse's name

private:
    //! The warehouse named in the box: its slot's columns in the grid, its products shown.
    void showWarehouse();

    vem::forms::TableViewsGuard m_views{this};
};

} // namespace vem::reports
