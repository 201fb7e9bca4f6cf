// TForm78: the product overview. The shared product table's current row, read-only, with its
// stock in the ten warehouse slots; steps through the products, prints the one shown, and opens
// the product filter builder and the product's movements.
#pragma once

#include "data/layout/product_controls.h"
#include "platform/forms/db_navigator.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

class QAction;
class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
class DbImage;
} // namespace vem::forms

namespace vem::overviews {

class TForm78 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm78(QWidget* parent = nullptr);
    void bind() override;

    vem::forms::DbNavigator* DBNavigator1;
    QPushButton* SpeedButton1; // print
    QPushButton* SpeedButton2; // filter builder
    QPushButton* SpeedButton3; // movements
    QLabel* Label1;
    QLabel* Label2; // the products in view; the filter builder writes it too
    QPushButton* BitBtn1;       // Befejezés
    QWidget* Panel3;
    vem::forms::DbImage* DBImage1;
    QAction* Igaztskzpre1;
    QAction* Kitlts1;
    QLabel* Label35;
    vem::forms::DbGrid* DBGrid1; // KESZLA-KESZLJ of the current product

    //! The data-aware control of a product column ("GYART": DBLookupComboBox6).
    QWidget* control(const QString& column) const { return m_controls.value(column); }

    void FormShow() override;
    bool DBNavigator1BeforeAction(vem::forms::DbNavigator::Action action);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Igaztskzpre1Click();
    void Kitlts1Click();
    void BitBtn1Click();

private:
    void buildUi();
    void writeCount();

    vem::data::ProductControls m_controls;
    vem::db::Table* m_products = nullptr;
    vem::db::Table* m_warehouses = nullptr;
};

} // namespace vem::overviews
