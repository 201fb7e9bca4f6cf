// TForm110: the open entries of one current-task view. The opener filters the shared diary and
// writes the view's title into Label1; the dialog counts and lists what the filter lets through
// and leaves the filter alone.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::diary {

class TForm110 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm110(QWidget* parent = nullptr);
    void bind() override;

    //! Label2 := the entries the filtered diary shows.
    void FormShow() override;
    //! Opens the entry view on the entry under the cursor.
    void DBGrid1DblClick();
    void BitBtn1Click() { close(); }

    QLabel* Label1;        // the view's title, as the opener wrote it
    QLabel* Label2;        // the count
    forms::DbGrid* DBGrid1;
    QPushButton* BitBtn1;  // Befejezés

private:
    vem::db::Table* m_diary = nullptr;
};

} // namespace vem::diary
