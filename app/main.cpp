// Entry point of the warehouse stock-keeping application.
#include "app/application.h"
#include "app/main_window.h"
#include "platform/ui/exceptions.h"

int main(int argc, char* argv[])
{
    vem::ui::GuardedApplication qapp(argc, argv);
    vem::app::setUpApplication(qapp);
    vem::app::VemsorApplication application;
    // The login runs before the event loop: "Befejezés" there ends the program before anything
    // is opened.
    if (!application.mainWindow()->FormShow())
        return 0;
    application.mainWindow()->show();
    return qapp.exec();
}
