// A small reader of our own CREATE TABLE texts: columns with their types, and indexes.
#include "data/schema/creation_parser.h"

#include <stdexcept>

namespace vem::data {

namespace {

using vem::db::Column;
using vem::db::ColumnType;

// Walks the joined text with one position, m_pos, that only moves forward; every reading method
// either advances past what it read or throws through fail().
class Reader {
public:
    explicit Reader(QString text) : m_text(std::move(text)) {}

    [[noreturn]] void fail(const char* expected) const
    {
        // The message gives the position and at most 30 characters from there, so the error shows
        // the text the reader stopped on.
        const QString message = QStringLiteral("creation statement: %1 expected at %2: \"%3\"")
                                    .arg(QLatin1String(expected))
                                    .arg(m_pos)
                                    .arg(m_text.mid(m_pos, 30));
        throw std::invalid_argument(message.toStdString());
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    //! Consumes `word` (after blanks) when it comes next.
    bool accept(QLatin1StringView word)
    {
        skipBlanks();
        // A plain, case-sensitive prefix test with no word boundary: accept("INT") also consumes
        // the first three letters of "INTEGER".
        if (!QStringView(m_text).mid(m_pos).startsWith(word))
            return false;
        m_pos += word.size();
        return true;
    }

    void expect(QLatin1StringView word, const char* what)
    {
        if (!accept(word))
            fail(what);
    }

    //! A name in back quotes.
    QString quotedName()
    {
        expect(QLatin1StringView("`"), "a quoted name");
        const qsizetype close = m_text.indexOf(QLatin1Char('`'), m_pos);
        // close equals m_pos for an empty name `` and is -1 when no closing quote follows; both
        // fail.
        if (close <= m_pos)
            fail("a name and its closing quote");
        QString name = m_text.mid(m_pos, close - m_pos);
        m_pos = close + 1;
        return name;
    }

    int number()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            ++m_pos;
        bool ok = false;
        const int value = QStringView(m_text).mid(start, m_pos - start).toInt(&ok);
        // Only digits are read, so a sign or a missing width makes toInt fail; 0 is refused as
        // well, so CHAR(0) fails.
        if (!ok || value <= 0)
            fail("a width");
        return value;
    }

    Column columnType(QString name)
    {
        Column column{std::move(name), ColumnType::Char, 0};
        if (accept(QLatin1StringView("CHAR("))) {
            column.width = number();
            expect(QLatin1StringView(")"), "\")\" after the width");
        } else if (accept(QLatin1StringView("TEXT"))) {
            column.type = ColumnType::Text;
        } else if (accept(QLatin1StringView("FLOAT"))) {
            column.type = ColumnType::Float;
        } else if (accept(QLatin1StringView("INT"))) {
            column.type = ColumnType::Int;
        } else if (accept(QLatin1StringView("BOOLEAN"))) {
            column.type = ColumnType::Boolean;
        } else if (accept(QLatin1StringView("LONGBLOB"))) {
            column.type = ColumnType::Blob;
        } else {
            fail("a column type");
        }
        // The blank is checked before accept(), which would skip blanks by itself: "INT NULL"
        // passes, while "INTEGER NULL" stops after "INT" at 'E' and fails, as does "CHAR(5)NULL".
        if (atEnd() || !m_text[m_pos].isSpace() || !accept(QLatin1StringView("NULL")))
            fail("a blank and NULL after the type");
        return column;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

ParsedTable parseCreationLines(const QStringList& lines)
{
    // Joined with line breaks, which skipBlanks() passes over like spaces, so a line may end after
    // any comma.
    Reader in(lines.join(QLatin1Char('\n')));
    ParsedTable table;
    // The text starts at the dot because the database name stands before it in
    // creationStatement().
    in.expect(QLatin1StringView("."), "\".\" before the table name");
    table.name = in.quotedName();
    in.expect(QLatin1StringView("("), "\"(\"");
    for (;;) {
        // Each item is either an index, with one or more quoted columns in parentheses, or a
        // column with its type; the two kinds may come in any order.
        if (in.accept(QLatin1StringView("INDEX"))) {
            table.indexNames << in.quotedName();
            in.expect(QLatin1StringView("("), "\"(\" before the index columns");
            QStringList columns{in.quotedName()};
            while (in.accept(QLatin1StringView(",")))
                columns << in.quotedName();
            in.expect(QLatin1StringView(")"), "\")\" after the index columns");
            table.indexColumns << columns;
        } else {
            QString name = in.quotedName();
            table.columns << in.columnType(std::move(name));
        }
        // After every item the closing parenthesis ends the list, otherwise a comma must follow; a
        // comma right before ")" fails at quotedName().
        if (in.accept(QLatin1StringView(")")))
            break;
        in.expect(QLatin1StringView(","), "\",\" or \")\"");
    }
    in.expect(QLatin1StringView("ENGINE"), "ENGINE");
    in.expect(QLatin1StringView("="), "\"=\"");
    in.expect(QLatin1StringView("InnoDB"), "InnoDB");
    in.expect(QLatin1StringView(";"), "\";\"");
    in.skipBlanks();
    // Anything but blanks after the semicolon is refused.
    if (!in.atEnd())
        in.fail("the end of the statement");
    return table;
}

} // namespace vem::data
