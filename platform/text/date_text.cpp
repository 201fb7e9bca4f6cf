// DateText: formatting and reading "yyyy.MM.dd" without the locale.
#include "platform/text/date_text.h"

#include <QDateTime>

namespace vem::text {

QString dateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Built by hand: QLocale's short date for Hungarian is "2026. 12. 13.", which must never
    // reach a stored date.
    return QStringLiteral("%1.%2.%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString todayText()
{
    // Asked for on every booking: the local date is worked out (a time zone conversion) once a
    // day, and then only the clock is read until the next local midnight.
    thread_local QString today;
    thread_local qint64 validFrom = 0, validUntil = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now < validFrom || now >= validUntil) {
        const QDate date = QDate::currentDate();
        today = dateText(date);
        validFrom = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
        validUntil = QDateTime(date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    }
    return today;
}

QString yearStartText(const QDate& date)
{
    return dateText(QDate(date.year(), 1, 1));
}

std::optional<QDate> parseDateText(const QString& text)
{
    QStringView s(text);
    if (s.size() == 11 && s.endsWith(u'.'))
        s.chop(1);
    if (s.size() != 10 || s[4] != u'.' || s[7] != u'.')
        return std::nullopt;
    auto number = [&](qsizetype from, qsizetype length) -> int {
        int value = 0;
        for (QChar c : s.mid(from, length)) {
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace vem::text
