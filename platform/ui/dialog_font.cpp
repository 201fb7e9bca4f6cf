// The application's dialog font.
#include "platform/ui/dialog_font.h"

#include <QApplication>

namespace vem::ui {

QFont dialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void applyDialogFont()
{
    QApplication::setFont(dialogFont());
}

} // namespace vem::ui
