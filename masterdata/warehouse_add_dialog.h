// TForm19: adding a warehouse. The inputs are the dialog's own; leaving the name shows the slot
// letter the warehouse will take, and storing takes the letter again under the slot lock.
#pragma once

#include "masterdata/warehouse_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace vem::masterdata {

class TForm19 : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);

    QLabel* Label3;
    QLineEdit* Edit1;
    QLabel* Label4;
    forms::DbLookupComboBox* DBLookupComboBox1;
    QPushButton* SpeedButton1;
    QLabel* Label6;
    QLineEdit* Edit2;
    QLabel* Label7;
    QLineEdit* Edit3;
    QLabel* Label8;
    QLineEdit* Edit4;
    QLabel* Label9;
    QLineEdit* Edit5;
    QLabel* Label10;
    QLineEdit* Edit6;
    QLabel* Label11;
    QLineEdit* Edit7;
    QLabel* Label18;
    QPlainTextEdit* Memo1;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void FormShow() override;
    //! Shows the slot letter a new warehouse would take now.
    void Edit1Exit();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void bindControls(vem::data::TDataModule2& module) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearInputs();
};

} // namespace vem::masterdata
