// The diary's dialogs, driven through their named controls inside the application on a server:
// the calendar's chosen day with its name day and entries, the views both tables get back, the
// refusals, the done flag against another workstation's delete and lock; the entries added,
// changed and deleted as the server stores them; the text search and the entry view; the
// entry's page against its golden capture and as PDF.
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include "data/module/data_module.h"
#include "data/module/database_messages.h"
#include "diary/calendar_dialog.h"
#include "diary/entry_dialogs.h"
#include "diary/entry_report.h"
#include "diary/entry_view.h"
#include "diary/search_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/text/date_text.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using vem::diary::EntryDialog;
using vem::diary::TForm106;
using vem::text::dateText;

namespace {

const QString warning = QStringLiteral("Figyelem:");
const QString done = QStringLiteral("Eljárás:");
const QString markedText = QStringLiteral("Kiválasztott bejegyzés elintézettként megjelölve !");
const QString alreadyDoneText = QStringLiteral("A kiválasztott bejegyzés már meg van jelölve elintézettként !!!");

QString today()
{
    return dateText(QDate::currentDate());
}

// An entry as another workstation or an earlier build stored it; an invalid `key` stores NULL.
void store(TestDatabase& db, const QString& day, const QString& time, const QString& text, const QVariant& key,
           const QString& description = {}, bool isDone = false)
{
    // Binds day, time, text, description and done flag in that order. The KEYF placeholder enters
    // the statement only when `key` is valid; otherwise the literal NULL is written and no sixth
    // value is bound, so placeholders and bound values always match. Example: store(db,
    // "2020.01.01", "08:00", "Régi", "1") binds six values, while passing QVariant() as the key
    // binds five.
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Hinapl (DAT, TIME, SZOV, LEIR, OK, KEYF) VALUES (?, ?, ?, ?, ?, %1)")
                  .arg(key.isValid() ? QStringLiteral("?") : QStringLiteral("NULL")));
    for (const QVariant& v : {QVariant(day), QVariant(time), QVariant(text), QVariant(description), QVariant(isDone)})
        q.addBindValue(v);
    if (key.isValid())
        q.addBindValue(key);
    VEM_VERIFY_SQL(q, q.exec());
}

// The stored entry of that key as "DAT|TIME|SZOV|LEIR|OK"; empty when there is none.
QString stored(TestDatabase& db, const QString& key)
{
    // CONCAT_WS joins the columns with '|'. IFNULL turns a NULL description into an empty field so
    // the row still yields one string. The flag comes back as 0 or 1, as in
    // "2020.01.01|08:00|Régi||0". Where several rows share the key, only the first row returned is
    // compared.
    const QStringList rows = serverColumn(
        db, QStringLiteral("SELECT CONCAT_WS('|', DAT, TIME, SZOV, IFNULL(LEIR, ''), OK) FROM Hinapl WHERE KEYF = '%1'").arg(key));
    return rows.value(0);
}

// The stored entry of that text as "DAT|TIME|SZOV|LEIR|OK"; empty when there is none.
QString storedEntry(TestDatabase& db, const QString& text)
{
    // Looks an entry up by its text rather than its key. Cases with NULL or shared empty keys
    // cannot tell their rows apart by KEYF, so they use this lookup.
    const QStringList rows = serverColumn(
        db, QStringLiteral("SELECT CONCAT_WS('|', DAT, TIME, SZOV, IFNULL(LEIR, ''), OK) FROM Hinapl WHERE SZOV = '%1'").arg(text));
    return rows.value(0);
}

// Counts every row of Hinapl whatever its day, so checks with it include entries stored on other
// days.
int storedCount(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM Hinapl")).value(0).toInt();
}

// Reads one field's column from the grid's model, row by row in the order the grid shows them. The
// values come as display strings, which is why the boolean OK column reads "True" or "False".
QStringList gridTexts(vem::forms::DbGrid* grid, const char16_t* field)
{
    QStringList out;
    const int column = grid->columnOf(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->model()->index(row, column).data().toString();
    return out;
}

// Chooses a day with a click in the calendar.
void chooseDay(TForm106* calendar, const QDate& day)
{
    // setSelectedDate alone does not emit QCalendarWidget::clicked, so the signal is emitted by
    // hand after the selection. The calendar dialog's click handling then sees the new day exactly
    // as after a real click.
    calendar->MonthCalendar1->setSelectedDate(day);
    Q_EMIT calendar->MonthCalendar1->clicked(day);
}

// Puts the grid, and so the diary's cursor, on the entry with that text.
void pickEntry(TForm106* calendar, const QString& text)
{
    // Finds the row by its SZOV text in grid order and makes column 0 of it current. The QCOMPARE
    // checks that the grid really moved, since the diary's cursor is taken to follow the grid's
    // current row.
    const int row = gridTexts(calendar->DBGrid1, u"SZOV").indexOf(text);
    QVERIFY2(row >= 0, qPrintable(text));
    calendar->DBGrid1->setCurrentIndex(calendar->DBGrid1->model()->index(row, 0));
    QCOMPARE(calendar->DBGrid1->currentRow(), row);
}

// Runs `inside` in the calendar as the main window's "Karbantartás" opens it, then closes it
// with "Befejezés". Dialogs and messages that `inside` opens are the caller's to script.
void inCalendar(RunningApp& running, ModalScript& modal, const std::function<void(TForm106*)>& inside)
{
    // The calendar form already exists before it is shown. Its script is registered before the
    // menu handler runs, so the modal run finds it; the handler only returns after the script has
    // pressed BitBtn4 and the dialog has closed. Anything `inside` checks therefore runs while
    // Form106 is modal.
    auto* calendar = vem::ui::form<TForm106>();
    QVERIFY(calendar);
    modal.expect(QStringLiteral("Form106"), [&](QDialog*) {
        inside(calendar);
        calendar->BitBtn4->click();
    });
    running.app.mainWindow()->Karbantarts1Click();
}

// Finds a dialog by object name. The cast yields null when the form is missing or is not an
// EntryDialog, which callers catch with QVERIFY.
EntryDialog* entryDialog(const char* name)
{
    return qobject_cast<EntryDialog*>(vem::ui::formByName(QString::fromLatin1(name)));
}

// An entry's key as the case's kind of keys has it: "own keys" its own, "NULL keys" NULL, else
// empty; entries of the last two kinds share their key.
QVariant keyOfKind(const QString& keys, const char* own)
{
    // Example: keyOfKind("own keys", "11") gives "11". "NULL keys" gives an invalid QVariant,
    // which store() writes as NULL. "empty keys" gives "", so two entries of that kind hold the
    // same empty key.
    if (keys == u"own keys")
        return QString::fromLatin1(own);
    return keys == u"NULL keys" ? QVariant() : QVariant(QStringLiteral(""));
}

// Only the sort fields, the filter text and the filtered flag are compared; any other member of
// TableView is ignored.
bool sameView(const vem::db::TableView& a, const vem::db::TableView& b)
{
    return a.indexFieldNames == b.indexFieldNames && a.filter == b.filter && a.filtered == b.filtered;
}

} // namespace

class DiaryDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this once before the first case; every case below relies on it for its scripted
    // dialogs and messages.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each row is a time mask text, an entry text and the expected refusal; an empty refusal means
    // the input is accepted. "  :  " is the untouched mask. The second row shows the time is
    // checked before the text, and "25:99" shows hours and minutes are not range-checked.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString required = QStringLiteral("Az időpont megadása kötelező !!!");
        const QString format = QStringLiteral("Hibás az időpont formátuma (helyes formátum: oo:pp) !!!");
        const QString noText = QStringLiteral("A bejegyzéshez szöveg megadása kötelező !!!");
        QTest::newRow("nothing typed") << "  :  " << "Szöveg" << required;
        QTest::newRow("nothing typed, no text: the time first") << "  :  " << "" << required;
        QTest::newRow("a blank before the colon") << "1 :30" << "Szöveg" << format;
        QTest::newRow("a blank at the end") << "12:3 " << "Szöveg" << format;
        QTest::newRow("a blank at the start") << " 2:30" << "Szöveg" << format;
        QTest::newRow("25:99 is not checked for range") << "25:99" << "Szöveg" << QString();
        QTest::newRow("blanks only") << "12:30" << "    " << noText;
        QTest::newRow("empty text") << "12:30" << "" << noText;
        QTest::newRow("leading blanks") << "00:00" << "  Szöveg" << QString();
    }
    void inputChecks()
    {
        QFETCH(QString, time);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        // entryInputRefusal returns an optional message. value_or maps "accepted" to an empty
        // string so one compare covers refusals and acceptance.
        QCOMPARE(vem::diary::entryInputRefusal(time, text).value_or(QString()), refusal);
    }

    // Today with its name day and entries, the description following the grid, another day by a
    // click and by leaving the calendar, and both tables' earlier views back after closing.
    void daysAndNameDays()
    {
        VEM_SCHEMA_DATABASE(db);
        const QDate now = QDate::currentDate();
        // today().mid(5) drops the year and its dot, so a day shown as "2025.03.01" gives "03.01"
        // and the name day matches every year. The second name row sits on 03.01 so that moving to
        // 2024.03.01 later finds a name.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Nevn (NEV, DAT, LEIR) VALUES ('Ágota', '%1', 'görög eredetű; jó'), "
                                    "('Hétköznapi', '03.01', 'más nap')")
                         .arg(today().mid(5)));
        store(*db, today(), QStringLiteral("08:30"), QStringLiteral("Első"), QStringLiteral("11"), QStringLiteral("egy\r\nkettő\r\n"));
        store(*db, today(), QStringLiteral("09:00"), QStringLiteral("Második"), QStringLiteral("12"));
        // This entry lies on another day, so it only appears after choosing 2024.02.29. It is also
        // the row the earlier diary filter below hides.
        store(*db, QStringLiteral("2024.02.29"), QStringLiteral("10:00"), QStringLiteral("Szökőnap"), QStringLiteral("13"));
        RunningApp running(*db);
        vem::db::Table& diary = *running.data().tbl_HInaplo;
        vem::db::Table& names = *running.data().tbl_Nevnap;
        // Views another dialog might have left.
        vem::db::TableView diaryBefore = diary.view();
        diaryBefore.indexFieldNames = QStringLiteral("SZOV");
        diaryBefore.filter = QStringLiteral("SZOV<>'Szökőnap'");
        diaryBefore.filtered = true;
        diary.setView(diaryBefore);
        vem::db::TableView namesBefore = names.view();
        namesBefore.filter = QStringLiteral("NEV='Hétköznapi'");
        namesBefore.filtered = true;
        names.setView(namesBefore);

        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            // Label2 and chosenDay hold the day as text. While the dialog is open the diary is
            // filtered to DAT='<today>' and the name table is unfiltered.
            QCOMPARE(c->Label2->text(), today());
            QCOMPARE(c->chosenDay(), today());
            QCOMPARE(c->MonthCalendar1->selectedDate(), now);
            QCOMPARE(c->Label5->text(), QStringLiteral("Ágota"));
            QCOMPARE(c->Label7->text(), QStringLiteral("görög eredetű; jó"));
            QCOMPARE(diary.filter(), QStringLiteral("DAT='%1'").arg(today()));
            QVERIFY(diary.filtered());
            QVERIFY(!names.filtered());
            // Two "False" flags means only today's two entries are listed, not the leap-day one.
            QCOMPARE(gridTexts(c->DBGrid1, u"OK"), (QStringList{QStringLiteral("False"), QStringLiteral("False")}));
            pickEntry(c, QStringLiteral("Első"));
            QCOMPARE(c->DBMemo1->toPlainText(), QStringLiteral("egy\nkettő\n"));
            pickEntry(c, QStringLiteral("Második"));
            QCOMPARE(c->DBMemo1->toPlainText(), QString());

            chooseDay(c, QDate(2024, 2, 29));
            QCOMPARE(c->Label2->text(), QStringLiteral("2024.02.29"));
            // No Nevn row lies on 02.29, so both name labels fall back to "Nem ismert".
            QCOMPARE(c->Label5->text(), QStringLiteral("Nem ismert"));
            QCOMPARE(c->Label7->text(), QStringLiteral("Nem ismert"));
            QCOMPARE(gridTexts(c->DBGrid1, u"SZOV"), QStringList{QStringLiteral("Szökőnap")});

            // Leaving the calendar takes the day chosen in it, without a click.
            c->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(c));
            c->MonthCalendar1->setFocus();
            c->MonthCalendar1->setSelectedDate(QDate(2024, 3, 1));
            c->DBGrid1->setFocus();
            QCOMPARE(c->Label2->text(), QStringLiteral("2024.03.01"));
            QCOMPARE(c->Label5->text(), QStringLiteral("Hétköznapi"));
            QVERIFY(gridTexts(c->DBGrid1, u"SZOV").isEmpty());
        });
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY(sameView(diary.view(), diaryBefore));
        QVERIFY(sameView(names.view(), namesBefore));
        // With the earlier filter back, which excludes "Szökőnap", two of the three stored rows
        // remain.
        QCOMPARE(diary.recordCount(), 2);
    }

    void nameDayLookupError()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        // The table is renamed after the application has started but before the calendar opens, so
        // only the calendar's name-day lookup meets the missing table. It is renamed back inside
        // the callback so that closing the dialog finds it.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Nevn TO Nevn_el"));
        MessageScript messages;
        // The lookup failure must show this one message; the callback then checks that both labels
        // fall back and the day is still shown.
        messages.expect(QStringLiteral("Névnap keresés:"), QStringLiteral("Hiba történt !!!"));
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            QCOMPARE(c->Label5->text(), QStringLiteral("Nem ismert"));
            QCOMPARE(c->Label7->text(), QStringLiteral("Nem ismert"));
            QCOMPARE(c->Label2->text(), today());
            VEM_EXEC(db, QStringLiteral("RENAME TABLE Nevn_el TO Nevn"));
        });
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(messages);
    }

    // "Módosítás", "Törlés" and "OK" on a day without entries open nothing and change nothing.
    void refusalsOnAnEmptyDay()
    {
        VEM_SCHEMA_DATABASE(db);
        // The only entry lies on 2020.01.01, so today's list is empty when the calendar opens.
        store(*db, QStringLiteral("2020.01.01"), QStringLiteral("08:00"), QStringLiteral("Régi"), QStringLiteral("1"));
        RunningApp running(*db);
        MessageScript messages;
        // Each of the three buttons must show noEntryOnDayText once, in the order clicked. The
        // final check shows the old row unchanged, with its flag still 0.
        for (int i = 0; i < 3; ++i)
            messages.expect(warning, vem::diary::noEntryOnDayText);
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            c->BitBtn2->click();
            c->BitBtn3->click();
            c->BitBtn5->click();
        });
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(stored(*db, QStringLiteral("1")), QStringLiteral("2020.01.01|08:00|Régi||0"));
    }

    // "OK" marks the chosen entry once; an entry another workstation deleted meanwhile is not
    // mistaken for the one the cursor lands on; an entry locked elsewhere asks the retry question.
    void markingDone()
    {
        VEM_SCHEMA_DATABASE(db);
        store(*db, today(), QStringLiteral("08:00"), QStringLiteral("Első"), QStringLiteral("11"));
        store(*db, today(), QStringLiteral("09:00"), QStringLiteral("Második"), QStringLiteral("12"));
        store(*db, today(), QStringLiteral("10:00"), QStringLiteral("Harmadik"), QStringLiteral("13"));
        RunningApp running(*db);
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            pickEntry(c, QStringLiteral("Első"));
            {
                // Both clicks share one script. The first click sets the flag and shows markedText
                // under `done`; the second finds it already set and warns with alreadyDoneText.
                MessageScript messages;
                messages.expect(done, markedText);
                messages.expect(warning, alreadyDoneText);
                c->BitBtn5->click();
                c->BitBtn5->click();
                VEM_VERIFY_SCRIPT(messages);
            }
            QCOMPARE(stored(*db, QStringLiteral("11")), QStringLiteral("%1|08:00|Első||1").arg(today()));
            // Exactly one "True" in the grid, and at Első's row, shows the grid was refreshed and
            // no other row got the flag.
            const QStringList texts = gridTexts(c->DBGrid1, u"SZOV");
            const QStringList flags = gridTexts(c->DBGrid1, u"OK");
            QCOMPARE(flags.count(QStringLiteral("True")), 1);
            QCOMPARE(flags.value(texts.indexOf(QStringLiteral("Első"))), QStringLiteral("True"));

            pickEntry(c, QStringLiteral("Második"));
            VEM_EXEC(db, QStringLiteral("DELETE FROM Hinapl WHERE KEYF = '12'"));
            {
                MessageScript messages;
                messages.expect(warning, vem::diary::entryGoneText);
                c->BitBtn5->click();
                VEM_VERIFY_SCRIPT(messages);
            }
            QCOMPARE(stored(*db, QStringLiteral("13")), QStringLiteral("%1|10:00|Harmadik||0").arg(today()));

            pickEntry(c, QStringLiteral("Harmadik"));
            // A second connection under its own name opens a transaction and takes a row lock on
            // key 13 with SELECT ... FOR UPDATE. The diary's update cannot get that lock, so it
            // asks the retry question, which is answered No, and the row stays 0. ROLLBACK then
            // releases the lock.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(db->connection(), QStringLiteral("diary_locker"));
            {
                QVERIFY(other.open());
                QSqlQuery lock(other);
                VEM_VERIFY_SQL(lock, lock.exec(QStringLiteral("START TRANSACTION")));
                VEM_VERIFY_SQL(lock, lock.exec(QStringLiteral("SELECT * FROM Hinapl WHERE KEYF = '13' FOR UPDATE")));
                MessageScript messages;
                messages.expect(warning,
                                QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                                vem::ui::Answer::No);
                c->BitBtn5->click();
                VEM_VERIFY_SCRIPT(messages);
                QCOMPARE(stored(*db, QStringLiteral("13")), QStringLiteral("%1|10:00|Harmadik||0").arg(today()));
                VEM_VERIFY_SQL(lock, lock.exec(QStringLiteral("ROLLBACK")));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("diary_locker"));
            // Picked again after the lock is gone, "OK" marks the entry and its flag becomes 1.
            pickEntry(c, QStringLiteral("Harmadik"));
            MessageScript messages;
            messages.expect(done, markedText);
            c->BitBtn5->click();
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(stored(*db, QStringLiteral("13")), QStringLiteral("%1|10:00|Harmadik||1").arg(today()));
        });
        VEM_VERIFY_SCRIPT(modal);
    }

    // New entries: a check that refuses stores nothing; a stored entry keeps its text as typed
    // (leading blanks too), its description's lines and a new key the server holds nowhere;
    // "Elvet" empties the inputs; the calendar's grid shows the new entries.
    void addingEntries()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        running.data().tbl_HInaplo->readRows();
        // Another workstation's entry, stored after this one read the diary, holds the first key.
        store(*db, QStringLiteral("2020.01.01"), QStringLiteral("08:00"), QStringLiteral("Másik gép"), QStringLiteral("77"));
        QList<qint64> keys{77, 78};
        EntryDialog::keyCandidates = [&] { return keys.takeFirst(); };
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            EntryDialog* add = entryDialog("Form107");
            QVERIFY(add);
            // The add dialog's script is registered inside the calendar callback, before BitBtn1
            // opens Form107.
            modal.expect(QStringLiteral("Form107"), [&](QDialog*) {
                QCOMPARE(add->windowTitle(), QStringLiteral("Határidő napló bejegyzések felvétele:"));
                QCOMPARE(add->Edit1->text(), today());
                QVERIFY(add->Edit1->isReadOnly());
                QCOMPARE(add->MaskEdit1->text(), QStringLiteral("  :  "));
                // The text keeps its leading blanks. The first store attempt has the empty mask,
                // so it is refused with the time message and the count stays at the one row the
                // other workstation stored.
                add->Edit3->setText(QStringLiteral("  Vezetőségi ülés"));
                {
                    MessageScript messages;
                    messages.expect(warning, QStringLiteral("Az időpont megadása kötelező !!!"));
                    add->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(messages);
                }
                QCOMPARE(storedCount(*db), 1);
                add->MaskEdit1->setFocus();
                // The cursor goes to position 0 so the typed "0930" fills the mask from its start;
                // the mask supplies the colon, giving "09:30".
                add->MaskEdit1->setCursorPosition(0);
                QTest::keyClicks(add->MaskEdit1, QStringLiteral("0930"));
                // Lines given with "\n" are expected back stored with CR LF and a trailing CR LF:
                // "első\r\nmásodik\r\n".
                add->Memo1->setPlainText(QStringLiteral("első\nmásodik"));
                add->BitBtn2->click();
                QCOMPARE(stored(*db, QStringLiteral("78")),
                         QStringLiteral("%1|09:30|  Vezetőségi ülés|első\r\nmásodik\r\n|0").arg(today()));
                // After a successful store the date stays and the other inputs reset: the text and
                // memo to empty, the time to the empty mask.
                QCOMPARE(add->Edit1->text(), today());
                QCOMPARE(add->MaskEdit1->text(), QStringLiteral("  :  "));
                QCOMPARE(add->Edit3->text(), QString());
                QCOMPARE(add->Memo1->toPlainText(), QString());

                add->Edit3->setText(QStringLiteral("elvetendő"));
                add->MaskEdit1->setText(QStringLiteral("11:11"));
                // BitBtn3 empties the inputs without storing anything.
                add->BitBtn3->click();
                QCOMPARE(add->Edit3->text(), QString());
                QCOMPARE(add->MaskEdit1->text(), QStringLiteral("  :  "));

                EntryDialog::keyCandidates = nullptr;
                add->MaskEdit1->setText(QStringLiteral("25:99"));
                add->Edit3->setText(QStringLiteral("Késő este"));
                add->BitBtn2->click();
                add->MaskEdit1->setText(QStringLiteral("07:15"));
                add->Edit3->setText(QStringLiteral("Korán"));
                add->BitBtn2->click();
                // BitBtn1 closes the add dialog, returning to the calendar, whose grid must then
                // list the new entries ordered by TIME as text: "07:15", "09:30", "25:99".
                add->BitBtn1->click();
            });
            c->BitBtn1->click();
            // The day's entries by their time, whatever order they were stored in.
            QCOMPARE(gridTexts(c->DBGrid1, u"TIME"), (QStringList{QStringLiteral("07:15"), QStringLiteral("09:30"), QStringLiteral("25:99")}));
        });
        VEM_VERIFY_SCRIPT(modal);
        EntryDialog::keyCandidates = nullptr;
        // Exactly one row must hold the entry stored with the server-drawn key.
        const QStringList drawn = serverColumn(*db, QStringLiteral("SELECT KEYF FROM Hinapl WHERE SZOV = 'Késő este'"));
        QCOMPARE(drawn.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{1,10}$")).match(drawn[0]).hasMatch(), qPrintable(drawn[0]));
        QVERIFY(drawn[0] != QStringLiteral("77") && drawn[0] != QStringLiteral("78"));
    }

    // A change keeps the day and the done flag; "Elvet" shows the stored entry again; a delete
    // removes the shown entry only, and an entry gone meanwhile deletes nothing else.
    void modifyingAndDeleting()
    {
        VEM_SCHEMA_DATABASE(db);
        store(*db, today(), QStringLiteral("08:00"), QStringLiteral("Első"), QStringLiteral("11"), QStringLiteral("a\r\n"), true);
        store(*db, today(), QStringLiteral("09:00"), QStringLiteral("Második"), QStringLiteral("12"));
        store(*db, today(), QStringLiteral("10:00"), QStringLiteral("Harmadik"), QStringLiteral("13"));
        RunningApp running(*db);
        EntryDialog* modify = entryDialog("Form108");
        EntryDialog* remove = entryDialog("Form109");
        QVERIFY(modify && remove);
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            pickEntry(c, QStringLiteral("Első"));
            modal.expect(QStringLiteral("Form108"), [&](QDialog*) {
                QCOMPARE(modify->Edit1->text(), today());
                QCOMPARE(modify->MaskEdit1->text(), QStringLiteral("08:00"));
                QCOMPARE(modify->Edit3->text(), QStringLiteral("Első"));
                QCOMPARE(modify->Memo1->toPlainText(), QStringLiteral("a\n"));
                modify->MaskEdit1->setText(QStringLiteral("1 :30"));
                {
                    MessageScript messages;
                    messages.expect(warning, QStringLiteral("Hibás az időpont formátuma (helyes formátum: oo:pp) !!!"));
                    modify->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(messages);
                }
                QCOMPARE(stored(*db, QStringLiteral("11")), QStringLiteral("%1|08:00|Első|a\r\n|1").arg(today()));
                modify->MaskEdit1->setText(QStringLiteral("10:45"));
                modify->Edit3->setText(QStringLiteral("Első, módosítva"));
                modify->Memo1->setPlainText(QStringLiteral("a\nb"));
                {
                    MessageScript messages;
                    messages.expect(warning, QStringLiteral("Adatok módosítása rendben megtörtént !!!"));
                    modify->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(messages);
                }
                // The memo's "a\nb" is stored as "a\r\nb\r\n"; the day and the flag are unchanged.
                QCOMPARE(stored(*db, QStringLiteral("11")), QStringLiteral("%1|10:45|Első, módosítva|a\r\nb\r\n|1").arg(today()));
                modify->Edit3->setText(QStringLiteral("elvetendő"));
                // BitBtn3 reloads the stored entry over the typed text. The memo gains a trailing
                // newline from the stored CR LF.
                modify->BitBtn3->click();
                QCOMPARE(modify->Edit3->text(), QStringLiteral("Első, módosítva"));
                QCOMPARE(modify->Memo1->toPlainText(), QStringLiteral("a\nb\n"));
                modify->BitBtn1->click();
            });
            c->BitBtn2->click();

            pickEntry(c, QStringLiteral("Első, módosítva"));
            modal.expect(QStringLiteral("Form109"), [&](QDialog* d) {
                QCOMPARE(remove->Edit3->text(), QStringLiteral("Első, módosítva"));
                // The delete dialog shows its inputs read-only and has no BitBtn3 at all. After
                // deleting, it hides itself and empties Edit3.
                QVERIFY(remove->MaskEdit1->isReadOnly() && remove->Edit3->isReadOnly() && remove->Memo1->isReadOnly());
                QCOMPARE(remove->BitBtn3, nullptr);
                MessageScript messages;
                messages.expect(done, QStringLiteral("A napló bejegyzés törlése megtörtént !"));
                remove->BitBtn2->click();
                VEM_VERIFY_SCRIPT(messages);
                QVERIFY(!d->isVisible());
                QCOMPARE(remove->Edit3->text(), QString());
            });
            c->BitBtn3->click();
            // Only key 11 is gone; the other two rows remain.
            QCOMPARE(stored(*db, QStringLiteral("11")), QString());
            QCOMPARE(storedCount(*db), 2);

            pickEntry(c, QStringLiteral("Második"));
            modal.expect(QStringLiteral("Form109"), [&](QDialog* d) {
                QCOMPARE(remove->Edit3->text(), QStringLiteral("Második"));
                VEM_EXEC(db, QStringLiteral("DELETE FROM Hinapl WHERE KEYF = '12'"));
                MessageScript messages;
                messages.expect(warning, vem::diary::entryGoneText);
                remove->BitBtn2->click();
                VEM_VERIFY_SCRIPT(messages);
                QVERIFY(!d->isVisible());
            });
            c->BitBtn3->click();
            QCOMPARE(gridTexts(c->DBGrid1, u"SZOV"), QStringList{QStringLiteral("Harmadik")});
        });
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(stored(*db, QStringLiteral("13")), QStringLiteral("%1|10:00|Harmadik||0").arg(today()));
    }

    // Another workstation deletes or holds the entry a dialog acts on: "Tárol", "Töröl" and "OK"
    // act on that entry or refuse with a message, report success only for it, never write or
    // delete the entry after it, and never bring a deleted entry back as a new one; also where
    // the day's two entries share a NULL or an empty key, as an earlier build stored them.
    void entryChangedElsewhere_data()
    {
        QTest::addColumn<QString>("form");        // Form108, Form109, or Form106 for "OK"
        QTest::addColumn<QString>("other");       // deletes, holds (answered "Nem"), holds then deletes ("Igen")
        QTest::addColumn<bool>("onlyEntry");      // "Első" is the day's only entry
        // The entries' KEYF: their own, NULL, or empty; "Második" on another day with the same
        // empty key where "Első" is the day's only entry.
        QTest::addColumn<QString>("keys");
        // The nested loops give 3 x 3 x 2 x 3 = 54 combinations. The condition keeps "the day's
        // only entry" rows only for "deletes" and never with NULL keys. That leaves 27 + 6 = 33
        // rows, named for example "Form108, holds then deletes, own keys".
        for (const char* form : {"Form108", "Form109", "Form106"})
            for (const char* other : {"deletes", "holds", "holds then deletes"})
                for (bool only : {false, true})
                    for (const char* keys : {"own keys", "NULL keys", "empty keys"})
                        if ((!only || QByteArray(other) == "deletes")
                            && (!only || QByteArray(keys) != "NULL keys"))
                            QTest::addRow("%s, %s%s, %s", form, other, only ? ", the day's only entry" : "", keys)
                                << QString::fromLatin1(form) << QString::fromLatin1(other) << only << QString::fromLatin1(keys);
    }

    void entryChangedElsewhere()
    {
        QFETCH(QString, form);
        QFETCH(QString, other);
        QFETCH(bool, onlyEntry);
        QFETCH(QString, keys);
        VEM_SCHEMA_DATABASE(db);
        // keyOf is shared by the stores and the final key check, so both agree on what each
        // entry's key was.
        const auto keyOf = [&](const char* own) { return keyOfKind(keys, own); };
        store(*db, today(), QStringLiteral("08:00"), QStringLiteral("Első"), keyOf("11"));
        // Where "Első" is the day's only entry, one of the same empty key on the next day.
        const bool secondStored = !onlyEntry || keys == QStringLiteral("empty keys");
        const QString secondDay = onlyEntry ? dateText(QDate::currentDate().addDays(1)) : today();
        if (secondStored)
            store(*db, secondDay, QStringLiteral("09:00"), QStringLiteral("Második"), keyOf("12"));
        const QString second = QStringLiteral("%1|09:00|Második||0").arg(secondDay);
        RunningApp running(*db);
        // A separate connection holds the lock, so its transaction is not part of the
        // application's own session.
        QSqlDatabase holder = db->openConnection();
        const auto run = [&](const QString& sql) {
            QSqlQuery q(holder);
            VEM_VERIFY_SQL(q, q.exec(sql));
        };
        // `holds` covers "holds" and "holds then deletes"; `gone` covers "deletes" and "holds then
        // deletes". So "deletes" gives false/true, "holds" true/false, and "holds then deletes"
        // true/true.
        const bool holds = other.startsWith(QStringLiteral("holds"));
        const bool gone = other != QStringLiteral("holds");
        // The delete path asks a different retry question from the change and "OK" paths.
        const QString heldQuestion = form == QStringLiteral("Form109")
                                         ? QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?")
                                         : QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
        // What the user presses once the other workstation has acted, and the messages then.
        const auto act = [&](QPushButton* button) {
            // The other workstation acts before the user's click: it either locks Első's row in an
            // open transaction or deletes it outright.
            if (holds) {
                run(QStringLiteral("START TRANSACTION"));
                run(QStringLiteral("SELECT 1 FROM Hinapl WHERE SZOV = 'Első' FOR UPDATE"));
            } else {
                VEM_EXEC(db, QStringLiteral("DELETE FROM Hinapl WHERE SZOV = 'Első'"));
            }
            MessageScript messages;
            // When the row is held, the delete dialog first shows a plain message, then the retry
            // question. The answer is Yes only when the row will be gone; while that box is shown,
            // the holder deletes and commits, so the retry finds no row. Otherwise the answer is
            // No, and ROLLBACK after the click releases the lock.
            if (holds) {
                if (form == QStringLiteral("Form109"))
                    messages.expectPlain(QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !"));
                messages.expect(warning, heldQuestion, gone ? vem::ui::Answer::Yes : vem::ui::Answer::No);
                if (gone)
                    messages.whileShown([&](QMessageBox*) {
                        run(QStringLiteral("DELETE FROM Hinapl WHERE SZOV = 'Első'"));
                        run(QStringLiteral("COMMIT"));
                    });
            }
            // Found gone before anything is locked, the dialogs tell it in their own words.
            if (!holds && form == QStringLiteral("Form109"))
                messages.expect(warning, vem::diary::entryGoneText);
            else if (!holds && form == QStringLiteral("Form106"))
                messages.expect(warning, onlyEntry ? vem::diary::noEntryOnDayText : vem::diary::entryGoneText);
            else if (gone)
                messages.expect(warning, vem::data::rowGoneText);
            button->click();
            VEM_VERIFY_SCRIPT(messages);
            if (!gone)
                run(QStringLiteral("ROLLBACK"));
        };
        EntryDialog* modify = entryDialog("Form108");
        EntryDialog* remove = entryDialog("Form109");
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            pickEntry(c, QStringLiteral("Első"));
            // "OK" acts straight from the calendar with no dialog to script. The return ends the
            // callback, so inCalendar closes the calendar.
            if (form == QStringLiteral("Form106")) {
                act(c->BitBtn5);
                return;
            }
            EntryDialog* entry = form == QStringLiteral("Form108") ? modify : remove;
            // The change dialog gets a new time and text first, so the final checks can show that
            // neither reached the entry after Első.
            modal.expect(form, [&](QDialog* d) {
                if (entry == modify) {
                    modify->MaskEdit1->setText(QStringLiteral("11:11"));
                    modify->Edit3->setText(QStringLiteral("Gépelt"));
                }
                act(entry->BitBtn2);
                // The dialog stays, what was typed with it; the delete dialog that found its
                // entry gone before the delete closes.
                QCOMPARE(d->isVisible(), holds || entry == modify);
                QCOMPARE(entry->Edit3->text(), entry == modify ? QStringLiteral("Gépelt") : QStringLiteral("Első"));
                // Pressed again after the row vanished, "Tárol" must refuse with entryGoneText
                // rather than write the typed values to whatever is now current.
                if (entry == modify && gone) {
                    {
                        // Pressed again: the entry now current is not the one the inputs hold.
                        MessageScript messages;
                        messages.expect(warning, vem::diary::entryGoneText);
                        modify->BitBtn2->click();
                        VEM_VERIFY_SCRIPT(messages);
                    }
                    // "Elvet" shows the entry current now, which "Tárol" then changes (stored as
                    // it is, nothing typed); with none left, nothing is shown to store.
                    modify->BitBtn3->click();
                    QCOMPARE(modify->Edit3->text(), onlyEntry ? QString() : QStringLiteral("Második"));
                    MessageScript messages;
                    messages.expect(warning, onlyEntry ? QStringLiteral("Az időpont megadása kötelező !!!")
                                                       : QStringLiteral("Adatok módosítása rendben megtörtént !!!"));
                    modify->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(messages);
                }
                // Closing ends the modal run so the calendar callback continues; the held cases
                // would otherwise leave the dialog open.
                d->close();
            });
            (entry == modify ? c->BitBtn2 : c->BitBtn3)->click();
        });
        VEM_VERIFY_SCRIPT(modal);
        // Első must be gone exactly when `gone`, Második as stored, and the count must add up. No
        // deleted entry may return as a new row.
        QCOMPARE(storedEntry(*db, QStringLiteral("Első")), gone ? QString() : QStringLiteral("%1|08:00|Első||0").arg(today()));
        QCOMPARE(storedEntry(*db, QStringLiteral("Második")), secondStored ? second : QString());
        QCOMPARE(storedCount(*db), (gone ? 0 : 1) + (secondStored ? 1 : 0));
        // The keys as they were stored.
        const auto keyText = [&](const char* own) { return keyOf(own).isValid() ? keyOf(own).toString() : QStringLiteral("NULL"); };
        // The key of each remaining row, in SZOV order (Első sorts before Második), must be
        // exactly the key it was stored with.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IFNULL(KEYF, 'NULL') FROM Hinapl ORDER BY SZOV")),
                 (gone ? QStringList() : QStringList{keyText("11")}) + (secondStored ? QStringList{keyText("12")} : QStringList()));
    }

    // A mouse click on "OK", "Módosítás" or "Törlés" moves the focus out of the calendar first,
    // which re-reads the day before the button acts: it acts on the entry the user saw, which
    // another workstation deleted meanwhile is refused, every row as it was (never the entry
    // that took its place), whatever the keys; one the user clicks in the list then is the one.
    void aClickActsOnTheEntrySeen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keys");
        // Three buttons times three key kinds give nine rows, such as "BitBtn2, NULL keys".
        for (const char* button : {"BitBtn5", "BitBtn2", "BitBtn3"})
            for (const char* keys : {"own keys", "NULL keys", "empty keys"})
                QTest::addRow("%s, %s", button, keys) << QString::fromLatin1(button) << QString::fromLatin1(keys);
    }
    void aClickActsOnTheEntrySeen()
    {
        QFETCH(QString, button);
        QFETCH(QString, keys);
        VEM_SCHEMA_DATABASE(db);
        const auto keyOf = [&](const char* own) { return keyOfKind(keys, own); };
        store(*db, today(), QStringLiteral("08:00"), QStringLiteral("Első"), keyOf("11"));
        store(*db, today(), QStringLiteral("09:00"), QStringLiteral("Második"), keyOf("12"));
        store(*db, today(), QStringLiteral("10:00"), QStringLiteral("Harmadik"), keyOf("13"));
        const QString second = QStringLiteral("%1|09:00|Második||0").arg(today());
        const QString third = QStringLiteral("%1|10:00|Harmadik||0").arg(today());
        RunningApp running(*db);
        // BitBtn2 opens Form108 and BitBtn3 Form109. For BitBtn5 no dialog opens, so `form` and
        // `entry` go unused on that path.
        const QString form = button == u"BitBtn2" ? QStringLiteral("Form108") : QStringLiteral("Form109");
        EntryDialog* entry = entryDialog(button == u"BitBtn2" ? "Form108" : "Form109");
        ModalScript modal;
        inCalendar(running, modal, [&](TForm106* c) {
            auto* pressed = c->findChild<QPushButton*>(button);
            QVERIFY(pressed);
            c->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(c));
            // A calendar widget may hand its focus to a focus proxy. The test focuses that widget
            // when present, so hasFocus is checked where the focus really lands.
            QWidget* calendar = c->MonthCalendar1->focusProxy() ? c->MonthCalendar1->focusProxy() : c->MonthCalendar1;
            // The day chosen in the calendar, its first entry shown current.
            chooseDay(c, QDate::currentDate());
            calendar->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(calendar->hasFocus());
            QCOMPARE(gridTexts(c->DBGrid1, u"SZOV").value(c->DBGrid1->currentRow()), QStringLiteral("Első"));
            VEM_EXEC(db, QStringLiteral("DELETE FROM Hinapl WHERE SZOV = 'Első'"));
            {
                MessageScript messages;
                messages.expect(warning, vem::diary::entryGoneText);
                // The mouse click moves the focus out of the calendar, which re-reads the day
                // before the button acts. The button must then refuse with entryGoneText for the
                // entry the user saw, not act on Második, which is now first.
                QTest::mouseClick(pressed, Qt::LeftButton);
                VEM_VERIFY_SCRIPT(messages);
            }
            // Both other rows are untouched: nothing was marked, opened for change or deleted.
            QCOMPARE(storedEntry(*db, QStringLiteral("Második")), second);
            QCOMPARE(storedEntry(*db, QStringLiteral("Harmadik")), third);
            QCOMPARE(storedCount(*db), 2);

            // "Harmadik" clicked in the list, the focus back in the calendar: that entry.
            const int row = gridTexts(c->DBGrid1, u"SZOV").indexOf(QStringLiteral("Harmadik"));
            QVERIFY(row >= 0);
            QTest::mouseClick(c->DBGrid1->viewport(), Qt::LeftButton, {},
                              c->DBGrid1->visualRect(c->DBGrid1->model()->index(row, 1)).center());
            QCOMPARE(c->DBGrid1->currentRow(), row);
            calendar->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(calendar->hasFocus());
            MessageScript messages;
            QString shown;
            // "OK" expects markedText; the two dialog buttons instead record what the opened
            // dialog shows, then close it.
            if (button == u"BitBtn5")
                messages.expect(done, markedText);
            else
                modal.expect(form, [&](QDialog* d) {
                    shown = entry->Edit3->text();
                    d->close();
                });
            QTest::mouseClick(pressed, Qt::LeftButton);
            VEM_VERIFY_SCRIPT(messages);
            if (button == u"BitBtn5")
                QCOMPARE(storedEntry(*db, QStringLiteral("Harmadik")), QString(third).replace(third.size() - 1, 1, u'1'));
            else
                QCOMPARE(shown, QStringLiteral("Harmadik"));
            // Második stays untouched on every path.
            QCOMPARE(storedEntry(*db, QStringLiteral("Második")), second);
        });
        VEM_VERIFY_SCRIPT(modal);
    }

    void searchAndEntryView();
    void entryPrint();
};

// The search's order and flag, its case-sensitive prefix search over every entry, the entry
// view it opens, and the diary's earlier view back afterwards.
void DiaryDialogsTest::searchAndEntryView()
{
    VEM_SCHEMA_DATABASE(db);
    // Five entries of mixed case and days, two of them today.
    store(*db, QStringLiteral("2026.01.05"), QStringLiteral("08:00"), QStringLiteral("Körte"), QStringLiteral("1"));
    store(*db, today(), QStringLiteral("09:00"), QStringLiteral("alma"), QStringLiteral("2"), QStringLiteral("kis betűvel"));
    store(*db, QStringLiteral("2025.05.05"), QStringLiteral("10:00"), QStringLiteral("Alma"), QStringLiteral("3"));
    store(*db, today(), QStringLiteral("11:00"), QStringLiteral("Almás pite"), QStringLiteral("4"), {}, true);
    store(*db, QStringLiteral("2024.02.29"), QStringLiteral("12:00"), QStringLiteral("banán"), QStringLiteral("5"));
    // inTextOrder is the server's own SZOV ordering, used as the expected grid order rather than a
    // fixed list, so the test follows the server's collation.
    const QStringList inTextOrder = serverColumn(*db, QStringLiteral("SELECT SZOV FROM Hinapl ORDER BY SZOV"));
    RunningApp running(*db);
    vem::db::Table& diary = *running.data().tbl_HInaplo;
    vem::db::TableView before = diary.view();
    // The earlier view hides done entries, so recordCount is 4 afterwards: Almás pite carries the
    // flag.
    before.filter = QStringLiteral("OK<>'true'");
    before.filtered = true;
    diary.setView(before);
    auto* search = vem::ui::form<vem::diary::TForm111>();
    auto* view = vem::ui::form<vem::diary::TForm112>();
    QVERIFY(search && view);
    // Returns the first text in server order that starts with the prefix. QString::startsWith is
    // case-sensitive here, so "Alm" skips "alma" and yields whichever of "Alma" and "Almás pite"
    // comes first.
    const auto firstBeginning = [&](const QString& prefix) {
        for (const QString& t : inTextOrder)
            if (t.startsWith(prefix))
                return t;
        return QString();
    };

    ModalScript modal;
    modal.expect(QStringLiteral("Form111"), [&](QDialog*) {
        // While the search is open, the diary is sorted by SZOV and unfiltered, yet its filter
        // text is kept for restoring.
        QCOMPARE(diary.indexFieldNames(), QStringLiteral("SZOV"));
        QVERIFY(!diary.filtered());
        QCOMPARE(diary.filter(), before.filter);
        QCOMPARE(gridTexts(search->DBGrid1, u"SZOV"), inTextOrder);
        QTest::keyClicks(search->Edit1, QStringLiteral("Alm"));
        QCOMPARE(diary.asString(u"SZOV"), firstBeginning(QStringLiteral("Alm")));
        search->Edit1->clear();
        // "alm" matches only "alma". The extra "x" makes "almx", which matches nothing, and the
        // cursor stays on "alma".
        QTest::keyClicks(search->Edit1, QStringLiteral("alm"));
        QCOMPARE(diary.asString(u"SZOV"), QStringLiteral("alma"));
        QTest::keyClicks(search->Edit1, QStringLiteral("x"));
        QCOMPARE(diary.asString(u"SZOV"), QStringLiteral("alma"));

        modal.expect(QStringLiteral("Form112"), [&](QDialog*) {
            // The entry view opened by BitBtn2 shows the current entry, "alma", with its day, time
            // and description. The navigator's Last moves it to the last text in order.
            QCOMPARE(view->Label7->text(), QStringLiteral("5"));
            QCOMPARE(view->DBEdit3->text(), QStringLiteral("alma"));
            QCOMPARE(view->DBEdit1->text(), today());
            QCOMPARE(view->DBEdit2->text(), QStringLiteral("09:00"));
            QCOMPARE(view->DBMemo1->toPlainText(), QStringLiteral("kis betűvel"));
            view->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Last);
            QCOMPARE(view->DBEdit3->text(), inTextOrder.last());
            view->BitBtn1->click();
        });
        search->BitBtn2->click();
        // Opened again by a double-click in the grid, the view must still show the last entry, so
        // the cursor is not reset between openings.
        modal.expect(QStringLiteral("Form112"), [&](QDialog*) { QCOMPARE(view->DBEdit3->text(), inTextOrder.last()); });
        doubleClickView(search->DBGrid1);
        search->BitBtn1->click();
    });
    // The menu handler opens the search modally; its script was registered above, before this
    // call.
    running.app.mainWindow()->Keress2Click();
    VEM_VERIFY_SCRIPT(modal);
    QVERIFY(sameView(diary.view(), before));
    QCOMPARE(diary.recordCount(), 4);
}

// Two entries printed one after the other from the entry view: each page against its golden
// capture, nothing of the first on the second, and the first as PDF read back.
void DiaryDialogsTest::entryPrint()
{
    VEM_SCHEMA_DATABASE(db);
    store(*db, QStringLiteral("2026.12.28"), QStringLiteral("14:30"), QStringLiteral("Vezetőségi ülés előkészítése"),
          QStringLiteral("1"), QStringLiteral("első sor\r\nmásodik sor\r\nharmadik sor\r\n"), true);
    store(*db, QStringLiteral("2026.12.29"), QStringLiteral("08:05"), QStringLiteral("Leltár"), QStringLiteral("2"));
    RunningApp running(*db);
    auto* view = vem::ui::form<vem::diary::TForm112>();
    auto* report = vem::ui::form<vem::diary::TQuickReport113>();
    QVERIFY(view && report);
    // The cursor is put on the first row and the entry view shown without a modal run, so its
    // buttons can be clicked directly.
    running.data().tbl_HInaplo->first();
    view->show();
    // Each print clicks SpeedButton1, which opens the preview modally. The script captures the
    // texts of the preview's document, then rejects it. A failed script is only warned about, so a
    // missing preview shows up as empty captures in the checks below.
    const auto print = [&] {
        QList<vem::report::CapturedText> captured;
        ModalScript modal;
        modal.expect(QStringLiteral("QuickReport113"), [&](QDialog* d) {
            captured = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
            d->reject();
        });
        view->SpeedButton1->click();
        QString why;
        if (!modal.verify(&why))
            qWarning("%s", qPrintable(why));
        return captured;
    };
    using vem::report::textsOf;

    const QList<vem::report::CapturedText> first = print();
    // The flag prints as "True". The CR LF lines print joined by "\n", without the trailing line
    // end.
    QCOMPARE(textsOf(first, u"QRLabel9"), QStringList{QStringLiteral("True")});
    QCOMPARE(textsOf(first, u"QRMemo1"), QStringList{QStringLiteral("első sor\nmásodik sor\nharmadik sor")});
    // The layout as left by printing the first entry is compared with its golden capture.
    VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("diary/golden/entry_print_done.txt"));
    vem::report::DocumentOptions options;
    // A fixed print time from goldenPrintTime keeps the page repeatable. The entry must fit on one
    // page, and the text read back must hold one form feed to match.
    options.printTime = goldenPrintTime();
    vem::report::Document document(report->layout(), options);
    QCOMPARE(document.pageCount(), 1);
    // The PDF is written into a temporary folder that is removed when `dir` goes out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bejegyzes.pdf"));
    QString error;
    QVERIFY2(vem::report::writePdf(document, pdf, &error), qPrintable(error));
    const QString text = pdfText(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(text.count(u'\f'), 1);
    for (const char* shown : {"Tárolt határidő napló bejegyzés", "2026.12.28", "14:30", "True", "Vezetőségi ülés előkészítése",
                              "harmadik sor", ". oldal"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
    // When VEMSOR_DIARY_PAGES names a folder, the PDF is kept there. QFile::copy does not
    // overwrite, so an existing file of that name makes this check fail.
    const QString folder = qEnvironmentVariable("VEMSOR_DIARY_PAGES");
    if (!folder.isEmpty())
        QVERIFY(QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("QuickReport113.pdf"))));

    // Next moves the view's cursor to the second entry. Its print must show "False" and an empty
    // memo, so nothing of the first entry carries over.
    view->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Next);
    QCOMPARE(view->DBEdit3->text(), QStringLiteral("Leltár"));
    const QList<vem::report::CapturedText> second = print();
    QCOMPARE(textsOf(second, u"QRLabel9"), QStringList{QStringLiteral("False")});
    QCOMPARE(textsOf(second, u"QRMemo1"), QStringList{QString()});
    VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("diary/golden/entry_print_open.txt"));
    view->BitBtn1->click();
}

int main(int argc, char** argv)
{
    // The dialogs are widgets, so a QApplication is needed before QTest::qExec runs the slots.
    QApplication app(argc, argv);
    DiaryDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "diary_dialogs_test.moc"
