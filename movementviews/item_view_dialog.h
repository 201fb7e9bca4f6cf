// What the receipt and issue item views share: one movement row with its product and warehouse,
// read-only, and its one-page print. A view is built from a table of its row fields; it reads
// either the movement list that is showing or the stock card, and it changes nothing (the stock
// card's view only leaves the warehouse table on its last row).
#pragma once

#include "data/module/slot_warehouse_names.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class Table;
}

namespace vem::movementviews {

class ItemReport;

//! One field of the row: an edit with its caption above it, showing `column` as the table gives it.
struct ItemViewField {
    const char* name;
    const char* caption;
    const char* column;
    QRect geometry; //!< in the group box
    QColor tint;    //!< invalid: the window colour
};

//! What one kind of view shows and prints.
struct ItemViewKind {
    const char* caption;
    QList<ItemViewField> fields; //!< in tab order
    int memoTop;
    int memoHeight;
    const char* report; //!< the object name of its print
};

//! Whose controls and tables a view reads.
enum class ItemViewOpener {
    MovementList, //!< the one of the three movement lists that is showing
    StockCard,    //!< the stock card
};

class ItemViewDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! Every field replaced by the opener's current row and product; the header names the
    //! warehouse.
    void FormShow() override;
    //! Prints what the view shows.
    void BitBtn2Click();
    void BitBtn1Click() { reject(); }

    QPushButton* BitBtn2; // Nyomtat
    QLabel* Label1;       // the warehouse's name
    QPushButton* BitBtn1; // Befejezés
    QLineEdit* Edit6;     // MEGN
    QLineEdit* Edit9;     // CIKKSZ
    QLineEdit* Edit7;     // GYART
    QLineEdit* Edit8;     // ME
    QLineEdit* Edit12;    // AKTK
    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo2;

    //! The row field called `name`; null for a name the view does not have.
    QLineEdit* field(const QString& name) const;
    //! The warehouses' names as the stock card's view loaded them at its last show.
    const vem::data::SlotWarehouseNames& slotWarehouseNames() const { return m_slotNames; }

protected:
    ItemViewDialog(const QString& objectName, const ItemViewKind& kind, ItemViewOpener opener, QWidget* parent);

private:
    void buildUi();
    vem::data::TDataModule2& module() const;
    //! The first of the three lists that is showing; null when none is.
    QWidget* showingList() const;
    //! The opener's grid's table; null when there is none.
    vem::db::Table* shownRows() const;
    //! The name of the warehouse whose rows the opener shows.
    QString warehouseName() const;
    void showProductFromList(const QWidget& list);
    void showProductFromStockCard();
    void clearRowFields();

    const ItemViewKind& m_kind;
    ItemViewOpener m_opener;
    vem::data::TDataModule2* m_data = nullptr;
    vem::data::SlotWarehouseNames m_slotNames;
};

} // namespace vem::movementviews
