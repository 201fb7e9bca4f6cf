// Where the focus stands when a dialog opens, and what Enter and Escape do in the dialogs.
#pragma once

class QDialog;
class QWidget;

namespace vem::ui {

//! A control the user types into, chooses in or moves through: an edit or a memo that is not
//! read-only, a list, a check box or a radio button, a date or number box, a grid. Buttons and
//! read-only fields (nothing can be typed there) are none.
bool isInput(const QWidget* control);

//! The first input of `window`'s tab order that can take the focus now (a tab stop, visible and
//! enabled); null when there is none.
QWidget* firstInput(QWidget* window);

//! Gives the focus to the first input of `window`; nothing when it has none. On a window that is
//! not active the input gets the focus when the window is activated.
void focusFirstInput(QWidget* window);

//! From now on Enter pressed on a push or tool button of `dialog` that has the focus presses it,
//! as Space does; an Enter that another control passes on presses nothing. Buttons made later
//! need another call; calling it again does nothing more for a button already covered.
void enterPressesFocusedButtons(QDialog* dialog);

} // namespace vem::ui
