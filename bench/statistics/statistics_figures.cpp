// distributions: TForm144 to TForm150 each opened by its command until its count and total are
// set, beside each statement read whole. product_groups: "Adatgyűjtés" of TForm151 to the list
// and total, beside the aggregate, the INSERT and the rows read back. product_summary:
// "Adatgyűjtés" of TForm152 to the fifteen figures, beside the same statements. chart_draw:
// "Beállít" of TForm155 for 100 products in warehouse E over the whole period, beside their rows
// read by MEGN and dates in date order. Each checks what the dialog shows against the bare side.
// distributions_vs_qt_dialog and chart_draw_vs_qt_chart time the same application side beside
// the bare SQL plus hand-written Qt code showing its result (a plain dialog with the rows in a
// table; a chart of the same axes and series given the points): what any Qt dialog or chart
// costs, which the SQL alone leaves out.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "app/application.h"
#include "app/main_window.h"
#include "bench/common/bench_workstation.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/query_model.h"
#include "statistics/distributions.h"
#include "statistics/movement_chart.h"
#include "statistics/product_groups.h"
#include "statistics/product_summary.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::statistics::Distribution;

// The seven product distributions and the commands that open them.
struct ProductDistribution {
    Distribution which;
    void (vem::app::TForm1::*command)();
};

const ProductDistribution productDistributions[] = {
    {Distribution::ProductTypes, &vem::app::TForm1::pus1Click},
    {Distribution::ProductUnits, &vem::app::TForm1::Mennyegysg1Click},
    {Distribution::ProductPriceTypes, &vem::app::TForm1::rtpus3Click},
    {Distribution::ProductManufacturers, &vem::app::TForm1::Gyrt7Click},
    {Distribution::ActiveProducts, &vem::app::TForm1::Aktvtermk1Click},
    {Distribution::NewProducts, &vem::app::TForm1::jtermk1Click},
    {Distribution::ProductColours, &vem::app::TForm1::Szn1Click},
};

// The flags' distributions list the value false too.
bool flagged(Distribution which)
{
    return which == Distribution::ActiveProducts || which == Distribution::NewProducts;
}

// The listed rows and total of a statement read whole: a text value not empty, a count above 0.
std::pair<int, int> bareDistribution(QSqlDatabase db, const vem::statistics::GroupedCountParams& p, bool flag)
{
    QSqlQuery q = vem::bench::bareExec(db, p.sql.join(u'\n'));
    int rows = 0, total = 0;
    while (q.next()) {
        const int count = q.value(1).toInt();
        if (count > 0 && (flag || !q.value(0).toString().isEmpty())) {
            ++rows;
            total += count;
        }
    }
    return {rows, total};
}

QList<Figure> distributionFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    Figure f;
    f.name = QStringLiteral("distributions");
    f.runs = settings.runs;
    f.app = [&desk] {
        qint64 ns = 0;
        for (const ProductDistribution& d : productDistributions) {
            const auto& params = vem::statistics::distributionParams(d.which);
            QString shown;
            int total = 0;
            desk.modal.expect(params.counted.objectName, [&](QDialog* dialog) {
                auto* dist = static_cast<vem::statistics::DistributionDialog*>(dialog);
                shown = dist->Label2->text();
                total = dist->total();
            });
            // Timed from the command to its return: the dialog shown, painted and closed. The
            // check against the database below is no part of it.
            QElapsedTimer clock;
            clock.start();
            (desk.workstation.app().mainWindow()->*d.command)();
            ns += clock.nsecsElapsed();
            desk.modal.check();
            desk.requireClean();
            const bool flag = flagged(d.which);
            const auto [rows, bareTotal] = bareDistribution(desk.bare, params.counted, flag);
            if (shown != QString::number(rows) || total != bareTotal)
                throw BenchError(QStringLiteral("distributions: %1 lists %2 rows of total %3, the database %4 of %5")
                                     .arg(params.counted.objectName, shown).arg(total).arg(rows).arg(bareTotal));
        }
        return ns;
    };
    f.bare = [&desk] {
        QElapsedTimer clock;
        clock.start();
        for (const ProductDistribution& d : productDistributions)
            bareDistribution(desk.bare, vem::statistics::distributionParams(d.which).counted, flagged(d.which));
        return clock.nsecsElapsed();
    };

    // The same beside a hand-written dialog of the same make, built at the set-up: each
    // statement read into a label and a two-column table, the dialog shown, painted and closed.
    // What showing any Qt dialog costs, which the statement alone leaves out.
    struct BareDialog {
        QDialog dialog;
        QLabel* count = new QLabel(&dialog);
        QTableWidget* grid = new QTableWidget(0, 2, &dialog);
        BareDialog()
        {
            dialog.setFixedSize(462, 316);
            count->setGeometry(8, 31, 330, 17);
            (new QLabel(QStringLiteral("Tárolt értékek száma"), &dialog))->setGeometry(8, 9, 330, 17);
            (new QPushButton(QStringLiteral("Befejezés"), &dialog))->setGeometry(350, 14, 104, 28);
            grid->setGeometry(0, 57, 462, 259);
            grid->setColumnWidth(0, 323);
            grid->setColumnWidth(1, 89);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
    };
    // Made at the set-up and gone at the tear-down, while the application stands.
    auto bareDialog = std::make_shared<std::unique_ptr<BareDialog>>();
    Figure shown = f;
    shown.name = QStringLiteral("distributions_vs_qt_dialog");
    shown.setUp = [bareDialog] { *bareDialog = std::make_unique<BareDialog>(); };
    shown.bare = [&desk, bareDialog] {
        QElapsedTimer clock;
        clock.start();
        for (const ProductDistribution& d : productDistributions) {
            const auto& p = vem::statistics::distributionParams(d.which).counted;
            const bool flag = flagged(d.which);
            QSqlQuery q = vem::bench::bareExec(desk.bare, p.sql.join(u'\n'));
            BareDialog& shownDialog = **bareDialog;
            QTableWidget* grid = shownDialog.grid;
            grid->setRowCount(0);
            grid->setHorizontalHeaderLabels({p.valueColumn.title, p.countColumn.title});
            while (q.next()) {
                const int count = q.value(1).toInt();
                if (count > 0 && (flag || !q.value(0).toString().isEmpty())) {
                    const int row = grid->rowCount();
                    grid->insertRow(row);
                    grid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
                    grid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString()));
                }
            }
            shownDialog.count->setText(QString::number(grid->rowCount()));
            shownDialog.dialog.setWindowTitle(p.caption);
            shownDialog.dialog.show();
            QCoreApplication::processEvents();
            shownDialog.dialog.close();
        }
        return clock.nsecsElapsed();
    };
    shown.tearDown = [bareDialog] { bareDialog->reset(); };
    return {f, shown};
}

// The bare product-group count: the aggregate, the INSERT of its rows, the rows read back.
QList<QStringList> bareGroups(QSqlDatabase db, qint64 key)
{
    vem::statistics::ProductGroupsSelect select = vem::statistics::productGroupsSelect(nullptr);
    // The binary group texts converted as the application's connection converts them.
    QSqlQuery q = vem::bench::bareExec(
        db, QStringLiteral("SELECT CONVERT(n.grp USING utf8mb4), n.c FROM (SELECT ") + select.tail.replace(QStringLiteral("COUNT(*) FROM"), QStringLiteral("COUNT(*) AS c FROM")) + QStringLiteral(") n"),
        select.binds);
    QStringList values;
    QVariantList binds;
    while (q.next()) {
        values << QStringLiteral("(?, ?, ?)");
        binds << q.value(0) << q.value(1) << key;
    }
    if (!values.isEmpty())
        vem::bench::bareExec(db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, NUM, SZUR) VALUES ") + values.join(u','), binds);
    const QList<QStringList> rows =
        vem::bench::bareRows(db, QStringLiteral("SELECT MEGN, CAST(NUM AS DOUBLE) FROM Vkod_tmp WHERE SZUR = ? ORDER BY MEGN"), {key});
    vem::bench::bareExec(db, QStringLiteral("DELETE FROM Vkod_tmp WHERE SZUR = ?"), {key});
    return rows;
}

QList<Figure> groupFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    constexpr qint64 bareKey = 1300000200;
    auto shown = std::make_shared<QList<QStringList>>();
    Figure f;
    f.name = QStringLiteral("product_groups");
    f.runs = settings.runs;
    f.app = [&desk, shown] {
        auto* d = vem::ui::form<vem::statistics::TForm151>();
        d->show();
        QElapsedTimer clock;
        clock.start();
        d->BitBtn2->click();
        const qint64 ns = clock.nsecsElapsed();
        desk.requireClean();
        shown->clear();
        vem::db::Table& t = d->run()->table();
        for (t.first(); !t.eof(); t.next())
            *shown << QStringList{t.asString(u"MEGN"), t.asString(u"NUM")};
        t.first();
        d->close();
        return ns;
    };
    f.afterApp = [&desk, shown] {
        QList<QStringList> expected = bareGroups(desk.bare, bareKey);
        for (QStringList& r : expected)
            r[1] = QString::number(r[1].toDouble());
        vem::bench::requireSameRows(QStringLiteral("product_groups"), *shown, expected);
    };
    f.bare = [&desk] {
        QElapsedTimer clock;
        clock.start();
        bareGroups(desk.bare, bareKey);
        return clock.nsecsElapsed();
    };
    return {f};
}

QList<Figure> summaryFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto shown = std::make_shared<QStringList>();
    Figure f;
    f.name = QStringLiteral("product_summary");
    f.runs = settings.runs;
    f.app = [&desk, shown] {
        auto* d = vem::ui::form<vem::statistics::TForm152>();
        d->show();
        QElapsedTimer clock;
        clock.start();
        d->BitBtn2->click();
        const qint64 ns = clock.nsecsElapsed();
        desk.requireClean();
        shown->clear();
        for (QLabel* l : d->values)
            *shown << l->text();
        d->close();
        return ns;
    };
    // The same statements on the bare connection, through the dialog's own collection: what
    // differs is the table objects, the labels and the dialog.
    f.bare = [&desk, shown] {
        auto* d = vem::ui::form<vem::statistics::TForm152>();
        QElapsedTimer clock;
        clock.start();
        const QStringList texts = vem::statistics::summaryTexts(d->collect());
        const qint64 ns = clock.nsecsElapsed();
        if (!shown->isEmpty() && texts != *shown)
            throw BenchError(QStringLiteral("product_summary: shown %1, collected %2").arg(shown->join(u'|'), texts.join(u'|')));
        return ns;
    };
    return {f};
}

// A product's rows of warehouse E in the period, in date order: date, receipt, issue.
QString chartRowsSql()
{
    return QStringLiteral("SELECT DAT, %1, %2 FROM VemzE_mozg WHERE MEGN = ? AND DAT >= ? AND DAT <= ? "
                          "AND (BEVET > 0 OR KIVET > 0) ORDER BY DAT")
        .arg(vem::db::floatValueSql(QStringLiteral("`BEVET`")), vem::db::floatValueSql(QStringLiteral("`KIVET`")));
}

QList<Figure> chartFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    constexpr int products = 100;
    struct State {
        QString warehouse;
        QStringList products;
        QString first, last;
        qint64 points = 0, barePoints = 0;
    };
    auto state = std::make_shared<State>();
    Figure f;
    f.name = QStringLiteral("chart_draw");
    f.runs = settings.runs;
    f.items = products;
    f.setUp = [&desk, state] {
        state->products.clear();
        state->warehouse = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT RNEV FROM Vemsor WHERE VEMZKOD = 'E'"));
        if (state->warehouse.isEmpty())
            throw BenchError(QStringLiteral("chart_draw: the seeded database has no warehouse E"));
        for (const QStringList& r : vem::bench::bareRows(
                 desk.bare, QStringLiteral("SELECT DISTINCT MEGN FROM VemzE_mozg ORDER BY MEGN LIMIT %1").arg(products)))
            state->products << r[0];
        state->first = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT MIN(DAT) FROM VemzE_mozg"));
        state->last = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT MAX(DAT) FROM VemzE_mozg"));
        desk.data().tbl_Vemsor->refresh();
    };
    f.app = [&desk, state] {
        auto* d = vem::ui::form<vem::statistics::TForm155>();
        d->show();
        d->DBLookupComboBox1->setKeyValue(state->warehouse);
        d->DateTimePicker1->setDate(QDate::fromString(state->first, QStringLiteral("yyyy.MM.dd")));
        d->DateTimePicker2->setDate(QDate::fromString(state->last, QStringLiteral("yyyy.MM.dd")));
        qint64 ns = 0;
        state->points = 0;
        for (const QString& p : std::as_const(state->products)) {
            d->DBLookupComboBox2->setKeyValue(p);
            QElapsedTimer clock;
            clock.start();
            d->BitBtn2->click();
            ns += clock.nsecsElapsed();
            state->points += d->points(1).size() + d->points(2).size();
        }
        desk.requireClean();
        d->close();
        return ns;
    };
    // The bare side's time: each product's rows read, handed to `each`, which counts the points.
    auto readRows = [&desk, state](const std::function<void(QSqlQuery&)>& each) {
        QElapsedTimer clock;
        clock.start();
        state->barePoints = 0;
        const QString sql = chartRowsSql();
        for (const QString& p : std::as_const(state->products)) {
            QSqlQuery q = vem::bench::bareExec(desk.bare, sql, {p, state->first, state->last});
            each(q);
        }
        return clock.nsecsElapsed();
    };
    f.bare = [readRows, state] {
        return readRows([&state](QSqlQuery& q) {
            while (q.next())
                state->barePoints += std::nearbyint(q.value(1).toDouble()) >= 1 || std::nearbyint(q.value(2).toDouble()) >= 1;
        });
    };
    f.extra = [state] {
        if (state->points != state->barePoints)
            throw BenchError(QStringLiteral("chart_draw: %1 points drawn, the database has %2").arg(state->points).arg(state->barePoints));
        return QStringLiteral(" points=%1").arg(state->points);
    };

    // The same beside a hand-written chart of the same make, built at the set-up and shown: per
    // product the rows read as above, then the date labels, the Y range and the two series' points (a
    // line and its markers each) set in the plain order. What Qt Charts costs, which the rows
    // alone leave out.
    struct BareChart {
        QChartView view{new QChart};
        QBarCategoryAxis* x = new QBarCategoryAxis;
        QValueAxis* y = new QValueAxis;
        QList<QXYSeries*> series; // receipts' line and markers, then the issues'
        BareChart()
        {
            QChart* chart = view.chart();
            chart->setAnimationOptions(QChart::NoAnimation);
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            for (int i = 0; i < 2; ++i)
                for (QXYSeries* s : QList<QXYSeries*>{new QLineSeries, new QScatterSeries}) {
                    chart->addSeries(s);
                    s->attachAxis(x);
                    s->attachAxis(y);
                    series << s;
                }
            view.resize(780, 386);
        }
    };
    auto bareChart = std::make_shared<std::unique_ptr<BareChart>>();
    Figure charted = f;
    charted.name = QStringLiteral("chart_draw_vs_qt_chart");
    charted.setUp = [f, bareChart] {
        f.setUp();
        *bareChart = std::make_unique<BareChart>();
        (*bareChart)->view.show();
    };
    charted.bare = [readRows, state, bareChart] {
        return readRows([&state, &bareChart](QSqlQuery& q) {
            QList<QPointF> points[2];
            QStringList labels[2];
            double top = 1;
            while (q.next()) {
                const double in = std::nearbyint(q.value(1).toDouble()), out = std::nearbyint(q.value(2).toDouble());
                const int side = in >= 1 ? 0 : out >= 1 ? 1 : -1;
                if (side < 0)
                    continue;
                const double v = side == 0 ? in : out;
                points[side] << QPointF(points[side].size(), v);
                labels[side] << q.value(0).toString().mid(2, 8);
                top = std::max(top, v);
            }
            state->barePoints += points[0].size() + points[1].size();
            BareChart& chart = **bareChart;
            chart.x->setCategories(vem::statistics::positionLabels(labels[0], labels[1]));
            chart.y->setRange(0, top);
            for (int i = 0; i < 4; ++i)
                chart.series[i]->replace(points[i / 2]);
        });
    };
    charted.tearDown = [bareChart] { bareChart->reset(); };
    return {f, charted};
}

const vem::bench::FigureGroupRegistration distributions("distributions", distributionFigures);
const vem::bench::FigureGroupRegistration productGroups("product_groups", groupFigures);
const vem::bench::FigureGroupRegistration productSummary("product_summary", summaryFigures);
const vem::bench::FigureGroupRegistration chartDraw("chart_draw", chartFigures);

} // namespace
