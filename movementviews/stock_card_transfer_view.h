// TForm87: the transfer item view of the stock card. The row is the stock card's current
// movement row, the product the product table's current row; every number is shown whole.
#pragma once

#include "movementviews/transfer_item_view.h"

namespace vem::movementviews {

class TForm87 : public TransferItemView {
    Q_OBJECT
public:
    explicit TForm87(QWidget* parent = nullptr);

    //! Shows the card's row with both sides of its transfer, then checks both warehouse names.
    //! Only the partner's values that were not read show "N.A"; the card's rows, their order
    //! and the warehouse table's row stay as they were.
    void FormShow() override;

protected:
    //! Whole numbers, halves to the even neighbour; a NULL counts as 0.
    QString numberText(const vem::db::Table& rows, QStringView column) const override;
    QString numberText(double value) const override;
};

} // namespace vem::movementviews
