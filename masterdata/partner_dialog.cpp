// What the manufacturer, supplier and address dialogs share.
#include "masterdata/partner_dialog.h"

#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace vem::masterdata {

namespace {
// Pixels per character, used by controlWidth.
constexpr int charWidth = 7;
constexpr int pickListWidth = 200;
constexpr int buttonRow = 36;      // a row of 28-pixel buttons and its margin
constexpr int speedButtonRoom = 30; // a speed button beside the widest control
} // namespace

// Returns the first field of the column, by linear search.
const PartnerField* PartnerTable::field(const QString& column) const
{
    for (const PartnerField& f : fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

// The size is fixed, so fieldsClientSize must already include every row. BitBtn1 sits 112 pixels
// from the right and 36 from the bottom: a 428x210 client puts it at 316,174, the same top as the
// add dialog's buttons.
PartnerDialog::PartnerDialog(const PartnerTable& partner, const QString& objectName, const QString& caption,
                             QSize clientSize, bool withCount, QWidget* parent)
    : FormDialog(parent), m_partner(partner)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    if (withCount) {
        Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"),
                                      QRect(8, 10, 150, 17));
        Label2 = vem::forms::addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(160, 10, 60, 17));
    }
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(clientSize.width() - 112, clientSize.height() - 36, 104, 28),
                                    QStringLiteral("Befejezés !"));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { close(); }));
}

// Needs the TDataModule2 form to exist and both named objects to be found, otherwise it throws
// logic_error. The refresh connection is made before the subclass binds its controls.
void PartnerDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("partner dialogs are bound once the data module exists");
    m_table = module->table(m_partner.tableObject);
    vem::db::DataSource* source = module->dataSource(m_partner.dataSource);
    if (!m_table || !source)
        throw std::logic_error("no table object or data source for " + objectName().toStdString());
    // A count shown is the count read last: also after a refresh that something else asked for
    // (a refusal for a row gone on another workstation re-reads the table).
    connect(m_table, &vem::db::Table::afterRefresh, this, [this] {
        // A hidden dialog skips the count; FormShow writes it when the dialog is next shown.
        if (isVisible())
            writeCount();
    });
    bindControls(*module, *source);
}

// Does nothing for the one-value dialogs, which have no Label2, and before bind.
void PartnerDialog::writeCount()
{
    if (Label2 && m_table)
        vem::forms::showRowCount(*Label2, m_table);
}

void PartnerDialog::refuseEmptyTable()
{
    vem::ui::ShowWarningBox(m_partner.texts.emptyTable);
    if (Label2)
        Label2->setText(QStringLiteral("0"));
}

// The listed column is both key and value, so the text chosen is what gets stored.
void PartnerDialog::bindPickList(forms::DbLookupComboBox* list, const PartnerField& field, vem::data::TDataModule2& module)
{
    list->setKeyField(field.listField);
    list->setListField(field.listField);
    list->setListSource(module.dataSource(field.listSource));
}

// Placed 5 pixels right of the control at its top, 23x22. NoFocus keeps it out of the tab chain.
QPushButton* PartnerDialog::addSpeedButton(const PartnerSpeedButton& button, const QWidget* control)
{
    auto* b = vem::forms::addButton(this, button.objectName, button.caption,
                                    QRect(control->geometry().right() + 5, control->y(), 23, 22), button.hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Throws logic_error when the name is unknown or is not a dialog.
void PartnerDialog::openForm(const QString& objectName)
{
    auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName));
    if (!dialog)
        throw std::logic_error("no dialog " + objectName.toStdString());
    vem::ui::showModal(dialog);
}

// Text: a maxLength of 3 gives 8+21 = 29, which is raised to 40; a maxLength of 30 gives 218.
// Masked: only the mask before the first ';' counts, so "9999;1;_" gives 8+28 = 36. Memos are 358
// wide.
int PartnerDialog::controlWidth(const PartnerField& field)
{
    switch (field.input) {
    case FieldInput::Text: return std::max(40, 8 + charWidth * field.maxLength);
    case FieldInput::Masked: return 8 + charWidth * int(field.mask.section(u';', 0, 0).size());
    case FieldInput::PickList: return pickListWidth;
    case FieldInput::Memo: break;
    }
    return 8 + charWidth * 50;
}

// Five text fields of maxLength 30 give a height of 40+130+36+4 = 210 and a width of 172+218+30+8
// = 428. A memo adds 92 to the height.
QSize PartnerDialog::fieldsClientSize(const PartnerTable& partner)
{
    int rows = 0;
    int widest = 0;
    bool memo = false;
    for (const PartnerField& f : partner.fields) {
        widest = std::max(widest, controlWidth(f));
        if (f.input == FieldInput::Memo)
            memo = true;
        else
            ++rows;
    }
    const int height = firstRowTop + rows * rowPitch + (memo ? memoHeight + 8 : 0) + buttonRow + 4;
    return QSize(controlLeft + widest + speedButtonRoom + 8, height);
}

} // namespace vem::masterdata
