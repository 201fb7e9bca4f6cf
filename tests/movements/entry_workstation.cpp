// One workstation for the concurrent entry tests: the application on a test database, the
// receipt or the transfer dialog open for a warehouse, movements typed and stored as a user
// would, or codes read into the barcode receipt or transfer. The forms are one per process, so a
// second workstation is a second run of this program.
//
//   entry_workstation DATABASE SLOT WAREHOUSE ROUNDS HOLD_MS STEP...
//
// A STEP is "receipt|QUANTITY|PRODUCT" (a receipt of QUANTITY, e.g. "1,25", at 3,00 a unit),
// "transfer|QUANTITY|PRODUCT|TARGET" (a transfer to the warehouse named TARGET),
// "scan|QUANTITY|CODE" (a code read under "Termék kód" into the barcode receipt's reading
// dialog) or "scan-transfer|QUANTITY|CODE|TARGET" (the same into the barcode transfer's). The
// reading dialog stays open while scan steps follow each other: they share the first one's kind,
// QUANTITY and TARGET, and a reader types each run of them in one go at reader pace, printing
// the source's item number for a transfer. Prints "ready" once
// the first step's dialog shows and waits for a line on its input, so that the workstations
// start together. Each round stores every STEP in turn, opening its dialog when the previous
// step used another one, and prints what the dialog showed: "booked<TAB>kind<TAB>product<TAB>
// item number<TAB>document number" (a code's booking shows no document number). The first
// product chosen by a typed step is held HOLD_MS milliseconds before the typing starts (a slow
// user; longer than the lock wait, another workstation is refused). The document question is
// answered "Nem", a lock refused by another workstation "Igen" (counted, printed at the end);
// any other message or dialog, and a code refused, is printed to the error output and ends the
// program with status 1.
#include "app/application.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "movements/barcode_entries.h"
#include "movements/product_picker.h"
#include "movements/receipt_entry.h"
#include "movements/transfer_entry.h"
#include "platform/db/connection.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "tests/app/app_fixture.h"
#include "tests/support/barcode_reading.h"
#include "tests/support/reader_feed.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

using vem::movements::BarcodeReadingDialog;
using vem::movements::BarcodeSetupDialog;
using vem::movements::MovementEntryDialog;
using vem::movements::TForm174;
using vem::movements::TForm30;
using vem::movements::TForm34;
using vem::ui::Answer;
using vem::ui::Message;

namespace {

const QStringList documentQuestions = {
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"),
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván átvezetési bizonylatot nyomtatni ?"),
};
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

struct Step {
    bool transfer = false;
    bool scan = false;
    QString kind;
    QString quantity; // as the masked field holds it
    QString product;  // a scan's code
    QString target;
};

std::optional<Step> parseStep(const QString& text)
{
    const QStringList f = text.split(u'|');
    if (f.size() == 3 && (f[0] == u"receipt" || f[0] == u"scan"))
        return Step{false, f[0] == u"scan", f[0], quantityField(f[1]), f[2], {}};
    if (f.size() == 4 && (f[0] == u"transfer" || f[0] == u"scan-transfer"))
        return Step{true, f[0] == u"scan-transfer", f[0], quantityField(f[1]), f[2], f[3]};
    return std::nullopt;
}

// A booked code's log line: "CIKKSZ - MEGN - Tétel szám: N - Új készlet a vemsorban: X", for a
// transfer "CIKKSZ - MEGN - Tétel szám forrás vemsor: N - Tétel szám cél vemsorban: M - ...".
const QRegularExpression bookedCode(
    QStringLiteral("^(.*?) - (.*) - Tétel szám(?: forrás vemsor)?: (\\d+) - (?:Új készlet a vemsorban|Tétel szám cél vemsorban): "));

} // namespace

int main(int argc, char* argv[])
{
    vem::ui::GuardedApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    const QString usage = QStringLiteral("usage: entry_workstation DATABASE SLOT WAREHOUSE ROUNDS HOLD_MS STEP...");
    if (args.size() < 7) {
        fail(usage);
        return 2;
    }
    const QString database = args[1];
    const QString slot = args[2];
    const QString warehouse = args[3];
    const int rounds = args[4].toInt();
    int holdMs = args[5].toInt();
    QList<Step> steps;
    for (const QString& text : args.mid(6)) {
        const auto step = parseStep(text);
        if (!step) {
            fail(QStringLiteral("bad step \"%1\"; %2").arg(text, usage));
            return 2;
        }
        steps << *step;
    }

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
    MovementEntryDialog* d = nullptr;
    QString lastBooked;
    vem::ui::Messages::setPresenter([&](const Message& m) {
        if (m.caption == u"Figyelem:" && documentQuestions.contains(m.text)) {
            // The booking is stored; the dialog shows its numbers until it is cleared.
            lastBooked = QStringLiteral("%1\t%2\t%3").arg(d->picker->Edit6->text(), d->Edit10->text(), d->Edit13->text());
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
    BarcodeSetupDialog* setup = nullptr;
    BarcodeReadingDialog* reading = nullptr;
    const auto closeReading = [&] {
        if (!reading)
            return;
        reading->close();
        setup->reject();
        reading = nullptr;
    };
    const auto openFor = [&](const Step& step) {
        if (step.scan) {
            if (reading)
                return;
            if (d)
                d->reject();
            d = nullptr;
            setup = vem::test::showBarcodeSetup(*data, step.transfer ? QStringLiteral("Form174") : QStringLiteral("Form48"));
            if (setup) {
                setup->ComboBox1->setCurrentText(QStringLiteral("Termék kód"));
                setup->MaskEdit1->setText(step.quantity);
                if (step.transfer)
                    static_cast<TForm174*>(setup)->ComboBox2->setCurrentText(step.target);
                reading = vem::test::openBarcodeReading(setup);
            }
            if (!reading) {
                failed = true;
                fail(QStringLiteral("the reading dialog did not open"));
            }
            return;
        }
        closeReading();
        MovementEntryDialog* wanted = step.transfer ? static_cast<MovementEntryDialog*>(vem::ui::form<TForm34>())
                                                    : vem::ui::form<TForm30>();
        if (d == wanted)
            return;
        if (d)
            d->reject();
        d = wanted;
        d->show();
        QCoreApplication::processEvents();
    };
    // The run of scan steps from `first` typed by the reader; false when a code was not booked.
    qsizetype logged = 0;
    const auto scanRun = [&](int round, qsizetype first, qsizetype end) {
        QStringList codes;
        for (qsizetype i = first; i < end; ++i)
            codes << steps[i].product;
        vem::test::ReaderFeed reader;
        reader.type(codes, vem::test::ReaderFeed::Suffix::Enter);
        if (!reader.waitDelivered(std::chrono::seconds(60)) || reader.lostEvents() > 0) {
            fail(QStringLiteral("round %1: the reader's keys were not all delivered").arg(round + 1));
            return false;
        }
        const QStringList log = setup->Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : log.mid(logged)) {
            const QRegularExpressionMatch m = bookedCode.match(line);
            if (!m.hasMatch()) {
                fail(QStringLiteral("round %1: a code refused: %2").arg(round + 1).arg(line));
                return false;
            }
            std::cout << "booked\t" << steps[first].kind.toStdString() << '\t' << m.captured(2).toStdString() << '\t' << m.captured(3).toStdString() << '\t'
                      << std::endl;
        }
        if (log.size() - logged != codes.size()) {
            fail(QStringLiteral("round %1: %2 codes read, %3 logged").arg(round + 1).arg(codes.size()).arg(log.size() - logged));
            return false;
        }
        logged = log.size();
        return true;
    };
    openFor(steps.front());
    if (failed)
        return 1;

    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    for (int round = 0; round < rounds && !failed; ++round) {
        for (qsizetype s = 0; s < steps.size() && !failed;) {
            const Step& step = steps[s];
            openFor(step);
            if (failed)
                break;
            if (step.scan) {
                qsizetype end = s;
                while (end < steps.size() && steps[end].scan)
                    ++end;
                failed = !scanRun(round, s, end);
                s = end;
                continue;
            }
            ++s;
            d->picker->Edit1->setText(step.product);
            d->picker->BitBtn4->click();
            if (failed)
                break;
            if (d->picker->Edit6->text() != step.product) {
                failed = true;
                fail(QStringLiteral("round %1: \"%2\" not chosen, the picker shows \"%3\"")
                         .arg(round + 1)
                         .arg(step.product, d->picker->Edit6->text()));
                break;
            }
            for (const QDeadlineTimer typing(std::exchange(holdMs, 0)); !typing.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            d->MaskEdit1->setText(step.quantity);
            if (step.transfer) {
                auto* t = static_cast<TForm34*>(d);
                t->DBLookupComboBox1->setCurrentIndex(t->DBLookupComboBox1->findText(step.target));
                t->DBLookupComboBox1Exit();
            } else {
                auto* r = static_cast<TForm30*>(d);
                r->MaskEdit2->setText(QStringLiteral("          3,00"));
                r->MaskEdit2Exit();
            }
            lastBooked.clear();
            d->picker->BitBtn2->click();
            QCoreApplication::processEvents();
            if (failed)
                break;
            if (lastBooked.isEmpty()) {
                failed = true;
                fail(QStringLiteral("round %1: %2 of \"%3\" stored without the document question")
                         .arg(round + 1)
                         .arg(step.kind, step.product));
                break;
            }
            std::cout << "booked\t" << step.kind.toStdString() << '\t' << lastBooked.toStdString() << std::endl;
        }
    }
    std::cout << "retries\t" << retries << std::endl;
    closeReading();
    if (d)
        d->reject();
    vem::ui::Messages::setPresenter({});
    vem::ui::setModalRunner({});
    return failed ? 1 : 0;
}
