// A dialog that changes one value of the current partner row.
#include "masterdata/partner_value_dialog.h"

#include "data/module/database_messages.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/typing_limit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace vem::masterdata {

using vem::data::NameStoreLock;

namespace {
const PartnerField& fieldOf(const PartnerTable& partner, const QString& column)
{
    const PartnerField* f = partner.field(column);
    if (!f)
        throw std::logic_error("no field " + column.toStdString());
    return *f;
}
} // namespace

PartnerValueDialog::PartnerValueDialog(const PartnerTable& partner, const PartnerValueParams& params, QWidget* parent)
    : PartnerDialog(partner, params.objectName, params.caption, params.clientSize, false, parent)
    , m_params(params)
    , m_field(fieldOf(partner, params.column))
{
    if (!params.label.isEmpty())
        Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), params.label, QRect(8, 20, 130, 17));
    // Without a label the value starts at the left margin.
    const QRect rect(Label1 ? 140 : 8, 18, controlWidth(m_field), 21);
    if (m_field.input == FieldInput::Masked) {
        editor = vem::forms::place<vem::forms::MaskEdit>(this, m_field.addControl, rect);
        static_cast<vem::forms::MaskEdit*>(editor)->setEditMask(m_field.mask);
    } else {
        // The whole stored value is shown; only typing is limited.
        editor = vem::forms::place<QLineEdit>(this, m_field.addControl, rect);
        editor->setMaxLength(m_field.maxLength);
        if (params.typingLimit > 0)
            vem::forms::limitTyping(editor, params.typingLimit);
    }
    if (isName()) {
        QPalette tinted = editor->palette();
        tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
        editor->setPalette(tinted);
    }
    const int buttonTop = params.clientSize.height() - 36;
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Beállít"), QRect(8, buttonTop, 104, 28),
                                    params.storeHint);
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), params.resetCaption, QRect(120, buttonTop, 104, 28),
                                    params.resetHint);
    setTabOrder(editor, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    if (params.enterMovesOn)
        vem::forms::focusNextOnEnter(editor);
    vem::forms::noAutoDefaultButtons(this);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
}

void PartnerValueDialog::showOldValue()
{
    // A masked edit places the text in its mask (setText hides QLineEdit's).
    if (auto* masked = qobject_cast<vem::forms::MaskEdit*>(editor))
        masked->setText(m_oldValue);
    else
        editor->setText(m_oldValue);
}

void PartnerValueDialog::FormShow()
{
    m_oldValue = table()->asString(m_params.column);
    m_shown.emplace(*table());
    showOldValue();
}

void PartnerValueDialog::BitBtn3Click()
{
    showOldValue();
}

std::optional<QString> PartnerValueDialog::acceptedValue(NameStoreLock& lock)
{
    const auto* masked = qobject_cast<vem::forms::MaskEdit*>(editor);
    const QString typed = masked ? masked->text() : editor->text();
    if (!isName()) {
        std::optional<QString> value = m_field.check ? m_field.check(typed) : std::optional<QString>(typed);
        if (!value)
            vem::ui::ShowErrorBox(m_field.checkMessage, editor);
        return value;
    }
    const PartnerTexts& texts = partnerTable().texts;
    if (typed.trimmed().isEmpty()) {
        vem::ui::ShowMessageBox(texts.renameRefusals.required, texts.nameRequired, editor);
        return std::nullopt;
    }
    // Every stored name counts, the current row's too: an unchanged name is refused.
    try {
        if (!lock.take(texts.changeCaption))
            return std::nullopt;
        if (!lock.stored(typed, texts.changeCaption))
            return typed;
    } catch (const vem::db::DbError&) {
        // Not knowing whether the name is free stops the rename.
        lock.release();
        vem::ui::ShowDatabaseErrorBox(texts.changeCaption);
        return std::nullopt;
    }
    lock.release();
    vem::ui::ShowMessageBox(texts.renameRefusals.stored, texts.nameStoredRename, editor);
    try {
        table()->locate(m_params.column, m_oldValue);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(texts.changeCaption);
    }
    return std::nullopt;
}

void PartnerValueDialog::BitBtn2Click()
{
    // A name's test and its post under one lock: no other workstation stores it in between.
    NameStoreLock lock(table()->connection(), partnerTable().nameValue);
    const std::optional<QString> value = acceptedValue(lock);
    if (!value)
        return;
    vem::db::Table& t = *table();
    // A refusal for a row gone on another workstation re-reads the table: what then stands
    // current is not the row whose value the user changed.
    if (!m_shown || !m_shown->isCurrent(t)) {
        lock.release(); // no workstation waits on a message
        vem::ui::ShowWarningBox(vem::data::rowGoneText);
        return;
    }
    t.edit();
    try {
        t.setValue(m_params.column, *value);
        t.post();
    } catch (...) {
        if (t.state() == vem::db::TableState::Edit)
            t.cancel();
        throw;
    }
    if (m_params.keepsStoredValue)
        m_oldValue = *value;
    m_shown.emplace(t);
}

} // namespace vem::masterdata
