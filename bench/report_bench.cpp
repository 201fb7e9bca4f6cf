// vemsor_report_bench: a bound list of twenty fields a row, five rows to an A4 page, rendered to
// PDF from rows in memory and from a seeded movement table. Prints how soon the first page is
// there (as the preview shows it) and pages per second, beside bare QPainter code that draws the
// same texts at the same places into a PDF, as a ratio.
#include "bench/common/bare_pdf.h"
#include "bench/common/server_options.h"
#include "data/schema/schema.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/memory_rows.h"
#include "platform/report/output.h"
#include "platform/report/page_painter.h"
#include "platform/report/table_snapshot.h"
#include "platform/report/units.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

using namespace vem::report;

namespace {

struct Field {
    const char* column;
    const char* caption;
    double left, top, width;
};

// Caption above value, four lines of fields, as the movement list prints them.
const Field fields[] = {
    {"TTSZ", "Tét. sz.", 2.1, 2.1, 13.0},          {"MEGN", "Termék név", 16.9, 2.1, 44.7},
    {"DAT", "Dátum", 63.5, 2.1, 17.2},              {"SZALL", "Szállító", 82.6, 2.1, 44.7},
    {"BIZ", "Bizonylat szám", 129.1, 2.1, 44.7},    {"BEVBIZ", "Bevételezési bizonylat", 2.1, 11.9, 44.7},
    {"KIVBIZ", "Kivételezési bizonylat", 48.7, 11.9, 44.7}, {"RKBIZ", "Vemsor közi átvzetési bizonylat", 95.2, 11.9, 44.7},
    {"KESZLE", "Készl. műv. előtt", 141.8, 11.9, 23.5}, {"EGYSAR", "Egység ár", 167.2, 11.9, 19.3},
    {"BEVET", "Bevét", 2.1, 22.0, 25.7},            {"KIVET", "Kivét", 29.6, 22.0, 25.7},
    {"AR", "Ár", 57.1, 22.0, 25.7},                 {"KESZL", "Készlet", 84.7, 22.0, 25.7},
    {"STORNO", "Sztornózva", 112.2, 22.0, 25.7},    {"STORNOT", "Sztornó tétel", 139.7, 22.0, 25.7},
    {"BIZNYOMT", "Biz. nyomtatva", 167.2, 22.0, 19.3}, {"EC", "Mukaszám", 2.4, 33.3, 52.9},
    {"EA", "Egyéb - A", 57.1, 33.3, 52.9},          {"EB", "Egyéb - B", 112.2, 33.3, 52.9},
};

Layout movementList(const DataBinding& data)
{
    Layout layout(QStringLiteral("QuickRep70"));
    layout.setPage(PageSetup::standard(QPageSize::A4));
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 17.7);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 185.7, 6.1}, QStringLiteral("Vemsori Mozgás Tételek"),
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    header.addLabel(QStringLiteral("QRLabel5"), {2.1, 10.6, 91.3, 4.5}, QStringLiteral("Vemsor név: A"),
                    TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 44.5);
    detail.setData(data);
    int n = 0;
    for (const Field& f : fields) {
        ++n;
        detail.addLabel(QStringLiteral("QRLabel%1").arg(100 + n), {f.left, f.top, f.width, 4.0}, QString::fromUtf8(f.caption), TextStyle::of(8));
        detail.addField(QStringLiteral("QRDBText%1").arg(n), {f.left, f.top + 4.8, f.width, 4.0}, QString::fromLatin1(f.column),
                        TextStyle::of(8, FontFlag::Italic));
    }
    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10.6);
    footer.setLineTop(true);
    const TextStyle small = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    footer.addSystemData(QStringLiteral("QRSysData1"), {0.0, 1.3, 31.5, 4.0}, SystemField::DateTime, small);
    footer.addSystemData(QStringLiteral("QRSysData2"), {163.0, 1.3, 16.9, 4.0}, SystemField::PageNumber, TextStyle(small).setAlignment(Qt::AlignRight));
    footer.addLabel(QStringLiteral("QRLabel3"), {179.9, 1.3, 9.0, 4.0}, QStringLiteral(". oldal"), small);
    return layout;
}

MemoryRows sampleRows(int count)
{
    QStringList names;
    for (const Field& f : fields)
        names << QString::fromLatin1(f.column);
    MemoryRows rows(names);
    for (int i = 1; i <= count; ++i) {
        QStringList values;
        for (const Field& f : fields)
            values << QStringLiteral("%1 %2 ő").arg(QString::fromLatin1(f.column)).arg(i);
        rows.add(values);
    }
    return rows;
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    double firstPageMs = std::numeric_limits<double>::infinity();
    double freezeMs = std::numeric_limits<double>::infinity();
    double pdfMs = std::numeric_limits<double>::infinity();
    double bareMs = std::numeric_limits<double>::infinity();
    int pages = 0;
};

//! The first page as the preview shows it: the document made (a table's snapshot opened), the
//! first page produced and painted at screen resolution; then the rest of the data frozen.
void firstPage(const Layout& layout, Figures& best)
{
    QElapsedTimer t;
    t.start();
    DocumentOptions options;
    options.deferFreeze = true;
    Document document(layout, options);
    const auto page = document.page(0);
    QImage screen(int(210 * 96 / 25.4), int(297 * 96 / 25.4), QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    paintPage(painter, *page, 96 / mmPerInch);
    painter.end();
    best.firstPageMs = std::min(best.firstPageMs, msSince(t));
    t.restart();
    document.freeze();
    best.freezeMs = std::min(best.freezeMs, msSince(t));
}

//! The whole document into a PDF file: made, paginated, every page produced and painted.
void wholePdf(const Layout& layout, const QString& path, Figures& best)
{
    QElapsedTimer t;
    t.start();
    Document document(layout);
    if (!writePdf(document, path))
        throw vem::bench::BenchError(QStringLiteral("cannot write %1").arg(path));
    best.pdfMs = std::min(best.pdfMs, msSince(t));
    best.pages = document.pageCount();
}

//! The same texts drawn straight with QPainter at the places the document gives them.
void barePdf(const QList<CapturedText>& texts, const Layout& layout, const QString& path, Figures& best)
{
    QElapsedTimer t;
    t.start();
    vem::bench::BarePdf pdf(path, layout);
    pdf.draw(texts);
    pdf.finish();
    best.bareMs = std::min(best.bareMs, msSince(t));
}

//! first_page_ms: document made and first page painted (preview); freeze_ms: the rest of a
//! table copied; produce_ms: every page produced, nothing painted; pdf_ms: the whole PDF from a new
//! document; bare_pdf_ms: the same texts drawn straight into a PDF; ratio: pdf_ms / bare_pdf_ms.
void measure(const QString& name, const Layout& layout, qsizetype rows, int runs, const QString& dir)
{
    Figures best;
    const QString pdf = QStringLiteral("%1/%2.pdf").arg(dir, name);
    const QString bare = QStringLiteral("%1/%2-bare.pdf").arg(dir, name);
    QList<CapturedText> texts;
    double produceMs = 0;
    {
        QElapsedTimer t;
        t.start();
        Document document(layout);
        texts = captureTexts(document);
        produceMs = msSince(t);
    }
    for (int r = 0; r < runs; ++r) {
        firstPage(layout, best);
        wholePdf(layout, pdf, best);
        barePdf(texts, layout, bare, best);
    }
    std::printf("%s rows=%lld pages=%d first_page_ms=%.1f freeze_ms=%.1f produce_ms=%.1f pdf_ms=%.1f pages_per_second=%.1f "
                "bare_pdf_ms=%.1f bare_pages_per_second=%.1f ratio=%.2f pdf_kb=%lld\n",
                qPrintable(name), static_cast<long long>(rows), best.pages, best.firstPageMs, best.freezeMs, produceMs, best.pdfMs,
                best.pages / (best.pdfMs / 1000.0), best.bareMs, best.pages / (best.bareMs / 1000.0), best.pdfMs / best.bareMs,
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing here needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_report_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders a bound list to PDF from rows in memory and from a seeded movement table (VemzA_mozg), "
        "beside bare QPainter code drawing the same texts."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("rows"), QStringLiteral("Rows in memory (default 10000)."), QStringLiteral("n"), QStringLiteral("10000")},
        {QStringLiteral("runs"), QStringLiteral("Runs; the best is printed (default 3)."), QStringLiteral("n"), QStringLiteral("3")},
        {QStringLiteral("memory-only"), QStringLiteral("Only the rows in memory; no server.")},
    });
    parser.process(app);
    try {
        const int rows = vem::bench::intOption(parser, QStringLiteral("rows"), 0);
        const int runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        QTemporaryDir dir;
        measure(QStringLiteral("memory"), movementList(rowsOf(sampleRows(rows))), rows, runs, dir.path());
        if (parser.isSet(QStringLiteral("memory-only")))
            return 0;

        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        vem::db::Connection connection;
        connection.setSettings({server.host, server.port, server.user, server.password, server.database});
        connection.open();
        const vem::data::TableDef* def = vem::data::findSchemaTable(u"VemzA_mozg");
        vem::db::Table table(connection, def->name);
        table.setKeyFields(def->keyColumns.join(u';'), def->keyKind);
        table.setIndexFieldNames(def->indexOrder);
        table.open();
        QElapsedTimer load;
        load.start();
        // The rows are read as the caller's grid would have read them before the preview.
        const int count = table.recordCount();
        std::printf("table_load rows=%d ms=%.1f\n", count, msSince(load));
        measure(QStringLiteral("table"), movementList(snapshotOf(table)), count, runs, dir.path());
    } catch (const vem::db::DbError& e) {
        std::fprintf(stderr, "vemsor_report_bench: %s (%d) in %s\n", e.what(), e.number(), qPrintable(e.step()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_report_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
