// Division of whole numbers rounded to the nearest, ties to the even one: the picture code's
// rounding, exact where floating point would drift.
#pragma once

#include <QtGlobal>

namespace vem::imaging {

//! num / den rounded to the nearest whole number, a tie going to the even one (den != 0; any
//! signs). The callers keep |num| and |den| well inside 64 bits.
inline qint64 divideRoundHalfEven(qint64 num, qint64 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const qint64 magnitude = negative ? -num : num;
    qint64 q = magnitude / den;
    const qint64 twiceRest = 2 * (magnitude % den);
    if (twiceRest > den || (twiceRest == den && q % 2 != 0))
        ++q;
    return negative ? -q : q;
}

} // namespace vem::imaging
