// The four stock lists of one warehouse: for a period (TForm166) and at a date (TForm168)
// without stock value, and the same with stock value (TForm169, TForm171), on one base.
#pragma once

#include "reports/warehouse_stock_dialog.h"

namespace vem::reports {

class TForm166 : public WarehouseStockDialog {
    Q_OBJECT
public:
    explicit TForm166(QWidget* parent = nullptr);
};

class TForm168 : public WarehouseStockDialog {
    Q_OBJECT
public:
    explicit TForm168(QWidget* parent = nullptr);
};

class TForm169 : public WarehouseStockDialog {
    Q_OBJECT
public:
    explicit TForm169(QWidget* parent = nullptr);
};

class TForm171 : public WarehouseStockDialog {
    Q_OBJECT
public:
    explicit TForm171(QWidget* parent = nullptr);
};

} // namespace vem::reports
