// What the benchmarks that drive dialogs share.
#include "bench/common/dialog_figures.h"

#include "bench/bench_table/bare_reads.h"
#include "bench/common/bench_workstation.h"
#include "bench/common/server_options.h"
#include "platform/db/db_error.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace vem::bench {

// The copy is sorted; an even count averages the two middle values in integer nanoseconds, so {1,
// 2, 3, 4} gives (2 + 3) / 2 = 2 ns, and {3, 1, 2} gives 2 ns.
double medianMs(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2) / 1e6;
}

namespace {

//! The statements the server has answered so far: all sessions together, or `db`'s own.
qint64 statementsAnswered(QSqlDatabase db, bool ownOnly = false)
{
    QSqlQuery q(db);
    // The server's Questions counter counts statements; the global one covers every session, the
    // session one only this connection.
    if (!q.exec(ownOnly ? QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'") : QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"))
        || !q.next())
        throw BenchError(QStringLiteral("statement count: %1").arg(q.lastError().text()));
    return q.value(1).toLongLong();
}

} // namespace

Measured measure(const Figure& f, const QString& label, QSqlDatabase bare)
{
    if (f.setUp)
        f.setUp();
    // Warm-up rounds call neither beforeApp, afterApp, beforeBare nor afterBare; each timed round
    // runs the application first, then the bare code.
    for (int i = 0; i < f.warmups; ++i) {
        f.app();
        f.bare();
    }
    std::vector<qint64> app, sql, statements, sqlStatements;
    for (int i = 0; i < f.runs; ++i) {
        if (f.beforeApp)
            f.beforeApp();
        // The application's statements go through its own connection, so the global count is read
        // around it; untimed steps of the application inside app() are counted too.
        qint64 before = statementsAnswered(bare);
        app.push_back(f.app());
        // The count's own statement is left out.
        statements.push_back(statementsAnswered(bare) - before - 1);
        if (f.afterApp)
            f.afterApp();
        // The bare code's own connection only: a print's untimed report engine reads through
        // the application's.
        if (f.beforeBare)
            f.beforeBare();
        before = statementsAnswered(bare, true);
        sql.push_back(f.bare());
        sqlStatements.push_back(statementsAnswered(bare, true) - before - 1);
        if (f.afterBare)
            f.afterBare();
    }
    if (f.tearDown)
        f.tearDown();
    // ratio divides the two medians; the minima read app and sql, so runs must be above 0.
    const double appMs = medianMs(app), sqlMs = medianMs(sql);
    QString line = QStringLiteral("%1%2%3 runs=%4 app_ms=%5 sql_ms=%6 ratio=%7 app_min_ms=%8 sql_min_ms=%9")
                       .arg(f.name, label.isEmpty() ? QString() : QStringLiteral(" "), label)
                       .arg(f.runs)
                       .arg(appMs, 0, 'f', 1)
                       .arg(sqlMs, 0, 'f', 1)
                       .arg(appMs / sqlMs, 0, 'f', 2)
                       .arg(*std::min_element(app.begin(), app.end()) / 1e6, 0, 'f', 1)
                       .arg(*std::min_element(sql.begin(), sql.end()) / 1e6, 0, 'f', 1);
    // medianMs divides by 1e6, so multiplying back gives the median count itself: counts {4, 5, 7}
    // give 5.
    line += QStringLiteral(" statements=%1 sql_statements=%2").arg(qint64(medianMs(statements) * 1e6)).arg(qint64(medianMs(sqlStatements) * 1e6));
    if (f.items > 0)
        line += QStringLiteral(" items=%1 per_item_ms=%2").arg(f.items).arg(appMs / f.items, 0, 'f', 3);
    if (f.extra)
        line += f.extra();
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return {appMs, sqlMs, *std::min_element(app.begin(), app.end()) / 1e6};
}

void addFigureOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& more)
{
    parser.addOptions({
        {QStringLiteral("runs"), QStringLiteral("Timed runs of each figure (default 5)."), QStringLiteral("n"), QStringLiteral("5")},
        {QStringLiteral("print-runs"), QStringLiteral("Timed runs of a print (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("only"), QStringLiteral("The figures to run, comma-separated (default all)."), QStringLiteral("list")},
        {QStringLiteral("label"), QStringLiteral("Printed after the figure's name on its line."), QStringLiteral("text")},
    });
    parser.addOptions(more);
}

void reportFailure(const char* tool, const std::exception& e)
{
    // A database error also prints its number, its step and the first 200 characters of its
    // statement.
    if (const auto* db = dynamic_cast<const vem::db::DbError*>(&e))
        std::fprintf(stderr, "%s: %s (%d) in %s: %s\n", tool, db->what(), db->number(), qPrintable(db->step()),
                     qPrintable(db->statement().left(200)));
    else
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
}

void deactivateClosed(QWidget* window)
{
    // While Qt still takes the window for the active one, its next showing connects nothing.
    if (QWindow* handle = window->windowHandle(); handle && QGuiApplication::focusWindow() != handle)
        QObject::disconnect(handle, SIGNAL(focusObjectChanged(QObject*)), qApp, nullptr);
}

QString firstValue(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = bareExec(db, sql, binds);
    // An empty string when the query returns no row.
    return q.next() ? q.value(0).toString() : QString();
}

// ---- the modal dialogs ----

ModalPlayer::ModalPlayer()
{
    // Every modal dialog now goes through run() until the destructor removes the runner.
    vem::ui::setModalRunner([this](QDialog* d) { return run(d); });
}

ModalPlayer::~ModalPlayer()
{
    vem::ui::setModalRunner({});
}

void ModalPlayer::check()
{
    // A kept failure is reported before an expected dialog that never came; both lists are cleared
    // before throwing, so the next figure starts with none.
    QString failure = m_failure;
    if (failure.isEmpty() && !m_players.isEmpty())
        failure = QStringLiteral("%1 did not open").arg(m_players.first().first);
    m_failure.clear();
    m_players.clear();
    if (!failure.isEmpty())
        throw BenchError(failure);
}

int ModalPlayer::run(QDialog* d)
{
    // Set first, so a dialog closed without an answer from its player, or refused, returns
    // Rejected.
    d->setResult(QDialog::Rejected);
    // Only the head of the queue is matched: expected dialogs must come in the order expect() was
    // called. A refused dialog is never shown.
    if (m_players.isEmpty() || m_players.first().first != d->objectName()) {
        fail(QStringLiteral("unexpected dialog %1 \"%2\"").arg(d->objectName(), d->windowTitle()));
        return QDialog::Rejected;
    }
    // The player is taken off the queue before it runs, so a throwing player is not expected
    // again.
    const Player player = m_players.takeFirst().second;
    // The show handler has run when show() returns: the player times it from there.
    d->show();
    try {
        player(d);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    // Events the player posted run here, before deciding whether the dialog still needs closing.
    QCoreApplication::processEvents();
    if (d->isVisible())
        d->reject();
    return d->result();
}

void ModalPlayer::fail(const QString& text)
{
    if (m_failure.isEmpty())
        m_failure = text;
}

// ---- the desk ----

vem::data::TDataModule2& Desk::data()
{
    return workstation.data();
}

void Desk::requireClean()
{
    // A dialog failure is thrown before an unexpected message is looked at.
    modal.check();
    if (!workstation.unexpected().isEmpty())
        throw BenchError(QStringLiteral("unexpected message: %1").arg(workstation.unexpected()));
}

// ---- painting ----

PaintClock::PaintClock(const QElapsedTimer& clock, std::function<bool(QObject*)> watched)
    : m_clock(clock), m_watched(std::move(watched))
{
    // Installed on the application, the filter sees paint events of every widget.
    qApp->installEventFilter(this);
}

PaintClock::~PaintClock()
{
    qApp->removeEventFilter(this);
}

std::optional<qint64> PaintClock::first() const
{
    return m_first;
}

std::optional<qint64> PaintClock::allOf(const QList<QObject*>& widgets) const
{
    // The latest of the first paints; an empty list gives 0.
    qint64 last = 0;
    for (QObject* w : widgets) {
        const auto it = m_painted.constFind(w);
        if (it == m_painted.constEnd())
            return std::nullopt;
        last = std::max(last, *it);
    }
    return last;
}

bool PaintClock::eventFilter(QObject* watched, QEvent* event)
{
    // Only a widget's first paint is timed. A paint already being delivered from here passes on,
    // since sendEvent sends it through this filter again.
    if (event->type() != QEvent::Paint || m_delivering.contains(watched) || m_painted.contains(watched) || !m_watched(watched))
        return false;
    // Delivered here, through the widget's own filters (a scroll area's viewport paints through
    // one), so that the time is taken once the widget is painted.
    m_delivering.insert(watched);
    // Returning true afterwards keeps Qt from delivering the same paint a second time.
    QCoreApplication::sendEvent(watched, event);
    m_delivering.remove(watched);
    const qint64 at = m_clock.nsecsElapsed();
    m_painted.insert(watched, at);
    if (!m_first)
        m_first = at;
    return true;
}

void awaitCount(const QLabel& label, const QString& what)
{
    processUntil([&] { return !label.text().isEmpty(); }, what);
}

// A label painted while still empty does not count.
std::function<bool(QObject*)> labelShowingText(const QString& name)
{
    return [name](QObject* o) {
        const auto* label = qobject_cast<QLabel*>(o);
        return label && label->objectName() == name && !label->text().isEmpty();
    };
}

void processUntil(const std::function<bool()>& done, const QString& what)
{
    QElapsedTimer waited;
    waited.start();
    // done() is asked before any waiting, so a condition already true returns at once; each pass
    // processes events for at most 50 ms.
    while (!done()) {
        if (waited.elapsed() > 10000)
            throw BenchError(QStringLiteral("%1 did not happen in 10 s").arg(what));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

} // namespace vem::bench
