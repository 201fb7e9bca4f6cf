// The steps the main window's commands share.
#include "app/command_families.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/report/previewable_report.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QSqlQuery>
#include <stdexcept>

namespace vem::app {

using vem::db::Table;

namespace {

// Looks a form up by object name and requires it to be a QDialog. qobject_cast gives nullptr both
// for a name that matches no form and for a form of another kind, and both cases are thrown as
// std::logic_error rather than shown to the user.
QDialog* dialogNamed(const QString& name)
{
    auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(name));
    if (!dialog)
        throw std::logic_error("no dialog named " + name.toStdString());
    return dialog;
}

} // namespace

void RefreshTables(const QList<Table*>& tables)
{
    for (Table* t : tables)
        t->refresh();
}

qint64 serverRowCount(vem::data::TDataModule2& data, const Table& table)
{
    // The table name is spliced in between backquotes rather than bound, since an identifier
    // cannot be a bound value. The count comes from the server, so a query that yields no row
    // answers 0.
    QSqlQuery q = data.UniConnection1->exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table.tableName()), {},
                                            QStringLiteral("count"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

namespace {
// One row answers the question; a count would read every row of a movement table.
bool serverTableEmpty(vem::data::TDataModule2& data, const Table& table)
{
    QSqlQuery q = data.UniConnection1->exec(QStringLiteral("SELECT 1 FROM `%1` LIMIT 1").arg(table.tableName()), {},
                                            QStringLiteral("emptiness"));
    return !q.next();
}
} // namespace

void ShowFormIfServerTableNotEmpty(vem::data::TDataModule2& data, const QList<Table*>& refreshes,
                                   const EmptyRefusal& refusal, const QString& formName)
{
    RefreshTables(refreshes);
    // This test queries the server directly, so the refreshes above do not decide the answer. They
    // still run even when the command is then refused.
    if (serverTableEmpty(data, *refusal.table)) {
        vem::ui::ShowWarningBox(refusal.text);
        return;
    }
    ShowForm(formName);
}

bool RefusedAsEmpty(const QList<EmptyRefusal>& refusals)
{
    // Stops at the first empty table in list order: if two listed tables are both empty, only the
    // first one's notice appears. An empty list refuses nothing.
    for (const EmptyRefusal& r : refusals) {
        if (r.table->isEmpty()) {
            vem::ui::ShowWarningBox(r.text);
            return true;
        }
    }
    return false;
}

void ShowForm(const QString& formName)
{
    vem::ui::showModal(dialogNamed(formName));
}

void PreviewReport(const QString& reportName)
{
    auto* report = dynamic_cast<vem::report::PreviewableReport*>(vem::ui::formByName(reportName));
    if (!report)
        throw std::logic_error("no report named " + reportName.toStdString());
    report->previewReport(nullptr);
}

void RefreshAndShowForm(const QList<Table*>& refreshes, const QString& formName)
{
    RefreshTables(refreshes);
    ShowForm(formName);
}

void ShowFormIfTableNotEmpty(const QList<Table*>& refreshes, const QList<EmptyRefusal>& refusals, const QString& formName)
{
    RefreshTables(refreshes);
    if (RefusedAsEmpty(refusals))
        return;
    ShowForm(formName);
}

QList<Table*> warehouseAndMovementTables(vem::data::TDataModule2& data)
{
    QList<Table*> tables{data.tbl_Vemsor};
    // The movement tables follow the warehouse table in the order warehouseSlots() gives, and they
    // are re-read in that order.
    for (QChar slot : vem::data::warehouseSlots())
        tables << data.movementTable(slot);
    return tables;
}

void ShowFormAfterRefreshAll(vem::data::TDataModule2& data, bool productsFirst, const QList<EmptyRefusal>& refusals,
                             const QString& formName)
{
    QList<Table*> refreshes;
    // With productsFirst the list runs products, warehouses, then the movement tables. Without it
    // the products are not re-read at all.
    if (productsFirst)
        refreshes << data.tbl_T_Termek;
    refreshes << warehouseAndMovementTables(data);
    ShowFormIfTableNotEmpty(refreshes, refusals, formName);
}

void PreviewReportIfNotEmpty(const QList<Table*>& refreshes, const EmptyRefusal& refusal, const QString& reportName)
{
    RefreshTables(refreshes);
    if (RefusedAsEmpty({refusal}))
        return;
    PreviewReport(reportName);
}

bool RequireCurrentWarehouse(const vem::data::Workstation& workstation)
{
    if (!workstation.warehouseChosen()) {
        vem::ui::ShowWarningBox(QStringLiteral("Nincs kiválasztva a használni kívánt vemsor !!!"));
        return false;
    }
    return true;
}

QList<Table*> currentWarehouseTables(vem::data::TDataModule2& data)
{
    QList<Table*> tables{data.tbl_T_Termek};
    // Blanks around the code are dropped, so " C" picks slot C. An empty code, a code of two or
    // more letters, or a letter for which movementTable gives nullptr leaves the product table
    // alone.
    const QString slot = data.workstation().v_rkod().trimmed();
    if (slot.size() == 1)
        if (Table* movements = data.movementTable(slot.front()))
            tables << movements;
    return tables;
}

} // namespace vem::app
