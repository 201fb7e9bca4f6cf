// The filter builders' row parts, memo lines and filter text.
#include "overviews/filter_lines.h"

namespace vem::overviews {

namespace {

bool isTrimmed(QChar c)
{
    // Drops every character up to and including the space (U+0020), which covers control
    // characters. Other Unicode spaces such as the no-break space are kept.
    return c.unicode() <= u' ';
}

bool isConnective(const QString& text)
{
    // Case-sensitive: "and" is not a connective and gets quoted.
    return text == u"And" || text == u"Or" || text == u"Xor";
}

} // namespace

QString trimmedFilterText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString quotedFilterText(const QString& text)
{
    QString inner = text;
    // Example: O'Brien becomes 'O''Brien'.
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

FilterRowParts filterRowParts(const FilterRowTexts& row, const QList<FilterField>& fields)
{
    const QString field = trimmedFilterText(row.field);
    const FilterField* known = nullptr;
    for (const FilterField& f : fields)
        if (field == QStringView(f.caption)) {
            known = &f;
            break;
        }
    FilterRowParts parts;
    if (known)
        parts.field = QString::fromLatin1(known->column);
    else if (!field.isEmpty())
        parts.field = quotedFilterText(field);
    parts.op = trimmedFilterText(row.op);
    const QString value = trimmedFilterText(row.value);
    // A bare column's value is taken as typed and trimmed, even when empty. A non-bare blank value
    // becomes '' only when both a field and an operator are present. If the field or operator is
    // missing, the raw value is kept: a row holding only "  " in its value gives a line of blanks,
    // which filterTextOfMemo trims away.
    if (known && known->bare)
        parts.value = value;
    else if (!value.isEmpty())
        parts.value = quotedFilterText(value);
    else if (!field.isEmpty() && !parts.op.isEmpty())
        parts.value = QStringLiteral("''");
    else
        parts.value = row.value;
    const QString connective = trimmedFilterText(row.connective);
    if (connective.isEmpty() || isConnective(connective))
        parts.connective = connective;
    else
        parts.connective = quotedFilterText(connective);
    return parts;
}

QStringList filterMemoLines(const QList<FilterRowParts>& rows)
{
    QStringList lines;
    for (const FilterRowParts& r : rows)
        if (!(r.field + r.op + r.value + r.connective).isEmpty())
            lines << r.field + u' ' + r.op + u' ' + r.value + u' ' + r.connective;
    return lines;
}

QString filterTextOfMemo(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += trimmedFilterText(line) + u' ';
    return trimmedFilterText(text);
}

} // namespace vem::overviews
