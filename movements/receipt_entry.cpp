// TForm30: receipt entry.
#include "movements/receipt_entry.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "movements/receipt_document.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <stdexcept>

namespace vem::movements {

using vem::forms::place;

namespace {

const QString emptyPrice = QStringLiteral("          0,00");

void setBase(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

QLineEdit* resultField(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* e = place<QLineEdit>(parent, name, geometry);
    e->setReadOnly(true);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    setBase(e, vem::forms::moneyGreen());
    return e;
}

} // namespace

QString priceFieldText(double quantity, double unitPrice)
{
    const double price = quantity * unitPrice;
    // Past eleven integer places (the general text would turn to exponent form at fifteen).
    if (!(price < 1e11))
        return {};
    const QString general = vem::text::formatNumber(price);
    const qsizetype comma = general.indexOf(u',');
    QString whole, fraction;
    for (qsizetype i = 0; i < general.size(); ++i)
        if (general[i].isDigit())
            (comma < 0 || i < comma ? whole : fraction) += general[i];
    if (whole.size() > 11)
        return {};
    while (fraction.size() < 2)
        fraction += u'0';
    return whole.rightJustified(11, u' ') + u',' + fraction;
}

TForm30::TForm30(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Vemsori termékek bevételezése:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 544);

    picker = new ProductPicker(this);
    picker->move(0, 0);

    using vem::forms::addLabel;
    constexpr int top = 318, second = 372, h = 21;
    addLabel(this, QStringLiteral("Label10"), QStringLiteral("Tétel sz."), QRect(8, top - 17, 80, 15));
    Edit10 = resultField(this, QStringLiteral("Edit10"), QRect(8, top, 80, h));
    addLabel(this, QStringLiteral("Label11"), QStringLiteral("Bizonylat szám"), QRect(96, top - 17, 130, 15));
    Edit11 = place<QLineEdit>(this, QStringLiteral("Edit11"), QRect(96, top, 130, h));
    Edit11->setMaxLength(15);
    addLabel(this, QStringLiteral("Label12"), QStringLiteral("Bevételezendő menny."), QRect(234, top - 17, 136, 15));
    MaskEdit1 = new vem::forms::MaskEdit(QStringLiteral("999999999,99;1;_"), this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setGeometry(234, top, 130, h);
    setBase(MaskEdit1, vem::forms::tooltipBackground());
    addLabel(this, QStringLiteral("Label13"), QStringLiteral("Egység ár"), QRect(372, top - 17, 140, 15));
    MaskEdit2 = new vem::forms::MaskEdit(QStringLiteral("99999999999,99;1;_"), this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    MaskEdit2->setGeometry(372, top, 140, h);
    addLabel(this, QStringLiteral("Label14"), QStringLiteral("Ár"), QRect(520, top - 17, 140, 15));
    MaskEdit3 = new vem::forms::MaskEdit(QStringLiteral("99999999999,99;1;_"), this);
    MaskEdit3->setObjectName(QStringLiteral("MaskEdit3"));
    MaskEdit3->setGeometry(520, top, 140, h);
    setBase(MaskEdit3, vem::forms::tooltipBackground());
    addLabel(this, QStringLiteral("Label15"), QStringLiteral("Bevételezési bizonylat szám"),
             QRect(8, second - 17, 176, 15));
    Edit13 = resultField(this, QStringLiteral("Edit13"), QRect(8, second, 170, h));
    addLabel(this, QStringLiteral("Label16"), QStringLiteral("Szállító"), QRect(186, second - 17, 180, 15));
    Edit14 = place<QLineEdit>(this, QStringLiteral("Edit14"), QRect(186, second, 180, h));
    addLabel(this, QStringLiteral("Label17"), QStringLiteral("Egyéb - A"), QRect(374, second - 17, 190, 15));
    Edit15 = place<QLineEdit>(this, QStringLiteral("Edit15"), QRect(374, second, 190, h));
    addLabel(this, QStringLiteral("Label18"), QStringLiteral("Egyéb - B"), QRect(572, second - 17, 190, 15));
    Edit16 = place<QLineEdit>(this, QStringLiteral("Edit16"), QRect(572, second, 190, h));
    for (QLineEdit* e : {Edit14, Edit15, Edit16})
        e->setMaxLength(20);
    addLabel(this, QStringLiteral("Label19"), QStringLiteral("Megjegyzés a mozgáshoz"), QRect(8, 408, 300, 15));
    Memo1 = place<QPlainTextEdit>(this, QStringLiteral("Memo1"), QRect(8, 425, 769, 110));
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // After the picker's product fields: the entry fields, then the search radio buttons.
    QWidget* order[] = {picker->Edit12, Edit10, Edit11, MaskEdit1, MaskEdit2, MaskEdit3, Edit13, Edit14,
                        Edit15, Edit16, Memo1, picker->RadioButton1, picker->RadioButton2,
                        picker->RadioButton3, picker->RadioButton4, picker->RadioButton5};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    vem::forms::focusNextOnEnter({Edit10, Edit11, MaskEdit1, MaskEdit2, MaskEdit3, Edit13, Edit14, Edit15, Edit16});
    vem::forms::noAutoDefaultButtons(this);

    picker->setClearEntry([this] { clearEntry(); });
    MaskEdit2->installEventFilter(this);
    connect(picker->BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(picker->BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    clearEntry();
}

void TForm30::bind()
{
    picker->bind(vem::ui::form<vem::data::TDataModule2>());
}

void TForm30::clearEntry()
{
    for (QLineEdit* e : {Edit10, Edit11, Edit13, Edit14, Edit15, Edit16})
        e->clear();
    MaskEdit1->clear();
    MaskEdit2->clear();
    MaskEdit3->setText(emptyPrice);
    Memo1->clear();
}

void TForm30::FormShow()
{
    vem::data::TDataModule2* module = picker->data();
    if (module && module->workstation().v_tf) {
        // Opened for a new product: the opener chose it and holds its row.
        picker->refreshCount();
        return;
    }
    picker->reset();
}

void TForm30::hideEvent(QHideEvent* event)
{
    // However the dialog goes (the close box and Escape included), no row lock outlives it.
    if (!event->spontaneous())
        vem::ui::runGuarded(this, [this] {
            picker->releaseHeld();
            // An opener that fills the dialog by name before showing it moves nothing.
            picker->emptySearchQuietly();
        });
    FormDialog::hideEvent(event);
}

void TForm30::done(int result)
{
    vem::ui::runGuarded(this, [this] { picker->releaseHeld(); });
    FormDialog::done(result);
}

void TForm30::BitBtn1Click()
{
    picker->releaseHeld();
    reject();
}

bool TForm30::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field for another control of the dialog; not the window losing the focus
    // to another window or a menu, nor the dialog closing.
    if (watched == MaskEdit2 && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            vem::ui::runGuarded(MaskEdit2, [this] { MaskEdit2Exit(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm30::MaskEdit2Exit()
{
    const auto quantity = vem::data::convertAmount(MaskEdit1->text().trimmed());
    const auto unitPrice = vem::data::convertAmount(MaskEdit2->text().trimmed());
    if (!quantity || !unitPrice)
        throw std::runtime_error("not a valid floating point value");
    // A price past the field's eleven places is not shown cut: the field is left empty, and
    // the store asks for a price.
    MaskEdit3->setText(priceFieldText(*quantity, *unitPrice));
}

bool TForm30::inputsAccepted()
{
    // In this order; the first that fails is shown and ends the store.
    const QString name = picker->Edit6->text().trimmed();
    const QString quantity = MaskEdit1->text().trimmed();
    const QString unitPrice = MaskEdit2->text().trimmed();
    const QString price = MaskEdit3->text().trimmed();
    const std::function<bool()> failures[] = {
        [&] { return name.isEmpty(); },
        [&] { return quantity == u","; },
        [&] { return price == u","; },
        [&] { return !vem::data::CheckAmountFormat(quantity); },
        [&] { return !vem::data::CheckAmountFormat(unitPrice); },
        [&] { return !vem::data::CheckAmountFormat(price); },
    };
    const char* messages[] = {
        "Termék kiválasztása kötelező !!!",
        "A bevételezendő mennyiség megadása kötelező !!!",
        "Az ár megadása kötelező !!!",
        "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!",
        "Hibás formátumú az egység ár adat (helyes formátum: 999999999,99) !!!",
        "Hibás formátumú az ár adat (helyes formátum: 999999999,99) !!!",
    };
    for (size_t i = 0; i < std::size(failures); ++i)
        if (failures[i]()) {
            vem::ui::ShowErrorBox(QString::fromUtf8(messages[i]));
            return false;
        }
    return true;
}

void TForm30::BitBtn2Click()
{
    if (!inputsAccepted())
        return;
    // The format checks passed, so the conversions do; an empty unit price or price is 0.
    const double quantity = vem::data::convertAmount(MaskEdit1->text().trimmed()).value_or(0);
    const double unitPrice = vem::data::convertAmount(MaskEdit2->text().trimmed()).value_or(0);
    const double price = vem::data::convertAmount(MaskEdit3->text().trimmed()).value_or(0);
    if (quantity == 0) {
        vem::ui::ShowErrorBox(
            QStringLiteral("A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"));
        return;
    }

    vem::data::TDataModule2* module = picker->data();
    if (!module)
        throw vem::db::UsageError(QStringLiteral("Form30: the data module is not bound"));
    const vem::data::Workstation& ws = module->workstation();
    const QChar slot = ws.currentSlot();
    vem::data::MovementEntry entry;
    entry.productName = picker->Edit6->text();
    entry.quantity = quantity;
    entry.unitPrice = unitPrice;
    entry.price = price;
    entry.date = vem::text::todayText();
    entry.supplier = Edit14->text().trimmed();
    entry.document = Edit11->text().trimmed();
    entry.note = vem::forms::memoFieldText(*Memo1);
    entry.otherA = Edit15->text().trimmed();
    entry.otherB = Edit16->text().trimmed();

    vem::data::BookingResult booked;
    try {
        booked = vem::data::BookReceipt(*module, slot, ws.currentWarehouseName(), entry);
    } catch (const vem::data::BookingError& e) {
        if (e.kind() == vem::data::BookingError::Kind::WarehouseNotFound)
            Edit13->clear();
        if (!e.lookupCaption().isEmpty())
            vem::ui::ShowDatabaseErrorBox(e.lookupCaption());
        vem::ui::ShowMessageBox(e.caption(), e.message());
        // The product was found and stays chosen: hold its row again, as before the store.
        if (e.kind() == vem::data::BookingError::Kind::WarehouseNotFound)
            picker->holdAgain(entry.productName);
        return;
    }
    Edit10->setText(QString::number(booked.itemNumber));
    Edit13->setText(booked.documentNumber);
    picker->writeCount();

    if (vem::ui::AskYesNoBox(
            QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"))) {
        offerDocument(slot, booked, quantity, unitPrice, price);
        vem::data::SetDocumentPrinted(*module, slot, entry.productName.trimmed(), booked.itemNumber);
    }

    // Ready for the next receipt; the count stays as written above.
    picker->discard();
}

void TForm30::offerDocument(QChar slot, const vem::data::BookingResult& booked, double quantity, double unitPrice,
                            double price)
{
    auto* report = vem::ui::form<TQuickReport31>();
    if (!report) {
        if (auto* preview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("QuickReport31"))))
            vem::ui::showModal(preview);
        return;
    }
    ReceiptDocumentData d;
    d.product = readProductPart(picker->products(), picker->Edit6->text());
    d.documentNumber = booked.documentNumber;
    d.itemNumber = QString::number(booked.itemNumber);
    d.ownDocumentNumber = Edit11->text();
    d.supplier = Edit14->text();
    d.freeTextA = Edit15->text();
    d.freeTextB = Edit16->text();
    d.note = Memo1->toPlainText();
    d.warehouseName = picker->data() ? picker->data()->workstation().currentWarehouseName() : QString();
    d.warehouseSlot = QString(slot);
    d.quantity = quantity;
    d.unitPrice = unitPrice;
    d.price = price;
    d.stockBefore = booked.stockBefore;
    d.stockAfter = booked.stockAfter;
    previewReceiptDocument(*report, d, this);
}

} // namespace vem::movements
