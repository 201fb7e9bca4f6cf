// Rounding on the shortest decimal digits of a value.
#include "platform/text/rounding.h"

#include "platform/text/decimal_digits.h"

#include <cmath>

namespace vem::text {

double roundDecimal(double value, int decimals, Tie tie)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const DecimalDigits d = DecimalDigits::shortest(value);
    const int n = int(d.digits.size());
    // Number of digits in front of the 10^-decimals place.
    const int kept = d.exponent + 1 + decimals;
    if (kept >= n)
        return value; // already has no more decimals than asked for
    if (kept < 0)
        return d.negative ? -0.0 : 0.0; // below half a unit of the last place

    std::string result = d.digits.substr(0, size_t(kept));
    const char first = d.digits[size_t(kept)];
    const bool exactHalf = first == '5' && kept + 1 == n; // trailing zeros are never stored
    bool up = first > '5' || (first == '5' && !exactHalf);
    if (exactHalf) {
        const int last = result.empty() ? 0 : result.back() - '0';
        up = tie == Tie::AwayFromZero || (last % 2 == 1);
    }
    if (up) {
        int i = int(result.size()) - 1;
        for (; i >= 0 && result[size_t(i)] == '9'; --i)
            result[size_t(i)] = '0';
        if (i < 0)
            result.insert(result.begin(), '1');
        else
            ++result[size_t(i)];
    }
    // The kept digits are a whole number of units of 10^-decimals.
    DecimalDigits r;
    r.negative = d.negative;
    while (!result.empty() && result.front() == '0')
        result.erase(result.begin());
    if (result.empty())
        return d.negative ? -0.0 : 0.0;
    r.exponent = int(result.size()) - 1 - decimals;
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    r.digits = result;
    return r.toDouble();
}

} // namespace vem::text
