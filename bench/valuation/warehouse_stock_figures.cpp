// The stock of one warehouse for a period or at a date: "Adatgyűjtés" of TForm166, TForm168,
// TForm169 and TForm171 until the grid has painted, each case beside one hand-written statement
// giving the same figures per product, fetched whole; the work rows of every run are compared
// with it. stock_period and stock_at_date: slot A, the middle half of its days and its middle
// date. valued_at_date: slot A at the day with a tenth of its rows on or before it, the middle
// date and the last day, the price period from the first day to the date, last and average
// price. valued_period: the middle half, both prices. valued_at_date_all: each of the ten
// warehouses in turn at the middle date, closed and opened between, totalled.
// valued_at_date_grown: valued_at_date at the tenth and the middle date once 400,000 rows dated
// after the last day are added to slot A (removed afterwards), beside the hand-written statements
// of the same two cases on the grown table; each run also scans slot A's table once per case,
// and the line valued_at_date_growth compares what the added rows cost the list against what
// they cost the scan, each against the same before: app_growth_ms, scan_growth_ms and their
// ratio.
#include "bench/bench_table/bare_reads.h"
#include "bench/valuation/bare_work_rows.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/workstation.h"
#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/float_sql.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "reports/warehouse_stock.h"
#include "reports/warehouse_stock_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::reports::PriceMode;
using vem::reports::StockRange;
using vem::reports::StockValuation;

struct Case {
    QChar slot;
    StockRange range;
    std::optional<StockValuation> valuation;
};

//! The seeded days of slot A that the figures take.
struct Days {
    QString first, tenth, quarter, middle, threeQuarters, last;
};

struct StockFigures {
    vem::bench::Desk& desk;
    QList<Case> cases;
    Days days;
    std::map<QChar, QString> warehouseOf; // slot → name
    std::map<int, QList<QStringList>> expected;
    qint64 slowestCaseNs = 0;
    std::vector<qint64> slowest; // the slowest case of each timed run
    std::vector<qint64> appRuns, bareRuns;
    int rows = 0;

    explicit StockFigures(vem::bench::Desk& d) : desk(d) {}

    QString dayAt(double share, qint64 count) const
    {
        const qint64 offset = std::clamp<qint64>(qint64(double(count) * share), 0, std::max<qint64>(count - 1, 0));
        return vem::bench::firstValue(desk.bare, QStringLiteral("SELECT DAT FROM VemzA_mozg ORDER BY DAT LIMIT 1 OFFSET %1").arg(offset));
    }

    void readDays()
    {
        const qint64 count = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg")).toLongLong();
        days = {dayAt(0, count), dayAt(0.1, count), dayAt(0.25, count), dayAt(0.5, count), dayAt(0.75, count), dayAt(1, count)};
        for (const QStringList& row : vem::bench::bareRows(desk.bare, QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor")))
            warehouseOf[vem::data::slotLetterOf(row[0])] = row[1];
        if (days.middle.isEmpty() || !warehouseOf.count(u'A'))
            throw BenchError(QStringLiteral("no rows or no warehouse in slot A"));
    }

    static QString formOf(const Case& c)
    {
        if (c.valuation)
            return c.range.atDate() ? QStringLiteral("Form171") : QStringLiteral("Form169");
        return c.range.atDate() ? QStringLiteral("Form168") : QStringLiteral("Form166");
    }

    //! The hand-written statement: a work row for every product, numbered in name order, with
    //! the slot's opening stock (the KESZLE of its lowest item number in the range), receipts,
    //! issues and closing stock in the range, and the price of its receipts in the price period
    //! with the value of the closing stock. Each name's rows read once and grouped: the opening
    //! stock and the last price picked by ordered aggregates, the quantities summed exactly as
    //! the decimals they read as. The benchmark's price periods lie within their ranges, so the
    //! rows of the range are all it reads.
    QString bareSql(const Case& c, QVariantList& binds) const
    {
        const QString table = vem::data::warehouseSlotTables(c.slot)->movementTable;
        binds.clear();
        QString price = QStringLiteral("NULL");
        if (c.valuation) {
            if (c.valuation->period.end != c.range.end || (!c.range.atDate() && c.valuation->period.start != c.range.start))
                throw BenchError(QStringLiteral("the bare statement takes price periods equal to their ranges"));
            const QString receipts = c.range.atDate() ? QStringLiteral("DAT >= ? AND BEVET > 0 AND EGYSAR > 0") : QStringLiteral("BEVET > 0 AND EGYSAR > 0");
            if (c.range.atDate())
                binds << c.valuation->period.start;
            price = c.valuation->mode == PriceMode::LastReceipt
                        ? QStringLiteral("CAST(CAST(GROUP_CONCAT(IF(%1, CAST(EGYSAR AS DOUBLE), NULL) ORDER BY TTSZ DESC LIMIT 1) AS DOUBLE) AS FLOAT)").arg(receipts)
                        : QStringLiteral("CAST(AVG(IF(%1, %2, NULL)) AS FLOAT)").arg(receipts, vem::db::floatValueSql(QStringLiteral("EGYSAR")));
        }
        QString range = QStringLiteral("DAT <= ?");
        binds << c.range.end;
        if (!c.range.atDate()) {
            range += QStringLiteral(" AND DAT >= ?");
            binds << c.range.start;
        }
        const QString sum = QStringLiteral("COALESCE(SUM(IF(%1 > 0, %2, NULL)), 0)");
        const QString grouped = QStringLiteral("SELECT MEGN COLLATE latin2_bin AS k, CAST(CAST(GROUP_CONCAT(CAST(COALESCE(KESZLE, 0) AS DOUBLE)"
                                               " ORDER BY TTSZ LIMIT 1) AS DOUBLE) AS FLOAT) AS e, %1 AS b, %2 AS c, %3 AS ar FROM %4"
                                               " WHERE MEGN IS NOT NULL AND %5 GROUP BY k")
                                    .arg(sum.arg(QStringLiteral("BEVET"), vem::db::floatDecimalSql(QStringLiteral("BEVET"))),
                                         sum.arg(QStringLiteral("KIVET"), vem::db::floatDecimalSql(QStringLiteral("KIVET"))), price, table, range);
        // The opening stock and the closing stock exact; the window keeps each name's row apart
        // from the join, so that they are computed once.
        const QString opening = vem::db::floatDecimalSql(QStringLiteral("y.e"));
        const QString stock = QStringLiteral("SELECT y.k, %1 AS a, y.b, y.c, (%1 + y.b) - y.c AS d, CAST((%1 + y.b) - y.c AS FLOAT) AS f, y.ar,"
                                             " ROW_NUMBER() OVER () AS w FROM (%2) y")
                                  .arg(opening, grouped);
        QString columns = QStringLiteral("CARTMP, CARTMPB, MEGN, CIKKSZ, ME, GYART, AKTK, KESZLA, KESZLB, KESZLC, KESZLD");
        QStringList inner{QStringLiteral("COALESCE(p.MEGN, '') AS n"), QStringLiteral("COALESCE(p.CIKKSZ, '') AS i"),
                          QStringLiteral("COALESCE(p.ME, '') AS me"), QStringLiteral("COALESCE(p.GYART, '') AS g"),
                          QStringLiteral("COALESCE(p.AKTK, 0) AS t"), QStringLiteral("s.a"), QStringLiteral("s.b"), QStringLiteral("s.c"),
                          QStringLiteral("s.d"), QStringLiteral("p.MEGN AS o")};
        QStringList written{QStringLiteral("q.n"), QStringLiteral("q.i"), QStringLiteral("q.me"), QStringLiteral("q.g"), QStringLiteral("q.t"),
                            QStringLiteral("q.a"), QStringLiteral("q.b"), QStringLiteral("q.c"), QStringLiteral("q.d")};
        if (c.valuation) {
            // The value from the closing stock and the price as stored, rounded outside.
            columns += QStringLiteral(", ARA, KERTA");
            inner << QStringLiteral("s.ar") << QStringLiteral("COALESCE(%1, 0) * %2 AS x")
                                                     .arg(vem::db::floatValueSql(QStringLiteral("s.f")), vem::db::floatValueSql(QStringLiteral("s.ar")))
                  << QStringLiteral("ROW_NUMBER() OVER () AS w");
            written << QStringLiteral("q.ar") << vem::db::roundHalfEven2Sql(QStringLiteral("q.x"));
        }
        return QStringLiteral("INSERT INTO Termek_tmp (%1) SELECT ?, ROW_NUMBER() OVER (ORDER BY q.o), %2 FROM (SELECT %3 FROM Termek p"
                              " LEFT JOIN (%4) s ON s.k = COALESCE(p.MEGN, '') COLLATE latin2_bin) q")
            .arg(columns, written.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), stock);
    }

    //! The run's work rows, compared with the bare statement's.
    QList<QStringList> workRows(const Case& c, qint64 key) const
    {
        QString selected = QStringLiteral("MEGN, CIKKSZ, CAST(KESZLA AS DOUBLE), CAST(KESZLB AS DOUBLE), CAST(KESZLC AS DOUBLE), CAST(KESZLD AS DOUBLE)");
        if (c.valuation)
            selected += QStringLiteral(", CAST(ARA AS DOUBLE), CAST(KERTA AS DOUBLE)");
        return vem::bench::bareRows(desk.bare, QStringLiteral("SELECT %1 FROM Termek_tmp WHERE CARTMP = ? ORDER BY 1, 2").arg(selected),
                                    {QString::number(key)});
    }

    const QList<QStringList>& expectedRows(int index)
    {
        auto it = expected.find(index);
        if (it == expected.end()) {
            bareCase(index);
            it = expected.emplace(index, workRows(cases[index], vem::bench::bareWorkRowsKey)).first;
            vem::bench::deleteBareWorkRows(desk.bare);
        }
        return it->second;
    }

    //! The bare statement and its rows read back as the list shows them: those with a figure not
    //! 0 (an empty one counts as not 0); the rows are left for the caller to remove.
    qint64 bareCase(int index) const
    {
        QVariantList binds;
        const QString sql = bareSql(cases[index], binds);
        QString shown = QStringLiteral("MEGN, CIKKSZ, ME, KESZLA, KESZLB, KESZLC, KESZLD");
        if (cases[index].valuation)
            shown += QStringLiteral(", ARA, KERTA");
        return vem::bench::timeBareWorkRows(desk.bare, sql, binds, shown,
                                            QStringLiteral("NOT (KESZLA <=> 0 AND KESZLB <=> 0 AND KESZLC <=> 0 AND KESZLD <=> 0)"));
    }

    //! One case through its dialog: opened by its menu command, filled in, "Adatgyűjtés" timed
    //! until the grid has painted, the rows compared untimed, closed.
    qint64 appCase(int index)
    {
        const Case& c = cases[index];
        const QString form = formOf(c);
        qint64 ns = 0;
        desk.modal.expect(form, [&](QDialog* d) {
            auto* f = qobject_cast<vem::reports::WarehouseStockDialog*>(d);
            if (!f)
                throw BenchError(QStringLiteral("%1 is no stock list").arg(form));
            f->ComboBox1->setEditText(warehouseOf.at(c.slot));
            if (c.range.atDate()) {
                f->MaskEdit1->setText(c.range.end);
            } else {
                f->MaskEdit1->setText(c.range.start);
                f->MaskEdit2->setText(c.range.end);
            }
            if (c.valuation) {
                f->MaskEdit3->setText(c.valuation->period.start);
                f->MaskEdit4->setText(c.valuation->period.end);
                (c.valuation->mode == PriceMode::LastReceipt ? f->RadioButton1 : f->RadioButton2)->setChecked(true);
            }
            QElapsedTimer clock;
            vem::bench::PaintClock painted(clock, [f](QObject* o) { return o == f->DBGrid1->viewport(); });
            clock.start();
            f->BitBtn2->click();
            while (!painted.first() && clock.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!painted.first())
                throw BenchError(QStringLiteral("the grid never painted"));
            ns = *painted.first();
            if (!f->run() || !f->run()->key())
                throw BenchError(QStringLiteral("%1 collected nothing").arg(form));
            const QList<QStringList> shown = workRows(c, *f->run()->key());
            rows = int(shown.size());
            vem::bench::requireSameRows(QStringLiteral("%1 case %2").arg(form).arg(index), shown, expectedRows(index));
            f->BitBtn1->click();
        });
        auto* main = desk.workstation.app().mainWindow();
        if (form == u"Form166")
            main->Idszakra1Click();
        else if (form == u"Form168")
            main->Idpontra1Click();
        else if (form == u"Form169")
            main->idszakra2Click();
        else
            main->Idpontra2Click();
        desk.modal.check();
        desk.requireClean();
        return ns;
    }

    qint64 app()
    {
        qint64 total = 0, slowestNow = 0;
        for (int i = 0; i < cases.size(); ++i) {
            const qint64 ns = appCase(i);
            total += ns;
            slowestNow = std::max(slowestNow, ns);
        }
        slowest.push_back(slowestNow);
        appRuns.push_back(total);
        return total;
    }

    qint64 bare()
    {
        qint64 total = 0;
        for (int i = 0; i < cases.size(); ++i) {
            total += bareCase(i);
            vem::bench::deleteBareWorkRows(desk.bare);
        }
        bareRuns.push_back(total);
        return total;
    }

    QString extra() const
    {
        return QStringLiteral(" cases=%1 rows=%2 slowest_case_ms=%3").arg(cases.size()).arg(rows).arg(vem::bench::medianMs(slowest), 0, 'f', 1);
    }

    void reset()
    {
        expected.clear();
        slowest.clear();
        appRuns.clear();
        bareRuns.clear();
    }
};

StockValuation pricedFrom(const QString& start, const QString& end, PriceMode mode)
{
    return StockValuation{{start, end}, mode};
}

//! 400,000 rows dated after slot A's last day: four copies of its rows, a year on each.
void addLaterRows(QSqlDatabase bare)
{
    vem::bench::execOrThrow(bare, QStringLiteral(
        "INSERT INTO VemzA_mozg (CRNEV, MEGN, SZALL, DAT, KESZLE, TTSZ, BIZ, BEVET, KIVET, AR, EGYSAR, KESZL, BEVBIZ, KIVBIZ)"
        " SELECT m.CRNEV, m.MEGN, m.SZALL, CONCAT(CAST(LEFT(m.DAT, 4) AS UNSIGNED) + 20 + y.n, SUBSTRING(m.DAT, 5)), m.KESZLE,"
        " m.TTSZ + 1000000 * (y.n + 1), m.BIZ, m.BEVET, m.KIVET, m.AR, m.EGYSAR, m.KESZL, m.BEVBIZ, m.KIVBIZ"
        " FROM VemzA_mozg m CROSS JOIN (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) y"));
}

void removeLaterRows(QSqlDatabase bare, const QString& last)
{
    QSqlQuery q(bare);
    q.prepare(QStringLiteral("DELETE FROM VemzA_mozg WHERE DAT > ?"));
    q.addBindValue(last);
    if (!q.exec())
        throw BenchError(QStringLiteral("removing the added rows failed"));
}

QList<Figure> warehouseStockFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    QList<Figure> figures;
    const auto make = [&](const QString& name, std::function<QList<Case>(const Days&)> cases) {
        auto s = std::make_shared<StockFigures>(desk);
        Figure f;
        f.name = name;
        f.runs = settings.runs;
        f.warmups = 0;
        f.setUp = [s, cases] {
            s->reset();
            s->readDays();
            s->cases = cases(s->days);
        };
        f.app = [s] { return s->app(); };
        f.bare = [s] { return s->bare(); };
        f.extra = [s] { return s->extra(); };
        figures << f;
        return s;
    };
    make(QStringLiteral("stock_period"), [](const Days& d) { return QList<Case>{{u'A', StockRange::period(d.quarter, d.threeQuarters), {}}}; });
    make(QStringLiteral("stock_at_date"), [](const Days& d) { return QList<Case>{{u'A', StockRange::upTo(d.middle), {}}}; });
    make(QStringLiteral("valued_at_date"), [](const Days& d) {
        QList<Case> cases;
        for (const QString& day : {d.tenth, d.middle, d.last})
            for (PriceMode m : {PriceMode::LastReceipt, PriceMode::AverageReceipt})
                cases << Case{u'A', StockRange::upTo(day), pricedFrom(d.first, day, m)};
        return cases;
    });
    make(QStringLiteral("valued_period"), [](const Days& d) {
        QList<Case> cases;
        for (PriceMode m : {PriceMode::LastReceipt, PriceMode::AverageReceipt})
            cases << Case{u'A', StockRange::period(d.quarter, d.threeQuarters), pricedFrom(d.quarter, d.threeQuarters, m)};
        return cases;
    });
    make(QStringLiteral("valued_at_date_all"), [](const Days& d) {
        QList<Case> cases;
        for (QChar slot : vem::data::warehouseSlots())
            cases << Case{slot, StockRange::upTo(d.middle), pricedFrom(d.first, d.middle, PriceMode::LastReceipt)};
        return cases;
    });

    // The cases at the tenth and the middle date, timed before the rows are added (in setUp)
    // and after them (the figure's runs), each beside the scan of slot A's table.
    auto grown = make(QStringLiteral("valued_at_date_grown"), [](const Days& d) {
        QList<Case> cases;
        for (const QString& day : {d.tenth, d.middle})
            cases << Case{u'A', StockRange::upTo(day), pricedFrom(d.first, day, PriceMode::LastReceipt)};
        return cases;
    });
    auto before = std::make_shared<std::pair<double, double>>();
    const int runs = settings.runs;
    Figure& g = figures.last();
    // One scan beside each case: what reading the table once costs, for each run of the list.
    const auto scan = [grown] {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < grown->cases.size(); ++i)
            vem::bench::firstValue(grown->desk.bare, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg IGNORE INDEX (DAT) WHERE DAT > ?"),
                                   {grown->days.last});
        return clock.nsecsElapsed();
    };
    const auto setUp = g.setUp;
    auto scans = std::make_shared<std::vector<qint64>>();
    g.setUp = [grown, before, runs, scan, setUp, scans] {
        setUp();
        scans->clear();
        std::vector<qint64> app, scans;
        for (int i = 0; i < runs; ++i) {
            app.push_back(grown->app());
            scans.push_back(scan());
        }
        *before = {vem::bench::medianMs(app), vem::bench::medianMs(scans)};
        grown->appRuns.clear();
        grown->slowest.clear();
        addLaterRows(grown->desk.bare);
    };
    g.bare = [grown, scan, scans] {
        scans->push_back(scan());
        return grown->bare();
    };
    g.tearDown = [grown, before, scans] {
        removeLaterRows(grown->desk.bare, grown->days.last);
        const double appGrowth = vem::bench::medianMs(grown->appRuns) - before->first;
        const double scanGrowth = vem::bench::medianMs(*scans) - before->second;
        std::printf("valued_at_date_growth app_before_ms=%.1f scan_before_ms=%.1f app_growth_ms=%.1f scan_growth_ms=%.1f ratio=%.2f\n",
                    before->first, before->second, appGrowth, scanGrowth, scanGrowth > 0 ? appGrowth / scanGrowth : 0.0);
        std::fflush(stdout);
    };
    return figures;
}

const vem::bench::FigureGroupRegistration registration("warehouse_stock", warehouseStockFigures);

} // namespace
