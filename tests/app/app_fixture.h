// The application for shell tests: a program directory of its own, and the login typed in.
#pragma once

#include "app/application.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QDir>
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

} // namespace vem::test
