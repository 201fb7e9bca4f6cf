// vemsor_warehouse_delete_bench: the first seeded warehouse deleted through its dialog, timed
// from the "yes" to its question to the commit, beside bare Qt SQL sending the same statements in
// one transaction. The tables the deletion changes are put back from copies before every run;
// the two sides alternate.
#include "app/application.h"
#include "bench/common/server_options.h"
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "masterdata/warehouse_delete_dialog.h"
#include "masterdata/warehouse_deletion.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using vem::bench::BenchError;
using vem::bench::execOrThrow;

// The warehouse's code and name: bareDeletion matches the Vemsor row by both, and Desk::remove has
// the dialog locate it by name.
struct Warehouse {
    QString code;
    QString name;
};

// Takes the warehouse with the lowest non-empty VEMZKOD. It throws when there is none, so the run
// stops before any copy table is made.
Warehouse firstWarehouse(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor WHERE VEMZKOD <> '' ORDER BY VEMZKOD LIMIT 1")) || !q.next())
        throw BenchError(QStringLiteral("the database needs a warehouse: seed it with vemsor_seed"));
    return {q.value(0).toString(), q.value(1).toString()};
}

// The tables a deletion changes, kept as copies (bench_<table>) and put back before every run.
class Restorer {
public:
    // For each table the copy is dropped, recreated with the same structure and filled. A copy
    // left by an earlier run is therefore replaced by the current contents, and every later
    // restore returns to this starting state.
    Restorer(QSqlDatabase db, const QString& movementTable)
        : m_db(db), m_tables{QStringLiteral("Termek"), QStringLiteral("Vemsor"), QStringLiteral("Config"), movementTable}
    {
        for (const QString& t : m_tables) {
            execOrThrow(db, QStringLiteral("DROP TABLE IF EXISTS bench_%1").arg(t));
            execOrThrow(db, QStringLiteral("CREATE TABLE bench_%1 LIKE %1").arg(t));
            execOrThrow(db, QStringLiteral("INSERT INTO bench_%1 SELECT * FROM %1").arg(t));
        }
    }
    // Puts the tables back once more and then drops the copies; the result of each drop is not
    // checked.
    ~Restorer()
    {
        restore();
        for (const QString& t : m_tables)
            QSqlQuery(m_db).exec(QStringLiteral("DROP TABLE IF EXISTS bench_%1").arg(t));
    }
    // Empties each table and refills it from its copy, undoing whatever either side deleted or
    // changed.
    void restore()
    {
        for (const QString& t : m_tables) {
            execOrThrow(m_db, QStringLiteral("DELETE FROM %1").arg(t));
            execOrThrow(m_db, QStringLiteral("INSERT INTO %1 SELECT * FROM bench_%1").arg(t));
        }
    }

private:
    QSqlDatabase m_db;
    QStringList m_tables;
};

// The same statements in one transaction, as hand-written code would send them.
qint64 bareDeletion(QSqlDatabase db, const Warehouse& w, QChar slot, const QString& movementTable)
{
    // The clock starts before the transaction begins, so beginning it, preparing each statement
    // and committing are all timed.
    QElapsedTimer clock;
    clock.start();
    const auto exec = [&](const QString& sql, const QVariantList& binds) {
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw BenchError(QStringLiteral("prepare %1: %2").arg(sql.left(60), q.lastError().text()));
        for (const QVariant& v : binds)
            q.addBindValue(v);
        if (!q.exec())
            throw BenchError(QStringLiteral("%1: %2").arg(sql.left(60), q.lastError().text()));
        return q;
    };
    // Name and code are compared under latin2 binary collation, so the match is byte for byte.
    // LIMIT 1 keeps the lock and the final delete to one row.
    const QString where = QStringLiteral(" FROM Vemsor WHERE RNEV = CONVERT(? USING latin2) COLLATE latin2_bin"
                                         " AND VEMZKOD = CONVERT(? USING latin2) COLLATE latin2_bin LIMIT 1");
    const QString counter = vem::data::documentCounterName(slot);
    if (!db.transaction())
        throw BenchError(QStringLiteral("begin: %1").arg(db.lastError().text()));
    // Locks the warehouse row first. With SKIP LOCKED, a row locked by another connection yields
    // no row, and that is reported as not found.
    if (!exec(QStringLiteral("SELECT 1") + where + QStringLiteral(" FOR UPDATE SKIP LOCKED"), {w.name, w.code}).next())
        throw BenchError(QStringLiteral("warehouse %1 not found").arg(w.name));
    // The steps then run in a fixed order: products reset for the slot, its counter row locked,
    // its movement rows deleted, the counter deleted and the warehouse row deleted.
    exec(vem::masterdata::productResetStatement(slot), {});
    // Only locks the counter row; the value read is not used.
    exec(QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? LIMIT 1 FOR UPDATE"), {counter});
    exec(QStringLiteral("DELETE FROM %1").arg(movementTable), {});
    exec(QStringLiteral("DELETE FROM Config WHERE A = ?"), {counter});
    exec(QStringLiteral("DELETE") + where, {w.name, w.code});
    if (!db.commit())
        throw BenchError(QStringLiteral("commit: %1").arg(db.lastError().text()));
    return clock.nsecsElapsed();
}

// The application with the delete dialog open; "Törlés" answered yes, timed to the commit.
class Desk {
public:
    // Opens the application's connection to the benchmark server. A commit on that connection
    // records the time elapsed since the clock was last started.
    explicit Desk(const vem::bench::ServerOptions& server)
    {
        auto* data = m_app.dataModule();
        data->UniConnection1->setSettings({server.host, server.port, server.user, server.password, server.database});
        data->UniConnection1->open();
        data->openTables();
        QObject::connect(data->UniConnection1, &vem::db::Connection::unitCommitted,
                         [this] { m_committedAt = m_clock.nsecsElapsed(); });
        // Only the delete question for the expected row count is answered yes, and that answer
        // starts the clock. Any other message is kept and answered Ok, and remove() then throws.
        vem::ui::Messages::setPresenter([this](const vem::ui::Message& m) {
            if (m.text == vem::masterdata::TForm23::question(m_expectedRows)) {
                m_clock.start(); // the user's yes
                return vem::ui::Answer::Yes;
            }
            m_unexpected = m.caption + QStringLiteral(": ") + m.text;
            return vem::ui::Answer::Ok;
        });
        m_dialog = vem::ui::form<vem::masterdata::TForm23>();
        m_dialog->show();
    }
    ~Desk() { vem::ui::Messages::setPresenter({}); }

    // Returns the nanoseconds from the yes to the commit. It throws if the dialog cannot find the
    // warehouse, another message appeared or nothing was committed.
    qint64 remove(const Warehouse& w, qint64 rows)
    {
        vem::data::TDataModule2& data = *m_app.dataModule();
        // Another process put the rows back: read again as the user would by the refresh button.
        data.tbl_Vemsor->refresh();
        data.tbl_T_Termek->refresh();
        if (!data.tbl_Vemsor->locate(u"RNEV", w.name))
            throw BenchError(QStringLiteral("the dialog does not show %1").arg(w.name));
        // The question text depends on this count, so it must be set before the click. Clearing
        // the commit time keeps a stamp from an earlier run from being returned.
        m_expectedRows = rows;
        m_committedAt.reset();
        m_dialog->BitBtn2Click();
        if (!m_unexpected.isEmpty())
            throw BenchError(QStringLiteral("unexpected message: %1").arg(m_unexpected));
        if (!m_committedAt)
            throw BenchError(QStringLiteral("the deletion committed nothing"));
        return *m_committedAt;
    }

private:
    // Members are built in declaration order, so the working directory is already the temporary
    // one when m_app is constructed.
    QTemporaryDir m_dir; // the program directory: the local store lives there
    struct InDirectory {
        explicit InDirectory(const QString& path) { QDir::setCurrent(path); }
    } m_cwd{m_dir.path()};
    vem::app::VemsorApplication m_app;
    vem::masterdata::TForm23* m_dialog = nullptr;
    QElapsedTimer m_clock;
    std::optional<qint64> m_committedAt;
    qint64 m_expectedRows = 0;
    QString m_unexpected;
};

// Takes its own copy to sort. An even count averages the middle two: {3e6, 1e6, 4e6, 2e6} sorts to
// 1, 2, 3, 4 million ns and gives (2e6 + 3e6) / 2 = 2.5 ms.
double medianMs(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return (n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_warehouse_delete_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Deletes the first warehouse of a database seeded by vemsor_seed through the delete dialog, timed from the yes "
        "to the commit, beside bare Qt SQL sending the same statements; the tables are put back between runs."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({{QStringLiteral("runs"), QStringLiteral("Deletions by each side (default 3)."), QStringLiteral("n"),
                        QStringLiteral("3")}});
    parser.process(application);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const int runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        QSqlDatabase bare = vem::bench::openPlainConnection(server, QStringLiteral("bare"), server.database);
        const Warehouse w = firstWarehouse(bare);
        // The slot is the code's first letter in upper case. A letter that has no slot tables
        // stops the run.
        const QChar slot = w.code.toUpper().at(0);
        const auto tables = vem::data::warehouseSlotTables(slot);
        if (!tables)
            throw BenchError(QStringLiteral("the first warehouse's code %1 is no slot").arg(w.code));
        QSqlQuery count(bare);
        // Counted before any deletion. remove() expects the question to name this count of
        // movement rows.
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables->movementTable)) || !count.next())
            throw BenchError(QStringLiteral("count: %1").arg(count.lastError().text()));
        const qint64 rows = count.value(0).toLongLong();
        count.finish();
        QSqlQuery products(bare);
        products.exec(QStringLiteral("SELECT COUNT(*) FROM Termek"));
        products.next();
        const qint64 productCount = products.value(0).toLongLong();
        products.finish();

        // The copies are taken before Desk opens the application's tables. On leaving the block
        // Desk is destroyed first, and then Restorer puts the tables back.
        Restorer restorer(bare, tables->movementTable);
        Desk desk(server);
        std::vector<qint64> app, sql;
        // Each side starts from freshly restored tables, with the application always deleting
        // first in a run.
        for (int i = 0; i < runs; ++i) {
            restorer.restore();
            app.push_back(desk.remove(w, rows));
            restorer.restore();
            sql.push_back(bareDeletion(bare, w, slot, tables->movementTable));
        }
        const double appMs = medianMs(app), sqlMs = medianMs(sql);
        // The ratio is app time over bare time, both as medians, so a value above 1 means the
        // dialog's deletion is slower.
        std::printf("warehouse_delete app_ms=%.0f sql_ms=%.0f ratio=%.2f runs=%d movement_rows=%lld products=%lld\n", appMs, sqlMs,
                    appMs / sqlMs, runs, rows, productCount);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_warehouse_delete_bench: %s\n", e.what());
        return 1;
    }
}
