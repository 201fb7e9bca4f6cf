// The shared data module.
#include "data/module/data_module.h"

#include "data/module/database_messages.h"
#include "data/schema/schema.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/row_count.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QWidget>

namespace vem::data {

using vem::db::DataSource;
using vem::db::ErrorAction;
using vem::db::Table;

namespace {

// Asked when rows could not be deleted for another user's lock: of the row a user chose to
// delete, and of a work-table run's rows.
const QString deleteRetryQuestion = QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

// The order in which the main window opens (and closes) the table objects.
const QStringList& openingOrder()
{
    static const QStringList order = {
        QStringLiteral("T_termtip"), QStringLiteral("T_artip"), QStringLiteral("T_rtip"), QStringLiteral("T_termcs"),
        QStringLiteral("Gyarto"), QStringLiteral("Szall"), QStringLiteral("Termek"), QStringLiteral("Kiv_ossz"),
        QStringLiteral("Irsz"), QStringLiteral("Orsz"), QStringLiteral("Cimtar"), QStringLiteral("Cimtar_tmp"),
        QStringLiteral("Vemsor"), QStringLiteral("T_Ctip"), QStringLiteral("Vkod_tmp"), QStringLiteral("Hinapl"),
        QStringLiteral("M_naplo"), QStringLiteral("Nevn"), QStringLiteral("Termek_tmp"), QStringLiteral("Config"),
        QStringLiteral("VemzA_mozg"), QStringLiteral("VemzB_mozg"), QStringLiteral("VemzC_mozg"), QStringLiteral("VemzD_mozg"),
        QStringLiteral("VemzE_mozg"), QStringLiteral("VemzF_mozg"), QStringLiteral("VemzG_mozg"), QStringLiteral("VemzH_mozg"),
        QStringLiteral("VemzI_mozg"), QStringLiteral("VemzJ_mozg"),
    };
    return order;
}

QWidget* formWidget(const QString& name)
{
    return qobject_cast<QWidget*>(vem::ui::formByName(name));
}

} // namespace

TDataModule2::TDataModule2(QObject* parent)
    : QObject(parent),
      UniConnection1(new vem::db::Connection(this)),
      UniSQL1(*UniConnection1),
      UniQuery1(*UniConnection1),
      TdbDatabase1(std::make_unique<vem::local::LocalStore>(QDir::currentPath())),
      m_workstation(new Workstation(this)),
      m_configLocks(std::make_unique<ConfigLocks>(*UniConnection1)),
      m_unfinishedRuns(std::make_unique<UnfinishedRuns>(*TdbDatabase1, *UniConnection1, [this](const QString& name) {
          const TableDef* def = findSchemaTable(name);
          return def ? table(def->objectName) : nullptr;
      })),
      m_indexBuilder(std::make_unique<AddedIndexBuilder>(*UniConnection1))
{
    setObjectName(QStringLiteral("DataModule2"));
    connect(UniConnection1, &vem::db::Connection::indexGone, this, [this] { buildMissingIndexes(); });
    connect(m_indexBuilder.get(), &AddedIndexBuilder::built, UniConnection1, &vem::db::Connection::noteIndexAdded);
    UniConnection1->setObjectName(QStringLiteral("UniConnection1"));
    // Whatever reaches a message box of this program is worded by one mapping, in Hungarian.
    vem::ui::setErrorWording(&errorMessageText);
    createTables();
    wireHandlers();
}

TDataModule2::~TDataModule2()
{
    // A table object may still hold a row (an open transaction on a pool connection of the
    // shared connection). Children go in the order they were made, the connection first, so the
    // tables and their sources go here, giving their locks back while the connection still lives.
    qDeleteAll(m_sources);
    m_sources.clear();
    qDeleteAll(m_tables);
    m_tables.clear();
}

void TDataModule2::createTables()
{
    for (const TableDef& def : schemaTables()) {
        auto* t = new Table(*UniConnection1, def.name, this);
        t->setObjectName(def.objectName);
        t->setKeyFields(def.keyColumns.join(u';'), def.keyKind);
        t->setIndexFieldNames(def.indexOrder);
        auto* source = new DataSource(t, this);
        source->setObjectName(def.dataSourceName);
        m_tables.insert(def.objectName, t);
        m_sources.insert(def.dataSourceName, source);
    }
    tbl_T_Termtip = table(QStringLiteral("tbl_T_Termtip"));
    tbl_T_Artip = table(QStringLiteral("tbl_T_Artip"));
    tbl_T_Rtip = table(QStringLiteral("tbl_T_Rtip"));
    tbl_T_Termcs = table(QStringLiteral("tbl_T_Termcs"));
    tbl_T_Gyarto = table(QStringLiteral("tbl_T_Gyarto"));
    tbl_T_Szall = table(QStringLiteral("tbl_T_Szall"));
    tbl_T_Termek = table(QStringLiteral("tbl_T_Termek"));
    tbl_Kiv_ossz = table(QStringLiteral("tbl_Kiv_ossz"));
    tbl_T_Irsz = table(QStringLiteral("tbl_T_Irsz"));
    tbl_T_Orsz = table(QStringLiteral("tbl_T_Orsz"));
    tbl_Cimtar = table(QStringLiteral("tbl_Cimtar"));
    tbl_Cimtar_tmp = table(QStringLiteral("tbl_Cimtar_tmp"));
    tbl_Vemsor = table(QStringLiteral("tbl_Vemsor"));
    tbl_T_Ctip = table(QStringLiteral("tbl_T_Ctip"));
    tbl_Vkod_tmp = table(QStringLiteral("tbl_Vkod_tmp"));
    tbl_HInaplo = table(QStringLiteral("tbl_HInaplo"));
    tbl_M_naplo = table(QStringLiteral("tbl_M_naplo"));
    tbl_Nevnap = table(QStringLiteral("tbl_Nevnap"));
    tbl_Config = table(QStringLiteral("tbl_Config"));
    tbl_T_Termek_tmp = table(QStringLiteral("tbl_T_Termek_tmp"));
}

void TDataModule2::wireHandlers()
{
    // The retry questions: every table object but the inventory work table.
    for (Table* t : std::as_const(m_tables)) {
        if (t == tbl_T_Termek_tmp)
            continue;
        t->onEditError = [this](Table& table, const vem::db::DbError& e) { return tbl_T_TermtipEditError(table, e); };
        t->onPostError = [this](Table& table, const vem::db::DbError& e) { return tbl_T_TermtipPostError(table, e); };
        t->onDeleteError = [this](Table& table, const vem::db::DbError& e) { return tbl_T_TermtipDeleteError(table, e); };
    }
    for (Table* t : {tbl_Kiv_ossz, tbl_Vkod_tmp})
        t->onRunDeleteError = [this](Table& table, const vem::db::DbError& e) { return runRowsDeleteError(table, e); };
    // One warning, naming the cause met: another user's lock before the time running out.
    m_unfinishedRuns->onLeftForLater = [](const UnfinishedRuns::Outcome& outcome) {
        vem::ui::ShowWarningBox(outcome.locked > 0      ? leftForLaterLocked
                                : outcome.outOfTime > 0 ? leftForLaterOutOfTime
                                                        : leftForLaterFailed);
    };
    // The delete confirmations.
    for (Table* t : {tbl_T_Artip, tbl_T_Termtip, tbl_T_Termcs, tbl_T_Rtip, tbl_T_Gyarto, tbl_T_Szall, tbl_T_Termek, tbl_T_Ctip, tbl_Cimtar})
        t->beforeDelete = [this](Table& table) { return ConfirmDelete(table); };

    // The record counts written into the dialogs that show them.
    const struct {
        Table* table;
        const char* form;
        bool afterPost;
        bool afterDelete;
        bool onlyWhileShowing;
    } writers[] = {
        {tbl_T_Artip, "Form3", true, true, false},   {tbl_T_Termtip, "Form4", true, true, false},
        {tbl_T_Termcs, "Form5", true, true, false},  {tbl_T_Rtip, "Form6", true, true, false},
        {tbl_T_Irsz, "Form7", true, true, false},    {tbl_T_Orsz, "Form8", true, true, false},
        {tbl_T_Gyarto, "Form10", false, true, false}, {tbl_T_Szall, "Form14", false, true, false},
        {tbl_T_Termek, "Form27", false, true, false}, {tbl_T_Ctip, "Form117", true, true, false},
        {tbl_Cimtar, "Form116", true, true, true},
    };
    for (const auto& w : writers) {
        Table* t = w.table;
        const QString form = QString::fromLatin1(w.form);
        const bool only = w.onlyWhileShowing;
        m_countWriters.push_back({t, form, only});
        if (w.afterPost)
            connect(t, &Table::afterPost, this, [this, t, form, only] { writeCount(t, form, only); });
        if (w.afterDelete)
            connect(t, &Table::afterDelete, this, [this, t, form, only] { writeCount(t, form, only); });
    }

    // The stock card's count follows the product table and every movement table.
    connect(tbl_T_Termek, &Table::afterScroll, this, &TDataModule2::StockCardCount);
    for (QChar slot : warehouseSlots())
        connect(movementTable(slot), &Table::afterScroll, this, &TDataModule2::StockCardCount);

    // The shared work tables are read, checked and emptied run by run through the index on
    // their run key, whatever other runs hold.
    tbl_T_Termek_tmp->setKeyIndex(QStringLiteral("CARTMP"), QStringLiteral("CARTMP"));
    tbl_Kiv_ossz->setKeyIndex(QStringLiteral("SZUR"), QStringLiteral("SZUR"));
    tbl_Vkod_tmp->setKeyIndex(QStringLiteral("SZUR"), QStringLiteral("SZUR"));

    connect(tbl_Vemsor, &Table::afterRefresh, this, &TDataModule2::tbl_VemsorAfterRefresh);
    // The label work table is read again after every post.
    connect(tbl_Vkod_tmp, &Table::afterPost, this, [this] { tbl_Vkod_tmp->refresh(); });
    connect(UniConnection1, &vem::db::Connection::connectionLost, this, &TDataModule2::UniConnection1ConnectionLost);
}

Table* TDataModule2::table(const QString& objectName) const
{
    return m_tables.value(objectName);
}

DataSource* TDataModule2::dataSource(const QString& name) const
{
    return m_sources.value(name);
}

Table* TDataModule2::movementTable(QChar slot) const
{
    const auto tables = warehouseSlotTables(slot);
    return tables ? table(tables->tableObjectName) : nullptr;
}

DataSource* TDataModule2::movementSource(QChar slot) const
{
    const auto tables = warehouseSlotTables(slot);
    return tables ? dataSource(tables->dataSourceName) : nullptr;
}

QChar TDataModule2::movementSlotOf(const DataSource* source) const
{
    if (source)
        for (QChar slot : warehouseSlots())
            if (movementSource(slot) == source)
                return slot;
    return {};
}

DataSource* TDataModule2::dataSourceOf(const Table* t) const
{
    for (DataSource* s : m_sources)
        if (s->table() == t)
            return s;
    return nullptr;
}

QList<Table*> TDataModule2::tablesInOpeningOrder() const
{
    QList<Table*> out;
    for (const QString& name : openingOrder())
        out << table(findSchemaTable(name)->objectName);
    return out;
}

void TDataModule2::openTables()
{
    for (Table* t : tablesInOpeningOrder())
        t->open();
    // Rows this workstation's runs left behind (a failed cleanup, a program killed) go now.
    m_unfinishedRuns->cleanUp();
}

void TDataModule2::closeTables()
{
    for (Table* t : tablesInOpeningOrder())
        t->close();
}

// ---- handlers ----

bool TDataModule2::ConfirmDelete(Table&)
{
    return vem::ui::AskDeleteYesNoBox(QStringLiteral("Biztosan törölhető ?"), QStringLiteral("Törlés jóváhagyás:"));
}

ErrorAction TDataModule2::refuseGoneRow(Table& table)
{
    // No question: trying again cannot bring the row back, and would act on whatever row took
    // its place. The row shown is read again, and so is a count a dialog shows of the table.
    vem::ui::ShowWarningBox(rowGoneText);
    table.refresh();
    for (const CountWriter& w : m_countWriters)
        if (w.table == &table)
            writeCount(w.table, w.form, w.onlyWhileShowing);
    return ErrorAction::Abandon;
}

ErrorAction TDataModule2::tellStoreInDoubt()
{
    // The step is given up, and the rows are not read (the server cannot be asked now): the
    // table's next store finds out what the server kept before it is sent.
    vem::ui::ShowWarningBox(storeInDoubtText);
    return ErrorAction::Abandon;
}

ErrorAction TDataModule2::tbl_T_TermtipEditError(Table& table, const vem::db::DbError& error)
{
    // A lost connection is no other user's lock: the connection tells of it itself, and the
    // user starts the edit again.
    if (error.lossTold())
        return ErrorAction::Abandon;
    if (!error.isRowGone()
        && vem::ui::AskYesNoBox(QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"))) {
        table.refresh();
        return ErrorAction::Retry;
    }
    // The minimum-stock view runs under the hourglass; a refused edit puts the arrow back.
    if (QWidget* f = formWidget(QStringLiteral("Form99")); f && f->isVisible() && QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    if (error.isRowGone())
        return refuseGoneRow(table);
    table.refresh();
    return ErrorAction::Abandon;
}

ErrorAction TDataModule2::tbl_T_TermtipPostError(Table& table, const vem::db::DbError& error)
{
    if (error.isRowGone())
        return refuseGoneRow(table);
    if (error.number() == vem::db::errors::storeInDoubt)
        return tellStoreInDoubt();
    // The loss first, its box closed before the question: never two boxes at once.
    if (error.lossTold())
        vem::db::Connection::tellPendingLosses();
    const bool retry =
        vem::ui::AskYesNoBox(QStringLiteral("Adatok kiírása nem sikerült (másik felhasználó zárolta a táblát) ! Megpróbáljuk újra ?"));
    table.refresh();
    return retry ? ErrorAction::Retry : ErrorAction::Abandon;
}

ErrorAction TDataModule2::tbl_T_TermtipDeleteError(Table& table, const vem::db::DbError& error)
{
    if (error.isRowGone())
        return refuseGoneRow(table);
    if (error.number() == vem::db::errors::storeInDoubt)
        return tellStoreInDoubt();
    if (error.lossTold())
        return ErrorAction::Abandon;
    vem::ui::ShowMessage(databaseErrorText(error));
    const bool retry = vem::ui::AskYesNoBox(deleteRetryQuestion);
    table.refresh();
    return retry ? ErrorAction::Retry : ErrorAction::Abandon;
}

ErrorAction TDataModule2::runRowsDeleteError(Table&, const vem::db::DbError& error)
{
    if (error.lossTold())
        return ErrorAction::Abandon;
    if (!error.isLockConflict()) {
        vem::ui::ShowMessage(databaseErrorText(error));
        return ErrorAction::Abandon;
    }
    // No refresh, whatever the answer: the run's rows are its own, as they stand on the server
    // (its delete failed whole), and reading them again would wait on the very lock that
    // refused the delete, a second failure of the one step. A retry deletes by the key again.
    return vem::ui::AskYesNoBox(deleteRetryQuestion) ? ErrorAction::Retry : ErrorAction::Abandon;
}

void TDataModule2::UniConnection1ConnectionLost()
{
    vem::ui::ShowWarningBox(QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
}

void TDataModule2::writeCount(Table* table, const QString& formName, bool onlyWhileShowing) const
{
    QWidget* form = formWidget(formName);
    if (!form || (onlyWhileShowing && !form->isVisible()))
        return;
    if (auto* label = form->findChild<QLabel*>(QStringLiteral("Label2")))
        vem::forms::showRowCount(*label, table);
}

void TDataModule2::tbl_VemsorAfterRefresh()
{
    QWidget* form = formWidget(QStringLiteral("Form23"));
    if (!form || !form->isVisible())
        return;
    if (auto* button = form->findChild<QWidget*>(QStringLiteral("BitBtn2")))
        button->setEnabled(!tbl_Vemsor->isEmpty());
}

void TDataModule2::StockCardCount()
{
    QWidget* form = formWidget(QStringLiteral("Form86"));
    if (!form || !form->isVisible())
        return;
    // The data set behind the grid's data source: it changes as the dialog switches tables.
    auto* grid = form->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
    DataSource* source = grid ? grid->dataSource() : nullptr;
    auto* label = form->findChild<QLabel*>(QStringLiteral("Label7"));
    if (source && source->table() && label)
        vem::forms::showRowCount(*label, source->table());
}

} // namespace vem::data
