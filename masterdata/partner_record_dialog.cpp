// The modify and delete dialogs of a partner table.
#include "masterdata/partner_record_dialog.h"

#include "data/module/data_module.h"
#include "data/module/record_store.h"
#include "masterdata/modify_navigation.h"
#include "masterdata/navigator_hints.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/pending_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

namespace vem::masterdata {

using vem::data::ShownRow;
using vem::db::TableState;
using vem::forms::DbNavigator;

namespace {
bool editing(const vem::db::Table& t)
{
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}
} // namespace

PartnerRecordDialog::PartnerRecordDialog(const PartnerTable& partner, const PartnerRecordParams& params, QWidget* parent)
    : PartnerDialog(partner, params.objectName, params.caption, fieldsClientSize(partner), true, parent), m_params(params)
{
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons(params.buttons);
    setNavigatorHints(*DBNavigator1);
    const int navigatorWidth = 25 * int(params.buttons.size());
    DBNavigator1->setGeometry(width() - 8 - navigatorWidth, 6, navigatorWidth, 25);
    // The navigator deletes without a question of its own: the table object's BeforeDelete asks.
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };
    buildControls();
    vem::forms::noAutoDefaultButtons(this);
}

void PartnerRecordDialog::buildControls()
{
    int row = 0;
    QWidget* previous = nullptr;
    for (const PartnerField& f : partnerTable().fields) {
        vem::forms::addLabel(this, QStringLiteral("Label_") + f.column, m_params.labels.value(f.column, f.label), labelRect(row));
        const QRect rect = controlRect(row, controlWidth(f));
        const bool readOnly = m_params.readOnly || f.ownDialog;
        QWidget* control = nullptr;
        if (f.input == FieldInput::Memo) {
            auto* memo = vem::forms::place<forms::DbMemo>(this, f.recordControl, QRect(rect.topLeft(), QSize(rect.width(), memoHeight)));
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setReadOnly(readOnly);
            control = memo;
        } else if (f.input == FieldInput::PickList) {
            auto* list = vem::forms::place<forms::DbLookupComboBox>(this, f.recordControl, rect);
            list->setReadOnly(readOnly);
            // A value no longer listed (a type renamed since) shows as stored, as the record
            // views show it, not as an empty box.
            list->setShowStoredText(true);
            control = list;
        } else {
            auto* edit = vem::forms::place<forms::DbEdit>(this, f.recordControl, rect);
            edit->setReadOnly(readOnly);
            control = edit;
        }
        if (f.input != FieldInput::Memo) {
            vem::forms::focusNextOnEnter(control);
            ++row;
        }
        if (previous)
            setTabOrder(previous, control);
        previous = control;
        m_controls.insert(f.column, control);
    }
    setTabOrder(previous, BitBtn1);
    QWidget* name = m_controls.value(partnerTable().nameField().column);
    QPalette tinted = name->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    name->setPalette(tinted);

    for (const PartnerSpeedButton& b : m_params.speedButtons) {
        QPushButton* button = addSpeedButton(b, m_controls.value(b.column));
        connect(button, &QPushButton::clicked, this, vem::ui::guard(button, [this, &b] { speedButtonClick(b); }));
        m_speedButtons << button;
    }
    if (m_params.settlementLookups)
        for (const QString& column : {partnerTable().postCodeColumn, QStringLiteral("TELEP")})
            m_controls.value(column)->installEventFilter(this);
}

QPushButton* PartnerRecordDialog::speedButton(const QString& objectName) const
{
    for (QPushButton* b : m_speedButtons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

void PartnerRecordDialog::bindControls(vem::data::TDataModule2& module, vem::db::DataSource& source)
{
    m_source = &source;
    m_settlements = module.tbl_T_Irsz;
    DBNavigator1->setDataSource(&source);
    for (const PartnerField& f : partnerTable().fields) {
        QWidget* control = m_controls.value(f.column);
        if (auto* edit = qobject_cast<forms::DbEdit*>(control)) {
            edit->setDataSource(&source);
            edit->setFieldName(f.column);
        } else if (auto* memo = qobject_cast<forms::DbMemo*>(control)) {
            memo->setDataSource(&source);
            memo->setFieldName(f.column);
        } else if (auto* list = qobject_cast<forms::DbLookupComboBox*>(control)) {
            bindPickList(list, f, module);
            list->setDataSource(&source);
            list->setFieldName(f.column);
            // A listed value longer than the column (a country name) is stored cut to it.
            list->fieldValue = [this, list](const QVariant& key) -> QVariant {
                const vem::db::Column* column = list->link().column();
                const QString name = key.toString();
                return column && column->width > 0 ? name.left(column->width) : name;
            };
        }
    }
}

void PartnerRecordDialog::FormShow()
{
    writeCount();
}

bool PartnerRecordDialog::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    return m_params.readOnly ? deleteBeforeAction(action) : modifyBeforeAction(action);
}

bool PartnerRecordDialog::modifyBeforeAction(DbNavigator::Action action)
{
    return modifyDialogBeforeAction(*table(), action, [this] { writeCount(); }, [this] {
        Label2->setText(QStringLiteral("0"));
        vem::ui::ShowWarningBox(partnerTable().texts.emptyTable);
    });
}

bool PartnerRecordDialog::deleteBeforeAction(DbNavigator::Action action)
{
    vem::db::Table& t = *table();
    if (action != DbNavigator::Action::Refresh && action != DbNavigator::Action::Delete)
        return true;
    const ShownRow shown(t);
    t.refresh();
    writeCount();
    if (action == DbNavigator::Action::Refresh)
        return true;
    if (t.isEmpty()) {
        vem::ui::ShowWarningBox(partnerTable().texts.emptyTable);
        return false;
    }
    // Deleted or renamed on another workstation meanwhile: the refresh stands on another row,
    // which the user has not seen, and nothing is deleted.
    return shown.isCurrentOrRefused(t);
}

void PartnerRecordDialog::speedButtonClick(const PartnerSpeedButton& button)
{
    if (!button.onCurrentRow) {
        openForm(button.form);
        return;
    }
    if (table()->isEmpty()) {
        refuseEmptyTable();
        return;
    }
    // What was typed goes into the row first: the dialog's post, or its locate back after a
    // refusal, ends the edit and would show the stored value again.
    if (!forms::FieldLink::updateRecord(m_source))
        return;
    openForm(button.form);
}

bool PartnerRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_params.settlementLookups && vem::forms::leavesForAnotherControl(*event)) {
        if (watched == m_controls.value(partnerTable().postCodeColumn))
            vem::ui::runGuarded(watched, [this] { settlementFieldExit(SettlementKey::PostCode); });
        else if (watched == m_controls.value(QStringLiteral("TELEP")))
            vem::ui::runGuarded(watched, [this] { settlementFieldExit(SettlementKey::Name); });
    }
    return PartnerDialog::eventFilter(watched, event);
}

void PartnerRecordDialog::settlementFieldExit(SettlementKey key)
{
    const QString postCode = partnerTable().postCodeColumn;
    auto* edit = static_cast<forms::DbEdit*>(m_controls.value(key == SettlementKey::PostCode ? postCode : QStringLiteral("TELEP")));
    // Only a text the user changed is looked up: tabbing through a stored row would otherwise
    // overwrite its post code with the first match of its settlement's name.
    const bool typed = edit->isModified();
    edit->setModified(false);
    if (!typed)
        return;
    // What was typed goes into the row first, so the lookup's values are not overwritten by it
    // when the control lets go of the focus.
    if (!forms::FieldLink::updateRecord(m_source))
        return;
    const std::optional<Settlement> s = SettlementLookup(*m_settlements, key, edit->text());
    vem::db::Table& t = *table();
    if (!s || (t.asString(postCode) == s->postCode && t.asString(u"TELEP") == s->name))
        return;
    if (!editing(t))
        t.edit();
    t.setValue(postCode, s->postCode);
    t.setValue(u"TELEP", s->name);
}

void PartnerRecordDialog::hideEvent(QHideEvent* event)
{
    PartnerDialog::hideEvent(event);
    // Minimising is no closing.
    if (!event->spontaneous() && !m_params.readOnly && table())
        vem::ui::runGuarded(this, [this] { vem::forms::finishPendingEdit(*m_source); });
}

} // namespace vem::masterdata
