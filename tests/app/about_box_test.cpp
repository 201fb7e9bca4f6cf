// The about box: its measurements formatted as a Hungarian workstation shows them, and a showing.
#include "app/about_box.h"
#include "app/application.h"

#include "platform/ui/exceptions.h"
#include "tests/support/dialog_script.h"

#include <QCalendarWidget>
#include <QtTest>

using vem::app::TForm157;
using vem::ui::ClockSample;
using vem::ui::SystemInfo;

Q_DECLARE_METATYPE(SystemInfo)
Q_DECLARE_METATYPE(ClockSample)

class AboutBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application makes Hungarian the default whatever the environment says (main starts
    // this test under the C locale): numbers grouped with the Hungarian (no-break) space, Qt's
    // own calendar in Hungarian.
    void hungarianWhateverTheEnvironment()
    {
        // main forces LC_ALL to C.UTF-8, so the system locale here is C and any Hungarian default
        // can only come from setUpApplication.
        QCOMPARE(QLocale::system().language(), QLocale::C);
        QCOMPARE(QLocale().language(), QLocale::Hungarian);
        QCOMPARE(QLocale().groupSeparator(), QStringLiteral("\u00a0"));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale::Hungarian);
        QCOMPARE(calendar.locale().standaloneMonthName(12), QStringLiteral("december"));
        // Day 1 is Monday, whose short Hungarian name is the single letter H.
        QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("H"));
    }

    void formatting_data()
    {
        // Each row pairs raw measurements with the five texts expected, in the order system,
        // processor, clock, memory, load.
        QTest::addColumn<SystemInfo>("info");
        QTest::addColumn<ClockSample>("clock");
        QTest::addColumn<QStringList>("expected"); // system, processor, clock, memory, load
        const QString group = QStringLiteral("\u00a0");
        const quint64 gib = quint64(1) << 30;
        // The clock text is the first sample value divided by the second, times 1000, in MHz: 1
        // 200 000 000 / 500 000 000 × 1000 = 2400,00. Memory is total bytes over 1024, so 16 GiB
        // gives 16 777 216 KB. Load is the share not free: 4 of 16 GiB free gives 75 %. The
        // revision is 158 × 256 + 10 = 40458.
        QTest::newRow("2.4 GHz, 16 GiB")
            << SystemInfo{QStringLiteral("Debian GNU/Linux 12 (bookworm)"), 6, 1, 0, 16 * gib, 4 * gib, 6, 158, 10}
            << ClockSample{1'200'000'000, 500'000'000}
            << QStringList{QStringLiteral("Debian GNU/Linux 12 (bookworm)  (6.1.0)"), QStringLiteral("6  Rev. 40458"),
                           QStringLiteral("2400,00 MHz"), QStringLiteral("16") + group + QStringLiteral("777") + group + QStringLiteral("216 KB"), QStringLiteral("75 %")};
        // More than 2^32 ticks over the span: the whole difference counts.
        QTest::newRow("difference above 2^32")
            << SystemInfo{QStringLiteral("X"), 5, 10, 3, 1024, 0, 25, 1, 2}
            << ClockSample{5'000'000'000, 500'000'000}
            << QStringList{QStringLiteral("X  (5.10.3)"), QStringLiteral("25  Rev. 258"), QStringLiteral("10000,00 MHz"),
                           QStringLiteral("1 KB"), QStringLiteral("100 %")};
        // 1536 bytes is 1.5 KB, which rounds to 2 KB. 3 000 123 457 over 10^9, times 1000, rounds
        // to 3000,12 MHz. With all memory free, the load is 0 %.
        QTest::newRow("odd span, rounding")
            << SystemInfo{QString(), 0, 0, 0, 1536, 1536, 0, 0, 0}
            << ClockSample{3'000'123'457, 1'000'000'000}
            << QStringList{QStringLiteral("  (0.0.0)"), QStringLiteral("0  Rev. 0"), QStringLiteral("3000,12 MHz"),
                           QStringLiteral("2 KB"), QStringLiteral("0 %")};
        // Nothing given: what zero formats to.
        QTest::newRow("all zero") << SystemInfo{} << ClockSample{}
                                  << QStringList{QStringLiteral("  (0.0.0)"), QStringLiteral("0  Rev. 0"),
                                                 QStringLiteral("0,00 MHz"), QStringLiteral(" KB"), QStringLiteral("0 %")};
    }
    void formatting()
    {
        QFETCH(SystemInfo, info);
        QFETCH(ClockSample, clock);
        QFETCH(QStringList, expected);
        // format is static, so the texts are checked without building or showing a dialog.
        const TForm157::Texts t = TForm157::format(info, clock);
        QCOMPARE((QStringList{t.system, t.processor, t.clock, t.memory, t.load}), expected);
    }

    void showingMeasuresAndTheButtonFollowsTheProgram()
    {
        TForm157 box;
        QElapsedTimer shown;
        shown.start();
        box.show();
        // Showing blocks while it samples the clock, so at least 500 ms pass before show returns.
        QVERIFY(shown.elapsed() >= 500);
        QVERIFY2(box.Label14->text().endsWith(QStringLiteral(" MHz")), qPrintable(box.Label14->text()));
        QVERIFY(box.Label15->text().endsWith(QStringLiteral(" KB")));
        QVERIFY(box.Label16->text().endsWith(QStringLiteral(" %")));
        QVERIFY(box.Label12->text().contains(QStringLiteral("  (")));
        // The second button is enabled exactly when a system-information program was found.
        QCOMPARE(box.BitBtn2->isEnabled(), !vem::ui::systemInformationProgram().isEmpty());
        box.BitBtn1->click();
        QVERIFY(!box.isVisible());
    }
};

int main(int argc, char** argv)
{
    // This is set before the application exists, so the system locale it reads is C.
    qputenv("LC_ALL", "C.UTF-8");
    vem::ui::GuardedApplication app(argc, argv);
    vem::app::setUpApplication(app);
    // From here on, any dialog or message box the test has not scripted fails the test.
    vem::test::failOnUnscriptedDialogs();
    AboutBoxTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "about_box_test.moc"
