// TForm34: transfer entry.
#include "movements/transfer_entry.h"

#include "data/booking/booking.h"
#include "data/documents/movement_document.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "movements/transfer_document.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vem::movements {

namespace {

// A lookup for the target stock under the hourglass; a database error is shown and finds nothing.
template <typename T, typename F>
T lookUp(F find)
{
    // The error is only recorded inside the block, so the box below opens after the hourglass has
    // been restored.
    bool failed = false;
    // Value-initialised: on a database error the caller gets a null QChar or false, the same as
    // "not found".
    T found{};
    {
        // Restores the cursor when the inner block ends, on success and on a caught error alike.
        vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        try {
            found = find();
        } catch (const vem::db::DbError&) {
            failed = true;
        }
    }
    // After a database error the caller still sees "not found" and may show its own box after this
    // one.
    if (failed)
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Termék adat keresés:"));
    return found;
}

} // namespace

TForm34::TForm34(QWidget* parent)
    : MovementEntryDialog(QStringLiteral("Form34"), QStringLiteral("Vemsori termékek vemsorak közötti átvezetése:"),
                          parent)
{
    // The picker's own stock field shows the source stock; Edit16 is added beside it for the
    // target and tinted like the product fields.
    picker->setStockCaption(QStringLiteral("Akt. k. a forr.  vemz.-ban"));
    Edit16 = picker->addStockField(QStringLiteral("Edit16"), QStringLiteral("Akt. k. a cél  vemz.-ban"));
    tintProductFields({Edit16});

    // Pixel geometry: first row at y 318, second at y 372, each field 21 high.
    constexpr int top = 318, second = 372, h = 21;
    addCommonFields(QStringLiteral("Átvezetendő menny."), QRect(234, top, 130, h),
                    QStringLiteral("Átvezetési bizonylat szám"), QRect(550, top, 170, h));
    // One rectangle places both the caption and the combo box, so the two stay aligned.
    const QRect target(372, top, 170, h);
    addCaption(QStringLiteral("DBLookupComboBox1"), QStringLiteral("Cél vemsor"), target);
    DBLookupComboBox1 = new vem::forms::DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(target);
    // Base and Button both get the tooltip colour, so the closed combo box and its button are
    // tinted alike.
    QPalette p = DBLookupComboBox1->palette();
    p.setColor(QPalette::Base, vem::forms::tooltipBackground());
    p.setColor(QPalette::Button, vem::forms::tooltipBackground());
    DBLookupComboBox1->setPalette(p);
    Edit14 = addTextField(QStringLiteral("Edit14"), QStringLiteral("Egyéb - A"), QRect(8, second, 190, h), 20);
    Edit15 = addTextField(QStringLiteral("Edit15"), QStringLiteral("Egyéb - B"), QRect(206, second, 190, h), 20);

    // Edit16 leads the list, ahead of the entry fields and ending with the memo.
    setEntryOrder({Edit16, Edit10, Edit11, MaskEdit1, DBLookupComboBox1, Edit13, Edit14, Edit15, Memo1});
    onExit(MaskEdit1, [this] { MaskEdit1Exit(); });
    onExit(DBLookupComboBox1, [this] { DBLookupComboBox1Exit(); });
    // A new product choice refreshes the target stock at once, with no error boxes, unlike leaving
    // the combo box.
    picker->setAfterChoice([this] { refillTargetStock(); });
    // Starts empty: no target chosen (index -1) and no quantity.
    clearEntry();
}

void TForm34::bind()
{
    // The base binding runs first; the combo box gets its list only when the picker has a data
    // module.
    MovementEntryDialog::bind();
    if (vem::data::TDataModule2* bound = picker->data()) {
        // Every warehouse by name, the current one too; the choice is the dialog's own.
        DBLookupComboBox1->setKeyField(QStringLiteral("RNEV"));
        DBLookupComboBox1->setListField(QStringLiteral("RNEV"));
        DBLookupComboBox1->setListSource(bound->dataSource(QStringLiteral("dsr_Vemsor")));
    }
}

void TForm34::clearEntry()
{
    // Edit16 is cleared together with the texts, so no target stock is shown without a chosen
    // target.
    for (QLineEdit* e : {Edit16, Edit10, Edit11, Edit13, Edit14, Edit15})
        e->clear();
    MaskEdit1->clear();
    DBLookupComboBox1->setCurrentIndex(-1);
    Memo1->clear();
}

QChar TForm34::targetSlot() const
{
    const QString name = DBLookupComboBox1->currentText().trimmed();
    const vem::db::Table& warehouses = *module().tbl_Vemsor;
    const auto rnev = warehouses.columnIndex(u"RNEV");
    const auto code = warehouses.columnIndex(u"VEMZKOD");
    // A table without either column yields a null slot, which callers treat as "no warehouse
    // data".
    if (!rnev || !code)
        return {};
    // Read by position: the warehouse table's cursor stays where other dialogs left it. Of
    // several warehouses of the name, the one the booking takes, whatever the table's order.
    QStringList codes;
    // Record numbers run from 1 to recordCount. Every row whose RNEV equals the name contributes
    // its code; for example, two rows named alike with codes "C" and "A" give "A", the lowest.
    const int rows = warehouses.recordCount();
    for (int recNo = 1; recNo <= rows; ++recNo)
        if (warehouses.stringAt(recNo, *rnev) == name)
            codes << warehouses.stringAt(recNo, *code);
    return vem::data::lowestSlotOf(codes);
}

bool TForm34::onShownProduct()
{
    // A held row is the product shown; moving off it would give it up.
    if (picker->holdsRow())
        return true;
    // An empty name never matches; otherwise locate moves the product table to the row whose MEGN
    // equals Edit6.
    const QString name = picker->Edit6->text();
    return !name.isEmpty() && picker->products().locate(u"MEGN", name);
}

void TForm34::DBLookupComboBox1Exit()
{
    // Left without a choice: nothing to look up, and a box here would swallow the click that
    // left it ("Befejezés", "Elvet"). The store refuses a missing target.
    if (DBLookupComboBox1->currentText().trimmed().isEmpty()) {
        Edit16->clear();
        return;
    }
    // The slot is checked before the product, so a missing warehouse is reported first.
    const QChar slot = lookUp<QChar>([this] { return targetSlot(); });
    if (slot.isNull()) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        return;
    }
    if (!lookUp<bool>([this] { return onShownProduct(); })) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"));
        return;
    }
    // The field is written only when both lookups succeed; on either error box it keeps its
    // previous text.
    Edit16->setText(heldStockText(slot));
}

void TForm34::refillTargetStock()
{
    // Errors are not shown here; a null slot just empties the target stock field.
    const QChar slot = targetSlot();
    Edit16->setText(slot.isNull() ? QString() : heldStockText(slot));
}

void TForm34::productHeldAgain()
{
    // The base class restores the held product first, so the target stock is read for that
    // product.
    MovementEntryDialog::productHeldAgain();
    refillTargetStock();
}

void TForm34::MaskEdit1Exit()
{
    shownNumber(MaskEdit1->text());
}

void TForm34::BitBtn2Click()
{
    double quantity = 0;
    // Nothing else runs when earlierStoreSettled returns true.
    if (earlierStoreSettled())
        return;
    const vem::data::Workstation& ws = module().workstation();
    const QString target = DBLookupComboBox1->currentText().trimmed();
    // The four messages cover, in this order, a missing quantity, a malformed one, zero, and more
    // than the current stock. On success quantity holds the accepted value. The target check runs
    // only after that, and its error points at DBLookupComboBox1.
    if (!takenQuantityAccepted({"Az átvezetendő mennyiség megadása kötelező !!!",
                                "Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!",
                                "Az átvezetendő mennyiség nem lehet nulla !!!",
                                "Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!"},
                               quantity)
        || !passes({{[&] { return ws.currentWarehouseName().trimmed() == target; },
                     "A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!", DBLookupComboBox1}}))
        return;

    // The source slot is the workstation's current slot, not one looked up by name as for the
    // target.
    const QChar slot = ws.currentSlot();
    vem::data::MovementEntry entry;
    entry.productName = picker->Edit6->text();
    entry.quantity = quantity;
    entry.date = vem::text::todayText();
    // The supplier column of the booking receives the maker shown in the picker.
    entry.supplier = picker->Edit7->text().trimmed(); // the maker, as shown at the choice
    entry.document = Edit11->text().trimmed();
    entry.note = vem::forms::memoFieldText(*Memo1);
    entry.otherA = Edit14->text().trimmed();
    entry.otherB = Edit15->text().trimmed();

    // The document and its printed flag belong to the issuing row.
    store([&] { return vem::data::BookTransfer(module(), slot, ws.currentWarehouseName(), target, entry); },
          [this, shown = documentData(quantity)](const vem::data::TransferResult& booked) {
              // The source (issuing) row and the transfer's number go to afterBooking with the
              // print question; offerDocument runs only as its callback.
              afterBooking(booked.source.row, booked.documentNumber,
                           QStringLiteral("Az adatok tárolása megtörtént!     Kíván átvezetési bizonylatot nyomtatni ?"),
                           [&] { offerDocument(shown, booked); });
          });
}

// Only what the dialog holds is gathered, untrimmed, since the fill trims; everything the booking
// decides is added in offerDocument.
TransferDocumentData TForm34::documentData(double quantity) const
{
    const vem::data::Workstation& ws = module().workstation();
    TransferDocumentData d;
    d.product.name = picker->Edit6->text();
    d.ownDocumentNumber = Edit11->text();
    d.freeTextA = Edit14->text();
    d.freeTextB = Edit15->text();
    d.note = vem::forms::memoText(*Memo1);
    d.sourceWarehouseName = ws.currentWarehouseName();
    d.sourceSlot = QString(ws.currentSlot());
    d.targetWarehouseName = DBLookupComboBox1->currentText();
    d.quantity = quantity;
    return d;
}

void TForm34::offerDocument(TransferDocumentData d, const vem::data::TransferResult& booked)
{
    // Without a registered report form, no document is shown.
    auto* report = vem::ui::form<TQuickReport35>();
    if (!report)
        return;
    // The product part is read again from the booked source row, with the dialog's name as the
    // fallback argument.
    d.product = vem::data::readProductPart(booked.source.product, d.product.name);
    d.documentNumber = booked.documentNumber;
    d.targetSlot = QString(booked.targetSlot);
    d.sourceItemNumber = booked.source.itemNumber;
    d.targetItemNumber = booked.target.itemNumber;
    d.sourceStockBefore = booked.source.stockBefore;
    d.sourceStockAfter = booked.source.stockAfter;
    d.targetStockBefore = booked.target.stockBefore;
    d.targetStockAfter = booked.target.stockAfter;
    // The preview's result is not used.
    previewTransferDocument(*report, d, this);
}

} // namespace vem::movements
