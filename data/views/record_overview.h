// What the record views of the master data and the address book share: the current row of a
// shared table object in read-only data-aware controls laid out from a field table, a navigator
// that refreshes and counts, the row count and the print of the row shown.
#pragma once

#include "data/layout/partner_fields.h"
#include "platform/forms/db_navigator.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::data {

//! How a field is shown.
enum class FieldKind {
    Edit, //!< a data edit
    List, //!< a lookup list of `listSource`, its `listField` both listed and keyed
    Memo, //!< several lines with a vertical scroll bar
    Text, //!< a data text
};

//! One shown column of the overview's table.
struct OverviewField {
    QString column;  //!< "GYART"
    QString caption; //!< "Név"
    QString control; //!< "DBEdit1"
    FieldKind kind = FieldKind::Edit;
    QString listSource; //!< List: "dsr_T_Orsz"
    QString listField;  //!< List: "MEGNEV"
};

//! What tells one overview from another.
struct OverviewParams {
    QString objectName;  //!< "Form56"
    QString caption;     //!< "Gyártó adatok áttekintése:"
    QString tableObject; //!< "tbl_T_Gyarto"
    QString dataSource;  //!< "dsr_T_Gyarto"
    QString layoutName;  //!< the one-record layout's object name, "QuickReport57"
    QString printHint;   //!< the print button's hint
    QList<vem::forms::DbNavigator::Action> buttons;
    int labelWidth = 150; //!< the captions' column
    QList<OverviewField> fields; //!< in dialog order, the name first
    QString printButton = QStringLiteral("SpeedButton1"); //!< the print button's name
};

//! The record view's fields of a partner table: its shown columns, the country and the address
//! type as lists where the record dialogs show them so.
QList<OverviewField> partnerOverviewFields(Partner partner);

class RecordOverview : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    //! Binds every control to the table's data source.
    void bind() override;

    //! The row count; the table's position, order and filter stay as the opener left them.
    void FormShow() override;
    //! The one-record layout previewed over the row shown; nothing of the table changes.
    void printShownRow();

    //! The shared table object; null until bound.
    vem::db::Table* table() const { return m_table; }
    //! The data-aware control of a column.
    QWidget* control(const QString& column) const { return m_controls.value(column); }

    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1;

    //! The first speed button, named by the params, which prints the row shown.
    QPushButton* printButton() const { return m_printButton; }

protected:
    RecordOverview(const OverviewParams& params, QWidget* parent);

    //! A speed button in the top row, after the ones added before it.
    QPushButton* addSpeedButton(const QString& objectName, const QString& hint, int standardIcon);
    //! Label2 := the rows the table shows (through its filter).
    void writeCount();
    //! Opens another dialog by object name modally ("Form68").
    static void openForm(const QString& objectName);

private:
    void buildControls();

    const OverviewParams& m_params;
    QHash<QString, QWidget*> m_controls;
    vem::db::Table* m_table = nullptr;
    QPushButton* m_printButton = nullptr;
    int m_nextButtonLeft = 0;
};

} // namespace vem::data
