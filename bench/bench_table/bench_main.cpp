// vemsor_bench: table-object figures on a seeded database, each beside bare Qt SQL doing the
// same work in the same run. The grids it shows need a platform: run it with
// QT_QPA_PLATFORM=offscreen where there is no screen.
#include "bench/bench_table/table_figures.h"
#include "platform/db/db_error.h"

#include <QApplication>
#include <cstdio>

// Options are read and checked before TableFigures is built, so a bad name fails before any
// connection opens. Every failure ends with exit status 1 and one line on stderr.
int main(int argc, char** argv)
{
    // A QApplication, not a core one, since the figures show a widget grid.
    QApplication app(argc, argv);
    // Set before the parser is processed, so help and messages name the benchmark.
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Measures table objects on a database seeded by vemsor_seed. Each figure is the best of a few warm runs, "
        "beside bare Qt SQL code doing the same work. Opening, refreshing and filtering are timed until a data grid "
        "has painted its first screen of rows (beside reading those rows), and on until a scroll has painted the last "
        "row (the _last_row lines, beside reading every row)."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("nopic-database"), QStringLiteral("The same products without pictures (vemsor_seed --copy-without-pictures)."),
         QStringLiteral("name")},
        {QStringLiteral("runs"), QStringLiteral("Timed runs of each side (default 3)."), QStringLiteral("n"), QStringLiteral("3")},
        {QStringLiteral("warmups"), QStringLiteral("Untimed runs first (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("only"), QStringLiteral("Comma-separated figures to run: %1.").arg(vem::bench::TableFigures::figureNames().join(u',')),
         QStringLiteral("names")},
    });
    // Handles --help itself and stops on unknown options, before anything is connected.
    parser.process(app);
    try {
        vem::bench::BenchOptions options;
        options.server = vem::bench::serverOptions(parser);
        options.noPicturesDatabase = parser.value(QStringLiteral("nopic-database"));
        // An empty value means the option was left out; only a given name is checked.
        if (!options.noPicturesDatabase.isEmpty() && !vem::bench::isPlainName(options.noPicturesDatabase))
            throw vem::bench::BenchError(QStringLiteral("not a plain database name: %1").arg(options.noPicturesDatabase));
        options.runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        options.warmups = vem::bench::intOption(parser, QStringLiteral("warmups"), 0);
        if (parser.isSet(QStringLiteral("only"))) {
            // Empty parts are skipped, so "a,,b" asks for two figures. Each must be one of
            // figureNames(), and run() keeps its own order whatever order they are given in.
            options.only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);
            for (const QString& name : std::as_const(options.only))
                if (!vem::bench::TableFigures::figureNames().contains(name))
                    throw vem::bench::BenchError(QStringLiteral("no figure named %1").arg(name));
        }
        vem::bench::TableFigures(options).run();
    } catch (const vem::db::DbError& e) {
        // A database error prints its number, its step and the first 200 characters of its
        // statement.
        std::fprintf(stderr, "vemsor_bench: %s (%d) in %s: %s\n", e.what(), e.number(), qPrintable(e.step()),
                     qPrintable(e.statement().left(200)));
        return 1;
    } catch (const std::exception& e) {
        // Any other std::exception prints only its message.
        std::fprintf(stderr, "vemsor_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
