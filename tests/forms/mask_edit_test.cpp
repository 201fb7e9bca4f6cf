// The masked edit: keys typed into each mask the dialogs use and the text read back, texts set
// from code, and the ways around the key handling (base-class calls, clipboard, read-only).
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"

#include <QClipboard>
#include <QtTest>

using vem::forms::MaskEdit;

namespace {
// A mask has up to three parts separated by semicolons: the pattern, a flag (0 leaves literals out
// of text(), as the 'literals left out of the text' row shows), and the character editText() shows
// for empty places.
const QString quantity = QStringLiteral("999999999,99;1;_");
const QString price = QStringLiteral("99999999999,99;1;_");
const QString stockLimit = QStringLiteral("99999999,99;1;_");
const QString weight = QStringLiteral("9999,99;1;_");
const QString dimension = QStringLiteral("999999999;1;_");
// With no blank part, editText() shows empty places as blanks, the same as text(), as the tax
// number rows show.
const QString taxNumber = QStringLiteral("99999999-9-99");
const QString bankAccount = QStringLiteral("99999999-99999999-99999999");
const QString date = QStringLiteral("9999.99.99;1;_");
// The blank here is a space, so the time rows show the same string in both columns.
const QString timeOfDay = QStringLiteral("99:99;1; ");
const QString millimetres = QStringLiteral("999;1;_");
const QString columns = QStringLiteral("9;1;_");

// Plays a key script: ordinary characters are typed as keys; these stand for keys without text:
// ⌫ Backspace, ⌦ Delete, ⇤ Home, ⇥ End, ← Left, → Right, ▣ select all.
void play(QWidget* w, const QString& script)
{
    for (QChar c : script) {
        switch (c.unicode()) {
        case u'⌫': QTest::keyClick(w, Qt::Key_Backspace); break;
        case u'⌦': QTest::keyClick(w, Qt::Key_Delete); break;
        case u'⇤': QTest::keyClick(w, Qt::Key_Home); break;
        case u'⇥': QTest::keyClick(w, Qt::Key_End); break;
        case u'←': QTest::keyClick(w, Qt::Key_Left); break;
        case u'→': QTest::keyClick(w, Qt::Key_Right); break;
        case u'▣': QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); break;
        // Any other character is sent as its Latin-1 code, so scripts hold only plain keys besides
        // the symbols listed above.
        default: QTest::keyClick(w, c.toLatin1()); break;
        }
    }
}
} // namespace

class MaskEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QString>("mask");
        // text is text() with empty places as spaces; shown is editText() with the mask's blank
        // character.
        QTest::addColumn<QString>("start"); // set with setText() before typing; caret at 0
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        // The quantity mask has 9 places, a comma and 2 places: 12 characters, all empty at first.
        QTest::newRow("quantity untouched") << quantity << "" << "" << "         ,  " << "_________,__";
        // '1' and '2' fill places 0 and 1, the comma moves the caret behind the comma, and '5'
        // fills place 10. The seven places between stay blank.
        QTest::newRow("quantity typed from the left keeps its gap")
            << quantity << "" << "12,5" << "12       ,5 " << "12_______,5_";
        QTest::newRow("quantity right-aligned with blanks")
            << quantity << "" << "        1,00" << "        1,00" << "________1,00";
        // Nine digits fill places 0–8, the caret steps over the comma, '0' and '1' take the
        // decimals, and '234' finds no place left.
        QTest::newRow("digits skip the comma, extra ones refused")
            << quantity << "" << "12345678901234" << "123456789,01" << "123456789,01";
        QTest::newRow("letters and signs refused") << quantity << "" << "1a-2.x3" << "123      ,  " << "123______,__";
        QTest::newRow("second comma refused") << quantity << "" << "1,,5" << "1        ,5 " << "1________,5_";
        QTest::newRow("comma typed behind the comma refused")
            << quantity << "" << "123456789,," << "123456789,  " << "123456789,__";
        QTest::newRow("backspace empties the place before the caret")
            << quantity << "" << "123⌫4" << "124      ,  " << "124______,__";
        // After '123456789,1' the caret is at 11. The first ⌫ empties place 10; the second steps
        // over the comma at 9 and empties place 8.
        QTest::newRow("backspace steps over the comma")
            << quantity << "" << "123456789,1⌫⌫" << "12345678 ,  " << "12345678_,__";
        QTest::newRow("backspace at the start does nothing") << quantity << "" << "⌫⌫7" << "7        ,  " << "7________,__";
        QTest::newRow("delete empties the place at the caret")
            << quantity << "123456789,12" << "⌦⌦" << "  3456789,12" << "__3456789,12";
        QTest::newRow("delete before the comma empties the first decimal")
            << quantity << "123456789,12" << "⇤→→→→→→→→→⌦" << "123456789, 2" << "123456789,_2";
        QTest::newRow("typing overwrites, never shifts")
            << quantity << "        1,00" << "→→→→→→→→5" << "        5,00" << "________5,00";
        QTest::newRow("select all and type replaces everything")
            << quantity << "        1,00" << "▣7" << "7        ,  " << "7________,__";
        QTest::newRow("select all and a letter changes nothing")
            << quantity << "        1,00" << "▣x" << "        1,00" << "________1,00";
        QTest::newRow("select all and backspace empties") << quantity << "123456789,12" << "▣⌫" << "         ,  "
                                                            << "_________,__";
        // Select all empties every place, then ',' sends the caret behind the comma, so '5' lands
        // in place 10.
        QTest::newRow("select all and comma jumps behind it")
            << quantity << "123456789,12" << "▣,5" << "         ,5 " << "_________,5_";
        QTest::newRow("typed blank empties a place") << quantity << "123456789,12" << "  " << "  3456789,12"
                                                     << "__3456789,12";
        // At the end there is no place for '1', so it is refused. After ⇤, '2' fills place 0.
        QTest::newRow("end: nothing more to type") << quantity << "" << "⇥1⇤2" << "2        ,  " << "2________,__";

        QTest::newRow("price") << price << "" << "5,25" << "5          ,25" << "5__________,25";
        QTest::newRow("stock limit") << stockLimit << "" << "" << "        ,  " << "________,__";
        QTest::newRow("weight") << weight << "" << "1,5" << "1   ,5 " << "1___,5_";
        QTest::newRow("weight right-aligned") << weight << "" << "  12,50" << "  12,50" << "__12,50";
        QTest::newRow("dimension") << dimension << "" << "12" << "12       " << "12_______";
        // The mask has no comma, so ',' is refused and '2' takes the next place.
        QTest::newRow("dimension refuses the comma") << dimension << "" << "1,2" << "12       " << "12_______";
        QTest::newRow("tax number") << taxNumber << "" << "12345678912" << "12345678-9-12" << "12345678-9-12";
        QTest::newRow("tax number untouched") << taxNumber << "" << "" << "        - -  " << "        - -  ";
        // A typed dash jumps behind the next dash literal, the same way the comma does: '1' goes
        // to 0, '2' to 9 and '3' to 11.
        QTest::newRow("tax number dash jumps") << taxNumber << "" << "1-2-3" << "1       -2-3 " << "1       -2-3 ";
        QTest::newRow("bank account of 16 digits")
            << bankAccount << "" << "1234567812345678" << "12345678-12345678-        "
            << "12345678-12345678-        ";
        QTest::newRow("date") << date << "" << "20240115" << "2024.01.15" << "2024.01.15";
        // The caret after '2024' stands on the point at 4, so '.' jumps to 5. After '1', the
        // second '.' jumps to 8.
        QTest::newRow("date with points typed") << date << "" << "2024.1.5" << "2024.1 .5 " << "2024.1_.5_";
        // '9' and '3' fill places 0 and 1, the caret steps over the colon, and '0' fills place 3.
        // The hour value is not checked.
        QTest::newRow("time") << timeOfDay << "" << "930" << "93:0 " << "93:0 ";
        QTest::newRow("time with colon typed") << timeOfDay << "" << "9:30" << "9 :30" << "9 :30";
        QTest::newRow("millimetres") << millimetres << "" << "7" << "7  " << "7__";
        QTest::newRow("millimetres, three digits at most") << millimetres << "" << "1234" << "123" << "123";
        QTest::newRow("one column digit") << columns << "" << "5" << "5" << "5";
        QTest::newRow("one column digit, letters refused") << columns << "" << "ab" << " " << "_";
        // With the flag 0, text() drops the dash while editText() still shows it.
        QTest::newRow("literals left out of the text") << "999-99;0;_" << "" << "12345" << "12345" << "123-45";
        QTest::newRow("no mask: a plain edit") << "" << "" << "a1,b" << "a1,b" << "a1,b";
    }
    void typing()
    {
        QFETCH(QString, mask);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        // A MaskEdit with an empty mask behaves as a plain line edit.
        MaskEdit e(mask);
        if (!start.isEmpty())
            e.setText(start);
        play(&e, keys);
        QTEST(e.text(), "text");
        QTEST(e.editText(), "shown");
    }

    void untouchedQuantityTrimsToTheComma()
    {
        MaskEdit e(quantity);
        // Untouched, text() is nine spaces, a comma and two spaces, so trimming leaves the comma
        // alone.
        QCOMPARE(e.text().trimmed(), QStringLiteral(","));
        // maxLength equals the 12 positions of the mask, literal included.
        QCOMPARE(e.maxLength(), 12);
        play(&e, QStringLiteral("12,5"));
        e.clear();
        QCOMPARE(e.text().trimmed(), QStringLiteral(","));
        // clear() empties the places and puts the caret back at 0.
        QCOMPARE(e.cursorPosition(), 0);
    }

    void setText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default quantity") << quantity << "        1,00" << "        1,00" << "________1,00";
        QTest::newRow("price reset") << price << "          0,00" << "          0,00" << "__________0,00";
        // A 15-character value meets 14 places, so its last character is cut.
        QTest::newRow("price with a third decimal cut") << price << "          0,125" << "          0,12"
                                                        << "__________0,12";
        QTest::newRow("empty") << quantity << "" << "         ,  " << "_________,__";
        QTest::newRow("short text from the left") << millimetres << "0" << "0  " << "0__";
        // The value's dashes fall on the mask's literal positions, which keep the mask's own
        // points.
        QTest::newRow("literal positions keep the mask's literal") << date << "2024-01-15" << "2024.01.15"
                                                                   << "2024.01.15";
        QTest::newRow("stored tax number") << taxNumber << "12345678-1-23" << "12345678-1-23" << "12345678-1-23";
        QTest::newRow("stored time") << timeOfDay << "12:30" << "12:30" << "12:30";
        // setText() leaves a character the mask refuses as an empty place instead of shifting the
        // rest.
        QTest::newRow("letters stay unfilled") << millimetres << "1x2" << "1 2" << "1_2";
        QTest::newRow("without literals in the text") << "999-99;0;_" << "12345" << "12345" << "123-45";
        QTest::newRow("no mask") << "" << "12,5" << "12,5" << "12,5";
    }
    void setText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        MaskEdit e(mask);
        e.setText(value);
        QTEST(e.text(), "text");
        QTEST(e.editText(), "shown");
        // Whatever the edit reads sets back to the same.
        MaskEdit again(mask);
        // Feeding text() into a fresh edit with the same mask must give the same text: setText()
        // and text() round-trip.
        again.setText(e.text());
        QCOMPARE(again.text(), e.text());
    }

    void changingTheMaskKeepsTheValue()
    {
        MaskEdit e(QStringLiteral("99:99;1; "));
        e.setText(QStringLiteral("12:30"));
        e.setEditMask(QStringLiteral("99:99;1;_"));
        QCOMPARE(e.editText(), QStringLiteral("12:30"));
        e.setEditMask(QString());
        QCOMPARE(e.text(), QStringLiteral("12:30"));
        // With the mask removed, maxLength goes back to 32767, QLineEdit's default. Typing then
        // appends like a plain edit.
        QCOMPARE(e.maxLength(), 32767);
        play(&e, QStringLiteral("x"));
        QCOMPARE(e.text(), QStringLiteral("12:30x"));
    }

    // setText() and clear() on QLineEdit are not virtual, so these calls go straight to the base
    // class. The test expects the text to be placed into the mask all the same.
    void baseClassCallsArePlacedIntoTheMask()
    {
        MaskEdit e(quantity);
        QLineEdit* base = &e;
        base->setText(QStringLiteral("        2,50"));
        QCOMPARE(e.text(), QStringLiteral("        2,50"));
        QCOMPARE(e.editText(), QStringLiteral("________2,50"));
        base->clear();
        QCOMPARE(e.text(), QStringLiteral("         ,  "));
        // Property readers (delegates, mappers) get the saved text, not the shown one.
        e.setText(QStringLiteral("3"));
        // Reading the 'text' property gives text() with blanks, not the underscores that
        // editText() shows.
        QCOMPARE(e.property("text").toString(), QStringLiteral("3        ,  "));
        QVERIFY(e.setProperty("text", QStringLiteral("        4,00")));
        QCOMPARE(e.text(), QStringLiteral("        4,00"));
    }

    void textChangedFollowsEveryEdit()
    {
        MaskEdit e(quantity);
        QSignalSpy changed(&e, &QLineEdit::textChanged);
        play(&e, QStringLiteral("1x"));
        // '1' fills a place and is the only change; the letter is refused and emits nothing.
        QCOMPARE(changed.count(), 1); // the refused letter changes nothing
        play(&e, QStringLiteral(","));
        QCOMPARE(changed.count(), 1); // a caret move is no change
        // ⇤ → puts the caret on place 1, and ⌫ empties place 0: the second change.
        play(&e, QStringLiteral("⇤→⌫"));
        QCOMPARE(changed.count(), 2);
    }

    void readOnlyRefusesEditing()
    {
        MaskEdit e(quantity);
        e.setText(QStringLiteral("        1,00"));
        e.setReadOnly(true);
        // Typing, deleting and select all with backspace all leave the text alone while the edit
        // is read-only.
        play(&e, QStringLiteral("5⌫⌦▣⌫"));
        QCOMPARE(e.text(), QStringLiteral("        1,00"));
    }

    void clipboardGoesThroughThePlaces()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        MaskEdit e(quantity);
        clipboard->setText(QStringLiteral("1.234,5x"));
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        // Pasting goes through the places like typing: '.' and 'x' are refused, '1234' fill places
        // 0–3, the comma jumps, and '5' fills place 10.
        QCOMPARE(e.text(), QStringLiteral("1234     ,5 "));
        // Copying gives the saved text of the selection, blanks as blanks.
        e.setSelection(2, 8);
        QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("34     ,"));
        QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
        // Cut empties places 2–8 and leaves the comma, which is a literal.
        QCOMPARE(e.text(), QStringLiteral("12       ,5 "));
        // Undo would bring back a text of another layout: it does nothing.
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.text(), QStringLiteral("12       ,5 "));
    }

    void inputMethodCommitIsTyped()
    {
        MaskEdit e(date);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("2024.x05"));
        QCoreApplication::sendEvent(&e, &commit);
        // A committed string is typed one character at a time: '2024', the point, 'x' refused,
        // then '0' and '5'. The last two places stay empty.
        QCOMPARE(e.text(), QStringLiteral("2024.05.  "));
    }

    void enterIsLeftToTheParent()
    {
        MaskEdit e(quantity);
        QSignalSpy returned(&e, &QLineEdit::returnPressed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&e, &enter);
        QCOMPARE(returned.count(), 1);
        // returnPressed is emitted, but the event stays unaccepted, so the parent still receives
        // it. The text is untouched.
        QVERIFY(!enter.isAccepted()); // a dialog or a focus mover sees it
        QCOMPARE(e.text(), QStringLiteral("         ,  "));
    }
};

int main(int argc, char** argv)
{
    // Runs the tests inside GuardedApplication instead of a QTEST_MAIN application.
    vem::ui::GuardedApplication app(argc, argv);
    MaskEditTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "mask_edit_test.moc"
