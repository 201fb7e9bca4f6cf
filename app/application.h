// The application object: creates every form, report layout and the data module once, in the
// fixed order, binds them once all exist, and keeps them until the end.
#pragma once

#include "platform/ui/form_registry.h"

class QApplication;

namespace vem::data {
class TDataModule2;
}

namespace vem::app {

//! Names the program and puts Qt's own dialogs (file choosers, print setup) into Hungarian. No
//! display name is set: the platform would append it to every window title, and the titles
//! are the windows' own captions.
void setUpApplication(QApplication& qapp);

class TForm1;
class TForm125;

class VemsorApplication {
public:
    VemsorApplication();
    ~VemsorApplication();

    vem::ui::FormRegistry& registry() { return m_registry; }
    TForm1* mainWindow() const { return m_main; }
    TForm125* login() const { return m_login; }
    vem::data::TDataModule2* dataModule() const { return m_data; }

private:
    vem::ui::FormRegistry m_registry;
    TForm1* m_main = nullptr;
    TForm125* m_login = nullptr;
    vem::data::TDataModule2* m_data = nullptr;
};

} // namespace vem::app
