// Fixtures for tests of the data module and the booking rules with two workstations in one test:
// a workstation's data module, the rows a statement selects, a warehouse's document counter, a
// unit of work's connection killed on the server.
#pragma once

#include "data/module/data_module.h"
#include "platform/db/connection.h"
#include "tests/support/test_database.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace vem::test {

//! One workstation: its program directory and its data module, connected to `db` with its tables
//! open. The lost-connection notice is not shown (it is a modal box): tests read the thrown
//! error instead.
struct DataWorkstation {
    explicit DataWorkstation(TestDatabase& db);
    //! A workstation whose program directory (its local store) is `programDirectory`: two such
    //! share one store, as machines sharing one home directory do. `throughPort`: connected to
    //! 127.0.0.1 on that port (a relay in front of the server) instead of the server's own.
    DataWorkstation(TestDatabase& db, const QString& programDirectory, int throughPort = 0);
    QTemporaryDir dir;
    QString previous;
    std::unique_ptr<vem::data::TDataModule2> data;
};

//! Every column of the rows a statement selects, by name, NULL as an invalid QVariant. A "*"
//! stands for every column of the table after FROM, FLOAT columns as DOUBLE: as FLOAT the server
//! sends six digits only. A failing statement gives one row holding its error under "error".
QList<QVariantMap> rows(TestDatabase& db, QString sql);

//! A numeric column's value; NULL reads 0.
double number(const QVariant& value);

//! The document counter of `slot` as stored (Config row "BIZSZ" + slot); minus the number of
//! counter rows when there is not exactly one.
double counterValue(TestDatabase& db, QChar slot);

//! Kills a connection and waits until the server has let it go: its transaction is rolled back
//! and its row locks are free only then, and a booking right after would otherwise meet them.
void killAndWait(TestDatabase& db, qlonglong connectionId);
//! Kills every connection to the test database but the fixture's own, each waited for: a
//! workstation whose network drops.
void killWorkstationConnections(TestDatabase& db);
//! The server's id of the connection that the unit of work in progress on `data` runs on.
qlonglong unitConnectionId(vem::data::TDataModule2& data);

//! While it lasts, the server is out of reach for the workstation `data`: every connection to
//! the test database but the fixture's own is killed, and new ones go to a port where nothing
//! listens. back() (or the end) lets the workstation reach it again at its next statement.
class ServerOutOfReach {
public:
    ServerOutOfReach(TestDatabase& db, vem::data::TDataModule2& data);
    ~ServerOutOfReach() { back(); }
    ServerOutOfReach(const ServerOutOfReach&) = delete;
    ServerOutOfReach& operator=(const ServerOutOfReach&) = delete;
    void back();

private:
    vem::data::TDataModule2& m_data;
    vem::db::ConnectionSettings m_settings;
    bool m_out = true;
};

} // namespace vem::test
