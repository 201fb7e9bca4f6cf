// Placing top-level windows.
#include "platform/ui/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vem::ui {

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // Only the top-left is clamped: a 3000-wide frame centred on a 1920-wide area starting at 0
    // gets x = 960 - 1500 = -540, which is raised to 0.
    window->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

} // namespace vem::ui
