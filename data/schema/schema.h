// The 30 server tables: their creation statements, columns, indexes, and the table object and
// data source that the data module opens on each.
#pragma once

#include "platform/db/column.h"
#include "platform/db/row_identity.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace vem::data {

struct TableDef {
    int number = 0;           //!< 1..30, the creation order; the login's question names it
    QString name;             //!< the table as created, e.g. "Termek"
    //! The statement lines as sent, blanks included; the first starts with ".`Name` (" and
    //! follows the database name (see creationStatement()).
    QStringList creationLines;
    QList<vem::db::Column> columns; //!< in column order, read from the statement lines
    QStringList indexNames;         //!< in the order they are declared
    QList<QStringList> indexColumns; //!< the columns of indexNames[i], in index order
    QString objectName;     //!< the data module's table object, e.g. "tbl_T_Termek"
    QString dataSourceName; //!< its data source, "dsr_" + the same suffix
    QStringList keyColumns; //!< the columns that find the row to lock, refresh, write or delete
    vem::db::KeyKind keyKind = vem::db::KeyKind::Repeating; //!< whether they name one thing by design
    QString indexOrder;     //!< the initial order, "A" or "A;B"; empty for the server's order
};

//! The 30 tables in creation order (number 1 to 30).
const QList<TableDef>& schemaTables();

//! The table of that exact name (letter case counts), or null.
const TableDef* findSchemaTable(QStringView name);

//! The table whose table object has that exact name, or null.
const TableDef* findSchemaTableByObject(QStringView objectName);

//! The text the login sends to create `table` in `databaseName`: "CREATE TABLE " and the name as
//! typed (not quoted) in front of the first line, every line followed by "\n".
QString creationStatement(const TableDef& table, const QString& databaseName);

//! What one warehouse slot binds together: its movement table, that table's table object and
//! data source, and the product's item-number and stock columns of the slot.
struct WarehouseSlotTables {
    QChar slot;                //!< 'A'..'J'
    QString movementTable;     //!< "VemzA_mozg"
    QString tableObjectName;   //!< "tbl_RA_mozg"
    QString dataSourceName;    //!< "dsr_RA_mozg"
    QString itemNumberColumn;  //!< "TTSZA"
    QString stockColumn;       //!< "KESZLA"
};

//! The tables of slot 'A' to 'J'; nullopt for any other character, lower case letters included.
std::optional<WarehouseSlotTables> warehouseSlotTables(QChar slot);

//! The ten slot letters 'A' to 'J' in order.
const QList<QChar>& warehouseSlots();

} // namespace vem::data
