// TForm36: the reversal selector. The user searches the products, chooses one (its row held in
// edit state), sees its movement rows in the current warehouse and double-clicks the row to
// reverse; the selector refuses a reversed row or a reversal and opens the receipt, issue or
// transfer reversal for the others. The chosen row is the current row of the warehouse's
// movement table object, the held product row that of the product table: the reversal dialog
// takes both over from there.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QChar>
#include <QMap>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class Table;
}

namespace vem::forms {
class ColumnSearch;
class DbGrid;
} // namespace vem::forms

namespace vem::reversal {

class TForm36 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);
    void bind() override;

    void FormShow() override;
    //! The product under the cursor chosen: its row held, its fields shown, its movement rows
    //! of the current warehouse listed, the search closed.
    void BitBtn4Click();
    //! "Elvet": the product given up and the search opened again at the first name.
    void BitBtn3Click();
    //! The product filter builder.
    void SpeedButton1Click();
    //! A double click anywhere in DBGrid2: the current movement row refused when reversed or a
    //! reversal, else the reversal dialog of its kind, modally; a grid that shows no row gives
    //! the kind message.
    void DBGrid2DblClick();
    //! The way out, however the dialog closes: the held product given up, the movement tables'
    //! filters off and their orders as the choice found them.
    void FormClose();
    void done(int result) override;

    QPushButton* BitBtn3; // Elvet
    QPushButton* SpeedButton1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1; // Befejezés
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QPushButton* BitBtn4; // the choice
    vem::forms::DbGrid* DBGrid1;
    QLineEdit* Edit6;  // Termék név
    QLineEdit* Edit9;  // Cikkszám
    QLineEdit* Edit7;  // Gyártó
    QLineEdit* Edit8;  // Menny. e.
    QLineEdit* Edit12; // Akt. készlet a vemsorban
    QLabel* Label12;
    QLabel* Label3;
    vem::forms::DbGrid* DBGrid2;

    vem::forms::ColumnSearch* search() const { return m_search; }

private:
    vem::data::TDataModule2& module() const;
    vem::db::Table& products() const;
    //! The current warehouse's movement table; null when its slot letter is none of A to J.
    vem::db::Table* movements() const;
    void openSearch();
    bool warehouseFound();
    void showSlotCount();
    //! Both counts as the rows now are: the warehouse's in Label2, the chosen product's in Label3.
    void showCountsAfterReversal();

    vem::forms::ColumnSearch* m_search;
    vem::data::TDataModule2* m_data = nullptr;
    //! The index order each movement table had before a choice of this opening changed it.
    QMap<QChar, QString> m_savedOrders;
};

} // namespace vem::reversal
