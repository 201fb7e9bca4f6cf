// label_series: "Generálás" of as many codes as the seeded products (10,000 by default) to the
// last batch stored, beside the same rows inserted bare in the same batches; label_series_crowded
// the same with ten times as many keyed rows of other runs in Vkod_tmp. The crowded figure runs
// each side on the empty table and on the crowded one in turn (the crowd's table renamed in and
// out, untimed), so that the machine's drift touches both alike: vs_empty compares the medians,
// min_vs_empty the fastest runs, bare_vs_empty and bare_min_vs_empty the bare side's (its
// statements count both runs and the renames).
#include "barcodes/label_series.h"
#include "barcodes/label_sheet_fields.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/product_codes.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/form_registry.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vem::barcodes::TForm128;
using vem::bench::BenchError;
using vem::bench::Figure;

// Keys of the other runs and of the bare side, drawn by nobody else on the benchmark's server.
constexpr qint64 firstOtherKey = 1300000001;
constexpr qint64 bareKey = 1300000500;

// The crowd's table while the empty one is timed.
const QString crowdTable = QStringLiteral("Vkod_tmp_crowd");

struct LabelSeries {
    vem::bench::Desk& desk;
    int codes = 0;
    //! The crowded figure's timed runs, each side on either table (nanoseconds).
    struct Paired {
        std::vector<qint64> emptyApp, crowdedApp, emptyBare, crowdedBare;
    } paired;
    bool timed = false;

    explicit LabelSeries(vem::bench::Desk& d) : desk(d) {}

    void setUp()
    {
        codes = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Termek`")).toInt();
        if (codes <= 0)
            throw BenchError(QStringLiteral("label_series: the seeded database has no products"));
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`"));
    }

    //! Vkod_tmp_crowd made like Vkod_tmp and filled with `rows` keyed rows of ten other runs.
    void makeCrowd(int rows)
    {
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(crowdTable));
        vem::bench::execOrThrow(desk.bare, QStringLiteral("CREATE TABLE `%1` LIKE `Vkod_tmp`").arg(crowdTable));
        for (int done = 0; done < rows;) {
            const int n = std::min(TForm128::batchRows, rows - done);
            QVariantList binds;
            for (int i = 0; i < n; ++i)
                binds << vem::data::productCodeText(done + i) << firstOtherKey + (done + i) % 10;
            vem::bench::bareExec(desk.bare, insert(n, crowdTable), binds);
            done += n;
        }
        paired = {};
    }

    //! Puts the crowd's table in Vkod_tmp's place, or back.
    void swapCrowd()
    {
        vem::bench::execOrThrow(desk.bare, QStringLiteral("RENAME TABLE `Vkod_tmp` TO `Vkod_tmp_swap`, `%1` TO `Vkod_tmp`, "
                                                          "`Vkod_tmp_swap` TO `%1`")
                                               .arg(crowdTable));
    }

    void dropCrowd()
    {
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(crowdTable));
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`"));
    }

    //! One run on each table, the order turning each time; returns the crowded run's time.
    qint64 bothTables(const std::function<qint64()>& run, std::vector<qint64>& empty, std::vector<qint64>& crowded)
    {
        const bool crowdFirst = (empty.size() + crowded.size()) % 4 == 2;
        qint64 onEmpty = 0, onCrowd = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == crowdFirst) {
                swapCrowd();
                onCrowd = run();
                swapCrowd();
            } else {
                onEmpty = run();
            }
        }
        if (timed) {
            empty.push_back(onEmpty);
            crowded.push_back(onCrowd);
        }
        return onCrowd;
    }

    QString pairedExtra() const
    {
        if (paired.crowdedApp.empty() || paired.crowdedBare.empty())
            return {};
        const auto fastest = [](const std::vector<qint64>& v) { return double(*std::min_element(v.begin(), v.end())); };
        return QStringLiteral(" empty_app_ms=%1 vs_empty=%2 min_vs_empty=%3 empty_sql_ms=%4 bare_vs_empty=%5 bare_min_vs_empty=%6")
            .arg(vem::bench::medianMs(paired.emptyApp), 0, 'f', 1)
            .arg(vem::bench::medianMs(paired.crowdedApp) / vem::bench::medianMs(paired.emptyApp), 0, 'f', 2)
            .arg(fastest(paired.crowdedApp) / fastest(paired.emptyApp), 0, 'f', 2)
            .arg(vem::bench::medianMs(paired.emptyBare), 0, 'f', 1)
            .arg(vem::bench::medianMs(paired.crowdedBare) / vem::bench::medianMs(paired.emptyBare), 0, 'f', 2)
            .arg(fastest(paired.crowdedBare) / fastest(paired.emptyBare), 0, 'f', 2);
    }

    static QString insert(int rows, const QString& table = QStringLiteral("Vkod_tmp"))
    {
        QString sql = QStringLiteral("INSERT INTO `%1` (`VKOD`, `SZUR`) VALUES (?, ?)").arg(table);
        for (int i = 1; i < rows; ++i)
            sql += QStringLiteral(", (?, ?)");
        return sql;
    }

    qint64 app()
    {
        auto* f = vem::ui::form<TForm128>();
        f->show();
        f->MaskEdit1->setText(QString::number(codes));
        f->Sheet->ComboBox1->setEditText(QStringLiteral("Interleaved 2 of 5"));
        f->Sheet->MaskEdit2->setText(QStringLiteral("297"));
        f->Sheet->MaskEdit3->setText(QStringLiteral("210"));
        f->Sheet->MaskEdit8->setText(QStringLiteral("3"));
        f->Sheet->MaskEdit9->setText(QStringLiteral("25"));
        QElapsedTimer clock;
        qint64 stored = 0;
        f->afterCodesStored = [&] { stored = clock.nsecsElapsed(); };
        desk.modal.expect(QStringLiteral("frxReport1"), [](QDialog* d) { d->reject(); });
        clock.start();
        f->BitBtn1->click();
        f->afterCodesStored = nullptr;
        desk.requireClean();
        const QString key = QString::number(*f->run().key());
        const QString held = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Vkod_tmp` WHERE `SZUR` = ?"), {key});
        if (!stored || held.toInt() != codes)
            throw BenchError(QStringLiteral("label_series: %1 rows stored under the key, %2 asked").arg(held).arg(codes));
        f->close();
        return stored;
    }

    qint64 bare()
    {
        QElapsedTimer clock;
        clock.start();
        const QString full = insert(TForm128::batchRows);
        for (int done = 0; done < codes;) {
            const int n = std::min(TForm128::batchRows, codes - done);
            QVariantList binds;
            binds.reserve(2 * n);
            for (int i = 0; i < n; ++i)
                binds << vem::data::productCodeText(vem::data::drawProductCode()) << bareKey;
            vem::bench::bareExec(desk.bare, n == TForm128::batchRows ? full : insert(n), binds);
            done += n;
        }
        return clock.nsecsElapsed();
    }

    void afterBare() { vem::bench::bareExec(desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp` WHERE `SZUR` = ?"), {bareKey}); }
};

Figure seriesFigure(const std::shared_ptr<LabelSeries>& state, int runs)
{
    Figure f;
    f.name = QStringLiteral("label_series");
    f.runs = runs;
    f.setUp = [state] { state->setUp(); };
    f.app = [state] { return state->app(); };
    f.bare = [state] { return state->bare(); };
    f.afterBare = [state] { state->afterBare(); };
    f.tearDown = [state] { vem::bench::execOrThrow(state->desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`")); };
    f.extra = [state] { return QStringLiteral(" codes=%1 other_rows=0").arg(state->codes); };
    return f;
}

constexpr int otherRowsPerCode = 10;

Figure crowdedFigure(const std::shared_ptr<LabelSeries>& state, int runs)
{
    Figure f;
    f.name = QStringLiteral("label_series_crowded");
    // The difference sought is a fraction of either time: twice the runs, each paired.
    f.runs = 2 * runs;
    f.setUp = [state] {
        state->setUp();
        state->makeCrowd(otherRowsPerCode * state->codes);
    };
    f.app = [state] { return state->bothTables([state] { return state->app(); }, state->paired.emptyApp, state->paired.crowdedApp); };
    f.bare = [state] {
        return state->bothTables(
            [state] {
                const qint64 ns = state->bare();
                state->afterBare();
                return ns;
            },
            state->paired.emptyBare, state->paired.crowdedBare);
    };
    f.beforeApp = f.beforeBare = [state] { state->timed = true; };
    f.afterApp = f.afterBare = [state] { state->timed = false; };
    f.tearDown = [state] { state->dropCrowd(); };
    f.extra = [state] {
        return QStringLiteral(" codes=%1 other_rows=%2").arg(state->codes).arg(otherRowsPerCode * state->codes) + state->pairedExtra();
    };
    return f;
}

QList<Figure> labelSeriesFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<LabelSeries>(desk);
    return {seriesFigure(state, settings.runs), crowdedFigure(state, settings.runs)};
}

const vem::bench::FigureGroupRegistration registration("label_series", labelSeriesFigures);

} // namespace
