// Cursor guard.
#include "platform/ui/cursor_guard.h"

#include <QApplication>
#include <QCursor>

namespace vem::ui {

CursorGuard::CursorGuard(CursorShape shape)
{
    Qt::CursorShape s = Qt::ArrowCursor;
    switch (shape) {
    case CursorShape::Wait: s = Qt::WaitCursor; break;
    case CursorShape::SqlWait: s = Qt::BusyCursor; break;
    case CursorShape::Default: s = Qt::ArrowCursor; break;
    }
    // Qt keeps override cursors on a stack, so nested guards, a Default one inside a Wait one
    // included, restore in reverse order.
    QApplication::setOverrideCursor(QCursor(s));
}

CursorGuard::~CursorGuard()
{
    // This pops exactly the one cursor its constructor pushed.
    QApplication::restoreOverrideCursor();
}

} // namespace vem::ui
