// label_picker_open: the main window's "Vonalkód" > "Adott termékekhez" until the picker's grid
// of every product is painted, beside its 13 columns read ORDER BY MEGN.
#include "app/main_window.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/ui/form_registry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;

// The thirteen columns of the bare read, in one fixed order, with the three measures cast to
// DOUBLE; the bare side reads these over the whole product table, sorted by name.
const QString columns = QStringLiteral("`MEGN`, `AMEGN`, `NMEGN`, `CIKKSZ`, `KODSZ`, `TKODSZ`, `GYART`, CAST(`MAGASS` AS DOUBLE), "
                                       "CAST(`SZELESS` AS DOUBLE), CAST(`MELYSEG` AS DOUBLE), `SZIN`, `AKTIV`, `UJ`");

// The state that the figure's closures share through one shared_ptr. setUp fills products and
// firstName, and both app and bare check their results against those two values.
struct LabelPicker {
    vem::bench::Desk& desk;
    int products = 0;
    QString firstName;

    explicit LabelPicker(vem::bench::Desk& d) : desk(d) {}

    void setUp()
    {
        // The database's product count. The picker's table must hold exactly this many records,
        // and the bare read must return exactly this many rows.
        products = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Termek`")).toInt();
        // The alphabetically first product name. After opening, the picker's table must stand on a
        // record with this name, which shows that it is sorted by MEGN and sits at its start.
        firstName = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT `MEGN` FROM `Termek` ORDER BY `MEGN` LIMIT 1"));
        // Removes any Config row whose A is 'VKODNY' before the figure is timed.
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Config` WHERE `A` = 'VKODNY'"));
    }

    qint64 app()
    {
        // The picker form and its grid are looked up before opening, so that the paint filter can
        // be bound to that grid's viewport; a missing form or grid ends the figure.
        auto* picker = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form130")));
        auto* pickerGrid = picker ? picker->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1")) : nullptr;
        if (!pickerGrid)
            throw BenchError(QStringLiteral("label_picker_open: no picker"));
        QElapsedTimer clock;
        // The predicate accepts only the picker grid's viewport, so painted.first() holds the
        // clock time of that viewport's first paint and nothing else.
        vem::bench::PaintClock painted(clock, [viewport = pickerGrid->viewport()](QObject* o) { return o == viewport; });
        qint64 shown = 0;
        // Runs while the modal Form130 is up. It waits for the first paint, checks the table, then
        // leaves the dialog so that the menu command can return.
        desk.modal.expect(QStringLiteral("Form130"), [&](QDialog* d) {
            auto* grid = d->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
            // Pumps events for at most 10,000 ms. On a timeout, shown stays 0 and the run fails
            // after the command returns.
            while (!painted.first() && clock.elapsed() < 10000)
                QCoreApplication::processEvents();
            shown = painted.first().value_or(0);
            vem::db::Table& t = *desk.data().tbl_T_Termek;
            // The three checks are: the grid is present, the record count equals products, and the
            // current name equals firstName.
            if (!grid || t.recordCount() != products || t.asString(u"MEGN") != firstName)
                throw BenchError(QStringLiteral("label_picker_open: the picker shows %1 products from %2; the database has %3 from %4")
                                     .arg(t.recordCount())
                                     .arg(t.asString(u"MEGN"))
                                     .arg(products)
                                     .arg(firstName));
            d->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))->click();
        });
        // Started only after the handler is registered, so the figure runs from the menu command
        // to the grid's first paint.
        clock.start();
        desk.workstation.app().mainWindow()->Adotttermkekhez1Click();
        desk.requireClean();
        if (!shown)
            throw BenchError(QStringLiteral("label_picker_open: the grid was not painted"));
        // The time to the first paint, not the dialog's whole lifetime.
        return shown;
    }

    qint64 bare()
    {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q = vem::bench::bareExec(desk.bare, QStringLiteral("SELECT %1 FROM `Termek` ORDER BY `MEGN`").arg(columns));
        // The clock stops after the last row is read, so the bare figure covers both the query and
        // the transfer of every row.
        const int n = vem::bench::readRows(q);
        const qint64 ns = clock.nsecsElapsed();
        if (n != products)
            throw BenchError(QStringLiteral("label_picker_open bare: %1 rows").arg(n));
        return ns;
    }
};

QList<Figure> labelPickerFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    // One LabelPicker per group, shared by every closure, so that the counts setUp takes reach
    // app, bare and extra.
    auto state = std::make_shared<LabelPicker>(desk);
    Figure f;
    f.name = QStringLiteral("label_picker_open");
    f.runs = settings.runs;
    f.setUp = [state] { state->setUp(); };
    f.app = [state] { return state->app(); };
    f.bare = [state] { return state->bare(); };
    f.extra = [state] { return QStringLiteral(" products=%1").arg(state->products); };
    return {f};
}

// A namespace-scope object, constructed before main runs, which puts this group under
// "label_picker".
const vem::bench::FigureGroupRegistration registration("label_picker", labelPickerFigures);

} // namespace
