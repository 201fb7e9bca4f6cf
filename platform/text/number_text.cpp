// General number texts and Hungarian decimal parsing.
#include "platform/text/number_text.h"

#include "platform/text/decimal_digits.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace vem::text {

namespace {

constexpr int maxSignificantDigits = 15;

QString formatDigits(const DecimalDigits& d)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    const auto digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    const int e = d.exponent;
    // Exponent form starts where the first digit sits at 10^15 or higher, or below 10^-5: 1.5e-6
    // is digits "15" with exponent -6 and becomes "1,5E-6".
    if (e >= maxSignificantDigits || e < -5) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += u'E' + QString::number(e);
    } else if (e >= 0) {
        // The count of digits in front of the comma: 1234.5 (digits "12345", exponent 3) gives 4
        // and "1234,5"; 1700 (digits "17") is padded with zeros to "1700".
        const int whole = e + 1;
        if (digits.size() <= whole) {
            out += digits + QString(whole - digits.size(), u'0');
        } else {
            out += digits.left(whole) + u',' + digits.mid(whole);
        }
    } else {
        // 0.025 is digits "25" with exponent -2, so one zero goes between "0," and the digits.
        out += QStringLiteral("0,") + QString(-e - 1, u'0') + digits;
    }
    return out;
}

} // namespace

QString formatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Rounding to 15 significant digits first keeps binary noise such as 0.30000000000000004 out
    // of the text.
    return formatDigits(DecimalDigits::rounded(value, maxSignificantDigits));
}

QString formatFloat(float value)
{
    if (!std::isfinite(value))
        return formatNumber(double(value));
    return formatDigits(DecimalDigits::shortest(value));
}

double floatValue(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // Reading the shortest float digits back gives the double nearest that decimal, not the
    // float's exact binary value.
    return DecimalDigits::shortest(value).toDouble();
}

std::optional<double> parseDecimal(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+,?[0-9]*|,[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern has already admitted only ASCII, so the Latin-1 conversion loses nothing; the
    // comma becomes the point that from_chars reads.
    QByteArray latin = trimmed.toLatin1();
    latin.replace(',', '.');
    const char* begin = latin.constData();
    // from_chars does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, latin.constData() + latin.size(), value);
    // A value beyond the double range fails here and gives nullopt.
    if (result.ec != std::errc() || result.ptr != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

} // namespace vem::text
