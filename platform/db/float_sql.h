// FLOAT values in server statements as the client reads them.
#pragma once

#include <QString>

namespace vem::db {

//! A DOUBLE expression for the FLOAT column `quotedColumn` ("`KESZLA`") that gives what the
//! table objects read for it: the shortest decimal that reproduces the stored float (0.1, not
//! 0.100000001490116 as the server computes with it). So sums computed by the server round as
//! the same sums computed on the client. NULL stays NULL; 0 stays 0.
QString floatValueSql(const QString& quotedColumn);
//! The same value as an exact DECIMAL(65,30) (the shortest decimal itself): sums of such are
//! exact and the same in any order, so equal quantities in and out leave 0, not 4e-16. Values
//! beyond 1e35 in magnitude saturate; quantities never come near.
QString floatDecimalSql(const QString& quotedColumn);

//! A DOUBLE expression that rounds the DOUBLE `expression` to `decimals` places with ties to the
//! even neighbour, as vem::text::roundDecimal(value, decimals, Tie::ToEven) does: on the shortest
//! decimal text of the value (1.015 gives 1.02, where ROUND of the binary value gives 1.01).
//! NULL stays NULL. `expression` is repeated in the text: pass a column or a short expression.
QString roundHalfEvenSql(const QString& expression, int decimals);
//! Two decimals, ties to even: the server form of vem::text::roundHalfEven2.
inline QString roundHalfEven2Sql(const QString& expression) { return roundHalfEvenSql(expression, 2); }

} // namespace vem::db
