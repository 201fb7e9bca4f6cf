// label_sheet: the codes of a series (as many as the seeded products, 10,000 by default) printed
// on the designed A4 sheet, through the preview to the whole PDF (first_page_ms: the first page
// painted), beside the same bars and texts drawn with bare QPainter code.
#include "barcodes/label_sheet.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/product_codes.h"
#include "platform/report/capture.h"
#include "platform/report/memory_rows.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "platform/ui/form_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

using vem::barcodes::LabelSheet;
using vem::barcodes::TForm129;
using vem::bench::BenchError;
using vem::bench::Figure;

// The SZUR key of the series' rows; storedCodes and rows select by it.
constexpr qint64 seriesKey = 1300000700;

// The state shared by the figure's closures. firstPage gathers one first-paint time per app run,
// while pages and pdfKb keep only the latest run's values.
struct LabelSheetPrint {
    vem::bench::Desk& desk;
    int codes = 0;
    std::vector<qint64> firstPage;
    int pages = 0;
    qint64 pdfKb = 0;

    explicit LabelSheetPrint(vem::bench::Desk& d) : desk(d) {}

    // The one sheet both sides use, so the bare drawing lays out the same pages as the print.
    static LabelSheet designed() { return LabelSheet{297, 210, 10, 10, 10, 10, 3, 25, vem::labels::Symbology::Interleaved2of5}; }

    void setUp()
    {
        codes = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Termek`")).toInt();
        // Vkod_tmp is emptied in full before the series is written, so seriesKey selects only this
        // series' rows.
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`"));
        // Writes the codes in multi-row INSERTs of at most 1,000 rows each. 10,000 codes take ten
        // statements; 2,500 codes take batches of 1,000, 1,000 and 500.
        for (int done = 0; done < codes;) {
            const int n = std::min(1000, codes - done);
            QString sql = QStringLiteral("INSERT INTO `Vkod_tmp` (`VKOD`, `SZUR`) VALUES (?, ?)");
            QVariantList binds;
            for (int i = 0; i < n; ++i) {
                // The first row's placeholders are already in sql, and each further row adds one
                // group. n rows therefore give n groups and 2n binds.
                if (i)
                    sql += QStringLiteral(", (?, ?)");
                binds << vem::data::productCodeText(vem::data::drawProductCode()) << seriesKey;
            }
            vem::bench::bareExec(desk.bare, sql, binds);
            done += n;
        }
    }

    // One-column rows sorted by VKOD, the form that requireSameRows takes.
    QList<QStringList> storedCodes()
    {
        return vem::bench::bareRows(desk.bare, QStringLiteral("SELECT `VKOD` FROM `Vkod_tmp` WHERE `SZUR` = ? ORDER BY `VKOD`"),
                                    {seriesKey});
    }

    //! The series' rows read as the label print reads them.
    vem::report::MemoryRows rows()
    {
        vem::report::MemoryRows r({QStringLiteral("MEGN"), QStringLiteral("VKOD")});
        // Sorted by MEGN, so both sides hand the print the same rows in the same order.
        QSqlQuery q = vem::bench::bareExec(desk.bare, QStringLiteral("SELECT `MEGN`, `VKOD` FROM `Vkod_tmp` WHERE `SZUR` = ? ORDER BY `MEGN`"),
                                           {seriesKey});
        while (q.next())
            r.add({q.value(0).toString(), q.value(1).toString()});
        return r;
    }

    qint64 app()
    {
        auto* holder = vem::ui::form<TForm129>();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("labels.pdf"));
        QElapsedTimer clock;
        // Accepts any PageView, so the first page of the preview counts whoever paints it.
        vem::bench::PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
        qint64 done = 0;
        QList<QStringList> printed;
        // The preview's handler. It writes the whole PDF and stops the clock there; the page count
        // and the captured BarCode1 texts are taken after that, outside the timing.
        desk.modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            auto* preview = qobject_cast<vem::report::PreviewWindow*>(d);
            QCoreApplication::processEvents(); // the first page painted
            if (!preview->saveAsPdf(path))
                throw BenchError(QStringLiteral("label_sheet: the PDF was not written"));
            done = clock.nsecsElapsed();
            pages = preview->document().pageCount();
            for (const QString& code : vem::report::textsOf(vem::report::captureTexts(preview->document()), u"BarCode1"))
                printed.append({code});
        });
        // rows() is an argument of printLabels, so it is evaluated after the clock starts; the
        // database read is timed here just as it is in bare.
        clock.start();
        holder->printLabels(designed(), vem::report::rowsOf(rows()), nullptr);
        desk.requireClean();
        if (!done)
            throw BenchError(QStringLiteral("label_sheet: no preview"));
        // A run whose page view never painted adds no first-page time.
        if (painted.first())
            firstPage.push_back(*painted.first());
        // The printed texts follow the MEGN order of the rows, while storedCodes sorts by VKOD, so
        // they are sorted here before the comparison.
        std::sort(printed.begin(), printed.end());
        vem::bench::requireSameRows(QStringLiteral("label_sheet codes printed"), printed, storedCodes());
        // Integer division rounds down; a 1,535-byte file counts as 1 KB.
        pdfKb = QFileInfo(path).size() / 1024;
        return done;
    }

    //! The read, then the engine's bars and texts drawn by bare QPainter code (the pages produced
    //! untimed).
    qint64 bare()
    {
        QElapsedTimer clock;
        clock.start();
        const vem::report::MemoryRows r = rows();
        // Only the read is kept from this clock. The form's setup, the layout and the document are
        // built outside the timing, and drawPagesBare's own figure is added to it.
        const qint64 read = clock.nsecsElapsed();
        auto* holder = vem::ui::form<TForm129>();
        holder->setUp(designed());
        vem::report::Layout layout = holder->frxReport1();
        // MasterData1 gets the same rows the app print receives, so the bare pages carry the same
        // bars and texts.
        layout.band(u"MasterData1")->setData(vem::report::rowsOf(r));
        vem::report::Document document(layout);
        QTemporaryDir dir;
        return read + vem::bench::drawPagesBare(dir.filePath(QStringLiteral("bare.pdf")), layout, document);
    }

    QString extra() const
    {
        // first_page_ms is the median over every recorded app run, and 0.0 when no page view was
        // seen to paint.
        return QStringLiteral(" codes=%1 pages=%2 pdf_kb=%3 first_page_ms=%4")
            .arg(codes)
            .arg(pages)
            .arg(pdfKb)
            .arg(firstPage.empty() ? 0.0 : vem::bench::medianMs(firstPage), 0, 'f', 1);
    }
};

QList<Figure> labelSheetFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<LabelSheetPrint>(desk);
    Figure f;
    f.name = QStringLiteral("label_sheet");
    // Counted in printRuns, not in the listings' runs.
    f.runs = settings.printRuns;
    f.setUp = [state] { state->setUp(); };
    f.app = [state] { return state->app(); };
    f.bare = [state] { return state->bare(); };
    // tearDown empties Vkod_tmp entirely, removing the series written by setUp.
    f.tearDown = [state] { vem::bench::execOrThrow(state->desk.bare, QStringLiteral("DELETE FROM `Vkod_tmp`")); };
    f.extra = [state] { return state->extra(); };
    return {f};
}

// Constructed before main runs, this object puts the group under "label_sheet".
const vem::bench::FigureGroupRegistration registration("label_sheet", labelSheetFigures);

} // namespace
