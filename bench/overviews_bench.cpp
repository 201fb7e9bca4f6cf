// vemsor_overviews_bench: the product overview, the product search, the warehouse overview's
// movement list, the two product lists and the product filter, driven as the user drives them
// (the main window's commands, the dialogs' named buttons), each figure timed beside bare code doing the same work
// in the same run: Qt SQL reading the same rows, or QPainter drawing the same texts and pictures
// into a PDF. The dialogs are found by their object names, so that the figures follow whatever
// class builds them. A dialog that shows other rows or values than the database holds fails its
// figure. Each line also says how many rows the application read from movement tables that the
// figure does not show (the server's table statistics, which need userstat on).
#include "app/main_window.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bare_booking.h"
#include "bench/common/bare_pdf.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/dialog_figures.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/warehouse_items.h"
#include "overviews/filter_builder.h"
#include "overviews/filter_fields.h"
#include "overviews/filter_lines.h"
#include "data/views/record_report.h"
#include "platform/db/filter.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_image.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page.h"
#include "platform/report/page_view.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"
#include "platform/ui/form_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using vem::bench::bareExec;
using vem::bench::BenchError;
using vem::bench::Desk;
using vem::bench::Figure;
using vem::bench::firstValue;
using vem::bench::medianMs;
using vem::bench::PaintClock;
using vem::bench::processUntil;

QString movementTableOf(QChar slot)
{
    return QStringLiteral("Vemz%1_mozg").arg(slot);
}

//! The object of that name in the application's registry, as a T; throws when it is missing or
//! is something else.
template <typename T>
T* registered(const QString& name)
{
    auto* object = qobject_cast<T*>(vem::ui::formByName(name));
    if (!object)
        throw BenchError(QStringLiteral("%1 is not registered as a %2").arg(name, QString::fromLatin1(T::staticMetaObject.className())));
    return object;
}

//! The named child of a dialog; throws when it has none.
template <typename T>
T* childOf(QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        throw BenchError(QStringLiteral("%1 has no %2").arg(parent->objectName(), name));
    return child;
}

// ---- the rows read from movement tables ----

//! Rows the server read from each movement table while the application ran, from the table
//! statistics of the benchmark's database (every connection; the bare side runs outside).
class MovementReads {
public:
    MovementReads(QSqlDatabase bare, QString database) : m_bare(bare), m_database(std::move(database))
    {
        if (firstValue(m_bare, QStringLiteral("SELECT @@userstat")).toInt() != 1)
            throw BenchError(QStringLiteral("the server keeps no table statistics: SET GLOBAL userstat = 1 (bench/run.sh does)"));
    }

    //! Hooks the figure's timed application runs; its line then gives what they read.
    void watch(Figure& f, std::function<QString()> shown)
    {
        auto counted = std::make_shared<Counted>();
        f.beforeApp = [this, counted] { counted->before = now(); };
        f.afterApp = [this, counted] {
            for (const auto& [table, rows] : now())
                counted->read[table] += rows - counted->before[table];
            ++counted->runs;
        };
        const std::function<QString()> extra = f.extra;
        f.extra = [counted, shown, extra] {
            QStringList read;
            qint64 unshown = 0;
            const QString shownTable = shown ? shown() : QString();
            for (const auto& [table, rows] : counted->read) {
                if (rows == 0)
                    continue;
                read << QStringLiteral("%1:%2").arg(table).arg(rows / counted->runs);
                if (table != shownTable)
                    unshown += rows / counted->runs;
            }
            return (extra ? extra() : QString())
                + QStringLiteral(" movement_rows_read=%1 unshown_movement_rows_read=%2").arg(read.isEmpty() ? QStringLiteral("none") : read.join(u','))
                      .arg(unshown);
        };
    }

private:
    struct Counted {
        std::map<QString, qint64> before, read;
        int runs = 0;
    };

    std::map<QString, qint64> now()
    {
        QSqlQuery q = bareExec(m_bare,
                               QStringLiteral("SELECT TABLE_NAME, ROWS_READ FROM information_schema.TABLE_STATISTICS"
                                              " WHERE TABLE_SCHEMA = ? AND TABLE_NAME LIKE 'Vemz%\\_mozg'"),
                               {m_database});
        std::map<QString, qint64> rows;
        while (q.next())
            rows[q.value(0).toString()] = q.value(1).toLongLong();
        return rows;
    }

    QSqlDatabase m_bare;
    QString m_database;
};

struct Options {
    int runs = 5;      //!< timed runs of a figure
    int printRuns = 1; //!< timed runs of a print
};

// ---- the product overview ----

//! What the database holds for the first product by name.
struct FirstProduct {
    int products = 0;
    QString name;
    QByteArray picture;
};

FirstProduct firstProduct(QSqlDatabase bare)
{
    FirstProduct p;
    p.products = firstValue(bare, QStringLiteral("SELECT COUNT(*) FROM Termek")).toInt();
    p.name = firstValue(bare, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN LIMIT 1"));
    QSqlQuery q = bareExec(bare, QStringLiteral("SELECT FOTO FROM Termek WHERE MEGN = ?"), {p.name});
    if (q.next())
        p.picture = q.value(0).toByteArray();
    return p;
}

class ProductOverviewFigures {
public:
    ProductOverviewFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_options(options),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        return {{QStringLiteral("product_overview_open"), m_options.runs, 1, [this] { setUp(); }, [this] { return open(); },
                 [this] { return bareOpen(); }}};
    }

private:
    //! The product table in name order on its first row, as the opener leaves it.
    void setUp()
    {
        vem::db::Table& products = *m_desk.data().tbl_T_Termek;
        if (products.indexFieldNames() != u"MEGN")
            throw BenchError(QStringLiteral("the product table is in order %1").arg(products.indexFieldNames()));
        products.first();
        m_expected = firstProduct(m_desk.bare);
    }

    //! The overview shows the first product, its picture, its stock grid and the count.
    void checkShown(QDialog* d)
    {
        const auto* count = childOf<QLabel>(d, QStringLiteral("Label2"));
        const QList<vem::forms::DbEdit*> edits = d->findChildren<vem::forms::DbEdit*>();
        const auto name = std::find_if(edits.begin(), edits.end(), [](const vem::forms::DbEdit* e) { return e->fieldName() == u"MEGN"; });
        const auto* picture = d->findChild<vem::forms::DbImage*>();
        const auto* grid = childOf<vem::forms::DbGrid>(d, QStringLiteral("DBGrid1"));
        const QImage expected = QImage::fromData(m_expected.picture);
        if (count->text() != QString::number(m_expected.products) || name == edits.end() || (*name)->text() != m_expected.name || !picture
            || picture->picture().size() != expected.size() || grid->columns().size() != 10 || grid->currentRow() != 0)
            throw BenchError(QStringLiteral("the overview shows \"%1\" of %2 with a picture of %3 x %4; the database holds %5 products from \"%6\"")
                                 .arg(name == edits.end() ? QString() : (*name)->text(), count->text())
                                 .arg(picture ? picture->picture().width() : 0)
                                 .arg(picture ? picture->picture().height() : 0)
                                 .arg(m_expected.products)
                                 .arg(m_expected.name));
    }

    qint64 open()
    {
        QElapsedTimer clock;
        PaintClock paints(clock, [](QObject* o) { return o->isWidgetType(); });
        // The count follows the read's end, in idle time: the overview is shown once it is painted.
        PaintClock counted(clock, vem::bench::labelShowingText(QStringLiteral("Label2")));
        std::optional<qint64> paintedAt;
        m_desk.modal.expect(QStringLiteral("Form78"), [&](QDialog* d) {
            QList<QObject*> shown{childOf<vem::forms::DbGrid>(d, QStringLiteral("DBGrid1"))->viewport()};
            if (auto* picture = d->findChild<vem::forms::DbImage*>())
                shown << picture;
            for (vem::forms::DbEdit* e : d->findChildren<vem::forms::DbEdit*>())
                if (e->isVisible())
                    shown << e;
            const QList<QObject*> count{childOf<QLabel>(d, QStringLiteral("Label2"))};
            processUntil([&] { return paints.allOf(shown) && counted.allOf(count); }, QStringLiteral("the overview's painting"));
            paintedAt = std::max(*paints.allOf(shown), *counted.allOf(count));
            checkShown(d);
        });
        clock.start();
        m_desk.workstation.app().mainWindow()->ttekints4Click();
        m_desk.requireClean();
        return *paintedAt;
    }

    qint64 bareOpen()
    {
        QElapsedTimer clock;
        clock.start();
        const auto [read, first] = vem::bench::readBinaryKeepingFirst(m_desk.bare, QStringLiteral("SELECT %1 FROM Termek ORDER BY MEGN").arg(m_productColumns),
                                                                      m_productColumns, QStringLiteral("MEGN"));
        QSqlQuery photo = bareExec(m_desk.bare, QStringLiteral("SELECT FOTO FROM Termek WHERE MEGN = ?"), {first});
        const QImage picture = photo.next() ? QImage::fromData(photo.value(0).toByteArray()) : QImage();
        const qint64 ns = clock.nsecsElapsed();
        if (first != m_expected.name || read != m_expected.products || picture.size() != QImage::fromData(m_expected.picture).size())
            throw BenchError(QStringLiteral("the bare read found %1 products from %2").arg(read).arg(first));
        return ns;
    }

    Desk& m_desk;
    Options m_options;
    QString m_productColumns;
    FirstProduct m_expected;
};

// ---- the product search ----

class ProductSearchFigures {
public:
    ProductSearchFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_options(options),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        return {{QStringLiteral("product_search_column"), m_options.runs, 1, [this] { setUp(); }, [this] { return search(); },
                 [this] { return bareSearch(); }}};
    }

private:
    void setUp()
    {
        m_products = firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek")).toInt();
        m_firstCode = firstValue(m_desk.bare, QStringLiteral("SELECT CIKKSZ FROM Termek ORDER BY CIKKSZ LIMIT 1"));
    }

    //! The search opened by the main window's command, "Cikkszám" ticked, the grid on its first
    //! row, closed by its button: timed from the command to the close.
    qint64 search()
    {
        vem::db::Table& products = *m_desk.data().tbl_T_Termek;
        const QString order = products.indexFieldNames();
        m_desk.modal.expect(QStringLiteral("Form55"), [&](QDialog* d) {
            const QList<QRadioButton*> radios = d->findChildren<QRadioButton*>();
            const auto code = std::find_if(radios.begin(), radios.end(), [](const QRadioButton* r) { return r->text() == u"Cikkszám"; });
            if (code == radios.end())
                throw BenchError(QStringLiteral("the search has no \"Cikkszám\""));
            (*code)->click();
            auto* grid = childOf<vem::forms::DbGrid>(d, QStringLiteral("DBGrid1"));
            QCoreApplication::processEvents();
            if (products.indexFieldNames() != u"CIKKSZ" || products.recNo() != 1 || products.asString(u"CIKKSZ") != m_firstCode
                || grid->currentIndex().row() != 0 || products.recordCount() != m_products)
                throw BenchError(QStringLiteral("ticked \"Cikkszám\", the search stands on row %1 (%2) of %3 in order %4; the database starts with %5")
                                     .arg(products.recNo())
                                     .arg(products.asString(u"CIKKSZ"))
                                     .arg(products.recordCount())
                                     .arg(products.indexFieldNames(), m_firstCode));
            childOf<QAbstractButton>(d, QStringLiteral("BitBtn1"))->click();
            if (d->isVisible())
                throw BenchError(QStringLiteral("the search's BitBtn1 did not close it"));
        });
        QElapsedTimer clock;
        clock.start();
        m_desk.workstation.app().mainWindow()->ermk3Click();
        const qint64 ns = clock.nsecsElapsed();
        m_desk.requireClean();
        if (products.indexFieldNames() != order)
            throw BenchError(QStringLiteral("closed, the search left the product table in order %1, not %2").arg(products.indexFieldNames(), order));
        return ns;
    }

    qint64 bareSearch()
    {
        QElapsedTimer clock;
        clock.start();
        const auto [read, first] = vem::bench::readBinaryKeepingFirst(
            m_desk.bare, QStringLiteral("SELECT %1 FROM Termek ORDER BY CIKKSZ").arg(m_productColumns), m_productColumns, QStringLiteral("CIKKSZ"));
        const int readAgain = vem::bench::readBinary(m_desk.bare, QStringLiteral("SELECT %1 FROM Termek ORDER BY MEGN").arg(m_productColumns));
        const qint64 ns = clock.nsecsElapsed();
        if (first != m_firstCode || read != m_products || readAgain != m_products)
            throw BenchError(QStringLiteral("the bare reads found %1 and %2 products from %3").arg(read).arg(readAgain).arg(first));
        return ns;
    }

    Desk& m_desk;
    Options m_options;
    QString m_productColumns;
    int m_products = 0;
    QString m_firstCode;
};

// ---- the warehouse overview's movement list ----

class WarehouseMovementFigures {
public:
    WarehouseMovementFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_options(options),
          m_movementColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"VemzA_mozg")))
    {
    }

    //! The figure on the database as seeded, then with the other nine movement tables emptied.
    QList<Figure> figures()
    {
        return {
            {QStringLiteral("warehouse_overview_movements"), m_options.runs, 1, [this] { setUp(); }, [this] { return open(); },
             [this] { return bareOpen(); }, [this] { close(); }},
            {QStringLiteral("warehouse_overview_movements_others_empty"), m_options.runs, 1,
             [this] {
                 setUp();
                 emptyOthers();
             },
             [this] { return open(); }, [this] { return bareOpen(); },
             [this] {
                 close();
                 restoreOthers();
             }},
        };
    }

    QString shownTable() const { return movementTableOf(m_slot); }

    //! Puts back the tables emptyOthers() set aside; nothing when none are.
    void restoreOthers()
    {
        for (QChar slot : m_setAside) {
            const QString table = movementTableOf(slot);
            vem::bench::execOrThrow(m_desk.bare, QStringLiteral("RENAME TABLE %1 TO %1_empty, %1_full TO %1").arg(table));
            vem::bench::execOrThrow(m_desk.bare, QStringLiteral("DROP TABLE %1_empty").arg(table));
        }
        m_setAside.clear();
    }

private:
    //! The overview shown on the first warehouse, and what the database holds for it.
    void setUp()
    {
        vem::data::TDataModule2& data = m_desk.data();
        data.tbl_Vemsor->refresh();
        data.tbl_Vemsor->first();
        const QString code = data.tbl_Vemsor->asString(u"VEMZKOD").trimmed();
        if (code.size() != 1)
            throw BenchError(QStringLiteral("the first warehouse has the slot \"%1\"").arg(code));
        m_slot = code.front();
        m_rows = firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM %1").arg(shownTable())).toInt();
        auto* overview = registered<QDialog>(QStringLiteral("Form64"));
        overview->show();
        QCoreApplication::processEvents();
        m_desk.requireClean();
    }

    void close()
    {
        registered<QDialog>(QStringLiteral("Form64"))->reject();
        m_desk.requireClean();
    }

    //! The movement tables of the nine slots not shown set aside, each replaced by an empty one.
    void emptyOthers()
    {
        for (QChar slot = u'A'; slot <= u'J'; slot = QChar(slot.unicode() + 1)) {
            if (slot == m_slot)
                continue;
            const QString table = movementTableOf(slot);
            vem::bench::execOrThrow(m_desk.bare, QStringLiteral("CREATE TABLE %1_empty LIKE %1").arg(table));
            vem::bench::execOrThrow(m_desk.bare, QStringLiteral("RENAME TABLE %1 TO %1_full, %1_empty TO %1").arg(table));
            m_setAside << slot;
        }
    }

    //! The list shows the warehouse's rows in item-number order from the first, counted.
    void checkShown(vem::movementviews::TForm68* list)
    {
        vem::data::TDataModule2& data = m_desk.data();
        const vem::db::Table& rows = *data.movementTable(m_slot);
        if (list->shownSlot() != m_slot || list->DBGrid1->dataSource() != data.movementSource(m_slot) || list->DBGrid1->currentRow() != 0
            || list->Label2->text() != QString::number(m_rows) || rows.indexFieldNames() != u"TTSZ" || rows.recNo() != 1)
            throw BenchError(QStringLiteral("the movement list shows %1 rows from row %2 in order %3; slot %4 holds %5")
                                 .arg(list->Label2->text())
                                 .arg(rows.recNo())
                                 .arg(rows.indexFieldNames(), QString(m_slot))
                                 .arg(m_rows));
    }

    qint64 open()
    {
        auto* button = childOf<QAbstractButton>(registered<QDialog>(QStringLiteral("Form64")), QStringLiteral("SpeedButton3"));
        QElapsedTimer clock;
        PaintClock paints(clock, [](QObject* o) { return o->isWidgetType(); });
        // The count comes once the rows are read: the label's first painting with a number.
        PaintClock counted(clock, vem::bench::labelShowingText(QStringLiteral("Label2")));
        std::optional<qint64> paintedAt;
        m_desk.modal.expect(QStringLiteral("Form68"), [&](QDialog* d) {
            auto* list = qobject_cast<vem::movementviews::TForm68*>(d);
            if (!list)
                throw BenchError(QStringLiteral("Form68 is no movement list"));
            const QList<QObject*> grid{list->DBGrid1->viewport()}, count{list->Label2};
            processUntil([&] { return paints.allOf(grid) && counted.allOf(count); }, QStringLiteral("the movement list's painting"));
            paintedAt = std::max(*paints.allOf(grid), *counted.allOf(count));
            checkShown(list);
        });
        clock.start();
        button->click();
        m_desk.requireClean();
        return *paintedAt;
    }

    qint64 bareOpen()
    {
        QElapsedTimer clock;
        clock.start();
        // Through the table objects' own reader; the rows read are the count.
        const int read = vem::bench::readBinary(m_desk.bare, QStringLiteral("SELECT %1 FROM %2 ORDER BY TTSZ").arg(m_movementColumns, shownTable()));
        const qint64 ns = clock.nsecsElapsed();
        if (read != m_rows)
            throw BenchError(QStringLiteral("the bare read found %1 rows").arg(read));
        return ns;
    }

    Desk& m_desk;
    Options m_options;
    QString m_movementColumns;
    QChar m_slot;
    int m_rows = 0;
    QList<QChar> m_setAside;
};

// ---- the product lists ----

class ProductListFigures {
public:
    ProductListFigures(Desk& desk, const Options& options)
        : m_desk(desk),
          m_options(options),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        return {
            print(QStringLiteral("product_list_print_simple"), QStringLiteral("QuickReport81"), [this] { m_desk.workstation.app().mainWindow()->Egzsyer1Click(); }),
            print(QStringLiteral("product_list_print_full"), QStringLiteral("QuickReport80"), [this] { m_desk.workstation.app().mainWindow()->eljes4Click(); }),
        };
    }

private:
    struct Printed {
        int pages = 0;
        double firstPageMs = 0, previewMs = 0, pdfOnlyMs = 0;
        qint64 pdfKb = 0;
    };

    Figure print(const QString& name, const QString& report, std::function<void()> command)
    {
        auto printed = std::make_shared<Printed>();
        return {name,
                m_options.printRuns,
                0,
                [this] { m_products = firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek")).toInt(); },
                [this, report, command, printed] { return appPrint(report, command, *printed); },
                [this, report, printed] { return barePrint(report, *printed); },
                {},
                [this, printed] {
                    return QStringLiteral(" products=%1 pages=%2 first_page_ms=%3 preview_up_ms=%4 pdf_only_ms=%5 pdf_kb=%6")
                        .arg(m_products)
                        .arg(printed->pages)
                        .arg(printed->firstPageMs, 0, 'f', 1)
                        .arg(printed->previewMs, 0, 'f', 1)
                        .arg(printed->pdfOnlyMs, 0, 'f', 1)
                        .arg(printed->pdfKb);
                }};
    }

    //! The command to the first page painted, then the whole PDF saved from the preview.
    qint64 appPrint(const QString& report, const std::function<void()>& command, Printed& printed)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QElapsedTimer clock;
        PaintClock painted(clock, [](QObject* o) { return qobject_cast<vem::report::PageView*>(o) != nullptr; });
        std::optional<qint64> previewAt, pdfAt;
        m_desk.modal.expect(report, [&](QDialog* d) {
            previewAt = clock.nsecsElapsed();
            processUntil([&] { return painted.first().has_value(); }, QStringLiteral("the first page's painting"));
            auto* preview = qobject_cast<vem::report::PreviewWindow*>(d);
            if (!preview)
                throw BenchError(QStringLiteral("%1 opened no preview").arg(report));
            if (!preview->saveAsPdf(path))
                throw BenchError(QStringLiteral("the PDF was not written"));
            pdfAt = clock.nsecsElapsed();
            printed.pages = preview->document().pageCount();
        });
        clock.start();
        command();
        m_desk.requireClean();
        if (!painted.first() || !pdfAt || QFileInfo(path).size() == 0)
            throw BenchError(QStringLiteral("%1 was not printed").arg(report));
        // The full list prints one product a page, the simple one several.
        const bool full = report == u"QuickReport80";
        if (full ? printed.pages != m_products : (printed.pages >= m_products || printed.pages == 0))
            throw BenchError(QStringLiteral("%1 printed %2 pages of %3 products").arg(report).arg(printed.pages).arg(m_products));
        printed.firstPageMs = *painted.first() / 1e6;
        printed.previewMs = *previewAt / 1e6;
        printed.pdfOnlyMs = (*pdfAt - std::max(*previewAt, *painted.first())) / 1e6;
        printed.pdfKb = QFileInfo(path).size() / 1024;
        return *pdfAt;
    }

    //! The rows read by name, then the pages' texts (laid out by the report engine, untimed)
    //! drawn by bare QPainter code, with each picture of a product read by its name, decoded
    //! and drawn where the engine put it.
    qint64 barePrint(const QString& report, const Printed& printed)
    {
        vem::db::Table& products = *m_desk.data().tbl_T_Termek;
        vem::report::Layout layout = registered<vem::data::RecordReport>(report)->layout();
        vem::report::Band* detail = layout.firstBand(vem::report::BandKind::Detail);
        if (!detail)
            throw BenchError(QStringLiteral("%1 has no detail band").arg(report));
        if (!detail->data().isBound())
            detail->setData(vem::report::snapshotOf(products));
        vem::report::Document document(layout);
        QTemporaryDir dir;
        qint64 ns = 0;
        QElapsedTimer clock;
        clock.start();
        QSqlQuery rows = bareExec(m_desk.bare, QStringLiteral("SELECT %1, FOTO IS NOT NULL FROM Termek ORDER BY MEGN").arg(m_productColumns));
        const int megn = rows.record().indexOf(QStringLiteral("MEGN"));
        const int hasPicture = rows.record().count() - 1;
        QStringList pictured;
        int read = 0;
        while (rows.next()) {
            ++read;
            for (int i = 0; i < hasPicture; ++i)
                rows.value(i);
            if (rows.value(hasPicture).toBool())
                pictured << rows.value(megn).toString();
        }
        QSqlQuery picture(m_desk.bare);
        picture.setForwardOnly(true);
        if (!picture.prepare(QStringLiteral("SELECT FOTO FROM Termek WHERE MEGN = ?")))
            throw BenchError(QStringLiteral("prepare: %1").arg(picture.lastError().text()));
        vem::bench::BarePdf pdf(dir.filePath(QStringLiteral("bare.pdf")), layout);
        ns += clock.nsecsElapsed();
        int pages = 0, pictures = 0;
        for (; const auto page = document.page(pages); ++pages) {
            const QList<vem::report::CapturedText> texts = vem::report::captureTexts(*page);
            clock.start();
            pdf.draw(texts);
            for (const vem::report::Primitive& item : page->items) {
                const auto* image = std::get_if<vem::report::ImageItem>(&item);
                if (!image)
                    continue;
                if (image->origin.bandKind != vem::report::BandKind::Detail) {
                    pdf.drawPicture(page->number, image->rect, image->image);
                    continue;
                }
                // The products' pictures print in their order, each product with one.
                if (pictures >= pictured.size())
                    throw BenchError(QStringLiteral("%1 printed more pictures than the products have").arg(report));
                picture.addBindValue(pictured[pictures++]);
                vem::bench::execPrepared(picture, "picture");
                if (!picture.next())
                    throw BenchError(QStringLiteral("no picture of %1").arg(pictured[pictures - 1]));
                pdf.drawPicture(page->number, image->rect, QImage::fromData(picture.value(0).toByteArray()));
            }
            ns += clock.nsecsElapsed();
        }
        clock.start();
        pdf.finish();
        ns += clock.nsecsElapsed();
        if (pages != printed.pages || read != m_products || (pictures != 0 && pictures != pictured.size()))
            throw BenchError(QStringLiteral("the bare print drew %1 pages and %2 of %3 pictures of %4 products; the application printed %5 pages")
                                 .arg(pages)
                                 .arg(pictures)
                                 .arg(pictured.size())
                                 .arg(read)
                                 .arg(printed.pages));
        return ns;
    }

    Desk& m_desk;
    Options m_options;
    QString m_productColumns;
    int m_products = 0;
};


// ---- the product filter ----

//! Rows the server has read from the product table so far (every connection).
qint64 productRowsRead(QSqlDatabase bare, const QString& database)
{
    return firstValue(bare,
                      QStringLiteral("SELECT COALESCE(SUM(ROWS_READ), 0) FROM information_schema.TABLE_STATISTICS"
                                     " WHERE TABLE_SCHEMA = ? AND TABLE_NAME = 'Termek'"),
                      {database})
        .toLongLong();
}

//! The statements the server has answered so far, all sessions together; the count's own
//! statement among them.
qint64 questionsAnswered(QSqlDatabase bare)
{
    QSqlQuery q(bare);
    if (!q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'")) || !q.next())
        throw BenchError(QStringLiteral("statement count: %1").arg(q.lastError().text()));
    return q.value(1).toLongLong();
}

class ProductFilterFigures {
public:
    ProductFilterFigures(Desk& desk, const Options& options, QString database)
        : m_desk(desk),
          m_options(options),
          m_database(std::move(database)),
          m_productColumns(vem::bench::bareSelectList(*vem::data::findSchemaTable(u"Termek")))
    {
    }

    QList<Figure> figures()
    {
        return {filter(QStringLiteral("filter_apply_on"), true), filter(QStringLiteral("filter_apply_off"), false)};
    }

private:
    //! What one "Beállít" caused on the server, beside what one bare read did.
    struct Counted {
        std::vector<qint64> statements, rowsRead;
    };

    Figure filter(const QString& name, bool on)
    {
        auto counted = std::make_shared<Counted>();
        return {name,
                m_options.runs,
                1,
                [this] { setUp(); },
                [this, on, counted] { return apply(on, *counted); },
                [this, on] { return bareRead(on); },
                {},
                [this, on, counted] {
                    // The product table scanned once is the bare side's rows read; every further
                    // statement that reads its rows adds as many again.
                    const double bare = double(m_bareRowsRead[on]);
                    const double app = medianMs(counted->rowsRead) * 1e6;
                    return QStringLiteral(" products=%1 rows_shown=%2 apply_statements=%3 apply_product_rows_read=%4"
                                          " sql_product_rows_read=%5 product_reads=%6")
                        .arg(m_products)
                        .arg(on ? m_matching : m_products)
                        .arg(qint64(medianMs(counted->statements) * 1e6))
                        .arg(qint64(app))
                        .arg(qint64(bare))
                        .arg(bare > 0 ? app / bare : 0.0, 0, 'f', 2);
                }};
    }

    //! The condition: "Akt. készlet" > 5 And "Gyártó" = the maker of the most products; its
    //! filter text made as the builder makes it, and the rows it lets through counted.
    void setUp()
    {
        using namespace vem::overviews;
        m_maker = firstValue(m_desk.bare, QStringLiteral("SELECT GYART FROM Termek WHERE GYART <> '' GROUP BY GYART ORDER BY COUNT(*) DESC, GYART LIMIT 1"));
        if (m_maker.isEmpty())
            throw BenchError(QStringLiteral("the seeded products have no maker"));
        m_rows = {{QStringLiteral("Akt. készlet"), QStringLiteral(">"), QStringLiteral("5"), QStringLiteral("And")},
                  {QStringLiteral("Gyártó"), QStringLiteral("="), m_maker, QString()}};
        QList<FilterRowParts> parts;
        for (const FilterRowTexts& row : m_rows)
            parts << filterRowParts(row, productFilterFields());
        m_filterText = filterTextOfMemo(filterMemoLines(parts));
        vem::db::Table& products = *m_desk.data().tbl_T_Termek;
        m_where = vem::db::Filter::parse(m_filterText, products.columns()).toSql();
        if (m_where.where.isEmpty())
            throw BenchError(QStringLiteral("the filter %1 lets every row through").arg(m_filterText));
        m_products = firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek")).toInt();
        m_matching = firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM Termek WHERE %1").arg(m_where.where), m_where.binds).toInt();
        if (m_matching == 0 || m_matching == m_products)
            throw BenchError(QStringLiteral("the filter %1 lets %2 of %3 products through").arg(m_filterText).arg(m_matching).arg(m_products));
        // What one bare read costs the server: the measure of the rows read once.
        for (const bool on : {false, true}) {
            const qint64 before = productRowsRead(m_desk.bare, m_database);
            bareRead(on);
            m_bareRowsRead[on] = productRowsRead(m_desk.bare, m_database) - before;
        }
    }

    //! Delivers events until the widgets have painted since `paints` was made, and then what
    //! is left to deliver.
    static void settle(const PaintClock& paints, const QList<QObject*>& widgets, const QString& what)
    {
        processUntil([&] { return paints.allOf(widgets).has_value(); }, what);
        QCoreApplication::processEvents();
    }

    //! The product overview opened by the main window's command, its builder by SpeedButton2,
    //! the rows filled in and the radio button chosen; timed from "Beállít" until the overview's
    //! count has painted. The filter is off before and after each run: the run that times it
    //! off switches it on first, untimed, and the one that times it on switches it off after.
    qint64 apply(bool on, Counted& counted)
    {
        vem::db::Table& products = *m_desk.data().tbl_T_Termek;
        if (products.filtered())
            throw BenchError(QStringLiteral("the product table is filtered before the run"));
        std::optional<qint64> paintedAt;
        m_desk.modal.expect(QStringLiteral("Form78"), [&](QDialog* overview) {
            auto* count = childOf<QLabel>(overview, QStringLiteral("Label2"));
            QElapsedTimer untimed;
            untimed.start();
            settle(PaintClock(untimed, vem::bench::labelShowingText(QStringLiteral("Label2"))), {count}, QStringLiteral("the overview's painting"));
            m_desk.modal.expect(QStringLiteral("Form105"), [&](QDialog* d) {
                auto* builder = qobject_cast<vem::overviews::FilterBuilder*>(d);
                if (!builder)
                    throw BenchError(QStringLiteral("Form105 is no filter builder"));
                settle(PaintClock(untimed, [](QObject* o) { return o->isWidgetType(); }), {builder->BitBtn2},
                       QStringLiteral("the builder's painting"));
                for (int row = 0; row < m_rows.size(); ++row) {
                    builder->comboBox(3 * row + 1)->setEditText(m_rows[row].field);
                    builder->comboBox(3 * row + 2)->setEditText(m_rows[row].op);
                    builder->edit(row + 1)->setText(m_rows[row].value);
                    builder->comboBox(3 * row + 3)->setEditText(m_rows[row].connective);
                }
                builder->BuildFilterExpression();
                if (!on) {
                    const PaintClock paints(untimed, [count](QObject* o) { return o == count && !count->text().isEmpty(); });
                    builder->RadioButton1->click();
                    builder->BitBtn2->click();
                    settle(paints, {count}, QStringLiteral("the overview's count"));
                }
                (on ? builder->RadioButton1 : builder->RadioButton2)->click();
                QCoreApplication::processEvents();

                const qint64 rowsBefore = productRowsRead(m_desk.bare, m_database);
                const qint64 statementsBefore = questionsAnswered(m_desk.bare);
                QElapsedTimer clock;
                // The count is emptied as the rows are read again and shown once the read ends.
                PaintClock paints(clock, [count](QObject* o) { return o == count && !count->text().isEmpty(); });
                clock.start();
                builder->BitBtn2->click();
                processUntil([&] { return paints.first().has_value(); }, QStringLiteral("the overview's count"));
                paintedAt = paints.first();
                // What the rest of the overview reads once it shows the new rows is the click's.
                QCoreApplication::processEvents();
                const qint64 statementsAfter = questionsAnswered(m_desk.bare);
                counted.statements.push_back(statementsAfter - statementsBefore - 1);
                counted.rowsRead.push_back(productRowsRead(m_desk.bare, m_database) - rowsBefore);

                const int expected = on ? m_matching : m_products;
                if (count->text() != QString::number(expected) || products.filtered() != on || products.filter() != m_filterText
                    || builder->Label2->text() != (on ? u"Bekapcsolva" : u"Kikapcsolva"))
                    throw BenchError(QStringLiteral("\"Beállít\" left the overview counting %1 products, the filter %2 \"%3\"; the database holds %4")
                                         .arg(count->text(), products.filtered() ? QStringLiteral("on") : QStringLiteral("off"), products.filter())
                                         .arg(expected));
                if (on) {
                    builder->RadioButton2->click();
                    builder->BitBtn2->click();
                }
                builder->BitBtn1->click();
            });
            childOf<QAbstractButton>(overview, QStringLiteral("SpeedButton2"))->click();
        });
        m_desk.workstation.app().mainWindow()->ttekints4Click();
        m_desk.requireClean();
        if (!paintedAt)
            throw BenchError(QStringLiteral("the builder was not played"));
        return *paintedAt;
    }

    //! The rows the overview then shows: the non-picture columns through the filter's WHERE (or
    //! all of them), in name order.
    qint64 bareRead(bool on)
    {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery rows = on ? bareExec(m_desk.bare, QStringLiteral("SELECT %1 FROM Termek WHERE %2 ORDER BY MEGN").arg(m_productColumns, m_where.where), m_where.binds)
                            : bareExec(m_desk.bare, QStringLiteral("SELECT %1 FROM Termek ORDER BY MEGN").arg(m_productColumns));
        const int read = vem::bench::readRows(rows);
        const qint64 ns = clock.nsecsElapsed();
        if (read != (on ? m_matching : m_products))
            throw BenchError(QStringLiteral("the bare read found %1 products").arg(read));
        return ns;
    }

    Desk& m_desk;
    Options m_options;
    QString m_database;
    QString m_productColumns;
    QString m_maker;
    QList<vem::overviews::FilterRowTexts> m_rows;
    QString m_filterText;
    vem::db::FilterSql m_where;
    int m_products = 0;
    int m_matching = 0;
    qint64 m_bareRowsRead[2] = {}; //!< by the filter off, on
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_overviews_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the product overview, the product search and the warehouse overview's movement list, prints the product "
        "lists and sets the product filter, through their commands and buttons on a database seeded by vemsor_seed, each figure beside bare code doing "
        "the same work."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    vem::bench::addFigureOptions(parser);
    parser.process(application);
    int status = 0;
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        Options options;
        options.runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        options.printRuns = vem::bench::intOption(parser, QStringLiteral("print-runs"), 1);
        const QStringList only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);
        const QString label = parser.value(QStringLiteral("label"));
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        MovementReads reads(bare, server.database);
        const QList<vem::bench::Warehouse> found = vem::bench::warehouses(bare);

        vem::bench::BenchWorkstation workstation(server, found[0]);
        vem::bench::ModalPlayer modal;
        Desk desk{workstation, bare, modal};
        ProductOverviewFigures overview(desk, options);
        ProductSearchFigures search(desk, options);
        WarehouseMovementFigures warehouse(desk, options);
        ProductListFigures lists(desk, options);
        ProductFilterFigures productFilter(desk, options, server.database);
        std::optional<vem::bench::Measured> full, othersEmpty;
        QList<Figure> figures = overview.figures() + search.figures();
        const qsizetype firstWarehouse = figures.size();
        figures += warehouse.figures();
        figures += lists.figures();
        figures += productFilter.figures();
        for (const QString& name : only)
            if (std::none_of(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == name; }))
                throw BenchError(QStringLiteral("unknown figure %1").arg(name));
        for (qsizetype i = 0; i < figures.size(); ++i) {
            Figure& f = figures[i];
            const bool movements = i == firstWarehouse || i == firstWarehouse + 1;
            reads.watch(f, movements ? std::function<QString()>([&] { return warehouse.shownTable(); }) : std::function<QString()>());
        }
        for (const Figure& f : figures) {
            if (!only.isEmpty() && !only.contains(f.name))
                continue;
            // A figure that fails says so on its line; the others still run.
            try {
                const vem::bench::Measured m = vem::bench::measure(f, label, bare);
                if (f.name == u"warehouse_overview_movements")
                    full = m;
                else if (f.name == u"warehouse_overview_movements_others_empty")
                    othersEmpty = m;
            } catch (const std::exception& e) {
                std::printf("%s%s%s error=\"%s\"\n", qPrintable(f.name), label.isEmpty() ? "" : " ", qPrintable(label), e.what());
                std::fflush(stdout);
                status = 1;
                // What the failed figure left behind is not the next one's.
                warehouse.restoreOthers();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                        d->reject();
                try {
                    desk.modal.check();
                } catch (const BenchError&) {
                }
                workstation.forgetUnexpected();
            }
        }
        if (full && othersEmpty)
            // The medians; the fastest runs, which a busy machine disturbs less; and the medians
            // each over its bare side's (which reads the same either way, in turn with the
            // application), so that a machine running faster or slower between the two cancels.
            std::printf("warehouse_overview_movements_full_vs_others_empty%s%s full_app_ms=%.1f others_empty_app_ms=%.1f ratio=%.2f"
                        " min_ratio=%.2f ratio_over_bare=%.2f\n",
                        label.isEmpty() ? "" : " ", qPrintable(label), full->appMs, othersEmpty->appMs, full->appMs / othersEmpty->appMs,
                        full->appMinMs / othersEmpty->appMinMs, (full->appMs / full->sqlMs) / (othersEmpty->appMs / othersEmpty->sqlMs));
    } catch (const std::exception& e) {
        vem::bench::reportFailure("vemsor_overviews_bench", e);
        return 1;
    }
    return status;
}
