// label_series: "Generálás" of as many codes as the seeded products (10,000 by default) to the
// last batch stored, beside the same rows inserted bare in the same batches; label_series_crowded
// the same with ten times as many keyed rows of other runs in Vkod_tmp.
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
#include <memory>

namespace {

using vem::barcodes::TForm128;
using vem::bench::BenchError;
using vem::bench::Figure;

// Keys of the other runs and of the bare side, drawn by nobody else on the benchmark's server.
constexpr qint64 firstOtherKey = 1300000001;
constexpr qint64 bareKey = 1300000500;

struct LabelSeries {
    vem::bench::Desk& desk;
    int codes = 0;
    double emptyMs = 0;

    explicit LabelSeries(vem::bench::Desk& d) : desk(d) {}

    void setUp(int otherRows)
    {
        codes = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Termek`")).toInt();
        if (codes <= 0)
            throw BenchError(QStringLiteral("label_series: the seeded database has no products"));
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`"));
        for (int done = 0; done < otherRows;) {
            const int n = std::min(TForm128::batchRows, otherRows - done);
            QVariantList binds;
            for (int i = 0; i < n; ++i)
                binds << vem::data::productCodeText(done + i) << firstOtherKey + (done + i) % 10;
            vem::bench::bareExec(desk.bare, insert(n), binds);
            done += n;
        }
    }

    static QString insert(int rows)
    {
        QString sql = QStringLiteral("INSERT INTO `Vkod_tmp` (`VKOD`, `SZUR`) VALUES (?, ?)");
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

Figure seriesFigure(const std::shared_ptr<LabelSeries>& state, const QString& name, int otherRowsPerCode, int runs)
{
    Figure f;
    f.name = name;
    f.runs = runs;
    f.setUp = [state, otherRowsPerCode] {
        state->setUp(0);
        if (otherRowsPerCode)
            state->setUp(otherRowsPerCode * state->codes);
    };
    f.app = [state] { return state->app(); };
    f.bare = [state] { return state->bare(); };
    f.afterBare = [state] { state->afterBare(); };
    f.tearDown = [state] { vem::bench::execOrThrow(state->desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`")); };
    f.extra = [state, otherRowsPerCode] {
        return QStringLiteral(" codes=%1 other_rows=%2").arg(state->codes).arg(otherRowsPerCode * state->codes);
    };
    return f;
}

QList<Figure> labelSeriesFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<LabelSeries>(desk);
    return {seriesFigure(state, QStringLiteral("label_series"), 0, settings.runs),
            seriesFigure(state, QStringLiteral("label_series_crowded"), 10, settings.runs)};
}

const vem::bench::FigureGroupRegistration registration("label_series", labelSeriesFigures);

} // namespace
