// The wait cursor and the windows painted while a step reads the rest of a long read.
#pragma once

namespace vem::forms {

//! From here on, a step that reads the rest of a table's rows past a first large step (the last
//! row, a count, a copy for a print) shows the wait cursor and lets the windows paint between
//! its steps; no input is taken meanwhile, so no other step starts inside it.
void showLongReads();
//! Shows nothing of such reads again.
void hideLongReads();

} // namespace vem::forms
