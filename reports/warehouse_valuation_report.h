// TQuickReport165: the inventory of one warehouse with stock value. A block per product of the
// run with its stock, last item number, price and value in the warehouse, and the warehouse's
// total value.
#pragma once

#include "platform/report/layout.h"
#include "reports/receipt_price_valuation.h"

#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The layout, created once; it keeps the texts and the table of its last filling.
class TQuickReport165 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport165(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! The A4 page and the page header both valued lists share: "Leltár Lista" and `subtitle` centred
//! (QRLabel1, QRLabel4), a rule below, `height` mm.
vem::report::Band& addValuedListHeader(vem::report::Layout& layout, const QString& subtitle, double height);

//! The sums of `columns` over the rows `work` shows, each value as read (NULL 0), in double, in
//! one walk from the first row; the cursor ends after the last row.
QList<double> columnTotals(vem::db::Table& work, const QStringList& columns);

//! Binds the detail to `work` (the run's rows in its order), "Vemsor: " and the warehouse's name
//! in the header, the price caption of `mode`, and the warehouse's total value (KERTA summed,
//! rounded to two decimals, ties to even) in the summary.
void FillWarehouseValuationReport(TQuickReport165& report, vem::db::Table& work, const QString& warehouse, PriceMode mode);

} // namespace vem::reports
