// What every dialog listing a grouped count shares: one query on the shared connection, run at
// every opening and closed at every closing, its rows in a read-only grid under the number of
// rows listed, and "Befejezés".
#pragma once

#include "platform/forms/grid_model.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace vem::forms {
class DbGrid;
class QueryModel;
} // namespace vem::forms

namespace vem::db {
class Connection;
}

namespace vem::statistics {

//! What tells one grouped-count dialog from another.
struct GroupedCountParams {
    QString objectName;  //!< "Form137"
    QString caption;
    QStringList sql;     //!< the statement's lines, sent as they stand
    QString filter;      //!< in force from the start, applied to the rows the server returns
    vem::forms::GridColumn valueColumn; //!< the grouped value
    vem::forms::GridColumn countColumn; //!< its count
    QString countLabel;  //!< Label1, over the number of rows listed
};

//! The grid's two columns: the grouped value (width 323) and its count, "Tárolva" (centred, width 89).
vem::forms::GridColumn groupedValueColumn(const char* field, const char* title);
vem::forms::GridColumn storedCountColumn(const char* field);

class GroupedCountDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    const GroupedCountParams& params() const { return m_params; }

    //! Runs the query and writes the number of rows its filter lets through.
    void FormShow() override;
    //! Closes the query, so that the next opening reads the table again.
    void FormClose();
    void BitBtn1Click() { close(); }

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2; // the number of rows listed
    QPushButton* BitBtn1; // Befejezés
    vem::forms::QueryModel* Query1;
    vem::forms::DbGrid* DBGrid1;

protected:
    GroupedCountDialog(const GroupedCountParams& params, QWidget* parent);
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();

    const GroupedCountParams& m_params;
    vem::db::Connection* m_connection = nullptr;
};

} // namespace vem::statistics
