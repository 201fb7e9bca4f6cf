// TForm76: the movement listing. One warehouse's movement rows booked within a period, in one of
// seven orders, printed through the movement list layout.
#pragma once

#include "reports/warehouse_listing_dialog.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace vem::reports {

class TForm76 : public WarehouseListingDialog {
    Q_OBJECT
public:
    explicit TForm76(QWidget* parent = nullptr);

    //! Saves the views of the warehouse table and the ten movement tables (back on hiding),
    //! lists the warehouses and selects the first, "Tétel szám", today in both pickers.
    void FormShow() override;
    //! Reads the named warehouse's rows of the period in the chosen order, counts them and
    //! previews them; the messages when the warehouse cannot be told or no row is left.
    void BitBtn2Click();
    void BitBtn1Click() { close(); }

    QLabel* Label1;
    QComboBox* ComboBox1; // the warehouse, typing allowed
    QLabel* Label2;
    QComboBox* ComboBox2; // the order, typing allowed
    QLabel* Label3;
    QDateEdit* DateTimePicker1; // first day
    QLabel* Label4;
    QDateEdit* DateTimePicker2; // last day
    QLabel* Label5;
    QLabel* Label6; // the count
    QPushButton* BitBtn2; // Lista
    QPushButton* BitBtn1; // Befejezés
};

} // namespace vem::reports
