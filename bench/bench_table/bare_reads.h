// The bare Qt SQL side of the figures: plain QSqlQuery code that reads what a table object reads.
#pragma once

#include "data/schema/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace vem::bench {

//! Every column but the pictures, FLOAT columns as CAST(... AS DOUBLE), as a table object reads them.
QString bareSelectList(const vem::data::TableDef& table);

//! Runs `sql` forward-only and reads every value of every row with value(i); returns the rows.
//! Throws BenchError on a failure.
int readAllRows(QSqlDatabase db, const QString& sql);

//! Reads every value of the rows of an executed query; returns the rows.
int readRows(QSqlQuery& q);

//! readRows() that also keeps the first row's value of `column` (empty when there is no row).
struct FirstOfRows {
    int rows = 0;
    QString first;
};
FirstOfRows readRowsKeepingFirst(QSqlQuery& q, const QString& column);

//! Runs `sql` with `binds` through the binary-protocol reader the table objects read with (the
//! fastest client path the project has: no QVariant per value) and fetches every row; returns
//! the rows. Throws BenchError on a failure.
int readBinary(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

//! readBinary() without storing the result first: each row fetched as it comes from the server,
//! as a table object reads the rows after its first screen.
int readStreamed(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

//! readBinary() that also keeps the first row's text of `column`, one of the backquoted names of
//! `selectList` (as bareSelectList() writes it) that `sql` selects first.
FirstOfRows readBinaryKeepingFirst(QSqlDatabase db, const QString& sql, const QString& selectList, const QString& column,
                                   const QVariantList& binds = {});

//! Executes a prepared query; throws BenchError on a failure.
void execPrepared(QSqlQuery& q, const char* what);

//! Prepares `sql` forward-only, binds `binds` in turn and executes it; throws BenchError naming
//! the statement on a failure.
QSqlQuery bareExec(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

} // namespace vem::bench
