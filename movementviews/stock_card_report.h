// TQuickReport88: the stock card print. The product's data once at the top, then one block per
// movement row of the rows it is given, under the warehouse's name and the period.
#pragma once

#include "platform/report/layout.h"

#include <QObject>
#include <QString>

namespace vem::db {
class Table;
}

namespace vem::movementviews {

//! The layout, created once. It keeps the labels and the rows of its last filling.
class TQuickReport88 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport88(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Binds the report's rows to `rows` (a snapshot of the rows it shows when a preview opens),
//! names the warehouse in the header, and fills the product part from the current row of
//! `products`: texts as the data layer gives them, the minimum and the current stock as whole
//! numbers rounded half to even.
void FillStockCardReport(TQuickReport88& report, vem::db::Table& rows, const QString& warehouseName,
                         const vem::db::Table& products);

} // namespace vem::movementviews
