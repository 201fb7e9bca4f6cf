// vemsor_booking_bench: receipts, issues and transfers booked through their entry dialogs' store
// buttons, each timed from the button to the commit of its transaction, beside bare Qt SQL
// writing the same rows in one transaction each. Both sides alternate in blocks, so that neither
// gets a warmer server.
#include "app/application.h"
#include "app/main_window.h"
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
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using vem::bench::BenchError;

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

const QStringList documentQuestions = {
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"),
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván kivételezési bizonylatot nyomtatni ?"),
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván átvezetési bizonylatot nyomtatni ?"),
};

// What each side books: a quantity of 1 (issues and transfers take it from a stock the bench
// gave the products beforehand).
constexpr double quantity = 1;
constexpr double topUp = 10000;

struct Warehouse {
    QChar slot;
    QString name;
};

//! The first three warehouses in slot order (two at least).
QList<Warehouse> warehouses(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor WHERE VEMZKOD <> '' ORDER BY VEMZKOD LIMIT 3")))
        throw BenchError(QStringLiteral("warehouses: %1").arg(q.lastError().text()));
    QList<Warehouse> found;
    while (q.next())
        found.append({q.value(0).toString().at(0), q.value(1).toString()});
    if (found.size() < 2)
        throw BenchError(QStringLiteral("the database needs two warehouses: seed it with vemsor_seed"));
    return found;
}

QString counterName(QChar slot)
{
    return QStringLiteral("BIZSZ") + slot;
}

//! Makes the slot's document counter from its movement rows unless it is there, as the first
//! booking would; a warehouse in use holds one.
void ensureCounter(QSqlDatabase db, QChar slot)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM Config WHERE A = '%1'").arg(counterName(slot))))
        throw BenchError(QStringLiteral("counter: %1").arg(q.lastError().text()));
    if (!q.next())
        vem::bench::execOrThrow(db, QStringLiteral("INSERT INTO Config (A, C) SELECT '%1', COUNT(*) FROM Vemz%2_mozg")
                                        .arg(counterName(slot))
                                        .arg(slot));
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

QSqlQuery prepared(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw BenchError(QStringLiteral("prepare %1: %2").arg(sql.left(60), q.lastError().text()));
    return q;
}

void run(QSqlQuery& q, const char* step)
{
    if (!q.exec())
        throw BenchError(QStringLiteral("%1: %2").arg(QLatin1String(step), q.lastError().text()));
}

void run(QSqlQuery& q, const char* step, std::initializer_list<QVariant> values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    run(q, step);
}

// ---- the bare side ----

enum class Kind { Receipt, Issue, Transfer };

// The slot's counter locked and read.
qint64 lockedCounter(QSqlQuery& counter, QChar slot)
{
    const QString name = counterName(slot);
    run(counter, "counter", {name});
    if (!counter.next())
        throw BenchError(QStringLiteral("no counter %1").arg(name));
    const qint64 last = qint64(counter.value(0).toDouble());
    counter.finish();
    return last;
}

QString numberText(const QString& prefix, qint64 last)
{
    return prefix.trimmed() + u'-' + QStringLiteral("%1").arg(last + 1, 7, 10, QLatin1Char('0'));
}

QSqlQuery movementInsert(QSqlDatabase db, QChar slot)
{
    return prepared(db, QStringLiteral("INSERT INTO Vemz%1_mozg (CRNEV, MEGN, SZALL, DAT, KESZLE, TTSZ, BIZ, BEVET, KIVET, AR, "
                                       "EGYSAR, KESZL, BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, MEGJ, STORNO, STORNOT, NTMP, CTMP, EA, "
                                       "EB, EC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(slot));
}

// One movement row as the insert above takes it.
struct Row {
    QString other, product, supplier, date;
    double before = 0;
    qint64 item = 0;
    double in = 0, out = 0, price = 0, unitPrice = 0;
    QString receipt, issue, transfer, job;
};

void insertRow(QSqlQuery& insert, const Row& r)
{
    run(insert, "insert",
        {r.other, r.product, r.supplier, r.date, r.before, double(r.item), QString(), r.in, r.out, r.price, r.unitPrice,
         r.before + r.in - r.out, r.receipt, r.issue, r.transfer, false, QString(), false, false, 0.0, QString(), QString(),
         QString(), r.job});
}

void begin(QSqlDatabase& db)
{
    if (!db.transaction())
        throw BenchError(QStringLiteral("begin: %1").arg(db.lastError().text()));
}

void commit(QSqlDatabase& db)
{
    if (!db.commit())
        throw BenchError(QStringLiteral("commit: %1").arg(db.lastError().text()));
}

// What hand-written code does for one receipt or issue, in the order the store does it: the
// product row locked and read, the warehouse's prefix read, the counter locked, the product
// updated, the counter raised, the movement row inserted, committed.
class BareMovement {
public:
    BareMovement(QSqlDatabase db, Kind kind, const Warehouse& warehouse)
        : m_db(db),
          m_kind(kind),
          m_warehouse(warehouse),
          m_product(prepared(db, QStringLiteral("SELECT CAST(AKTK AS DOUBLE), CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE) "
                                                "FROM Termek WHERE MEGN = ? FOR UPDATE").arg(warehouse.slot))),
          m_prefix(prepared(db, QStringLiteral("SELECT %1 FROM Vemsor WHERE RNEV = ?")
                                    .arg(kind == Kind::Receipt ? QStringLiteral("BBIZETAG") : QStringLiteral("KBIZETAG")))),
          m_counter(prepared(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE"))),
          m_update(prepared(db, QStringLiteral("UPDATE Termek SET AKTK = ?, TTSZ%1 = ?, KESZL%1 = ? WHERE MEGN = ?")
                                    .arg(warehouse.slot))),
          m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
          m_insert(movementInsert(db, warehouse.slot))
    {
    }

    void book(const QString& product, const QString& date)
    {
        begin(m_db);
        run(m_product, "product", {product});
        if (!m_product.next())
            throw BenchError(QStringLiteral("no product %1").arg(product));
        const double total = m_product.value(0).toDouble();
        const qint64 item = qint64(m_product.value(1).toDouble()) + 1;
        const double stock = m_product.value(2).toDouble();
        m_product.finish();
        run(m_prefix, "prefix", {m_warehouse.name});
        const QString prefix = m_prefix.next() ? m_prefix.value(0).toString() : QString();
        m_prefix.finish();
        const qint64 last = lockedCounter(m_counter, m_warehouse.slot);

        const bool receipt = m_kind == Kind::Receipt;
        const double change = receipt ? quantity : -quantity;
        run(m_update, "update", {total + change, double(item), stock + change, product});
        run(m_raise, "raise", {double(last + 1), counterName(m_warehouse.slot)});
        Row row;
        row.product = product;
        row.date = date;
        row.before = stock;
        row.item = item;
        if (receipt) {
            row.supplier = QStringLiteral("Szállító");
            row.in = quantity;
            row.price = quantity * 10;
            row.unitPrice = 10;
            row.receipt = numberText(prefix, last);
        } else {
            row.supplier = QStringLiteral("Gyártó");
            row.out = quantity;
            row.issue = numberText(prefix, last);
            row.job = QStringLiteral("MSZ-1");
        }
        insertRow(m_insert, row);
        commit(m_db);
    }

private:
    QSqlDatabase m_db;
    Kind m_kind;
    Warehouse m_warehouse;
    QSqlQuery m_product, m_prefix, m_counter, m_update, m_raise, m_insert;
};

// What hand-written code does for one transfer: the product row locked and read, both counters
// locked in slot order, both warehouse rows read, the product updated, the issuing and the
// receiving row inserted, both counters raised, committed.
class BareTransfer {
public:
    BareTransfer(QSqlDatabase db, const Warehouse& source, const Warehouse& target)
        : m_db(db),
          m_source(source),
          m_target(target),
          m_product(prepared(db, QStringLiteral("SELECT CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE), CAST(TTSZ%2 AS DOUBLE), "
                                                "CAST(KESZL%2 AS DOUBLE) FROM Termek WHERE MEGN = ? FOR UPDATE")
                                    .arg(source.slot)
                                    .arg(target.slot))),
          m_warehouse(prepared(db, QStringLiteral("SELECT VEMZKOD, RKBIZETAG FROM Vemsor WHERE RNEV = ?"))),
          m_counter(prepared(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE"))),
          m_update(prepared(db, QStringLiteral("UPDATE Termek SET TTSZ%1 = ?, KESZL%1 = ?, TTSZ%2 = ?, KESZL%2 = ? WHERE MEGN = ?")
                                    .arg(source.slot)
                                    .arg(target.slot))),
          m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
          m_insertSource(movementInsert(db, source.slot)),
          m_insertTarget(movementInsert(db, target.slot))
    {
    }

    void book(const QString& product, const QString& date)
    {
        begin(m_db);
        run(m_product, "product", {product});
        if (!m_product.next())
            throw BenchError(QStringLiteral("no product %1").arg(product));
        const qint64 sourceItem = qint64(m_product.value(0).toDouble()) + 1;
        const double sourceStock = m_product.value(1).toDouble();
        const qint64 targetItem = qint64(m_product.value(2).toDouble()) + 1;
        const double targetStock = m_product.value(3).toDouble();
        m_product.finish();
        const bool sourceFirst = m_source.slot < m_target.slot;
        const qint64 firstLast = lockedCounter(m_counter, sourceFirst ? m_source.slot : m_target.slot);
        const qint64 secondLast = lockedCounter(m_counter, sourceFirst ? m_target.slot : m_source.slot);
        const qint64 sourceLast = sourceFirst ? firstLast : secondLast;
        const qint64 targetLast = sourceFirst ? secondLast : firstLast;
        const QString prefix = warehousePrefix(m_source.name);
        warehousePrefix(m_target.name);

        run(m_update, "update", {double(sourceItem), sourceStock - quantity, double(targetItem), targetStock + quantity, product});
        Row row;
        row.product = product;
        row.supplier = QStringLiteral("Gyártó");
        row.date = date;
        row.transfer = numberText(prefix, sourceLast);
        Row receiving = row;
        row.other = m_target.name;
        row.before = sourceStock;
        row.item = sourceItem;
        row.out = quantity;
        receiving.other = m_source.name;
        receiving.before = targetStock;
        receiving.item = targetItem;
        receiving.in = quantity;
        insertRow(m_insertSource, row);
        insertRow(m_insertTarget, receiving);
        run(m_raise, "raise", {double(sourceLast + 1), counterName(m_source.slot)});
        run(m_raise, "raise", {double(targetLast + 1), counterName(m_target.slot)});
        commit(m_db);
    }

private:
    QString warehousePrefix(const QString& name)
    {
        run(m_warehouse, "warehouse", {name});
        if (!m_warehouse.next())
            throw BenchError(QStringLiteral("no warehouse %1").arg(name));
        const QString prefix = m_warehouse.value(1).toString();
        m_warehouse.finish();
        return prefix;
    }

    QSqlDatabase m_db;
    Warehouse m_source, m_target;
    QSqlQuery m_product, m_warehouse, m_counter, m_update, m_raise, m_insertSource, m_insertTarget;
};

// ---- the dialog side ----

// The application on one workstation, the current warehouse `source`, with one entry dialog
// open at a time.
class Desk {
public:
    Desk(const vem::bench::ServerOptions& server, const Warehouse& source)
    {
        auto* data = m_app.dataModule();
        data->UniConnection1->setSettings({server.host, server.port, server.user, server.password, server.database});
        data->UniConnection1->open();
        data->openTables();
        QObject::connect(data->UniConnection1, &vem::db::Connection::unitCommitted, [this] {
            m_committedAt = m_clock.nsecsElapsed();
            m_cpuAtCommit = threadCpuNs();
        });
        vem::ui::Messages::setPresenter([this](const vem::ui::Message& m) {
            if (documentQuestions.contains(m.text))
                return vem::ui::Answer::No;
            m_unexpected = m.caption + QStringLiteral(": ") + m.text;
            return vem::ui::Answer::Ok;
        });
        data->workstation().setCurrentWarehouse(QString(source.slot), source.name);
    }
    ~Desk()
    {
        if (m_dialog)
            m_dialog->reject();
        vem::ui::Messages::setPresenter({});
    }

    vem::data::TDataModule2& data() { return *m_app.dataModule(); }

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
        const qint64 cpuBefore = threadCpuNs();
        m_clock.start();
        m_dialog->BitBtn2Click();
        if (!m_unexpected.isEmpty())
            throw BenchError(QStringLiteral("unexpected message: %1").arg(m_unexpected));
        if (!m_committedAt)
            throw BenchError(QStringLiteral("the store of %1 committed nothing").arg(product));
        cpuNs += m_cpuAtCommit - cpuBefore;
        return *m_committedAt;
    }

    //! The processor time this program spent between the buttons and the commits.
    qint64 cpuNs = 0;
    //! How long the last dialog opened took to show.
    double openMs = 0;

private:
    QTemporaryDir m_dir; // the program directory: the local store lives there
    struct InDirectory {
        explicit InDirectory(const QString& path) { QDir::setCurrent(path); }
    } m_cwd{m_dir.path()};
    vem::app::VemsorApplication m_app;
    vem::movements::MovementEntryDialog* m_dialog = nullptr;
    QElapsedTimer m_clock;
    std::optional<qint64> m_committedAt;
    qint64 m_cpuAtCommit = 0;
    QString m_unexpected;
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
};

// Both sides in turn, `block` bookings at a time, each booking timed on its own: the sums answer
// "how long", the medians are steady against the odd slow round trip of a busy machine.
Figures alternate(int bookings, int block, const std::function<qint64(int)>& app, const std::function<void(int)>& bare)
{
    Figures f;
    QElapsedTimer clock;
    for (int done = 0; done < bookings;) {
        const int n = std::min(block, bookings - done);
        for (int i = 0; i < n; ++i)
            f.app.push_back(app(done + i));
        for (int i = 0; i < n; ++i) {
            const qint64 cpuBefore = threadCpuNs();
            clock.start();
            bare(done + i);
            f.bare.push_back(clock.nsecsElapsed());
            f.bareCpuNs += threadCpuNs() - cpuBefore;
        }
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
    std::printf("booking%s%s%s%s bookings=%d app_ms=%.0f sql_ms=%.0f ratio=%.2f per_booking_ms=%.3f app_median_ms=%.3f "
                "sql_median_ms=%.3f median_ratio=%.2f app_cpu_ms=%.0f sql_cpu_ms=%.0f open_ms=%.0f%s\n",
                *kind ? " " : "", kind, label.isEmpty() ? "" : " ", qPrintable(label), bookings, appMs, sqlMs, appMs / sqlMs,
                appMs / bookings, appMedian, sqlMedian, appMedian / sqlMedian, cpuNs / 1e6, f.bareCpuNs / 1e6, desk.openMs, qPrintable(extra));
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
        "vemsor_seed, each timed from the button to its commit, beside bare Qt SQL writing the same rows."));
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
        const QList<Warehouse> found = warehouses(bare);
        const Warehouse& source = found[0];
        const Warehouse& target = found[1];
        for (const Warehouse& w : {source, target})
            ensureCounter(bare, w.slot);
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

        Desk desk(server, source);
        // Untimed: both sides warm up.
        const auto measure = [&](const std::function<qint64(int)>& app, const std::function<void(int)>& hand) {
            for (int i = 0; i < 5; ++i)
                app(i);
            for (int i = 0; i < 5; ++i)
                hand(i);
            desk.cpuNs = 0;
            return alternate(bookings, block, app, hand);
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
                vem::bench::execOrThrow(bare, QStringLiteral("DELETE FROM Config WHERE A = '%1'").arg(counterName(found[2].slot)));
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
