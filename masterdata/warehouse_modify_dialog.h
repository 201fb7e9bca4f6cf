// TForm20: changing a warehouse's data on the current row of the shared warehouse table.
#pragma once

#include "masterdata/warehouse_record_dialog.h"

namespace vem::masterdata {

class TForm20 : public WarehouseRecordDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    QPushButton* SpeedButton1; //!< "N": the rename dialog
    QPushButton* SpeedButton2; //!< "K": the warehouse types

    //! Refresh reads the rows again; on an empty table no button acts.
    bool DBNavigator1BeforeAction(forms::DbNavigator::Action action);
    void SpeedButton1Click();

private:
    void refuseEmptyTable();
};

} // namespace vem::masterdata
