// One workstation for the concurrent receipt test: the application on a test database, the
// receipt dialog open for a warehouse, receipts typed and stored as a user would. The forms are
// one per process, so a second workstation is a second run of this program.
//
//   receipt_workstation DATABASE SLOT WAREHOUSE QUANTITY ROUNDS HOLD_MS PRODUCT...
//
// Prints "ready" once the dialog shows and waits for a line on its input, so that both
// workstations start booking together. Each round stores one receipt of QUANTITY (e.g. "1,25")
// for every PRODUCT in turn and prints what the dialog showed: "booked<TAB>product<TAB>item
// number<TAB>document number". The first product chosen is held HOLD_MS milliseconds before
// the typing starts (a slow user; longer than the lock wait, the other workstation is refused).
// The document question is answered "Nem", a lock refused by the other workstation "Igen"
// (counted, printed at the end); any other message or dialog is printed to the error output
// and ends the program with status 1.
#include "app/application.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "movements/product_picker.h"
#include "movements/receipt_entry.h"
#include "platform/db/connection.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "tests/app/app_fixture.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

using vem::movements::TForm30;
using vem::ui::Answer;
using vem::ui::Message;

namespace {

const QString documentQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?");
const QString lockedQuestion =
    QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

// The quantity as the masked field holds it: the integer part right-aligned in nine places.
QString quantityField(const QString& amount)
{
    const QString whole = amount.section(u',', 0, 0);
    const QString fraction = amount.section(u',', 1, 1);
    return whole.rightJustified(9, u' ') + u',' + fraction.leftJustified(2, u'0');
}

void fail(const QString& what)
{
    std::cerr << what.toStdString() << std::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    vem::ui::GuardedApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 8) {
        fail(QStringLiteral("usage: receipt_workstation DATABASE SLOT WAREHOUSE QUANTITY ROUNDS HOLD_MS PRODUCT..."));
        return 2;
    }
    const QString database = args[1];
    const QString slot = args[2];
    const QString warehouse = args[3];
    const QString quantity = quantityField(args[4]);
    const int rounds = args[5].toInt();
    int holdMs = args[6].toInt();
    const QStringList products = args.mid(7);

    QString error;
    const auto server = vem::test::TestServer::fromEnvironment(&error);
    if (!server) {
        fail(error);
        return 2;
    }

    vem::test::ProgramDirectory dir; // before the application: the local store lives there
    vem::app::VemsorApplication app;

    bool failed = false;
    int retries = 0;
    TForm30* d = nullptr;
    QString lastBooked;
    vem::ui::Messages::setPresenter([&](const Message& m) {
        if (m.caption == u"Figyelem:" && m.text == documentQuestion) {
            // The booking is stored; the dialog shows its numbers until it is cleared.
            lastBooked = QStringLiteral("booked\t%1\t%2\t%3").arg(d->picker->Edit6->text(), d->Edit10->text(), d->Edit13->text());
            return Answer::No;
        }
        if (m.caption == u"Figyelem:" && m.text == lockedQuestion) {
            ++retries;
            return Answer::Yes;
        }
        failed = true;
        fail(QStringLiteral("unexpected message: \"%1\" / \"%2\"").arg(m.caption, m.text));
        return m.buttons == vem::ui::Buttons::YesNo ? Answer::No : Answer::Ok;
    });
    vem::ui::setModalRunner([&](QDialog* dialog) {
        failed = true;
        fail(QStringLiteral("unexpected dialog: %1 \"%2\"").arg(dialog->objectName(), dialog->windowTitle()));
        return int(QDialog::Rejected);
    });

    vem::data::TDataModule2* data = app.dataModule();
    data->UniConnection1->setSettings({server->host, server->port, server->user, server->password, database});
    if (!vem::ui::runGuarded(data, [&] {
            data->UniConnection1->open();
            data->openTables();
        }))
        return 1;

    data->workstation().setCurrentWarehouse(slot, warehouse);
    d = vem::ui::form<TForm30>();
    d->show();
    QCoreApplication::processEvents();
    if (failed)
        return 1;

    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    for (int round = 0; round < rounds && !failed; ++round) {
        for (const QString& product : products) {
            d->picker->Edit1->setText(product);
            d->picker->BitBtn4->click();
            if (failed)
                break;
            if (d->picker->Edit6->text() != product) {
                failed = true;
                fail(QStringLiteral("round %1: \"%2\" not chosen, the picker shows \"%3\"")
                         .arg(round + 1)
                         .arg(product, d->picker->Edit6->text()));
                break;
            }
            for (const QDeadlineTimer typing(std::exchange(holdMs, 0)); !typing.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            d->MaskEdit1->setText(quantity);
            d->MaskEdit2->setText(QStringLiteral("          3,00"));
            d->MaskEdit2Exit();
            lastBooked.clear();
            d->picker->BitBtn2->click();
            QCoreApplication::processEvents();
            if (failed)
                break;
            if (lastBooked.isEmpty()) {
                failed = true;
                fail(QStringLiteral("round %1: \"%2\" stored without the document question").arg(round + 1).arg(product));
                break;
            }
            std::cout << lastBooked.toStdString() << std::endl;
        }
    }
    std::cout << "retries\t" << retries << std::endl;
    d->reject();
    vem::ui::Messages::setPresenter({});
    vem::ui::setModalRunner({});
    return failed ? 1 : 0;
}
