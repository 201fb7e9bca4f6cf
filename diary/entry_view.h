// TForm112: the diary's entries one at a time, read-only, with a navigator, and the print of the
// entry shown.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbEdit;
class DbMemo;
class DbNavigator;
}

namespace vem::diary {

class TForm112 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm112(QWidget* parent = nullptr);
    void bind() override;

    //! Label7 := the entries the diary shows.
    void FormShow() override;
    //! Prints the entry shown (TQuickReport113, previewed modally).
    void SpeedButton1Click();
    void BitBtn1Click() { close(); }

    QLabel* Label6;
    QLabel* Label7; // the count
    vem::forms::DbNavigator* DBNavigator1;
    QToolButton* SpeedButton1;
    QLabel* Label1;
    vem::forms::DbEdit* DBEdit1; // DAT
    QLabel* Label2;
    vem::forms::DbEdit* DBEdit2; // TIME
    QLabel* Label3;
    vem::forms::DbEdit* DBEdit3; // SZOV
    QLabel* Label4;
    vem::forms::DbMemo* DBMemo1; // LEIR
    QPushButton* BitBtn1;        // Befejezés

private:
    void buildUi();

    vem::db::Table* m_diary = nullptr;
};

} // namespace vem::diary
