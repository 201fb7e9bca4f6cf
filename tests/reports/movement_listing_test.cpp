// The movement listing: the period's rows of the named warehouse in the chosen order, read once;
// the warehouse told by its slot letter as the bookings read it; the order line naming the order
// the rows stand in; every shared view back however the dialog ends; a golden first page.
#include "data/documents/movement_list_report.h"
#include "data/module/warehouse_lookup.h"
#include "reports/movement_listing.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/support/report_golden.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::reports::TForm76;

namespace {

const QString nothingText = QStringLiteral("Nincs a feltételnek megfelelő vemsori mozgás adat !!!");
const QString notSetText = QStringLiteral("Nem állítható be a vemsor rendezettsége !!!");

// The movement lists' two warehouses (E: items 1-7 on 2026.01.01 to 01.07; A: two rows), one
// whose slot code is stored in lower case (c) and one whose code names no slot (K).
void seedListing(TestDatabase& db)
{
    seedMovementLists(db);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Kis raktár', 'BEV', 'KIV', 'RAK', 'c'), ('Külső raktár', 'BEV', 'KIV', 'RAK', 'K')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzC_mozg %1 VALUES "
                                 "(1, 'Alma', '2026.01.04', 'Kert Kft', 'SZ-C1', 'BEV-C1', '', '', 0, 2, 3, 0, 6, 3, 0, 0, 0, '', '', '', ''), "
                                 "(2, 'Alma', '2026.01.05', '', 'SZ-C2', '', 'KIV-C1', '', 3, 2, 0, 1, 2, 2, 0, 0, 0, '', '', '', '')")
                                 .arg(movementColumns));
}

TForm76* openListing()
{
    auto* f = vem::ui::form<TForm76>();
    f->show();
    return f;
}

void choose(TForm76* f, const QString& warehouse, const QString& order, const QString& first, const QString& last)
{
    f->ComboBox1->setEditText(warehouse);
    f->ComboBox2->setEditText(order);
    f->DateTimePicker1->setDate(QDate::fromString(first, QStringLiteral("yyyy.MM.dd")));
    f->DateTimePicker2->setDate(QDate::fromString(last, QStringLiteral("yyyy.MM.dd")));
}

//! Presses "Lista" and returns the preview's capture; none when no preview opened. `whilePreviewed`
//! runs while the preview is up, the layout filled.
std::optional<QList<CapturedText>> list(TForm76* f, const std::function<void()>& whilePreviewed = {})
{
    return previewedTexts(f->BitBtn2, QStringLiteral("QuickReport70"), whilePreviewed);
}

} // namespace

class MovementListingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void showsTheFirstWarehouseAndToday()
    {
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db);
        RunningApp running(*db);
        TForm76* f = openListing();
        QCOMPARE(f->windowTitle(), QStringLiteral("Vemsori mozgások listázása:"));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Alsó raktár")); // by name
        QCOMPARE(f->ComboBox1->count(), 4);
        QStringList orders;
        for (int i = 0; i < f->ComboBox2->count(); ++i)
            orders << f->ComboBox2->itemText(i);
        QCOMPARE(orders, (QStringList{QStringLiteral("Tétel szám"), QStringLiteral("Dátum"), QStringLiteral("Bizonylat szám"),
                                      QStringLiteral("Bevételi bizonylat"), QStringLiteral("Kivételi bizonylat"),
                                      QStringLiteral("Vemz.-közi átv.-i bizonylat"), QStringLiteral("Szállító")}));
        QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Tétel szám"));
        QCOMPARE(f->DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(f->DateTimePicker2->date(), QDate::currentDate());
        QCOMPARE(f->DateTimePicker1->displayFormat(), QStringLiteral("yyyy.MM.dd"));
        QCOMPARE(f->BitBtn2->text(), QStringLiteral("Lista"));
        QCOMPARE(f->BitBtn1->text(), QStringLiteral("Befejezés"));
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
    }

    // Periods and warehouses as a table: the rows printed (item numbers, in item order) and the
    // count, or the message. Only the period's rows are read.
    void periodsAndWarehouses_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message"); // none: printed
        QTest::newRow("one day") << "Alsó raktár" << "2026.01.04" << "2026.01.04" << QStringList{QStringLiteral("3")} << QString();
        QTest::newRow("three days") << "Alsó raktár" << "2026.01.02" << "2026.01.04"
                                    << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")} << QString();
        QTest::newRow("end before start") << "Alsó raktár" << "2026.01.06" << "2026.01.02" << QStringList{} << nothingText;
        QTest::newRow("no row in the period") << "Felső raktár" << "2026.01.02" << "2026.01.05" << QStringList{} << nothingText;
        QTest::newRow("unknown warehouse") << "Alsó" << "2026.01.01" << "2026.12.31" << QStringList{} << notSetText;
        QTest::newRow("slot code in lower case") << "Kis raktár" << "2026.01.01" << "2026.01.31"
                                                 << QStringList{QStringLiteral("1"), QStringLiteral("2")} << QString();
        QTest::newRow("code of no slot") << "Külső raktár" << "2026.01.01" << "2026.12.31" << QStringList{} << notSetText;
    }
    void periodsAndWarehouses()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, items);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm76* f = openListing();
        // A run before it that counted rows: its count is not this run's.
        choose(f, QStringLiteral("Alsó raktár"), QStringLiteral("Tétel szám"), QStringLiteral("2026.01.02"), QStringLiteral("2026.01.04"));
        QVERIFY(list(f));
        QCOMPARE(f->Label6->text(), QStringLiteral("3"));
        choose(f, warehouse, QStringLiteral("Tétel szám"), first, last);
        MessageScript messages;
        if (!message.isEmpty())
            messages.expect(errorCaption, message);
        const auto texts = list(f);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(texts.has_value(), message.isEmpty());
        const QChar slot = warehouse == QStringLiteral("Kis raktár") ? u'C' : warehouse == QStringLiteral("Felső raktár") ? u'A' : u'E';
        vem::db::Table& rows = *data.movementTable(slot);
        if (texts) {
            QCOMPARE(textsOf(*texts, u"QRDBText1"), items);
            QCOMPARE(textsOf(*texts, u"QRLabel1").value(0), QStringLiteral("Vemsori Mozgás Adatok  -  %1 - %2").arg(first, last));
            QCOMPARE(textsOf(*texts, u"QRLabel5").value(0), QStringLiteral("Vemsor név: ") + warehouse);
            QCOMPARE(textsOf(*texts, u"QRLabel22").value(0), QStringLiteral("Rendezettség: Tétel szám"));
        }
        if (message != notSetText) {
            QCOMPARE(f->Label6->text(), QString::number(items.size()));
            // The period's rows alone were read, and the table stays on them until the close.
            QCOMPARE(rows.rowsHeld(), int(items.size()));
            QVERIFY(rows.filtered());
        } else {
            QCOMPARE(f->Label6->text(), QStringLiteral("0"));
            for (QChar s : vem::data::warehouseSlots())
                QVERIFY(s == u'E' || !data.movementTable(s)->filtered()); // E holds the earlier run's rows
        }
        // The layout is put back for the movement lists.
        Layout& l = vem::ui::form<vem::data::TQuickReport70>()->layout();
        QCOMPARE(l.text(u"QRLabel1"), QStringLiteral("Vemsori Mozgás Tételek"));
        QCOMPARE(l.text(u"QRLabel5"), QString());
        QVERIFY(!l.firstBand(BandKind::Detail)->data().isBound());
        f->BitBtn1->click();
        QVERIFY(!rows.filtered());
    }

    // The seven orders and typed texts that are none of them, in one run: the rows stand in the
    // column's order as the server sorts it, the order line names that order, the count stays.
    void orders()
    {
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db);
        RunningApp running(*db);
        TForm76* f = openListing();
        const struct {
            const char* typed;
            const char* column; // the order the rows must stand in
            const char* element; // the column's field on the page
            const char* named;
        } cases[] = {
            {"dátum", "TTSZ", "QRDBText1", "Tétel szám"}, // as the table stood at the opening
            {"Dátum", "DAT", "QRDBText3", "Dátum"},
            {"Bizonylat szám", "BIZ", "QRDBText5", "Bizonylat szám"},
            {"Bevételi bizonylat", "BEVBIZ", "QRDBText6", "Bevételi bizonylat"},
            {"Kivételi bizonylat", "KIVBIZ", "QRDBText7", "Kivételi bizonylat"},
            {"Vemz.-közi átv.-i bizonylat", "RKBIZ", "QRDBText8", "Vemz.-közi átv.-i bizonylat"},
            {"Szállító", "SZALL", "QRDBText4", "Szállító"},
            {"Termék név + Tétel szám", "SZALL", "QRDBText4", "Szállító"}, // not one of the seven
            {"Tétel szám", "TTSZ", "QRDBText1", "Tétel szám"},
        };
        for (const auto& c : cases) {
            const QString typed = QString::fromUtf8(c.typed);
            choose(f, QStringLiteral("Alsó raktár"), typed, QStringLiteral("2026.01.02"), QStringLiteral("2026.01.07"));
            const auto texts = list(f);
            QVERIFY2(texts, c.typed);
            const QStringList expected = serverColumn(
                *db, QStringLiteral("SELECT %1 FROM VemzE_mozg WHERE DAT >= '2026.01.02' AND DAT <= '2026.01.07' ORDER BY %1")
                         .arg(QString::fromLatin1(c.column)));
            QVERIFY2(textsOf(*texts, QString::fromLatin1(c.element)) == expected, c.typed);
            QCOMPARE(textsOf(*texts, u"QRLabel22").value(0), QStringLiteral("Rendezettség: ") + QString::fromUtf8(c.named));
            QCOMPARE(f->Label6->text(), QStringLiteral("6"));
        }
        f->BitBtn1->click();
    }

    // Two warehouses listed, each table ordered and filtered until the dialog goes; then every
    // view as it was at the opening, whichever way the dialog ends.
    void viewsBackOnEveryWayOut_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Befejezés") << 0;
        QTest::newRow("the close box") << 1;
        QTest::newRow("done") << 2;
    }
    void viewsBackOnEveryWayOut()
    {
        QFETCH(int, way);
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        setUnusualViews(data);
        const Views before = viewsOf(data);
        TForm76* f = openListing();
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Felső raktár")); // the warehouses by slot letter
        choose(f, QStringLiteral("Alsó raktár"), QStringLiteral("Bizonylat szám"), QStringLiteral("2026.01.01"),
               QStringLiteral("2026.01.03"));
        QVERIFY(list(f));
        choose(f, QStringLiteral("Felső raktár"), QStringLiteral("Szállító"), QStringLiteral("2026.01.06"),
               QStringLiteral("2026.01.06"));
        QVERIFY(list(f));
        vem::db::Table& e = *data.movementTable(u'E');
        vem::db::Table& a = *data.movementTable(u'A');
        QCOMPARE(e.indexFieldNames(), QStringLiteral("BIZ"));
        QCOMPARE(e.recordCount(), 3);
        QCOMPARE(a.indexFieldNames(), QStringLiteral("SZALL"));
        QCOMPARE(a.filter(), vem::data::dateRangeFilter(QStringLiteral("2026.01.06"), QStringLiteral("2026.01.06")));
        if (way == 0)
            f->BitBtn1->click();
        else if (way == 1)
            f->close();
        else
            f->reject();
        QVERIFY(!f->isVisible());
        compareViews(viewsOf(data), before);
        QCOMPARE(walk(a, {QStringLiteral("TTSZ")}), QStringList{QStringLiteral("2")}); // "TTSZ > 1" again
        QCOMPARE(e.recordCount(), 7);

        // Opened again, the dialog saves the views anew and puts them back again.
        data.movementTable(u'E')->setIndexFieldNames(QStringLiteral("SZALL"));
        const Views second = viewsOf(data);
        f = openListing();
        QCOMPARE(f->Label6->text(), QStringLiteral("0")); // nothing counted in this showing yet
        choose(f, QStringLiteral("Alsó raktár"), QStringLiteral("Dátum"), QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"));
        QVERIFY(list(f));
        f->BitBtn1->click();
        compareViews(viewsOf(data), second);
    }

    // The first page as it prints, the layout filled by the dialog.
    void goldenFirstPage()
    {
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db);
        RunningApp running(*db);
        TForm76* f = openListing();
        choose(f, QStringLiteral("Alsó raktár"), QStringLiteral("Dátum"), QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"));
        const auto texts = list(f, [] {
            DocumentOptions options;
            options.printTime = goldenPrintTime();
            Document document(vem::ui::form<vem::data::TQuickReport70>()->layout(), options);
            QCOMPARE(document.pageCount(), 2);
            QVERIFY2(textFitFindings(document).isEmpty(), qPrintable(textFitFindings(document).join(u'\n')));
            VEM_COMPARE_GOLDEN(formatCapture(captureTexts(*document.page(0))), QStringLiteral("reports/golden/movement_listing.txt"));
        });
        QVERIFY(texts);
        QCOMPARE(f->Label6->text(), QStringLiteral("7"));
        f->BitBtn1->click();
    }
};

QTEST_MAIN(MovementListingTest)
#include "movement_listing_test.moc"
