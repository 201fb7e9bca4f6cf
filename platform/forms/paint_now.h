// Painting while the event loop waits: a handler that runs long (a barcode's booking) shows what
// it changed before it returns.
#pragma once

class QWidget;

namespace vem::forms {

//! Paints now what waits to be painted in `widget`'s window (a line added to a log, a count
//! changed), and nothing else: no input is taken. Unlike a repaint() of each control, what did
//! not change (most of a log scrolled by a line) is not painted again.
void paintNow(QWidget* widget);

} // namespace vem::forms
