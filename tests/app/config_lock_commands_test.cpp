// The main window's commands that run under a lock row, from their menu items and tool buttons,
// while another workstation holds a row: which are refused, and the row each holds while its
// dialog is open and gives back when it closes, also when the dialog ends the command, and
// through every session of the workstation cut meanwhile.
#include "tests/app/app_fixture.h"
#include "tests/app/command_table.h"

#include "data/locks/config_locks.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/ui/exceptions.h"
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::data::ConfigLockProcedure;
using P = ConfigLockProcedure;

namespace {

const QString warning = QStringLiteral("Figyelem:");

struct LockCommand {
    const char* handler;
    QString heldKey;        // the row that exists while the dialog is open
    QList<P> refusedWhile;  // procedures of the other workstation that refuse the command
};

const QList<LockCommand>& lockCommands()
{
    static const QList<P> product{P::WarehouseDelete, P::MinimumStock, P::OptimalStock};
    static const QList<P> evaluation{P::ProductMaintenance, P::MinimumStock, P::OptimalStock};
    static const QList<LockCommand> table{
        {"Mdosts4Click", QStringLiteral("TERMEK"), product},
        {"rls4Click", QStringLiteral("TERMEK"), product},
        {"rls3Click", QStringLiteral("VEMSOR"), {P::WarehouseDelete, P::ProductMaintenance}},
        {"ttekints8Click", QStringLiteral("MINKESZL"), evaluation},
        {"SpeedButton12Click", QStringLiteral("MINKESZL"), evaluation},
        {"ttekints9Click", QStringLiteral("OKESZL"), evaluation},
        {"SpeedButton11Click", QStringLiteral("OKESZL"), evaluation},
        {"Vletlenszergenerls1Click", QStringLiteral("VKODNY"), {P::Labels}},
        {"SpeedButton9Click", QStringLiteral("VKODNY"), {P::Labels}},
        {"Adotttermkekhez1Click", QStringLiteral("VKODNY"), {P::Labels}},
        {"SpeedButton8Click", QStringLiteral("VKODNY"), {P::Labels}},
    };
    return table;
}

CommandRow rowOf(const QString& handler)
{
    QString error;
    for (const CommandRow& row : readCommandTable(QStringLiteral(VEM_MAIN_WINDOW_TABLE), &error))
        if (row.handler == handler)
            return row;
    return {};
}

// Runs the command from its menu item or tool button, as a click does.
bool run(const LoggedInApplication& r, const CommandRow& row)
{
    if (row.toolBar) {
        auto* button = r.main->ToolBar1->findChild<QToolButton*>(row.path.last());
        if (!button)
            return false;
        button->click();
        return true;
    }
    auto* item = r.main->MainMenu1->findChild<QAction*>(row.itemName());
    if (!item)
        return false;
    item->trigger();
    return true;
}

QStringList lockRows(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT A FROM `Config` ORDER BY A"));
}

} // namespace

class ConfigLockCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedOrOpenedUnderTheirRow()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Termek` (MEGN, MINKESZL, OKESZL, AKTK) VALUES ('Csavar', 5, 5, 1)"),
                 QStringLiteral("INSERT INTO `Vemsor` (VEMZKOD) VALUES ('A')"));
        LoggedInApplication r(*db);
        Workstation other(*db);
        vem::data::ConfigLocks otherLocks(other.connection);
        for (P held : {P::WarehouseDelete, P::ProductMaintenance, P::MinimumStock, P::OptimalStock, P::Labels}) {
            vem::data::ConfigLockHold hold = otherLocks.TakeConfigLock(held);
            QVERIFY(hold.isHeld());
            const QStringList before = lockRows(*db);
            for (const LockCommand& command : lockCommands()) {
                const CommandRow row = rowOf(QString::fromLatin1(command.handler));
                QVERIFY2(row.isCommand(), command.handler);
                const QString where = QStringLiteral("%1 while the other holds %2").arg(row.where(), before.join(u','));
                const bool refused = command.refusedWhile.contains(held);
                MessageScript messages;
                ModalScript modal;
                QStringList whileOpen;
                if (refused)
                    messages.expect(warning, vem::data::configLockRefusal);
                else
                    modal.expect(row.opens, [&](QDialog*) { whileOpen = lockRows(*db); });
                QVERIFY2(run(r, row), qPrintable(where));
                QString why;
                QVERIFY2(messages.verify(&why) && modal.verify(&why), qPrintable(where + u'\n' + why));
                if (!refused) {
                    QStringList expected = before;
                    expected << command.heldKey;
                    expected.sort();
                    QCOMPARE(whileOpen, expected);
                }
                QCOMPARE(lockRows(*db), before);
            }
            otherLocks.ReleaseConfigLock(std::move(hold));
        }
    }

    void theRowIsGivenBackWhenTheDialogEndsTheCommand()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Termek` (MEGN, MINKESZL, OKESZL, AKTK) VALUES ('Csavar', 5, 5, 1)"));
        LoggedInApplication r(*db);
        for (const char* handler : {"Mdosts4Click", "ttekints8Click", "SpeedButton9Click"}) {
            const CommandRow row = rowOf(QString::fromLatin1(handler));
            MessageScript messages; // abandoned silently: nothing is shown
            ModalScript modal;
            modal.expect(row.opens, [](QDialog* dialog) {
                dialog->reject();
                throw vem::db::SilentAbort();
            });
            QVERIFY(run(r, row));
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(lockRows(*db), QStringList());
        }
        // An empty product table refuses the labels for chosen products after the label row was
        // taken: the row goes back unused.
        VEM_EXEC(db, QStringLiteral("DELETE FROM `Termek`"));
        MessageScript messages;
        messages.expect(warning, QStringLiteral("Üres a termék adattábla !!!"));
        QVERIFY(run(r, rowOf(QStringLiteral("SpeedButton8Click"))));
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(lockRows(*db), QStringList());
    }

    // Every session of the workstation killed while a command's dialog holds its row: the row's
    // holder is back by itself within seconds, another workstation asking then is refused, and
    // the dialog's end gives the row back without a word.
    void theRowIsHeldThroughACut()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Termek` (MEGN, MINKESZL, OKESZL, AKTK) VALUES ('Csavar', 5, 5, 1)"));
        LoggedInApplication r(*db);
        vem::data::ConfigLocks& locks = r.app.dataModule()->configLocks();
        const std::pair<const char*, P> commands[] = {{"Mdosts4Click", P::WarehouseDelete}, {"ttekints8Click", P::OptimalStock}};
        for (const auto& [handler, refusedThen] : commands) {
            const CommandRow row = rowOf(QString::fromLatin1(handler));
            MessageScript messages;
            ModalScript modal;
            modal.expect(row.opens, [&, refusedThen = refusedThen](QDialog* dialog) {
                const QStringList held = lockRows(*db);
                const qint64 before = locks.holderConnectionId();
                QVERIFY(killConnectionsTo(*db));
                QTRY_VERIFY_WITH_TIMEOUT(locks.holderConnectionId() != before, 20000);
                Workstation other(*db);
                vem::data::ConfigLocks otherLocks(other.connection);
                messages.expect(warning, vem::data::configLockRefusal);
                QVERIFY(!otherLocks.TakeConfigLock(refusedThen).isHeld());
                QCOMPARE(lockRows(*db), held);
                dialog->reject();
            });
            QVERIFY(run(r, row));
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(lockRows(*db), QStringList());
        }
    }

    // A command that opens its dialog under a lock row, given while the server no longer answers
    // and nothing tells the workstation (the relay passes nothing on): within seconds one loss
    // box, no dialog, no row left; the server answering again, the command opens its dialog under
    // its row and gives the row back when it closes.
    void commandOnASilentServer()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Termek` (MEGN, MINKESZL, OKESZL, AKTK) VALUES ('Csavar', 5, 5, 1)"));
        FaultProxy relay(db->server().host, db->server().port);
        LoggedInApplication r(*db, relay.port());
        const CommandRow row = rowOf(QStringLiteral("ttekints8Click"));
        {
            relay.stall();
            MessageScript messages;
            messages.expect(warning, QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
            ModalScript noDialog;
            QElapsedTimer clock;
            clock.start();
            QVERIFY(run(r, row));
            qInfo("the command ended %lld ms after it began", clock.elapsed());
            QVERIFY(clock.elapsed() < 15000);
            relay.resume();
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(noDialog);
        }
        QCOMPARE(lockRows(*db), QStringList());
        MessageScript nothingMore;
        ModalScript modal;
        QStringList whileOpen;
        modal.expect(row.opens, [&](QDialog*) { whileOpen = lockRows(*db); });
        QTRY_VERIFY_WITH_TIMEOUT(!r.app.dataModule()->UniConnection1->isLost(), 20000);
        QVERIFY(run(r, row));
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(nothingMore);
        QCOMPARE(whileOpen, QStringList{QStringLiteral("MINKESZL")});
        QCOMPARE(lockRows(*db), QStringList());
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ConfigLockCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "config_lock_commands_test.moc"
