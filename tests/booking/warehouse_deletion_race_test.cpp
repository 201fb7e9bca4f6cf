// Bookings against the warehouse deletion of another workstation: into a warehouse deleted
// since the booking workstation read its warehouses, a booking committed while the deletion
// runs (its rows go too), a booking that comes while the deletion holds the products, and a
// product held in an entry dialog, which stops the deletion with nothing changed.
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "masterdata/warehouse_deletion.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vem::data;
using vem::db::Table;
using vem::db::TableState;
using vem::masterdata::deleteWarehouse;
using vem::masterdata::WarehouseDeletion;
using vem::test::counterValue;
using vem::test::number;
using vem::test::productRow;
using vem::test::rows;
using vem::test::TestDatabase;

Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(BookingError::Kind)

namespace {

const QString product = QStringLiteral("Csavar");
const QString lockedQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

using vem::test::DataWorkstation;

QString warehouseOf(QChar slot)
{
    return QStringLiteral("Raktár ") + slot;
}

// Warehouses A, B and C with counters and a movement row each; the product in stock in each.
void seedWorld(TestDatabase& db)
{
    for (QChar s : {u'A', u'B', u'C'}) {
        EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                 "VALUES ('%1', 'BEV%2', 'KIV%2', 'RAK%2', '%2')").arg(warehouseOf(s)).arg(s));
        EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('%1', 1)").arg(documentCounterName(s)));
        EXEC(&db, QStringLiteral("INSERT INTO Vemz%1_mozg (MEGN, TTSZ, BEVET, KESZL) VALUES ('Csavar', 1, 5, 5)").arg(s));
    }
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLA, TTSZA, KESZLB, TTSZB, KESZLC, TTSZC) "
                             "VALUES ('Csavar', 15, 5, 1, 5, 1, 5, 1)"));
}

MovementEntry entry(double quantity)
{
    MovementEntry e = vem::test::receipt(product, quantity);
    e.supplier = QStringLiteral("Gyártó");
    return e;
}

// A booking of `kind` from A ("Raktár A"); a transfer goes to `target`.
void book(DataWorkstation& ws, MovementKind kind, const QString& target = warehouseOf(u'B'))
{
    switch (kind) {
    case MovementKind::Receipt: BookReceipt(*ws.data, u'A', warehouseOf(u'A'), entry(1)); return;
    case MovementKind::Issue: BookIssue(*ws.data, u'A', warehouseOf(u'A'), entry(1)); return;
    case MovementKind::Transfer: BookTransfer(*ws.data, u'A', warehouseOf(u'A'), target, entry(1)); return;
    }
}

// The product chosen in an entry dialog: its row held in edit state, locked on the server.
void hold(DataWorkstation& ws)
{
    Table& t = *ws.data->tbl_T_Termek;
    QVERIFY(t.locate(u"MEGN", product));
    t.edit();
    QCOMPARE(t.state(), TableState::Edit);
}

// What stays of the world after slot `deleted`'s warehouse went: nothing of it, the others whole.
void verifyDeleted(TestDatabase& db, QChar deleted, int rowsLeftInOthers)
{
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM Vemsor WHERE VEMZKOD = '%1'").arg(deleted)).size(), 0);
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM Vemz%1_mozg").arg(deleted)).size(), 0);
    QCOMPARE(counterValue(db, deleted), -0.0); // no counter row
    int others = 0;
    for (QChar s : {u'A', u'B', u'C'})
        if (s != deleted)
            others += rows(db, QStringLiteral("SELECT * FROM Vemz%1_mozg").arg(s)).size();
    QCOMPARE(others, rowsLeftInOthers);
    const QVariantMap p = productRow(db, product);
    QCOMPARE(number(p.value(QStringLiteral("KESZL") + deleted)), 0.0);
    QCOMPARE(number(p.value(QStringLiteral("TTSZ") + deleted)), 0.0);
}

} // namespace

class WarehouseDeletionRaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { vem::test::failOnUnscriptedDialogs(); }

    // The booking workstation read its warehouses (its current one is A) before A or B went.
    void bookingIntoADeletedWarehouse_data()
    {
        QTest::addColumn<MovementKind>("kind");
        QTest::addColumn<QChar>("deleted");
        QTest::addColumn<BookingError::Kind>("error");
        using K = BookingError::Kind;
        QTest::newRow("receipt") << MovementKind::Receipt << QChar(u'A') << K::WarehouseNotFound;
        // Its stock in the deleted slot is gone first: an issue is refused by the stock check.
        QTest::newRow("issue") << MovementKind::Issue << QChar(u'A') << K::StockExceeded;
        QTest::newRow("transfer from it") << MovementKind::Transfer << QChar(u'A') << K::WarehouseNotFound;
        QTest::newRow("transfer into it") << MovementKind::Transfer << QChar(u'B') << K::TargetWarehouseNotFound;
    }
    void bookingIntoADeletedWarehouse()
    {
        QFETCH(MovementKind, kind);
        QFETCH(QChar, deleted);
        QFETCH(BookingError::Kind, error);
        SCHEMA_DATABASE(db);
        seedWorld(*db);
        DataWorkstation booking(*db);
        booking.data->workstation().setCurrentWarehouse(QStringLiteral("A"), warehouseOf(u'A'));
        QCOMPARE(booking.data->tbl_Vemsor->recordCount(), 3);
        DataWorkstation deleting(*db);
        QCOMPARE(deleteWarehouse(*deleting.data->UniConnection1, QString(deleted), warehouseOf(deleted)), WarehouseDeletion::Deleted);
        const QVariantMap before = productRow(*db, product);

        hold(booking);
        try {
            book(booking, kind);
            QFAIL("booked");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), error);
        }
        // Nothing written: no row, no counter made for the freed slot, the product as it was.
        QCOMPARE(productRow(*db, product), before);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM Config")).size(), 2);
        int movementRows = 0;
        for (QChar s : {u'A', u'B', u'C'})
            movementRows += rows(*db, QStringLiteral("SELECT * FROM Vemz%1_mozg").arg(s)).size();
        QCOMPARE(movementRows, 2);
    }

    // A booking that commits while the deletion runs, before it comes to the products: the
    // deletion then takes its rows and its stock too.
    void aBookingUnderWayFinishesFirst_data()
    {
        QTest::addColumn<MovementKind>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("receipt") << MovementKind::Receipt << QString();
        QTest::newRow("transfer into it") << MovementKind::Transfer << warehouseOf(u'C');
    }
    void aBookingUnderWayFinishesFirst()
    {
        QFETCH(MovementKind, kind);
        QFETCH(QString, target);
        SCHEMA_DATABASE(db);
        seedWorld(*db);
        DataWorkstation booking(*db);
        DataWorkstation deleting(*db);
        const QChar deleted = kind == MovementKind::Receipt ? u'A' : u'C';
        int statements = 0;
        const WarehouseDeletion result = deleteWarehouse(*deleting.data->UniConnection1, QString(deleted), warehouseOf(deleted), [&] {
            if (++statements == 1) // the warehouse row locked
                book(booking, kind, target);
        });
        QCOMPARE(result, WarehouseDeletion::Deleted);
        // The transfer's issuing row stays in A; C lost its receiving row with the rest.
        verifyDeleted(*db, deleted, kind == MovementKind::Receipt ? 2 : 3);
        const QVariantMap p = productRow(*db, product);
        const double stockA = kind == MovementKind::Receipt ? 0 : 4;
        QCOMPARE(number(p.value(QStringLiteral("KESZLA"))), stockA);
        QCOMPARE(number(p.value(QStringLiteral("AKTK"))), kind == MovementKind::Receipt ? 10.0 : 9.0);
    }

    // A booking that comes while the deletion holds the products is refused its product (the
    // retry question, answered no); once the deletion committed, the warehouse is gone for it.
    void aBookingDuringTheDeletionIsRefused()
    {
        SCHEMA_DATABASE(db);
        seedWorld(*db);
        DataWorkstation booking(*db);
        DataWorkstation deleting(*db);
        int statements = 0;
        bool refused = false;
        deleteWarehouse(*deleting.data->UniConnection1, QStringLiteral("A"), warehouseOf(u'A'), [&] {
            if (++statements != 2) // the products reset
                return;
            vem::test::MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), lockedQuestion, vem::ui::Answer::No);
            try {
                book(booking, MovementKind::Receipt);
            } catch (const vem::db::SilentAbort&) {
                refused = true;
            }
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(why));
        });
        QVERIFY(refused);
        verifyDeleted(*db, u'A', 2);
        try {
            book(booking, MovementKind::Receipt);
            QFAIL("booked");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::WarehouseNotFound);
        }
        verifyDeleted(*db, u'A', 2);
    }

    // The product chosen in another workstation's entry dialog stops the deletion after the lock
    // wait, with nothing changed; that workstation then books into the warehouse as usual.
    void aHeldProductStopsTheDeletion()
    {
        SCHEMA_DATABASE(db);
        seedWorld(*db);
        DataWorkstation booking(*db);
        DataWorkstation deleting(*db);
        hold(booking);
        const QVariantMap before = productRow(*db, product);
        QElapsedTimer waited;
        waited.start();
        QVERIFY_THROWS_EXCEPTION(vem::masterdata::ProductsHeldError,
                                 deleteWarehouse(*deleting.data->UniConnection1, QStringLiteral("A"), warehouseOf(u'A')));
        QVERIFY(waited.elapsed() < 10000);
        QCOMPARE(productRow(*db, product), before);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM Vemsor")).size(), 3);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg")).size(), 1);
        QCOMPARE(counterValue(*db, u'A'), 1.0);
        const BookingResult r = BookReceipt(*booking.data, u'A', warehouseOf(u'A'), entry(2));
        QCOMPARE(r.documentNumber, QStringLiteral("BEVA-0000002"));
        QCOMPARE(r.stockAfter, 7.0);
    }
};

QTEST_MAIN(WarehouseDeletionRaceTest)
#include "warehouse_deletion_race_test.moc"
