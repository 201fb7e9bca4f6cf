// The add dialog of a partner table.
#include "masterdata/partner_add_dialog.h"

#include "data/module/data_module.h"
#include "masterdata/settlement_lookup.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vem::masterdata {

using vem::data::NameStoreLock;

// Builds the inputs before the speed buttons, because each speed button is placed to the right of
// the input that m_inputs holds for its column. The true argument gives the dialog the row count
// at the top left.
PartnerAddDialog::PartnerAddDialog(const PartnerTable& partner, const PartnerAddParams& params, QWidget* parent)
    : PartnerDialog(partner, params.objectName, params.caption, fieldsClientSize(partner), true, parent)
{
    buildInputs();
    for (const PartnerSpeedButton& b : params.speedButtons) {
        QPushButton* button = addSpeedButton(b, m_inputs.value(b.column));
        // The add dialog has no current row: its buttons open their dialog as they are.
        connect(button, &QPushButton::clicked, this, vem::ui::guard(button, [form = b.form] { openForm(form); }));
        m_speedButtons << button;
    }
    // The buttons sit in the band that fieldsClientSize reserves below the field rows. For
    // example, five text fields give a height of 40+5*26+36+4 = 210, so buttonTop is 174 and the
    // 28-pixel buttons end at 202.
    const int buttonTop = height() - 36;
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, buttonTop, 104, 28),
                                    QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), params.resetCaption,
                                    QRect(120, buttonTop, 104, 28), QStringLiteral("Megadott adatok elvetése !"));
    // The fields are already chained by buildInputs. These calls continue the chain after the last
    // field with Tárol, then the reset button, then the inherited BitBtn1.
    QWidget* last = m_inputs.value(partner.fields.last().column);
    setTabOrder(last, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    // Clearing here makes each masked edit show its empty mask from the start. FormShow clears
    // again on every show.
    clearInputs();
}

// Adds one label and one input per field, in dialog order, named by the field's addControl. A memo
// does not advance the row, and fieldsClientSize reserves its height below the rows.
void PartnerAddDialog::buildInputs()
{
    int row = 0;
    QWidget* previous = nullptr;
    for (const PartnerField& f : partnerTable().fields) {
        vem::forms::addLabel(this, QStringLiteral("Label_") + f.column, f.label, labelRect(row));
        const QRect rect = controlRect(row, controlWidth(f));
        QWidget* input = nullptr;
        switch (f.input) {
        case FieldInput::Text: {
            auto* edit = vem::forms::place<QLineEdit>(this, f.addControl, rect);
            // The same maxLength also sets the control's width through controlWidth.
            edit->setMaxLength(f.maxLength);
            input = edit;
            break;
        }
        case FieldInput::Masked:
            input = vem::forms::place<vem::forms::MaskEdit>(this, f.addControl, rect);
            static_cast<vem::forms::MaskEdit*>(input)->setEditMask(f.mask);
            break;
        case FieldInput::PickList:
            input = vem::forms::place<vem::forms::DbLookupComboBox>(this, f.addControl, rect);
            break;
        case FieldInput::Memo: {
            auto* memo = vem::forms::place<QPlainTextEdit>(this, f.addControl, QRect(rect.topLeft(), QSize(rect.width(), memoHeight)));
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setTabChangesFocus(true);
            input = memo;
            break;
        }
        }
        // Enter moves the focus only outside memos, where it gives a new line. Memos leave by Tab
        // instead, through setTabChangesFocus.
        if (f.input != FieldInput::Memo) {
            vem::forms::focusNextOnEnter(input);
            ++row;
        }
        // Chains the tab order in field order. The first input has no predecessor.
        if (previous)
            setTabOrder(previous, input);
        previous = input;
        // Keyed by column. Two fields with the same column would leave only the later input
        // reachable.
        m_inputs.insert(f.column, input);
    }
    // The name stands out.
    QWidget* name = m_inputs.value(partnerTable().nameField().column);
    QPalette tinted = name->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    name->setPalette(tinted);

    // qobject_cast gives null when the table has no such column or its input is not a line edit.
    // The event filter is installed only on the edits that were found.
    m_postCode = qobject_cast<QLineEdit*>(m_inputs.value(partnerTable().postCodeColumn));
    m_settlement = qobject_cast<QLineEdit*>(m_inputs.value(QStringLiteral("TELEP")));
    for (QLineEdit* edit : {m_postCode, m_settlement})
        if (edit)
            edit->installEventFilter(this);
}

// Only the settlement table and the pick lists are bound. The add dialog's inputs are not
// data-aware: BitBtn2Click writes their values into the table itself.
void PartnerAddDialog::bindControls(vem::data::TDataModule2& module, vem::db::DataSource&)
{
    m_settlements = module.tbl_T_Irsz;
    for (const PartnerField& f : partnerTable().fields)
        if (f.input == FieldInput::PickList)
            bindPickList(static_cast<forms::DbLookupComboBox*>(m_inputs.value(f.column)), f, module);
}

QPushButton* PartnerAddDialog::speedButton(const QString& objectName) const
{
    for (QPushButton* b : m_speedButtons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// The lookup runs under runGuarded. The event still goes on to the base filter, so it is never
// swallowed here.
bool PartnerAddDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_postCode && vem::forms::leavesForAnotherControl(*event))
        vem::ui::runGuarded(m_postCode, [this] { postCodeExit(); });
    else if (watched == m_settlement && vem::forms::leavesForAnotherControl(*event))
        vem::ui::runGuarded(m_settlement, [this] { settlementExit(); });
    return PartnerDialog::eventFilter(watched, event);
}

void PartnerAddDialog::clearInputs()
{
    // MaskEdit is tested before QLineEdit so that its own clear is the one chosen.
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it) {
        if (auto* masked = qobject_cast<vem::forms::MaskEdit*>(it.value()))
            masked->clear(); // shows the empty mask (clear hides QLineEdit's)
        else if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
            edit->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
            memo->clear();
        else if (auto* list = qobject_cast<forms::DbLookupComboBox*>(it.value()))
            list->setKeyValue(QVariant());
    }
}

void PartnerAddDialog::FormShow()
{
    // Each show re-reads the count and starts from empty inputs.
    writeCount();
    clearInputs();
}

void PartnerAddDialog::BitBtn3Click()
{
    // Re-reading the table brings the count up to date with rows stored on other workstations
    // before the inputs are emptied.
    table()->refresh();
    writeCount();
    clearInputs();
}

// Only a text the user changed is looked up: tabbing through a field that a lookup filled, or
// that holds what was already looked up, would otherwise overwrite the other field with the
// first match in settlement order (a post code "1011" turned into "1138").
static bool typedSinceLookup(QLineEdit* edit)
{
    // A lookup's setText also clears the target edit's modified flag. So leaving the field that
    // was just filled does not look it back up.
    const bool typed = edit->isModified();
    edit->setModified(false);
    return typed;
}

void PartnerAddDialog::postCodeExit()
{
    if (!typedSinceLookup(m_postCode))
        return;
    // When nothing is found, the other field and the phone prefixes stay as they were.
    if (const std::optional<Settlement> s = SettlementLookup(*m_settlements, SettlementKey::PostCode, m_postCode->text())) {
        m_settlement->setText(s->name);
        writePhonePrefixes(*s);
    }
}

void PartnerAddDialog::settlementExit()
{
    if (!typedSinceLookup(m_settlement))
        return;
    if (const std::optional<Settlement> s = SettlementLookup(*m_settlements, SettlementKey::Name, m_settlement->text())) {
        m_postCode->setText(s->postCode);
        writePhonePrefixes(*s);
    }
}

void PartnerAddDialog::writePhonePrefixes(const Settlement& settlement)
{
    // The prefix is where the number begins: it goes only where no number was typed, into an
    // empty field or over the prefix of a settlement looked up before. A settlement without an
    // area code takes such a prefix away.
    static const QRegularExpression prefixOnly(QStringLiteral("^\\s*(\\([^()]*\\)\\s*-?\\s*)?$"));
    // A blank area code gives an empty prefix, which then replaces a prefix written by an earlier
    // lookup.
    const QString prefix = settlement.areaCode.trimmed().isEmpty() ? QString() : settlement.phonePrefix();
    // A table without a TEL or FAX column is skipped by the null check. A field matches prefixOnly
    // when it is empty, blank, or just a parenthesised group with an optional dash: "(12) -"
    // matches, "(12) 345" does not.
    for (const QString column : {QStringLiteral("TEL"), QStringLiteral("FAX")})
        if (auto* edit = qobject_cast<QLineEdit*>(m_inputs.value(column)); edit && prefixOnly.match(edit->text()).hasMatch())
            edit->setText(prefix);
}

std::optional<QString> PartnerAddDialog::storedText(const PartnerField& field) const
{
    QWidget* input = m_inputs.value(field.column);
    switch (field.input) {
    case FieldInput::Text: return static_cast<QLineEdit*>(input)->text();
    case FieldInput::Masked: {
        const QString typed = static_cast<vem::forms::MaskEdit*>(input)->text();
        // A refusal shows checkMessage at the input and returns nothing. BitBtn2Click then stops
        // before any lock or insert.
        if (!field.check)
            return typed;
        std::optional<QString> value = field.check(typed);
        if (!value)
            vem::ui::ShowErrorBox(field.checkMessage, input);
        return value;
    }
    case FieldInput::PickList: {
        // A country name longer than the column is stored cut to it, as the list offers it.
        const QString chosen = static_cast<forms::DbLookupComboBox*>(input)->currentText();
        // A column that is unknown or has a width of 0 leaves the text uncut. With a width of 20,
        // a 25-character name keeps its first 20 characters.
        const std::optional<int> column = table()->columnIndex(field.column);
        const int width = column ? table()->columns().at(*column).width : 0;
        return width > 0 ? chosen.left(width) : chosen;
    }
    case FieldInput::Memo: return vem::forms::memoLinesText(*static_cast<QPlainTextEdit*>(input));
    }
    // Reached only by a FieldInput value outside the enum.
    return QString();
}

// On a free name, returns true with the lock still held, and the caller releases it after posting.
// On a duplicate or a database error, the lock is released and the user is told.
bool PartnerAddDialog::nameAccepted(NameStoreLock& lock)
{
    const PartnerTexts& texts = partnerTable().texts;
    const QString name = static_cast<QLineEdit*>(m_inputs.value(partnerTable().nameField().column))->text();
    std::optional<QString> stored;
    try {
        // When the lock cannot be taken, this returns false at once and no release is called on
        // this path.
        if (!lock.take(texts.lookupCaption))
            return false;
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        stored = lock.stored(name, texts.lookupCaption);
    } catch (const vem::db::DbError&) {
        // Not knowing whether the name is free stops the store.
        lock.release();
        vem::ui::ShowDatabaseErrorBox(texts.lookupCaption);
        return false;
    }
    // The name is free: the lock is kept so that the caller's insert happens under it.
    if (!stored)
        return true;
    lock.release();
    vem::ui::ShowMessageBox(texts.addRefusals.stored, texts.nameStored, m_inputs.value(partnerTable().nameField().column));
    // On the stored row, when the table object shows it.
    table()->locate(partnerTable().nameField().column, *stored);
    return false;
}

// Runs in this order: name required, every value collected and checked, the duplicate test under
// the lock, insert and post, release, then refresh, count and clear. Any refusal stops before the
// table is touched.
void PartnerAddDialog::BitBtn2Click()
{
    const PartnerTable& partner = partnerTable();
    // A name of only spaces counts as missing.
    if (static_cast<QLineEdit*>(m_inputs.value(partner.nameField().column))->text().trimmed().isEmpty()) {
        vem::ui::ShowMessageBox(partner.texts.addRefusals.required, partner.texts.nameRequired,
                                m_inputs.value(partner.nameField().column));
        return;
    }
    // All values are gathered first, so no row is opened in the table until every check has
    // passed.
    QList<std::pair<QString, QString>> values;
    for (const PartnerField& f : partner.fields) {
        const std::optional<QString> value = storedText(f);
        if (!value)
            return;
        values.append({f.column, *value});
    }
    // The test and the post under one lock: no other workstation stores the name in between.
    NameStoreLock lock(table()->connection(), partner.nameValue);
    if (!nameAccepted(lock))
        return;

    vem::db::Table& t = *table();
    vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
    t.refresh();
    t.insert();
    try {
        for (const auto& [column, value] : values)
            t.setValue(column, value);
        t.post();
    } catch (...) {
        if (t.state() == vem::db::TableState::Insert)
            t.cancel();
        throw;
    }
    // Released only after the post, so the new row is stored before another workstation can test
    // the name.
    lock.release();
    t.refresh();
    writeCount();
    clearInputs();
}

} // namespace vem::masterdata
