// vemsor_read_memory_bench: the memory a table object takes while a large list reads, in the
// steps the program itself reads in (64 rows in idle time, 200 at next() and a grid's scroll, 512)
// beside one read of every row. Each read runs in a process of its own, started from this one,
// so that each peak is its own: the resident memory at the peak less that before the read.
#include "bench/common/process_memory.h"
#include "bench/common/server_options.h"
#include "data/schema/schema.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using vem::bench::BenchError;

QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

// Reads every row of the movement table through a table object, `step` rows a step (0: all at
// once), and prints one line: "step=… rows=… held_mb=… peak_growth_mb=… ms=…".
void readOnce(const vem::bench::ServerOptions& server, const QString& tableName, int step)
{
    const vem::data::TableDef* def = vem::data::findSchemaTable(tableName);
    if (!def)
        throw BenchError(QStringLiteral("no table %1 in the schema").arg(tableName));
    vem::db::Connection connection;
    connection.setSettings({server.host, server.port, server.user, server.password, server.database});
    connection.open();
    vem::db::Table table(connection, def->name);
    table.setKeyFields(def->keyColumns.join(u';'), def->keyKind);
    table.setIndexFieldNames(def->indexOrder);
    table.open();
    if (step > 0)
        vem::db::Table::setReadStep(step);
    const double before = vem::bench::processStatusMb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    if (step > 0) {
        table.first();
        while (!table.allRowsRead())
            table.readMoreRows();
    } else {
        table.readAllRows();
    }
    const qint64 ms = timer.elapsed();
    const double peak = vem::bench::processStatusMb("VmHWM");
    std::printf("step=%d rows=%d held_mb=%s peak_growth_mb=%s ms=%lld\n", step, table.rowsHeld(),
                qPrintable(fixed(double(table.bytesHeld()) / (1024.0 * 1024.0))), qPrintable(fixed(peak - before)),
                static_cast<long long>(ms));
    std::fflush(stdout);
}

// The figures of one line of readOnce, by name.
double figure(const QString& line, const QString& name)
{
    for (const QString& part : line.split(u' ', Qt::SkipEmptyParts))
        if (part.startsWith(name + u'='))
            return part.mid(name.size() + 1).toDouble();
    throw BenchError(QStringLiteral("no %1 in \"%2\"").arg(name, line));
}

QString runChild(int step)
{
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments << QStringLiteral("--one") << QString::number(step);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw BenchError(QStringLiteral("the read in steps of %1 failed").arg(step));
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One way of reading, `runs` times: the lowest peak (the run a busy machine disturbed least: the
// drainer takes rows ahead, a copy of their own, only while a step stalls), the median peak and
// the median time.
struct Peaks {
    QString first; // the first run's line, for its rows and held_mb
    double lowest = 0;
    double median = 0;
    double ms = 0;
};

Peaks measure(int step, int runs)
{
    Peaks p;
    std::vector<double> peaks, times;
    for (int run = 0; run < runs; ++run) {
        const QString line = runChild(step);
        if (p.first.isEmpty())
            p.first = line;
        peaks.push_back(figure(line, QStringLiteral("peak_growth_mb")));
        times.push_back(figure(line, QStringLiteral("ms")));
    }
    p.lowest = *std::min_element(peaks.begin(), peaks.end());
    p.median = median(peaks);
    p.ms = median(times);
    return p;
}

void print(int step, int runs, const Peaks& p, const Peaks& all)
{
    QString line = QStringLiteral("read_memory step=%1 runs=%2 rows=%3 held_mb=%4 peak_growth_mb=%5 median_peak_growth_mb=%6 ms=%7")
                       .arg(step)
                       .arg(runs)
                       .arg(fixed(figure(p.first, QStringLiteral("rows")), 0), fixed(figure(p.first, QStringLiteral("held_mb"))),
                            fixed(p.lowest), fixed(p.median), fixed(p.ms, 0));
    if (step > 0 && all.lowest > 0)
        line += QStringLiteral(" peak_vs_all=%1 median_peak_vs_all=%2").arg(fixed(p.lowest / all.lowest, 2), fixed(p.median / all.median, 2));
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_read_memory_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The peak memory of a table object reading every row of a large table in steps of 64, 200 and 512 rows, "
        "beside one read of all, each in a process of its own."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("table"), QStringLiteral("The table read (default VemzA_mozg)."), QStringLiteral("name"),
         QStringLiteral("VemzA_mozg")},
        {QStringLiteral("runs"), QStringLiteral("Reads of each way, each in a process of its own (default 3)."), QStringLiteral("n"),
         QStringLiteral("3")},
        {QStringLiteral("one"), QStringLiteral("Reads once, in steps of this many rows (0: all at once), and prints its line."),
         QStringLiteral("rows")},
    });
    parser.process(app);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const QString tableName = parser.value(QStringLiteral("table"));
        if (parser.isSet(QStringLiteral("one"))) {
            readOnce(server, tableName, vem::bench::intOption(parser, QStringLiteral("one"), 0));
            return 0;
        }
        const int runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        const Peaks all = measure(0, runs);
        print(0, runs, all, all);
        for (const int step : {64, 200, 512})
            print(step, runs, measure(step, runs), all);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_read_memory_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
