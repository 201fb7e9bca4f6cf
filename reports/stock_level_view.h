// The minimum-stock and optimal-stock views: on show the products are evaluated into the work
// columns and the view shows the result; on closing the marks are cleared and the product
// table's view put back. The opener holds the lock row of Config meanwhile.
#pragma once

#include "reports/product_stock_view.h"
#include "reports/stock_levels.h"

#include <memory>
#include <optional>

namespace vem::reports {

class StockLevelView : public ProductStockView {
    Q_OBJECT
public:
    //! Opening evaluates under the wait cursor before the controls show, so that they read the
    //! products once, as evaluated; closing clears the marks once they are hidden, so that none
    //! reads the products put back.
    void setVisible(bool visible) override;
    //! A notice when no product has the limit (nothing is shown either when the user gave a held
    //! product up); the count of the products shown.
    void FormShow() override;

protected:
    StockLevelView(const Design& design, StockLevel level, QString noLimitsText, QWidget* parent);

private:
    StockLevel m_level;
    QString m_noLimitsText;
    std::unique_ptr<StockLevelMarks> m_marks;
    std::optional<Evaluated> m_result;
};

} // namespace vem::reports
