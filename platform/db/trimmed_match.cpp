// Stored texts that equal a value once both are trimmed.
#include "platform/db/trimmed_match.h"

namespace vem::db {

QString trimmedMatchCondition(const QString& column)
{
    // The range on the column's own collation keeps its index; so does the binary equality.
    return QStringLiteral("(`%1` = CONVERT(? USING latin2) COLLATE latin2_bin OR `%1` < '!')").arg(column);
}

bool sameTrimmed(const QString& stored, const QString& value)
{
    return stored.trimmed() == value.trimmed();
}

} // namespace vem::db
