// The wait cursor and the windows painted while a step reads the rest of a long read.
#include "platform/forms/long_read_feedback.h"

#include "platform/db/long_read.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

namespace vem::forms {

void showLongReads()
{
    vem::db::setLongReadFeedback({
        [] { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); },
        // Paints, exposures and the cursor's change; keys and clicks wait for the step's end,
        // so nothing the user does starts another read inside this one.
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
        [] { QApplication::restoreOverrideCursor(); },
    });
}

void hideLongReads()
{
    vem::db::setLongReadFeedback({});
}

} // namespace vem::forms
