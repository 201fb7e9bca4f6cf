// TQuickReport92: the stock-card listing. A page for every product in view with its data, then
// its movement rows in one warehouse (one empty block when it has none), under the warehouse's
// name and the period.
#pragma once

#include "platform/report/layout.h"

#include <QObject>
#include <QString>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The layout, created once. It keeps the texts and the tables of its last filling.
class TQuickReport92 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport92(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

private:
    vem::report::Layout m_layout;
};

//! Binds the product part to `products` (a page for each product it shows, in its order) and
//! the movement blocks to `movements`, whose link to the products picks each product's rows;
//! "Vemsor név: " and the warehouse's name on the left, "Időszak: " and the period on the right.
void FillStockCardListing(TQuickReport92& report, vem::db::Table& products, vem::db::Table& movements,
                          const QString& warehouseName, const QString& first, const QString& last);

} // namespace vem::reports
