// The shell of the entry dialogs.
#include "movements/movement_entry.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/number_text.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <stdexcept>
#include <vector>

namespace vem::movements {

using vem::forms::place;

namespace {

// Only the palette's Base role changes: the background of the editable area.
void setBase(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

} // namespace

// A fixed-size dialog with minimize and close buttons but no maximize. The picker's clear-entry
// hook calls the virtual clearEntry later, and the buttons go through guard so that exceptions
// from the handlers are reported.
MovementEntryDialog::MovementEntryDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 544);

    picker = new ProductPicker(this);
    picker->move(0, 0);
    picker->setClearEntry([this] { clearEntry(); });
    // The picker's BitBtn2 is "Tárol", which each dialog defines in BitBtn2Click.
    connect(picker->BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(picker->BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
}

void MovementEntryDialog::bind()
{
    // The data module reaches the dialog only through the picker; until this runs, module() throws
    // UsageError.
    picker->bind(vem::ui::form<vem::data::TDataModule2>());
}

vem::data::TDataModule2& MovementEntryDialog::module() const
{
    vem::data::TDataModule2* bound = picker->data();
    if (!bound)
        throw vem::db::UsageError(QStringLiteral("%1: the data module is not bound").arg(objectName()));
    return *bound;
}

QChar MovementEntryDialog::currentSlot() const
{
    return module().workstation().currentSlot();
}

// ---- building ----

void MovementEntryDialog::addCaption(const QString& name, const QString& text, const QRect& field)
{
    // As wide as the field and the gap after it.
    vem::forms::addLabel(this, name + QStringLiteral("Label"), text, QRect(field.x(), field.y() - 17, field.width() + 6, 15));
}

QLineEdit* MovementEntryDialog::addResultField(const QString& name, const QString& caption, const QRect& geometry)
{
    // addCaption puts the label 17 pixels above the field and 15 high; with row y 318 the captions
    // sit at 301.
    addCaption(name, caption, geometry);
    auto* e = place<QLineEdit>(this, name, geometry);
    e->setReadOnly(true);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    setBase(e, vem::forms::moneyGreen());
    return e;
}

QLineEdit* MovementEntryDialog::addTextField(const QString& name, const QString& caption, const QRect& geometry,
                                             int maxLength)
{
    addCaption(name, caption, geometry);
    auto* e = place<QLineEdit>(this, name, geometry);
    e->setMaxLength(maxLength);
    return e;
}

vem::forms::MaskEdit* MovementEntryDialog::addAmountField(const QString& name, const QString& caption,
                                                          const QRect& geometry, const QString& mask, bool required)
{
    addCaption(name, caption, geometry);
    auto* e = new vem::forms::MaskEdit(mask, this);
    e->setObjectName(name);
    e->setGeometry(geometry);
    // Only required amount fields get the tooltip background, which marks them as mandatory input.
    if (required)
        setBase(e, vem::forms::tooltipBackground());
    return e;
}

void MovementEntryDialog::addCommonFields(const QString& quantityCaption, const QRect& quantity,
                                          const QString& documentCaption, const QRect& document)
{
    constexpr int top = 318, h = 21;
    // The fixed part of the first row: the item number spans 8 to 88 and the own document number
    // 96 to 226, with 15 characters at most. Where the quantity and document number go is left to
    // the dialog.
    Edit10 = addResultField(QStringLiteral("Edit10"), QStringLiteral("Tétel sz."), QRect(8, top, 80, h));
    Edit11 = addTextField(QStringLiteral("Edit11"), QStringLiteral("Bizonylat szám"), QRect(96, top, 130, h), 15);
    // With the mask left empty, the trimmed text is ","; takenQuantityAccepted treats that text as
    // a missing quantity.
    MaskEdit1 = addAmountField(QStringLiteral("MaskEdit1"), quantityCaption, quantity, QStringLiteral("999999999,99;1;_"), true);
    Edit13 = addResultField(QStringLiteral("Edit13"), documentCaption, document);
    vem::forms::addLabel(this, QStringLiteral("Memo1Label"), QStringLiteral("Megjegyzés a mozgáshoz"), QRect(8, 408, 300, 15));
    // The note spans y 425 to 535, inside the dialog's 544-pixel height.
    Memo1 = place<QPlainTextEdit>(this, QStringLiteral("Memo1"), QRect(8, 425, 769, 110));
    // Tab leaves the note rather than typing a tab into it, so the tab order set in setEntryOrder
    // goes on past it.
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MovementEntryDialog::tintProductFields(std::initializer_list<QLineEdit*> extra)
{
    for (QLineEdit* e : {picker->Edit6, picker->Edit9, picker->Edit7, picker->Edit8, picker->Edit12})
        setBase(e, vem::forms::skyBlue());
    for (QLineEdit* e : extra)
        setBase(e, vem::forms::skyBlue());
}

// In the issue dialog, for example, the chain runs Edit12, Edit10, Edit11, MaskEdit1, Edit13,
// Edit14, Edit15, Edit16, Memo1, then RadioButton1 to RadioButton5; each adjacent pair is linked
// by setTabOrder.
void MovementEntryDialog::setEntryOrder(std::initializer_list<QWidget*> entry)
{
    std::vector<QWidget*> order{picker->Edit12};
    order.insert(order.end(), entry.begin(), entry.end());
    order.insert(order.end(), {picker->RadioButton1, picker->RadioButton2, picker->RadioButton3, picker->RadioButton4,
                               picker->RadioButton5});
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The note is left out of Enter-moves-on so that Enter still starts a new line in it.
    for (QWidget* w : entry)
        if (w != Memo1)
            vem::forms::focusNextOnEnter(w);
    vem::forms::noAutoDefaultButtons(this);
}

void MovementEntryDialog::onExit(QWidget* control, std::function<void()> handler)
{
    // There is one handler per control: a second onExit for the same control replaces the first.
    m_exits.insert(control, std::move(handler));
    control->installEventFilter(this);
}

bool MovementEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field for another control of the dialog; not the window losing the focus
    // to another window or a menu, nor the dialog closing.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        const auto exit = m_exits.constFind(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The guarded run reports exceptions from the handler, such as the conversion error from a
        // quantity's exit, instead of letting them escape the event loop.
        if (exit != m_exits.cend() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            vem::ui::runGuarded(watched, *exit);
    }
    // The focus-out is always passed on, never consumed, so the control still loses focus
    // normally.
    return FormDialog::eventFilter(watched, event);
}

// ---- the way out ----

void MovementEntryDialog::FormShow()
{
    picker->reset();
}

void MovementEntryDialog::hideEvent(QHideEvent* event)
{
    // However the dialog goes (the close box included), no row lock outlives it.
    if (!event->spontaneous())
        vem::ui::runGuarded(this, [this] {
            picker->releaseHeld();
            // An opener that fills the dialog by name before showing it moves nothing.
            picker->emptySearchQuietly();
        });
    FormDialog::hideEvent(event);
}

void MovementEntryDialog::done(int result)
{
    // The in-doubt booking is settled before the row is released, each step guarded separately, so
    // a failing settle still lets the release and the close go ahead.
    vem::ui::runGuarded(this, [this] {
        if (m_pending.isPending())
            m_pending.settleOnClose(module());
    });
    vem::ui::runGuarded(this, [this] { picker->releaseHeld(); });
    FormDialog::done(result);
}

void MovementEntryDialog::BitBtn1Click()
{
    picker->releaseHeld();
    reject();
}

// ---- the store ----

bool MovementEntryDialog::passes(std::initializer_list<Check> checks)
{
    // The checks stop at the first failure, so later lambdas never run; takenQuantityAccepted
    // relies on this, because its stock check uses the value set by the zero check.
    for (const Check& c : checks)
        if (c.fails()) {
            vem::ui::ShowErrorBox(QString::fromUtf8(c.message), c.field);
            return false;
        }
    return true;
}

void MovementEntryDialog::conversionError(const QString& text)
{
    throw std::runtime_error(QStringLiteral("'%1' is not a valid floating point value").arg(text.trimmed()).toStdString());
}

// Throws through conversionError rather than returning a default, so a stock text that is not a
// number refuses the store.
double MovementEntryDialog::shownNumber(const QString& text)
{
    const auto value = vem::text::parseDecimal(text.trimmed());
    if (!value)
        conversionError(text);
    return *value;
}

// Example: a quantity of 12.5 against a shown stock of 10 is refused with the above-stock wording,
// while 10 against 10 passes.
bool MovementEntryDialog::takenQuantityAccepted(const TakingWording& wording, double& quantity)
{
    const QString name = picker->Edit6->text().trimmed();
    const QString typed = MaskEdit1->text().trimmed();
    double value = 0;
    // The stock as shown when the product was chosen; the booking checks it again on the
    // locked row.
    const bool accepted = passes({
        {[&] { return name.isEmpty(); }, "Termék kiválasztása kötelező !!!"},
        {[&] { return typed == u","; }, wording.missing, MaskEdit1},
        {[&] { return !vem::data::CheckAmountFormat(typed); }, wording.format, MaskEdit1},
        {[&] {
             // A text that does not convert counts as 0, so it is refused with the zero wording.
             value = vem::data::convertAmount(typed).value_or(0);
             return value == 0;
         },
         wording.zero, MaskEdit1},
        {[&] { return value > shownNumber(picker->Edit12->text()); }, wording.aboveStock, MaskEdit1},
    });
    if (accepted)
        quantity = value;
    return accepted;
}

bool MovementEntryDialog::book(const std::function<void()>& booking)
{
    // The name is read before the booking runs, so holdAgain looks for the product as it was
    // chosen.
    const QString name = picker->Edit6->text();
    try {
        booking();
        return true;
    } catch (const vem::data::BookingError& e) {
        // A warehouse that was not found leaves no document number shown.
        if (e.kind() == vem::data::BookingError::Kind::WarehouseNotFound)
            Edit13->clear();
        // The lookup caption, when the error has one, is shown in the database error box first,
        // then the message box.
        if (!e.lookupCaption().isEmpty())
            vem::ui::ShowDatabaseErrorBox(e.lookupCaption());
        vem::ui::ShowMessageBox(e.caption(), e.message());
        // The booking rolled back and gave the row up. A product it found stays chosen: its row
        // is held again, as before the store, and shows its stock as stored now.
        if (e.kind() != vem::data::BookingError::Kind::ProductNotFound) {
            picker->holdAgain(name);
            // Only when the row was taken again are the stocks refreshed from it; otherwise the
            // fields keep what they showed.
            if (picker->holdsRow())
                productHeldAgain();
        }
        return false;
    }
}

bool MovementEntryDialog::earlierStoreSettled()
{
    std::function<void()> stored;
    try {
        // settle returns a continuation when an earlier booking proved stored, and nothing when no
        // booking needs it. A BookingError here means the server still cannot be asked, so this
        // press is refused.
        stored = m_pending.settle(module());
    } catch (const vem::data::BookingError& e) {
        vem::ui::ShowMessageBox(e.caption(), e.message());
        return true;
    }
    if (!stored)
        return false;
    // Running the kept steps (count, document question, reset) is all this press does; the current
    // entry is not booked.
    stored();
    return true;
}

void MovementEntryDialog::productHeldAgain()
{
    picker->Edit12->setText(heldStockText(currentSlot()));
}

QString MovementEntryDialog::heldStockText(QChar slot) const
{
    // The stock column name is "KESZL" followed by the slot letter, for example "KESZLA" for slot
    // A.
    return vem::text::formatNumber(picker->products().asFloat(QStringLiteral("KESZL") + slot));
}

void MovementEntryDialog::afterBooking(const vem::data::BookedRow& row, const QString& documentNumber,
                                       const QString& question, const std::function<void()>& offerDocument)
{
    try {
        Edit10->setText(QString::number(row.TTSZ));
        Edit13->setText(documentNumber);
        // The count is written before the question, so it is already shown whether or not the
        // document is offered.
        picker->writeCount();
        if (vem::ui::AskYesNoBox(question)) {
            offerDocument();
            // The printed flag is set only after the document was offered without an exception.
            vem::data::SetDocumentPrinted(module(), row);
        }
    } catch (...) {
        // Booked all the same: the dialog is reset first, so that "Tárol" cannot book the entry
        // again, and the failure is reported after.
        vem::ui::runGuarded(this, [this] { picker->discard(); });
        // Every failure, of any type, is passed on after the reset, so the handler's guard reports
        // it.
        throw;
    }
    // Ready for the next entry; the count stays as written above.
    picker->discard();
}

} // namespace vem::movements
