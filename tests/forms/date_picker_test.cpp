// The date picker driven by the clerk's keys: a date typed over the shown one, with or without
// its dots, is the date taken, also over a held 31st or 29th; a day its month lacks is refused
// once the text is finished, with a message and the earlier date kept, never a day typed in part.
#include "platform/forms/date_picker.h"

#include "tests/support/dialog_script.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using vem::test::MessageScript;

namespace {

const QString dateFormat = QStringLiteral("yyyy.MM.dd");

// A window with the picker between two inputs, as the listing dialogs have it.
struct PickerWindow {
    QWidget window;
    QLineEdit* before;
    QDateEdit* picker;
    QLineEdit* after;

    PickerWindow()
    {
        window.resize(420, 80);
        before = new QLineEdit(&window);
        before->setGeometry(8, 16, 100, 23);
        picker = vem::forms::addDatePicker(&window, QStringLiteral("DateTimePicker1"), QRect(116, 16, 185, 23));
        after = new QLineEdit(&window);
        after->setGeometry(309, 16, 100, 23);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Into the picker with Tab, as a clerk comes to it: the year is selected.
    bool tabIn()
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        return picker->hasFocus();
    }

    void leave() { QTest::mouseClick(after, Qt::LeftButton); }
};

enum class Finish { Enter, Leave };

QString refusal(const QString& text)
{
    return QStringLiteral("Nem létező dátum: %1 !!!").arg(text);
}

} // namespace

class DatePickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { vem::test::failOnUnscriptedDialogs(); }

    // Keys typed from the year on after Tab ("\t" in the keys is Tab within the picker, to the
    // next part), over the whole text after Ctrl+A where asked; then Enter, or the focus moving
    // on. A refused text is named in the message; the picker keeps the date it held.
    void typedDates_data()
    {
        QTest::addColumn<QDate>("held");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("refused");
        auto row = [](const char* name, QDate held, const char* keys, QDate date, const char* refused = "") {
            QTest::newRow(name) << held << false << QString::fromLatin1(keys) << date << QString::fromLatin1(refused);
        };
        // A month typed over a day it lacks, the day typed next.
        row("31 March to 1 February", {2024, 3, 31}, "20240201", {2024, 2, 1});
        row("31 January to 15 April", {2024, 1, 31}, "20240415", {2024, 4, 15});
        row("31 May to 15 June", {2024, 5, 31}, "20240615", {2024, 6, 15});
        row("29 February to a year without", {2024, 2, 29}, "20230210", {2023, 2, 10});
        row("February over 31 January, no day typed", {2024, 1, 31}, "\t02", {2024, 2, 29});
        row("a year without over 29 February, no day typed", {2024, 2, 29}, "2023", {2023, 2, 28});
        // With the dots, as the date stands.
        row("dots over a 31st", {2024, 3, 31}, "2024.02.15", {2024, 2, 15});
        row("dots, a month and a day of one digit", {2024, 3, 31}, "2024.2.5", {2024, 2, 5});
        row("dots after a month one digit does not end", {2024, 1, 31}, "2024.1.15", {2024, 1, 15});
        row("dots over a 29th, a year without", {2024, 2, 29}, "2023.02.28", {2023, 2, 28});
        row("dots, 29 February of a leap year", {2024, 3, 31}, "2024.02.29", {2024, 2, 29});
        row("a day of one digit", {2024, 1, 15}, "2024067", {2024, 6, 7});
        // Tab after each part, as a clerk tabs: after a part the edit completed itself too.
        row("Tab after each part over a 31st", {2024, 3, 31}, "2024\t02\t15", {2024, 2, 15});
        row("Tab after a month of one digit that ends it", {2024, 3, 31}, "2024\t2\t5", {2024, 2, 5});
        row("Tab after a month of one digit that does not end it", {2024, 3, 31}, "2024\t1\t15", {2024, 1, 15});
        row("31 March", {2024, 1, 15}, "20240331", {2024, 3, 31});
        // A day its month lacks, typed and finished.
        row("30 February", {2024, 1, 15}, "20240230", {2024, 1, 15}, "2024.02.30");
        row("29 February of a year without", {2024, 1, 15}, "20230229", {2024, 1, 15}, "2023.02.29");
        row("31 April", {2024, 1, 15}, "20240431", {2024, 1, 15}, "2024.04.31");
        row("30 February with dots over a 31st", {2024, 3, 31}, "2024.02.30", {2024, 3, 31}, "2024.02.30");
        row("31 typed in the day alone of April", {2024, 4, 15}, "\t\t31", {2024, 4, 15}, "2024.04.31");
        row("31 over February's clamped day", {2024, 1, 31}, "\t0231", {2024, 1, 31}, "2024.02.31");
        // Ctrl+A, then the date typed over everything.
        QTest::newRow("Ctrl+A, digits") << QDate(2024, 3, 31) << true << "20240215" << QDate(2024, 2, 15) << QString();
        QTest::newRow("Ctrl+A, dots") << QDate(2024, 3, 31) << true << "2023.02.28" << QDate(2023, 2, 28) << QString();
        QTest::newRow("Ctrl+A, 30 February") << QDate(2024, 3, 31) << true << "2024.02.30" << QDate(2024, 3, 31)
                                             << QStringLiteral("2024.02.30");
    }
    void typedDates()
    {
        QFETCH(QDate, held);
        QFETCH(bool, selectAll);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, refused);
        for (const Finish finish : {Finish::Enter, Finish::Leave}) {
            const char* how = finish == Finish::Enter ? "Enter" : "leaving";
            PickerWindow w;
            w.picker->setDate(held);
            QVERIFY(w.show());
            QVERIFY(w.tabIn());
            if (selectAll) {
                QTest::keyClick(w.picker, Qt::Key_A, Qt::ControlModifier);
                QCOMPARE(w.picker->findChild<QLineEdit*>()->selectedText(), held.toString(dateFormat));
            }
            QTest::keyClicks(w.picker, keys);
            if (!refused.isEmpty())
                QCOMPARE(w.picker->text(), refused); // unfinished, not refused yet
            {
                MessageScript messages;
                if (!refused.isEmpty())
                    messages.expect(QStringLiteral("Hiba történt:"), refusal(refused));
                if (finish == Finish::Enter)
                    QTest::keyClick(w.picker, Qt::Key_Return);
                else
                    w.leave();
                VEM_VERIFY_SCRIPT(messages);
            }
            QVERIFY2(w.picker->date() == date, qPrintable(QStringLiteral("%1: %2").arg(how, w.picker->date().toString(dateFormat))));
            QCOMPARE(w.picker->text(), date.toString(dateFormat));
            // A refusal leaves the clerk in the picker to type the date again.
            QCOMPARE(w.picker->hasFocus(), finish == Finish::Enter || !refused.isEmpty());
            w.leave();
            QCOMPARE(w.picker->date(), date);
        }
    }

    // A text finished on Enter is the earlier date a later refusal goes back to. The real box
    // of a refusal on leaving stands over the earlier date, and the clerk is back in the picker.
    void refusalKeepsTheDateFinishedLast()
    {
        PickerWindow w;
        w.picker->setDate(QDate(2024, 1, 15));
        QVERIFY(w.show());
        QVERIFY(w.tabIn());
        QTest::keyClicks(w.picker, QStringLiteral("20240320"));
        QTest::keyClick(w.picker, Qt::Key_Return);
        QCOMPARE(w.picker->date(), QDate(2024, 3, 20));
        w.picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(w.picker, QStringLiteral("20240230"));
        QString behind;
        MessageScript messages;
        messages.expect(QStringLiteral("Hiba történt:"), refusal(QStringLiteral("2024.02.30"))).whileShown([&](QMessageBox*) {
            behind = w.picker->text();
        });
        w.leave();
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(behind, QStringLiteral("2024.03.20"));
        QCOMPARE(w.picker->date(), QDate(2024, 3, 20));
        QCOMPARE(w.window.focusWidget(), w.picker); // where the focus is when the window is active again
    }

    // Another window taking the focus finishes nothing: the text typed waits, and meanwhile the
    // picker holds its earlier date, not the day typed in part ("3", the edit's 03).
    void unfinishedTextWaitsForTheClerk()
    {
        PickerWindow w;
        w.picker->setDate(QDate(2024, 1, 15));
        QVERIFY(w.show());
        QVERIFY(w.tabIn());
        QTest::keyClicks(w.picker, QStringLiteral("20240230"));
        QCOMPARE(w.picker->text(), QStringLiteral("2024.02.30"));
        {
            MessageScript none;
            QWidget other;
            other.resize(100, 40);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QCOMPARE(w.picker->date(), QDate(2024, 1, 15));
            QCOMPARE(w.picker->text(), QStringLiteral("2024.02.30"));
            w.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
            QTRY_VERIFY(w.picker->hasFocus());
            QCOMPARE(w.picker->text(), QStringLiteral("2024.02.30"));
            VEM_VERIFY_SCRIPT(none);
        }
        MessageScript messages;
        messages.expect(QStringLiteral("Hiba történt:"), refusal(QStringLiteral("2024.02.30")));
        QTest::keyClick(w.picker, Qt::Key_Return);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(w.picker->date(), QDate(2024, 1, 15));
    }
};

QTEST_MAIN(DatePickerTest)
#include "date_picker_test.moc"
