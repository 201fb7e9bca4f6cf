// A limit on what the user can type into a line edit that leaves longer texts set by the program
// whole (QLineEdit's maxLength cuts those too).
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace vem::forms {

//! Typing, pasting and input methods can make the edit's text no longer than `limit`
//! characters, or than it was before the change when it was longer already (a longer text set
//! by the program can still be shortened). setText() is not limited but by maxLength.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(QLineEdit* edit, int limit);

    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    QString m_before; // the edit's text before the change being validated
};

//! Installs a TypingLimit on the edit.
void limitTyping(QLineEdit* edit, int limit);

} // namespace vem::forms
