// Decimal digits of doubles and floats through std::to_chars, which gives exact shortest forms.
#include "platform/text/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace vem::text {

namespace {

// Splits to_chars' scientific text "-d.ddde+XX" into digits and exponent.
DecimalDigits fromScientific(const char* begin, const char* end)
{
    DecimalDigits d;
    const char* p = begin;
    if (p != end && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            d.digits.push_back(*p);
    if (p != end)
        d.exponent = std::atoi(std::string(p + 1, end).c_str());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

template <typename T, typename... Precision>
DecimalDigits toDigits(T value, Precision... precision)
{
    if (value == 0 || !std::isfinite(value))
        return {};
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, precision...);
    return fromScientific(buffer, result.ptr);
}

} // namespace

DecimalDigits DecimalDigits::shortest(double value)
{
    return toDigits(value);
}

DecimalDigits DecimalDigits::shortest(float value)
{
    return toDigits(value);
}

DecimalDigits DecimalDigits::rounded(double value, int significant)
{
    return toDigits(value, significant - 1);
}

double DecimalDigits::toDouble() const
{
    if (digits.empty())
        return 0.0;
    // "0.ddd" times ten to (exponent + 1) keeps the text free of a decimal point problem.
    const std::string text = (negative ? "-0." : "0.") + digits + "e" + std::to_string(exponent + 1);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace vem::text
