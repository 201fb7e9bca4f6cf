// The barcode entry dialogs inside the application on a test server, fed by a reader at reader
// pace: codes booked or refused once each and in order, also while a booking waits for a lock
// and while a retry question is up; the rows written column by column; the lookups by code; the
// setup checks; a booking whose connection is lost on the way; leaving a reading dialog with a
// code half read.
#include "movements/barcode_entries.h"
#include "platform/db/connection.h"
#include "platform/forms/focus_next.h"
#include "platform/text/date_text.h"
#include "platform/text/number_text.h"
#include "tests/movements/barcode_fixture.h"

#include <QMessageBox>
#include <QTimer>

using namespace vem::test;
using vem::ui::Answer;

namespace {

// Caption of the warning boxes the tests expect; the lost-connection report and most setup
// refusals carry it.
const QString warning = QStringLiteral("Figyelem:");
// Prefix of the log line for a refused code; the code read follows it, so the empty code in
// readerFeed logs the prefix alone.
const QString notFound = QStringLiteral("Nem található a beolvasott termék !!! - ");
// The retry question that retryQuestion answers, shown when the product or the document counter is
// held by another connection.
const QString editRetryQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
const QString connectionLost = QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");

// Two warehouses and three products, each with a code in every code column.
void seed(TestDatabase& db)
{
    QSqlQuery q(db.connection());
    // Each warehouse row carries the prefixes that document numbers start with: the tests expect
    // BEA-, KIA- and RAA- numbers for receipt, issue and transfer out of slot A, and BEJ- and RAJ-
    // for slot J.
    VEM_VERIFY_SQL(q, q.exec(QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                            "('Első', 'BEA', 'KIA', 'RAA', 'A'), ('Tizedik', 'BEJ', 'KIJ', 'RAJ', 'J')")));
    // The values the tests trace from. Csavar M5 starts at AKTK 40, KESZLA 36, TTSZA 11, KESZLJ 4
    // and TTSZJ 2, so its first receipt of 1,00 in A logs item 12 and stock 37. Anya M5 and Alátét
    // carry CIKKSZ 123 and 1234, one a prefix of the other, which lookups uses to show that
    // matching is exact.
    VEM_VERIFY_SQL(q, q.exec(QStringLiteral(
                          "INSERT INTO Termek (MEGN, CIKKSZ, KODSZ, TKODSZ, SZSZ, ME, AKTK, KESZLA, TTSZA, KESZLJ, TTSZJ) VALUES "
                          "('Csavar M5', 'CS-05', '5990001000011', 'T-5', 'SZ-1', 'db', 40, 36, 11, 4, 2),"
                          "('Anya M5', '123', '5990001000028', 'T-6', 'SZ-2', 'db', 5, 5, 0, 0, 0),"
                          "('Alátét', '1234', '5990001000035', 'T-7', NULL, 'db', 0, 0, 0, 0, 0)")));
}

// Builds the log line expected for one booked code from its article, name, new item number and new
// stock as formatNumber prints it. For example, booked("CS-05", "Csavar M5", 12, 37) gives the
// same line that columnCases spells out for the first receipt in A.
QString booked(const QString& article, const QString& name, int item, double stock)
{
    return QStringLiteral("%1 - %2 - Tétel szám: %3 - Új készlet a vemsorban: %4")
        .arg(article, name)
        .arg(item)
        .arg(vem::text::formatNumber(stock));
}

// The button of a box shown now, by its text.
QAbstractButton* button(QMessageBox* box, const QString& text)
{
    // Compares the button text exactly; when no button carries the text, the loop ends and nullptr
    // is returned.
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The rows of a movement table in the order they were booked.
QList<QVariantMap> movementRows(TestDatabase& db, const char* table)
{
    // Each booking fills one of BEVBIZ, KIVBIZ or RKBIZ with a zero-padded number, so the text
    // order follows the counter: BEA-0000008 sorts before BEA-0000009. readerFeed relies on this
    // to pair rows with codes in the order read.
    return rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY BEVBIZ, KIVBIZ, RKBIZ").arg(QString::fromLatin1(table)));
}

// One kind's booking from the setup to the rows: the run's settings, the codes read, what the
// log shows and what the server holds afterwards.
struct ColumnCase {
    // The data-row name that columns_data gives the case.
    const char* name;
    // The setup form's name as shownSetup takes it: Form48 for a receipt, Form172 for an issue,
    // Form174 for a transfer.
    const char* setup;
    // Only its first character is used by columns, to pick the movement table whose count the
    // setup's Label2 must show.
    const char* slot;
    const char* warehouse;
    const char* target; // the transfer's
    // Put into MaskEdit1 as is, in the padded form the mask shows, for example "        2,50".
    const char* quantity;
    // Fed in this order; a second code checks what the first booking left behind.
    QStringList codes;
    // The setup dialog's log lines after the run, in order.
    QStringList log;
    QList<std::pair<const char*, QVariantMap>> stored; // a movement table and its one row (empty: none)
    QVariantMap product;                                // Csavar M5 afterwards
};

// A booked row's columns, all 24; `changes` holds those of the kind and the booking.
QVariantMap movementRow(const QVariantMap& changes)
{
    // Values every booking in columns writes unless the case overrides them: empty texts, zero
    // numbers, today's date as todayText formats it, and EA equal to the " 1. kapu" that columns
    // types into Edit1, leading blank kept.
    QVariantMap row{{QStringLiteral("CRNEV"), QString()}, {QStringLiteral("MEGN"), QStringLiteral("Csavar M5")},
                    {QStringLiteral("SZALL"), QString()}, {QStringLiteral("DAT"), vem::text::todayText()},
                    {QStringLiteral("BIZ"), QString()},   {QStringLiteral("BEVET"), 0.0},
                    {QStringLiteral("KIVET"), 0.0},       {QStringLiteral("AR"), 0.0},
                    {QStringLiteral("EGYSAR"), 0.0},      {QStringLiteral("BEVBIZ"), QString()},
                    {QStringLiteral("KIVBIZ"), QString()}, {QStringLiteral("RKBIZ"), QString()},
                    {QStringLiteral("BIZNYOMT"), 0.0},    {QStringLiteral("MEGJ"), QString()},
                    {QStringLiteral("STORNO"), 0.0},      {QStringLiteral("STORNOT"), 0.0},
                    {QStringLiteral("NTMP"), 0.0},        {QStringLiteral("CTMP"), QString()},
                    {QStringLiteral("EA"), QStringLiteral(" 1. kapu")}, {QStringLiteral("EB"), QString()},
                    {QStringLiteral("EC"), QString()}};
    // Inserting a whole map overwrites keys already present, so the case's values replace these
    // defaults; for example, BEVET becomes 1.0 for a receipt of 1,00.
    row.insert(changes);
    return row;
}

// Builds the cases afresh on each call; columns_data keeps only the index and columns rebuilds the
// list and picks by it, so both calls must yield the same order.
QList<ColumnCase> columnCases()
{
    using M = QVariantMap;
    // The literals hold accented names such as Első, so they are read as UTF-8.
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // Traced values: a receipt of 2,50 in J takes KESZLJ from 4 to 6,5 and AKTK from 40 to 42,5.
    // An issue of 36 in A leaves KESZLA 0 and AKTK 4. A transfer keeps AKTK at 40, moves stock
    // between KESZLA and KESZLJ, and writes one row per warehouse table, each naming the other
    // warehouse in CRNEV and both sharing the source's RA number. A target typed as " Tizedik ",
    // blanks around it, still books.
    return {
        {"receipt in A", "Form48", "A", "Első", "", "        1,00", {s("CS-05")},
         {s("CS-05 - Csavar M5 - Tétel szám: 12 - Új készlet a vemsorban: 37")},
         {{"VemzA_mozg", movementRow(M{{s("KESZLE"), 36.0}, {s("TTSZ"), 12.0}, {s("BEVET"), 1.0}, {s("KESZL"), 37.0},
                                        {s("BEVBIZ"), s("BEA-0000001")}})}},
         M{{s("AKTK"), 41.0}, {s("KESZLA"), 37.0}, {s("TTSZA"), 12.0}, {s("KESZLJ"), 4.0}, {s("TTSZJ"), 2.0}}},
        {"receipt in J", "Form48", "J", "Tizedik", "", "        2,50", {s("CS-05")},
         {s("CS-05 - Csavar M5 - Tétel szám: 3 - Új készlet a vemsorban: 6,5")},
         {{"VemzJ_mozg", movementRow(M{{s("KESZLE"), 4.0}, {s("TTSZ"), 3.0}, {s("BEVET"), 2.5}, {s("KESZL"), 6.5},
                                        {s("BEVBIZ"), s("BEJ-0000001")}})}},
         M{{s("AKTK"), 42.5}, {s("KESZLA"), 36.0}, {s("TTSZA"), 11.0}, {s("KESZLJ"), 6.5}, {s("TTSZJ"), 3.0}}},
        // The whole stock goes; the next code finds none left and names the product.
        {"issue of the whole stock", "Form172", "A", "Első", "", "       36,00", {s("CS-05"), s("CS-05")},
         {s("CS-05 - Csavar M5 - Tétel szám: 12 - Új készlet a vemsorban: 0"),
          s("CS-05 - Csavar M5 - A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!")},
         {{"VemzA_mozg", movementRow(M{{s("KESZLE"), 36.0}, {s("TTSZ"), 12.0}, {s("KIVET"), 36.0}, {s("KESZL"), 0.0},
                                        {s("KIVBIZ"), s("KIA-0000001")}})}},
         M{{s("AKTK"), 4.0}, {s("KESZLA"), 0.0}, {s("TTSZA"), 12.0}, {s("KESZLJ"), 4.0}, {s("TTSZJ"), 2.0}}},
        {"transfer A to J", "Form174", "A", "Első", " Tizedik ", "        3,00", {s("CS-05")},
         {s("CS-05 - Csavar M5 - Tétel szám forrás vemsor: 12 - Tétel szám cél vemsorban: 3 - Új készlet forrás "
            "vemsorban: 33 - Új készlet cél vemsorban: 7")},
         {{"VemzA_mozg", movementRow(M{{s("CRNEV"), s("Tizedik")}, {s("KESZLE"), 36.0}, {s("TTSZ"), 12.0}, {s("KIVET"), 3.0},
                                        {s("KESZL"), 33.0}, {s("RKBIZ"), s("RAA-0000001")}})},
          {"VemzJ_mozg", movementRow(M{{s("CRNEV"), s("Első")}, {s("KESZLE"), 4.0}, {s("TTSZ"), 3.0}, {s("BEVET"), 3.0},
                                        {s("KESZL"), 7.0}, {s("RKBIZ"), s("RAA-0000001")}})}},
         M{{s("AKTK"), 40.0}, {s("KESZLA"), 33.0}, {s("TTSZA"), 12.0}, {s("KESZLJ"), 7.0}, {s("TTSZJ"), 3.0}}},
        {"transfer J to A, the whole stock", "Form174", "J", "Tizedik", "Első", "        4,00", {s("CS-05"), s("CS-05")},
         {s("CS-05 - Csavar M5 - Tétel szám forrás vemsor: 3 - Tétel szám cél vemsorban: 12 - Új készlet forrás "
            "vemsorban: 0 - Új készlet cél vemsorban: 40"),
          s("CS-05 - Csavar M5 - Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!")},
         {{"VemzJ_mozg", movementRow(M{{s("CRNEV"), s("Első")}, {s("KESZLE"), 4.0}, {s("TTSZ"), 3.0}, {s("KIVET"), 4.0},
                                        {s("KESZL"), 0.0}, {s("RKBIZ"), s("RAJ-0000001")}})},
          {"VemzA_mozg", movementRow(M{{s("CRNEV"), s("Tizedik")}, {s("KESZLE"), 36.0}, {s("TTSZ"), 12.0}, {s("BEVET"), 4.0},
                                        {s("KESZL"), 40.0}, {s("RKBIZ"), s("RAJ-0000001")}})}},
         M{{s("AKTK"), 40.0}, {s("KESZLA"), 40.0}, {s("TTSZA"), 12.0}, {s("KESZLJ"), 0.0}, {s("TTSZJ"), 3.0}}},
        // Passes the setup, which does not look the name up; every code is refused.
        {"transfer to a name in other letter case", "Form174", "A", "Első", "tizedik", "        1,00", {s("CS-05")},
         {s("Nem találhatók a vemsor adatai !!! - CS-05")},
         {{"VemzA_mozg", M{}}, {"VemzJ_mozg", M{}}},
         M{{s("AKTK"), 40.0}, {s("KESZLA"), 36.0}, {s("TTSZA"), 11.0}, {s("KESZLJ"), 4.0}, {s("TTSZJ"), 2.0}}},
    };
}

} // namespace

// A Qt Test class whose slots each build a fresh schema database, seed it, start the application
// on it with RunningApp and drive the setup and reading dialogs; each slot ending in _data
// supplies the rows for the slot of the same name.
class BarcodeEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all test slots; connectionKilled makes the same call again after installing
    // its own message presenter.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each row ends every code with a different key, so a booking has to follow Enter, keypad
    // Enter and Tab alike.
    void readerFeed_data()
    {
        QTest::addColumn<int>("suffix");
        QTest::newRow("Enter") << int(ReaderFeed::Suffix::Enter);
        QTest::newRow("keypad Enter") << int(ReaderFeed::Suffix::KeypadEnter);
        QTest::newRow("Tab") << int(ReaderFeed::Suffix::Tab);
    }

    // Twenty codes back to back, known, unknown and empty ones mixed, while another workstation
    // holds the warehouse's document counter: the codes after the first wait behind its booking,
    // and every one is booked or refused once, in the order read.
    void readerFeed()
    {
        // Stored as an int in the row and cast back to ReaderFeed::Suffix when typing.
        QFETCH(int, suffix);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        // The counter starts at 7, so the first booked code gets BEA-0000008 and the twelfth gets
        // BEA-0000019.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', 7)"));
        RunningApp running(*db);
        BarcodeSetupDialog* setup = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(setup);
        // Index 1 looks codes up in KODSZ, the column holding the seeded 13-digit codes that the
        // feed types.
        setup->ComboBox1->setCurrentIndex(1); // Kódszám
        // Stored as typed; CHAR columns give trailing blanks back without them.
        setup->Edit1->setText(QStringLiteral("  3. kapu"));

        // Expected state per product, advanced as each code is booked: stock is compared with
        // KESZLA and item with TTSZA, both starting at the seeded values.
        struct Product {
            QString article, name;
            double stock;
            int item;
        };
        // Keyed by KODSZ code, with the seeded article, name, KESZLA and TTSZA of each product.
        QHash<QString, Product> products{{QStringLiteral("5990001000011"), {QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 36, 11}},
                                         {QStringLiteral("5990001000028"), {QStringLiteral("123"), QStringLiteral("Anya M5"), 5, 0}},
                                         {QStringLiteral("5990001000035"), {QStringLiteral("1234"), QStringLiteral("Alátét"), 0, 0}}};
        // Seven codes: three known ones, the first of them twice; an unknown 13-digit code; an
        // empty code; and a 12-digit prefix of the first code, which must be refused rather than
        // matched.
        const QStringList pattern{QStringLiteral("5990001000011"), QStringLiteral("5990001000099"), QStringLiteral("5990001000028"),
                                  QString(), QStringLiteral("5990001000035"), QStringLiteral("5990001000011"),
                                  QStringLiteral("599000100001")};
        QStringList codes;
        // Twenty codes over a pattern of seven are two full rounds plus the first six, so 12 codes
        // are booked and 8 refused. Csavar M5 is booked six times and ends at stock 42 and item
        // 17; Anya M5 and Alátét are booked three times each.
        for (int i = 0; i < 20; ++i)
            codes << pattern[i % pattern.size()];
        QStringList log, names;
        // Mirrors the booking to get the expected log and names. A refused code logs the prefix
        // and the code. A booked one adds 1 to stock and item, since the setup's quantity stays at
        // its default 1,00.
        for (const QString& code : codes) {
            if (!products.contains(code)) {
                log << notFound + code;
                continue;
            }
            Product& p = products[code];
            p.stock += 1;
            ++p.item;
            log << booked(p.article, p.name, p.item, p.stock);
            names << p.name;
        }

        // A default-constructed time_point means no commit has been seen yet; the lambda records
        // only the first unitCommitted signal, the one of the booking that had to wait.
        std::chrono::steady_clock::time_point firstCommit{};
        QObject::connect(running.data().UniConnection1, &vem::db::Connection::unitCommitted, [&] {
            if (firstCommit == std::chrono::steady_clock::time_point{})
                firstCommit = std::chrono::steady_clock::now();
        });
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            // Another connection takes the counter row with FOR UPDATE for 300 ms, so the first
            // booking blocks while the reader goes on typing the other nineteen codes.
            HeldElsewhere counter(*db, QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZA' FOR UPDATE"),
                                  std::chrono::milliseconds(300));
            // A non-empty error means the holder never got its lock; the text is printed with the
            // failure.
            QVERIFY2(counter.error().isEmpty(), qPrintable(counter.error()));
            ReaderFeed feed;
            feed.type(codes, ReaderFeed::Suffix(suffix));
            // Every keystroke must arrive and none may be counted lost, although a booking waiting
            // for the lock occupies the application while the keys come in.
            QVERIFY(feed.waitDelivered());
            QCOMPARE(feed.lostEvents(), 0);
            // The first booking waited for the counter while the reader went on typing: it
            // committed only after the other workstation gave the counter up (timed from the
            // holder's own release, so a loaded machine cannot make it look early).
            QVERIFY(counter.releasing().has_value());
            QVERIFY(firstCommit > *counter.releasing());
            // The reading dialog's Label2 counts the codes booked in this run, 12 here.
            QCOMPARE(reading->Label2->text(), QString::number(names.size()));
            verifyReady(reading);
        });
        // The setup's log keeps every line in read order, refused codes included.
        QCOMPARE(logLines(setup), log);
        // The setup's Label2 shows the rows of the movement table; only this run's 12 exist there.
        QCOMPARE(setup->Label2->text(), QString::number(names.size()));
        const QList<QVariantMap> stored = movementRows(*db, "VemzA_mozg");
        QCOMPARE(stored.size(), names.size());
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(stored[i].value(QStringLiteral("MEGN")).toString(), names[i]);
            // Zero-padded to seven digits, so i = 0 gives BEA-0000008, one past the counter's 7.
            QCOMPARE(stored[i].value(QStringLiteral("BEVBIZ")).toString(), QStringLiteral("BEA-%1").arg(8 + i, 7, 10, QLatin1Char('0')));
            // EA keeps both leading blanks typed into Edit1.
            QCOMPARE(stored[i].value(QStringLiteral("EA")).toString(), QStringLiteral("  3. kapu"));
        }
        for (const Product& p : std::as_const(products)) {
            // One Termek row per product, found by name; value(0) gives an empty map when no row
            // matches.
            const QVariantMap row = rows(*db, QStringLiteral("SELECT * FROM Termek WHERE MEGN = '%1'").arg(p.name)).value(0);
            QCOMPARE(number(row.value(QStringLiteral("KESZLA"))), p.stock);
            QCOMPARE(number(row.value(QStringLiteral("TTSZA"))), double(p.item));
            // No product row may stay locked by the application after the run.
            QVERIFY(productLockable(*db, p.name));
        }
    }

    void retryQuestion_data()
    {
        // When true, the Config counter row is held instead of the Anya M5 product row.
        QTest::addColumn<bool>("counter"); // the warehouse's document counter held, past the lock wait
        QTest::addColumn<bool>("retry");
        // Four rows: each held record with each answer.
        QTest::newRow("product held, Igen clicked") << false << true;
        QTest::newRow("product held, Nem clicked") << false << false;
        QTest::newRow("counter held, Igen clicked") << true << true;
        QTest::newRow("counter held, Nem clicked") << true << false;
    }

    // The product, or the warehouse's document counter, is held by another workstation: the retry
    // question comes up, and the next code read meanwhile (whose Enter would answer the question's
    // default "Igen") waits. The click answers it; the waiting code is booked after the first
    // one's end.
    void retryQuestion()
    {
        QFETCH(bool, counter);
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        // The counter starts at 0 here.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZA', 0)"));
        RunningApp running(*db);
        BarcodeSetupDialog* setup = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(setup);
        // A second connection stands for the other workstation; BEGIN followed by FOR UPDATE keeps
        // its row lock until a ROLLBACK on that connection.
        QSqlDatabase other = db->openConnection();
        QSqlQuery hold(other);
        QVERIFY(hold.exec(QStringLiteral("BEGIN")));
        // Anya M5 is the product of code 123, fed below; 123 is its CIKKSZ, and CIKKSZ is the
        // default lookup column.
        VEM_VERIFY_SQL(hold, hold.exec(counter ? QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZA' FOR UPDATE")
                                               : QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Anya M5' FOR UPDATE")));

        readWith(setup, [&](BarcodeReadingDialog* reading) {
            bool keptWhileUp = false;
            MessageScript script;
            // The script expects the retry question once, pairs the row's answer with it, and runs
            // the lambda while the box is up.
            script.expect(warning, editRetryQuestion, retry ? Answer::Yes : Answer::No).whileShown([&](QMessageBox* box) {
                // The reader's keys go to the focus window: the box, once it is activated.
                QVERIFY(QTest::qWaitForWindowActive(box));
                ReaderFeed feed;
                feed.type({QStringLiteral("CS-05")}, ReaderFeed::Suffix::Enter);
                QVERIFY(feed.waitDelivered());
                // The typed CS-05 and its Enter must neither answer the box nor replace the held
                // code: the box stays visible and Edit1 still shows 123.
                keptWhileUp = box->isVisible() && reading->Edit1->text() == u"123";
                // A held counter would hold up the waiting code too: it is let go either way.
                if (retry || counter)
                    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                // The click answers the question. The Igen button goes with Answer::Yes in the
                // script, and after it the booking of 123 is tried again, now that the hold is
                // released.
                QTest::mouseClick(button(box, retry ? QStringLiteral("Igen") : QStringLiteral("Nem")), Qt::LeftButton);
            });
            // Feeds 123 and waits; the retry question comes up while this call runs.
            feedCodes({QStringLiteral("123")});
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(keptWhileUp);
            // With a retry both 123 and CS-05 are booked in this run; without it only CS-05.
            QCOMPARE(reading->Label2->text(), retry ? QStringLiteral("2") : QStringLiteral("1"));
            verifyReady(reading);
        });
        // Ends the other connection's transaction in the one row where the script left it open
        // (product held, Nem clicked), so the lock check at the end can succeed.
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        // CS-05 is booked in every row, at item 12 and stock 37 as in the first receipt. With a
        // retry, Anya M5's line (item 1, stock 5 + 1 = 6) comes before it, since the waiting code
        // is booked only after the first ends.
        QStringList log{booked(QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 12, 37)};
        if (retry)
            log.prepend(booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 6));
        QCOMPARE(logLines(setup), log);
        QCOMPARE(movementRows(*db, "VemzA_mozg").size(), log.size());
        QVERIFY(productLockable(*db, QStringLiteral("Anya M5")));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("column");       // ComboBox1's entry
        QTest::addColumn<QString>("filter");   // on the shared product table
        QTest::addColumn<QString>("elsewhere"); // another workstation, after the products were read
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("bookedName"); // empty: nothing booked
        // The default quantity as the mask shows it, padded with blanks.
        const QString one = QStringLiteral("        1,00");

        const QString anya = booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 6);
        // 123 and 1234 are both seeded CIKKSZ values, so a lookup must match exactly; 12, a prefix
        // of both, is refused.
        QTest::newRow("123 exactly") << "Form48" << 0 << "" << "" << one << "123" << anya << "Anya M5";
        QTest::newRow("1234, not 123") << "Form48" << 0 << "" << "" << one << "1234"
                                       << booked(QStringLiteral("1234"), QStringLiteral("Alátét"), 1, 1) << "Alátét";
        QTest::newRow("12 is no code") << "Form48" << 0 << "" << "" << one << "12" << notFound + QStringLiteral("12") << "";
        // With column 1 the code is a KODSZ value, yet the log line starts with the article CS-05.
        QTest::newRow("code number logs the article") << "Form48" << 1 << "" << "" << one << "5990001000011"
                                                      << booked(QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 12, 37)
                                                      << "Csavar M5";
        // Lower case cs-05 is refused although CS-05 exists, so the comparison keeps letter case.
        QTest::newRow("letter case counts") << "Form48" << 0 << "" << "" << one << "cs-05" << notFound + QStringLiteral("cs-05") << "";
        // AKTK > 10 hides Anya M5 (AKTK 5) from the application's table, so its code is refused
        // although the row exists on the server.
        QTest::newRow("hidden by the filter") << "Form48" << 0 << "AKTK > 10" << "" << one << "123"
                                              << notFound + QStringLiteral("123") << "";
        // Szeg exists only on the server after the rows were read; it is still found and booked at
        // item 1 and stock 2 + 1 = 3.
        QTest::newRow("added elsewhere") << "Form48" << 0 << ""
                                         << "INSERT INTO Termek (MEGN, CIKKSZ, KESZLA) VALUES ('Szeg', '999', 2)" << one << "999"
                                         << booked(QStringLiteral("999"), QStringLiteral("Szeg"), 1, 3) << "Szeg";
        // The base is the server's KESZLA 2, not the 5 read earlier: the log shows 2 + 1 = 3.
        QTest::newRow("stock changed elsewhere") << "Form48" << 0 << "" << "UPDATE Termek SET KESZLA = 2 WHERE MEGN = 'Anya M5'"
                                                 << one << "123" << booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 3)
                                                 << "Anya M5";
        // 131072,02 is stored as the float 131072,015625; 0,01 less leaves that float, and the log
        // shows what the row holds.
        QTest::newRow("issue from a FLOAT stock") << "Form172" << 0 << ""
                                                  << "UPDATE Termek SET KESZLA = 131072.02 WHERE MEGN = 'Anya M5'"
                                                  << "        0,01" << "123"
                                                  << booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 131072.02)
                                                  << "Anya M5";
    }

    // A code looked up in the column chosen, exactly, through the filter, as stored now.
    void lookups()
    {
        QFETCH(QString, setup);
        QFETCH(int, column);
        QFETCH(QString, filter);
        QFETCH(QString, elsewhere);
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        QFETCH(QString, line);
        QFETCH(QString, bookedName);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        // The application's product table, on which the filter and readRows act.
        vem::db::Table* products = running.data().tbl_T_Termek;
        BarcodeSetupDialog* d = shownSetup(running, setup.toLatin1().constData(), "A", "Első");
        QVERIFY(d);
        d->ComboBox1->setCurrentIndex(column);
        d->MaskEdit1->setText(quantity);
        readWith(d, [&](BarcodeReadingDialog* reading) {
            // Set only once the reading dialog is open, so the lookup runs under the filter the
            // table has at that moment.
            if (!filter.isEmpty()) {
                products->setFilter(filter);
                products->setFiltered(true);
            }
            // readRows loads the rows before the statement from another connection runs, so the
            // table's copy is stale and the expected lines follow the server.
            products->readRows();
            if (!elsewhere.isEmpty())
                VEM_EXEC(db, elsewhere);
            feedCodes({code});
            verifyReady(reading);
        });
        QCOMPARE(logLines(d), QStringList{line});
        const QList<QVariantMap> stored = movementRows(*db, "VemzA_mozg");
        // One row when a name is expected, none when the code was refused.
        QCOMPARE(stored.size(), bookedName.isEmpty() ? 0 : 1);
        if (!bookedName.isEmpty())
            QCOMPARE(stored[0].value(QStringLiteral("MEGN")).toString(), bookedName);
        // Anya M5 is the product most rows touch; no lock on it may remain.
        QVERIFY(productLockable(*db, QStringLiteral("Anya M5")));
    }

    // Another workstation renames the product, moves its code to another product, then deletes
    // that one, each after the rows were read: every code books the product that carries it as
    // stored now, or is refused when none does; the second read of each gives the same.
    void changedElsewhereDuringARun()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        BarcodeSetupDialog* d = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(d);
        // 123 is Anya M5's CIKKSZ before the first step.
        const QString code = QStringLiteral("123");
        const struct {
            const char* elsewhere;
            QStringList lines; // the two reads'
        } steps[] = {
            {"UPDATE Termek SET MEGN = 'Anya M6' WHERE MEGN = 'Anya M5'",
             {booked(code, QStringLiteral("Anya M6"), 1, 6), booked(code, QStringLiteral("Anya M6"), 2, 7)}},
            {"UPDATE Termek SET CIKKSZ = CASE MEGN WHEN 'Anya M6' THEN '777' ELSE '123' END WHERE MEGN IN ('Anya M6', 'Alátét')",
             {booked(code, QStringLiteral("Alátét"), 1, 1), booked(code, QStringLiteral("Alátét"), 2, 2)}},
            {"DELETE FROM Termek WHERE MEGN = 'Alátét'", {notFound + code, notFound + code}},
        };
        QStringList log;
        readWith(d, [&](BarcodeReadingDialog* reading) {
            for (const auto& step : steps) {
                // Read again before each change, so the application's rows always predate it.
                running.data().tbl_T_Termek->readRows();
                VEM_EXEC(db, QString::fromUtf8(step.elsewhere));
                // Two reads of the same code per step, the second after the first one's booking.
                feedCodes({code, code});
                log << step.lines;
                // The log is compared after each step and holds every earlier step's lines as
                // well.
                QCOMPARE(logLines(d), log);
            }
            verifyReady(reading);
        });
        QStringList stored;
        for (const QVariantMap& row : movementRows(*db, "VemzA_mozg"))
            stored << row.value(QStringLiteral("MEGN")).toString() + u' ' + row.value(QStringLiteral("TTSZ")).toString();
        // MEGN and TTSZ side by side show the item numbers starting again at 1 for Alátét.
        QCOMPARE(stored, (QStringList{"Anya M6 1", "Anya M6 2", "Alátét 1", "Alátét 2"}));
        QVERIFY(productLockable(*db, QStringLiteral("Anya M6")));
    }

    void columns_data()
    {
        QTest::addColumn<int>("index");
        const QList<ColumnCase> cases = columnCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }

    // Each kind booked through its dialogs, every column of the rows it writes.
    void columns()
    {
        QFETCH(int, index);
        // value(index) gives a default-constructed case when the index is out of range.
        const ColumnCase c = columnCases().value(index);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        BarcodeSetupDialog* setup = shownSetup(running, c.setup, c.slot, c.warehouse);
        QVERIFY(setup);
        setup->MaskEdit1->setText(QString::fromLatin1(c.quantity));
        // The same " 1. kapu" that movementRow expects in EA.
        setup->Edit1->setText(QStringLiteral(" 1. kapu"));
        // Only the transfer's setup has a ComboBox2; for the other kinds c.target goes unused.
        if (auto* target = setup->findChild<QComboBox*>(QStringLiteral("ComboBox2")))
            target->setEditText(QString::fromUtf8(c.target));
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            feedCodes(c.codes);
            verifyReady(reading);
        });
        QCOMPARE(logLines(setup), c.log);
        QString why;
        // For each listed table: exactly one row, or none when the expected map is empty.
        // sameColumns fills why, which is printed with the table's name on a mismatch.
        for (const auto& [table, expected] : c.stored) {
            const QList<QVariantMap> stored = movementRows(*db, table);
            QCOMPARE(stored.size(), expected.isEmpty() ? 0 : 1);
            if (!expected.isEmpty())
                QVERIFY2(sameColumns(stored[0], expected, &why), qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(table), why)));
        }
        // Csavar M5's counters after the run must equal c.product, which also lists the values the
        // booking must leave unchanged.
        QVERIFY2(sameColumns(rows(*db, QStringLiteral("SELECT * FROM Termek WHERE MEGN = 'Csavar M5'")).value(0), c.product, &why),
                 qPrintable(why));
        // The setup's Label2 must equal the row count of the movement table picked by the slot's
        // first character.
        QCOMPARE(setup->Label2->text(), QString::number(running.data().movementTable(QChar::fromLatin1(*c.slot))->recordCount()));
    }

    // Shown, the setup dialog starts a run afresh; Enter moves through the settings in tab order;
    // the code column applies when it is left, a typed text outside the list is refused and not
    // added to it, and the order outlives the dialogs. A second run counts from 0 and logs on.
    void setupAndSettings()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        // Three older rows in A's movement table, so Label2 starts at 3 and reaches 5 after this
        // test's two bookings.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ) VALUES ('Régi', 1), ('Régi', 2), ('Régi', 3)"));
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        BarcodeSetupDialog* setup = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(setup);
        QCOMPARE(setup->windowTitle(), QStringLiteral("Vemsori termék bevételezése vonalkód leolvasással:"));
        QCOMPARE(setup->Label2->text(), QStringLiteral("3"));
        QCOMPARE(setup->ComboBox1->currentText(), QStringLiteral("Cikkszám"));
        QCOMPARE(setup->MaskEdit1->text(), QStringLiteral("        1,00"));
        QCOMPARE(setup->Edit1->text(), QStringLiteral("Tárolva - ") + vem::text::todayText());
        QCOMPARE(setup->Label6->text(), QStringLiteral("0"));
        QCOMPARE(setup->Label4->text(), QStringLiteral("Bevételezendő menny."));
        QVERIFY(setup->Memo1->toPlainText().isEmpty() && setup->Memo1->isReadOnly());
        // The product table is indexed by MEGN until a code column is applied.
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));

        QVERIFY(activate(setup));
        // Expected tab order; nextTabStop of each widget must be the one after it.
        QWidget* order[] = {setup->BitBtn2, setup->BitBtn1, setup->ComboBox1, setup->MaskEdit1, setup->Edit1, setup->Memo1};
        for (int i = 0; i + 1 < int(std::size(order)); ++i)
            QCOMPARE(vem::forms::nextTabStop(order[i]), order[i + 1]);
        // Enter in ComboBox1, MaskEdit1 and Edit1 moves the focus to the next stop; the Enter that
        // reaches Memo1 from Edit1 leaves Memo1 empty.
        for (int i = 2; i < 5; ++i) {
            order[i]->setFocus();
            QTest::keyClick(order[i], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), order[i + 1]);
        }
        QVERIFY(setup->Memo1->toPlainText().isEmpty());

        setup->ComboBox1->setFocus();
        // Index 2 is applied when Enter leaves the combo, which sets the product index to TKODSZ.
        setup->ComboBox1->setCurrentIndex(2);
        QTest::keyClick(setup->ComboBox1, Qt::Key_Return);
        QCOMPARE(products->indexFieldNames(), QStringLiteral("TKODSZ"));
        {
            // A typed text that is not in the list is refused with a warning; the list keeps its 4
            // entries and the index stays TKODSZ.
            MessageScript script;
            script.expect(warning, QStringLiteral("Hibás a vonalkód típusa !"));
            setup->ComboBox1->setFocus();
            setup->ComboBox1->lineEdit()->selectAll();
            QTest::keyClicks(setup->ComboBox1, QStringLiteral("Vonalkod"));
            QTest::keyClick(setup->ComboBox1, Qt::Key_Return);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(setup->ComboBox1->count(), 4);
        QCOMPARE(products->indexFieldNames(), QStringLiteral("TKODSZ"));

        // Index 0 is applied by the time the setup is closed, as the CIKKSZ index checked at the
        // end shows.
        setup->ComboBox1->setCurrentIndex(0);
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            QCOMPARE(reading->windowTitle(), QStringLiteral("Vonalkód olvasás..."));
            QCOMPARE(reading->size(), QSize(253, 66));
            // Two bookings in this run: items 12 and 13, stocks 37 and 38.
            feedCodes({QStringLiteral("CS-05"), QStringLiteral("CS-05")});
            QCOMPARE(reading->Label2->text(), QStringLiteral("2"));
        });
        QCOMPARE(setup->Label2->text(), QStringLiteral("5"));
        // The second run's reading dialog counts from 0 again, and a refused code leaves the count
        // at 0, while the setup's log goes on from the first run.
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            QCOMPARE(reading->Label2->text(), QStringLiteral("0"));
            feedCodes({QStringLiteral("nincs")});
            QCOMPARE(reading->Label2->text(), QStringLiteral("0"));
        });
        QCOMPARE(logLines(setup), (QStringList{booked(QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 12, 37),
                                               booked(QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 13, 38),
                                               notFound + QStringLiteral("nincs")}));
        QCOMPARE(setup->Label6->text(), QStringLiteral("0"));
        setup->BitBtn1->click();
        QVERIFY(!setup->isVisible());
        QCOMPARE(products->indexFieldNames(), QStringLiteral("CIKKSZ"));
    }

    // The issue's setup words its settings for an issue; the transfer's adds the target: every
    // warehouse listed once at each show, the current one too, none chosen; Enter moves through
    // its four settings; a name typed does not join the list.
    void issueAndTransferSetup()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        BarcodeSetupDialog* issue = shownSetup(running, "Form172", "A", "Első");
        QVERIFY(issue);
        QCOMPARE(issue->windowTitle(), QStringLiteral("Vemsori termék kivételezése vonalkód leolvasással:"));
        QCOMPARE(issue->Label4->text(), QStringLiteral("Kivételezendő menny."));
        QCOMPARE(issue->Edit1->text(), QStringLiteral("Tárolva - ") + vem::text::todayText());
        issue->BitBtn1->click();

        // The cast gives access to ComboBox2 and Label8; a null result fails the QVERIFY.
        auto* transfer = qobject_cast<vem::movements::TForm174*>(shownSetup(running, "Form174", "A", "Első"));
        QVERIFY(transfer);
        QCOMPARE(transfer->windowTitle(), QStringLiteral("Vemsori termékek vemsorak közötti átvezetése vonalkód leolvasással:"));
        QCOMPARE(transfer->Label4->text(), QStringLiteral("Átvezetendő m."));
        QCOMPARE(transfer->Label8->text(), QStringLiteral("Cél vemsor"));
        // Captures transfer by reference, so after transfer is assigned again it lists the new
        // dialog's entries.
        const auto listed = [&] {
            QStringList names;
            for (int i = 0; i < transfer->ComboBox2->count(); ++i)
                names << transfer->ComboBox2->itemText(i);
            return names;
        };
        // Both warehouses, the source Első included, each once.
        QCOMPARE(listed(), (QStringList{QStringLiteral("Első"), QStringLiteral("Tizedik")}));
        QCOMPARE(transfer->ComboBox2->currentIndex(), -1);
        QVERIFY(transfer->ComboBox2->currentText().isEmpty());

        QVERIFY(activate(transfer));
        // Transfer tab order; ComboBox2 sits between MaskEdit1 and Edit1.
        QWidget* order[] = {transfer->BitBtn1, transfer->ComboBox1, transfer->MaskEdit1, transfer->ComboBox2,
                            transfer->Edit1, transfer->Memo1};
        for (int i = 0; i + 1 < int(std::size(order)); ++i)
            QCOMPARE(vem::forms::nextTabStop(order[i]), order[i + 1]);
        // Enter moves from ComboBox1, MaskEdit1, ComboBox2 and Edit1 each to the next stop.
        for (int i = 1; i < 5; ++i) {
            order[i]->setFocus();
            QTest::keyClick(order[i], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), order[i + 1]);
        }

        transfer->ComboBox2->setFocus();
        // "Raktar 9" is typed and entered, then a run is opened and closed with nothing read; on
        // the next show the list still holds the two names and the text is empty.
        QTest::keyClicks(transfer->ComboBox2, QStringLiteral("Raktar 9"));
        QTest::keyClick(transfer->ComboBox2, Qt::Key_Return);
        readWith(transfer, [&](BarcodeReadingDialog*) {});
        transfer->BitBtn1->click();
        transfer = qobject_cast<vem::movements::TForm174*>(shownSetup(running, "Form174", "A", "Első"));
        QCOMPARE(listed(), (QStringList{QStringLiteral("Első"), QStringLiteral("Tizedik")}));
        QVERIFY(transfer->ComboBox2->currentText().isEmpty());
    }

    void setupChecks_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("column");   // typed into ComboBox1
        QTest::addColumn<QString>("quantity"); // set into MaskEdit1; "mask off:" sets it without the mask
        QTest::addColumn<QString>("target");   // the transfer's ComboBox2
        QTest::addColumn<QString>("caption");  // empty: the reading dialog opens
        QTest::addColumn<QString>("message");

        const QString receiptFormat =
            QStringLiteral("Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!");
        // Rows in the order the checks run: code column, target, then quantity. A row failing
        // several checks expects the earlier one's message, as "transfer: code column first" and
        // "transfer: the source" show. A lower case "cikkszám" is refused, so column names must
        // match exactly.
        QTest::newRow("receipt: defaults") << "Form48" << "Cikkszám" << "        1,00" << "" << "" << "";
        // A quantity of 0 would lock every code's product only to refuse it: refused here, once.
        QTest::newRow("receipt: zero") << "Form48" << "Széria szám" << "        0,00" << "" << warning
                                       << "A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!";
        QTest::newRow("receipt: code column") << "Form48" << "cikkszám" << "        1,00" << "" << warning
                                              << "Hibás a vonalkód típusa !";
        QTest::newRow("receipt: no quantity") << "Form48" << "Kódszám" << "" << "" << warning
                                              << "A bevételezendő mennyiség megadása kötelező !!!";
        QTest::newRow("receipt: blank inside") << "Form48" << "Kódszám" << "      1 2,00" << "" << warning << receiptFormat;
        QTest::newRow("receipt: no number") << "Form48" << "Kódszám" << "mask off:1,,5" << "" << warning << receiptFormat;
        QTest::newRow("issue: no quantity") << "Form172" << "Cikkszám" << "" << "" << warning
                                            << "A kivételezendő mennyiség megadása kötelező !!!";
        QTest::newRow("issue: no number") << "Form172" << "Cikkszám" << "mask off:1,,5" << "" << warning
                                          << "Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!";
        QTest::newRow("issue: zero") << "Form172" << "Cikkszám" << "        0,  " << "" << warning
                                     << "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!";
        // The same-warehouse refusal uses this caption instead of the warning.
        const QString error = QStringLiteral("Hiba történt:");
        const QString same = QStringLiteral("A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!");
        const QString noTarget = QStringLiteral("Cél vemsor nincs kiválasztva !");
        QTest::newRow("transfer: defaults and a target") << "Form174" << "Cikkszám" << "        1,00" << "Tizedik" << "" << "";
        // A name no warehouse bears and the source in upper case both pass the setup; only blanks
        // around the source's own name are refused as the same warehouse.
        QTest::newRow("transfer: a name no warehouse bears") << "Form174" << "Cikkszám" << "        1,00" << "Nincs ilyen" << ""
                                                             << "";
        QTest::newRow("transfer: the source in other case") << "Form174" << "Cikkszám" << "        1,00" << "ELSŐ" << "" << "";
        QTest::newRow("transfer: code column first") << "Form174" << "Vonalkód" << "" << "" << warning
                                                     << "Hibás a vonalkód típusa !";
        QTest::newRow("transfer: no target") << "Form174" << "Cikkszám" << "" << "   " << warning << noTarget;
        QTest::newRow("transfer: the source") << "Form174" << "Cikkszám" << "" << " Első " << error << same;
        QTest::newRow("transfer: no quantity") << "Form174" << "Cikkszám" << "" << "Tizedik" << warning
                                               << "Az átvezetendő mennyiség megadása kötelező !!!";
        QTest::newRow("transfer: no number") << "Form174" << "Cikkszám" << "      1 2,00" << "Tizedik" << warning
                                             << "Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!";
        QTest::newRow("transfer: zero") << "Form174" << "Cikkszám" << "        0,00" << "Tizedik" << warning
                                        << "Az átvezetendő mennyiség nem lehet nulla !!!";
    }

    // "Olvasás" checks the settings in order; the first that fails is shown and the reading
    // dialog stays shut.
    void setupChecks()
    {
        QFETCH(QString, setup);
        QFETCH(QString, column);
        QFETCH(QString, quantity);
        QFETCH(QString, target);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        BarcodeSetupDialog* d = shownSetup(running, setup.toLatin1().constData(), "A", "Első");
        QVERIFY(d);
        // setEditText puts the text in without choosing a list entry, as if typed.
        d->ComboBox1->setEditText(column);
        if (quantity.startsWith(QStringLiteral("mask off:"))) {
            // The mask itself never holds two commas; the conversion is checked all the same.
            d->MaskEdit1->setEditMask(QString());
            // mid(9) drops the nine characters of "mask off:".
            d->MaskEdit1->setText(quantity.mid(9));
        } else {
            d->MaskEdit1->setText(quantity);
        }
        if (auto* targets = d->findChild<QComboBox*>(QStringLiteral("ComboBox2")))
            targets->setEditText(target);
        // Set only if the reading dialog, known by its readingName, is shown.
        bool opened = false;
        {
            MessageScript messages;
            if (!caption.isEmpty())
                messages.expect(caption, message);
            ModalScript modals;
            if (caption.isEmpty())
                modals.expect(QString::fromLatin1(d->kind().readingName), [&](QDialog*) { opened = true; });
            // BitBtn2 starts the reading; both scripts are verified before they leave scope.
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(modals);
        }
        QCOMPARE(opened, caption.isEmpty());
        // Whatever was typed into ComboBox1, the list keeps its 4 entries.
        QVERIFY(d->ComboBox1->count() == 4);
        // A refused quantity is mended where it was typed.
        if (message.contains(QStringLiteral("mennyiség")))
            QCOMPARE(d->focusWidget(), d->MaskEdit1);
    }

    void connectionKilled_data()
    {
        // held: kill when the product row is in edit state and no unit is active; the other two:
        // kill after a post to that table inside the unit.
        QTest::addColumn<QString>("point");
        QTest::newRow("product held, every connection") << "held";
        QTest::newRow("product posted") << "tbl_T_Termek";
        QTest::newRow("movement row posted") << "tbl_RA_mozg";
    }

    // The booking's connection killed between its statements: the lost connection is reported
    // once (no error box of the booking's own over it); nothing is written or logged, the edit is
    // ready, and the code read again while the report is up is booked once after it.
    void connectionKilled()
    {
        QFETCH(QString, point);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        BarcodeSetupDialog* setup = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(setup);
        bool killed = false;
        const auto killAll = [&] {
            // The held row's transaction has no unit yet to name its connection: every connection
            // of the application goes, as when the server is lost.
            const auto ids = rows(*db, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' "
                                                      "AND ID <> CONNECTION_ID()").arg(db->name()));
            // At least two application connections must be listed, and the first map must have no
            // key named error.
            QVERIFY(ids.size() >= 2 && !ids[0].contains(QStringLiteral("error")));
            for (const QVariantMap& id : ids)
                killAndWait(*db, id.value(QStringLiteral("ID")).toLongLong());
        };
        // table(point) finds the table by the name in the row; held watches the product table.
        vem::db::Table* watched = point == u"held" ? data.tbl_T_Termek : data.table(point);
        QVERIFY(watched);
        // killed lets the kill happen once per test, since the re-read code's booking fires the
        // same signals again.
        const auto kill = [&] {
            if (killed)
                return;
            if (point == u"held" && watched->state() == vem::db::TableState::Edit && !data.UniConnection1->activeUnit()) {
                killed = true;
                killAll();
            } else if (point != u"held" && data.UniConnection1->activeUnit()) {
                killed = true;
                killAndWait(*db, unitConnectionId(data));
            }
        };
        // held listens to stateChanged, the other rows to afterPost; the connection is kept so it
        // can be cut before the re-read.
        const QMetaObject::Connection c = point == u"held" ? QObject::connect(watched, &vem::db::Table::stateChanged, kill)
                                                            : QObject::connect(watched, &vem::db::Table::afterPost, kill);

        QStringList seen;
        bool keptWhileUp = false;
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            // The first report comes up as the real box; the code is read again meanwhile.
            vem::ui::Messages::setPresenter([&](const vem::ui::Message& m) {
                seen << (m.plain ? QStringLiteral("plain") : m.caption) + QStringLiteral(": ") + (m.plain ? QString() : m.text);
                // Only the first message gets a real box; later ones return Ok at once but are
                // still recorded, so any extra message fails the comparison with the single
                // expected line.
                if (seen.size() > 1)
                    return vem::ui::Answer::Ok;
                // Queued with a zero timer, so it runs from the box's own event loop once the box
                // is up.
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QVERIFY(box);
                    // Disconnected before the re-read, so that booking is not killed too.
                    QObject::disconnect(c);
                    QVERIFY(QTest::qWaitForWindowActive(box));
                    ReaderFeed feed;
                    feed.type({QStringLiteral("CS-05")}, ReaderFeed::Suffix::Enter);
                    QVERIFY(feed.waitDelivered());
                    // The typed Enter must neither close the report nor replace the edit's code.
                    keptWhileUp = box->isVisible() && reading->Edit1->text() == u"CS-05";
                    QTest::mouseClick(button(box, QStringLiteral("OK")), Qt::LeftButton);
                });
                return vem::ui::Messages::showBox(m);
            });
            // The kill and the report both happen while this feed runs.
            feedCodes({QStringLiteral("CS-05")});
            vem::test::failOnUnscriptedDialogs();
            QVERIFY(keptWhileUp);
            QCOMPARE(reading->Label2->text(), QStringLiteral("1"));
            verifyReady(reading);
        });
        QObject::disconnect(c);
        QVERIFY(killed);
        QCOMPARE(seen, (QStringList{warning + QStringLiteral(": ") + connectionLost}));
        QCOMPARE(logLines(setup), QStringList{booked(QStringLiteral("CS-05"), QStringLiteral("Csavar M5"), 12, 37)});
        const QList<QVariantMap> stored = movementRows(*db, "VemzA_mozg");
        QCOMPARE(stored.size(), 1);
        // The killed attempt leaves nothing behind: the re-read gets the first number BEA-0000001,
        // item 12, counter 1 and KESZLA 37, as if only one booking had happened.
        QCOMPARE(stored[0].value(QStringLiteral("BEVBIZ")).toString(), QStringLiteral("BEA-0000001"));
        QCOMPARE(number(stored[0].value(QStringLiteral("TTSZ"))), 12.0);
        QCOMPARE(counterValue(*db, u'A'), 1.0);
        const QVariantMap product = rows(*db, QStringLiteral("SELECT * FROM Termek WHERE MEGN = 'Csavar M5'")).value(0);
        QCOMPARE(number(product.value(QStringLiteral("KESZLA"))), 37.0);
        QCOMPARE(setup->Label2->text(), QStringLiteral("1"));
        QVERIFY(productLockable(*db, QStringLiteral("Csavar M5")));
    }

    // Escape with settings typed leaves each setup dialog open as it was.
    void escapeClosesNoSetup()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        // The same check for the receipt, issue and transfer setups.
        for (const char* form : {"Form48", "Form172", "Form174"}) {
            BarcodeSetupDialog* setup = shownSetup(running, form, "A", "Első");
            QVERIFY2(setup, form);
            QVERIFY(activate(setup));
            setup->Edit1->setFocus();
            setup->Edit1->clear();
            QTest::keyClicks(setup->Edit1, QStringLiteral("raklap 7"));
            // Escape is sent in both Edit1 and Memo1; processEvents lets any queued close run
            // before the visibility check.
            QTest::keyClick(setup->Edit1, Qt::Key_Escape);
            QTest::keyClick(setup->Memo1, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY2(setup->isVisible(), form);
            QCOMPARE(setup->Edit1->text(), QStringLiteral("raklap 7"));
            setup->BitBtn1->click();
            QVERIFY2(!setup->isVisible(), form);
        }
    }

    void leavingBooksNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("another window activated") << "deactivate";
        QTest::newRow("Escape, then the close box") << "Escape";
        QTest::newRow("close box") << "close";
    }

    // A code read halfway when the dialog loses the focus or is closed is not booked; Escape
    // does not close the dialog. No lock outlives the dialogs.
    void leavingBooksNothing()
    {
        QFETCH(QString, way);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        BarcodeSetupDialog* setup = shownSetup(running, "Form48", "A", "Első");
        QVERIFY(setup);
        readWith(setup, [&](BarcodeReadingDialog* reading) {
            // 123 is booked first, so the count reads 1 before the dialog is left.
            feedCodes({QStringLiteral("123")});
            ReaderFeed feed;
            // Keys without a suffix leave CS-0 half read in the edit.
            feed.type(ReaderFeed::keysOf(QStringLiteral("CS-0")));
            QVERIFY(feed.waitDelivered());
            QCOMPARE(reading->Edit1->text(), QStringLiteral("CS-0"));
            if (way == u"deactivate") {
                // Activating the setup dialog takes the focus from the reading dialog, which stays
                // open.
                QVERIFY(activate(setup));
                QVERIFY(reading->isVisible());
            } else if (way == u"Escape") {
                // Escape leaves the reading dialog open; it is then closed directly.
                QTest::keyClick(reading->Edit1, Qt::Key_Escape);
                QCoreApplication::processEvents();
                QVERIFY(reading->isVisible());
                reading->close();
            } else {
                reading->close();
            }
            QCoreApplication::processEvents();
            // Still 1, so the half-read CS-0 was not booked in any of the three ways.
            QCOMPARE(reading->Label2->text(), QStringLiteral("1"));
        });
        QCOMPARE(logLines(setup), QStringList{booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 6)});
        QCOMPARE(movementRows(*db, "VemzA_mozg").size(), 1);
        // Nor does Escape close the setup dialog: its log and settings stay.
        QVERIFY(activate(setup));
        QTest::keyClick(setup->Edit1, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(setup->isVisible());
        QCOMPARE(logLines(setup), QStringList{booked(QStringLiteral("123"), QStringLiteral("Anya M5"), 1, 6)});
        setup->BitBtn1->click();
        // None of the three products may stay locked once both dialogs are closed.
        for (const char* name : {"Anya M5", "Csavar M5", "Alátét"})
            QVERIFY(productLockable(*db, QString::fromUtf8(name)));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(BarcodeEntryTest)
#include "barcode_entry_test.moc"
