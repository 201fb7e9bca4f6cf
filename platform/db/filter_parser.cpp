// The grammar of filter texts and the typing of each comparison by the columns it names.
#include "platform/db/db_error.h"
#include "platform/db/filter_lexer.h"
#include "platform/db/filter.h"
#include "platform/db/filter_tree.h"
#include "platform/text/codepages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vem::db::detail {

namespace {

bool isConnective(const Token& t)
{
    return t.isKeyword(QLatin1StringView("AND")) || t.isKeyword(QLatin1StringView("OR"))
        || t.isKeyword(QLatin1StringView("XOR")) || t.isKeyword(QLatin1StringView("NOT"));
}

bool isOperand(const Token& t)
{
    return t.kind == TokenKind::Text || t.kind == TokenKind::Number || t.kind == TokenKind::QuotedName
        || (t.kind == TokenKind::Word && !isConnective(t));
}

QString quoted(const Token& t)
{
    return t.kind == TokenKind::End ? QStringLiteral("the end") : QStringLiteral("\"%1\"").arg(t.source);
}

RelOp mirrored(RelOp op)
{
    switch (op) {
    case RelOp::Less: return RelOp::Greater;
    case RelOp::Greater: return RelOp::Less;
    case RelOp::LessEqual: return RelOp::GreaterEqual;
    case RelOp::GreaterEqual: return RelOp::LessEqual;
    default: return op;
    }
}

// A FLOAT column holds single-precision values, so a literal compared with it is rounded the
// same way: "AKTK = 0,1" then finds the 0.1 that the column stores. A literal beyond the float
// range stays as it is; it still orders correctly against every stored value.
double roundedToFloat(double value)
{
    return std::fabs(value) <= double(FLT_MAX) ? double(float(value)) : value;
}

// One side of a comparison while it is parsed: the token and, for a name, its column.
struct Operand {
    const Token* token = nullptr;
    int column = -1;
};

class Parser {
public:
    Parser(const QString& text, const QList<Column>& columns)
        : m_tokens(tokenizeFilter(text)), m_columns(columns)
    {
    }

    NodePtr run()
    {
        if (peek().kind == TokenKind::End)
            return nullptr;
        NodePtr root = parseOr(nullptr).node;
        const Token& t = peek();
        if (t.kind == TokenKind::Close)
            fail(QStringLiteral("\")\" without a matching \"(\""), t);
        if (t.kind != TokenKind::End)
            fail(QStringLiteral("expected And, Or or Xor but found %1").arg(quoted(t)), t);
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_next]; }
    const Token& take() { return m_tokens[m_next++]; }

    [[noreturn]] static void fail(const QString& message, qsizetype position)
    {
        throw FilterError(message + atCharacter(position), int(position));
    }
    [[noreturn]] static void fail(const QString& message, const Token& t) { fail(message, t.position); }

    // A subtree while it is parsed, with its levels: every connective, Not and parenthesised
    // group on the way down to a comparison counts one (Filter::maxNesting).
    struct Sub {
        NodePtr node;
        int levels = 0;
    };

    static Sub combine(Node::Kind kind, Sub first, Sub second)
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->first = std::move(first.node);
        node->second = std::move(second.node);
        return {std::move(node), 1 + std::max(first.levels, second.levels)};
    }

    static Sub negated(Sub inner)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Not;
        node->first = std::move(inner.node);
        return {std::move(node), 1 + inner.levels};
    }

    [[noreturn]] static void tooDeep(const Token& t)
    {
        fail(QStringLiteral("nested deeper than %1 levels").arg(Filter::maxNesting), t);
    }

    // The limit is applied to every subtree once it is built (a run of one connective once it
    // is balanced), so nothing more than a few levels past it is ever built, walked or released.
    static Sub within(Sub sub, const Token& t)
    {
        if (sub.levels > Filter::maxNesting)
            tooDeep(t);
        return sub;
    }

    // A run of one connective is associative, so it is built as a balanced tree: a filter of
    // thousands of Or terms is then no deeper than a dozen levels for whatever walks it.
    static Sub balanced(Node::Kind kind, std::vector<Sub>& terms, size_t from, size_t to)
    {
        if (to - from == 1)
            return std::move(terms[from]);
        const size_t middle = from + (to - from) / 2;
        Sub first = balanced(kind, terms, from, middle);
        return combine(kind, std::move(first), balanced(kind, terms, middle, to));
    }

    // Left to right: the terms of each run of one connective balanced, the runs in order. Runs
    // of different connectives ("a Or b Xor c Or d") nest one level each, so a long alternation
    // is as deep as it is long and meets the limit.
    template <typename Next>
    Sub parseChain(const Token* after, std::initializer_list<std::pair<QLatin1StringView, Node::Kind>> connectives, Next next)
    {
        const auto kindOf = [&](const Token& t) -> std::optional<Node::Kind> {
            for (const auto& [word, kind] : connectives)
                if (t.isKeyword(word))
                    return kind;
            return std::nullopt;
        };
        Sub left = next(after);
        while (const std::optional<Node::Kind> kind = kindOf(peek())) {
            const Token& runStart = peek();
            std::vector<Sub> terms;
            terms.push_back(std::move(left));
            while (kindOf(peek()) == kind) {
                const Token& connective = take();
                terms.push_back(next(&connective));
            }
            left = within(balanced(*kind, terms, 0, terms.size()), runStart);
        }
        return left;
    }

    // `after` is the token that demanded what follows (a connective or "("), for the messages.
    Sub parseOr(const Token* after)
    {
        return parseChain(after, {{QLatin1StringView("OR"), Node::Kind::Or}, {QLatin1StringView("XOR"), Node::Kind::Xor}},
                          [this](const Token* a) { return parseAnd(a); });
    }

    Sub parseAnd(const Token* after)
    {
        return parseChain(after, {{QLatin1StringView("AND"), Node::Kind::And}}, [this](const Token* a) { return parseNot(a); });
    }

    Sub parseNot(const Token* after)
    {
        if (!peek().isKeyword(QLatin1StringView("NOT")))
            return parsePrimary(after);
        const Token& no = take();
        const Nesting deeper(*this, no);
        return within(negated(parsePrimary(&no)), no);
    }

    // One "(" or Not open while its inside is parsed. Each is a level of whatever holds it, so
    // counting the open ones refuses a text past the limit before the recursion that parses it
    // runs out of stack, and refuses no text that the limit takes.
    struct Nesting {
        Parser& parser;
        Nesting(Parser& p, const Token& t) : parser(p)
        {
            if (++parser.m_depth > Filter::maxNesting)
                tooDeep(t);
        }
        ~Nesting() { --parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    };

    Sub parsePrimary(const Token* after)
    {
        const Token& t = peek();
        if (t.kind == TokenKind::Open) {
            take();
            const Nesting deeper(*this, t);
            Sub inner = parseOr(&t);
            if (peek().kind == TokenKind::End)
                fail(QStringLiteral("the \"(\" is never closed"), t);
            if (peek().kind != TokenKind::Close)
                fail(QStringLiteral("expected \")\" but found %1").arg(quoted(peek())), peek());
            take();
            ++inner.levels;
            return within(std::move(inner), t);
        }
        if (isOperand(t))
            return parseComparison();
        if (t.kind == TokenKind::Operator)
            fail(QStringLiteral("missing operand before %1").arg(quoted(t)), t);
        if (after && t.kind == TokenKind::End)
            fail(QStringLiteral("nothing follows %1").arg(quoted(*after)), t);
        if (after)
            fail(QStringLiteral("expected a comparison after %1 but found %2").arg(quoted(*after), quoted(t)), t);
        fail(QStringLiteral("expected a comparison but found %1").arg(quoted(t)), t);
    }

    Sub parseComparison()
    {
        const Operand left = operand(take());
        const Token& opToken = peek();
        if (opToken.kind != TokenKind::Operator) {
            if (opToken.kind == TokenKind::End || opToken.kind == TokenKind::Close || isConnective(opToken))
                fail(QStringLiteral("%1 stands alone: a comparison operator and a second operand must follow it")
                         .arg(quoted(*left.token)),
                     *left.token);
            fail(QStringLiteral("expected a comparison operator after %1 but found %2")
                     .arg(quoted(*left.token), quoted(opToken)),
                 opToken);
        }
        take();
        if (!isOperand(peek()))
            fail(QStringLiteral("missing operand after %1").arg(quoted(opToken)), peek());
        const Operand right = operand(take());
        auto node = std::make_shared<Node>();
        node->comparison = typed(left, opToken, right);
        return {std::move(node), 0};
    }

    Operand operand(const Token& t)
    {
        Operand o{&t, -1};
        if (t.kind != TokenKind::Word && t.kind != TokenKind::QuotedName)
            return o;
        const auto column = findColumn(m_columns, t.value);
        if (!column)
            fail(QStringLiteral("unknown column %1").arg(quoted(t)), t);
        if (m_columns[*column].type == ColumnType::Blob)
            fail(QStringLiteral("the column %1 holds pictures and cannot be compared").arg(quoted(t)), t);
        o.column = *column;
        return o;
    }

    static Domain domainOf(ColumnType type)
    {
        switch (type) {
        case ColumnType::Float:
        case ColumnType::Int:
            return Domain::Number;
        case ColumnType::Boolean:
            return Domain::Boolean;
        default:
            return Domain::Text;
        }
    }

    Comparison typed(Operand left, const Token& opToken, Operand right) const
    {
        if (left.column < 0 && right.column < 0)
            fail(QStringLiteral("%1 %2 %3 compares no column")
                     .arg(left.token->source, opToken.source, right.token->source),
                 *left.token);
        RelOp op = opToken.op;
        if (left.column < 0) {
            std::swap(left, right);
            op = mirrored(op);
        }
        Comparison c;
        c.op = op;
        c.domain = domainOf(m_columns[left.column].type);
        c.left.column = left.column;
        if (right.column >= 0) {
            if (domainOf(m_columns[right.column].type) != c.domain)
                fail(QStringLiteral("the columns %1 and %2 hold different kinds of values and cannot be compared")
                         .arg(quoted(*left.token), quoted(*right.token)),
                     *right.token);
            c.right.column = right.column;
            c.inBinary = comparesInBinary(c);
            return c;
        }
        c.right = literal(*right.token, m_columns[left.column], c.domain);
        c.inBinary = comparesInBinary(c);
        return c;
    }

    static Term literal(const Token& t, const Column& column, Domain domain)
    {
        Term term;
        switch (domain) {
        case Domain::Text: {
            // A number compared with a text column is the text as written ("CARTMP = 0").
            term.text = t.kind == TokenKind::Text ? t.value : t.source;
            const qsizetype bad = text::firstNonLatin2(term.text);
            if (bad >= 0)
                fail(QStringLiteral("%1 holds a character that no text column can hold (\"%2\")")
                         .arg(quoted(t), term.text.mid(bad, term.text[bad].isHighSurrogate() ? 2 : 1)),
                     t);
            break;
        }
        case Domain::Number: {
            std::optional<double> value = t.number;
            if (t.kind == TokenKind::Text)
                value = parseFilterNumber(QStringView(t.value).trimmed());
            if (!value)
                fail(QStringLiteral("%1 is not a number, which the column %2 needs").arg(quoted(t), column.name), t);
            term.number = column.type == ColumnType::Float ? roundedToFloat(*value) : *value;
            break;
        }
        case Domain::Boolean:
            if (t.kind == TokenKind::Text && t.value.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
                term.boolean = true;
            else if (t.kind == TokenKind::Text && t.value.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
                term.boolean = false;
            else
                fail(QStringLiteral("the column %1 compares only with 'true' or 'false', not with %2")
                         .arg(column.name, quoted(t)),
                     t);
            break;
        }
        return term;
    }

    std::vector<Token> m_tokens;
    const QList<Column>& m_columns;
    size_t m_next = 0;
    int m_depth = 0;
};

} // namespace

NodePtr parseFilterText(const QString& text, const QList<Column>& columns)
{
    if (text.size() > Filter::maxTextLength)
        throw FilterError(QStringLiteral("the filter is longer than %1 characters").arg(Filter::maxTextLength) + atCharacter(Filter::maxTextLength),
                          int(Filter::maxTextLength));
    return Parser(text, columns).run();
}

} // namespace vem::db::detail
