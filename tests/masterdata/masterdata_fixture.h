// The application on one workstation for the master-data tests: every form created as at start,
// the data module connected to a test database with the schema, the tables open.
#pragma once

#include "data/module/record_store.h"
#include "data/schema/schema.h"
#include "platform/ui/form_registry.h"
#include "tests/app/app_fixture.h"
#include "tests/support/dialog_script.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace vem::test {

//! The first column of a statement's rows, as texts; the server's error as the only text.
inline QStringList serverColumn(TestDatabase& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        return {q.lastError().text()};
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

//! The application in a program directory of its own, its data module on `db`.
class RunningApp {
public:
    //! `throughPort`: connected to 127.0.0.1 on that port (a relay in front of the server).
    explicit RunningApp(TestDatabase& db, bool openTables = true, int throughPort = 0)
    {
        auto* data = app.dataModule();
        data->UniConnection1->setSettings({throughPort ? QStringLiteral("127.0.0.1") : db.server().host,
                                           throughPort ? throughPort : db.server().port, db.server().user,
                                           db.server().password, db.name()});
        data->UniConnection1->open();
        if (openTables)
            data->openTables();
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    vem::data::TDataModule2& data() const { return *app.dataModule(); }

    ProgramDirectory dir; // before the application: the data module's local store lives there
    vem::app::VemsorApplication app;
};

//! Makes `station`'s dialogs the ones reached by name.
inline void workOn(RunningApp& station)
{
    vem::ui::FormRegistry::setCurrent(&station.app.registry());
}

//! Two workstations store one name at once: `press(station)` types it into a dialog of the
//! current workstation and presses its store button. The first is stopped between its name test
//! and its post while the second presses: the second waits for the table's name lock longer
//! than the lock wait, is told so and stores nothing; then the first stores. The first's own
//! messages are the caller's to script.
inline void storeWhileAnotherWaits(RunningApp& first, RunningApp& second, const std::function<void(RunningApp&)>& press)
{
    using vem::data::NameStoreLock;
    QString why = QStringLiteral("the first workstation never reached its post");
    NameStoreLock::betweenTestAndPost = [&] {
        NameStoreLock::betweenTestAndPost = nullptr;
        MessageScript busy;
        busy.expect(QStringLiteral("Figyelem:"), vem::data::nameStoreBusyText);
        workOn(second);
        press(second);
        workOn(first);
        if (busy.verify(&why))
            why.clear();
    };
    workOn(first);
    press(first);
    NameStoreLock::betweenTestAndPost = nullptr;
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

} // namespace vem::test

//! Runs a statement on the test database's own connection (another workstation).
#define VEM_EXEC(db, sql)                                                                        \
    do {                                                                                         \
        QSqlQuery vemExecQuery_((db)->connection());                                             \
        VEM_VERIFY_SQL(vemExecQuery_, vemExecQuery_.exec(sql));                                  \
    } while (false)

//! Declares `db`, a test database with every table of the schema.
#define VEM_SCHEMA_DATABASE(db)                                                                  \
    VEM_TEST_DATABASE(db);                                                                       \
    do {                                                                                         \
        QString vemSchemaError_;                                                                 \
        QVERIFY2(vem::test::createSchema(*db, &vemSchemaError_), qPrintable(vemSchemaError_));   \
    } while (false)
