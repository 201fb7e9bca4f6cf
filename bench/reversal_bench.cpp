// vemsor_reversal_bench: receipts, issues and transfers reversed through the selector and the
// reversal dialogs, each timed from the selector's double click on the row to the commit (the
// dialog's show and its store button, the question after the store answered "Nem"), beside bare
// SQL that locks and reads the same rows by index and writes the same rows in one
// transaction. The reversal functions called directly, in the state the selector hands over,
// give a third line of each kind. The transfers reversed are booked first with BookTransfer (the
// seeder's transfer rows have no partner); receipts and issues are the seeded rows, topped up by
// BookReceipt/BookIssue where the database has too few.
#include "bench/common/bare_booking.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/round_trips.h"
#include "bench/common/server_options.h"
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/text/date_text.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"
#include "reversal/reversal_selector.h"
#include "reversal/reversals.h"

#include <QPushButton>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using vem::bench::BenchError;
using vem::bench::Warehouse;
using vem::bench::prepared;
using vem::bench::run;

// Receipt reversals take from the source's stock, transfer reversals from the target's: every
// product gets enough (the seeded rows reversed are of any product, their stocks random).
constexpr double topUp = 10000;

//! A movement row to reverse: its product and item number in its slot.
struct Target {
    QString product;
    qint64 item = 0;
};

//! Up to `count` rows of one kind in the slot that are neither reversed nor a reversal.
QList<Target> unreversedRows(QSqlDatabase db, QChar slot, const QString& kindColumn, int count)
{
    QSqlQuery q(db);
    QStringList others{QStringLiteral("BEVBIZ"), QStringLiteral("KIVBIZ"), QStringLiteral("RKBIZ")};
    others.removeAll(kindColumn);
    if (!q.exec(QStringLiteral("SELECT MEGN, CAST(TTSZ AS DOUBLE) FROM Vemz%1_mozg WHERE TRIM(COALESCE(%2, '')) <> '' "
                               "AND TRIM(COALESCE(%3, '')) = '' AND TRIM(COALESCE(%4, '')) = '' AND NOT COALESCE(STORNO, 0) AND NOT COALESCE(STORNOT, 0) "
                               "AND MEGN IN (SELECT MEGN FROM Termek) LIMIT %5")
                    .arg(slot)
                    .arg(kindColumn, others[0], others[1])
                    .arg(count)))
        throw BenchError(QStringLiteral("rows: %1").arg(q.lastError().text()));
    QList<Target> rows;
    while (q.next())
        rows.append({q.value(0).toString(), qint64(q.value(1).toDouble())});
    return rows;
}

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

// ---- the application side ----

const QString printQuestion = QStringLiteral("Az adatok tárolása megtörtént!     Kíván sztornózási bizonylatot nyomtatni ?");

// The application on one workstation with the reversal selector open; the reversal dialogs it
// opens are shown and stored at once, as the user would press "Tárol" on them.
class Desk {
public:
    Desk(const vem::bench::ServerOptions& server, const Warehouse& current, vem::bench::RoundTrips& counter)
        : m_workstation(server, current, {printQuestion}), m_trips(counter)
    {
        QObject::connect(data().UniConnection1, &vem::db::Connection::unitCommitted, [this] {
            m_committedAt = m_clock.nsecsElapsed();
            m_cpuAtCommit = vem::bench::threadCpuNs();
            // Read after the clocks: what this read costs is not the reversal's.
            m_tripsAtCommit = m_trips.since();
        });
        vem::ui::setModalRunner([this](QDialog* dialog) {
            dialog->setResult(0);
            dialog->show(); // its show handler runs here
            if (auto* store = dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2")); store && store->isEnabled())
                store->click();
            else if (m_unexpectedDialog.isEmpty())
                m_unexpectedDialog = dialog->objectName() + QStringLiteral(" could not store");
            if (dialog->isVisible())
                dialog->reject();
            return dialog->result();
        });
        m_selector = vem::ui::form<vem::reversal::TForm36>();
        m_selector->show();
        QCoreApplication::processEvents();
    }
    ~Desk()
    {
        m_selector->reject();
        vem::ui::setModalRunner({});
    }
    vem::data::TDataModule2& data() { return m_workstation.data(); }
    //! Of the last reversal timed: the round trips from the product's choice to the commit, those
    //! from the double click (or the call) to the commit, and the processor time of the latter.
    qint64 trips = 0, timedTrips = 0, timedCpuNs = 0;

    //! The product chosen in the selector (its row held, its rows listed) and the row of `item`
    //! made current in the list; then the double click, timed to the commit.
    qint64 throughDialogs(const Target& t)
    {
        m_trips.now();
        choose(t.product);
        if (!rows().locate(u"TTSZ", double(t.item)))
            throw BenchError(QStringLiteral("the selector does not list row %1 of %2").arg(t.item).arg(t.product));
        return timed(t.product, [&] { m_selector->DBGrid2DblClick(); });
    }

    //! `reversal` called on the product held as the selector hands it over, timed to the commit:
    //! the selector's grids do not follow the store (the double click disables their controls).
    qint64 throughFunction(const Target& t, const std::function<void()>& reversal)
    {
        m_trips.now();
        choose(t.product);
        const vem::db::ControlsDisabled quietRows(&rows());
        const vem::db::ControlsDisabled quietProducts(data().tbl_T_Termek);
        return timed(t.product, reversal);
    }

private:
    //! The movement table the selector lists.
    vem::db::Table& rows() { return *data().movementTable(data().workstation().currentSlot()); }

    void choose(const QString& product)
    {
        vem::db::Table& products = *data().tbl_T_Termek;
        if (products.state() != vem::db::TableState::Browse)
            products.cancel();
        if (!products.locate(u"MEGN", product))
            throw BenchError(QStringLiteral("the product table has no product %1").arg(product));
        m_selector->BitBtn4Click();
        if (products.state() != vem::db::TableState::Edit)
            throw BenchError(QStringLiteral("%1 not held").arg(product));
    }

    qint64 timed(const QString& product, const std::function<void()>& reversal)
    {
        m_committedAt.reset();
        const qint64 chooseTrips = m_trips.since();
        m_tripsAtCommit = 0;
        const qint64 cpuBefore = vem::bench::threadCpuNs();
        m_clock.start();
        reversal();
        timedTrips = m_tripsAtCommit;
        trips = chooseTrips + timedTrips;
        timedCpuNs = m_cpuAtCommit - cpuBefore;
        if (!m_workstation.unexpected().isEmpty())
            throw BenchError(QStringLiteral("unexpected message: %1").arg(m_workstation.unexpected()));
        if (!m_unexpectedDialog.isEmpty())
            throw BenchError(m_unexpectedDialog);
        if (!m_committedAt)
            throw BenchError(QStringLiteral("the reversal of %1 committed nothing").arg(product));
        return *m_committedAt;
    }

    vem::bench::BenchWorkstation m_workstation;
    vem::bench::RoundTrips& m_trips;
    vem::reversal::TForm36* m_selector = nullptr;
    QElapsedTimer m_clock;
    std::optional<qint64> m_committedAt;
    qint64 m_cpuAtCommit = 0, m_tripsAtCommit = 0;
    QString m_unexpectedDialog;
};

vem::reversal::ReversalTexts textsFor(qint64 item)
{
    return {vem::text::todayText(), vem::reversal::defaultReversalNote(item), {}, {}, {}};
}

// ---- the bare side ----

//! A receipt's or an issue's reversal: the product locked and read, the counter locked, the
//! warehouse read, the row locked and read by its key, the product updated, the row flagged, the
//! counter raised and the opposite row inserted, committed.
class BareReversal {
public:
    BareReversal(QSqlDatabase db, bool receipt, const Warehouse& w)
        : m_db(db),
          m_receipt(receipt),
          m_w(w),
          m_product(db, QStringLiteral("SELECT MEGN, CAST(AKTK AS DOUBLE), CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE) "
                                                "FROM Termek WHERE MEGN = ? FOR UPDATE")
                                     .arg(w.slot)),
          m_counter(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE")),
          m_warehouse(db, QStringLiteral("SELECT VEMZKOD FROM Vemsor WHERE VEMZKOD = ? AND RNEV = ?")),
          m_row(db, QStringLiteral("SELECT CAST(BEVET AS DOUBLE), CAST(KIVET AS DOUBLE), SZALL, STORNO, STORNOT "
                                            "FROM Vemz%1_mozg WHERE MEGN = ? AND TTSZ = ? FOR UPDATE")
                                 .arg(w.slot)),
          m_update(prepared(db, QStringLiteral("UPDATE Termek SET AKTK = ?, TTSZ%1 = ?, KESZL%1 = ? WHERE MEGN = ?").arg(w.slot))),
          m_flag(prepared(db, QStringLiteral("UPDATE Vemz%1_mozg SET STORNO = 1 WHERE MEGN = ? AND TTSZ = ?").arg(w.slot))),
          m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
          m_insert(vem::bench::movementInsert(db, w.slot))
    {
    }

    void reverse(const Target& t, const QString& date)
    {
        vem::bench::begin(m_db);
        run(m_product, "product", {t.product});
        if (!m_product.next())
            throw BenchError(QStringLiteral("no product %1").arg(t.product));
        const double total = m_product.value(1).toDouble();
        const qint64 item = qint64(m_product.value(2).toDouble()) + 1;
        const double stock = m_product.value(3).toDouble();
        m_product.finish();
        const qint64 last = vem::bench::lockedCounter(m_counter, m_w.slot);
        run(m_warehouse, "warehouse", {QString(m_w.slot), m_w.name});
        m_warehouse.finish();
        run(m_row, "row", {t.product, double(t.item)});
        if (!m_row.next())
            throw BenchError(QStringLiteral("no row %1 %2").arg(t.product).arg(t.item));
        const double quantity = m_row.value(m_receipt ? 0 : 1).toDouble();
        const QString supplier = m_row.value(2).toString();
        m_row.finish();
        const double change = m_receipt ? -quantity : quantity;
        run(m_update, "update", {total + change, double(item), stock + change, t.product});
        run(m_flag, "flag", {t.product, double(t.item)});
        run(m_raise, "raise", {double(last + 1), vem::bench::counterName(m_w.slot)});
        vem::bench::Row row;
        row.product = t.product;
        row.date = date;
        row.before = stock;
        row.item = item;
        row.reversal = true;
        row.otherA = vem::reversal::defaultReversalNote(t.item);
        const QString number = vem::reversal::ReversalDocumentNumber(t.item, item);
        if (m_receipt) {
            row.supplier = supplier.trimmed();
            row.out = quantity;
            row.issue = number;
        } else {
            row.in = quantity;
            row.receipt = number;
        }
        vem::bench::insertRow(m_insert, row);
        vem::bench::commit(m_db);
    }

private:
    QSqlDatabase m_db;
    bool m_receipt;
    Warehouse m_w;
    vem::bench::Select m_product, m_counter, m_warehouse, m_row;
    vem::bench::Write m_update, m_flag, m_raise, m_insert;
};

//! A transfer's reversal by its issuing row: the product locked and read, the row read by its
//! key and its partner's warehouse by name, both counters locked in slot order, both warehouses
//! read again, both rows locked by key, the product updated, both rows flagged, both counters
//! raised and both reversal rows inserted, committed.
class BareTransferReversal {
public:
    BareTransferReversal(QSqlDatabase db, const Warehouse& source, const Warehouse& target)
        : m_db(db),
          m_source(source),
          m_target(target),
          m_product(db, QStringLiteral("SELECT MEGN, CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE), CAST(TTSZ%2 AS DOUBLE), "
                                                "CAST(KESZL%2 AS DOUBLE) FROM Termek WHERE MEGN = ? FOR UPDATE")
                                     .arg(source.slot)
                                     .arg(target.slot)),
          m_read(db, QStringLiteral("SELECT RKBIZ, CRNEV, CAST(KIVET AS DOUBLE) FROM Vemz%1_mozg WHERE MEGN = ? AND TTSZ = ?")
                                  .arg(source.slot)),
          m_warehouse(db, QStringLiteral("SELECT VEMZKOD FROM Vemsor WHERE RNEV = ?")),
          m_counter(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE")),
          m_lockSource(db, QStringLiteral("SELECT RKBIZ, CRNEV, STORNO, STORNOT FROM Vemz%1_mozg WHERE MEGN = ? AND TTSZ = ? "
                                                   "FOR UPDATE")
                                        .arg(source.slot)),
          m_lockTarget(db, QStringLiteral("SELECT CAST(TTSZ AS DOUBLE), STORNO, STORNOT FROM Vemz%1_mozg WHERE MEGN = ? "
                                                   "AND RKBIZ = ? AND CRNEV = ? FOR UPDATE")
                                        .arg(target.slot)),
          m_update(prepared(db, QStringLiteral("UPDATE Termek SET TTSZ%1 = ?, KESZL%1 = ?, TTSZ%2 = ?, KESZL%2 = ? WHERE MEGN = ?")
                                    .arg(source.slot)
                                    .arg(target.slot))),
          m_flagSource(prepared(db, QStringLiteral("UPDATE Vemz%1_mozg SET STORNO = 1 WHERE MEGN = ? AND TTSZ = ?").arg(source.slot))),
          m_flagTarget(prepared(db, QStringLiteral("UPDATE Vemz%1_mozg SET STORNO = 1 WHERE MEGN = ? AND TTSZ = ?").arg(target.slot))),
          m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
          m_insertSource(vem::bench::movementInsert(db, source.slot)),
          m_insertTarget(vem::bench::movementInsert(db, target.slot))
    {
    }

    void reverse(const Target& t, const QString& date)
    {
        vem::bench::begin(m_db);
        run(m_product, "product", {t.product});
        if (!m_product.next())
            throw BenchError(QStringLiteral("no product %1").arg(t.product));
        const qint64 sourceItem = qint64(m_product.value(1).toDouble()) + 1;
        const double sourceStock = m_product.value(2).toDouble();
        const qint64 targetItem = qint64(m_product.value(3).toDouble()) + 1;
        const double targetStock = m_product.value(4).toDouble();
        m_product.finish();
        run(m_read, "read", {t.product, double(t.item)});
        if (!m_read.next())
            throw BenchError(QStringLiteral("no transfer row %1 %2").arg(t.product).arg(t.item));
        const QString number = m_read.value(0).toString();
        const double quantity = m_read.value(2).toDouble();
        m_read.finish();
        slotOf(m_target.name);
        const bool sourceFirst = m_source.slot < m_target.slot;
        const qint64 firstLast = vem::bench::lockedCounter(m_counter, sourceFirst ? m_source.slot : m_target.slot);
        const qint64 secondLast = vem::bench::lockedCounter(m_counter, sourceFirst ? m_target.slot : m_source.slot);
        slotOf(m_source.name);
        slotOf(m_target.name);
        run(m_lockSource, "lock source", {t.product, double(t.item)});
        m_lockSource.finish();
        run(m_lockTarget, "lock target", {t.product, number, m_source.name});
        if (!m_lockTarget.next())
            throw BenchError(QStringLiteral("no partner of %1 %2").arg(t.product).arg(t.item));
        const qint64 partnerItem = qint64(m_lockTarget.value(0).toDouble());
        m_lockTarget.finish();

        run(m_update, "update",
            {double(sourceItem), sourceStock + quantity, double(targetItem), targetStock - quantity, t.product});
        run(m_flagSource, "flag", {t.product, double(t.item)});
        run(m_flagTarget, "flag", {t.product, double(partnerItem)});
        run(m_raise, "raise", {double((sourceFirst ? firstLast : secondLast) + 1), vem::bench::counterName(m_source.slot)});
        run(m_raise, "raise", {double((sourceFirst ? secondLast : firstLast) + 1), vem::bench::counterName(m_target.slot)});
        vem::bench::Row row;
        row.product = t.product;
        row.date = date;
        row.reversal = true;
        row.transfer = vem::reversal::ReversalDocumentNumber(t.item, partnerItem, sourceItem, targetItem);
        vem::bench::Row issuing = row;
        row.other = m_target.name;
        row.before = sourceStock;
        row.item = sourceItem;
        row.in = quantity;
        issuing.other = m_source.name;
        issuing.before = targetStock;
        issuing.item = targetItem;
        issuing.out = quantity;
        vem::bench::insertRow(m_insertSource, row);
        vem::bench::insertRow(m_insertTarget, issuing);
        vem::bench::commit(m_db);
    }

private:
    void slotOf(const QString& name)
    {
        run(m_warehouse, "warehouse", {name});
        if (!m_warehouse.next())
            throw BenchError(QStringLiteral("no warehouse %1").arg(name));
        m_warehouse.finish();
    }

    QSqlDatabase m_db;
    Warehouse m_source, m_target;
    vem::bench::Select m_product, m_read, m_warehouse, m_counter, m_lockSource, m_lockTarget;
    vem::bench::Write m_update, m_flagSource, m_flagTarget, m_raise, m_insertSource, m_insertTarget;
};

// ---- figures ----

struct Figures {
    std::vector<qint64> app, bare;
    //! The app's round trips from the product's choice to the commit; those from the double
    //! click (or call) to the commit with their processor time; the bare side's and its time.
    qint64 appTrips = 0, appTimedTrips = 0, appCpuNs = 0, bareTrips = 0, bareCpuNs = 0;
};

double sumMs(const std::vector<qint64>& v)
{
    return std::accumulate(v.begin(), v.end(), qint64(0)) / 1e6;
}

double medianMs(std::vector<qint64> v)
{
    std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
    return v[v.size() / 2] / 1e6;
}

// Both sides in turn, `block` reversals at a time, so that neither gets a warmer server.
Figures alternate(vem::bench::RoundTrips& trips, int count, int block, const std::function<qint64(int)>& app,
                  const std::function<void(int)>& bare)
{
    Figures f;
    QElapsedTimer clock;
    for (int done = 0; done < count;) {
        const int n = std::min(block, count - done);
        for (int i = 0; i < n; ++i)
            f.app.push_back(app(done + i));
        trips.now();
        for (int i = 0; i < n; ++i) {
            const qint64 cpuBefore = vem::bench::threadCpuNs();
            clock.start();
            bare(done + i);
            f.bare.push_back(clock.nsecsElapsed());
            f.bareCpuNs += vem::bench::threadCpuNs() - cpuBefore;
        }
        f.bareTrips += trips.since();
        done += n;
    }
    return f;
}

void printFigures(const char* kind, const QString& label, const Figures& f)
{
    const double appMs = sumMs(f.app), sqlMs = sumMs(f.bare);
    const double appMedian = medianMs(f.app), sqlMedian = medianMs(f.bare);
    const int n = int(f.app.size());
    std::printf("reversal_%s%s%s reversals=%d app_ms=%.0f sql_ms=%.0f ratio=%.2f app_median_ms=%.3f sql_median_ms=%.3f "
                "median_ratio=%.2f%s app_timed_round_trips=%.1f\n",
                kind, label.isEmpty() ? "" : " ", qPrintable(label), n, appMs, sqlMs, appMs / sqlMs, appMedian,
                sqlMedian, appMedian / sqlMedian,
                qPrintable(vem::bench::tripFigures(n, f.appTrips, f.appCpuNs, f.bareTrips, f.bareCpuNs)),
                n > 0 ? double(f.appTimedTrips) / n : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_reversal_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reverses receipts, issues and transfers through the reversal selector and dialogs on a database seeded by "
        "vemsor_seed, each timed from the double click to its commit, beside bare SQL writing the same rows."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("reversals"), QStringLiteral("Reversals of each kind by each side (default 100)."), QStringLiteral("n"),
         QStringLiteral("100")},
        {QStringLiteral("block"), QStringLiteral("Reversals a side makes before the other takes its turn (default 20)."),
         QStringLiteral("n"), QStringLiteral("20")},
        {QStringLiteral("label"), QStringLiteral("Printed after the kind on the result lines."), QStringLiteral("text")},
    });
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const int count = vem::bench::intOption(parser, QStringLiteral("reversals"), 1);
        const int block = vem::bench::intOption(parser, QStringLiteral("block"), 1);
        const QString label = parser.value(QStringLiteral("label"));
        constexpr int warmups = 5;
        const int needed = 3 * (count + warmups); // the dialogs, the functions and bare SQL, warm-ups included
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        const QList<Warehouse> found = vem::bench::warehouses(bare);
        const Warehouse& source = found[0];
        const Warehouse& target = found[1];
        for (const Warehouse& w : {source, target})
            vem::bench::ensureCounter(bare, w.slot);
        const QStringList names = productNames(bare, 1000);
        vem::bench::execOrThrow(bare, QStringLiteral("UPDATE Termek SET KESZL%1 = KESZL%1 + %2, KESZL%3 = KESZL%3 + %2, "
                                                     "AKTK = AKTK + 2 * %2")
                                          .arg(source.slot)
                                          .arg(topUp)
                                          .arg(target.slot));
        const QString today = vem::text::todayText();

        vem::bench::RoundTrips trips(bare);
        Desk desk(server, source, trips);
        vem::data::TDataModule2& data = desk.data();
        // The rows to reverse: seeded receipts and issues, as many more booked as are missing,
        // and transfers booked now.
        const auto entry = [&](int i) {
            vem::data::MovementEntry e;
            e.productName = names[i % names.size()];
            e.quantity = 1;
            e.unitPrice = 10;
            e.price = 10;
            e.date = today;
            e.supplier = QStringLiteral("Szállító");
            return e;
        };
        const auto rowsOf = [&](const QString& column, const std::function<qint64(int)>& book) {
            QList<Target> rows = unreversedRows(bare, source.slot, column, needed);
            for (int i = 0; rows.size() < needed; ++i)
                rows.append({names[i % names.size()], book(i)});
            return rows;
        };
        const QList<Target> receipts = rowsOf(QStringLiteral("BEVBIZ"), [&](int i) {
            return vem::data::BookReceipt(data, source.slot, source.name, entry(i)).itemNumber;
        });
        const QList<Target> issues = rowsOf(QStringLiteral("KIVBIZ"), [&](int i) {
            return vem::data::BookIssue(data, source.slot, source.name, entry(i)).itemNumber;
        });
        QList<Target> transfers;
        for (int i = 0; i < needed; ++i)
            transfers.append({names[i % names.size()],
                              vem::data::BookTransfer(data, source.slot, source.name, target.name, entry(i)).source.itemNumber});

        // Every third row to the dialogs, the next to bare SQL, the next to the functions.
        const auto measure = [&](const char* kind, const QList<Target>& rows, const std::function<void(const Target&)>& hand,
                                 const std::function<void(const Target&)>& function) {
            for (int i = 0; i < warmups; ++i) {
                desk.throughDialogs(rows[3 * i]);
                hand(rows[3 * i + 1]);
                desk.throughFunction(rows[3 * i + 2], [&] { function(rows[3 * i + 2]); });
            }
            Figures functions, dialogs;
            Figures f = alternate(
                trips, count, block,
                [&](int i) {
                    const Target& t = rows[3 * (warmups + i) + 2];
                    functions.app.push_back(desk.throughFunction(t, [&] { function(t); }));
                    functions.appTrips += desk.trips;
                    functions.appTimedTrips += desk.timedTrips;
                    functions.appCpuNs += desk.timedCpuNs;
                    const qint64 ns = desk.throughDialogs(rows[3 * (warmups + i)]);
                    dialogs.appTrips += desk.trips;
                    dialogs.appTimedTrips += desk.timedTrips;
                    dialogs.appCpuNs += desk.timedCpuNs;
                    return ns;
                },
                [&](int i) { hand(rows[3 * (warmups + i) + 1]); });
            f.appTrips = dialogs.appTrips;
            f.appTimedTrips = dialogs.appTimedTrips;
            f.appCpuNs = dialogs.appCpuNs;
            printFigures(kind, label, f);
            functions.bare = f.bare;
            functions.bareTrips = f.bareTrips;
            functions.bareCpuNs = f.bareCpuNs;
            printFigures((kind + QStringLiteral("_function")).toUtf8().constData(), label, functions);
        };
        {
            BareReversal hand(bare, true, source);
            measure("receipt", receipts, [&](const Target& t) { hand.reverse(t, today); }, [&](const Target& t) {
                vem::reversal::ReverseReceipt(data, source.slot, source.name, t.product, t.item, textsFor(t.item));
            });
        }
        {
            BareReversal hand(bare, false, source);
            measure("issue", issues, [&](const Target& t) { hand.reverse(t, today); }, [&](const Target& t) {
                vem::reversal::ReverseIssue(data, source.slot, source.name, t.product, t.item, textsFor(t.item));
            });
        }
        {
            BareTransferReversal hand(bare, source, target);
            measure("transfer", transfers, [&](const Target& t) { hand.reverse(t, today); }, [&](const Target& t) {
                vem::reversal::ReverseTransfer(data, source.slot, source.name, t.product, t.item, textsFor(t.item));
            });
        }
    } catch (const vem::db::DbError& e) {
        std::fprintf(stderr, "vemsor_reversal_bench: %s (%d) in %s: %s\n", e.what(), e.number(), qPrintable(e.step()),
                     qPrintable(e.statement().left(200)));
        return 1;
    } catch (const vem::data::BookingError& e) {
        std::fprintf(stderr, "vemsor_reversal_bench: refused: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_reversal_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
