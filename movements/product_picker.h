// The product picker of the entry dialogs (receipt, issue, transfer): the top panel with the
// dialog's buttons and the movement row count, the grid over the shared product table with
// its five search columns, the select button that holds the chosen product's row in edit
// state (its row lock on the server) and the read-only fields that show the chosen product.
// The dialogs put it in their upper half and add their own entry fields below it.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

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

namespace vem::movements {

class ProductPicker : public QWidget {
    Q_OBJECT
public:
    explicit ProductPicker(QWidget* parent = nullptr);

    //! Binds the grid and the search to the data module's product table.
    void bind(vem::data::TDataModule2* data);
    vem::data::TDataModule2* data() const { return m_data; }
    //! The shared product table; throws UsageError before bind().
    vem::db::Table& products() const;

    //! Empties the dialog's own entry fields; run wherever the picker empties its own.
    void setClearEntry(std::function<void()> clearEntry) { m_clearEntry = std::move(clearEntry); }
    //! Runs after the select button has taken a product and filled its fields.
    void setAfterChoice(std::function<void()> afterChoice) { m_afterChoice = std::move(afterChoice); }
    //! The label of the stock field Edit12.
    void setStockCaption(const QString& caption);
    //! A second read-only stock field after Edit12 in the chosen product's row, which narrows
    //! the others to make room; next after Edit12 in tab order. The dialog fills it.
    QLineEdit* addStockField(const QString& name, const QString& caption);

    //! The picker reset of the dialog's show: the products and the current warehouse's
    //! movements read again, the count shown, the search set to names, no product chosen.
    void reset();
    //! Reads the current warehouse's movement table again and shows its row count.
    void refreshCount();
    //! Shows the movement table's row count as the table object holds it now.
    void writeCount();
    //! Takes the product under the cursor (the select button): its row into edit state, its
    //! fields shown, the search closed. A refused lock leaves everything as it was.
    void choose();
    //! "Elvet": the product given up and the search opened again at the first name.
    void discard();
    //! Holds the row of the product named `name` again after a store that did not book it; the
    //! fields keep what they show. A refused lock leaves the row free.
    void holdAgain(const QString& name);
    //! Gives up a held product row (cancels the product table's edit state); nothing else.
    void releaseHeld();
    //! Empties the search edits without searching (the dialog going away leaves the cursor).
    void emptySearchQuietly();
    //! The double click: the product overview on the current row, its own moving buttons off.
    void showOverview();
    //! The filter button: the product filter builder.
    void openFilter();

    //! True while the shared product table is in edit state.
    bool holdsRow() const;

    vem::forms::ColumnSearch* search() const { return m_search; }

    // The top panel.
    QPushButton* BitBtn2; // Tárol
    QPushButton* BitBtn3; // Elvet
    QPushButton* SpeedButton1; // filter
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1; // Befejezés

    // The search and the grid.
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
    vem::forms::DbGrid* DBGrid1;
    QPushButton* BitBtn4; // select

    // The chosen product.
    QLineEdit* Edit6;  // Termék név
    QLineEdit* Edit9;  // Cikkszám
    QLineEdit* Edit7;  // Gyártó
    QLineEdit* Edit8;  // Menny. e.
    QLineEdit* Edit12; // Akt. készlet a vemsorban

private:
    //! The workstation's current slot letter; a null QChar before bind().
    QChar currentSlot() const;
    void openSearch();
    void enableSelection();
    void layProductFields();

    vem::forms::ColumnSearch* m_search;
    vem::data::TDataModule2* m_data = nullptr;
    std::function<void()> m_clearEntry;
    std::function<void()> m_afterChoice;
    QList<QLineEdit*> m_productFields;
};

} // namespace vem::movements
