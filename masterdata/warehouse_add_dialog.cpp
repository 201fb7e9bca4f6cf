// TForm19: adding a warehouse.
#include "masterdata/warehouse_add_dialog.h"

#include "platform/forms/widget_builders.h"

#include "masterdata/warehouse_slots.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vem::masterdata {

namespace {
// The settings the shared warehouse dialog is built from: the form's name, its caption, a client
// size of 560 by 430, a flag, and the text that goes with the stored-record count.
const WarehouseDialogParams addParams{QStringLiteral("Form19"), QStringLiteral("Vemsor adatok felvétele /vemsor létrehozása/:"),
                                      QSize(560, 430), true, QStringLiteral("Tárolt rekordok száma")};

// Shown in two cases: when the table already holds 10 rows, and when the slot lock finds no free
// slot letter.
const QString maximumReached = QStringLiteral("Maximum 10 vemsor hozható létre !!!");

// Builds a named edit that accepts at most maxLength characters and sits at a fixed place. The
// parent owns it, so it is deleted with the dialog.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}
} // namespace

// Lays out every control at fixed coordinates and wires the two buttons. The closing clearInputs
// starts the dialog with empty inputs and hidden creation labels.
TForm19::TForm19(QWidget* parent) : WarehouseDialog(addParams, parent)
{
    Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Vemsor név"), QRect(8, 44, 244, 17));
    Edit1 = lineEdit(this, "Edit1", 15, QRect(256, 42, 150, 21));
    // The name edit gets the tooltip background, the same colour the choice dialog gives its
    // warehouse-name column.
    QPalette tinted = Edit1->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    Edit1->setPalette(tinted);
    Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Vemsor típus"), QRect(8, 72, 244, 17));
    DBLookupComboBox1 = addTypeList(QRect(256, 70, 150, 21));
    SpeedButton1 = addTypesButton(QStringLiteral("SpeedButton1"), QRect(410, 70, 23, 22));
    Label6 = addLabel(QStringLiteral("Label6"), QStringLiteral("Bevételezésii bizonylat előtag"), QRect(8, 100, 244, 17));
    Edit2 = lineEdit(this, "Edit2", 4, QRect(256, 98, 50, 21));
    Label7 = addLabel(QStringLiteral("Label7"), QStringLiteral("Kiadási bizonylat előtag"), QRect(8, 128, 244, 17));
    Edit3 = lineEdit(this, "Edit3", 4, QRect(256, 126, 50, 21));
    Label8 = addLabel(QStringLiteral("Label8"), QStringLiteral("Vemsor közi átvezetési bizonylat előt."), QRect(8, 156, 244, 17));
    Edit4 = lineEdit(this, "Edit4", 4, QRect(256, 154, 50, 21));
    Label9 = addLabel(QStringLiteral("Label9"), QStringLiteral("Egyéb - A"), QRect(8, 184, 244, 17));
    Edit5 = lineEdit(this, "Edit5", 20, QRect(256, 182, 180, 21));
    Label10 = addLabel(QStringLiteral("Label10"), QStringLiteral("Egyéb - B"), QRect(8, 212, 244, 17));
    Edit6 = lineEdit(this, "Edit6", 20, QRect(256, 210, 180, 21));
    Label11 = addLabel(QStringLiteral("Label11"), QStringLiteral("Egyéb - C"), QRect(8, 240, 244, 17));
    Edit7 = lineEdit(this, "Edit7", 20, QRect(256, 238, 180, 21));
    Label18 = addLabel(QStringLiteral("Label18"), QStringLiteral("Vemsor leírás"), QRect(8, 268, 244, 17));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(256, 266, 296, 80);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    // Label12 to Label15 show the creation date, the name and the slot letter. They stay hidden
    // until Edit1Exit finds a free slot.
    Label12 = addLabel(QStringLiteral("Label12"), QStringLiteral("Létrehozás dátuma:"), QRect(440, 44, 118, 17));
    Label13 = addLabel(QStringLiteral("Label13"), QString(), QRect(440, 64, 118, 17));
    Label14 = addLabel(QStringLiteral("Label14"), QString(), QRect(440, 84, 118, 17));
    Label15 = addLabel(QStringLiteral("Label15"), QString(), QRect(440, 104, 118, 17));

    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, 394, 104, 28),
                                    QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(120, 394, 104, 28),
                                    QStringLiteral("Megadott adatok elvetése !"));

    // Tab runs down the inputs in screen order, then to the two buttons and on to the base
    // dialog's BitBtn1.
    setTabOrder(Edit1, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, Edit6);
    setTabOrder(Edit6, Edit7);
    setTabOrder(Edit7, Memo1);
    setTabOrder(Memo1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    // Memo1 is left out of this list.
    vem::forms::focusNextOnEnter({Edit1, DBLookupComboBox1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7});
    vem::forms::noAutoDefaultButtons(this);
    // Edit1's focus loss is caught in eventFilter, which is what runs Edit1Exit.
    Edit1->installEventFilter(this);

    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    clearInputs();
}

void TForm19::bindControls(vem::data::TDataModule2& module)
{
    bindTypeList(DBLookupComboBox1, module);
}

bool TForm19::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the name for another control of the dialog; a window or a popup taking the focus
    // for a while is no leaving.
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // A FocusOut event is always a QFocusEvent, so this cast holds.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            vem::ui::runGuarded(Edit1, [this] { Edit1Exit(); });
    }
    // The event is not consumed here. The base dialog's filter still sees it and decides the
    // result.
    return WarehouseDialog::eventFilter(watched, event);
}

void TForm19::clearInputs()
{
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        edit->clear();
    Memo1->clear();
    // An index of -1 leaves the type list with no type chosen.
    DBLookupComboBox1->setCurrentIndex(-1);
    for (QLabel* label : {Label12, Label13, Label14, Label15})
        label->hide();
}

// Each showing starts fresh: the count is written again and every input is cleared.
void TForm19::FormShow()
{
    writeCount();
    clearInputs();
}

void TForm19::Edit1Exit()
{
    // The wait cursor stays for the rest of this method.
    vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // The table is reread so that letters taken by other workstations count as used. This letter
    // is only a preview; BitBtn2Click picks the letter again under the lock.
    table()->refresh();
    const std::optional<QChar> slot = firstFreeSlot(slotCodes(*table()));
    // With no free letter nothing is shown, and the labels keep whatever state they had.
    if (!slot)
        return;
    Label12->show();
    Label13->setText(vem::text::todayText());
    Label13->show();
    Label14->setText(Edit1->text().trimmed());
    Label14->show();
    Label15->setText(QString(*slot));
    Label15->show();
}

// Stores a new warehouse. Checks run in this order: the name, then the row count, then the free
// letter under the lock.
void TForm19::BitBtn2Click()
{
    // An empty name, or one of blanks only, stops storing before the table is touched.
    if (Edit1->text().trimmed().isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Vemsor név megadása kötelező !!!"), Edit1);
        return;
    }
    vem::db::Table& t = *table();
    t.refresh();
    // The limit is 10 rows. For example, with 10 rows present the warning is shown and nothing is
    // inserted.
    if (t.recordCount() >= 10) {
        vem::ui::ShowWarningBox(maximumReached);
        return;
    }
    {
        // The letter shown when the name was left may have been taken by another workstation
        // since: the stored one is chosen again while no other workstation can choose.
        SlotLock lock(t.connection());
        const std::optional<QChar> slot = lock.freeSlot();
        if (!slot) {
            vem::ui::ShowWarningBox(maximumReached);
            return;
        }
        // The label is updated to the letter actually stored, which may differ from the one shown
        // when the name was left.
        Label15->setText(QString(*slot));
        // The date shown when the name was left; today when no slot was shown.
        const QString created = Label13->isHidden() ? vem::text::todayText() : Label13->text();
        t.insert();
        try {
            t.setValue(u"RNEV", Edit1->text().trimmed());
            t.setValue(u"RTIP", DBLookupComboBox1->currentText().trimmed());
            t.setValue(u"LRDAT", created);
            t.setValue(u"RLEIR", vem::forms::memoFieldText(*Memo1));
            t.setValue(u"BBIZETAG", Edit2->text().trimmed());
            t.setValue(u"KBIZETAG", Edit3->text().trimmed());
            t.setValue(u"RKBIZETAG", Edit4->text().trimmed());
            // A new warehouse starts with KERT at 0 and an empty KERTDAT.
            t.setValue(u"KERT", 0);
            t.setValue(u"KERTDAT", QStringLiteral(""));
            t.setValue(u"VEMZKOD", QString(*slot));
            t.setValue(u"EA", Edit5->text().trimmed());
            t.setValue(u"EB", Edit6->text().trimmed());
            t.setValue(u"EC", Edit7->text().trimmed());
            t.post();
        } catch (...) {
            if (t.state() == vem::db::TableState::Insert)
                t.cancel();
            throw;
        }
    }
    // Runs after the lock's block has ended. The count and inputs are refreshed, ready for the
    // next warehouse.
    t.refresh();
    writeCount();
    clearInputs();
}

// Discards the typed values: nothing is stored, the table is reread, the count is rewritten and
// the inputs are cleared.
void TForm19::BitBtn3Click()
{
    table()->refresh();
    writeCount();
    clearInputs();
}

} // namespace vem::masterdata
