// TForm99, the products at or under their minimum stock, and TForm101, every product with an
// optimal stock beside its difference from it and its stock as a percentage of it.
#pragma once

#include "reports/stock_level_view.h"

namespace vem::reports {

class TForm99 : public StockLevelView {
    Q_OBJECT
public:
    explicit TForm99(QWidget* parent = nullptr);
};

class TForm101 : public StockLevelView {
    Q_OBJECT
public:
    explicit TForm101(QWidget* parent = nullptr);
};

} // namespace vem::reports
