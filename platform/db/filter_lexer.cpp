// Splitting a filter text into tokens.
#include "platform/db/filter_lexer.h"

#include "platform/db/db_error.h"

#include <cmath>

namespace vem::db::detail {

namespace {

bool isSeparator(QChar c) { return c == u',' || c == u'.'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        // Holds the end of the last token, so that trailing blanks do not move the End token: in
        // "a = 1  " the last token ends at 5, and End gets position 5, not 7.
        qsizetype lastEnd = 0;
        while (skipBlanks()) {
            tokens.push_back(next());
            lastEnd = m_at;
        }
        Token end;
        end.position = lastEnd;
        tokens.push_back(end);
        return tokens;
    }

private:
    bool skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
        return m_at < m_text.size();
    }

    // Gives a null QChar past the end, which is neither digit, separator nor quote, so lookahead
    // one or two characters ahead never reads out of range.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    // A sign followed by a digit, or by a separator and then a digit, starts a number: "-5", ",5"
    // and "+.5" qualify, while "-" or "," alone do not and are rejected as unexpected characters.
    bool startsNumber() const
    {
        qsizetype i = m_at;
        if (at(i) == u'+' || at(i) == u'-')
            ++i;
        return isDigit(at(i)) || (isSeparator(at(i)) && isDigit(at(i + 1)));
    }

    // The checks run in this order so that a sign or separator reaches the number test before
    // being rejected, and a letter reaches the name test only when no number starts there.
    Token next()
    {
        Token t;
        t.position = m_at;
        const QChar c = m_text[m_at];
        if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? TokenKind::Open : TokenKind::Close;
            ++m_at;
        } else if (c == u'=' || c == u'<' || c == u'>') {
            readOperator(t);
        } else if (c == u'\'') {
            readText(t);
        } else if (c == u'"') {
            readQuotedName(t);
        } else if (startsNumber()) {
            readNumber(t);
        } else if (isNameStart(c)) {
            t.kind = TokenKind::Word;
            while (m_at < m_text.size() && isNameChar(m_text[m_at]))
                ++m_at;
            t.value = m_text.mid(t.position, m_at - t.position);
        } else {
            // The message counts characters from 1, while the error carries the 0-based index.
            throw FilterError(QStringLiteral("unexpected character \"%1\"%2").arg(c).arg(atCharacter(m_at)),
                              int(m_at));
        }
        // Keeps the token exactly as written, with quotes and sign, for error messages and for a
        // number compared with a text column.
        t.source = m_text.mid(t.position, m_at - t.position);
        return t;
    }

    // Takes at most two characters: "=<" gives Equal and then a separate "<" token, and "><" gives
    // Greater then Less.
    void readOperator(Token& t)
    {
        t.kind = TokenKind::Operator;
        const QChar c = m_text[m_at++];
        const QChar n = at(m_at);
        if (c == u'=') {
            t.op = RelOp::Equal;
        } else if (c == u'<' && n == u'>') {
            t.op = RelOp::NotEqual;
            ++m_at;
        } else if (n == u'=') {
            t.op = c == u'<' ? RelOp::LessEqual : RelOp::GreaterEqual;
            ++m_at;
        } else {
            t.op = c == u'<' ? RelOp::Less : RelOp::Greater;
        }
    }

    // Leaves out the enclosing quotes and turns each doubled quote into one, so 'it''s' yields
    // it's. An unclosed quote is reported at the opening quote's position.
    void readText(Token& t)
    {
        t.kind = TokenKind::Text;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size())
                throw FilterError(QStringLiteral("the text opened by the quote%1 is never closed").arg(atCharacter(t.position)),
                                  int(t.position));
            const QChar c = m_text[m_at++];
            if (c != u'\'') {
                t.value += c;
            } else if (at(m_at) == u'\'') {
                t.value += c; // '' stands for one quote
                ++m_at;
            } else {
                return;
            }
        }
    }

    // Has no escape: the name is everything up to the next double quote, so "" gives an empty
    // name.
    void readQuotedName(Token& t)
    {
        t.kind = TokenKind::QuotedName;
        const qsizetype close = m_text.indexOf(u'"', m_at + 1);
        if (close < 0)
            throw FilterError(QStringLiteral("the column name opened by the double quote%1 is never closed")
                                  .arg(atCharacter(t.position)),
                              int(t.position));
        t.value = m_text.mid(m_at + 1, close - m_at - 1);
        m_at = close + 1;
    }

    // Takes a sign, digits, at most one separator, then digits, so "1.2.3" becomes 1.2 and then a
    // second number .3. The scanned form always has a digit, so only a value beyond the double
    // range fails here.
    void readNumber(Token& t)
    {
        t.kind = TokenKind::Number;
        if (m_text[m_at] == u'+' || m_text[m_at] == u'-')
            ++m_at;
        while (isDigit(at(m_at)))
            ++m_at;
        if (isSeparator(at(m_at)))
            ++m_at;
        while (isDigit(at(m_at)))
            ++m_at;
        const auto value = parseFilterNumber(QStringView(m_text).mid(t.position, m_at - t.position));
        if (!value)
            throw FilterError(QStringLiteral("number out of range%1").arg(atCharacter(t.position)), int(t.position));
        t.number = *value;
    }

    // Refers to the caller's text, so a Lexer must not outlive it; tokenizeFilter uses one only
    // within its call.
    const QString& m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<double> parseFilterNumber(QStringView text)
{
    qsizetype i = 0;
    QString normal;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        normal += text[i++];
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    QStringView whole = text.mid(wholeStart, i - wholeStart);
    QStringView fraction;
    if (i < text.size() && isSeparator(text[i])) {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = text.mid(fractionStart, i - fractionStart);
    }
    if (i != text.size() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    normal += whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    normal += u'.';
    normal += fraction.isEmpty() ? QStringLiteral("0") : fraction.toString();
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString atCharacter(qsizetype position)
{
    // Position 0 reads " at character 1".
    return QStringLiteral(" at character %1").arg(position + 1);
}

std::vector<Token> tokenizeFilter(const QString& text)
{
    return Lexer(text).run();
}

} // namespace vem::db::detail
