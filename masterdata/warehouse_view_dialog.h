// TForm29: a warehouse's data, read-only, on the current row of the shared warehouse table.
#pragma once

#include "masterdata/warehouse_record_dialog.h"

namespace vem::masterdata {

class TForm29 : public WarehouseRecordDialog {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
};

} // namespace vem::masterdata
