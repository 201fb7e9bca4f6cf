// The valued inventory lists inside the application on a test server: the statements against
// the row-by-row valuation through the table objects on a random fixture, and the server's
// two-decimal rounding against the client's.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/text/rounding.h"
#include "reports/valued_inventory.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <random>

using namespace vem::test;
using vem::data::TDataModule2;
using vem::data::WorkTableRun;
using vem::db::Table;
using vem::reports::PriceMode;
using vem::reports::PricePeriod;
using vem::reports::ValuedSlot;

namespace {

const QString workColumns = QStringLiteral(
    "MEGN, CIKKSZ, ME, GYART, AKTK, KERT, NUMTMP, TTSZA, TTSZB, TTSZC, TTSZD, TTSZE, TTSZF, TTSZG, TTSZH, TTSZI, TTSZJ, "
    "KESZLA, KESZLB, KESZLC, KESZLD, KESZLE, KESZLF, KESZLG, KESZLH, KESZLI, KESZLJ, ARA, ARB, ARC, ARD, ARE, ARF, ARG, ARH, "
    "ARI, ARJ, KERTA, KERTB, KERTC, KERTD, KERTE, KERTF, KERTG, KERTH, KERTI, KERTJ");

//! The run's rows in CARTMPB order (1, 2, … checked), each as "column=value" texts with FLOAT
//! values exact (CAST AS DOUBLE) and NULL shown as such.
QStringList runRows(TestDatabase& db, qint64 key)
{
    QStringList selected;
    for (const QString& c : workColumns.split(QStringLiteral(", ")))
        selected << (c.size() <= 6 && (c == u"MEGN" || c == u"CIKKSZ" || c == u"ME" || c == u"GYART") ? c
                                                                                                   : QStringLiteral("CAST(%1 AS DOUBLE) AS %1").arg(c));
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT %1, CARTMPB FROM Termek_tmp WHERE CARTMP = '%2' ORDER BY CAST(CARTMPB AS UNSIGNED)")
                    .arg(selected.join(QStringLiteral(", ")))
                    .arg(key)))
        return {q.lastError().text()};
    QStringList out;
    int number = 0;
    while (q.next()) {
        QStringList row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count() - 1; ++i) {
            const QVariant v = q.value(i);
            row << r.fieldName(i) + u'='
                       + (v.isNull() ? QStringLiteral("NULL")
                                     : (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : u'\'' + v.toString() + u'\''));
        }
        if (q.value(r.count() - 1).toString() != QString::number(++number))
            row << QStringLiteral("CARTMPB=%1 at %2").arg(q.value(r.count() - 1).toString()).arg(number);
        out << row.join(u' ');
    }
    return out;
}

//! The valuation of one slot for the current work row, step by step on the table objects: the
//! movement table filtered by the composed text, the last row or the mean, two posts.
void valueRowByRow(TDataModule2& dm, const QString& name, QChar slot, QChar target, const PricePeriod& period, PriceMode mode)
{
    Table& movements = *dm.movementTable(slot);
    Table& work = *dm.tbl_T_Termek_tmp;
    QString quotedName = name;
    quotedName.replace(u'\'', QStringLiteral("''"));
    movements.setFilter(QStringLiteral("((MEGN = '%1') and (DAT <= '%2') and (DAT >= '%3') and (BEVET > 0) and (EGYSAR > 0))")
                            .arg(quotedName, period.end, period.start));
    movements.setFiltered(true);
    if (!movements.isEmpty()) {
        movements.first();
        double price = 0;
        if (mode == PriceMode::LastReceipt) {
            movements.last();
            price = movements.asFloat(u"EGYSAR");
        } else {
            double sum = 0;
            int count = 0;
            for (; !movements.eof(); movements.next()) {
                sum += movements.asFloat(u"EGYSAR");
                ++count;
            }
            price = sum / count;
        }
        const QString priceColumn = QStringLiteral("AR") + target;
        work.edit();
        work.setValue(priceColumn, price);
        work.post();
        work.edit();
        const double value = work.asFloat(QString(QStringLiteral("KESZL") + target)) * work.asFloat(priceColumn);
        work.setValue(QString(QStringLiteral("KERT") + target), vem::text::roundHalfEven2(value));
        work.post();
    }
    movements.setFilter(QString());
    movements.setFiltered(false);
}

//! The collection row by row: a work row per product in view, its columns, then each slot valued.
void collectRowByRow(TDataModule2& dm, WorkTableRun& run, const QList<ValuedSlot>& slotList, const PricePeriod& period, PriceMode mode)
{
    Table& products = *dm.tbl_T_Termek;
    Table& work = *dm.tbl_T_Termek_tmp;
    products.refresh();
    for (QChar s : vem::data::warehouseSlots())
        dm.movementTable(s)->refresh();
    for (products.first(); !products.eof(); products.next()) {
        run.append();
        for (const char* c : {"MEGN", "CIKKSZ", "ME", "GYART"})
            work.setValue(QString::fromLatin1(c), products.asString(QString::fromLatin1(c)));
        work.setValue(u"AKTK", products.asFloat(u"AKTK"));
        for (const ValuedSlot& s : slotList) {
            work.setValue(QString(QStringLiteral("TTSZ") + s.target), products.asInteger(QString(QStringLiteral("TTSZ") + s.source)));
            work.setValue(QString(QStringLiteral("KESZL") + s.target), products.asFloat(QString(QStringLiteral("KESZL") + s.source)));
        }
        work.post();
        for (const ValuedSlot& s : slotList)
            valueRowByRow(dm, products.asString(u"MEGN"), s.source, s.target, period, mode);
    }
}

const QString periodStart = QStringLiteral("2026.01.01");
const QString periodEnd = QStringLiteral("2026.01.31");

// Names whose twins a careless comparison would take for them; "Csavar " is stored as "Csavar".
const QStringList productNames = {QStringLiteral("Csavar"), QStringLiteral("csavar"), QStringLiteral("Csavár"),
                                  QStringLiteral("Csavar "), QStringLiteral("O'Neil alátét"), QStringLiteral("Fúró"),
                                  QStringLiteral("Furo"), QStringLiteral("Üres"), QStringLiteral("Alma")};
const QStringList movementNames = {QStringLiteral("Csavar"), QStringLiteral("csavar"), QStringLiteral("Csavár"),
                                   QStringLiteral("Csavar "), QStringLiteral("O'Neil alátét"), QStringLiteral("Fúró"),
                                   QStringLiteral("Furo"), QStringLiteral("Alma"), QStringLiteral("O'Neil"),
                                   QStringLiteral("Más"), QString(), QStringLiteral("")};
// Dates on the period's ends, a day outside each, inside, empty, NULL, with letters.
const QStringList movementDays = {QStringLiteral("'2025.12.31'"), QStringLiteral("'2026.01.01'"), QStringLiteral("'2026.01.15'"),
                                  QStringLiteral("'2026.01.31'"), QStringLiteral("'2026.02.01'"), QStringLiteral("NULL"),
                                  QStringLiteral("'2026.01.1x'"), QStringLiteral("'2026.01.0'")};
const QStringList quantities = {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2.675"),
                                QStringLiteral("0.125"), QStringLiteral("1.015"), QStringLiteral("16777217"), QStringLiteral("-3"),
                                QStringLiteral("0.1")};
const QStringList prices = {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("0.1"), QStringLiteral("2.675"),
                            QStringLiteral("0.125"), QStringLiteral("1.015"), QStringLiteral("16777217"), QStringLiteral("10"),
                            QStringLiteral("40"), QStringLiteral("-2"), QStringLiteral("0.375")};

QString pick(QRandomGenerator& random, const QStringList& from) { return from[int(random.bounded(from.size()))]; }
QString quotedOrNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

//! Products with random stocks and item numbers in every slot (a product without a name among
//! them), and in slots A, E and J random receipts, issues, transfers and reversal pairs in
//! shuffled item order.
void seedValuation(TestDatabase& db, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList products;
    QStringList names = productNames;
    names << QString();
    for (int i = 0; i < names.size(); ++i) {
        QStringList stocks, items;
        for (int s = 0; s < 10; ++s) {
            stocks << pick(random, quantities);
            items << pick(random, {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("2.5"), QStringLiteral("3.5"),
                                   QStringLiteral("7"), QStringLiteral("16777217")});
        }
        products << QStringLiteral("(%1, 'T-%2', %3, %4, %5, %6, %7)")
                        .arg(quotedOrNull(names[i]))
                        .arg(i)
                        .arg(i % 3 ? QStringLiteral("'db'") : QStringLiteral("NULL"), i % 2 ? QStringLiteral("'Kovács Bt'") : QStringLiteral("NULL"),
                             pick(random, quantities), stocks.join(u','), items.join(u','));
    }
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, GYART, AKTK, KESZLA, KESZLB, KESZLC, KESZLD, KESZLE, KESZLF,"
                                 " KESZLG, KESZLH, KESZLI, KESZLJ, TTSZA, TTSZB, TTSZC, TTSZD, TTSZE, TTSZF, TTSZG, TTSZH, TTSZI, TTSZJ) VALUES ")
                       + products.join(u','));
    for (const QString& table : {QStringLiteral("VemzA_mozg"), QStringLiteral("VemzE_mozg"), QStringLiteral("VemzJ_mozg")}) {
        QStringList rows;
        for (int item = 1; item <= 160; ++item) {
            const QString name = quotedOrNull(pick(random, movementNames));
            const QString day = pick(random, movementDays);
            const QString price = pick(random, prices);
            const QString quantity = pick(random, quantities);
            switch (random.bounded(5)) {
            case 0: // an issue
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 0, 0)").arg(item).arg(name, day, quantity, price);
                break;
            case 1: // a transfer's two sides: the receiving row carries no price
                rows << QStringLiteral("(%1, %2, %3, %4, 0, NULL, '', '', 0, 0)").arg(item).arg(name, day, quantity);
                break;
            case 2: // a reversed receipt and its reversal row (an issue)
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 1, 0)").arg(item).arg(name, day, quantity, price);
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 0, 1)").arg(item + 1000).arg(name, day, quantity, price);
                break;
            case 3: // a reversed issue and its reversal row (a receipt)
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 1, 0)").arg(item).arg(name, day, quantity, price);
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 0, 1)").arg(item + 1000).arg(name, day, quantity, price);
                break;
            default: // a receipt
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 0, 0)").arg(item).arg(name, day, quantity, price);
            }
        }
        // Whatever the draw: a value that is a tie in decimal and not in binary (1 × 1,015 and
        // 1 × 2,675 round up; the binary product would round down).
        rows << QStringLiteral("(500, 'Kerek', '2026.01.10', 1, 0, %1, 'BEV-500', '', 0, 0)")
                    .arg(table == u"VemzE_mozg" ? QStringLiteral("2.675") : QStringLiteral("1.015"));
        std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
        VEM_EXEC(&db, QStringLiteral("INSERT INTO %1 (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, BEVBIZ, KIVBIZ, STORNO, STORNOT) VALUES %2")
                          .arg(table, rows.join(u',')));
    }
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK, KESZLA, KESZLE, KESZLJ) VALUES ('Kerek', 'T-K', 3, 1, 1, 1)"));
}


} // namespace

class ValuedInventoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The server's rounding against the client's, for ties in decimal that are not ties in
    // binary, negative values, values below a cent, large and huge values, and random products
    // of floats.
    void roundingFormAsTheClientRounds()
    {
        VEM_TEST_DATABASE(db);
        QList<double> values{0.0, 1.015, 2.675, 0.125, 0.375, -0.125, -2.675, 0.005, 0.015, 0.0049, 0.025, 1e-7, -1e-7, 0.1 + 0.2,
                             123456789.125, 1e15 + 0.125, 2.5, 3.5, -2.5, 1e20, 1e31, 16777217.0 * 0.125, 1.005, 8.345, 0.285};
        QRandomGenerator random(12345);
        for (int i = 0; i < 300; ++i)
            values << double(float(random.bounded(100000) / 1000.0)) * double(float(random.bounded(100000) / 1000.0)) * (i % 7 ? 1 : -1);
        QSqlQuery q(db->connection());
        QVERIFY(q.prepare(QStringLiteral("SELECT %1, %2 FROM (SELECT CAST(? AS DOUBLE) AS v) t")
                              .arg(vem::db::roundHalfEven2Sql(QStringLiteral("t.v")), vem::db::roundHalfEvenSql(QStringLiteral("t.v"), 0))));
        for (double v : values) {
            q.addBindValue(v);
            VEM_VERIFY_SQL(q, q.exec());
            QVERIFY(q.next());
            const QString what = QString::number(v, 'g', 17);
            QVERIFY2(q.value(0).toDouble() == vem::text::roundHalfEven2(v), qPrintable(what + u' ' + q.value(0).toString()));
            QVERIFY2(q.value(1).toDouble() == vem::text::roundHalfEven(v), qPrintable(what + u' ' + q.value(1).toString()));
        }
        q.addBindValue(QVariant());
        VEM_VERIFY_SQL(q, q.exec());
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
    }

    // Every column of every work row as the row-by-row valuation writes it, by product (ten
    // slots) and by warehouse (slot E, slot J into the A columns), both modes, with and without a
    // product filter, and for a period that ends before it starts.
    void statementsAsTheRowByRowValuation()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("fixture seed %u", seed);
        VEM_SCHEMA_DATABASE(db);
        seedValuation(*db, seed);
        RunningApp running(*db);
        TDataModule2& dm = running.data();
        Table& products = *dm.tbl_T_Termek;
        WorkTableRun oracle(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        WorkTableRun statements(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        const struct {
            QList<ValuedSlot> slotList;
            const char* filter;
            PricePeriod period;
        } cases[] = {
            {vem::reports::everySlot(), nullptr, {periodStart, periodEnd}},
            {vem::reports::everySlot(), "AKTK > 0 or MEGN = 'O''Neil alátét'", {periodStart, periodEnd}},
            {vem::reports::everySlot(), nullptr, {periodEnd, periodStart}},
            {{{u'E', u'A'}}, nullptr, {periodStart, periodEnd}},
            {{{u'J', u'A'}}, "KESZLJ <> 0", {QStringLiteral("2025.12.31"), QStringLiteral("2026.02.01")}},
            {{}, nullptr, {periodStart, periodEnd}},
        };
        for (const auto& c : cases) {
            for (PriceMode mode : {PriceMode::LastReceipt, PriceMode::AverageReceipt}) {
                const QString what = QStringLiteral("%1 slots, %2, %3-%4, %5")
                                         .arg(c.slotList.size())
                                         .arg(QLatin1String(c.filter ? c.filter : "all"), c.period.start, c.period.end,
                                              mode == PriceMode::LastReceipt ? QStringLiteral("last") : QStringLiteral("average"));
                products.setFilter(c.filter ? QString::fromUtf8(c.filter) : QString());
                products.setFiltered(c.filter != nullptr);
                oracle.begin();
                collectRowByRow(dm, oracle, c.slotList, c.period, mode);
                statements.begin();
                const int written = vem::reports::CollectValuedInventory(statements, products, c.slotList, c.period, mode);
                const QStringList expected = runRows(*db, *oracle.key());
                QCOMPARE(written, expected.size());
                const QStringList actual = runRows(*db, *statements.key());
                // Names equal but for letter case stand in the server's order, which may differ
                // between two reads; the article numbers tell the rows apart.
                QStringList sortedExpected = expected, sortedActual = actual;
                sortedExpected.sort();
                sortedActual.sort();
                for (int i = 0; i < std::min(sortedExpected.size(), sortedActual.size()); ++i)
                    QVERIFY2(sortedActual[i] == sortedExpected[i],
                             qPrintable(QStringLiteral("%1\n statement: %2\n row by row: %3").arg(what, sortedActual[i], sortedExpected[i])));
                QCOMPARE(sortedActual.size(), sortedExpected.size());
                oracle.end();
                statements.end();
            }
        }
        products.setFilter(QString());
        products.setFiltered(false);
    }
};

QTEST_MAIN(ValuedInventoryTest)
#include "valued_inventory_test.moc"
