// TForm39: the issue reversal. The issued quantity comes back into the stock; the reversal row
// is a receipt carrying the job number typed.
#pragma once

#include "reversal/reversal_dialog.h"

namespace vem::reversal {

class TForm39 : public ReversalDialog {
    Q_OBJECT
public:
    explicit TForm39(QWidget* parent = nullptr);
};

} // namespace vem::reversal
