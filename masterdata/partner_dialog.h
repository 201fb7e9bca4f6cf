// What the manufacturer, supplier and address dialogs share: the description of a partner table
// (its fields, their controls, its texts) and the base that binds a dialog to the table object,
// shows the row count and lays the field rows out.
#pragma once

#include "data/module/record_store.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class DataSource;
class Table;
} // namespace vem::db

namespace vem::forms {
class DbLookupComboBox;
}

namespace vem::masterdata {

//! A value's check: the text to store for what was typed, or nothing when it is refused.
using ValueCheck = std::function<std::optional<QString>(const QString& typed)>;

//! How a field is typed in the add dialog.
enum class FieldInput {
    Text,     //!< a line edit of `maxLength` characters
    Masked,   //!< a masked edit of `mask`
    PickList, //!< the values of `listField` of `listSource` (the country names, address types)
    Memo,     //!< several lines
};

//! One column of a partner table and the controls that show it.
struct PartnerField {
    QString column;        //!< "GYART"
    QString label;         //!< "Név"
    FieldInput input = FieldInput::Text;
    QString addControl;    //!< the add dialog's control, "Edit1"
    int maxLength = 0;     //!< the add dialog's longest text (Text inputs)
    QString recordControl; //!< the modify and delete dialogs' control, "DBEdit1"
    QString mask;          //!< Masked inputs
    QString listSource;    //!< PickList inputs: the data source listed, "dsr_T_Orsz"
    QString listField;     //!< PickList inputs: the listed column, which is also the value stored
    //! Read-only in the modify dialog too: changed through a dialog of its own.
    bool ownDialog = false;
    //! Checked before it is stored (Masked inputs); none: stored as typed.
    ValueCheck check;
    QString checkMessage; //!< shown under "Hiba történt:" when the check refuses
};

//! The captions of a dialog's refusals of a name.
struct RefusalCaptions {
    QString required = QStringLiteral("Figyelem:");   //!< no name typed
    QString stored = QStringLiteral("Hiba történt:"); //!< the name stored already
};

//! The texts that name the table's records.
struct PartnerTexts {
    QString nameRequired;    //!< "Gyártó nevének megadása kötelező !!!"
    QString nameStored;      //!< the add dialog's duplicate: "... az adatbázisban !!!"
    QString nameStoredRename; //!< the rename dialog's duplicate: "... az adatállományban !!!"
    QString lookupCaption;   //!< the add dialog's duplicate test: "Gyártó adatok keresése:"
    QString changeCaption;   //!< the one-value dialogs' errors: "Gyártó adat módosítás:"
    QString emptyTable;      //!< "Üres a gyártó adattábla !"
    RefusalCaptions addRefusals;    //!< the add dialog's
    RefusalCaptions renameRefusals; //!< the rename dialog's
};

//! A partner table: the table object, its fields in dialog order (the name first) and texts.
struct PartnerTable {
    QString tableObject; //!< "tbl_T_Gyarto"
    QString dataSource;  //!< "dsr_T_Gyarto"
    vem::data::StoredValue nameValue;
    QList<PartnerField> fields;
    PartnerTexts texts;
    QString postCodeColumn = QStringLiteral("IRSZAM"); //!< looked up with the settlement "TELEP"

    const PartnerField& nameField() const { return fields.first(); }
    //! The field of a column; nullptr when the table has none.
    const PartnerField* field(const QString& column) const;
};

//! A speed button beside a field's control that opens another dialog.
struct PartnerSpeedButton {
    QString objectName; //!< "SpeedButton1"
    QString caption;    //!< "N"
    QString hint;
    QString column;     //!< the field it stands beside
    QString form;       //!< the dialog it opens, "Form12"
    //! It works on the current row: refused on an empty table, typed values go into the row first.
    bool onCurrentRow = true;
};

class PartnerDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    //! Finds the table object and lets the dialog bind its own controls.
    void bind() override;

    const PartnerTable& partnerTable() const { return m_partner; }
    //! The shared table object; null until bound.
    vem::db::Table* table() const { return m_table; }

    // Null in the one-value dialogs, which show no count.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1;

protected:
    //! A dialog of `clientSize`; `withCount`: the row count at the top left.
    PartnerDialog(const PartnerTable& partner, const QString& objectName, const QString& caption, QSize clientSize,
                  bool withCount, QWidget* parent);

    virtual void bindControls(vem::data::TDataModule2& module, vem::db::DataSource& source) = 0;

    //! Label2 := the rows of the table.
    void writeCount();
    //! Tells that the table is empty and writes "0" as the count.
    void refuseEmptyTable();
    //! A pick list over its field's list source: the values listed, each its own key.
    static void bindPickList(forms::DbLookupComboBox* list, const PartnerField& field, vem::data::TDataModule2& module);
    //! `button` beside `control`, out of the tab order.
    QPushButton* addSpeedButton(const PartnerSpeedButton& button, const QWidget* control);
    //! Opens another dialog by object name modally ("Form12").
    static void openForm(const QString& objectName);

    // The field rows: a label at the left, the control beside it, one row per field.
    static constexpr int firstRowTop = 40;
    static constexpr int rowPitch = 26;
    static constexpr int controlLeft = 172;
    static constexpr int memoHeight = 84;
    static QRect labelRect(int row) { return QRect(8, firstRowTop + row * rowPitch + 2, controlLeft - 12, 17); }
    static QRect controlRect(int row, int width) { return QRect(controlLeft, firstRowTop + row * rowPitch, width, 21); }
    //! The width of a control for a field: its longest text, the country names, a mask.
    static int controlWidth(const PartnerField& field);
    //! The client size for the field rows of `partner` with a row of buttons below them.
    static QSize fieldsClientSize(const PartnerTable& partner);

private:
    const PartnerTable& m_partner;
    vem::db::Table* m_table = nullptr;
};

} // namespace vem::masterdata
