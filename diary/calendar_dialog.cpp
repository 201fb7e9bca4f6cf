// TForm106: the diary's calendar.
#include "diary/calendar_dialog.h"

#include "data/module/data_module.h"
#include "data/module/record_store.h"
#include "diary/diary_controls.h"
#include "diary/entry_dialogs.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace vem::diary {

namespace {
// The dialog's fixed size; the grid and memo widths derive from it as 640 - 16 = 624, which leaves
// an 8 px margin on each side.
constexpr QSize calendarSize(640, 480);
const QColor cream(0xFF, 0xFB, 0xF0);
const QString unknownName = QStringLiteral("Nem ismert");
} // namespace

// The constructor only builds widgets. The tables arrive later through bind(), and until then
// diary() throws.
TForm106::TForm106(QWidget* parent) : FormDialog(parent)
{
    buildUi();
}

void TForm106::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    using vem::forms::place;
    setObjectName(QStringLiteral("Form106"));
    setWindowTitle(QStringLiteral("Határidő napló karbantartás:"));
    // The window flags together with setFixedSize keep the dialog at calendarSize, and it cannot
    // be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(calendarSize);

    Panel1 = place<QFrame>(this, QStringLiteral("Panel1"), QRect(8, 8, 300, 222));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    tintBase(Panel1, cream);
    // The calendar sits 6 px inside the panel, so its width is 300 - 12 = 288 and the cream frame
    // shows around it.
    MonthCalendar1 = place<QCalendarWidget>(Panel1, QStringLiteral("MonthCalendar1"), QRect(6, 6, 288, 210));
    MonthCalendar1->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar1->setGridVisible(true);
    vem::forms::setHint(MonthCalendar1, QStringLiteral("Aktuális dátum kiválasztása !"));

    // The right-hand column starts at x 320, which is 12 px past the panel's right edge (8 + 300).
    // The buttons stand at 320, 426 and 532, and the last one ends at 632, which is 640 - 8.
    const int right = 320;
    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Napi bejegyzések:"), QRect(right, 12, 120, 17));
    Label2 = addLabel(this, QStringLiteral("Label2"), QString(), QRect(right + 124, 12, 100, 17));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Névnap:"), QRect(right, 40, 60, 17));
    Label5 = addLabel(this, QStringLiteral("Label5"), QString(), QRect(right + 64, 40, 248, 17));
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Jelentés:"), QRect(right, 64, 80, 17));
    Label7 = addLabel(this, QStringLiteral("Label7"), QString(), QRect(right, 82, 312, 66));
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The lambda copies each label's font, turns on bold and returns the copy, so only the two
    // value labels are bold.
    for (QLabel* value : {Label2, Label5})
        value->setFont([value] { QFont f = value->font(); f.setBold(true); return f; }());

    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Új tétel"), QRect(right, 156, 100, 30),
                        QStringLiteral("Új bejegyzés felvétele az aktuális napra !"));
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Módosítás"), QRect(right + 106, 156, 100, 30),
                        QStringLiteral("Kiválasztott napi bejegyzés módosítása !"));
    BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Törlés"), QRect(right + 212, 156, 100, 30),
                        QStringLiteral("Kiválasztott napi bejegyzés törlése !"));
    BitBtn5 = addButton(this, QStringLiteral("BitBtn5"), QStringLiteral("OK"), QRect(right, 194, 100, 30),
                        QStringLiteral("Kiválasztott napi bejegyzés elintézettként megjelölése !"));
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Befejezés"), QRect(right + 212, 194, 100, 30),
                        QStringLiteral("Befejezés !"));

    // The grid is read-only and the memo is too. All changes to entries go through the dialogs
    // that the buttons open.
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 238, calendarSize.width() - 16, 128));
    const Qt::Alignment centred = Qt::AlignHCenter;
    // The column widths are 50 + 470 + 50 = 570, which fits inside the 624 px grid.
    DBGrid1->setColumns({
        {QStringLiteral("TIME"), QStringLiteral("Időp."), 50, centred, centred},
        {QStringLiteral("SZOV"), QStringLiteral("Szöveg"), 470},
        {QStringLiteral("OK"), QStringLiteral("OK"), 50, centred, centred},
    });
    DBGrid1->setReadOnly(true);
    DBGrid1->setShowGrid(true);
    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Leírás:"), QRect(8, 372, 80, 17));
    DBMemo1 = place<vem::forms::DbMemo>(this, QStringLiteral("DBMemo1"), QRect(8, 390, calendarSize.width() - 16, 82));
    // The memo shows LEIR of the grid's current row, because bind() gives both the same data
    // source.
    DBMemo1->setFieldName(QStringLiteral("LEIR"));
    DBMemo1->setReadOnly(true);
    setBothScrollBars(DBMemo1);

    // The tab order runs from the calendar to the grid, then the memo, then the buttons. OK comes
    // before Befejezés even though it stands further left.
    setTabOrder(MonthCalendar1, DBGrid1);
    setTabOrder(DBGrid1, DBMemo1);
    setTabOrder(DBMemo1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn5);
    setTabOrder(BitBtn5, BitBtn4);
    vem::forms::noAutoDefaultButtons(this);

    // The calendar's keys and clicks go to its inner view, which holds the focus for it.
    QWidget* calendarFocus = MonthCalendar1->focusProxy() ? MonthCalendar1->focusProxy() : MonthCalendar1;
    // This watched widget is the one that eventFilter treats as "the calendar" when focus leaves
    // it.
    calendarFocus->installEventFilter(this);
    // A click or a key in the list chooses the entry shown.
    DBGrid1->installEventFilter(this);
    // Mouse presses arrive at the grid's viewport and key presses at the grid itself, so both are
    // watched.
    DBGrid1->viewport()->installEventFilter(this);
    // Clicking a date drops any remembered row before the new day is shown. That way a later
    // button acts on a row of the new day.
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, vem::ui::guard(MonthCalendar1, [this] {
        m_seen.forget();
        Hiv();
    }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, vem::ui::guard(BitBtn5, [this] { BitBtn5Click(); }));
    // Closing needs no table, so this connection is left unguarded.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

// Both tables come from the data module, and diaryModule throws when the module or either table is
// missing.
void TForm106::bind()
{
    vem::data::TDataModule2& module = diaryModule(QStringLiteral("Form106"));
    m_diary = module.tbl_HInaplo;
    m_names = module.tbl_Nevnap;
    // The grid and the memo share dsr_HInaplo, so the memo follows the grid's cursor.
    auto* source = module.dataSource(QStringLiteral("dsr_HInaplo"));
    DBGrid1->setDataSource(source);
    DBMemo1->setDataSource(source);
}

// Every method that touches the tables goes through this one. An unbound dialog therefore fails
// with UsageError instead of dereferencing null. It also checks m_names, so code after this call
// may use m_names directly.
vem::db::Table& TForm106::diary() const
{
    if (!m_diary || !m_names)
        throw vem::db::UsageError(QStringLiteral("Form106: the data module is not bound"));
    return *m_diary;
}

// A press or key in the grid means the user is choosing a row, so the remembered row is dropped
// and buttons act on the cursor. Focus leaving the calendar re-reads the day through keepAcross,
// which keeps the row seen before that re-read. Each event still goes on to the base class.
bool TForm106::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 || watched == DBGrid1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            m_seen.forget();
    } else if (vem::forms::leavesForAnotherControl(*event)) {
        vem::ui::runGuarded(MonthCalendar1, [this] { m_seen.keepAcross(diary(), [this] { Hiv(); }); });
    }
    return FormDialog::eventFilter(watched, event);
}

// The view guard is armed before either table's view changes, so what it saves are the views the
// opener left.
void TForm106::FormShow()
{
    vem::db::Table& t = diary();
    t.refresh();
    m_views.arm({m_diary, m_names});
    // Every entry and every name day is reachable while the dialog is open; the day's filter
    // follows.
    vem::db::TableView names = m_names->view();
    // DAT is the name-day table's index, which is what lookUpNameDay's locate searches by.
    names.indexFieldNames = QStringLiteral("DAT");
    names.filtered = false;
    m_names->setView(names);
    // The diary is cleared of any outside filter here. showDay then sets the day's own filter.
    t.setFiltered(false);
    m_seen.forget();
    // The dialog always opens on today, whatever date the calendar showed last time.
    const QDate today = QDate::currentDate();
    MonthCalendar1->setSelectedDate(today);
    showDay(today);
}

void TForm106::Hiv()
{
    showDay(MonthCalendar1->selectedDate());
}

void TForm106::showDay(const QDate& day)
{
    vem::db::Table& t = diary();
    // m_day is set before lookUpNameDay, which reads it, and before the filter text is built from
    // it.
    m_day = vem::text::dateText(day);
    Label2->setText(m_day);
    lookUpNameDay();
    t.refresh();
    vem::db::TableView view = t.view();
    // The filter matches the day's text exactly, and m_day is quoted inside it.
    view.filter = QStringLiteral("DAT='%1'").arg(m_day);
    view.filtered = true;
    // The day's entries by their time; the diary's own order comes back with the saved view.
    view.indexFieldNames = QStringLiteral("DAT;TIME");
    t.setView(view);
}

// A located row fills both labels and returns. When no row is found, or a DbError is reported in a
// box, both labels fall back to unknownName.
void TForm106::lookUpNameDay()
{
    try {
        m_names->first();
        m_names->refresh();
        // Month and day, as the name-day table keys them ("12.14").
        if (m_names->locate(u"DAT", m_day.mid(5, 5))) {
            Label5->setText(m_names->asString(u"NEV"));
            Label7->setText(m_names->asString(u"LEIR"));
            return;
        }
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Névnap keresés:"));
    }
    Label5->setText(unknownName);
    Label7->setText(unknownName);
}

// The diary is filtered to the chosen day, so an empty table after the re-read means that day has
// no entry.
bool TForm106::dayHasEntries()
{
    vem::db::Table& t = diary();
    t.refresh();
    if (!t.isEmpty())
        return true;
    vem::ui::ShowWarningBox(noEntryOnDayText);
    return false;
}

// A new entry needs no current row, so there is no check before Form107 opens.
void TForm106::BitBtn1Click()
{
    openDiaryForm(QStringLiteral("Form107"));
}

bool TForm106::seenEntryStays()
{
    vem::db::Table& t = diary();
    // The entry the user saw, as read: after the re-read the cursor may stand on another.
    const vem::data::ShownRow chosen = m_seen.take(t);
    if (!dayHasEntries())
        return false;
    if (chosen.isCurrent(t))
        return true;
    vem::ui::ShowWarningBox(entryGoneText);
    return false;
}

void TForm106::BitBtn2Click()
{
    // Form108 opens only when the row the user saw is still the current one.
    if (seenEntryStays())
        openDiaryForm(QStringLiteral("Form108"));
}

void TForm106::BitBtn3Click()
{
    // Form109 follows the same rule as Módosítás, so a deletion never falls on a row the user did
    // not see.
    if (seenEntryStays())
        openDiaryForm(QStringLiteral("Form109"));
}

void TForm106::BitBtn5Click()
{
    vem::db::Table& t = diary();
    if (!seenEntryStays())
        return;
    // alreadyDone is set inside the write lambda and read after writeEntry returns. If the write
    // throws, neither message is shown.
    bool alreadyDone = false;
    writeEntry(t, [&] {
        // Tested on the locked row: another workstation may have marked it since the re-read.
        t.edit();
        alreadyDone = t.asBoolean(u"OK");
        if (alreadyDone) {
            // Cancelling drops the edit without writing anything, so a row that is already done is
            // left untouched.
            t.cancel();
            return;
        }
        t.setValue(u"OK", true);
        t.post();
    });
    if (alreadyDone)
        vem::ui::ShowWarningBox(QStringLiteral("A kiválasztott bejegyzés már meg van jelölve elintézettként !!!"));
    else
        vem::ui::ShowMessageBox(QStringLiteral("Eljárás:"), QStringLiteral("Kiválasztott bejegyzés elintézettként megjelölve !"));
}

} // namespace vem::diary
