// TForm130: the product picker of the labels for chosen products. A double click on a product
// opens the codes dialog for it; the picker's order of the products is put back when it closes.
#pragma once

#include "platform/forms/db_navigator.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class ColumnSearch;
class DbGrid;
}

namespace vem::barcodes {

class TForm130 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm130(QWidget* parent = nullptr);
    void bind() override;

    //! The count, the products' order saved, "Megnevezés" chosen (ordered by name, read again,
    //! on the first row).
    void FormShow() override;
    //! The refresh re-reads the products and writes the count; the other buttons only move.
    void DBNavigator1Click(vem::forms::DbNavigator::Action action);
    //! Opens the codes dialog for the current product.
    void DBGrid1DblClick();
    void BitBtn1Click() { close(); }

    vem::forms::ColumnSearch* search() const { return m_search; }

    QFrame* Panel1;
    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2; // the count
    QPushButton* BitBtn1; // Befejezés
    vem::forms::DbGrid* DBGrid1;
    QFrame* Panel2;
    std::array<QRadioButton*, 6> RadioButtons{};
    std::array<QLineEdit*, 6> Edits{};

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void writeCount();

    vem::db::Table* m_products = nullptr;
    vem::forms::ColumnSearch* m_search = nullptr;
    QString m_savedOrder;
    bool m_orderSaved = false;
};

} // namespace vem::barcodes
