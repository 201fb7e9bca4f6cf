// The booking rules on a test server: amounts, document numbers and their counter, receipts in
// three slots column by column, a connection lost in the middle of a booking, two workstations,
// a counter held past the lock wait, and the stock after as its FLOAT column holds it.
#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/read_step.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <functional>
#include <string_view>

using namespace vem::data;
using vem::db::DbError;
using vem::db::Table;
using vem::test::counterValue;
using vem::test::DataWorkstation;
using vem::test::killAndWait;
using vem::test::number;
using vem::test::productRow;
using vem::test::receipt;
using vem::test::rows;
using vem::test::seedWarehouse;
using vem::test::TestDatabase;
using vem::test::unitConnectionId;

// QtTest runs these slots in the order declared, each with the rows of its `_data` slot. Every
// test that touches the server builds its own fresh schema database, so no test depends on
// another.
class BookingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentNumberText_data();
    void documentNumberText();
    void amounts_data();
    void amounts();
    void counterInDatabase_data();
    void counterInDatabase();
    void counterFull();
    void receiptsAndIssuesShareTheCount();
    void receiptEveryColumn_data();
    void receiptEveryColumn();
    void postedProductUnderAFilter();
    void printedFlagOnTheBookedRowOnly();
    void unknownProductAndWarehouse();
    void productChangedElsewhere();
    void heldProductRow();
    void bookingIntoAListStillRead();
    void connectionKilled_data();
    void connectionKilled();
    void transfer();
    void twoWorkstationsInterleaved();
    void twoWorkstationsStaleTables();
    void counterHeldPastTheWait_data();
    void counterHeldPastTheWait();
    void stockAfterAsStored_data();
    void stockAfterAsStored();
};

void BookingTest::documentNumberText_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    // The number is the count plus one, zero-padded to seven digits after the prefix and a hyphen.
    // From eight digits on there is no padding and nothing is cut, so 9999999 + 1 gives
    // "RAK-10000000".
    QTest::newRow("empty table") << "BEV" << qint64(0) << "BEV-0000001";
    QTest::newRow("41 rows") << "BEV" << qint64(41) << "BEV-0000042";
    QTest::newRow("seven digits") << "KIV" << qint64(9999998) << "KIV-9999999";
    QTest::newRow("eight digits") << "RAK" << qint64(9999999) << "RAK-10000000";
    // The prefix is used exactly as given: empty, it leaves a bare hyphen, and the inner blank of
    // "B B" is kept.
    QTest::newRow("empty prefix") << "" << qint64(0) << "-0000001";
    QTest::newRow("prefix as stored") << "B B" << qint64(99) << "B B-0000100";
}

void BookingTest::documentNumberText()
{
    QFETCH(QString, prefix);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(vem::data::documentNumberText(prefix, count), expected);
}

void BookingTest::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formatOk");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<double>("value"); // NaN: no number
    // NaN marks the rows where convertAmount must return nothing. The test detects it with isnan,
    // since NaN never compares equal to itself.
    const double none = std::nan("");
    // The mask's comma and blanks count as empty input, which is well-formed but holds no value.
    QTest::newRow("lone comma") << "," << true << true << 0.0;
    QTest::newRow("untouched mask") << "         ,  " << true << true << 0.0;
    QTest::newRow("nothing") << "" << true << true << 0.0;
    QTest::newRow("no decimals") << "12," << true << false << 12.0;
    QTest::newRow("no whole part") << ",5" << true << false << 0.5;
    // The format check and the conversion are separate rules. A blank between digits already fails
    // the format, while two commas pass the format but still give no number.
    QTest::newRow("blank between digits") << "1 2,50" << false << false << none;
    QTest::newRow("two commas") << "1,,5" << true << false << none;
    QTest::newRow("zero") << "0" << true << false << 0.0;
    QTest::newRow("zero with decimals") << "  0,00 " << true << false << 0.0;
    QTest::newRow("full mask") << "999999999,99" << true << false << 999999999.99;
    QTest::newRow("point") << "1.5" << false << false << none;
    QTest::newRow("sign") << "-5" << false << false << none;
}

void BookingTest::amounts()
{
    QFETCH(QString, text);
    QFETCH(bool, formatOk);
    QFETCH(bool, empty);
    QFETCH(double, value);
    QCOMPARE(CheckAmountFormat(text), formatOk);
    QCOMPARE(amountIsEmpty(text), empty);
    const auto converted = convertAmount(text);
    // When no number is expected, conversion must give an empty optional. Otherwise it must give
    // exactly the value.
    if (std::isnan(value)) {
        QVERIFY(!converted);
    } else {
        QVERIFY(converted);
        QCOMPARE(*converted, value);
    }
}

void BookingTest::counterInDatabase_data()
{
    QTest::addColumn<double>("preset"); // negative: no counter row
    QTest::addColumn<int>("existingRows");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("after");
    // The counter is the Config row 'BIZSZ' plus the slot letter. When that row exists it wins
    // over the row count: 9999999 with three rows still gives 10000000.
    QTest::newRow("set counter") << 41.0 << 0 << "BEV-0000042" << 42.0;
    QTest::newRow("counter wins over rows") << 9999999.0 << 3 << "BEV-10000000" << 10000000.0;
    // With no counter row, the number is made from the movement rows: three rows give 0000004, and
    // the counter is stored as 4.
    QTest::newRow("missing: made from the rows") << -1.0 << 3 << "BEV-0000004" << 4.0;
    QTest::newRow("missing, empty table") << -1.0 << 0 << "BEV-0000001" << 1.0;
}

void BookingTest::counterInDatabase()
{
    QFETCH(double, preset);
    QFETCH(int, existingRows);
    QFETCH(QString, expected);
    QFETCH(double, after);
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'C', QStringLiteral("Raktár C"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) VALUES ('Csavar', 0)"));
    // The seeded rows carry issue numbers, yet the count includes them, so a missing counter is
    // rebuilt from every row of the slot's table whatever its document column.
    for (int i = 0; i < existingRows; ++i)
        EXEC(db, QStringLiteral("INSERT INTO VemzC_mozg (MEGN, TTSZ, KIVBIZ) VALUES ('Más', %1, 'KIV-x')").arg(i + 1));
    if (preset >= 0)
        EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZC', %1)").arg(preset, 0, 'f', 0));
    DataWorkstation ws(*db);
    const BookingResult r = BookReceipt(*ws.data, u'C', QStringLiteral("Raktár C"), receipt(QStringLiteral("Csavar"), 1));
    QCOMPARE(r.documentNumber, expected);
    QCOMPARE(counterValue(*db, u'C'), after);
    const auto stored = rows(*db, QStringLiteral("SELECT BEVBIZ FROM VemzC_mozg WHERE MEGN = 'Csavar'"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value(QStringLiteral("BEVBIZ")).toString(), expected);
    // The next booking takes the next number.
    const BookingResult second = BookReceipt(*ws.data, u'C', QStringLiteral("Raktár C"), receipt(QStringLiteral("Csavar"), 1));
    // The next number comes from the stored counter. With after = 42 it is BEV-0000043, and the
    // counter moves on to 43.
    QCOMPARE(second.documentNumber, vem::data::documentNumberText(QStringLiteral("BEV"), qint64(after)));
    QCOMPARE(counterValue(*db, u'C'), after + 1);
}

void BookingTest::counterFull()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'B', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLB) VALUES ('Csavar', 2, 2)"));
    // The counter starts one below the limit, so the first booking takes the limit itself and the
    // second must be refused.
    EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZB', %1)").arg(documentCounterLimit - 1));
    DataWorkstation ws(*db);
    // The last number a FLOAT counter holds exactly is given; the one after it is refused.
    QCOMPARE(BookReceipt(*ws.data, u'B', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 1)).documentNumber,
             QStringLiteral("BEV-%1").arg(documentCounterLimit));
    try {
        BookReceipt(*ws.data, u'B', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 1));
        QFAIL("booked past the counter's limit");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), BookingError::Kind::CounterFull);
        QCOMPARE(e.caption(), QStringLiteral("Hiba történt:"));
        QCOMPARE(e.message(), QStringLiteral("Ebben a vemsorban nem adható ki több bizonylatszám !!!"));
    }
    // The refused booking leaves no trace: the counter stays at the limit, the stock of 2 is 3
    // only from the first booking, and there is one movement row.
    QCOMPARE(counterValue(*db, u'B'), double(documentCounterLimit));
    QCOMPARE(number(productRow(*db, QStringLiteral("Csavar")).value(QStringLiteral("KESZLB"))), 3.0);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzB_mozg")).size(), 1);
}

void BookingTest::receiptsAndIssuesShareTheCount()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'F', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    // The counter starts at 4 and TTSZF at 3. The receipt then takes number 5 and item 4, and the
    // issue takes number 6 and item 5, so receipts and issues draw on one counter per slot even
    // though their prefixes differ.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLF, TTSZF) VALUES ('Csavar', 20, 10, 3)"));
    EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZF', 4)"));
    DataWorkstation ws(*db);
    const QString warehouse = QStringLiteral("Raktár");
    QCOMPARE(BookReceipt(*ws.data, u'F', warehouse, receipt(QStringLiteral("Csavar"), 5)).documentNumber, QStringLiteral("BEV-0000005"));

    // The issue is built from receipt() and so carries a unit price and a price, but the checks
    // below expect AR and EGYSAR to be 0 in the stored row.
    MovementEntry issue = receipt(QStringLiteral("Csavar"), 6);
    issue.supplier = QStringLiteral("Gyártó ");
    issue.jobNumber = QStringLiteral(" M-12 ");
    const BookingResult r = BookIssue(*ws.data, u'F', warehouse, issue);
    QCOMPARE(r.documentNumber, QStringLiteral("KIV-0000006"));
    QCOMPARE(r.itemNumber, qint64(5));
    // The stock before is 10 + 5 from the receipt; after issuing 6 it is 9. The total is 20 + 5 -
    // 6 = 19.
    QCOMPARE(r.stockBefore, 15.0);
    QCOMPARE(r.stockAfter, 9.0);
    QCOMPARE(r.totalStock, 19.0);
    QCOMPARE(BookReceipt(*ws.data, u'F', warehouse, receipt(QStringLiteral("Csavar"), 1)).documentNumber, QStringLiteral("BEV-0000007"));

    const auto stored = rows(*db, QStringLiteral("SELECT * FROM VemzF_mozg WHERE TTSZ = 5"));
    QCOMPARE(stored.size(), 1);
    const QVariantMap& row = stored.first();
    const QMap<QString, double> numbers{{QStringLiteral("KESZLE"), 15}, {QStringLiteral("KIVET"), 6}, {QStringLiteral("BEVET"), 0},
                                        {QStringLiteral("AR"), 0}, {QStringLiteral("EGYSAR"), 0}, {QStringLiteral("KESZL"), 9}};
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        QVERIFY2(!row.value(it.key()).isNull() && number(row.value(it.key())) == it.value(), qPrintable(it.key()));
    const QMap<QString, QString> texts{{QStringLiteral("KIVBIZ"), QStringLiteral("KIV-0000006")}, {QStringLiteral("BEVBIZ"), QString()},
                                       {QStringLiteral("RKBIZ"), QString()}, {QStringLiteral("EC"), QStringLiteral("M-12")},
                                       {QStringLiteral("SZALL"), QStringLiteral("Gyártó")}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QVERIFY2(row.value(it.key()).toString() == it.value(), qPrintable(it.key()));
    const QVariantMap p = productRow(*db, QStringLiteral("Csavar"));
    // Both stocks end where they began: 10 + 5 - 6 + 1 = 10 for KESZLF, and likewise 20 for AKTK.
    QCOMPARE(number(p.value(QStringLiteral("KESZLF"))), 10.0);
    QCOMPARE(number(p.value(QStringLiteral("AKTK"))), 20.0);
    QCOMPARE(number(p.value(QStringLiteral("TTSZF"))), 6.0);
    QCOMPARE(counterValue(*db, u'F'), 7.0);
}

void BookingTest::receiptEveryColumn_data()
{
    QTest::addColumn<QChar>("slot");
    QTest::newRow("A") << QChar(u'A');
    QTest::newRow("E") << QChar(u'E');
    QTest::newRow("J") << QChar(u'J');
}

void BookingTest::receiptEveryColumn()
{
    QFETCH(QChar, slot);
    // Slots A, E and J cover the first, a middle and the last letter. The optional is dereferenced
    // because only known slot letters are fed in.
    const WarehouseSlotTables tables = *warehouseSlotTables(slot);
    SCHEMA_DATABASE(db);
    const QString warehouse = QStringLiteral("Raktár ") + slot;
    seedWarehouse(*db, slot, warehouse, QStringLiteral("BEV"));
    // A second warehouse with the prefix XXX is seeded so that a number drawn from the wrong
    // warehouse row would show in the document number.
    seedWarehouse(*db, u'B', QStringLiteral("Másik"), QStringLiteral("XXX"));
    // Every slot's stock and item number differ, so a write to the wrong slot shows.
    QStringList sets;
    // Slot E, for example, gets stock 104 and item number 5, and every other slot gets its own
    // pair of values.
    for (QChar s : warehouseSlots())
        sets << QStringLiteral("KESZL%1 = %2, TTSZ%1 = %3").arg(s).arg(100 + s.unicode() - u'A').arg(s.unicode() - u'A' + 1);
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, TIP, AKTK, CIKKSZ, MEGJ) VALUES ('Csavar', 'T', 50, 'C-1', 'sor1')"));
    // A product whose name begins with the same word must stay untouched; its AKTK of 7 is checked
    // afterwards.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) VALUES ('Csavar hosszú', 7)"));
    EXEC(db, QStringLiteral("UPDATE Termek SET %1 WHERE MEGN = 'Csavar'").arg(sets.join(QStringLiteral(", "))));
    // There is no counter row, so the one existing row makes the next number BEV-0000002.
    EXEC(db, QStringLiteral("INSERT INTO %1 (MEGN, TTSZ, BEVBIZ) VALUES ('Más', 1, 'BEV-0000001')").arg(tables.movementTable));

    DataWorkstation ws(*db);
    ws.data->tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar"));
    // Another workstation books meanwhile: the booking must add to the stock as stored now.
    EXEC(db, QStringLiteral("UPDATE Termek SET %1 = %1 + 3, AKTK = AKTK + 3, %2 = %2 + 1 WHERE MEGN = 'Csavar'")
                 .arg(tables.stockColumn, tables.itemNumberColumn));
    const QVariantMap before = productRow(*db, QStringLiteral("Csavar"));
    const double stockBefore = number(before.value(tables.stockColumn));
    const double itemBefore = number(before.value(tables.itemNumberColumn));

    ReceiptEntry e = receipt(QStringLiteral("Csavar"), 12.5);
    e.unitPrice = 1234.25;
    // The price is not quantity times unit price, which would be 15428.125. The stored AR must be
    // the given 15428.25, so the price is stored as entered.
    e.price = 15428.25;
    e.supplier = QStringLiteral("  Szállító Kft ");
    e.document = QStringLiteral(" SZ-1 ");
    // The note keeps its CR LF and is not trimmed, while the supplier, the document and both
    // "other" fields are stored trimmed.
    e.note = QStringLiteral("első sor\r\nmásodik sor");
    e.otherA = QStringLiteral(" a ");
    e.otherB = QStringLiteral("b ");
    const BookingResult r = BookReceipt(*ws.data, slot, warehouse, e);

    QCOMPARE(r.itemNumber, qint64(itemBefore) + 1);
    QCOMPARE(r.documentNumber, QStringLiteral("BEV-0000002"));
    QCOMPARE(r.stockBefore, stockBefore);
    QCOMPARE(r.stockAfter, stockBefore + 12.5);
    // The total is the 50 seeded, plus the 3 from the other workstation, plus the 12.5 booked.
    QCOMPARE(r.totalStock, 53 + 12.5);

    // The product: three columns changed, every other one as it was.
    QVariantMap expectedProduct = before;
    expectedProduct[QStringLiteral("AKTK")] = 53 + 12.5;
    expectedProduct[tables.stockColumn] = stockBefore + 12.5;
    expectedProduct[tables.itemNumberColumn] = itemBefore + 1;
    const QVariantMap after = productRow(*db, QStringLiteral("Csavar"));
    // Equal key lists mean the booking added or dropped no column. Float and double columns are
    // compared through number(), everything else as stored.
    QCOMPARE(after.keys(), expectedProduct.keys());
    for (auto it = expectedProduct.cbegin(); it != expectedProduct.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Float)
            QVERIFY2(number(after.value(it.key())) == number(it.value()), qPrintable(it.key()));
        else
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    QCOMPARE(number(productRow(*db, QStringLiteral("Csavar hosszú")).value(QStringLiteral("AKTK"))), 7.0);

    // The new row, all 24 columns.
    const auto newRows = rows(*db, QStringLiteral("SELECT * FROM %1 WHERE MEGN = 'Csavar'").arg(tables.movementTable));
    QCOMPARE(newRows.size(), 1);
    const QVariantMap row = newRows.first();
    // The movement row has 24 columns, and the check that the two maps together hold 24 entries
    // ensures each column is checked once.
    QCOMPARE(row.size(), 24);
    const QVariantMap texts{
        {QStringLiteral("CRNEV"), QString()},       {QStringLiteral("MEGN"), QStringLiteral("Csavar")},
        {QStringLiteral("SZALL"), QStringLiteral("Szállító Kft")},
        {QStringLiteral("DAT"), vem::text::dateText(QDate(2026, 12, 13))}, {QStringLiteral("BIZ"), QStringLiteral("SZ-1")},
        {QStringLiteral("BEVBIZ"), QStringLiteral("BEV-0000002")}, {QStringLiteral("KIVBIZ"), QString()},
        {QStringLiteral("RKBIZ"), QString()},       {QStringLiteral("MEGJ"), QStringLiteral("első sor\r\nmásodik sor")},
        {QStringLiteral("CTMP"), QString()},        {QStringLiteral("EA"), QStringLiteral("a")},
        {QStringLiteral("EB"), QStringLiteral("b")}, {QStringLiteral("EC"), QString()},
    };
    const QMap<QString, double> numbers{
        {QStringLiteral("KESZLE"), stockBefore}, {QStringLiteral("TTSZ"), itemBefore + 1},
        {QStringLiteral("BEVET"), 12.5},         {QStringLiteral("KIVET"), 0},
        {QStringLiteral("AR"), 15428.25},        {QStringLiteral("EGYSAR"), 1234.25},
        {QStringLiteral("KESZL"), stockBefore + 12.5}, {QStringLiteral("NTMP"), 0},
        {QStringLiteral("BIZNYOMT"), 0},         {QStringLiteral("STORNO"), 0},
        {QStringLiteral("STORNOT"), 0},
    };
    QCOMPARE(texts.size() + numbers.size(), 24);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QVERIFY2(row.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        QVERIFY2(!row.value(it.key()).isNull(), qPrintable(it.key()));
        QVERIFY2(number(row.value(it.key())) == it.value(), qPrintable(it.key()));
    }

    // The new row is the table object's current row, the other row still there.
    Table& movements = *ws.data->movementTable(slot);
    QCOMPARE(movements.recordCount(), 2);
    QCOMPARE(movements.asString(u"MEGN"), QStringLiteral("Csavar"));
    QCOMPARE(movements.asString(u"BEVBIZ"), QStringLiteral("BEV-0000002"));
    QCOMPARE(movements.state(), vem::db::TableState::Browse);
    QCOMPARE(ws.data->tbl_T_Termek->state(), vem::db::TableState::Browse);

    // Printed: only this row.
    QCOMPARE(r.row.slot, slot);
    QCOMPARE(r.row.MEGN, QStringLiteral("Csavar"));
    QCOMPARE(r.row.TTSZ, r.itemNumber);
    QCOMPARE(r.row.documentColumn, QStringLiteral("BEVBIZ"));
    QCOMPARE(r.row.documentNumber, QStringLiteral("BEV-0000002"));
    // The printed flag is set on the booked row only; the other row's BIZNYOMT stays NULL.
    SetDocumentPrinted(*ws.data, r.row);
    const auto printed = rows(*db, QStringLiteral("SELECT MEGN, BIZNYOMT FROM %1 ORDER BY MEGN").arg(tables.movementTable));
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[0].value(QStringLiteral("MEGN")).toString(), QStringLiteral("Csavar"));
    QCOMPARE(number(printed[0].value(QStringLiteral("BIZNYOMT"))), 1.0);
    QVERIFY(printed[1].value(QStringLiteral("BIZNYOMT")).isNull());
    QVERIFY(movements.asBoolean(u"BIZNYOMT"));
}

// The product row as posted comes with the result, though a filter the post leaves takes the
// row out of the view and the cursor to the next product.
void BookingTest::postedProductUnderAFilter()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'A', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    // Csavar's KESZLA is 3, so it passes the filter until the issue of 3 brings it to 0 and the
    // post takes it out of the view.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK, KESZLA, AKTIV) VALUES ('Anya', 'A-1', 4, 4, 1), "
                            "('Csavar', 'C-1', 5, 3, 0), ('Dugó', 'D-1', 9, 9, 1)"));
    DataWorkstation ws(*db);
    Table& products = *ws.data->tbl_T_Termek;
    products.setFilter(QStringLiteral("KESZLA > 0"));
    products.setFiltered(true);
    ReceiptEntry e = receipt(QStringLiteral("Csavar"), 3);
    const BookingResult r = BookIssue(*ws.data, u'A', QStringLiteral("Raktár"), e);
    // The cursor may land on another product or on nothing, but never on Csavar again.
    QVERIFY(products.isEmpty() || products.asString(u"MEGN") != QStringLiteral("Csavar"));
    QCOMPARE(r.totalStock, 2.0);
    QCOMPARE(r.product.value(QStringLiteral("MEGN")), QStringLiteral("Csavar"));
    QCOMPARE(r.product.value(QStringLiteral("CIKKSZ")), QStringLiteral("C-1"));
    // The product comes back as text as posted: AKTK 5 - 3 = "2", KESZLA "0", and AKTIV as
    // "False". The map holds no FOTO key.
    QCOMPARE(r.product.value(QStringLiteral("AKTK")), QStringLiteral("2"));
    QCOMPARE(r.product.value(QStringLiteral("KESZLA")), QStringLiteral("0"));
    QCOMPARE(r.product.value(QStringLiteral("AKTIV")), QStringLiteral("False"));
    QVERIFY(!r.product.contains(QStringLiteral("FOTO")));
}

// Two products stored under one trimmed name share MEGN and item numbers; the printed flag goes
// to the row booked, found by its document number too.
void BookingTest::printedFlagOnTheBookedRowOnly()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'A', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    // TTSZA is 4, so the booking gets item 5, the same as the existing row with the same name.
    // Only the document number tells the two rows apart.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLA, TTSZA) VALUES ('Csavar', 0, 0, 4)"));
    EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ, BEVBIZ, BIZNYOMT) VALUES ('Csavar', 5, 'BEV-0000001', 0)"));
    DataWorkstation ws(*db);
    const BookingResult r = BookReceipt(*ws.data, u'A', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 2));
    QCOMPARE(r.itemNumber, qint64(5));
    SetDocumentPrinted(*ws.data, r.row);
    const auto printed = rows(*db, QStringLiteral("SELECT BEVBIZ, BIZNYOMT FROM VemzA_mozg ORDER BY BEVBIZ"));
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[0].value(QStringLiteral("BEVBIZ")).toString(), QStringLiteral("BEV-0000001"));
    QCOMPARE(number(printed[0].value(QStringLiteral("BIZNYOMT"))), 0.0);
    QCOMPARE(printed[1].value(QStringLiteral("BEVBIZ")).toString(), QStringLiteral("BEV-0000002"));
    QCOMPARE(number(printed[1].value(QStringLiteral("BIZNYOMT"))), 1.0);
}

void BookingTest::unknownProductAndWarehouse()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'A', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLA) VALUES ('Csavar hosszú', 1, 1)"));
    DataWorkstation ws(*db);
    struct Case {
        QString productName;
        QString warehouse;
        BookingError::Kind kind;
        QString message;
    };
    // Names must match exactly: "Csavar" does not find "Csavar hosszú", and the lowercase spelling
    // is not found either.
    const QList<Case> cases{
        {QStringLiteral("Csavar"), QStringLiteral("Raktár"), BookingError::Kind::ProductNotFound,
         QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!")},
        {QStringLiteral("csavar hosszú"), QStringLiteral("Raktár"), BookingError::Kind::ProductNotFound,
         QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!")},
        {QStringLiteral("Csavar hosszú"), QStringLiteral("Raktár új"), BookingError::Kind::WarehouseNotFound,
         QStringLiteral("Nem találhatók a vemsor adatai !!!")},
    };
    // After each refusal the product is back in browse, its stock is untouched, and no movement
    // row or counter row was written.
    for (const Case& c : cases) {
        try {
            BookReceipt(*ws.data, u'A', c.warehouse, receipt(c.productName, 1));
            QFAIL(qPrintable(c.productName + QStringLiteral(": booked")));
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), c.kind);
            QCOMPARE(e.message(), c.message);
            QCOMPARE(e.caption(), QStringLiteral("Hiba történt:"));
        }
        QCOMPARE(ws.data->tbl_T_Termek->state(), vem::db::TableState::Browse);
        QCOMPARE(number(productRow(*db, QStringLiteral("Csavar hosszú")).value(QStringLiteral("KESZLA"))), 1.0);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg")).size(), 0);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM Config")).size(), 0);
    }
    // Another letter selects nothing.
    try {
        // A lowercase letter is not a slot. It gets its own kind but the same message as a missing
        // warehouse.
        BookReceipt(*ws.data, u'a', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar hosszú"), 1));
        QFAIL("booked into slot 'a'");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), BookingError::Kind::UnknownSlot);
        QCOMPARE(e.message(), QStringLiteral("Nem találhatók a vemsor adatai !!!"));
    }
}

// The table object read the products before another workstation stored, changed or removed
// one; the booking goes by what the server holds now.
void BookingTest::productChangedElsewhere()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'B', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    // The workstation reads two products, then the server adds Alátét, changes Csavar and removes
    // Anya, all behind the table object's back.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLB, TTSZB) VALUES ('Csavar', 4, 4, 2), ('Anya', 1, 1, 1)"));
    DataWorkstation ws(*db);
    QCOMPARE(ws.data->tbl_T_Termek->recordCount(), 2);
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLB) VALUES ('Alátét', 0, 0)"));
    EXEC(db, QStringLiteral("UPDATE Termek SET AKTK = 10, KESZLB = 10, TTSZB = 7 WHERE MEGN = 'Csavar'"));
    EXEC(db, QStringLiteral("DELETE FROM Termek WHERE MEGN = 'Anya'"));

    const struct {
        const char* product;
        double stockBefore;
        qint64 item;
    } booked[] = {{"Alátét", 0, 1}, {"Csavar", 10, 8}};
    for (const auto& b : booked) {
        const BookingResult r = BookReceipt(*ws.data, u'B', QStringLiteral("Raktár"), receipt(QString::fromUtf8(b.product), 2));
        QCOMPARE(r.stockBefore, b.stockBefore);
        QCOMPARE(r.itemNumber, b.item);
        const QVariantMap p = productRow(*db, QString::fromUtf8(b.product));
        QCOMPARE(number(p.value(QStringLiteral("KESZLB"))), b.stockBefore + 2);
        QCOMPARE(number(p.value(QStringLiteral("AKTK"))), b.stockBefore + 2);
    }
    try {
        BookReceipt(*ws.data, u'B', QStringLiteral("Raktár"), receipt(QStringLiteral("Anya"), 2));
        QFAIL("booked a removed product");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), BookingError::Kind::ProductNotFound);
        QCOMPARE(e.message(), QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"));
    }
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzB_mozg")).size(), 2);
    // Only the two successful bookings advanced the counter; the removed product consumed no
    // number.
    QCOMPARE(counterValue(*db, u'B'), 2.0);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM Termek")).size(), 2);

    // Renamed elsewhere after the read, and any question about the row answered yes (which reads
    // the table again and may leave another product current): the product chosen is not found,
    // and no other product is booked in its place.
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLB) VALUES ('Bilincs', 5, 5)"));
    // The refresh brings Bilincs into the table object, and the rename then happens on the server
    // only.
    ws.data->tbl_T_Termek->refresh();
    EXEC(db, QStringLiteral("UPDATE Termek SET MEGN = 'Bilincs 2' WHERE MEGN = 'Bilincs'"));
    // The test program's own presenter (unscripted messages fail) comes back afterwards.
    const vem::ui::Messages::Presenter previous = vem::ui::Messages::presenter();
    vem::ui::Messages::setPresenter([](const vem::ui::Message&) { return vem::ui::Answer::Yes; });
    try {
        BookReceipt(*ws.data, u'B', QStringLiteral("Raktár"), receipt(QStringLiteral("Bilincs"), 2));
        QFAIL("booked a renamed product");
    } catch (const BookingError& e) {
        QCOMPARE(e.kind(), BookingError::Kind::ProductNotFound);
    }
    vem::ui::Messages::setPresenter(previous);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzB_mozg")).size(), 2);
    // Bilincs 2 keeps its 5, Csavar has 10 + 2 and Alátét 0 + 2, so no other product took the
    // failed booking.
    for (const char* name : {"Alátét", "Csavar", "Bilincs 2"})
        QCOMPARE(number(productRow(*db, QString::fromUtf8(name)).value(QStringLiteral("KESZLB"))),
                 name == std::string_view("Bilincs 2") ? 5.0 : name == std::string_view("Csavar") ? 12.0 : 2.0);
    QCOMPARE(ws.data->tbl_T_Termek->state(), vem::db::TableState::Browse);
}

// The entry dialogs hold the chosen product's row while the user types; the booking keeps
// that lock and gives it up when it ends, booked or not.
void BookingTest::heldProductRow()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'C', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLC, TTSZC) VALUES ('Csavar', 3, 3, 1)"));
    DataWorkstation ws(*db);
    Table& product = *ws.data->tbl_T_Termek;
    // NOWAIT makes the statement fail at once while the workstation holds the product row, instead
    // of waiting out the lock.
    const auto lockableElsewhere = [&] {
        QSqlQuery q(db->connection());
        return q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Csavar' FOR UPDATE NOWAIT"));
    };
    const struct {
        const char* warehouse;
        int rows;
        double stock;
    } cases[] = {{"Nincs ilyen", 0, 3}, {"Raktár", 1, 5}};
    for (const auto& c : cases) {
        QVERIFY(product.locate(u"MEGN", QStringLiteral("Csavar")));
        // edit() takes the row lock, which the following check confirms before the booking starts.
        product.edit();
        QVERIFY(!lockableElsewhere());
        try {
            BookReceipt(*ws.data, u'C', QString::fromUtf8(c.warehouse), receipt(QStringLiteral("Csavar"), 2));
            QVERIFY(c.rows == 1);
        } catch (const BookingError& e) {
            QCOMPARE(e.kind(), BookingError::Kind::WarehouseNotFound);
        }
        // In both cases the booking ends in browse with the lock released.
        QCOMPARE(product.state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere());
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzC_mozg")).size(), c.rows);
        QCOMPARE(number(productRow(*db, QStringLiteral("Csavar")).value(QStringLiteral("KESZLC"))), c.stock);
    }
    QVERIFY(product.locate(u"MEGN", QStringLiteral("Csavar")));
    // The table object shows the stock the second booking wrote.
    QCOMPARE(product.asFloat(u"KESZLC"), 5.0);
}

// A receipt booked while the warehouse's movement list of 100,000 rows is still being read holds
// its row locks (from the product's choice to the commit) no longer than when the list has been
// read whole: the list's remaining rows are not read under the locks. Read afterwards, the list
// holds the row booked.
void BookingTest::bookingIntoAListStillRead()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'C', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLC, TTSZC) VALUES ('Csavar', 0, 0, 0)"));
    // The 100,000 rows come from MariaDB's sequence table, each with its own item number.
    EXEC(db, QStringLiteral("INSERT INTO VemzC_mozg (MEGN, TTSZ, BEVBIZ, DAT) SELECT 'Régi', seq, 'X', '2026.01.01' FROM seq_1_to_100000"));
    const vem::test::ReadStep step(100);
    DataWorkstation ws(*db);
    Table& product = *ws.data->tbl_T_Termek;
    Table& movements = *ws.data->movementTable(u'C');
    QElapsedTimer clock;
    clock.start();
    qint64 committedAt = 0;
    // committedAt is set by the connection's commit signal. lockedFor subtracts the time just
    // before edit() takes the lock and returns milliseconds, or -1 when the product is not found.
    QObject::connect(ws.data->UniConnection1, &vem::db::Connection::unitCommitted, [&] { committedAt = clock.nsecsElapsed(); });
    // The time from the product's lock to the commit.
    const auto lockedFor = [&]() -> double {
        if (!product.locate(u"MEGN", QStringLiteral("Csavar")))
            return -1;
        const qint64 lockedAt = clock.nsecsElapsed();
        product.edit();
        BookReceipt(*ws.data, u'C', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 1));
        return double(committedAt - lockedAt) / 1e6;
    };
    double readWhole = 0, stillRead = 0;
    // The document counter is made once, from the table's rows.
    lockedFor();
    // Three rounds are run and the smallest time of each kind is kept, which damps the noise of a
    // busy machine.
    for (int round = 0; round < 3; ++round) {
        movements.refresh();
        movements.readAllRows();
        const double whole = lockedFor();
        movements.refresh();
        movements.first();
        QVERIFY(!movements.allRowsRead());
        const double still = lockedFor();
        readWhole = round == 0 ? whole : std::min(readWhole, whole);
        stillRead = round == 0 ? still : std::min(stillRead, still);
    }
    QVERIFY(readWhole >= 0 && stillRead >= 0);
    // A list read under the locks would take far longer; the bound allows three times the
    // whole-list time plus 30 ms.
    QVERIFY2(stillRead < 3 * readWhole + 30,
             qPrintable(QStringLiteral("locked %1 ms with the list still read, %2 ms with it read whole").arg(stillRead).arg(readWhole)));
    movements.refresh();
    // Seven bookings were made: one before the rounds and two in each of the three rounds.
    QCOMPARE(movements.recordCount(), 100000 + 7);
    QVERIFY(movements.locate(u"MEGN", QStringLiteral("Csavar")));
}

void BookingTest::connectionKilled_data()
{
    // The three rows kill the connection after the product lock, after the product post, and after
    // the movement row's post.
    QTest::addColumn<QString>("table"); // the table object whose signal kills the unit's connection
    QTest::addColumn<QString>("signal");
    QTest::newRow("product locked") << "tbl_T_Termek" << "stateChanged";
    QTest::newRow("product posted") << "tbl_T_Termek" << "afterPost";
    QTest::newRow("movement row posted") << "tbl_RA_mozg" << "afterPost";
}

void BookingTest::connectionKilled()
{
    QFETCH(QString, table);
    QFETCH(QString, signal);
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'A', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLA, TTSZA) VALUES ('Csavar', 4, 4, 0)"));
    DataWorkstation ws(*db);
    Table* t = ws.data->table(table);
    QVERIFY(t);
    bool killed = false;
    const auto kill = [&] {
        // The kill happens once, only while a unit is open, and for stateChanged only once the
        // product is in edit, that is, after its lock is taken.
        if (killed || !ws.data->UniConnection1->activeUnit() || (signal == QLatin1String("stateChanged") && t->state() != vem::db::TableState::Edit))
            return;
        killed = true;
        killAndWait(*db, unitConnectionId(*ws.data));
    };
    QMetaObject::Connection c = signal == QLatin1String("afterPost") ? QObject::connect(t, &Table::afterPost, kill)
                                                                      : QObject::connect(t, &Table::stateChanged, kill);
    QVERIFY_THROWS_EXCEPTION(DbError, BookReceipt(*ws.data, u'A', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 3)));
    QVERIFY(killed);
    QObject::disconnect(c);
    // Nothing of the failed booking remains on the server or in the movement table object.
    QCOMPARE(number(productRow(*db, QStringLiteral("Csavar")).value(QStringLiteral("KESZLA"))), 4.0);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg")).size(), 0);
    QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 0);
    QCOMPARE(ws.data->tbl_T_Termek->state(), vem::db::TableState::Browse);

    // Store again: exactly one booking.
    const BookingResult r = BookReceipt(*ws.data, u'A', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 3));
    // The retry gets item 1, number 0000001 and counter 1, so the killed attempt used up neither
    // an item number nor a document number.
    QCOMPARE(r.itemNumber, qint64(1));
    QCOMPARE(r.documentNumber, QStringLiteral("BEV-0000001"));
    const QVariantMap p = productRow(*db, QStringLiteral("Csavar"));
    QCOMPARE(number(p.value(QStringLiteral("KESZLA"))), 7.0);
    QCOMPARE(number(p.value(QStringLiteral("AKTK"))), 7.0);
    QCOMPARE(number(p.value(QStringLiteral("TTSZA"))), 1.0);
    const auto stored = rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(number(stored[0].value(QStringLiteral("KESZLE"))), 4.0);
    QCOMPARE(number(stored[0].value(QStringLiteral("KESZL"))), 7.0);
    QCOMPARE(counterValue(*db, u'A'), 1.0);
    QCOMPARE(ws.data->movementTable(u'A')->recordCount(), 1);
}

void BookingTest::transfer()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'H', QStringLiteral("Forrás"), QStringLiteral("BEV"));
    seedWarehouse(*db, u'C', QStringLiteral("Cél"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLH, TTSZH, KESZLC, KESZLA, TTSZA) VALUES ('Csavar', 11, 10, 2, 1, 7, 7)"));
    // H's counter is 6, while C has no counter and two rows. The transfer number is therefore
    // RAK-0000007, and C's counter is built from its rows as 3.
    EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZH', 6)"));
    EXEC(db, QStringLiteral("INSERT INTO VemzC_mozg (MEGN, TTSZ) VALUES ('Más', 1), ('Más', 2)"));
    DataWorkstation ws(*db);
    MovementEntry e = receipt(QStringLiteral("Csavar"), 4);
    e.supplier = QStringLiteral("Gyártó");
    e.document = QStringLiteral("B-9");
    e.note = QStringLiteral("át");

    // The same warehouse on both sides is refused.
    try {
        // The refusal comes before anything is written, so the checks below find no rows from it.
        BookTransfer(*ws.data, u'H', QStringLiteral("Forrás"), QStringLiteral("Forrás"), e);
        QFAIL("transferred into the source");
    } catch (const BookingError& error) {
        QCOMPARE(error.kind(), BookingError::Kind::SameWarehouse);
    }
    // The connection lost after the issuing row: neither row, no stock moved.
    bool killed = false;
    // The kill comes after the source's issuing row is posted. Neither row remains and C keeps
    // only its two rows.
    QMetaObject::Connection c = QObject::connect(ws.data->movementTable(u'H'), &Table::afterPost, [&] {
        if (killed)
            return;
        killed = true;
        killAndWait(*db, unitConnectionId(*ws.data));
    });
    QVERIFY_THROWS_EXCEPTION(DbError, BookTransfer(*ws.data, u'H', QStringLiteral("Forrás"), QStringLiteral("Cél"), e));
    QObject::disconnect(c);
    QVERIFY(killed);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzH_mozg")).size(), 0);
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzC_mozg")).size(), 2);

    // The blanks around the target name do not keep it from being found.
    const TransferResult r = BookTransfer(*ws.data, u'H', QStringLiteral("Forrás"), QStringLiteral(" Cél "), e);
    QCOMPARE(r.documentNumber, QStringLiteral("RAK-0000007"));
    QCOMPARE(r.targetSlot, QChar(u'C'));
    // Neither warehouse's movement rows were read for the booking: they are read at next use.
    QVERIFY(!ws.data->movementTable(u'H')->rowsRead());
    QVERIFY(!ws.data->movementTable(u'C')->rowsRead());
    QCOMPARE(r.source.itemNumber, qint64(3));
    QCOMPARE(r.target.itemNumber, qint64(1));
    const QVariantMap p = productRow(*db, QStringLiteral("Csavar"));
    // AKTK stays at 11 because the stock only moves from slot H (10 - 4) to C (1 + 4). Slot A is
    // seeded as a control that must not change.
    const QMap<QString, double> productNumbers{{QStringLiteral("AKTK"), 11}, {QStringLiteral("KESZLH"), 6}, {QStringLiteral("TTSZH"), 3},
                                               {QStringLiteral("KESZLC"), 5}, {QStringLiteral("TTSZC"), 1},
                                               {QStringLiteral("KESZLA"), 7}, {QStringLiteral("TTSZA"), 7}};
    for (auto it = productNumbers.cbegin(); it != productNumbers.cend(); ++it)
        QVERIFY2(number(p.value(it.key())) == it.value(), qPrintable(it.key()));

    struct Side {
        QString table;
        QString crnev;
        double keszle, ttsz, bevet, kivet, keszl;
    };
    // Each side's CRNEV names the other warehouse, and both rows carry the one transfer number.
    const QList<Side> sides{{QStringLiteral("VemzH_mozg"), QStringLiteral("Cél"), 10, 3, 0, 4, 6},
                            {QStringLiteral("VemzC_mozg"), QStringLiteral("Forrás"), 1, 1, 4, 0, 5}};
    for (const Side& side : sides) {
        const auto stored = rows(*db, QStringLiteral("SELECT * FROM %1 WHERE MEGN = 'Csavar'").arg(side.table));
        QCOMPARE(stored.size(), 1);
        const QVariantMap& row = stored.first();
        QCOMPARE(row.value(QStringLiteral("CRNEV")).toString(), side.crnev);
        QCOMPARE(row.value(QStringLiteral("RKBIZ")).toString(), QStringLiteral("RAK-0000007"));
        QCOMPARE(row.value(QStringLiteral("BEVBIZ")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("KIVBIZ")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("SZALL")).toString(), QStringLiteral("Gyártó"));
        QCOMPARE(row.value(QStringLiteral("BIZ")).toString(), QStringLiteral("B-9"));
        QCOMPARE(row.value(QStringLiteral("MEGJ")).toString(), QStringLiteral("át"));
        QCOMPARE(number(row.value(QStringLiteral("KESZLE"))), side.keszle);
        QCOMPARE(number(row.value(QStringLiteral("TTSZ"))), side.ttsz);
        QCOMPARE(number(row.value(QStringLiteral("BEVET"))), side.bevet);
        QCOMPARE(number(row.value(QStringLiteral("KIVET"))), side.kivet);
        QCOMPARE(number(row.value(QStringLiteral("KESZL"))), side.keszl);
        QCOMPARE(number(row.value(QStringLiteral("AR"))), 0.0);
    }
    // Each warehouse's count rose with its row.
    QCOMPARE(counterValue(*db, u'H'), 7.0);
    QCOMPARE(counterValue(*db, u'C'), 3.0);
    // The issuing row is the source table object's current row.
    QCOMPARE(ws.data->movementTable(u'H')->asInteger(u"TTSZ"), qint64(3));
    QCOMPARE(ws.data->movementTable(u'H')->asString(u"CRNEV"), QStringLiteral("Cél"));
}

void BookingTest::twoWorkstationsInterleaved()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'D', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) VALUES ('Csavar', 0), ('Anya', 0)"));
    DataWorkstation one(*db);
    DataWorkstation two(*db);

    // Workstation one is in the middle of a booking, holding the product and the counter.
    QString firstNumber;
    {
        // The steps of a receipt are run by hand inside one unit, so workstation one holds the
        // product and the counter while two tries to book.
        vem::db::UnitOfWork unit(*one.data->UniConnection1);
        FindChosenProduct(*one.data, QStringLiteral("Csavar"));
        const qint64 item = NextItemNumber(*one.data, u'D');
        const WarehouseRow warehouse = FindCurrentWarehouseRow(*one.data, u'D', QStringLiteral("Raktár"));
        firstNumber = NextDocumentNumber(*one.data, warehouse, MovementKind::Receipt);

        // Workstation two books another product in the same warehouse: it waits for the counter,
        // the user gives up at the retry question, and nothing is written.
        {
            vem::test::MessageScript script;
            script.expect(QStringLiteral("Figyelem:"),
                          QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                          vem::ui::Answer::No);
            // Answering No to the retry question ends two's booking with SilentAbort, and the
            // check after it finds nothing stored.
            QVERIFY_THROWS_EXCEPTION(vem::db::SilentAbort,
                                     BookReceipt(*two.data, u'D', QStringLiteral("Raktár"), receipt(QStringLiteral("Anya"), 2)));
            QString why;
            QVERIFY2(script.verify(&why), qPrintable(why));
        }
        QCOMPARE(number(productRow(*db, QStringLiteral("Anya")).value(QStringLiteral("KESZLD"))), 0.0);

        // The stock before is returned and used to fill the movement row, which is built field by
        // field as a booking would build it.
        const double before = UpdateProductStock(*one.data, u'D', 5, 5, item);
        MovementRow row;
        row.MEGN = QStringLiteral("Csavar");
        row.TTSZ = item;
        row.KESZLE = before;
        row.BEVET = 5;
        row.KESZL = before + 5;
        row.BEVBIZ = firstNumber;
        InsertMovementRow(*one.data, u'D', row);
        unit.commit();
    }
    // Once one commits, two books normally: it gets the next number, 0000002, and item 1, since
    // its product had none.
    const BookingResult second = BookReceipt(*two.data, u'D', QStringLiteral("Raktár"), receipt(QStringLiteral("Anya"), 2));
    QCOMPARE(firstNumber, QStringLiteral("BEV-0000001"));
    QCOMPARE(second.documentNumber, QStringLiteral("BEV-0000002"));
    QCOMPARE(second.itemNumber, qint64(1));
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzD_mozg")).size(), 2);
    QCOMPARE(counterValue(*db, u'D'), 2.0);
}

void BookingTest::twoWorkstationsStaleTables()
{
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'G', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLG) VALUES ('Csavar', 1, 1)"));
    DataWorkstation one(*db);
    DataWorkstation two(*db);
    // Both read their tables now; each then books without seeing the other's rows.
    for (DataWorkstation* ws : {&one, &two}) {
        ws->data->movementTable(u'G')->readRows();
        QCOMPARE(ws->data->movementTable(u'G')->recordCount(), 0);
    }
    const QList<std::pair<DataWorkstation*, double>> bookings{{&one, 5}, {&two, 3}, {&one, 2}, {&two, 0.5}};
    QStringList numbers;
    // The numbers run 1 to 4 in booking order whichever workstation books, because the counter
    // lives on the server.
    for (const auto& [ws, quantity] : bookings)
        numbers << BookReceipt(*ws->data, u'G', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), quantity)).documentNumber;
    QCOMPARE(numbers, (QStringList{QStringLiteral("BEV-0000001"), QStringLiteral("BEV-0000002"),
                                   QStringLiteral("BEV-0000003"), QStringLiteral("BEV-0000004")}));

    const auto stored = rows(*db, QStringLiteral("SELECT * FROM VemzG_mozg ORDER BY TTSZ"));
    QCOMPARE(stored.size(), 4);
    double stock = 1;
    // Each row starts from the stock the previous row ended with: 1, 6, 9, 11, and the last ends
    // at 11.5.
    for (int i = 0; i < stored.size(); ++i) {
        QCOMPARE(number(stored[i].value(QStringLiteral("TTSZ"))), double(i + 1));
        QCOMPARE(number(stored[i].value(QStringLiteral("KESZLE"))), stock);
        stock += number(stored[i].value(QStringLiteral("BEVET")));
        QCOMPARE(number(stored[i].value(QStringLiteral("KESZL"))), stock);
    }
    const QVariantMap p = productRow(*db, QStringLiteral("Csavar"));
    QCOMPARE(number(p.value(QStringLiteral("KESZLG"))), 1 + 5 + 3 + 2 + 0.5);
    QCOMPARE(number(p.value(QStringLiteral("AKTK"))), 1 + 5 + 3 + 2 + 0.5);
    QCOMPARE(number(p.value(QStringLiteral("TTSZG"))), 4.0);
    // Each table object holds what it read plus its own rows.
    QCOMPARE(one.data->movementTable(u'G')->recordCount(), 2);
    QCOMPARE(two.data->movementTable(u'G')->recordCount(), 2);
}

void BookingTest::counterHeldPastTheWait_data()
{
    // When creating, there is no Config row and the other session holds the counter's named lock,
    // as a session creating the counter would. Otherwise it holds the counter row in an open
    // transaction.
    QTest::addColumn<bool>("creating"); // the counter is missing, another session creates it
    QTest::addColumn<bool>("retry");
    QTest::newRow("counter row held, Nem") << false << false;
    QTest::newRow("counter row held, Igen once it is free") << false << true;
    QTest::newRow("counter being created, Igen once it is free") << true << true;
}

// Another workstation holds the counter past the lock wait: the shared retry question. "Nem" ends
// the booking silently with nothing written and the product given up; "Igen" locks again in the
// same transaction and books once.
void BookingTest::counterHeldPastTheWait()
{
    QFETCH(bool, creating);
    QFETCH(bool, retry);
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'C', QStringLiteral("Raktár"), QStringLiteral("BEV"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLC) VALUES ('Csavar', 2, 2)"));
    EXEC(db, QStringLiteral("INSERT INTO VemzC_mozg (MEGN, TTSZ, KIVBIZ) VALUES ('Más', 1, 'KIV-x')"));
    if (!creating)
        EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZC', 4)"));
    QSqlDatabase other = db->openConnection();
    QSqlQuery hold(other);
    if (creating) {
        hold.prepare(QStringLiteral("SELECT GET_LOCK(?, 0)"));
        hold.addBindValue(vem::db::NamedLock::scopedName(db->name(), documentCounterName(u'C')));
        // GET_LOCK with a zero timeout returns 1 only when the lock was taken at once.
        VEM_VERIFY_SQL(hold, hold.exec() && hold.next() && hold.value(0).toInt() == 1);
    } else {
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("BEGIN")));
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZC' FOR UPDATE")));
    }
    // The lock is released on the other connection itself, by RELEASE_LOCK or by rolling back the
    // transaction.
    const auto release = [&] {
        QSqlQuery q(other);
        if (creating) {
            q.prepare(QStringLiteral("DO RELEASE_LOCK(?)"));
            q.addBindValue(vem::db::NamedLock::scopedName(db->name(), documentCounterName(u'C')));
        }
        VEM_VERIFY_SQL(q, creating ? q.exec() : q.exec(QStringLiteral("ROLLBACK")));
    };
    DataWorkstation ws(*db);
    const QVariantMap before = productRow(*db, QStringLiteral("Csavar"));
    vem::test::MessageScript script;
    script.expect(QStringLiteral("Figyelem:"),
                  QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                  retry ? vem::ui::Answer::Yes : vem::ui::Answer::No)
        .whileShown([&](QMessageBox*) {
            if (retry)
                release();
        });
    const auto book = [&] { return BookReceipt(*ws.data, u'C', QStringLiteral("Raktár"), receipt(QStringLiteral("Csavar"), 1)); };
    if (retry) {
        // A counter being created is made from the one existing row, giving 2; the held counter of
        // 4 gives 5.
        QCOMPARE(book().documentNumber, creating ? QStringLiteral("BEV-0000002") : QStringLiteral("BEV-0000005"));
        QCOMPARE(counterValue(*db, u'C'), creating ? 2.0 : 5.0);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzC_mozg WHERE MEGN = 'Csavar'")).size(), 1);
        QCOMPARE(number(productRow(*db, QStringLiteral("Csavar")).value(QStringLiteral("KESZLC"))), 3.0);
    } else {
        QVERIFY_THROWS_EXCEPTION(vem::db::SilentAbort, book());
        release();
        QCOMPARE(counterValue(*db, u'C'), 4.0);
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzC_mozg WHERE MEGN = 'Csavar'")).size(), 0);
        // After No, the whole product row is unchanged, compared column by column.
        QCOMPARE(productRow(*db, QStringLiteral("Csavar")), before);
    }
    QString why;
    QVERIFY2(script.verify(&why), qPrintable(why));
    QCOMPARE(ws.data->tbl_T_Termek->state(), vem::db::TableState::Browse);
    // No unit of work stays open after the question, whether the answer was Yes or No.
    QVERIFY(!ws.data->UniConnection1->activeUnit());
}

void BookingTest::stockAfterAsStored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("issue") << "issue";
    QTest::newRow("transfer") << "transfer";
}

// 131072,02 is stored as the float 131072,015625; less 0,01 it stays that float. The stock after
// and AKTK that a booking gives are what the columns hold, not 131072,01.
void BookingTest::stockAfterAsStored()
{
    QFETCH(QString, kind);
    SCHEMA_DATABASE(db);
    seedWarehouse(*db, u'C', QStringLiteral("Raktár C"), QStringLiteral("BEV"));
    seedWarehouse(*db, u'D', QStringLiteral("Raktár D"), QStringLiteral("BED"));
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK, KESZLC, KESZLD) VALUES ('Csavar', 131072.02, 131072.02, 0)"));
    DataWorkstation ws(*db);
    MovementEntry entry = receipt(QStringLiteral("Csavar"), 0.01);
    BookingResult r;
    if (kind == u"issue") {
        r = BookIssue(*ws.data, u'C', QStringLiteral("Raktár C"), entry);
    } else {
        // For a transfer, the source side's result is checked, since it is the side that issues
        // from slot C.
        r = BookTransfer(*ws.data, u'C', QStringLiteral("Raktár C"), QStringLiteral("Raktár D"), entry).source;
    }
    const QVariantMap product = productRow(*db, QStringLiteral("Csavar"));
    const auto stored = rows(*db, QStringLiteral("SELECT KESZL FROM VemzC_mozg"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(vem::text::formatNumber(r.stockAfter), QStringLiteral("131072,02"));
    // The results are compared as float with the stored columns, so they must hold the value the
    // columns hold, not the exact decimal.
    QCOMPARE(float(r.stockAfter), float(number(product.value(QStringLiteral("KESZLC")))));
    QCOMPARE(float(r.stockAfter), float(number(stored.first().value(QStringLiteral("KESZL")))));
    QCOMPARE(float(r.totalStock), float(number(product.value(QStringLiteral("AKTK")))));
    QCOMPARE(vem::text::formatNumber(r.totalStock), QStringLiteral("131072,02"));
}

int main(int argc, char** argv)
{
    // QApplication, not QCoreApplication, is created because the retry question is shown as a
    // message box.
    QApplication app(argc, argv);
    // A retry question nobody expects fails the test instead of waiting for a user.
    vem::test::failOnUnscriptedDialogs();
    BookingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "booking_test.moc"
