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

} // namespace vem::test

#define VEM_EXEC(db, ...)                                                                        \
    do {                                                                                         \
        QString vemExecError_;                                                                   \
        QVERIFY2(vem::test::execAll(*(db), QStringList{__VA_ARGS__}, &vemExecError_),            \
                 qPrintable(vemExecError_));                                                     \
    } while (false)
