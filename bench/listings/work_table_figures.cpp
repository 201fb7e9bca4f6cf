// work_table_end: the end of a 10,000-row Termek_tmp run among 50,000 rows of other runs, beside
// the bare DELETE of the run's key. work_table_end_contended: the same end while another
// connection holds an uncommitted insert of 10,000 rows under another key (a workstation writing
// its run at that moment), beside the bare DELETE of the run with no other run present: the end
// must neither wait on those rows nor read them.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;

constexpr int runRows = 10000;
constexpr int otherRuns = 5; // 50,000 rows of other runs
// Keys of the other runs and of the bare side: below the keys' limit, and drawn by nobody else on
// the benchmark's server (the run's own key is checked against them).
constexpr qint64 firstOtherKey = 1300000001;
constexpr qint64 bareKey = 1300000100;

// The product columns every run row copies, read from the seeded products.
const QString copiedColumns = QStringLiteral("`MEGN`, `CIKKSZ`, `ME`, `AKTK`, `GYART`");
const QString copiedTail = QStringLiteral("`MEGN`, `CIKKSZ`, `ME`, `AKTK`, `GYART` FROM `Termek`");

constexpr qint64 contenderKey = 1300000200;

struct WorkTableEnd {
    vem::bench::Desk& desk;
    int others; // committed runs of other workstations
    std::unique_ptr<vem::data::WorkTableRun> run;
    bool appReady = false;
    bool bareReady = false;

    WorkTableEnd(vem::bench::Desk& d, int otherRunCount) : desk(d), others(otherRunCount) {}

    vem::db::Table& table() { return *desk.data().tbl_T_Termek_tmp; }

    //! `rows` rows under `key` through bare SQL, the products taken again as often as needed.
    void insertBare(qint64 key, int rows)
    {
        int left = rows;
        while (left > 0) {
            QSqlQuery q = vem::bench::bareExec(
                desk.bare,
                QStringLiteral("INSERT INTO `Termek_tmp` (`CARTMP`, `CARTMPB`, %1) SELECT ?, CAST(? + ROW_NUMBER() OVER (ORDER BY `MEGN`) AS CHAR), %2 "
                               "ORDER BY `MEGN` LIMIT %3")
                    .arg(copiedColumns, copiedTail)
                    .arg(left),
                {QString::number(key), rows - left});
            const int n = q.numRowsAffected();
            if (n <= 0)
                throw BenchError(QStringLiteral("work_table_end: the seeded database has no products"));
            left -= n;
        }
    }

    //! The rows per key, as the server holds them.
    QList<QStringList> keys()
    {
        return vem::bench::bareRows(desk.bare,
                                    QStringLiteral("SELECT `CARTMP`, COUNT(*) FROM `Termek_tmp` GROUP BY `CARTMP` ORDER BY `CARTMP`"));
    }

    QList<QStringList> othersOnly()
    {
        QList<QStringList> out;
        for (int i = 0; i < others; ++i)
            out << QStringList{QString::number(firstOtherKey + i), QString::number(runRows)};
        return out;
    }

    void setUp()
    {
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Termek_tmp`"));
        for (int i = 0; i < others; ++i)
            insertBare(firstOtherKey + i, runRows);
        // As the dialogs run it: remembered in the workstation's local store until its rows go.
        run = std::make_unique<vem::data::WorkTableRun>(table(), QStringLiteral("CARTMP"), &desk.data().unfinishedRuns());
    }

    //! A run of 10,000 rows through the application: begun, filled in one statement numbering
    //! its rows on the server.
    void prepareApp()
    {
        run->begin();
        int left = runRows;
        while (left > 0) {
            const int n = run->insertSelected(copiedColumns, copiedTail + QStringLiteral(" ORDER BY `MEGN` LIMIT %1").arg(left), {},
                                              QStringLiteral("`MEGN`"));
            if (n <= 0)
                throw BenchError(QStringLiteral("work_table_end: the seeded database has no products"));
            left -= n;
        }
        const QList<QStringList> mine = vem::bench::bareRows(
            desk.bare, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT `CARTMPB`), MIN(CAST(`CARTMPB` AS UNSIGNED)), MAX(CAST(`CARTMPB` AS UNSIGNED)) "
                                      "FROM `Termek_tmp` WHERE `CARTMP` = ?"),
            {QString::number(*run->key())});
        vem::bench::requireSameRows(QStringLiteral("work_table_end run rows numbered 1..n"), mine,
                                    {{QString::number(runRows), QString::number(runRows), QStringLiteral("1"), QString::number(runRows)}});
        appReady = true;
    }

    qint64 app()
    {
        if (!appReady)
            prepareApp();
        QElapsedTimer t;
        t.start();
        run->end();
        const qint64 ns = t.nsecsElapsed();
        appReady = false;
        return ns;
    }

    //! What both sides leave: the other runs' rows, whole; the table object unfiltered.
    void check(const char* side)
    {
        vem::bench::requireSameRows(QStringLiteral("work_table_end %1: rows per key after the end").arg(QLatin1String(side)), keys(),
                                    othersOnly());
        if (table().filtered() || !table().filter().isEmpty() || run->key())
            throw BenchError(QStringLiteral("work_table_end: the run's filter or key outlived its end"));
    }

    qint64 bare()
    {
        if (!bareReady)
            insertBare(bareKey, runRows);
        bareReady = false;
        QElapsedTimer t;
        t.start();
        // Through the key's index, as a run ends: the server would scan once the run holds many rows.
        vem::bench::bareExec(desk.bare, QStringLiteral("DELETE `Termek_tmp` FROM `Termek_tmp` FORCE INDEX (`CARTMP`) WHERE `CARTMP` = ?"),
                             {QString::number(bareKey)});
        return t.nsecsElapsed();
    }
};

//! Another workstation writing its run: an insert of 10,000 rows under its own key, held
//! uncommitted on a connection of its own while the end is timed.
class Contender {
public:
    explicit Contender(const QSqlDatabase& bare)
        : m_db(QSqlDatabase::cloneDatabase(bare, QStringLiteral("work_table_contender")))
    {
        if (!m_db.open())
            throw BenchError(QStringLiteral("work_table_end_contended: ") + m_db.lastError().text());
    }
    ~Contender()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("work_table_contender"));
    }
    void hold()
    {
        vem::bench::execOrThrow(m_db, QStringLiteral("START TRANSACTION"));
        vem::bench::execOrThrow(m_db, QStringLiteral("INSERT INTO `Termek_tmp` (`CARTMP`, `CARTMPB`, `MEGN`) "
                                                     "SELECT '%1', seq, CONCAT('Másik ', seq) FROM seq_1_to_%2")
                                          .arg(contenderKey)
                                          .arg(runRows));
    }
    void release() { vem::bench::execOrThrow(m_db, QStringLiteral("ROLLBACK")); }

private:
    QSqlDatabase m_db;
};

QList<Figure> workTableFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<WorkTableEnd>(desk, otherRuns);
    Figure f;
    f.name = QStringLiteral("work_table_end");
    f.runs = settings.runs;
    f.setUp = [state] { state->setUp(); };
    f.beforeApp = [state] { state->prepareApp(); };
    f.app = [state] { return state->app(); };
    f.afterApp = [state] { state->check("application"); };
    f.beforeBare = [state] {
        state->insertBare(bareKey, runRows);
        state->bareReady = true;
    };
    f.bare = [state] { return state->bare(); };
    f.afterBare = [state] { state->check("bare SQL"); };
    f.tearDown = [state] { vem::bench::execOrThrow(state->desk.bare, QStringLiteral("DELETE FROM `Termek_tmp`")); };
    f.extra = [] { return QStringLiteral(" run_rows=%1 other_rows=%2").arg(runRows).arg(runRows * otherRuns); };

    auto contended = std::make_shared<WorkTableEnd>(desk, 0);
    auto contender = std::make_shared<std::unique_ptr<Contender>>();
    Figure c;
    c.name = QStringLiteral("work_table_end_contended");
    c.runs = settings.runs;
    c.setUp = [contended, contender] {
        contended->setUp();
        *contender = std::make_unique<Contender>(contended->desk.bare);
    };
    c.beforeApp = [contended, contender] {
        contended->prepareApp();
        (*contender)->hold();
    };
    c.app = [contended] { return contended->app(); };
    c.afterApp = [contended, contender] {
        (*contender)->release();
        contended->check("application");
    };
    // The bare side ends the same run with no other run present: its plain DELETE is the best.
    c.beforeBare = [contended] {
        contended->insertBare(bareKey, runRows);
        contended->bareReady = true;
    };
    c.bare = [contended] { return contended->bare(); };
    c.afterBare = [contended] { contended->check("bare SQL"); };
    c.tearDown = [contended, contender] {
        contender->reset();
        vem::bench::execOrThrow(contended->desk.bare, QStringLiteral("DELETE FROM `Termek_tmp`"));
    };
    c.extra = [] { return QStringLiteral(" run_rows=%1 uncommitted_other_rows=%2").arg(runRows).arg(runRows); };
    return {f, c};
}

const vem::bench::FigureGroupRegistration registration("work_table", workTableFigures);

} // namespace
