// Data-aware edits, memo, check box and label, driven through the demo dialog on a real table:
// typing starts the edit, leaving writes, cancel, the row locks of another workstation, values
// the field refuses.
#include "platform/ui/exceptions.h"
#include "tests/forms/demo_dialog.h"
#include "tests/support/dialog_script.h"

#include <QtTest>

using namespace vem::test;
using vem::db::TableState;
using vem::forms::DbNavigator;
using vem::ui::Answer;

namespace {
// A key whose text is any character, as a keyboard layout gives it.
void typeCharacter(QWidget* w, const QString& ch)
{
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
}

void typeOver(QWidget* w, const QString& text)
{
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        typeCharacter(w, c);
}
} // namespace

class DataControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingStartsTheEditAndLeavingTheRowPostsIt()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Alma"));
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("1,5"));
        QCOMPARE(d.DBEdit3->text(), QStringLiteral("10"));
        QCOMPARE(d.DBText1->text(), QStringLiteral("Alma"));
        QCOMPARE(d.DBEdit1->maxLength(), 30); // CHAR(30)
        QCOMPARE(d.DBEdit2->maxLength(), 32767);

        d.DBEdit2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.DBEdit2, Qt::Key_A, Qt::ControlModifier); // selecting changes nothing
        QCOMPARE(bench.items->state(), TableState::Browse);
        typeOver(d.DBEdit2, QStringLiteral("3,75"));
        QCOMPARE(bench.items->state(), TableState::Edit);
        QCOMPARE(bench.items->asString(u"AKTK"), QStringLiteral("1,5")); // written on leaving

        // The first key took the row lock: another workstation is refused.
        Workstation other(*db);
        auto theirs = openItems(other);
        theirs->onEditError = [](vem::db::Table&, const vem::db::DbError&) { return vem::db::ErrorAction::Abandon; };
        QVERIFY_THROWS_EXCEPTION(vem::db::SilentAbort, theirs->edit());

        QTest::keyClick(d.DBEdit2, Qt::Key_Return); // Enter moves on, which leaves the edit
        QCOMPARE(QApplication::focusWidget(), d.DBEdit3);
        QCOMPARE(bench.items->asString(u"AKTK"), QStringLiteral("3,75"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Cikk WHERE MEGN = 'Alma'")), QStringList{QStringLiteral("1.5")});

        // The read-only edit takes no key.
        typeCharacter(d.DBEdit4, QStringLiteral("x"));
        QCOMPARE(d.DBEdit4->text(), QStringLiteral("Alma"));

        // Leaving the row posts it; every control shows the next row.
        d.DBNavigator1->button(DbNavigator::Action::Next)->click();
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Cikk WHERE MEGN = 'Alma'")), QStringList{QStringLiteral("3.75")});
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Barack"));
        QCOMPARE(d.DBEdit4->text(), QStringLiteral("Barack"));
        QCOMPARE(d.DBText1->text(), QStringLiteral("Barack"));
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("2,25"));
        theirs->refresh();
        theirs->edit(); // the lock went with the post
        theirs->cancel();

        // A text field written empty stays an empty text; a number field becomes NULL.
        d.DBEdit3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.DBEdit3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.DBEdit3, Qt::Key_Delete);
        d.DBEdit1->setFocus(Qt::TabFocusReason);
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT DB FROM Cikk WHERE MEGN = 'Barack'")), QStringList{QStringLiteral("NULL")});
    }

    void cancelAndEscapeBringTheStoredValuesBack()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        d.DBEdit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.DBEdit1, Qt::Key_Home); // the row read again keeps the caret
        typeCharacter(d.DBEdit1, QStringLiteral("X"));
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("XAlma"));

        d.DBEdit3->setFocus(Qt::TabFocusReason);
        typeOver(d.DBEdit3, QStringLiteral("77"));
        QTest::keyClick(d.DBEdit3, Qt::Key_Escape); // the field's value again; the row stays in edit
        QCOMPARE(d.DBEdit3->text(), QStringLiteral("10"));
        QVERIFY(!d.DBEdit3->link().isModified());
        QCOMPARE(bench.items->state(), TableState::Edit);
        d.DBCheckBox1->click(); // written at once
        QCOMPARE(bench.items->asString(u"AKTIV"), QStringLiteral("False"));
        d.DBMemo1->setFocus(Qt::TabFocusReason);
        typeCharacter(d.DBMemo1, QStringLiteral("!"));
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("XAlma"));

        d.DBNavigator1->button(DbNavigator::Action::Cancel)->click();
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Alma"));
        QVERIFY(d.DBCheckBox1->isChecked());
        QCOMPARE(d.DBMemo1->toPlainText(), QStringLiteral("Első sor\nMásodik sor"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, AKTIV) FROM Cikk ORDER BY MEGN")),
                 (QStringList{QStringLiteral("Alma1"), QStringLiteral("Barack0"), QStringLiteral("NULL")}));
    }

    void lockedRowAsksAndRetriesFromTheStoredValues()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        Workstation other(*db);
        auto theirs = openItems(other);
        theirs->edit(); // holds Alma
        std::function<void()> whileAsking;
        askToRetryEdits(*bench.items, &whileAsking);
        MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), retryEditQuestion, Answer::No)
            .expect(QStringLiteral("Figyelem:"), retryEditQuestion, Answer::Yes);

        d.DBEdit2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.DBEdit2, Qt::Key_End);
        typeCharacter(d.DBEdit2, QStringLiteral("5")); // "no": the key is dropped
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("1,5"));
        QCOMPARE(bench.items->state(), TableState::Browse);
        QVERIFY(!d.DBEdit2->link().isModified());

        // The other side stores 9 while the question is open; "yes" edits from 9.
        whileAsking = [&] {
            theirs->setValue(u"AKTK", 9);
            theirs->post();
        };
        typeCharacter(d.DBEdit2, QStringLiteral("5"));
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("95"));
        QCOMPARE(bench.items->state(), TableState::Edit);
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Cikk WHERE MEGN = 'Alma'")), QStringList{QStringLiteral("95")});
        VEM_VERIFY_SCRIPT(script);

        // A click on the check box of a locked row leaves the tick as it was.
        theirs->refresh();
        theirs->edit();
        script.expect(QStringLiteral("Figyelem:"), retryEditQuestion, Answer::No);
        d.DBCheckBox1->click();
        QVERIFY(d.DBCheckBox1->isChecked());
        QCOMPARE(bench.items->state(), TableState::Browse);
        VEM_VERIFY_SCRIPT(script);
        theirs->cancel();
    }

    void valueTheFieldRefusesStaysInItsControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::newRow("float, two commas") << "DBEdit2" << "1,,5" << "AKTK";
        QTest::newRow("float, a point") << "DBEdit2" << "1.5" << "AKTK";
        QTest::newRow("int, a letter") << "DBEdit3" << "12a" << "DB";
        QTest::newRow("int, out of range") << "DBEdit3" << "3000000000" << "DB";
        QTest::newRow("text, outside latin2") << "DBEdit1" << "Ár €" << "MEGN";
        QTest::newRow("memo, outside latin2") << "DBMemo1" << "→" << "MEGJ";
    }

    void valueTheFieldRefusesStaysInItsControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        auto* w = d.findChild<QWidget*>(control);
        QVERIFY(w);
        const QString stored = bench.items->asString(field);
        auto shown = [w] {
            auto* edit = qobject_cast<QLineEdit*>(w);
            return edit ? edit->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText();
        };
        RecordedErrors errors;
        w->setFocus(Qt::TabFocusReason);
        typeOver(w, typed);
        const QString kept = shown();
        QVERIFY(kept.endsWith(typed));

        // Leaving raises the error from the control itself; it keeps the focus and the text.
        if (qobject_cast<QLineEdit*>(w))
            QTest::keyClick(w, Qt::Key_Return); // Enter tries to move on
        else
            d.DBEdit3->setFocus(Qt::TabFocusReason);
        QCOMPARE(errors.senders, QList<QObject*>{w});
        QCOMPARE(QApplication::focusWidget(), w);
        QCOMPARE(shown(), kept);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->selectedText(), kept);
        QCOMPARE(bench.items->state(), TableState::Edit);
        QCOMPARE(bench.items->asString(field), stored);

        // The navigator writes the controls first: the same error, from the same control.
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        QCOMPARE(errors.senders, (QList<QObject*>{w, w}));
        QCOMPARE(bench.items->state(), TableState::Edit);
        // A click into the grid does not move the row away from the pending text.
        const QRect third = d.DBGrid1->visualRect(d.DBGrid1->model()->index(2, 0));
        QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(bench.items->recNo(), 1);
        QCOMPARE(errors.senders, (QList<QObject*>{w, w, w})); // the focus tried to leave once more
        QCOMPARE(QApplication::focusWidget(), w);

        d.DBNavigator1->button(DbNavigator::Action::Cancel)->click();
        QCOMPARE(shown().replace(u'\n', QStringLiteral("\r\n")), stored);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Cikk WHERE MEGN = 'Alma' AND AKTK = 1.5 AND DB = 10")),
                 QStringList{QStringLiteral("1")});
    }

    void withoutAHandlerTheErrorShowsItsOwnText()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        MessageScript script;
        script.expectPlain(QStringLiteral("'1,,5' is not a valid floating point value"));
        d.DBEdit2->setFocus(Qt::TabFocusReason);
        typeOver(d.DBEdit2, QStringLiteral("1,,5"));
        d.DBEdit3->setFocus(Qt::TabFocusReason);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(QApplication::focusWidget(), d.DBEdit2);
    }

    void memoShowsLineBreaksAndStoresCrLf()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        QCOMPARE(d.DBMemo1->toPlainText(), QStringLiteral("Első sor\nMásodik sor"));
        QCOMPARE(d.DBMemo1->document()->blockCount(), 2);
        d.DBMemo1->setFocus(Qt::TabFocusReason);
        d.DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClick(d.DBMemo1, Qt::Key_Return); // a line break starts the edit too
        QCOMPARE(bench.items->state(), TableState::Edit);
        QTest::keyClicks(d.DBMemo1, "Harmadik");
        QTest::keyClick(d.DBMemo1, Qt::Key_Tab); // Tab leaves the memo
        QVERIFY(QApplication::focusWidget() != d.DBMemo1);
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT REPLACE(REPLACE(MEGJ, '\\r', '<CR>'), '\\n', '<LF>') FROM Cikk"
                                                  " WHERE MEGN = 'Alma'")),
                 QStringList{QStringLiteral("Első sor<CR><LF>Második sor<CR><LF>Harmadik")});
        d.DBNavigator1->button(DbNavigator::Action::Last)->click();
        QCOMPARE(d.DBMemo1->toPlainText(), QString()); // an empty text
    }

    void checkBoxShowsAndWritesTheFlag()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        const struct {
            const char* name;
            bool ticked;
        } rows[] = {{"Alma", true}, {"Barack", false}, {"Cékla", false}}; // Cékla: NULL
        for (const auto& r : rows) {
            QVERIFY(bench.items->locate(u"MEGN", QString::fromUtf8(r.name)));
            QCOMPARE(d.DBCheckBox1->isChecked(), r.ticked);
        }
        d.DBCheckBox1->click();
        QVERIFY(d.DBCheckBox1->isChecked());
        QCOMPARE(bench.items->state(), TableState::Edit);
        QCOMPARE(bench.items->asString(u"AKTIV"), QStringLiteral("True"));
        d.DBNavigator1->button(DbNavigator::Action::First)->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTIV FROM Cikk ORDER BY MEGN")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    DataControlsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "data_controls_test.moc"
