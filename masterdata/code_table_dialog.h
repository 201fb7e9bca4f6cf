// The dialog every code table shares: a navigator and the stored-row count over one editable
// grid, and for the settlements and countries a nearest-row search edit and a close button.
#pragma once

#include "platform/forms/db_navigator.h"
#include "platform/forms/grid_model.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::masterdata {

//! The search edit of a code table: what it is labelled, how long a text it takes, the column
//! it searches (and orders the table by), and the caption of its database error.
struct CodeTableSearch {
    QString label;
    int maxLength = 0;
    QString field;
    QString errorCaption;
};

//! What tells one code-table dialog from another.
struct CodeTableParams {
    QString objectName;  //!< "Form3"
    QString caption;
    QString tableObject; //!< the data module's table object, "tbl_T_Artip"
    QString dataSource;  //!< its data source, "dsr_T_Artip"
    QList<vem::forms::GridColumn> columns;
    QSize clientSize;
    std::optional<CodeTableSearch> search; //!< none: no search edit and no close button
    //! The count is written at show and on "Frissítés"; otherwise only the data module writes it.
    bool writesCount = true;
};

class CodeTableDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    const CodeTableParams& params() const { return m_params; }
    //! The table object the dialog works on; null until bound.
    vem::db::Table* table() const { return m_table; }

    //! Binds the navigator and the grid to the data module's data source.
    void bind() override;

    QFrame* Panel1;
    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    vem::forms::DbGrid* DBGrid1;
    // Only in the dialogs with a search; null in the others.
    QFrame* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void FormShow() override;
    bool DBNavigator1BeforeAction(vem::forms::DbNavigator::Action action);
    void Edit1Change();
    void BitBtn1Click();

protected:
    CodeTableDialog(const CodeTableParams& params, QWidget* parent);

private:
    void buildUi();
    void buildSearchPanel(const CodeTableSearch& search);
    void writeCount();

    const CodeTableParams& m_params;
    vem::db::Table* m_table = nullptr;
};

} // namespace vem::masterdata
