// The receipt and issue reversal dialogs' shared body.
#include "reversal/reversal_dialog.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "reversal/reversal_document.h"
#include "reversal/reversal_fields.h"
#include "reversal/reversal_selector.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vem::reversal {

using vem::data::BookingError;
using vem::forms::place;

namespace {

// FormShow copies each of these from the selector's edit with the same object name, so the
// selector must carry edits under all five names.
const char* const productFields[] = {"Edit6", "Edit9", "Edit7", "Edit8", "Edit12"};

} // namespace

// The kind is kept by reference, so it must outlive the dialog.
ReversalDialog::ReversalDialog(const ReversalDialogKind& kind, QWidget* parent) : FormDialog(parent), m_kind(kind)
{
    using vem::forms::addButton;
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 544);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    blue.setColor(QPalette::Text, Qt::blue);
    setPalette(blue);

    auto* panel = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    panel->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = addButton(panel, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, 6, 96, 28),
                        QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = addButton(panel, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(110, 6, 96, 28),
                        QStringLiteral("Megadott adatok elvetése !"));
    Label1 = vem::forms::addLabel(panel, QStringLiteral("Label1"),
                                  QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"), QRect(250, 3, 420, 17));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = vem::forms::addLabel(panel, QStringLiteral("Label2"), QStringLiteral("0"), QRect(250, 21, 420, 17));
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    const char* productCaptions[] = {"Termék név", "Cikkszám", "Gyártó", "Menny. e.", "Akt. készlet a vemsorban"};
    QLineEdit** product[] = {&Edit6, &Edit9, &Edit7, &Edit8, &Edit12};
    const int widths[] = {250, 120, 150, 70, 156};
    // The edits run left to right, 6 px apart: x is 8, 264, 390, 546 and 622, so the last one ends
    // at 778, inside the 785 px window.
    int x = 8;
    for (int i = 0; i < 5; ++i) {
        *product[i] = addCaptionedEdit(this, QString::fromLatin1(productFields[i]), QString::fromUtf8(productCaptions[i]),
                                       QRect(x, 64, widths[i], 21));
        tint(*product[i], vem::forms::skyBlue());
        x += widths[i] + 6;
    }

    GroupBox1 = place<QGroupBox>(this, QStringLiteral("GroupBox1"), QRect(8, 92, 769, 200));
    GroupBox1->setTitle(QStringLiteral(" Eredti tétel "));
    buildGroup(GroupBox1, kind.original, QStringLiteral("Memo2"), QStringLiteral("Megjegyzés a mozgáshoz"), 127, 64);
    GroupBox2 = place<QGroupBox>(this, QStringLiteral("GroupBox2"), QRect(8, 298, 769, 240));
    GroupBox2->setTitle(QStringLiteral(" Sztornózás adatai "));
    buildGroup(GroupBox2, kind.reversal, QStringLiteral("Memo1"), QStringLiteral("Megjegyzések a sztornózáshoz"), 127, 104);
    // buildGroup creates the memos inside the group boxes, and they are found here by name because
    // findChild also searches below the group boxes. Memo2 shows the reversed row's note, so it is
    // read-only.
    Memo2 = findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo1 = findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // The four computed reversal edits are looked up by name, so every kind's reversal list must
    // contain Edit11, Edit19, Edit13 and Edit16.
    Edit11 = field("Edit11");
    Edit19 = field("Edit19");
    Edit13 = field("Edit13");
    Edit16 = field("Edit16");

    // Tab order: the buttons, the product, the reversed row, the reversal.
    QList<QWidget*> order{BitBtn1, BitBtn2, BitBtn3, Edit6, Edit9, Edit7, Edit8, Edit12};
    for (const ReversalField& f : kind.original)
        order << field(f.name);
    order << Memo2;
    for (const ReversalField& f : kind.reversal)
        order << field(f.name);
    order << Memo1;
    // Each widget is chained to the next one, so Tab follows the list from Befejezés to Memo1.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Only line edits move focus on Enter, while the memos keep Enter for new lines.
    for (QWidget* w : order)
        if (qobject_cast<QLineEdit*>(w))
            vem::forms::focusNextOnEnter(w);
    vem::forms::noAutoDefaultButtons(this);

    // Tárol and Elvet run under vem::ui::guard. Befejezés only rejects, and that still passes
    // through done and its settling of a booking in doubt.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
}

void ReversalDialog::buildGroup(QGroupBox* group, const QList<ReversalField>& fields, const QString& memoName,
                                const QString& memoCaption, int memoTop, int memoHeight)
{
    for (const ReversalField& f : fields) {
        QLineEdit* e = addCaptionedEdit(group, QString::fromLatin1(f.name), QString::fromUtf8(f.caption), f.geometry, f.maxLength);
        if (f.tint.isValid())
            tint(e, f.tint);
        if (f.bold)
            embolden(e);
    }
    // The memo's caption sits 17 px above it, so a memo at 127 gets its label at 110.
    vem::forms::addLabel(group, memoName + QStringLiteral("Label"), memoCaption, QRect(8, memoTop - 17, 300, 15));
    auto* memo = place<QPlainTextEdit>(group, memoName, QRect(8, memoTop, 753, memoHeight));
    memo->setTabChangesFocus(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QLineEdit* ReversalDialog::field(const char* name) const
{
    // Kinds use null for an edit they lack (otherC, supplierEcho), and a null name returns null
    // without a search.
    return name ? findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

void ReversalDialog::bind()
{
    // Until bind has run, module() throws UsageError, and so does every step that reaches the
    // data.
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& ReversalDialog::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

vem::db::Table& ReversalDialog::movements() const
{
    // This is the movement table of the workstation's current slot. A null table means no
    // warehouse is current and gives UsageError.
    vem::db::Table* table = module().movementTable(module().workstation().currentSlot());
    if (!table)
        throw vem::db::UsageError(objectName() + QStringLiteral(": no current warehouse"));
    return *table;
}

TForm36* ReversalDialog::selector() const
{
    return vem::ui::form<TForm36>();
}

void ReversalDialog::FormShow()
{
    vem::db::Table& rows = movements();
    Label2->setText(QString::number(rows.recordCount()));
    // Cleared so that nothing typed or worked out in an earlier showing remains, and so that a
    // Tárol disabled by an earlier refusal is enabled again.
    for (const ReversalField& f : m_kind.reversal)
        field(f.name)->clear();
    Memo1->clear();
    BitBtn2->setEnabled(true);
    if (TForm36* s = selector())
        for (const char* name : productFields)
            field(name)->setText(s->findChild<QLineEdit*>(QString::fromLatin1(name))->text());

    // The reversed row is the movement table's current row, as the selector left it.
    for (const ReversalField& f : m_kind.original)
        field(f.name)->setText(rows.asString(QString::fromLatin1(f.column)));
    Memo2->setPlainText(rows.asString(u"MEGJ"));
    const vem::data::MovementRow row = vem::data::movementRowOf(rows);
    m_productName = Edit6->text();
    m_itemNumber = row.TTSZ;
    m_quantity = m_kind.kind == vem::data::MovementKind::Receipt ? row.BEVET : row.KIVET;

    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // With copiesBeforeLookup, the copies appear even when the product is then not found.
    // Otherwise they stay cleared, and only a found product brings them along with the computed
    // numbers.
    if (m_kind.copiesBeforeLookup)
        showCopies();
    if (!holdProduct()) {
        // Without a held product nothing is worked out, and Tárol stays disabled until the next
        // showing.
        BitBtn2->setEnabled(false);
        return;
    }
    if (!m_kind.copiesBeforeLookup)
        showCopies();
    showReversal();
}

bool ReversalDialog::holdProduct()
{
    vem::db::Table& products = *module().tbl_T_Termek;
    // The selector holds the row: its lock passes on to the reversal with no gap.
    if (products.state() == vem::db::TableState::Edit && products.asString(u"MEGN") == m_productName)
        return true;
    // A different row being edited or inserted is cancelled first, because locate moves the cursor
    // off it.
    if (products.state() != vem::db::TableState::Browse)
        products.cancel();
    bool found = false;
    // An empty name is never searched and counts as not found.
    if (!m_productName.isEmpty()) {
        try {
            found = products.locate(u"MEGN", m_productName);
        } catch (const vem::db::DbError&) {
            // A database error is shown in its own box and then also ends in the not-found
            // refusal, because found stays false.
            vem::ui::ShowDatabaseErrorBox(QStringLiteral("Termék adat keresés:"));
        }
    }
    if (!found) {
        vem::ui::ShowErrorBox(QString::fromUtf8(m_kind.notFound));
        return false;
    }
    // The result is true only when the table is in Edit after edit(); a false result here shows no
    // refusal.
    products.edit();
    return products.state() == vem::db::TableState::Edit;
}

void ReversalDialog::showCopies()
{
    // Edit18 holds the original quantity in both kinds, and Edit4 is read only when the kind names
    // a supplier echo.
    Edit19->setText(field("Edit18")->text());
    if (QLineEdit* echo = field(m_kind.supplierEcho))
        echo->setText(field("Edit4")->text());
    field(m_kind.otherA)->setText(defaultReversalNote(m_itemNumber)); // cut by the edit's length
}

void ReversalDialog::showReversal()
{
    // The stock column is KESZL plus the slot letter, such as KESZLA for slot A. The change is the
    // sign times the reversed quantity, so reversing an issue of 5 passes +5 and reversing a
    // receipt of 5 passes -5.
    const QChar slot = module().workstation().currentSlot();
    const vem::db::Table& products = *module().tbl_T_Termek;
    const qint64 newItem = vem::data::NextItemNumber(module(), slot);
    const double stockAfter =
        vem::data::stockAfterMovement(products.asFloat(QStringLiteral("KESZL") + slot), m_kind.sign * m_quantity);
    Edit11->setText(QString::number(newItem));
    Edit16->setText(vem::text::formatNumber(stockAfter));
    Edit13->setText(ReversalDocumentNumber(m_itemNumber, newItem));
}

void ReversalDialog::BitBtn3Click()
{
    // Only the typed texts are reset; the copies and the computed numbers stay.
    field(m_kind.otherA)->setText(defaultReversalNote(m_itemNumber));
    for (const char* name : {m_kind.otherB, m_kind.otherC})
        if (QLineEdit* e = field(name))
            e->clear();
    Memo1->clear();
}

void ReversalDialog::BitBtn2Click()
{
    std::function<void()> stored;
    try {
        // An earlier press whose commit is in doubt is settled before anything new is booked. A
        // callback coming back means that reversal was stored, and the dialog goes on as after a
        // stored press instead of booking again.
        stored = m_pending.settle(module());
    } catch (const BookingError& e) {
        vem::ui::ShowMessageBox(e.caption(), e.message()); // "Tárol" stays: the server may come back
        return;
    }
    if (stored) {
        acceptAfter(this, stored);
        return;
    }
    // An empty callback means nothing was pending, so a new reversal is booked.
    const QChar slot = module().workstation().currentSlot();
    ReversalTexts texts;
    texts.date = vem::text::todayText();
    // The typed texts are trimmed, and otherC is left empty when the kind has no job edit.
    texts.otherA = field(m_kind.otherA)->text().trimmed();
    texts.otherB = field(m_kind.otherB)->text().trimmed();
    if (QLineEdit* job = field(m_kind.otherC))
        texts.otherC = job->text().trimmed();
    texts.note = vem::forms::memoLinesText(*Memo1);

    // goOn holds its own copies of the slot and the typed edits, so it does not depend on this
    // call's locals.
    const auto goOn = [this, slot, typed = TypedTexts({field(m_kind.otherA), field(m_kind.otherB), field(m_kind.otherC)}, Memo1)](
                          const ReversalResult& r) { showStored(slot, typed, r); };
    ReversalResult reversed;
    try {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // run does the booking through the kind's reverse function and is given goOn as well. Any
        // BookingError goes to refused, and the dialog stays open.
        reversed = m_pending.run(
            [&] {
                return m_kind.reverse(module(), slot, module().workstation().currentWarehouseName(), m_productName,
                                      m_itemNumber, texts);
            },
            goOn);
    } catch (const BookingError& e) {
        refused(e);
        return;
    }
    acceptAfter(this, [&] { goOn(reversed); });
}

void ReversalDialog::done(int result)
{
    // A booking still in doubt is settled under runGuarded before the dialog closes, and the base
    // done runs either way.
    if (m_pending.isPending())
        vem::ui::runGuarded(this, [this] { m_pending.settleOnClose(module()); });
    FormDialog::done(result);
}

void ReversalDialog::showStored(QChar slot, const TypedTexts& typed, const ReversalResult& stored)
{
    typed.showAgain(); // changed, perhaps, while the reversal was in doubt
    Edit11->setText(QString::number(stored.itemNumber));
    Edit19->setText(vem::text::formatNumber(stored.quantity));
    Edit16->setText(vem::text::formatNumber(stored.stockAfter));
    Edit13->setText(stored.documentNumber);
    Label2->setText(QString::number(movements().recordCount()));
    if (TForm36* s = selector()) {
        s->Edit12->setText(Edit16->text());
        s->DBGrid2->viewport()->update();
    }
    // Only a Yes leads to the document and the printed flag, and the flag is set after
    // offerDocument returns.
    if (vem::ui::AskYesNoBox(
            QStringLiteral("Az adatok tárolása megtörtént!     Kíván sztornózási bizonylatot nyomtatni ?"))) {
        offerDocument(slot, stored);
        vem::data::SetDocumentPrinted(module(), stored.row);
    }
}

void ReversalDialog::refused(const BookingError& e)
{
    // A lookup caption, when present, brings a database error box before the refusal's own
    // message.
    if (!e.lookupCaption().isEmpty())
        vem::ui::ShowDatabaseErrorBox(e.lookupCaption());
    vem::ui::ShowMessageBox(e.caption(), e.message());
    using Kind = BookingError::Kind;
    switch (e.kind()) {
    case Kind::ProductNotFound:
        // The receipt kind keeps Tárol enabled after a product not found, while the issue kind
        // disables it.
        BitBtn2->setEnabled(m_kind.storeAfterNotFound);
        break;
    case Kind::NegativeStock:
        // For a kind that refuses to store again, the computed numbers are cleared and Tárol is
        // disabled; the issue kind keeps both.
        if (!m_kind.storeAfterNegativeStock) {
            for (QLineEdit* computed : {Edit11, Edit16, Edit13})
                computed->clear();
            BitBtn2->setEnabled(false);
        }
        break;
    case Kind::WarehouseNotFound:
        break; // the warehouse may be named back
    default:
        BitBtn2->setEnabled(false); // reversed meanwhile, gone or changed: storing again cannot help
        break;
    }
}

void ReversalDialog::offerDocument(QChar slot, const ReversalResult& stored)
{
    // The document form is found by the kind's report name. If there is none, or it is of another
    // type, no document is offered.
    auto* report = qobject_cast<ReversalDocument*>(vem::ui::formByName(QString::fromLatin1(m_kind.reportName)));
    if (!report)
        return;
    ReversalDocumentData d;
    d.product = vem::data::readProductPart(stored.product, Edit6->text());
    d.warehouseName = module().workstation().currentWarehouseName();
    d.warehouseSlot = QString(slot);
    // Every line edit's text is stored under its object name, from both groups and the product row
    // alike.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        d.controls.insert(e->objectName(), e->text());
    d.note = vem::forms::memoText(*Memo1);
    previewReversalDocument(*report, d, this);
}

} // namespace vem::reversal
