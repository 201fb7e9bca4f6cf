// The memo's lines at a fixed column.
#include "export/memo_lines.h"

namespace vem::exports {

namespace {
void wrapInto(QStringList& out, QStringView line, int column)
{
    while (line.size() > column) {
        // The last blank that still fits; a blank in the first place would leave a line of
        // nothing but itself, so the word is cut at the column instead.
        const qsizetype blank = line.left(column).lastIndexOf(QLatin1Char(' '));
        const qsizetype cut = blank > 0 ? blank + 1 : column;
        out << line.left(cut).toString();
        line = line.mid(cut);
    }
    if (!line.isEmpty() || out.isEmpty())
        out << line.toString();
}
} // namespace

QStringList memoLines(const QString& text, int column)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        QStringList wrapped;
        wrapInto(wrapped, QStringView(text).mid(start, end - start), column);
        out << wrapped;
        if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return out;
}

} // namespace vem::exports
