// What the diary's dialogs do alike: the data module they bind to, tints, the description memo,
// opening another diary dialog by its name, and writing a row without leaving an edit open after
// a failure.
#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QWidget;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class Table;
}

namespace vem::diary {

//! The most an entry's text (SZOV) holds.
inline constexpr int entryTextLength = 50;

//! The data module with the diary's table objects, for the bind step of the dialog `form`;
//! throws UsageError naming it while the data module does not exist.
vem::data::TDataModule2& diaryModule(const QString& form);
//! Paints the background of an input (or a panel) in `color`.
void tintBase(QWidget* widget, const QColor& color);
//! A description memo: no wrapping, both scroll bars always shown.
void setBothScrollBars(QPlainTextEdit* memo);
//! A stored description (lines ended by CR LF) with plain line breaks.
QString descriptionText(const QString& stored);
//! Shows a stored description as the memo's lines.
void showDescription(QPlainTextEdit* memo, const QString& stored);
//! Opens the diary dialog `objectName` ("Form112") modally; nothing when it is not registered.
void openDiaryForm(const QString& objectName);
//! Runs `write` (an edit or insert of `table` and its post); an edit or insert still open after
//! a failure is given up before the error goes on, so no row lock or half-made row stays behind.
void writeEntry(vem::db::Table& table, const std::function<void()>& write);

} // namespace vem::diary
