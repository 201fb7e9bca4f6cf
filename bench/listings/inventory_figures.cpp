// inventory_by_product, inventory_by_warehouse, inventory_print, minimum_stock and optimal_stock:
// the inventory lists without value and the stock-level views and lists through the main
// window's commands, beside the fastest bare SQL for the same reads and writes (reads through the
// binary-protocol reader; the minimum stock's marks through the name index). The products shown
// are compared with the database's.
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/report/document.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "reports/inventory_by_warehouse.h"
#include "reports/inventory_reports.h"
#include "reports/stock_level_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;

// The state that the five inventory figures share through one shared_ptr. setUp fills columns,
// columnCount and warehouses. print stores pages and firstPageMs, which printBare and the print
// figure's extra then read. byWarehouse and requireShown compare what the product table shows with
// the database. stockLevel times a view and then a list, and checks that no marks remain
// afterwards.
struct Inventory {
    vem::bench::Desk& desk;
    QString columns; // the products' non-blob columns
    // Each entry pairs a warehouse's slot letter, which picks its KESZL column, with its RNEV
    // name. The entries are sorted by name.
    QList<std::pair<QChar, QString>> warehouses;
    int pages = 0;
    double firstPageMs = 0;

    int columnCount = 0;
    // A running total of the rows that the bare warehouse pick finds, summed over every run.
    qint64 shownSink = 0;

    explicit Inventory(vem::bench::Desk& d) : desk(d) {}

    qint64 minimumStockBare();

    void setUp()
    {
        // The non-blob product columns in table order, each in backquotes, joined by commas, for
        // example `MEGN`,`AMEGN`.
        QStringList names;
        for (const QStringList& r : vem::bench::bareRows(desk.bare, QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                                                                                   "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Termek' AND "
                                                                                   "DATA_TYPE <> 'longblob' ORDER BY ORDINAL_POSITION")))
            names << QStringLiteral("`%1`").arg(r[0]);
        columns = names.join(u',');
        // In byWarehouseBare's rows, the stock flags follow these columns, so the first flag sits
        // at this index.
        columnCount = int(names.size());
        // Each figure's setUp calls this again, so the list is cleared before it is filled;
        // otherwise warehouses would repeat.
        warehouses.clear();
        // Skips any warehouse whose VEMZKOD gives no slot letter.
        for (const QStringList& r : vem::bench::bareRows(desk.bare, QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor ORDER BY RNEV")))
            if (const QChar slot = vem::data::slotLetterOf(r[0]); !slot.isNull())
                warehouses << std::pair{slot, r[1]};
    }

    // where is appended as it stands, so it must be empty or begin with a space, for example "
    // WHERE OKESZL > 0".
    void readBare(const QString& where)
    {
        // The rows read as the table objects read them; the count is theirs.
        vem::bench::readBinary(desk.bare, QStringLiteral("SELECT %1 FROM Termek%2 ORDER BY MEGN").arg(columns, where));
    }

    //! The names the product table shows against the database's, by the filter `where`.
    void requireShown(const QString& what, const QString& where)
    {
        // Walks the product table from first to eof, collecting names, then returns it to its
        // first record so the form's table is left where a fresh open leaves it.
        vem::db::Table& products = *desk.data().tbl_T_Termek;
        QList<QStringList> shown;
        for (products.first(); !products.eof(); products.next())
            shown << QStringList{products.asString(u"MEGN")};
        products.first();
        // The database side is ordered by MEGN, so the check also requires the table to be in name
        // order.
        vem::bench::requireSameRows(what, shown, vem::bench::bareRows(desk.bare, QStringLiteral("SELECT MEGN FROM Termek%1 ORDER BY MEGN").arg(where)));
    }

    // Opens a dialog through `command`, plays it, closes it; nanoseconds.
    qint64 viaCommand(const QString& form, void (vem::app::TForm1::*command)(), const std::function<void(QDialog*)>& player)
    {
        QElapsedTimer clock;
        qint64 ns = 0;
        // Inside the dialog, events are pumped so it paints before the player runs. ns marks the
        // end of the player, and the dialog is rejected after that mark.
        desk.modal.expect(form, [&](QDialog* d) {
            QCoreApplication::processEvents();
            player(d);
            ns = clock.nsecsElapsed();
            d->reject();
        });
        // Started after the handler is registered, so the time runs from the command itself.
        clock.start();
        (desk.workstation.app().mainWindow()->*command)();
        const qint64 total = clock.nsecsElapsed();
        desk.modal.check();
        desk.requireClean();
        // Returns the larger of the two. If the dialog never opened, ns stays 0 and the command's
        // whole time counts; otherwise the time after the dialog closes is counted as well.
        return std::max(ns, total);
    }

    qint64 byProduct()
    {
        // Label2 must show the number of records in the product table.
        return viaCommand(QStringLiteral("Form94"), &vem::app::TForm1::ttekints6Click, [&](QDialog* d) {
            if (d->findChild<QLabel*>(QStringLiteral("Label2"))->text().toInt() != desk.data().tbl_T_Termek->recordCount())
                throw BenchError(QStringLiteral("inventory_by_product: the count differs"));
        });
    }

    // Timed runs pass false. afterApp calls again with true, so the comparison of every warehouse
    // with the database stays outside the timing.
    qint64 byWarehouse(bool check)
    {
        return viaCommand(QStringLiteral("Form96"), &vem::app::TForm1::ttekints7Click, [&](QDialog* d) {
            auto* f = qobject_cast<vem::reports::TForm96*>(d);
            for (const auto& [slot, name] : warehouses) {
                f->ComboBox1->setEditText(name);
                // Each warehouse is chosen by name and applied through SpeedButton1, and events
                // are pumped so the grid follows before the optional check.
                f->SpeedButton1->click();
                QCoreApplication::processEvents();
                if (check)
                    requireShown(QStringLiteral("products of %1").arg(name), QStringLiteral(" WHERE KESZL%1 > 0").arg(slot));
            }
        });
    }

    // The products read once, every warehouse's rows then picked from them, as the table object
    // picks them once it holds every row.
    qint64 byWarehouseBare()
    {
        QElapsedTimer clock;
        clock.start();
        QStringList stock;
        for (const auto& w : warehouses)
            stock << QStringLiteral("`KESZL%1` > 0").arg(w.first);
        std::vector<std::vector<bool>> held;
        try {
            // A single read of every product. The first callback reserves space for the announced
            // row count; the second keeps each row's flags, read from column columnCount + i.
            vem::db::readBinaryRows(desk.bare, QStringLiteral("SELECT %1, %2 FROM Termek ORDER BY MEGN").arg(columns, stock.join(u',')), {},
                                    QStringLiteral("bare read"),
                                    vem::db::BinaryRead{[&](int rows) { held.reserve(size_t(rows)); }, [&](const vem::db::BinaryRow& row) {
                                                            std::vector<bool> in(size_t(stock.size()));
                                                            for (qsizetype i = 0; i < stock.size(); ++i)
                                                                in[size_t(i)] = row.integer(int(columnCount + i)) != 0;
                                                            held.push_back(std::move(in));
                                                        }});
        } catch (const vem::db::DbError& e) {
            // A database error ends the figure, with the server's text.
            throw BenchError(QStringLiteral("inventory_by_warehouse: %1").arg(e.serverText()));
        }
        // Counts the flagged rows for each warehouse, the pick that the table object makes from
        // the rows it already holds.
        for (qsizetype w = 0; w < warehouses.size(); ++w)
            shownSink += std::count_if(held.begin(), held.end(), [w](const std::vector<bool>& in) { return in[size_t(w)]; });
        return clock.nsecsElapsed();
    }

    qint64 print()
    {
        QTemporaryDir dir;
        QElapsedTimer clock;
        vem::bench::PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
        clock.start();
        // The preview is not awaited through the modal handler. After the command returns, the
        // preview is found among the top-level widgets as a visible PreviewWindow named
        // QuickReport95.
        desk.workstation.app().mainWindow()->Listzs8Click();
        vem::report::PreviewWindow* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<vem::report::PreviewWindow*>(w); p && p->isVisible() && p->objectName() == u"QuickReport95")
                preview = p;
        if (!preview)
            throw BenchError(QStringLiteral("inventory_print: no preview"));
        // Pumps events once so the first page paints before the PDF is written.
        QCoreApplication::processEvents();
        if (!preview->saveAsPdf(dir.filePath(QStringLiteral("inventory.pdf"))))
            throw BenchError(QStringLiteral("inventory_print: the PDF was not written"));
        // The figure ends when the PDF is written; the page count and the first-paint time are
        // read after that.
        const qint64 ns = clock.nsecsElapsed();
        pages = preview->document().pageCount();
        // Converts nanoseconds to milliseconds: 25,000,000 ns gives 25.0.
        firstPageMs = painted.first() ? *painted.first() / 1e6 : 0;
        preview->close();
        // Lets the closed preview go before requireClean.
        QCoreApplication::processEvents();
        desk.requireClean();
        return ns;
    }

    qint64 printBare()
    {
        QElapsedTimer clock;
        clock.start();
        // Only the read and the page drawing are timed. Building the layout and the document falls
        // between the two.
        readBare(QString());
        qint64 ns = clock.nsecsElapsed();
        auto* report = vem::ui::form<vem::reports::TQuickReport95>();
        const vem::report::Layout layout = report->layout();
        vem::report::Document document(layout);
        QTemporaryDir dir;
        int drawn = 0;
        ns += vem::bench::drawPagesBare(dir.filePath(QStringLiteral("bare.pdf")), layout, document, &drawn);
        // Compares with the pages of the latest print() run. While print has not yet run, pages is
        // 0, so any drawn page fails the figure.
        if (drawn != pages)
            throw BenchError(QStringLiteral("the bare print drew %1 pages, the list printed %2").arg(drawn).arg(pages));
        return ns;
    }

    // The view shown and closed, then the list previewed and closed.
    qint64 stockLevel(bool optimal)
    {
        // The filter the list's products are compared against: optimal stock lists every product
        // with an OKESZL, minimum stock lists the rows marked 'X'.
        const QString where = optimal ? QStringLiteral(" WHERE OKESZL > 0") : QStringLiteral(" WHERE CARTMP = 'X'");
        // The view is timed through viaCommand with no player: it is opened, painted and rejected.
        qint64 ns = viaCommand(optimal ? QStringLiteral("Form101") : QStringLiteral("Form99"),
                               optimal ? &vem::app::TForm1::ttekints9Click : &vem::app::TForm1::ttekints8Click, [&](QDialog*) {});
        QElapsedTimer clock;
        qint64 checkNs = 0; // the comparison with the database is no work of the list's
        // The check runs inside the list's dialog. Its time is measured separately and taken off
        // the list's time.
        desk.modal.expect(optimal ? QStringLiteral("QuickReport102") : QStringLiteral("QuickReport100"), [&](QDialog*) {
            QCoreApplication::processEvents();
            QElapsedTimer check;
            check.start();
            requireShown(QStringLiteral("products listed"), where);
            checkNs = check.nsecsElapsed();
        });
        clock.start();
        if (optimal)
            desk.workstation.app().mainWindow()->Listzs11Click();
        else
            desk.workstation.app().mainWindow()->Listzs10Click();
        // For example, a list taking 80 ms with a 15 ms check adds 65 ms.
        ns += clock.nsecsElapsed() - checkNs;
        desk.modal.check();
        desk.requireClean();
        // After the list, no product may keep a CARTMP or NUMTMP mark.
        if (vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek WHERE CARTMP IS NOT NULL OR NUMTMP IS NOT NULL")) != u"0")
            throw BenchError(QStringLiteral("marks left after the list"));
        return ns;
    }

    // Twice, as view and list: the lock row, the marking, the marked rows read, the clearing.
    // The minimum stock's few rows are found by a read without the pictures and written through
    // the name index: an UPDATE over the whole table reads every picture.
    qint64 stockLevelBare(bool optimal)
    {
        // The minimum stock uses its own name-indexed path, so the rest of this method serves the
        // optimal stock.
        if (!optimal)
            return minimumStockBare();
        // For optimal stock, NUMTMP is the stock minus the optimum and CARTMP is the percentage
        // with a comma. For example, AKTK 15 and OKESZL 40 give NUMTMP -25 and CARTMP 37,50.
        const QString mark = optimal ? QStringLiteral("UPDATE Termek SET NUMTMP = AKTK - OKESZL, CARTMP = "
                                                      "REPLACE(CAST(ROUND(AKTK * 100 / OKESZL, 2) AS CHAR(10)), '.', ',') WHERE OKESZL > 0")
                                     : QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE MINKESZL > 0 AND ROUND(MINKESZL) >= ROUND(IFNULL(AKTK, 0))");
        const QString where = optimal ? QStringLiteral(" WHERE OKESZL > 0") : QStringLiteral(" WHERE CARTMP = 'X'");
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 2; ++i) {
            vem::bench::bareExec(desk.bare, QStringLiteral("INSERT INTO Config (A) VALUES ('BENCH')"));
            vem::bench::bareExec(desk.bare, mark);
            readBare(where);
            // Clears both marks on every marked row, leaving the table as the app's check after
            // the list expects.
            vem::bench::bareExec(desk.bare, QStringLiteral("UPDATE Termek SET CARTMP = NULL, NUMTMP = NULL WHERE CARTMP IS NOT NULL OR NUMTMP IS NOT NULL"));
            vem::bench::bareExec(desk.bare, QStringLiteral("DELETE FROM Config WHERE A = 'BENCH'"));
        }
        return clock.nsecsElapsed();
    }
};

qint64 Inventory::minimumStockBare()
{
    // The minimum stock's mark condition: rounded MINKESZL at least rounded stock, with a NULL
    // stock counting as 0. For example, MINKESZL 4.6 with AKTK 5 is marked (5 >= 5), while 4.4
    // with AKTK 5 is not (4 < 5).
    const QString condition = QStringLiteral("MINKESZL > 0 AND ROUND(MINKESZL) >= ROUND(IFNULL(AKTK, 0))");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2; ++i) {
        vem::bench::bareExec(desk.bare, QStringLiteral("INSERT INTO Config (A) VALUES ('BENCH')"));
        QVariantList names;
        // Finds the matching names with a read of MEGN alone, without the pictures.
        vem::db::readBinaryRows(desk.bare, QStringLiteral("SELECT MEGN FROM Termek WHERE ") + condition, {}, QStringLiteral("bare read"),
                                vem::db::BinaryRead{{}, [&](const vem::db::BinaryRow& row) { names << row.text(0); }});
        // One placeholder per name, so three names give MEGN IN (?,?,?). With no names the list
        // would be empty, which is why both UPDATEs are skipped in that case.
        const QString byName = QStringLiteral("MEGN IN (%1)").arg(QStringList(names.size(), QStringLiteral("?")).join(u','));
        if (!names.isEmpty())
            vem::bench::bareExec(desk.bare, QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE %1 AND %2").arg(byName, condition), names);
        // Runs even with no names and then reads no rows, so every pass keeps the same steps.
        vem::bench::readBinary(desk.bare, QStringLiteral("SELECT %1 FROM Termek WHERE CARTMP = 'X' ORDER BY MEGN").arg(columns));
        if (!names.isEmpty())
            vem::bench::bareExec(desk.bare, QStringLiteral("UPDATE Termek SET CARTMP = NULL, NUMTMP = NULL WHERE %1 AND "
                                                           "(CARTMP IS NOT NULL OR NUMTMP IS NOT NULL)").arg(byName),
                                 names);
        vem::bench::bareExec(desk.bare, QStringLiteral("DELETE FROM Config WHERE A = 'BENCH'"));
    }
    return clock.nsecsElapsed();
}

QList<Figure> inventoryFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto s = std::make_shared<Inventory>(desk);
    // Captures s by reference only while the figures are being built. Each closure copies the
    // shared_ptr, and each figure's setUp reruns s->setUp.
    auto figure = [&](const QString& name, int runs, std::function<qint64()> app, std::function<qint64()> bare) {
        Figure f;
        f.name = name;
        f.runs = runs;
        f.setUp = [s] { s->setUp(); };
        f.app = std::move(app);
        f.bare = std::move(bare);
        return f;
    };
    // The bare by-product side is one full read of the non-blob columns, in name order.
    Figure byProduct = figure(QStringLiteral("inventory_by_product"), settings.runs, [s] { return s->byProduct(); }, [s] {
        QElapsedTimer clock;
        clock.start();
        s->readBare(QString());
        return clock.nsecsElapsed();
    });
    Figure byWarehouse = figure(QStringLiteral("inventory_by_warehouse"), settings.runs, [s] { return s->byWarehouse(false); },
                                [s] { return s->byWarehouseBare(); });
    // Runs untimed after the app side, with every warehouse compared to the database.
    byWarehouse.afterApp = [s] { s->byWarehouse(true); };
    byWarehouse.extra = [s] { return QStringLiteral(" warehouses=%1").arg(s->warehouses.size()); };
    Figure print = figure(QStringLiteral("inventory_print"), settings.printRuns, [s] { return s->print(); }, [s] { return s->printBare(); });
    // No warm-up runs for the print figure.
    print.warmups = 0;
    print.extra = [s] { return QStringLiteral(" pages=%1 first_page_ms=%2").arg(s->pages).arg(s->firstPageMs, 0, 'f', 1); };
    Figure minimum = figure(QStringLiteral("minimum_stock"), settings.runs, [s] { return s->stockLevel(false); },
                            [s] { return s->stockLevelBare(false); });
    Figure optimal = figure(QStringLiteral("optimal_stock"), settings.runs, [s] { return s->stockLevel(true); },
                            [s] { return s->stockLevelBare(true); });
    return {byProduct, byWarehouse, print, minimum, optimal};
}

// Constructed before main runs, this object puts the five figures under "inventory".
const vem::bench::FigureGroupRegistration registration("inventory", inventoryFigures);

} // namespace
