// Stored texts that equal a value once both are trimmed.
#include "platform/db/trimmed_match.h"

namespace vem::db {

QString trimmedMatchCondition(const QString& column)
{
    // The range on the column's own collation keeps its index; so do the binary equality and the
    // prefix of a no-break space, which trimming removes too but the collation sorts after "!".
    return QStringLiteral("(`%1` = CONVERT(? USING latin2) COLLATE latin2_bin OR `%1` < '!'"
                          " OR `%1` LIKE CONCAT(CHAR(160 USING latin2), '%'))")
        .arg(column);
}

bool sameTrimmed(const QString& stored, const QString& value)
{
    return stored.trimmed() == value.trimmed();
}

} // namespace vem::db
