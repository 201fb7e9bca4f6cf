// The minimum-stock flags and optimal-stock ratios: against the row-by-row steps through the
// table object on a random fixture, the figures of single products as a table, a product held
// by another workstation, and what an earlier run left behind.
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"
#include "reports/stock_levels.h"
#include "tests/masterdata/masterdata_fixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

using namespace vem::test;
using vem::db::Table;

namespace {

const QString heldQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

// Every product as "code|CARTMP|NUMTMP", by code (no two products share one).
QStringList marks(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT_WS('|', CIKKSZ, IFNULL(CARTMP, 'NULL'), IFNULL(CAST(NUMTMP AS DOUBLE), 'NULL')) "
                                           "FROM Termek ORDER BY CIKKSZ"));
}

// The same with the limits and the stock, to show what differs.
QStringList workColumns(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT_WS('|', CIKKSZ, IFNULL(CARTMP, 'NULL'), IFNULL(CAST(NUMTMP AS DOUBLE), 'NULL'), "
                                           "CONCAT('limits ', IFNULL(CAST(MINKESZL AS DOUBLE), 'NULL'), ' ', IFNULL(CAST(OKESZL AS DOUBLE), 'NULL'), "
                                           "' stock ', IFNULL(CAST(AKTK AS DOUBLE), 'NULL'))) FROM Termek ORDER BY CIKKSZ"));
}

// A value of the kinds that matter: NULL, 0, negative, FLOAT halves, 5,4 and 5,6, small and
// large, and arbitrary decimals.
QString randomValue(QRandomGenerator& random, bool limit)
{
    static const char* const fixed[] = {"NULL", "0", "-3", "-2.5", "2.5", "3.5", "5", "5.4", "5.6", "0.5", "1.5", "40", "30",
                                        "0.1", "1e-7", "0.00003", "123456789", "-0.5", "1000000", "7.125"};
    if (random.bounded(3) == 0)
        return QString::number(random.bounded(-2000, 20000) / 8.0, 'g', 17);
    QString v = QString::fromLatin1(fixed[random.bounded(int(std::size(fixed)))]);
    // Tiny optimal stocks against large stocks give percentages longer than CARTMP.
    if (limit && random.bounded(10) == 0)
        v = QStringLiteral("0.00001");
    return v;
}

void seedRandomProducts(TestDatabase& db, quint32 seed, int count)
{
    QRandomGenerator random(seed);
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("('Termék %1', 'C-%2', %3, %4, %5)")
                    .arg(i)
                    .arg(i, 4, 10, QChar(u'0'))
                    .arg(randomValue(random, true), randomValue(random, true), randomValue(random, false));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK) VALUES ") + rows.join(u','));
}

// The steps as the product table object does them row by row: the filter on the limit, and
// for each product shown an edit, the figures, a post.
void flagRowByRow(Table& products)
{
    products.setFilter(QStringLiteral("MINKESZL > 0"));
    products.setFiltered(true);
    for (products.first(); !products.eof(); products.next()) {
        if (vem::text::roundHalfEven(products.asFloat(u"MINKESZL")) >= vem::text::roundHalfEven(products.asFloat(u"AKTK"))) {
            products.edit();
            products.setValue(u"CARTMP", QStringLiteral("X"));
            products.post();
        }
    }
}

void rateRowByRow(Table& products)
{
    products.setFilter(QStringLiteral("OKESZL > 0"));
    products.setFiltered(true);
    for (products.first(); !products.eof(); products.next()) {
        products.edit();
        const double stock = products.asFloat(u"AKTK");
        const double optimal = products.asFloat(u"OKESZL");
        const double percent = stock * 100 / optimal;
        QString text = vem::text::formatNumber(vem::text::roundHalfEven2(percent + 0.0));
        // What does not fit CARTMP is the implementer's; its rule is tested on its own below.
        if (text.size() > 10)
            text = vem::reports::fittingPercentText(percent);
        products.setValues({{u"NUMTMP", stock - optimal}, {u"CARTMP", text}});
        products.post();
    }
}

void clearAll(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("UPDATE Termek SET CARTMP = NULL, NUMTMP = NULL"));
}

} // namespace

class StockLevelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The Part's examples and the texts of long percentages.
    void figuresOfSingleProducts()
    {
        const struct {
            double minimum;
            double stock;
            bool reached;
        } minimums[] = {{5, 5, true}, {5, 5.4, true}, {5, 5.6, false}, {2.5, 2, true}, {3.5, 4, true},
                        {2.5, 3, false}, {0.5, 0, true}, {1.5, 2, true}, {5, -1, true}};
        for (const auto& m : minimums)
            QVERIFY2(vem::reports::reachesMinimum(m.minimum, m.stock) == m.reached, qPrintable(QStringLiteral("%1 / %2").arg(m.minimum).arg(m.stock)));

        const struct {
            double stock;
            double optimal;
            const char* text;
        } percents[] = {{30, 40, "75"}, {1, 3, "33,33"}, {40, 40, "100"}, {171, 200, "85,5"}, {-30, 40, "-75"},
                        {0, 3, "0"}, {1, 8, "12,5"}, {123456789, 1000, "12345678,9"}};
        for (const auto& p : percents)
            QCOMPARE(vem::reports::stockPercentText(p.stock, p.optimal), QString::fromUtf8(p.text));

        const struct {
            double percent;
            const char* text;
        } longOnes[] = {{12345678.91, "12345679"}, {-1234567.891, "-1234568"}, {2.5e9, "2500000000"},
                        {1234567890123.0, "1,23457E12"}, {-1234567890123.0, "-1,2346E12"}, {1e15, "1E15"},
                        {12345678.5, "12345678,5"}, {123456789.5, "123456790"}, {1234567.891, "1234567,89"},
                        {-123456.785, "-123456,78"}};
        for (const auto& l : longOnes) {
            const QString text = vem::reports::fittingPercentText(l.percent);
            QCOMPARE(text, QString::fromUtf8(l.text));
            QVERIFY(text.size() <= 10);
        }
    }

    // Both steps against the row-by-row steps on 500 random products; marks of an earlier run
    // are gone either way.
    void stepsAsRowByRow()
    {
        const quint32 seed = qEnvironmentVariableIsSet("VEMSOR_TEST_SEED") ? quint32(qEnvironmentVariableIntValue("VEMSOR_TEST_SEED"))
                                                                            : QRandomGenerator::global()->generate();
        qInfo("fixture seed %u", seed);
        VEM_SCHEMA_DATABASE(db);
        seedRandomProducts(*db, seed, 500);
        RunningApp running(*db);
        Table& products = *running.data().tbl_T_Termek;

        const struct {
            const char* name;
            bool (*step)(Table&);
            void (*rowByRow)(Table&);
        } steps[] = {{"minimum", &vem::reports::FlagMinimumStock, &flagRowByRow},
                     {"optimal", &vem::reports::RateOptimalStock, &rateRowByRow}};
        for (const auto& s : steps) {
            clearAll(*db);
            products.refresh();
            s.rowByRow(products);
            const QStringList expected = workColumns(*db);
            products.setFiltered(false);
            // Marks of a run that never cleared: a flag, a ratio, a difference alone.
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE CIKKSZ IN ('C-0001', 'C-0002')"));
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = '12,5', NUMTMP = 3 WHERE CIKKSZ = 'C-0003'"));
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET NUMTMP = -1 WHERE CIKKSZ = 'C-0004'"));
            QVERIFY(s.step(products));
            const QStringList actual = workColumns(*db);
            QCOMPARE(actual.size(), 500);
            QStringList differing;
            for (int i = 0; i < actual.size(); ++i)
                if (actual[i] != expected[i])
                    differing << QStringLiteral("%1, row by row %2").arg(actual[i], expected[i]);
            QVERIFY2(differing.isEmpty(), qPrintable(QLatin1String(s.name) + QStringLiteral(": ") + differing.join(QStringLiteral("; "))));
            QVERIFY(vem::reports::ClearStockLevels(products));
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek WHERE CARTMP IS NOT NULL OR NUMTMP IS NOT NULL")),
                     QStringList{QStringLiteral("0")});
        }
    }

    // Products of one name, one to write and one to leave, and products without a name, marks of
    // an earlier run on either kind; the many other products have no limit.
    void productsOfSharedOrMissingNames()
    {
        VEM_SCHEMA_DATABASE(db);
        QStringList rows;
        for (int i = 0; i < 10; ++i)
            rows << QStringLiteral("('Egyéb %1', 'C-1%1', NULL, NULL, 1)").arg(i);
        rows << QStringLiteral("('Csavar', 'C-01', 5, 40, 5)") << QStringLiteral("('Csavar', 'C-02', 5, NULL, 30)")
             << QStringLiteral("(NULL, 'C-03', 2, 8, 1)") << QStringLiteral("(NULL, 'C-04', 0, 0, 1)");
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK) VALUES ") + rows.join(u','));
        RunningApp running(*db);
        Table& products = *running.data().tbl_T_Termek;

        const struct {
            const char* name;
            bool (*step)(Table&);
            QStringList written;
        } steps[] = {{"minimum", &vem::reports::FlagMinimumStock, {QStringLiteral("C-01|X|NULL"), QStringLiteral("C-03|X|NULL")}},
                     {"optimal", &vem::reports::RateOptimalStock, {QStringLiteral("C-01|12,5|-35"), QStringLiteral("C-03|12,5|-7")}},
                     {"clear", &vem::reports::ClearStockLevels, {}}};
        for (const auto& s : steps) {
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = IF(CIKKSZ = 'C-15', 'X', NULL), NUMTMP = IF(CIKKSZ = 'C-04', 7, NULL)"));
            QVERIFY(s.step(products));
            QStringList written;
            for (const QString& m : marks(*db))
                if (!m.endsWith(QStringLiteral("|NULL|NULL")))
                    written << m;
            QVERIFY2(written == s.written, qPrintable(QLatin1String(s.name) + QStringLiteral(": ") + written.join(QStringLiteral("; "))));
        }
    }

    // A product to be written that another workstation holds: "Igen" once it is free writes it,
    // "Nem" writes nothing at all, not even the clearing of an earlier run's marks. Two products
// share a name and only one of them is flagged.
    void productHeldElsewhere()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK, CARTMP) VALUES "
                                    "('Csavar', 'C-1', 5, 40, 5, NULL), ('Alma', 'C-2', 0, 0, 1, 'X'), "
                                    "('Körte', 'C-3', NULL, NULL, 1, NULL), ('Csavar', 'C-4', 5, 40, 30, NULL)"));
        RunningApp running(*db);
        Table& products = *running.data().tbl_T_Termek;
        QSqlDatabase other = db->openConnection();
        QSqlQuery hold(other);
        const auto holdRow = [&](const QString& code) {
            QVERIFY(hold.exec(QStringLiteral("START TRANSACTION")));
            QVERIFY(hold.exec(QStringLiteral("SELECT * FROM Termek WHERE CIKKSZ = '%1' FOR UPDATE").arg(code)));
        };

        // A held product with no limit keeps no step waiting.
        holdRow(QStringLiteral("C-3"));
        QVERIFY(vem::reports::FlagMinimumStock(products));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CIKKSZ FROM Termek WHERE CARTMP = 'X'")), QStringList{QStringLiteral("C-1")});
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        clearAll(*db);
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = 'X' WHERE CIKKSZ = 'C-2'"));

        for (const bool optimal : {false, true}) {
            const auto step = optimal ? &vem::reports::RateOptimalStock : &vem::reports::FlagMinimumStock;
            holdRow(QStringLiteral("C-1"));
            {
                MessageScript messages;
                messages.expect(QStringLiteral("Figyelem:"), heldQuestion, vem::ui::Answer::No);
                QVERIFY(!step(products));
                VEM_VERIFY_SCRIPT(messages);
            }
            QCOMPARE(marks(*db), (QStringList{QStringLiteral("C-1|NULL|NULL"), QStringLiteral("C-2|X|NULL"),
                                                    QStringLiteral("C-3|NULL|NULL"), QStringLiteral("C-4|NULL|NULL")}));
            {
                MessageScript messages;
                messages.expect(QStringLiteral("Figyelem:"), heldQuestion, vem::ui::Answer::Yes).whileShown([&](QMessageBox*) {
                    QVERIFY(hold.exec(QStringLiteral("COMMIT")));
                });
                QVERIFY(step(products));
                VEM_VERIFY_SCRIPT(messages);
            }
            const QStringList written = optimal ? QStringList{QStringLiteral("C-1|12,5|-35"), QStringLiteral("C-2|NULL|NULL"),
                                                              QStringLiteral("C-3|NULL|NULL"), QStringLiteral("C-4|75|-10")}
                                                : QStringList{QStringLiteral("C-1|X|NULL"), QStringLiteral("C-2|NULL|NULL"),
                                                              QStringLiteral("C-3|NULL|NULL"), QStringLiteral("C-4|NULL|NULL")};
            QCOMPARE(marks(*db), written);
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CARTMP = IF(CIKKSZ = 'C-2', 'X', NULL), NUMTMP = NULL"));
        }
    }

    // While the question about a held product waits, another workstation deletes one product
    // and renames another: "Igen" marks the products as they are then, the renamed one by its
    // new name, and nothing else.
    void productsChangedWhileTheQuestionWaits()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK) VALUES "
                                    "('Anya', 'C-1', 5, 40, 5), ('Bilincs', 'C-2', 5, 40, 4), ('Csavar', 'C-3', 5, 40, 30)"));
        RunningApp running(*db);
        Table& products = *running.data().tbl_T_Termek;
        QSqlDatabase other = db->openConnection();
        QSqlQuery hold(other);
        for (const bool optimal : {false, true}) {
            const auto step = optimal ? &vem::reports::RateOptimalStock : &vem::reports::FlagMinimumStock;
            QVERIFY(hold.exec(QStringLiteral("START TRANSACTION")));
            QVERIFY(hold.exec(QStringLiteral("SELECT * FROM Termek WHERE CIKKSZ = 'C-1' FOR UPDATE")));
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), heldQuestion, vem::ui::Answer::Yes).whileShown([&](QMessageBox*) {
                QVERIFY(hold.exec(QStringLiteral("DELETE FROM Termek WHERE CIKKSZ = 'C-1'")));
                QVERIFY(hold.exec(QStringLiteral("UPDATE Termek SET MEGN = 'Bilincs 2' WHERE CIKKSZ = 'C-2'")));
                QVERIFY(hold.exec(QStringLiteral("COMMIT")));
            });
            QVERIFY(step(products));
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(marks(*db), optimal ? (QStringList{QStringLiteral("C-2|10|-36"), QStringLiteral("C-3|75|-10")})
                                         : (QStringList{QStringLiteral("C-2|X|NULL"), QStringLiteral("C-3|NULL|NULL")}));
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY CIKKSZ")),
                     (QStringList{QStringLiteral("Bilincs 2"), QStringLiteral("Csavar")}));
            clearAll(*db);
            VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, MINKESZL, OKESZL, AKTK) VALUES ('Anya', 'C-1', 5, 40, 5)"));
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET MEGN = 'Bilincs' WHERE CIKKSZ = 'C-2'"));
        }
    }
};

QTEST_MAIN(StockLevelsTest)
#include "stock_levels_test.moc"
