// vemsor_booking_bench: receipts, issues and transfers booked through their entry dialogs' store
// buttons, each timed from the button to the commit of its transaction, beside bare SQL
// writing the same rows in one transaction each. Both sides alternate in blocks, so that neither
// gets a warmer server.
#include "app/main_window.h"
#include "bench/common/bare_booking.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/round_trips.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "movements/issue_entry.h"
#include "movements/product_picker.h"
#include "movements/receipt_entry.h"
#include "movements/transfer_entry.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "platform/ui/form_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using vem::bench::BareMovement;
using vem::bench::BareTransfer;
using vem::bench::BenchError;
using vem::bench::Kind;
using vem::bench::Warehouse;

using vem::bench::threadCpuNs;

const QStringList documentQuestions = {
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"),
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván kivételezési bizonylatot nyomtatni ?"),
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván átvezetési bizonylatot nyomtatni ?"),
};

// Issues and transfers take their quantity from a stock the bench gave the products beforehand.
constexpr double topUp = 10000;

QStringList productNames(QSqlDatabase db, int count)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN LIMIT %1").arg(count)))
        throw BenchError(QStringLiteral("products: %1").arg(q.lastError().text()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    if (names.isEmpty())
        throw BenchError(QStringLiteral("the database has no products: seed it with vemsor_seed"));
    return names;
}

// ---- the dialog side ----

// The application on one workstation, the current warehouse `source`, with one entry dialog
// open at a time.
class Desk {
public:
    Desk(const vem::bench::ServerOptions& server, const Warehouse& source, vem::bench::RoundTrips& trips)
        : m_workstation(server, source, documentQuestions), m_trips(trips)
    {
        QObject::connect(data().UniConnection1, &vem::db::Connection::unitCommitted, [this] {
            m_committedAt = m_clock.nsecsElapsed();
            m_cpuAtCommit = threadCpuNs();
            // Read after the clocks: what this read costs is not the booking's.
            storeTrips += m_trips.since();
        });
    }
    ~Desk()
    {
        if (m_dialog)
            m_dialog->reject();
    }

    vem::data::TDataModule2& data() { return m_workstation.data(); }

    //! Closes the dialog open and opens D afresh; its show reads the products and the current
    //! warehouse's movements again, which takes openMs.
    template <typename D>
    D* open()
    {
        if (m_dialog)
            m_dialog->reject();
        auto* d = vem::ui::form<D>();
        m_dialog = d;
        QElapsedTimer clock;
        clock.start();
        d->show();
        QCoreApplication::processEvents();
        openMs = clock.nsecsElapsed() / 1e6;
        return d;
    }

    //! Chooses `product` in the open dialog through its select button.
    void choose(const QString& product)
    {
        if (!data().tbl_T_Termek->locate(u"MEGN", product))
            throw BenchError(QStringLiteral("the dialog's table has no product %1").arg(product));
        m_dialog->picker->BitBtn4->click();
        if (!m_dialog->picker->holdsRow())
            throw BenchError(QStringLiteral("%1 not held after the choice").arg(product));
    }

    //! Presses the open dialog's store button; the nanoseconds from the button to the commit.
    qint64 store(const QString& product)
    {
        m_committedAt.reset();
        m_trips.now();
        const qint64 cpuBefore = threadCpuNs();
        m_clock.start();
        m_dialog->BitBtn2Click();
        if (!m_workstation.unexpected().isEmpty())
            throw BenchError(QStringLiteral("unexpected message: %1").arg(m_workstation.unexpected()));
        if (!m_committedAt)
            throw BenchError(QStringLiteral("the store of %1 committed nothing").arg(product));
        cpuNs += m_cpuAtCommit - cpuBefore;
        return *m_committedAt;
    }

    //! The processor time this program spent between the buttons and the commits.
    qint64 cpuNs = 0;
    //! How long the last dialog opened took to show.
    double openMs = 0;
    //! The round trips between the store buttons and the commits.
    qint64 storeTrips = 0;

private:
    vem::bench::BenchWorkstation m_workstation;
    vem::bench::RoundTrips& m_trips;
    vem::movements::MovementEntryDialog* m_dialog = nullptr;
    QElapsedTimer m_clock;
    std::optional<qint64> m_committedAt;
    qint64 m_cpuAtCommit = 0;
};

qint64 bookReceipt(Desk& desk, vem::movements::TForm30* d, const QString& product)
{
    desk.choose(product);
    d->MaskEdit1->setText(QStringLiteral("        1,00"));
    d->MaskEdit2->setText(QStringLiteral("         10,00"));
    d->MaskEdit2Exit();
    d->Edit14->setText(QStringLiteral("Szállító"));
    return desk.store(product);
}

qint64 bookIssue(Desk& desk, vem::movements::TForm32* d, const QString& product)
{
    desk.choose(product);
    d->MaskEdit1->setText(QStringLiteral("        1,00"));
    d->MaskEdit1Exit();
    d->Edit16->setText(QStringLiteral("MSZ-1"));
    return desk.store(product);
}

void chooseTarget(vem::movements::TForm34* d, const Warehouse& target)
{
    d->DBLookupComboBox1->setCurrentIndex(d->DBLookupComboBox1->findText(target.name));
    if (d->DBLookupComboBox1->currentText() != target.name)
        throw BenchError(QStringLiteral("the target choice has no warehouse %1").arg(target.name));
    d->DBLookupComboBox1Exit();
}

qint64 bookTransfer(Desk& desk, vem::movements::TForm34* d, const QString& product, const Warehouse& target)
{
    desk.choose(product);
    d->MaskEdit1->setText(QStringLiteral("        1,00"));
    d->MaskEdit1Exit();
    chooseTarget(d, target);
    return desk.store(product);
}

// ---- figures ----

struct Figures {
    std::vector<qint64> app, bare;
    qint64 bareCpuNs = 0; //!< the processor time of this program on the bare side
    qint64 appTrips = 0;  //!< round trips of the application: the product chosen, stored, and after
    qint64 bareTrips = 0;
};

// Both sides in turn, `block` bookings at a time, each booking timed on its own: the sums answer
// "how long", the medians are steady against the odd slow round trip of a busy machine.
Figures alternate(vem::bench::RoundTrips& trips, int bookings, int block, const std::function<qint64(int)>& app,
                  const std::function<void(int)>& bare)
{
    Figures f;
    QElapsedTimer clock;
    for (int done = 0; done < bookings;) {
        const int n = std::min(block, bookings - done);
        // The store windows read the counters too; their reads are not counted.
        const qint64 appFrom = trips.now();
        for (int i = 0; i < n; ++i)
            f.app.push_back(app(done + i));
        f.appTrips += trips.now() - appFrom;
        const qint64 bareFrom = trips.now();
        for (int i = 0; i < n; ++i) {
            const qint64 cpuBefore = threadCpuNs();
            clock.start();
            bare(done + i);
            f.bare.push_back(clock.nsecsElapsed());
            f.bareCpuNs += threadCpuNs() - cpuBefore;
        }
        f.bareTrips += trips.now() - bareFrom;
        done += n;
    }
    return f;
}

double sumMs(const std::vector<qint64>& v)
{
    return std::accumulate(v.begin(), v.end(), qint64(0)) / 1e6;
}

double medianMs(std::vector<qint64> v)
{
    std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
    return v[v.size() / 2] / 1e6;
}

//! "booking[ kind][ label] bookings=… app_ms=… …"; `extra` goes at the end of the line.
void printFigures(const char* kind, const QString& label, const Figures& f, const Desk& desk, const QString& extra = {})
{
    const qint64 cpuNs = desk.cpuNs;
    const double appMs = sumMs(f.app), sqlMs = sumMs(f.bare);
    const double appMedian = medianMs(f.app), sqlMedian = medianMs(f.bare);
    const int bookings = int(f.app.size());
    // The processor time per round trip: the button-to-commit window's over its round trips,
    // the bare transaction's over its own.
    const double appCpuPerTrip = desk.storeTrips > 0 ? cpuNs / 1e3 / double(desk.storeTrips) : 0;
    const double sqlCpuPerTrip = f.bareTrips > 0 ? f.bareCpuNs / 1e3 / double(f.bareTrips) : 0;
    std::printf("booking%s%s%s%s bookings=%d app_ms=%.0f sql_ms=%.0f ratio=%.2f per_booking_ms=%.3f app_median_ms=%.3f "
                "sql_median_ms=%.3f median_ratio=%.2f app_cpu_ms=%.0f sql_cpu_ms=%.0f app_round_trips=%.1f "
                "app_store_round_trips=%.1f sql_round_trips=%.1f app_cpu_per_trip_us=%.1f sql_cpu_per_trip_us=%.1f "
                "cpu_per_trip_ratio=%.2f open_ms=%.0f%s\n",
                *kind ? " " : "", kind, label.isEmpty() ? "" : " ", qPrintable(label), bookings, appMs, sqlMs, appMs / sqlMs,
                appMs / bookings, appMedian, sqlMedian, appMedian / sqlMedian, cpuNs / 1e6, f.bareCpuNs / 1e6,
                double(f.appTrips) / bookings, double(desk.storeTrips) / bookings, double(f.bareTrips) / bookings,
                appCpuPerTrip, sqlCpuPerTrip, sqlCpuPerTrip > 0 ? appCpuPerTrip / sqlCpuPerTrip : 0, desk.openMs,
                qPrintable(extra));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_booking_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Books receipts, issues and transfers through their entry dialogs' store buttons on a database seeded by "
        "vemsor_seed, each timed from the button to its commit, beside bare SQL writing the same rows."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("bookings"), QStringLiteral("Bookings of each kind by each side (default 1000)."), QStringLiteral("n"),
         QStringLiteral("1000")},
        {QStringLiteral("block"), QStringLiteral("Bookings a side makes before the other takes its turn (default 50)."),
         QStringLiteral("n"), QStringLiteral("50")},
        {QStringLiteral("kinds"), QStringLiteral("The kinds booked, of receipt, issue, transfer (default all)."),
         QStringLiteral("list"), QStringLiteral("receipt,issue,transfer")},
        {QStringLiteral("label"), QStringLiteral("Printed after the kind on the result lines."), QStringLiteral("text")},
    });
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const int bookings = vem::bench::intOption(parser, QStringLiteral("bookings"), 1);
        const int block = vem::bench::intOption(parser, QStringLiteral("block"), 1);
        const QStringList kinds = parser.value(QStringLiteral("kinds")).split(u',', Qt::SkipEmptyParts);
        for (const QString& k : kinds)
            if (k != u"receipt" && k != u"issue" && k != u"transfer")
                throw BenchError(QStringLiteral("unknown kind %1 (there are: receipt, issue, transfer)").arg(k));
        const QString label = parser.value(QStringLiteral("label"));
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        const QList<Warehouse> found = vem::bench::warehouses(bare);
        const Warehouse& source = found[0];
        const Warehouse& target = found[1];
        for (const Warehouse& w : {source, target})
            vem::bench::ensureCounter(bare, w.slot);
        // The two sides book different products: a row the other side changed would cost the
        // dialog a second look for it (it was read before the change), which is not the case
        // being measured.
        const QStringList names = productNames(bare, 1000);
        QStringList products, handProducts;
        for (qsizetype i = 0; i < names.size(); ++i)
            (i % 2 == 0 ? products : handProducts) << names[i];
        if (handProducts.isEmpty())
            throw BenchError(QStringLiteral("the database needs two products at least"));
        // Issues and transfers take 1 each from the source: every product booked gets a stock
        // there to take it from (the seeded stocks are random, some 0).
        vem::bench::execOrThrow(bare, QStringLiteral("UPDATE Termek SET KESZL%1 = KESZL%1 + %2, AKTK = AKTK + %2 "
                                                     "ORDER BY MEGN LIMIT %3")
                                          .arg(source.slot)
                                          .arg(topUp)
                                          .arg(names.size()));
        const QString today = vem::text::todayText();
        const auto product = [&](int i) { return products[i % products.size()]; };
        const auto handProduct = [&](int i) { return handProducts[i % handProducts.size()]; };

        vem::bench::RoundTrips trips(bare);
        Desk desk(server, source, trips);
        // Untimed: both sides warm up.
        const auto measure = [&](const std::function<qint64(int)>& app, const std::function<void(int)>& hand) {
            for (int i = 0; i < 5; ++i)
                app(i);
            for (int i = 0; i < 5; ++i)
                hand(i);
            desk.cpuNs = 0;
            desk.storeTrips = 0;
            return alternate(trips, bookings, block, app, hand);
        };
        if (kinds.contains(u"receipt")) {
            auto* d = desk.open<vem::movements::TForm30>();
            BareMovement hand(bare, Kind::Receipt, source);
            const Figures f = measure([&](int i) { return bookReceipt(desk, d, product(i)); },
                                      [&](int i) { hand.book(handProduct(i), today); });
            printFigures("", label, f, desk);
        }
        if (kinds.contains(u"issue")) {
            auto* d = desk.open<vem::movements::TForm32>();
            BareMovement hand(bare, Kind::Issue, source);
            const Figures f = measure([&](int i) { return bookIssue(desk, d, product(i)); },
                                      [&](int i) { hand.book(handProduct(i), today); });
            printFigures("issue", label, f, desk);
        }
        if (kinds.contains(u"transfer")) {
            // The first transfer of a freshly opened dialog into a target whose movement table
            // object has not read its rows: the rows are written by key, so the target's rows
            // must not be read for it.
            bool targetRowsRead = false;
            const auto firstTransfer = [&](const Warehouse& to, int i) {
                auto* d = desk.open<vem::movements::TForm34>();
                const vem::db::Table& rows = *desk.data().movementTable(to.slot);
                if (rows.rowsRead())
                    throw BenchError(QStringLiteral("the rows of %1 were read before the first transfer").arg(to.name));
                const double ms = bookTransfer(desk, d, product(i), to) / 1e6;
                targetRowsRead = targetRowsRead || rows.rowsRead();
                return ms;
            };
            // Into a warehouse in use, which holds its counter; then, where there is a third, into
            // one whose counter is yet to be made from its rows (once in a warehouse's life).
            const double firstMs = firstTransfer(target, 0);
            QString newCounter;
            if (found.size() > 2) {
                vem::bench::execOrThrow(bare, QStringLiteral("DELETE FROM Config WHERE A = '%1'").arg(vem::bench::counterName(found[2].slot)));
                newCounter = QStringLiteral(" first_new_counter_ms=%1").arg(firstTransfer(found[2], 1), 0, 'f', 3);
            }
            auto* d = desk.open<vem::movements::TForm34>();
            const vem::db::Table& targetRows = *desk.data().movementTable(target.slot);
            BareTransfer hand(bare, source, target);
            const Figures f = measure([&](int i) { return bookTransfer(desk, d, product(i), target); },
                                      [&](int i) { hand.book(handProduct(i), today); });
            targetRowsRead = targetRowsRead || targetRows.rowsRead();
            printFigures("transfer", label, f, desk,
                         QStringLiteral(" first_ms=%1%2 target_rows_read=%3")
                             .arg(firstMs, 0, 'f', 3)
                             .arg(newCounter, targetRowsRead ? QStringLiteral("yes") : QStringLiteral("no")));
        }
    } catch (const vem::db::DbError& e) {
        std::fprintf(stderr, "vemsor_booking_bench: %s (%d) in %s: %s\n", e.what(), e.number(), qPrintable(e.step()),
                     qPrintable(e.statement().left(200)));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_booking_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
