// The application's dialog font.
#include "platform/ui/dialog_font.h"

#include <QApplication>

namespace vem::ui {

QFont dialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    // Hungarian needs no shaper: without one, a text's layout (every label, edit and log line
    // set) costs a fraction; it differs only by the font's finer kerning.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void applyDialogFont()
{
    QApplication::setFont(dialogFont());
}

} // namespace vem::ui
