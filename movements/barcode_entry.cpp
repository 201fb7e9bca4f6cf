// The two bases of barcode entry.
#include "movements/barcode_entry.h"

#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/paint_now.h"
#include "platform/forms/reader_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vem::movements {

using vem::data::BookingError;
using vem::data::MovementKind;
using vem::forms::addLabel;
using vem::forms::place;
using vem::forms::setTextColor;

namespace {

// The code columns a reader can deliver, by the text of ComboBox1, in list order.
const struct {
    // The caption shown in ComboBox1, which applyCodeColumn matches exactly.
    const char* text;
    // The product table column that becomes the index field when this caption is chosen.
    const char* column;
} codeColumns[] = {{"Cikkszám", "CIKKSZ"}, {"Kódszám", "KODSZ"}, {"Termék kód", "TKODSZ"}, {"Széria szám", "SZSZ"}};

// The quantity 1 as the 12-character mask 999999999,99 shows it: eight leading spaces, then
// "1,00".
const QString defaultQuantity = QStringLiteral("        1,00");

// A fixed-size dialog with a title, system menu and close button but no maximize button; the setup
// dialog adds minimize.
constexpr Qt::WindowFlags fixedDialog = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

void setLargeBold(QLabel* label, qreal pointSize)
{
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    f.setBold(true);
    label->setFont(f);
}

// A refusal's log line: the message and the code read, but for the stock refusal, which names
// the product. The code lookup's messages end in the separator already.
QString refusalLine(const BookingError& e, const QString& code, const QString& productPrefix)
{
    // For code 123, a stock refusal gives "<CIKKSZ> - <name> - <message>", while messages "X - "
    // and "X" both give "X - 123".
    if (e.kind() == BookingError::Kind::StockExceeded)
        return productPrefix + QStringLiteral(" - ") + e.message();
    const QString separator = QStringLiteral(" - ");
    return e.message().endsWith(separator) ? e.message() + code : e.message() + separator + code;
}

} // namespace

// ---- the setup dialog ----

BarcodeSetupDialog::BarcodeSetupDialog(const BarcodeKind& kind, QWidget* parent)
    : FormDialog(parent), m_kind(kind)
{
    // Builds two panels: the top one with read, the movement count and finish, and Panel2 with the
    // code column, quantity, note, read count and log. Derived constructors add their settings and
    // then call setSettingsOrder.
    setObjectName(QString::fromLatin1(kind.setupName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    setWindowFlags(fixedDialog | Qt::WindowMinimizeButtonHint);
    setFixedSize(620, 425);
    using vem::forms::addButton;

    auto* top = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 620, 41));
    top->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = addButton(top, QStringLiteral("BitBtn2"), QStringLiteral("Olvasás"), QRect(8, 6, 96, 28),
                        QStringLiteral("Vonalkód olvasás megkezdése !"));
    Label1 = addLabel(top, QStringLiteral("Label1"), QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"),
                      QRect(112, 3, 396, 17));
    Label1->setAlignment(Qt::AlignCenter);
    setTextColor(Label1, vem::forms::navy());
    Label2 = addLabel(top, QStringLiteral("Label2"), QStringLiteral("0"), QRect(112, 21, 396, 17));
    Label2->setAlignment(Qt::AlignCenter);
    setTextColor(Label2, Qt::blue);
    // A count that changes with every code read: at a fixed size its new text asks the dialog
    // for no layout pass.
    Label2->setFixedSize(Label2->size());
    BitBtn1 = addButton(top, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(516, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    Panel2 = place<QFrame>(this, QStringLiteral("Panel2"), QRect(0, 41, 620, 384));
    Panel2->setFrameShape(QFrame::StyledPanel);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // a typed text never joins the list
    // The items follow the order of codeColumns, so index 0, which FormShow selects, is the first
    // column.
    for (const auto& c : codeColumns)
        ComboBox1->addItem(QString::fromUtf8(c.text));
    Label3 = placeSetting(QStringLiteral("Label3"), QStringLiteral("Vonalkód típusa"), ComboBox1, 8, 110);
    MaskEdit1 = new vem::forms::MaskEdit(QStringLiteral("999999999,99;1;_"), Panel2);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    QPalette tip = MaskEdit1->palette();
    tip.setColor(QPalette::Base, vem::forms::tooltipBackground());
    MaskEdit1->setPalette(tip);
    Label4 = placeSetting(QStringLiteral("Label4"), QString::fromUtf8(kind.quantityCaption), MaskEdit1, 126, 124);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // FormShow fills the note with "Tárolva - " (10 characters) plus the first 10 characters of
    // today's text, exactly the 20 allowed.
    Edit1->setMaxLength(20);
    Label9 = placeSetting(QStringLiteral("Label9"), QStringLiteral("Egyéb - A"), Edit1, 258, 150);

    Label5 = addLabel(Panel2, QStringLiteral("Label5"), QStringLiteral("Beolvasva:"), QRect(530, 4, 82, 15));
    Label6 = addLabel(Panel2, QStringLiteral("Label6"), QStringLiteral("0"), QRect(530, 19, 82, 28));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLargeBold(Label6, 14);
    Label7 = addLabel(Panel2, QStringLiteral("Label7"), QStringLiteral("Információk"), QRect(8, 54, 300, 15));
    Memo1 = place<QPlainTextEdit>(Panel2, QStringLiteral("Memo1"), QRect(8, 71, 604, 305));
    Memo1->setReadOnly(true);
    // Tab leaves the log instead of inserting a tab, so the read-only log does not trap the focus.
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The settings join the tab chain between BitBtn1 and Memo1 only when a derived constructor
    // calls setSettingsOrder.
    setTabOrder(BitBtn2, BitBtn1);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    // ComboBox1 is watched from the start, so leaving it applies its code column even before
    // setSettingsOrder runs.
    ComboBox1->installEventFilter(this);
}

QLabel* BarcodeSetupDialog::placeSetting(const QString& labelName, const QString& text, QWidget* field, int x, int width)
{
    // The empty rectangle is replaced at once by moveSetting.
    QLabel* label = addLabel(Panel2, labelName, text, QRect());
    moveSetting(label, field, x, width);
    return label;
}

void BarcodeSetupDialog::moveSetting(QLabel* label, QWidget* field, int x, int width)
{
    // Every setting field lies on one row at y 21, with its label above it at y 4; the label is 6
    // pixels wider, for example 116 for a field 110 wide.
    field->setGeometry(x, 21, width, 21);
    // As wide as the field and the gap after it.
    label->setGeometry(x, 4, width + 6, 15);
}

// Chains the tab order from BitBtn1 through the settings in the given order to Memo1, and
// registers each setting so its key presses reach settingKeyPress; each call appends to
// m_settings.
void BarcodeSetupDialog::setSettingsOrder(std::initializer_list<QWidget*> settings)
{
    QWidget* previous = BitBtn1;
    for (QWidget* w : settings) {
        setTabOrder(previous, w);
        previous = w;
        m_settings << w;
        w->installEventFilter(this);
    }
    setTabOrder(previous, Memo1);
    // This runs after the settings exist, so it reaches every button the dialog has by then.
    vem::forms::noAutoDefaultButtons(this);
}

// Forms are found by the names in the kind; when none is a BarcodeReadingDialog, m_reading stays
// null and BitBtn2Click throws UsageError after its checks.
void BarcodeSetupDialog::bind()
{
    m_data = vem::ui::form<vem::data::TDataModule2>();
    m_reading = qobject_cast<BarcodeReadingDialog*>(vem::ui::formByName(QString::fromLatin1(m_kind.readingName)));
}

// Every use of the data module goes through here, so a dialog used before bind fails with
// UsageError instead of dereferencing null.
vem::data::TDataModule2& BarcodeSetupDialog::module() const
{
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("%1: the data module is not bound").arg(objectName()));
    return *m_data;
}

bool BarcodeSetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A setting's key press goes to settingKeyPress, and ComboBox1's other events apply the code
    // column while the dialog is visible and the event leaves it for another control. In both
    // cases the result returned is the base filter's.
    if (event->type() == QEvent::KeyPress && m_settings.contains(watched))
        settingKeyPress(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    else if (watched == ComboBox1 && isVisible() && vem::forms::leavesForAnotherControl(*event))
        vem::ui::runGuarded(ComboBox1, [this] { ComboBox1Exit(); });
    return FormDialog::eventFilter(watched, event);
}

void BarcodeSetupDialog::FormShow()
{
    vem::data::TDataModule2& dataModule = module();
    // Without a movement table for the current slot, Label2 keeps its previous text.
    if (vem::db::Table* movements = dataModule.movementTable(dataModule.workstation().currentSlot()))
        Label2->setText(QString::number(movements->recordCount()));
    ComboBox1->setCurrentIndex(0);
    MaskEdit1->setText(defaultQuantity);
    Edit1->setText(QStringLiteral("Tárolva - ") + vem::text::todayText().left(10));
    Label6->setText(QStringLiteral("0"));
    Memo1->clear();
}

// The caption must match an entry exactly; a typed text that differs in case or spacing is refused
// with a warning, and the index field stays as it was.
bool BarcodeSetupDialog::applyCodeColumn()
{
    const QString text = ComboBox1->currentText();
    for (const auto& c : codeColumns)
        if (text == QString::fromUtf8(c.text)) {
            module().tbl_T_Termek->setIndexFieldNames(QString::fromLatin1(c.column));
            return true;
        }
    vem::ui::ShowWarningBox(QStringLiteral("Hibás a vonalkód típusa !"));
    return false;
}

void BarcodeSetupDialog::ComboBox1Exit()
{
    applyCodeColumn();
}

void BarcodeSetupDialog::ComboBox1KeyPress(QWidget* control, const QKeyEvent& key)
{
    vem::forms::focusNextOnEnter(control, key);
}

void BarcodeSetupDialog::BitBtn2Click()
{
    // The checks run in order: the code column, then the derived settings, then the quantity. Each
    // refusal shows its warning and stops before the reading dialog opens.
    if (!applyCodeColumn() || !settingsAccepted())
        return;
    const QString typed = MaskEdit1->text().trimmed();
    // A blank mask trims to its lone comma, which counts as no quantity.
    if (typed == u",") {
        vem::ui::ShowWarningBox(QString::fromUtf8(m_kind.quantityMissing), MaskEdit1);
        return;
    }
    // Converted once, here: a text that passes the character check and still is no number
    // ("1,,5") is refused now rather than at every code.
    const std::optional<double> quantity = vem::data::convertAmount(typed);
    if (!quantity) {
        vem::ui::ShowWarningBox(QString::fromUtf8(m_kind.quantityFormat), MaskEdit1);
        return;
    }
    // Refused once here rather than at every code, each of which would lock its product first.
    try {
        vem::data::CheckQuantity(m_kind.movement, *quantity);
    } catch (const BookingError& e) {
        vem::ui::ShowWarningBox(e.message(), MaskEdit1);
        return;
    }
    // Kept for the reading dialog, which puts it into each entry through quantity().
    m_quantity = *quantity;
    if (!m_reading)
        throw vem::db::UsageError(QStringLiteral("%1: no reading dialog").arg(objectName()));
    // A code left from the last reading is cleared so it is not taken for a new one.
    m_reading->Edit1->clear();
    vem::ui::showModal(m_reading);
}

void BarcodeSetupDialog::BitBtn1Click()
{
    // Finish only closes the dialog with reject; nothing is stored here.
    reject();
}

QString BarcodeSetupDialog::note() const
{
    return Edit1->text();
}

void BarcodeSetupDialog::log(const QString& line)
{
    // Codes come faster than the log is painted: the new line is not scrolled into the picture
    // on the screen (a copy of the whole log's pixels a line) but painted with the next paint.
    QWidget* view = Memo1->viewport();
    view->setUpdatesEnabled(false);
    Memo1->appendPlainText(line);
    view->setUpdatesEnabled(true);
    m_painter.paint(Memo1);
}

void BarcodeSetupDialog::logBooking(const QString& line, std::optional<int> movementCount)
{
    // Label2 is updated only when a movement count is given, so a missing movement table leaves
    // the old count showing.
    if (movementCount)
        Label2->setText(QString::number(*movementCount));
    log(line);
}

// ---- the reading dialog ----

BarcodeReadingDialog::BarcodeReadingDialog(const BarcodeKind& kind, QWidget* parent)
    : FormDialog(parent), m_kind(kind)
{
    // A small fixed window, 253 by 66, that shows the read count; its two edits lie below it.
    setObjectName(QString::fromLatin1(kind.readingName));
    setWindowTitle(QStringLiteral("Vonalkód olvasás..."));
    setWindowFlags(fixedDialog);
    setFixedSize(253, 66);

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Beolvasva:"), QRect(8, 16, 130, 34));
    setLargeBold(Label1, 16);
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(140, 16, 105, 34));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLargeBold(Label2, 16);
    Label2->setFixedSize(Label2->size()); // as the setup dialog's count
    // Below the client area: the user sees the count, the edits still take the focus and the keys.
    Edit1 = place<vem::forms::ReaderEdit>(this, QStringLiteral("Edit1"), QRect(8, 150, 121, 21));
    // Each code the reader delivers runs Edit1Exit.
    Edit1->setCodeHandler([this] { Edit1Exit(); });
    Edit2 = place<QLineEdit>(this, QStringLiteral("Edit2"), QRect(132, 150, 121, 21));
    setTabOrder(Edit1, Edit2);
}

void BarcodeReadingDialog::bind()
{
    // When no setup dialog of that name is found, m_setup stays null: Edit1Exit then throws, and
    // the release and the settling on close are skipped.
    m_setup = qobject_cast<BarcodeSetupDialog*>(vem::ui::formByName(QString::fromLatin1(m_kind.setupName)));
}

void BarcodeReadingDialog::FormShow()
{
    // Each showing counts its own bookings from zero, while the setup dialog's log and movement
    // count carry on.
    m_bookings = 0;
    Label2->setText(QStringLiteral("0"));
    Edit1->setFocus(Qt::OtherFocusReason);
}


void BarcodeReadingDialog::hideEvent(QHideEvent* event)
{
    // Only a hide the program asks for releases the product; a spontaneous hide from the window
    // system, such as minimizing, leaves the row held.
    if (!event->spontaneous())
        vem::ui::runGuarded(this, [this] { releaseHeldProduct(); });
    FormDialog::hideEvent(event);
}

void BarcodeReadingDialog::releaseHeldProduct()
{
    if (!m_setup)
        return;
    vem::db::Table& products = *m_setup->module().tbl_T_Termek;
    // The product row is cancelled only when it is in Edit state and editsInUnit() is false; any
    // other state is left untouched.
    if (products.state() == vem::db::TableState::Edit && !products.editsInUnit())
        products.cancel();
}

void BarcodeReadingDialog::book(const vem::data::MovementEntry& entry, const QString& prefix)
{
    vem::data::TDataModule2& dataModule = m_setup->module();
    const vem::data::Workstation& ws = dataModule.workstation();
    // The slot and the warehouse are read once, so the booking and its log line name the same
    // warehouse.
    const QChar slot = ws.currentSlot();
    const QString warehouse = ws.currentWarehouseName();
    using vem::text::formatNumber;
    // The line is logged by the booking's own steps after it, kept with a booking in doubt.
    if (m_kind.movement == MovementKind::Transfer) {
        // The same logger goes to m_pending.run and is applied to the result it returns; the
        // transfer line gives the item number and the new stock on both sides.
        const auto logged = [this, prefix](const vem::data::TransferResult& r) {
            logBooked(prefix + QStringLiteral(" - Tétel szám forrás vemsor: ") + QString::number(r.source.itemNumber)
                      + QStringLiteral(" - Tétel szám cél vemsorban: ") + QString::number(r.target.itemNumber)
                      + QStringLiteral(" - Új készlet forrás vemsorban: ") + formatNumber(r.source.stockAfter)
                      + QStringLiteral(" - Új készlet cél vemsorban: ") + formatNumber(r.target.stockAfter));
        };
        // The target is the setup dialog's target(), the text the user picked or typed.
        logged(m_pending.run([&] { return vem::data::BookTransfer(dataModule, slot, warehouse, m_setup->target(), entry); },
                             logged));
        return;
    }
    const auto logged = [this, prefix](const vem::data::BookingResult& r) {
        logBooked(prefix + QStringLiteral(" - Tétel szám: ") + QString::number(r.itemNumber)
                  + QStringLiteral(" - Új készlet a vemsorban: ") + formatNumber(r.stockAfter));
    };
    logged(m_pending.run(
        [&] {
            // Any kind other than receipt books an issue here, since transfers returned above.
            return m_kind.movement == MovementKind::Receipt ? vem::data::BookReceipt(dataModule, slot, warehouse, entry)
                                                             : vem::data::BookIssue(dataModule, slot, warehouse, entry);
        },
        logged));
}

void BarcodeReadingDialog::logBooked(const QString& line)
{
    // Updates the setup dialog's movement count and log and this dialog's booking count, which
    // goes up by one for each booking logged.
    vem::data::TDataModule2& dataModule = m_setup->module();
    std::optional<int> count;
    if (vem::db::Table* movements = dataModule.movementTable(dataModule.workstation().currentSlot()))
        count = movements->recordCount();
    m_setup->logBooking(line, count);
    Label2->setText(QString::number(++m_bookings));
    m_painter.paint(Label2);
}

void BarcodeReadingDialog::done(int result)
{
    // Before the base closes the dialog, a booking still pending is settled against the module.
    if (m_setup)
        vem::ui::runGuarded(this, [this] { m_pending.settleOnClose(m_setup->module()); });
    FormDialog::done(result);
}

void BarcodeReadingDialog::Edit1Exit()
{
    if (!m_setup)
        throw vem::db::UsageError(QStringLiteral("%1: no setup dialog").arg(objectName()));
    const QString code = Edit1->text();
    vem::data::TDataModule2& dataModule = m_setup->module();
    vem::db::Table& products = *dataModule.tbl_T_Termek;
    // Stays empty until the product is held, so the line for a refusal before that names no
    // product.
    QString prefix;
    try {
        // The earlier code stored after all: its line, and this code left for the user to read
        // again when it is another piece.
        if (const std::function<void()> stored = m_pending.settle(dataModule)) {
            stored();
            m_setup->log(QStringLiteral("Kihagyva: az előző kód tárolása megtörtént; ha ez egy másik darab, olvassa be"
                                        " újra ! - ")
                         + code);
            return;
        }
        // A refusal here throws BookingError before prefix is set.
        vem::data::HoldProductByCode(dataModule, code);
        // The name, the prefix and every stock come from the locked row.
        vem::data::MovementEntry entry;
        entry.productName = products.asString(u"MEGN");
        prefix = products.asString(u"CIKKSZ") + QStringLiteral(" - ") + entry.productName;
        // The quantity was checked once in the setup dialog, so every code books the same amount.
        entry.quantity = m_setup->quantity();
        entry.date = vem::text::todayText();
        entry.otherA = m_setup->note();
        entry.otherAAsTyped = true;
        book(entry, prefix);
    } catch (const BookingError& e) {
        // A refusal before the booking's unit of work leaves the row held.
        releaseHeldProduct();
        // When the refusal carries a lookup caption, a database error box with it is shown before
        // the log line.
        if (!e.lookupCaption().isEmpty())
            vem::ui::ShowDatabaseErrorBox(e.lookupCaption());
        m_setup->log(refusalLine(e, code, prefix));
    } catch (...) {
        // Any other exception also releases the held row, then goes on to the caller.
        releaseHeldProduct();
        throw;
    }
}

} // namespace vem::movements
