// Painting while the event loop waits.
#include "platform/forms/paint_now.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace vem::forms {

void paintNow(QWidget* widget)
{
    // A widget's update() asks its window for a paint of the regions marked: that request alone
    // is delivered here.
    QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
}

void PaintPacer::paint(QWidget* widget)
{
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < m_intervalMs)
        return; // the change stays marked for the next paint
    paintNow(widget);
    m_sinceLast.start();
}

} // namespace vem::forms
