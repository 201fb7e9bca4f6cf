// A limit on typing that leaves the program's own texts whole.
#include "platform/forms/typing_limit.h"

#include <QLineEdit>
#include <QSet>
#include <QValidator>

namespace vem::forms {

namespace {
// `after` is `before` with one run of characters taken out and nothing put in.
bool onlyRemoves(const QString& before, const QString& after)
{
    if (after.size() >= before.size())
        return false;
    qsizetype head = 0;
    while (head < after.size() && after[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < after.size() - head && after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return head + tail == after.size();
}

// A validator refuses a change by undoing it, but only after a user's edit: a text it finds
// invalid after setText or an undo stays, and then the next edit is not undone either. So
// every text the program sets or the undo history can bring back must pass.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int length)
        : QValidator(edit), m_edit(edit), m_length(length), m_shown(edit->text())
    {
        // Validation sees the changed text; what was shown before is kept here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_shown = text;
            m_held.insert(text);
        });
    }

    State validate(QString& input, int&) const override
    {
        // setText clears the modified flag before its text is validated (so does undoing every
        // edit); the undo history starts there.
        if (!m_edit->isModified()) {
            m_held.clear();
            return Acceptable;
        }
        if (input.size() <= m_length || onlyRemoves(m_shown, input) || m_held.contains(input))
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit* m_edit;
    int m_length;
    QString m_shown;
    mutable QSet<QString> m_held; // texts shown since the program last set one: what undo brings back
};
} // namespace

void limitTyping(QLineEdit* edit, int length)
{
    edit->setValidator(new TypingLimit(edit, length));
}

} // namespace vem::forms
