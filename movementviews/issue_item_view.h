// The issue item view: one issue row (a receipt's reversal row too) with its product and
// warehouse, printed as the issue item's page. TForm73 reads the movement list that opened it,
// TForm91 the stock card.
#pragma once

#include "movementviews/item_view_dialog.h"

namespace vem::movementviews {

//! The issue view's fields and print.
const ItemViewKind& issueItemView();

class TForm73 : public ItemViewDialog {
    Q_OBJECT
public:
    explicit TForm73(QWidget* parent = nullptr);
};

class TForm91 : public ItemViewDialog {
    Q_OBJECT
public:
    explicit TForm91(QWidget* parent = nullptr);
};

} // namespace vem::movementviews
