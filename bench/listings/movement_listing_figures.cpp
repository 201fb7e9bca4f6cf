// movement_listing, movement_listing_month and movement_listing_pdf: "Lista" of the movement
// listing until its preview holds every row of the period, beside the bare read of those rows and
// their count; and one warehouse to the whole PDF, beside the read and bare QPainter drawing.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"
#include "reports/movement_listing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::reports::TForm76;

struct Warehouse {
    QString name;
    QChar slot;
};

class MovementListingFigures {
public:
    MovementListingFigures(vem::bench::Desk& desk) : m_desk(desk) {}

    //! The warehouses by name and the seeded period; the month is the first whole month of it.
    void setUp()
    {
        m_warehouses.clear();
        for (const QStringList& row : vem::bench::bareRows(m_desk.bare, QStringLiteral("SELECT RNEV, VEMZKOD FROM Vemsor ORDER BY RNEV")))
            m_warehouses.append({row[0], row[1].trimmed().toUpper().front()});
        if (m_warehouses.isEmpty())
            throw BenchError(QStringLiteral("movement_listing: the seeded database has no warehouse"));
        QString first, last;
        for (const Warehouse& w : std::as_const(m_warehouses)) {
            const QStringList ends = vem::bench::bareRows(
                m_desk.bare, QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM %1").arg(tableOf(w.slot))).value(0);
            if (!ends.value(0).isEmpty() && (first.isEmpty() || ends[0] < first))
                first = ends[0];
            if (ends.value(1) > last)
                last = ends[1];
        }
        if (first.isEmpty())
            throw BenchError(QStringLiteral("movement_listing: the seeded database has no movement row"));
        m_whole = {first, last};
        const QDate start = QDate::fromString(first, QStringLiteral("yyyy.MM.dd"));
        const QDate month(start.year(), start.month(), 1);
        m_month = {month.toString(QStringLiteral("yyyy.MM.dd")), month.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy.MM.dd"))};
    }

    //! "Lista" in every warehouse over `period`, each until the preview has produced every page;
    //! the first page's painting timed apart. The rows printed are checked untimed.
    qint64 app(const std::pair<QString, QString>& period)
    {
        auto* f = vem::ui::form<TForm76>();
        f->show();
        qint64 ns = 0;
        m_firstPageMs.clear();
        for (const Warehouse& w : std::as_const(m_warehouses)) {
            f->ComboBox1->setEditText(w.name);
            f->ComboBox2->setEditText(QStringLiteral("Tétel szám"));
            f->DateTimePicker1->setDate(QDate::fromString(period.first, QStringLiteral("yyyy.MM.dd")));
            f->DateTimePicker2->setDate(QDate::fromString(period.second, QStringLiteral("yyyy.MM.dd")));
            QElapsedTimer clock;
            vem::bench::PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
            qint64 held = 0;
            QList<QStringList> printed;
            m_desk.modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
                QCoreApplication::processEvents();
                vem::report::Document& document = qobject_cast<vem::report::PreviewWindow*>(d)->document();
                document.pageCount(); // every page produced: every row read and placed
                held = clock.nsecsElapsed();
                for (int p = 0; const auto page = document.page(p); ++p) {
                    const QList<vem::report::CapturedText> texts = vem::report::captureTexts(*page);
                    const QStringList items = vem::report::textsOf(texts, u"QRDBText1");
                    const QStringList products = vem::report::textsOf(texts, u"QRDBText2");
                    const QStringList dates = vem::report::textsOf(texts, u"QRDBText3");
                    for (int i = 0; i < items.size(); ++i)
                        printed.append({items[i], products.value(i), dates.value(i)});
                }
            });
            const bool expectsRows = vem::bench::firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DAT >= ? AND DAT <= ?")
                                                                             .arg(tableOf(w.slot)),
                                                            {period.first, period.second})
                                         .toInt()
                                     > 0;
            clock.start();
            f->BitBtn2->click();
            m_desk.requireClean();
            if (expectsRows && !held)
                throw BenchError(QStringLiteral("movement_listing: no preview for %1").arg(w.name));
            ns += held;
            if (painted.first())
                m_firstPageMs.append(*painted.first());
            requireListed(w.name, printed, expected(w.slot, period));
        }
        f->BitBtn1->click();
        return ns;
    }

    //! The period's rows of every warehouse in item order, and their count, read bare.
    qint64 bare(const std::pair<QString, QString>& period)
    {
        qint64 ns = 0;
        QElapsedTimer clock;
        for (const Warehouse& w : std::as_const(m_warehouses)) {
            // The rows read as the table object reads them; its count is theirs. The count below
            // checks them, untimed.
            clock.start();
            const int n = vem::bench::readBinary(
                m_desk.bare, QStringLiteral("SELECT * FROM %1 WHERE DAT >= ? AND DAT <= ? ORDER BY TTSZ").arg(tableOf(w.slot)),
                {period.first, period.second});
            ns += clock.nsecsElapsed();
            QSqlQuery count = vem::bench::bareExec(
                m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DAT >= ? AND DAT <= ?").arg(tableOf(w.slot)),
                {period.first, period.second});
            count.next();
            if (n != count.value(0).toInt())
                throw BenchError(QStringLiteral("movement_listing bare: %1 rows, counted %2").arg(n).arg(count.value(0).toInt()));
        }
        return ns;
    }

    //! The first warehouse, whole period, to the whole PDF from the preview.
    qint64 pdf()
    {
        auto* f = vem::ui::form<TForm76>();
        f->show();
        const Warehouse& w = m_warehouses.first();
        f->ComboBox1->setEditText(w.name);
        f->ComboBox2->setEditText(QStringLiteral("Tétel szám"));
        f->DateTimePicker1->setDate(QDate::fromString(m_whole.first, QStringLiteral("yyyy.MM.dd")));
        f->DateTimePicker2->setDate(QDate::fromString(m_whole.second, QStringLiteral("yyyy.MM.dd")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listing.pdf"));
        QElapsedTimer clock;
        qint64 done = 0;
        m_printed.reset();
        m_desk.modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
            auto* preview = qobject_cast<vem::report::PreviewWindow*>(d);
            if (!preview->saveAsPdf(path))
                throw BenchError(QStringLiteral("movement_listing_pdf: the PDF was not written"));
            done = clock.nsecsElapsed();
            // What the bare side draws: the same layout, its header as printed, the same rows.
            auto layout = std::make_unique<vem::report::Layout>(vem::ui::form<vem::data::TQuickReport70>()->layout());
            layout->firstBand(vem::report::BandKind::Detail)->setData(vem::report::snapshotOf(*m_desk.data().movementTable(w.slot)));
            m_printed = std::move(layout);
        });
        clock.start();
        f->BitBtn2->click();
        m_desk.requireClean();
        f->BitBtn1->click();
        if (!done || QFileInfo(path).size() == 0)
            throw BenchError(QStringLiteral("movement_listing_pdf: no PDF"));
        m_pdfKb = QFileInfo(path).size() / 1024;
        return done;
    }

    //! The read, then the same texts drawn by bare QPainter code; the engine's pages untimed.
    qint64 barePdf()
    {
        if (!m_printed)
            throw BenchError(QStringLiteral("movement_listing_pdf: the application side has not run"));
        const Warehouse& w = m_warehouses.first();
        QElapsedTimer clock;
        clock.start();
        vem::bench::readBinary(m_desk.bare, QStringLiteral("SELECT * FROM %1 WHERE DAT >= ? AND DAT <= ? ORDER BY TTSZ").arg(tableOf(w.slot)),
                               {m_whole.first, m_whole.second});
        const qint64 read = clock.nsecsElapsed();
        vem::report::Document document(*m_printed);
        QTemporaryDir dir;
        return read + vem::bench::drawPagesBare(dir.filePath(QStringLiteral("bare.pdf")), *m_printed, document);
    }

    QString extra() const
    {
        std::vector<qint64> v(m_firstPageMs.begin(), m_firstPageMs.end());
        return QStringLiteral(" warehouses=%1 first_page_ms=%2").arg(m_warehouses.size()).arg(v.empty() ? 0.0 : vem::bench::medianMs(v), 0, 'f', 1);
    }
    QString pdfExtra() const { return QStringLiteral(" pdf_kb=%1").arg(m_pdfKb); }

    std::pair<QString, QString> m_whole, m_month;

private:
    static QString tableOf(QChar slot) { return vem::data::warehouseSlotTables(slot)->movementTable; }

    //! Item, product and date of the period's rows in item order, as the list prints them.
    QList<QStringList> expected(QChar slot, const std::pair<QString, QString>& period)
    {
        return vem::bench::bareRows(
            m_desk.bare,
            QStringLiteral("SELECT CAST(TTSZ AS DOUBLE), MEGN, DAT FROM %1 WHERE DAT >= ? AND DAT <= ? ORDER BY TTSZ").arg(tableOf(slot)),
            {period.first, period.second});
    }

    //! Item numbers repeat across products, and the server may give rows of one item number in
    //! any order: the item numbers must stand in the bare order, and the rows be the same.
    static void requireListed(const QString& warehouse, QList<QStringList> printed, QList<QStringList> expected)
    {
        auto items = [](const QList<QStringList>& rows) {
            QList<QStringList> out;
            for (const QStringList& r : rows)
                out.append({r.value(0)});
            return out;
        };
        vem::bench::requireSameRows(QStringLiteral("movement_listing %1 item order").arg(warehouse), items(printed), items(expected));
        // Compared as (item, date, name): the name cell clips a name too wide for it, so a
        // printed name that begins the stored one stands for it.
        auto byItemDateName = [](QList<QStringList>& rows) {
            for (QStringList& r : rows)
                r = {r.value(0), r.value(2), r.value(1)};
            std::sort(rows.begin(), rows.end());
        };
        byItemDateName(printed);
        byItemDateName(expected);
        for (qsizetype i = 0; i < std::min(printed.size(), expected.size()); ++i) {
            const QString& shown = printed[i].value(2);
            if (!shown.isEmpty() && shown != expected[i].value(2) && expected[i].value(2).startsWith(shown)
                && printed[i].mid(0, 2) == expected[i].mid(0, 2))
                expected[i][2] = shown;
        }
        vem::bench::requireSameRows(QStringLiteral("movement_listing %1").arg(warehouse), printed, expected);
    }

    vem::bench::Desk& m_desk;
    QList<Warehouse> m_warehouses;
    QList<qint64> m_firstPageMs;
    std::unique_ptr<vem::report::Layout> m_printed;
    qint64 m_pdfKb = 0;
};

QList<Figure> movementListingFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto s = std::make_shared<MovementListingFigures>(desk);
    Figure whole;
    whole.name = QStringLiteral("movement_listing");
    whole.runs = settings.runs;
    whole.setUp = [s] { s->setUp(); };
    whole.app = [s] { return s->app(s->m_whole); };
    whole.bare = [s] { return s->bare(s->m_whole); };
    whole.extra = [s] { return s->extra(); };
    Figure month = whole;
    month.name = QStringLiteral("movement_listing_month");
    month.app = [s] { return s->app(s->m_month); };
    month.bare = [s] { return s->bare(s->m_month); };
    Figure pdf;
    pdf.name = QStringLiteral("movement_listing_pdf");
    pdf.runs = settings.printRuns;
    pdf.setUp = [s] { s->setUp(); };
    pdf.app = [s] { return s->pdf(); };
    pdf.bare = [s] { return s->barePdf(); };
    pdf.extra = [s] { return s->pdfExtra(); };
    return {whole, month, pdf};
}

const vem::bench::FigureGroupRegistration registration("movement_listing", movementListingFigures);

} // namespace
