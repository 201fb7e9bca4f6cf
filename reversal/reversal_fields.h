// The small building blocks the reversal dialogs share: an edit with its caption above it, the
// tints of the read-only fields and the coloured labels.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace vem::reversal {

//! An edit named `name` at `geometry` with its caption ("<name>Label") 17 pixels above it, as
//! wide as the edit and the gap after it. Read-only unless `maxLength` is above 0.
QLineEdit* addCaptionedEdit(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                            int maxLength = 0);
//! The edit's background colour.
void tint(QWidget* edit, const QColor& color);
//! The edit's text in bold.
void embolden(QWidget* edit);

} // namespace vem::reversal
