// The reversals between workstations and faults: a row reversed on one workstation is refused on
// the other, also when the other began while the first held the product; a transfer booked and
// another reversed between the same warehouses at once; the connection killed after each write.
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "reversal/reversals.h"
#include "tests/reversal/reversal_fixture.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QTest>
#include <future>
#include <thread>

using namespace vem::data;
using namespace vem::reversal;
using vem::db::DbError;
using vem::db::Table;
using vem::db::TableState;
using vem::test::everything;
using vem::test::holdProduct;
using vem::test::insertMovement;
using vem::test::insertProduct;
using vem::test::reversedProduct;
using vem::test::rows;
using vem::test::typedTexts;
using vem::test::warehouseNamed;
using Station = vem::test::DataWorkstation;

Q_DECLARE_METATYPE(MovementKind)

namespace {

// Slot A holds a receipt (item 1), an issue (item 2) and the source row of a transfer to B
// (item 3); B holds the target row (item 1).
void seed(vem::test::TestDatabase& db)
{
    vem::test::seedWarehouses(db);
    insertProduct(db, {{"MEGN", reversedProduct}, {"AKTK", 20.0}, {"KESZLA", 10.0}, {"TTSZA", 3.0}, {"KESZLB", 10.0}, {"TTSZB", 1.0}});
    insertMovement(db, u'A', {{"MEGN", reversedProduct}, {"TTSZ", 1}, {"BEVET", 4.0}, {"BEVBIZ", "BEV-0000001"}});
    insertMovement(db, u'A', {{"MEGN", reversedProduct}, {"TTSZ", 2}, {"KIVET", 2.0}, {"KIVBIZ", "KIV-0000002"}});
    insertMovement(db, u'A', {{"MEGN", reversedProduct}, {"TTSZ", 3}, {"KIVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár B"}});
    insertMovement(db, u'B', {{"MEGN", reversedProduct}, {"TTSZ", 1}, {"BEVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár A"}});
    vem::test::countersFromRows(db);
}

// The reversal of the row of `kind` as the selector offers it in slot A (a transfer by its
// source row), or in B by the transfer's target row.
void reverse(Station& ws, MovementKind kind, QChar slot = u'A')
{
    switch (kind) {
    case MovementKind::Receipt: ReverseReceipt(*ws.data, u'A', warehouseNamed(u'A'), reversedProduct, 1, typedTexts()); break;
    case MovementKind::Issue: ReverseIssue(*ws.data, u'A', warehouseNamed(u'A'), reversedProduct, 2, typedTexts()); break;
    case MovementKind::Transfer:
        ReverseTransfer(*ws.data, slot, warehouseNamed(slot), reversedProduct, slot == u'A' ? 3 : 1, typedTexts());
        break;
    }
}

int reversalRows(vem::test::TestDatabase& db)
{
    return rows(db, QStringLiteral("SELECT MEGN FROM VemzA_mozg WHERE STORNOT = 1 UNION ALL SELECT MEGN FROM VemzB_mozg WHERE STORNOT = 1"))
        .size();
}

void verifyCounters(vem::test::TestDatabase& db)
{
    QString why;
    QVERIFY2(vem::test::countersMatchRows(db, &why), qPrintable(why));
}

const QString reversedText = QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!");

} // namespace

class ReversalRaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reversedElsewhere_data();
    void reversedElsewhere();
    void reversedWhileWaitingForTheProduct_data();
    void reversedWhileWaitingForTheProduct();
    void bookingAndReversalAtOnce();
    void connectionKilled_data();
    void connectionKilled();
};

void ReversalRaceTest::reversedElsewhere_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QChar>("otherSlot"); // where the second workstation takes the row from
    QTest::newRow("receipt") << MovementKind::Receipt << QChar(u'A');
    QTest::newRow("issue") << MovementKind::Issue << QChar(u'A');
    QTest::newRow("transfer") << MovementKind::Transfer << QChar(u'A');
    QTest::newRow("transfer, by its target row on the other") << MovementKind::Transfer << QChar(u'B');
}

// Both workstations read the rows unflagged; one reverses, the other is refused and writes nothing.
void ReversalRaceTest::reversedElsewhere()
{
    QFETCH(MovementKind, kind);
    QFETCH(QChar, otherSlot);
    SCHEMA_DATABASE(db);
    seed(*db);
    Station one(*db);
    Station two(*db);
    for (Station* ws : {&one, &two})
        for (QChar s : {u'A', u'B'}) {
            Table& t = *ws->data->movementTable(s);
            for (t.first(); !t.eof(); t.next())
                QVERIFY(!t.asBoolean(u"STORNO") && !t.asBoolean(u"STORNOT"));
        }
    holdProduct(*one.data);
    reverse(one, kind);
    const QList<QVariantMap> stored = everything(*db);

    holdProduct(*two.data);
    try {
        reverse(two, kind, otherSlot);
        QFAIL("reversed twice");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), BookingError::Kind::AlreadyReversed);
        QCOMPARE(e.message(), reversedText);
    }
    QCOMPARE(everything(*db), stored);
    QCOMPARE(reversalRows(*db), kind == MovementKind::Transfer ? 2 : 1);
    verifyCounters(*db);
    QVERIFY(vem::test::productFree(*db));
}

void ReversalRaceTest::reversedWhileWaitingForTheProduct_data()
{
    reversedElsewhere_data();
}

// The second store begins while the first holds the product: it meets the retry question, the
// first reverses meanwhile, "Igen" locks the product again and the row is found reversed.
void ReversalRaceTest::reversedWhileWaitingForTheProduct()
{
    QFETCH(MovementKind, kind);
    QFETCH(QChar, otherSlot);
    SCHEMA_DATABASE(db);
    seed(*db);
    Station one(*db);
    Station two(*db);
    QVERIFY(two.data->tbl_T_Termek->locate(u"MEGN", reversedProduct));
    holdProduct(*one.data);
    QList<QVariantMap> stored;
    {
        vem::test::MessageScript script;
        script
            .expect(QStringLiteral("Figyelem:"), QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                    vem::ui::Answer::Yes)
            .whileShown([&](QMessageBox*) {
                reverse(one, kind);
                stored = everything(*db);
            });
        try {
            reverse(two, kind, otherSlot);
            QFAIL("reversed twice");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::AlreadyReversed);
        }
        QString why;
        QVERIFY2(script.verify(&why), qPrintable(why));
    }
    QCOMPARE(everything(*db), stored);
    QCOMPARE(reversalRows(*db), kind == MovementKind::Transfer ? 2 : 1);
    verifyCounters(*db);
    QVERIFY(vem::test::productFree(*db));
}

// A transfer of one product booked on one workstation and transfers of another reversed on a
// second, between the same two warehouses, at the same time: each waits for the other's counters
// and none of them deadlocks or times out.
void ReversalRaceTest::bookingAndReversalAtOnce()
{
    constexpr int rounds = 15;
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    insertProduct(*db, {{"MEGN", "Anya"}, {"AKTK", 100.0}, {"KESZLA", 100.0}});
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 100.0}, {"KESZLA", 100.0 - rounds}, {"TTSZA", double(rounds)},
                        {"KESZLB", double(rounds)}, {"TTSZB", double(rounds)}});
    for (int i = 1; i <= rounds; ++i) {
        const QString number = QStringLiteral("RAK-%1").arg(i, 7, 10, QLatin1Char('0'));
        insertMovement(*db, u'A', {{"MEGN", reversedProduct}, {"TTSZ", i}, {"KIVET", 1.0}, {"RKBIZ", number}, {"CRNEV", "Raktár B"}});
        insertMovement(*db, u'B', {{"MEGN", reversedProduct}, {"TTSZ", i}, {"BEVET", 1.0}, {"RKBIZ", number}, {"CRNEV", "Raktár A"}});
    }
    vem::test::countersFromRows(*db);

    // The booking workstation lives in a thread of its own (a connection belongs to its thread);
    // its data module is made before the other's, as the program directory is one per process.
    std::promise<void> made;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::promise<QString> booked;
    std::future<QString> bookingDone = booked.get_future();
    std::thread booking([&] {
        QString failure;
        {
            Station ws(*db);
            made.set_value();
            start.wait();
            try {
                for (int i = 0; i < rounds; ++i) {
                    MovementEntry e;
                    e.productName = QStringLiteral("Anya");
                    e.quantity = 1;
                    e.date = typedTexts().date;
                    BookTransfer(*ws.data, u'A', warehouseNamed(u'A'), warehouseNamed(u'B'), e);
                }
            } catch (const DbError& e) {
                failure = e.serverText();
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        }
        booked.set_value(failure);
    });
    made.get_future().wait();
    Station ws(*db);
    go.set_value();
    QString failure;
    try {
        for (int i = 1; i <= rounds; ++i)
            ReverseTransfer(*ws.data, u'B', warehouseNamed(u'B'), reversedProduct, i, typedTexts());
    } catch (const DbError& e) {
        failure = e.serverText();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    booking.join();
    const QString bookingFailure = bookingDone.get();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(bookingFailure.isEmpty(), qPrintable(bookingFailure));
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE MEGN = 'Anya'")).size(), rounds);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE STORNO = 1")).size(), rounds);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzB_mozg WHERE STORNOT = 1")).size(), rounds);
    verifyCounters(*db);
    const QVariantMap p = vem::test::productRow(*db, reversedProduct);
    QCOMPARE(vem::test::number(p.value("KESZLA")), 100.0);
    QCOMPARE(vem::test::number(p.value("KESZLB")), 0.0);
}

void ReversalRaceTest::connectionKilled_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("table"); // the table object whose signal kills the unit's connection
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("nth");       // the how-manieth of these signals
    for (const auto& [name, kind] : {std::pair{"receipt", MovementKind::Receipt}, std::pair{"issue", MovementKind::Issue}}) {
        QTest::addRow("%s, product locked", name) << kind << "tbl_T_Termek" << "stateChanged" << 1;
        QTest::addRow("%s, product posted", name) << kind << "tbl_T_Termek" << "afterPost" << 1;
        QTest::addRow("%s, flag posted", name) << kind << "tbl_RA_mozg" << "afterPost" << 1;
        QTest::addRow("%s, reversal row posted", name) << kind << "tbl_RA_mozg" << "afterPost" << 2; // the commit meets a dead connection
    }
    const auto t = MovementKind::Transfer;
    QTest::newRow("transfer, product locked") << t << "tbl_T_Termek" << "stateChanged" << 1;
    QTest::newRow("transfer, product posted") << t << "tbl_T_Termek" << "afterPost" << 1;
    QTest::newRow("transfer, source row flagged") << t << "tbl_RA_mozg" << "afterPost" << 1;
    QTest::newRow("transfer, target row flagged") << t << "tbl_RB_mozg" << "afterPost" << 1;
    QTest::newRow("transfer, source's reversal posted") << t << "tbl_RA_mozg" << "afterPost" << 2;
    QTest::newRow("transfer, target's reversal posted") << t << "tbl_RB_mozg" << "afterPost" << 2;
}

// Nothing is written when the connection goes after any write; reversing again reverses once.
void ReversalRaceTest::connectionKilled()
{
    QFETCH(MovementKind, kind);
    QFETCH(QString, table);
    QFETCH(QString, signal);
    QFETCH(int, nth);
    SCHEMA_DATABASE(db);
    seed(*db);
    Station ws(*db);
    const QList<QVariantMap> before = everything(*db);
    Table* t = ws.data->table(table);
    QVERIFY(t);
    int seen = 0;
    bool killed = false;
    const auto kill = [&] {
        if (killed || !ws.data->UniConnection1->activeUnit() || (signal == QLatin1String("stateChanged") && t->state() != TableState::Edit))
            return;
        if (++seen < nth)
            return;
        killed = true;
        vem::test::killAndWait(*db, vem::test::unitConnectionId(*ws.data));
    };
    QMetaObject::Connection c = signal == QLatin1String("afterPost") ? QObject::connect(t, &Table::afterPost, kill)
                                                                      : QObject::connect(t, &Table::stateChanged, kill);
    // Not held before: the reversal locks the product itself, inside its unit.
    QVERIFY_THROWS_EXCEPTION(DbError, reverse(ws, kind));
    QObject::disconnect(c);
    QVERIFY(killed);
    QCOMPARE(everything(*db), before);
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(vem::test::productFree(*db));

    holdProduct(*ws.data);
    reverse(ws, kind);
    QCOMPARE(reversalRows(*db), kind == MovementKind::Transfer ? 2 : 1);
    verifyCounters(*db);
    QVERIFY(vem::test::productFree(*db));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ReversalRaceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "reversal_race_test.moc"
