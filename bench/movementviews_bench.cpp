// vemsor_movementviews_bench: the movement lists driven as the user drives them (the main
// window's command, the order and print buttons), each figure timed beside bare code doing the
// same work in the same run: Qt SQL reading the same rows, or QPainter drawing the same texts
// into a PDF. The figures are a table; each checks what its dialog showed, and a dialog that
// showed other rows than the database holds ends the run with an error.
#include "app/main_window.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_booking.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/dialog_figures.h"
#include "bench/common/server_options.h"
#include "data/booking/booking.h"
#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/product_movements.h"
#include "movementviews/stock_card.h"
#include "movementviews/transfer_item_view.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"
#include "platform/text/date_text.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using vem::bench::BenchError;
using vem::bench::Warehouse;
using vem::movementviews::TForm84;
using vem::movementviews::TForm86;

using vem::bench::bareExec;
using vem::bench::Desk;
using vem::bench::Figure;
using vem::bench::firstValue;
using vem::bench::ModalPlayer;
using vem::bench::PaintClock;

// Builds the name of a warehouse's movement table from its one-character slot: slot 'B' gives
// "VemzB_mozg". The column lists below are always taken from "VemzA_mozg" and then used with any
// slot's table, so every slot's table is read with those columns.
QString movementTableOf(QChar slot)
{
    return QStringLiteral("Vemz%1_mozg").arg(slot);
}

// ---- what the figures share ----

struct Options {
    // Each figure class keeps its own copy of these values, so main must fill in every field
    // before it builds them. Later changes to main's copy never reach a figure.
    int runs = 5;      //!< timed runs of a figure
    int printRuns = 1; //!< timed runs of a print
    int products = 100; //!< products a run of product_movements shows
    int views = 100;    //!< transfer rows a run of transfer_view shows
    int typed = 1000;   //!< products a run of stock_card_product types
};

// ---- the movement list figures ----

//! What the database holds for the warehouse a list shows, read once by bare SQL.
struct ShownWarehouse {
    // The one-character key that movementTableOf turns into a table name. The warehouse's trimmed
    // VEMZKOD in Vemsor must equal it.
    QChar slot;
    // Read from the list's Label5, then checked against Vemsor's RNEV before anything else is
    // cached.
    QString name;
    // COUNT(*) of the slot's table. It is compared with the list's Label2 and bounds the row
    // counts the bare reads must find.
    int rows = 0;
    QString firstProduct;     //!< MEGN of the row with the lowest item number
    QString firstProductCode; //!< its CIKKSZ; empty when the product is not there
    QString firstDate;        //!< the lowest DAT
};

// Drives TForm84, the warehouse movement list, through the main window's command, the order box
// and the print button. Its state carries over between figures: checkShown records the grid's
// screen size and expected caches the database's view of the shown warehouse in m_shown. The bare
// sides of open and order read these and throw or misread without them, so an application side
// must run before its bare side.
class MovementListFigures {
public:
    // The select lists are built once from the schema tables, so every bare read names the same
    // columns on every run.
    MovementListFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_data(desk.data()),
          m_bare(desk.bare),
          m_options(options),
          m_movementColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"VemzA_mozg"))),
          m_warehouseColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Vemsor"))),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        // movement_list_open and movement_list_count each open their own list through the command.
        // Order and print first show the list with showList and close it afterwards with
        // closeList. Print uses printRuns and printExtra in place of runs.
        return {
            {QStringLiteral("movement_list_open"), m_options.runs, 1, {}, [this] { return openList(); },
             [this] { return bareFirstScreen(); }},
            {QStringLiteral("movement_list_count"), m_options.runs, 1, {}, [this] { return countList(); }, [this] { return bareOpen(); }},
            {QStringLiteral("movement_list_order"), m_options.runs, 1, [this] { showList(); }, [this] { return orderByDate(); },
             [this] { return bareOrderByDate(); }, [this] { closeList(); }},
            {QStringLiteral("movement_list_print"), m_options.printRuns, 0, [this] { showList(); }, [this] { return print(); },
             [this] { return barePrint(); }, [this] { closeList(); }, [this] { return printExtra(); }},
        };
    }

private:
    // The result stays cached in m_shown while the list keeps showing the same slot, so the bare
    // queries run once per warehouse and not once per run.
    const ShownWarehouse& expected(TForm84* f)
    {
        // A list with no shown slot has nothing to compare with; the throw ends the whole run.
        if (!f->shownSlot())
            throw BenchError(QStringLiteral("the list shows no warehouse"));
        const QChar slot = *f->shownSlot();
        // Recomputed when nothing is cached yet or when the list now shows another slot than the
        // cached one.
        if (!m_shown || m_shown->slot != slot) {
            ShownWarehouse w;
            w.slot = slot;
            w.name = f->Label5->text();
            const QString table = movementTableOf(slot);
            // The trimmed VEMZKOD must equal the slot character, or the label names another
            // warehouse than the table the list shows.
            if (firstValue(m_bare, QStringLiteral("SELECT VEMZKOD FROM Vemsor WHERE RNEV = ?"), {w.name}).trimmed() != QString(slot))
                throw BenchError(QStringLiteral("the list names %1, which is not the warehouse of slot %2").arg(w.name, QString(slot)));
            w.rows = firstValue(m_bare, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
            // This is the product of the row with the lowest TTSZ, the order the list is expected
            // to open in.
            w.firstProduct = firstValue(m_bare, QStringLiteral("SELECT MEGN FROM %1 ORDER BY TTSZ LIMIT 1").arg(table));
            // checkShown compares this with DBEdit2. An empty value stands for a product missing
            // from Termek.
            w.firstProductCode = firstValue(m_bare, QStringLiteral("SELECT CIKKSZ FROM Termek WHERE MEGN = ?"), {w.firstProduct});
            // The lowest DAT, which orderByDate expects the list's first row to show once it is
            // ordered by date.
            w.firstDate = firstValue(m_bare, QStringLiteral("SELECT DAT FROM %1 ORDER BY DAT LIMIT 1").arg(table));
            m_shown = w;
        }
        return *m_shown;
    }

    //! The list shows the warehouse's rows from the first in item-number order with the first
    //! row's product; counted, when `counted`. Notes the rows its grid shows at once.
    void checkShown(TForm84* f, bool counted)
    {
        // The default section size serves as the row height. The max with 1 keeps the division
        // below from dividing by zero.
        const int rowHeight = std::max(1, f->DBGrid1->verticalHeader()->defaultSectionSize());
        // Rounds up so that a partly visible last row counts: a 500-pixel viewport with 22-pixel
        // rows gives (500 + 21) / 22 = 23 rows. The bare first-screen and by-date reads use this
        // as their LIMIT.
        m_screenRows = (f->DBGrid1->viewport()->height() + rowHeight - 1) / rowHeight;
        const ShownWarehouse& w = expected(f);
        // The application's table for the slot. Its index order and current record are checked
        // below.
        vem::db::Table& rows = *m_data.movementTable(w.slot);
        const auto failed = [&](const QString& what) {
            return BenchError(QStringLiteral("the list of %1 shows %2").arg(w.name, what));
        };
        // The grid must be bound to the data source of this same slot, not merely to some movement
        // table.
        if (f->DBGrid1->dataSource() != m_data.movementSource(w.slot))
            throw failed(QStringLiteral("another table in its grid"));
        // The count is checked only when asked for, because Label2 is filled only once the rows
        // have been read in idle time.
        if (counted && f->Label2->text() != QString::number(w.rows))
            throw failed(QStringLiteral("the count %1, the database holds %2 rows").arg(f->Label2->text()).arg(w.rows));
        // The list must open in TTSZ order on its first record. Any other order or position fails
        // the run.
        if (rows.indexFieldNames() != u"TTSZ" || rows.recNo() != 1)
            throw failed(QStringLiteral("the row %1 in order %2").arg(rows.recNo()).arg(rows.indexFieldNames()));
        // When the first product has no code, DBEdit1 must be empty as well. The two edits must
        // therefore show the found product row together, or nothing at all.
        if (f->DBEdit1->text() != (w.firstProductCode.isEmpty() ? QString() : w.firstProduct)
            || f->DBEdit2->text() != w.firstProductCode)
            throw failed(QStringLiteral("the product \"%1\" \"%2\" for %3").arg(f->DBEdit1->text(), f->DBEdit2->text(), w.firstProduct));
    }

    //! The command until the grid has painted its first screen.
    qint64 openList()
    {
        // Any widget's paint is watched, and the figure stops at the grid viewport's first paint.
        // The count is not checked, since it may not be shown yet.
        return openUntilPainted([](QObject* o) { return o->isWidgetType(); }, [](TForm84* f) { return f->DBGrid1->viewport(); },
                                false, QStringLiteral("the list's first screen"));
    }

    //! The command until the count has painted, the rows read in idle time.
    qint64 countList()
    {
        // Only Label2's paints are watched, through labelShowingText, so the time runs until the
        // count has been painted; the count is then checked against the database.
        return openUntilPainted(vem::bench::labelShowingText(QStringLiteral("Label2")), [](TForm84* f) { return f->Label2; }, true,
                                QStringLiteral("the list's count"));
    }

    //! The main window's command until `painted` of the list has painted as `watched` tells;
    //! then the list checked (its count with it when `counted`).
    qint64 openUntilPainted(std::function<bool(QObject*)> watched, const std::function<QWidget*(TForm84*)>& painted, bool counted,
                            const QString& what)
    {
        QElapsedTimer clock;
        PaintClock paints(clock, std::move(watched));
        std::optional<qint64> paintedAt;
        // The dialog is modal, so this handler runs while ttekints1Click is still inside it. The
        // time taken is the clock's reading at the paint, not the moment the command returns.
        m_desk.modal.expect(QStringLiteral("Form84"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm84*>(d);
            const QList<QObject*> widget{painted(f)};
            // Events are processed until the watched widget has a recorded paint. The figure
            // therefore includes reading the rows and the first paint.
            vem::bench::processUntil([&] { return paints.allOf(widget).has_value(); }, what);
            paintedAt = paints.allOf(widget);
            checkShown(f, counted);
        });
        // Started just before the command, so the paint time covers building and opening the list
        // as well.
        clock.start();
        m_desk.workstation.app().mainWindow()->ttekints1Click();
        m_desk.requireClean();
        // paintedAt is set only inside the handler. The dialog must have appeared for the command
        // to reach this line with a value.
        return *paintedAt;
    }

    //! What the first screen needs: the warehouses, a screen of the list's rows and the first
    //! row's product.
    qint64 bareFirstScreen()
    {
        // Needs openList to have run first, since it supplies the slot and the screen row count.
        // movement_list_open comes first in figures().
        if (!m_shown || m_screenRows <= 0)
            throw BenchError(QStringLiteral("no warehouse shown yet"));
        QElapsedTimer clock;
        clock.start();
        // Reads every warehouse, as the list's warehouse choice needs them for its first screen.
        vem::bench::readBinary(m_bare, QStringLiteral("SELECT %1 FROM Vemsor").arg(m_warehouseColumns));
        // One screen of rows in item-number order, keeping the first row's MEGN so that the
        // product read below uses the same key the list does.
        const auto [count, product] = vem::bench::readBinaryKeepingFirst(
            m_bare, QStringLiteral("SELECT %1 FROM %2 ORDER BY TTSZ LIMIT %3").arg(m_movementColumns, movementTableOf(m_shown->slot)).arg(m_screenRows),
            m_movementColumns, QStringLiteral("MEGN"));
        vem::bench::readBinary(m_bare, QStringLiteral("SELECT %1 FROM Termek WHERE MEGN = ?").arg(m_productColumns), {product});
        const qint64 ns = clock.nsecsElapsed();
        // With 10 rows in the table and a 23-row screen, the read must return 10. The check runs
        // after the clock stops.
        if (count != std::min(m_screenRows, m_shown->rows) || product != m_shown->firstProduct)
            throw BenchError(QStringLiteral("the bare read found %1 rows from %2").arg(count).arg(product));
        return ns;
    }

    //! What the count needs: the warehouses, every row of the list and the first row's product.
    qint64 bareOpen()
    {
        if (!m_shown)
            throw BenchError(QStringLiteral("no warehouse shown yet"));
        QElapsedTimer clock;
        clock.start();
        vem::bench::readBinary(m_bare, QStringLiteral("SELECT %1 FROM Vemsor").arg(m_warehouseColumns));
        // No LIMIT here, because the count needs every row of the warehouse.
        const auto [count, product] = vem::bench::readBinaryKeepingFirst(
            m_bare, QStringLiteral("SELECT %1 FROM %2 ORDER BY TTSZ").arg(m_movementColumns, movementTableOf(m_shown->slot)), m_movementColumns,
            QStringLiteral("MEGN"));
        vem::bench::readBinary(m_bare, QStringLiteral("SELECT %1 FROM Termek WHERE MEGN = ?").arg(m_productColumns), {product});
        const qint64 ns = clock.nsecsElapsed();
        if (count != m_shown->rows || product != m_shown->firstProduct)
            throw BenchError(QStringLiteral("the bare read found %1 rows").arg(count));
        return ns;
    }

    //! TForm84 shown as the command shows it, left open for the figures that use it.
    void showList()
    {
        // The registry's instance of the form, shown without the command's modal loop so that it
        // stays open for the order and print figures.
        auto* f = vem::ui::form<TForm84>();
        f->show();
        // Lets the form lay itself out and read its first rows before checkShown looks at it.
        QCoreApplication::processEvents();
        checkShown(f, false);
        m_desk.requireClean();
    }

    void closeList()
    {
        // Closes the instance that showList opened. requireClean then confirms that nothing was
        // left pending.
        vem::ui::form<TForm84>()->reject();
        m_desk.requireClean();
    }

    //! Chooses the order box's entry and presses its button.
    void order(TForm84* f, const QString& entry)
    {
        // The combo's edit text is set directly, and SpeedButton2 applies it. processEvents lets
        // the work the button queues run before returning.
        f->ComboBox1->setEditText(entry);
        f->SpeedButton2->click();
        QCoreApplication::processEvents();
    }

    qint64 orderByDate()
    {
        auto* f = vem::ui::form<TForm84>();
        // Untimed: puts the list back in item-number order so that every run times the same
        // change, from Tétel szám to Dátum.
        order(f, QStringLiteral("Tétel szám"));
        QElapsedTimer clock;
        clock.start();
        order(f, QStringLiteral("Dátum"));
        // Only the button and its event processing are timed, not the count that follows.
        const qint64 ns = clock.nsecsElapsed();
        m_desk.requireClean();
        // The count follows once the rows in the new order are read (untimed).
        vem::bench::awaitCount(*f->Label2, QStringLiteral("the list's count"));
        const ShownWarehouse& w = expected(f);
        vem::db::Table& rows = *m_data.movementTable(w.slot);
        // Moves to the first record so that its DAT can be compared with the lowest date in the
        // table.
        rows.first();
        // Four things must hold: the date index, the applied order entry, the full count, and the
        // first row's date.
        if (rows.indexFieldNames() != u"DAT" || f->appliedOrder() != u"Dátum" || f->Label2->text() != QString::number(w.rows)
            || rows.asString(u"DAT") != w.firstDate)
            throw BenchError(QStringLiteral("ordered by date, the list shows %1 rows in order %2 from %3")
                                 .arg(f->Label2->text(), rows.indexFieldNames(), rows.asString(u"DAT")));
        return ns;
    }

    //! A screen of the rows by date, as the list shows them again.
    qint64 bareOrderByDate()
    {
        QElapsedTimer clock;
        clock.start();
        // Uses m_shown and m_screenRows as the earlier figures left them: one screen of rows by
        // date, keeping the first DAT.
        const auto [count, date] = vem::bench::readBinaryKeepingFirst(
            m_bare, QStringLiteral("SELECT %1 FROM %2 ORDER BY DAT LIMIT %3").arg(m_movementColumns, movementTableOf(m_shown->slot)).arg(m_screenRows),
            m_movementColumns, QStringLiteral("DAT"));
        const qint64 ns = clock.nsecsElapsed();
        if (count != std::min(m_screenRows, m_shown->rows) || date != m_shown->firstDate)
            throw BenchError(QStringLiteral("the bare read found %1 rows from %2").arg(count).arg(date));
        return ns;
    }

    qint64 print()
    {
        auto* f = vem::ui::form<TForm84>();
        order(f, QStringLiteral("Tétel szám"));
        // The rows in that order read (their count shown) before the clock starts, as the bare
        // side's are.
        vem::bench::awaitCount(*f->Label2, QStringLiteral("the list's count"));
        const ShownWarehouse& w = expected(f);
        // The directory and the PDF in it are removed when print returns. Only the file's size is
        // read here.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QElapsedTimer clock;
        // Only PageView objects are watched, so painted.first() is the time the preview's first
        // page was painted.
        PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
        std::optional<qint64> previewAt, pdfAt;
        int pages = 0;
        m_desk.modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
            // The window is up with its rows copied; the first page is painted as its events
            // come, unless it was painted before.
            previewAt = clock.nsecsElapsed();
            QCoreApplication::processEvents();
            auto* preview = qobject_cast<vem::report::PreviewWindow*>(d);
            // Writing the PDF happens inside the timed span that ends at pdfAt.
            if (!preview->saveAsPdf(path))
                throw BenchError(QStringLiteral("the PDF was not written"));
            pdfAt = clock.nsecsElapsed();
            vem::report::Document& document = preview->document();
            pages = document.pageCount();
            // The texts of band QRBand1 on page 0 are kept so that barePrint can set the same
            // header texts into its layout.
            m_printedHeader.clear();
            for (const vem::report::CapturedText& t : vem::report::captureTexts(*document.page(0)))
                if (t.band == u"QRBand1")
                    m_printedHeader.append({t.element, t.text});
        });
        clock.start();
        f->SpeedButton1->click();
        m_desk.requireClean();
        // Five rows per page, rounded up: 23 rows give (23 + 4) / 5 = 5 pages. A missing first
        // paint, another page count or an empty file fails the run.
        const int expectedPages = (w.rows + 4) / 5;
        if (!painted.first() || pages != expectedPages || QFileInfo(path).size() == 0)
            throw BenchError(QStringLiteral("the print of %1 rows made %2 pages").arg(w.rows).arg(pages));
        m_firstPageMs = *painted.first() / 1e6;
        m_previewMs = *previewAt / 1e6;
        // The PDF time after the later of the preview appearing and its first page being painted.
        // Preview up at 40 ms, first paint at 55 ms and the PDF at 90 ms give 35 ms.
        m_pdfOnlyMs = (*pdfAt - std::max(*previewAt, *painted.first())) / 1e6;
        m_pages = pages;
        m_pdfKb = QFileInfo(path).size() / 1024;
        // The figure is the whole time from the button to the PDF being written.
        return *pdfAt;
    }

    //! The texts of the same pages, produced by the report engine untimed, drawn by bare
    //! QPainter code; only the drawing and the file are timed.
    qint64 barePrint()
    {
        auto* f = vem::ui::form<TForm84>();
        // The report form's layout is copied, and the header texts taken from the application's
        // print are then set into the copy.
        vem::report::Layout layout = vem::ui::form<vem::data::TQuickReport70>()->layout();
        for (const auto& [element, text] : m_printedHeader)
            layout.setText(element, text);
        // The detail band is fed a snapshot of the application's movement table for the shown
        // slot, so the bare drawing prints the same rows.
        layout.firstBand(vem::report::BandKind::Detail)->setData(vem::report::snapshotOf(*m_data.movementTable(*f->shownSlot())));
        vem::report::Document document(layout);
        QTemporaryDir dir;
        int pages = 0;
        const qint64 ns = vem::bench::drawPagesBare(dir.filePath(QStringLiteral("bare.pdf")), layout, document, &pages);
        // The page count is compared with the last application print, so print must have run
        // before barePrint.
        if (pages != m_pages)
            throw BenchError(QStringLiteral("the bare print drew %1 pages, the list printed %2").arg(pages).arg(m_pages));
        return ns;
    }

    QString printExtra() const
    {
        // Writes rows=0 when no warehouse has been cached yet. The times are given with one
        // decimal.
        return QStringLiteral(" rows=%1 pages=%2 first_page_ms=%3 preview_up_ms=%4 pdf_only_ms=%5 pdf_kb=%6")
            .arg(m_shown ? m_shown->rows : 0)
            .arg(m_pages)
            .arg(m_firstPageMs, 0, 'f', 1)
            .arg(m_previewMs, 0, 'f', 1)
            .arg(m_pdfOnlyMs, 0, 'f', 1)
            .arg(m_pdfKb);
    }

    Desk& m_desk;
    vem::data::TDataModule2& m_data;
    // A handle to the desk's bare connection, used for every query this class makes outside the
    // application.
    QSqlDatabase m_bare;
    Options m_options;
    QString m_movementColumns, m_warehouseColumns, m_productColumns;
    // Filled by expected and keyed by its slot.
    std::optional<ShownWarehouse> m_shown;
    int m_screenRows = 0; //!< rows the list's grid shows at once
    // Element and text pairs from the header band of print's first page.
    QList<std::pair<QString, QString>> m_printedHeader;
    // The last print's figures.
    double m_firstPageMs = 0, m_previewMs = 0, m_pdfOnlyMs = 0;
    int m_pages = 0;
    qint64 m_pdfKb = 0;
};


//! Products with rows in the slot's table, by name, up to `count`.
QStringList movedProducts(QSqlDatabase db, QChar slot, int count)
{
    // Products in Termek that have at least one row in the slot's table, ordered by name. Names
    // without movements never appear.
    QSqlQuery q = bareExec(db, QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN IN (SELECT MEGN FROM %1) ORDER BY MEGN LIMIT %2")
                                   .arg(movementTableOf(slot))
                                   .arg(count));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // Fewer names than asked for throws, so callers may index the result from 0 to count - 1.
    if (names.size() < count)
        throw BenchError(QStringLiteral("only %1 products have rows in slot %2").arg(names.size()).arg(slot));
    return names;
}

// ---- one product's movement list ----

class ProductMovementFigures {
public:
    // Uses the same schema-built column lists as the movement list figures. The bare reads here
    // need no product columns.
    ProductMovementFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_data(desk.data()),
          m_options(options),
          m_movementColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"VemzA_mozg"))),
          m_warehouseColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Vemsor")))
    {
    }

    QList<Figure> figures()
    {
        // A single figure. items tells how many product lists each run shows.
        Figure f{QStringLiteral("product_movements"), m_options.runs, 1, [this] { setUp(); }, [this] { return showAll(); },
                 [this] { return bareAll(); }};
        f.items = m_options.products;
        return {f};
    }

private:
    //! The list shown once to learn its first warehouse, whose moved products are then taken.
    void setUp()
    {
        // A current product is placed first. The form is then shown and rejected at once, only to
        // learn which slot it picks.
        m_data.tbl_T_Termek->first();
        auto* f = vem::ui::form<vem::movementviews::TForm82>();
        f->show();
        const std::optional<QChar> slot = f->shownSlot();
        f->reject();
        m_desk.requireClean();
        if (!slot)
            throw BenchError(QStringLiteral("the product list shows no warehouse"));
        m_slot = *slot;
        m_products.clear();
        // Each moved product is paired with its bare row count in that slot. showAll compares
        // Label2 with this count.
        for (const QString& name : movedProducts(m_desk.bare, m_slot, m_options.products))
            m_products.append({name, firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MEGN = ?").arg(movementTableOf(m_slot)),
                                                {name})
                                         .toInt()});
    }

    //! Each product placed as the product overview places it, then the list shown.
    qint64 showAll()
    {
        auto* f = vem::ui::form<vem::movementviews::TForm82>();
        qint64 ns = 0;
        QElapsedTimer clock;
        for (const auto& [name, rows] : m_products) {
            // Moving tbl_T_Termek to the product is how the form is told which product to show. A
            // name that is not found ends the run.
            if (!m_data.tbl_T_Termek->locate(u"MEGN", name))
                throw BenchError(QStringLiteral("no product %1").arg(name));
            // Only show() is timed. The events, the count wait and the checks after it add nothing
            // to ns.
            clock.start();
            f->show();
            ns += clock.nsecsElapsed();
            QCoreApplication::processEvents();
            m_desk.requireClean();
            // A product of more rows than a read step shows its count once they are read.
            vem::bench::awaitCount(*f->Label2, QStringLiteral("the product list's count"));
            if (f->shownSlot() != m_slot || f->productName() != name || f->Label2->text() != QString::number(rows)
                || f->DBEdit1->text() != name)
                throw BenchError(QStringLiteral("the list of %1 shows %2 rows of \"%3\"; the database holds %4")
                                     .arg(name, f->Label2->text(), f->DBEdit1->text())
                                     .arg(rows));
            f->reject();
            // The form is deactivated after being closed, so that the next product's show() starts
            // it fresh.
            vem::bench::deactivateClosed(f);
        }
        return ns;
    }

    qint64 bareAll()
    {
        // Both queries are prepared once, before the loop, so each product costs only executions
        // and reads.
        QSqlQuery warehouses(m_desk.bare);
        warehouses.setForwardOnly(true);
        QSqlQuery rows(m_desk.bare);
        rows.setForwardOnly(true);
        if (!warehouses.prepare(QStringLiteral("SELECT %1 FROM Vemsor").arg(m_warehouseColumns))
            || !rows.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE MEGN = ? ORDER BY TTSZ").arg(m_movementColumns, movementTableOf(m_slot))))
            throw BenchError(QStringLiteral("prepare: %1").arg(rows.lastError().text()));
        qint64 ns = 0;
        QElapsedTimer clock;
        for (const auto& [name, count] : m_products) {
            clock.start();
            // The warehouses are read again for every product, matching each show of the list.
            vem::bench::execPrepared(warehouses, "warehouses");
            vem::bench::readRows(warehouses);
            rows.addBindValue(name);
            vem::bench::execPrepared(rows, "product rows");
            const int read = vem::bench::readRows(rows);
            ns += clock.nsecsElapsed();
            if (read != count)
                throw BenchError(QStringLiteral("the bare read of %1 found %2 rows").arg(name).arg(read));
        }
        return ns;
    }

    Desk& m_desk;
    vem::data::TDataModule2& m_data;
    Options m_options;
    QString m_movementColumns, m_warehouseColumns;
    QChar m_slot;
    QList<std::pair<QString, int>> m_products; //!< name, rows in the slot
};

// ---- the stock card ----

class StockCardFigures {
public:
    // The product column list serves bareOpen's full read of Termek.
    StockCardFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_data(desk.data()),
          m_options(options),
          m_movementColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"VemzA_mozg"))),
          m_warehouseColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Vemsor"))),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        // Typing needs the card open across the run: setUpTyping opens it and closeCard closes it.
        // The open figure uses neither.
        Figure typed{QStringLiteral("stock_card_product"), m_options.runs, 1, [this] { setUpTyping(); }, [this] { return typeAll(); },
                     [this] { return bareTyped(); }, [this] { closeCard(); }};
        typed.items = m_options.typed;
        return {
            {QStringLiteral("stock_card_open"), m_options.runs, 1, {}, [this] { return openCard(); }, [this] { return bareOpen(); }},
            typed,
        };
    }

private:
    //! What the database holds for the card's warehouse: its slot and each product's rows there.
    void learn(TForm86* f)
    {
        const std::optional<QChar> slot = f->shownSlot();
        if (!slot)
            throw BenchError(QStringLiteral("the stock card shows no warehouse"));
        // Skips the bare queries when the same slot is already learned.
        if (m_slot == *slot && !m_rows.isEmpty())
            return;
        m_slot = *slot;
        m_rows.clear();
        // A per-product row count for the whole slot, read once. Products with no rows are not in
        // the hash.
        QSqlQuery q = bareExec(m_desk.bare, QStringLiteral("SELECT MEGN, COUNT(*) FROM %1 GROUP BY MEGN").arg(movementTableOf(m_slot)));
        while (q.next())
            m_rows.insert(q.value(0).toString(), q.value(1).toInt());
        // The first product by name is what the card is expected to stand on just after it opens.
        m_firstProduct = firstValue(m_desk.bare, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN LIMIT 1"));
    }

    //! The card stands on `product` with its rows of the shown warehouse, counted.
    void checkProduct(TForm86* f, const QString& product)
    {
        // QHash::value gives 0 for a product without movements, so such a product expects Label7
        // to read "0".
        const QString count = QString::number(m_rows.value(product));
        if (m_data.tbl_T_Termek->asString(u"MEGN") != product || f->Label7->text() != count
            || f->DBGrid1->dataSource() != m_data.movementSource(m_slot))
            throw BenchError(QStringLiteral("the card stands on \"%1\" with %2 rows; the database holds %3 rows of \"%4\"")
                                 .arg(m_data.tbl_T_Termek->asString(u"MEGN"), f->Label7->text(), count, product));
    }

    qint64 openCard()
    {
        QElapsedTimer clock;
        std::optional<qint64> shownAt;
        m_desk.modal.expect(QStringLiteral("Form86"), [&](QDialog* d) {
            // Taken when the dialog appears, before learn and the checks, so neither is counted.
            shownAt = clock.nsecsElapsed();
            auto* f = qobject_cast<TForm86*>(d);
            learn(f);
            checkProduct(f, m_firstProduct);
        });
        clock.start();
        m_desk.workstation.app().mainWindow()->ttekints2Click();
        m_desk.requireClean();
        return *shownAt;
    }

    qint64 bareOpen()
    {
        QElapsedTimer clock;
        clock.start();
        // Every product is read by name, keeping the first one's MEGN. The warehouses and that
        // product's rows follow, in the slot openCard learned.
        const QString first = vem::bench::readBinaryKeepingFirst(m_desk.bare, QStringLiteral("SELECT %1 FROM Termek ORDER BY MEGN").arg(m_productColumns),
                                                                 m_productColumns, QStringLiteral("MEGN"))
                                  .first;
        vem::bench::readBinary(m_desk.bare, QStringLiteral("SELECT %1 FROM Vemsor").arg(m_warehouseColumns));
        const int read = vem::bench::readBinary(
            m_desk.bare, QStringLiteral("SELECT %1 FROM %2 WHERE MEGN = ? ORDER BY MEGN, TTSZ").arg(m_movementColumns, movementTableOf(m_slot)), {first});
        const qint64 ns = clock.nsecsElapsed();
        if (first != m_firstProduct || read != m_rows.value(first))
            throw BenchError(QStringLiteral("the bare read found %1 rows of %2").arg(read).arg(first));
        return ns;
    }

    //! The card open as the command opens it, and the products to type: the first by name.
    void setUpTyping()
    {
        // The card is shown without the command's modal loop and left open. learn fills m_rows for
        // typeAll's checks.
        auto* f = vem::ui::form<TForm86>();
        f->show();
        learn(f);
        m_desk.requireClean();
        m_typed.clear();
        // The first `typed` products by name. Fewer than that throws.
        QSqlQuery q = bareExec(m_desk.bare, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN LIMIT %1").arg(m_options.typed));
        while (q.next())
            m_typed << q.value(0).toString();
        if (m_typed.size() < m_options.typed)
            throw BenchError(QStringLiteral("only %1 products to type").arg(m_typed.size()));
    }

    void closeCard()
    {
        vem::ui::form<TForm86>()->reject();
        m_desk.requireClean();
    }

    //! Each product's name typed into the first search column's edit at once.
    qint64 typeAll()
    {
        auto* f = vem::ui::form<TForm86>();
        // From the last product back to the first, so that every name moves the card.
        qint64 ns = 0;
        QElapsedTimer clock;
        for (auto it = m_typed.crbegin(); it != m_typed.crend(); ++it) {
            clock.start();
            // Only setting the text is timed; that is what moves the card to the product.
            f->Edit1->setText(*it);
            ns += clock.nsecsElapsed();
            m_desk.requireClean();
            // Checked untimed after each name. The card must stand on that product with its row
            // count.
            checkProduct(f, *it);
        }
        // Cleared so that the next run starts from an empty edit.
        f->Edit1->clear();
        return ns;
    }

    qint64 bareTyped()
    {
        QSqlQuery rows(m_desk.bare);
        rows.setForwardOnly(true);
        if (!rows.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE MEGN = ? ORDER BY MEGN, TTSZ").arg(m_movementColumns, movementTableOf(m_slot))))
            throw BenchError(QStringLiteral("prepare: %1").arg(rows.lastError().text()));
        qint64 ns = 0;
        QElapsedTimer clock;
        // The same reverse order as typeAll, so both sides ask for the same products in the same
        // sequence.
        for (auto it = m_typed.crbegin(); it != m_typed.crend(); ++it) {
            clock.start();
            rows.addBindValue(*it);
            vem::bench::execPrepared(rows, "product rows");
            const int read = vem::bench::readRows(rows);
            ns += clock.nsecsElapsed();
            if (read != m_rows.value(*it))
                throw BenchError(QStringLiteral("the bare read found %1 rows of %2").arg(read).arg(*it));
        }
        return ns;
    }

    Desk& m_desk;
    vem::data::TDataModule2& m_data;
    Options m_options;
    QString m_movementColumns, m_warehouseColumns, m_productColumns;
    QChar m_slot;
    QHash<QString, int> m_rows; //!< rows of each product in the slot
    // Set by learn and expected by openCard and bareOpen.
    QString m_firstProduct;
    QStringList m_typed;
};

// ---- the transfer item view ----

class TransferViewFigures {
public:
    // Transfers are booked from source to target. The list and the views are then read on the
    // source's slot.
    TransferViewFigures(Desk& desk, const Options& options, const Warehouse& source, const Warehouse& target)
        : m_desk(desk),
          m_data(desk.data()),
          m_options(options),
          m_source(source),
          m_target(target),
          m_movementColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"VemzA_mozg")))
    {
    }

    QList<Figure> figures()
    {
        Figure f{QStringLiteral("transfer_view"), m_options.runs, 1, [this] { setUp(); }, [this] { return showAll(); },
                 [this] { return bareAll(); }, [this] { closeList(); }};
        f.items = m_options.views;
        return {f};
    }

private:
    //! Twice the transfers to show are booked from the source to the target (the seeded
    //! transfer rows have no partner), then the warehouse movement list shows the source.
    void setUp()
    {
        QSqlDatabase bare = m_desk.bare;
        // Each warehouse's counter is ensured before any booking.
        for (const Warehouse& w : {m_source, m_target})
            vem::bench::ensureCounter(bare, w.slot);
        // With views = 100, 200 moved products are taken. The first 100 are recorded and viewed;
        // the other 100 are booked the same way without keeping their result.
        const int booked = 2 * m_options.views;
        const QStringList names = movedProducts(bare, m_source.slot, booked);
        // Each transfer takes 1 from the source: the products get the stock to take it from.
        for (const QString& name : names)
            bareExec(bare, QStringLiteral("UPDATE Termek SET KESZL%1 = KESZL%1 + 10, AKTK = AKTK + 10 WHERE MEGN = ?").arg(m_source.slot),
                     {name});
        // Refreshed after the bare updates and before BookTransfer runs through the application's
        // data module.
        m_data.tbl_T_Termek->refresh();
        vem::data::MovementEntry e;
        e.quantity = 1;
        e.date = vem::text::todayText();
        m_transfers.clear();
        for (int i = 0; i < m_options.views; ++i) {
            e.productName = names[i];
            // The result's source and target item numbers and its document number are kept as the
            // values the view must show.
            const vem::data::TransferResult r = vem::data::BookTransfer(m_data, m_source.slot, m_source.name, m_target.name, e);
            m_transfers.append({names[i], r.source.itemNumber, r.target.itemNumber, r.documentNumber});
        }
        for (int i = m_options.views; i < booked; ++i) {
            e.productName = names[i];
            vem::data::BookTransfer(m_data, m_source.slot, m_source.name, m_target.name, e);
        }
        auto* f = vem::ui::form<TForm84>();
        f->show();
        // The source warehouse is chosen in ComboBox2 and shown with SpeedButton3. The list must
        // then show the source slot.
        f->ComboBox2->setEditText(m_source.name);
        f->SpeedButton3->click();
        m_desk.requireClean();
        if (f->shownSlot() != m_source.slot)
            throw BenchError(QStringLiteral("the list does not show %1").arg(m_source.name));
    }

    void closeList()
    {
        vem::ui::form<TForm84>()->reject();
        m_desk.requireClean();
    }

    //! Each transfer's issuing row made the list's current row, then opened in its view.
    qint64 showAll()
    {
        auto* f = vem::ui::form<TForm84>();
        vem::db::Table& rows = *m_data.movementTable(m_source.slot);
        qint64 ns = 0;
        QElapsedTimer clock;
        for (const Transfer& t : m_transfers) {
            // Item numbers are counted per product.
            if (!rows.locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, {t.product, double(t.sourceItem)}))
                throw BenchError(QStringLiteral("the list has no row %1").arg(t.sourceItem));
            // Set inside the handler when Form85 appears, which BitBtn4 opens for the list's
            // current row.
            std::optional<qint64> shownAt;
            m_desk.modal.expect(QStringLiteral("Form85"), [&](QDialog* d) {
                shownAt = clock.nsecsElapsed();
                auto* view = qobject_cast<vem::movementviews::TransferItemView*>(d);
                // Six edits compared in order: product, source name, source item, target name,
                // target item, document.
                const QStringList shown{view->Edit6->text(), view->Edit1->text(), view->Edit2->text(), view->Edit3->text(),
                                        view->Edit4->text(), view->Edit10->text()};
                const QStringList expected{t.product, m_source.name, QString::number(t.sourceItem), m_target.name,
                                           QString::number(t.targetItem), t.document};
                if (shown != expected)
                    throw BenchError(QStringLiteral("the view shows %1, not %2").arg(shown.join(u'|'), expected.join(u'|')));
            });
            clock.start();
            f->BitBtn4->click();
            m_desk.requireClean();
            // The sum of the times from the click to each view appearing. The checks in the
            // handler run after the time is taken.
            ns += *shownAt;
        }
        return ns;
    }

    qint64 bareAll()
    {
        QSqlQuery partner(m_desk.bare);
        partner.setForwardOnly(true);
        // The partner row in the target's table, found by product and RKBIZ equal to the document
        // number. Exactly one must be found for each transfer.
        if (!partner.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE MEGN = ? AND RKBIZ = ?").arg(m_movementColumns, movementTableOf(m_target.slot))))
            throw BenchError(QStringLiteral("prepare: %1").arg(partner.lastError().text()));
        qint64 ns = 0;
        QElapsedTimer clock;
        for (const Transfer& t : m_transfers) {
            clock.start();
            partner.addBindValue(t.product);
            partner.addBindValue(t.document);
            vem::bench::execPrepared(partner, "partner");
            const int read = vem::bench::readRows(partner);
            ns += clock.nsecsElapsed();
            if (read != 1)
                throw BenchError(QStringLiteral("the bare read found %1 partners of %2 %3").arg(read).arg(t.product, t.document));
        }
        return ns;
    }

    // One viewed transfer as setUp recorded it.
    struct Transfer {
        QString product;
        qint64 sourceItem = 0, targetItem = 0;
        QString document;
    };

    Desk& m_desk;
    vem::data::TDataModule2& m_data;
    Options m_options;
    Warehouse m_source, m_target;
    QString m_movementColumns;
    QList<Transfer> m_transfers;
};

} // namespace

int main(int argc, char** argv)
{
    // A QApplication is needed because the figures open real widgets and paint them.
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_movementviews_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens, orders and prints the movement lists through their commands and buttons on a database seeded by "
        "vemsor_seed, each figure beside bare code doing the same work."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    // The options specific to this tool; the shared ones come from addServerOptions and
    // addFigureOptions.
    vem::bench::addFigureOptions(parser, {
        {QStringLiteral("products-shown"), QStringLiteral("Products a run of product_movements shows (default 100)."),
         QStringLiteral("n"), QStringLiteral("100")},
        {QStringLiteral("views"), QStringLiteral("Transfer rows a run of transfer_view shows (default 100)."), QStringLiteral("n"),
         QStringLiteral("100")},
        {QStringLiteral("typed"), QStringLiteral("Products a run of stock_card_product types (default 1000)."), QStringLiteral("n"),
         QStringLiteral("1000")},
    });
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        Options options;
        options.runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        options.printRuns = vem::bench::intOption(parser, QStringLiteral("print-runs"), 1);
        options.products = vem::bench::intOption(parser, QStringLiteral("products-shown"), 1);
        options.views = vem::bench::intOption(parser, QStringLiteral("views"), 1);
        options.typed = vem::bench::intOption(parser, QStringLiteral("typed"), 1);
        // Comma-separated figure names, empty entries skipped. Unknown names are rejected below
        // before any figure runs.
        const QStringList only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);
        const QString label = parser.value(QStringLiteral("label"));
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        // found[0] and found[1] are used, so at least two warehouses are needed. The workstation
        // works on the first.
        const QList<Warehouse> found = vem::bench::warehouses(bare);

        vem::bench::BenchWorkstation workstation(server, found[0]);
        ModalPlayer modal;
        Desk desk{workstation, bare, modal};
        MovementListFigures lists(desk, options);
        ProductMovementFigures products(desk, options);
        StockCardFigures card(desk, options);
        // Last: it books transfers.
        TransferViewFigures transfers(desk, options, found[0], found[1]);
        // The figures are measured in this order, so the movement list figures fill the state
        // their bare sides read before anything else runs.
        const QList<Figure> figures = lists.figures() + products.figures() + card.figures() + transfers.figures();
        for (const QString& name : only)
            if (std::none_of(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == name; }))
                throw BenchError(QStringLiteral("unknown figure %1").arg(name));
        // Each selected figure is measured in turn against the bare connection.
        for (const Figure& f : figures)
            if (only.isEmpty() || only.contains(f.name))
                vem::bench::measure(f, label, bare);
    } catch (const vem::data::BookingError& e) {
        // BookingError is caught first and reported with the refusal's message. Any other
        // exception goes through reportFailure.
        std::fprintf(stderr, "vemsor_movementviews_bench: booking refused: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        vem::bench::reportFailure("vemsor_movementviews_bench", e);
        return 1;
    }
    return 0;
}
