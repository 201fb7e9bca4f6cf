// The inventory lists on paper: TQuickReport95 by product, with the stock and last item number of
// every slot and the warehouses' names of the slots at the end, and TQuickReport98 by warehouse,
// with the stock in the chosen one.
#pragma once

#include "reports/product_list_report.h"

#include <QChar>

namespace vem::data {
class SlotWarehouseNames;
}

namespace vem::reports {

//! Previewed modelessly: the main window stays usable beside it.
class TQuickReport95 : public ProductListReport {
    Q_OBJECT
public:
    explicit TQuickReport95(QObject* parent = nullptr);
};

//! The summary's name labels "QRLabel44" (slot A) to "QRLabel53" (slot J): each slot's warehouse
//! name, "-" for a slot no warehouse holds.
void FillSlotNames(TQuickReport95& report, const vem::data::SlotWarehouseNames& names);

class TQuickReport98 : public ProductListReport {
    Q_OBJECT
public:
    explicit TQuickReport98(QObject* parent = nullptr);
};

//! The stock field bound to `slot`'s stock column, the header line "Vemsor: " + `warehouseName`.
void FillWarehouseInventory(TQuickReport98& report, QChar slot, const QString& warehouseName);

} // namespace vem::reports
