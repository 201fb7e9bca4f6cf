// The reversal dialogs' building blocks.
#include "reversal/reversal_fields.h"

#include "platform/forms/db_memo.h"
#include "platform/forms/widget_builders.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>

namespace vem::reversal {

// The caption is placed 17 pixels above the edit, 15 high, and 6 pixels wider. For example, an
// edit at (8, 266, 250, 21) gets its caption at (8, 249, 256, 15).
QLineEdit* addCaptionedEdit(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                            int maxLength)
{
    vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption,
                         QRect(geometry.x(), geometry.y() - 17, geometry.width() + 6, 15));
    auto* edit = vem::forms::place<QLineEdit>(parent, name, geometry);
    // A maxLength of 0 or less sets no limit and makes the edit read-only instead.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    else
        edit->setReadOnly(true);
    return edit;
}

void tint(QWidget* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

void embolden(QWidget* edit)
{
    QFont f = edit->font();
    f.setBold(true);
    edit->setFont(f);
}

// `memo` is dereferenced at once, so it must not be null. The edits are not, so null edits can be
// skipped.
TypedTexts::TypedTexts(std::initializer_list<QLineEdit*> edits, QPlainTextEdit* memo)
    : m_memo(memo), m_memoText(vem::forms::memoText(*memo))
{
    for (QLineEdit* e : edits)
        if (e)
            m_edits.append({e, e->text()});
}

void TypedTexts::showAgain() const
{
    for (const auto& [edit, text] : m_edits)
        edit->setText(text);
    // The memo is set again only when its text differs from the saved text.
    if (vem::forms::memoText(*m_memo) != m_memoText)
        m_memo->setPlainText(m_memoText);
}

void acceptAfter(QDialog* dialog, const std::function<void()>& steps)
{
    try {
        steps();
    } catch (...) {
        dialog->accept();
        throw;
    }
    dialog->accept();
}

} // namespace vem::reversal
