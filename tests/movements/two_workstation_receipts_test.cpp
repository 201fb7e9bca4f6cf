// Two workstations store receipts into the same warehouse at the same time, each a process of
// its own (the forms are one per process): typed into the receipt dialog, one product both of
// them receive and one product each receives alone; or read by the barcode receipt, the same
// codes on both. Afterwards the server must hold what a single workstation storing them one by
// one would have left: the document numbers 1..N without a gap or a twin, each product's item
// numbers 1..k, a stock chain without a lost update, the totals on the product and the counter
// at N.
#include "platform/db/connection.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/movements/workstation_process.h"

#include <QtTest>
#include <memory>

using namespace vem::test;

namespace {

constexpr int rounds = 15;
constexpr int finishMs = 60000;

struct Product {
    const char* name;
    const char* code; // TKODSZ
    double stock;     // KESZLC at the start
    double total;     // AKTK at the start (other warehouses hold the rest)
};
const Product shared{"Közös", "599100", 4.5, 10};
const Product firstOwn{"Első saját", "599200", 2, 2};
const Product secondOwn{"Második saját", "599300", 0, 0};
const QList<const Product*> products{&shared, &firstOwn, &secondOwn};

// One workstation's run: its quantity per receipt, how long it holds its first product before
// typing, and the products it stores in each round.
struct Plan {
    const char* quantity; // as typed
    double amount;
    int holdMs;
    QList<const Product*> products;
};

// The plan as entry_workstation's steps of `kind`: a "receipt" names its product, a "scan" gives
// its code.
QStringList steps(const char* kind, const Plan& plan)
{
    const bool scan = qstrcmp(kind, "scan") == 0;
    QStringList steps;
    for (const Product* p : plan.products)
        steps << QStringLiteral("%1|%2|%3")
                     .arg(QLatin1String(kind), QString::fromLatin1(plan.quantity),
                          scan ? QString::fromLatin1(p->code) : QString::fromUtf8(p->name));
    return steps;
}

// The products, the warehouse of slot A with its own counter and that of slot C, whose counter
// the first receipt makes.
void seed(TestDatabase& db)
{
    QSqlQuery q(db.connection());
    VEM_VERIFY_SQL(q, q.prepare(QStringLiteral("INSERT INTO Termek (MEGN, TKODSZ, ME, AKTK, KESZLA, KESZLC, TTSZA, TTSZC) "
                                               "VALUES (?, ?, 'db', ?, ?, ?, 2, 0)")));
    for (const Product* p : products) {
        q.addBindValue(QString::fromUtf8(p->name));
        q.addBindValue(QString::fromLatin1(p->code));
        q.addBindValue(p->total);
        q.addBindValue(p->total - p->stock);
        q.addBindValue(p->stock);
        VEM_VERIFY_SQL(q, q.exec());
    }
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Első', 'BEA', 'KIA', 'RAA', 'A'), ('Harmadik', 'BEC', 'KIC', 'RAC', 'C')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', 7)"));
}

// Both plans stored by two workstations in slot C at once, each plan's steps `rounds` times;
// then the rows on the server checked against what the dialogs showed (their document numbers
// too when `documents`).
void storeTogether(TestDatabase& db, const char* kind, const Plan (&plans)[2], bool documents,
                   QString (*retries)[2] = nullptr)
{
    std::unique_ptr<WorkstationProcess> stations[2];
    for (int i = 0; i < 2; ++i)
        stations[i] = std::make_unique<WorkstationProcess>(db, QStringLiteral("C"), QStringLiteral("Harmadik"), rounds,
                                                           plans[i].holdMs, steps(kind, plans[i]));
    QElapsedTimer booking;
    booking.start();
    QString why;
    QVERIFY2(runTogether({stations[0].get(), stations[1].get()}, finishMs, &why), qPrintable(why));
    qInfo("%s: started and booked in %lld ms; lock retries: %s and %s", kind, qlonglong(booking.elapsed()),
          qPrintable(stations[0]->retries()), qPrintable(stations[1]->retries()));
    if (retries)
        for (int i = 0; i < 2; ++i)
            (*retries)[i] = stations[i]->retries();

    // The document numbers: exactly 1..N between the two workstations, the counter at N.
    const int receipts = int(plans[0].products.size() + plans[1].products.size()) * rounds;
    QStringList numbers;
    for (int n = 1; n <= receipts; ++n)
        numbers << QStringLiteral("BEC-%1").arg(n, 7, 10, QLatin1Char('0'));
    QCOMPARE(serverColumn(db, QStringLiteral("SELECT BEVBIZ FROM VemzC_mozg ORDER BY BEVBIZ")), numbers);
    QCOMPARE(serverColumn(db, QStringLiteral("SELECT CONCAT_WS('|', A, C) FROM Config ORDER BY A")),
             (QStringList{"BIZSZA|7", QStringLiteral("BIZSZC|%1").arg(receipts)}));

    // Every receipt stored, each under the numbers its dialog showed.
    QStringList shown;
    for (int i = 0; i < 2; ++i)
        for (const WorkstationProcess::Booked& b : stations[i]->booked()) {
            QStringList columns{b.product, b.item, QString::number(plans[i].amount)};
            if (documents)
                columns.insert(2, b.document);
            shown << columns.join(u'|');
        }
    QCOMPARE(shown.size(), receipts);
    QStringList stored = serverColumn(db, documents ? QStringLiteral("SELECT CONCAT_WS('|', MEGN, TTSZ, BEVBIZ, BEVET) FROM VemzC_mozg")
                                                    : QStringLiteral("SELECT CONCAT_WS('|', MEGN, TTSZ, BEVET) FROM VemzC_mozg"));
    shown.sort();
    stored.sort();
    QCOMPARE(stored, shown);

    // Per product: item numbers 1..k, each row starting from the stock the previous one left,
    // and the product's columns at the end of that chain.
    for (const Product* p : products) {
        const QString name = QString::fromUtf8(p->name);
        QSqlQuery q(db.connection());
        VEM_VERIFY_SQL(q, q.prepare(QStringLiteral("SELECT TTSZ, KESZLE, BEVET, KESZL FROM VemzC_mozg WHERE MEGN = ? "
                                                   "ORDER BY TTSZ")));
        q.addBindValue(name);
        VEM_VERIFY_SQL(q, q.exec());
        int items = 0;
        double stock = p->stock, received = 0;
        while (q.next()) {
            ++items;
            const QString at = QStringLiteral("%1, row %2").arg(name).arg(items);
            QVERIFY2(q.value(0).toInt() == items, qPrintable(at + QStringLiteral(": item number ") + q.value(0).toString()));
            QVERIFY2(q.value(1).toDouble() == stock, qPrintable(at + QStringLiteral(": stock before ") + q.value(1).toString()));
            QVERIFY2(q.value(3).toDouble() == stock + q.value(2).toDouble(),
                     qPrintable(at + QStringLiteral(": stock after ") + q.value(3).toString()));
            stock = q.value(3).toDouble();
            received += q.value(2).toDouble();
        }
        const int expectedItems = int(plans[0].products.count(p) + plans[1].products.count(p)) * rounds;
        QCOMPARE(items, expectedItems);
        QSqlQuery t(db.connection());
        VEM_VERIFY_SQL(t, t.prepare(QStringLiteral("SELECT KESZLC, AKTK, TTSZC, KESZLA, TTSZA FROM Termek WHERE MEGN = ?")));
        t.addBindValue(name);
        VEM_VERIFY_SQL(t, t.exec());
        QVERIFY(t.next());
        QCOMPARE(t.value(0).toDouble(), p->stock + received);
        QCOMPARE(t.value(1).toDouble(), p->total + received);
        QCOMPARE(t.value(2).toInt(), expectedItems);
        // The other warehouse's columns stay as they were.
        QCOMPARE(t.value(3).toDouble(), p->total - p->stock);
        QCOMPARE(t.value(4).toInt(), 2);
    }
}

} // namespace

class TwoWorkstationReceiptsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameWarehouseAtOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        // The first workstation takes the shared product and holds it past the lock wait, so the
        // second one, asking for it right after its own product, is refused and tries again.
        const int slowUser = vem::db::Connection::lockWaitSeconds * 1000 + 500;
        const Plan plans[] = {{"1,25", 1.25, slowUser, {&shared, &firstOwn}}, {"2,5", 2.5, 0, {&secondOwn, &shared}}};
        QString retries[2];
        storeTogether(*db, "receipt", plans, true, &retries);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(retries[1].toInt() >= 1, "the held product row did not keep the other workstation waiting");
    }

    // Both read the same codes at reader pace, each run of codes typed in one go: every code
    // booked once on each workstation, under numbers no other booking took.
    void sameCodesByBarcodeAtOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        const QList<const Product*> codes{&shared, &firstOwn, &shared, &secondOwn, &shared, &firstOwn};
        const Plan plans[] = {{"1,25", 1.25, 0, codes}, {"2,5", 2.5, 0, codes}};
        storeTogether(*db, "scan", plans, false);
        if (QTest::currentTestFailed())
            return;
        // They read at the same time: in the order of the numbers, the bookings of the two (told
        // apart by their quantities) alternate.
        const QStringList amounts = serverColumn(*db, QStringLiteral("SELECT BEVET FROM VemzC_mozg ORDER BY BEVBIZ"));
        int turns = 0;
        for (qsizetype i = 1; i < amounts.size(); ++i)
            turns += amounts[i] != amounts[i - 1];
        QVERIFY2(turns >= rounds, qPrintable(QStringLiteral("the workstations took turns %1 times only").arg(turns)));
    }
};

QTEST_GUILESS_MAIN(TwoWorkstationReceiptsTest)
#include "two_workstation_receipts_test.moc"
