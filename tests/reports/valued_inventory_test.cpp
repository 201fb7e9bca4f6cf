// The valued inventory lists inside the application on a test server: the statements against
// the row-by-row valuation through the table objects on a random fixture, the server's two-decimal
// rounding against the client's, and the worked examples of the valuation.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/text/rounding.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "reports/product_valuation_report.h"
#include "reports/product_work_rows.h"
#include "reports/valued_inventory.h"
#include "reports/valued_inventory_dialogs.h"
#include "reports/warehouse_stock.h"
#include "reports/warehouse_valuation_report.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

using namespace vem::test;
using vem::app::TForm1;
using vem::data::TDataModule2;
using vem::data::WorkTableRun;
using vem::db::Table;
using vem::reports::PriceMode;
using vem::reports::PricePeriod;
using vem::reports::StockRange;
using vem::reports::StockValuation;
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

//! The statement's run holds the oracle's rows: as many as `written`, each equal. Names equal
//! but for letter case stand in the server's order, which may differ between two reads; the
//! article numbers tell the rows apart, so both sides are compared sorted.
void compareRuns(TestDatabase& db, qint64 oracleKey, qint64 statementKey, int written, const QString& what)
{
    QStringList expected = runRows(db, oracleKey), actual = runRows(db, statementKey);
    QVERIFY2(written == expected.size(), qPrintable(QStringLiteral("%1: %2 written, %3 expected").arg(what).arg(written).arg(expected.size())));
    expected.sort();
    actual.sort();
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("%1\n statement: %2\n row by row: %3").arg(what, actual[i], expected[i])));
    QCOMPARE(actual.size(), expected.size());
}

//! The movement table objects in the walk's order (item number, ties by stock before and unit
//! price, NULL first) while it lives, as the row-by-row definition reads them; their own order
//! back afterwards.
class WalkOrder {
public:
    explicit WalkOrder(TDataModule2& dm)
    {
        for (QChar s : vem::data::warehouseSlots()) {
            Table* t = dm.movementTable(s);
            m_saved.append({t, t->indexFieldNames()});
            t->setIndexFieldNames(vem::reports::movementWalkOrder);
        }
    }
    ~WalkOrder()
    {
        for (const auto& [t, order] : m_saved)
            t->setIndexFieldNames(order);
    }

private:
    QList<std::pair<Table*, QString>> m_saved;
};

//! The valuation of one slot for the current work row, step by step on the table objects: the
//! movement table filtered by the composed text, the last row or the mean, two posts.
void valueRowByRow(TDataModule2& dm, const QString& name, QChar slot, QChar target, const PricePeriod& period, PriceMode mode,
                   const QString& quantityColumn = QString())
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
        const QString quantity = quantityColumn.isEmpty() ? QString(QStringLiteral("KESZL") + target) : quantityColumn;
        const double value = work.asFloat(quantity) * work.asFloat(priceColumn);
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
    const WalkOrder walk(dm);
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

//! Quantities as read (their shortest decimal text) added exactly, as the stock lists add them:
//! the same sum in any order. Fixed point with 18 decimals holds every value the fixture draws.
class ExactSum {
    __extension__ using Int128 = __int128;
    __extension__ using UInt128 = unsigned __int128;

public:
    void add(double asRead) { m_units += units(asRead); }
    void add(const ExactSum& other) { m_units += other.m_units; }
    void subtract(const ExactSum& other) { m_units -= other.m_units; }
    //! The double nearest to the exact sum.
    double value() const
    {
        const bool negative = m_units < 0;
        UInt128 magnitude = negative ? -m_units : m_units;
        const auto digits = [](UInt128 v) {
            QString text;
            do {
                text.prepend(QChar(u'0' + int(v % 10)));
                v /= 10;
            } while (v);
            return text;
        };
        const QString whole = digits(magnitude / scale);
        const QString fraction = digits(magnitude % scale).rightJustified(18, u'0');
        return (QString(negative ? QStringLiteral("-") : QString()) + whole + u'.' + fraction).toDouble();
    }

private:
    static constexpr UInt128 scale = 1000000000000000000ULL;
    static Int128 units(double v)
    {
        const QString text = QString::number(v, 'e', QLocale::FloatingPointShortest);
        const qsizetype e = text.indexOf(u'e');
        QString mantissa = text.left(e);
        int exponent = text.mid(e + 1).toInt();
        const bool negative = mantissa.startsWith(u'-');
        if (negative)
            mantissa.remove(0, 1);
        const qsizetype point = mantissa.indexOf(u'.');
        if (point >= 0) {
            exponent -= int(mantissa.size() - point - 1);
            mantissa.remove(point, 1);
        }
        Int128 result = 0;
        for (QChar c : mantissa)
            result = result * 10 + (c.unicode() - u'0');
        for (int shift = exponent + 18; shift > 0; --shift)
            result *= 10;
        for (int shift = exponent + 18; shift < 0; ++shift)
            result /= 10;
        return negative ? -result : result;
    }
    Int128 m_units = 0;
};

//! The stock of one slot row by row, as the period and at-date lists walk it: a work row per
//! product in view; the slot's rows in the range through the movement table object's filter, the
//! opening stock from the first in the walk's order, receipts and issues above 0 summed; then,
//! when valued, the price of the closing stock. A code that is no slot writes the row alone.
void collectStockRowByRow(TDataModule2& dm, WorkTableRun& run, QChar slot, const StockRange& range,
                          const std::optional<StockValuation>& valuation)
{
    Table& products = *dm.tbl_T_Termek;
    Table& work = *dm.tbl_T_Termek_tmp;
    Table* movements = vem::data::warehouseSlotTables(slot) ? dm.movementTable(slot) : nullptr;
    const WalkOrder walk(dm);
    products.refresh();
    if (movements)
        movements->refresh();
    for (products.first(); !products.eof(); products.next()) {
        run.append();
        for (const char* c : {"MEGN", "CIKKSZ", "ME", "GYART"})
            work.setValue(QString::fromLatin1(c), products.asString(QString::fromLatin1(c)));
        work.setValue(u"AKTK", products.asFloat(u"AKTK"));
        work.post();
        if (!movements)
            continue;
        QString name = products.asString(u"MEGN");
        name.replace(u'\'', QStringLiteral("''"));
        movements->setFilter(range.atDate() ? QStringLiteral("((MEGN = '%1') and (DAT <= '%2'))").arg(name, range.end)
                                            : QStringLiteral("((MEGN = '%1') and (DAT <= '%2') and (DAT >= '%3'))").arg(name, range.end, range.start));
        movements->setFiltered(true);
        if (!movements->isEmpty()) {
            ExactSum receipts, issues;
            movements->first();
            const double opening = movements->asFloat(u"KESZLE");
            for (; !movements->eof(); movements->next()) {
                if (movements->asFloat(u"BEVET") > 0)
                    receipts.add(movements->asFloat(u"BEVET"));
                if (movements->asFloat(u"KIVET") > 0)
                    issues.add(movements->asFloat(u"KIVET"));
            }
            ExactSum closing;
            closing.add(opening);
            closing.add(receipts);
            closing.subtract(issues);
            work.edit();
            work.setValue(u"KESZLA", opening);
            work.setValue(u"KESZLB", receipts.value());
            work.setValue(u"KESZLC", issues.value());
            work.setValue(u"KESZLD", closing.value());
            work.post();
        }
        movements->setFilter(QString());
        movements->setFiltered(false);
        if (valuation)
            valueRowByRow(dm, products.asString(u"MEGN"), slot, u'A', valuation->period, valuation->mode, QStringLiteral("KESZLD"));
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
// Dates on the period's ends and the middle date, a day either side of each, NULL, with letters,
// and with DEL or a C1 byte right after a prefix of a bound (in binary above the digits, in the
// column's collation below them).
const QStringList movementDays = {QStringLiteral("'2025.12.31'"), QStringLiteral("'2026.01.01'"), QStringLiteral("'2026.01.14'"),
                                  QStringLiteral("'2026.01.15'"), QStringLiteral("'2026.01.16'"), QStringLiteral("'2026.01.31'"),
                                  QStringLiteral("'2026.02.01'"), QStringLiteral("NULL"), QStringLiteral("'2026.01.1x'"),
                                  QStringLiteral("'2026.01.0'"), QStringLiteral("CONCAT('2026.01.0', _latin2 X'7F')"),
                                  QStringLiteral("CONCAT('2026.01.1', _latin2 X'80')"), QStringLiteral("CONCAT('2026.01.3', _latin2 X'7F')"),
                                  QStringLiteral("CONCAT('2026.01.', _latin2 X'9A')")};
const QStringList quantities = {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2.675"),
                                QStringLiteral("0.125"), QStringLiteral("1.015"), QStringLiteral("16777217"), QStringLiteral("-3"),
                                QStringLiteral("0.1")};
const QStringList prices = {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("0.1"), QStringLiteral("2.675"),
                            QStringLiteral("0.125"), QStringLiteral("1.015"), QStringLiteral("16777217"), QStringLiteral("10"),
                            QStringLiteral("40"), QStringLiteral("-2"), QStringLiteral("0.375")};

//! A new random seed, or VEMSOR_FIXTURE_SEED's to repeat a failed draw; shown either way.
quint32 fixtureSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("VEMSOR_FIXTURE_SEED").toUInt(&given);
    const quint32 used = given ? seed : QRandomGenerator::global()->generate();
    qInfo("fixture seed %u (VEMSOR_FIXTURE_SEED repeats it)", used);
    return used;
}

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
            // The stock before the movement, as a booking records it (the opening stock's source).
            const QString before = pick(random, quantities);
            switch (random.bounded(5)) {
            case 0: // an issue
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 0, 0, %6)").arg(item).arg(name, day, quantity, price, before);
                break;
            case 1: // a transfer's two sides: the receiving row carries no price
                rows << QStringLiteral("(%1, %2, %3, %4, 0, NULL, '', '', 0, 0, %5)").arg(item).arg(name, day, quantity, before);
                break;
            case 2: // a reversed receipt and its reversal row (an issue)
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 1, 0, %6)").arg(item).arg(name, day, quantity, price, before);
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 0, 1, %6)").arg(item + 1000).arg(name, day, quantity, price, before);
                break;
            case 3: // a reversed issue and its reversal row (a receipt)
                rows << QStringLiteral("(%1, %2, %3, 0, %4, %5, '', 'KIV-%1', 1, 0, %6)").arg(item).arg(name, day, quantity, price, before);
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 0, 1, %6)").arg(item + 1000).arg(name, day, quantity, price, before);
                break;
            default: // a receipt
                rows << QStringLiteral("(%1, %2, %3, %4, 0, %5, 'BEV-%1', '', 0, 0, %6)").arg(item).arg(name, day, quantity, price, before);
            }
        }
        // Whatever the draw: a value that is a tie in decimal and not in binary (1 × 1,015 and
        // 1 × 2,675 round up; the binary product would round down).
        rows << QStringLiteral("(500, 'Kerek', '2026.01.10', 1, 0, %1, 'BEV-500', '', 0, 0, 2)")
                    .arg(table == u"VemzE_mozg" ? QStringLiteral("2.675") : QStringLiteral("1.015"));
        // Whatever the draw: a product whose rows in every range hold nothing but zeros; a
        // product whose only row lies before every range, with its stock; one whose opening row
        // (the lowest item number) is dated after its other rows, and one with a row of no item
        // number, which the table object orders first.
        rows << QStringLiteral("(501, 'Nulla', '2026.01.15', 0, 0, 0, '', '', 0, 0, 0)")
             << QStringLiteral("(502, 'Nulla', '2026.01.01', NULL, -1, 0, '', '', 0, 0, NULL)")
             << QStringLiteral("(503, 'Régi', '2025.12.01', 5, 0, 3, 'BEV-503', '', 0, 0, 0)")
             << QStringLiteral("(504, 'Késő', '2026.01.15', 1, 0, 2, 'BEV-504', '', 0, 0, 7)")
             << QStringLiteral("(505, 'Késő', '2026.01.01', 0, 2, 0, '', 'KIV-505', 0, 0, 8)")
             << QStringLiteral("(NULL, 'Késő', '2026.01.16', 0, 1, 0, '', 'KIV-0', 0, 0, 6)")
             // Received 0,1 and 0,2, issued 0,3: in doubles 0,1 + 0,2 - 0,3 is 5,6e-17, not 0.
             << QStringLiteral("(506, 'Tized', '2026.01.20', 0.1, 0, 1, 'BEV-506', '', 0, 0, 0)")
             << QStringLiteral("(507, 'Tized', '2026.01.20', 0.2, 0, 1, 'BEV-507', '', 0, 0, 0.1)")
             << QStringLiteral("(508, 'Tized', '2026.01.21', 0, 0.3, 0, '', 'KIV-508', 0, 0, 0.3)")
             // Item numbers below 0, fractional and beyond 2^31, and values of more than two
             // decimals, each the first or the last of its name among ordinary ones.
             << QStringLiteral("(-2, 'Tört', '2026.01.10', 1, 0, 2.5, 'BEV-509', '', 0, 0, 4)")
             << QStringLiteral("(0.5, 'Tört', '2026.01.11', 2, 0, 3, 'BEV-510', '', 0, 0, 5)")
             << QStringLiteral("(7, 'Tört', '2026.01.12', 1, 0, 1.5, 'BEV-511', '', 0, 0, 6)")
             << QStringLiteral("(3e9, 'Tört', '2026.01.12', 1, 0, 7.125, 'BEV-512', '', 0, 0, 7)")
             << QStringLiteral("(4, 'Tizedes', '2026.01.05', 1, 0, 2, 'BEV-513', '', 0, 0, 2.675)")
             << QStringLiteral("(5, 'Tizedes', '2026.01.06', 1, 0, 0.123456, 'BEV-514', '', 0, 0, 3)")
             << QStringLiteral("(6, 'Tizedes', '2026.01.07', 1, 0, 131072.5, 'BEV-515', '', 0, 0, 1)")
             << QStringLiteral("(2, 'Egész', '2026.01.05', 1, 0, 16777215, 'BEV-516', '', 0, 0, 131073)")
             << QStringLiteral("(3, 'Egész', '2026.01.06', 0, 1, 0, '', 'KIV-517', 0, 0, 1)")
             // No item number before a negative one: the walk opens with the first and prices
             // with the second (opening 10, closing 12, price 200).
             << QStringLiteral("(NULL, 'Sorrend', '2026.01.05', 1, 0, 100, 'BEV-518', '', 0, 0, 10)")
             << QStringLiteral("(-1, 'Sorrend', '2026.01.06', 1, 0, 200, 'BEV-519', '', 0, 0, 11)")
             // Rows sharing an item number, in the shuffled order the server reads them: ties go
             // by the stock before, then by the unit price, NULL first. Two rows without an item
             // number open (the one without a stock, read as 0); of the three at 3 the one of
             // the highest stock prices (2); at 7 the higher price of equal stocks (6).
             << QStringLiteral("(NULL, 'Iker', '2026.01.10', 1, 0, 3, 'BEV-520', '', 0, 0, 6)")
             << QStringLiteral("(NULL, 'Iker', '2026.01.20', 1, 0, 8, 'BEV-521', '', 0, 0, NULL)")
             << QStringLiteral("(3, 'Iker', '2026.01.10', 1, 0, 2, 'BEV-522', '', 0, 0, 5)")
             << QStringLiteral("(3, 'Iker', '2026.01.12', 1, 0, 9, 'BEV-523', '', 0, 0, 4)")
             << QStringLiteral("(3, 'Iker', '2026.01.14', 2, 0, 7, 'BEV-524', '', 0, 0, 4)")
             << QStringLiteral("(7, 'Pár', '2026.01.15', 1, 0, 4, 'BEV-525', '', 0, 0, 1)")
             << QStringLiteral("(7, 'Pár', '2026.01.15', 1, 0, 6, 'BEV-526', '', 0, 0, 1)")
             << QStringLiteral("(7, 'Pár', '2026.01.15', 0, 1, 0, '', 'KIV-527', 0, 0, 1)")
             << QStringLiteral("(2.5, 'Pár', '2026.01.14', 1, 0, 5, 'BEV-528', '', 0, 0, 0.5)")
             << QStringLiteral("(2.5, 'Pár', '2026.01.14', 0, 1, 0, '', 'KIV-529', 0, 0, -0.5)");
        std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
        VEM_EXEC(&db, QStringLiteral("INSERT INTO %1 (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, BEVBIZ, KIVBIZ, STORNO, STORNOT, KESZLE) VALUES %2")
                          .arg(table, rows.join(u',')));
    }
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK, KESZLA, KESZLE, KESZLJ) VALUES ('Kerek', 'T-K', 3, 1, 1, 1),"
                                 " ('Nulla', 'T-N', 0, 0, 0, 0), ('Régi', 'T-R', 5, 5, 5, 5), ('Késő', 'T-L', 4, 4, 4, 4),"
                                 " ('Tized', 'T-T', 0, 0, 0, 0), ('Tört', 'T-F', 1, 1, 1, 1), ('Tizedes', 'T-D', 1, 1, 1, 1),"
                                 " ('Egész', 'T-E', 1, 1, 1, 1), ('Sorrend', 'T-S', 2, 2, 2, 2), ('Iker', 'T-I', 3, 3, 3, 3),"
                                 " ('Pár', 'T-P', 1, 1, 1, 1)"));
}


//! Warehouses "Felső raktár" (A), "Gépház" (G, stored "g"), "Raktár C" (C) and "Rossz kód" (no
//! slot); products Csavar (no stock in G), Alátét and Zsír (1 each in G), receipts in G: Csavar
//! at 10, 10 and 40 for 100, 100 and 1; Alátét at 0,125; Zsír at 0,5 and, booked later with an
//! earlier date, at 0,375; in C a receipt of Alátét at 3.
void seedDialogs(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Gépház', 'BEV', 'KIV', 'RAK', 'g'),"
                                 " ('Raktár C', 'BEV', 'KIV', 'RAK', 'C'), ('Rossz kód', 'BEV', 'KIV', 'RAK', 'x')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, GYART, AKTK, KESZLG, TTSZG, KESZLC, TTSZC) VALUES "
                                 "('Csavar', 'CS-1', 'db', 'Kovács Bt', 5, 0, 3, NULL, NULL), ('Alátét', 'AL-1', 'db', NULL, 3, 1, 4, 2, 1),"
                                 " ('Zsír', 'ZS-1', 'kg', 'Olaj Kft', 1, 1, 6, NULL, NULL)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzG_mozg (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, BEVBIZ) VALUES "
                                 "(1, 'Csavar', '2026.01.05', 100, 0, 10, 'B-1'), (2, 'Csavar', '2026.01.06', 100, 0, 10, 'B-2'),"
                                 " (3, 'Csavar', '2026.01.07', 1, 0, 40, 'B-3'), (4, 'Alátét', '2026.01.20', 1, 0, 0.125, 'B-4'),"
                                 " (5, 'Zsír', '2026.01.25', 1, 0, 0.5, 'B-5'), (6, 'Zsír', '2026.01.02', 1, 0, 0.375, 'B-6'),"
                                 " (7, 'Csavar', '2026.01.08', 0, 201, 0, '')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzC_mozg (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, BEVBIZ) VALUES "
                                 "(1, 'Alátét', '2026.01.03', 2, 0, 3, 'B-1')"));
}

//! With VEMSOR_REPORT_PAGES set: the first page of `layout` and the dialog as PNGs there.
void savePages(const vem::report::Layout& layout, QWidget* dialog, const QString& name)
{
    const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
    if (pages.isEmpty())
        return;
    vem::report::DocumentOptions options;
    options.printTime = goldenPrintTime();
    vem::report::Document document(layout, options);
    vem::report::renderPage(document, 0, 96).save(QDir(pages).filePath(name + QStringLiteral(".png")));
    dialog->grab().save(QDir(pages).filePath(dialog->objectName() + QStringLiteral(".png")));
}

const QDate januaryFirst(2026, 1, 1);
const QDate januaryLast(2026, 1, 31);

//! Opens the dialog `name` through its menu command and plays `player` in it; the dialog is
//! closed by "Befejezés" afterwards unless the player closed it.
template <typename Dialog>
void withDialog(RunningApp& running, const QString& name, void (TForm1::*command)(), const std::function<void(Dialog*)>& player)
{
    ModalScript modal;
    modal.expect(name, [&](QDialog* d) {
        auto* f = qobject_cast<Dialog*>(d);
        QVERIFY(f);
        player(f);
        if (f->isVisible())
            f->BitBtn1->click();
    });
    (running.app.mainWindow()->*command)();
    VEM_VERIFY_SCRIPT(modal);
}

void choose(vem::reports::ValuedInventoryDialog* f, const QString& warehouse, PriceMode mode, QDate start = januaryFirst,
            QDate end = januaryLast)
{
    if (f->ComboBox1)
        f->ComboBox1->setEditText(warehouse);
    (mode == PriceMode::LastReceipt ? f->RadioButton1 : f->RadioButton2)->setChecked(true);
    f->DateTimePicker2->setDate(start);
    f->DateTimePicker1->setDate(end);
}

//! The run's rows as "MEGN TTSZA KESZLA ARA KERTA", FLOATs read as the table objects read them.
QStringList slotARows(TestDatabase& db, const vem::reports::ValuedInventoryDialog* f)
{
    QStringList out;
    if (!f->run() || !f->run()->key())
        return out;
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT * FROM Termek_tmp WHERE CARTMP = '%1' ORDER BY MEGN").arg(*f->run()->key()))) {
        QStringList cells{r.value(QStringLiteral("MEGN")).toString()};
        for (const char* c : {"TTSZA", "KESZLA", "ARA", "KERTA"}) {
            const QVariant v = r.value(QString::fromLatin1(c));
            cells << (v.isNull() ? QStringLiteral("-") : QString::number(double(float(v.toDouble())), 'g', 9));
        }
        out << cells.join(u' ');
    }
    return out;
}

int workRowCount(TestDatabase& db)
{
    return rows(db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp")).value(0).value(QStringLiteral("n")).toInt();
}

QString gridTitle(vem::forms::DbGrid* grid, const QString& field)
{
    for (const vem::forms::GridColumn& c : grid->columns())
        if (c.field == field)
            return c.title;
    return QString();
}

} // namespace

class ValuedInventoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The server's rounding against the client's, for ties in decimal that are not ties in
    // binary, negative values, values below a cent, large and huge values, and random products
    // of floats; whatever the session's div_precision_increment.
    void roundingFormAsTheClientRounds()
    {
        VEM_TEST_DATABASE(db);
        QList<double> values{0.0, 1.015, 2.675, 0.125, 0.375, -0.125, -2.675, 0.005, 0.015, 0.0049, 0.025, 1e-7, -1e-7, 0.1 + 0.2,
                             123456789.125, 1e15 + 0.125, 2.5, 3.5, -2.5, 1e20, 1e31, 16777217.0 * 0.125, 1.005, 8.345, 0.285};
        QRandomGenerator random(12345);
        for (int i = 0; i < 3000; ++i)
            values << double(float(random.bounded(100000) / 1000.0)) * double(float(random.bounded(100000) / 1000.0)) * (i % 7 ? 1 : -1);
        // About ties and the end of the quick test: a double or a few steps either side of a
        // tie at a cent and at a whole number, and either side of 5e10 and 5e12.
        for (const double tie : {0.005, 1.015, 2.675, 1234.565, 0.5, 2.5, 1e6 + 0.5, 5e10 + 0.005, 5e12 + 0.5})
            for (double v = tie, below = tie, steps = 0; steps < 4; ++steps) {
                values << v << below << -v;
                v = std::nextafter(v, 1e300);
                below = std::nextafter(below, -1e300);
            }
        QSqlQuery q(db->connection());
        // As the server is set, then with no decimal kept by a decimal division.
        for (const char* setting : {"", "SET SESSION div_precision_increment = 0"}) {
            if (*setting)
                VEM_VERIFY_SQL(q, q.exec(QString::fromLatin1(setting)));
            QVERIFY(q.prepare(QStringLiteral("SELECT %1, %2 FROM (SELECT CAST(? AS DOUBLE) AS v) t")
                                  .arg(vem::db::roundHalfEven2Sql(QStringLiteral("t.v")), vem::db::roundHalfEvenSql(QStringLiteral("t.v"), 0))));
            for (double v : values) {
                q.addBindValue(v);
                VEM_VERIFY_SQL(q, q.exec());
                QVERIFY(q.next());
                const QString what = QString::fromLatin1(setting) + u' ' + QString::number(v, 'g', 17);
                QVERIFY2(q.value(0).toDouble() == vem::text::roundHalfEven2(v), qPrintable(what + u' ' + q.value(0).toString()));
                QVERIFY2(q.value(1).toDouble() == vem::text::roundHalfEven(v), qPrintable(what + u' ' + q.value(1).toString()));
            }
            q.addBindValue(QVariant());
            VEM_VERIFY_SQL(q, q.exec());
            QVERIFY(q.next());
            QVERIFY(q.value(0).isNull());
        }
    }

    // A FLOAT as an exact decimal is the float's shortest decimal (what the client shows), and
    // sums of such are exact: 0,1 + 0,2 - 0,3 is 0.
    void floatDecimalIsTheShortestDecimal()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db.get(), QStringLiteral("CREATE TABLE fd (f FLOAT)"));
        const QList<float> summed{0.1f, 0.2f, -0.3f};
        QList<float> values{2.675f, 16777217.0f, 1.015f, -3.0f, 1.234e-6f, 123456789.0f, 0.0f,
                            16777215.0f, 131071.99f, 131072.01f, 0.01f, 99999.99f, 3e10f};
        // Whole numbers, values of two decimals about the limits of the quick tests, any float.
        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int i = 0; i < 400; ++i) {
            values << float(random.bounded(40000000) - 20000000) << float(random.bounded(30000000) - 15000000) / 100.0f;
            quint32 bits = random.generate();
            float any;
            std::memcpy(&any, &bits, sizeof any);
            if (std::isfinite(any) && std::fabs(any) < 1e15f && std::fabs(any) > 1e-20f)
                values << any;
        }
        VEM_EXEC(db.get(), QStringLiteral("CREATE TABLE fr (f FLOAT)"));
        for (float v : summed)
            VEM_EXEC(db.get(), QStringLiteral("INSERT INTO fd VALUES (%1)").arg(QString::number(double(v), 'g', 17)));
        for (float v : values)
            VEM_EXEC(db.get(), QStringLiteral("INSERT INTO fr VALUES (%1)").arg(QString::number(double(v), 'g', 17)));
        QSqlQuery q(db->connection());
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT CAST(f AS DOUBLE), CAST(%1 AS CHAR) FROM (SELECT f FROM fd UNION ALL SELECT f FROM fr) x")
                                     .arg(vem::db::floatDecimalSql(QStringLiteral("f")))));
        while (q.next()) {
            const float stored = float(q.value(0).toDouble());
            char shortest[32];
            const auto end = std::to_chars(shortest, shortest + sizeof shortest, stored, std::chars_format::scientific).ptr;
            // Two decimal texts of at most 17 digits are the same decimal when they read as the same double.
            const QString expected = QString::fromLatin1(shortest, end - shortest);
            QVERIFY2(q.value(1).toString().toDouble() == expected.toDouble(), qPrintable(q.value(1).toString() + u' ' + expected));
        }
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT CAST(SUM(%1) AS CHAR) FROM fd").arg(vem::db::floatDecimalSql(QStringLiteral("f")))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().remove(QRegularExpression(QStringLiteral("\\.?0+$"))), QStringLiteral("0"));
    }

    // Every column of every work row as the row-by-row valuation writes it, by product (ten
    // slots) and by warehouse (slot E, slot J into the A columns), both modes, with and without a
    // product filter, and for a period that ends before it starts.
    void statementsAsTheRowByRowValuation()
    {
        const quint32 seed = fixtureSeed();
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
                compareRuns(*db, *oracle.key(), *statements.key(), written, what);
                if (QTest::currentTestFailed())
                    return;
                oracle.end();
                statements.end();
            }
        }
        products.setFilter(QString());
        products.setFiltered(false);
    }

    // The stock statement against the lists' row-by-row walk, every column of every work row:
    // periods and dates whose bounds fall on, beside and between rows, an end before the start,
    // bounds that are not dates, with and without a product filter, unvalued and valued in both
    // modes (rows outside the range with receipts in the price period: value 0), a code that is
    // no slot; then the result filter hides exactly the rows whose four figures are all 0.
    void stockStatementAsTheRowByRowWalk()
    {
        const quint32 seed = fixtureSeed();
        VEM_SCHEMA_DATABASE(db);
        seedValuation(*db, seed);
        RunningApp running(*db);
        TDataModule2& dm = running.data();
        Table& products = *dm.tbl_T_Termek;
        WorkTableRun oracle(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        WorkTableRun statements(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        const QString middle = QStringLiteral("2026.01.15");
        const StockValuation last{{periodStart, periodEnd}, PriceMode::LastReceipt};
        const StockValuation average{{periodStart, periodEnd}, PriceMode::AverageReceipt};
        const StockValuation wide{{QStringLiteral("2025.12.31"), QStringLiteral("2026.02.01")}, PriceMode::AverageReceipt};
        const char* someProducts = "AKTK > 0 or MEGN = 'O''Neil alátét'";
        const struct {
            QChar slot;
            StockRange range;
            const char* filter;
            std::optional<StockValuation> valuation;
        } cases[] = {
            {u'A', StockRange::period(periodStart, periodEnd), nullptr, std::nullopt},
            {u'A', StockRange::upTo(middle), nullptr, std::nullopt},
            {u'E', StockRange::period(QStringLiteral("2026.01.14"), QStringLiteral("2026.01.16")), someProducts, std::nullopt},
            {u'E', StockRange::upTo(QStringLiteral("9999.99.99")), nullptr, std::nullopt},
            {u'J', StockRange::period(periodEnd, periodStart), nullptr, std::nullopt},
            // Bounds of digits and points, as the dialogs take them, compare in binary.
            {u'J', StockRange::period(QStringLiteral("2026.01.0"), QStringLiteral("2026.01.1.")), nullptr, std::nullopt},
            {u'J', StockRange::upTo(QStringLiteral("2026.01.1")), nullptr, std::nullopt},
            {u'K', StockRange::period(periodStart, periodEnd), nullptr, std::nullopt},
            {u'A', StockRange::upTo(middle), nullptr, last},
            {u'A', StockRange::upTo(middle), nullptr, average},
            {u'E', StockRange::period(QStringLiteral("2026.01.14"), QStringLiteral("2026.01.16")), someProducts, last},
            {u'E', StockRange::period(QStringLiteral("2026.01.14"), QStringLiteral("2026.01.16")), someProducts, wide},
            {u'J', StockRange::upTo(QStringLiteral("2026.01.01")), nullptr, average},
            {u'J', StockRange::period(periodEnd, periodStart), nullptr, last},
            {u'c', StockRange::upTo(middle), nullptr, last},
            // Price periods within the range: only the range's rows are read.
            {u'A', StockRange::upTo(middle), nullptr, StockValuation{{periodStart, middle}, PriceMode::LastReceipt}},
            {u'A', StockRange::upTo(middle), nullptr, StockValuation{{QString(), middle}, PriceMode::AverageReceipt}},
            {u'E', StockRange::period(QStringLiteral("2026.01.14"), QStringLiteral("2026.01.16")), someProducts,
             StockValuation{{QStringLiteral("2026.01.14"), QStringLiteral("2026.01.16")}, PriceMode::AverageReceipt}},
            {u'J', StockRange::period(periodStart, periodEnd), nullptr,
             StockValuation{{QStringLiteral("2026.01.10"), QStringLiteral("2026.01.20")}, PriceMode::LastReceipt}},
            {u'J', StockRange::period(QString(), QStringLiteral("2026.01.16")), nullptr,
             StockValuation{{QStringLiteral("2026.01.0"), QStringLiteral("2026.01.16")}, PriceMode::LastReceipt}},
        };
        for (const auto& c : cases) {
            const QString what = QStringLiteral("slot %1, %2-%3, %4, %5")
                                     .arg(c.slot)
                                     .arg(c.range.start, c.range.end, QLatin1String(c.filter ? c.filter : "all"),
                                          !c.valuation ? QStringLiteral("unvalued")
                                          : c.valuation->mode == PriceMode::LastReceipt ? QStringLiteral("last")
                                                                                        : QStringLiteral("average"));
            products.setFilter(c.filter ? QString::fromUtf8(c.filter) : QString());
            products.setFiltered(c.filter != nullptr);
            oracle.begin();
            collectStockRowByRow(dm, oracle, c.slot, c.range, c.valuation);
            statements.begin();
            const int written = vem::reports::CollectWarehouseStock(statements, products, c.slot, c.range, c.valuation);
            compareRuns(*db, *oracle.key(), *statements.key(), written, what);
            if (QTest::currentTestFailed())
                return;

            vem::reports::ShowCollectedStock(statements);
            const int listed = rows(*db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp WHERE CARTMP = '%1' AND NOT (KESZLA <=> 0"
                                                        " AND KESZLB <=> 0 AND KESZLC <=> 0 AND KESZLD <=> 0)")
                                             .arg(*oracle.key()))
                                   .value(0)
                                   .value(QStringLiteral("n"))
                                   .toInt();
            QVERIFY2(dm.tbl_T_Termek_tmp->recordCount() == listed, qPrintable(what));
            // Quantities are added exactly: a closing stock is 0 or a sum of the values shown,
            // never a remainder of binary arithmetic such as 5,6e-17.
            QVERIFY2(rows(*db, QStringLiteral("SELECT MEGN FROM Termek_tmp WHERE CARTMP = '%1' AND KESZLD <> 0 AND ABS(KESZLD) < 1e-6")
                                   .arg(*statements.key()))
                         .isEmpty(),
                     qPrintable(what));
            oracle.end();
            statements.end();
        }
        products.setFilter(QString());
        products.setFiltered(false);
    }

    // The opening stock and the last price follow the walk's order: rows without an item number
    // first, then by item number (negative and fractional ones too), rows sharing one by the
    // stock before, then by the unit price, NULL first; whatever order the server reads them in.
    // At a date and for a period, both price modes: the figures worked out by hand, and every
    // column as the row-by-row walk gives it.
    void walkOrderPicksTheOpeningAndTheLastPrice()
    {
        VEM_SCHEMA_DATABASE(db);
        // Where rows tie, the walk's choice is neither the first nor the last one stored.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, KESZLE) VALUES "
                                    "(-1, 'Sorrend', '2026.01.06', 1, 0, 200, 11), (NULL, 'Sorrend', '2026.01.05', 1, 0, 100, 10),"
                                    " (3, 'Iker', '2026.01.12', 1, 0, 9, 4), (NULL, 'Iker', '2026.01.10', 1, 0, 3, 6),"
                                    " (3, 'Iker', '2026.01.10', 1, 0, 2, 5), (NULL, 'Iker', '2026.01.20', 1, 0, 8, NULL),"
                                    " (3, 'Iker', '2026.01.14', 2, 0, 7, 4), (NULL, 'Iker', '2026.01.25', 1, 0, 1, 2),"
                                    " (7, 'Tört', '2026.01.12', 0, 1, 0, 7), (0.5, 'Tört', '2026.01.11', 2, 0, 3, 5),"
                                    " (-2, 'Tört', '2026.01.10', 1, 0, 2.5, 4)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK) VALUES ('Sorrend', 'S', 0), ('Iker', 'I', 0), ('Tört', 'T', 0)"));
        RunningApp running(*db);
        TDataModule2& dm = running.data();
        WorkTableRun oracle(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        WorkTableRun statements(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        const StockRange atDate = StockRange::upTo(QStringLiteral("2026.01.31"));
        const StockRange period = StockRange::period(QStringLiteral("2026.01.11"), QStringLiteral("2026.01.31"));
        const struct {
            StockRange range;
            PriceMode mode;
            QStringList figures; // per product in name order: "MEGN KESZLA KESZLD ARA"
        } cases[] = {
            {atDate, PriceMode::LastReceipt, {"Iker 0 7 2", "Sorrend 10 12 200", "Tört 4 6 3"}},
            {atDate, PriceMode::AverageReceipt, {"Iker 0 7 5", "Sorrend 10 12 150", "Tört 4 6 2.75"}},
            {period, PriceMode::LastReceipt, {"Iker 0 5 9", "Sorrend - - -", "Tört 5 6 3"}},
            {period, PriceMode::AverageReceipt, {"Iker 0 5 6.25", "Sorrend - - -", "Tört 5 6 3"}},
        };
        for (const auto& c : cases) {
            const StockValuation valuation{{c.range.atDate() ? QString() : c.range.start, c.range.end}, c.mode};
            const QString what = QStringLiteral("%1-%2 %3").arg(c.range.start, c.range.end).arg(c.mode == PriceMode::LastReceipt ? "last" : "average");
            oracle.begin();
            collectStockRowByRow(dm, oracle, u'A', c.range, valuation);
            statements.begin();
            const int written = vem::reports::CollectWarehouseStock(statements, *dm.tbl_T_Termek, u'A', c.range, valuation);
            compareRuns(*db, *oracle.key(), *statements.key(), written, what);
            QStringList figures;
            for (const QVariantMap& r : rows(*db, QStringLiteral("SELECT MEGN, KESZLA, KESZLD, ARA FROM Termek_tmp WHERE CARTMP = '%1' ORDER BY MEGN")
                                                      .arg(*statements.key()))) {
                QStringList cells{r.value(QStringLiteral("MEGN")).toString()};
                for (const char* f : {"KESZLA", "KESZLD", "ARA"}) {
                    const QVariant v = r.value(QString::fromLatin1(f));
                    cells << (v.isNull() ? QStringLiteral("-") : QString::number(double(float(v.toDouble())), 'g', 9));
                }
                figures << cells.join(u' ');
            }
            QVERIFY2(figures == c.figures, qPrintable(what + QStringLiteral(": ") + figures.join(QStringLiteral("; "))));
        }
        oracle.end();
        statements.end();
    }

    // The figures depend on no server setting: with div_precision_increment 0 (1,015 would
    // round to 1, not 1,02) and group_concat_max_len 4 (a price picked as text would be cut to
    // its first four characters, or refused by the strict insert) the runs hold what the walk
    // gives. Set for the whole server where the tests' server lets its administrator in through
    // the socket (the throw-away servers do), before the program connects, and put back; the
    // program's sessions set their own values. Then set on the session that writes the runs as
    // well, so that the statements are shown to need no setting at all.
    void serverSettingsLeaveTheFiguresAlone()
    {
        const quint32 seed = fixtureSeed();
        VEM_SCHEMA_DATABASE(db);
        seedValuation(*db, seed);
        const QString adminName = QStringLiteral("vem_test_server_settings");
        bool global = false;
        QString restore;
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), adminName);
            admin.setUserName(QStringLiteral("root"));
            admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + qEnvironmentVariable("VEMSOR_TEST_DB_SOCKET"));
            QSqlQuery q(admin);
            if (admin.open() && q.exec(QStringLiteral("SELECT @@GLOBAL.div_precision_increment, @@GLOBAL.group_concat_max_len")) && q.next()) {
                restore = QStringLiteral("SET GLOBAL div_precision_increment = %1, GLOBAL group_concat_max_len = %2")
                              .arg(q.value(0).toString(), q.value(1).toString());
                global = q.exec(QStringLiteral("SET GLOBAL div_precision_increment = 0, GLOBAL group_concat_max_len = 4"));
            }
        }
        struct PutBack {
            QString name;
            QString restore;
            bool global;
            ~PutBack()
            {
                if (global)
                    QSqlQuery(QSqlDatabase::database(name)).exec(restore);
                QSqlDatabase::removeDatabase(name);
            }
        } putBack{adminName, restore, global};
        if (!global)
            qWarning("the server's settings could not be changed for the whole server: only the session's are");
        RunningApp running(*db);
        TDataModule2& dm = running.data();
        if (global) {
            QSqlQuery pinned = dm.UniConnection1->exec(QStringLiteral("SELECT @@SESSION.div_precision_increment, @@SESSION.group_concat_max_len"), {},
                                                       QStringLiteral("test"));
            QVERIFY(pinned.next());
            QCOMPARE(pinned.value(0).toInt(), 4);
            QCOMPARE(pinned.value(1).toLongLong(), 1048576);
        }

        WorkTableRun oracle(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        WorkTableRun statements(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        const StockValuation last{{periodStart, periodEnd}, PriceMode::LastReceipt};
        const StockValuation average{{periodStart, periodEnd}, PriceMode::AverageReceipt};
        const struct {
            QChar slot;
            StockRange range;
            std::optional<StockValuation> valuation;
            bool byProduct;
        } cases[] = {
            {u'A', StockRange::upTo(QStringLiteral("2026.01.15")), last, false},
            {u'E', StockRange::period(periodStart, periodEnd), average, false},
            {u'J', StockRange::period(QStringLiteral("2026.01.10"), periodEnd), last, false},
            {u'A', {}, std::nullopt, true},
        };
        for (const auto& c : cases) {
            const QString what = c.byProduct ? QStringLiteral("by product") : QStringLiteral("slot %1, %2-%3").arg(c.slot).arg(c.range.start, c.range.end);
            // The oracle's rows first: a run begun filters the shared work table object to its key.
            oracle.begin();
            if (c.byProduct)
                collectRowByRow(dm, oracle, vem::reports::everySlot(), {periodStart, periodEnd}, PriceMode::LastReceipt);
            else
                collectStockRowByRow(dm, oracle, c.slot, c.range, c.valuation);
            statements.begin();
            statements.write(QStringLiteral("SET SESSION div_precision_increment = 0, group_concat_max_len = 4"), {}, QStringLiteral("test"));
            const int written = c.byProduct ? vem::reports::CollectValuedInventory(statements, *dm.tbl_T_Termek, vem::reports::everySlot(),
                                                                                   {periodStart, periodEnd}, PriceMode::LastReceipt)
                                            : vem::reports::CollectWarehouseStock(statements, *dm.tbl_T_Termek, c.slot, c.range, c.valuation);
            compareRuns(*db, *oracle.key(), *statements.key(), written, what);
            if (QTest::currentTestFailed())
                return;
            // The writer's session held the settings: 2 / 3 kept no decimal, and the length.
            const QString key = QString::number(*statements.key());
            statements.write(QStringLiteral("INSERT INTO Termek_tmp (CARTMP, CARTMPB, MEGN, KESZLA, KESZLB)"
                                            " SELECT ?, '0', 'beállítás', 2 / 3, @@SESSION.group_concat_max_len"),
                             {key}, QStringLiteral("test"));
            const QVariantMap probe =
                rows(*db, QStringLiteral("SELECT KESZLA, KESZLB FROM Termek_tmp WHERE CARTMP = '%1' AND CARTMPB = '0'").arg(key)).value(0);
            QCOMPARE(probe.value(QStringLiteral("KESZLA")).toDouble(), 0.0);
            QCOMPARE(probe.value(QStringLiteral("KESZLB")).toDouble(), 4.0);
        }
        oracle.end();
        statements.end();
    }

    // Figures beyond what a FLOAT holds or the exact sums carry stop no collection: a receipt of
    // 2e35 (a float, beyond the decimals), receipts adding up to 1,8e35, a value of 1e30 × 1e10
    // leave the product's receipts, issues, closing stock and value empty, or its value alone;
    // the opening stock and the price stay, other products are untouched, and the products are
    // named in the list's order.
    void outOfRangeFiguresAreLeftEmpty()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, KESZLE) VALUES "
                                    "(1, 'Óriás', '2026.01.05', 2e35, 0, 10, 3), (2, 'Óriás', '2026.01.06', 0, 1, 0, 5),"
                                    " (1, 'Halom', '2026.01.05', 9e34, 0, 2, 0), (2, 'Halom', '2026.01.06', 9e34, 0, 2, 9e34),"
                                    " (1, 'Drága', '2026.01.05', 1e30, 0, 1e10, 0), (1, 'Rendes', '2026.01.05', 4, 1, 2.5, 1)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK, KESZLA) VALUES ('Óriás', 'O', 1, 1), ('Halom', 'H', 1, 1),"
                                    " ('Drága', 'D', 1, 1e30), ('Rendes', 'R', 1, 4)"));
        RunningApp running(*db);
        TDataModule2& dm = running.data();
        WorkTableRun run(*dm.tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        const auto figures = [&](const QString& columns) {
            QStringList out;
            for (const QVariantMap& r : rows(*db, QStringLiteral("SELECT MEGN, %1 FROM Termek_tmp WHERE CARTMP = '%2' ORDER BY CAST(CARTMPB AS UNSIGNED)")
                                                      .arg(columns)
                                                      .arg(*run.key()))) {
                QStringList cells{r.value(QStringLiteral("MEGN")).toString()};
                for (const QString& c : columns.split(QStringLiteral(", ")))
                    cells << (r.value(c).isNull() ? QStringLiteral("-") : QString::number(double(float(r.value(c).toDouble())), 'g', 9));
                out << cells.join(u' ');
            }
            return out;
        };
        const StockValuation last{{QString(), QStringLiteral("2026.01.31")}, PriceMode::LastReceipt};
        for (const StockRange& range : {StockRange::upTo(QStringLiteral("2026.01.31")), StockRange::period(QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"))}) {
            run.begin();
            QStringList outOfRange;
            QCOMPARE(vem::reports::CollectWarehouseStock(run, *dm.tbl_T_Termek, u'A', range, last, &outOfRange), 4);
            QCOMPARE(outOfRange, (QStringList{QStringLiteral("Drága"), QStringLiteral("Halom"), QStringLiteral("Óriás")}));
            QCOMPARE(figures(QStringLiteral("KESZLA, KESZLB, KESZLC, KESZLD, ARA, KERTA")),
                     (QStringList{QStringLiteral("Drága 0 1.00000002e+30 0 1.00000002e+30 1e+10 -"), QStringLiteral("Halom 0 - - - 2 -"),
                                  QStringLiteral("Óriás 3 - - - 10 -"), QStringLiteral("Rendes 1 4 1 4 2.5 10")}));
        }
        run.begin();
        QStringList outOfRange;
        QCOMPARE(vem::reports::CollectValuedInventory(run, *dm.tbl_T_Termek, {{u'A', u'A'}}, {QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")},
                                                      PriceMode::LastReceipt, &outOfRange),
                 4);
        QCOMPARE(outOfRange, QStringList{QStringLiteral("Drága")});
        QCOMPARE(figures(QStringLiteral("KESZLA, ARA, KERTA")),
                 (QStringList{QStringLiteral("Drága 1.00000002e+30 1e+10 -"), QStringLiteral("Halom 1 2 2"), QStringLiteral("Óriás 1 10 10"),
                              QStringLiteral("Rendes 4 2.5 10")}));
        run.end();
    }

    // The date check: characters 1 to 10 each a digit or a point, whatever they mean; anything
    // else (a blank the mask left, a letter, a text too short) shows the edit's own message.
    void dateCheckTakesDigitsAndPointsOnly()
    {
        const struct {
            const char* text;
            bool passes;
        } texts[] = {
            {"9999.99.99", true}, {"2024.13.45", true}, {"..........", true}, {"2024.01.01 and more", true},
            {"", false}, {"          ", false}, {"2018.1 .  ", false}, {"2018.1_.__", false}, {"2024.01.1", false},
            {"2024.01.1x", false}, {"2024-01-01", false}, {" 2024.01.01", false},
        };
        const QString messages[] = {vem::reports::periodStartDateMessage, vem::reports::periodEndDateMessage,
                                    vem::reports::inventoryDateMessage, vem::reports::priceStartDateMessage,
                                    vem::reports::priceEndDateMessage};
        for (const QString& message : messages)
            for (const auto& t : texts) {
                MessageScript script;
                if (!t.passes)
                    script.expect(QStringLiteral("Hiba történt:"), message);
                QVERIFY2(vem::reports::CheckDateFormat(QString::fromUtf8(t.text), message) == t.passes, t.text);
                VEM_VERIFY_SCRIPT(script);
            }
        QCOMPARE(vem::reports::periodEndDateMessage, QStringLiteral("Hibás a záró dátum (9999.99.99) !!!"));
    }

    // TForm163 through its states: opening, a name typed in part, a run in each mode (the
    // worked examples: the mean of 10, 10 and 40 is 20; the receipt booked later is the last
    // whatever its date; 1 × 0,125 is 0,12 and 1 × 0,375 is 0,38; no stock, a price and value 0),
    // "Alaphelyzet", a code that is no slot, and closing.
    void warehouseListThroughItsStates()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        RunningApp running(*db);
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form163"), &TForm1::ttekints10Click, [&](auto* f) {
            QCOMPARE(f->Label2->text(), QStringLiteral("3"));
            QVERIFY(f->RadioButton1->isChecked());
            QCOMPARE(f->DateTimePicker1->date(), QDate::currentDate());
            QCOMPARE(f->DateTimePicker2->date(), QDate::currentDate());
            QCOMPARE(f->Label8->text(), QStringLiteral("0%"));
            QVERIFY(!f->DBGrid1->isEnabled());
            QVERIFY(!f->DBGrid1->dataSource());
            QVERIFY(f->BitBtn2->isEnabled());
            QCOMPARE(f->ComboBox1->count(), 4);
            QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Felső raktár"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARA")), QStringLiteral("Ut. bev.-i ár a vemz.-ban"));
            QVERIFY(f->DBEdit1->isReadOnly());

            for (const QString& typed : {QStringLiteral("Gép"), QStringLiteral("gépház"), QString()}) {
                choose(f, typed, PriceMode::LastReceipt);
                MessageScript refused;
                refused.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
                f->BitBtn2->click();
                VEM_VERIFY_SCRIPT(refused);
                QVERIFY(f->BitBtn2->isEnabled());
                QCOMPARE(workRowCount(*db), 0);
            }

            choose(f, QStringLiteral("Gépház"), PriceMode::AverageReceipt);
            f->BitBtn2->click();
            QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét 4 1 0.125 0.119999997"), QStringLiteral("Csavar 3 0 20 0"),
                                                     QStringLiteral("Zsír 6 1 0.4375 0.439999998")}));
            QVERIFY(!f->BitBtn2->isEnabled());
            QVERIFY(f->DBGrid1->isEnabled());
            QVERIFY(f->DBGrid1->dataSource());
            QCOMPARE(f->DBGrid1->model()->rowCount(), 3);
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARA")), QStringLiteral("Átl. bev-i ár a vemz.-ban"));
            QCOMPARE(f->Label8->text(), QStringLiteral("100%"));
            QCOMPARE(f->ProgressBar1->value(), 3);

            f->BitBtn3->click();
            QCOMPARE(workRowCount(*db), 0);
            QVERIFY(f->BitBtn2->isEnabled());
            QVERIFY(!f->DBGrid1->dataSource());
            QCOMPARE(f->Label8->text(), QStringLiteral("0%"));
            QVERIFY(f->RadioButton1->isChecked());
            QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Felső raktár"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARA")), QStringLiteral("Átl. bev-i ár a vemz.-ban"));

            choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt);
            f->BitBtn2->click();
            QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét 4 1 0.125 0.119999997"), QStringLiteral("Csavar 3 0 40 0"),
                                                     QStringLiteral("Zsír 6 1 0.375 0.379999995")}));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARA")), QStringLiteral("Ut. bev-i ár a vemz.-ban"));

            // An end before the start: no price, no value, no message.
            f->BitBtn3->click();
            choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt, januaryLast, januaryFirst);
            f->BitBtn2->click();
            QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét 4 1 - -"), QStringLiteral("Csavar 3 0 - -"),
                                                     QStringLiteral("Zsír 6 1 - -")}));

            // A code that is no slot letter: the product columns only.
            f->BitBtn3->click();
            choose(f, QStringLiteral("Rossz kód"), PriceMode::LastReceipt);
            f->BitBtn2->click();
            QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét - - - -"), QStringLiteral("Csavar - - - -"),
                                                     QStringLiteral("Zsír - - - -")}));
            f->BitBtn1->click();
            QCOMPARE(workRowCount(*db), 0);
            QVERIFY(!running.data().tbl_T_Termek_tmp->filtered());
        });
    }

    // A value beyond what a FLOAT holds (a stock of 1e37 at 40) stops no list, on screen or on
    // paper: the run is collected with that value empty and one warning names the product.
    void outOfRangeValueIsNamedOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLG = 1e37 WHERE MEGN = 'Csavar'"));
        RunningApp running(*db);
        for (const char* name : {"Form163", "Form164"}) {
            void (TForm1::*command)() = QByteArray(name) == "Form163" ? &TForm1::ttekints10Click : &TForm1::Listzs13Click;
            withDialog<vem::reports::ValuedInventoryDialog>(running, QString::fromLatin1(name), command, [&](auto* f) {
                choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt);
                MessageScript warned;
                warned.expect(QStringLiteral("Figyelem:"), vem::reports::outOfRangeMessage + QStringLiteral("\nCsavar"));
                f->BitBtn2->click();
                VEM_VERIFY_SCRIPT(warned);
                QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét 4 1 0.125 0.119999997"), QStringLiteral("Csavar 3 9.99999993e+36 40 -"),
                                                         QStringLiteral("Zsír 6 1 0.375 0.379999995")}));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<vem::report::PreviewWindow*>(w))
                        p->close();
            });
        }
    }

    // TForm160 by product: the price titles follow each run's mode, only the products a filter
    // keeps are counted and listed, and a product with receipts in slot C only has prices in C.
    void productListTitlesAndFilter()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.setFilter(QStringLiteral("MEGN <> 'Zsír'"));
        products.setFiltered(true);
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form160"), &TForm1::ttekints11Click, [&](auto* f) {
            QCOMPARE(f->Label2->text(), QStringLiteral("2"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARA")), QStringLiteral("Ut. bev.-i ár A vemz.-ban"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("ARE")), QStringLiteral("Ut. bev-i ár E vemz.-ban"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("TTSZA")), QStringLiteral("Ut- tét. sz. A. vemz.-ban"));
            QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("TTSZB")), QStringLiteral("Ut. tét. sz. B vemz.-ban"));
            choose(f, QString(), PriceMode::AverageReceipt);
            f->BitBtn2->click();
            for (QChar s : vem::data::warehouseSlots())
                QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("AR") + s), QStringLiteral("Átl. bev-i ár %1 vemz.-ban").arg(s));
            const QList<QVariantMap> listed =
                rows(*db, QStringLiteral("SELECT * FROM Termek_tmp WHERE CARTMP = '%1' ORDER BY MEGN").arg(*f->run()->key()));
            QCOMPARE(listed.size(), 2);
            const QVariantMap& alatet = listed[0];
            QCOMPARE(alatet.value(QStringLiteral("MEGN")).toString(), QStringLiteral("Alátét"));
            QCOMPARE(alatet.value(QStringLiteral("ARC")).toDouble(), 3.0);
            QCOMPARE(alatet.value(QStringLiteral("KERTC")).toDouble(), 6.0);
            QCOMPARE(alatet.value(QStringLiteral("KESZLA")).toDouble(), 0.0);
            for (const char* empty : {"ARA", "KERTA", "ARB", "ARJ", "KERTJ"})
                QVERIFY2(alatet.value(QString::fromLatin1(empty)).isNull(), empty);
            QCOMPARE(listed[1].value(QStringLiteral("CARTMPB")).toString(), QStringLiteral("2"));
            f->BitBtn3->click();
            choose(f, QString(), PriceMode::LastReceipt);
            f->BitBtn2->click();
            for (QChar s : vem::data::warehouseSlots())
                QCOMPARE(gridTitle(f->DBGrid1, QStringLiteral("AR") + s), QStringLiteral("Ut. bev-i ár %1 vemz.-ban").arg(s));
        });
        QCOMPARE(products.filter(), QStringLiteral("MEGN <> 'Zsír'"));
        QVERIFY(products.filtered());
    }

    // Two workstations collect at once, each into its own run; a product row and a new receipt
    // held uncommitted by another connection hold the run up and are not counted; the shared
    // table objects keep their views and cursors.
    void runsKeepApartAndReadCommittedRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        RunningApp running(*db);
        DataWorkstation other(*db);
        TDataModule2& dm = running.data();
        Table& products = *dm.tbl_T_Termek;
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        products.first();
        products.next();
        const QString current = products.asString(u"MEGN");
        Table& g = *dm.movementTable(u'G');
        g.setFilter(QStringLiteral("TTSZ > 1"));
        g.setFiltered(true);

        WorkTableRun otherRun(*other.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        otherRun.begin();
        QCOMPARE(vem::reports::CollectValuedInventory(otherRun, *other.data->tbl_T_Termek, {{u'C', u'A'}}, {QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")},
                                                      PriceMode::LastReceipt),
                 3);

        QSqlQuery held(db->connection());
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("START TRANSACTION")));
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("UPDATE Termek SET KESZLG = 7 WHERE MEGN = 'Alátét'")));
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("INSERT INTO VemzG_mozg (TTSZ, MEGN, DAT, BEVET, EGYSAR) VALUES (9, 'Zsír', '2026.01.09', 1, 99)")));
        QElapsedTimer clock;
        clock.start();
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form163"), &TForm1::ttekints10Click, [&](auto* f) {
            choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt);
            f->BitBtn2->click();
            QCOMPARE(slotARows(*db, f), (QStringList{QStringLiteral("Alátét 4 1 0.125 0.119999997"), QStringLiteral("Csavar 3 0 40 0"),
                                                     QStringLiteral("Zsír 6 1 0.375 0.379999995")}));
            // The other workstation's run is untouched and not in view here.
            QCOMPARE(dm.tbl_T_Termek_tmp->recordCount(), 3);
            QCOMPARE(other.data->tbl_T_Termek_tmp->recordCount(), 3);
        });
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(rows(*db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp WHERE CARTMP = '%1'").arg(*otherRun.key())).value(0).value(QStringLiteral("n")).toInt(), 3);
        QCOMPARE(products.indexFieldNames(), QStringLiteral("CIKKSZ"));
        QCOMPARE(products.asString(u"MEGN"), current);
        QCOMPARE(g.filter(), QStringLiteral("TTSZ > 1"));
        QVERIFY(g.filtered());
        otherRun.end();
    }

    // The statements a run sends do not grow with the products: a run over 3 products and one
    // over 43 send as many on the session (the server's own count).
    void statementsPerRunDoNotGrowWithProducts()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        RunningApp running(*db);
        vem::db::Connection& connection = *running.data().UniConnection1;
        const auto questions = [&] {
            QSqlQuery q = connection.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
            return q.next() ? q.value(1).toLongLong() : -1;
        };
        QList<qint64> sent;
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form160"), &TForm1::ttekints11Click, [&](auto* f) {
            for (int round = 0; round < 2; ++round) {
                if (round == 1) {
                    QStringList more;
                    for (int i = 0; i < 40; ++i)
                        more << QStringLiteral("('Termék %1', 1, 1)").arg(i);
                    VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, KESZLG, KESZLC) VALUES ") + more.join(u','));
                    f->BitBtn3->click();
                }
                choose(f, QString(), PriceMode::AverageReceipt);
                const qint64 before = questions();
                f->BitBtn2->click();
                QCoreApplication::processEvents();
                sent << questions() - before;
                QCOMPARE(f->DBGrid1->model()->rowCount(), round == 0 ? 3 : 43);
            }
        });
        QCOMPARE(sent.value(1), sent.value(0));
        QVERIFY2(sent.value(0) <= 12, qPrintable(QString::number(sent.value(0))));
    }

    // The prints: TForm164's labels and total (0,12 + 0,38 prints "0,5"), TForm161's totals
    // per slot and the names ("-" for a slot no warehouse holds), both against golden captures.
    void printsAndTheirTotals()
    {
        VEM_SCHEMA_DATABASE(db);
        seedDialogs(*db);
        RunningApp running(*db);
        const auto previewCount = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<vem::report::PreviewWindow*>(w) && w->isVisible() ? 1 : 0;
            return n;
        };
        const auto closePreviews = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<vem::report::PreviewWindow*>(w))
                    p->close();
        };
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form164"), &TForm1::Listzs13Click, [&](auto* f) {
            choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt);
            const int before = previewCount();
            f->BitBtn2->click();
            QCOMPARE(previewCount(), before + 1);
            vem::report::Layout& layout = vem::ui::form<vem::reports::TQuickReport165>()->layout();
            QCOMPARE(layout.at(u"QRLabel97").text, QStringLiteral("Vemsor: Gépház"));
            QCOMPARE(layout.at(u"QRLabel10").text, QStringLiteral("Utolsó bevételezési ár:"));
            QCOMPARE(layout.at(u"QRLabel54").text,
                     QStringLiteral("Összes készlet érték a vemsorban /utolsó bevételezési áron számítva/: 0,5"));
            VEM_COMPARE_GOLDEN(goldenCapture(layout), QStringLiteral("reports/golden/warehouse_valuation.txt"));
            savePages(layout, f, QStringLiteral("QuickReport165"));
            closePreviews();
            f->BitBtn3->click();
            choose(f, QStringLiteral("Gépház"), PriceMode::AverageReceipt);
            f->BitBtn2->click();
            QCOMPARE(layout.at(u"QRLabel10").text, QStringLiteral("Átlagos bevételezési ár:"));
            QCOMPARE(layout.at(u"QRLabel54").text,
                     QStringLiteral("Összes készlet érték a vemsorban /átlagos bevételezési áron számítva/: 0,56"));
            closePreviews();
        });
        withDialog<vem::reports::ValuedInventoryDialog>(running, QStringLiteral("Form161"), &TForm1::Listzs14Click, [&](auto* f) {
            choose(f, QString(), PriceMode::AverageReceipt);
            const int before = previewCount();
            f->BitBtn2->click();
            QCOMPARE(previewCount(), before + 1);
            vem::report::Layout& layout = vem::ui::form<vem::reports::TQuickReport162>()->layout();
            QVERIFY(layout.at(u"QRLabel24").text.startsWith(QStringLiteral("Átlagos bevételezési árak a vemsorakban ---")));
            QCOMPARE(layout.at(u"QRLabel24").text.count(u'-'), 113);
            QCOMPARE(layout.at(u"QRLabel54").text, QStringLiteral("Vemsorak készlet értéke összesen /átlagos bevételezési áron számítva/"));
            QCOMPARE(layout.at(u"QRLabel65").text, QStringLiteral("0"));
            QCOMPARE(layout.at(u"QRLabel67").text, QStringLiteral("6"));
            QCOMPARE(layout.at(u"QRLabel71").text, QStringLiteral("0,56"));
            QCOMPARE(layout.at(u"QRLabel87").text, QStringLiteral("Felső raktár"));
            QCOMPARE(layout.at(u"QRLabel88").text, QStringLiteral("Raktár C"));
            QCOMPARE(layout.at(u"QRLabel90").text, QStringLiteral("Gépház"));
            QCOMPARE(layout.at(u"QRLabel92").text, QStringLiteral("-"));
            VEM_COMPARE_GOLDEN(goldenCapture(layout), QStringLiteral("reports/golden/product_valuation.txt"));
            savePages(layout, f, QStringLiteral("QuickReport162"));
            closePreviews();
        });
        if (!qEnvironmentVariable("VEMSOR_REPORT_PAGES").isEmpty())
            for (const char* name : {"Form160", "Form163"}) {
                void (TForm1::*command)() = QByteArray(name) == "Form160" ? &TForm1::ttekints11Click : &TForm1::ttekints10Click;
                withDialog<vem::reports::ValuedInventoryDialog>(running, QString::fromLatin1(name), command, [&](auto* f) {
                    choose(f, QStringLiteral("Gépház"), PriceMode::LastReceipt);
                    f->BitBtn2->click();
                    QVERIFY(f->grab().save(QDir(qEnvironmentVariable("VEMSOR_REPORT_PAGES")).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
                });
            }
    }
};

QTEST_MAIN(ValuedInventoryTest)
#include "valued_inventory_test.moc"
