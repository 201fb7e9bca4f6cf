// What the benchmarks that drive dialogs share: a figure timed beside its bare code and printed
// as one line, the player of the dialogs shown modally, and the clock of a first painting.
#pragma once

#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <exception>
#include <optional>
#include <utility>

class QLabel;

namespace vem::data {
class TDataModule2;
}

namespace vem::bench {

class BenchWorkstation;

//! One figure: a run of each side is timed `runs` times, the two sides in turn after `warmups`
//! untimed rounds; the medians are printed.
struct Figure {
    QString name;
    int runs = 5;
    int warmups = 1;
    std::function<void()> setUp;    //!< untimed, before the first round
    std::function<qint64()> app;    //!< one run of the application; nanoseconds
    std::function<qint64()> bare;   //!< one run of the bare code; nanoseconds
    std::function<void()> tearDown; //!< untimed, after the last round
    std::function<QString()> extra; //!< appended to the figure's line
    //! Products or views one run handles; above 0 the line gives per_item_ms, which run.sh
    //! compares between the large and the small database.
    int items = 0;
    //! Untimed, around each timed run of the application, outside the statements it counts.
    std::function<void()> beforeApp;
    std::function<void()> afterApp;
    //! Untimed, around each timed run of the bare code, outside the statements it counts (not
    //! around the warm-up rounds, as beforeApp and afterApp are not).
    std::function<void()> beforeBare;
    std::function<void()> afterBare;
};

//! The median of nanosecond times, in milliseconds.
double medianMs(std::vector<qint64> v);

//! The times measure() printed, in milliseconds.
struct Measured {
    double appMs = 0;
    double sqlMs = 0;
    double appMinMs = 0; //!< the application's fastest run
};

//! "name label runs=… app_ms=… sql_ms=… ratio=… …", the times the medians of the runs, on
//! standard output. statements: what a run of the application sent to the server (its untimed
//! steps included); sql_statements: what a run of the bare code sent on its connection. Throws
//! what a side throws.
Measured measure(const Figure& f, const QString& label, QSqlDatabase bare);

//! Adds --runs, --print-runs, --only and --label, which every dialog benchmark takes, and then
//! `more`.
void addFigureOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& more = {});

//! "tool: …" on standard error: a database error with its step and statement, else the text.
void reportFailure(const char* tool, const std::exception& e);

//! What a display does when a window it showed is closed and the offscreen platform leaves
//! undone: Qt connects a window's focus signal at each activation and lets go of it only when
//! the display takes the activation away. Without it, every focus change in the hundredth
//! showing of a dialog visits a hundred slots, which no user's display costs.
void deactivateClosed(QWidget* window);

//! Processes events until `done` answers true; throws BenchError naming `what` after 10 s.
void processUntil(const std::function<bool()>& done, const QString& what);

//! Processes events until a count that comes after the first screen stands in `label`.
void awaitCount(const QLabel& label, const QString& what);

//! What a PaintClock watches for a count that comes after the first screen: a label called
//! `name` painted with a text.
std::function<bool(QObject*)> labelShowingText(const QString& name);

//! The first value of the first row; empty when there is none.
QString firstValue(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

//! Plays the user's part in the dialogs shown modally: an expected dialog (by object name) is
//! shown and handed to its player, then closed unless the player closed it; any other is
//! refused. What went wrong inside is kept for check(), since nothing may be thrown through the
//! handlers that showed the dialog.
class ModalPlayer {
public:
    //! Plays the dialog's part right after its show, its show handler run and nothing painted.
    using Player = std::function<void(QDialog*)>;

    ModalPlayer();
    ~ModalPlayer();
    ModalPlayer(const ModalPlayer&) = delete;
    ModalPlayer& operator=(const ModalPlayer&) = delete;

    //! The player of the next dialog called `name`.
    void expect(const QString& name, Player player) { m_players.append({name, std::move(player)}); }

    //! Throws what went wrong since the last check: a dialog not expected, a failed player, or
    //! an expected dialog that never came.
    void check();

private:
    int run(QDialog* d);
    void fail(const QString& text);

    QList<std::pair<QString, Player>> m_players;
    QString m_failure;
};

//! What every group of figures works with: the application on one workstation, a bare
//! connection of its own, and the player of the modal dialogs.
struct Desk {
    BenchWorkstation& workstation;
    QSqlDatabase bare;
    ModalPlayer& modal;

    vem::data::TDataModule2& data();

    //! Fails the figure on a message nobody expected or a dialog that went wrong.
    void requireClean();
};

//! The times, on `clock`, at which the watched widgets finished their first painting since
//! this object was made.
class PaintClock : public QObject {
public:
    PaintClock(const QElapsedTimer& clock, std::function<bool(QObject*)> watched);
    ~PaintClock() override;

    //! When the first watched widget finished painting.
    std::optional<qint64> first() const;
    //! When the last of `widgets` finished its first painting; none while one has not painted.
    std::optional<qint64> allOf(const QList<QObject*>& widgets) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QElapsedTimer& m_clock;
    std::function<bool(QObject*)> m_watched;
    QHash<QObject*, qint64> m_painted;
    QSet<QObject*> m_delivering;
    std::optional<qint64> m_first;
};

} // namespace vem::bench
