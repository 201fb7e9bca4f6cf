// The movement list: every row of one movement table as its caller holds it (order, filter),
// five blocks to an A4 page, under a title, the warehouse and the order. The three movement
// list windows print it through PrintMovementList; the listings print the same layout.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace vem::db {
class Table;
}

namespace vem::data {

//! The movement list layout, created once. Between prints it holds its own title and empty
//! header lines, and no data. Its object name and the preview window's are "QuickReport70".
class TQuickReport70 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport70(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    //! The layout's own title, which every print that sets another puts back.
    static QString designTitle();

private:
    vem::report::Layout m_layout;
};

//! Prints the rows `table` shows now, in its order and through its filter and link, in the
//! modal preview; returns when the preview closes. The rows are taken as a snapshot, so the
//! table's cursor does not move (and nothing linked to it follows). A given `title` replaces
//! the layout's for this print only; the header lines are emptied afterwards. The layout is
//! put back however the preview ends, an error included.
void PrintMovementList(TQuickReport70& report, const std::optional<QString>& title, const QString& warehouseName,
                       const QString& orderText, vem::db::Table& table, QWidget* parent = nullptr,
                       const vem::report::DocumentOptions& options = {});

} // namespace vem::data
