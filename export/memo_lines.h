// The lines a word-wrapping memo box shows for a text, at a fixed column.
#pragma once

#include <QString>
#include <QStringList>

namespace vem::exports {

//! The memo boxes' columns: 201 px of 8-point text, and 185 px of bold text (movements).
constexpr int masterDataMemoColumn = 36;
constexpr int movementMemoColumn = 30;

//! The lines of `text` at `column` characters. CR LF, LF and CR each end a line; a break at the
//! very end adds no line; an empty line inside stays. A longer line is broken after its last
//! blank within the column (the blank ends the earlier line), a word longer than the column at
//! the column. An empty (or NULL) text has no line.
QStringList memoLines(const QString& text, int column);

} // namespace vem::exports
