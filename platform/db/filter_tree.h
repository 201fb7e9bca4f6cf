// The parsed form of a filter text, shared by the parser, the row evaluation and the SQL
// compiler. Internal to the data layer: callers use vem::db::Filter.
#pragma once

#include "platform/db/column.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vem::db::detail {

enum class RelOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

//! Whether `op` holds between two sides whose order is `order` (negative: left first).
inline bool holds(RelOp op, int order)
{
    switch (op) {
    case RelOp::Equal: return order == 0;
    case RelOp::NotEqual: return order != 0;
    case RelOp::Less: return order < 0;
    case RelOp::Greater: return order > 0;
    case RelOp::LessEqual: return order <= 0;
    case RelOp::GreaterEqual: return order >= 0;
    }
    return false;
}

//! How the two sides of a comparison are compared, decided by the column on its left.
enum class Domain {
    Text,    //!< latin2 bytes, trailing blanks ignored, letter case counting
    Number,  //!< as doubles, a FLOAT column's value taken in single precision
    Boolean, //!< false before true
};

//! One side of a comparison: a column of the row, or a literal already converted to the
//! comparison's domain.
struct Term {
    int column = -1;    //!< index into the filter's columns; -1 for a literal
    QString text;       //!< Text literal
    double number = 0;  //!< Number literal, rounded to single precision against a FLOAT column
    bool boolean = false; //!< Boolean literal

    bool isColumn() const { return column >= 0; }
};

//! A comparison after parsing: the left side is always a column (a literal written on the
//! left has been moved to the right, its operator mirrored).
struct Comparison {
    Domain domain = Domain::Text;
    RelOp op = RelOp::Equal;
    Term left;
    Term right;
    //! Text compared in binary order: "=" and "<>", and the ordering operators against a
    //! literal of digits and ". - / :" alone (a date, a number), which compare as they always
    //! have. The other ordering comparisons of text are in the left column's collation. Set by
    //! the parser, once, not at every row.
    bool inBinary = true;
};

//! What Comparison::inBinary holds for `c`.
inline bool comparesInBinary(const Comparison& c)
{
    if (c.op == RelOp::Equal || c.op == RelOp::NotEqual)
        return true;
    if (c.right.isColumn() || c.right.text.isEmpty())
        return false;
    for (const QChar ch : c.right.text)
        if ((ch < u'0' || ch > u'9') && !QStringView(u".-/:").contains(ch))
            return false;
    return true;
}

struct Node {
    enum class Kind { Compare, And, Or, Xor, Not };
    Kind kind = Kind::Compare;
    Comparison comparison;             //!< Compare only
    std::shared_ptr<const Node> first;  //!< And, Or, Xor, Not
    std::shared_ptr<const Node> second; //!< And, Or, Xor
};

using NodePtr = std::shared_ptr<const Node>;

//! The tree of `text`, or null for a blank text; throws FilterError.
NodePtr parseFilterText(const QString& text, const QList<Column>& columns);

//! Reads a number written with a decimal comma or point: an optional sign, digits with at most
//! one separator, at least one digit ("5", "-5,5", ",5", "5."). Nothing else may follow.
std::optional<double> parseFilterNumber(QStringView text);

} // namespace vem::db::detail
