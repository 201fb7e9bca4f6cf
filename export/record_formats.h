// The five export record formats as data: the columns with their CSV header fields and TXT
// labels, the header line, the label width and the memo column; and the two line makers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vem::exports {

struct ExportColumn {
    QString column;   //!< "GYART"
    QString csvField; //!< the header's field, "Gyártó"
    QString label;    //!< the TXT label, "Gyártó"
};

struct RecordFormat {
    QString header;            //!< the CSV header line, character for character
    int labelWidth = 0;        //!< W: labels are filled to W - 2, further memo lines start with W blanks
    QString memoColumn;        //!< written only in the TXT block
    QList<ExportColumn> columns;
};

const RecordFormat& manufacturerFormat();
const RecordFormat& supplierFormat();
const RecordFormat& warehouseFormat();
const RecordFormat& productFormat();
const RecordFormat& movementFormat();

//! A CSV record from a row's value texts, joined by ";". A value holding ";", CR or LF would
//! shift or split the record in every reader: it is written in double quotes, its own quotes
//! doubled. Every other value is written as it is, quotes included.
QString csvLine(const QStringList& values);

//! A TXT block from a row's value texts (in the format's column order) and its memo's lines:
//! one labelled line per column, the memo block, the separator of 99 "-".
QStringList textBlock(const RecordFormat& format, const QStringList& values, const QStringList& memoLines);

} // namespace vem::exports
