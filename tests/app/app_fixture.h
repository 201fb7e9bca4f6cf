// The application for shell tests: a program directory of its own, and the login typed in.
#pragma once

#include "app/application.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace vem::test {

//! Runs the application in a fresh program directory (the working directory while it lives).
struct ProgramDirectory {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    ProgramDirectory() { QDir::setCurrent(dir.path()); }
    ~ProgramDirectory() { QDir::setCurrent(previous); }
    QString path() const { return dir.path(); }
};

//! Fills the login's edits for `database` on the test server.
inline void typeLogin(vem::app::TForm125* login, const TestServer& server, const QString& database,
                      const QString& password = QString())
{
    login->Edit1->setText(server.host);
    login->Edit2->setText(QString::number(server.port));
    login->Edit3->setText(database);
    login->Edit4->setText(server.user);
    login->Edit5->setText(password.isNull() ? server.password : password);
}

//! Creates every table of the schema; false with the server's text in `error`.
inline bool createSchema(TestDatabase& db, QString* error)
{
    for (const auto& t : vem::data::schemaTables()) {
        QSqlQuery q(db.connection());
        if (!q.exec(vem::data::creationStatement(t, db.name()))) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

//! Starts the application's road with the login typed in and pressed.
inline bool startRoad(vem::app::VemsorApplication& app, const TestDatabase& db)
{
    // The reference tables are left empty: their import is declined.
    MessageScript messages;
    messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a Település adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), vem::ui::Answer::No)
        .expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres az Ország adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), vem::ui::Answer::No)
        .expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a Névnap adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), vem::ui::Answer::No);
    ModalScript modal;
    modal.expect(QStringLiteral("Form125"), [&](QDialog*) {
        typeLogin(app.login(), db.server(), db.name());
        app.login()->BitBtn1->click();
    });
    const bool started = app.mainWindow()->FormShow();
    QString why;
    if (!modal.verify(&why) || !messages.verify(&why))
        qWarning("%s", qPrintable(why));
    return started;
}

//! The application in a program directory of its own, logged in to `db` with every table open.
struct LoggedInApplication {
    //! `throughPort`: connected to 127.0.0.1 on that port (a relay in front of the server).
    explicit LoggedInApplication(const TestDatabase& db, int throughPort = 0)
    {
        auto* data = app.dataModule();
        data->UniConnection1->setSettings({throughPort ? QStringLiteral("127.0.0.1") : db.server().host,
                                           throughPort ? throughPort : db.server().port, db.server().user,
                                           db.server().password, db.name()});
        data->UniConnection1->open();
        data->openTables();
        main = app.mainWindow();
    }
    ProgramDirectory dir;
    vem::app::VemsorApplication app;
    vem::app::TForm1* main = nullptr;
};

} // namespace vem::test
