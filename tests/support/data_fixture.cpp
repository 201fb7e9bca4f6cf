// Fixtures for tests of the data module and the booking rules.
#include "tests/support/data_fixture.h"

#include "data/booking/booking.h"
#include "platform/db/unit_of_work.h"

#include <QDir>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

namespace vem::test {

DataWorkstation::DataWorkstation(TestDatabase& db) : DataWorkstation(db, QString()) {}

// `previous` is captured in the initializer, before the current directory changes, so it can be
// restored afterwards.
DataWorkstation::DataWorkstation(TestDatabase& db, const QString& programDirectory, int throughPort) : previous(QDir::currentPath())
{
    // The data module keeps its local store in the current directory.
    QDir::setCurrent(programDirectory.isEmpty() ? dir.path() : programDirectory);
    // The module is built while the current directory is the program directory, or the temporary
    // one when none is given. The next line restores the directory so that later relative paths in
    // the test are unaffected.
    data = std::make_unique<vem::data::TDataModule2>();
    QDir::setCurrent(previous);
    // Every slot on connectionLost is disconnected, so a lost connection shows no notice and the
    // test sees only the thrown error.
    QObject::disconnect(data->UniConnection1, &vem::db::Connection::connectionLost, nullptr, nullptr);
    data->UniConnection1->setSettings({throughPort ? QStringLiteral("127.0.0.1") : db.server().host,
                                       throughPort ? throughPort : db.server().port, db.server().user, db.server().password,
                                       db.name()});
    data->UniConnection1->open();
    // The tables are opened only after the connection is open.
    data->openTables();
}

QList<QVariantMap> rows(TestDatabase& db, QString sql)
{
    // Only the literal "SELECT * FROM " is rewritten. The table is the first word after it, so
    // "SELECT * FROM Config WHERE A = 'x'" reads columns of Config.
    if (sql.contains(QStringLiteral("SELECT * FROM "))) {
        const QString table = sql.section(QStringLiteral("SELECT * FROM "), 1).section(u' ', 0, 0);
        QSqlQuery c(db.connection());
        // Columns are listed in ordinal order, so the rewritten list keeps the order that "*"
        // would give.
        c.exec(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' "
                              "AND TABLE_NAME = '%2' ORDER BY ORDINAL_POSITION").arg(db.name(), table));
        QStringList list;
        while (c.next())
            list << (c.value(1).toString() == QLatin1String("float")
                         ? QStringLiteral("CAST(`%1` AS DOUBLE) AS `%1`").arg(c.value(0).toString())
                         : QStringLiteral("`%1`").arg(c.value(0).toString()));
        sql.replace(QStringLiteral("SELECT * FROM "), QStringLiteral("SELECT %1 FROM ").arg(list.join(u',')));
    }
    QSqlQuery q(db.connection());
    QList<QVariantMap> out;
    // On failure there is a single row whose only key is "error", instead of an empty list that
    // would look like no match.
    if (!q.exec(sql)) {
        out << QVariantMap{{QStringLiteral("error"), q.lastError().text()}};
        return out;
    }
    while (q.next()) {
        QVariantMap m;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), q.isNull(i) ? QVariant() : q.value(i));
        out << m;
    }
    return out;
}

double number(const QVariant& value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

double counterValue(TestDatabase& db, QChar slot)
{
    const auto r = rows(db, QStringLiteral("SELECT CAST(C AS DOUBLE) AS C FROM Config WHERE A = '%1'")
                                .arg(vem::data::documentCounterName(slot)));
    // With two counter rows this returns -2.0, a value no counter takes.
    return r.size() == 1 ? number(r.first().value(QStringLiteral("C"))) : -double(r.size());
}

void killAndWait(TestDatabase& db, qlonglong connectionId)
{
    QSqlQuery k(db.connection());
    k.exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId));
    // Up to 200 checks 25 ms apart, about 5 seconds. If the id is still listed after that, the
    // function returns anyway.
    for (int i = 0; i < 200; ++i) {
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"));
        q.addBindValue(connectionId);
        // Once PROCESSLIST has no row with this id, the server has let the connection go.
        if (q.exec() && q.next() && q.value(0).toInt() == 0)
            return;
        // Without the event loop: the workstation finds out when the test lets it.
        QThread::msleep(25);
    }
}

qlonglong unitConnectionId(vem::data::TDataModule2& data)
{
    // Runs on the unit's own connection, so CONNECTION_ID() reports the id of that connection.
    QSqlQuery q = data.UniConnection1->activeUnit()->connection().exec(QStringLiteral("SELECT CONNECTION_ID()"));
    q.next();
    return q.value(0).toLongLong();
}

void killWorkstationConnections(TestDatabase& db)
{
    // CONNECTION_ID() is evaluated on the fixture's connection, which excludes it. Only
    // connections to this test database are listed.
    for (const QVariantMap& id : rows(db, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' "
                                                         "AND ID <> CONNECTION_ID()").arg(db.name())))
        killAndWait(db, id.value(QStringLiteral("ID")).toLongLong());
}

ServerOutOfReach::ServerOutOfReach(TestDatabase& db, vem::data::TDataModule2& data)
    : m_data(data), m_settings(data.UniConnection1->settings())
{
    // The settings are redirected before the kill, so any reconnect that follows a killed
    // connection already goes to port 1 and not to the server.
    vem::db::ConnectionSettings nowhere = m_settings;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.port = 1;
    data.UniConnection1->setSettings(nowhere);
    killWorkstationConnections(db);
}

void ServerOutOfReach::back()
{
    // exchange lets the settings be restored only once, so an explicit back() followed by the
    // destructor is harmless.
    if (std::exchange(m_out, false))
        m_data.UniConnection1->setSettings(m_settings);
}

} // namespace vem::test
