// stock_card_listing, stock_card_listing_filtered and stock_card_listing_pdf: "Lista" of the
// stock-card listing until every row the document prints is read (the pages counted), beside
// bare SQL reading the products in view and the slot's rows in the period by MEGN, TTSZ. Cards
// of the first, the middle and the last pages are compared with the database's rows.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "reports/stock_card_listing.h"
#include "reports/stock_card_listing_report.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::report::CapturedText;

//! The ten slots' warehouses, by slot, as the seed made them.
struct Listed {
    QChar slot;
    QString name;
};

struct StockCardListing {
    vem::bench::Desk& desk;
    QList<Listed> warehouses;
    QString first, last; // the whole seeded period
    QString productFilter; // empty: every product
    // The last run's figures.
    double firstPageMs = 0;
    int pages = 0;
    qint64 pdfKb = 0;

    StockCardListing(vem::bench::Desk& d, const QString& filter) : desk(d), productFilter(filter) {}

    void setUp()
    {
        warehouses.clear();
        for (const QStringList& row : vem::bench::bareRows(desk.bare, QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor ORDER BY VEMZKOD")))
            if (const QChar slot = vem::data::slotLetterOf(row[0]); !slot.isNull())
                warehouses << Listed{slot, row[1]};
        if (warehouses.isEmpty())
            throw BenchError(QStringLiteral("stock_card_listing: the seeded database has no warehouse"));
        QStringList dates;
        for (const Listed& w : warehouses)
            dates += vem::bench::bareRows(desk.bare, QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM %1 WHERE DAT <> ''")
                                                         .arg(vem::data::warehouseSlotTables(w.slot)->movementTable))
                         .value(0);
        dates.removeAll(QString());
        std::sort(dates.begin(), dates.end());
        first = dates.value(0, QStringLiteral("2000.01.01"));
        last = dates.value(dates.size() - 1, QStringLiteral("2000.01.01"));
        vem::db::Table& products = *desk.data().tbl_T_Termek;
        products.setFilter(productFilter);
        products.setFiltered(!productFilter.isEmpty());
    }

    void tearDown()
    {
        vem::db::Table& products = *desk.data().tbl_T_Termek;
        products.setFiltered(false);
        products.setFilter(QString());
    }

    QString movementTable(QChar slot) const { return vem::data::warehouseSlotTables(slot)->movementTable; }

    //! The bare side's products: those the table object's filter keeps, by name.
    QString productWhere() const
    {
        return productFilter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + productFilter;
    }

    //! One warehouse listed through the dialog; `player` runs in the preview once its first page
    //! is painted. Returns nanoseconds until it returned.
    qint64 list(const Listed& w, const std::function<void(vem::report::PreviewWindow*, QElapsedTimer&)>& player)
    {
        QElapsedTimer clock;
        vem::bench::PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
        qint64 ns = 0;
        desk.modal.expect(QStringLiteral("Form93"), [&](QDialog* d) {
            auto* f = qobject_cast<vem::reports::TForm93*>(d);
            f->ComboBox1->setEditText(w.name);
            f->DateTimePicker1->setDate(QDate::fromString(first, QStringLiteral("yyyy.MM.dd")));
            f->DateTimePicker2->setDate(QDate::fromString(last, QStringLiteral("yyyy.MM.dd")));
            desk.modal.expect(QStringLiteral("QuickReport92"), [&](QDialog* p) {
                QCoreApplication::processEvents();
                player(qobject_cast<vem::report::PreviewWindow*>(p), clock);
                ns = clock.nsecsElapsed();
                if (painted.first())
                    firstPageMs = std::max(firstPageMs, *painted.first() / 1e6);
            });
            clock.start();
            f->BitBtn2->click();
            f->BitBtn1->click();
        });
        desk.workstation.app().mainWindow()->Listzs3Click();
        desk.modal.check();
        desk.requireClean();
        return ns;
    }

    //! The cards of the pages around `index` (from its product's first page to the next
    //! product's), each as the product's name and its item numbers.
    static QList<QStringList> cardsAround(vem::report::Document& document, int index)
    {
        // Every product starts a page of its own; its product part is on that page only.
        auto startsCard = [&](int p) {
            for (const CapturedText& t : vem::report::captureTexts(*document.page(p)))
                if (t.element == u"QRDBText21")
                    return true;
            return false;
        };
        int p = index;
        while (p > 0 && !startsCard(p))
            --p;
        QList<QStringList> cards;
        for (; document.page(p); ++p) {
            if (p > index && startsCard(p))
                break;
            for (const CapturedText& t : vem::report::captureTexts(*document.page(p))) {
                if (t.element == u"QRDBText21")
                    cards << QStringList{t.text};
                else if (t.element == u"QRDBText1" && t.band == u"QRSubDetail1" && !cards.isEmpty() && !t.text.isEmpty())
                    cards.last() << t.text;
            }
        }
        return cards;
    }

    //! Compares the cards of the first, middle and last pages with the database's rows.
    void check(const Listed& w, vem::report::Document& document)
    {
        const int count = document.pageCount();
        for (const int index : {0, count / 2, count - 1}) {
            for (const QStringList& card : cardsAround(document, index)) {
                QList<QStringList> expected = vem::bench::bareRows(
                    desk.bare,
                    QStringLiteral("SELECT TTSZ FROM %1 WHERE MEGN = CONVERT(? USING latin2) COLLATE latin2_bin AND DAT >= ? AND DAT <= ? ORDER BY TTSZ")
                        .arg(movementTable(w.slot)),
                    {card.front(), first, last});
                QList<QStringList> shown;
                for (qsizetype i = 1; i < card.size(); ++i)
                    shown << QStringList{card[i]};
                vem::bench::requireSameRows(QStringLiteral("stock card of %1 in %2").arg(card.front(), w.name), shown, expected);
            }
        }
        const QString products = vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek") + productWhere());
        if (products.toInt() > count)
            throw BenchError(QStringLiteral("%1 products in view, %2 pages").arg(products).arg(count));
    }

    //! Every warehouse, until the document has read every row it prints.
    qint64 app()
    {
        qint64 ns = 0;
        pages = 0;
        firstPageMs = 0;
        for (const Listed& w : warehouses) {
            ns += list(w, [&](vem::report::PreviewWindow* preview, QElapsedTimer&) { pages += preview->document().pageCount(); });
        }
        return ns;
    }

    //! Untimed: the cards compared, for the first warehouse.
    void checkApp()
    {
        list(warehouses.front(), [&](vem::report::PreviewWindow* preview, QElapsedTimer&) { check(warehouses.front(), preview->document()); });
    }

    //! The products in view and the slot's rows in the period, by MEGN, TTSZ.
    void bareRead(const Listed& w)
    {
        // Without the pictures, as the table object reads the products; through the binary reader.
        vem::bench::readBinary(desk.bare, QStringLiteral("SELECT %1 FROM Termek%2 ORDER BY MEGN")
                                              .arg(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")), productWhere()));
        const QString rowsSql = productFilter.isEmpty()
                                    ? QStringLiteral("SELECT * FROM %1 WHERE DAT >= ? AND DAT <= ? ORDER BY MEGN, TTSZ").arg(movementTable(w.slot))
                                    : QStringLiteral("SELECT * FROM %1 WHERE MEGN IN (SELECT MEGN FROM Termek%2) AND DAT >= ? AND DAT <= ? "
                                                     "ORDER BY MEGN, TTSZ")
                                          .arg(movementTable(w.slot), productWhere());
        vem::bench::readBinary(desk.bare, rowsSql, {first, last});
    }

    qint64 bare()
    {
        QElapsedTimer clock;
        clock.start();
        for (const Listed& w : warehouses)
            bareRead(w);
        return clock.nsecsElapsed();
    }

    //! One warehouse to the whole PDF.
    qint64 pdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cards.pdf"));
        const qint64 ns = list(warehouses.front(), [&](vem::report::PreviewWindow* preview, QElapsedTimer&) {
            if (!preview->saveAsPdf(path))
                throw BenchError(QStringLiteral("the PDF was not written"));
            pages = preview->document().pageCount();
        });
        pdfKb = QFileInfo(path).size() / 1024;
        return ns;
    }

    //! The read, then the texts of the same pages (produced untimed, the table linked as the
    //! dialog links it) drawn by bare QPainter code.
    qint64 barePdf()
    {
        const Listed& w = warehouses.front();
        QElapsedTimer clock;
        clock.start();
        bareRead(w);
        qint64 ns = clock.nsecsElapsed();
        vem::data::TDataModule2& data = desk.data();
        vem::db::Table& rows = *data.movementTable(w.slot);
        const vem::db::TableView saved = rows.view();
        vem::db::TableView view = saved;
        view.indexFieldNames = QStringLiteral("MEGN;TTSZ");
        view.masterSource = data.dataSourceOf(data.tbl_T_Termek);
        view.masterFields = QStringLiteral("MEGN");
        view.detailFields = QStringLiteral("MEGN");
        view.filter = vem::data::dateRangeFilter(first, last);
        view.filtered = true;
        rows.setView(view);
        auto* report = vem::ui::form<vem::reports::TQuickReport92>();
        vem::reports::FillStockCardListing(*report, *data.tbl_T_Termek, rows, w.name, first, last);
        const vem::report::Layout layout = report->layout();
        auto document = std::make_unique<vem::report::Document>(layout);
        rows.setView(saved);
        QTemporaryDir dir;
        clock.start();
        vem::bench::BarePdf bare(dir.filePath(QStringLiteral("bare.pdf")), layout);
        ns += clock.nsecsElapsed();
        int drawn = 0;
        for (; const auto page = document->page(drawn); ++drawn) {
            const QList<CapturedText> texts = vem::report::captureTexts(*page);
            clock.start();
            bare.draw(texts);
            ns += clock.nsecsElapsed();
        }
        clock.start();
        bare.finish();
        ns += clock.nsecsElapsed();
        if (drawn != pages)
            throw BenchError(QStringLiteral("the bare print drew %1 pages, the listing printed %2").arg(drawn).arg(pages));
        return ns;
    }

    QString extra() const
    {
        return QStringLiteral(" warehouses=%1 pages=%2 first_page_ms=%3").arg(warehouses.size()).arg(pages).arg(firstPageMs, 0, 'f', 1);
    }
};

Figure listingFigure(const std::shared_ptr<StockCardListing>& s, const QString& name, int runs)
{
    Figure f;
    f.name = name;
    f.runs = runs;
    f.warmups = 0;
    f.setUp = [s] { s->setUp(); };
    f.app = [s] { return s->app(); };
    f.afterApp = [s] { s->checkApp(); };
    f.bare = [s] { return s->bare(); };
    f.tearDown = [s] { s->tearDown(); };
    f.extra = [s] { return s->extra(); };
    return f;
}

QList<Figure> stockCardListingFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto all = std::make_shared<StockCardListing>(desk, QString());
    // Ten products whose names the seed spreads over the whole table.
    auto few = std::make_shared<StockCardListing>(desk, QString());
    Figure filtered = listingFigure(few, QStringLiteral("stock_card_listing_filtered"), settings.runs);
    filtered.setUp = [few, &desk] {
        const QList<QStringList> names = vem::bench::bareRows(
            desk.bare, QStringLiteral("SELECT MEGN FROM (SELECT MEGN, ROW_NUMBER() OVER (ORDER BY MEGN) AS n, COUNT(*) OVER () AS c FROM Termek) t "
                                      "WHERE MOD(n, GREATEST(1, c DIV 10)) = 0 LIMIT 10"));
        QStringList quoted;
        for (const QStringList& n : names)
            quoted << QStringLiteral("MEGN = '%1'").arg(QString(n.value(0)).replace(u'\'', QStringLiteral("''")));
        few->productFilter = quoted.join(QStringLiteral(" Or "));
        few->setUp();
    };
    auto print = std::make_shared<StockCardListing>(desk, QString());
    Figure pdf;
    pdf.name = QStringLiteral("stock_card_listing_pdf");
    pdf.runs = settings.printRuns;
    pdf.warmups = 0;
    pdf.setUp = [print] { print->setUp(); };
    pdf.app = [print] { return print->pdf(); };
    pdf.bare = [print] { return print->barePdf(); };
    pdf.tearDown = [print] { print->tearDown(); };
    pdf.extra = [print] {
        return QStringLiteral(" pages=%1 first_page_ms=%2 pdf_kb=%3").arg(print->pages).arg(print->firstPageMs, 0, 'f', 1).arg(print->pdfKb);
    };
    return {listingFigure(all, QStringLiteral("stock_card_listing"), settings.runs), filtered, pdf};
}

const vem::bench::FigureGroupRegistration registration("stock_card_listing", stockCardListingFigures);

} // namespace
