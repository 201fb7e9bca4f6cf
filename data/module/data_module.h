// TDataModule2: the one shared data module. It owns the server connection, one table object and
// one data source per table, the local store, the workstation's state, and the table events every
// dialog shares: delete confirmations, record counts written into dialogs, retry questions, the
// lost-connection notice.
#pragma once

#include "data/locks/config_locks.h"
#include "data/module/sql_objects.h"
#include "data/module/workstation.h"
#include "data/schema/added_indexes.h"
#include "data/worktables/unfinished_runs.h"
#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/local/local_store.h"

#include <QChar>
#include <QHash>
#include <QObject>
#include <memory>
#include <vector>

namespace vem::data {

class TDataModule2 : public QObject {
    Q_OBJECT
public:
    //! DataModuleCreate: the local store lives in the current (program) directory. Nothing is
    //! connected or opened here.
    explicit TDataModule2(QObject* parent = nullptr);
    ~TDataModule2() override;

    vem::db::Connection* UniConnection1;
    SqlStatement UniSQL1;
    SqlQuery UniQuery1;
    std::unique_ptr<vem::local::LocalStore> TdbDatabase1;

    vem::db::Table* tbl_T_Termtip = nullptr;
    vem::db::Table* tbl_T_Artip = nullptr;
    vem::db::Table* tbl_T_Rtip = nullptr;
    vem::db::Table* tbl_T_Termcs = nullptr;
    vem::db::Table* tbl_T_Gyarto = nullptr;
    vem::db::Table* tbl_T_Szall = nullptr;
    vem::db::Table* tbl_T_Termek = nullptr;
    vem::db::Table* tbl_Kiv_ossz = nullptr;
    vem::db::Table* tbl_T_Irsz = nullptr;
    vem::db::Table* tbl_T_Orsz = nullptr;
    vem::db::Table* tbl_Cimtar = nullptr;
    vem::db::Table* tbl_Cimtar_tmp = nullptr;
    vem::db::Table* tbl_Vemsor = nullptr;
    vem::db::Table* tbl_T_Ctip = nullptr;
    vem::db::Table* tbl_Vkod_tmp = nullptr;
    vem::db::Table* tbl_HInaplo = nullptr;
    vem::db::Table* tbl_M_naplo = nullptr;
    vem::db::Table* tbl_Nevnap = nullptr;
    vem::db::Table* tbl_Config = nullptr;
    vem::db::Table* tbl_T_Termek_tmp = nullptr;

    //! The current warehouse, the program directory and the immediate-receipt flag.
    Workstation& workstation() const { return *m_workstation; }

    //! The lock rows this workstation takes in `Config`.
    ConfigLocks& configLocks() const { return *m_configLocks; }

    //! The work-table runs this workstation began and has not yet seen deleted.
    UnfinishedRuns& unfinishedRuns() const { return *m_unfinishedRuns; }

    //! A table object by its name ("tbl_RC_mozg"), or null.
    vem::db::Table* table(const QString& objectName) const;
    //! A data source by its name ("dsr_T_Termek"), or null.
    vem::db::DataSource* dataSource(const QString& name) const;
    //! The table object and data source of a warehouse slot 'A'..'J'; null for another letter.
    vem::db::Table* movementTable(QChar slot) const;
    vem::db::DataSource* movementSource(QChar slot) const;
    //! The slot 'A'..'J' whose movement rows `source` shows; a null QChar for any other source.
    QChar movementSlotOf(const vem::db::DataSource* source) const;
    //! The table object behind a data source, as the dialogs compare them.
    vem::db::DataSource* dataSourceOf(const vem::db::Table* table) const;

    //! Every table object in the order the main window opens them.
    QList<vem::db::Table*> tablesInOpeningOrder() const;
    //! Opens every table object, then deletes the rows of runs this workstation left unfinished
    //! (UnfinishedRuns::cleanUp; a warning when some had to be left for later).
    void openTables();
    //! Builds the indexes an older database lacks, in the background (AddedIndexBuilder); also
    //! asked whenever a statement finds an index gone.
    void buildMissingIndexes() { m_indexBuilder->start(); }
    AddedIndexBuilder& indexBuilder() const { return *m_indexBuilder; }
    void closeTables();

    // ---- the shared handlers ----
    //! "Biztosan törölhető ?" under "Törlés jóváhagyás:"; false abandons the delete silently.
    bool ConfirmDelete(vem::db::Table& table);
    vem::db::ErrorAction tbl_T_TermtipEditError(vem::db::Table& table, const vem::db::DbError& error);
    vem::db::ErrorAction tbl_T_TermtipPostError(vem::db::Table& table, const vem::db::DbError& error);
    vem::db::ErrorAction tbl_T_TermtipDeleteError(vem::db::Table& table, const vem::db::DbError& error);
    //! A work-table run's rows that could not be deleted (its reset or end): one box, the retry
    //! question for a lock refusal, the error's own text for anything else. The rows held are
    //! not read again: nothing after the answer waits on the lock that refused the delete.
    vem::db::ErrorAction runRowsDeleteError(vem::db::Table& table, const vem::db::DbError& error);
    void UniConnection1ConnectionLost();
    void tbl_VemsorAfterRefresh();
    //! The stock card's row count, after every move of the product or a movement table.
    void StockCardCount();

private:
    void createTables();
    void wireHandlers();
    void writeCount(vem::db::Table* table, const QString& formName, bool onlyWhileShowing) const;
    //! A row gone on another workstation: rowGoneText, the table read again, its count rewritten.
    vem::db::ErrorAction refuseGoneRow(vem::db::Table& table);
    //! A store given up whose answer was lost and that the server cannot be asked about now.
    vem::db::ErrorAction tellStoreInDoubt();

    // Which dialog shows the record count of which table.
    struct CountWriter {
        vem::db::Table* table;
        QString form;
        bool onlyWhileShowing;
    };
    std::vector<CountWriter> m_countWriters;

    QHash<QString, vem::db::Table*> m_tables;
    QHash<QString, vem::db::DataSource*> m_sources;
    Workstation* m_workstation;
    // A member, not a child: it gives its holder connection back before the connection goes.
    std::unique_ptr<ConfigLocks> m_configLocks;
    std::unique_ptr<UnfinishedRuns> m_unfinishedRuns;
    std::unique_ptr<AddedIndexBuilder> m_indexBuilder;
};

} // namespace vem::data
