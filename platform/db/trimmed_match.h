// Stored texts that equal a value once both are trimmed, looked up on the column's index.
#pragma once

#include <QString>

namespace vem::db {

//! A WHERE condition on `column` (an identifier from a fixed map) with one parameter, the trimmed
//! value. It selects the rows whose text is that value (binary; trailing blanks do not count)
//! and the few whose text begins with a blank, a control character or a no-break space (all
//! that QString::trimmed removes of latin2); all read on the column's index, never the whole
//! table. Which of them equal the value is told by sameTrimmed.
QString trimmedMatchCondition(const QString& column);

//! `stored` and `value` are the same text once both are trimmed (QString::trimmed, as names are
//! trimmed where rows are booked); letter case and accents count.
bool sameTrimmed(const QString& stored, const QString& value);

} // namespace vem::db
