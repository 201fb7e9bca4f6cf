// Ten-digit codes drawn at random: the product codes of the product dialogs and the codes of a
// label series.
#pragma once

#include <QString>

namespace vem::data {

//! Codes run from 0 to this bound, exclusive, written with ten digits.
constexpr qint64 productCodeBound = 1410065407;

//! `n` as a code: ten decimal digits, zeros on the left ("0000000042").
QString productCodeText(qint64 n);

//! A number below productCodeBound from one generator for the run, seeded once from the
//! system's entropy and the clock (a generator seeded from the clock for every draw gives runs
//! of equal codes in a fast loop).
qint64 drawProductCode();

} // namespace vem::data
