// issues_per_job: "Adatgyűjtés" of the issues per job number in the first warehouse of slot A over
// its whole period, timed until the grid has painted the run's rows, beside the pairs written by
// one hand-written INSERT … SELECT and read back. Rows differing from the bare statement's fail
// the run.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "reports/issues_per_job_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPushButton>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::reports::TForm22;

// The bare side's run key: below the keys' limit and drawn by nobody else on the benchmark's
// server.
constexpr qint64 bareKey = 1300000300;

const QString pairsSql = QStringLiteral(
    "INSERT INTO Kiv_ossz (SZUR, MEGN, ME, EC, KIVSZAM, KIVOSSZ, ECMEGN) "
    "SELECT ?, g.MEGN, (SELECT p.ME FROM Termek p WHERE p.MEGN = g.MEGN COLLATE latin2_bin LIMIT 1), g.EC, g.n, g.s, CONCAT(g.j, g.m) "
    "FROM (SELECT FIRST_VALUE(MEGN) OVER w AS MEGN, FIRST_VALUE(EC) OVER w AS EC, COUNT(*) OVER w AS n, SUM(q) OVER w AS s, "
    "LEAD(1) OVER w AS more, j, m "
    "FROM (SELECT MEGN, EC, TTSZ, TRIM(EC) COLLATE latin2_bin AS j, COALESCE(TRIM(MEGN), '') COLLATE latin2_bin AS m, %2 AS q "
    "FROM %1 WHERE KIVET > 0 AND KIVBIZ COLLATE latin2_bin <> '' AND EC COLLATE latin2_bin <> '' AND COALESCE(STORNO, 0) = 0 "
    "AND COALESCE(STORNOT, 0) = 0 AND DAT COLLATE latin2_bin >= CONVERT(? USING latin2) COLLATE latin2_bin "
    "AND DAT COLLATE latin2_bin <= CONVERT(? USING latin2) COLLATE latin2_bin) c "
    "WINDOW w AS (PARTITION BY j, m ORDER BY TTSZ ROWS UNBOUNDED PRECEDING)) g WHERE g.more IS NULL");

class IssuesPerJobFigure {
public:
    explicit IssuesPerJobFigure(vem::bench::Desk& desk) : m_desk(desk) {}

    //! The first warehouse of slot A and its whole period; the rows the bare statement gives.
    void setUp()
    {
        const QList<QStringList> warehouse =
            vem::bench::bareRows(m_desk.bare, QStringLiteral("SELECT RNEV FROM Vemsor WHERE VEMZKOD = 'A' ORDER BY RNEV LIMIT 1"));
        if (warehouse.isEmpty())
            throw BenchError(QStringLiteral("issues_per_job: the seeded database has no warehouse of slot A"));
        m_warehouse = warehouse[0][0];
        const QStringList ends = vem::bench::bareRows(m_desk.bare, QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM VemzA_mozg")).value(0);
        if (ends.value(0).isEmpty())
            throw BenchError(QStringLiteral("issues_per_job: slot A has no movement row"));
        m_period = {ends[0], ends[1]};
        vem::bench::execOrThrow(m_desk.bare, QStringLiteral("DELETE FROM Kiv_ossz"));
        bare();
        m_expected = stored(bareKey);
        deleteBare();
        if (m_expected.isEmpty())
            throw BenchError(QStringLiteral("issues_per_job: slot A has no issue with a job number"));
    }

    //! The dialog opened anew (closing what a warm-up round left open), the warehouse and period
    //! chosen.
    void open()
    {
        if (m_form && m_form->isVisible())
            m_form->BitBtn1->click();
        m_form = vem::ui::form<TForm22>();
        m_form->show();
        m_form->ComboBox1->setEditText(m_warehouse);
        m_form->DateTimePicker1->setDate(QDate::fromString(m_period.first, QStringLiteral("yyyy.MM.dd")));
        m_form->DateTimePicker2->setDate(QDate::fromString(m_period.second, QStringLiteral("yyyy.MM.dd")));
        QCoreApplication::processEvents();
    }

    //! From the press until the grid has painted the run's rows.
    qint64 app()
    {
        open();
        QWidget* grid = m_form->DBGrid1->viewport();
        QElapsedTimer clock;
        vem::bench::PaintClock painted(clock, [grid](QObject* o) { return o == grid; });
        clock.start();
        m_form->BitBtn2->click();
        while (!painted.first() && clock.elapsed() < 60000)
            QCoreApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        m_desk.requireClean();
        if (!painted.first())
            throw BenchError(QStringLiteral("issues_per_job: the grid never painted"));
        return ns;
    }

    //! The run's rows as stored and as many shown as the bare statement gave; then closed.
    void check()
    {
        vem::db::Table& rows = *m_desk.data().tbl_Kiv_ossz;
        if (rows.recordCount() != m_expected.size())
            throw BenchError(QStringLiteral("issues_per_job: the grid shows %1 rows, the bare statement gave %2")
                                 .arg(rows.recordCount())
                                 .arg(m_expected.size()));
        vem::bench::requireSameRows(QStringLiteral("issues_per_job"), stored(*m_form->run()->key()), m_expected);
        m_form->BitBtn1->click();
    }

    //! The pairs written by one statement and read back.
    qint64 bare()
    {
        deleteBare();
        QElapsedTimer clock;
        clock.start();
        vem::bench::bareExec(m_desk.bare, pairsSql.arg(QStringLiteral("VemzA_mozg"), vem::db::floatValueSql(QStringLiteral("KIVET"))),
                             {bareKey, m_period.first, m_period.second});
        vem::bench::readBinary(m_desk.bare, QStringLiteral("SELECT MEGN, ME, EC, KIVSZAM, KIVOSSZ FROM Kiv_ossz WHERE SZUR = ?"), {bareKey});
        return clock.nsecsElapsed();
    }

    void deleteBare() { vem::bench::bareExec(m_desk.bare, QStringLiteral("DELETE FROM Kiv_ossz WHERE SZUR = ?"), {bareKey}); }

    void tearDown()
    {
        if (m_form && m_form->isVisible())
            m_form->BitBtn1->click();
        vem::bench::execOrThrow(m_desk.bare, QStringLiteral("DELETE FROM Kiv_ossz"));
    }

    QString extra() const { return QStringLiteral(" pairs=%1").arg(m_expected.size()); }

private:
    QList<QStringList> stored(qint64 key)
    {
        return vem::bench::bareRows(m_desk.bare,
                                    QStringLiteral("SELECT EC, MEGN, ME, CAST(KIVSZAM AS DOUBLE), CAST(KIVOSSZ AS DOUBLE), ECMEGN FROM Kiv_ossz "
                                                   "WHERE SZUR = ? ORDER BY EC COLLATE latin2_bin, MEGN COLLATE latin2_bin"),
                                    {key});
    }

    vem::bench::Desk& m_desk;
    QString m_warehouse;
    std::pair<QString, QString> m_period;
    QList<QStringList> m_expected;
    TForm22* m_form = nullptr;
};

QList<Figure> issuesPerJobFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<IssuesPerJobFigure>(desk);
    Figure f;
    f.name = QStringLiteral("issues_per_job");
    f.runs = settings.runs;
    f.setUp = [state] { state->setUp(); };
    f.app = [state] { return state->app(); };
    f.afterApp = [state] { state->check(); };
    f.bare = [state] { return state->bare(); };
    f.afterBare = [state] { state->deleteBare(); };
    f.tearDown = [state] { state->tearDown(); };
    f.extra = [state] { return state->extra(); };
    return {f};
}

const vem::bench::FigureGroupRegistration registration("issues_per_job", issuesPerJobFigures);

} // namespace
