// The colours the dialogs use.
#include "platform/forms/colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vem::forms {

QColor tooltipBackground()
{
    // The colour is read from the application palette on each call, so a palette changed later is
    // picked up.
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QColor windowColor()
{
    return QApplication::palette().color(QPalette::Base);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    // Labels draw with WindowText, while edits and grids draw cells with Text, so both are set.
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

} // namespace vem::forms
