// ToolBar1: the main window's speed buttons.
#pragma once

class QToolBar;

namespace vem::app {

class TForm1;

//! Fills `bar` with the buttons of `form`, left to right: each QToolButton is named as its
//! handler without "Click" ("SpeedButton31"), shows its glyph or its one-letter caption, has
//! its short hint as tooltip and its long hint as status tip, and runs its handler through the
//! exception routing with the button as sender.
void buildToolBar(TForm1* form, QToolBar* bar);

} // namespace vem::app
