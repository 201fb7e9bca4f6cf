// What the window shows while a step waits on the server: the wait cursor from its first
// statement, and the windows painted while it reads the rest of a long read.
#pragma once

namespace vem::forms {

//! From here on, a step that reads the rest of a table's rows past a first large step (the last
//! row, a count, a copy for a print) shows the wait cursor and lets the windows paint between
//! its steps; no input is taken meanwhile, so no other step starts inside it.
void showLongReads();
//! Shows nothing of such reads again.
void hideLongReads();

//! From here on, a step of the user's that sends the server a statement shows the wait cursor
//! until the window's events run again: a statement that waits long (a server that stopped
//! answering is given up within seconds) never leaves the window frozen without a sign.
void showServerWaits();
//! Shows nothing of such waits again.
void hideServerWaits();

} // namespace vem::forms
