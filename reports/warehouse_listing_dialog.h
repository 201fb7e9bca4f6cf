// What the listings of one warehouse's movements share: the data module, the views of the
// warehouse table and the ten movement tables saved at show and put back however the dialog
// closes, the warehouse box filled with the warehouses' names, and the tables marked to be read
// again before a list.
#pragma once

#include "platform/forms/table_views_guard.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QSize>
#include <QString>

class QComboBox;

namespace vem::data {
class TDataModule2;
}

namespace vem::reports {

class WarehouseListingDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

protected:
    WarehouseListingDialog(const QString& objectName, const QString& caption, QSize clientSize, QWidget* parent);

    vem::data::TDataModule2& module() const;
    //! Saves the whole views of the warehouse table and the ten movement tables; they go back
    //! whenever the program hides the dialog (minimising does not).
    void saveWarehouseViews();
    //! `box` emptied (its text too) and filled with the warehouses' names in the table's order,
    //! the first chosen.
    void listWarehouses(QComboBox* box);
    //! The warehouse table and the ten movement tables marked to be read again (only the table a
    //! list uses is read), the warehouse table on its first row.
    void refreshWarehouseTables();

private:
    vem::data::TDataModule2* m_data = nullptr;
    vem::forms::TableViewsGuard m_views{this};
};

} // namespace vem::reports
