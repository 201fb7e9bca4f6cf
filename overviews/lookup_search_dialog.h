// What the six lookup searches share: a read-only grid over one shared table object, the stored
// row count, the navigator with its refresh, "Befejezés", the overview of the current row opened
// on a double click, and the table's order put back on hiding for the searches that order it.
#pragma once

#include "platform/db/table.h"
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
class QPushButton;

namespace vem::forms {
class DbGrid;
}

namespace vem::overviews {

//! What tells one lookup search's frame from another's.
struct LookupSearchParams {
    QString objectName;  //!< "Form52"
    QString caption;
    QString tableObject; //!< "tbl_T_Gyarto"; its data source is "dsr_T_Gyarto"
    QList<vem::forms::GridColumn> columns;
    QSize clientSize;
    int searchPanelHeight = 45; //!< the panel under the grid that the search's controls take
    QString gridHint;    //!< "short|long"; none for the searches without a double click
    QString overview;    //!< object name of the overview a double click opens; none: nothing
    //! The search orders the table: its order is saved at every show and put back at every hide
    //! (a filter set meanwhile stays).
    bool ordersTable = false;
};

class LookupSearchDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    const LookupSearchParams& params() const { return m_params; }
    //! The table object searched; null until bound.
    vem::db::Table* table() const { return m_table; }

    //! Saves the view (when the search orders the table), writes the count, then the search's
    //! own show steps.
    void FormShow() override;
    //! After the refresh, which re-read the table, writes the new count; the other buttons only
    //! move.
    void DBNavigator1Click(vem::forms::DbNavigator::Action action);
    //! Opens the overview of the current row modally, with its navigator, filter and movements
    //! buttons switched on, whatever an earlier opener left them.
    void DBGrid1DblClick();
    void BitBtn1Click() { close(); }

    QFrame* Panel1;
    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2; // the row count
    QPushButton* BitBtn1; // Befejezés
    vem::forms::DbGrid* DBGrid1;
    QFrame* Panel2; // the search's controls

protected:
    LookupSearchDialog(const LookupSearchParams& params, QWidget* parent);

    //! The search's own show steps (edits, column, first row).
    virtual void showSearch() = 0;
    //! The table is known: the search takes it.
    virtual void searchTable(vem::db::Table* table) = 0;
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    void writeCount();

    const LookupSearchParams& m_params;
    vem::db::Table* m_table = nullptr;
    std::optional<vem::db::TableView> m_savedView;
};

} // namespace vem::overviews
