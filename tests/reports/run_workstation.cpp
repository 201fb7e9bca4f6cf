// One workstation that begins a run in a shared work table and stays: the application on a test
// database, in a program directory given (its local store), the stock list of a warehouse for a
// period collected into Termek_tmp. Prints "collected<TAB>key" and waits for its input to end,
// so that the test can kill it mid-run. The forms are one per process, so a second workstation
// is a second run of this program.
//
//   run_workstation DATABASE PROGRAM_DIRECTORY
//
// Any message or dialog is printed to the error output and ends the program with status 1.
#include "app/application.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "reports/warehouse_stock_dialog.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    vem::ui::GuardedApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() != 3) {
        fail(QStringLiteral("usage: run_workstation DATABASE PROGRAM_DIRECTORY"));
        return 2;
    }
    QString error;
    const auto server = vem::test::TestServer::fromEnvironment(&error);
    if (!server) {
        fail(error);
        return 2;
    }
    QDir::setCurrent(args[2]); // before the application: its local store lives there
    vem::app::VemsorApplication app;
    bool failed = false;
    vem::ui::Messages::setPresenter([&](const vem::ui::Message& m) {
        failed = true;
        fail(QStringLiteral("unexpected message: \"%1\" / \"%2\"").arg(m.caption, m.text));
        return vem::ui::Answer::No;
    });
    vem::ui::setModalRunner([&](QDialog* dialog) {
        failed = true;
        fail(QStringLiteral("unexpected dialog: %1").arg(dialog->objectName()));
        return int(QDialog::Rejected);
    });
    vem::data::TDataModule2* data = app.dataModule();
    data->UniConnection1->setSettings({server->host, server->port, server->user, server->password, args[1]});
    auto* list = qobject_cast<vem::reports::WarehouseStockDialog*>(vem::ui::formByName(QStringLiteral("Form166")));
    if (!list)
        return 2;
    if (!vem::ui::runGuarded(data, [&] {
            data->UniConnection1->open();
            data->openTables();
            list->show();
            list->MaskEdit1->setText(QStringLiteral("2026.03.01"));
            list->MaskEdit2->setText(QStringLiteral("2026.03.31"));
            list->BitBtn2->click();
        })
        || failed || !list->run() || !list->run()->key())
        return 1;
    std::printf("collected\t%lld\n", static_cast<long long>(*list->run()->key()));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
