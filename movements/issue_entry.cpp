// TForm32: issue entry.
#include "movements/issue_entry.h"

#include "data/booking/booking.h"
#include "data/documents/movement_document.h"
#include "data/module/data_module.h"
#include "movements/issue_document.h"
#include "movements/product_picker.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vem::movements {

// The quantity (x 234) and the document number (x 372) share row y 318 with Edit10 and Edit11. The
// three free texts fill a second row at y 372, each 190 wide with an 8-pixel gap (8 + 190 + 8 =
// 206), and each is limited to 20 characters.
TForm32::TForm32(QWidget* parent)
    : MovementEntryDialog(QStringLiteral("Form32"), QStringLiteral("Vemsori termékek kivételezése:"), parent)
{
    constexpr int top = 318, second = 372, h = 21;
    addCommonFields(QStringLiteral("Kivételezendő menny."), QRect(234, top, 130, h),
                    QStringLiteral("Kivételezési bizonylat szám"), QRect(372, top, 170, h));
    Edit14 = addTextField(QStringLiteral("Edit14"), QStringLiteral("Egyéb - A"), QRect(8, second, 190, h), 20);
    Edit15 = addTextField(QStringLiteral("Edit15"), QStringLiteral("Egyéb - B"), QRect(206, second, 190, h), 20);
    Edit16 = addTextField(QStringLiteral("Edit16"), QStringLiteral("Munkaszám"), QRect(404, second, 190, h), 20);
    tintProductFields();

    // setEntryOrder puts the picker's stock field before this list and the radio buttons after it,
    // so Tab runs from the stock field through these fields to the note.
    setEntryOrder({Edit10, Edit11, MaskEdit1, Edit13, Edit14, Edit15, Edit16, Memo1});
    onExit(MaskEdit1, [this] { MaskEdit1Exit(); });
    // The fields start empty, as they are after a store.
    clearEntry();
}

void TForm32::clearEntry()
{
    // The read-only results Edit10 and Edit13 are emptied too, so that a new entry shows no item
    // or document number of the last one.
    for (QLineEdit* e : {Edit10, Edit11, Edit13, Edit14, Edit15, Edit16})
        e->clear();
    MaskEdit1->clear();
    Memo1->clear();
}

void TForm32::MaskEdit1Exit()
{
    const QString typed = MaskEdit1->text().trimmed();
    // A text that does not convert ends in conversionError, which throws; onExit's guard reports
    // it.
    if (!vem::data::convertAmount(typed))
        conversionError(typed);
}

void TForm32::BitBtn2Click()
{
    double quantity = 0;
    // A booking from an earlier press whose commit is in doubt is settled before anything else;
    // when that settling used up this press, nothing more is booked.
    if (earlierStoreSettled())
        return;
    if (!takenQuantityAccepted({"A kivételezendő mennyiség megadása kötelező !!!",
                                "Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!",
                                "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!",
                                "A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!"},
                               quantity))
        return;

    const vem::data::Workstation& ws = module().workstation();
    // The slot is read once and used both for the booking and for the document data, so the two
    // always name the same slot.
    const QChar slot = ws.currentSlot();
    vem::data::MovementEntry entry;
    entry.productName = picker->Edit6->text();
    entry.quantity = quantity;
    entry.date = vem::text::todayText();
    entry.supplier = picker->Edit7->text().trimmed(); // the maker, as shown at the choice
    entry.document = Edit11->text().trimmed();
    entry.note = vem::forms::memoFieldText(*Memo1);
    entry.otherA = Edit14->text().trimmed();
    entry.otherB = Edit15->text().trimmed();
    entry.jobNumber = Edit16->text().trimmed();

    // documentData is evaluated here, before afterBooking's reset empties the fields, and the
    // continuation captures a copy of it. That copy still holds this entry's texts when the
    // document is offered, including when the continuation is kept for a later press because the
    // commit was in doubt.
    store([&] { return vem::data::BookIssue(module(), slot, ws.currentWarehouseName(), entry); },
          [this, shown = documentData(slot, quantity)](const vem::data::BookingResult& booked) {
              afterBooking(booked.row, booked.documentNumber,
                           QStringLiteral("Az adatok tárolása megtörtént!     Kíván kivételezési bizonylatot nyomtatni ?"),
                           [&] { offerDocument(shown, booked); });
          });
}

// The texts are taken as typed, because the document's fill does the trimming. Of the product,
// only its name is set here; the rest comes from the booked product row in offerDocument.
IssueDocumentData TForm32::documentData(QChar slot, double quantity) const
{
    IssueDocumentData d;
    d.product.name = picker->Edit6->text();
    d.ownDocumentNumber = Edit11->text();
    d.freeTextA = Edit14->text();
    d.freeTextB = Edit15->text();
    d.jobNumber = Edit16->text();
    d.note = vem::forms::memoText(*Memo1);
    d.warehouseName = module().workstation().currentWarehouseName();
    d.warehouseSlot = QString(slot);
    d.quantity = quantity;
    return d;
}

void TForm32::offerDocument(IssueDocumentData d, const vem::data::BookingResult& booked)
{
    // When the report form is not available, no document is shown.
    auto* report = vem::ui::form<TQuickReport33>();
    if (!report)
        return;
    // The product part, numbers and stocks are taken from the booking result, so the document
    // prints what was stored rather than what was shown before the store.
    d.product = vem::data::readProductPart(booked.product, d.product.name);
    d.documentNumber = booked.documentNumber;
    d.itemNumber = booked.itemNumber;
    d.stockBefore = booked.stockBefore;
    d.stockAfter = booked.stockAfter;
    previewIssueDocument(*report, d, this);
}

} // namespace vem::movements
