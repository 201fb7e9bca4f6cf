// TForm41: transfer reversal.
#include "reversal/transfer_reversal.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "reversal/transfer_reversal_document.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <optional>

namespace vem::reversal {

using vem::data::BookingError;
using vem::data::MovementRow;
using vem::forms::place;
using vem::text::formatNumber;
using Kind = BookingError::Kind;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString notShown = QStringLiteral("N.A");

// The base colour setColors gives a field; None keeps the palette's own base, yet the text still
// turns blue.
enum class Tint { None, Tooltip, Green, Sky };

// A non-empty lookupCaption makes showRefusal first show the database error box under it, then the
// message.
BookingError refusal(Kind kind, const QString& message, const QString& lookupCaption = {})
{
    return BookingError(kind, errorCaption, message, lookupCaption);
}

// Only Base depends on the tint; Text is set blue for every tint, None included.
void setColors(QWidget* w, Tint tint)
{
    QPalette p = w->palette();
    switch (tint) {
    case Tint::Tooltip: p.setColor(QPalette::Base, vem::forms::tooltipBackground()); break;
    case Tint::Green: p.setColor(QPalette::Base, vem::forms::moneyGreen()); break;
    case Tint::Sky: p.setColor(QPalette::Base, vem::forms::skyBlue()); break;
    case Tint::None: break;
    }
    p.setColor(QPalette::Text, Qt::blue);
    w->setPalette(p);
}

// An edit with its caption above it; read-only unless the user types into it.
QLineEdit* addField(QWidget* parent, const QString& name, const QString& caption, const QRect& r, Tint tint,
                    bool editable = false, bool bold = false)
{
    // The caption is placed 17 px above the field, 15 px high and 6 px wider than it, so it sits
    // just over its edit.
    vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption, QRect(r.x(), r.y() - 17, r.width() + 6, 15));
    auto* e = place<QLineEdit>(parent, name, r);
    // The field starts with its own object name; FormShow replaces it, either through put or with
    // notShown in its finish step, and clears the typed fields.
    e->setText(name);
    e->setReadOnly(!editable);
    // Only the fields the user types into get a length cap, 20 characters.
    if (editable)
        e->setMaxLength(20);
    if (bold) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    setColors(e, tint);
    return e;
}

QPlainTextEdit* addMemo(QWidget* parent, const QString& name, const QString& caption, const QRect& r, bool editable)
{
    // The memo's caption is a fixed 300 px wide, whatever the memo's width.
    vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption, QRect(r.x(), r.y() - 17, 300, 15));
    auto* m = place<QPlainTextEdit>(parent, name, r);
    m->setPlainText(name);
    m->setReadOnly(!editable);
    // Tab leaves the memo instead of inserting a tab character, so the memos take part in the tab
    // order set in buildUi.
    m->setTabChangesFocus(true);
    if (editable)
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColors(m, Tint::None);
    return m;
}

// The partner of the chosen transfer row and its slot, read by key in a unit that writes
// nothing (the warehouse lookups run only inside one).
struct Partner {
    QChar slot;
    MovementRow row;
};

// Resolves the warehouse named in the chosen row's CRNEV to a slot, then finds the partner row in
// that slot, refusing with the same words and kinds as the store so the dialog reads alike before
// and after Tárol.
Partner findPartner(vem::data::TDataModule2& data, QChar slot, const QString& warehouse, const MovementRow& chosen)
{
    const BookingError noWarehouse = refusal(Kind::PartnerWarehouseNotFound, QStringLiteral("Nem találhatók a célvemsor adatai !!!"));
    Partner p;
    try {
        // A missing warehouse and an unknown slot are both reported as the partner warehouse
        // missing; any other refusal passes through unchanged.
        p.slot = vem::data::FindTargetWarehouseRow(data, chosen.CRNEV.trimmed()).slot;
    } catch (const BookingError& e) {
        if (e.kind() != Kind::TargetWarehouseNotFound && e.kind() != Kind::UnknownTargetSlot)
            throw;
        // The lookup caption is replaced by this dialog's own only when the lookup carried one, so
        // a plain miss shows just the message box.
        throw refusal(noWarehouse.kind(), noWarehouse.message(),
                      e.lookupCaption().isEmpty() ? QString() : QStringLiteral("Vemsor adat keresés:"));
    }
    // A CRNEV naming a warehouse in the dialog's own slot cannot be the transfer's other side.
    if (p.slot == slot)
        throw noWarehouse;
    try {
        p.row = vem::data::FindTransferPartner(data, slot, chosen, p.slot, warehouse);
    } catch (const vem::db::DbError& e) {
        // A lost connection passes on as it is; any other database error becomes PartnerNotFound
        // with a lookup caption, so the error box shows first.
        if (e.isConnectionLost())
            throw;
        throw refusal(Kind::PartnerNotFound, QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!"),
                      QStringLiteral("Vemsori tétel keresés:"));
    }
    // A partner already reversed, or itself a reversal, refuses the show just as the chosen row
    // would.
    if (p.row.STORNO || p.row.STORNOT)
        throw refusal(Kind::AlreadyReversed, QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
    return p;
}

void showRefusal(const BookingError& e)
{
    // The database error box comes first and only for refusals that came from a failed lookup; the
    // message box always follows.
    if (!e.lookupCaption().isEmpty())
        vem::ui::ShowDatabaseErrorBox(e.lookupCaption());
    vem::ui::ShowMessageBox(e.caption(), e.message());
}

} // namespace

TForm41::TForm41(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("Vemsorközi átvezetés sztornózása:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The window is fixed at the size the bar, the strip and the scroll area fill exactly: 41, 53
    // and 453 px high.
    setFixedSize(803, 547);
    buildUi();
    // buildUi must run first, since these connections read the button pointers it sets.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
}

void TForm41::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    auto* bar = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 803, 41));
    bar->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = addButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, 6, 96, 28),
                        QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = addButton(bar, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(110, 6, 96, 28),
                        QStringLiteral("Megadott adatok elvetése !"));
    // Label1 captions Label2, which holds the movement table's row count, set by showTransfer and
    // again by showStored.
    Label1 = addLabel(bar, QStringLiteral("Label1"), QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"),
                      QRect(220, 3, 360, 17));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, vem::forms::navy());
    Label1->setPalette(navy);
    Label2 = addLabel(bar, QStringLiteral("Label2"), QStringLiteral("0"), QRect(220, 21, 360, 17));
    Label2->setAlignment(Qt::AlignCenter);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);
    BitBtn1 = addButton(bar, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(699, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    // With the fields at y 66, their captions sit at 49, just under the 41 px button bar.
    constexpr int strip = 66, h = 21;
    Edit6 = addField(this, QStringLiteral("Edit6"), QStringLiteral("Termék név"), QRect(8, strip, 252, h), Tint::Sky);
    Edit9 = addField(this, QStringLiteral("Edit9"), QStringLiteral("Cikkszám"), QRect(268, strip, 140, h), Tint::Sky);
    Edit7 = addField(this, QStringLiteral("Edit7"), QStringLiteral("Gyártó"), QRect(416, strip, 170, h), Tint::Sky);
    Edit8 = addField(this, QStringLiteral("Edit8"), QStringLiteral("Menny. e."), QRect(594, strip, 60, h), Tint::Sky);
    Edit12 = addField(this, QStringLiteral("Edit12"), QStringLiteral("Akt. készlet a vemsorban"), QRect(662, strip, 133, h),
                      Tint::Sky);

    // The two groups stand on a panel taller than the window; the user scrolls to the lower one.
    ScrollBox1 = place<QScrollArea>(this, QStringLiteral("ScrollBox1"), QRect(0, 94, 803, 453));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel2"));
    // The panel is 700 px high, taller than the 453 px scroll area, so the vertical bar appears;
    // the horizontal bar is off, so the panel must fit the width.
    panel->setFixedSize(770, 700);
    ScrollBox1->setWidget(panel);

    // Three columns in each group: the source side, the target side, the quantity and texts.
    constexpr int left = 12, middle = 262, right = 512, wide = 236, narrow = 120;
    // row(n) gives each field line's top: row(0) is 40 (caption at 23), row(4) is 208, row(5) is
    // 250.
    auto row = [](int n) { return 40 + 42 * n; };
    // The first group shows the original transfer; every field in it is read-only.
    GroupBox1 = place<QGroupBox>(panel, QStringLiteral("GroupBox1"), QRect(8, 4, 754, 300));
    GroupBox1->setTitle(QStringLiteral(" Eredti tétel "));
    QWidget* g = GroupBox1;
    Edit1 = addField(g, QStringLiteral("Edit1"), QStringLiteral("Forrás vemsor"), QRect(left, row(0), wide, h), Tint::Tooltip);
    Edit2 = addField(g, QStringLiteral("Edit2"), QStringLiteral("Tétel sz."), QRect(left, row(1), narrow, h), Tint::Green);
    Edit14 = addField(g, QStringLiteral("Edit14"), QStringLiteral("Készlet a művelet előtt"), QRect(left, row(2), narrow, h), Tint::Sky);
    Edit15 = addField(g, QStringLiteral("Edit15"), QStringLiteral("Készlet a művelet után"), QRect(left, row(3), narrow, h), Tint::Sky);
    Edit3 = addField(g, QStringLiteral("Edit3"), QStringLiteral("Cél vemsor"), QRect(middle, row(0), wide, h), Tint::Tooltip);
    Edit4 = addField(g, QStringLiteral("Edit4"), QStringLiteral("Tétel sz."), QRect(middle, row(1), narrow, h), Tint::Green);
    Edit16 = addField(g, QStringLiteral("Edit16"), QStringLiteral("Készlet a művelet előtt"), QRect(middle, row(2), narrow, h), Tint::Sky);
    Edit17 = addField(g, QStringLiteral("Edit17"), QStringLiteral("Készlet a művelet után"), QRect(middle, row(3), narrow, h), Tint::Sky);
    Edit5 = addField(g, QStringLiteral("Edit5"), QStringLiteral("Átvezetendő menny."), QRect(right, row(0), narrow, h), Tint::Tooltip);
    Edit10 = addField(g, QStringLiteral("Edit10"), QStringLiteral("Átvezetési bizonylat szám"), QRect(right, row(1), wide, h), Tint::Green);
    Edit11 = addField(g, QStringLiteral("Edit11"), QStringLiteral("Egyéb - A"), QRect(right, row(2), wide, h), Tint::None);
    Edit13 = addField(g, QStringLiteral("Edit13"), QStringLiteral("Egyéb - B"), QRect(right, row(3), wide, h), Tint::None);
    // Memo1 spans row(4) to 284, inside the group's 300 px height.
    Memo1 = addMemo(g, QStringLiteral("Memo1"), QStringLiteral("Megjegyzés a mozgáshoz"), QRect(left, row(4), 736, 76), false);

    // The second group runs from 312 to 692, within the 700 px panel; Memo2 ends at 362 inside its
    // 380 px height.
    GroupBox2 = place<QGroupBox>(panel, QStringLiteral("GroupBox2"), QRect(8, 312, 754, 380));
    GroupBox2->setTitle(QStringLiteral(" Sztornózás adatai "));
    g = GroupBox2;
    Edit18 = addField(g, QStringLiteral("Edit18"), QStringLiteral("Forrás vemsor"), QRect(left, row(0), wide, h), Tint::Tooltip);
    // The new item numbers and the reversal's document number are shown bold.
    Edit19 = addField(g, QStringLiteral("Edit19"), QStringLiteral("Tétel sz."), QRect(left, row(1), narrow, h), Tint::Green, false, true);
    Edit27 = addField(g, QStringLiteral("Edit27"), QStringLiteral("Készlet a művelet előtt"), QRect(left, row(2), narrow, h), Tint::Sky);
    Edit26 = addField(g, QStringLiteral("Edit26"), QStringLiteral("Készlet a művelet után"), QRect(left, row(3), narrow, h), Tint::Sky);
    Edit20 = addField(g, QStringLiteral("Edit20"), QStringLiteral("Cél vemsor"), QRect(middle, row(0), wide, h), Tint::Tooltip);
    Edit21 = addField(g, QStringLiteral("Edit21"), QStringLiteral("Tétel sz."), QRect(middle, row(1), narrow, h), Tint::Green, false, true);
    Edit25 = addField(g, QStringLiteral("Edit25"), QStringLiteral("Készlet a művelet előtt"), QRect(middle, row(2), narrow, h), Tint::Sky);
    Edit24 = addField(g, QStringLiteral("Edit24"), QStringLiteral("Készlet a művelet után"), QRect(middle, row(3), narrow, h), Tint::Sky);
    Edit22 = addField(g, QStringLiteral("Edit22"), QStringLiteral("Sztornózandó meny."), QRect(right, row(0), narrow, h), Tint::Tooltip);
    Edit23 = addField(g, QStringLiteral("Edit23"), QStringLiteral("Sztornózási bizonylat szám"), QRect(right, row(1), wide, h), Tint::Green,
                      false, true);
    // Edit28, Edit29, Edit30 and Memo2 are the only inputs in the dialog; everything else is
    // shown.
    Edit28 = addField(g, QStringLiteral("Edit28"), QStringLiteral("Egyéb - A"), QRect(right, row(2), wide, h), Tint::None, true);
    Edit29 = addField(g, QStringLiteral("Edit29"), QStringLiteral("Egyéb - B"), QRect(right, row(3), wide, h), Tint::None, true);
    Edit30 = addField(g, QStringLiteral("Edit30"), QStringLiteral("Egyéb - C"), QRect(right, row(4), wide, h), Tint::None, true);
    Memo2 = addMemo(g, QStringLiteral("Memo2"), QStringLiteral("Megjegyzések a sztornózáshoz"), QRect(left, row(5), 736, 112), true);

    // The line edits a show fills; the typed ones are left out so finish never writes notShown
    // over what the user typed.
    m_shownFields = {Edit6, Edit9, Edit7, Edit8, Edit12, Edit1, Edit2, Edit14, Edit15, Edit3, Edit4, Edit16, Edit17, Edit5,
                     Edit10, Edit11, Edit13, Edit18, Edit19, Edit27, Edit26, Edit20, Edit21, Edit25, Edit24, Edit22, Edit23};
    // The tab order follows the layout: the top strip, then each group column by column, the memo
    // closing each group.
    const QList<QWidget*> order = {Edit6, Edit9, Edit7, Edit8, Edit12, Edit1, Edit2, Edit14, Edit15, Edit3, Edit4,
                                   Edit16, Edit17, Edit5, Edit10, Edit11, Edit13, Memo1, Edit18, Edit19, Edit27, Edit26,
                                   Edit20, Edit21, Edit25, Edit24, Edit22, Edit23, Edit28, Edit29, Edit30, Memo2};
    // Each widget is chained to the next, giving a single path from Edit6 to Memo2.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter moves focus in every line edit, but not in the memos, where Enter still starts a new
    // line.
    for (QWidget* w : order)
        if (!qobject_cast<QPlainTextEdit*>(w))
            vem::forms::focusNextOnEnter(w);
    // No button becomes the default as focus moves, so Enter in an edit does not press Tárol or
    // another button.
    vem::forms::noAutoDefaultButtons(this);
}

void TForm41::bind()
{
    // Until this runs, module() refuses with a UsageError.
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& TForm41::module() const
{
    // An unbound module stops the caller with an exception instead of a null dereference.
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("Form41: the data module is not bound"));
    return *m_data;
}

void TForm41::put(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // Recording the edit keeps it from being overwritten with notShown; setting a text directly,
    // as showStored does, does not record it.
    m_shown.filled.insert(edit);
}

// ---- the show ----

void TForm41::FormShow()
{
    // Resetting m_shown clears bothSides and the filled set, so Tárol stays off until this show
    // completes.
    m_shown = {};
    BitBtn2->setEnabled(false);
    for (QLineEdit* e : {Edit28, Edit29, Edit30})
        e->clear();
    Memo2->clear();
    Memo1->clear();
    ScrollBox1->verticalScrollBar()->setValue(0);
    // A refusal is kept rather than shown at once, so its message box appears after the wait
    // cursor is restored and every field is finished.
    std::optional<BookingError> refused;
    // Whatever stops the show, no field keeps an earlier opening's text.
    auto finish = [this] {
        for (QLineEdit* e : m_shownFields)
            if (!m_shown.filled.contains(e))
                e->setText(notShown);
        // Tárol is enabled only when showTransfer ran to its end and set bothSides.
        BitBtn2->setEnabled(m_shown.bothSides);
    };
    try {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        try {
            showTransfer();
        } catch (const BookingError& e) {
            refused = e;
        }
    } catch (...) {
        // Any other exception, such as a database error, still finishes the fields before it
        // passes on.
        finish();
        throw;
    }
    finish();
    if (refused)
        showRefusal(*refused);
}

// Reads the chosen row again by key, holds its product, checks that it is an unreversed transfer,
// shows both sides and the predicted reversal, and keeps in m_shown.transfer what ReverseTransfer
// later compares the stored rows against.
void TForm41::showTransfer()
{
    vem::data::TDataModule2& dm = module();
    m_shown.slot = dm.workstation().currentSlot();
    m_shown.warehouse = dm.workstation().currentWarehouseName();
    // A slot with no movement table yields null: nothing is shown and Tárol stays off.
    vem::db::Table* movements = dm.movementTable(m_shown.slot);
    const BookingError rowMissing = refusal(Kind::RowNotFound, QStringLiteral("Nem található a sztornózandó tétel !!!"));
    // Opened with no row chosen (only the selector opens it, always on a row): nothing to show.
    if (!movements)
        return;
    // The count is shown even for an empty table, which then shows nothing more.
    Label2->setText(QString::number(movements->recordCount()));
    if (movements->isEmpty())
        return;

    // The row the selector made current, as stored now.
    const MovementRow current = vem::data::movementRowOf(*movements);
    // The current row is fetched again by MEGN and TTSZ to get its stored values; a row deleted
    // since gives an empty list and a refusal.
    const QList<QVariantMap> stored =
        movements->rowsByKey(QStringLiteral("MEGN;TTSZ"), {current.MEGN, double(current.TTSZ)}, 1);
    if (stored.isEmpty())
        throw rowMissing;
    const MovementRow chosen = vem::data::movementRowOf(stored.first());
    m_shown.productName = chosen.MEGN;
    m_shown.chosenItem = chosen.TTSZ;

    // The product the selector holds; held here when it is not (the lock is the reversal's).
    vem::db::Table& product = *dm.tbl_T_Termek;
    // The selector's held product row is reused when it is this product; otherwise any edit is
    // cancelled and this product is taken by name, refusing when it cannot be found.
    if (product.state() != vem::db::TableState::Edit || product.asString(u"MEGN") != chosen.MEGN) {
        product.cancel();
        if (!product.editByKey(QStringLiteral("MEGN"), {chosen.MEGN}))
            throw refusal(Kind::ProductNotFound, QStringLiteral("Nem találhatók a termék adatai !!!"));
    }
    put(Edit6, product.asString(u"MEGN"));
    put(Edit9, product.asString(u"CIKKSZ"));
    put(Edit7, product.asString(u"GYART"));
    put(Edit8, product.asString(u"ME"));
    // The slot's stock column is KESZL followed by the slot character; for slot A that is KESZLA.
    put(Edit12, formatNumber(product.asFloat(QStringLiteral("KESZL") + m_shown.slot)));

    // The product fields are filled before the kind checks, so a refused row still shows its
    // product.
    if (vem::data::MovementKindOf(chosen) != vem::data::MovementKind::Transfer)
        throw rowMissing;
    if (chosen.STORNO || chosen.STORNOT)
        throw refusal(Kind::AlreadyReversed, QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
    put(Edit10, vem::data::trimmedOfControls(chosen.RKBIZ));
    put(Edit11, chosen.EA);
    put(Edit13, chosen.EB);
    // The stored note uses CR LF line ends; the memo shows plain newlines.
    Memo1->setPlainText(QString(chosen.MEGJ).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A row with BEVET above zero is the receiving side; otherwise KIVET is the quantity, so BEVET
    // 0 and KIVET 5 gives the source side with 5. A quantity of zero or less refuses.
    const bool chosenIsTarget = chosen.BEVET > 0;
    const double quantity = chosenIsTarget ? chosen.BEVET : chosen.KIVET;
    if (!(quantity > 0))
        throw refusal(Kind::NoQuantity, QStringLiteral("Az átvezetés mennyisége nem állapítható meg !!!"));
    put(Edit5, formatNumber(quantity));

    // The chosen row's side, then the partner's.
    const auto showSide = [this](bool target, const QString& warehouse, const MovementRow& row) {
        // The target side fills the middle column and the source side the left one.
        put(target ? Edit3 : Edit1, warehouse);
        put(target ? Edit4 : Edit2, QString::number(row.TTSZ));
        put(target ? Edit16 : Edit14, formatNumber(row.KESZLE));
        put(target ? Edit17 : Edit15, formatNumber(row.KESZL));
    };
    showSide(chosenIsTarget, m_shown.warehouse, chosen);
    // The other warehouse's name comes from CRNEV before the partner is looked up, so it is shown
    // even when that lookup refuses.
    put(chosenIsTarget ? Edit1 : Edit3, chosen.CRNEV);
    const Partner partner = findPartner(dm, m_shown.slot, m_shown.warehouse, chosen);
    showSide(!chosenIsTarget, chosen.CRNEV, partner.row);

    const MovementRow& source = chosenIsTarget ? partner.row : chosen;
    const MovementRow& target = chosenIsTarget ? chosen : partner.row;
    m_shown.sourceSlot = chosenIsTarget ? partner.slot : m_shown.slot;
    m_shown.targetSlot = chosenIsTarget ? m_shown.slot : partner.slot;
    // The row as read by key and the partner's slot let the store lock the row by these values and
    // skip its own first warehouse lookup; the numbers and quantity are what it compares.
    m_shown.transfer = {vem::data::trimmedOfControls(chosen.RKBIZ), source.TTSZ, target.TTSZ, quantity, stored.first(),
                        partner.slot};
    // bothSides is set only after the reversal is shown, so a failure in showReversal leaves Tárol
    // disabled.
    showReversal();
    m_shown.bothSides = true;
}

void TForm41::showReversal()
{
    // The prediction comes from the held product row: each slot's TTSZ and KESZL columns, named
    // like the stock column in showTransfer.
    const vem::db::Table& product = *module().tbl_T_Termek;
    const auto slotValue = [&](const char* column, QChar slot) { return product.asFloat(QString::fromLatin1(column) + slot); };
    // The next item number is the stored one rounded, plus one; a stored 41 gives 42.
    const qint64 newSource = qint64(std::llround(slotValue("TTSZ", m_shown.sourceSlot))) + 1;
    const qint64 newTarget = qint64(std::llround(slotValue("TTSZ", m_shown.targetSlot))) + 1;
    const double sourceBefore = slotValue("KESZL", m_shown.sourceSlot);
    const double targetBefore = slotValue("KESZL", m_shown.targetSlot);
    const double quantity = m_shown.transfer.quantity;
    // The quantity and the warehouse names are copied from the original group, which has filled
    // them before this runs.
    put(Edit22, Edit5->text());
    put(Edit18, Edit1->text());
    put(Edit20, Edit3->text());
    put(Edit19, QString::number(newSource));
    put(Edit27, formatNumber(sourceBefore));
    put(Edit21, QString::number(newTarget));
    put(Edit25, formatNumber(targetBefore));
    // The source gets the quantity back and the target gives it back: with 10 and 3 before and a
    // quantity of 2, the results are 12 and 1.
    put(Edit26, formatNumber(vem::data::stockAfterMovement(sourceBefore, quantity)));
    put(Edit24, formatNumber(vem::data::stockAfterMovement(targetBefore, -quantity)));
    // The original item numbers come first, then the new ones: source 12, target 7, new 42 and 19
    // give SB-12-7-42-19.
    put(Edit23, ReversalDocumentNumber(m_shown.transfer.sourceItem, m_shown.transfer.targetItem, newSource, newTarget));
}

// ---- the buttons ----

void TForm41::BitBtn2Click()
{
    std::function<void()> settled;
    try {
        // A reversal whose commit answer was lost earlier is settled before anything new is
        // stored; a refusal while settling keeps Tárol enabled.
        settled = m_pending.settle(module());
    } catch (const BookingError& e) {
        showRefusal(e); // "Tárol" stays: the server may come back
        return;
    }
    // A settled earlier reversal has its continuation run through acceptAfter, and no new reversal
    // starts on this click.
    if (settled) {
        acceptAfter(this, settled);
        return;
    }
    // After a stored reversal, or a show that did not finish, a click writes nothing.
    if (!m_shown.bothSides)
        return;
    vem::data::TDataModule2& dm = module();
    ReversalTexts texts;
    texts.date = vem::text::todayText();
    texts.otherA = Edit28->text();
    texts.otherB = Edit29->text();
    texts.otherC = Edit30->text();
    // As ReversalTexts requires, the note holds the memo's lines, each followed by CR LF.
    texts.note = vem::forms::memoLinesText(*Memo2);
    // The typed texts are captured with the continuation, so showStored can put them back even
    // when the result arrives through a later settle.
    const auto goOn = [this, typed = TypedTexts({Edit28, Edit29, Edit30}, Memo2)](const TransferReversalResult& r) {
        showStored(typed, r);
    };
    TransferReversalResult stored;
    try {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        stored = m_pending.run(
            [&] {
                // The shown transfer goes along, so the store refuses with RowChanged when the
                // rows read again differ from what the dialog shows.
                return ReverseTransfer(dm, m_shown.slot, m_shown.warehouse, m_shown.productName, m_shown.chosenItem, texts,
                                       m_shown.transfer);
            },
            goOn);
    } catch (const BookingError& e) {
        // Nothing was written; what refused it stays so until the dialog is opened again. A
        // product held again shows the reversal as its stored values give it now.
        BitBtn2->setEnabled(false);
        // Only some refusals hold the product row again; when it is held on this product, the
        // reversal group is recalculated from its current values.
        const vem::db::Table& product = *dm.tbl_T_Termek;
        if (product.state() == vem::db::TableState::Edit && product.asString(u"MEGN") == m_shown.productName)
            showReversal();
        showRefusal(e);
        return;
    }
    // A reversal stored on this click reaches showStored the same way a settled one does.
    acceptAfter(this, [&] { goOn(stored); });
}

void TForm41::done(int result)
{
    // A reversal still in doubt is settled on close, guarded so that its failure does not keep the
    // dialog open.
    if (m_pending.isPending())
        vem::ui::runGuarded(this, [this] { m_pending.settleOnClose(module()); });
    FormDialog::done(result);
}

void TForm41::showStored(const TypedTexts& typed, const TransferReversalResult& stored)
{
    vem::data::TDataModule2& dm = module();
    // Clearing bothSides and disabling Tárol keeps this opening from reversing the same transfer
    // twice.
    m_shown.bothSides = false;
    BitBtn2->setEnabled(false);
    typed.showAgain(); // changed, perhaps, while the reversal was in doubt
    // These are set directly, not through put: they show the stored values, which can differ from
    // the prediction.
    Edit19->setText(QString::number(stored.source.newItem));
    Edit21->setText(QString::number(stored.target.newItem));
    Edit27->setText(formatNumber(stored.source.stockBefore));
    Edit26->setText(formatNumber(stored.source.stockAfter));
    Edit25->setText(formatNumber(stored.target.stockBefore));
    Edit24->setText(formatNumber(stored.target.stockAfter));
    Edit23->setText(stored.documentNumber);

    // The selector shows the new stock and the flags just written.
    const QChar slot = m_shown.slot;
    Label2->setText(QString::number(dm.movementTable(slot)->recordCount()));
    // The selector shows the dialog's own slot, which is the source or the target depending on the
    // side chosen.
    const double stock = slot == stored.source.slot ? stored.source.stockAfter : stored.target.stockAfter;
    // The selector is looked up by name; its stock field and grid are updated only when they are
    // found.
    if (QObject* selector = vem::ui::formByName(QStringLiteral("Form36"))) {
        if (auto* e = selector->findChild<QLineEdit*>(QStringLiteral("Edit12")))
            e->setText(formatNumber(stock));
        if (auto* grid = selector->findChild<QAbstractItemView*>(QStringLiteral("DBGrid2")))
            grid->viewport()->update();
    }
    // The printed flags are set on both new rows only when printing is accepted, after the
    // preview.
    if (vem::ui::AskYesNoBox(QStringLiteral("Az adatok tárolása megtörtént!     Kíván sztornózási bizonylatot nyomtatni ?"))) {
        offerDocument(stored);
        vem::data::SetDocumentPrinted(dm, stored.source.row);
        vem::data::SetDocumentPrinted(dm, stored.target.row);
    }
}

void TForm41::offerDocument(const TransferReversalResult& stored)
{
    auto* report = vem::ui::form<TQuickReport42>();
    // With no report form, no document is offered.
    if (!report)
        return;
    TransferReversalDocumentData d;
    d.product = vem::data::readProductPart(stored.product, m_shown.productName);
    d.documentNumber = stored.documentNumber;
    d.transferNumber = stored.transferNumber;
    // The free texts are read from the edits, which showStored has just filled again with what was
    // stored.
    d.freeTextA = Edit28->text();
    d.freeTextB = Edit29->text();
    d.freeTextC = Edit30->text();
    // The note is taken with memoText, not with the CR LF form that was stored.
    d.note = vem::forms::memoText(*Memo2);
    d.sourceWarehouseName = stored.source.warehouse;
    d.sourceSlot = QString(stored.source.slot);
    d.targetWarehouseName = stored.target.warehouse;
    d.targetSlot = QString(stored.target.slot);
    d.sourceItemNumber = stored.source.newItem;
    d.targetItemNumber = stored.target.newItem;
    d.quantity = stored.quantity;
    d.sourceStockBefore = stored.source.stockBefore;
    d.sourceStockAfter = stored.source.stockAfter;
    d.targetStockBefore = stored.target.stockBefore;
    d.targetStockAfter = stored.target.stockAfter;
    previewTransferReversalDocument(*report, d, this);
}

void TForm41::BitBtn3Click()
{
    // Only the typed inputs are cleared; the shown values and the state of Tárol stay.
    for (QLineEdit* e : {Edit28, Edit29, Edit30})
        e->clear();
    Memo2->clear();
}

void TForm41::BitBtn1Click()
{
    // Closing goes through done, which still settles a pending reversal.
    reject();
}

} // namespace vem::reversal
