// TForm97: chooses the warehouse whose inventory TQuickReport98 prints. The product filter and
// the warehouse table's order go back when it closes.
#pragma once

#include "platform/forms/table_views_guard.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::reports {

class TForm97 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm97(QWidget* parent = nullptr);
    void bind() override;

    //! Saves the views and lists the warehouses, the first chosen.
    void FormShow() override;
    //! Reads the warehouses again and previews the products with stock in the chosen one.
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

    QLabel* Label1; // Vemsor
    QComboBox* ComboBox1;
    QPushButton* BitBtn1; // Listáz
    QPushButton* BitBtn2; // Befejez

private:
    vem::data::TDataModule2* m_data = nullptr;
    vem::forms::TableViewsGuard m_views{this};
};

} // namespace vem::reports
