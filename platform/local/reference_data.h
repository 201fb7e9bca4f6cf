// The reference data shipped with the program: settlements, countries and name days.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vem::local {

enum class ReferenceTable { Settlements, Countries, NameDays };

struct ReferenceTableInfo {
    QString name;        //!< table name, in the local store and on the server: "Irsz", "Orsz", "Nevn"
    QStringList columns; //!< columns in file and table order
    QString orderColumn; //!< the column whose order the rows are read in
};

//! The three tables in the order the login offers them: settlements, countries, name days.
const QList<ReferenceTable>& referenceTables();
const ReferenceTableInfo& referenceTableInfo(ReferenceTable table);

//! The rows of the shipped file, in file order, one text per column. A file whose header does
//! not name the table's columns, or a row with another number of fields, throws
//! std::runtime_error (the files are compiled in, so this is a build fault).
QList<QStringList> shippedReferenceRows(ReferenceTable table);

} // namespace vem::local
