// Issues per job number: the collection's statement against the row-by-row loop over the table
// objects on a random fixture; the cases that matter as one table through the dialog; the
// dialog's states and messages; two workstations and rows held elsewhere; a golden page.
#include "data/module/warehouse_lookup.h"
#include "data/worktables/work_table_run.h"
#include "platform/forms/db_grid.h"
#include "reports/issues_per_job.h"
#include "reports/issues_per_job_dialog.h"
#include "reports/issues_per_job_report.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/reversal/reversal_fixture.h"
#include "tests/support/report_golden.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace vem::test;
using vem::reports::TForm22;

namespace {

const QString warning = QStringLiteral("Figyelem:");
const QString notSet = QStringLiteral("Nem állíthatók be a vemsor adatai !!!");
const QString noMovements = QStringLiteral("Nincsenek a kiválasztott vemsorban mozgás tételek !");
const QString nothingToPrint = QStringLiteral("Nincsenek nyomtatható adatok !!!");
const QStringList shownFields = {QStringLiteral("EC"), QStringLiteral("MEGN"), QStringLiteral("ME"), QStringLiteral("KIVSZAM"),
                                 QStringLiteral("KIVOSSZ"), QStringLiteral("ECMEGN")};

//! A movement row of `slot`: an issue unless the columns given say otherwise.
void movement(TestDatabase& db, QChar slot, int item, const QString& name, const QVariant& job, double issued,
              const QString& date = QStringLiteral("2026.03.10"), QVariantMap more = {})
{
    QVariantMap row{{QStringLiteral("TTSZ"), item}, {QStringLiteral("MEGN"), name}, {QStringLiteral("EC"), job},
                    {QStringLiteral("KIVET"), issued}, {QStringLiteral("DAT"), date},
                    {QStringLiteral("KIVBIZ"), QStringLiteral("KIV-%1").arg(item)}, {QStringLiteral("STORNO"), false},
                    {QStringLiteral("STORNOT"), false}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    insertMovement(db, slot, row);
}

void product(TestDatabase& db, const QString& name, const QString& unit, int lastItem = 0)
{
    insertProduct(db, {{QStringLiteral("MEGN"), name}, {QStringLiteral("ME"), unit}, {QStringLiteral("KESZLA"), 1000000},
                       {QStringLiteral("TTSZA"), lastItem}, {QStringLiteral("KESZLE"), 1000000}, {QStringLiteral("TTSZE"), lastItem},
                       {QStringLiteral("KESZLJ"), 1000000}, {QStringLiteral("TTSZJ"), lastItem}});
}

// The cases that matter, in slot A ("Raktár A"), for March 2026; slot C's table is empty, and
// "Külső raktár" has a code of no slot. Issue 9 is reversed (by ReverseIssue, in the test).
void seedCases(TestDatabase& db)
{
    seedWarehouses(db);
    EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES ('Külső raktár', 'B', 'K', 'R', 'K')"));
    const char* const products[][2] = {{"Csavar", "db"}, {"Alma", "kg"}, {"AB", "m"}, {"B", "l"}, {"Szeg", "g"}};
    for (const auto& p : products)
        product(db, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), 30);
    const QChar a = u'A';
    movement(db, a, 1, QStringLiteral("Csavar"), QStringLiteral(" MSZ-1"), 2);  // the first of the pair: its EC shows
    movement(db, a, 2, QStringLiteral("Csavar"), QStringLiteral("MSZ-1 "), 3);
    movement(db, a, 3, QStringLiteral("AB"), QStringLiteral("1"), 1);           // "1" + "AB" and "1A" + "B": two rows
    movement(db, a, 4, QStringLiteral("B"), QStringLiteral("1A"), 1);
    movement(db, a, 5, QStringLiteral("Csavar"), QStringLiteral(""), 7);        // no job number
    movement(db, a, 6, QStringLiteral("Csavar"), QVariant(), 7);
    movement(db, a, 7, QStringLiteral("Csavar"), QStringLiteral("MSZ-1"), 4, QStringLiteral("2026.03.10"),
             {{QStringLiteral("KIVBIZ"), QString()}, {QStringLiteral("RKBIZ"), QStringLiteral("RAK-1")}}); // a transfer
    movement(db, a, 8, QStringLiteral("Csavar"), QStringLiteral("MSZ-1"), 0, QStringLiteral("2026.03.10"),
             {{QStringLiteral("KIVBIZ"), QString()}, {QStringLiteral("BEVBIZ"), QStringLiteral("BEV-1")}, {QStringLiteral("BEVET"), 10}});
    movement(db, a, 9, QStringLiteral("Csavar"), QStringLiteral("MSZ-2"), 6);   // reversed
    movement(db, a, 10, QStringLiteral("Csavar"), QStringLiteral("MSZ-2"), 1);
    movement(db, a, 11, QStringLiteral("Régi név"), QStringLiteral("MSZ-3"), 1); // renamed since: no unit
    movement(db, a, 12, QStringLiteral("Alma"), QStringLiteral("MSZ-3"), 2.675);    // hidden by the product filter
    movement(db, a, 13, QStringLiteral("Szeg"), QStringLiteral("MSZ-4"), 16777216);
    movement(db, a, 14, QStringLiteral("Szeg"), QStringLiteral("MSZ-4"), 1);
    movement(db, a, 15, QStringLiteral("Szeg"), QStringLiteral("MSZ-4"), 1);
    movement(db, a, 16, QStringLiteral("Csavar"), QStringLiteral("MSZ-1"), 5, QStringLiteral("2026.04.01")); // after the period
    movement(db, a, 17, QStringLiteral("Csavar"), QStringLiteral("MSZ-1"), 5, QStringLiteral("2026.02.28")); // before it
    movement(db, a, 18, QStringLiteral("Szeg"), QStringLiteral("MSZ-5"), 1, QStringLiteral("2026.03.31"));   // its ends
    movement(db, a, 19, QStringLiteral("Szeg"), QStringLiteral("\tMSZ-5"), 1, QStringLiteral("2026.03.01"));
    movement(db, a, 20, QStringLiteral("9 léc"), QStringLiteral("1"), 1);    // job "1" before job "10"
    movement(db, a, 21, QStringLiteral("Csavar"), QStringLiteral("10"), 1);
    countersFromRows(db);
}

//! The rows the cases give, as the grid shows them (EC|MEGN|ME|KIVSZAM|KIVOSSZ|ECMEGN).
const QStringList caseRows = {
    QStringLiteral(" MSZ-1|Csavar|db|2|5|MSZ-1Csavar"), QStringLiteral("1|9 léc||1|1|19 léc"),
    QStringLiteral("1|AB|m|1|1|1AB"),                   QStringLiteral("10|Csavar|db|1|1|10Csavar"),
    QStringLiteral("1A|B|l|1|1|1AB"),                   QStringLiteral("MSZ-2|Csavar|db|1|1|MSZ-2Csavar"),
    QStringLiteral("MSZ-3|Alma|kg|1|2,675|MSZ-3Alma"),      QStringLiteral("MSZ-3|Régi név||1|1|MSZ-3Régi név"),
    QStringLiteral("MSZ-4|Szeg|g|3|16777218|MSZ-4Szeg"), QStringLiteral("MSZ-5|Szeg|g|2|2|MSZ-5Szeg"),
};

//! The same before issue 9 was reversed: it counts in its job's row.
QStringList unreversedCaseRows()
{
    QStringList out = caseRows;
    out.replace(out.indexOf(QStringLiteral("MSZ-2|Csavar|db|1|1|MSZ-2Csavar")), QStringLiteral("MSZ-2|Csavar|db|2|7|MSZ-2Csavar"));
    return out;
}

TForm22* openDialog()
{
    auto* f = vem::ui::form<TForm22>();
    f->show();
    return f;
}

void choose(TForm22* f, const QString& warehouse, const QString& first = QStringLiteral("2026.03.01"),
            const QString& last = QStringLiteral("2026.03.31"))
{
    f->ComboBox1->setEditText(warehouse);
    f->DateTimePicker1->setDate(QDate::fromString(first, QStringLiteral("yyyy.MM.dd")));
    f->DateTimePicker2->setDate(QDate::fromString(last, QStringLiteral("yyyy.MM.dd")));
}

//! Statements the workstation's shared connection has sent so far (this one included).
qint64 statementsSent(vem::data::TDataModule2& data)
{
    QSqlQuery q = data.UniConnection1->exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

// ---- the row-by-row loop, as the oracle ----

struct PairTotal {
    QString job, jobKey, name, nameKey;
    int count = 0;
    double total = 0;
};

//! Every product's unit by its name as stored; the first of equal names.
QHash<QString, QString> unitsStored(TestDatabase& db)
{
    QHash<QString, QString> units;
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT MEGN, ME FROM Termek")))
        if (!units.contains(r.value(QStringLiteral("MEGN")).toString()))
            units.insert(r.value(QStringLiteral("MEGN")).toString(), r.value(QStringLiteral("ME")).toString());
    return units;
}

//! The loop over the movement table object's rows in item order, through the period's filter:
//! the counted rows summed per pair of trimmed job number and name, each pair's row posted once
//! into `run` with the unit of the product stored under the name.
void collectRowByRow(vem::data::WorkTableRun& run, vem::db::Table& movements, const QString& first, const QString& last,
                     const QHash<QString, QString>& units)
{
    movements.setFilter(vem::data::dateRangeFilter(first, last));
    movements.setFiltered(true);
    QList<PairTotal> pairs;
    for (movements.first(); !movements.eof(); movements.next()) {
        if (!(movements.asFloat(u"KIVET") > 0) || movements.asString(u"KIVBIZ").isEmpty() || movements.asString(u"EC").isEmpty()
            || movements.asBoolean(u"STORNO") || movements.asBoolean(u"STORNOT"))
            continue;
        const QString jobKey = vem::data::trimmedOfControls(movements.asString(u"EC"));
        const QString nameKey = vem::data::trimmedOfControls(movements.asString(u"MEGN"));
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](const PairTotal& p) { return p.jobKey == jobKey && p.nameKey == nameKey; });
        if (it == pairs.end())
            it = pairs.insert(pairs.end(), {movements.asString(u"EC"), jobKey, movements.asString(u"MEGN"), nameKey});
        ++it->count;
        it->total += movements.asFloat(u"KIVET");
    }
    movements.setFiltered(false);
    for (const PairTotal& p : pairs) {
        run.append();
        vem::db::Table& t = run.table();
        t.setValue(u"ECMEGN", p.jobKey + p.nameKey);
        t.setValue(u"MEGN", p.name);
        if (units.contains(p.name))
            t.setValue(u"ME", units.value(p.name));
        t.setValue(u"EC", p.job);
        t.setValue(u"KIVSZAM", p.count);
        t.setValue(u"KIVOSSZ", p.total);
        t.post();
    }
}

//! Every column of a run's rows, in binary order of job number and name.
QStringList storedRun(TestDatabase& db, qint64 key)
{
    QStringList out;
    for (const QVariantMap& r :
         rows(db, QStringLiteral("SELECT EC, MEGN, ME, CAST(KIVSZAM AS DOUBLE) AS N, CAST(KIVOSSZ AS DOUBLE) AS S, ECMEGN FROM Kiv_ossz "
                                 "WHERE SZUR = %1 ORDER BY EC COLLATE latin2_bin, MEGN COLLATE latin2_bin")
                  .arg(key)))
        out << QStringList{r.value(QStringLiteral("EC")).toString(), r.value(QStringLiteral("MEGN")).toString(),
                           r.value(QStringLiteral("ME")).isNull() ? QStringLiteral("<null>") : r.value(QStringLiteral("ME")).toString(),
                           QString::number(r.value(QStringLiteral("N")).toDouble(), 'g', 17),
                           QString::number(r.value(QStringLiteral("S")).toDouble(), 'g', 17), r.value(QStringLiteral("ECMEGN")).toString()}
                   .join(u'|');
    return out;
}

// Random movement rows in slots A, E and J: receipts, issues, transfers, rows of no kind, flags;
// item numbers in an order of their own against the dates; some reversed by the reversal rules.
void seedRandom(TestDatabase& db, QRandomGenerator& random)
{
    seedWarehouses(db);
    const QList<std::pair<QString, QString>> products = {
        {QStringLiteral("Csavar"), QStringLiteral("db")}, {QStringLiteral("csavar"), QStringLiteral("pár")},
        {QStringLiteral("O'Neil anya"), QStringLiteral("kg")}, {QStringLiteral("Ómama ékszer"), QStringLiteral("g")},
        {QStringLiteral("AB"), QStringLiteral("m")}, {QStringLiteral("B"), QStringLiteral("l")},
        {QStringLiteral("Árvíztűrő tükörfúrógép"), QStringLiteral("db")}, {QStringLiteral("Üres"), QStringLiteral("db")}};
    constexpr int perSlot = 80;
    for (const auto& [name, unit] : products)
        product(db, name, unit, perSlot);
    const QStringList names = {QStringLiteral("Csavar"), QStringLiteral("csavar"), QStringLiteral("Csavar "), QStringLiteral(" Csavar"),
                               QStringLiteral("O'Neil anya"), QStringLiteral("Ómama ékszer"), QStringLiteral("AB"), QStringLiteral("B"),
                               QStringLiteral("9 léc"), QStringLiteral("Árvíztűrő tükörfúrógép")};
    const QVariantList jobs = {QStringLiteral("MSZ-1"), QStringLiteral(" MSZ-1 "), QStringLiteral("\tMSZ-1"), QStringLiteral("msz-1"),
                               QStringLiteral("MSZ-1\r"), QString(), QVariant(), QStringLiteral("1"), QStringLiteral("1A"),
                               QStringLiteral("O'Neil"), QStringLiteral("Ő-7")};
    const QList<double> quantities = {0, 1, 2.675, 0.125, 1.015, 16777217, -1, 0.1};
    const QVariantList dates = {QStringLiteral("2026.02.28"), QStringLiteral("2026.03.01"), QStringLiteral("2026.03.15"),
                                QStringLiteral("2026.03.31"), QStringLiteral("2026.04.01"), QVariant(), QStringLiteral("2026.03.1a"),
                                QStringLiteral("abc")};
    const auto pick = [&](const auto& list) { return list.at(random.bounded(int(list.size()))); };
    for (const QChar slot : {u'A', u'E', u'J'}) {
        QList<int> items;
        for (int i = 1; i <= perSlot; ++i)
            items << i;
        std::shuffle(items.begin(), items.end(), random);
        for (const int item : items) {
            QVariantMap row{{QStringLiteral("TTSZ"), item},
                            {QStringLiteral("MEGN"), pick(names)},
                            {QStringLiteral("EC"), pick(jobs)},
                            {QStringLiteral("DAT"), pick(dates)},
                            {QStringLiteral("STORNO"), random.bounded(20) == 0},
                            {QStringLiteral("STORNOT"), random.bounded(20) == 0}};
            const double quantity = pick(quantities);
            switch (random.bounded(5)) {
            case 0: // a receipt
                row.insert(QStringLiteral("BEVET"), quantity);
                row.insert(QStringLiteral("KIVET"), 0);
                row.insert(QStringLiteral("BEVBIZ"), QStringLiteral("BEV-%1").arg(item));
                break;
            case 1: // a transfer out
                row.insert(QStringLiteral("KIVET"), quantity);
                row.insert(QStringLiteral("RKBIZ"), QStringLiteral("RAK-%1").arg(item));
                break;
            case 2: // an issue without its document number, or with a NULL one
                row.insert(QStringLiteral("KIVET"), quantity);
                row.insert(QStringLiteral("KIVBIZ"), random.bounded(2) ? QVariant(QString()) : QVariant());
                break;
            default:
                row.insert(QStringLiteral("KIVET"), quantity);
                row.insert(QStringLiteral("KIVBIZ"), QStringLiteral("KIV-%1").arg(item));
                row.insert(QStringLiteral("BEVBIZ"), QString());
                row.insert(QStringLiteral("RKBIZ"), QString());
            }
            insertMovement(db, slot, row);
        }
    }
    countersFromRows(db);
}

//! Reverses the first two issues and the first receipt of "Csavar" in `slot` by the reversal
//! rules; one the stock cannot take back stays as it is.
void reverseSome(TestDatabase& db, vem::data::TDataModule2& data, QChar slot)
{
    int issues = 2, receipts = 1;
    const QString table = vem::data::warehouseSlotTables(slot)->movementTable;
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT TTSZ, BEVBIZ, KIVBIZ, RKBIZ FROM %1 WHERE MEGN = 'Csavar' COLLATE latin2_bin "
                                                          "AND NOT STORNO AND NOT STORNOT ORDER BY TTSZ")
                                             .arg(table))) {
        const auto kind = vem::data::MovementKindOf(vem::data::movementRowOf(r));
        if (!kind || *kind == vem::data::MovementKind::Transfer)
            continue;
        const bool issue = *kind == vem::data::MovementKind::Issue;
        int& left = issue ? issues : receipts;
        if (left == 0)
            continue;
        --left;
        holdProduct(data, QStringLiteral("Csavar"));
        const qint64 item = r.value(QStringLiteral("TTSZ")).toLongLong();
        try {
            if (issue)
                vem::reversal::ReverseIssue(data, slot, warehouseNamed(slot), QStringLiteral("Csavar"), item, typedTexts());
            else
                vem::reversal::ReverseReceipt(data, slot, warehouseNamed(slot), QStringLiteral("Csavar"), item, typedTexts());
        } catch (const vem::data::BookingError&) {
        }
        data.tbl_T_Termek->cancel();
    }
}

} // namespace

class IssuesPerJobTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The statement against the row-by-row loop: every column of every work row equal, in each
    // slot, for a period, the whole time and an end before the start, with a product filter on.
    void sameRowsAsTheLoop()
    {
        const quint32 seed = qEnvironmentVariableIsSet("VEMSOR_TEST_SEED") ? quint32(qEnvironmentVariableIntValue("VEMSOR_TEST_SEED"))
                                                                            : QRandomGenerator::global()->generate();
        qInfo("seed %u (VEMSOR_TEST_SEED repeats it)", seed);
        QRandomGenerator random(seed);
        VEM_SCHEMA_DATABASE(db);
        seedRandom(*db, random);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (const QChar slot : {u'A', u'E', u'J'})
            reverseSome(*db, data, slot);
        data.tbl_T_Termek->setFilter(QStringLiteral("MEGN = 'AB'"));
        data.tbl_T_Termek->setFiltered(true);
        const QHash<QString, QString> units = unitsStored(*db);
        const std::pair<const char*, const char*> periods[] = {
            {"2026.03.01", "2026.03.31"}, {"0000.01.01", "9999.12.31"}, {"2026.03.31", "2026.03.01"}};
        for (const QChar slot : {u'A', u'E', u'J'}) {
            for (const auto& [first, last] : periods) {
                const QString what = QStringLiteral("slot %1, %2 - %3, seed %4").arg(slot).arg(QLatin1String(first), QLatin1String(last)).arg(seed);
                vem::data::WorkTableRun statement(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"));
                statement.begin();
                const int inserted = vem::reports::CollectIssuesPerJob(statement, *data.movementTable(slot), QLatin1String(first),
                                                                       QLatin1String(last));
                vem::data::WorkTableRun loop(*data.tbl_Kiv_ossz, QStringLiteral("SZUR"));
                loop.begin();
                collectRowByRow(loop, *data.movementTable(slot), QLatin1String(first), QLatin1String(last), units);
                const QStringList expected = storedRun(*db, *loop.key());
                const QStringList actual = storedRun(*db, *statement.key());
                QCOMPARE(inserted, int(expected.size()));
                if (actual != expected)
                    qWarning("%s\nstatement:\n%s\nloop:\n%s", qPrintable(what), qPrintable(actual.join(u'\n')), qPrintable(expected.join(u'\n')));
                QVERIFY2(actual == expected, qPrintable(what));
                if (qstrcmp(first, "2026.03.31") != 0)
                    QVERIFY2(!expected.isEmpty(), qPrintable(what));
                loop.end();
                statement.end();
            }
        }
        QCOMPARE(rows(*db, QStringLiteral("SELECT COUNT(*) AS N FROM Kiv_ossz")).value(0).value(QStringLiteral("N")).toInt(), 0);
    }

    // The cases that matter through the dialog: one table of rows, by job number and name.
    void casesThroughTheDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        seedCases(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        holdProduct(data, QStringLiteral("Csavar"));
        vem::reversal::ReverseIssue(data, u'A', warehouseNamed(u'A'), QStringLiteral("Csavar"), 9, typedTexts());
        holdProduct(data, QStringLiteral("Csavar"));
        vem::reversal::ReverseReceipt(data, u'A', warehouseNamed(u'A'), QStringLiteral("Csavar"), 8, typedTexts());
        // The reversals dated within the period: neither they nor the rows they reverse count.
        EXEC(db, QStringLiteral("UPDATE VemzA_mozg SET DAT = '2026.03.20' WHERE STORNOT"));
        data.tbl_T_Termek->setFilter(QStringLiteral("MEGN = 'Csavar'"));
        data.tbl_T_Termek->setFiltered(true);
        TForm22* f = openDialog();
        choose(f, warehouseNamed(u'A'));
        f->BitBtn2->click();
        QCOMPARE(walk(*data.tbl_Kiv_ossz, shownFields), caseRows);
        QCOMPARE(data.tbl_Kiv_ossz->indexFieldNames(), QStringLiteral("EC;MEGN"));
        QCOMPARE(data.tbl_T_Termek->filter(), QStringLiteral("MEGN = 'Csavar'"));
        f->BitBtn1->click();
    }

    // The dialog's states: opening, a collection, each refusal, "Alaphelyzet", printing without
    // rows; the messages each gives.
    void states_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message"); // none: collected
        QTest::addColumn<int>("rows");
        QTest::newRow("collected") << warehouseNamed(u'A') << "2026.03.01" << QString() << QString() << 10;
        QTest::newRow("nothing in the period") << warehouseNamed(u'A') << "2026.04.02" << QString() << QString() << 0;
        QTest::newRow("empty movement table") << warehouseNamed(u'C') << "2026.03.01" << warning << noMovements << 0;
        QTest::newRow("typed in part") << "Raktár" << "2026.03.01" << errorCaption << notSet << 0;
        QTest::newRow("no such warehouse") << "Raktár Q" << "2026.03.01" << errorCaption << notSet << 0;
        QTest::newRow("code of no slot") << "Külső raktár" << "2026.03.01" << errorCaption << notSet << 0;
    }
    void states()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, first);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(int, rows);
        VEM_SCHEMA_DATABASE(db);
        seedCases(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm22* f = openDialog();
        QCOMPARE(f->windowTitle(), QStringLiteral("Termék kivételezések munkaszámra összesítve:"));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Külső raktár")); // the warehouses by name
        QCOMPARE(f->DateTimePicker1->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(f->DateTimePicker2->date(), QDate::currentDate());
        QVERIFY(f->BitBtn2->isEnabled());
        QVERIFY(!f->SpeedButton1->isEnabled());
        QCOMPARE(f->Label6->text(), QStringLiteral("0%"));
        QVERIFY(!f->Label6->isEnabled());
        QCOMPARE(f->ProgressBar1->value(), 0);
        const qint64 openingKey = *f->run()->key();
        QCOMPARE(data.tbl_Kiv_ossz->filter(), QStringLiteral("SZUR = '%1'").arg(openingKey));

        choose(f, warehouse, first);
        MessageScript messages;
        if (!message.isEmpty())
            messages.expect(caption, message);
        f->BitBtn2->click();
        VEM_VERIFY_SCRIPT(messages);
        QVERIFY(*f->run()->key() != openingKey);
        QVERIFY(!f->BitBtn2->isEnabled());
        QCOMPARE(f->SpeedButton1->isEnabled(), message.isEmpty());
        QCOMPARE(f->ProgressBar1->value() == f->ProgressBar1->maximum(), message.isEmpty());
        QCOMPARE(f->Label6->text(), QStringLiteral("0%"));
        QCOMPARE(data.tbl_Kiv_ossz->recordCount(), rows);
        if (message.isEmpty()) {
            MessageScript printing;
            if (rows == 0)
                printing.expect(warning, nothingToPrint);
            const auto texts = previewedTexts(f->SpeedButton1, QStringLiteral("QuickReport159"));
            VEM_VERIFY_SCRIPT(printing);
            QCOMPARE(texts.has_value(), rows > 0);
            if (texts)
                QCOMPARE(vem::report::textsOf(*texts, u"QRDBText3").size(), rows);
        }

        // "Alaphelyzet": the run's rows gone, a new run, everything as at the opening.
        const qint64 collectedKey = *f->run()->key();
        f->DateTimePicker1->setDate(QDate(2020, 5, 5));
        f->BitBtn3->click();
        QVERIFY(*f->run()->key() != collectedKey);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), QStringList{QStringLiteral("0")});
        QVERIFY(f->BitBtn2->isEnabled());
        QVERIFY(!f->SpeedButton1->isEnabled());
        QCOMPARE(f->ProgressBar1->value(), 0);
        QCOMPARE(f->DateTimePicker1->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Külső raktár"));

        // Closed after another collection: its rows go, the table unfiltered in its own order.
        choose(f, warehouseNamed(u'A'));
        f->BitBtn2->click();
        QVERIFY(data.tbl_Kiv_ossz->recordCount() > 0);
        f->close();
        QVERIFY(!f->isVisible());
        QVERIFY(!f->run()->key());
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), QStringList{QStringLiteral("0")});
        QVERIFY(!data.tbl_Kiv_ossz->filtered());
        QCOMPARE(data.tbl_Kiv_ossz->indexFieldNames(), QStringLiteral("MEGN"));
        QVERIFY(f->BitBtn2->isEnabled());
    }

    // "Alaphelyzet" and "Befejezés" while another session holds the run's rows, or the whole
    // table under a write lock: one failure, one box, the retry question alone. "Nem" to the
    // reset leaves the dialog as it was, showing the rows the table still holds under the dates
    // they were collected for, and nothing after it reads them again (a read would wait on the
    // lock and tell it a second time); "Igen" once the rows are free deletes them.
    void resetAndCloseUnderALock_data()
    {
        QTest::addColumn<QStringList>("hold");
        QTest::addColumn<QString>("release");
        QTest::newRow("rows held") << QStringList{QStringLiteral("START TRANSACTION"), QStringLiteral("SELECT * FROM Kiv_ossz FOR UPDATE")}
                                   << QStringLiteral("ROLLBACK");
        QTest::newRow("table write-locked") << QStringList{QStringLiteral("LOCK TABLES Kiv_ossz WRITE")} << QStringLiteral("UNLOCK TABLES");
    }
    void resetAndCloseUnderALock()
    {
        QFETCH(QStringList, hold);
        QFETCH(QString, release);
        VEM_SCHEMA_DATABASE(db);
        seedCases(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm22* f = openDialog();
        choose(f, warehouseNamed(u'A'));
        f->BitBtn2->click();
        const QStringList collected = walk(*data.tbl_Kiv_ossz, shownFields);
        QCOMPARE(collected, unreversedCaseRows());
        const qint64 key = *f->run()->key();
        const QString question = QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

        QSqlDatabase holder = db->openConnection();
        QSqlQuery h(holder);
        for (const QString& sql : hold)
            VEM_VERIFY_SQL(h, h.exec(sql));
        {
            MessageScript messages;
            messages.expect(warning, question, vem::ui::Answer::No);
            f->BitBtn3->click();
            QCoreApplication::processEvents(); // what the step left to the event loop
            VEM_VERIFY_SCRIPT(messages);
        }
        // The rows shown are the ones held: nothing is left to read while the lock stands.
        QVERIFY(data.tbl_Kiv_ossz->rowsRead() && data.tbl_Kiv_ossz->allRowsRead());
        QCOMPARE(f->DBGrid1->model()->rowCount(), int(collected.size()));
        QCOMPARE(*f->run()->key(), key);
        QCOMPARE(f->DateTimePicker1->date(), QDate(2026, 3, 1));
        QCOMPARE(f->DateTimePicker2->date(), QDate(2026, 3, 31));
        QVERIFY(f->SpeedButton1->isEnabled());
        QCOMPARE(walk(*data.tbl_Kiv_ossz, shownFields), collected);
        {
            MessageScript messages;
            messages.expect(warning, question, vem::ui::Answer::Yes).whileShown([&](QMessageBox*) { h.exec(release); });
            f->close();
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(!f->run()->key());
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), QStringList{QStringLiteral("0")});
    }

    // Two workstations collect at once, each seeing its own rows; a movement row and a product
    // row held by a third connection's transaction neither hold the run up nor count; the shared
    // views stay as they were; the statements a run sends do not grow with the products.
    void workstationsAndHeldRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedCases(*db);
        RunningApp first(*db);
        RunningApp second(*db);
        setUnusualViews(first.data());
        const Views before = viewsOf(first.data());

        // Another user's unfinished booking: an issue row inserted, its product locked.
        QSqlDatabase other = db->connection();
        QVERIFY(other.transaction());
        EXEC(db, QStringLiteral("SELECT * FROM Termek WHERE MEGN = 'Szeg' FOR UPDATE"));
        EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, KIVET, KIVBIZ, EC, STORNO, STORNOT) "
                                "VALUES (31, 'Szeg', '2026.03.10', 5, 'KIV-31', 'MSZ-9', 0, 0)"));

        workOn(first);
        TForm22* a = openDialog();
        choose(a, warehouseNamed(u'A'));
        QElapsedTimer clock;
        clock.start();
        a->BitBtn2->click();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(walk(*first.data().tbl_Kiv_ossz, shownFields), unreversedCaseRows());

        workOn(second);
        TForm22* b = openDialog();
        choose(b, warehouseNamed(u'A'), QStringLiteral("2026.03.31"), QStringLiteral("2026.03.31"));
        b->BitBtn2->click();
        QCOMPARE(walk(*second.data().tbl_Kiv_ossz, shownFields), QStringList{QStringLiteral("MSZ-5|Szeg|g|1|1|MSZ-5Szeg")});
        QVERIFY(other.rollback());

        // Each sees its own rows still; the first closed, the second's stay.
        workOn(first);
        first.data().tbl_Kiv_ossz->refresh();
        QCOMPARE(first.data().tbl_Kiv_ossz->recordCount(), int(caseRows.size()));
        a->close();
        compareViews(viewsOf(first.data()), before);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), QStringList{QStringLiteral("1")});
        workOn(second);
        b->close();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Kiv_ossz")), QStringList{QStringLiteral("0")});

        // Fifty more products with issues: the run sends as many statements as before.
        workOn(first);
        int shown = 0;
        const auto statementsOfRun = [&] {
            TForm22* f = openDialog();
            choose(f, warehouseNamed(u'A'));
            const qint64 sentBefore = statementsSent(first.data());
            f->BitBtn2->click();
            const qint64 sent = statementsSent(first.data()) - sentBefore;
            shown = first.data().tbl_Kiv_ossz->recordCount();
            f->close();
            return sent;
        };
        const qint64 sentForCases = statementsOfRun();
        QStringList values;
        for (int i = 0; i < 50; ++i)
            values << QStringLiteral("(%1, 'Termék %1', '2026.03.05', 1, 'KIV-%1', 'MSZ-%1', 0, 0)").arg(100 + i);
        EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, KIVET, KIVBIZ, EC, STORNO, STORNOT) VALUES ") + values.join(u','));
        EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, ME) SELECT MEGN, 'db' FROM VemzA_mozg WHERE TTSZ >= 100"));
        QCOMPARE(statementsOfRun(), sentForCases);
        QCOMPARE(shown, int(caseRows.size()) + 50);
    }

    // The first page as it prints, the rows of the cases by job number and name.
    void goldenPage()
    {
        VEM_SCHEMA_DATABASE(db);
        seedCases(*db);
        RunningApp running(*db);
        TForm22* f = openDialog();
        choose(f, warehouseNamed(u'A'));
        f->BitBtn2->click();
        const auto texts = previewedTexts(f->SpeedButton1, QStringLiteral("QuickReport159"), [] {
            vem::report::DocumentOptions options;
            options.printTime = goldenPrintTime();
            vem::report::Document document(vem::ui::form<vem::reports::TQuickReport159>()->layout(), options);
            QCOMPARE(document.pageCount(), 1);
            QVERIFY2(textFitFindings(document).isEmpty(), qPrintable(textFitFindings(document).join(u'\n')));
            VEM_COMPARE_GOLDEN(formatCapture(captureTexts(*document.page(0))), QStringLiteral("reports/golden/issues_per_job.txt"));
        });
        QVERIFY(texts);
        f->BitBtn1->click();
    }
};

QTEST_MAIN(IssuesPerJobTest)
#include "issues_per_job_test.moc"
