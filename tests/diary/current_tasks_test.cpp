// The current-task views: their filter texts on days where the calendar turns (as a table), and
// the six commands on a diary seeded around today: the open entries each view shows with its
// title and count, the empty views' messages, the diary's earlier view back after every way
// out, and the tool button working on the rows as last read.
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include "data/module/data_module.h"
#include "diary/current_task_views.h"
#include "diary/current_tasks_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/text/date_text.h"

#include <QAction>
#include <QLocale>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

using namespace vem::test;
using vem::diary::CurrentTaskView;
using vem::text::dateText;

namespace {

// One command of the main window, with the view it stands for.
struct Command {
    // The object name looked up under ToolBar1 when toolButton is set, otherwise under MainMenu1;
    // it also labels a failed check.
    const char* name; // the menu item, or the tool button
    bool toolButton;
    CurrentTaskView view;
};

// Run in this order by the tests below. The first entry is the Today menu item, which the
// double-click pass in commandsShowTheOpenEntriesOfTheirView relies on. Only the last entry is a
// tool button, the one that works on the rows as last read.
const Command commands[] = {
    {"Ma1", false, CurrentTaskView::Today},
    {"Hten1", false, CurrentTaskView::Week},
    {"Hnapban1", false, CurrentTaskView::Month},
    {"vben1", false, CurrentTaskView::Year},
    {"Lejrt1", false, CurrentTaskView::Expired},
    {"SpeedButton6", true, CurrentTaskView::TodayAsLastRead},
};

// The view's days in calendar terms, apart from how the views count them.
bool inView(CurrentTaskView view, const QDate& day, const QDate& today)
{
    // Used by Month, Year and Expired but not by Week. A week that crosses into January can
    // therefore hold next year's entries.
    const bool thisYear = day.year() == today.year();
    switch (view) {
    case CurrentTaskView::Today:
    case CurrentTaskView::TodayAsLastRead: return day == today;
    case CurrentTaskView::Week: {
        // The ISO week runs from Monday to Sunday, across the turn of the year too.
        int dayWeekYear = 0, todayWeekYear = 0;
        // Both the ISO week number and its week-year must match. For example, 31 December 2026 is
        // a Thursday in week 53 of 2026, and so is Sunday 3 January 2027. Matching the number
        // alone would also let in a same-numbered week of another year.
        return day >= today && day.weekNumber(&dayWeekYear) == today.weekNumber(&todayWeekYear) && dayWeekYear == todayWeekYear;
    }
    // From today up to the month's last day. On the last day of a month only today qualifies.
    case CurrentTaskView::Month: return day >= today && thisYear && day.month() == today.month();
    case CurrentTaskView::Year: return day >= today && thisYear;
    // Runs from 1 January up to and including today. So today's open entry is in every view here,
    // and last year's 31 December entry is in none.
    case CurrentTaskView::Expired: return day <= today && thisYear;
    }
    // Reached only for a value outside the enum.
    return false;
}

// One diary row to store: its date, its SZOV text, and whether it is done, written as OK 1 or 0.
struct Entry {
    QDate day;
    QString text;
    bool done;
};

// Entries today, at the end of this week, month and year, on 1 January, in the years before
// and after, and done ones that no view shows.
QList<Entry> entriesAround(const QDate& today)
{
    // Several of these days can coincide. For example, on 31 December the week, month and year
    // ends are today, and two entries fall on the same day. The expected lists are built per
    // entry, so duplicates are counted as such.
    return {
        {today, QStringLiteral("Mai feladat"), false},
        {today, QStringLiteral("Mai elvégzett"), true},
        {today.addDays(7 - today.dayOfWeek()), QStringLiteral("Hét vége"), false},
        {QDate(today.year(), today.month(), today.daysInMonth()), QStringLiteral("Hónap vége"), false},
        {QDate(today.year(), 12, 31), QStringLiteral("Év vége"), false},
        {QDate(today.year(), 12, 31), QStringLiteral("Év végén elvégzett"), true},
        {QDate(today.year(), 1, 1), QStringLiteral("Újév"), false},
        {QDate(today.year() - 1, 12, 31), QStringLiteral("Tavalyi"), false},
        {QDate(today.year() + 1, 1, 1), QStringLiteral("Jövő évi"), false},
    };
}

void store(TestDatabase& db, const Entry& e, int key)
{
    // The date goes through dateText, the same formatting the filters compare against, so a stored
    // DAT matches the view's bounds. The key fills KEYF, and callers keep it distinct per row.
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Hinapl (DAT, TIME, SZOV, LEIR, OK, KEYF) VALUES ('%1', '08:30', '%2', '', %3, '%4')")
                      .arg(dateText(e.day), e.text, e.done ? QStringLiteral("1") : QStringLiteral("0"))
                      .arg(key));
}

// A view that another dialog might have left on the diary.
vem::db::TableView someOtherView(const vem::db::Table& diary)
{
    // Starts from the diary's current view and changes the three fields sameView compares. Its
    // filter drops the one last-year entry named Tavalyi, which is why the recordCount checks
    // expect one row fewer.
    vem::db::TableView v = diary.view();
    v.indexFieldNames = QStringLiteral("SZOV");
    v.filter = QStringLiteral("SZOV<>'Tavalyi'");
    v.filtered = true;
    return v;
}

bool sameView(const vem::db::TableView& a, const vem::db::TableView& b)
{
    // Only the fields someOtherView sets are compared, so this shows exactly whether the command
    // put that view back.
    return a.indexFieldNames == b.indexFieldNames && a.filter == b.filter && a.filtered == b.filtered;
}

// The texts the dialog's grid shows, sorted here: the server's collation orders the accented
// capitals otherwise.
QStringList gridTexts(vem::diary::TForm110* dialog)
{
    // Reads the SZOV column cell by cell through the grid's model, so it checks what is displayed
    // rather than what the table holds.
    QStringList out;
    const int column = dialog->DBGrid1->columnOf(u"SZOV");
    for (int row = 0; row < dialog->DBGrid1->model()->rowCount(); ++row)
        out << dialog->DBGrid1->model()->index(row, column).data().toString();
    out.sort();
    return out;
}

// Menu items are triggered and tool buttons clicked, so each command runs through the same wiring
// as a user's action.
void run(vem::app::TForm1* main, const Command& c)
{
    if (c.toolButton) {
        auto* button = main->ToolBar1->findChild<QToolButton*>(QString::fromLatin1(c.name));
        QVERIFY2(button, c.name);
        button->click();
    } else {
        auto* item = main->MainMenu1->findChild<QAction*>(QString::fromLatin1(c.name));
        QVERIFY2(item, c.name);
        item->trigger();
    }
}

} // namespace

// Drives the main window's six current-task commands against a test database, and scripts every
// dialog and message they raise.
class CurrentTasksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before the first test; every dialog and message below is expected
    // through ModalScript or MessageScript.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each row gives the expected filter texts for one day. The texts are compared exactly, so
    // spacing and the case of 'true' and 'True' matter.
    void filtersOnDaysWhereTheCalendarTurns_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("week");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("expired");
        // 14 December 2026 is a Monday, so the week runs to Sunday the 20th.
        QTest::newRow("Monday") << QDate(2026, 12, 14)
                                << "DAT>='2026.12.14' and DAT<='2026.12.20' and OK<>'true'"
                                << "DAT>='2026.12.14' and DAT<='2026.12.31' and OK<>'true'"
                                << "DAT>='2026.12.14' and DAT<='2026.12.31' and OK<>'true'"
                                << "DAT>='2026.01.01' and DAT<='2026.12.14' and OK <> 'True'";
        QTest::newRow("Sunday: the week is today") << QDate(2026, 12, 20)
                                                   << "DAT>='2026.12.20' and DAT<='2026.12.20' and OK<>'true'"
                                                   << "DAT>='2026.12.20' and DAT<='2026.12.31' and OK<>'true'"
                                                   << "DAT>='2026.12.20' and DAT<='2026.12.31' and OK<>'true'"
                                                   << "DAT>='2026.01.01' and DAT<='2026.12.20' and OK <> 'True'";
        // 30 April 2026 is a Thursday. The week reaches Sunday 3 May while the month ends today.
        QTest::newRow("last day of April: the week runs into May") << QDate(2026, 4, 30)
                                << "DAT>='2026.04.30' and DAT<='2026.05.03' and OK<>'true'"
                                << "DAT>='2026.04.30' and DAT<='2026.04.30' and OK<>'true'"
                                << "DAT>='2026.04.30' and DAT<='2026.12.31' and OK<>'true'"
                                << "DAT>='2026.01.01' and DAT<='2026.04.30' and OK <> 'True'";
        QTest::newRow("31 December: the week runs into the next year") << QDate(2026, 12, 31)
                                << "DAT>='2026.12.31' and DAT<='2027.01.03' and OK<>'true'"
                                << "DAT>='2026.12.31' and DAT<='2026.12.31' and OK<>'true'"
                                << "DAT>='2026.12.31' and DAT<='2026.12.31' and OK<>'true'"
                                << "DAT>='2026.01.01' and DAT<='2026.12.31' and OK <> 'True'";
        // 1 March 2024 is a Friday, so the week ends on Sunday 3 March.
        QTest::newRow("1 March of a leap year") << QDate(2024, 3, 1)
                                << "DAT>='2024.03.01' and DAT<='2024.03.03' and OK<>'true'"
                                << "DAT>='2024.03.01' and DAT<='2024.03.31' and OK<>'true'"
                                << "DAT>='2024.03.01' and DAT<='2024.12.31' and OK<>'true'"
                                << "DAT>='2024.01.01' and DAT<='2024.03.01' and OK <> 'True'";
        // The month of this Thursday ends today on 29 February, while its week crosses into March.
        QTest::newRow("29 February") << QDate(2024, 2, 29)
                                << "DAT>='2024.02.29' and DAT<='2024.03.03' and OK<>'true'"
                                << "DAT>='2024.02.29' and DAT<='2024.02.29' and OK<>'true'"
                                << "DAT>='2024.02.29' and DAT<='2024.12.31' and OK<>'true'"
                                << "DAT>='2024.01.01' and DAT<='2024.02.29' and OK <> 'True'";
        // The Expired view starts and ends on the same day here.
        QTest::newRow("1 January") << QDate(2027, 1, 1)
                                << "DAT>='2027.01.01' and DAT<='2027.01.03' and OK<>'true'"
                                << "DAT>='2027.01.01' and DAT<='2027.01.31' and OK<>'true'"
                                << "DAT>='2027.01.01' and DAT<='2027.12.31' and OK<>'true'"
                                << "DAT>='2027.01.01' and DAT<='2027.01.01' and OK <> 'True'";
    }
    void filtersOnDaysWhereTheCalendarTurns()
    {
        QFETCH(QDate, today);
        QFETCH(QString, week);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, expired);
        // The Hungarian short date ("2026. 12. 14.") never reaches a filter.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        const auto filterOf = [&](CurrentTaskView v) { return vem::diary::currentTasks(v, today).filter; };
        const QString t = dateText(today);
        const QString todays = filterOf(CurrentTaskView::Today);
        const QString lastRead = filterOf(CurrentTaskView::TodayAsLastRead);
        const QString weeks = filterOf(CurrentTaskView::Week), months = filterOf(CurrentTaskView::Month);
        const QString years = filterOf(CurrentTaskView::Year), expireds = filterOf(CurrentTaskView::Expired);
        QLocale::setDefault(saved);
        // The as-last-read filter differs from Today's only by the double-quoted column name.
        QCOMPARE(todays, QStringLiteral("DAT='%1' and OK<>'true'").arg(t));
        QCOMPARE(lastRead, QStringLiteral("\"DAT\"='%1' and OK<>'true'").arg(t));
        QCOMPARE(weeks, week);
        QCOMPARE(months, month);
        QCOMPARE(years, year);
        QCOMPARE(expireds, expired);
    }

    // TodayAsLastRead shares Today's title and empty message, so only five texts are spelled out.
    void titlesAndMessages()
    {
        const QDate day(2026, 12, 14);
        const auto tasks = [&](CurrentTaskView v) { return vem::diary::currentTasks(v, day); };
        QCOMPARE(tasks(CurrentTaskView::TodayAsLastRead).title, tasks(CurrentTaskView::Today).title);
        QCOMPARE(tasks(CurrentTaskView::TodayAsLastRead).emptyMessage, tasks(CurrentTaskView::Today).emptyMessage);
        QCOMPARE(tasks(CurrentTaskView::Today).title, QStringLiteral("Mai napra szóló határidő napló bejegyzések száma"));
        QCOMPARE(tasks(CurrentTaskView::Week).title, QStringLiteral("Erre a hétre szóló határidő napló bejegyzések száma"));
        QCOMPARE(tasks(CurrentTaskView::Month).title, QStringLiteral("Erre a hónapra szóló határidő napló bejegyzések száma"));
        QCOMPARE(tasks(CurrentTaskView::Year).title, QStringLiteral("Erre az évre szóló határidő napló bejegyzések száma"));
        QCOMPARE(tasks(CurrentTaskView::Expired).title, QStringLiteral("Lejárt határidő napló bejegyzések száma"));
    }

    // Each command on a diary seeded around today, with another dialog's view on it before:
    // the view's open entries, its title and count, and that view back afterwards.
    void commandsShowTheOpenEntriesOfTheirView()
    {
        VEM_SCHEMA_DATABASE(db);
        // The real current date is used, so inView works out independently of the views which
        // seeded entries each view must show.
        const QDate today = QDate::currentDate();
        const QList<Entry> entries = entriesAround(today);
        for (qsizetype i = 0; i < entries.size(); ++i)
            store(*db, entries[i], 1000 + int(i));
        RunningApp running(*db);
        vem::app::TForm1* main = running.app.mainWindow();
        vem::db::Table& diary = *running.data().tbl_HInaplo;
        auto* dialog = vem::ui::form<vem::diary::TForm110>();
        QVERIFY(dialog);
        // Set on the first pass only. That pass is Ma1, the only command for which Form112 is
        // expected.
        bool entryViewOpened = false;
        for (const Command& c : commands) {
            const auto tasks = vem::diary::currentTasks(c.view, today);
            QStringList expected;
            for (const Entry& e : entries)
                if (!e.done && inView(c.view, e.day, today))
                    expected << e.text;
            expected.sort();
            // Today's open entry is in every view, so an empty list would mean inView or the seed
            // has changed.
            QVERIFY2(!expected.isEmpty(), c.name); // today's open entry is in every view
            // A fresh foreign view before each command lets every command show that it restores
            // it.
            diary.setView(someOtherView(diary));
            const vem::db::TableView before = diary.view();
            ModalScript modal;
            // Runs while Form110 is up. It checks the title, the count and the grid, then finishes
            // with BitBtn1.
            modal.expect(QStringLiteral("Form110"), [&](QDialog*) {
                QCOMPARE(dialog->Label1->text(), tasks.title);
                QCOMPARE(dialog->Label2->text(), QString::number(expected.size()));
                QCOMPARE(gridTexts(dialog), expected);
                if (!entryViewOpened) {
                    // A double click opens the entry view by its name.
                    entryViewOpened = true;
                    doubleClickView(dialog->DBGrid1);
                }
                dialog->BitBtn1->click();
            });
            // The double-clicked entry view appears only in the Today pass, where entryViewOpened
            // was first set.
            if (c.view == CurrentTaskView::Today)
                modal.expect(QStringLiteral("Form112"), [](QDialog*) {});
            run(main, c);
            VEM_VERIFY_SCRIPT(modal);
            QVERIFY2(sameView(diary.view(), before), c.name);
            // Checks that the restored filter also governs the rows: every entry but Tavalyi.
            QCOMPARE(diary.recordCount(), int(entries.size()) - 1);
        }
    }

    void emptyViewsSayNoEntryIsDue()
    {
        VEM_SCHEMA_DATABASE(db);
        const QDate today = QDate::currentDate();
        int key = 2000;
        // Only done entries and those outside today's year are stored, so there are no open
        // entries dated in the current year.
        for (const Entry& e : entriesAround(today))
            if (e.done || e.day.year() != today.year())
                store(*db, e, ++key);
        RunningApp running(*db);
        vem::db::Table& diary = *running.data().tbl_HInaplo;
        auto* dialog = vem::ui::form<vem::diary::TForm110>();
        QVERIFY(dialog);
        // Checked after the loop, so an empty view must show its message without touching the
        // dialog's title.
        dialog->Label1->setText(QStringLiteral("előző"));
        for (const Command& c : commands) {
            diary.setView(someOtherView(diary));
            const vem::db::TableView before = diary.view();
            MessageScript messages;
            // Each command must raise exactly this warning, with the view's own empty message.
            messages.expect(QStringLiteral("Figyelem:"), vem::diary::currentTasks(c.view, today).emptyMessage);
            run(running.app.mainWindow(), c);
            VEM_VERIFY_SCRIPT(messages);
            QVERIFY2(sameView(diary.view(), before), c.name);
        }
        QCOMPARE(dialog->Label1->text(), QStringLiteral("előző"));
        const QStringList five{vem::diary::currentTasks(CurrentTaskView::Today, today).emptyMessage,
                               vem::diary::currentTasks(CurrentTaskView::Week, today).emptyMessage,
                               vem::diary::currentTasks(CurrentTaskView::Month, today).emptyMessage,
                               vem::diary::currentTasks(CurrentTaskView::Year, today).emptyMessage,
                               vem::diary::currentTasks(CurrentTaskView::Expired, today).emptyMessage};
        QCOMPARE(five, (QStringList{
                           QStringLiteral("Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"),
                           QStringLiteral("Erre a hétre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"),
                           QStringLiteral("Erre a hónapra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"),
                           QStringLiteral("Erre az évre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"),
                           QStringLiteral("Nincs erre az évre bejegyzett, és a mai napig el nem végzett (lejárt) határidő !!!"),
                       }));
    }

    // An error inside the view ends the command; the diary has its earlier view all the same.
    void theEarlierViewComesBackAfterAFailure()
    {
        VEM_SCHEMA_DATABASE(db);
        store(*db, {QDate::currentDate(), QStringLiteral("Mai feladat"), false}, 3001);
        RunningApp running(*db);
        vem::db::Table& diary = *running.data().tbl_HInaplo;
        auto* dialog = vem::ui::form<vem::diary::TForm110>();
        QVERIFY(dialog);
        diary.setView(someOtherView(diary));
        const vem::db::TableView before = diary.view();
        bool failed = false;
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form110"), [](QDialog*) { throw std::runtime_error("a failure in the view"); });
            try {
                // Called directly rather than through run(), so the catch below receives the
                // exception thrown from the dialog's script.
                running.app.mainWindow()->Hten1Click();
            } catch (const std::runtime_error&) {
                failed = true;
            }
            VEM_VERIFY_SCRIPT(modal);
        }
        // The script's callback threw before any button was clicked, so the dialog is hidden here.
        dialog->hide();
        QVERIFY(failed);
        QVERIFY(sameView(diary.view(), before));
        // The single entry is not Tavalyi, so the restored filter keeps it.
        QCOMPARE(diary.recordCount(), 1);
    }

    // The tool button filters the rows as last read; "Ma" reads the diary again first.
    void toolButtonWorksOnTheRowsAsLastRead()
    {
        VEM_SCHEMA_DATABASE(db);
        const QDate today = QDate::currentDate();
        store(*db, {today, QStringLiteral("Első"), false}, 4001);
        RunningApp running(*db);
        vem::db::Table& diary = *running.data().tbl_HInaplo;
        auto* dialog = vem::ui::form<vem::diary::TForm110>();
        QVERIFY(dialog);
        // Reads the rows now. The next insert goes straight to the database, so it is absent from
        // what the diary has read.
        diary.readRows();
        store(*db, {today, QStringLiteral("Második"), false}, 4002); // another workstation's
        const auto shows = [&](const char* button, const QStringList& texts) {
            // Every name passed to shows is one of the commands, so the found iterator is
            // dereferenced without a check.
            const Command& c = *std::find_if(std::begin(commands), std::end(commands),
                                             [&](const Command& k) { return qstrcmp(k.name, button) == 0; });
            ModalScript modal;
            modal.expect(QStringLiteral("Form110"), [&](QDialog*) {
                QCOMPARE(dialog->Label2->text(), QString::number(texts.size()));
                QCOMPARE(gridTexts(dialog), texts);
            });
            run(running.app.mainWindow(), c);
            VEM_VERIFY_SCRIPT(modal);
        };
        // Order matters: the tool button runs first, on the rows read before the second insert,
        // and then Ma reads the diary again and sees both.
        shows("SpeedButton6", {QStringLiteral("Első")});
        shows("Ma1", {QStringLiteral("Első"), QStringLiteral("Második")});
    }
};

int main(int argc, char** argv)
{
    // A hand-written main provides the QApplication the main window and dialogs need before the
    // test object runs.
    QApplication app(argc, argv);
    CurrentTasksTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "current_tasks_test.moc"
