// What the benchmarks of the listings and inventory reports share (bench/run.sh listings, and
// valuation after it): the figure groups each file of a benchmark registers, the options, the
// run of every figure with its medians on one line each, and the comparison of the rows a
// document or work table holds with those bare SQL selects, which fails the run.
#pragma once

#include "bench/common/dialog_figures.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vem::bench {

//! What every figure group is given.
struct ListingSettings {
    int runs = 5;      //!< --runs: timed runs of a figure
    int printRuns = 1; //!< --print-runs: timed runs of a figure that renders a whole PDF
    QString label;     //!< --label: printed after each figure's name
};

//! Makes a group's figures; called once, with the application open on its workstation. The
//! figures run in the order the groups were registered in, each group's in its own order.
using FigureGroup = std::function<QList<Figure>(Desk& desk, const ListingSettings& settings)>;

//! Registers a group of figures of the benchmark being linked, from a file-scope object of its
//! own file: a new file of figures is added to the executable's sources and nowhere else.
//!   const vem::bench::FigureGroupRegistration registration("work_table", makeWorkTableFigures);
struct FigureGroupRegistration {
    FigureGroupRegistration(const char* name, FigureGroup group);
};

//! Every value of every row `sql` selects, as text (NULL empty), in the order it gives them.
//! Throws BenchError.
QList<QStringList> bareRows(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

//! Throws BenchError naming `what`, the counts and the first row that differs, unless `shown`
//! (what the application printed or kept) holds exactly the rows of `expected`, in that order.
void requireSameRows(const QString& what, const QList<QStringList>& shown, const QList<QStringList>& expected);

//! The whole benchmark: the server options (--database etc.), --runs, --print-runs, --only,
//! --label; the application opened on the seeded database as one workstation, every registered
//! group's figures measured (measure(): "name label runs=… app_ms=… sql_ms=… ratio=… …
//! statements=…", medians of the runs). A figure that fails prints "name label error=…" and the
//! others still run; the status is then 1.
int runListingBench(int argc, char** argv, const char* tool, const QString& description);

} // namespace vem::bench
