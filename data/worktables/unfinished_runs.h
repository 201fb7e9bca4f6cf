// The work-table runs this workstation has begun and not yet seen deleted, kept in its local
// store: rows that a failed cleanup or a killed program left behind are deleted later, by this
// workstation only, and never while a dialog still shows them.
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

    //! A run was begun under `key` in `column` of `table`: remembered, alive, before any row is
    //! written. A store that cannot be written is passed over (the rows are then cleaned up by
    //! their dialog only, as before).
    void begun(const vem::db::Table& table, const QString& column, qint64 key);
    //! The run's dialog lets go of it: from now on its rows may be deleted by cleanUp().
    void released(const vem::db::Table& table, const QString& column, qint64 key);
    //! Its rows were deleted: forgotten.
    void deleted(const vem::db::Table& table, const QString& column, qint64 key);

    //! Deletes, silently, the rows of every run remembered for the connected database that no
    //! dialog holds: of this program, released ones; of another program on this store, those of
    //! a program that is no longer running. A run whose deletion fails stays remembered for the
    //! next time. Gives the runs deleted.
    int cleanUp();

    //! The work tables a run may be remembered in, with their key columns.
    static bool isRunKey(const QString& table, const QString& column);

private:
    //! The connected database, as the remembered runs name it.
    QString databaseId() const;

    struct Run {
        QString entry;     // as remembered in the store, under the database it was begun in
        bool held = true;  // a dialog still holds it
    };

    vem::local::LocalStore& m_store;
    vem::db::Connection& m_connection;
    std::function<vem::db::Table*(const QString&)> m_tableOf;
    QHash<QString, Run> m_runs; // this program's runs not yet deleted, by table, column and key
};

} // namespace vem::data
