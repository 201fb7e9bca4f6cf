// The shared frame of the listing benchmarks.
#include "bench/common/listing_bench.h"

#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_booking.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/server_options.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace vem::bench {

namespace {

// One registered group: the name given at registration and the factory that makes its figures.
struct NamedGroup {
    const char* name;
    FigureGroup make;
};

// The list is a function-local static, so registrations from file-scope objects in other
// translation units find it constructed whatever order their initialisers run in. Appends happen
// in that initialisation order, and that is the order the figures run in.
QList<NamedGroup>& groups()
{
    static QList<NamedGroup> all;
    return all;
}

// Formats one row for an error message; for example, {"a", "", "3"} becomes "[a |  | 3]".
QString rowText(const QStringList& row)
{
    return u'[' + row.join(QStringLiteral(" | ")) + u']';
}

} // namespace

// Runs during static initialisation, before main, and only appends; nothing is made until
// runListingBench calls the factory.
FigureGroupRegistration::FigureGroupRegistration(const char* name, FigureGroup group)
{
    groups().append({name, std::move(group)});
}

// The column count is read once from the result's record, before the first next(). Every value
// goes through QVariant::toString, so a NULL comes out as an empty string.
QList<QStringList> bareRows(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = bareExec(db, sql, binds);
    QList<QStringList> out;
    const int columns = q.record().count();
    while (q.next()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i).toString();
        out << row;
    }
    return out;
}

// Finds the index of the first differing row. An equal prefix with different lengths still fails:
// with 3 rows shown and 4 expected, the first 3 equal, i is 3, so the message names row 4, shown
// "none", and expected row 4's text.
void requireSameRows(const QString& what, const QList<QStringList>& shown, const QList<QStringList>& expected)
{
    const qsizetype n = std::min(shown.size(), expected.size());
    qsizetype i = 0;
    while (i < n && shown[i] == expected[i])
        ++i;
    if (i == n && shown.size() == expected.size())
        return;
    throw BenchError(QStringLiteral("%1: %2 rows shown, %3 in the database; row %4 shown %5, expected %6")
                         .arg(what)
                         .arg(shown.size())
                         .arg(expected.size())
                         .arg(i + 1)
                         .arg(i < shown.size() ? rowText(shown[i]) : QStringLiteral("none"),
                              i < expected.size() ? rowText(expected[i]) : QStringLiteral("none")));
}

// Options are processed before the try, so --help and parse errors end through
// QCommandLineParser::process. Every failure outside a single figure goes to reportFailure and
// returns 1.
int runListingBench(int argc, char** argv, const char* tool, const QString& description)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(tool));
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    addServerOptions(parser, QStringLiteral("vemsor_bench"));
    addFigureOptions(parser);
    parser.process(application);
    int status = 0;
    try {
        const ServerOptions server = serverOptions(parser);
        ListingSettings settings;
        // intOption rejects a non-number or anything below 1 for both run counts.
        settings.runs = intOption(parser, QStringLiteral("runs"), 1);
        settings.printRuns = intOption(parser, QStringLiteral("print-runs"), 1);
        settings.label = parser.value(QStringLiteral("label"));
        // Empty parts are dropped, so an absent or empty --only selects every figure.
        const QStringList only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);
        QSqlDatabase bare = openPlainConnection(server, QStringLiteral("bare"), server.database);
        // The workstation opens on the first warehouse the bare connection returns.
        BenchWorkstation workstation(server, warehouses(bare).first());
        ModalPlayer modal;
        Desk desk{workstation, bare, modal};
        QList<Figure> figures;
        // Factories run in registration order, each given the same desk and settings; a throw from
        // any of them ends the whole run through the outer catch.
        for (const NamedGroup& g : std::as_const(groups()))
            figures += g.make(desk, settings);
        // Every --only name is checked against the made figures before any is measured, so an
        // unknown name fails before time is spent.
        for (const QString& name : only)
            if (std::none_of(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == name; }))
                throw BenchError(QStringLiteral("unknown figure %1").arg(name));
        for (const Figure& f : std::as_const(figures)) {
            if (!only.isEmpty() && !only.contains(f.name))
                continue;
            try {
                // A failure here is caught per figure, so the remaining figures still run.
                measure(f, settings.label, bare);
            } catch (const std::exception& e) {
                std::printf("%s%s%s error=\"%s\"\n", qPrintable(f.name), settings.label.isEmpty() ? "" : " ",
                            qPrintable(settings.label), e.what());
                std::fflush(stdout);
                status = 1;
                // What the failed figure left open is not the next one's.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                        d->reject();
                // Any BenchError from modal.check() is dropped, because the figure's failure is
                // already printed.
                try {
                    modal.check();
                } catch (const BenchError&) {
                }
                // Clears what the workstation recorded during the failed figure, so it is not
                // charged to the next one.
                workstation.forgetUnexpected();
            }
        }
    } catch (const std::exception& e) {
        reportFailure(tool, e);
        return 1;
    }
    return status;
}

} // namespace vem::bench
