// The three entry dialogs of the calendar dialog: their table, the shared layout and actions.
#include "diary/entry_dialogs.h"

#include "data/module/data_module.h"
#include "diary/calendar_dialog.h"
#include "diary/diary_controls.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/db/table_lock.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/typing_limit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vem::diary {

namespace {

// The fixed size of all three entry dialogs. The text edit, the memo and the button row take their
// widths and tops from it, which keeps 12-pixel margins on each side.
constexpr QSize entrySize(470, 330);

// Each kind is a namespace-scope constant because EntryDialog keeps only a reference to it in
// m_kind. Its name becomes the object name that bind() looks the data module up by.
const EntryDialogKind addKind{u"Form107", u"Határidő napló bejegyzések felvétele:", EntryAction::Add};
const EntryDialogKind modifyKind{u"Form108", u"Határidő napló bejegyzések módosítása:", EntryAction::Modify};
const EntryDialogKind deleteKind{u"Form109", u"Határidő napló bejegyzések törlése:", EntryAction::Delete};

} // namespace

std::optional<QString> entryInputRefusal(const QString& time, const QString& text)
{
    // A blank mask reads "  :  ", which trims to ":" and gets the first message. "12: 5" passes
    // this check but fails the loop below at its blank fourth place. A string shorter than five
    // characters also fails the loop, because mid() past its end gives an empty piece.
    if (time.trimmed() == u':')
        return QStringLiteral("Az időpont megadása kötelező !!!");
    // Every place of "oo:pp" filled; the hours and minutes are not checked for range.
    for (int i = 0; i < 5; ++i)
        if (QString(time.mid(i, 1)).trimmed().isEmpty())
            return QStringLiteral("Hibás az időpont formátuma (helyes formátum: oo:pp) !!!");
    // Reached only with every place of the time filled. A text of spaces alone counts as empty.
    if (text.trimmed().isEmpty())
        return QStringLiteral("A bejegyzéshez szöveg megadása kötelező !!!");
    return std::nullopt;
}

// buildUi runs in the constructor, so the object name that bind() depends on is set before any
// bind call.
EntryDialog::EntryDialog(const EntryDialogKind& kind, QWidget* parent) : FormDialog(parent), m_kind(kind)
{
    buildUi();
}

void EntryDialog::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    using vem::forms::place;
    setObjectName(QString::fromUtf16(m_kind.name));
    setWindowTitle(QString::fromUtf16(m_kind.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(entrySize);
    // Only the delete dialog shows the entry without letting it be edited; it also gets no Elvet
    // button below.
    const bool readOnly = m_kind.action == EntryAction::Delete;

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Dátum"), QRect(12, 10, 90, 17));
    Edit1 = place<QLineEdit>(this, QStringLiteral("Edit1"), QRect(12, 28, 90, 22));
    // The date is never typed: it comes either from the calendar's chosen day or from the stored
    // row.
    Edit1->setReadOnly(true);
    tintBase(Edit1, vem::forms::skyBlue());
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Időpont"), QRect(116, 10, 70, 17));
    MaskEdit1 = place<vem::forms::MaskEdit>(this, QStringLiteral("MaskEdit1"), QRect(116, 28, 56, 22));
    MaskEdit1->setEditMask(QStringLiteral("99:99;1; "));
    MaskEdit1->setReadOnly(readOnly);
    tintBase(MaskEdit1, vem::forms::tooltipBackground());
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Szöveg"), QRect(12, 58, 90, 17));
    Edit3 = place<QLineEdit>(this, QStringLiteral("Edit3"), QRect(12, 76, entrySize.width() - 24, 22));
    // Typing is held to entryTextLength, the same limit the search dialog's edit uses as its
    // maximum length.
    vem::forms::limitTyping(Edit3, entryTextLength);
    Edit3->setReadOnly(readOnly);
    tintBase(Edit3, vem::forms::tooltipBackground());
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Leírás"), QRect(12, 106, 90, 17));
    Memo1 = place<QPlainTextEdit>(this, QStringLiteral("Memo1"), QRect(12, 124, entrySize.width() - 24, 146));
    // Tab moves focus out of the memo instead of being typed into it, so the tab order set below
    // reaches the buttons.
    Memo1->setTabChangesFocus(true);
    Memo1->setReadOnly(readOnly);
    setBothScrollBars(Memo1);

    // 330 - 44 = 286: the 30-pixel buttons end 14 pixels above the bottom edge.
    const int buttonTop = entrySize.height() - 44;
    if (readOnly) {
        BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Töröl"), QRect(12, buttonTop, 104, 30),
                            QStringLiteral("Törlés végrehajtása !"));
        // Set explicitly so that the null checks on BitBtn3 below pick the delete layout.
        BitBtn3 = nullptr;
    } else {
        BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(12, buttonTop, 104, 30),
                            QStringLiteral("Megadott adatok tárolása !"));
        BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(124, buttonTop, 104, 30),
                            QStringLiteral("Megadott adatok elvetése !"));
    }
    // x = 470 - 116 = 354, so the button ends at 458, 12 pixels from the right edge.
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                        QRect(entrySize.width() - 116, buttonTop, 104, 30), QStringLiteral("Befejezés !"));

    setTabOrder(Edit1, MaskEdit1);
    setTabOrder(MaskEdit1, Edit3);
    setTabOrder(Edit3, Memo1);
    setTabOrder(Memo1, BitBtn2);
    // The delete dialog has no Elvet button, so its chain goes from Töröl straight to Befejezés.
    if (BitBtn3) {
        setTabOrder(BitBtn2, BitBtn3);
        setTabOrder(BitBtn3, BitBtn1);
    } else {
        setTabOrder(BitBtn2, BitBtn1);
    }
    vem::forms::focusNextOnEnter({Edit1, MaskEdit1, Edit3});
    vem::forms::noAutoDefaultButtons(this);

    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    if (BitBtn3)
        connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    // Befejezés only closes the dialog and is connected without the guard wrapper that the other
    // buttons get.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void EntryDialog::bind()
{
    // The lookup uses the object name set in buildUi. m_diary stays null until this runs, and
    // every diary() call throws before then.
    vem::data::TDataModule2& module = diaryModule(objectName());
    m_diary = module.tbl_HInaplo;
}

vem::db::Table& EntryDialog::diary() const
{
    if (!m_diary)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_diary;
}

void EntryDialog::FormShow()
{
    // Showing reuses Elvet, so a freshly shown dialog and a discarded edit start from the same
    // state.
    BitBtn3Click();
}

void EntryDialog::BitBtn3Click()
{
    // The add dialog has no row to show; it starts a blank entry on the calendar's day.
    if (m_kind.action == EntryAction::Add) {
        resetInputs();
        return;
    }
    // The inputs are filled before m_shown is taken, so both describe the same current row.
    fillFromRow();
    // The entry a change or a delete acts on is the one the inputs show now: after a refusal
    // for an entry gone elsewhere, the one current since.
    m_shown.emplace(diary());
}

void EntryDialog::resetInputs()
{
    // If no calendar dialog is registered, the date edit is left empty.
    auto* calendar = vem::ui::form<TForm106>();
    Edit1->setText(calendar ? calendar->chosenDay() : QString());
    MaskEdit1->clear();
    Edit3->clear();
    Memo1->clear();
}

void EntryDialog::fillFromRow()
{
    const vem::db::Table& t = diary();
    Edit1->setText(t.asString(u"DAT"));
    MaskEdit1->setText(t.asString(u"TIME"));
    Edit3->setText(t.asString(u"SZOV"));
    showDescription(Memo1, t.asString(u"LEIR"));
}

void EntryDialog::clearInputs()
{
    // Unlike resetInputs, this empties the date too, so nothing of the deleted entry stays on
    // screen.
    Edit1->clear();
    MaskEdit1->clear();
    Edit3->clear();
    Memo1->clear();
}

void EntryDialog::BitBtn2Click()
{
    // Delete skips the input checks: its inputs are read-only and show the stored row.
    if (m_kind.action == EntryAction::Delete) {
        deleteShown();
        return;
    }
    // On the first failing check nothing is written, and the inputs stay as typed.
    if (const std::optional<QString> refusal = entryInputRefusal(MaskEdit1->text(), Edit3->text())) {
        vem::ui::ShowWarningBox(*refusal);
        return;
    }
    if (m_kind.action == EntryAction::Add)
        storeNew();
    else
        storeChanges();
}

void EntryDialog::storeNew()
{
    vem::db::Table& t = diary();
    // The key is probed on the server against every row, whatever this table object holds.
    const qint64 key = keyCandidates ? vem::db::newWorkTableKey(t, QStringLiteral("KEYF"), keyCandidates)
                                     : vem::db::newWorkTableKey(t, QStringLiteral("KEYF"));
    // The new row gets OK false and its key as decimal text in KEYF. Every other field comes from
    // the inputs.
    writeEntry(t, [&] {
        t.insert();
        t.setValues({{u"DAT", Edit1->text()},
                     {u"TIME", MaskEdit1->text()},
                     {u"SZOV", Edit3->text()},
                     {u"OK", false},
                     {u"LEIR", vem::forms::memoLinesText(*Memo1)},
                     {u"KEYF", QString::number(key)}});
        t.post();
    });
    // The date stays on the calendar's day and the other inputs are emptied, ready for another
    // entry. The refresh then re-reads the diary.
    resetInputs();
    t.refresh();
}

void EntryDialog::storeChanges()
{
    vem::db::Table& t = diary();
    // A refusal for an entry gone on another workstation re-reads the diary: what then stands
    // current is not the entry whose texts the inputs hold, which stay for the user.
    if (!m_shown || !m_shown->isCurrent(t)) {
        vem::ui::ShowWarningBox(entryGoneText);
        return;
    }
    // Only the four edited fields are written; OK and KEYF keep their stored values.
    writeEntry(t, [&] {
        t.edit();
        t.setValues({{u"DAT", Edit1->text()},
                     {u"TIME", MaskEdit1->text()},
                     {u"SZOV", Edit3->text()},
                     {u"LEIR", vem::forms::memoLinesText(*Memo1)}});
        t.post();
    });
    // The entry as written is the one a further "Tárol" changes.
    m_shown.emplace(t);
    // Reloads the inputs from the row just posted.
    fillFromRow();
    t.refresh();
    vem::ui::ShowWarningBox(QStringLiteral("Adatok módosítása rendben megtörtént !!!"));
}

void EntryDialog::deleteShown()
{
    vem::db::Table& t = diary();
    // Re-reading before the check lets a delete or day change made on another workstation since
    // the entry was shown be noticed here.
    t.refresh();
    // Deleted or moved to another day meanwhile: the refresh stands on another entry, or none,
    // which the user has not seen, and nothing is deleted.
    if (!m_shown || !m_shown->isCurrent(t)) {
        vem::ui::ShowWarningBox(entryGoneText);
        // The dialog closes on both outcomes, a refused delete as well as a completed one.
        close();
        return;
    }
    // Deletes the row the refresh left current, which the check has just matched to the one shown.
    t.deleteRow();
    clearInputs();
    t.refresh();
    vem::ui::ShowMessageBox(QStringLiteral("Eljárás:"), QStringLiteral("A napló bejegyzés törlése megtörtént !"));
    close();
}

// The three dialogs differ only in the kind they pass; the layout and the actions all come from
// EntryDialog.
TForm107::TForm107(QWidget* parent) : EntryDialog(addKind, parent) {}

TForm108::TForm108(QWidget* parent) : EntryDialog(modifyKind, parent) {}

TForm109::TForm109(QWidget* parent) : EntryDialog(deleteKind, parent) {}

} // namespace vem::diary
