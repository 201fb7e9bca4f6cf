// TForm111: finding a diary entry by the beginning of its text. While it is open the diary is in
// text order with every entry searchable; its earlier view goes back however the dialog ends.
#pragma once

#include "platform/forms/table_views_guard.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
class DbNavigator;
}

namespace vem::diary {

class TForm111 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm111(QWidget* parent = nullptr);
    void bind() override;

    //! Saves the diary's view, orders it by text, switches its filter off, empties the edit.
    void FormShow() override;
    //! Moves to the first entry, in text order, whose text begins with the typed one, letter
    //! case counting; no match leaves the cursor.
    void Edit1Change();
    //! Opens the entry view on the entry under the cursor.
    void BitBtn2Click();
    void DBGrid1DblClick() { BitBtn2Click(); }
    void BitBtn1Click() { close(); }

    QLabel* Label1;
    QLineEdit* Edit1;
    vem::forms::DbGrid* DBGrid1;
    vem::forms::DbNavigator* DBNavigator1;
    QPushButton* BitBtn2; // Megtekint
    QPushButton* BitBtn1; // Befejezés

private:
    void buildUi();
    vem::db::Table& diary() const;

    vem::db::Table* m_diary = nullptr;
    vem::forms::TableViewsGuard m_views{this};
};

} // namespace vem::diary
