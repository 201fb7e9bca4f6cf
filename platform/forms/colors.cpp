// The colours the dialogs use.
#include "platform/forms/colors.h"

#include <QApplication>
#include <QPalette>

namespace vem::forms {

QColor tooltipBackground()
{
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QColor windowColor()
{
    return QApplication::palette().color(QPalette::Base);
}

} // namespace vem::forms
