// Parsing a filter text and evaluating it on a row in memory.
#include "platform/db/filter.h"

#include "platform/db/collation.h"
#include "platform/db/filter_tree.h"

namespace vem::db {

using detail::Comparison;
using detail::holds;
using detail::Domain;
using detail::Node;
using detail::RelOp;
using detail::Term;

namespace {

// Text compares as the server's latin2_bin collation does: by the latin2 bytes, letter case
// counting, trailing blanks ignored.
const Collation& binaryOrder()
{
    // A function-local static, built once on first use and shared by every evaluation.
    static const Collation order;
    return order;
}

// Walks a parsed tree against one row. It holds references only, so it must not outlive the
// columns, order and row it was given; matches() builds it as a temporary.
class Evaluator {
public:
    Evaluator(const QList<Column>& columns, const TextOrder& order, const RowValues& row)
        : m_columns(columns), m_order(order), m_row(row)
    {
    }

    bool eval(const Node& n) const
    {
        switch (n.kind) {
        // && and || short-circuit, so the right subtree is skipped when the left decides; Xor
        // always evaluates both.
        case Node::Kind::And: return eval(*n.first) && eval(*n.second);
        case Node::Kind::Or: return eval(*n.first) || eval(*n.second);
        case Node::Kind::Xor: return eval(*n.first) != eval(*n.second);
        case Node::Kind::Not: return !eval(*n.first);
        case Node::Kind::Compare: return compare(n.comparison);
        }
        return false;
    }

private:
    bool compare(const Comparison& c) const
    {
        // A NULL on either column side makes only "<>" true; a literal right side is never checked
        // here for NULL.
        if (m_row.isNull(c.left.column) || (c.right.isColumn() && m_row.isNull(c.right.column)))
            return c.op == RelOp::NotEqual;
        switch (c.domain) {
        case Domain::Text: {
            const QString left = m_row.text(c.left.column);
            const QString right = c.right.isColumn() ? m_row.text(c.right.column) : QString();
            // The left column's collation applies unless the comparison is marked inBinary or no
            // TextOrder was given; both fall back to binary order.
            const Collation& order = !c.inBinary && m_order ? m_order(c.left.column) : binaryOrder();
            return holds(c.op, order.compare(left, c.right.isColumn() ? QStringView(right) : QStringView(c.right.text)));
        }
        case Domain::Number: {
            const double left = number(c.left.column);
            const double right = c.right.isColumn() ? number(c.right.column) : c.right.number;
            return holds(c.op, left < right ? -1 : (left > right ? 1 : 0));
        }
        case Domain::Boolean: {
            const bool left = m_row.boolean(c.left.column);
            const bool right = c.right.isColumn() ? m_row.boolean(c.right.column) : c.right.boolean;
            // false orders before true: left false, right true gives 0 - 1 = -1.
            return holds(c.op, int(left) - int(right));
        }
        }
        return false;
    }

    // The row gives a FLOAT value as the shortest decimal of the stored float; rounding it back
    // to a float gives that float exactly, the value the server compares.
    double number(int column) const
    {
        const double value = m_row.number(column);
        // e.g. a FLOAT read back as 0.1 becomes 0.100000001490116..., the single-precision value
        // the server holds.
        return m_columns[column].type == ColumnType::Float ? double(float(value)) : value;
    }

    const QList<Column>& m_columns;
    const TextOrder& m_order;
    const RowValues& m_row;
};

} // namespace

Filter::Filter() = default;

// If parseFilterText throws FilterError, no Filter comes back; the columns are copied so column
// indexes in the tree stay valid for matches().
Filter Filter::parse(const QString& text, const QList<Column>& columns, TextOrder order)
{
    Filter f;
    f.m_root = detail::parseFilterText(text, columns);
    f.m_text = text;
    f.m_columns = columns;
    f.m_order = std::move(order);
    return f;
}

bool Filter::matches(const RowValues& row) const
{
    // A null root is the empty filter, which every row passes.
    return !m_root || Evaluator(m_columns, m_order, row).eval(*m_root);
}

namespace {
// Only an Equal between the column and a literal counts, alone or anywhere inside a chain of Ands;
// Or, Xor and Not give false. "A = 1 and (B = 2 or C = 3)" pins A but not B.
bool pins(const detail::Node& node, int column)
{
    switch (node.kind) {
    case detail::Node::Kind::Compare: {
        const detail::Comparison& c = node.comparison;
        return c.op == detail::RelOp::Equal && c.left.column == column && !c.right.isColumn();
    }
    case detail::Node::Kind::And: return pins(*node.first, column) || pins(*node.second, column);
    default: return false;
    }
}
} // namespace

bool Filter::pinsColumn(int column) const
{
    return m_root && pins(*m_root, column);
}

} // namespace vem::db
