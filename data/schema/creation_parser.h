// Reading a table's columns and indexes back from the lines of its CREATE TABLE statement, so
// that the statement text is the one place where they are written down.
#pragma once

#include "platform/db/column.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vem::data {

struct ParsedTable {
    QString name;
    QList<vem::db::Column> columns;
    QStringList indexNames;
    QList<QStringList> indexColumns; //!< the columns of indexNames[i]
};

//! Parses the lines of a creation statement as it follows "CREATE TABLE <database>":
//! ".`Name` ( `COL` TYPE NULL , ... INDEX `I` (`COL`, ...) ) ENGINE = InnoDB;". TYPE is one of
//! CHAR(n), TEXT, FLOAT, INT, BOOLEAN, LONGBLOB. Throws std::invalid_argument, naming the place,
//! on anything else.
ParsedTable parseCreationLines(const QStringList& lines);

} // namespace vem::data
