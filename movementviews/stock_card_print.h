// TForm89: the stock card print. The first and the last day of the range; "Lista" limits the
// stock card's rows to it and previews the card, and the movement tables' filters go back.
#pragma once

#include "platform/db/table.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <array>

class QDateEdit;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::movementviews {

class TForm89 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm89(QWidget* parent = nullptr);
    void bind() override;

    //! Saves the ten movement tables' filters; both days today.
    void FormShow() override;
    //! Filters the stock card's table to the range and previews the card; "Nincs a feltételnek
    //! megfelelő vemsori mozgás adat !!!" when no row is left. The ten filters go back however
    //! the step ends: after the preview, the message or an error.
    void BitBtn2Click();
    void BitBtn1Click() { reject(); }

    QPushButton* BitBtn2; // Lista
    QPushButton* BitBtn1; // Befejezés
    QLabel* Label1;
    QDateEdit* DateTimePicker1;
    QLabel* Label7;
    QLabel* Label5;
    QDateEdit* DateTimePicker2;

private:
    vem::data::TDataModule2& module() const;
    //! The stock card's table: the movement table behind its grid, when it is one of the ten.
    vem::db::Table* cardTable() const;
    void restoreFilters();

    struct SavedFilter {
        QString text;
        bool on = false;
    };
    vem::data::TDataModule2* m_data = nullptr;
    std::array<SavedFilter, 10> m_saved;
};

} // namespace vem::movementviews
