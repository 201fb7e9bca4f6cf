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

} // namespace vem::forms
