// What the filter builders make of their condition rows: the lines of the memo, and the filter
// text handed to the table object. Pure functions, so every case is tested without a dialog.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vem::overviews {

//! One caption a builder's field lists offer and the column it stands for. A bare column's
//! value is written as typed (the numeric columns); the others are written between quotes.
struct FilterField {
    const char16_t* caption;
    const char* column;
    bool bare = false;
};

//! The four texts of one condition row as the controls hold them.
struct FilterRowTexts {
    QString field;
    QString op;
    QString value;
    QString connective;
};

//! The four parts of a row: the column (or the typed text quoted), the operator, the value and
//! the connective, as they go into the memo line.
struct FilterRowParts {
    QString field;
    QString op;
    QString value;
    QString connective;

    friend bool operator==(const FilterRowParts&, const FilterRowParts&) = default;
};

//! Leading and trailing blanks and control characters removed.
QString trimmedFilterText(const QString& text);
//! `text` between single quotes, a quote inside it doubled, so the filter language reads it
//! back as the same text and a value can never close its literal and add a condition.
QString quotedFilterText(const QString& text);

//! The parts of one row. The field text (trimmed) that equals a caption exactly gives its
//! column, an empty one nothing, any other text quoted; the operator as typed (trimmed); the
//! value trimmed as typed for a bare caption, otherwise quoted, or '' when it is blank and both
//! field and operator are given, or else left as typed; "And", "Or", "Xor" as they are, any
//! other connective quoted.
FilterRowParts filterRowParts(const FilterRowTexts& row, const QList<FilterField>& fields);

//! One memo line per row whose parts are not all empty, the four parts joined by one blank
//! each (a line with no connective keeps its trailing blank); empty rows close up.
QStringList filterMemoLines(const QList<FilterRowParts>& rows);

//! The filter text of the memo's lines: each trimmed line followed by one blank, the whole
//! trimmed. Empty lines add nothing but a blank; an empty memo gives an empty text.
QString filterTextOfMemo(const QStringList& lines);

} // namespace vem::overviews
