// What the table object's source files share about names and values: column lists as "A;B",
// a column's name as SQL names it, a value read as a number.
#pragma once

#include "platform/db/column.h"
#include "platform/db/db_error.h"
#include "platform/text/number_text.h"

#include <QStringList>
#include <QVariant>

namespace vem::db::table_text {

//! "MEGN; TTSZ" as {"MEGN", "TTSZ"}: parts trimmed, empty parts left out.
inline QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

inline QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

//! A value of `column` as a number: NULL 0, a text parsed as a decimal (ValueError when it is none).
inline double numberOf(const Column& column, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (column.isText()) {
        const auto parsed = vem::text::parseDecimal(v.toString());
        if (!parsed)
            throw ValueError(column.name, QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return *parsed;
    }
    return v.toDouble();
}

} // namespace vem::db::table_text
