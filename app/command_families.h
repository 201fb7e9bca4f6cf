// The steps the main window's commands share: refresh the tables a command works on, refuse an
// empty table with its notice, test that a warehouse is chosen, then open the dialog modally or
// preview the report layout.
#pragma once

#include <QList>
#include <QString>

namespace vem::db {
class Table;
}
namespace vem::data {
class TDataModule2;
class Workstation;
} // namespace vem::data

namespace vem::app {

//! A table whose emptiness refuses a command, and the notice shown then.
struct EmptyRefusal {
    vem::db::Table* table;
    QString text;
};

//! The rows the server holds in the table, whatever a filter of the shared table object hides.
qint64 serverRowCount(vem::data::TDataModule2& data, const vem::db::Table& table);

//! Re-reads `refreshes`, then refuses with `refusal`'s notice only when the server holds no row
//! of its table (a filter that hides every row does not refuse), else shows the form modally.
void ShowFormIfServerTableNotEmpty(vem::data::TDataModule2& data, const QList<vem::db::Table*>& refreshes,
                                   const EmptyRefusal& refusal, const QString& formName);

//! Re-reads each table from the server, in the order given; filters and orders stay.
void RefreshTables(const QList<vem::db::Table*>& tables);

//! Tests the tables in the order given, as last read; the first empty one shows its notice
//! under "Figyelem:" (OK) and the answer is true. False when none of them is empty.
bool RefusedAsEmpty(const QList<EmptyRefusal>& refusals);

//! Opens the dialog with that object name ("Form30") modally; returns when it closes.
void ShowForm(const QString& formName);

//! Previews the report layout with that object name ("QuickReport58"); returns when the
//! preview closes.
void PreviewReport(const QString& reportName);

//! Refreshes the tables, then opens the dialog.
void RefreshAndShowForm(const QList<vem::db::Table*>& refreshes, const QString& formName);

//! Refreshes the tables, refuses when one of the tested tables is empty, else opens the dialog.
void ShowFormIfTableNotEmpty(const QList<vem::db::Table*>& refreshes, const QList<EmptyRefusal>& refusals,
                             const QString& formName);

//! Refreshes the product table first when `productsFirst`, then the warehouse table and the
//! ten movement tables from slot A to J; then as ShowFormIfTableNotEmpty.
void ShowFormAfterRefreshAll(vem::data::TDataModule2& data, bool productsFirst, const QList<EmptyRefusal>& refusals,
                             const QString& formName);

//! Refreshes the tables, refuses an empty one, else previews the layout.
void PreviewReportIfNotEmpty(const QList<vem::db::Table*>& refreshes, const EmptyRefusal& refusal,
                             const QString& reportName);

//! The warehouse table and the ten movement tables, in the order they are refreshed.
QList<vem::db::Table*> warehouseAndMovementTables(vem::data::TDataModule2& data);

//! True when a warehouse is chosen: the slot letter and the name of the current warehouse are
//! both non-blank. Otherwise shows "Nincs kiválasztva a használni kívánt vemsor !!!" under
//! "Figyelem:" and answers false.
bool RequireCurrentWarehouse(const vem::data::Workstation& workstation);

//! The product table and the movement table of the workstation's current warehouse slot: what
//! the movement commands of the menu refresh after the warehouse test. A slot letter outside
//! "A" to "J" gives the product table alone.
QList<vem::db::Table*> currentWarehouseTables(vem::data::TDataModule2& data);

} // namespace vem::app
