// vemsor_barcode_bench: codes read into the barcode entry's reading dialogs, all of them queued
// at once so that the dialog sets the pace, timed from the first key delivered to the last
// commit; beside bare SQL through the client library writing the same rows one transaction a code, the product found and
// locked by its code as the dialog finds it.
#include "bench/common/bare_booking.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/round_trips.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "movements/barcode_entry.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "tests/support/barcode_reading.h"
#include "tests/support/reader_feed.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using vem::bench::BenchError;
using vem::bench::Warehouse;
using vem::movements::BarcodeReadingDialog;
using vem::movements::BarcodeSetupDialog;
using Clock = std::chrono::steady_clock;

// The code column read, as the setup dialog lists it, and its column.
const QString codeColumnText = QStringLiteral("Termék kód");
const QString codeColumn = QStringLiteral("TKODSZ");
// Read before the timing, so that both sides are warm.
constexpr int warmups = 5;

//! Codes of `count` products, each the code of one product only (a code two products share
//! books the first of them, which the bare side would not know).
QStringList productCodes(QSqlDatabase db, int count)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM Termek WHERE %1 <> '' GROUP BY %1 HAVING COUNT(*) = 1 ORDER BY MIN(MEGN) LIMIT %2")
                    .arg(codeColumn)
                    .arg(count)))
        throw BenchError(QStringLiteral("codes: %1").arg(q.lastError().text()));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    if (codes.size() < 2)
        throw BenchError(QStringLiteral("the database needs two products with a code of their own: seed it with vemsor_seed"));
    return codes;
}

qint64 movementRows(QSqlDatabase db, QChar slot)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Vemz%1_mozg").arg(slot)) || !q.next())
        throw BenchError(QStringLiteral("count: %1").arg(q.lastError().text()));
    return q.value(0).toLongLong();
}

// One kind's reading: its setup dialog, the settings of the kind beyond the code column and the
// quantity, and the warehouses whose movement tables gain a row for every code.
struct Reading {
    const char* kind;
    QString setupName;
    std::function<void(BarcodeSetupDialog*)> configure;
    QList<QChar> warehouseSlots;
};

//! Opens the kind's reading dialog, reads the warm-up codes, then `codes` queued at once; the
//! milliseconds from the first key delivered to the last commit. Throws when fewer rows were
//! booked than codes read.
//! A side's time for the timed codes, with its round trips and its processor time.
struct Side {
    double ms = 0;
    qint64 trips = 0;
    qint64 cpuNs = 0;
};

Side readCodes(vem::bench::BenchWorkstation& ws, QSqlDatabase bare, vem::bench::RoundTrips& trips, const Reading& r,
               const QStringList& warmupCodes, const QStringList& codes)
{
    BarcodeSetupDialog* setup = vem::test::showBarcodeSetup(ws.data(), r.setupName);
    if (!setup)
        throw BenchError(QStringLiteral("no dialog %1").arg(r.setupName));
    setup->ComboBox1->setCurrentText(codeColumnText);
    setup->MaskEdit1->setText(QStringLiteral("        1,00"));
    if (r.configure)
        r.configure(setup);
    BarcodeReadingDialog* reading = vem::test::openBarcodeReading(setup);
    if (!reading)
        throw BenchError(QStringLiteral("the reading dialog of %1 did not open%2")
                             .arg(r.setupName, ws.unexpected().isEmpty() ? QString() : QStringLiteral(": ") + ws.unexpected()));
    const auto feed = [&](const QStringList& fed, Clock::time_point* firstKey) {
        vem::test::ReaderFeed reader(std::chrono::microseconds(0));
        reader.type(fed, vem::test::ReaderFeed::Suffix::Enter);
        if (!reader.waitDelivered(std::chrono::minutes(10)) || reader.lostEvents() > 0)
            throw BenchError(QStringLiteral("%1: the reader's keys were not all delivered").arg(QLatin1String(r.kind)));
        if (firstKey)
            *firstKey = *reader.firstDelivery();
    };
    feed(warmupCodes, nullptr);

    QList<qint64> before;
    for (QChar slot : r.warehouseSlots)
        before << movementRows(bare, slot);
    const int bookedBefore = reading->bookings();
    int commits = 0;
    Clock::time_point lastCommit{}, firstKey{};
    const QMetaObject::Connection counting =
        QObject::connect(ws.data().UniConnection1, &vem::db::Connection::unitCommitted, [&] {
            lastCommit = Clock::now();
            ++commits;
        });
    Side side;
    const qint64 cpuBefore = vem::bench::threadCpuNs();
    trips.now();
    feed(codes, &firstKey);
    side.trips = trips.since();
    side.cpuNs = vem::bench::threadCpuNs() - cpuBefore;
    QObject::disconnect(counting);
    const int booked = reading->bookings() - bookedBefore;
    reading->close();
    setup->reject();

    if (!ws.unexpected().isEmpty())
        throw BenchError(QStringLiteral("%1: unexpected message: %2").arg(QLatin1String(r.kind), ws.unexpected()));
    for (qsizetype i = 0; i < r.warehouseSlots.size(); ++i) {
        const qint64 rows = movementRows(bare, r.warehouseSlots[i]) - before[i];
        if (rows != codes.size() || booked != codes.size() || commits != codes.size())
            throw BenchError(QStringLiteral("%1: %2 codes read, %3 booked, %4 committed, %5 rows written in warehouse %6")
                                 .arg(QLatin1String(r.kind))
                                 .arg(codes.size())
                                 .arg(booked)
                                 .arg(commits)
                                 .arg(rows)
                                 .arg(r.warehouseSlots[i]));
    }
    side.ms = std::chrono::duration<double, std::milli>(lastCommit - firstKey).count();
    return side;
}

//! The bare side: `book` for every code, after the warm-up codes; the milliseconds of the timed ones.
Side bareCodes(vem::bench::RoundTrips& trips, const std::function<void(const QString&)>& book,
               const QStringList& warmupCodes, const QStringList& codes)
{
    for (const QString& code : warmupCodes)
        book(code);
    Side side;
    trips.now();
    const qint64 cpuBefore = vem::bench::threadCpuNs();
    QElapsedTimer clock;
    clock.start();
    for (const QString& code : codes)
        book(code);
    side.ms = clock.nsecsElapsed() / 1e6;
    side.cpuNs = vem::bench::threadCpuNs() - cpuBefore;
    side.trips = trips.since();
    return side;
}

void printFigures(const char* kind, int scans, const Side& app, const Side& sql, const QString& label)
{
    const double appMs = app.ms, sqlMs = sql.ms;
    std::printf("barcode %s scans=%d app_ms=%.0f sql_ms=%.0f ratio=%.2f app_scans_per_s=%.0f sql_scans_per_s=%.0f%s%s%s\n",
                kind, scans, appMs, sqlMs, appMs / sqlMs, scans / appMs * 1000, scans / sqlMs * 1000,
                qPrintable(vem::bench::tripFigures(scans, app.trips, app.cpuNs, sql.trips, sql.cpuNs)),
                label.isEmpty() ? "" : " db=", qPrintable(label));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_barcode_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads product codes into the barcode receipt and transfer dialogs on a database seeded by vemsor_seed, all "
        "queued at once, timed from the first key to the last commit, beside bare SQL writing the same rows."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("scans"), QStringLiteral("Codes read by each side and kind (default 1000)."), QStringLiteral("n"),
         QStringLiteral("1000")},
        {QStringLiteral("kinds"), QStringLiteral("The kinds read, of receipt, transfer (default both)."), QStringLiteral("list"),
         QStringLiteral("receipt,transfer")},
        {QStringLiteral("label"), QStringLiteral("Printed as db=LABEL at the end of the result lines."), QStringLiteral("text")},
    });
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const int scans = vem::bench::intOption(parser, QStringLiteral("scans"), 1);
        const QStringList kinds = parser.value(QStringLiteral("kinds")).split(u',', Qt::SkipEmptyParts);
        for (const QString& k : kinds)
            if (k != u"receipt" && k != u"transfer")
                throw BenchError(QStringLiteral("unknown kind %1 (there are: receipt, transfer)").arg(k));
        const QString label = parser.value(QStringLiteral("label"));
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        const QList<Warehouse> found = vem::bench::warehouses(bare);
        const Warehouse& source = found[0];
        const Warehouse& target = found[1];
        for (const Warehouse& w : {source, target})
            vem::bench::ensureCounter(bare, w.slot);
        // The two sides read the codes of different products, as two workstations would, each
        // its codes again when there are fewer than it reads.
        const QStringList all = productCodes(bare, 2 * (scans + warmups));
        QStringList appCodes, handCodes;
        for (qsizetype i = 0; i < all.size(); ++i)
            (i % 2 == 0 ? appCodes : handCodes) << all[i];
        const auto take = [](const QStringList& from, int first, int count) {
            QStringList codes;
            for (int i = 0; i < count; ++i)
                codes << from[(first + i) % from.size()];
            return codes;
        };
        const QStringList appWarmup = take(appCodes, 0, warmups), appTimed = take(appCodes, warmups, scans);
        const QStringList bareWarmup = take(handCodes, 0, warmups), bareTimed = take(handCodes, warmups, scans);
        // Transfers take 1 a code from the source: every product read gets a stock there to take
        // it from (the seeded stocks are random, some 0).
        vem::bench::execOrThrow(bare, QStringLiteral("UPDATE Termek SET KESZL%1 = KESZL%1 + 10000, AKTK = AKTK + 10000 WHERE %2 <> ''")
                                          .arg(source.slot)
                                          .arg(codeColumn));
        const QString today = vem::text::todayText();

        vem::bench::BenchWorkstation ws(server, source);
        vem::bench::RoundTrips trips(bare);
        if (kinds.contains(u"receipt")) {
            const Reading receipt{"receipt", QStringLiteral("Form48"), {}, {source.slot}};
            const Side app = readCodes(ws, bare, trips, receipt, appWarmup, appTimed);
            vem::bench::BareMovement hand(bare, vem::bench::Kind::Receipt, source, codeColumn);
            const Side sql = bareCodes(trips, [&](const QString& code) { hand.book(code, today); }, bareWarmup, bareTimed);
            printFigures("receipt", scans, app, sql, label);
        }
        if (kinds.contains(u"transfer")) {
            const auto toTarget = [&](BarcodeSetupDialog* setup) {
                auto* combo = setup->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
                if (!combo)
                    throw BenchError(QStringLiteral("the transfer's setup has no target warehouse"));
                combo->setCurrentText(target.name);
            };
            const Reading transfer{"transfer", QStringLiteral("Form174"), toTarget, {source.slot, target.slot}};
            const Side app = readCodes(ws, bare, trips, transfer, appWarmup, appTimed);
            vem::bench::BareTransfer hand(bare, source, target, codeColumn);
            const Side sql = bareCodes(trips, [&](const QString& code) { hand.book(code, today); }, bareWarmup, bareTimed);
            printFigures("transfer", scans, app, sql, label);
        }
    } catch (const vem::db::DbError& e) {
        std::fprintf(stderr, "vemsor_barcode_bench: %s (%d) in %s: %s\n", e.what(), e.number(), qPrintable(e.step()),
                     qPrintable(e.statement().left(200)));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_barcode_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
