// The application object.
#include "app/application.h"

#include "app/form_catalogue.h"
#include "app/form_factories.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "platform/forms/long_read_feedback.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vem::app {

void setUpApplication(QApplication& qapp)
{
    qapp.setApplicationName(QStringLiteral("vemsor"));
    vem::ui::setApplicationTitle(QStringLiteral("Vemsor"));
    // Qt's own widgets (calendars, date pickers) and the about box's grouped numbers speak
    // Hungarian whatever the environment's locale; stored texts never go through the locale.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto* qtTexts = new QTranslator(&qapp);
    if (qtTexts->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qapp.installTranslator(qtTexts);
}

VemsorApplication::VemsorApplication()
{
    // Before any window exists: some controls take sizes from the font they are built with.
    vem::ui::applyDialogFont();
    vem::forms::showLongReads();
    vem::forms::showServerWaits();
    vem::ui::FormRegistry::setCurrent(&m_registry);
    for (const QString& className : creationOrder()) {
        if (className == u"TForm1")
            m_main = m_registry.create<TForm1>();
        else if (className == u"TDataModule2")
            m_data = m_registry.create<vem::data::TDataModule2>();
        else if (className == u"TForm125")
            m_login = m_registry.create<TForm125>();
        else
            m_registry.add(createForm(className));
    }
    m_main->bind(m_data, m_login);
    m_login->bind(m_data);
    m_registry.bindAll();
}

VemsorApplication::~VemsorApplication()
{
    // The main window goes last of the windows it parents nothing of; the registry releases all.
    vem::ui::FormRegistry::setCurrent(nullptr);
    vem::forms::hideLongReads();
    vem::forms::hideServerWaits();
}

} // namespace vem::app
