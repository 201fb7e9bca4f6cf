// TForm27: deleting a product, the one shown: read-only, with the navigator's delete.
#pragma once

#include "masterdata/product_record_dialog.h"

namespace vem::masterdata {

class TForm27 : public ProductRecordDialog {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    //! Refresh and delete read the rows again first; the delete goes on only while the product
    //! shown is still the current row (the data module then asks).
    bool DBNavigator1BeforeAction(forms::DbNavigator::Action action);
};

} // namespace vem::masterdata
