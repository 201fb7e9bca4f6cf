// The receipt item view: one receipt row (an issue's reversal row too) with its product and
// warehouse, printed as the receipt item's page. TForm71 reads the movement list that opened it,
// TForm90 the stock card.
#pragma once

#include "movementviews/item_view_dialog.h"

class QLineEdit;

namespace vem::movementviews {

//! The receipt view's fields and print.
const ItemViewKind& receiptItemView();

class TForm71 : public ItemViewDialog {
    Q_OBJECT
public:
    explicit TForm71(QWidget* parent = nullptr);
};

class TForm90 : public ItemViewDialog {
    Q_OBJECT
public:
    explicit TForm90(QWidget* parent = nullptr);
};

} // namespace vem::movementviews
