// Enter as the key that moves on to the next input control, and dialogs whose buttons an Enter
// passed on never presses.
#pragma once

#include <QWidget>
#include <initializer_list>

class QDialog;
class QEvent;
class QKeyEvent;

namespace vem::forms {

//! From now on Enter or Return pressed in `control` moves the focus to the next control of its
//! window in tab order: forward, visible and enabled tab stops only, wrapping round at the end.
//! The key is not taken: the control and its parents still receive it (returnPressed() is
//! emitted), and every other key reaches the control untouched. Ctrl, Alt or Meta with Enter
//! do not move. Attaching twice does nothing more.
void focusNextOnEnter(QWidget* control);
void focusNextOnEnter(std::initializer_list<QWidget*> controls);
//! The same for one key pressed in `control`, for a dialog's own key handler: Enter moves the
//! focus on when `control` has it; the key is not taken. True when the focus moved.
bool focusNextOnEnter(QWidget* control, const QKeyEvent& key);

//! The event is the focus leaving a control for another control of its window (an exit
//! handler's moment); not the window losing it to another window or to a popup.
bool leavesForAnotherControl(const QEvent& event);

//! The event is the focus coming into a control from another control of its window (an enter
//! handler's moment); not the window getting it back, nor a popup closing.
bool entersFromAnotherControl(const QEvent& event);

//! The tab stop that follows `from` in its window's tab order (as focusNextOnEnter moves);
//! null when there is none besides `from`.
QWidget* nextTabStop(QWidget* from);

//! Makes every push button of `dialog` neither default nor auto-default, so that an Enter passed
//! on by an input presses no button. (The application's dialogs, FormDialog, press the focused
//! button on Enter, as Space does.) Call it when the buttons exist.
void noAutoDefaultButtons(QDialog* dialog);

} // namespace vem::forms
