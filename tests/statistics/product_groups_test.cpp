// The product-group distribution and the product summary inside the application on a test
// server, each checked against the row-by-row walks over the product table object that define
// them: on small cases that show each rule, then on random products.
#include "statistics/product_groups.h"
#include "statistics/product_summary.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "data/module/workstation.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>

using namespace vem::test;
using vem::statistics::ProductSummaryFigures;
using vem::statistics::TForm151;
using vem::statistics::TForm152;

namespace {

// One product row: column name to value (NULL invalid).
using Product = QVariantMap;

// Empties Termek, then inserts each map with only its own columns; columns a map leaves out get
// the server's defaults. keys() and value iteration both follow QVariantMap's key order, so the
// placeholders and bound values line up.
void storeProducts(TestDatabase& db, const QList<Product>& products)
{
    VEM_EXEC(&db, QStringLiteral("DELETE FROM Termek"));
    for (const Product& p : products) {
        QSqlQuery q(db.connection());
        QStringList marks(p.size(), QStringLiteral("?"));
        q.prepare(QStringLiteral("INSERT INTO Termek (%1) VALUES (%2)").arg(p.keys().join(u", "), marks.join(u", ")));
        for (const QVariant& v : p)
            q.addBindValue(v);
        VEM_VERIFY_SQL(q, q.exec());
    }
}

// A product named P with the three group columns. Omitted arguments are invalid QVariants and are
// stored as NULL.
Product groups(const QVariant& a, const QVariant& b = {}, const QVariant& c = {})
{
    return {{QStringLiteral("MEGN"), QStringLiteral("P")}, {QStringLiteral("TCSA"), a}, {QStringLiteral("TCSB"), b},
            {QStringLiteral("TCSC"), c}};
}

// The group count as defined row by row: each product in view, each group column, a group
// when not blank once trimmed, compared letter case counting.
std::map<QString, int> walkGroups(vem::db::Table& products)
{
    std::map<QString, int> counts;
    // The walk goes first to eof over the table as it stands, so a filter in force limits which
    // products are counted.
    for (products.first(); !products.eof(); products.next())
        for (const char* c : {"TCSA", "TCSB", "TCSC"}) {
            const QString group = products.asString(QString::fromLatin1(c));
            // Blankness is tested on the trimmed text, but the untrimmed text is the key: " A" and
            // "A" count as separate groups.
            if (!vem::data::trimmedOfControls(group).isEmpty())
                ++counts[group];
        }
    return counts;
}

// The group name and count of each row the run's table lists. The cursor is put back on the first
// row afterwards.
std::map<QString, int> listedGroups(TForm151* d)
{
    std::map<QString, int> rows;
    vem::db::Table& t = d->run()->table();
    for (t.first(); !t.eof(); t.next())
        rows[t.asString(u"MEGN")] = int(t.asInteger(u"NUM"));
    t.first();
    return rows;
}

// std::map keeps keys sorted, and QString orders capitals first. {"csavar":1,"Csavar":1} gives
// "\"Csavar\"=1, \"csavar\"=1"; an empty map gives "".
QString describe(const std::map<QString, int>& m)
{
    QStringList out;
    for (const auto& [k, v] : m)
        out << u'"' + k + QStringLiteral("\"=") + QString::number(v);
    return out.join(u", ");
}

// The summary as defined: passes over every product, the item numbers of the slots the
// warehouses hold.
ProductSummaryFigures walkSummary(vem::db::Table& p, const QList<QChar>& heldSlots)
{
    ProductSummaryFigures f;
    f.groups = qint64(walkGroups(p).size());
    // Starts above any item number, so the first held slot's value replaces it.
    f.smallest = 999999999999.0;
    QSet<QString> manufacturers; // grouped as the server's collation groups them
    for (p.first(); !p.eof(); p.next()) {
        // Case-folded, so "Gy" and "GY" count as one manufacturer.
        if (const QString m = p.asString(u"GYART"); !m.isEmpty())
            manufacturers << m.toCaseFolded();
        const double aktk = p.asFloat(u"AKTK"), okeszl = p.asFloat(u"OKESZL");
        // A NULL flag counts as neither active nor new.
        f.active += p.asBoolean(u"AKTIV") && !p.isNull(u"AKTIV");
        f.fresh += p.asBoolean(u"UJ") && !p.isNull(u"UJ");
        f.atMinimum += aktk <= p.asFloat(u"MINKESZL");
        // Only positive optima enter the ratio, which also avoids dividing by zero. In the first
        // summary case, 5·100/10 = 50 and 30·100/20 = 150, so the two average to "100%".
        if (okeszl > 0) {
            ++f.withOptimal;
            f.ratioSum += aktk * 100 / okeszl;
        }
        f.belowOptimal += aktk < okeszl;
        f.aboveOptimal += aktk > okeszl;
        f.withPhoto += !p.isNull(u"FOTO");
        // Only positive weights count. In the first summary case the net weights 2 and 2.25
        // average 2.125, shown as "2,13", and the stock weight is 5·2 + 30·2.25 = 77.5.
        if (const double n = p.asFloat(u"SULYN"); n > 0) {
            ++f.withNet;
            f.netSum += n;
            f.netStock += aktk * n;
        }
        if (const double b = p.asFloat(u"SULYB"); b > 0) {
            ++f.withGross;
            f.grossSum += b;
            f.grossStock += aktk * b;
        }
        // Only slots that some warehouse holds are examined. In "slots B and C only" the TTSZA
        // value 0 is ignored, giving 2 and 300.
        for (QChar s : heldSlots) {
            const double item = double(p.asInteger(QStringLiteral("TTSZ") + s));
            f.smallest = std::min(f.smallest, item);
            f.largest = std::max(f.largest, item);
        }
    }
    // Marks whether any slot was examined; with none, the last two figures show N.A.
    f.slotsExamined = !heldSlots.isEmpty();
    f.manufacturers = manufacturers.size();
    return f;
}

// The texts of the dialog's value labels, in the order of its values list.
QStringList shownFigures(TForm152* d)
{
    QStringList out;
    for (QLabel* l : d->values)
        out << l->text();
    return out;
}

bool sameTo13Digits(double a, double b)
{
    // Equality covers two zeros. Otherwise the gap may be up to 1e-12 of the larger magnitude:
    // 1000 and 1000.0000000001 differ by 1e-10 against a bound of 1e-9, so they pass.
    return a == b || std::abs(a - b) <= 1e-13 * std::max(std::abs(a), std::abs(b)) * 10;
}

} // namespace

class ProductGroupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Unscripted message boxes fail the test. The schema starts empty, and each case stores its
    // own products.
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QString error;
        m_db = TestDatabase::create(&error);
        QVERIFY2(m_db, qPrintable(error));
        QVERIFY2(createSchema(*m_db, &error), qPrintable(error));
        m_app = std::make_unique<RunningApp>(*m_db);
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_db.reset();
    }

    void cleanup()
    {
        // A failed case leaves no dialog open and no other workstation current.
        workOn(*m_app);
        for (const char* name : {"Form151", "Form152", "Form140"})
            if (auto* w = qobject_cast<QWidget*>(vem::ui::formByName(QString::fromLatin1(name))))
                w->close();
        vem::db::Table& products = *m_app->data().tbl_T_Termek;
        // The product filter is cleared so the next case sees every product.
        products.setFilter(QString());
        products.setFiltered(false);
    }

    // The groups TForm151 lists equal the row-by-row count, for the cases that show each rule.
    void groupsAsTheWalkCounts_data()
    {
        QTest::addColumn<QList<Product>>("products");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        const QVariant null;
        const QString a = QStringLiteral("A"), b = QStringLiteral("B");
        // A is found in TCSA of the first product, TCSB of the second and TCSA of the third; B
        // only in TCSC of the third.
        QTest::newRow("A A A+B") << QList<Product>{groups(a), groups(null, a), groups(a, null, b)} << QString()
                                 << QStringLiteral("\"A\"=3, \"B\"=1");
        QTest::newRow("cases apart") << QList<Product>{groups(QStringLiteral("csavar")), groups(QStringLiteral("Csavar"))}
                                     << QString() << QStringLiteral("\"Csavar\"=1, \"csavar\"=1");
        // One product naming A in two columns counts it twice.
        QTest::newRow("one group in two columns") << QList<Product>{groups(a, a), groups(b)} << QString()
                                                  << QStringLiteral("\"A\"=2, \"B\"=1");
        // A blank, a tab, NULL and an empty string give no group; " A" stays apart from "A".
        QTest::newRow("blank tab leading blank null")
            << QList<Product>{groups(QStringLiteral(" "), QStringLiteral("\t"), null), groups(QStringLiteral(" A"), a, QString())}
            << QString() << QStringLiteral("\" A\"=1, \"A\"=1");
        QTest::newRow("no group at all") << QList<Product>{groups(null), groups(QString())} << QString() << QString();
        // The third product is renamed Q, so the filter on P drops it and B is counted once, from
        // the second product.
        QList<Product> filtered{groups(a), groups(a, b), groups(b)};
        filtered[2][QStringLiteral("MEGN")] = QStringLiteral("Q");
        QTest::newRow("filter in force") << filtered << QStringLiteral("MEGN = 'P'") << QStringLiteral("\"A\"=2, \"B\"=1");
    }
    void groupsAsTheWalkCounts()
    {
        QFETCH(QList<Product>, products);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        storeProducts(*m_db, products);
        vem::db::Table& t = *m_app->data().tbl_T_Termek;
        t.refresh();
        t.setFilter(filter);
        // The filter is switched on only when there is filter text.
        t.setFiltered(!filter.isEmpty());
        const std::map<QString, int> walked = walkGroups(t);
        // The walk is pinned to the expected text first, so the dialog is compared with a checked
        // definition.
        QCOMPARE(describe(walked), expected);

        auto* d = vem::ui::form<TForm151>();
        d->show();
        // The progress bar's range is the product count under the filter.
        QCOMPARE(d->ProgressBar1->maximum(), t.recordCount());
        d->BitBtn2->click();
        QCOMPARE(describe(listedGroups(d)), expected);
        QCOMPARE(d->Label2->text(), QString::number(walked.size()));
        int total = 0;
        for (const auto& [k, v] : walked)
            total += v;
        QCOMPARE(d->total(), total);
        QCOMPARE(d->Label4->text(), QStringLiteral("100%"));
        // After a run the start button is disabled.
        QVERIFY(!d->BitBtn2->isEnabled());
        // The share chart of the first group, or the refusal when none was found.
        if (walked.empty()) {
            MessageScript messages;
            messages.expect(QStringLiteral("Egészhez viszonyítás:"), QStringLiteral("Az eljárás nem hajtható végre !!!"));
            doubleClickView(d->DBGrid1);
            VEM_VERIFY_SCRIPT(messages);
        } else {
            QString share;
            ModalScript modal;
            // The modal chart's Label6 text is read while it is open; the share belongs to the
            // first group in key order.
            modal.expect(QStringLiteral("Form140"), [&](QDialog* c) { share = static_cast<vem::statistics::TForm140*>(c)->Label6->text(); });
            doubleClickView(d->DBGrid1);
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(share, QString::number(vem::statistics::sharePercent(walked.begin()->second, total)));
        }
        // The run's key is read before closing, because the rows it marks in Vkod_tmp must then be
        // gone.
        const qint64 key = *d->run()->key();
        d->BitBtn1->click();
        QSqlQuery left(m_db->connection());
        VEM_VERIFY_SQL(left, left.exec(QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp WHERE SZUR = %1").arg(key)));
        left.next();
        QCOMPARE(left.value(0).toInt(), 0);
        QVERIFY(!m_app->data().tbl_Vkod_tmp->filtered());
    }

    // Two workstations collecting at once list their own rows; closing one leaves the other's.
    void twoWorkstations()
    {
        storeProducts(*m_db, {groups(QStringLiteral("A")), groups(QStringLiteral("B"))});
        // A second application on the same database acts as another workstation.
        auto second = std::make_unique<RunningApp>(*m_db);
        workOn(*m_app);
        auto* mine = vem::ui::form<TForm151>();
        mine->show();
        mine->BitBtn2->click();
        workOn(*second);
        auto* theirs = vem::ui::form<TForm151>();
        QVERIFY(theirs != mine);
        // C is added after mine has collected, so only theirs should list it.
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Termek (MEGN, TCSA) VALUES ('R', 'C')"));
        theirs->show();
        theirs->BitBtn2->click();
        QCOMPARE(describe(listedGroups(theirs)), QStringLiteral("\"A\"=1, \"B\"=1, \"C\"=1"));
        workOn(*m_app);
        QCOMPARE(describe(listedGroups(mine)), QStringLiteral("\"A\"=1, \"B\"=1"));
        mine->BitBtn1->click();
        workOn(*second);
        // After mine closes, theirs is reread and still lists its three groups, so closing removed
        // only mine's rows.
        theirs->run()->table().refresh();
        QCOMPARE(describe(listedGroups(theirs)), QStringLiteral("\"A\"=1, \"B\"=1, \"C\"=1"));
        theirs->BitBtn1->click();
        workOn(*m_app);
    }

    // A connection killed before the collection: the connection's message alone, nothing listed,
    // no row written.
    void connectionLostBeforeTheStatement()
    {
        storeProducts(*m_db, {groups(QStringLiteral("A"))});
        auto* d = vem::ui::form<TForm151>();
        d->show();
        // Every connection of the workstation, the one its run writes on among them.
        QSqlQuery ids(m_db->connection());
        // Every other connection to this database is killed; CONNECTION_ID() spares the one
        // issuing the KILL statements.
        VEM_VERIFY_SQL(ids, ids.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> CONNECTION_ID()")
                                         .arg(m_db->name())));
        while (ids.next())
            VEM_EXEC(m_db, QStringLiteral("KILL %1").arg(ids.value(0).toLongLong()));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        // The group count stays "0", and the check below finds Vkod_tmp empty.
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        QSqlQuery rows(m_db->connection());
        VEM_VERIFY_SQL(rows, rows.exec(QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp")));
        rows.next();
        QCOMPARE(rows.value(0).toInt(), 0);
        d->BitBtn1->click();
    }

    // The summary's figures on the cases that show each rule.
    void summaryCases_data()
    {
        QTest::addColumn<QList<Product>>("products");
        QTest::addColumn<QString>("warehouseSlots");
        QTest::addColumn<QStringList>("figures");
        // Builds a product named P with the given columns set.
        auto product = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
            Product p{{QStringLiteral("MEGN"), QStringLiteral("P")}};
            for (const auto& [k, v] : values)
                p[QString::fromLatin1(k)] = v;
            return p;
        };
        // Holds the worked numbers noted in walkSummary: ratio 100%, net weight 2,13, stock weight
        // 77,5, and item numbers 2 and 4 from TTSZA.
        QTest::newRow("ratio 100, weights 2,13") << QList<Product>{
            product({{"AKTK", 5}, {"OKESZL", 10}, {"SULYN", 2}, {"AKTIV", true}, {"TCSA", "A"}, {"GYART", "Gy"}, {"TTSZA", 4}}),
            product({{"AKTK", 30}, {"OKESZL", 20}, {"SULYN", 2.25}, {"UJ", false}, {"TCSB", "a"}, {"GYART", "GY"},
                     {"FOTO", QByteArray("x")}, {"TTSZA", 2.5}})}
            << QStringLiteral("A") << QStringList{"1", "0", "2", "0", "100%", "1", "1", "2,13", "77,5", "0", "0", "1", "1", "2", "4"};
        // With no optimum above 0 the ratio shows "N.A.", and with no warehouse both item-number
        // figures show "N.A".
        QTest::newRow("none above 0, no warehouse") << QList<Product>{product({{"AKTK", 0}})} << QString()
                                                    << QStringList{"0", "0", "0", "1", "N.A.", "0", "0", "0", "0", "0", "0", "0", "0",
                                                                   "N.A", "N.A"};
        // A deleted: its item numbers are not examined, C's are.
        QTest::newRow("slots B and C only") << QList<Product>{product({{"TTSZA", 0}, {"TTSZB", 7}, {"TTSZC", 300}}),
                                                              product({{"TTSZB", 5}, {"TTSZC", 2}})}
                                            << QStringLiteral("BC")
                                            << QStringList{"0", "0", "0", "2", "N.A.", "0", "0", "0", "0", "0", "0", "0", "0", "2", "300"};
    }
    void summaryCases()
    {
        QFETCH(QList<Product>, products);
        QFETCH(QString, warehouseSlots);
        QFETCH(QStringList, figures);
        storeProducts(*m_db, products);
        // Vemsor is replaced by one warehouse per slot letter, named R followed by the letter.
        VEM_EXEC(m_db, QStringLiteral("DELETE FROM Vemsor"));
        for (QChar s : warehouseSlots)
            VEM_EXEC(m_db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('R%1', '%1')").arg(s));
        m_app->data().tbl_T_Termek->refresh();
        auto* d = vem::ui::form<TForm152>();
        d->show();
        // The product count is shown before collecting.
        QCOMPARE(d->Label22->text(), QString::number(products.size()));
        d->BitBtn2->click();
        QCOMPARE(shownFigures(d), figures);
        // The walk's figures, formatted by the same function, must give the same strings the
        // dialog shows.
        QCOMPARE(vem::statistics::summaryTexts(walkSummary(*m_app->data().tbl_T_Termek, QList<QChar>(warehouseSlots.begin(), warehouseSlots.end()))),
                 figures);
        const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
        if (!shots.isEmpty())
            d->grab().save(QDir(shots).filePath(d->objectName() + QStringLiteral("-figures.png")));
        d->BitBtn1->click();
    }

    // A product filter in force: counted in the products' number only, and in force after.
    void summaryLeavesTheProductFilter()
    {
        // Q is the only active product and the filter on P hides it.
        storeProducts(*m_db, {groups(QStringLiteral("A")), groups(QStringLiteral("B")), {{"MEGN", "Q"}, {"AKTIV", true}}});
        vem::db::Table& t = *m_app->data().tbl_T_Termek;
        t.refresh();
        t.setFilter(QStringLiteral("MEGN = 'P'"));
        t.setFiltered(true);
        auto* d = vem::ui::form<TForm152>();
        d->show();
        // The product count follows the filter, while the figures below are expected to reflect
        // all three rows, Q included.
        QCOMPARE(d->Label22->text(), QStringLiteral("2"));
        d->BitBtn2->click();
        QCOMPARE(shownFigures(d).at(0), QStringLiteral("1"));
        QCOMPARE(shownFigures(d).at(2), QStringLiteral("2"));
        d->BitBtn1->click();
        // Closing the summary leaves the product filter as it was set.
        QCOMPARE(t.filter(), QStringLiteral("MEGN = 'P'"));
        QVERIFY(t.filtered());
        QCOMPARE(t.recordCount(), 2);
        QVERIFY(!m_app->data().tbl_Vkod_tmp->filtered());
    }

    // 300 random products: the one statement gives what the walks give, the unrounded sums to
    // 13 significant digits (the walk adds in another order).
    void randomProductsAsTheWalk()
    {
        // A fixed seed, so every run stores the same 300 products.
        QRandomGenerator random(20261214);
        // One value in eight on average becomes NULL.
        auto maybe = [&](QVariant v) { return random.bounded(8) == 0 ? QVariant() : v; };
        // The names include a case pair, a leading blank, an empty string and a tab, so the group
        // rules are exercised.
        const QStringList names{QStringLiteral("Csavar"), QStringLiteral("csavar"), QStringLiteral(" Anya"), QStringLiteral("Alátét"),
                                QStringLiteral(""), QStringLiteral("\t")};
        QList<Product> products;
        for (int i = 0; i < 300; ++i) {
            Product p{{QStringLiteral("MEGN"), QStringLiteral("P%1").arg(i)}};
            // bounded(low, high) excludes high. Stock runs from -500 up in quarters; negative
            // optima and gross weights further down exercise the "above 0" rules.
            p[QStringLiteral("AKTK")] = maybe(double(random.bounded(-2000, 20000)) / 4);
            p[QStringLiteral("MINKESZL")] = maybe(double(random.bounded(0, 500)));
            p[QStringLiteral("OKESZL")] = maybe(double(random.bounded(-10, 3000)) / 3);
            p[QStringLiteral("SULYN")] = maybe(double(random.bounded(0, 10000)) / 100);
            p[QStringLiteral("SULYB")] = maybe(double(random.bounded(-100, 10000)) / 100);
            p[QStringLiteral("AKTIV")] = maybe(random.bounded(2) == 1);
            p[QStringLiteral("UJ")] = maybe(random.bounded(2) == 1);
            for (const char* c : {"TCSA", "TCSB", "TCSC"})
                p[QString::fromLatin1(c)] = maybe(names[random.bounded(int(names.size()))]);
            p[QStringLiteral("GYART")] = maybe(QStringLiteral("Gy%1").arg(random.bounded(12)));
            if (random.bounded(5) == 0)
                p[QStringLiteral("FOTO")] = QByteArray("kép");
            for (char s = 'A'; s <= 'J'; ++s)
                p[QStringLiteral("TTSZ%1").arg(QChar(s))] = maybe(double(random.bounded(1, 2000)) / 2);
            products << p;
        }
        storeProducts(*m_db, products);
        VEM_EXEC(m_db, QStringLiteral("DELETE FROM Vemsor"));
        // Slots D, A and H are held; the walk lists them in another order, which minimum and
        // maximum do not depend on.
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('R1', 'D'), ('R2', 'A'), ('R3', 'H')"));
        vem::db::Table& t = *m_app->data().tbl_T_Termek;
        t.refresh();
        const ProductSummaryFigures walked = walkSummary(t, {u'A', u'D', u'H'});
        auto* d = vem::ui::form<TForm152>();
        d->show();
        // collect() gathers the figures without the button, so no dialog text is involved in the
        // comparison.
        const ProductSummaryFigures collected = d->collect();
        d->close();
        // Pointers to the five double members let one check cover each sum.
        for (double ProductSummaryFigures::*sum : {&ProductSummaryFigures::ratioSum, &ProductSummaryFigures::netSum,
                                                   &ProductSummaryFigures::netStock, &ProductSummaryFigures::grossSum,
                                                   &ProductSummaryFigures::grossStock})
            QVERIFY2(sameTo13Digits(collected.*sum, walked.*sum),
                     qPrintable(QStringLiteral("%1 %2").arg(collected.*sum, 0, 'g', 17).arg(walked.*sum, 0, 'g', 17)));
        QStringList mine = vem::statistics::summaryTexts(collected), theirs = vem::statistics::summaryTexts(walked);
        for (int row : {8, 10}) { // the sums, compared above
            mine[row] = theirs[row] = QString();
        }
        QCOMPARE(mine, theirs);
        // The group count is also compared directly with the walk over the products.
        QCOMPARE(collected.groups, qint64(walkGroups(t).size()));
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RunningApp> m_app;
};

QTEST_MAIN(ProductGroupsTest)
#include "product_groups_test.moc"
