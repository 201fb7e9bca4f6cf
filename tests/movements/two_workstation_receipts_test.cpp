// Two workstations store receipts through the receipt dialog into the same warehouse at the
// same time, each a process of its own (the forms are one per process): one product both of
// them receive, and one product each receives alone. Afterwards the server must hold what a
// single workstation storing them one by one would have left: the document numbers 1..N without
// a gap or a twin, each product's item numbers 1..k, a stock chain without a lost update, the
// totals on the product and the counter at N.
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
    double stock;  // KESZLC at the start
    double total;  // AKTK at the start (other warehouses hold the rest)
};
const Product shared{"Közös", 4.5, 10};
const Product firstOwn{"Első saját", 2, 2};
const Product secondOwn{"Második saját", 0, 0};

// One workstation's run: its quantity per receipt, how long it holds its first product before
// typing, and the products it stores in each round.
struct Plan {
    const char* quantity; // as typed
    double amount;
    int holdMs;
    QList<const Product*> products;
};

QStringList receiptSteps(const Plan& plan)
{
    QStringList steps;
    for (const Product* p : plan.products)
        steps << QStringLiteral("receipt|%1|%2").arg(QString::fromLatin1(plan.quantity), QString::fromUtf8(p->name));
    return steps;
}

} // namespace

class TwoWorkstationReceiptsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameWarehouseAtOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        {
            QSqlQuery q(db->connection());
            VEM_VERIFY_SQL(q, q.prepare(QStringLiteral("INSERT INTO Termek (MEGN, ME, AKTK, KESZLA, KESZLC, TTSZA, TTSZC) "
                                                       "VALUES (?, 'db', ?, ?, ?, 2, 0)")));
            for (const Product* p : {&shared, &firstOwn, &secondOwn}) {
                q.addBindValue(QString::fromUtf8(p->name));
                q.addBindValue(p->total);
                q.addBindValue(p->total - p->stock);
                q.addBindValue(p->stock);
                VEM_VERIFY_SQL(q, q.exec());
            }
            // The warehouse of slot A keeps its own counter; slot C's has none until the first receipt.
            VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                        "('Első', 'BEA', 'KIV', 'RAK', 'A'), ('Harmadik', 'BEC', 'KIC', 'RAC', 'C')"));
            VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', 7)"));
        }

        // The first workstation takes the shared product and holds it past the lock wait, so the
        // second one, asking for it right after its own product, is refused and tries again.
        const int slowUser = vem::db::Connection::lockWaitSeconds * 1000 + 500;
        const Plan plans[] = {{"1,25", 1.25, slowUser, {&shared, &firstOwn}}, {"2,5", 2.5, 0, {&secondOwn, &shared}}};
        std::unique_ptr<WorkstationProcess> stations[2];
        for (int i = 0; i < 2; ++i)
            stations[i] = std::make_unique<WorkstationProcess>(*db, QStringLiteral("C"), QStringLiteral("Harmadik"), rounds,
                                                               plans[i].holdMs, receiptSteps(plans[i]));
        QElapsedTimer booking;
        booking.start();
        QString why;
        QVERIFY2(runTogether({stations[0].get(), stations[1].get()}, finishMs, &why), qPrintable(why));
        qInfo("started and booked in %lld ms; lock retries: %s and %s", qlonglong(booking.elapsed()),
              qPrintable(stations[0]->retries()), qPrintable(stations[1]->retries()));
        QVERIFY2(stations[1]->retries().toInt() >= 1, "the held product row did not keep the other workstation waiting");

        // The document numbers: exactly 1..N between the two workstations, the counter at N.
        const int receipts = 2 * 2 * rounds;
        QStringList numbers;
        for (int n = 1; n <= receipts; ++n)
            numbers << QStringLiteral("BEC-%1").arg(n, 7, 10, QLatin1Char('0'));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BEVBIZ FROM VemzC_mozg ORDER BY BEVBIZ")), numbers);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', A, C) FROM Config ORDER BY A")),
                 (QStringList{"BIZSZA|7", QStringLiteral("BIZSZC|%1").arg(receipts)}));

        // Every receipt stored, each under the numbers its dialog showed.
        QStringList shown;
        for (int i = 0; i < 2; ++i)
            for (const WorkstationProcess::Booked& b : stations[i]->booked())
                shown << QStringList{b.product, b.item, b.document, QString::number(plans[i].amount)}.join(u'|');
        QCOMPARE(shown.size(), receipts);
        QStringList stored = serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, TTSZ, BEVBIZ, BEVET) "
                                                              "FROM VemzC_mozg"));
        shown.sort();
        stored.sort();
        QCOMPARE(stored, shown);

        // Per product: item numbers 1..k, each row starting from the stock the previous one left,
        // and the product's columns at the end of that chain.
        for (const Product* p : {&shared, &firstOwn, &secondOwn}) {
            const QString name = QString::fromUtf8(p->name);
            QSqlQuery q(db->connection());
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
            const int expectedItems = p == &shared ? 2 * rounds : rounds;
            QCOMPARE(items, expectedItems);
            QSqlQuery t(db->connection());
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
};

QTEST_GUILESS_MAIN(TwoWorkstationReceiptsTest)
#include "two_workstation_receipts_test.moc"
