// A limit on what the user can type into a line edit.
#include "platform/forms/typing_limit.h"

#include <QLineEdit>

namespace vem::forms {

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit), m_before(edit->text())
{
    // The edit validates a change before it tells it: this is the text before each change.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    return input.size() <= m_limit || input.size() <= m_before.size() ? Acceptable : Invalid;
}

void limitTyping(QLineEdit* edit, int limit)
{
    edit->setValidator(new TypingLimit(edit, limit));
}

} // namespace vem::forms
