// TForm93: the stock-card listing. A warehouse and a period; "Lista" links the warehouse's
// movement table to the products and previews a card for every product in view.
#pragma once

#include "reports/warehouse_listing_dialog.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::reports {

class TForm93 : public WarehouseListingDialog {
    Q_OBJECT
public:
    explicit TForm93(QWidget* parent = nullptr);

    //! Saves the views of the warehouse table and the ten movement tables, lists the
    //! warehouses (the first chosen), the period from the first day of this year to today.
    void FormShow() override;
    //! Links the chosen warehouse's movement table to the products, orders it by name and item
    //! number and filters it to the period in one step, and previews the listing. A name that
    //! finds no warehouse, or one whose code is no slot: "Nem állítható be a vemsor
    //! rendezettsége !!!", nothing linked.
    void BitBtn2Click();
    void BitBtn1Click() { reject(); }

    QLabel* Label1;
    QComboBox* ComboBox1; // the warehouse
    QLabel* Label2;
    QDateEdit* DateTimePicker1;
    QLabel* Label3;
    QDateEdit* DateTimePicker2;
    QPushButton* BitBtn2; // Lista
    QPushButton* BitBtn1; // Befejezés

};

} // namespace vem::reports
