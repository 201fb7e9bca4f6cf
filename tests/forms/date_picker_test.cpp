// The date picker: a whole date typed over the shown one is taken when the month has that day,
// and otherwise the picker keeps the date it held, never a day typed in part.
#include "platform/forms/date_picker.h"

#include <QDateEdit>
#include <QtTest>

class DatePickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        const QDate kept(2024, 1, 15);
        // Digits alone: the picker moves to the next part of the date as each is full.
        QTest::newRow("30 February") << "20240230" << kept;
        QTest::newRow("29 February of a leap year") << "20240229" << QDate(2024, 2, 29);
        QTest::newRow("29 February of another year") << "20230229" << kept;
        QTest::newRow("31 April") << "20240431" << kept;
        QTest::newRow("31 March") << "20240331" << QDate(2024, 3, 31);
        QTest::newRow("a day of one digit") << "2024067" << QDate(2024, 6, 7);
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QWidget window;
        window.resize(300, 80);
        QDateEdit* picker = vem::forms::addDatePicker(&window, QStringLiteral("DateTimePicker1"), QRect(16, 16, 185, 23));
        QVERIFY(picker);
        picker->setDate(QDate(2024, 1, 15));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picker->setFocus();
        QTRY_VERIFY(picker->hasFocus());
        // From the year's section on, as a user clicks into it and types.
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, typed);
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(picker->date(), date);
        picker->clearFocus();
        QCOMPARE(picker->date(), date);
        QCOMPARE(picker->text(), date.toString(QStringLiteral("yyyy.MM.dd")));
    }
};

QTEST_MAIN(DatePickerTest)
#include "date_picker_test.moc"
