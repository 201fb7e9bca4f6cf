// The minimum-stock and optimal-stock views: on show the products are evaluated into the work
// columns and the view shows the result; on closing the marks are cleared and the product
// table's view put back. The opener holds the lock row of Config meanwhile.
#pragma once

#include "reports/product_stock_view.h"
#include "reports/stock_levels.h"

#include <memory>

namespace vem::reports {

class StockLevelView : public ProductStockView {
    Q_OBJECT
public:
    //! Evaluates under the wait cursor: a notice when no product has the limit, nothing shown when
    //! the user gave a held product up; the count of the products shown.
    void FormShow() override;

protected:
    StockLevelView(const Design& design, StockLevel level, QString noLimitsText, QWidget* parent);
    void hideEvent(QHideEvent* event) override;

private:
    StockLevel m_level;
    QString m_noLimitsText;
    std::unique_ptr<StockLevelMarks> m_marks;
};

} // namespace vem::reports
