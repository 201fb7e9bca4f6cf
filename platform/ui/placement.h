// Placing top-level windows on the screen.
#pragma once

class QWidget;

namespace vem::ui {

//! Moves the window, frame included as far as it is known, to the middle of its screen's
//! available area. A window larger than that area keeps its top-left corner on it, so that its
//! title bar can still be reached.
void centreOnScreen(QWidget* window);

} // namespace vem::ui
