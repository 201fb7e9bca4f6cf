// TQuickReport167 and TQuickReport170: the period and at-date stock lists of one warehouse, a
// block per product of the run with its opening stock, receipts, issues and closing stock and,
// in the list with stock value, the receipt price and the value.
#pragma once

#include "platform/report/layout.h"

#include <QObject>
#include <QString>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The layout of both lists, created once; it keeps the texts and the rows of its last filling.
class WarehouseStockReport : public QObject {
    Q_OBJECT
public:
    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    //! The header's warehouse line (QRLabel97) and range line (QRLabel12), and the rows: those
    //! `work` shows when the report is prepared, in its order; none without a table.
    void fill(const QString& warehouseLine, const QString& rangeLine, vem::db::Table* work);

protected:
    WarehouseStockReport(const QString& name, bool valued, QObject* parent);

private:
    vem::report::Layout m_layout;
};

//! Without stock value.
class TQuickReport167 : public WarehouseStockReport {
    Q_OBJECT
public:
    explicit TQuickReport167(QObject* parent = nullptr);
};

//! With stock value: a fifth line with the price (QRLabel13 names its kind) and the value.
class TQuickReport170 : public WarehouseStockReport {
    Q_OBJECT
public:
    explicit TQuickReport170(QObject* parent = nullptr);
};

} // namespace vem::reports
