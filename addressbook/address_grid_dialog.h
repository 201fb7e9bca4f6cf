// What the address table view and the address search share: the button panel with the
// navigator, the record view's button and "Befejezés", and the read-only grid on the address
// table object.
#pragma once

#include "platform/forms/db_navigator.h"
#include "platform/forms/grid_model.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QSize>
#include <QString>

class QFrame;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::addressbook {

//! What tells the two grid dialogs apart.
struct AddressGridParams {
    QString objectName;
    QString caption;
    QSize clientSize;
    QList<vem::forms::DbNavigator::Action> buttons;
    QString viewCaption; //!< BitBtn2, which opens the record view
    QString viewHint;
    QList<vem::forms::GridColumn> columns;
    QString gridHint;
    int bottomPanelHeight = 0; //!< below the grid, for the dialog's own controls
};

class AddressGridDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    //! The record view on the current address, modally.
    void BitBtn2Click();

    QFrame* Panel1;
    vem::forms::DbNavigator* DBNavigator1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1; // Befejezés
    vem::forms::DbGrid* DBGrid1;

protected:
    AddressGridDialog(const AddressGridParams& params, QWidget* parent);

    //! The address table object; null until bound.
    vem::db::Table* table() const { return m_table; }
    //! The grid shows the table: what the dialog does with it then.
    virtual void tableBound() {}

private:
    vem::db::Table* m_table = nullptr;
};

} // namespace vem::addressbook
