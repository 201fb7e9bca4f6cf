// What the three movement lists share: one warehouse's movement rows in a grid with the
// navigator, the product of the current row above it (the product table linked to the rows),
// the row count, the order box, the row opened in the item view of its kind, and the print.
// Each list adds how it chooses its warehouse and rows. The lists only read: they lock nothing.
#pragma once

#include "platform/db/table.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <array>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class DataSource;
}

namespace vem::forms {
class DbEdit;
class DbGrid;
class DbNavigator;
} // namespace vem::forms

namespace vem::movementviews {

//! Everything a list changes on the shared table objects from its show to its close.
struct SavedTableView {
    QString warehouseOrder;
    std::array<vem::db::TableView, 10> movements;
    vem::db::TableView products;
};

class MovementListDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! Opens the grid's current row in the item view of its kind, modally; a row whose kind
    //! cannot be told (an empty grid too) gives the error message.
    void BitBtn4Click();
    void DBGrid1DblClick() { BitBtn4Click(); }
    void BitBtn1Click() { reject(); }
    //! Puts the saved table view back.
    virtual void FormClose();
    void done(int result) override;

    QFrame* Panel1; // the top strip
    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2; // the row count
    QPushButton* BitBtn1; // Befejezés
    QLabel* Label7; // the order box's caption
    QComboBox* ComboBox1; // the order
    QPushButton* SpeedButton2; // applies the order
    QPushButton* BitBtn4; // Akt. tétel megjelenítése
    vem::forms::DbEdit* DBEdit1; // MEGN
    vem::forms::DbEdit* DBEdit2; // CIKKSZ
    vem::forms::DbEdit* DBEdit3; // GYART
    vem::forms::DbEdit* DBEdit4; // ME
    vem::forms::DbEdit* DBEdit5; // AKTK
    QLabel* Label3;
    QLabel* Label5; // the shown warehouse's name
    vem::forms::DbGrid* DBGrid1;

    //! The slot of the warehouse shown; none before the first.
    std::optional<QChar> shownSlot() const { return m_shownSlot; }
    //! The order entry the shown rows stand in, whatever the order box shows now.
    const QString& appliedOrder() const { return m_appliedOrder; }

protected:
    //! `transferView` is the object name of the transfer item view this list opens; the
    //! navigator offers a refresh only when `refreshButton`.
    MovementListDialog(const QString& objectName, const QString& caption, const QString& transferView, bool refreshButton,
                       QWidget* parent = nullptr);

    vem::data::TDataModule2& module() const;
    //! The shown warehouse's movement table; null before one is shown.
    vem::db::Table* shownTable() const;

    //! Moves the order box, its caption and its button to `x`.
    void placeOrderBox(int x);
    void saveTableView();
    //! Selects "Tétel szám" in the order box and forgets the shown warehouse (no name, no count).
    void resetOrderBox();
    //! Shows the slot's rows in item-number order (from the first row when asked), joined to the
    //! product as the list does it, and names the warehouse; nothing for a letter other than A
    //! to J. The count is the caller's to set, after its refreshes.
    bool showWarehouseMovements(QChar slot, const QString& warehouseName, bool toFirst);
    //! Joins the rows about to be shown and the product, before the grid reads them. By default
    //! the product table follows the grid's current row by name (the rows' product, or none
    //! when it was renamed or deleted since).
    virtual void joinProduct(vem::db::Table& rows, vem::db::DataSource* source);
    //! Gives the slot's table the order of the order box's entry; false when no entry matches.
    bool applyOrder(QChar slot);
    //! Marks the ten movement tables for reading again; only a shown one reads at once.
    void refreshMovementTables();
    //! Label2: the rows the shown table holds now, once they are read (showRowCount).
    void showCount();
    //! Prints the shown rows under `title` (none: the layout's own).
    void printShown(const std::optional<QString>& title);

private:
    void buildUi(bool refreshButton);
    //! Binds the product fields to the product table, or lets them go (`on` false).
    void showProductFields(bool on);

    QString m_transferView;
    vem::data::TDataModule2* m_data = nullptr;
    SavedTableView m_saved;
    bool m_viewSaved = false;
    std::optional<QChar> m_shownSlot;
    QString m_appliedOrder;
};

} // namespace vem::movementviews
