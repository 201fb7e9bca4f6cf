// The one font of every dialog and window of the application.
#pragma once

#include <QFont>

namespace vem::ui {

//! Liberation Sans at 11 pixels (8 points at 96 dpi): the text widths that the dialogs' fixed
//! pixel geometries are laid out for. A pixel size, so that texts and geometries keep to each
//! other whatever logical dpi the screen reports (offscreen, Xvfb and a desktop alike). Laid out
//! without a shaper where the script needs none (Latin): Qt shapes only the scripts that need it.
QFont dialogFont();

//! Makes dialogFont() the application's default font; call before any window is created (some
//! controls take sizes from their font when they are built).
void applyDialogFont();

} // namespace vem::ui
