// The decimal digits of a binary floating-point value, as number texts and rounding need them.
#pragma once

#include <string>

namespace vem::text {

//! A finite non-zero value as sign, significant digits without trailing zeros, and the
//! decimal exponent of the first digit: 1234.5 is {false, "12345", 3}; 0.001 is {false, "1", -3}.
//! Zero has empty digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    //! The shortest digits that read back as the same double.
    static DecimalDigits shortest(double value);
    //! The shortest digits that read back as the same float (0.1f gives "1", -1).
    static DecimalDigits shortest(float value);
    //! The value rounded to at most `significant` digits (half to even on the exact binary value,
    //! as printf does), trailing zeros dropped.
    static DecimalDigits rounded(double value, int significant);

    bool isZero() const { return digits.empty(); }
    //! Reads the digits back as the nearest double.
    double toDouble() const;
};

} // namespace vem::text
