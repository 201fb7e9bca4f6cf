// The colours the dialogs use.
#pragma once

#include <QColor>

class QWidget;

namespace vem::forms {

//! Tint of the chosen search edit and grid column: the tooltip background of the palette.
QColor tooltipBackground();
inline QColor moneyGreen() { return QColor(0xC0, 0xDC, 0xC0); }
inline QColor skyBlue() { return QColor(0xA6, 0xCA, 0xF0); }
inline QColor navy() { return QColor(0x00, 0x00, 0x80); }
//! The window colour of an edit that is not chosen.
QColor windowColor();
//! The colour of a widget's text: a label's, and an edit's, memo's or grid's cells.
void setTextColor(QWidget* widget, const QColor& color);

} // namespace vem::forms
