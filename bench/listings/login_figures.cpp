// login_old_runs: a login ("Belépés" pressed until the main window's show handler has opened
// every table object) on the seeded database whose Termek_tmp holds 2,000,000 rows of old runs
// no store remembers and lacks its run-key index, as a database an older build used for years
// does; beside bare SQL connecting and asking the catalogue for the tables. index_ready_ms is
// the time from the login's end until the index, built in the background after it, is there;
// index_bare_ms the bare CREATE INDEX of the same index (what a login that built it would wait).
#include "app/application.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "bench/bench_table/bare_reads.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/listing_bench.h"
#include "data/module/data_module.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;

constexpr int oldRuns = 200;
constexpr int rowsPerRun = 10000; // 2,000,000 rows in all
constexpr qint64 firstOldKey = 1200000000;

bool indexPresent(QSqlDatabase bare)
{
    return vem::bench::firstValue(bare, QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                                       "AND TABLE_NAME = 'Termek_tmp' AND INDEX_NAME = 'CARTMP'"))
        != u"0";
}

void dropIndex(QSqlDatabase bare)
{
    if (indexPresent(bare))
        vem::bench::execOrThrow(bare, QStringLiteral("DROP INDEX `CARTMP` ON `Termek_tmp`"));
}

struct LoginOldRuns {
    vem::bench::Desk& desk;
    vem::db::ConnectionSettings server;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<vem::app::VemsorApplication> app;
    QString unexpected;
    std::vector<qint64> indexReadyNs;
    std::vector<qint64> indexBareNs;

    explicit LoginOldRuns(vem::bench::Desk& d) : desk(d), server(d.data().UniConnection1->settings()) {}

    void setUp()
    {
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Termek_tmp`"));
        dropIndex(desk.bare);
        for (int run = 0; run < oldRuns; ++run)
            vem::bench::execOrThrow(desk.bare,
                                    QStringLiteral("INSERT INTO `Termek_tmp` (`CARTMP`, `CARTMPB`, `MEGN`, `AKTK`) "
                                                   "SELECT '%1', seq, CONCAT('Régi ', seq), seq FROM seq_1_to_%2")
                                        .arg(firstOldKey + run)
                                        .arg(rowsPerRun));
    }

    //! A new program on a program directory of its own, not yet logged in (untimed).
    void beforeApp()
    {
        dropIndex(desk.bare);
        dir = std::make_unique<QTemporaryDir>();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir->path());
        app = std::make_unique<vem::app::VemsorApplication>();
        QDir::setCurrent(previous);
    }

    qint64 run()
    {
        vem::app::TForm125* login = app->login();
        const vem::ui::ModalRunner previousRunner = vem::ui::modalRunner();
        const vem::ui::Messages::Presenter previousPresenter = vem::ui::Messages::presenter();
        vem::ui::Messages::setPresenter([this](const vem::ui::Message& m) {
            if (unexpected.isEmpty())
                unexpected = m.caption + QStringLiteral(": ") + m.text;
            return m.buttons == vem::ui::Buttons::YesNo ? vem::ui::Answer::No : vem::ui::Answer::Ok;
        });
        vem::ui::setModalRunner([&](QDialog* dialog) {
            if (dialog != login) {
                unexpected = QStringLiteral("dialog %1").arg(dialog->objectName());
                return int(QDialog::Rejected);
            }
            dialog->setResult(0);
            login->Edit1->setText(server.host);
            login->Edit2->setText(QString::number(server.port));
            login->Edit3->setText(server.database);
            login->Edit4->setText(server.user);
            login->Edit5->setText(server.password);
            login->BitBtn1->click();
            return dialog->result();
        });
        QElapsedTimer t;
        t.start();
        const bool shown = app->mainWindow()->FormShow();
        const qint64 ns = t.nsecsElapsed();
        vem::ui::setModalRunner(previousRunner);
        vem::ui::Messages::setPresenter(previousPresenter);
        if (!shown)
            throw BenchError(QStringLiteral("login_old_runs: the login did not complete (%1)").arg(unexpected));
        if (!unexpected.isEmpty())
            throw BenchError(QStringLiteral("login_old_runs: unexpected %1").arg(unexpected));
        // The main window shown: the index comes in the background.
        QElapsedTimer ready;
        ready.start();
        vem::data::TDataModule2& data = *app->dataModule();
        QCoreApplication::processEvents(); // the window shown: the build is asked for
        while (!data.indexBuilder().waitIdle(10) && ready.elapsed() < 300000)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the builder's news
        indexReadyNs.push_back(ready.nsecsElapsed());
        if (!indexPresent(desk.bare) || !data.UniConnection1->hasIndex(QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP")))
            throw BenchError(QStringLiteral("login_old_runs: the run-key index was not built after the login"));
        return ns;
    }

    void afterApp()
    {
        app.reset();
        dir.reset();
        vem::ui::FormRegistry::setCurrent(&desk.workstation.app().registry());
        if (vem::bench::firstValue(desk.bare, QStringLiteral("SELECT COUNT(*) FROM `Termek_tmp`")) != QString::number(oldRuns * rowsPerRun))
            throw BenchError(QStringLiteral("login_old_runs: the old runs' rows were touched"));
    }

    //! Connecting and asking the catalogue for the tables, the least a login does.
    qint64 bare()
    {
        QElapsedTimer t;
        t.start();
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(desk.bare, QStringLiteral("login_bare"));
            if (!db.open())
                throw BenchError(QStringLiteral("login_old_runs: ") + db.lastError().text());
            vem::bench::firstValue(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
            db.close();
        }
        const qint64 ns = t.nsecsElapsed();
        QSqlDatabase::removeDatabase(QStringLiteral("login_bare"));
        return ns;
    }

    void tearDown()
    {
        // What the old login waited for: the index built on the spot.
        dropIndex(desk.bare);
        QElapsedTimer t;
        t.start();
        vem::bench::execOrThrow(desk.bare, QStringLiteral("CREATE INDEX `CARTMP` ON `Termek_tmp` (`CARTMP`)"));
        indexBareNs.push_back(t.nsecsElapsed());
        vem::bench::execOrThrow(desk.bare, QStringLiteral("DELETE FROM `Termek_tmp`"));
    }
};

QList<Figure> loginFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    auto state = std::make_shared<LoginOldRuns>(desk);
    Figure f;
    f.name = QStringLiteral("login_old_runs");
    f.runs = settings.runs;
    f.warmups = 0;
    f.setUp = [state] { state->setUp(); };
    f.beforeApp = [state] { state->beforeApp(); };
    f.app = [state] { return state->run(); };
    f.afterApp = [state] { state->afterApp(); };
    f.bare = [state] { return state->bare(); };
    f.tearDown = [state] { state->tearDown(); };
    f.extra = [state] {
        return QStringLiteral(" old_rows=%1 index_ready_ms=%2 index_bare_ms=%3")
            .arg(oldRuns * rowsPerRun)
            .arg(vem::bench::medianMs(state->indexReadyNs), 0, 'f', 1)
            .arg(state->indexBareNs.empty() ? 0.0 : vem::bench::medianMs(state->indexBareNs), 0, 'f', 1);
    };
    return {f};
}

const vem::bench::FigureGroupRegistration registration("login", loginFigures);

} // namespace
