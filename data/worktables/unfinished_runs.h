// The work-table runs begun on this workstation's local store and not yet seen deleted: rows
// that a failed deletion or a killed program left behind are deleted later, and only once their
// run is over: no living program holds it open (a lock file beside the store, judged by the
// operating system on this machine and by its renewed mark on any machine sharing the store) and
// nobody holds the run's lock on the server.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace vem::db {
class Connection;
class Table;
} // namespace vem::db

namespace vem::local {
class LocalStore;
}

namespace vem::data {

//! The one warning of a cleanup that left runs for later, by the cause it met: another user's
//! lock; the time running out; anything else (a lost connection is told on its own).
inline const QString leftForLaterLocked =
    QStringLiteral("Korábbi adatgyűjtések ideiglenes adatai most nem törölhetők (másik felhasználó zárolta) ! "
                   "Később újra megpróbáljuk.");
inline const QString leftForLaterOutOfTime =
    QStringLiteral("Korábbi adatgyűjtések ideiglenes adatai most nem törölhetők (letelt a törlésükre szánt idő) ! "
                   "Később újra megpróbáljuk.");
inline const QString leftForLaterFailed =
    QStringLiteral("Korábbi adatgyűjtések ideiglenes adatai most nem törölhetők ! Később újra megpróbáljuk.");

class UnfinishedRuns {
public:
    //! `tableOf` gives the table object of a work table by its server name ("Termek_tmp"), null
    //! for any other name.
    UnfinishedRuns(vem::local::LocalStore& store, vem::db::Connection& connection,
                   std::function<vem::db::Table*(const QString& name)> tableOf);
    ~UnfinishedRuns();
    UnfinishedRuns(const UnfinishedRuns&) = delete;
    UnfinishedRuns& operator=(const UnfinishedRuns&) = delete;

    //! A run was begun under `key` in `column` of `table`, its lock held: held open by this
    //! program (its lock file) until deleted() or letGo(), and remembered once it is, before any
    //! row is written. A cleanup looking at the file holds it for a moment: it is waited for up to
    //! OpenFileTimes::waitForLookMs. A file held longer still is a leftover (no other live run
    //! can have the key while this program holds its server lock) or a cleanup held up on a
    //! loaded machine; the run is then not remembered yet, so that no cleanup can take it for
    //! dead, and the file is tried again at every renewal until it is had. A folder or store that
    //! cannot be written is passed over (the rows are then cleaned up by their dialog only).
    void begun(const vem::db::Table& table, const QString& column, qint64 key);
    //! Its rows were deleted: forgotten.
    void deleted(const vem::db::Table& table, const QString& column, qint64 key);
    //! Its program no longer holds it open (its dialog went with the rows left): remembered still,
    //! for a cleanup once the server has let its lock go (remembered now, if its file was still
    //! awaited).
    void letGo(const vem::db::Table& table, const QString& column, qint64 key);

    //! How long a cleanup may hold up a login or a dialog's opening.
    static constexpr int waitBudgetMs = 1000;

    //! How the lock files of runs are kept and judged. While this program holds a run open it
    //! renews its file's modification time every renewEveryMs (a timer, running only while a
    //! file is held or awaited); any program sharing the store takes a file not renewed for
    //! staleAfterMs for a dead run's, whatever process or machine it names. A live holder on
    //! this machine is never taken for dead: the operating system's lock on its file stands
    //! until the process ends, however old the mark.
    struct OpenFileTimes {
        int renewEveryMs = 10000;
        int staleAfterMs = 60000;
        //! How long begun() waits for a file a cleanup is looking at: longer than a look (a
        //! cleanup holds the file for at most its budget), with room for a loaded machine.
        int waitForLookMs = 3 * waitBudgetMs;
    };
    //! Tests: shorter renewals or judgements.
    void setOpenFileTimes(const OpenFileTimes& times);
    //! Tests: told each time begun() found the run's lock file held and is about to try again.
    std::function<void()> onOpenFileBusy;
    //! The lock file that holds the run open, beside the store (tests hold it as a cleanup would).
    QString openFileOf(const QString& table, const QString& column, qint64 key) const;
    //! Whether the renewal timer runs (tests).
    bool isRenewing() const;

    struct Outcome {
        int deleted = 0;      // runs whose rows are gone now
        int leftForLater = 0; // runs over whose rows could not be deleted now, for whatever cause:
        int locked = 0;       //   another session holds the table or rows of the run
        int outOfTime = 0;    //   the time ran out (many rows, a table read whole without its index)
    };
    //! Deletes the rows of every run the store remembers for the connected database that no
    //! living program holds open and whose lock nobody holds: the run's program (this one or
    //! another on a machine sharing the store) has ended it, or has ended and the server has
    //! finished its statements. A live run is passed over silently, even while its server lock
    //! is free (a server restart lets every lock go at once, before its holders take them again).
    //! A lock file not renewed for OpenFileTimes::staleAfterMs is a dead run's, whatever machine
    //! or process it names. Waits on no other session's lock (a table or row held elsewhere
    //! refuses the deletion at once) and takes at most waitBudgetMs in all: a deletion refused or
    //! cut short is left for a later cleanup, and onLeftForLater is told once, with the causes
    //! met.
    Outcome cleanUp();
    //! Told when a cleanup left runs over for later.
    std::function<void(const Outcome&)> onLeftForLater;

    //! The work tables a run may be remembered in, with their key columns.
    static bool isRunKey(const QString& table, const QString& column);

private:
    enum class Deletion { Done, Live, Locked, OutOfTime, Failed };
    struct OpenFile;
    //! The connected database, as the remembered runs name it.
    QString databaseId() const;
    //! The lock file that holds a run open, beside the store.
    QString openFileOf(const QString& run) const;
    //! Writes the run's entry to the store; false when the store cannot be written.
    bool remember(const QString& run, const QString& entry);
    //! Renews the mark of every file held and tries every awaited one again.
    void renew();
    //! The timer runs while a file is held or awaited, and only then.
    void keepRenewing();

    vem::local::LocalStore& m_store;
    vem::db::Connection& m_connection;
    std::function<vem::db::Table*(const QString&)> m_tableOf;
    OpenFileTimes m_times;
    QHash<QString, QString> m_entries; // this program's runs remembered, not yet deleted: table, column, key → entry
    QHash<QString, std::shared_ptr<OpenFile>> m_open;    // this program's runs held open: run → lock file
    QHash<QString, std::shared_ptr<OpenFile>> m_awaited; // begun, their lock file not had yet, not remembered
    std::unique_ptr<QTimer> m_renewal;
};

} // namespace vem::data
