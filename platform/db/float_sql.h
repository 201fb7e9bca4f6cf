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
//! exact and the same in any order, so equal quantities in and out leave 0, not 4e-16. The
//! decimals carry magnitudes below 1e35: from there on the value is the saturated decimal
//! (±99…9,9…9), quietly, never one a strict statement would refuse.
QString floatDecimalSql(const QString& quotedColumn);
//! True when the DECIMAL `magnitudes` (a sum of floatDecimalSql values of magnitudes) lies below
//! the saturated decimal: the values were carried exactly, and so is any sum or difference of
//! them. A value beyond, or a sum that reached it (a stored DECIMAL sum saturates silently),
//! makes it false.
QString decimalCarriedSql(const QString& magnitudes);
//! True when the DOUBLE `expression` fits a FLOAT column (a larger magnitude is refused there).
QString floatHoldsSql(const QString& expression);

//! The float value of `expression` (a FLOAT column, or a DOUBLE holding a float's value) as four
//! bytes, NULL for NULL; floatFromBytesSql gives the value back exactly. Four bytes are the least
//! group_concat_max_len allows, so an ordered pick through GROUP_CONCAT(… LIMIT 1) is never cut,
//! whatever the server is set to. `expression` is repeated in the text: a column or a short one.
QString floatBytesSql(const QString& expression);
//! The DOUBLE of four bytes from floatBytesSql; NULL for NULL. `bytes` is repeated in the text.
QString floatFromBytesSql(const QString& bytes);

//! A DOUBLE expression that rounds the DOUBLE `expression` to `decimals` places with ties to the
//! even neighbour, as vem::text::roundDecimal(value, decimals, Tie::ToEven) does: on the shortest
//! decimal text of the value (1.015 gives 1.02, where ROUND of the binary value gives 1.01).
//! NULL stays NULL. No server setting changes it (no decimal division). `expression` is repeated
//! in the text: pass a column or a short expression.
QString roundHalfEvenSql(const QString& expression, int decimals);
//! Two decimals, ties to even: the server form of vem::text::roundHalfEven2.
inline QString roundHalfEven2Sql(const QString& expression) { return roundHalfEvenSql(expression, 2); }

} // namespace vem::db
