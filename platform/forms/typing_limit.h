// A limit on what the user types into an edit that leaves the program's own texts whole.
#pragma once

class QLineEdit;

namespace vem::forms {

//! From now on the user cannot make `edit`'s text longer than `length` characters, by typing,
//! pasting or dropping; a change that would is refused whole. Texts the program sets (setText,
//! a choice from a combo box's list) are kept whole at any length, and the user may still
//! shorten them; typing into such a text stays refused until it is no longer than `length`.
//! QLineEdit::setMaxLength cannot do this: it cuts every text, the program's too. Installs a
//! validator on `edit`, replacing any other.
void limitTyping(QLineEdit* edit, int length);

} // namespace vem::forms
