// The typing limit: what the user types, pastes or deletes against texts the program set
// longer than the limit, which stay whole.
#include "platform/forms/typing_limit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

namespace {
// Plays a key script: ordinary characters are typed; these stand for keys without text:
// ⌫ Backspace, ▣ select all, ⎘ paste "1234", ⧉ paste "123456", ↶ undo.
void play(QLineEdit* edit, const QString& script)
{
    // Each character of the script is one key; the five symbols are single UTF-16 units, so they
    // compare directly with the char16_t case labels.
    for (QChar c : script) {
        switch (c.unicode()) {
        case u'⌫': QTest::keyClick(edit, Qt::Key_Backspace); break;
        case u'▣': QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); break;
        case u'⎘':
            // The clipboard is set before each Ctrl+V, so a paste always inserts exactly four
            // characters, one under the limit of 5.
            QApplication::clipboard()->setText(QStringLiteral("1234"));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case u'⧉':
            // Six characters: over the limit of 5 even with nothing else in the edit.
            QApplication::clipboard()->setText(QStringLiteral("123456"));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case u'↶': QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); break;
        // Any other character is sent as a key with no key code and only its text, so accented
        // letters reach the edit just as plain ones do.
        default: QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier); break;
        }
    }
}
} // namespace

class TypingLimitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingAgainstTextsSetByTheProgram_data()
    {
        // The text the program sets before any key, the key script, and the text expected
        // afterwards.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Limit 5.
        QTest::newRow("typing stops at the limit") << QString() << QStringLiteral("abcdefg") << QStringLiteral("abcde");
        QTest::newRow("accented letters count once") << QString() << QStringLiteral("áéíóúű") << QStringLiteral("áéíóú");
        QTest::newRow("a longer text set stays whole") << QStringLiteral("Szállító") << QString() << QStringLiteral("Szállító");
        QTest::newRow("and takes no typing") << QStringLiteral("Szállító") << QStringLiteral("x") << QStringLiteral("Szállító");
        // "Szállító" has 8 characters; one Backspace leaves 7, still over 5, so the x is refused.
        QTest::newRow("shortened, still over the limit") << QStringLiteral("Szállító") << QStringLiteral("⌫x") << QStringLiteral("Szállít");
        // Three Backspaces leave "Száll", exactly 5, so the x is still refused.
        QTest::newRow("shortened to the limit") << QStringLiteral("Szállító") << QStringLiteral("⌫⌫⌫x") << QStringLiteral("Száll");
        // Four leave 4 characters: the x fits, and the y would make 6.
        QTest::newRow("below it, typing again") << QStringLiteral("Szállító") << QStringLiteral("⌫⌫⌫⌫xy") << QStringLiteral("Szálx");
        QTest::newRow("replaced by typing") << QStringLiteral("Szállító") << QStringLiteral("▣ab") << QStringLiteral("ab");
        QTest::newRow("a paste that fits") << QStringLiteral("a") << QStringLiteral("⎘") << QStringLiteral("a1234");
        // "ab" plus "1234" would be 6, so nothing is inserted, not even the part that fits.
        QTest::newRow("a paste that does not fit is refused whole") << QStringLiteral("ab") << QStringLiteral("⎘") << QStringLiteral("ab");
        // Six pasted characters are fewer than the 8 they replace but still over 5, so the
        // selected text stays.
        QTest::newRow("a paste over the long text, shorter but over the limit")
            << QStringLiteral("Szállító") << QStringLiteral("▣⧉") << QStringLiteral("Szállító");
        QTest::newRow("a paste over the long text that fits") << QStringLiteral("Szállító") << QStringLiteral("▣⎘") << QStringLiteral("1234");
        QTest::newRow("undo brings the long text back") << QStringLiteral("Szállító") << QStringLiteral("⌫⌫⌫⌫↶↶↶↶")
                                                        << QStringLiteral("Szállító");
        // The undos bring back 8 characters, over the limit again, so the x is refused.
        QTest::newRow("and typing stays refused") << QStringLiteral("Szállító") << QStringLiteral("⌫⌫⌫⌫↶↶↶↶x") << QStringLiteral("Szállító");
    }
    void typingAgainstTextsSetByTheProgram()
    {
        QFETCH(QString, set);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QLineEdit edit;
        // The limit is set before the text, so it is in force whenever the program sets a text.
        vem::forms::limitTyping(&edit, 5);
        edit.setText(set);
        play(&edit, keys);
        QCOMPARE(edit.text(), shown);
    }

    // A text set after the user typed is kept whole too, and so is one set while the user's
    // text was over the limit.
    void everyTextTheProgramSetsStaysWhole()
    {
        QLineEdit edit;
        vem::forms::limitTyping(&edit, 5);
        play(&edit, QStringLiteral("abc"));
        edit.setText(QStringLiteral("Gyártó - felvétel"));
        QCOMPARE(edit.text(), QStringLiteral("Gyártó - felvétel"));
        // The x is refused at 17 characters, and the Backspace leaves 16, so the next text is set
        // while the user's text is over the limit.
        play(&edit, QStringLiteral("x⌫"));
        edit.setText(QStringLiteral("Szállító - módosítás"));
        QCOMPARE(edit.text(), QStringLiteral("Szállító - módosítás"));
        play(&edit, QStringLiteral("x"));
        QCOMPARE(edit.text(), QStringLiteral("Szállító - módosítás"));
        // The over-long text still counts as acceptable input.
        QVERIFY(edit.hasAcceptableInput());
    }
};

QTEST_MAIN(TypingLimitTest)
#include "typing_limit_test.moc"
