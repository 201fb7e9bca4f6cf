// TForm23: deleting a warehouse.
#include "masterdata/warehouse_delete_dialog.h"

#include "data/module/data_module.h"
#include "data/module/database_messages.h"
#include "data/schema/schema.h"
#include "masterdata/warehouse_deletion.h"
#include "platform/db/table.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <optional>

namespace vem::masterdata {

using vem::forms::DbNavigator;

namespace {
// The fourth field makes the prefix edits, the three other edits, the memo and the type list
// read-only. The navigator has no Post or Cancel, so this dialog only moves between rows and
// refreshes.
const WarehouseRecordParams deleteParams{
    {QStringLiteral("Form23"), QStringLiteral("Vemsor adatok törlése:"), QSize(560, 400), true,
     QStringLiteral("Tárolt rekordok száma")},
    true,
    QStringLiteral("Bevételezési bizonylat előtag"),
    {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
     DbNavigator::Action::Refresh}};

// Reads a stored code the way deleteWarehouse does, so the slot this dialog counts and refreshes
// is the one the deletion empties. For example, "b" becomes 'B' and is looked up, while "AB" or an
// empty code gives nullopt without a lookup.
std::optional<vem::data::WarehouseSlotTables> slotOf(const QString& storedCode)
{
    const QString upper = storedCode.toUpper();
    return upper.size() == 1 ? vem::data::warehouseSlotTables(upper.front()) : std::nullopt;
}
} // namespace

TForm23::TForm23(QWidget* parent) : WarehouseRecordDialog(deleteParams, parent)
{
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Törlés"), QRect(336, 364, 104, 28),
                                    QStringLiteral("Vemsor adatainak törlése (vemsori mozgás adatok is) !"));
    // Without auto-default, Enter does not press the delete button when it has focus.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    // Puts the delete button between the memo and the finish button in the tab chain that the base
    // constructor built.
    setTabOrder(DBMemo1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };
}

void TForm23::FormShow()
{
    WarehouseRecordDialog::FormShow();
    // The button is only enabled here; refreshAfterDeletion disables it once the table is empty.
    if (table()->recordCount() > 0)
        BitBtn2->setEnabled(true);
}

bool TForm23::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    // The refresh and recount happen here, and returning true lets the navigator go on with every
    // action, Refresh included.
    if (action == DbNavigator::Action::Refresh) {
        table()->refresh();
        writeCount();
    }
    return true;
}

QString TForm23::question(qint64 rows)
{
    return QStringLiteral("A vemsorban %1 vemsori mozgás tétel van.  Biztosan törli a vemsor adatait (a mozgás tételek is "
                          "törlődnek, a törlés nem visszaállítható) ?")
        .arg(rows);
}

void TForm23::BitBtn2Click()
{
    auto& dm = *vem::ui::form<vem::data::TDataModule2>();
    vem::db::Table& t = *table();
    // The warehouse the user sees, kept before the refresh: only that one is deleted.
    const bool shown = !t.isEmpty();
    const QString code = shown ? t.asString(u"VEMZKOD") : QString();
    const QString name = shown ? t.asString(u"RNEV") : QString();
    // Taken from the code read before the refresh, so refreshAfterDeletion still re-reads the
    // right movement table when the row has vanished.
    const std::optional<vem::data::WarehouseSlotTables> tables = slotOf(code);
    const QChar slot = tables ? tables->slot : QChar();

    // This workstation's own pending edits end first; a product row it held would stop the
    // deletion like another workstation's.
    if (dm.tbl_T_Termek->state() != vem::db::TableState::Browse)
        dm.tbl_T_Termek->refresh();
    t.refresh();
    // Deleted or renamed elsewhere meanwhile: the refresh stands on a row the user has not seen.
    if (!shown || t.isEmpty() || t.asString(u"VEMZKOD") != code || t.asString(u"RNEV") != name) {
        // A table that was empty from the start gives no warning, only the refresh of the tables.
        if (shown)
            vem::ui::ShowWarningBox(vem::data::rowGoneText);
        refreshAfterDeletion(slot);
        return;
    }
    qint64 rows = 0;
    // A code that is no slot has no movement table, so the question reports 0 rows; an empty query
    // result also gives 0.
    if (tables) {
        QSqlQuery q = dm.UniConnection1->exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tables->movementTable), {},
                                                QStringLiteral("warehouse delete"));
        rows = q.next() ? q.value(0).toLongLong() : 0;
    }
    if (vem::ui::AskDeleteYesNoBox(question(rows), QStringLiteral("Vemsor adatok törlése:")))
        runDeletion(code, name);
    // Whatever the answer, the tables are read again so the dialog shows what the database now
    // holds.
    refreshAfterDeletion(slot);
}

void TForm23::runDeletion(const QString& storedCode, const QString& name)
{
    auto& dm = *vem::ui::form<vem::data::TDataModule2>();
    // Each pass runs the whole deletion as one transaction. The loop ends on success, on Gone, on
    // held products, or on a lock conflict not answered with Retry; any other DbError goes on to
    // the caller.
    for (;;) {
        try {
            WarehouseDeletion outcome;
            {
                // The wait cursor lives only in this block, so it is gone before any message box
                // opens.
                const vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
                outcome = deleteWarehouse(*dm.UniConnection1, storedCode, name, afterDeletionStatement);
            }
            // Deleted or renamed elsewhere while the question waited: nothing was done.
            if (outcome == WarehouseDeletion::Gone)
                vem::ui::ShowWarningBox(vem::data::rowGoneText);
            return;
        } catch (const ProductsHeldError&) {
            vem::ui::ShowWarningBox(QStringLiteral("Termék törzs nem szerkeszthető !!!"));
            return;
        } catch (const vem::db::DbError& e) {
            // The warehouse row (or its counter or a movement row) held by another workstation.
            if (!e.isLockConflict())
                throw;
            vem::db::Table& t = *table();
            // The warehouse table's delete-error handler chooses what happens. With no handler, or
            // any answer but Retry, the deletion is given up; Retry starts the transaction again
            // from the row lock.
            if (!t.onDeleteError || t.onDeleteError(t, e) != vem::db::ErrorAction::Retry)
                return;
        }
    }
}

void TForm23::refreshAfterDeletion(QChar slot)
{
    auto& dm = *vem::ui::form<vem::data::TDataModule2>();
    dm.tbl_T_Termek->refresh();
    table()->refresh();
    // The movement table is refreshed only when the data module returns one for the slot, which a
    // null slot may not have.
    if (vem::db::Table* movements = dm.movementTable(slot))
        movements->refresh();
    if (table()->isEmpty())
        BitBtn2->setEnabled(false);
    writeCount();
}

} // namespace vem::masterdata
