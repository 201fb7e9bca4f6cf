// The wait cursor and the windows painted while a step waits on the server.
#include "platform/forms/long_read_feedback.h"

#include "platform/db/long_read.h"
#include "platform/db/server_wait.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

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

void showServerWaits()
{
    vem::db::setServerWaitFeedback([] {
        // Once a step: the cursor goes back when the window's events run again (the step ended,
        // or a box or dialog it opened runs them).
        static bool shown = false;
        if (shown)
            return;
        shown = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QTimer::singleShot(0, qApp, [] {
            QApplication::restoreOverrideCursor();
            shown = false;
        });
    });
}

void hideServerWaits()
{
    vem::db::setServerWaitFeedback({});
}

} // namespace vem::forms
