// FLOAT values in server statements as the client reads them.
#include "platform/db/float_sql.h"

#include <QStringList>

namespace vem::db {

QString floatValueSql(const QString& quotedColumn)
{
    // The value rounded to 1, 2, ... 9 significant digits; the first that is the same float is
    // the shortest decimal (nine digits always are). ROUND of a DOUBLE divides an integer by a
    // power of ten, which gives the double nearest to that decimal, as the client's reading does.
    const QString c = quotedColumn;
    QStringList branches;
    branches << QStringLiteral("WHEN %1 = 0 THEN %1").arg(c);
    // Quantities and prices are mostly whole or of two decimals: a cheap test takes them first.
    // Below 2^24 a float holds every integer, so an integral one is its own shortest decimal;
    // below 2^17 floats lie closer than 0.01, so a value of at most two decimals that reads
    // back as the float is the only such value, and the shortest decimal is that value.
    branches << QStringLiteral("WHEN ABS(%1) < 16777216 AND %1 = ROUND(%1) THEN %1").arg(c);
    branches << QStringLiteral("WHEN ABS(%1) < 131072 AND CAST(ROUND(%1, 2) AS FLOAT) = %1 THEN ROUND(%1, 2)").arg(c);
    for (int digits = 1; digits <= 9; ++digits) {
        const QString rounded = QStringLiteral("ROUND(%1, %2 - FLOOR(LOG10(ABS(%1))))").arg(c).arg(digits - 1);
        branches << QStringLiteral("WHEN CAST(%1 AS FLOAT) = %2 THEN %1").arg(rounded, c);
    }
    return QStringLiteral("(CASE %1 ELSE %2 END)").arg(branches.join(u' '), c);
}

namespace {

// The largest DECIMAL(65,30), where a larger value saturates.
const QString saturatedDecimal = QStringLiteral("99999999999999999999999999999999999.999999999999999999999999999999");

} // namespace

QString floatDecimalSql(const QString& quotedColumn)
{
    // A DOUBLE becomes the DECIMAL of its shortest text, which for this one is the float's
    // shortest decimal. From 1e35 on the cast would saturate with a warning that a strict
    // INSERT turns into its failure: the saturated value is given instead.
    return QStringLiteral("IF(ABS(%1) < 1e35, CAST(%2 AS DECIMAL(65,30)), SIGN(%1) * %3)")
        .arg(quotedColumn, floatValueSql(quotedColumn), saturatedDecimal);
}

QString decimalCarriedSql(const QString& magnitudes)
{
    return QStringLiteral("(%1) < %2").arg(magnitudes, saturatedDecimal);
}

QString floatHoldsSql(const QString& expression)
{
    // The largest float, exactly.
    return QStringLiteral("ABS(%1) <= 3.4028234663852886e38").arg(expression);
}

QString floatBytesSql(const QString& expression)
{
    // A 32-bit code: whole numbers below 2^23 in magnitude (most quantities and prices) take
    // the codes IEEE keeps for infinities and NaNs, which no stored float has (exponent field
    // 255, the sign bit, the magnitude as the mantissa), cheaply; any other float takes its IEEE
    // bits. For a normal float a = m·2^e (1 <= m < 2), e + a/2^e + 126 is its exponent and
    // mantissa fields over 2^23; where LOG2 misses e by one at an exact power of two, e - 1 + 2 +
    // 126 is the same number. Subnormals are their own mantissa times 2^149. All exact in double.
    const QString x = QStringLiteral("(%1)").arg(expression);
    const QString a = QStringLiteral("ABS%1").arg(x);
    const QString e = QStringLiteral("FLOOR(LOG2(%1))").arg(a);
    const QString bits = QStringLiteral("IF(%1 < POW(2, -126), %1 * POW(2, 149), (%2 + %1 / POW(2, %2) + 126) * 8388608)").arg(a, e);
    const QString code = QStringLiteral("IF(%1 = FLOOR(%1) AND %2 < 8388608, IF(%1 < 0, 4286578688 - %1, 2139095040 + %1),"
                                        " IF(%1 < 0, 2147483648, 0) + %3)")
                             .arg(x, a, bits);
    return QStringLiteral("IF(%1 IS NULL, NULL, LPAD(CHAR(%2 USING binary), 4, 0x00))").arg(x, code);
}

QString floatFromBytesSql(const QString& bytes)
{
    const QString c = QStringLiteral("CAST(CONV(HEX(%1), 16, 10) AS UNSIGNED)").arg(bytes);
    const QString exponent = QStringLiteral("((%1 >> 23) & 255)").arg(c);
    const QString mantissa = QStringLiteral("(%1 & 8388607)").arg(c);
    return QStringLiteral("(IF((%1 >> 31) = 1, -1e0, 1e0) * CASE %2 WHEN 255 THEN %3 WHEN 0 THEN %3 * POW(2, -149)"
                          " ELSE (%3 + 8388608) * POW(2, %2 - 150e0) END)")
        .arg(c, exponent, mantissa);
}

QString roundHalfEvenSql(const QString& expression, int decimals)
{
    // CAST(double AS CHAR) gives the shortest text that reads back as the value; as a DECIMAL it
    // is that decimal exactly, so the tie test sees 1.015 and not 1.01499999999999990230037.
    // Beyond 1e30 a double has no fractional digits (and the DECIMAL would not hold it).
    const QString x = QStringLiteral("(%1)").arg(expression);
    const QString scale = QStringLiteral("1") + QString(decimals, u'0');
    // ROUND of a DECIMAL rounds ties away from zero; on the scaled magnitude s, a tie whose lower
    // neighbour is even leaves s mod 2 = 0.5 exactly, and only that one goes down instead. The
    // text conversions cost most of the expression: it makes two of them.
    const QString scaled = QStringLiteral("(ABS(CAST(CAST(%1 AS CHAR) AS DECIMAL(65,30))) * %2)").arg(x, scale);
    const QString rounded = QStringLiteral("(ROUND(%1) - (MOD(%1, 2) = 0.5))").arg(scaled);
    // Back to the scale by a decimal multiplication, which is exact; a division would keep only
    // as many places as the server's div_precision_increment.
    const QString unit = decimals == 0 ? QStringLiteral("1") : QStringLiteral("0.") + QString(decimals - 1, u'0') + u'1';
    const QString exact = QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = 0 OR ABS(%1) >= 1e30 THEN %1 ELSE SIGN(%1) * CAST(%2 * %3 AS DOUBLE) END)")
                              .arg(x, rounded, unit);
    // Most values lie far from a tie: the scaled double y is within 3e-16 |y| of the scaled
    // decimal text, so where its fraction is further than 1e-13 |y| from one half both round to
    // the same whole number, and that number over the scale is the double the exact form gives.
    // No text conversion is needed there; ties, near-ties and values from 5e12 on take the exact
    // form (NULL too: the test is not true for it).
    const QString y = QStringLiteral("(%1 * 1e%2)").arg(x).arg(decimals);
    return QStringLiteral("(CASE WHEN ABS(%1 - FLOOR(%1) - 0.5e0) > ABS(%1) * 1e-13 THEN ROUND(%1) / 1e%2 ELSE %3 END)")
        .arg(y, QString::number(decimals), exact);
}

} // namespace vem::db
