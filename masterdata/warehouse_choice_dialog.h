// TForm28: choosing the warehouse in which movements are booked; the choice becomes the
// workstation's current warehouse, which the main window's status panel follows.
#pragma once

#include "masterdata/warehouse_dialog.h"

namespace vem::data {
class Workstation;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::masterdata {

class TForm28 : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);

    forms::DbGrid* DBGrid1;
    QPushButton* BitBtn2;

    //! Opens the view dialog on the current row.
    void DBGrid1DblClick();
    //! Makes the current row the current warehouse.
    void BitBtn2Click();

protected:
    void bindControls(vem::data::TDataModule2& module) override;

private:
    vem::data::Workstation* m_workstation = nullptr;
};

} // namespace vem::masterdata
