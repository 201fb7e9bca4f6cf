// The filter language of the table objects: a parsed filter text, evaluated on rows in memory
// or compiled into a WHERE clause that selects the same rows on the server.
#pragma once

#include "platform/db/column.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace vem::db {

class Collation;

namespace detail {
struct Node;
}

//! The order of a text column's collation (its Column::collation as the server orders it), by
//! the column's index.
using TextOrder = std::function<const Collation&(int column)>;

//! A WHERE condition with its values: `where` holds one "?" for each entry of `binds`, in order.
struct FilterSql {
    QString where; //!< empty for a filter that every row passes
    QVariantList binds;
};

//! A filter text such as "MEGN = 'O''Neil' and (KESZLA <> 0 or KESZLB <> 0)".
//!
//! Keywords (And, Or, Xor, Not) in any letter case; Or and Xor bind weaker than And. Operands
//! are columns (NAME or "NAME"), texts in single quotes ('' is one quote) and numbers with a
//! decimal comma or point. Each comparison names at least one column, whose type decides:
//! - text columns: "=" and "<>" compare exactly, letter case counting, trailing blanks ignored
//!   on both sides (as the server's latin2_bin collation compares), and so do "<", "<=", ">"
//!   and ">=" against a literal of digits and ". - / :" alone (a date); the ordering operators
//!   otherwise compare in the order of the left column's collation, the order its grids sort
//!   in (for latin2_hungarian_ci: Hungarian letters in place, letter case ignored), so "<="
//!   takes the texts the collation weighs equal;
//! - numbers by value; a quoted literal against a numeric column is read as a number; a FLOAT
//!   column compares in single precision, so the literal is rounded to a float first;
//! - a BOOLEAN column compares with 'true' or 'false' in any letter case, false before true.
//! A NULL on either side makes "<>" true and every other comparison false. No character is a
//! wildcard.
class Filter {
public:
    //! The empty filter: every row passes.
    Filter();

    //! Parses `text` against the columns of a table. Blank text gives the empty filter.
    //! Throws FilterError naming what is wrong, with position() the index in `text` where it is
    //! (the message counts characters from 1): an unknown column, a missing operand, a
    //! connective with nothing after it, an operand that stands alone, a comparison without a
    //! column, unbalanced parentheses, a quoted literal that the column's type cannot take, a
    //! text longer than maxTextLength or with more levels than maxNesting.
    //! `order` gives the text columns' collations; without it, and for a column whose collation
    //! it gives as binary, text is ordered in binary on both sides.
    static Filter parse(const QString& text, const QList<Column>& columns, TextOrder order = {});

    //! The longest filter text taken, in characters.
    static constexpr qsizetype maxTextLength = 64 * 1024;
    //! The most levels taken between the top of a filter and any of its comparisons: every
    //! connective, Not and "(" on the way counts one, a run of one connective as a balanced
    //! tree (a run of n terms about log2 n levels), so "a Or b Xor c Or d" has three and
    //! "not (a And b)" three. It bounds every walk of the tree: the parser's, the
    //! evaluation's, toSql's, and the server's, which spends about 450 bytes of its thread
    //! stack on each level of an Xor chain and refuses (1436) past some 590 with its default
    //! 292 kB stack, past some 200 with the least it can be given (128 kB).
    static constexpr int maxNesting = 100;

    const QString& text() const { return m_text; }
    bool isEmpty() const { return !m_root; }

    //! Whether the row passes. `row` is read by the indexes of the columns given to parse().
    bool matches(const RowValues& row) const;

    //! True when a row passes only if `column` (an index into the columns given to parse())
    //! equals a literal: the filter is that comparison, or an And of which it is a part.
    bool pinsColumn(int column) const;

    //! The same condition for the server: columns quoted with backticks, every literal bound.
    //! It selects exactly the rows that matches() lets through, when the table's columns are
    //! those given to parse().
    FilterSql toSql() const;

private:
    QString m_text;
    QList<Column> m_columns;
    TextOrder m_order;
    std::shared_ptr<const detail::Node> m_root;
};

} // namespace vem::db
