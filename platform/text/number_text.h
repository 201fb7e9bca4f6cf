// The general number text of the workstation: what every number shown or read back looks like.
#pragma once

#include <QString>
#include <optional>

namespace vem::text {

//! At most 15 significant digits, decimal comma, no group separator, no trailing zeros, a
//! whole number without decimals ("17", "12,5", "-0,25"). Magnitudes of 1E15 and above or
//! below 0,00001 use an exponent ("1E15", "1,5E-6"); NaN and infinities give "NAN", "INF", "-INF".
QString formatNumber(double value);

//! The same text for a FLOAT column's value, from its shortest single-precision form:
//! 0.1f gives "0,1", 1234567.875f gives "1234567,9".
QString formatFloat(float value);

//! The double that a FLOAT value stands for: the shortest decimal that reproduces the float
//! (0.1f gives 0.1, never 0.100000001490116).
double floatValue(float value);

//! Hungarian decimal input: optional blanks around, an optional sign, digits with at most one
//! decimal comma (",5" and "12," are accepted), an optional exponent. Anything else, a point
//! among them, gives nullopt ("1 2,5", "1,,5", "1.5", ",").
std::optional<double> parseDecimal(const QString& text);

} // namespace vem::text
