// What the warehouse dialogs share: the shared warehouse table, the row count beside its
// caption, the "Befejezés" button, the warehouse-type list and the way to the type dialog.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbLookupComboBox;
}

namespace vem::masterdata {

//! The warehouse dialogs' texts that differ between them.
struct WarehouseDialogParams {
    QString objectName;   //!< "Form19"
    QString caption;
    QSize clientSize;
    bool fixedSize = true;
    QString countCaption; //!< the caption of the row count; empty: the dialog shows no count
};

class WarehouseDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    //! Finds the warehouse table and lets the dialog bind its own controls.
    void bind() override;

    //! The shared warehouse table object; null until bound.
    vem::db::Table* table() const { return m_table; }

    // Null in a dialog without a row count.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1;

    //! The show handler; the base writes the row count.
    void FormShow() override;

protected:
    WarehouseDialog(const WarehouseDialogParams& params, QWidget* parent);

    //! The dialog's own bindings, once the data module exists.
    virtual void bindControls(vem::data::TDataModule2& module) = 0;

    //! Label2 := the rows of the warehouse table.
    void writeCount();
    //! A label of the dialog.
    QLabel* addLabel(const QString& objectName, const QString& text, const QRect& geometry);
    //! The warehouse-type list over dsr_T_Rtip (key and list both RTIP).
    forms::DbLookupComboBox* addTypeList(const QRect& geometry);
    void bindTypeList(forms::DbLookupComboBox* list, vem::data::TDataModule2& module);
    //! A "K" speed button that opens the warehouse-type code table.
    QPushButton* addTypesButton(const QString& objectName, const QRect& geometry);
    //! Opens another dialog by object name modally ("Form6").
    static void openForm(const QString& objectName);

private:
    vem::db::Table* m_table = nullptr;
};

} // namespace vem::masterdata
