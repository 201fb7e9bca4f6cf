// The receipt, issue and transfer reversals on a test server: every column written in slots A, E
// and J, the refusals leaving every table as it was, over-long document numbers, the kind of a
// row by its document columns, the lookups by index, the captions of a failing read, and the
// stock after as its FLOAT column holds it.
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "platform/text/number_text.h"
#include "reversal/reversals.h"
#include "tests/reversal/reversal_fixture.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

using namespace vem::data;
using namespace vem::reversal;
using vem::db::TableState;
using vem::test::everything;
using vem::test::holdProduct;
using vem::test::insertMovement;
using vem::test::insertProduct;
using vem::test::number;
using vem::test::productRow;
using vem::test::reversedProduct;
using vem::test::rows;
using vem::test::typedTexts;
using vem::test::warehouseNamed;
using Station = vem::test::DataWorkstation;

// QTest data columns and QFETCH need these types registered with the meta-type system; in the
// optional one an empty value stands for a row that has no kind.
Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(std::optional<MovementKind>)
Q_DECLARE_METATYPE(BookingError::Kind)

namespace {

using Columns = QVariantMap;

// Maps a slot letter to the name of its movement table, the table every SELECT in these tests
// reads; the lookup result is dereferenced, so the slot must be one that warehouseSlotTables
// knows.
QString tableOf(QChar slot)
{
    return warehouseSlotTables(slot)->movementTable;
}

// A row as the entry dialogs write it, with every column set.
Columns movement(const QString& product, double item, const Columns& changes)
{
    // Every column gets a value so that compareColumns on the reversed row checks all of them;
    // `item` lands in TTSZ, and the base has BEVBIZ, KIVBIZ and RKBIZ blank, so it is a row of no
    // kind until `changes` fills one of them.
    Columns c{{"CRNEV", ""}, {"MEGN", product}, {"SZALL", "Szállító"}, {"DAT", "2026.12.01"}, {"KESZLE", 0.0},
              {"TTSZ", item}, {"BIZ", "B-1"}, {"BEVET", 0.0}, {"KIVET", 0.0}, {"AR", 25.0}, {"EGYSAR", 10.0},
              {"KESZL", 0.0}, {"BEVBIZ", ""}, {"KIVBIZ", ""}, {"RKBIZ", ""}, {"BIZNYOMT", 1}, {"MEGJ", "régi"},
              {"STORNO", 0}, {"STORNOT", 0}, {"NTMP", 0.0}, {"CTMP", ""}, {"EA", "ea"}, {"EB", "eb"}, {"EC", "ec"}};
    // Entries in `changes` replace the base value of the same key or add a new column; the map
    // never holds a key twice.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        c[it.key()] = it.value();
    return c;
}

// A reversal row as the reversals write it; `changes` holds what differs between them.
Columns reversalRow(const Columns& changes)
{
    // The date and note come from the same typedTexts() the reversals are given, so DAT and MEGJ
    // must match what was typed.
    const auto t = typedTexts();
    // STORNOT 1 with STORNO 0 is the mark of a reversal row that has not been reversed itself; the
    // refusals test shows that STORNOT 1 alone makes a row unreversible.
    Columns c{{"CRNEV", ""}, {"MEGN", reversedProduct}, {"SZALL", ""}, {"DAT", t.date}, {"KESZLE", 0.0}, {"TTSZ", 0.0},
              {"BIZ", ""}, {"BEVET", 0.0}, {"KIVET", 0.0}, {"AR", 0.0}, {"EGYSAR", 0.0}, {"KESZL", 0.0}, {"BEVBIZ", ""},
              {"KIVBIZ", ""}, {"RKBIZ", ""}, {"BIZNYOMT", 0.0}, {"MEGJ", t.note}, {"STORNO", 0.0}, {"STORNOT", 1.0},
              {"NTMP", 0.0}, {"CTMP", ""}, {"EA", "7. t. sztornózása"}, {"EB", "b"}, {"EC", ""}};
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        c[it.key()] = it.value();
    return c;
}

// The rows of the product in a slot's table by item number.
QMap<qint64, Columns> rowsOf(vem::test::TestDatabase& db, QChar slot, const QString& product = reversedProduct)
{
    QMap<qint64, Columns> out;
    // Rows are keyed by TTSZ turned into an integer, so a second row with the same item number in
    // one slot would replace the first in the map; the keys come back sorted, which the QCOMPARE
    // calls on keys() rely on.
    for (const Columns& r : rows(db, QStringLiteral("SELECT * FROM %1 WHERE MEGN = '%2'").arg(tableOf(slot), product)))
        out.insert(qint64(number(r.value("TTSZ"))), r);
    return out;
}

// Checks that the counters kept for each slot agree with the rows now stored, and prints the
// reason that countersMatchRows gives when they do not.
void verifyCounters(vem::test::TestDatabase& db)
{
    QString why;
    QVERIFY2(vem::test::countersMatchRows(db, &why), qPrintable(why));
}

// Takes the row by value and returns it with STORNO set: a reversed row is expected to differ from
// what was inserted in that column only.
Columns flagged(Columns row)
{
    row["STORNO"] = 1.0;
    return row;
}

} // namespace

// A Qt Test object whose private slots run in declaration order; each slot that has a `_data`
// partner runs once for each row added there and reads that row's columns back with QFETCH.
class ReversalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void movementKindOf_data();
    void movementKindOf();
    void receiptAndIssue_data();
    void receiptAndIssue();
    void transfer_data();
    void transfer();
    void refusals_data();
    void refusals();
    void overLongNumbers_data();
    void overLongNumbers();
    void lookupsUseAnIndex();
    void failingReadsCaptions_data();
    void failingReadsCaptions();
    void stockAfterAsStored();
};

// A kind is given only when exactly one of BEVBIZ, KIVBIZ and RKBIZ is non-blank after trimming;
// two or three non-blank, or none at all, give no kind.
void ReversalTest::movementKindOf_data()
{
    QTest::addColumn<QString>("BEVBIZ");
    QTest::addColumn<QString>("KIVBIZ");
    QTest::addColumn<QString>("RKBIZ");
    QTest::addColumn<std::optional<MovementKind>>("kind");
    const std::optional<MovementKind> none;
    QTest::newRow("receipt") << "BEV-0000001" << "" << "" << std::optional(MovementKind::Receipt);
    QTest::newRow("issue") << "" << "KIV-0000001" << "" << std::optional(MovementKind::Issue);
    QTest::newRow("transfer") << "" << "" << "RAK-0000001" << std::optional(MovementKind::Transfer);
    // " \tKIV-1 \r\n" trims to KIV-1, while "  " and "\x01" trim to nothing, so only the issue
    // column counts and the kind is Issue.
    QTest::newRow("blanks around") << "  " << " \tKIV-1 \r\n" << "\x01" << std::optional(MovementKind::Issue);
    // Every character up to U+0020 goes, not only what counts as white space.
    QTest::newRow("control characters only") << QString(QChar(0x1f)) + QChar(0x02) << "" << "RAK" << std::optional(MovementKind::Transfer);
    // U+00A0 lies above U+0020, so it survives the trim and BEVBIZ counts as filled next to RKBIZ:
    // two kinds, hence none.
    QTest::newRow("a non-breaking space stays") << QString(QChar(0xa0)) << "" << "RAK" << none;
    QTest::newRow("none") << "" << " " << "\t" << none;
    QTest::newRow("receipt and transfer") << "BEV" << "" << "RAK" << none;
    QTest::newRow("all three") << "BEV" << "KIV" << "RAK" << none;
}

// Both overloads, the one taking the three strings and the one taking a MovementRow that holds
// them, must give the same answer for each data row.
void ReversalTest::movementKindOf()
{
    QFETCH(QString, BEVBIZ);
    QFETCH(QString, KIVBIZ);
    QFETCH(QString, RKBIZ);
    QFETCH(std::optional<MovementKind>, kind);
    QCOMPARE(MovementKindOf(BEVBIZ, KIVBIZ, RKBIZ), kind);
    MovementRow row;
    row.BEVBIZ = BEVBIZ;
    row.KIVBIZ = KIVBIZ;
    row.RKBIZ = RKBIZ;
    QCOMPARE(MovementKindOf(row), kind);
}

void ReversalTest::receiptAndIssue_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QChar>("slot");
    // Each kind is tried in slots A, E and J, so a row name such as "issue in E" picks both the
    // reversal function and the movement table it writes.
    for (QChar s : {u'A', u'E', u'J'}) {
        QTest::addRow("receipt in %c", char(s.unicode())) << MovementKind::Receipt << s;
        QTest::addRow("issue in %c", char(s.unicode())) << MovementKind::Issue << s;
    }
}

// Item 7 of 2,5 reversed while the slot holds 10 and its last item is 9: item 10, SB-7-10, the
// stock 7,5 after a receipt's reversal and 12,5 after an issue's.
void ReversalTest::receiptAndIssue()
{
    QFETCH(MovementKind, kind);
    QFETCH(QChar, slot);
    const bool receipt = kind == MovementKind::Receipt;
    // SCHEMA_DATABASE gives each data row a fresh database, so nothing from one slot's run carries
    // over into the next.
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    // The slot's KESZL and TTSZ columns are named from the slot letter: 10 in stock and 9 as the
    // last item number, which sets the new item to 10.
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 100.0}, {"KESZLA", 3.0}, {"TTSZA", 4.0},
                        {QStringLiteral("KESZL") + slot, 10.0}, {QStringLiteral("TTSZ") + slot, 9.0}, {"GYART", "Gyártó"}});
    // A second product with stock in the same slot; its product row and its movement of item 7
    // must come through untouched.
    insertProduct(*db, {{"MEGN", "Anya"}, {"AKTK", 5.0}, {QStringLiteral("KESZL") + slot, 5.0}});
    // The quantity 2,5 goes into the quantity column of the chosen kind and a document number into
    // that kind's document column, which is what makes the row a receipt or an issue.
    const Columns kindColumns = receipt ? Columns{{"BEVET", 2.5}, {"BEVBIZ", "BEV-0000001"}} : Columns{{"KIVET", 2.5}, {"KIVBIZ", "KIV-0000001"}};
    Columns original = movement(reversedProduct, 7, kindColumns);
    // Stock before and after the original booking: a receipt of 2,5 took 7,5 to 10, and an issue
    // of 2,5 took 12,5 to 10.
    original["KESZLE"] = receipt ? 7.5 : 12.5;
    original["KESZL"] = 10.0;
    insertMovement(*db, slot, original);
    // Item 8, an issue of the same product, must stay unflagged, which shows that only the chosen
    // item gets marked.
    insertMovement(*db, slot, movement(reversedProduct, 8, {{"KIVET", 1.0}, {"KIVBIZ", "KIV-0000002"}}));
    insertMovement(*db, slot, movement("Anya", 7, kindColumns)); // another product, the same item number
    // Counters are set from the rows just inserted, so verifyCounters at the end checks only what
    // the reversal itself changed.
    vem::test::countersFromRows(*db);
    const QVariantMap productBefore = productRow(*db, reversedProduct);
    // A snapshot of every row except item 7 of the reversed product, ordered so that the later
    // list comparison is stable; the reversal may only flag that row and add item 10.
    const QList<QVariantMap> othersBefore = rows(*db, QStringLiteral("SELECT * FROM %1 WHERE MEGN <> 'Csavar' OR TTSZ <> 7 ORDER BY MEGN, TTSZ").arg(tableOf(slot)));

    Station ws(*db);
    // The product row is held before the reversal; after a successful one it is free again
    // (checked below), so stockAfterAsStored holds it anew before its second reversal.
    holdProduct(*ws.data);
    const ReversalResult r = receipt ? ReverseReceipt(*ws.data, slot, warehouseNamed(slot), reversedProduct, 7, typedTexts())
                                     : ReverseIssue(*ws.data, slot, warehouseNamed(slot), reversedProduct, 7, typedTexts());

    // Reversing a receipt takes the 2,5 off 10, giving 7,5; reversing an issue puts it back,
    // giving 12,5. AKTK moves the same way, from 100 to 97,5 or 102,5.
    const double after = receipt ? 7.5 : 12.5;
    // The new item is the slot's last item 9 plus one, and the document number joins the reversed
    // item 7 with the new item 10.
    QCOMPARE(r.itemNumber, qint64(10));
    QCOMPARE(r.documentNumber, QStringLiteral("SB-7-10"));
    QCOMPARE(r.quantity, 2.5);
    QCOMPARE(r.stockBefore, 10.0);
    QCOMPARE(r.stockAfter, after);
    QCOMPARE(r.totalStock, receipt ? 97.5 : 102.5);

    // Only AKTK and the slot's stock and last-item columns may differ from the snapshot; every
    // other Termek column, GYART included, must stay as it was.
    QVariantMap product = productBefore;
    product["AKTK"] = r.totalStock;
    product[QStringLiteral("KESZL") + slot] = after;
    product[QStringLiteral("TTSZ") + slot] = 10.0;
    vem::test::compareColumns(productRow(*db, reversedProduct), product, QStringLiteral("Termek"));

    const auto stored = rowsOf(*db, slot);
    // Items 7 and 8 from before plus the new item 10; the other product's item 7 is left out
    // because rowsOf filters by product.
    QCOMPARE(stored.keys(), (QList<qint64>{7, 8, 10}));
    vem::test::compareColumns(stored[7], flagged(original), QStringLiteral("reversed"));
    // The reversal row carries the quantity in the opposite column, with KESZLE as the stock
    // before and KESZL as the stock after; only the receipt's reversal copies SZALL, and only the
    // issue's sets EC.
    const Columns expected =
        receipt ? reversalRow({{"SZALL", "Szállító"}, {"KESZLE", 10.0}, {"TTSZ", 10.0}, {"KIVET", 2.5}, {"KESZL", 7.5}, {"KIVBIZ", "SB-7-10"}})
                : reversalRow({{"KESZLE", 10.0}, {"TTSZ", 10.0}, {"BEVET", 2.5}, {"KESZL", 12.5}, {"BEVBIZ", "SB-7-10"}, {"EC", "M-12"}});
    vem::test::compareColumns(stored[10], expected, QStringLiteral("reversal"));
    // The reversal row is of the opposite kind, and flagged so that it cannot be reversed.
    QCOMPARE(MovementKindOf(stored[10].value("BEVBIZ").toString(), stored[10].value("KIVBIZ").toString(), QString()),
             std::optional(receipt ? MovementKind::Issue : MovementKind::Receipt));
    // Everything except items 7 and 10 of the reversed product matches the snapshot, so the other
    // product's row with the same item number was left alone.
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM %1 WHERE MEGN <> 'Csavar' OR TTSZ NOT IN (7, 10) ORDER BY MEGN, TTSZ").arg(tableOf(slot))),
             othersBefore);
    verifyCounters(*db);
    // The slot's table now holds four rows: items 7, 8 and 10 of this product and the other
    // product's item 7.
    QCOMPARE(vem::test::counterValue(*db, slot), 4.0);
    // After success the product table is back in Browse and its row is no longer held, and the
    // movement table was never read in full.
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(vem::test::productFree(*db));
    QVERIFY(!ws.data->movementTable(slot)->rowsRead());

    // Reversing it again, or the reversal itself, is refused.
    for (qint64 item : {7, 10}) {
        const QList<QVariantMap> before = everything(*db);
        try {
            ReverseReceipt(*ws.data, slot, warehouseNamed(slot), reversedProduct, item, typedTexts());
            QFAIL("reversed twice");
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::AlreadyReversed);
            QCOMPARE(e.message(), QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
        }
        // The database must be exactly as it was before each refused call.
        QCOMPARE(everything(*db), before);
    }
}

void ReversalTest::transfer_data()
{
    QTest::addColumn<QChar>("source");
    QTest::addColumn<QChar>("target");
    // The same pair runs with the chosen row on either side, and the results must be the same
    // whichever row was picked.
    QTest::addColumn<bool>("byTarget"); // the row chosen is the target row (in the target's table)
    // The pairs A to E, E to J and J to A give each of the three slots one turn as source and one
    // as target.
    for (const auto& [s, t] : {std::pair{u'A', u'E'}, std::pair{u'E', u'J'}, std::pair{u'J', u'A'}}) {
        QTest::addRow("%c to %c, by the source row", char(s), char(t)) << QChar(s) << QChar(t) << false;
        QTest::addRow("%c to %c, by the target row", char(s), char(t)) << QChar(s) << QChar(t) << true;
    }
}

// The source row is item 12, the target row item 7; the last items are 15 and 9, the stocks 40
// and 8, the quantity 5: the source gets 16 and 45, the target 10 and 3, SB-12-7-16-10.
void ReversalTest::transfer()
{
    QFETCH(QChar, source);
    QFETCH(QChar, target);
    QFETCH(bool, byTarget);
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 100.0}, {QStringLiteral("KESZL") + source, 40.0},
                        {QStringLiteral("TTSZ") + source, 15.0}, {QStringLiteral("KESZL") + target, 8.0},
                        {QStringLiteral("TTSZ") + target, 9.0}});
    // Both rows share one transfer number; the issuing row in the source names the target
    // warehouse in CRNEV, and the receiving row in the target names the source.
    const QString transferNo = QStringLiteral("RAK-0000012");
    const Columns issuing = movement(reversedProduct, 12, {{"CRNEV", warehouseNamed(target)}, {"KIVET", 5.0}, {"RKBIZ", transferNo},
                                                          {"KESZLE", 45.0}, {"KESZL", 40.0}, {"SZALL", ""}});
    const Columns receiving = movement(reversedProduct, 7, {{"CRNEV", warehouseNamed(source)}, {"BEVET", 5.0}, {"RKBIZ", transferNo},
                                                           {"KESZLE", 3.0}, {"KESZL", 8.0}, {"SZALL", ""}});
    insertMovement(*db, source, issuing);
    insertMovement(*db, target, receiving);
    // The same number used by a transfer from another warehouse (its prefix is the same): told
    // apart by the warehouse it names.
    const QString elsewhere = warehouseNamed(u'B');
    // These carry the same number and quantity but name warehouse B, so only CRNEV can rule them
    // out; both must keep STORNO 0.
    insertMovement(*db, target, movement(reversedProduct, 5, {{"CRNEV", elsewhere}, {"BEVET", 5.0}, {"RKBIZ", transferNo}}));
    insertMovement(*db, source, movement(reversedProduct, 11, {{"CRNEV", elsewhere}, {"KIVET", 5.0}, {"RKBIZ", transferNo}}));
    vem::test::countersFromRows(*db);
    const QVariantMap productBefore = productRow(*db, reversedProduct);

    // ReverseTransfer is given the slot of the chosen row only, and must find the row on the other
    // side by itself.
    const QChar slot = byTarget ? target : source;
    Station ws(*db);
    holdProduct(*ws.data);
    // ShownTransfer carries what was displayed: the number, both item numbers and the quantity.
    // The refusals test shows that a different quantity is refused as changed.
    const TransferReversalResult r =
        ReverseTransfer(*ws.data, slot, warehouseNamed(slot), reversedProduct, byTarget ? 7 : 12, typedTexts(),
                        ShownTransfer{transferNo, 12, 7, 5});

    QCOMPARE(r.transferNumber, transferNo);
    // The document number is the reversed source item 12, the reversed target item 7, the new
    // source item 15+1=16 and the new target item 9+1=10.
    QCOMPARE(r.documentNumber, QStringLiteral("SB-12-7-16-10"));
    QCOMPARE(r.quantity, 5.0);
    QCOMPARE(r.source.warehouse, warehouseNamed(source));
    QCOMPARE(r.target.warehouse, warehouseNamed(target));
    QCOMPARE(r.source.slot, source);
    QCOMPARE(r.target.slot, target);
    QCOMPARE(r.source.reversedItem, qint64(12));
    QCOMPARE(r.target.reversedItem, qint64(7));
    QCOMPARE(r.source.newItem, qint64(16));
    QCOMPARE(r.target.newItem, qint64(10));
    // The source gets its 5 back, going from 40 to 45, and the target gives them up, going from 8
    // to 3.
    QCOMPARE(r.source.stockBefore, 40.0);
    QCOMPARE(r.source.stockAfter, 45.0);
    QCOMPARE(r.target.stockBefore, 8.0);
    QCOMPARE(r.target.stockAfter, 3.0);

    // The product: both slots' item numbers and stocks; AKTK kept.
    QVariantMap product = productBefore;
    product[QStringLiteral("KESZL") + source] = 45.0;
    product[QStringLiteral("TTSZ") + source] = 16.0;
    product[QStringLiteral("KESZL") + target] = 3.0;
    product[QStringLiteral("TTSZ") + target] = 10.0;
    vem::test::compareColumns(productRow(*db, reversedProduct), product, QStringLiteral("Termek"));

    const auto inSource = rowsOf(*db, source);
    const auto inTarget = rowsOf(*db, target);
    // Besides the reversed rows and the new ones, each table keeps the row naming warehouse B,
    // which the reversal must not pick as a partner.
    QCOMPARE(inSource.keys(), (QList<qint64>{11, 12, 16}));
    QCOMPARE(inTarget.keys(), (QList<qint64>{5, 7, 10}));
    vem::test::compareColumns(inSource[12], flagged(issuing), QStringLiteral("source row"));
    vem::test::compareColumns(inTarget[7], flagged(receiving), QStringLiteral("target row"));
    QCOMPARE(number(inSource[11].value("STORNO")), 0.0);
    QCOMPARE(number(inTarget[5].value("STORNO")), 0.0);
    // Both reversal rows carry the new document number in RKBIZ, so each is itself a transfer row.
    // The source's row is a receipt of 5 naming the target, and the target's row is an issue of 5
    // naming the source.
    const Columns both{{"RKBIZ", "SB-12-7-16-10"}, {"EC", "M-12"}};
    Columns back = reversalRow(both);
    back["CRNEV"] = warehouseNamed(target);
    back["KESZLE"] = 40.0;
    back["TTSZ"] = 16.0;
    back["BEVET"] = 5.0;
    back["KESZL"] = 45.0;
    Columns out = reversalRow(both);
    out["CRNEV"] = warehouseNamed(source);
    out["KESZLE"] = 8.0;
    out["TTSZ"] = 10.0;
    out["KIVET"] = 5.0;
    out["KESZL"] = 3.0;
    vem::test::compareColumns(inSource[16], back, QStringLiteral("source's reversal"));
    vem::test::compareColumns(inTarget[10], out, QStringLiteral("target's reversal"));
    // Slots outside the pair were never filled and must stay empty.
    for (QChar s : warehouseSlots())
        if (s != source && s != target)
            QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM %1").arg(tableOf(s))).size(), 0);
    // Both slots' counters must agree with their rows now that each table has gained one row.
    verifyCounters(*db);
    QCOMPARE(ws.data->tbl_T_Termek->state(), TableState::Browse);
    QVERIFY(vem::test::productFree(*db));
    QVERIFY(!ws.data->movementTable(source)->rowsRead());
    QVERIFY(!ws.data->movementTable(target)->rowsRead());
}

void ReversalTest::refusals_data()
{
    QTest::addColumn<MovementKind>("kind");
    // Only the chosen row's slot is passed to the reversal; for a transfer the other side is found
    // through the row's CRNEV and RKBIZ.
    QTest::addColumn<QChar>("slot");       // of the row chosen; its warehouse is the current one
    QTest::addColumn<qint64>("item");
    QTest::addColumn<QString>("statement"); // another workstation's
    QTest::addColumn<double>("shownQuantity"); // a transfer: what the dialog shows (0: nothing)
    QTest::addColumn<BookingError::Kind>("error");
    QTest::addColumn<QString>("message");   // empty: stored
    QTest::addColumn<bool>("held");         // the product row held after the refusal
    QTest::addColumn<QString>("check");     // after a store: a statement that finds one row

    using K = BookingError::Kind;
    const auto R = MovementKind::Receipt;
    const auto I = MovementKind::Issue;
    const auto T = MovementKind::Transfer;
    // Expected messages are compared character for character with BookingError::message(),
    // including their spacing and punctuation.
    const QString negative = QStringLiteral("Sztornózás nem hajtható végre, mert a művelet utáni készlet negatív előjelű lenne !!!");
    const QString reversed = QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!");
    const QString partnerWarehouse = QStringLiteral("Nem találhatók a célvemsor adatai !!!");
    const QString rowGone = QStringLiteral("Nem található a sztornózandó tétel !!!");
    const QString none;
    const K stored = K::NotInUnit; // unused when `message` is empty

    // The world (seedRefusals): slot A holds 4 with a receipt of 5 (item 1), an issue of 2
    // (item 2) and a transfer of 5 to B (item 3); B holds 5 with its target row (item 1).
    QTest::newRow("receipt of 5 on 4") << R << QChar(u'A') << qint64(1) << "" << 0.0 << K::NegativeStock << negative << true << none;
    // With the receipt cut down to 4, the stock lands on exactly 0, which is allowed; AKTK goes
    // from 9 to 5.
    QTest::newRow("receipt of 4 on 4") << R << QChar(u'A') << qint64(1) << "UPDATE VemzA_mozg SET BEVET = 4 WHERE TTSZ = 1" << 0.0
                                       << stored << none << false << "SELECT * FROM Termek WHERE KESZLA = 0 AND AKTK = 5";
    // -3 plus the 2 that the issue's reversal gives back is -1, so it is refused.
    QTest::newRow("issue of 2 on -3") << I << QChar(u'A') << qint64(2) << "UPDATE Termek SET KESZLA = -3" << 0.0 << K::NegativeStock
                                      << negative << true << none;
    // -3 plus 3 is 0, so it is stored, and AKTK rises from 9 to 12.
    QTest::newRow("issue of 3 on -3") << I << QChar(u'A') << qint64(2)
                                      << "UPDATE Termek SET KESZLA = -3; UPDATE VemzA_mozg SET KIVET = 3 WHERE TTSZ = 2" << 0.0
                                      << stored << none << false << "SELECT * FROM Termek WHERE KESZLA = 0 AND AKTK = 12";
    // Giving the transfer back moves 5 from B to A, so B at 4,5 would fall to -0,5.
    QTest::newRow("transfer, target to -0,5") << T << QChar(u'A') << qint64(3) << "UPDATE Termek SET KESZLB = 4.5" << 0.0
                                              << K::NegativeStock
                                              << "Sztornózás nem hajtható végre, mert a cél vemsorban a készlet negatív lenne !!!" << true << none;
    // As seeded, A goes from 4 to 9 and B from 5 to 0, while AKTK stays at 9 because a transfer
    // does not change the total.
    QTest::newRow("transfer, target to 0") << T << QChar(u'A') << qint64(3) << "" << 0.0 << stored << none << false
                                           << "SELECT * FROM Termek WHERE KESZLA = 9 AND KESZLB = 0 AND AKTK = 9";
    // The same reversal started from B's row, with a shown quantity of 5 that matches the rows, so
    // it is not refused as changed.
    QTest::newRow("transfer by its target row, target to 0") << T << QChar(u'B') << qint64(1) << "" << 5.0 << stored << none << false
                                                             << "SELECT * FROM Termek WHERE KESZLA = 9 AND KESZLB = 0";
    // A at -6 plus the 5 given back is -1 on the source side.
    QTest::newRow("transfer, source to -1") << T << QChar(u'A') << qint64(3) << "UPDATE Termek SET KESZLA = -6" << 0.0 << K::NegativeStock
                                            << "Sztornózás nem hajtható végre, mert a forrás vemsorban a készlet negatív lenne !!!" << true
                                            << none;
    const QString gone = QStringLiteral("DELETE FROM Termek WHERE MEGN = 'Csavar'");
    // Each kind raises its own message for a missing product, and the product row is not left held
    // because there is none to hold.
    QTest::newRow("receipt, product gone") << R << QChar(u'A') << qint64(1) << gone << 0.0 << K::ProductNotFound
                                           << "Nem találhatók a kiválasztott termék adatai !!!" << false << none;
    QTest::newRow("issue, product gone") << I << QChar(u'A') << qint64(2) << gone << 0.0 << K::ProductNotFound
                                         << "Nem találhatók a temék adatai, ezért a sztornózás nem hajtható végre !!!" << false << none;
    QTest::newRow("transfer, product gone") << T << QChar(u'A') << qint64(3) << gone << 0.0 << K::ProductNotFound
                                            << "Nem találhatók a termék adatai !!!" << false << none;
    const QString renameA = QStringLiteral("UPDATE Vemsor SET RNEV = 'Új név' WHERE RNEV = 'Raktár A'");
    // A warehouse that no longer matches its slot is refused after the product row is taken, so
    // `held` is true for these rows.
    QTest::newRow("receipt, warehouse renamed") << R << QChar(u'A') << qint64(1) << renameA << 0.0 << K::WarehouseNotFound
                                                << "Nem találhatók a vemsor adatai !!!" << true << none;
    QTest::newRow("issue, warehouse in another slot") << I << QChar(u'A') << qint64(2) << "UPDATE Vemsor SET VEMZKOD = 'K' WHERE RNEV = 'Raktár A'"
                                                      << 0.0 << K::WarehouseNotFound << "Nem találhatók a vemsor adatai !!!" << true << none;
    QTest::newRow("transfer, source renamed") << T << QChar(u'A') << qint64(3) << renameA << 0.0 << K::SourceWarehouseNotFound
                                              << "Nem találhatók a forrás vemsor adatai !!!" << true << none;
    QTest::newRow("transfer by its target row, target renamed") << T << QChar(u'B') << qint64(1)
                                                                << "UPDATE Vemsor SET RNEV = 'Új név' WHERE RNEV = 'Raktár B'" << 0.0
                                                                << K::TargetWarehouseNotFound << "Nem találhatók a cél vemsor adatai !!!"
                                                                << true << none;
    // The partner's warehouse is refused without the product row left held, whether it was
    // renamed, moved to slot K, or is the own warehouse.
    QTest::newRow("transfer, partner's warehouse renamed") << T << QChar(u'A') << qint64(3)
                                                           << "UPDATE Vemsor SET RNEV = 'Új név' WHERE RNEV = 'Raktár B'" << 0.0
                                                           << K::PartnerWarehouseNotFound << partnerWarehouse << false << none;
    QTest::newRow("transfer, partner's warehouse in slot K") << T << QChar(u'A') << qint64(3)
                                                             << "UPDATE Vemsor SET VEMZKOD = 'K' WHERE RNEV = 'Raktár B'" << 0.0
                                                             << K::PartnerWarehouseNotFound << partnerWarehouse << false << none;
    QTest::newRow("transfer, partner's warehouse in the own slot")
        << T << QChar(u'A') << qint64(3) << "UPDATE VemzA_mozg SET CRNEV = 'Raktár A' WHERE TTSZ = 3" << 0.0 << K::PartnerWarehouseNotFound
        << partnerWarehouse << false << none;
    // A missing target row, or one whose BEVET differs from the 5 issued, counts as no partner at
    // all.
    QTest::newRow("transfer, partner missing") << T << QChar(u'A') << qint64(3) << "DELETE FROM VemzB_mozg" << 0.0 << K::PartnerNotFound
                                               << "Nem találhatók a célvemsorban a tétel adatai !!!" << false << none;
    QTest::newRow("transfer, partner of another quantity") << T << QChar(u'A') << qint64(3) << "UPDATE VemzB_mozg SET BEVET = 4" << 0.0
                                                           << K::PartnerNotFound << "Nem találhatók a célvemsorban a tétel adatai !!!"
                                                           << false << none;
    // The copy is renumbered to item 2, but both target rows still name A, so the reversal cannot
    // tell which one is the partner.
    QTest::newRow("transfer, partner doubled") << T << QChar(u'A') << qint64(3)
                                               << "INSERT INTO VemzB_mozg SELECT * FROM VemzB_mozg; UPDATE VemzB_mozg SET TTSZ = 2 LIMIT 1"
                                               << 0.0 << K::PartnerAmbiguous << "Az átvezetés párja nem azonosítható !!!" << false << none;
    // When the copy names C, the row naming A is the partner and gets flagged, while the copy
    // keeps STORNO 0.
    QTest::newRow("transfer, partner doubled, told apart by the warehouse")
        << T << QChar(u'A') << qint64(3)
        << "INSERT INTO VemzB_mozg SELECT * FROM VemzB_mozg; UPDATE VemzB_mozg SET TTSZ = 2, CRNEV = 'Raktár C' LIMIT 1" << 0.0 << stored
        << none << false << "SELECT * FROM VemzB_mozg WHERE CRNEV = 'Raktár C' AND STORNO = 0";
    // A lone partner candidate by the name in its CRNEV: the own warehouse's (the world as seeded,
    // "transfer, target to 0"), another warehouse's (another source's transfer of the same
    // number), or no warehouse's (the own one's before a rename).
    QTest::newRow("transfer, lone partner naming another warehouse")
        << T << QChar(u'A') << qint64(3) << "UPDATE VemzB_mozg SET CRNEV = ' Raktár C'" << 0.0 << K::PartnerAmbiguous
        << "Az átvezetés párja nem azonosítható !!!" << false << none;
    // A lone candidate whose CRNEV names no warehouse is still taken as the partner and flagged.
    QTest::newRow("transfer, lone partner naming no warehouse")
        << T << QChar(u'A') << qint64(3) << "UPDATE VemzB_mozg SET CRNEV = 'Régi név'" << 0.0 << stored << none << false
        << "SELECT * FROM VemzB_mozg WHERE CRNEV = 'Régi név' AND STORNO = 1";
    // Any of these flags refuses: STORNO on the row itself, STORNOT on a reversal row, or STORNO
    // on the transfer's partner.
    QTest::newRow("receipt already reversed") << R << QChar(u'A') << qint64(1) << "UPDATE VemzA_mozg SET STORNO = 1 WHERE TTSZ = 1" << 0.0
                                              << K::AlreadyReversed << reversed << false << none;
    QTest::newRow("issue that is a reversal") << I << QChar(u'A') << qint64(2) << "UPDATE VemzA_mozg SET STORNOT = 1 WHERE TTSZ = 2" << 0.0
                                              << K::AlreadyReversed << reversed << false << none;
    QTest::newRow("transfer whose partner is reversed") << T << QChar(u'A') << qint64(3) << "UPDATE VemzB_mozg SET STORNO = 1" << 0.0
                                                        << K::AlreadyReversed << reversed << false << none;
    // A transfer row with KIVET 0 has no quantity to give back.
    QTest::newRow("transfer without a quantity") << T << QChar(u'A') << qint64(3) << "UPDATE VemzA_mozg SET KIVET = 0 WHERE TTSZ = 3"
                                                 << 0.0 << K::NoQuantity << "Az átvezetés mennyisége nem állapítható meg !!!" << false << none;
    // A row that is missing, or that is present but of the other kind, is refused as not found.
    QTest::newRow("receipt gone") << R << QChar(u'A') << qint64(1) << "DELETE FROM VemzA_mozg WHERE TTSZ = 1" << 0.0 << K::RowNotFound
                                  << rowGone << false << none;
    QTest::newRow("transfer row gone") << T << QChar(u'A') << qint64(3) << "DELETE FROM VemzA_mozg WHERE TTSZ = 3" << 0.0
                                       << K::RowNotFound << rowGone << false << none;
    QTest::newRow("a receipt reversed as an issue") << I << QChar(u'A') << qint64(1) << "" << 0.0 << K::RowNotFound << rowGone << false
                                                    << none;
    // The dialog showed 4 where the rows hold 5, so the reversal is refused as changed since it
    // was shown.
    QTest::newRow("transfer shown with another quantity") << T << QChar(u'A') << qint64(3) << "" << 4.0 << K::RowChanged
                                                          << "Az átvezetés adatai időközben megváltoztak !!!" << false << none;
}

// Each refusal leaves the products, the movement tables and the counters as they were.
void ReversalTest::refusals()
{
    QFETCH(MovementKind, kind);
    QFETCH(QChar, slot);
    QFETCH(qint64, item);
    QFETCH(QString, statement);
    QFETCH(double, shownQuantity);
    QFETCH(BookingError::Kind, error);
    QFETCH(QString, message);
    QFETCH(bool, held);
    QFETCH(QString, check);
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 9.0}, {"KESZLA", 4.0}, {"TTSZA", 3.0}, {"KESZLB", 5.0}, {"TTSZB", 1.0}});
    insertMovement(*db, u'A', movement(reversedProduct, 1, {{"BEVET", 5.0}, {"BEVBIZ", "BEV-0000001"}}));
    insertMovement(*db, u'A', movement(reversedProduct, 2, {{"KIVET", 2.0}, {"KIVBIZ", "KIV-0000002"}}));
    insertMovement(*db, u'A', movement(reversedProduct, 3, {{"KIVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár B"}}));
    insertMovement(*db, u'B', movement(reversedProduct, 1, {{"BEVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár A"}}));
    // Another workstation's changes, made before this one reads its tables and locks anything.
    for (const QString& s : statement.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        EXEC(db, s);
    vem::test::countersFromRows(*db);
    Station ws(*db);
    ws.data->tbl_T_Termek->locate(u"MEGN", reversedProduct); // the selector's list
    // The snapshot is taken after the workstation has opened and positioned its tables, so it is
    // exactly what each refusal must leave behind.
    const QList<QVariantMap> before = everything(*db);
    const QString warehouse = warehouseNamed(slot);
    // Calls the reversal for the row's kind; only a transfer takes shown data, and only when a
    // positive quantity was given.
    const auto reverse = [&] {
        switch (kind) {
        case MovementKind::Receipt: ReverseReceipt(*ws.data, slot, warehouse, reversedProduct, item, typedTexts()); break;
        case MovementKind::Issue: ReverseIssue(*ws.data, slot, warehouse, reversedProduct, item, typedTexts()); break;
        case MovementKind::Transfer:
            ReverseTransfer(*ws.data, slot, warehouse, reversedProduct, item, typedTexts(),
                            shownQuantity > 0 ? std::optional(ShownTransfer{"RAK-0000003", 3, 1, shownQuantity}) : std::nullopt);
            break;
        }
    };

    // An empty message marks a row that should be stored: the check statement must then find
    // exactly one row, and the counters must agree.
    if (message.isEmpty()) {
        reverse();
        QCOMPARE(rows(*db, check).size(), 1);
        verifyCounters(*db);
        // A receipt or issue reversal flags one row with STORNO and writes one with STORNOT; a
        // transfer does both on each side, which gives two of each across A and B.
        const int sides = kind == MovementKind::Transfer ? 2 : 1;
        QCOMPARE(rows(*db, QStringLiteral("SELECT MEGN FROM VemzA_mozg WHERE STORNO = 1 UNION ALL SELECT MEGN FROM VemzB_mozg WHERE STORNO = 1")).size(), sides);
        QCOMPARE(rows(*db, QStringLiteral("SELECT MEGN FROM VemzA_mozg WHERE STORNOT = 1 UNION ALL SELECT MEGN FROM VemzB_mozg WHERE STORNOT = 1")).size(), sides);
        return;
    }
    try {
        reverse();
        QFAIL("reversed");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), error);
        QCOMPARE(e.message(), message);
        QCOMPARE(e.caption(), QStringLiteral("Hiba történt:"));
    }
    // The whole database equals the snapshot, so nothing was written before the refusal.
    QCOMPARE(everything(*db), before);
    // `held` decides whether the product table is still in Edit and whether its row is still
    // locked.
    QCOMPARE(ws.data->tbl_T_Termek->state(), held ? TableState::Edit : TableState::Browse);
    QCOMPARE(vem::test::productFree(*db), !held);
    // No unit may be left open on the connection after a refusal.
    QVERIFY(!ws.data->UniConnection1->activeUnit());
    // The workstation ends with the row still held: its lock goes with the data module.
    ws.data.reset();
    // Once the data module is destroyed, the held product row is free.
    QVERIFY(vem::test::productFree(*db));
}

void ReversalTest::failingReadsCaptions_data()
{
    QTest::addColumn<QString>("statement"); // run once the workstation has read what it shows
    QTest::addColumn<BookingError::Kind>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lookupCaption");
    // Renaming RNEV makes the server fail the warehouse lookup, and dropping VemzB_mozg makes it
    // fail the read of the partner row.
    QTest::newRow("the partner's warehouse") << "ALTER TABLE Vemsor RENAME COLUMN RNEV TO RNEV2"
                                             << BookingError::Kind::PartnerWarehouseNotFound
                                             << "Nem találhatók a célvemsor adatai !!!" << "Vemsor adat keresés:";
    QTest::newRow("the partner row") << "DROP TABLE VemzB_mozg" << BookingError::Kind::RowNotFound
                                     << "Nem található a cél vemsor eredeti tétele !!!" << "Vemsori mozgás adat keresés:";
}

// A transfer reversal's read that fails on the server counts as not found, under the caption of
// what it looked for.
void ReversalTest::failingReadsCaptions()
{
    QFETCH(QString, statement);
    QFETCH(BookingError::Kind, error);
    QFETCH(QString, message);
    QFETCH(QString, lookupCaption);
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 9.0}, {"KESZLA", 4.0}, {"TTSZA", 3.0}, {"KESZLB", 5.0}, {"TTSZB", 1.0}});
    insertMovement(*db, u'A', movement(reversedProduct, 3, {{"KIVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár B"}}));
    insertMovement(*db, u'B', movement(reversedProduct, 1, {{"BEVET", 5.0}, {"RKBIZ", "RAK-0000003"}, {"CRNEV", "Raktár A"}}));
    vem::test::countersFromRows(*db);
    Station ws(*db);
    holdProduct(*ws.data);
    // The failure is introduced after the product is held, so it is the reversal's own reads that
    // hit it.
    EXEC(db, statement);
    try {
        // No ShownTransfer is passed, so there is no check of the shown data against the rows.
        ReverseTransfer(*ws.data, u'A', warehouseNamed(u'A'), reversedProduct, 3, typedTexts());
        QFAIL("reversed");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), error);
        QCOMPARE(e.message(), message);
        // The lookup caption names which read failed, and it is kept apart from the message.
        QCOMPARE(e.lookupCaption(), lookupCaption);
    }
    // Neither a unit left open nor any flagged or reversal row in A may remain after the failure.
    QVERIFY(!ws.data->UniConnection1->activeUnit());
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE STORNO = 1 OR STORNOT = 1")).size(), 0);
}

// 131072,02 is stored as the float 131072,015625, and 0,01 less leaves that float: the stock after
// that a reversal gives is what the columns hold, not 131072,01.
void ReversalTest::stockAfterAsStored()
{
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    // AKTK, KESZLA and KESZLB all start at the same value, so each stock after can be compared
    // with a column that moved by 0,01.
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 131072.02}, {"KESZLA", 131072.02}, {"TTSZA", 2.0}, {"KESZLB", 131072.02},
                        {"TTSZB", 1.0}});
    insertMovement(*db, u'A', movement(reversedProduct, 1, {{"BEVET", 0.01}, {"BEVBIZ", "BEV-0000001"}}));
    // Item 2 in A is a transfer of 0,01 to B, and item 1 in B is its partner.
    insertMovement(*db, u'A', movement(reversedProduct, 2, {{"KIVET", 0.01}, {"RKBIZ", "RAK-0000002"}, {"CRNEV", "Raktár B"}}));
    insertMovement(*db, u'B', movement(reversedProduct, 1, {{"BEVET", 0.01}, {"RKBIZ", "RAK-0000002"}, {"CRNEV", "Raktár A"}}));
    vem::test::countersFromRows(*db);
    Station ws(*db);
    holdProduct(*ws.data);
    // The receipt's reversal adds item 3 to A, since TTSZA 2 plus one is 3.
    const ReversalResult receipt = ReverseReceipt(*ws.data, u'A', warehouseNamed(u'A'), reversedProduct, 1, typedTexts());
    // Held again, because the first reversal released the product row.
    holdProduct(*ws.data);
    // The transfer's reversal adds item 2 to B, since TTSZB 1 plus one is 2.
    const TransferReversalResult transfer = ReverseTransfer(*ws.data, u'A', warehouseNamed(u'A'), reversedProduct, 2, typedTexts());
    const QVariantMap product = productRow(*db, reversedProduct);
    // Reads a stored row's KESZL as a float, the precision its FLOAT column keeps.
    const auto storedAt = [&](QChar slot, qint64 item) { return float(number(rowsOf(*db, slot)[item].value("KESZL"))); };
    // The shown value must read 131072,02, and its float must equal what the new row's KESZL
    // holds.
    QCOMPARE(vem::text::formatNumber(receipt.stockAfter), QStringLiteral("131072,02"));
    QCOMPARE(float(receipt.stockAfter), storedAt(u'A', 3));
    // The total is compared the same way, as a float against AKTK as stored.
    QCOMPARE(float(receipt.totalStock), float(number(product.value("AKTK"))));
    // The transfer's target (B) gives the 0,01 back.
    QCOMPARE(vem::text::formatNumber(transfer.target.stockAfter), QStringLiteral("131072,02"));
    QCOMPARE(float(transfer.target.stockAfter), float(number(product.value("KESZLB"))));
    QCOMPARE(float(transfer.target.stockAfter), storedAt(u'B', 2));
    // The source's stock after is compared with KESZLA as stored.
    QCOMPARE(float(transfer.source.stockAfter), float(number(product.value("KESZLA"))));
}

void ReversalTest::overLongNumbers_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("stored");
    // Reversed item 12345678 and new item 12345679+1; the stored values keep 16 characters in
    // KIVBIZ or BEVBIZ, while the transfer's keep 20 in RKBIZ.
    QTest::newRow("receipt") << MovementKind::Receipt << "SB-12345678-12345680" << "SB-12345678-1234";
    QTest::newRow("issue") << MovementKind::Issue << "SB-12345678-12345680" << "SB-12345678-1234";
    QTest::newRow("transfer") << MovementKind::Transfer << "SB-1234-1234-1235-1235" << "SB-1234-1234-1235-12";
}

// A document number longer than its column is given whole and stored cut, alike on both rows.
void ReversalTest::overLongNumbers()
{
    QFETCH(MovementKind, kind);
    QFETCH(QString, whole);
    QFETCH(QString, stored);
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    const bool transfer = kind == MovementKind::Transfer;
    // A transfer uses item 1234 on both sides, so its number of four items overflows RKBIZ;
    // receipt and issue use an eight-digit item to overflow their shorter column.
    const double item = transfer ? 1234 : 12345678;
    // TTSZC is C's last item, so 12345679 gives the new item 12345680; for a transfer both C and D
    // stand at 1234, so both new items are 1235.
    insertProduct(*db, {{"MEGN", reversedProduct}, {"AKTK", 20.0}, {"KESZLC", 10.0}, {"TTSZC", transfer ? 1234.0 : 12345679.0},
                        {"KESZLD", 10.0}, {"TTSZD", 1234.0}});
    const Columns kindColumns = kind == MovementKind::Receipt ? Columns{{"BEVET", 1.0}, {"BEVBIZ", "B"}}
                                : kind == MovementKind::Issue ? Columns{{"KIVET", 1.0}, {"KIVBIZ", "K"}}
                                                              : Columns{{"KIVET", 1.0}, {"RKBIZ", "R"}, {"CRNEV", "Raktár D"}};
    insertMovement(*db, u'C', movement(reversedProduct, item, kindColumns));
    if (transfer)
        insertMovement(*db, u'D', movement(reversedProduct, 1234, {{"BEVET", 1.0}, {"RKBIZ", "R"}, {"CRNEV", "Raktár C"}}));
    vem::test::countersFromRows(*db);
    Station ws(*db);
    holdProduct(*ws.data);
    const QString warehouse = warehouseNamed(u'C');
    QString given;
    switch (kind) {
    case MovementKind::Receipt: given = ReverseReceipt(*ws.data, u'C', warehouse, reversedProduct, qint64(item), typedTexts()).documentNumber; break;
    case MovementKind::Issue: given = ReverseIssue(*ws.data, u'C', warehouse, reversedProduct, qint64(item), typedTexts()).documentNumber; break;
    case MovementKind::Transfer: given = ReverseTransfer(*ws.data, u'C', warehouse, reversedProduct, 1234, typedTexts()).documentNumber; break;
    }
    QCOMPARE(given, whole);
    // A receipt's reversal is an issue, so its number goes to KIVBIZ; an issue's reversal goes to
    // BEVBIZ; a transfer's goes to RKBIZ on both sides.
    const QString column = kind == MovementKind::Receipt ? QStringLiteral("KIVBIZ") : kind == MovementKind::Issue ? QStringLiteral("BEVBIZ") : QStringLiteral("RKBIZ");
    QStringList numbers;
    // Rows with STORNOT 1 are the reversal rows; a transfer has one on each side, so the cut
    // number must appear twice.
    for (QChar s : {u'C', u'D'})
        for (const Columns& r : rows(*db, QStringLiteral("SELECT * FROM %1 WHERE STORNOT = 1").arg(tableOf(s))))
            numbers << r.value(column).toString();
    QCOMPARE(numbers, (transfer ? QStringList{stored, stored} : QStringList{stored}));
}

// The reversals' lookups of a movement row by product and item number, and of a transfer's
// partner by document number and product, go through an index.
void ReversalTest::lookupsUseAnIndex()
{
    SCHEMA_DATABASE(db);
    vem::test::seedWarehouses(*db);
    // 300 rows over 30 products, each row with its own RKBIZ; "Termék 7" holds items 7, 37, 67 and
    // so on, so each lookup below matches item 37 only.
    for (int i = 1; i <= 300; ++i)
        insertMovement(*db, u'A', movement(QStringLiteral("Termék %1").arg(i % 30), i, {{"RKBIZ", QStringLiteral("RAK-%1").arg(i)}}));
    // ANALYZE refreshes the server's statistics for the table, so that EXPLAIN reflects the table
    // as now filled.
    EXEC(db, QStringLiteral("ANALYZE TABLE VemzA_mozg"));
    Station ws(*db);
    vem::db::Table& movements = *ws.data->movementTable(u'A');
    // Field lists are joined with ';', and the values follow in the same order.
    const QList<std::pair<QString, QVariantList>> lookups{
        {QStringLiteral("MEGN;TTSZ"), {QStringLiteral("Termék 7"), 37.0}},
        {QStringLiteral("MEGN;TTSZ;RKBIZ"), {QStringLiteral("Termék 7"), 37.0, QStringLiteral("RAK-37")}},
        {QStringLiteral("RKBIZ;MEGN"), {QStringLiteral("RAK-37"), QStringLiteral("Termék 7")}},
    };
    for (const auto& [fields, values] : lookups) {
        // keyLookup gives the SQL and bind values that a keyed read would run, so the very same
        // statement can be put through EXPLAIN.
        const auto [sql, binds] = movements.keyLookup(fields, values);
        QSqlQuery explain(db->connection());
        VEM_VERIFY_SQL(explain, explain.prepare(QStringLiteral("EXPLAIN ") + sql));
        for (const QVariant& b : binds)
            explain.addBindValue(b);
        VEM_VERIFY_SQL(explain, explain.exec());
        QVERIFY(explain.next());
        // The EXPLAIN row's key column names the index the server chose; an empty one means no
        // index, and the failure message prints the fields and the SQL.
        const QString key = explain.value(explain.record().indexOf(QStringLiteral("key"))).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(fields + QStringLiteral(": ") + sql));
        // The keyed read itself must return the single matching row.
        QCOMPARE(movements.rowsByKey(fields, values).size(), 1);
    }
    // None of these lookups may have read the table's rows in full.
    QVERIFY(!movements.rowsRead());
}

int main(int argc, char** argv)
{
    // A QApplication is built before the test object, and failOnUnscriptedDialogs makes any dialog
    // that a test has not scripted a failure.
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ReversalTest test;
    // qExec runs the slots in order and returns non-zero when any test fails, which becomes the
    // process's exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "reversal_test.moc"
