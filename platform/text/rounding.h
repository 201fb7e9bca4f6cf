// Rounding rules, applied to decimal values so that client and server give the same figures.
#pragma once

namespace vem::text {

enum class Tie {
    ToEven,        //!< 0.125 -> 0.12, 0.375 -> 0.38, 2.5 -> 2, 3.5 -> 4
    AwayFromZero,  //!< 0.125 -> 0.13, 2.5 -> 3, -2.5 -> -3
};

//! Rounds to `decimals` places (0 for a whole number). The rounding is done on the shortest
//! decimal text that reads back as the value, not on its binary expansion, so 2.675 rounds to
//! 2.68 although the double nearest to it is 2.67499999...; NaN and infinities are returned as
//! they are.
double roundDecimal(double value, int decimals, Tie tie);

//! Whole number, ties to even (quantities and item numbers read from FLOAT columns).
inline double roundHalfEven(double value) { return roundDecimal(value, 0, Tie::ToEven); }
//! Two decimals, ties to even (stock values, stock percentages).
inline double roundHalfEven2(double value) { return roundDecimal(value, 2, Tie::ToEven); }
//! Whole number, ties away from zero.
inline double roundHalfAway(double value) { return roundDecimal(value, 0, Tie::AwayFromZero); }
//! Two decimals, ties away from zero (averages of the product summary).
inline double roundHalfAway2(double value) { return roundDecimal(value, 2, Tie::AwayFromZero); }

} // namespace vem::text
