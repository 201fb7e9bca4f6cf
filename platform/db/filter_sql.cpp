// Compiling a parsed filter into a WHERE clause with bound values. The clause must select
// exactly the rows that Filter::matches lets through, so every rule of the row evaluation is
// written out: the text comparisons' collations, single-precision floats, and the NULL rule.
#include "platform/db/filter.h"

#include "platform/db/collation.h"
#include "platform/db/filter_tree.h"

#include <QRegularExpression>

#include <algorithm>

namespace vem::db {

using detail::Comparison;
using detail::holds;
using detail::Domain;
using detail::Node;
using detail::RelOp;
using detail::Term;

namespace {

QString sqlOperator(RelOp op)
{
    switch (op) {
    case RelOp::Equal: return QStringLiteral(" = ");
    case RelOp::NotEqual: return QStringLiteral(" <> ");
    case RelOp::Less: return QStringLiteral(" < ");
    case RelOp::Greater: return QStringLiteral(" > ");
    case RelOp::LessEqual: return QStringLiteral(" <= ");
    case RelOp::GreaterEqual: return QStringLiteral(" >= ");
    }
    return {};
}

class SqlWriter {
public:
    SqlWriter(const QList<Column>& columns, const TextOrder& order, QVariantList& binds)
        : m_columns(columns), m_order(order), m_binds(binds)
    {
    }

    // SQL gives NULL where the evaluation gives false. Under And and Or that makes no
    // difference to which rows pass, but under Not and Xor it would; there `twoValued` asks
    // for a condition that is never NULL.
    QString node(const Node& n, bool twoValued)
    {
        switch (n.kind) {
        case Node::Kind::And: return binary(n, QStringLiteral(" AND "), twoValued);
        case Node::Kind::Or: return binary(n, QStringLiteral(" OR "), twoValued);
        case Node::Kind::Xor: return binary(n, QStringLiteral(" XOR "), true);
        case Node::Kind::Not: return QStringLiteral("(NOT ") + node(*n.first, true) + u')';
        case Node::Kind::Compare: return comparison(n.comparison, twoValued);
        }
        return {};
    }

private:
    // The binds follow the placeholders left to right, so the sides are written in that order.
    QString binary(const Node& n, const QString& connective, bool twoValued)
    {
        const QString first = node(*n.first, twoValued);
        const QString second = node(*n.second, twoValued);
        return u'(' + first + connective + second + u')';
    }

    QString name(int column) const
    {
        QString quotedName = m_columns[column].name;
        quotedName.replace(u'`', QStringLiteral("``"));
        return u'`' + quotedName + u'`';
    }

    QString comparison(const Comparison& c, bool twoValued)
    {
        QStringList columns{name(c.left.column)};
        if (c.right.isColumn())
            columns << name(c.right.column);
        QString core;
        switch (c.domain) {
        case Domain::Text: core = textCore(c); break;
        case Domain::Number: core = numberCore(c); break;
        case Domain::Boolean: core = booleanCore(c); break;
        }
        // The NULL rule: "<>" is true where a side is NULL, everything else false.
        if (c.op == RelOp::NotEqual)
            return u'(' + core + QStringLiteral(" OR ") + columns.join(QStringLiteral(" IS NULL OR ")) + QStringLiteral(" IS NULL)");
        if (twoValued)
            return u'(' + core + QStringLiteral(" AND ") + columns.join(QStringLiteral(" IS NOT NULL AND ")) + QStringLiteral(" IS NOT NULL)");
        return core;
    }

    // Binary and blank-padded, or in the left column's collation, as the evaluation compares
    // (Comparison::inBinary); a collation the evaluation cannot reproduce counts as binary. The
    // literal goes through the connection's character set into latin2 first. Against a literal
    // the column stands bare: the literal's explicit collation decides the comparison, and the
    // column's index serves an equality or an order in its own collation (a COLLATE on the
    // column would make the server read the whole table).
    QString textCore(const Comparison& c)
    {
        const QString collation = collationOf(c);
        if (c.right.isColumn())
            return name(c.left.column) + QStringLiteral(" COLLATE ") + collation + sqlOperator(c.op) + name(c.right.column)
                   + QStringLiteral(" COLLATE ") + collation;
        const QString range = indexRange(c);
        // The driver binds a null QString as NULL, which would turn "TIP <> ''" into nothing.
        m_binds << (c.right.text.isNull() ? QStringLiteral("") : c.right.text);
        const QString exact = name(c.left.column) + sqlOperator(c.op) + QStringLiteral("CONVERT(? USING latin2) COLLATE ") + collation;
        return range.isEmpty() ? exact : u'(' + range + QStringLiteral(" AND ") + exact + u')';
    }

    QString collationOf(const Comparison& c) const
    {
        static const QRegularExpression latin2Collation(QStringLiteral("^latin2_[A-Za-z0-9_]+$"));
        const QString& own = m_columns[c.left.column].collation;
        if (!c.inBinary && m_order && !m_order(c.left.column).isBinary() && latin2Collation.match(own).hasMatch())
            return own;
        return QStringLiteral("latin2_bin");
    }

    // A range in the column's own collation that holds every row the binary comparison of a
    // date or number literal lets through, so that the column's index can serve
    // "DAT >= '2024.01.01'" (the binary comparison alone makes the server read the whole table).
    // Digits and ". - / :" each weigh as themselves alone in latin2_hungarian_ci and are ordered
    // as in binary against every byte but the C1 controls and DEL, which weigh below the blank
    // there and above it in binary. A row that such a byte puts above the literal in binary but
    // below it in the collation carries the byte right after a prefix of the literal, so "<" and
    // "<=" need nothing more, and ">" and ">=" add, per prefix, the narrow range below it: the
    // values beginning with the prefix and less than it. A value is no longer than its CHAR
    // column, so no prefix longer than the column is needed; a TEXT column has no index to serve.
    QString indexRange(const Comparison& c)
    {
        const QString& text = c.right.text;
        const Column& column = m_columns[c.left.column];
        if (c.op == RelOp::Equal || c.op == RelOp::NotEqual || !c.inBinary || column.type != ColumnType::Char
            || column.width <= 0)
            return {};
        const QString quotedName = name(c.left.column);
        m_binds << text;
        if (c.op == RelOp::Less || c.op == RelOp::LessEqual)
            return quotedName + sqlOperator(c.op) + u'?';
        QStringList parts{quotedName + sqlOperator(c.op) + u'?', quotedName + QStringLiteral(" < ' '")};
        for (qsizetype i = 1; i <= std::min<qsizetype>(text.size(), column.width); ++i) {
            parts << u'(' + quotedName + QStringLiteral(" LIKE ? AND ") + quotedName + QStringLiteral(" < ?)");
            m_binds << text.left(i) + u'%' << text.left(i);
        }
        return u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    }

    // The server compares a FLOAT column with a double by widening the column's float, so a
    // literal already rounded to a float compares as in single precision.
    QString numberCore(const Comparison& c)
    {
        if (c.right.isColumn())
            return name(c.left.column) + sqlOperator(c.op) + name(c.right.column);
        m_binds << c.right.number;
        return name(c.left.column) + sqlOperator(c.op) + u'?';
    }

    // Any non-zero value is true. Against a literal, the comparison is the set of values that
    // pass, so the column is compared with 0 and keeps its index.
    QString booleanCore(const Comparison& c)
    {
        const QString left = name(c.left.column);
        if (c.right.isColumn())
            return u'(' + left + QStringLiteral(" <> 0)") + sqlOperator(c.op) + u'(' + name(c.right.column) + QStringLiteral(" <> 0)");
        const bool passesTrue = holds(c.op, int(true) - int(c.right.boolean));
        const bool passesFalse = holds(c.op, int(false) - int(c.right.boolean));
        if (passesTrue && passesFalse)
            return left + QStringLiteral(" IS NOT NULL");
        if (passesTrue)
            return u'(' + left + QStringLiteral(" <> 0)");
        if (passesFalse)
            return u'(' + left + QStringLiteral(" = 0)");
        return QStringLiteral("FALSE");
    }

    const QList<Column>& m_columns;
    const TextOrder& m_order;
    QVariantList& m_binds;
};

} // namespace

FilterSql Filter::toSql() const
{
    FilterSql sql;
    if (m_root)
        sql.where = SqlWriter(m_columns, m_order, sql.binds).node(*m_root, false);
    return sql;
}

} // namespace vem::db
