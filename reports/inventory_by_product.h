// TForm94: the inventory by product on screen: every product the product table shows (a product
// filter from the filter builder narrows it) with its stock in total and in each slot.
#pragma once

#include "reports/product_stock_view.h"

namespace vem::reports {

class TForm94 : public ProductStockView {
    Q_OBJECT
public:
    explicit TForm94(QWidget* parent = nullptr);

    void FormShow() override { showCount(); }
    //! The product filter builder, modally; the count follows the filter it leaves.
    void SpeedButton1Click();

    QPushButton* SpeedButton1; // the filter
};

} // namespace vem::reports
