// The navigator: its buttons move through the table, insert, delete, edit, post, cancel and
// refresh; their enabled states follow the table; BeforeAction can stop any of them; hints.
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "tests/forms/demo_dialog.h"
#include "tests/support/dialog_script.h"

#include <QtTest>

using namespace vem::test;
using vem::db::TableState;
using vem::forms::DbNavigator;
using Action = vem::forms::DbNavigator::Action;
using vem::ui::Answer;

namespace {
// The enabled buttons, as letters in button order: F P N L I D E S C R.
QString enabledButtons(const DbNavigator* nav)
{
    // The i-th letter stands for Action(i), so the string must hold at least actionCount letters.
    // Building one string per state lets a whole row of buttons be compared at once: at the first
    // of three rows, First and Prior are off, which gives "NLIDER".
    static const char letters[] = "FPNLIDESCR";
    QString out;
    for (int i = 0; i < DbNavigator::actionCount; ++i)
        if (nav->button(Action(i))->isEnabled())
            out += QLatin1Char(letters[i]);
    return out;
}

// Clicks the real button instead of calling trigger(), so a disabled button does nothing here, as
// it would for the user.
void press(DbNavigator* nav, Action action)
{
    nav->button(action)->click();
}
} // namespace

class DbNavigatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The steps build on each other: each act() runs on the state the previous step left behind.
    // Editing and inserting start from the last row, so Next and Last stay off there too. The
    // filter set in "only row" stays switched on for "no row". The data source comes back on with
    // that empty filter still in force, which is why the buttons read "IER".
    void buttonsFollowTheTable()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbNavigator* nav = d.DBNavigator1;
        vem::db::Table& items = *bench.items;
        // Each step has a name, the change to make, and the letters that must then be enabled.
        const struct {
            const char* step;
            std::function<void()> act;
            const char* enabled;
        } steps[] = {
            {"first row", [] {}, "NLIDER"},
            {"middle row", [&] { items.next(); }, "FPNLIDER"},
            {"last row", [&] { items.last(); }, "FPIDER"},
            {"editing", [&] { items.edit(); }, "FPIDSCR"},
            {"inserting", [&] { items.insert(); }, "FPIDSCR"},
            {"cancelled", [&] { items.cancel(); }, "FPIDER"},
            {"only row", [&] { items.setFilter(QStringLiteral("MEGN = 'Alma'")), items.setFiltered(true); }, "IDER"},
            {"no row", [&] { items.setFilter(QStringLiteral("MEGN = 'Nincs'")); }, "IER"},
            {"inserting into nothing", [&] { items.insert(); }, "IDSCR"},
            {"data source off", [&] { items.cancel(), d.dsr_Cikk->setEnabled(false); }, ""},
            {"data source on", [&] { d.dsr_Cikk->setEnabled(true); }, "IER"},
            {"table closed", [&] { items.close(); }, ""},
        };
        for (const auto& s : steps) {
            s.act();
            // The failure message gives the step's name and the letters actually found, so a
            // mismatch points to one step.
            QVERIFY2(enabledButtons(nav) == QLatin1String(s.enabled),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(s.step), enabledButtons(nav))));
        }
        // The buttons never take the focus from the control being typed into.
        for (int i = 0; i < DbNavigator::actionCount; ++i)
            QCOMPARE(nav->button(Action(i))->focusPolicy(), Qt::NoFocus);
    }

    // The bench's Cikk table is ordered by MEGN, so Alma, Barack and Cékla are rows 1, 2 and 3.
    // Last gives 3, Prior 2, First 1 and Next 2.
    void movesInsertsAndDeletes()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbNavigator* nav = d.DBNavigator1;
        const struct {
            Action action;
            int recNo;
        } moves[] = {{Action::Last, 3}, {Action::Prior, 2}, {Action::First, 1}, {Action::Next, 2}};
        for (const auto& m : moves) {
            press(nav, m.action);
            QCOMPARE(bench.items->recNo(), m.recNo);
        }

        // A new row typed into the controls and posted.
        press(nav, Action::Insert);
        QCOMPARE(bench.items->state(), TableState::Insert);
        // An inserted row starts empty, so the bound edit shows no text.
        QCOMPARE(d.DBEdit1->text(), QString());
        // Focus is moved before typing so that each edit is the focused one when its keys arrive,
        // as with a user.
        d.DBEdit1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.DBEdit1, "Dinnye");
        d.DBEdit3->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.DBEdit3, "4");
        // DBEdit3 still has the focus, so the "4" is only stored if Post writes the focused edit
        // before posting.
        press(nav, Action::Post); // the edit that has the focus is written first
        QCOMPARE(bench.items->state(), TableState::Browse);
        // The row is read back through SQL, so it is checked on the server and not only in the
        // table's buffer.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, ':', DB) FROM Cikk WHERE MEGN = 'Dinnye'")),
                 QStringList{QStringLiteral("Dinnye:4")});
        // afterPost is connected to showCount in bind(): three rows plus Dinnye make 4.
        QCOMPARE(d.Label2->text(), QStringLiteral("4"));
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Dinnye"));

        // Delete asks through the table's BeforeDelete; "no" keeps the row.
        bench.items->beforeDelete = [](vem::db::Table&) {
            // The table's BeforeDelete decides from the answer whether the delete goes ahead.
            return vem::ui::AskYesNoBox(QStringLiteral("Biztosan törölhető ?"), QStringLiteral("Törlés jóváhagyás:"));
        };
        // The script answers the two questions in order: No for the first Delete, Yes for the
        // second.
        MessageScript script;
        script.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::No)
            .expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::Yes);
        // Answered No, so the count stays at 4.
        press(nav, Action::Delete);
        QCOMPARE(d.Label2->text(), QStringLiteral("4"));
        press(nav, Action::Delete);
        // Answered Yes; afterDelete updates the count to 3.
        QCOMPARE(d.Label2->text(), QStringLiteral("3"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Cikk WHERE MEGN = 'Dinnye'")), QStringList{QStringLiteral("0")});
        // After the delete the edit shows whichever row became current.
        QCOMPARE(d.DBEdit1->text(), bench.items->asString(u"MEGN"));
        VEM_VERIFY_SCRIPT(script);

        // Edit, then cancel: nothing stored; refresh shows what other workstations stored.
        press(nav, Action::Edit);
        QCOMPARE(bench.items->state(), TableState::Edit);
        press(nav, Action::Cancel);
        QCOMPARE(bench.items->state(), TableState::Browse);
        // The rows are inserted straight through SQL, so the open table and its grid still show 3
        // rows until a refresh.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cikk (MEGN) VALUES ('Eper'), ('Füge')"));
        QCOMPARE(d.DBGrid1->model()->rowCount(), 3);
        // The dialog's beforeAction refreshes the table and the count for Refresh, so the grid and
        // Label2 both reach 5.
        press(nav, Action::Refresh);
        QCOMPARE(d.DBGrid1->model()->rowCount(), 5);
        QCOMPARE(d.Label2->text(), QStringLiteral("5"));
    }

    // The navigator's beforeAction is replaced here, so the dialog's Refresh handling from bind()
    // no longer applies in this test.
    void beforeActionStopsSilentlyAndErrorsComeFromTheNavigator()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbNavigator* nav = d.DBNavigator1;
        QList<Action> asked;
        QSignalSpy clicked(nav, &DbNavigator::clicked);
        // Returning false refuses Next; throwing SilentAbort stops Last. Any other action would
        // proceed.
        nav->beforeAction = [&](Action a) {
            asked << a;
            if (a == Action::Last)
                throw vem::db::SilentAbort();
            return a != Action::Next;
        };
        // The script expects nothing, so a message box from the refusal or from the SilentAbort
        // fails it.
        MessageScript quiet; // any message fails the test
        press(nav, Action::Next);
        press(nav, Action::Last);
        QCOMPARE(bench.items->recNo(), 1);
        QCOMPARE(asked, (QList<Action>{Action::Next, Action::Last}));
        // Neither the refused action nor the aborted one emits clicked.
        QCOMPARE(clicked.count(), 0);
        VEM_VERIFY_SCRIPT(quiet);

        // BeforeAction is asked on a closed table too; the button then does nothing.
        nav->beforeAction = [&](Action a) {
            asked << a;
            return true;
        };
        // Switching off the data source disables every button, so the action is triggered
        // directly; a click would be ignored.
        d.dsr_Cikk->setEnabled(false);
        nav->trigger(Action::Next);
        QCOMPARE(asked.last(), Action::Next);
        // The action was allowed, but with the source off the row does not move.
        QCOMPARE(bench.items->recNo(), 1);
        d.dsr_Cikk->setEnabled(true);

        // What an action raises reaches the handler with the navigator as sender.
        RecordedErrors errors;
        // With the filter still applied, this makes the table empty, so Delete has no row and
        // raises.
        bench.items->setFilter(QStringLiteral("MEGN = 'Nincs'"));
        bench.items->setFiltered(true);
        nav->trigger(Action::Delete); // no row to delete
        // The raised error reaches the handler that RecordedErrors installed, with the navigator
        // as sender.
        QCOMPARE(errors.senders, QList<QObject*>{nav});
        press(nav, Action::Refresh);
        QCOMPARE(clicked.count(), 2); // the Next on the switched-off table, and this Refresh
        QCOMPARE(clicked.last().first().value<Action>(), Action::Refresh);
    }

    // A navigator with no data source, so only its defaults and the hint handling are checked.
    void shownButtonsAndHints()
    {
        DbNavigator nav;
        QCOMPARE(nav.visibleButtons().size(), DbNavigator::actionCount);
        QCOMPARE(nav.button(Action::First)->toolTip(), QStringLiteral("Első"));
        QCOMPARE(nav.button(Action::Refresh)->toolTip(), QStringLiteral("Frissítés"));
        QCOMPARE(nav.button(Action::Post)->toolTip(), QStringLiteral("Mentés"));

        // The buttons of a modify dialog and their hints, one per shown button.
        nav.setVisibleButtons({Action::Refresh, Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel});
        // The buttons come back in action order, whatever order they were set in.
        QCOMPARE(nav.visibleButtons(), (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Post,
                                                      Action::Cancel, Action::Refresh}));
        // Each hint is "tooltip|status text". The hints are given one per shown button, in the
        // order the buttons are shown.
        nav.setHints({QStringLiteral("Első rekord|Első rekord !"), QStringLiteral("Előző rekord|Előző rekord !"),
                      QStringLiteral("Következő rekord|Következő rekord !"), QStringLiteral("Utolsó rekord|Utolsó rekord !"),
                      QStringLiteral("Tárolás|Tárolás !"), QStringLiteral("Elvetés|Elvetés !"), QStringLiteral("Frissítés|Frissítés !")});
        QString status;
        // The sink records the last status text, so each Enter event below can be checked.
        vem::forms::setStatusHintSink([&status](const QString& text) { status = text; });
        const struct {
            Action action;
            const char* tip;
            const char* status;
        } hints[] = {
            {Action::First, "Első rekord", "Első rekord !"},
            {Action::Post, "Tárolás", "Tárolás !"},
            {Action::Cancel, "Elvetés", "Elvetés !"},
            {Action::Refresh, "Frissítés", "Frissítés !"},
            {Action::Insert, "Beszúrás", "Beszúrás"}, // hidden, untouched
        };
        for (const auto& h : hints) {
            QCOMPARE(nav.button(h.action)->toolTip(), QString::fromUtf8(h.tip));
            QEvent enter(QEvent::Enter);
            // The status text is sent when the pointer enters a button, which this event imitates.
            QCoreApplication::sendEvent(nav.button(h.action), &enter);
            QCOMPARE(status, QString::fromUtf8(h.status));
        }
        // The sink is cleared so that nothing writes to `status` after this function returns.
        vem::forms::setStatusHintSink({});
        // hint() returns the whole string as set, with both halves.
        QCOMPARE(nav.hint(Action::Post), QStringLiteral("Tárolás|Tárolás !"));
        QVERIFY(nav.button(Action::Insert)->isHidden());
        // isVisibleTo works even though the navigator itself is never shown.
        QVERIFY(!nav.button(Action::Edit)->isVisibleTo(&nav));
    }
};

int main(int argc, char** argv)
{
    // qExec runs the private slots in order, each building its own bench and database.
    vem::ui::GuardedApplication app(argc, argv);
    DbNavigatorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "db_navigator_test.moc"
