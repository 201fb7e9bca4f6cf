// Dates, number texts, rounding, decimal parsing and the encoders, case by case.
#include "platform/text/codepages.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"
#include "platform/text/uu_encode.h"

#include <QLocale>
#include <QStringDecoder>
#include <QtTest>
#include <cmath>

using namespace vem::text;

class TextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets the default locale and the language variables to Hungarian; dateText must still give
    // year.month.day with points and zero padding.
    void dateTextIgnoresLocale()
    {
        // The Hungarian locale's short date would be "2026. 12. 13.".
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        qputenv("LC_ALL", "hu_HU.UTF-8");
        qputenv("LANG", "hu_HU.UTF-8");
        const QString text = dateText(QDate(2026, 12, 13));
        // The default locale is restored before the comparisons, since a failing QCOMPARE returns
        // early.
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("2026.12.13"));
        // Years below 1000 are padded to four digits, and an invalid date gives an empty string.
        QCOMPARE(dateText(QDate(987, 1, 2)), QStringLiteral("0987.01.02"));
        QCOMPARE(dateText(QDate()), QString());
        QCOMPARE(yearStartText(QDate(2026, 12, 13)), QStringLiteral("2026.01.01"));
        QCOMPARE(todayText(), dateText(QDate::currentDate()));
    }

    // Only year.month.day with points is accepted, with one optional trailing point. A day the
    // calendar lacks, the locale's spaced form, dashes and mask blanks are all refused.
    void parseDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain") << "2026.12.13" << QDate(2026, 12, 13);
        QTest::newRow("picker point") << "2024.02.29." << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2023.02.29" << QDate();
        QTest::newRow("locale form") << "2026. 12. 13." << QDate();
        QTest::newRow("dashes") << "2026-12-13" << QDate();
        QTest::newRow("blanks from mask") << "2026.1 .13" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDateText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // value_or turns a refusal into an invalid QDate, so those rows can expect QDate().
        QCOMPARE(vem::text::parseDateText(text).value_or(QDate()), expected);
    }

    // Rows cover a comma decimal separator, no grouping, at most 15 significant digits and
    // negative zero shown as "0". The fixed form runs from 0.00001 up to 999999999999999, with a
    // capital E exponent outside that range.
    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 17.0 << "17";
        QTest::newRow("half") << 12.5 << "12,5";
        QTest::newRow("negative") << -0.25 << "-0,25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; cut to 15 significant digits it becomes
        // 0,3.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("15 digits") << 123456789.123456 << "123456789,123456";
        QTest::newRow("cut to 15") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
        QTest::newRow("exponent up") << 1e15 << "1E15";
        QTest::newRow("exponent mantissa") << 1.5e20 << "1,5E20";
        QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
        QTest::newRow("exponent down") << 0.0000015 << "1,5E-6";
        QTest::newRow("no grouping") << 1234567.0 << "1234567";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vem::text::formatNumber(value), expected);
    }

    // A float is shown with the digits that identify it as a float, not its full double expansion:
    // 1234567.89f is stored as 1234567.875 and shown as "1234567,9".
    void formatFloat_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("asDouble");
        QTest::newRow("0.1") << 0.1f << "0,1" << 0.1;
        QTest::newRow("2.3") << 2.3f << "2,3" << 2.3;
        QTest::newRow("seven digits") << 1234567.89f << "1234567,9" << 1234567.9;
        QTest::newRow("whole") << 250.0f << "250" << 250.0;
        QTest::newRow("price") << 19.99f << "19,99" << 19.99;
        QTest::newRow("negative") << -3.7f << "-3,7" << -3.7;
    }
    void formatFloat()
    {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QFETCH(double, asDouble);
        QCOMPARE(vem::text::formatFloat(value), expected);
        // floatValue gives the double of that short decimal, such as 0.1 rather than 0.1f widened,
        // so formatNumber of it prints the same text.
        QCOMPARE(floatValue(value), asDouble);
        QCOMPARE(vem::text::formatNumber(floatValue(value)), expected);
    }

    // Each row gives the result under both tie rules; ties are judged on the value's short decimal
    // form, not its binary expansion.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("toEven");
        QTest::addColumn<double>("awayFromZero");
        QTest::newRow("0.125") << 0.125 << 2 << 0.12 << 0.13;
        QTest::newRow("0.375") << 0.375 << 2 << 0.38 << 0.38;
        QTest::newRow("2.675 decimal, not binary") << 2.675 << 2 << 2.68 << 2.68;
        // 1.005 lies just below itself in binary but is treated as a tie: to even gives 1.00, away
        // from zero gives 1.01.
        QTest::newRow("1.005") << 1.005 << 2 << 1.0 << 1.01;
        QTest::newRow("negative tie") << -0.125 << 2 << -0.12 << -0.13;
        // 9.995 becomes 10.00 under both rules, the carry running into the whole part.
        QTest::newRow("carry") << 9.995 << 2 << 10.0 << 10.0;
        QTest::newRow("below tie") << 0.12499 << 2 << 0.12 << 0.12;
        QTest::newRow("above tie") << 0.12501 << 2 << 0.13 << 0.13;
        QTest::newRow("already short") << 3.1 << 2 << 3.1 << 3.1;
        QTest::newRow("tiny") << 0.001 << 2 << 0.0 << 0.0;
        // 0.005 is a tie between 0.00 and 0.01, and to even picks 0.00.
        QTest::newRow("tie at first place") << 0.005 << 2 << 0.0 << 0.01;
        QTest::newRow("2.5 whole") << 2.5 << 0 << 2.0 << 3.0;
        QTest::newRow("3.5 whole") << 3.5 << 0 << 4.0 << 4.0;
        QTest::newRow("0.5 whole") << 0.5 << 0 << 0.0 << 1.0;
        QTest::newRow("-2.5 whole") << -2.5 << 0 << -2.0 << -3.0;
        QTest::newRow("2.4 whole") << 2.4 << 0 << 2.0 << 2.0;
        // floatValue turns 2.675f into 2.675, which then rounds like the double row above.
        QTest::newRow("float 2.675f read as 2.675") << floatValue(2.675f) << 2 << 2.68 << 2.68;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, toEven);
        QFETCH(double, awayFromZero);
        QCOMPARE(roundDecimal(value, decimals, Tie::ToEven), toEven);
        QCOMPARE(roundDecimal(value, decimals, Tie::AwayFromZero), awayFromZero);
    }

    // Steps of 0.25 are exact in binary, so each of the 161 values from -20 to 20 is reached
    // exactly. nearbyint in the default rounding mode rounds ties to even, like roundHalfEven.
    void roundingAgreesWithNearbyintOnWholeNumbers()
    {
        for (double v = -20.0; v <= 20.0; v += 0.25)
            QCOMPARE(roundHalfEven(v), std::nearbyint(v));
    }

    // A comma is the only decimal separator. Surrounding blanks are trimmed and one sign and an
    // exponent are allowed, but points, grouping, inner blanks and stray letters are refused.
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "12," << true << 12.0;
        QTest::newRow("blanks around") << "  7  " << true << 7.0;
        QTest::newRow("mask padding") << "          0,00" << true << 0.0;
        QTest::newRow("negative") << "-3,25" << true << -3.25;
        QTest::newRow("plus") << "+4" << true << 4.0;
        QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
        QTest::newRow("inner blank") << "1 2,5" << false << 0.0;
        QTest::newRow("two commas") << "1,,5" << false << 0.0;
        QTest::newRow("point") << "1.5" << false << 0.0;
        QTest::newRow("comma only") << "," << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("grouping") << "1 000" << false << 0.0;
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = vem::text::parseDecimal(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    // Every line begins with one length character, so even an empty input gives a one-character
    // line.
    void uuEncodeLine_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray("`");
        QTest::newRow("Cat") << QByteArray("Cat") << QByteArray("#0V%T");
        // A last group of one byte: two data characters and two backquotes.
        QTest::newRow("one byte") << QByteArray("A") << QByteArray("!00``");
        // Two bytes: three data characters and one backquote.
        QTest::newRow("two bytes") << QByteArray("AB") << QByteArray("\"04(`");
        QTest::newRow("zero bits are backquotes") << QByteArray("\0\0\0", 3) << QByteArray("#````");
    }
    void uuEncodeLine()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(vem::text::uuEncodeLine(input), expected);
    }

    // The first character carries the line's byte count, and each group of up to three bytes
    // becomes four characters. So 37 bytes take 13 groups: 52 characters plus one.
    void uuEncodeUpdaterLines()
    {
        const QByteArray first = vem::text::uuEncodeLine("PROGRAM NAME    : Vemsor kezelo - SQL");
        QCOMPARE(first.size(), 1 + 13 * 4);
        QCOMPARE(first.at(0), 'E'); // 37 bytes
        for (const char* text : {"PROGRAM VERSION : 2.4.0.0", "PROXY USING     : 0"}) {
            const QByteArray line = vem::text::uuEncodeLine(text);
            // The two texts are 25 and 19 bytes, each one more than a multiple of three, so each
            // ends in a one-byte group and two backquotes. (n + 2) / 3 rounds the group count up:
            // 25 bytes give 9 groups and 37 characters.
            QCOMPARE(line.size(), 1 + (qsizetype(strlen(text)) + 2) / 3 * 4);
            QVERIFY2(line.endsWith("``"), line.constData());
        }
    }

    // Characters outside the code page become one '?' each, including a character beyond the basic
    // plane that takes a surrogate pair.
    void windows1250_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << "Abc;12" << QByteArray("Abc;12");
        QTest::newRow("hungarian") << "őŐűŰáé" << QByteArray("\xF5\xD5\xFB\xDB\xE1\xE9");
        QTest::newRow("euro and quotes") << "€„”" << QByteArray("\x80\x84\x94");
        QTest::newRow("outside") << "aĉb" << QByteArray("a?b");
        QTest::newRow("outside astral") << "x😀y" << QByteArray("x?y");
    }
    void windows1250()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(toWindows1250(text), expected);
    }

    // Checks bytes 0x80 to 0xFF; an unassigned byte decodes to U+FFFD and is skipped. The Qt
    // comparison runs only where Qt provides the decoder.
    void windows1250TableRoundTrips()
    {
        // Every assigned byte encodes back to itself; where Qt knows the code page, our table
        // must agree with it.
        QStringDecoder qtDecoder("windows-1250");
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = fromWindows1250(static_cast<unsigned char>(b));
            if (c == 0xFFFD)
                continue;
            QCOMPARE(toWindows1250(QStringView(&c, 1)), QByteArray(1, char(b)));
            if (qtDecoder.isValid()) {
                const QString qt = qtDecoder.decode(QByteArray(1, char(b)));
                QCOMPARE(qt, QString(QChar(c)));
            }
        }
    }

    // All 256 bytes are decoded and must encode back to the same byte; Qt is consulted only from
    // 0xA0 up.
    void latin2()
    {
        // Every latin2 byte maps back to itself, and agrees with Qt where Qt knows latin2.
        QStringDecoder qtDecoder("ISO-8859-2");
        for (int b = 0; b <= 0xFF; ++b) {
            const char16_t c = fromLatin2(static_cast<unsigned char>(b));
            QCOMPARE(latin2Byte(c), b);
            if (qtDecoder.isValid() && b >= 0xA0)
                QCOMPARE(qtDecoder.decode(QByteArray(1, char(b))), QString(QChar(c)));
        }
        // firstNonLatin2 returns the UTF-16 index of the first character with no latin2 byte, or
        // -1 when every character has one; the emoji starts at index 1.
        QCOMPARE(firstNonLatin2(u"Árvíztűrő tükörfúrógép"), qsizetype(-1));
        QCOMPARE(firstNonLatin2(u"ab€c"), qsizetype(2)); // the euro sign is Windows-1250 only
        QCOMPARE(firstNonLatin2(u"x😀"), qsizetype(1));
        QCOMPARE(toLatin2(u"őŰ"), QByteArray("\xF5\xDB"));
    }
};

QTEST_GUILESS_MAIN(TextTest)
#include "text_test.moc"
