// Shared by the booking tests: a database with every table, statements that fail the test, the
// rows of a product and of a warehouse, an entry to book.
#pragma once

#include "data/booking/booking.h"
#include "data/schema/schema.h"
#include "platform/text/date_text.h"
#include "tests/support/data_fixture.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

//! Runs a statement on the fixture's own connection, failing the test on an error.
#define EXEC(db, sql)                                                                            \
    do {                                                                                         \
        QSqlQuery execQuery_((db)->connection());                                                \
        VEM_VERIFY_SQL(execQuery_, execQuery_.exec(sql));                                        \
    } while (false)

//! A fresh test database holding every table of the schema.
#define SCHEMA_DATABASE(db)                                                                      \
    VEM_TEST_DATABASE(db);                                                                       \
    for (const auto& t : vem::data::schemaTables())                                              \
        EXEC(db, vem::data::creationStatement(t, db->name()))

namespace vem::test {

//! Every column of the product named `name`; a map holding only "rows" when there is not one.
inline QVariantMap productRow(TestDatabase& db, const QString& name)
{
    const auto r = rows(db, QStringLiteral("SELECT * FROM Termek WHERE MEGN = '%1'").arg(name));
    return r.size() == 1 ? r.first() : QVariantMap{{QStringLiteral("rows"), r.size()}};
}

//! A warehouse in `slot` with the receipt prefix `prefix`, the issue prefix KIV and the
//! transfer prefix RAK.
inline void seedWarehouse(TestDatabase& db, QChar slot, const QString& name, const QString& prefix)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES (?, ?, 'KIV', 'RAK', ?)"));
    q.addBindValue(name);
    q.addBindValue(prefix);
    q.addBindValue(QString(slot));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

//! A receipt of `quantity` of `productName` at 2.5 each, dated 13 December 2026.
inline vem::data::ReceiptEntry receipt(const QString& productName, double quantity)
{
    vem::data::ReceiptEntry e;
    e.productName = productName;
    e.quantity = quantity;
    e.unitPrice = 2.5;
    e.price = quantity * 2.5;
    e.date = vem::text::dateText(QDate(2026, 12, 13));
    return e;
}

} // namespace vem::test
