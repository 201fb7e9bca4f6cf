// The transfer item views' shared base.
#include "movementviews/transfer_item_view.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "movementviews/transfer_item_document.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/text/number_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <utility>

namespace vem::movementviews {

using vem::forms::place;

namespace {

// Shown in fields whose value could not be read, for example the partner side when no partner row
// was found.
const QString notShown = QStringLiteral("N.A");
// Default message of FillTransferSides when the partner row is missing.
const QString partnerNotFound = QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!");

void setColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    // The palette is copied, changed in one role and set back, so the widget's other colors are
    // kept.
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

// A read-only edit with its navy caption right above it; values are written in blue.
QLineEdit* addField(QWidget* parent, const QString& name, const QString& caption, const QRect& r, const QColor& tint)
{
    // The caption sits 16 pixels above its field, 15 pixels high, starting at the field's left
    // edge.
    QLabel* label = vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption, QRect(r.x(), r.y() - 16, r.width(), 15));
    // A caption may be wider than its field ("Készlet a művelet előtt" over 121 pixels).
    label->resize(std::max(r.width(), label->sizeHint().width()), 15);
    setColor(label, QPalette::WindowText, vem::forms::navy());
    auto* e = place<QLineEdit>(parent, name, r);
    e->setReadOnly(true);
    // The tint colors the field's background; the text is always blue.
    setColor(e, QPalette::Base, tint);
    setColor(e, QPalette::Text, Qt::blue);
    return e;
}

QFrame* addRule(QWidget* parent, const QString& name, const QRect& r)
{
    // A 3-pixel sunken panel serves as a horizontal or vertical separator line.
    auto* rule = place<QFrame>(parent, name, r);
    rule->setFrameShape(QFrame::Panel);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

TransferItemView::TransferItemView(const QString& objectName, QWidget* parent)
    : FormDialog(parent)
{
    // The object name comes from the subclass, e.g. "Form87". module() puts it in its error
    // message.
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Vemsori átvezetési tétel:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // 785 × 448 is exactly the 41-pixel button bar plus the 407-pixel body below it.
    setFixedSize(785, 448);
    buildUi();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Only the print button is wrapped by vem::ui::guard. Closing needs no error handling.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
}

void TransferItemView::buildUi()
{
    auto* bar = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    bar->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = vem::forms::addButton(bar, QStringLiteral("BitBtn2"), QStringLiteral(" Nyomtat"), QRect(8, 6, 100, 28));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Empty at construction; runShow clears it and the subclass's sequence writes the warehouse
    // line.
    Label1 = vem::forms::addLabel(bar, QStringLiteral("Label1"), QString(), QRect(124, 12, 537, 17));
    Label1->setAlignment(Qt::AlignCenter);
    setColor(Label1, QPalette::WindowText, vem::forms::navy());
    BitBtn1 = vem::forms::addButton(bar, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(677, 6, 100, 28));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* body = place<QFrame>(this, QStringLiteral("Panel2"), QRect(0, 41, 785, 407));
    const QColor tooltip = vem::forms::tooltipBackground();
    const QColor green = vem::forms::moneyGreen();
    const QColor sky = vem::forms::skyBlue();
    const QColor plain = vem::forms::windowColor();
    // One height for every field, so each row lines up.
    constexpr int h = 21;

    constexpr int product = 24;
    Edit6 = addField(body, QStringLiteral("Edit6"), QStringLiteral("Termék név"), QRect(16, product, 249, h), sky);
    Edit9 = addField(body, QStringLiteral("Edit9"), QStringLiteral("Cikkszám"), QRect(273, product, 121, h), sky);
    Edit7 = addField(body, QStringLiteral("Edit7"), QStringLiteral("Gyártó"), QRect(402, product, 193, h), sky);
    Edit8 = addField(body, QStringLiteral("Edit8"), QStringLiteral("Menny. e."), QRect(603, product, 49, h), sky);
    Edit12 = addField(body, QStringLiteral("Edit12"), QStringLiteral("Akt. készlet a vemsorban"), QRect(660, product, 113, h), sky);
    addRule(body, QStringLiteral("Panel3"), QRect(16, 56, 753, 3));

    auto* group = place<QGroupBox>(body, QStringLiteral("GroupBox1"), QRect(8, 66, 769, 246));
    group->setTitle(QStringLiteral(" Eredti tétel "));
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    // The fields take the dialog's font back; only the group's title is bold.
    auto* inner = place<QWidget>(group, QStringLiteral("GroupBox1Fields"), QRect(0, 16, 769, 230));
    QFont plainFont;
    plainFont.setBold(false); // only the weight is set: the rest still comes from the dialog
    inner->setFont(plainFont);
    // Three columns: the source side, the target side, the quantity and the document number;
    // name and item number on the upper line, the two stocks on the lower one.
    constexpr int top = 22, lower = 64, left = 12, middle = 281, right = 552;
    Edit1 = addField(inner, QStringLiteral("Edit1"), QStringLiteral("Forrás vemsor"), QRect(left, top, 193, h), tooltip);
    Edit2 = addField(inner, QStringLiteral("Edit2"), QStringLiteral("Tétel sz."), QRect(left + 201, top, 49, h), green);
    Edit14 = addField(inner, QStringLiteral("Edit14"), QStringLiteral("Készlet a művelet előtt"), QRect(left, lower, 121, h), sky);
    Edit15 = addField(inner, QStringLiteral("Edit15"), QStringLiteral("Készlet a művelet után"), QRect(left + 129, lower, 121, h), sky);
    // The column separators stand at 270 and 540, just left of the middle and right columns, which
    // start at 281 and 552.
    addRule(inner, QStringLiteral("Panel4"), QRect(270, 4, 3, 84));
    Edit3 = addField(inner, QStringLiteral("Edit3"), QStringLiteral("Cél vemsor"), QRect(middle, top, 193, h), tooltip);
    Edit4 = addField(inner, QStringLiteral("Edit4"), QStringLiteral("Tétel sz."), QRect(middle + 201, top, 49, h), green);
    Edit16 = addField(inner, QStringLiteral("Edit16"), QStringLiteral("Készlet a művelet előtt"), QRect(middle, lower, 121, h), sky);
    Edit17 = addField(inner, QStringLiteral("Edit17"), QStringLiteral("Készlet a művelet után"), QRect(middle + 129, lower, 121, h), sky);
    addRule(inner, QStringLiteral("Panel5"), QRect(540, 4, 3, 84));
    Edit5 = addField(inner, QStringLiteral("Edit5"), QStringLiteral("Átvezetendő menny."), QRect(right, top, 201, h), tooltip);
    Edit10 = addField(inner, QStringLiteral("Edit10"), QStringLiteral("Átvezetési bizonylat szám"), QRect(right, lower, 201, h), green);
    addRule(inner, QStringLiteral("Panel6"), QRect(12, 96, 741, 3));
    Edit11 = addField(inner, QStringLiteral("Edit11"), QStringLiteral("Egyéb - A"), QRect(left, 124, 361, h), plain);
    Edit13 = addField(inner, QStringLiteral("Edit13"), QStringLiteral("Egyéb - B"), QRect(384, 124, 369, h), plain);
    QLabel* note = vem::forms::addLabel(inner, QStringLiteral("Memo1Label"), QStringLiteral("Megjegyzés a mozgáshoz"),
                                        QRect(left, 150, 300, 15));
    setColor(note, QPalette::WindowText, vem::forms::navy());
    // The memo is not in m_fields. runShow clears it separately, and showOwnRow fills it.
    Memo1 = place<QPlainTextEdit>(inner, QStringLiteral("Memo1"), QRect(left, 166, 737, 49));
    Memo1->setReadOnly(true);
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColor(Memo1, QPalette::Text, Qt::blue);

    Edit18 = addField(body, QStringLiteral("Edit18"), QStringLiteral("Sztornózva"), QRect(16, 348, 121, h), plain);
    Edit19 = addField(body, QStringLiteral("Edit19"), QStringLiteral("Sztornó tétel"), QRect(145, 348, 121, h), plain);

    // Lists all 19 edits the view writes. runShow and emptyUnfilled reset exactly these, so a new
    // field must be added here or it keeps old text.
    m_fields = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit14, Edit15, Edit16, Edit17, Edit10,
                Edit11, Edit13, Edit18, Edit19, Edit6, Edit9, Edit7, Edit8, Edit12};
    // Tab runs from the buttons through the product line, then through the source, target and
    // quantity columns top to bottom, then the free fields, the memo and the reversal fields.
    const QList<QWidget*> order = {BitBtn1, BitBtn2, Edit6, Edit9, Edit7, Edit8, Edit12, Edit1, Edit2, Edit14, Edit15,
                                   Edit3, Edit4, Edit16, Edit17, Edit5, Edit10, Edit11, Edit13, Memo1, Edit18, Edit19};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13,
                       Edit14, Edit15, Edit16, Edit17})
        vem::forms::focusNextOnEnter(w);
    vem::forms::noAutoDefaultButtons(this);
}

void TransferItemView::bind()
{
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& TransferItemView::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

namespace {

// A text set again lays the field out again: only a changed one is written.
void setFieldText(QLineEdit* edit, const QString& text)
{
    // Comparing first also keeps an unchanged field's cursor and scroll position.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

void TransferItemView::put(QLineEdit* edit, const QString& text)
{
    setFieldText(edit, text);
    // The insert marks the field as filled for this opening, so the final pass in runShow leaves
    // it alone.
    m_filled.insert(edit);
}

void TransferItemView::emptyUnfilled()
{
    // Empties the fields not written yet, whatever the Unfilled mode. Callers use it just before a
    // modal message, so the box does not appear over an earlier opening's values.
    for (QLineEdit* e : std::as_const(m_fields))
        if (!m_filled.contains(e))
            setFieldText(e, QString());
}

void TransferItemView::disablePrint()
{
    // Print is never re-enabled here; only the next runShow turns it back on.
    BitBtn2->setEnabled(false);
}

void TransferItemView::runShow(const std::function<void()>& sequence, Unfilled unfilled)
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Each opening starts with nothing filled, so every field the sequence skips gets reset at the
    // end.
    m_filled.clear();
    Memo1->clear();
    Label1->clear();
    // Print starts enabled. Any failing step of the sequence disables it.
    BitBtn2->setEnabled(true);
    // Whatever ends the show, no field keeps an earlier opening's text or shows a design name.
    const auto finish = [this, unfilled] {
        for (QLineEdit* e : std::as_const(m_fields))
            if (!m_filled.contains(e))
                setFieldText(e, unfilled == Unfilled::NotAvailable ? notShown : QString());
    };
    try {
        sequence();
    } catch (...) {
        disablePrint();
        finish();
        throw;
    }
    finish();
}

vem::data::SlotWarehouseNames TransferItemView::slotWarehouseNames()
{
    // By position: the table's cursor, and the controls bound to it, stay as they are.
    return vem::data::ReadSlotWarehouseNames(*module().tbl_Vemsor);
}

QString TransferItemView::numberText(const vem::db::Table& rows, QStringView column) const
{
    // The base class shows the column as the data layer formats it. TForm87 replaces this with
    // whole numbers.
    return rows.asString(column);
}

QString TransferItemView::numberText(double value) const
{
    // The value is passed to formatFloat as a float.
    return vem::text::formatFloat(float(value));
}

QChar TransferItemView::showOwnTransferRow(const vem::db::DataSource* gridSource)
{
    // The slot is found from the grid's data source. It is null when that source belongs to no
    // movement table.
    const QChar slot = module().movementSlotOf(gridSource);
    // An empty table has no current row to show.
    if (slot.isNull() || module().movementTable(slot)->isEmpty()) {
        disablePrint();
        return {};
    }
    const vem::db::Table& rows = *module().movementTable(slot);
    // The row's own fields are shown before the kind check, so a non-transfer row is still
    // displayed, with print disabled.
    showOwnRow(rows);
    if (vem::data::MovementKindOf(vem::data::movementRowOf(rows)) != vem::data::MovementKind::Transfer) {
        disablePrint();
        return {};
    }
    return slot;
}

void TransferItemView::showOwnRow(const vem::db::Table& rows)
{
    put(Edit18, rows.asString(u"STORNO"));
    put(Edit19, rows.asString(u"STORNOT"));
    put(Edit10, vem::data::trimmedOfControls(rows.asString(u"RKBIZ")));
    // The quantity comes from BEVET when positive, otherwise from KIVET. Example: BEVET 0, KIVET 3
    // shows KIVET's value. When neither is positive, Edit5 stays unfilled and runShow resets it.
    if (rows.asFloat(u"BEVET") > 0)
        put(Edit5, numberText(rows, u"BEVET"));
    else if (rows.asFloat(u"KIVET") > 0)
        put(Edit5, numberText(rows, u"KIVET"));
    put(Edit11, rows.asString(u"EA"));
    put(Edit13, rows.asString(u"EB"));
    // Stored CRLF line breaks become single "\n" breaks, so the plain-text edit shows no blank
    // lines between them.
    Memo1->setPlainText(rows.asString(u"MEGJ").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TransferItemView::SideFields TransferItemView::sideFields(bool source) const
{
    // `true` selects the source column (Edit1, Edit2, Edit14, Edit15); `false` selects the target
    // column.
    return source ? SideFields{Edit1, Edit2, Edit14, Edit15} : SideFields{Edit3, Edit4, Edit16, Edit17};
}

std::optional<TransferItemView::Sides> TransferItemView::showOwnSide(QChar slot, const vem::data::SlotWarehouseNames& names)
{
    const vem::db::Table& rows = *module().movementTable(slot);
    // The side is the stored quantity's, not a rounded one: a transfer of 0,5 is still a side.
    Sides sides;
    sides.slot = slot;
    sides.receiving = rows.asFloat(u"BEVET") > 0;
    // A row with neither quantity positive has no side. None of the side fields are written, and
    // the caller stops.
    if (!sides.receiving && !(rows.asFloat(u"KIVET") > 0))
        return std::nullopt;
    sides.row = vem::data::movementRowOf(rows);
    sides.ownWarehouse = names.nameOf(slot);
    sides.otherWarehouse = rows.asString(u"CRNEV");
    // A receiving row is the target side. Example: BEVET 5 puts this slot's name and stocks in the
    // target column and the CRNEV name in the source column.
    const SideFields own = sideFields(!sides.receiving);
    put(own.name, sides.ownWarehouse);
    put(own.item, numberText(rows, u"TTSZ"));
    put(own.before, numberText(rows, u"KESZLE"));
    put(own.after, numberText(rows, u"KESZL"));
    // The other warehouse's name is written as stored, even when no slot matches it.
    put(sideFields(sides.receiving).name, sides.otherWarehouse);
    // The other warehouse by its exact name among the slots' names, in slot order.
    if (!sides.otherWarehouse.isEmpty())
        for (QChar s : vem::data::warehouseSlots())
            if (names.nameOf(s) == sides.otherWarehouse) {
                sides.otherSlot = s;
                break;
            }
    return sides;
}

std::optional<vem::data::MovementRow> TransferItemView::readPartner(const Sides& sides, const QString& lookupCaption,
                                                                   const QString& notFound)
{
    try {
        // The lookup may throw; the two handlers below share the same ending.
        return vem::data::FindTransferPartner(module(), sides.slot, sides.row, sides.otherSlot, sides.ownWarehouse);
    } catch (const vem::data::BookingError& e) {
        // Unwritten fields are emptied before the modal box, as in the caller's check.
        emptyUnfilled();
        // A missing partner gets the caller's message. Any other booking error is shown with its
        // own caption and text.
        if (e.kind() == vem::data::BookingError::Kind::PartnerNotFound)
            vem::ui::ShowErrorBox(notFound);
        else
            vem::ui::ShowMessageBox(e.caption(), e.message());
    } catch (const vem::db::DbError&) {
        emptyUnfilled();
        // A database failure gives two boxes: the database error under the lookup caption, then
        // the not-found message.
        vem::ui::ShowDatabaseErrorBox(lookupCaption);
        vem::ui::ShowErrorBox(notFound);
    }
    // Reached only through one of the handlers; a successful lookup returns above.
    disablePrint();
    return std::nullopt;
}

void TransferItemView::showPartnerSide(const Sides& sides, const vem::data::MovementRow* partner)
{
    const SideFields other = sideFields(sides.receiving);
    // Without a partner all three fields show "N.A". They count as filled, so the final pass in
    // runShow keeps them.
    put(other.item, partner ? numberText(double(partner->TTSZ)) : notShown);
    put(other.before, partner ? numberText(partner->KESZLE) : notShown);
    put(other.after, partner ? numberText(partner->KESZL) : notShown);
}

void TransferItemView::FillTransferSides(QChar slot, const vem::data::SlotWarehouseNames& names,
                                         const QString& warehouseNotFound)
{
    const std::optional<Sides> sides = showOwnSide(slot, names);
    if (!sides)
        return;
    // Here an unmatched other warehouse is an error before any lookup. TForm87 instead shows "N.A"
    // and reports the name afterwards.
    if (sides->otherSlot.isNull()) {
        emptyUnfilled();
        vem::ui::ShowErrorBox(warehouseNotFound);
        disablePrint();
        return;
    }
    const std::optional<vem::data::MovementRow> partner =
        readPartner(*sides, QStringLiteral("Vemsori tétel keresés:"), partnerNotFound);
    // When partner is empty, readPartner has already informed the user, and the partner fields are
    // left to runShow's final pass.
    if (partner)
        showPartnerSide(*sides, &*partner);
}

vem::report::PreviewWindow* TransferItemView::PrintTransferItemDocument()
{
    auto* report = vem::ui::form<TQuickReport74>();
    // Without a registered report nothing opens, and the caller gets null.
    if (!report)
        return nullptr;
    // The texts are copied from the fields, so the document prints exactly what is shown,
    // including "N.A" and empty fields.
    TransferItemTexts t;
    t.productName = Edit6->text();
    t.articleNumber = Edit9->text();
    t.manufacturer = Edit7->text();
    t.unit = Edit8->text();
    t.currentStock = Edit12->text();
    t.sourceWarehouse = Edit1->text();
    t.targetWarehouse = Edit3->text();
    t.sourceItem = Edit2->text();
    t.targetItem = Edit4->text();
    t.quantity = Edit5->text();
    t.sourceStockBefore = Edit14->text();
    // Edit16 is the target's stock before and Edit15 the source's stock after; each column holds
    // before and after side by side.
    t.targetStockBefore = Edit16->text();
    t.sourceStockAfter = Edit15->text();
    t.targetStockAfter = Edit17->text();
    t.documentNumber = Edit10->text();
    t.freeTextA = Edit11->text();
    t.freeTextB = Edit13->text();
    t.reversed = Edit18->text();
    t.reversal = Edit19->text();
    t.note = vem::forms::memoText(*Memo1);
    vem::report::PreviewWindow* preview = previewTransferItemDocument(*report, t, this);
    // Entries whose window has already deleted itself are null and are dropped here, so the list
    // holds only open previews.
    m_previews.removeAll(nullptr);
    m_previews << preview;
    return preview;
}

void TransferItemView::done(int result)
{
    // The list is swapped out before the windows close, so m_previews is already empty while they
    // close. A null pointer means that window is already gone.
    for (const QPointer<vem::report::PreviewWindow>& p : std::exchange(m_previews, {}))
        if (p)
            p->close();
    // The previews are closed first, then the dialog ends as usual.
    FormDialog::done(result);
}

} // namespace vem::movementviews
