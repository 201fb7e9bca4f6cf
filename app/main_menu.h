// MainMenu1: the main window's menu bar with every menu, submenu, separator and item.
#pragma once

class QMenuBar;

namespace vem::app {

class TForm1;

//! Builds the menu bar of `form`: each item is named as its handler without "Click" ("rtpus1"),
//! carries its long hint as status tip, and runs the handler through the exception routing
//! with the item as sender. Submenus carry their hint on their menu action. No item has a
//! shortcut or an accelerator.
QMenuBar* buildMainMenu(TForm1* form);

} // namespace vem::app
