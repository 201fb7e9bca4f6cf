// TQuickReport100, the products at or under their minimum stock, and TQuickReport102, the
// products with an optimal stock beside their difference and percentage: both list the products
// as the table shows them (the list commands filter it to those it evaluated).
#pragma once

#include "reports/product_list_report.h"

namespace vem::reports {

class TQuickReport100 : public ProductListReport {
    Q_OBJECT
public:
    explicit TQuickReport100(QObject* parent = nullptr);
};

class TQuickReport102 : public ProductListReport {
    Q_OBJECT
public:
    explicit TQuickReport102(QObject* parent = nullptr);
};

} // namespace vem::reports
