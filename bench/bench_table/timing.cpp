// Timing and printing of the figures.
#include "bench/bench_table/timing.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace vem::bench {

// Wall time of one call to `work`, read from the timer in nanoseconds and divided by 1e6, so
// 2,500,000 ns gives 2.5 ms.
double timeOf(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

BestTimes bestOf(int warmups, int runs, const TimedRun& first, const TimedRun& second)
{
    // Both bests start at infinity so the first timed round always replaces them; with `runs` of
    // zero they stay infinite.
    BestTimes best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    // Each round runs `first` and then `second`, so the two sides take turns under the same server
    // state; the first `warmups` rounds run in full, but their times are dropped.
    for (int r = 0; r < warmups + runs; ++r) {
        const double a = first();
        const double b = second();
        if (r >= warmups) {
            best.first = std::min(best.first, a);
            best.second = std::min(best.second, b);
        }
    }
    return best;
}

QString ms(double milliseconds)
{
    // A figure under a millisecond (one round trip) keeps its microseconds.
    return QString::number(milliseconds, 'f', milliseconds < 1 ? 3 : 1);
}

QString ratio(double a, double b)
{
    // A non-positive `b` gives "inf" instead of a division; 3 and 2 give "1.50".
    return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("inf");
}

void printFigure(const QString& name, double appMs, double sqlMs, const QString& extra)
{
    // For example "name app_ms=12.5 sql_ms=0.800 ratio=15.63", with `ms` choosing three decimals
    // only for the sub-millisecond side.
    QString line = QStringLiteral("%1 app_ms=%2 sql_ms=%3 ratio=%4").arg(name, ms(appMs), ms(sqlMs), ratio(appMs, sqlMs));
    if (!extra.isEmpty())
        line += u' ' + extra;
    std::printf("%s\n", qPrintable(line));
    // Flushed at once, so each figure shows up even when standard output is a pipe and the program
    // is later stopped.
    std::fflush(stdout);
}

void warn(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace vem::bench
