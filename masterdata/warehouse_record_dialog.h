// The warehouse row in data-aware controls on dsr_Vemsor, as the modify and view dialogs show
// it: editable in the one, read-only in the other.
#pragma once

#include "masterdata/warehouse_dialog.h"
#include "platform/forms/db_navigator.h"

namespace vem::forms {
class DbEdit;
class DbMemo;
class DbText;
} // namespace vem::forms

namespace vem::masterdata {

//! What tells the two record dialogs apart.
struct WarehouseRecordParams {
    WarehouseDialogParams dialog;
    bool readOnly = false;
    QString receiptPrefixCaption; //!< Label6
    QList<forms::DbNavigator::Action> buttons;
};

class WarehouseRecordDialog : public WarehouseDialog {
    Q_OBJECT
public:
    forms::DbNavigator* DBNavigator1;
    QLabel* Label3;
    forms::DbEdit* DBEdit1;
    QLabel* Label4;
    forms::DbLookupComboBox* DBLookupComboBox1;
    QLabel* Label6;
    forms::DbEdit* DBEdit3;
    QLabel* Label7;
    forms::DbEdit* DBEdit4;
    QLabel* Label8;
    forms::DbEdit* DBEdit5;
    QLabel* Label9;
    forms::DbEdit* DBEdit6;
    QLabel* Label10;
    forms::DbEdit* DBEdit7;
    QLabel* Label11;
    forms::DbEdit* DBEdit8;
    QLabel* Label18;
    forms::DbMemo* DBMemo1;
    QLabel* Label12;
    forms::DbText* DBText1;
    QLabel* Label13;
    forms::DbText* DBText2;

protected:
    WarehouseRecordDialog(const WarehouseRecordParams& params, QWidget* parent);
    void bindControls(vem::data::TDataModule2& module) override;

private:
    bool m_readOnly;
};

} // namespace vem::masterdata
