// vemsor_booking_bench: receipts booked through the receipt dialog's store button, each timed
// from the button to the commit of its transaction, beside bare Qt SQL writing the same rows in
// one transaction each. Both sides alternate in blocks, so that neither gets a warmer server.
#include "app/application.h"
#include "app/main_window.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "movements/receipt_entry.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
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
#include <numeric>
#include <vector>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using vem::bench::BenchError;

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

const QString documentQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?");

struct Warehouse {
    QChar slot;
    QString name;
};

Warehouse firstWarehouse(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor WHERE VEMZKOD <> '' ORDER BY VEMZKOD LIMIT 1")) || !q.next())
        throw BenchError(QStringLiteral("the database has no warehouse: seed it with vemsor_seed"));
    return {q.value(0).toString().at(0), q.value(1).toString()};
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

// What hand-written code does for one receipt, in the order the store does it: the product row
// locked and read, the warehouse's prefix read, the counter locked, the product updated, the
// counter raised, the movement row inserted, committed.
class BareReceipt {
public:
    BareReceipt(QSqlDatabase db, const Warehouse& warehouse)
        : m_db(db),
          m_warehouse(warehouse),
          m_product(prepared(db, QStringLiteral("SELECT CAST(AKTK AS DOUBLE), CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE) "
                                                "FROM Termek WHERE MEGN = ? FOR UPDATE").arg(warehouse.slot))),
          m_prefix(prepared(db, QStringLiteral("SELECT BBIZETAG FROM Vemsor WHERE RNEV = ?"))),
          m_counter(prepared(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE"))),
          m_update(prepared(db, QStringLiteral("UPDATE Termek SET AKTK = ?, TTSZ%1 = ?, KESZL%1 = ? WHERE MEGN = ?")
                                    .arg(warehouse.slot))),
          m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
          m_insert(prepared(db, QStringLiteral("INSERT INTO Vemz%1_mozg (CRNEV, MEGN, SZALL, DAT, KESZLE, TTSZ, BIZ, BEVET, "
                                               "KIVET, AR, EGYSAR, KESZL, BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, MEGJ, STORNO, "
                                               "STORNOT, NTMP, CTMP, EA, EB, EC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(warehouse.slot)))
    {
    }

    void book(const QString& product, double quantity, const QString& date)
    {
        if (!m_db.transaction())
            throw BenchError(QStringLiteral("begin: %1").arg(m_db.lastError().text()));
        m_product.addBindValue(product);
        run(m_product, "product");
        if (!m_product.next())
            throw BenchError(QStringLiteral("no product %1").arg(product));
        const double total = m_product.value(0).toDouble();
        const qint64 item = qint64(m_product.value(1).toDouble()) + 1;
        const double stock = m_product.value(2).toDouble();
        m_product.finish();
        m_prefix.addBindValue(m_warehouse.name);
        run(m_prefix, "prefix");
        const QString prefix = m_prefix.next() ? m_prefix.value(0).toString().trimmed() : QString();
        m_prefix.finish();
        const QString counter = QStringLiteral("BIZSZ") + m_warehouse.slot;
        m_counter.addBindValue(counter);
        run(m_counter, "counter");
        if (!m_counter.next())
            throw BenchError(QStringLiteral("no counter %1: the dialog's side creates it").arg(counter));
        const qint64 last = qint64(m_counter.value(0).toDouble());
        m_counter.finish();
        const QString number = prefix + u'-' + QStringLiteral("%1").arg(last + 1, 7, 10, QLatin1Char('0'));

        for (const QVariant& v : {QVariant(total + quantity), QVariant(double(item)), QVariant(stock + quantity), QVariant(product)})
            m_update.addBindValue(v);
        run(m_update, "update");
        m_raise.addBindValue(double(last + 1));
        m_raise.addBindValue(counter);
        run(m_raise, "raise");
        const QVariant values[] = {QString(), product, QStringLiteral("Szállító"), date, stock, double(item), QString(),
                                   quantity, 0.0, quantity * 10, 10.0, stock + quantity, number, QString(), QString(),
                                   false, QString(), false, false, 0.0, QString(), QString(), QString(), QString()};
        for (const QVariant& v : values)
            m_insert.addBindValue(v);
        run(m_insert, "insert");
        if (!m_db.commit())
            throw BenchError(QStringLiteral("commit: %1").arg(m_db.lastError().text()));
    }

private:
    QSqlDatabase m_db;
    Warehouse m_warehouse;
    QSqlQuery m_product, m_prefix, m_counter, m_update, m_raise, m_insert;
};

// The application on one workstation with the receipt dialog open for `warehouse`.
class ReceiptDesk {
public:
    ReceiptDesk(const vem::bench::ServerOptions& server, const Warehouse& warehouse)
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
            if (m.text == documentQuestion)
                return vem::ui::Answer::No;
            m_unexpected = m.caption + QStringLiteral(": ") + m.text;
            return vem::ui::Answer::Ok;
        });
        data->workstation().setCurrentWarehouse(QString(warehouse.slot), warehouse.name);
        m_dialog = vem::ui::form<vem::movements::TForm30>();
        m_dialog->show();
        QCoreApplication::processEvents();
    }
    ~ReceiptDesk()
    {
        m_dialog->reject();
        vem::ui::Messages::setPresenter({});
    }

    //! Chooses the product, types the amounts and presses the store button; the nanoseconds
    //! from the button to the commit.
    qint64 book(const QString& product)
    {
        vem::db::Table* products = m_app.dataModule()->tbl_T_Termek;
        if (!products->locate(u"MEGN", product))
            throw BenchError(QStringLiteral("the dialog's table has no product %1").arg(product));
        m_dialog->picker->BitBtn4->click();
        m_dialog->MaskEdit1->setText(QStringLiteral("        1,00"));
        m_dialog->MaskEdit2->setText(QStringLiteral("         10,00"));
        m_dialog->MaskEdit2Exit();
        m_dialog->Edit14->setText(QStringLiteral("Szállító"));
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

private:
    QTemporaryDir m_dir; // the program directory: the local store lives there
    struct InDirectory {
        explicit InDirectory(const QString& path) { QDir::setCurrent(path); }
    } m_cwd{m_dir.path()};
    vem::app::VemsorApplication m_app;
    vem::movements::TForm30* m_dialog = nullptr;
    QElapsedTimer m_clock;
    std::optional<qint64> m_committedAt;
    qint64 m_cpuAtCommit = 0;
    QString m_unexpected;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_booking_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Books receipts through the receipt dialog's store button on a database seeded by vemsor_seed, each timed from "
        "the button to its commit, beside bare Qt SQL writing the same rows."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("bookings"), QStringLiteral("Receipts booked by each side (default 1000)."), QStringLiteral("n"),
         QStringLiteral("1000")},
        {QStringLiteral("block"), QStringLiteral("Receipts a side books before the other takes its turn (default 50)."),
         QStringLiteral("n"), QStringLiteral("50")},
        {QStringLiteral("label"), QStringLiteral("Printed after \"booking\" on the result line."), QStringLiteral("text")},
    });
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const int bookings = vem::bench::intOption(parser, QStringLiteral("bookings"), 1);
        const int block = vem::bench::intOption(parser, QStringLiteral("block"), 1);
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        const Warehouse warehouse = firstWarehouse(bare);
        // The two sides book different products: a row the other side changed would cost the
        // dialog a second look for it (it was read before the change), which is not the case
        // being measured.
        const QStringList names = productNames(bare, 1000);
        QStringList products, handProducts;
        for (qsizetype i = 0; i < names.size(); ++i)
            (i % 2 == 0 ? products : handProducts) << names[i];
        if (handProducts.isEmpty())
            throw BenchError(QStringLiteral("the database needs two products at least"));
        const QString today = vem::text::todayText();

        ReceiptDesk desk(server, warehouse);
        BareReceipt hand(bare, warehouse);
        // Untimed: the counter row is created by the first booking, and both sides warm up.
        for (int i = 0; i < 5; ++i) {
            desk.book(products[i % products.size()]);
            hand.book(handProducts[i % handProducts.size()], 1, today);
        }

        // Each booking timed on its own: the sums answer "how long", the medians are steady
        // against the odd slow round trip of a busy machine.
        std::vector<qint64> app, hand_;
        QElapsedTimer clock;
        for (int done = 0; done < bookings;) {
            const int n = std::min(block, bookings - done);
            for (int i = 0; i < n; ++i)
                app.push_back(desk.book(products[(done + i) % products.size()]));
            for (int i = 0; i < n; ++i) {
                clock.start();
                hand.book(handProducts[(done + i) % handProducts.size()], 1, today);
                hand_.push_back(clock.nsecsElapsed());
            }
            done += n;
        }
        const auto sumMs = [](const std::vector<qint64>& v) { return std::accumulate(v.begin(), v.end(), qint64(0)) / 1e6; };
        const auto medianMs = [](std::vector<qint64> v) {
            std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
            return v[v.size() / 2] / 1e6;
        };
        const double appMs = sumMs(app), sqlMs = sumMs(hand_);
        const double appMedian = medianMs(app), sqlMedian = medianMs(hand_);
        const QString label = parser.value(QStringLiteral("label"));
        std::printf("booking%s%s bookings=%d app_ms=%.0f sql_ms=%.0f ratio=%.2f per_booking_ms=%.3f app_median_ms=%.3f "
                    "sql_median_ms=%.3f median_ratio=%.2f app_cpu_ms=%.0f\n",
                    label.isEmpty() ? "" : " ", qPrintable(label), bookings, appMs, sqlMs, appMs / sqlMs, appMs / bookings,
                    appMedian, sqlMedian, appMedian / sqlMedian, desk.cpuNs / 1e6);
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
