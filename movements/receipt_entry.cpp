// TForm30: receipt entry.
#include "movements/receipt_entry.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "movements/receipt_document.h"
#include "platform/db/table.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

namespace vem::movements {

namespace {

// Ten spaces and "0,00" make 14 characters, the width of the mask's 11 integer places, comma and 2
// decimals; MaskEdit3 shows this when emptied.
const QString emptyPrice = QStringLiteral("          0,00");

} // namespace

// Turns quantity × unit price into the price field's masked text: integer digits right-justified
// to 11 places, a comma, then at least two decimals. It returns an empty string when the price
// does not fit.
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
    // A second check on the text itself, because the digit count is what must fit the field's
    // eleven places.
    if (whole.size() > 11)
        return {};
    while (fraction.size() < 2)
        fraction += u'0';
    // Example: if the general text is "7,5", whole is "7" and fraction becomes "50", giving ten
    // spaces then "7,50".
    return whole.rightJustified(11, u' ') + u',' + fraction;
}

TForm30::TForm30(QWidget* parent)
    : MovementEntryDialog(QStringLiteral("Form30"), QStringLiteral("Vemsori termékek bevételezése:"), parent)
{
    // The entry rows begin at 318, below the picker's fixed 298-pixel height.
    constexpr int top = 318, second = 372, h = 21;
    addCommonFields(QStringLiteral("Bevételezendő menny."), QRect(234, top, 130, h),
                    QStringLiteral("Bevételezési bizonylat szám"), QRect(8, second, 170, h));
    const QString amountMask = QStringLiteral("99999999999,99;1;_");
    MaskEdit2 = addAmountField(QStringLiteral("MaskEdit2"), QStringLiteral("Egység ár"), QRect(372, top, 140, h), amountMask, false);
    MaskEdit3 = addAmountField(QStringLiteral("MaskEdit3"), QStringLiteral("Ár"), QRect(520, top, 140, h), amountMask, true);
    Edit14 = addTextField(QStringLiteral("Edit14"), QStringLiteral("Szállító"), QRect(186, second, 180, h), 20);
    Edit15 = addTextField(QStringLiteral("Edit15"), QStringLiteral("Egyéb - A"), QRect(374, second, 190, h), 20);
    Edit16 = addTextField(QStringLiteral("Edit16"), QStringLiteral("Egyéb - B"), QRect(572, second, 190, h), 20);

    setEntryOrder({Edit10, Edit11, MaskEdit1, MaskEdit2, MaskEdit3, Edit13, Edit14, Edit15, Edit16, Memo1});
    // Leaving the unit price recomputes the price from the quantity already typed.
    onExit(MaskEdit2, [this] { MaskEdit2Exit(); });
    // Run here so that MaskEdit3 starts showing emptyPrice rather than an empty mask.
    clearEntry();
}

void TForm30::clearEntry()
{
    for (QLineEdit* e : {Edit10, Edit11, Edit13, Edit14, Edit15, Edit16})
        e->clear();
    MaskEdit1->clear();
    MaskEdit2->clear();
    // The price field is refilled with a zero instead of being emptied, so it passes the "," check
    // in inputsAccepted.
    MaskEdit3->setText(emptyPrice);
    Memo1->clear();
}

// When v_tf is set, the base FormShow is skipped, so the row the opener holds and the fields it
// filled stay as they are; only the movement count is read again.
void TForm30::FormShow()
{
    vem::data::TDataModule2* module = picker->data();
    if (module && module->workstation().v_tf) {
        // Opened for a new product: the opener chose it and holds its row.
        picker->refreshCount();
        return;
    }
    MovementEntryDialog::FormShow();
}

// Both amounts must convert; otherwise this throws and MaskEdit3 keeps its old text. Example:
// quantity 2 and unit price 1,5 give a price of 3.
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

// A masked edit with nothing typed trims to its literal comma alone, so "," means empty. The unit
// price has no such check: it may stay empty.
bool TForm30::inputsAccepted()
{
    const QString name = picker->Edit6->text().trimmed();
    const QString quantity = MaskEdit1->text().trimmed();
    const QString unitPrice = MaskEdit2->text().trimmed();
    const QString price = MaskEdit3->text().trimmed();
    return passes({
        {[&] { return name.isEmpty(); }, "Termék kiválasztása kötelező !!!"},
        {[&] { return quantity == u","; }, "A bevételezendő mennyiség megadása kötelező !!!", MaskEdit1},
        {[&] { return price == u","; }, "Az ár megadása kötelező !!!", MaskEdit3},
        {[&] { return !vem::data::CheckAmountFormat(quantity); },
         "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!", MaskEdit1},
        {[&] { return !vem::data::CheckAmountFormat(unitPrice); },
         "Hibás formátumú az egység ár adat (helyes formátum: 999999999,99) !!!", MaskEdit2},
        {[&] { return !vem::data::CheckAmountFormat(price); },
         "Hibás formátumú az ár adat (helyes formátum: 999999999,99) !!!", MaskEdit3},
    });
}

void TForm30::BitBtn2Click()
{
    if (earlierStoreSettled() || !inputsAccepted())
        return;
    // The format checks passed, so the conversions do; an empty unit price or price is 0.
    const double quantity = vem::data::convertAmount(MaskEdit1->text().trimmed()).value_or(0);
    const double unitPrice = vem::data::convertAmount(MaskEdit2->text().trimmed()).value_or(0);
    const double price = vem::data::convertAmount(MaskEdit3->text().trimmed()).value_or(0);
    // A quantity such as "0,00" passes the format check but converts to 0, so it is refused here.
    if (quantity == 0) {
        vem::ui::ShowErrorBox(
            QStringLiteral("A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"), MaskEdit1);
        return;
    }

    const vem::data::Workstation& ws = module().workstation();
    // The slot is read once, so the booking and the document use the same warehouse even if it
    // changes during the store.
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

    // The document values are copied into shown when the store starts, so the document prints what
    // was entered, whatever the fields hold once the booking returns.
    store([&] { return vem::data::BookReceipt(module(), slot, ws.currentWarehouseName(), entry); },
          [this, shown = documentData(slot, quantity, unitPrice, price)](const vem::data::BookingResult& booked) {
              afterBooking(booked.row, booked.documentNumber,
                           QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"),
                           [&] { offerDocument(shown, booked); });
          });
}

// Only entered values are gathered here, untrimmed, since the fill trims them; product details,
// numbers and stocks are added from the booking result in offerDocument.
ReceiptDocumentData TForm30::documentData(QChar slot, double quantity, double unitPrice, double price) const
{
    ReceiptDocumentData d;
    d.product.name = picker->Edit6->text();
    d.ownDocumentNumber = Edit11->text();
    d.supplier = Edit14->text();
    d.freeTextA = Edit15->text();
    d.freeTextB = Edit16->text();
    d.note = vem::forms::memoText(*Memo1);
    // Before bind() there is no data module, so the warehouse name stays empty.
    d.warehouseName = picker->data() ? picker->data()->workstation().currentWarehouseName() : QString();
    d.warehouseSlot = QString(slot);
    d.quantity = quantity;
    d.unitPrice = unitPrice;
    d.price = price;
    return d;
}

// d is taken by value so it can be completed with the booking's values. Without a TQuickReport31
// form, a dialog registered as "QuickReport31" is shown as it stands, unfilled.
void TForm30::offerDocument(ReceiptDocumentData d, const vem::data::BookingResult& booked)
{
    auto* report = vem::ui::form<TQuickReport31>();
    if (!report) {
        if (auto* preview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("QuickReport31"))))
            vem::ui::showModal(preview);
        return;
    }
    // The product details come from the booked product, with the name as entered passed along with
    // it.
    d.product = vem::data::readProductPart(booked.product, d.product.name);
    d.documentNumber = booked.documentNumber;
    d.itemNumber = QString::number(booked.itemNumber);
    d.stockBefore = booked.stockBefore;
    d.stockAfter = booked.stockAfter;
    previewReceiptDocument(*report, d, this);
}

} // namespace vem::movements
