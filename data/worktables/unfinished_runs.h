// The work-table runs begun on this workstation's local store and not yet seen deleted: rows
// that a failed deletion or a killed program left behind are deleted later, and only once the
// server says that their run is over (nobody holds the run's lock).
#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace vem::db {
class Connection;
class Table;
} // namespace vem::db

namespace vem::local {
class LocalStore;
}

namespace vem::data {

class UnfinishedRuns {
public:
    //! `tableOf` gives the table object of a work table by its server name ("Termek_tmp"), null
    //! for any other name.
    UnfinishedRuns(vem::local::LocalStore& store, vem::db::Connection& connection,
                   std::function<vem::db::Table*(const QString& name)> tableOf);

    //! A run was begun under `key` in `column` of `table`, its lock held: remembered before any
    //! row is written. A store that cannot be written is passed over (the rows are then cleaned
    //! up by their dialog only).
    void begun(const vem::db::Table& table, const QString& column, qint64 key);
    //! Its rows were deleted: forgotten.
    void deleted(const vem::db::Table& table, const QString& column, qint64 key);

    struct Outcome {
        int deleted = 0;      // runs whose rows are gone now
        int leftForLater = 0; // runs over whose rows could not be deleted now
    };
    //! Deletes the rows of every run the store remembers for the connected database whose lock
    //! nobody holds: the run's program (this one or another on a machine sharing the store) has
    //! ended it, or has ended and the server has finished its statements. A live run is passed
    //! over silently. Waits at most waitBudgetMs in all: a deletion that waits on a lock or runs
    //! past it is left for a later cleanup, and onLeftForLater is told once.
    Outcome cleanUp();
    //! Told when a cleanup left runs over for later.
    std::function<void()> onLeftForLater;

    //! How long a cleanup may hold up a login or a dialog's opening.
    static constexpr int waitBudgetMs = 1000;

    //! The work tables a run may be remembered in, with their key columns.
    static bool isRunKey(const QString& table, const QString& column);

private:
    enum class Deletion { Done, Live, Failed };
    //! The connected database, as the remembered runs name it.
    QString databaseId() const;

    vem::local::LocalStore& m_store;
    vem::db::Connection& m_connection;
    std::function<vem::db::Table*(const QString&)> m_tableOf;
    QHash<QString, QString> m_entries; // this program's runs not yet deleted: table, column, key → entry
};

} // namespace vem::data
