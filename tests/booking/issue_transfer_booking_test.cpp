// BookIssue and BookTransfer on a test server: transfers between slots column by column, the
// refusals in their order, stocks and warehouses changed by another workstation meanwhile, a
// connection lost at every step of a transfer, and a commit whose answer was lost.
#include "data/booking/booking.h"
#include "data/booking/commit_recovery.h"
#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/unit_of_work.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTest>
#include <QUuid>
#include <any>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace vem::data;
using vem::db::DbError;
using vem::db::Table;
using vem::db::TableState;
using vem::test::counterValue;
using vem::test::killAndWait;
using vem::test::number;
using vem::test::productRow;
using vem::test::rows;
using vem::test::TestDatabase;
using vem::test::unitConnectionId;

// Registering both enums lets QTest::addColumn and QFETCH carry MovementKind and
// BookingError::Kind values in the data rows below.
Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(BookingError::Kind)

namespace {

// Every booking in this file names this product. The seed also adds "Csavar hosszú", whose name
// starts with this one, and transfers() checks that the other product's row stays as seeded.
const QString product = QStringLiteral("Csavar");

using vem::test::DataWorkstation;

// Every slot's stock, item number and counter differ, so that a write into the wrong slot shows.
int index(QChar slot)
{
    // A slot letter as a 0-based offset: 'A' gives 0 and 'J' gives 9.
    return slot.unicode() - u'A';
}
// Slot A holds 10.5 and slot C holds 12.5. Slot A's 10.5 is the stock that every refusal and the
// "above the stock" quantity of 10.51 are measured against.
double stockOf(QChar slot)
{
    return 10.5 + index(slot);
}
// Odd item numbers per slot: 1 for A, 3 for B, 19 for J. A booking's new row in a slot is expected
// to carry this value plus one.
double itemOf(QChar slot)
{
    return 1 + 2 * index(slot);
}
// The document counter per slot: 40 for A, 43 for B, 49 for D.
double counterOf(QChar slot)
{
    return 40 + 3 * index(slot);
}
// The RNEV the seed gives the slot's warehouse, for example "Raktár C". Names are matched with
// their letter case, as the "raktár B" refusal shows.
QString warehouseOf(QChar slot)
{
    return QStringLiteral("Raktár ") + slot;
}
// This is the number a transfer from `sourceSlot` is expected to carry. It joins the seeded
// RKBIZETAG prefix ("RAK" plus the slot letter) with the counter value as seeded, not the value
// after the counter rose. A transfer from B gives documentNumberText("RAKB", 43).
QString transferNumber(QChar sourceSlot, double lastNumber)
{
    return documentNumberText(QStringLiteral("RAK") + sourceSlot, qint64(lastNumber));
}

// A warehouse in every slot with its counter, its prefixes naming kind and slot ("BEVA",
// "KIVA", "RAKA"); the product with a stock and an item number in every slot, another beside it.
void seedWorld(TestDatabase& db)
{
    // The per-slot "KESZLx = ..., TTSZx = ..." assignments are collected here and applied in one
    // UPDATE once the product row exists.
    QStringList sets;
    for (QChar s : warehouseSlots()) {
        // Each warehouse's three prefixes end with its slot letter. VEMZKOD is the slot letter in
        // upper case, and transfers() rewrites it to test other letter cases.
        EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                 "VALUES ('%1', 'BEV%2', 'KIV%2', 'RAK%2', '%2')").arg(warehouseOf(s)).arg(s));
        // The counter row is keyed by documentCounterName(s) and starts at counterOf(s). Tests
        // compare against these values to see which counters a booking raised.
        EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('%1', %2)").arg(documentCounterName(s)).arg(counterOf(s)));
        // For slot C this adds "KESZLC = 12.5, TTSZC = 5".
        sets << QStringLiteral("KESZL%1 = %2, TTSZ%1 = %3").arg(s).arg(stockOf(s)).arg(itemOf(s));
    }
    // AKTK starts at 200. The tests expect receipts and issues to change it by the quantity and
    // transfers to leave it unchanged.
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, GYART, CIKKSZ, MEGJ) VALUES ('Csavar', 200, 'Gyártó', 'C-1', 'sor')"));
    EXEC(&db, QStringLiteral("UPDATE Termek SET %1 WHERE MEGN = 'Csavar'").arg(sets.join(QStringLiteral(", "))));
    // This second product has stock in A and B only. transfers() expects its row to be unchanged
    // after a transfer.
    EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLA, KESZLB) VALUES ('Csavar hosszú', 7, 3, 4)"));
}

// The texts carry surrounding spaces so the stored row shows trimming: transferRow expects SZALL
// "Gyártó", BIZ "B-9", EA "a" and EB "b". The note's CR LF pair is expected in MEGJ unchanged.
MovementEntry entry(double quantity)
{
    MovementEntry e;
    e.productName = product;
    e.quantity = quantity;
    e.date = vem::text::dateText(QDate(2026, 12, 13));
    e.supplier = QStringLiteral(" Gyártó ");
    e.document = QStringLiteral(" B-9 ");
    e.note = QStringLiteral("első sor\r\nmásodik sor");
    e.otherA = QStringLiteral(" a ");
    e.otherB = QStringLiteral("b ");
    e.jobNumber = QStringLiteral(" M-12 ");
    return e;
}

// One booking of `kind` from slot A ("Raktár A"); a transfer goes to the warehouse `target`.
// Gives the issuing row's item number.
qint64 book(DataWorkstation& ws, MovementKind kind, double quantity, const QString& source = warehouseOf(u'A'),
            const QString& target = warehouseOf(u'B'))
{
    // Receipts and issues return inside the switch. The Transfer case breaks out to the call after
    // it, so every enumerator reaches a return. All kinds book from slot 'A' with the named source
    // warehouse.
    switch (kind) {
    case MovementKind::Receipt: return BookReceipt(*ws.data, u'A', source, entry(quantity)).itemNumber;
    case MovementKind::Issue: return BookIssue(*ws.data, u'A', source, entry(quantity)).itemNumber;
    case MovementKind::Transfer: break;
    }
    // For a transfer, the source side's item number is taken, which is the row written in slot A's
    // movement table.
    return BookTransfer(*ws.data, u'A', source, target, entry(quantity)).source.itemNumber;
}

// Every column as expected: texts as text, numbers by value, NULL as NULL.
void compareRow(const QVariantMap& actual, const QVariantMap& expected, const QString& what)
{
    // The key lists are compared first, so a column missing from or added to the stored row fails
    // before any value is checked. QVariantMap keys are sorted, so column order does not matter.
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant& a = actual.value(it.key());
        // The failure message names the row, the column and the value actually stored.
        const QString where = what + u'.' + it.key() + QStringLiteral(": ") + a.toString();
        // Null must match null before the values are compared, so a NULL column cannot pass as 0
        // or as an empty text.
        QVERIFY2(a.isNull() == it.value().isNull(), qPrintable(where));
        // The expected value's type chooses the comparison. Texts are compared as text, and
        // everything else goes through number() on both sides, so an expected 0.0 can match a
        // stored integer 0.
        if (it.value().typeId() == QMetaType::QString)
            QVERIFY2(a.toString() == it.value().toString(), qPrintable(where));
        else
            QVERIFY2(number(a) == number(it.value()), qPrintable(where));
    }
}

// A transfer row with all 24 columns as the entry above writes it.
QVariantMap transferRow(const QString& otherWarehouse, double before, double item, double in, double out,
                        const QString& number)
{
    // `none` is an empty but non-null text. A column expected as `none` must therefore hold a
    // non-NULL value whose text is empty.
    const QString none = QStringLiteral("");
    // KESZL is derived as before + in - out. For A to J with 2.5, the issuing row has KESZLE 10.5,
    // BEVET 0, KIVET 2.5 and KESZL 8.0. RKBIZ holds the transfer number, BEVBIZ and KIVBIZ stay
    // empty, and CRNEV names the warehouse on the other side.
    return {{QStringLiteral("CRNEV"), otherWarehouse}, {QStringLiteral("MEGN"), product},
            {QStringLiteral("SZALL"), QStringLiteral("Gyártó")}, {QStringLiteral("DAT"), vem::text::dateText(QDate(2026, 12, 13))},
            {QStringLiteral("KESZLE"), before}, {QStringLiteral("TTSZ"), item}, {QStringLiteral("BIZ"), QStringLiteral("B-9")},
            {QStringLiteral("BEVET"), in}, {QStringLiteral("KIVET"), out}, {QStringLiteral("AR"), 0.0},
            {QStringLiteral("EGYSAR"), 0.0}, {QStringLiteral("KESZL"), before + in - out}, {QStringLiteral("BEVBIZ"), none},
            {QStringLiteral("KIVBIZ"), none}, {QStringLiteral("RKBIZ"), number}, {QStringLiteral("BIZNYOMT"), 0.0},
            {QStringLiteral("MEGJ"), QStringLiteral("első sor\r\nmásodik sor")}, {QStringLiteral("STORNO"), 0.0},
            {QStringLiteral("STORNOT"), 0.0}, {QStringLiteral("NTMP"), 0.0}, {QStringLiteral("CTMP"), none},
            {QStringLiteral("EA"), QStringLiteral("a")}, {QStringLiteral("EB"), QStringLiteral("b")}, {QStringLiteral("EC"), none}};
}

QString movementTableOf(QChar slot)
{
    // This is the server table name of the slot's movement table, as warehouseSlotTables gives it.
    return warehouseSlotTables(slot)->movementTable;
}

int movementRows(TestDatabase& db)
{
    // Rows are summed over every slot's movement table, so a row written into any unexpected slot
    // is counted too.
    int n = 0;
    for (QChar s : warehouseSlots())
        n += rows(db, QStringLiteral("SELECT * FROM %1").arg(movementTableOf(s))).size();
    return n;
}

// The state every refused or failed booking leaves: the product as `product` holds it, no
// movement row, every counter as seeded.
void verifyNothingWritten(TestDatabase& db, const QVariantMap& productBefore)
{
    // The counters must equal their seeded values exactly, so a refused or rolled-back booking may
    // not use up a document number.
    compareRow(productRow(db, product), productBefore, QStringLiteral("Termek"));
    QCOMPARE(movementRows(db), 0);
    for (QChar s : warehouseSlots())
        QVERIFY2(counterValue(db, s) == counterOf(s), qPrintable(documentCounterName(s)));
}

// The query runs on the fixture's own connection, not the workstation's. NOWAIT makes it fail at
// once instead of waiting when another session holds the row, so true means nobody holds the
// product's lock.
bool lockableElsewhere(TestDatabase& db)
{
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Csavar' FOR UPDATE NOWAIT"));
}

// The product chosen in the dialog: its row held in edit state, locked on the server.
void hold(DataWorkstation& ws)
{
    // A failed QVERIFY or QCOMPARE here returns from hold() only. The test is already marked
    // failed, but the caller goes on.
    Table& t = *ws.data->tbl_T_Termek;
    QVERIFY(t.locate(u"MEGN", product));
    t.edit();
    QCOMPARE(t.state(), TableState::Edit);
}

// Another workstation deleting a warehouse as a deletion must: under the warehouse's document
// counter, taken before the booking comes to it and held until the deletion commits. The
// statement runs once the booking, past its first reading of the warehouses, waits for the
// counter.
class CounterHolder {
public:
    // The constructor waits until the thread has locked the counter row, or recorded why it could
    // not. A booking started after construction therefore finds the counter already held. ready is
    // set on the error path too, so this wait always ends.
    CounterHolder(TestDatabase& db, QChar slot, const QString& statement)
    {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        // The thread gets the server settings and database name by value and never touches the
        // TestDatabase. The promise is moved in and passed by reference to run(), which is why the
        // lambda is mutable.
        m_thread = std::thread([this, server = db.server(), database = db.name(), slot, statement,
                                ready = std::move(ready)]() mutable { run(server, database, slot, statement, ready); });
        // Blocks until run() calls set_value after its FOR UPDATE.
        started.wait();
    }
    // Joining waits until the statement and COMMIT have run. Leaving the test's scope therefore
    // means the deletion is committed, or has failed and left m_error set.
    ~CounterHolder() { m_thread.join(); }
    // The flag is atomic because the holder thread writes it while the test thread reads it.
    bool sawWait() const { return m_sawWait; }
    // Holds the first statement that failed, followed by the server's error text. It is empty when
    // every statement succeeded.
    const QString& error() const { return m_error; }

private:
    void run(const vem::test::TestServer& server, const QString& database, QChar slot, const QString& statement,
             std::promise<void>& ready)
    {
        // Qt registers connections by name and a connection is used from the thread that made it,
        // so each holder thread opens its own uniquely named connection.
        const QString name = QStringLiteral("holder_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The inner block destroys c and q before removeDatabase at the end. Otherwise
            // removing the connection would find it still in use.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            c.setHostName(server.host);
            c.setPort(server.port);
            c.setUserName(server.user);
            c.setPassword(server.password);
            c.setDatabaseName(database);
            QSqlQuery q(c);
            // After the first failure, every later statement is skipped and only that first error
            // is kept.
            const auto exec = [&](const QString& sql) {
                if (m_error.isEmpty() && !q.exec(sql))
                    m_error = sql + QStringLiteral(": ") + q.lastError().text();
            };
            // If opening fails, the following execs are skipped, but ready is still set below, so
            // the constructor does not hang.
            if (!c.open())
                m_error = c.lastError().text();
            // The counter row stays locked from this transaction until the COMMIT after the
            // statement.
            exec(QStringLiteral("START TRANSACTION"));
            exec(QStringLiteral("SELECT C FROM Config WHERE A = '%1' FOR UPDATE").arg(documentCounterName(slot)));
            // This is signalled only after the lock is held, so the test's booking cannot slip in
            // before it.
            ready.set_value();
            // The loop polls up to 500 times at 10 ms, about five seconds, and stops early on the
            // first error. The match is for another session whose running statement reads `Config`
            // with FOR UPDATE. The poll's own text also contains that pattern, which is why its
            // own connection is excluded by CONNECTION_ID().
            for (int i = 0; i < 500 && !m_sawWait && m_error.isEmpty(); ++i) {
                // The counter is ours: a statement on it that has not finished waits for it.
                exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> CONNECTION_ID()"
                                    " AND INFO LIKE '%FROM `Config`%FOR UPDATE%'")
                         .arg(database));
                // A count above zero means the booking is blocked on this counter.
                m_sawWait = q.next() && q.value(0).toInt() > 0;
                if (!m_sawWait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The statement runs even if no wait was seen. In that case the test's sawWait check
            // fails rather than the booking hanging.
            exec(statement);
            exec(QStringLiteral("COMMIT"));
            // The query is released before the connection closes, so it does not outlive it.
            q = QSqlQuery();
            c.close();
        }
        // Runs once c and q are gone, so the name is free for nothing else to hold.
        QSqlDatabase::removeDatabase(name);
    }

    // Started by the constructor and joined by the destructor.
    std::thread m_thread;
    // Set once the booking is seen waiting on the counter.
    std::atomic<bool> m_sawWait = false;
    // Written only by the thread.
    QString m_error;
};

} // namespace

// Each `_data` slot supplies the rows for the test slot of the same name.
class IssueTransferBookingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transfers_data();
    void transfers();
    void refusals_data();
    void refusals();
    void stockChangedElsewhere_data();
    void stockChangedElsewhere();
    void wholeFloatStock_data();
    void wholeFloatStock();
    void warehouseChangedElsewhere_data();
    void warehouseChangedElsewhere();
    void warehouseDeletedWhileCountersWait_data();
    void warehouseDeletedWhileCountersWait();
    void transferLockRefused();
    void transferConnectionKilled_data();
    void transferConnectionKilled();
    void commitAnswerLost_data();
    void commitAnswerLost();
};

void IssueTransferBookingTest::transfers_data()
{
    QTest::addColumn<QChar>("source");
    QTest::addColumn<QChar>("target");
    QTest::addColumn<QString>("targetCode"); // the target's VEMZKOD as stored
    // Covers the first and the last slot in both directions.
    QTest::newRow("A to J") << QChar(u'A') << QChar(u'J') << "J";
    QTest::newRow("J to A") << QChar(u'J') << QChar(u'A') << "A";
    // Slot E's stock column is named as the movement row's KESZLE.
    QTest::newRow("B to E") << QChar(u'B') << QChar(u'E') << "E";
    QTest::newRow("E to B") << QChar(u'E') << QChar(u'B') << "B";
    // The target's VEMZKOD is stored as 'c', yet r.targetSlot must come out as 'C'. The slot is
    // found from the code regardless of letter case.
    QTest::newRow("D to a code in lower case") << QChar(u'D') << QChar(u'C') << "c";
}

void IssueTransferBookingTest::transfers()
{
    QFETCH(QChar, source);
    QFETCH(QChar, target);
    QFETCH(QString, targetCode);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    // For most rows this writes back the seeded upper-case letter. Only the lower-case row changes
    // anything.
    EXEC(db, QStringLiteral("UPDATE Vemsor SET VEMZKOD = '%1' WHERE RNEV = '%2'").arg(targetCode, warehouseOf(target)));
    DataWorkstation ws(*db);
    // The product is held before the booking, as the dialog leaves it, so the booking continues
    // that lock.
    hold(ws);
    // This snapshot is taken after the hold, so it shows the row as stored before the booking.
    const QVariantMap before = productRow(*db, product);
    const QVariantMap other = productRow(*db, QStringLiteral("Csavar hosszú"));

    // The target name is padded with spaces, so the booking has to trim it before looking the
    // warehouse up.
    const TransferResult r =
        BookTransfer(*ws.data, source, warehouseOf(source), QStringLiteral(" %1 ").arg(warehouseOf(target)), entry(2.5));

    // Both rows of the pair carry the source's number. For A to J that is
    // documentNumberText("RAKA", 40).
    const QString number = transferNumber(source, counterOf(source));
    QCOMPARE(r.documentNumber, number);
    QCOMPARE(r.targetSlot, target);
    QCOMPARE(r.source.documentNumber, number);
    QCOMPARE(r.target.documentNumber, number);
    // Each slot's item number rises by one. For J, the seeded 19 becomes 20.
    QCOMPARE(r.source.itemNumber, qint64(itemOf(source)) + 1);
    QCOMPARE(r.target.itemNumber, qint64(itemOf(target)) + 1);
    // For A to J, A goes from 10.5 to 8.0 and J goes from 19.5 to 22.0.
    QCOMPARE(r.source.stockBefore, stockOf(source));
    QCOMPARE(r.source.stockAfter, stockOf(source) - 2.5);
    QCOMPARE(r.target.stockBefore, stockOf(target));
    QCOMPARE(r.target.stockAfter, stockOf(target) + 2.5);
    // totalStock is AKTK, which a transfer leaves at 200.
    QCOMPARE(r.source.totalStock, 200.0);

    // The product: the two slots' stocks and item numbers, nothing else (AKTK neither).
    QVariantMap expected = before;
    // The expected row is the snapshot with exactly four columns changed. Any other change to the
    // row fails compareRow.
    expected[QStringLiteral("TTSZ") + source] = itemOf(source) + 1;
    expected[QStringLiteral("TTSZ") + target] = itemOf(target) + 1;
    expected[QStringLiteral("KESZL") + source] = stockOf(source) - 2.5;
    expected[QStringLiteral("KESZL") + target] = stockOf(target) + 2.5;
    compareRow(productRow(*db, product), expected, QStringLiteral("Termek"));
    // The neighbouring product must be untouched.
    compareRow(productRow(*db, QStringLiteral("Csavar hosszú")), other, QStringLiteral("Csavar hosszú"));
    // After the booking the held row is back in Browse and its server lock is released.
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(lockableElsewhere(*db));

    // The pair: one row in each of the two tables, none elsewhere.
    QCOMPARE(movementRows(*db), 2);
    // The issuing row is read from the source slot's table and the receiving row from the target
    // slot's table.
    const auto issuing = rows(*db, QStringLiteral("SELECT * FROM %1").arg(movementTableOf(source)));
    const auto receiving = rows(*db, QStringLiteral("SELECT * FROM %1").arg(movementTableOf(target)));
    QCOMPARE(issuing.size(), 1);
    QCOMPARE(receiving.size(), 1);
    // The issuing row records the target's warehouse and the quantity as KIVET. The receiving row
    // records the source's warehouse and the quantity as BEVET.
    compareRow(issuing.first(), transferRow(warehouseOf(target), stockOf(source), itemOf(source) + 1, 0, 2.5, number),
               QStringLiteral("issuing"));
    compareRow(receiving.first(), transferRow(warehouseOf(source), stockOf(target), itemOf(target) + 1, 2.5, 0, number),
               QStringLiteral("receiving"));

    // Both counters rose by one (the target's number is not used); no other.
    for (QChar s : warehouseSlots())
        QVERIFY2(counterValue(*db, s) == counterOf(s) + (s == source || s == target ? 1 : 0), qPrintable(documentCounterName(s)));
    // No movement rows were read into the workstation for the booking.
    QVERIFY(!ws.data->movementTable(source)->rowsRead());
    // The booking wrote the rows without reading either movement table into the workstation.
    QVERIFY(!ws.data->movementTable(target)->rowsRead());
}

void IssueTransferBookingTest::refusals_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<BookingError::Kind>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stillHeld"); // refused before the unit of work: the chosen row stays held

    using K = BookingError::Kind;
    const QString a = warehouseOf(u'A');
    const QString b = warehouseOf(u'B');
    // These are the exact messages, some of them shared by several kinds of refusal.
    const QString noWarehouse = QStringLiteral("Nem találhatók a vemsor adatai !!!");
    const QString receiptZero = QStringLiteral("A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!");
    const QString issueZero = QStringLiteral("A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!");
    const QString transferZero = QStringLiteral("Az átvezetendő mennyiség nem lehet nulla !!!");
    const QString issueMore = QStringLiteral("A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!");
    const QString transferMore = QStringLiteral("Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!");
    const QString same = QStringLiteral("A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!");
    // 10.51 is just over slot A's 10.5.
    const double above = stockOf(u'A') + 0.01;

    // A zero or negative quantity is refused before the unit of work, so the dialog's held row
    // stays in Edit.
    QTest::newRow("receipt of 0") << MovementKind::Receipt << 0.0 << a << b << K::ZeroQuantity << receiptZero << true;
    QTest::newRow("receipt below 0") << MovementKind::Receipt << -1.0 << a << b << K::ZeroQuantity << receiptZero << true;
    QTest::newRow("issue of 0") << MovementKind::Issue << 0.0 << a << b << K::ZeroQuantity << issueZero << true;
    QTest::newRow("issue below 0") << MovementKind::Issue << -0.5 << a << b << K::ZeroQuantity << issueZero << true;
    QTest::newRow("transfer of 0") << MovementKind::Transfer << 0.0 << a << b << K::ZeroQuantity << transferZero << true;
    QTest::newRow("transfer below 0") << MovementKind::Transfer << -3.0 << a << b << K::ZeroQuantity << transferZero << true;
    // The quantity is checked before the target, so zero into the source itself gives
    // ZeroQuantity, not SameWarehouse.
    QTest::newRow("transfer of 0 to the source") << MovementKind::Transfer << 0.0 << a << a << K::ZeroQuantity << transferZero << true;
    // The padded name equals the source once trimmed. This is refused early, with the row still
    // held.
    QTest::newRow("target named as the source") << MovementKind::Transfer << 1.0 << a << QStringLiteral(" %1 ").arg(a)
                                                << K::SameWarehouse << same << true;
    // "Kettős" is a different warehouse whose code 'a' puts it in slot A. This is caught only
    // after the warehouses are read, so the held row is given up.
    QTest::newRow("target in the source's slot") << MovementKind::Transfer << 1.0 << a << QStringLiteral("Kettős")
                                                 << K::SameWarehouse << same << false;
    // An empty VEMZKOD names no slot.
    QTest::newRow("target slot empty") << MovementKind::Transfer << 1.0 << a << QStringLiteral("Üres kód")
                                       << K::UnknownTargetSlot << noWarehouse << false;
    // The code 'K' names no slot either.
    QTest::newRow("target slot K") << MovementKind::Transfer << 1.0 << a << QStringLiteral("K kód") << K::UnknownTargetSlot
                                   << noWarehouse << false;
    QTest::newRow("target unknown") << MovementKind::Transfer << 1.0 << a << QStringLiteral("Nincs ilyen")
                                    << K::TargetWarehouseNotFound << noWarehouse << false;
    // Differs from "Raktár B" only in letter case, so it is not found.
    QTest::newRow("target in other letter case") << MovementKind::Transfer << 1.0 << a << QStringLiteral("raktár B")
                                                 << K::TargetWarehouseNotFound << noWarehouse << false;
    QTest::newRow("source unknown") << MovementKind::Issue << 1.0 << QStringLiteral("Nincs ilyen") << b
                                    << K::WarehouseNotFound << noWarehouse << false;
    // Raktár B exists, but it is not the warehouse of slot A, where the booking is made.
    QTest::newRow("source of another slot") << MovementKind::Issue << 1.0 << b << a << K::WarehouseNotFound << noWarehouse << false;
    QTest::newRow("issue above the stock") << MovementKind::Issue << above << a << b << K::StockExceeded << issueMore << false;
    QTest::newRow("transfer above the stock") << MovementKind::Transfer << above << a << b << K::StockExceeded << transferMore << false;
    // The order of the checks: an issue checks the stock before the warehouse, a transfer the
    // target and the source before the stock.
    QTest::newRow("issue above the stock, source unknown") << MovementKind::Issue << above << QStringLiteral("Nincs ilyen") << b
                                                           << K::StockExceeded << issueMore << false;
    // A transfer refuses on the target first, even when the quantity is also too large.
    QTest::newRow("transfer above the stock, target unknown") << MovementKind::Transfer << above << a << QStringLiteral("Nincs ilyen")
                                                              << K::TargetWarehouseNotFound << noWarehouse << false;
    // The source is checked before the stock.
    QTest::newRow("transfer above the stock, source unknown") << MovementKind::Transfer << above << QStringLiteral("Nincs ilyen") << b
                                                              << K::WarehouseNotFound << noWarehouse << false;
    // The slot clash is found from the target's code before the source's name is checked.
    QTest::newRow("transfer into the source's slot, source unknown") << MovementKind::Transfer << 1.0 << QStringLiteral("Nincs ilyen")
                                                                     << QStringLiteral("Kettős") << K::SameWarehouse << same << false;
}

void IssueTransferBookingTest::refusals()
{
    QFETCH(MovementKind, kind);
    QFETCH(double, quantity);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(BookingError::Kind, error);
    QFETCH(QString, message);
    QFETCH(bool, stillHeld);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    // A second warehouse in slot A (its code in lower case), and two whose code is no slot.
    EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, RKBIZETAG, VEMZKOD) VALUES ('Kettős', 'X', 'a'), ('Üres kód', 'X', ''),"
                            " ('K kód', 'X', 'K')"));
    DataWorkstation ws(*db);
    hold(ws);
    const QVariantMap before = productRow(*db, product);
    try {
        book(ws, kind, quantity, source, target);
        QFAIL("booked");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), error);
        QCOMPARE(e.message(), message);
        QCOMPARE(e.caption(), QStringLiteral("Hiba történt:"));
        // No database error was involved, so there is no lookup caption.
        QVERIFY(e.lookupCaption().isEmpty());
        // Only a stock refusal reports the stock. It is slot A's 10.5 as stored in the locked row.
        QCOMPARE(e.storedStock().has_value(), error == BookingError::Kind::StockExceeded);
        if (e.storedStock())
            QCOMPARE(*e.storedStock(), stockOf(u'A'));
    }
    // Early refusals keep the dialog's Edit state. Every later refusal returns the table to
    // Browse.
    QCOMPARE(ws.data->tbl_T_Termek->state(), stillHeld ? TableState::Edit : TableState::Browse);
    // The server lock follows the table state: it is free exactly when the row left Edit.
    QCOMPARE(lockableElsewhere(*db), !stillHeld);
    // Whatever the stage of the refusal, no movement row, stock change or counter step remains.
    verifyNothingWritten(*db, before);
}

void IssueTransferBookingTest::stockChangedElsewhere_data()
{
    QTest::addColumn<MovementKind>("kind");
    // These values are written after the workstation cancelled its held row.
    QTest::addColumn<double>("sourceStock"); // set by another workstation after the row was given up
    QTest::addColumn<double>("targetStock");
    QTest::addColumn<bool>("refused");
    // 2 in stock is below the quantity 3 booked, so the booking must use the stored 2 and refuse.
    QTest::newRow("issue, lowered below the quantity") << MovementKind::Issue << 2.0 << 1.0 << true;
    QTest::newRow("transfer, lowered below the quantity") << MovementKind::Transfer << 2.0 << 1.0 << true;
    QTest::newRow("issue, raised") << MovementKind::Issue << 8.0 << 1.0 << false;
    QTest::newRow("transfer, both raised") << MovementKind::Transfer << 8.0 << 4.0 << false;
    // Lowering the source to exactly 3 still passes and leaves 0. The target goes from 0 to 3.
    QTest::newRow("transfer, lowered to the quantity") << MovementKind::Transfer << 3.0 << 0.0 << false;
}

void IssueTransferBookingTest::stockChangedElsewhere()
{
    QFETCH(MovementKind, kind);
    QFETCH(double, sourceStock);
    QFETCH(double, targetStock);
    QFETCH(bool, refused);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    // Stocks of 5 and 1 are set before the dialog reads them.
    EXEC(db, QStringLiteral("UPDATE Termek SET KESZLA = 5, KESZLB = 1 WHERE MEGN = 'Csavar'"));
    DataWorkstation ws(*db);
    // Chosen with 5 in stock, then given up (a store that found the product again, "Elvet").
    hold(ws);
    // The workstation's table shows the 5 it read.
    QCOMPARE(ws.data->tbl_T_Termek->asFloat(u"KESZLA"), 5.0);
    // Cancelling releases the lock, so the other workstation's UPDATE below does not wait.
    ws.data->tbl_T_Termek->cancel();
    EXEC(db, QStringLiteral("UPDATE Termek SET KESZLA = %1, KESZLB = %2 WHERE MEGN = 'Csavar'").arg(sourceStock).arg(targetStock));
    const QVariantMap before = productRow(*db, product);

    if (refused) {
        try {
            // Every row books 3 units.
            book(ws, kind, 3);
            QFAIL("booked more than the stock");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::StockExceeded);
            // The refusal reports the newly stored value, for example 2, not the 5 shown.
            QCOMPARE(e.storedStock(), std::optional<double>(sourceStock));
        }
        verifyNothingWritten(*db, before);
        return;
    }
    // The returned item number finds the issuing row in slot A's table below.
    const qint64 item = book(ws, kind, 3);
    // The stocks before come from the row as locked, not from the 5 and 1 shown at the choice.
    const auto issuing = rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE TTSZ = %1").arg(item));
    QCOMPARE(issuing.size(), 1);
    // With the source raised to 8, KESZLE is 8 and KESZL is 5.
    QCOMPARE(number(issuing[0].value(QStringLiteral("KESZLE"))), sourceStock);
    QCOMPARE(number(issuing[0].value(QStringLiteral("KESZL"))), sourceStock - 3);
    const QVariantMap after = productRow(*db, product);
    QCOMPARE(number(after.value(QStringLiteral("KESZLA"))), sourceStock - 3);
    if (kind == MovementKind::Transfer) {
        const auto receiving = rows(*db, QStringLiteral("SELECT * FROM VemzB_mozg"));
        QCOMPARE(receiving.size(), 1);
        // With both raised, the target goes from 4 to 7.
        QCOMPARE(number(receiving[0].value(QStringLiteral("KESZLE"))), targetStock);
        QCOMPARE(number(receiving[0].value(QStringLiteral("KESZL"))), targetStock + 3);
        QCOMPARE(number(after.value(QStringLiteral("KESZLB"))), targetStock + 3);
    }
    // An issue lowers AKTK to 197. A transfer leaves it at 200.
    QCOMPARE(number(after.value(QStringLiteral("AKTK"))), kind == MovementKind::Issue ? 197.0 : 200.0);
}

void IssueTransferBookingTest::wholeFloatStock_data()
{
    QTest::addColumn<MovementKind>("kind");
    // Chosen in the dialog means held. Otherwise only located, and the booking takes the lock
    // itself.
    QTest::addColumn<bool>("held"); // chosen in the dialog, or locked by the booking itself
    QTest::newRow("issue, held") << MovementKind::Issue << true;
    QTest::newRow("issue") << MovementKind::Issue << false;
    QTest::newRow("transfer, held") << MovementKind::Transfer << true;
    QTest::newRow("transfer") << MovementKind::Transfer << false;
}

// 0,7 is no float: the column holds 0.699999988..., which the table object reads as 0.7, the
// stock shown. Exactly that much passes and leaves 0.
void IssueTransferBookingTest::wholeFloatStock()
{
    QFETCH(MovementKind, kind);
    QFETCH(bool, held);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    // The stock column keeps only the nearest float to 0.7.
    EXEC(db, QStringLiteral("UPDATE Termek SET KESZLA = 0.7 WHERE MEGN = 'Csavar'"));
    DataWorkstation ws(*db);
    if (held)
        hold(ws);
    else
        QVERIFY(ws.data->tbl_T_Termek->locate(u"MEGN", product)); // read in bulk, not locked

    // `after` starts at -1, so a branch that never sets it cannot pass the check against 0.
    double before = 0, after = -1;
    if (kind == MovementKind::Issue) {
        const BookingResult r = BookIssue(*ws.data, u'A', warehouseOf(u'A'), entry(0.7));
        before = r.stockBefore;
        after = r.stockAfter;
    } else {
        const TransferResult r = BookTransfer(*ws.data, u'A', warehouseOf(u'A'), warehouseOf(u'B'), entry(0.7));
        before = r.source.stockBefore;
        after = r.source.stockAfter;
        // Slot B goes from 11.5 to 12.2.
        QCOMPARE(r.target.stockAfter, stockOf(u'B') + 0.7);
    }
    // stockBefore is the 0.7 as the table shows it, not the float's longer value.
    QCOMPARE(before, 0.7);
    QCOMPARE(after, 0.0);
    // The stored stock must be exactly 0, with no tiny remainder left from the float.
    QCOMPARE(number(productRow(*db, product).value(QStringLiteral("KESZLA"))), 0.0);
    const auto issuing = rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg"));
    QCOMPARE(issuing.size(), 1);
    // The movement row's KESZLE holds the float nearest 0.7, as the stock column held it.
    QCOMPARE(number(issuing[0].value(QStringLiteral("KESZLE"))), double(0.7f));
    QCOMPARE(number(issuing[0].value(QStringLiteral("KESZL"))), 0.0);
}

void IssueTransferBookingTest::warehouseChangedElsewhere_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("statement"); // another workstation's, after the dialog read its tables
    QTest::addColumn<BookingError::Kind>("error");
    QTest::addColumn<QString>("documentNumber"); // not refused (`error` unused): booked with this number
    QTest::addColumn<QString>("lookupCaption");  // shown over "Hiba történt !!!" first
    using K = BookingError::Kind;
    // The renames and deletions run after the dialog has read the warehouse list, so its copy
    // still shows the old names.
    const QString renameA = QStringLiteral("UPDATE Vemsor SET RNEV = 'Új név' WHERE RNEV = 'Raktár A'");
    const QString deleteA = QStringLiteral("DELETE FROM Vemsor WHERE RNEV = 'Raktár A'");
    const QString renameB = QStringLiteral("UPDATE Vemsor SET RNEV = 'Új név' WHERE RNEV = 'Raktár B'");
    const QString deleteB = QStringLiteral("DELETE FROM Vemsor WHERE RNEV = 'Raktár B'");
    QTest::newRow("receipt, source deleted") << MovementKind::Receipt << deleteA << K::WarehouseNotFound << "" << "";
    QTest::newRow("issue, source renamed") << MovementKind::Issue << renameA << K::WarehouseNotFound << "" << "";
    QTest::newRow("issue, source deleted") << MovementKind::Issue << deleteA << K::WarehouseNotFound << "" << "";
    QTest::newRow("transfer, source renamed") << MovementKind::Transfer << renameA << K::WarehouseNotFound << "" << "";
    QTest::newRow("transfer, source deleted") << MovementKind::Transfer << deleteA << K::WarehouseNotFound << "" << "";
    QTest::newRow("transfer, target renamed") << MovementKind::Transfer << renameB << K::TargetWarehouseNotFound << "" << "";
    QTest::newRow("transfer, target deleted") << MovementKind::Transfer << deleteB << K::TargetWarehouseNotFound << "" << "";
    // A database error while reading the warehouses: counted as not found, after its caption.
    const QString unreadable = QStringLiteral("RENAME TABLE Vemsor TO Vemsor_regi");
    // With the table renamed, the reads fail. An issue reports the source as not found under
    // "Vemsor adat keresés:". A transfer, which checks its target first, reports the target under
    // "Termék adat keresés:".
    QTest::newRow("issue, warehouses unreadable") << MovementKind::Issue << unreadable << K::WarehouseNotFound << ""
                                                  << "Vemsor adat keresés:";
    QTest::newRow("transfer, warehouses unreadable") << MovementKind::Transfer << unreadable << K::TargetWarehouseNotFound << ""
                                                     << "Termék adat keresés:";
    // A changed prefix is no refusal, so the error column is unused. The booking takes the prefix
    // as stored now, giving "ÚJ" with the seeded 40.
    QTest::newRow("issue, new prefix") << MovementKind::Issue
                                       << QStringLiteral("UPDATE Vemsor SET KBIZETAG = 'ÚJ' WHERE RNEV = 'Raktár A'") << K::ProductNotFound
                                       << documentNumberText(QStringLiteral("ÚJ"), qint64(counterOf(u'A'))) << "";
    QTest::newRow("transfer, new prefix of the source")
        << MovementKind::Transfer << QStringLiteral("UPDATE Vemsor SET RKBIZETAG = 'ÁT' WHERE RNEV = 'Raktár A'") << K::ProductNotFound
        << documentNumberText(QStringLiteral("ÁT"), qint64(counterOf(u'A'))) << "";
}

void IssueTransferBookingTest::warehouseChangedElsewhere()
{
    QFETCH(MovementKind, kind);
    QFETCH(QString, statement);
    QFETCH(BookingError::Kind, error);
    QFETCH(QString, documentNumber);
    QFETCH(QString, lookupCaption);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    DataWorkstation ws(*db);
    // The dialog's list holds all ten warehouses before the change.
    QCOMPARE(ws.data->tbl_Vemsor->recordCount(), 10); // the dialog's warehouse list
    hold(ws);
    // The statement runs after the hold, on the fixture's connection.
    EXEC(db, statement);
    const QVariantMap before = productRow(*db, product);

    // In the booking branch, the single row in slot A's table must carry the new prefix.
    if (!documentNumber.isEmpty()) {
        book(ws, kind, 1);
        // An issue stores its number in KIVBIZ and a transfer stores it in RKBIZ.
        const QString column = kind == MovementKind::Issue ? QStringLiteral("KIVBIZ") : QStringLiteral("RKBIZ");
        const auto stored = rows(*db, QStringLiteral("SELECT %1 FROM VemzA_mozg").arg(column));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].value(column).toString(), documentNumber);
        return;
    }
    // In the refusal branch, every case gets the same message, and the caption shows whether a
    // database error occurred.
    try {
        book(ws, kind, 1);
        QFAIL("booked");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), error);
        QCOMPARE(e.message(), QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        QCOMPARE(e.lookupCaption(), lookupCaption);
    }
    verifyNothingWritten(*db, before);
}

void IssueTransferBookingTest::warehouseDeletedWhileCountersWait_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QChar>("deletedSlot");
    QTest::addColumn<BookingError::Kind>("error");
    // The holder locks the counter of the slot whose warehouse it deletes.
    QTest::newRow("issue, source") << MovementKind::Issue << warehouseOf(u'A') << QChar(u'A') << BookingError::Kind::WarehouseNotFound;
    // For the target case, slot B's counter is held and B is deleted while A's booking waits on
    // it.
    QTest::newRow("transfer A to B, target") << MovementKind::Transfer << warehouseOf(u'A') << QChar(u'B')
                                             << BookingError::Kind::TargetWarehouseNotFound;
    QTest::newRow("transfer A to B, source") << MovementKind::Transfer << warehouseOf(u'A') << QChar(u'A')
                                             << BookingError::Kind::WarehouseNotFound;
}

// The warehouse is there when the booking reads it, and deleted by the time the booking holds
// its counter: the booking reads it again under the counter.
void IssueTransferBookingTest::warehouseDeletedWhileCountersWait()
{
    QFETCH(MovementKind, kind);
    QFETCH(QString, source);
    QFETCH(QChar, deletedSlot);
    QFETCH(BookingError::Kind, error);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    DataWorkstation ws(*db);
    hold(ws);
    const QVariantMap before = productRow(*db, product);
    {
        // Construction returns only after the counter is locked, so the booking below must wait on
        // it.
        CounterHolder deletion(*db, deletedSlot, QStringLiteral("DELETE FROM Vemsor WHERE RNEV = '%1'").arg(warehouseOf(deletedSlot)));
        try {
            // The target is Raktár B by default.
            book(ws, kind, 1, source);
            QFAIL("booked");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), error);
        }
        // The booking was seen waiting, so the deletion happened while it held no counter. Its
        // refusal therefore comes from reading the warehouse again.
        QVERIFY(deletion.sawWait());
        QVERIFY2(deletion.error().isEmpty(), qPrintable(deletion.error()));
    }
    // The deletion did commit.
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM Vemsor WHERE RNEV = '%1'").arg(warehouseOf(deletedSlot))).size(), 0);
    verifyNothingWritten(*db, before);
}

// The product held by another workstation and the retry question answered no: nothing written.
void IssueTransferBookingTest::transferLockRefused()
{
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    DataWorkstation ws(*db);
    const QVariantMap before = productRow(*db, product);
    // Another workstation takes the product's row lock in an open transaction.
    QSqlDatabase other = db->openConnection();
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("START TRANSACTION")));
    QVERIFY(lock.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Csavar' FOR UPDATE")));
    {
        // The script expects the retry question with this caption and text, and answers No.
        vem::test::MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                      vem::ui::Answer::No);
        // Answering No abandons the booking with SilentAbort, not with a BookingError.
        QVERIFY_THROWS_EXCEPTION(vem::db::SilentAbort, book(ws, MovementKind::Transfer, 1));
        QString why;
        // `why` reports any difference between the script and the dialogs actually shown.
        QVERIFY2(script.verify(&why), qPrintable(why));
    }
    // The other workstation's lock is released before the rows are checked.
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    verifyNothingWritten(*db, before);
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    // No unit of work is left open on the workstation's connection.
    QVERIFY(!ws.data->UniConnection1->activeUnit());
}

void IssueTransferBookingTest::transferConnectionKilled_data()
{
    QTest::addColumn<QString>("table"); // the table object whose signal kills the unit's connection
    QTest::addColumn<QString>("signal");
    // The kill fires when the product's table enters Edit inside the unit, that is, once the
    // product is locked.
    QTest::newRow("product locked") << "tbl_T_Termek" << "stateChanged";
    // The kill fires after the product's changes are posted.
    QTest::newRow("product posted") << "tbl_T_Termek" << "afterPost";
    // The kill fires after the issuing row in slot A's table is posted.
    QTest::newRow("issuing row posted") << "tbl_RA_mozg" << "afterPost";
    QTest::newRow("receiving row posted") << "tbl_RB_mozg" << "afterPost"; // the commit meets a dead connection
}

void IssueTransferBookingTest::transferConnectionKilled()
{
    QFETCH(QString, table);
    QFETCH(QString, signal);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    DataWorkstation ws(*db);
    const QVariantMap before = productRow(*db, product);
    // The table object is looked up by the name given in the data row.
    Table* t = ws.data->table(table);
    QVERIFY(t);
    // The connection is killed once only, so the second booking below and any later signal run
    // undisturbed.
    bool killed = false;
    // The kill acts only while a unit is active. For stateChanged it acts only on entry into Edit,
    // so the return to Browse does not trigger it.
    const auto kill = [&] {
        if (killed || !ws.data->UniConnection1->activeUnit() || (signal == QLatin1String("stateChanged") && t->state() != TableState::Edit))
            return;
        killed = true;
        killAndWait(*db, unitConnectionId(*ws.data));
    };
    // Only the signal named in the row is connected.
    QMetaObject::Connection c = signal == QLatin1String("afterPost") ? QObject::connect(t, &Table::afterPost, kill)
                                                                      : QObject::connect(t, &Table::stateChanged, kill);
    // The lost connection comes out as a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, book(ws, MovementKind::Transfer, 2));
    // Disconnected before the second booking, so that booking is not killed.
    QObject::disconnect(c);
    QVERIFY(killed);
    verifyNothingWritten(*db, before);
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(lockableElsewhere(*db));
    // The table objects hold what the server holds.
    QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 0);
    QCOMPARE(ws.data->movementTable(u'B')->recordCount(), 0);
    QVERIFY(ws.data->tbl_T_Termek->locate(u"MEGN", product));
    QCOMPARE(ws.data->tbl_T_Termek->asFloat(u"KESZLA"), stockOf(u'A'));

    // Stored again: one pair.
    QCOMPARE(book(ws, MovementKind::Transfer, 2), qint64(itemOf(u'A')) + 1);
    QCOMPARE(movementRows(*db), 2);
    const QVariantMap p = productRow(*db, product);
    QCOMPARE(number(p.value(QStringLiteral("KESZLA"))), stockOf(u'A') - 2);
    QCOMPARE(number(p.value(QStringLiteral("KESZLB"))), stockOf(u'B') + 2);
    // Each counter rose once, for the successful booking only.
    QCOMPARE(counterValue(*db, u'A'), counterOf(u'A') + 1);
    QCOMPARE(counterValue(*db, u'B'), counterOf(u'B') + 1);
    QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 1);
    QCOMPARE(ws.data->movementTable(u'B')->recordCount(), 1);
}

void IssueTransferBookingTest::commitAnswerLost_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<bool>("committed"); // the server committed and only its answer was lost
    QTest::addColumn<bool>("reachable"); // the server answers the check that follows
    // Three kinds times committed or not times reachable or not gives twelve rows, for example
    // "transfer, not committed, out of reach".
    for (const auto& [name, kind] : {std::pair{"receipt", MovementKind::Receipt}, std::pair{"issue", MovementKind::Issue},
                                     std::pair{"transfer", MovementKind::Transfer}}) {
        for (bool reachable : {true, false}) {
            const char* check = reachable ? "checked" : "out of reach";
            QTest::addRow("%s, committed, %s", name, check) << kind << true << reachable;
            QTest::addRow("%s, not committed, %s", name, check) << kind << false << reachable;
        }
    }
}

// The commit's answer does not come: the booking finds out on a new connection whether its
// rows are stored and goes on accordingly, never booking twice. When the server cannot be asked,
// the booking is in doubt: its issuing row and result come with the error, and the row tells
// the truth once the server is back.
void IssueTransferBookingTest::commitAnswerLost()
{
    QFETCH(MovementKind, kind);
    QFETCH(bool, committed);
    QFETCH(bool, reachable);
    SCHEMA_DATABASE(db);
    seedWorld(*db);
    DataWorkstation ws(*db);
    hold(ws);
    const QVariantMap before = productRow(*db, product);
    // A transfer writes its receiving row last, in slot B.
    const bool transfer = kind == MovementKind::Transfer;
    // Slot A gains 2 on a receipt and loses 2 on an issue or a transfer.
    const double change = kind == MovementKind::Receipt ? 2 : -2;

    // std::exchange makes each handler act on its first call only.
    bool lost = false;
    // While engaged, the server is out of the workstation's reach until back() is called.
    std::optional<vem::test::ServerOutOfReach> out;
    QMetaObject::Connection c;
    // The server has committed when unitCommitted fires. Throwing a lost-connection error here
    // makes the commit look failed to the booking.
    if (committed) {
        c = QObject::connect(ws.data->UniConnection1, &vem::db::Connection::unitCommitted, [&] {
            if (std::exchange(lost, true))
                return;
            // Out of reach, the booking's check that follows cannot reach the server either.
            if (!reachable)
                out.emplace(*db, *ws.data);
            throw DbError(vem::db::errors::serverLost, QStringLiteral("Lost connection to server during query"),
                          QStringLiteral("COMMIT"), QStringLiteral("commit"));
        });
    } else {
        // Killed after the last row: the commit goes to a connection that is gone.
        c = QObject::connect(ws.data->movementTable(transfer ? u'B' : u'A'), &Table::afterPost, [&] {
            // This fires after the last row is posted and before the commit.
            if (std::exchange(lost, true))
                return;
            // Either way the commit cannot reach the server, so nothing is stored. Only the
            // reachable case lets the check answer.
            if (!reachable)
                out.emplace(*db, *ws.data);
            else
                killAndWait(*db, unitConnectionId(*ws.data));
        });
    }
    // The item stays 0 when nothing was committed.
    qint64 item = 0;
    try {
        item = book(ws, kind, 2);
        // A normal return is expected only when the check found the committed rows.
        QVERIFY(committed && reachable);
    } catch (const CommitInDoubt& e) {
        QVERIFY(!reachable);
        QVERIFY(e.isConnectionLost());
        // The issuing row tells what to look for: slot A, the product, TTSZ 2, and the number with
        // the kind's prefix and the seeded 40 in the kind's document column.
        const BookedRow& row = e.issuingRow();
        QCOMPARE(row.slot, QChar(u'A'));
        QCOMPARE(row.MEGN, product);
        QCOMPARE(row.TTSZ, qint64(itemOf(u'A')) + 1);
        const QString prefix = kind == MovementKind::Receipt ? QStringLiteral("BEVA") : kind == MovementKind::Issue ? QStringLiteral("KIVA") : QStringLiteral("RAKA");
        QCOMPARE(row.documentNumber, documentNumberText(prefix, qint64(counterOf(u'A'))));
        QCOMPARE(row.documentColumn, QString::fromLatin1(kind == MovementKind::Receipt ? "BEVBIZ" : kind == MovementKind::Issue ? "KIVBIZ" : "RKBIZ"));
        // The result's type follows the kind, and its item number matches the row's.
        const qint64 resultItem = transfer ? std::any_cast<TransferResult>(e.result()).source.itemNumber
                                           : std::any_cast<BookingResult>(e.result()).itemNumber;
        QCOMPARE(resultItem, row.TTSZ);
        // While out of reach, the check itself throws.
        QVERIFY_THROWS_EXCEPTION(DbError, bookedRowStored(*ws.data, row));
        // Once the server is back, the row shows whether the commit went through.
        out->back();
        QCOMPARE(bookedRowStored(*ws.data, row), committed);
        // The item is kept only for a committed booking, to check the stored rows below.
        item = committed ? row.TTSZ : 0;
    } catch (const DbError& e) {
        QVERIFY(!committed && reachable);
        QVERIFY(e.isConnectionLost());
    }
    // Disconnected after the booking, so the check below runs without the handler.
    QObject::disconnect(c);
    QVERIFY(lost);
    // Whatever the outcome, the held row is back in Browse and its lock is free.
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(lockableElsewhere(*db));
    if (!committed) {
        verifyNothingWritten(*db, before);
        QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 0);
        return;
    }
    QCOMPARE(item, qint64(itemOf(u'A')) + 1);
    // One row for a receipt or an issue and two for a transfer, so the booking was not stored
    // twice.
    QCOMPARE(movementRows(*db), transfer ? 2 : 1);
    const QVariantMap p = productRow(*db, product);
    // KESZLA becomes 12.5 after a receipt and 8.5 after an issue or a transfer.
    QCOMPARE(number(p.value(QStringLiteral("KESZLA"))), stockOf(u'A') + change);
    // AKTK becomes 202 after a receipt and 198 after an issue. A transfer leaves it at 200.
    QCOMPARE(number(p.value(QStringLiteral("AKTK"))), transfer ? 200.0 : 200 + change);
    // Slot A's counter rose exactly once.
    QCOMPARE(counterValue(*db, u'A'), counterOf(u'A') + 1);
    // The table objects hold what the server holds.
    QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 1);
    QVERIFY(ws.data->tbl_T_Termek->locate(u"MEGN", product));
    QCOMPARE(ws.data->tbl_T_Termek->asFloat(u"KESZLA"), stockOf(u'A') + change);
}

int main(int argc, char** argv)
{
    // The widget application object is needed for the dialogs the bookings may raise.
    QApplication app(argc, argv);
    // A retry question nobody expects fails the test instead of waiting for a user.
    vem::test::failOnUnscriptedDialogs();
    // Each test slot runs in declaration order, and each gets its own fresh database through
    // SCHEMA_DATABASE.
    IssueTransferBookingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "issue_transfer_booking_test.moc"
