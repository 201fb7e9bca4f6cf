// TForm37: the receipt reversal. The received quantity goes back out of the stock; the reversal
// row is an issue carrying the receipt's supplier.
#pragma once

#include "reversal/reversal_dialog.h"

namespace vem::reversal {

class TForm37 : public ReversalDialog {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    QLineEdit* MaskEdit5; // Egység ár
    QLineEdit* MaskEdit6; // Ár
};

} // namespace vem::reversal
