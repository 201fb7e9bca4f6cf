// valued_by_product, valued_by_warehouse and valued_print: "Adatgyűjtés" of the valued inventory
// lists (TForm160 by product, TForm163 for slot A) until the grid has painted, over the whole
// seeded period and its last year in both price modes, beside one hand-written statement per
// case giving the same figures, fetched; and TForm161's preview until its first page has
// painted. The work rows of every run are compared with the bare statement's.
#include "bench/bench_table/bare_reads.h"
#include "bench/valuation/bare_work_rows.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/workstation.h"
#include "data/schema/schema.h"
#include "platform/db/float_sql.h"
#include "platform/forms/db_grid.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "reports/valued_inventory_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <map>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::reports::PriceMode;

struct Case {
    QString start, end;
    PriceMode mode;
};

struct Valuation {
    vem::bench::Desk& desk;
    bool byWarehouse = false;
    QString warehouse; // slot A's name
    QList<Case> cases;
    std::map<int, QList<QStringList>> expected; // per case, made once
    double firstPageMs = 0;
    int rows = 0;

    Valuation(vem::bench::Desk& d, bool oneWarehouse) : desk(d), byWarehouse(oneWarehouse) {}

    QList<QChar> slotList() const { return byWarehouse ? QList<QChar>{u'A'} : vem::data::warehouseSlots(); }

    void setUp()
    {
        QStringList dates;
        for (QChar s : vem::data::warehouseSlots())
            dates += vem::bench::bareRows(desk.bare, QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM %1 WHERE DAT <> ''")
                                                         .arg(vem::data::warehouseSlotTables(s)->movementTable))
                         .value(0);
        dates.removeAll(QString());
        std::sort(dates.begin(), dates.end());
        const QString first = dates.value(0, QStringLiteral("2000.01.01"));
        const QString last = dates.value(dates.size() - 1, QStringLiteral("2000.01.01"));
        const QString lastYear = last.left(4) + QStringLiteral(".01.01");
        cases.clear();
        for (PriceMode m : {PriceMode::LastReceipt, PriceMode::AverageReceipt}) {
            cases << Case{first, last, m};
            cases << Case{lastYear, last, m};
        }
        for (const QStringList& row : vem::bench::bareRows(desk.bare, QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor")))
            if (vem::data::slotLetterOf(row[0]) == u'A')
                warehouse = row[1];
        if (byWarehouse && warehouse.isEmpty())
            throw BenchError(QStringLiteral("valued_by_warehouse: no warehouse in slot A"));
    }

    //! The hand-written statement: a work row for every product, numbered in name order, with its
    //! item number, stock, price and value per slot, the price the last receipt's (by item
    //! number) or the mean of the unit prices as read, each slot's receipts grouped by name in one
    //! pass over its table; the dates compared in binary as latin2 (a bound value compared as it
    //! comes, in the connection's character set, would convert every row's date).
    QString bareSql(const Case& c, QVariantList& binds) const
    {
        QStringList columns{QStringLiteral("CARTMP"), QStringLiteral("CARTMPB"), QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"),
                            QStringLiteral("ME"), QStringLiteral("GYART"), QStringLiteral("AKTK")};
        QStringList inner{QStringLiteral("COALESCE(p.MEGN, '') AS n"), QStringLiteral("COALESCE(p.CIKKSZ, '') AS i"),
                          QStringLiteral("COALESCE(p.ME, '') AS me"), QStringLiteral("COALESCE(p.GYART, '') AS g"),
                          QStringLiteral("COALESCE(p.AKTK, 0) AS t"), QStringLiteral("p.MEGN AS o"), QStringLiteral("ROW_NUMBER() OVER () AS w")};
        QStringList written{QStringLiteral("q.n"), QStringLiteral("q.i"), QStringLiteral("q.me"), QStringLiteral("q.g"), QStringLiteral("q.t")};
        QString joins;
        binds.clear();
        const QString cond = QStringLiteral("DAT COLLATE latin2_bin >= CONVERT(? USING latin2) COLLATE latin2_bin"
                                            " AND DAT COLLATE latin2_bin <= CONVERT(? USING latin2) COLLATE latin2_bin"
                                            " AND BEVET > 0 AND EGYSAR > 0");
        const QString price = c.mode == PriceMode::AverageReceipt
                                  ? QStringLiteral("CAST(AVG(%1) AS FLOAT)").arg(vem::db::floatValueSql(QStringLiteral("EGYSAR")))
                                  : QStringLiteral("CAST(CAST(GROUP_CONCAT(CAST(EGYSAR AS DOUBLE) ORDER BY TTSZ DESC LIMIT 1) AS DOUBLE) AS FLOAT)");
        for (QChar s : slotList()) {
            const QChar t = byWarehouse ? u'A' : s;
            const QString v = QStringLiteral("v") + s;
            const QString stock = QStringLiteral("p.KESZL") + s;
            columns << QStringLiteral("TTSZ") + t << QStringLiteral("KESZL") + t << QStringLiteral("AR") + t << QStringLiteral("KERT") + t;
            // The product once per row in the inner select (its window function keeps it apart),
            // rounded in the outer one.
            inner << QStringLiteral("COALESCE(ROUND(CAST(p.TTSZ%1 AS DOUBLE), 0), 0) AS s%1").arg(s) << QStringLiteral("COALESCE(%1, 0) AS k%2").arg(stock, s)
                  << QStringLiteral("%1.AR AS a%2").arg(v, s)
                  << QStringLiteral("COALESCE(%1, 0) * %2 AS x%3")
                         .arg(vem::db::floatValueSql(stock), vem::db::floatValueSql(v + QStringLiteral(".AR")), QString(s));
            written << QStringLiteral("q.s") + s << QStringLiteral("q.k") + s << QStringLiteral("q.a") + s
                    << vem::db::roundHalfEven2Sql(QStringLiteral("q.x") + s);
            joins += QStringLiteral(" LEFT JOIN (SELECT MEGN COLLATE latin2_bin AS k, %1 AS AR FROM %2 WHERE %3 GROUP BY k) %4"
                                    " ON %4.k = COALESCE(p.MEGN, '') COLLATE latin2_bin")
                         .arg(price, vem::data::warehouseSlotTables(s)->movementTable, cond, v);
            binds << c.start << c.end;
        }
        return QStringLiteral("INSERT INTO Termek_tmp (%1) SELECT ?, ROW_NUMBER() OVER (ORDER BY q.o), %2 FROM (SELECT %3 FROM Termek p%4) q")
            .arg(columns.join(QStringLiteral(", ")), written.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), joins);
    }

    //! The run's work rows, compared with the bare statement's.
    QList<QStringList> workRows(qint64 key) const
    {
        QStringList selected{QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"), QStringLiteral("CAST(AKTK AS DOUBLE)")};
        const QList<QChar> listed = slotList();
        for (int i = 0; i < listed.size(); ++i) {
            const QChar t = byWarehouse ? u'A' : listed[i];
            selected << QStringLiteral("CAST(TTSZ%1 AS DOUBLE)").arg(t) << QStringLiteral("CAST(KESZL%1 AS DOUBLE)").arg(t)
                     << QStringLiteral("CAST(AR%1 AS DOUBLE)").arg(t) << QStringLiteral("CAST(KERT%1 AS DOUBLE)").arg(t);
        }
        return vem::bench::bareRows(desk.bare, QStringLiteral("SELECT %1 FROM Termek_tmp WHERE CARTMP = ? ORDER BY 1, 2").arg(selected.join(u',')),
                                    {QString::number(key)});
    }

    const QList<QStringList>& expectedRows(int index)
    {
        auto it = expected.find(index);
        if (it == expected.end()) {
            bareRun(index);
            it = expected.emplace(index, workRows(vem::bench::bareWorkRowsKey)).first;
            vem::bench::deleteBareWorkRows(desk.bare);
        }
        return it->second;
    }

    //! The bare statement and every row read back, as the list shows them; the rows are left
    //! for the caller to remove.
    qint64 bareRun(int index)
    {
        QVariantList binds;
        const QString sql = bareSql(cases[index], binds);
        QStringList shown{QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"), QStringLiteral("ME"), QStringLiteral("AKTK")};
        for (QChar s : slotList()) {
            const QChar t = byWarehouse ? u'A' : s;
            shown << QStringLiteral("KESZL") + t << QStringLiteral("AR") + t << QStringLiteral("KERT") + t;
        }
        return vem::bench::timeBareWorkRows(desk.bare, sql, binds, shown.join(QStringLiteral(", ")));
    }

    //! Opens the dialog through its menu command and plays it.
    void open(const std::function<void(vem::reports::ValuedInventoryDialog*)>& player, const QString& form)
    {
        desk.modal.expect(form, [&](QDialog* d) {
            auto* f = qobject_cast<vem::reports::ValuedInventoryDialog*>(d);
            player(f);
            f->BitBtn1->click();
        });
        auto* main = desk.workstation.app().mainWindow();
        if (form == u"Form160")
            main->ttekints11Click();
        else if (form == u"Form163")
            main->ttekints10Click();
        else
            main->Listzs14Click();
        desk.modal.check();
        desk.requireClean();
    }

    void choose(vem::reports::ValuedInventoryDialog* f, const Case& c)
    {
        f->DateTimePicker2->setDate(QDate::fromString(c.start, QStringLiteral("yyyy.MM.dd")));
        f->DateTimePicker1->setDate(QDate::fromString(c.end, QStringLiteral("yyyy.MM.dd")));
        (c.mode == PriceMode::LastReceipt ? f->RadioButton1 : f->RadioButton2)->setChecked(true);
        if (f->ComboBox1)
            f->ComboBox1->setEditText(warehouse);
    }

    //! Every case once: "Adatgyűjtés" until the grid has painted; the rows compared untimed.
    qint64 app()
    {
        qint64 ns = 0;
        for (int i = 0; i < cases.size(); ++i) {
            open(
                [&](vem::reports::ValuedInventoryDialog* f) {
                    choose(f, cases[i]);
                    QElapsedTimer clock;
                    vem::bench::PaintClock painted(clock, [f](QObject* o) { return f->DBGrid1 && o == f->DBGrid1->viewport(); });
                    clock.start();
                    f->BitBtn2->click();
                    while (!painted.first() && clock.elapsed() < 60000)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    if (!painted.first())
                        throw BenchError(QStringLiteral("the grid never painted"));
                    ns += *painted.first();
                    const QList<QStringList> shown = workRows(*f->run()->key());
                    rows = int(shown.size());
                    vem::bench::requireSameRows(QStringLiteral("case %1").arg(i), shown, expectedRows(i));
                },
                byWarehouse ? QStringLiteral("Form163") : QStringLiteral("Form160"));
        }
        return ns;
    }

    qint64 bare()
    {
        qint64 ns = 0;
        for (int i = 0; i < cases.size(); ++i) {
            ns += bareRun(i);
            vem::bench::deleteBareWorkRows(desk.bare);
        }
        return ns;
    }

    //! TForm161 over the whole period at the last price, from "Adatgyűjtés" to the first page
    //! painted (firstPageMs: from the preview's request, the collection's end).
    qint64 print()
    {
        qint64 ns = 0;
        open(
            [&](vem::reports::ValuedInventoryDialog* f) {
                choose(f, cases[0]);
                QElapsedTimer clock;
                vem::bench::PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
                clock.start();
                f->BitBtn2->click();
                const qint64 collected = clock.nsecsElapsed();
                while (!painted.first() && clock.elapsed() < 60000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (!painted.first())
                    throw BenchError(QStringLiteral("the preview never painted"));
                ns = *painted.first();
                firstPageMs = (ns - collected) / 1e6;
                vem::bench::requireSameRows(QStringLiteral("print"), workRows(*f->run()->key()), expectedRows(0));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<vem::report::PreviewWindow*>(w))
                        p->close();
            },
            QStringLiteral("Form161"));
        return ns;
    }
};

QList<Figure> valuedInventoryFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    QList<Figure> figures;
    for (const bool byWarehouse : {false, true}) {
        auto v = std::make_shared<Valuation>(desk, byWarehouse);
        Figure f;
        f.name = byWarehouse ? QStringLiteral("valued_by_warehouse") : QStringLiteral("valued_by_product");
        f.runs = settings.runs;
        f.warmups = 0;
        f.setUp = [v] { v->setUp(); };
        f.app = [v] { return v->app(); };
        f.bare = [v] { return v->bare(); };
        f.extra = [v] { return QStringLiteral(" cases=%1 rows=%2").arg(v->cases.size()).arg(v->rows); };
        figures << f;
    }
    auto p = std::make_shared<Valuation>(desk, false);
    Figure print;
    print.name = QStringLiteral("valued_print");
    print.runs = settings.runs;
    print.warmups = 0;
    print.setUp = [p] { p->setUp(); };
    print.app = [p] { return p->print(); };
    // The same figures fetched bare: the collection's share of the preview's time.
    print.bare = [p] {
        const qint64 ns = p->bareRun(0);
        vem::bench::deleteBareWorkRows(p->desk.bare);
        return ns;
    };
    print.extra = [p] { return QStringLiteral(" first_page_ms=%1").arg(p->firstPageMs, 0, 'f', 1); };
    figures << print;
    return figures;
}

const vem::bench::FigureGroupRegistration registration("valued_inventory", valuedInventoryFigures);

} // namespace
