// TForm86: the stock card. The products above, found by one of six search columns; below, the
// current product's movement rows in a warehouse chosen in the window, with their count; a row
// opens in the item view of its kind, and the card prints for a date range. It only reads.
#pragma once

#include "platform/db/table.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::forms {
class ColumnSearch;
class DbGrid;
class DbNavigator;
} // namespace vem::forms

namespace vem::movementviews {

class TForm86 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm86(QWidget* parent = nullptr);
    //! Made before the data module: the grids, the navigator and the search are bound here.
    void bind() override;

    //! Saves the table views, resets the search to the first column (once another was chosen),
    //! goes to the first product and shows the first warehouse of the warehouse table.
    void FormShow() override;
    //! Shows the warehouse named in ComboBox2, read again with every movement table; only its
    //! table follows the products afterwards.
    void SpeedButton3Click();
    //! Opens the current movement row in the item view of its kind.
    void BitBtn4Click();
    void DBGrid1DblClick() { BitBtn4Click(); }
    //! Fills the card's report for the current product and the shown warehouse and opens the
    //! print dialog.
    void BitBtn2Click();
    void BitBtn1Click() { reject(); }
    //! Puts the saved table views back.
    void FormClose();

    QLabel* Label1;
    QLabel* Label2; // the number of products
    QPushButton* BitBtn1; // Befejezés
    vem::forms::DbNavigator* DBNavigator1; // the products
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    vem::forms::DbGrid* DBGrid2; // the products
    vem::forms::DbNavigator* DBNavigator2; // the movement rows
    QPushButton* BitBtn2; // Nyomt.
    QLabel* Label6;
    QComboBox* ComboBox2; // the warehouse to choose
    QPushButton* SpeedButton3; // chooses it
    QPushButton* BitBtn4; // Akt. tétel megjelenítése
    QLabel* Label3;
    QLabel* Label5; // the shown warehouse's name
    QLabel* Label4;
    QLabel* Label7; // the product's rows in the shown warehouse
    vem::forms::DbGrid* DBGrid1; // the movement rows

    vem::forms::ColumnSearch* search() const { return m_search; }
    //! The slot whose movement table DBGrid1 shows; none before the data module is bound.
    std::optional<QChar> shownSlot() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    vem::data::TDataModule2& module() const;
    //! The warehouse named in the box, looked up; when its code is a slot letter, its table
    //! linked to the products and shown. False when nothing was shown.
    bool showNamedWarehouse();
    //! The movement table behind DBGrid1.
    vem::db::Table* shownTable() const;

    vem::data::TDataModule2* m_data = nullptr;
    vem::forms::ColumnSearch* m_search = nullptr;
    std::array<QRadioButton*, 6> m_radios{};
    std::array<QLineEdit*, 6> m_edits{};
    struct Saved {
        QString warehouseOrder;
        vem::db::TableView products;
        std::array<vem::db::TableView, 10> movements;
    };
    Saved m_saved;
    bool m_viewSaved = false;
};

} // namespace vem::movementviews
