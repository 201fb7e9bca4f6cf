// FLOAT values in server statements as the client reads them.
#pragma once

#include <QString>

namespace vem::db {

//! A DOUBLE expression for the FLOAT column `quotedColumn` ("`KESZLA`") that gives what the
//! table objects read for it: the shortest decimal that reproduces the stored float (0.1, not
//! 0.100000001490116 as the server computes with it). So sums computed by the server round as
//! the same sums computed on the client. NULL stays NULL; 0 stays 0.
QString floatValueSql(const QString& quotedColumn);

} // namespace vem::db
