// TQuickReport162: the inventory by product with stock value. A block per product of the run
// with its stocks, values, prices and last item numbers in the ten warehouse slots, and the
// total value of each slot with the warehouses' names.
#pragma once

#include "platform/report/layout.h"
#include "reports/receipt_price_valuation.h"

#include <QObject>

namespace vem::data {
class SlotWarehouseNames;
}
namespace vem::db {
class Table;
}

namespace vem::reports {

//! The layout, created once; it keeps the texts and the table of its last filling.
class TQuickReport162 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport162(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Binds the detail to `work` (the run's rows in its order), the price heading and the totals'
//! heading of `mode`, each slot's total value (KERTA to KERTJ summed as read, not rounded) and
//! each slot's warehouse name ("-" for a slot no warehouse holds).
void FillProductValuationReport(TQuickReport162& report, vem::db::Table& work, const vem::data::SlotWarehouseNames& names,
                                PriceMode mode);

} // namespace vem::reports
