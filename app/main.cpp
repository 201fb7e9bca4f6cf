// Entry point of the warehouse stock-keeping application.
#include "app/application.h"
#include "app/main_window.h"
#include "platform/ui/exceptions.h"

#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    vem::ui::GuardedApplication qapp(argc, argv);
    qapp.setApplicationName(QStringLiteral("vemsor"));
    qapp.setApplicationDisplayName(QStringLiteral("Vemsor"));
    // Qt's own dialogs (file choosers, print setup) speak the program's language.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qapp.installTranslator(&qtTexts);
    vem::app::VemsorApplication application;
    // The login runs before the event loop: "Befejezés" there ends the program before anything
    // is opened.
    if (!application.mainWindow()->FormShow())
        return 0;
    application.mainWindow()->show();
    return qapp.exec();
}
