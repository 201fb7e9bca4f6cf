// vemsor_startup_bench: the time from the start of the program's process to its main window
// shown with every table object open, the login typed in and pressed by a script, on a seeded
// database and on an empty one as a fresh install leaves it (the tables and the reference data
// the login creates).
//
// Every start is a process of its own: this program runs itself again with --start, which takes
// the program's own start road (app/main.cpp: the application object, the main window's show
// handler with the login, the window shown) and prints the moments it passed. The clock is
// CLOCK_MONOTONIC, one clock for the whole machine, read by the parent just before it spawns the
// process, so that loading the executable and its libraries is counted.
#include "app/application.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace {

using vem::bench::BenchError;

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The moments one start passed, in the order of the start road.
const char* const markNames[] = {"entered", "qt_app", "app_object", "login_shown", "login_done", "tables_open", "form_show", "painted"};

// ---- the started process ----

// Watches the main window for its first paint.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

int startProgram(int argc, char** argv)
{
    std::map<QString, qint64> marks;
    marks[QStringLiteral("entered")] = monotonicNs();
    // As app/main.cpp starts the program.
    vem::ui::GuardedApplication qapp(argc, argv);
    vem::app::setUpApplication(qapp);
    marks[QStringLiteral("qt_app")] = monotonicNs();

    QCommandLineParser parser;
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("start"), QStringLiteral("Start the program once and print the moments it passed.")},
        {QStringLiteral("install"), QStringLiteral("Answer yes to every question (creating the database, tables, reference data).")},
    });
    parser.process(qapp);
    const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
    const bool install = parser.isSet(QStringLiteral("install"));

    QStringList unexpected;
    vem::ui::Messages::setPresenter([&](const vem::ui::Message& m) {
        if (install)
            return m.buttons == vem::ui::Buttons::YesNo ? vem::ui::Answer::Yes : vem::ui::Answer::Ok;
        unexpected << m.caption + QStringLiteral(": ") + m.text;
        return m.buttons == vem::ui::Buttons::YesNo ? vem::ui::Answer::No : vem::ui::Answer::Ok;
    });

    vem::app::VemsorApplication application;
    marks[QStringLiteral("app_object")] = monotonicNs();
    vem::app::TForm125* login = application.login();
    vem::data::TDataModule2* data = application.dataModule();

    // Each table object's open, as the main window's show handler opens them one after another.
    const QList<vem::db::Table*> tables = data->tablesInOpeningOrder();
    std::vector<qint64> openedAt(size_t(tables.size()), 0);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        vem::db::Table* t = tables[i];
        QObject::connect(t, &vem::db::Table::stateChanged, t, [t, i, &openedAt] {
            if (t->isOpen() && openedAt[size_t(i)] == 0)
                openedAt[size_t(i)] = monotonicNs();
        });
    }

    // The user's part in the login: the dialog shows (reading the remembered settings), the
    // login is typed in and "Belépés" pressed.
    vem::ui::setModalRunner([&](QDialog* dialog) {
        dialog->setResult(0);
        dialog->show();
        QCoreApplication::processEvents();
        if (dialog != login) {
            unexpected << QStringLiteral("dialog %1").arg(dialog->objectName());
            dialog->reject();
            return dialog->result();
        }
        marks[QStringLiteral("login_shown")] = monotonicNs();
        login->Edit1->setText(server.host);
        login->Edit2->setText(QString::number(server.port));
        login->Edit3->setText(server.database);
        login->Edit4->setText(server.user);
        login->Edit5->setText(server.password);
        login->BitBtn1->click();
        marks[QStringLiteral("login_done")] = monotonicNs();
        // The login's own opens of the reference tables are not the show handler's.
        std::fill(openedAt.begin(), openedAt.end(), 0);
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    });

    // The start road of app/main.cpp.
    FirstPaint paint;
    vem::app::TForm1* main = application.mainWindow();
    if (!main->FormShow()) {
        std::fprintf(stderr, "start: the login ended the program\n");
        return 1;
    }
    marks[QStringLiteral("form_show")] = monotonicNs();
    main->installEventFilter(&paint);
    main->show();
    QElapsedTimer waited;
    waited.start();
    while (!paint.painted && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    marks[QStringLiteral("painted")] = monotonicNs();

    if (!paint.painted)
        unexpected << QStringLiteral("the main window was not painted within 30 s");
    if (!main->isVisible())
        unexpected << QStringLiteral("the main window is not visible");
    qint64 lastOpen = 0;
    QString slowest;
    qint64 slowestNs = -1;
    qint64 previous = marks[QStringLiteral("login_done")];
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!tables[i]->isOpen() || openedAt[size_t(i)] == 0) {
            unexpected << QStringLiteral("table %1 is not open").arg(tables[i]->tableName());
            continue;
        }
        const qint64 took = openedAt[size_t(i)] - previous;
        if (took > slowestNs) {
            slowestNs = took;
            slowest = tables[i]->tableName();
        }
        previous = openedAt[size_t(i)];
        lastOpen = std::max(lastOpen, openedAt[size_t(i)]);
    }
    marks[QStringLiteral("tables_open")] = lastOpen;
    vem::ui::setModalRunner({});
    vem::ui::Messages::setPresenter({});
    if (!install && !unexpected.isEmpty()) {
        std::fprintf(stderr, "start: %s\n", qPrintable(unexpected.join(QStringLiteral("; "))));
        return 1;
    }
    QString line = QStringLiteral("marks");
    for (const char* name : markNames)
        line += QStringLiteral(" %1=%2").arg(QLatin1String(name)).arg(marks[QLatin1String(name)]);
    line += QStringLiteral(" slowest_table=%1 slowest_table_ns=%2").arg(slowest).arg(slowestNs);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return 0;
}

// ---- the measuring process ----

struct Start {
    std::map<QString, qint64> marks; //!< nanoseconds since the spawn
    QString slowestTable;
    double slowestTableMs = 0;
    double totalMs() const { return double(marks.at(QStringLiteral("painted"))) / 1e6; }
};

class StartRunner {
public:
    StartRunner(const vem::bench::ServerOptions& server, const QString& database)
        : m_server(server), m_database(database)
    {
        if (!m_programDir.isValid())
            throw BenchError(QStringLiteral("no temporary program directory"));
    }

    //! Starts the program once; with `install` every question is answered yes and nothing is
    //! returned but what it printed.
    Start run(bool install)
    {
        QProcess process;
        // The program directory holds the local store, kept from start to start as on a
        // workstation.
        process.setWorkingDirectory(m_programDir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEMSOR_TEST_DB_HOST"), m_server.host);
        env.insert(QStringLiteral("VEMSOR_TEST_DB_PORT"), QString::number(m_server.port));
        env.insert(QStringLiteral("VEMSOR_TEST_DB_USER"), m_server.user);
        env.insert(QStringLiteral("VEMSOR_TEST_DB_PASSWORD"), m_server.password);
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        QStringList args = {QStringLiteral("--start"), QStringLiteral("--database"), m_database};
        if (install)
            args << QStringLiteral("--install");
        const qint64 spawned = monotonicNs();
        process.start(QCoreApplication::applicationFilePath(), args);
        if (!process.waitForStarted(30000) || !process.waitForFinished(300000))
            throw BenchError(QStringLiteral("the start on %1 did not finish: %2").arg(m_database, process.errorString()));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError()).trimmed();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            throw BenchError(QStringLiteral("the start on %1 failed: %2").arg(m_database, err));
        Start start;
        QStringList line;
        for (const QString& l : out.split(u'\n'))
            if (l.startsWith(QStringLiteral("marks ")))
                line = l.split(u' ', Qt::SkipEmptyParts).mid(1);
        if (line.isEmpty())
            throw BenchError(QStringLiteral("the start on %1 printed no moments: %2").arg(m_database, out + err));
        for (const QString& field : line) {
            const QString key = field.section(u'=', 0, 0), value = field.section(u'=', 1);
            if (key == u"slowest_table")
                start.slowestTable = value;
            else if (key == u"slowest_table_ns")
                start.slowestTableMs = value.toDouble() / 1e6;
            else
                start.marks[key] = value.toLongLong() - spawned;
        }
        for (const char* name : markNames)
            if (!start.marks.count(QLatin1String(name)))
                throw BenchError(QStringLiteral("the start on %1 did not say when it passed %2").arg(m_database, QLatin1String(name)));
        return start;
    }

private:
    vem::bench::ServerOptions m_server;
    QString m_database;
    QTemporaryDir m_programDir;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

// The median of each step of the start road, and the table whose open took longest most often.
QString phases(const QString& label, const std::vector<Start>& starts)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } steps[] = {
        {"exec_ms", nullptr, "entered"},                   // the process, the executable and its libraries
        {"qt_app_ms", "entered", "qt_app"},                // Qt's application object, the translations
        {"app_object_ms", "qt_app", "app_object"},         // the program's application object with every form
        {"login_dialog_ms", "app_object", "login_shown"},  // the login shown with the remembered settings
        {"login_ms", "login_shown", "login_done"},         // "Belépés": connect, check the database and tables
        {"open_tables_ms", "login_done", "tables_open"},   // the show handler opening every table object
        {"program_dir_ms", "tables_open", "form_show"},    // the program directory's Config row
        {"first_show_ms", "form_show", "painted"},         // the main window shown and painted
    };
    QString line = QStringLiteral("startup_phases database=%1").arg(label);
    auto at = [](const Start& s, const char* name) { return name ? double(s.marks.at(QLatin1String(name))) / 1e6 : 0.0; };
    for (const auto& step : steps) {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(at(s, step.to) - at(s, step.from));
        line += QStringLiteral(" %1=%2").arg(QLatin1String(step.name), ms(median(v)));
    }
    std::vector<double> slowest;
    std::map<QString, int> names;
    for (const Start& s : starts) {
        slowest.push_back(s.slowestTableMs);
        ++names[s.slowestTable];
    }
    const auto most = std::max_element(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    line += QStringLiteral(" slowest_table=%1 slowest_table_ms=%2").arg(most->first, ms(median(slowest)));
    return line;
}

int countRows(QSqlDatabase db, const QString& table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)) || !q.next())
        throw BenchError(QStringLiteral("count of %1: %2").arg(table, q.lastError().text()));
    return q.value(0).toInt();
}

int measure(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_startup_bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the program's start, from the spawn of its process to the main window shown with every table open, "
        "the login answered by a script, on a seeded database and on an empty one; each start is a new process."));
    parser.addHelpOption();
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    parser.addOptions({
        {QStringLiteral("empty-database"),
         QStringLiteral("The empty database; the first start creates it as a fresh install does (default vemsor_bench_empty)."),
         QStringLiteral("name"), QStringLiteral("vemsor_bench_empty")},
        {QStringLiteral("runs"), QStringLiteral("Timed starts on each database (default 7)."), QStringLiteral("n"), QStringLiteral("7")},
        {QStringLiteral("warmups"), QStringLiteral("Untimed starts on each database first, at least 1 (default 1)."),
         QStringLiteral("n"), QStringLiteral("1")},
    });
    parser.process(app);
    try {
        const vem::bench::ServerOptions server = vem::bench::serverOptions(parser);
        const QString emptyName = parser.value(QStringLiteral("empty-database"));
        if (!vem::bench::isPlainName(emptyName) || emptyName == server.database)
            throw BenchError(QStringLiteral("--empty-database wants a plain name of another database: %1").arg(emptyName));
        const int runs = vem::bench::intOption(parser, QStringLiteral("runs"), 1);
        const int warmups = vem::bench::intOption(parser, QStringLiteral("warmups"), 1);

        StartRunner seeded(server, server.database), empty(server, emptyName);
        // The warm-up starts answer yes to every question: on the empty database the login
        // creates it, its tables and its reference data, as at a fresh install; on either it
        // leaves the program directory as a workstation keeps it. The timed starts are asked
        // nothing.
        for (int i = 0; i < warmups; ++i) {
            seeded.run(true);
            empty.run(true);
        }
        {
            QSqlDatabase db = vem::bench::openPlainConnection(server, QStringLiteral("check"), QString());
            int seededProducts = 0, emptyRows = 0;
            {
                vem::bench::execOrThrow(db, QStringLiteral("USE `%1`").arg(server.database));
                seededProducts = countRows(db, QStringLiteral("Termek"));
                vem::bench::execOrThrow(db, QStringLiteral("USE `%1`").arg(emptyName));
                for (const QString& table : {QStringLiteral("Termek"), QStringLiteral("VemzA_mozg"), QStringLiteral("Cimtar")})
                    emptyRows += countRows(db, table);
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
            if (seededProducts == 0)
                throw BenchError(QStringLiteral("%1 has no products: seed it with vemsor_seed").arg(server.database));
            if (emptyRows != 0)
                throw BenchError(QStringLiteral("%1 is not empty: give a database name that does not exist yet").arg(emptyName));
        }
        // The two take turns, so that neither meets a warmer or busier machine.
        std::vector<Start> seededStarts, emptyStarts;
        for (int i = 0; i < runs; ++i) {
            seededStarts.push_back(seeded.run(false));
            emptyStarts.push_back(empty.run(false));
        }
        std::vector<double> s, e;
        for (const Start& start : seededStarts)
            s.push_back(start.totalMs());
        for (const Start& start : emptyStarts)
            e.push_back(start.totalMs());
        std::printf("%s\n%s\n", qPrintable(phases(QStringLiteral("seeded"), seededStarts)),
                    qPrintable(phases(QStringLiteral("empty"), emptyStarts)));
        const double seededMs = median(s), emptyMs = median(e);
        std::printf("startup seeded_ms=%s empty_ms=%s ratio=%.2f runs=%d stat=median best_seeded_ms=%s best_empty_ms=%s\n",
                    qPrintable(ms(seededMs)), qPrintable(ms(emptyMs)), seededMs / emptyMs, runs,
                    qPrintable(ms(*std::min_element(s.begin(), s.end()))), qPrintable(ms(*std::min_element(e.begin(), e.end()))));
        std::fflush(stdout);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "vemsor_startup_bench: %s\n", ex.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--start") == 0) {
            try {
                return startProgram(argc, argv);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "start: %s\n", e.what());
                return 1;
            }
        }
    return measure(argc, argv);
}
