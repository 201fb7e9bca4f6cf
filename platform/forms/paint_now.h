// Painting while the event loop waits: a handler that runs long (a barcode's booking) shows what
// it changed before it returns.
#pragma once

#include <QElapsedTimer>

class QWidget;

namespace vem::forms {

//! Paints now what waits to be painted in `widget`'s window (a line added to a log, a count
//! changed), and nothing else: no input is taken. Unlike a repaint() of each control, what did
//! not change (most of a log scrolled by a line) is not painted again.
void paintNow(QWidget* widget);

//! paintNow() for a window that changes at each of many quick steps (a barcode booked at each
//! code of a burst the reader sends): paints at once when `intervalMs` has passed since the last
//! paint it made, so a step after a pause (a code read by hand) shows at once; within a burst the
//! window is painted at that pace, and what changed in between is painted with the next paint or
//! by the event loop when the burst ends. Painting the window at every code cost more processor
//! time than booking it.
class PaintPacer {
public:
    explicit PaintPacer(int intervalMs = 50) : m_intervalMs(intervalMs) {}
    void paint(QWidget* widget);

private:
    QElapsedTimer m_sinceLast;
    int m_intervalMs;
};

} // namespace vem::forms
