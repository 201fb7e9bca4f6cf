// TForm75, TForm83, TForm85: the transfer item view as the three movement lists open it. The
// three differ only in the list they read (its warehouse label, product fields and grid) and in
// the message for a warehouse not found; the table in the source file names both.
#pragma once

#include "movementviews/transfer_item_view.h"

namespace vem::movementviews {

class MovementListDialog;

//! The view of the row under the grid of one list.
class TransferListView : public TransferItemView {
    Q_OBJECT
public:
    //! Shows the list grid's current row with both sides of its transfer. The list's rows, their
    //! order and the warehouse table's current row stay as they were.
    void FormShow() override;

protected:
    TransferListView(const QString& objectName, QWidget* parent);

private:
    //! The list this view reads; null when it is not built.
    MovementListDialog* list() const;
};

//! Opened by TForm68, the warehouse overview's movement list.
class TForm75 : public TransferListView {
    Q_OBJECT
public:
    explicit TForm75(QWidget* parent = nullptr);
};

//! Opened by TForm82, one product's movement list.
class TForm83 : public TransferListView {
    Q_OBJECT
public:
    explicit TForm83(QWidget* parent = nullptr);
};

//! Opened by TForm84, the movement data of a chosen warehouse.
class TForm85 : public TransferListView {
    Q_OBJECT
public:
    explicit TForm85(QWidget* parent = nullptr);
};

} // namespace vem::movementviews
