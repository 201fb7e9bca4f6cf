// Two workstations transfer through the transfer dialog at the same time, each a process of its
// own: one moves its product from A to B, the other its own from B to A, while a third stores
// receipts of both products into B. Every transfer locks its product and then both counters in
// slot order, so the opposite directions cannot deadlock; the receipts contend with both for the
// product rows and for B's counter. Afterwards the server must hold what storing them one by one
// would have left: each warehouse's counter risen once per row its table gained, the numbers it
// gave (receipts under BEV, transfers under the source's RKBIZ prefix) each on one row, the
// remaining ones those of the receiving rows; every pair of rows under one number; each slot's
// stock at the end of its row chain; and AKTK moved by the receipts only. Then two workstations
// read the same codes into the barcode transfer from one warehouse to the other at once: each
// code moved once on each, under numbers given once, in the same chains.
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/movements/workstation_process.h"

#include <QtTest>
#include <map>
#include <memory>
#include <set>

using namespace vem::test;

namespace {

constexpr int rounds = 20;
constexpr int finishMs = 60000;

struct Warehouse {
    QChar slot;
    const char* name;
    const char* receiptPrefix;
    const char* transferPrefix;
    int counter; // the last number at the start; -1: no counter yet (made by the first booking)
};
const Warehouse first{u'A', "Első", "BEA", "RKA", 5};
const Warehouse second{u'B', "Második", "BEB", "RKB", -1};

struct Product {
    const char* name;
    const char* code; // TKODSZ
    double stockA, stockB, stockC; // C stands for the slots no workstation touches
    int itemA, itemB;
};
const Product apple{"Alma", "599100", 500, 10, 3, 4, 2};
const Product pear{"Körte", "599200", 500, 100, 0, 0, 0};

double total(const Product& p)
{
    return p.stockA + p.stockB + p.stockC;
}

// A movement row as stored, its FLOAT columns read in full.
struct Row {
    QString CRNEV, MEGN, BEVBIZ, RKBIZ;
    qint64 TTSZ = 0;
    double KESZLE = 0, BEVET = 0, KIVET = 0, KESZL = 0;
};

QList<Row> movementRows(TestDatabase& db, QChar slot)
{
    QSqlQuery q(db.connection());
    QList<Row> rows;
    if (!q.exec(QStringLiteral("SELECT CRNEV, MEGN, IFNULL(BEVBIZ, ''), IFNULL(RKBIZ, ''), TTSZ, CAST(KESZLE AS DOUBLE), "
                               "CAST(BEVET AS DOUBLE), CAST(KIVET AS DOUBLE), CAST(KESZL AS DOUBLE) FROM Vemz%1_mozg "
                               "ORDER BY MEGN, TTSZ")
                    .arg(slot)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toLongLong(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                     q.value(8).toDouble()});
    return rows;
}

// "RKA-0000012" as its prefix and its number.
std::pair<QString, int> splitNumber(const QString& text)
{
    return {text.section(u'-', 0, -2), text.section(u'-', -1).toInt()};
}

// The two products, the two warehouses, A's counter.
void seed(vem::test::TestDatabase& db)
{
    QSqlQuery q(db.connection());
    VEM_VERIFY_SQL(q, q.prepare(QStringLiteral("INSERT INTO Termek (MEGN, TKODSZ, ME, AKTK, KESZLA, KESZLB, KESZLC, TTSZA, TTSZB) "
                                               "VALUES (?, ?, 'db', ?, ?, ?, ?, ?, ?)")));
    for (const Product* p : {&apple, &pear}) {
        for (const QVariant& v : {QVariant(QString::fromUtf8(p->name)), QVariant(QString::fromLatin1(p->code)), QVariant(total(*p)),
                                  QVariant(p->stockA), QVariant(p->stockB), QVariant(p->stockC), QVariant(p->itemA),
                                  QVariant(p->itemB)})
            q.addBindValue(v);
        VEM_VERIFY_SQL(q, q.exec());
    }
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Első', 'BEA', 'KIA', 'RKA', 'A'), ('Második', 'BEB', 'KIB', 'RKB', 'B')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', %1)").arg(first.counter));
}

// Each slot's rows form one chain per product: item numbers one after the other, each row
// starting from the stock the previous one left, the product's slot columns at its end; AKTK
// moved by the receipts only (`receivedEach` of each product), the untouched slot as it was.
void verifyChains(vem::test::TestDatabase& db, const std::map<QChar, QList<Row>>& tables, double receivedEach)
{
    for (const Product* p : {&apple, &pear}) {
        const QString name = QString::fromUtf8(p->name);
        QSqlQuery t(db.connection());
        VEM_VERIFY_SQL(t, t.prepare(QStringLiteral("SELECT CAST(AKTK AS DOUBLE), CAST(KESZLA AS DOUBLE), CAST(KESZLB AS DOUBLE), "
                                                   "CAST(KESZLC AS DOUBLE), TTSZA, TTSZB FROM Termek WHERE MEGN = ?")));
        t.addBindValue(name);
        VEM_VERIFY_SQL(t, t.exec());
        QVERIFY(t.next());
        double received = 0;
        for (const auto& [slot, rows] : tables) {
            double stock = slot == u'A' ? p->stockA : p->stockB;
            qint64 item = slot == u'A' ? p->itemA : p->itemB;
            for (const Row& r : rows) {
                if (r.MEGN != name)
                    continue;
                const QString at = QStringLiteral("%1 in %2, item %3").arg(name, QString(slot)).arg(r.TTSZ);
                QVERIFY2(r.TTSZ == ++item, qPrintable(at + QStringLiteral(": expected item %1").arg(item)));
                QVERIFY2(r.KESZLE == stock, qPrintable(at + QStringLiteral(": stock before %1, the previous row left %2")
                                                                 .arg(r.KESZLE).arg(stock)));
                QVERIFY2(r.KESZL == r.KESZLE + r.BEVET - r.KIVET, qPrintable(at + QStringLiteral(": stock after")));
                stock = r.KESZL;
                if (!r.BEVBIZ.isEmpty())
                    received += r.BEVET;
            }
            QCOMPARE(t.value(slot == u'A' ? 1 : 2).toDouble(), stock);
            QCOMPARE(t.value(slot == u'A' ? 4 : 5).toLongLong(), item);
        }
        QCOMPARE(received, receivedEach);
        QCOMPARE(t.value(0).toDouble(), total(*p) + received);
        QCOMPARE(t.value(3).toDouble(), p->stockC);
    }
}

} // namespace

class TwoWorkstationTransfersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oppositeTransfersWithReceipts()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);

        const QString a = QString::fromUtf8(first.name), b = QString::fromUtf8(second.name);
        const QString appleName = QString::fromUtf8(apple.name), pearName = QString::fromUtf8(pear.name);
        WorkstationProcess toB(*db, QStringLiteral("A"), a, rounds, 0,
                               {QStringLiteral("transfer|1,25|%1|%2").arg(appleName, b)});
        WorkstationProcess toA(*db, QStringLiteral("B"), b, rounds, 0,
                               {QStringLiteral("transfer|2,5|%1|%2").arg(pearName, a)});
        WorkstationProcess receiving(*db, QStringLiteral("B"), b, rounds / 2, 0,
                                     {QStringLiteral("receipt|0,75|%1").arg(appleName),
                                      QStringLiteral("receipt|0,75|%1").arg(pearName)});
        QElapsedTimer clock;
        clock.start();
        QString why;
        // No deadlock: every store completed, a product row held by another workstation refused
        // and tried again, and nothing else shown.
        QVERIFY2(runTogether({&toB, &toA, &receiving}, finishMs, &why), qPrintable(why));
        qInfo("started and stored in %lld ms; lock retries: %s, %s, %s", qlonglong(clock.elapsed()),
              qPrintable(toB.retries()), qPrintable(toA.retries()), qPrintable(receiving.retries()));
        QCOMPARE(toB.booked().size(), rounds);
        QCOMPARE(toA.booked().size(), rounds);
        QCOMPARE(receiving.booked().size(), rounds);

        const std::map<QChar, QList<Row>> tables{{u'A', movementRows(*db, u'A')}, {u'B', movementRows(*db, u'B')}};
        QCOMPARE(tables.at(u'A').size(), 2 * rounds);
        QCOMPARE(tables.at(u'B').size(), 3 * rounds);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringList{"0"});

        // What each dialog showed is stored: the receipt, or the transfer's issuing row.
        for (const auto* station : {&toB, &toA, &receiving})
            for (const WorkstationProcess::Booked& shown : station->booked()) {
                const bool receipt = shown.kind == u"receipt";
                const QChar source = receipt || station == &toA ? u'B' : u'A';
                const auto& rows = tables.at(source);
                const bool stored = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
                    return r.MEGN == shown.product && QString::number(r.TTSZ) == shown.item
                        && (receipt ? r.BEVBIZ : r.RKBIZ) == shown.document && (receipt || r.KIVET > 0);
                });
                QVERIFY2(stored, qPrintable(QStringLiteral("%1 %2 %3 %4 not stored in slot %5")
                                                .arg(shown.kind, shown.product, shown.item, shown.document, QString(source))));
            }

        // Each transfer: an issuing row in its source and a receiving row in its target under the
        // source's number, naming each other's warehouse, for the same product and quantity.
        std::map<QString, std::pair<const Row*, const Row*>> pairs; // RKBIZ: issuing, receiving
        for (const auto& [slot, rows] : tables)
            for (const Row& r : rows)
                if (!r.RKBIZ.isEmpty())
                    (r.KIVET > 0 ? pairs[r.RKBIZ].first : pairs[r.RKBIZ].second) = &r;
        QCOMPARE(int(pairs.size()), 2 * rounds);
        for (const auto& [number, pair] : pairs) {
            const auto [issuing, receivingRow] = pair;
            QVERIFY2(issuing && receivingRow, qPrintable(number + QStringLiteral(": not one row on each side")));
            const bool fromA = number.startsWith(QLatin1String(first.transferPrefix));
            QCOMPARE(issuing->CRNEV, fromA ? b : a);
            QCOMPARE(receivingRow->CRNEV, fromA ? a : b);
            QCOMPARE(issuing->MEGN, fromA ? appleName : pearName);
            QCOMPARE(receivingRow->MEGN, issuing->MEGN);
            QCOMPARE(receivingRow->BEVET, issuing->KIVET);
            QCOMPARE(issuing->KIVET, fromA ? 1.25 : 2.5);
        }

        // Numbers per warehouse: its counter rose once per row its table gained; the numbers it
        // gave are each on one row, receipts under its BEV prefix and transfers from it under its
        // RKBIZ prefix, all from that rise; the rest are those of the rows transferred in, which
        // carry their source's number.
        for (const Warehouse* w : {&first, &second}) {
            const auto& rows = tables.at(w->slot);
            const int start = std::max(w->counter, 0);
            const int end = serverColumn(*db, QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZ%1'").arg(w->slot)).value(0).toInt();
            QCOMPARE(end - start, int(rows.size()));
            std::set<int> given;
            int transferredIn = 0;
            for (const Row& r : rows) {
                const bool in = r.BEVET > 0 && r.BEVBIZ.isEmpty();
                if (in) {
                    ++transferredIn;
                    continue;
                }
                const auto [prefix, n] = splitNumber(r.BEVBIZ.isEmpty() ? r.RKBIZ : r.BEVBIZ);
                QCOMPARE(prefix, QString::fromLatin1(r.BEVBIZ.isEmpty() ? w->transferPrefix : w->receiptPrefix));
                QVERIFY2(n > start && n <= end, qPrintable(QStringLiteral("%1: %2 outside %3..%4").arg(w->name).arg(n).arg(start + 1).arg(end)));
                QVERIFY2(given.insert(n).second, qPrintable(QStringLiteral("%1: number %2 given twice").arg(w->name).arg(n)));
            }
            QCOMPARE(int(given.size()) + transferredIn, end - start);
            // A's numbers went to the transfers out of A and those into A by turns: the two
            // directions were booked at the same time, not one after the other.
            if (w == &first)
                QVERIFY2(*given.rbegin() - *given.begin() + 1 > int(given.size()), "the transfers did not interleave");
        }

        verifyChains(*db, tables, 0.75 * rounds / 2);
    }

    void sameCodesByBarcodeAtOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        const QString a = QString::fromUtf8(first.name), b = QString::fromUtf8(second.name);
        const struct {
            const char* quantity;
            double amount;
        } plans[] = {{"1,25", 1.25}, {"2,5", 2.5}};
        const QList<const Product*> codes{&apple, &pear, &apple, &apple, &pear};
        std::unique_ptr<WorkstationProcess> stations[2];
        for (int i = 0; i < 2; ++i) {
            QStringList steps;
            for (const Product* p : codes)
                steps << QStringLiteral("scan-transfer|%1|%2|%3").arg(QLatin1String(plans[i].quantity), QLatin1String(p->code), b);
            stations[i] = std::make_unique<WorkstationProcess>(*db, QStringLiteral("A"), a, rounds, 0, steps);
        }
        QString why;
        QVERIFY2(runTogether({stations[0].get(), stations[1].get()}, finishMs, &why), qPrintable(why));
        qInfo("lock retries: %s and %s", qPrintable(stations[0]->retries()), qPrintable(stations[1]->retries()));

        const int transfers = 2 * int(codes.size()) * rounds;
        const std::map<QChar, QList<Row>> tables{{u'A', movementRows(*db, u'A')}, {u'B', movementRows(*db, u'B')}};
        QCOMPARE(tables.at(u'A').size(), transfers);
        QCOMPARE(tables.at(u'B').size(), transfers);

        // Every code read moved once on each workstation, its issuing row as the log showed it.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(stations[i]->booked().size(), codes.size() * rounds);
            for (const WorkstationProcess::Booked& shown : stations[i]->booked()) {
                const auto& rows = tables.at(u'A');
                QVERIFY2(std::any_of(rows.begin(), rows.end(),
                                     [&](const Row& r) {
                                         return r.MEGN == shown.product && QString::number(r.TTSZ) == shown.item
                                             && r.KIVET == plans[i].amount;
                                     }),
                         qPrintable(QStringLiteral("%1 %2 not stored in A").arg(shown.product, shown.item)));
            }
        }

        // A's transfer numbers each given once, one after the other from its counter, each on
        // an issuing row in A and a receiving row in B for the same product and quantity; both
        // counters risen once per row their tables gained.
        std::map<int, std::pair<const Row*, const Row*>> pairs;
        for (const auto& [slot, rows] : tables)
            for (const Row& r : rows) {
                const auto [prefix, n] = splitNumber(r.RKBIZ);
                QCOMPARE(prefix, QStringLiteral("RKA"));
                auto& side = slot == u'A' ? pairs[n].first : pairs[n].second;
                QVERIFY2(!side, qPrintable(QStringLiteral("%1 twice in %2").arg(r.RKBIZ, QString(slot))));
                side = &r;
            }
        QCOMPARE(int(pairs.size()), transfers);
        QCOMPARE(pairs.begin()->first, first.counter + 1);
        QCOMPARE(pairs.rbegin()->first, first.counter + transfers);
        for (const auto& [n, pair] : pairs) {
            QVERIFY2(pair.first && pair.second, qPrintable(QStringLiteral("RKA %1: not one row on each side").arg(n)));
            QCOMPARE(pair.second->MEGN, pair.first->MEGN);
            QCOMPARE(pair.second->BEVET, pair.first->KIVET);
            QCOMPARE(pair.first->CRNEV, b);
            QCOMPARE(pair.second->CRNEV, a);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', A, C) FROM Config ORDER BY A")),
                 (QStringList{QStringLiteral("BIZSZA|%1").arg(first.counter + transfers), QStringLiteral("BIZSZB|%1").arg(transfers)}));
        // They read at the same time: in the order of the numbers, the transfers of the two
        // (told apart by their quantities) alternate.
        int turns = 0;
        for (auto it = std::next(pairs.begin()); it != pairs.end(); ++it)
            turns += it->second.first->KIVET != std::prev(it)->second.first->KIVET;
        QVERIFY2(turns >= rounds, qPrintable(QStringLiteral("the workstations took turns %1 times only").arg(turns)));

        verifyChains(*db, tables, 0);
    }
};

QTEST_GUILESS_MAIN(TwoWorkstationTransfersTest)
#include "two_workstation_transfers_test.moc"
