// Workstations for data-layer tests: each is a Connection of its own to the test database.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "tests/support/test_database.h"

#include <QTest>
#include <QThread>
#include <memory>

namespace vem::test {

inline vem::db::ConnectionSettings settingsFor(const TestDatabase& db)
{
    return {db.server().host, db.server().port, db.server().user, db.server().password, db.name()};
}

//! One workstation: its own connection, and table objects on it.
struct Workstation {
    vem::db::Connection connection;
    explicit Workstation(const TestDatabase& db)
    {
        connection.setSettings(settingsFor(db));
        connection.open();
    }
    //! A table object over `name`; its key names one thing unless `kind` says it repeats.
    std::unique_ptr<vem::db::Table> table(const QString& name, const QString& keys, const QString& order,
                                          vem::db::KeyKind kind = vem::db::KeyKind::NamesOneThing)
    {
        auto t = std::make_unique<vem::db::Table>(connection, name);
        t->setKeyFields(keys, kind);
        t->setIndexFieldNames(order);
        t->open();
        return t;
    }
};

//! Runs statements on the fixture's own connection, failing the test on an error.
inline bool execAll(TestDatabase& db, const QStringList& statements, QString* error)
{
    for (const QString& sql : statements) {
        QSqlQuery q(db.connection());
        if (!q.exec(sql)) {
            *error = sql + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

//! The first column of a query's rows as texts, NULL as "NULL"; the error text when it fails.
inline QStringList serverColumn(TestDatabase& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next())
        out << (q.isNull(0) ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

//! Kills every connection to the test database but the fixture's own, as a workstation's
//! network drops: its shared connection and its pool's (reads and locks). Waits until the server
//! has let them go; false when it has not.
inline bool killConnectionsTo(TestDatabase& db)
{
    QSqlQuery own(db.connection());
    if (!own.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !own.next())
        return false;
    const QString others = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> %2")
                               .arg(db.name())
                               .arg(own.value(0).toLongLong());
    for (const QString& id : serverColumn(db, others))
        QSqlQuery(db.connection()).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    // Waited for without the event loop: the workstation finds out when the test lets it (its
    // holds look at their sessions from the event loop).
    for (int i = 0; i < 500; ++i) {
        if (serverColumn(db, others).isEmpty())
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace vem::test

#define VEM_EXEC(db, ...)                                                                        \
    do {                                                                                         \
        QString vemExecError_;                                                                   \
        QVERIFY2(vem::test::execAll(*(db), QStringList{__VA_ARGS__}, &vemExecError_),            \
                 qPrintable(vemExecError_));                                                     \
    } while (false)
