// A product held by a code read, as stored now, and the booking that continues its lock: the
// code column taken from the product table's order, exact matches through the filter, the table
// read again once for a product added, renamed, re-coded or deleted elsewhere, and nothing held
// after a refusal.
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QTest>

using namespace vem::data;
using namespace vem::test;
using vem::db::Table;

namespace {

void seedProducts(TestDatabase& db)
{
    seedWarehouse(db, u'A', QStringLiteral("Első"), QStringLiteral("BEV"));
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, KODSZ, TKODSZ, SZSZ, AKTK, KESZLA) VALUES "
                             "('Csavar', '123', 'K-1', 'T1', 'S1', 1, 1), ('Anya', '1234', 'K-2', 'T2', NULL, 0, 0),"
                             "('Alátét', 'abc', 'K-3', 'T3', '', 0, 0)"));
}

// Whether another workstation could lock the product now.
bool lockedElsewhere(TestDatabase& db, const QString& name)
{
    QSqlDatabase other = db.openConnection();
    QSqlQuery q(other);
    q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = ? FOR UPDATE NOWAIT"));
    q.addBindValue(name);
    const bool free = q.exec();
    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
    return !free;
}

// The first column of a query's rows as texts.
QStringList serverColumn(TestDatabase& db, const QString& sql)
{
    QStringList out;
    for (const QVariantMap& row : rows(db, sql))
        out << row.first().toString();
    return out;
}

} // namespace

class CodeBookingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("elsewhere"); // a statement of another workstation after the rows were read
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("held");      // MEGN, or the refusal's kind
        QTest::newRow("exact, not a prefix") << "CIKKSZ" << "" << "" << "123" << "Csavar";
        QTest::newRow("the longer code") << "CIKKSZ" << "" << "" << "1234" << "Anya";
        QTest::newRow("a prefix alone") << "CIKKSZ" << "" << "" << "12" << "CodeNotFound";
        QTest::newRow("letter case counts") << "CIKKSZ" << "" << "" << "ABC" << "CodeNotFound";
        QTest::newRow("code number") << "KODSZ" << "" << "" << "K-2" << "Anya";
        QTest::newRow("product code") << "TKODSZ" << "" << "" << "T3" << "Alátét";
        QTest::newRow("serial number") << "SZSZ" << "" << "" << "S1" << "Csavar";
        // An empty code would find the product entered without a serial number.
        QTest::newRow("empty code") << "SZSZ" << "" << "" << "" << "CodeNotFound";
        QTest::newRow("another order") << "MEGN" << "" << "" << "Csavar" << "CodeNotFound";
        QTest::newRow("hidden by the filter") << "CIKKSZ" << "AKTK > 0" << "" << "1234" << "CodeNotFound";
        QTest::newRow("added elsewhere") << "CIKKSZ" << ""
                                         << "INSERT INTO Termek (MEGN, CIKKSZ) VALUES ('Szeg', '999')" << "999" << "Szeg";
        // The rows held are stale: the code is looked up again in the rows as stored now.
        QTest::newRow("renamed elsewhere") << "CIKKSZ" << "" << "UPDATE Termek SET MEGN = 'Csavar M6' WHERE MEGN = 'Csavar'"
                                           << "123" << "Csavar M6";
        QTest::newRow("code moved to another product")
            << "CIKKSZ" << "" << "UPDATE Termek SET CIKKSZ = IF(MEGN = 'Csavar', '777', '123') WHERE MEGN IN ('Csavar', 'Anya')"
            << "123" << "Anya";
        QTest::newRow("re-coded elsewhere") << "CIKKSZ" << "" << "UPDATE Termek SET CIKKSZ = '777' WHERE MEGN = 'Csavar'"
                                            << "123" << "CodeNotFound";
        QTest::newRow("gone elsewhere") << "CIKKSZ" << "" << "DELETE FROM Termek WHERE MEGN = 'Csavar'" << "123"
                                        << "CodeNotFound";
    }
    void lookups()
    {
        QFETCH(QString, column);
        QFETCH(QString, filter);
        QFETCH(QString, elsewhere);
        QFETCH(QString, code);
        QFETCH(QString, held);
        SCHEMA_DATABASE(db);
        seedProducts(*db);
        DataWorkstation ws(*db);
        Table& products = *ws.data->tbl_T_Termek;
        products.setIndexFieldNames(column);
        if (!filter.isEmpty()) {
            products.setFilter(filter);
            products.setFiltered(true);
        }
        products.readRows();
        if (!elsewhere.isEmpty())
            EXEC(db, elsewhere);
        try {
            HoldProductByCode(*ws.data, code);
            QCOMPARE(products.state(), vem::db::TableState::Edit);
            QCOMPARE(products.asString(u"MEGN"), held);
            QVERIFY(lockedElsewhere(*db, held));
            products.cancel();
        } catch (const BookingError& e) {
            const QString kind = e.kind() == BookingError::Kind::CodeNotFound ? QStringLiteral("CodeNotFound")
                                 : e.kind() == BookingError::Kind::CodeChanged ? QStringLiteral("CodeChanged")
                                                                                : QStringLiteral("another kind");
            QCOMPARE(kind, held);
            QVERIFY(e.message().endsWith(QStringLiteral(" - ")));
            QCOMPARE(products.state(), vem::db::TableState::Browse);
            for (const char* name : {"Csavar", "Anya", "Alátét"})
                QVERIFY(!lockedElsewhere(*db, QString::fromUtf8(name)));
        }
    }

    void emptyCodeReadsNothing()
    {
        SCHEMA_DATABASE(db);
        seedProducts(*db);
        DataWorkstation ws(*db);
        ws.data->tbl_T_Termek->setIndexFieldNames(QStringLiteral("CIKKSZ"));
        QVERIFY_THROWS_EXCEPTION(BookingError, HoldProductByCode(*ws.data, QString()));
        QVERIFY(!ws.data->tbl_T_Termek->rowsRead());
    }

    // Codes read one after another book in the lock taken at each lookup: the product table is
    // read once, the note is stored as typed, and a refusal after the lookup holds nothing.
    void bookingsContinueTheHeldRow()
    {
        SCHEMA_DATABASE(db);
        seedProducts(*db);
        DataWorkstation ws(*db);
        Table& products = *ws.data->tbl_T_Termek;
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        products.readRows();
        int reads = 0;
        QObject::connect(&products, &Table::afterRefresh, [&] { ++reads; });
        MovementEntry entry;
        entry.quantity = 1;
        entry.date = vem::text::dateText(QDate(2026, 12, 13));
        entry.otherA = QStringLiteral("Tárolva - 2026.12.13");
        entry.otherAAsTyped = true;
        for (int i = 0; i < 3; ++i) {
            HoldProductByCode(*ws.data, QStringLiteral("123"));
            entry.productName = products.asString(u"MEGN");
            const BookingResult r = BookReceipt(*ws.data, u'A', QStringLiteral("Első"), entry);
            QCOMPARE(r.itemNumber, qint64(i + 1));
            QCOMPARE(r.stockAfter, 2.0 + i);
        }
        QCOMPARE(reads, 0);
        entry.otherA = QStringLiteral(" két szóköz  ");
        HoldProductByCode(*ws.data, QStringLiteral("1234"));
        entry.productName = products.asString(u"MEGN");
        BookReceipt(*ws.data, u'A', QStringLiteral("Első"), entry);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT('[', EA, ']') FROM VemzA_mozg ORDER BY TTSZ, MEGN")),
                 (QStringList{"[ két szóköz]", "[Tárolva - 2026.12.13]", "[Tárolva - 2026.12.13]", "[Tárolva - 2026.12.13]"}));

        // An issue above the stock, refused on the locked row: nothing written, nothing held.
        HoldProductByCode(*ws.data, QStringLiteral("1234"));
        entry.productName = products.asString(u"MEGN");
        entry.quantity = 5;
        try {
            BookIssue(*ws.data, u'A', QStringLiteral("Első"), entry);
            QFAIL("issued above the stock");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::StockExceeded);
        }
        QCOMPARE(products.state(), vem::db::TableState::Browse);
        QVERIFY(!lockedElsewhere(*db, QStringLiteral("Anya")));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg")), QStringList{QStringLiteral("4")});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    CodeBookingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "code_booking_test.moc"
