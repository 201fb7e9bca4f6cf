// Timing of the benchmark figures: the best of a few warm runs of each side, the two sides
// taking turns, and the figure lines as printed.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace vem::bench {

//! One run of one side: does its own preparation, times only the work, returns milliseconds.
using TimedRun = std::function<double()>;

//! Milliseconds spent in `work`.
double timeOf(const std::function<void()>& work);

struct BestTimes {
    double first = 0;
    double second = 0;
};

//! Runs `first` and `second` in turn, `warmups` untimed rounds and then `runs` rounds, and keeps
//! the best time of each.
BestTimes bestOf(int warmups, int runs, const TimedRun& first, const TimedRun& second);

//! "1234.5"; under a millisecond "0.123"
QString ms(double milliseconds);
//! "1.23"; "inf" when the second is zero.
QString ratio(double a, double b);

//! Prints one figure line; `extra` is appended as it is.
void printFigure(const QString& name, double appMs, double sqlMs, const QString& extra = {});

//! Prints a line to standard error (checks that failed, notes).
void warn(const QString& text);

} // namespace vem::bench
