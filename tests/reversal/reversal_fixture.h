// Shared by the reversal tests: warehouses, a product and its movement rows written as a table
// row by row, the state of every table to compare before and after, and the typed texts.
#pragma once

#include "reversal/reversals.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/data_fixture.h"

#include <QDate>
#include <QSqlQuery>
#include <QTest>

namespace vem::test {

inline const QString reversedProduct = QStringLiteral("Csavar");

inline QString warehouseNamed(QChar slot)
{
    return QStringLiteral("Raktár ") + slot;
}

//! A warehouse of every slot A to J, named "Raktár A" and so on.
inline void seedWarehouses(TestDatabase& db)
{
    for (QChar s : vem::data::warehouseSlots())
        EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                 "VALUES ('%1', 'BEV', 'KIV', 'RAK', '%2')").arg(warehouseNamed(s)).arg(s));
}

//! Inserts a movement row into the table of `slot`: the columns given, the others NULL.
inline void insertMovement(TestDatabase& db, QChar slot, const QVariantMap& columns)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(vem::data::warehouseSlotTables(slot)->movementTable, columns.keys().join(u','),
                       QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    for (const QVariant& v : columns)
        q.addBindValue(v);
    VEM_VERIFY_SQL(q, q.exec());
}

//! A product row with `columns` set.
inline void insertProduct(TestDatabase& db, const QVariantMap& columns)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Termek (%1) VALUES (%2)")
                  .arg(columns.keys().join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    for (const QVariant& v : columns)
        q.addBindValue(v);
    VEM_VERIFY_SQL(q, q.exec());
}

//! Every slot's counter set to the number of rows its table holds.
inline void countersFromRows(TestDatabase& db)
{
    for (QChar s : vem::data::warehouseSlots())
        EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) SELECT '%1', COUNT(*) FROM %2")
                      .arg(vem::data::documentCounterName(s), vem::data::warehouseSlotTables(s)->movementTable));
}

//! Every row of the products, the movement tables and the counters, in a fixed order.
inline QList<QVariantMap> everything(TestDatabase& db)
{
    QList<QVariantMap> out = rows(db, QStringLiteral("SELECT * FROM Termek ORDER BY MEGN"));
    for (QChar s : vem::data::warehouseSlots())
        out << rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY MEGN, TTSZ").arg(vem::data::warehouseSlotTables(s)->movementTable));
    out << rows(db, QStringLiteral("SELECT A, CAST(C AS DOUBLE) AS C FROM Config ORDER BY A"));
    return out;
}

//! Each counter equals the number of rows of its table.
inline bool countersMatchRows(TestDatabase& db, QString* why)
{
    for (QChar s : vem::data::warehouseSlots()) {
        const int n = rows(db, QStringLiteral("SELECT * FROM %1").arg(vem::data::warehouseSlotTables(s)->movementTable)).size();
        if (counterValue(db, s) != n) {
            *why = QStringLiteral("%1: %2, rows %3").arg(vem::data::documentCounterName(s)).arg(counterValue(db, s)).arg(n);
            return false;
        }
    }
    return true;
}

//! Every column as expected: texts as text, numbers by value, NULL as NULL.
inline void compareColumns(const QVariantMap& actual, const QVariantMap& expected, const QString& what)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant& a = actual.value(it.key());
        const QString where = what + u'.' + it.key() + QStringLiteral(": ") + a.toString() + QStringLiteral(" instead of ")
                              + it.value().toString();
        QVERIFY2(a.isNull() == it.value().isNull(), qPrintable(where));
        if (it.value().typeId() == QMetaType::QString)
            QVERIFY2(a.toString() == it.value().toString(), qPrintable(where));
        else
            QVERIFY2(number(a) == number(it.value()), qPrintable(where));
    }
}

//! What the user typed: a note of two lines, each ending in CR LF, and blanks to be trimmed.
inline vem::reversal::ReversalTexts typedTexts()
{
    vem::reversal::ReversalTexts t;
    t.date = vem::text::dateText(QDate(2026, 12, 14));
    t.otherA = QStringLiteral(" 7. t. sztornózása ");
    t.otherB = QStringLiteral("b ");
    t.otherC = QStringLiteral(" M-12");
    t.note = QStringLiteral("első sor\r\nmásodik sor\r\n");
    return t;
}

//! The product chosen in the selector: its row held in edit state, locked on the server.
inline void holdProduct(vem::data::TDataModule2& data, const QString& name = reversedProduct)
{
    vem::db::Table& t = *data.tbl_T_Termek;
    QVERIFY(t.locate(u"MEGN", name));
    t.edit();
    QCOMPARE(t.state(), vem::db::TableState::Edit);
}

//! Whether another connection can lock the product now (nobody holds it).
inline bool productFree(TestDatabase& db, const QString& name = reversedProduct)
{
    QSqlDatabase other = db.openConnection();
    QSqlQuery q(other);
    q.exec(QStringLiteral("BEGIN"));
    const bool free = q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = '%1' FOR UPDATE NOWAIT").arg(name));
    q.exec(QStringLiteral("ROLLBACK"));
    return free;
}

} // namespace vem::test
