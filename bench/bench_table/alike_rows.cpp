// The product table read whatever the shape of its data: 200,000 products, among them 20,000 of
// one name (differing elsewhere), 20,000 entered twice (pairs alike in every value), one group
// of 20,000 alike, or 20,000 of one name forming 10,000 pairs that differ from each other in
// their third or in their last column, each read at once and in steps of 200 beside the same
// count of distinct products read the same way. Rows alike but for their pictures are told apart by them, which
// the read asks of the server as it goes: what that costs shows here as the ratio to the
// distinct read.
#include "bench/bench_table/table_figures.h"
#include "bench/bench_table/timing.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/process_memory.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <malloc.h>

namespace vem::bench {

namespace {

constexpr int allRows = 200000;
constexpr int alikeRows = 20000;
constexpr int stepRows = 200;

struct Shape {
    const char* name;
    const char* rows; // INSERT … SELECT statements, %1 the table
};

// Each product's values but its name follow from its number; the pictures are left NULL.
const QString distinctRows = QStringLiteral(
    "INSERT INTO %1 (MEGN, ME, AKTK, MINKESZL) SELECT CONCAT('Termék ', LPAD(seq, 6, '0')), 'db', seq MOD 97, 5"
    " FROM seq_1_to_%2");

void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw BenchError(QStringLiteral("alike_products: %1: %2").arg(sql.left(120), q.lastError().text()));
}

// The resident memory `read` grows this process by at its peak: what earlier reads freed given
// back first, and the kernel's peak reset, so that each read's peak is its own.
double peakGrowthMb(const std::function<void()>& read)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 0;
    clear.close();
    const double before = processStatusMb("VmRSS");
    read();
    return processStatusMb("VmHWM") - before;
}

} // namespace

void TableFigures::readProductsAlike()
{
    const QStringList shapes{QStringLiteral("distinct"),         QStringLiteral("one_name"),
                             QStringLiteral("pairs"),            QStringLiteral("one_group"),
                             QStringLiteral("one_name_pairs_early"), QStringLiteral("one_name_pairs_late")};
    for (const QString& shape : shapes) {
        const QString name = QStringLiteral("bench_alike_") + shape;
        exec(m_bare, QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
        exec(m_bare, QStringLiteral("CREATE TABLE %1 LIKE %2").arg(name, m_products.name));
        if (shape == u"distinct") {
            exec(m_bare, distinctRows.arg(name).arg(allRows));
        } else if (shape == u"one_name") {
            // One name for 20,000 products that differ in their stock.
            exec(m_bare, distinctRows.arg(name).arg(allRows - alikeRows));
            exec(m_bare, QStringLiteral("INSERT INTO %1 (MEGN, ME, AKTK, MINKESZL) SELECT 'Ugyanaz', 'db', seq, 5 FROM seq_1_to_%2")
                             .arg(name)
                             .arg(alikeRows));
        } else if (shape == u"pairs") {
            // A list of 20,000 entered twice.
            exec(m_bare, distinctRows.arg(name).arg(allRows - alikeRows));
            exec(m_bare, distinctRows.arg(name).arg(alikeRows));
        } else if (shape == u"one_group") {
            exec(m_bare, distinctRows.arg(name).arg(allRows - alikeRows));
            exec(m_bare, QStringLiteral("INSERT INTO %1 (MEGN, ME, AKTK, MINKESZL) SELECT 'Ugyanaz', 'db', 1, 5 FROM seq_1_to_%2")
                             .arg(name)
                             .arg(alikeRows));
        } else {
            // One name for 10,000 pairs, each pair told from the others by its third column
            // (AMEGN) or by its last one (NUMTMP) alone.
            exec(m_bare, distinctRows.arg(name).arg(allRows - alikeRows));
            const QString pair = shape == u"one_name_pairs_early"
                                     ? QStringLiteral("INSERT INTO %1 (MEGN, AMEGN, ME, AKTK, MINKESZL) SELECT 'Ugyanaz',"
                                                      " CONCAT('A', seq), 'db', 1, 5 FROM seq_1_to_%2")
                                     : QStringLiteral("INSERT INTO %1 (MEGN, ME, AKTK, MINKESZL, NUMTMP) SELECT 'Ugyanaz',"
                                                      " 'db', 1, 5, seq FROM seq_1_to_%2");
            for (int twice = 0; twice < 2; ++twice)
                exec(m_bare, pair.arg(name).arg(alikeRows / 2));
        }
    }

    const auto readThrough = [&](const QString& shape, bool inSteps, int& rows) {
        auto products = std::make_unique<vem::db::Table>(m_app, QStringLiteral("bench_alike_") + shape);
        products->setKeyFields(m_products.keyColumns.join(u';'), m_products.keyKind);
        products->setIndexFieldNames(m_products.indexOrder);
        products->open();
        const int stepBefore = vem::db::Table::readStep();
        vem::db::Table::setReadStep(stepRows);
        const double taken = timeOf([&] {
            rows = 0;
            if (inSteps) {
                // As a walk through the rows reads them: a step at a time.
                for (products->first(); !products->eof(); products->next())
                    ++rows;
            } else {
                products->last();
                rows = products->recordCount();
            }
        });
        vem::db::Table::setReadStep(stepBefore);
        return taken;
    };

    for (const bool inSteps : {false, true}) {
        const char* mode = inSteps ? "in_steps" : "at_once";
        for (const QString& shape : shapes.mid(1)) {
            int rows = 0, distinct = 0;
            const BestTimes t = bestOf(m_options.warmups, m_options.runs, [&] { return readThrough(shape, inSteps, rows); },
                                       [&] { return readThrough(QStringLiteral("distinct"), inSteps, distinct); });
            if (rows != allRows || distinct != allRows)
                warn(QStringLiteral("alike_products: %1 rows read of %2, %3 distinct").arg(rows).arg(allRows).arg(distinct));
            const double peak = peakGrowthMb([&] { readThrough(shape, inSteps, rows); });
            const double distinctPeak = peakGrowthMb([&] { readThrough(QStringLiteral("distinct"), inSteps, distinct); });
            std::printf("alike_products shape=%s mode=%s app_ms=%s distinct_ms=%s ratio=%s rows=%d alike=%d peak_mb=%.1f"
                        " distinct_peak_mb=%.1f peak_ratio=%.2f\n",
                        qPrintable(shape), mode, qPrintable(ms(t.first)), qPrintable(ms(t.second)), qPrintable(ratio(t.first, t.second)),
                        rows, alikeRows, peak, distinctPeak, distinctPeak > 0 ? peak / distinctPeak : 0.0);
            std::fflush(stdout);
        }
    }
    // The bare read of the distinct products as it comes from the server, for scale.
    const double bare = timeOf([&] {
        readStreamed(m_bare, QStringLiteral("SELECT * FROM bench_alike_distinct ORDER BY MEGN"));
    });
    std::printf("alike_products_bare_read sql_ms=%s rows=%d\n", qPrintable(ms(bare)), allRows);
    std::fflush(stdout);
    for (const QString& shape : shapes)
        exec(m_bare, QStringLiteral("DROP TABLE IF EXISTS bench_alike_%1").arg(shape));
}

} // namespace vem::bench
