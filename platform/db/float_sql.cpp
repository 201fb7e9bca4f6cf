// FLOAT values in server statements as the client reads them.
#include "platform/db/float_sql.h"

#include <QStringList>

namespace vem::db {

QString floatValueSql(const QString& quotedColumn)
{
    // The value rounded to 1, 2, ... 9 significant digits; the first that is the same float is
    // the shortest decimal (nine digits always are). ROUND of a DOUBLE divides an integer by a
    // power of ten, which gives the double nearest to that decimal, as the client's reading does.
    const QString c = quotedColumn;
    QStringList branches;
    branches << QStringLiteral("WHEN %1 = 0 THEN %1").arg(c);
    for (int digits = 1; digits <= 9; ++digits) {
        const QString rounded = QStringLiteral("ROUND(%1, %2 - FLOOR(LOG10(ABS(%1))))").arg(c).arg(digits - 1);
        branches << QStringLiteral("WHEN CAST(%1 AS FLOAT) = %2 THEN %1").arg(rounded, c);
    }
    return QStringLiteral("(CASE %1 ELSE %2 END)").arg(branches.join(u' '), c);
}

} // namespace vem::db
