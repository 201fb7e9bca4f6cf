// The small building blocks the reversal dialogs share: an edit with its caption above it, the
// tints of the read-only fields and the coloured labels.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
//! Runs the steps after a stored reversal, then closes `dialog` as accepted whatever they did:
//! what failed is passed on after the close.
void acceptAfter(QDialog* dialog, const std::function<void()>& steps);

//! The texts of a reversal's edits and memo as the user typed them for a store, shown again when
//! a reversal in doubt turns out stored, so that its document prints what was stored.
class TypedTexts {
public:
    //! Null edits are left out.
    TypedTexts(std::initializer_list<QLineEdit*> edits, QPlainTextEdit* memo);
    void showAgain() const;

private:
    QList<std::pair<QLineEdit*, QString>> m_edits;
    QPlainTextEdit* m_memo;
    QString m_memoText;
};

} // namespace vem::reversal
