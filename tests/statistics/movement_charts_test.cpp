// The receipt and issue charts inside the application on a test server: the required choices,
// the rows a drawing reads and how their quantities and dates become points, a warehouse gone
// or without a slot, the movement tables' views after the dialog closes, and a period typed
// over the dates.
#include "statistics/movement_chart.h"

#include "data/module/data_module.h"
#include "platform/db/filter.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QtTest>
#include <memory>

using namespace vem::test;
using vem::statistics::MovementChartDialog;

namespace {

// The apostrophe in this product name travels through the combo key, the movement table's filter
// and the bound inserts, so every one of them has to carry the quote through intact.
const QString product = QStringLiteral("O'Neil csavar");
// Matches the 'Központ' row that initTestCase gives slot code E, so drawing for it reads
// VemzE_mozg.
const QString warehouse = QStringLiteral("Központ");

// Finds the form by object name; qobject_cast yields null when that form is not a
// MovementChartDialog.
MovementChartDialog* dialog(const QString& name)
{
    return qobject_cast<MovementChartDialog*>(vem::ui::formByName(name));
}

// One movement row with its values as text: date in the yyyy.MM.dd form stored in DAT, quantities
// parsed below.
struct Movement {
    const char* date;
    const char* receipt; // NULL when null
    const char* issue;
    const char* product = nullptr; // the charted product when null
    // Stored in STORNO; the "date order" case expects a reversed row to be drawn like any other
    // (3@3).
    bool reversed = false;
};

// Empties the table, then inserts the rows in list order with TTSZ numbered 1, 2, … in that same
// order. Both stock columns are zero. A null receipt or issue pointer becomes SQL NULL.
void storeMovements(TestDatabase& db, const QString& table, const QList<Movement>& rows)
{
    // The table name is spliced into the text because placeholders cannot name a table; only the
    // test's own constants reach it.
    VEM_EXEC(&db, QStringLiteral("DELETE FROM %1").arg(table));
    // Item numbers follow storage order rather than date order, so a case stored out of date order
    // shows whether the chart sorts by DAT.
    int ttsz = 0;
    for (const Movement& m : rows) {
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("INSERT INTO %1 (MEGN, DAT, TTSZ, BEVET, KIVET, KESZLE, KESZL, STORNO) VALUES (?, ?, ?, ?, ?, 0, 0, ?)")
                      .arg(table));
        q.addBindValue(m.product ? QString::fromUtf8(m.product) : product);
        q.addBindValue(QString::fromLatin1(m.date));
        // Pre-increment, so the first row gets item number 1.
        q.addBindValue(++ttsz);
        q.addBindValue(m.receipt ? QVariant(QString::fromLatin1(m.receipt).toDouble()) : QVariant());
        q.addBindValue(m.issue ? QVariant(QString::fromLatin1(m.issue).toDouble()) : QVariant());
        q.addBindValue(m.reversed);
        VEM_VERIFY_SQL(q, q.exec());
    }
}

} // namespace

// Lets the data-driven cases carry QList<Movement> as a QTest column.
Q_DECLARE_METATYPE(Movement)

namespace {

// The points as "value@position" and the labels, as drawn.
QStringList drawn(MovementChartDialog* d, int series)
{
    QStringList out;
    // y is the quantity and x the position along the axis. arg(double) prints with 'g', so the
    // point (1, 4.0) becomes "4@1".
    for (const QPointF& p : d->points(series))
        out << QStringLiteral("%1@%2").arg(p.y()).arg(p.x());
    return out;
}

// The axis labels with every zero-width space (U+200B) removed, so the expected texts can be plain
// dates.
QStringList shownLabels(MovementChartDialog* d)
{
    QStringList out;
    // l is a copy, so remove() changes only the copy, never the dialog's list.
    for (QString l : d->axisLabels())
        out << l.remove(QChar(0x200B));
    return out;
}

// Only sets the four choices; nothing is drawn until BitBtn2 is clicked.
void choose(MovementChartDialog* d, const QString& where, const QString& what, const QDate& from, const QDate& to)
{
    d->DBLookupComboBox1->setKeyValue(where);
    d->DBLookupComboBox2->setKeyValue(what);
    d->DateTimePicker1->setDate(from);
    d->DateTimePicker2->setDate(to);
}

} // namespace

class MovementChartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Unscripted message boxes fail the test. Three warehouses and two products go in before the
    // application starts, and their tables are then reread so the lookup combos hold those rows.
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QString error;
        m_db = TestDatabase::create(&error);
        QVERIFY2(m_db, qPrintable(error));
        QVERIFY2(createSchema(*m_db, &error), qPrintable(error));
        // E serves the charts. B is deleted in the "deleted meanwhile" case. K lies outside A..J,
        // the slots the movement tables are looped over, and serves the "no slot" case.
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Központ', 'E'), ('Raktár', 'B'), ('Külső', 'K')"));
        QSqlQuery q(m_db->connection());
        // The second product, 'Anya', supplies the other product's rows in the "date order" case.
        q.prepare(QStringLiteral("INSERT INTO Termek (MEGN) VALUES (?), ('Anya')"));
        q.addBindValue(product);
        VEM_VERIFY_SQL(q, q.exec());
        m_app = std::make_unique<RunningApp>(*m_db);
        m_app->data().tbl_Vemsor->refresh();
        m_app->data().tbl_T_Termek->refresh();
    }

    // The application is released before the database it was built on.
    void cleanupTestCase()
    {
        m_app.reset();
        m_db.reset();
    }

    // Warehouse first, then product, each refused under "Figyelem:" before anything is drawn.
    void requiredChoicesInOrder()
    {
        // Form153 charts receipts. Before any drawing it shows its plain title, and the period
        // defaults to January 1 of this year through today.
        MovementChartDialog* d = dialog(QStringLiteral("Form153"));
        d->show();
        QCOMPARE(d->title(), QStringLiteral("Bevételezési Grafikon"));
        QCOMPARE(d->DateTimePicker1->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(d->DateTimePicker2->date(), QDate::currentDate());
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("A vemsor kiválasztása kötelező !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        // A product without a warehouse still gets the warehouse message, so the warehouse is
        // checked first.
        d->DBLookupComboBox2->setKeyValue(product);
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("A vemsor kiválasztása kötelező !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        d->DBLookupComboBox1->setKeyValue(warehouse);
        // An empty key clears the product, leaving the warehouse as the only choice made.
        d->DBLookupComboBox2->setKeyValue({});
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("A termék kiválasztása kötelező !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        // Refusals leave the title alone; only a drawing appends the product to it.
        QCOMPARE(d->title(), QStringLiteral("Bevételezési Grafikon"));
        d->close();
    }

    // The same rows of warehouse E in each of the three dialogs: the points (value@position) of
    // each series and the labels under them.
    void pointsFromTheRows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<Movement>>("rows");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("labels");
        const QDate from(2024, 1, 1), to(2024, 12, 31);
        // Receipts of 2.5, 3.5 and 0.4 and one issue of 2.5. The expected points show halves going
        // to the even neighbour (2.5→2, 3.5→4) and 0.4 becoming 0.
        const QList<Movement> rounding{{"2024.03.15", "2.5", nullptr}, {"2024.03.16", "3.5", nullptr},
                                       {"2024.03.17", "0.4", nullptr}, {"2024.03.18", nullptr, "2.5"}};
        // Form153 draws receipts only, at positions 0..2, each labelled with its own date as
        // yy.MM.dd; the issue is left out.
        QTest::newRow("153 rounded, 0,4 as 0") << "Form153" << rounding << from << to << QStringList{"2@0", "4@1", "0@2"}
                                               << QStringList{} << QStringList{"24.03.15", "24.03.16", "24.03.17"};
        // Form154 draws the issue alone, 2.5 shown as 2 at position 0.
        QTest::newRow("154 issues only") << "Form154" << rounding << from << to << QStringList{"2@0"} << QStringList{}
                                         << QStringList{"24.03.18"};
        // Form155 pairs the n-th receipt with the n-th issue at one position and joins their dates
        // with " / ". The receipt that rounds to 0 gets no point there.
        QTest::newRow("155 0,4 not drawn") << "Form155" << rounding << from << to << QStringList{"2@0", "4@1"}
                                           << QStringList{"2@0"} << QStringList{"24.03.15 / 24.03.18", "24.03.16"};
        // Stored out of date order, two on one day, one before and one after the period, other
        // products' rows and a reversed row among them.
        const QList<Movement> dated{{"2024.03.20", "5", nullptr},      {"2024.03.15", "1", nullptr},
                                    {"2024.03.15", "2", nullptr},      {"2023.12.31", "9", nullptr},
                                    {"2025.01.01", "9", nullptr},      {"2024.03.16", "7", nullptr, "Anya"},
                                    {"2024.04.01", "3", nullptr, nullptr, true}};
        // Expected result: the two 03.15 rows in storage order (1 then 2), then 03.20 and the
        // reversed 04.01. The rows of 2023 and 2025 and the other product's row are absent.
        QTest::newRow("date order") << "Form153" << dated << from << to << QStringList{"1@0", "2@1", "5@2", "3@3"}
                                    << QStringList{} << QStringList{"24.03.15", "24.03.15", "24.03.20", "24.04.01"};
        const QList<Movement> mixed{{"2024.02.01", nullptr, "4"}, {"2024.02.02", "1", nullptr},
                                    {"2024.02.03", "2", nullptr}, {"2024.02.04", "3", nullptr}};
        // The issue of 02.01 is the first issue, so it shares position 0 with the first receipt of
        // 02.02, and the label reads "24.02.02 / 24.02.01".
        QTest::newRow("three receipts one issue") << "Form155" << mixed << from << to << QStringList{"1@0", "2@1", "3@2"}
                                                  << QStringList{"4@0"}
                                                  << QStringList{"24.02.02 / 24.02.01", "24.02.03", "24.02.04"};
        // From and to are swapped, so the period is empty and nothing is drawn or labelled.
        QTest::newRow("start after end") << "Form155" << mixed << to << from << QStringList{} << QStringList{} << QStringList{};
    }
    void pointsFromTheRows()
    {
        QFETCH(QString, form);
        QFETCH(QList<Movement>, rows);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, labels);
        // Rows go into VemzE_mozg, the table of the chosen warehouse's slot E.
        storeMovements(*m_db, QStringLiteral("VemzE_mozg"), rows);
        vem::data::TDataModule2& dm = m_app->data();
        QList<vem::db::TableView> before;
        // Each slot's movement table is reopened and its view (index fields, filter, filtered
        // flag) recorded, so that closing the dialog can be checked to restore all ten.
        for (char16_t s = u'A'; s <= u'J'; ++s) {
            dm.movementTable(QChar(s))->close();
            dm.movementTable(QChar(s))->open();
            before << dm.movementTable(QChar(s))->view();
        }

        MovementChartDialog* d = dialog(form);
        d->show();
        choose(d, warehouse, product, from, to);
        d->BitBtn2->click();
        // After drawing, the title is the form's titleAfterDrawing text followed by the product
        // name.
        QCOMPARE(d->title(), d->params().titleAfterDrawing + product);
        QCOMPARE(drawn(d, 1), first);
        QCOMPARE(drawn(d, 2), second);
        QCOMPARE(shownLabels(d), labels);
        // Every marker whole inside the plot area, a point of 0 too.
        QCoreApplication::processEvents(); // the chart's scene is laid out from the event loop
        QChart* chart = d->Chart1->chart();
        const QRectF area = chart->plotArea();
        // Only scatter series are checked; for any other series the cast gives null and the inner
        // loop runs over an empty list.
        for (QAbstractSeries* series : chart->series()) {
            auto* markers = qobject_cast<QScatterSeries*>(series);
            for (const QPointF& p : markers ? markers->points() : QList<QPointF>{}) {
                const QPointF at = chart->mapToPosition(p, markers);
                // The marker size is a diameter, so half of it must fit above and below the mapped
                // centre. The half-pixel slack allows for rounding in the layout.
                const double half = markers->markerSize() / 2;
                QVERIFY2(at.y() + half <= area.bottom() + 0.5 && at.y() - half >= area.top() - 0.5,
                         qPrintable(QStringLiteral("%1 at %2 in %3..%4").arg(p.y()).arg(at.y()).arg(area.top()).arg(area.bottom())));
            }
        }
        // The grid lists the rows drawn from; no other movement table was read.
        vem::db::Table* e = dm.movementTable(u'E');
        // The grid is bound to slot E's source and that table is ordered by DAT.
        QCOMPARE(d->DBGrid1->dataSource(), dm.movementSource(u'E'));
        QCOMPARE(e->indexFieldNames(), QStringLiteral("DAT"));
        for (char16_t s = u'A'; s <= u'J'; ++s)
            if (s != u'E')
                QVERIFY2(!dm.movementTable(QChar(s))->rowsRead(), qPrintable(QString(QChar(s))));
        // The table holds no more than the rows stored, so the dialog's filter narrows what is
        // read.
        QVERIFY(e->rowsHeld() <= int(rows.size()));
        // The read can go through the product's index (the server scans a table this small).
        const vem::db::FilterSql where = vem::db::Filter::parse(e->filter(), e->columns()).toSql();
        QSqlQuery plan = dm.UniConnection1->exec(QStringLiteral("EXPLAIN SELECT * FROM VemzE_mozg WHERE ") + where.where
                                                     + QStringLiteral(" ORDER BY DAT"), where.binds);
        QVERIFY(plan.next());
        QVERIFY2(plan.value(QStringLiteral("possible_keys")).toString().split(u',').contains(QStringLiteral("MEGN")),
                 qPrintable(plan.value(QStringLiteral("possible_keys")).toString()));

        // When this environment variable names a folder, a picture of the dialog is saved there as
        // objectName-datatag.png, with spaces in the tag turned into underscores.
        const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
        if (!shots.isEmpty()) {
            QCoreApplication::processEvents(); // the chart's scene is laid out from the event loop
            d->grab().save(QDir(shots).filePath(d->objectName() + u'-' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')
                                                + QStringLiteral(".png")));
        }
        // Closing unbinds the grid and must give every movement table back the view recorded
        // before the dialog opened.
        d->BitBtn1->click();
        QVERIFY(!d->DBGrid1->dataSource());
        for (char16_t s = u'A'; s <= u'J'; ++s) {
            const vem::db::TableView now = dm.movementTable(QChar(s))->view();
            const vem::db::TableView& was = before[s - u'A'];
            QCOMPARE(now.indexFieldNames, was.indexFieldNames);
            QCOMPARE(now.filter, was.filter);
            QCOMPARE(now.filtered, was.filtered);
        }
    }

    // The period typed as in any edit: a click into each date, Ctrl+A selecting the whole date
    // and the date typed replacing it (with the dots, and without them over a held 31st), then
    // "Beállít" draws the rows of that period.
    void periodTypedOverTheDates()
    {
        // 03.15 lies before the typed start and 04.01 after the typed end, so only 03.16 and 03.31
        // should be drawn.
        storeMovements(*m_db, QStringLiteral("VemzE_mozg"),
                       {{"2024.03.15", "1", nullptr}, {"2024.03.16", "2", nullptr}, {"2024.03.31", "3", nullptr},
                        {"2024.04.01", "4", nullptr}});
        MovementChartDialog* d = dialog(QStringLiteral("Form153"));
        d->show();
        // Key events reach the date edits only once the dialog is the active window.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The end starts as May 31, so typing 20240331 over it crosses a held 31st.
        choose(d, warehouse, product, QDate(2024, 1, 1), QDate(2024, 5, 31));
        const QList<std::pair<QDateEdit*, QString>> typed{{d->DateTimePicker1, QStringLiteral("2024.03.16")},
                                                          {d->DateTimePicker2, QStringLiteral("20240331")}};
        for (const auto& [picker, keys] : typed) {
            // Clicks 8 pixels from the left edge, inside the text, to give the edit focus the way
            // a user would.
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(8, picker->height() / 2));
            QTRY_VERIFY(picker->hasFocus());
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
            // Ctrl+A has to select the whole date text, which reads as the date in yyyy.MM.dd
            // form.
            QCOMPARE(picker->findChild<QLineEdit*>()->selectedText(), picker->date().toString(QStringLiteral("yyyy.MM.dd")));
            QTest::keyClicks(picker, keys);
        }
        // A real mouse click on "Beállít", after the typing, so the typed dates are what the
        // drawing reads.
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        QCOMPARE(d->DateTimePicker1->date(), QDate(2024, 3, 16));
        QCOMPARE(d->DateTimePicker2->date(), QDate(2024, 3, 31));
        // 2 at position 0 (03.16) and 3 at position 1 (03.31).
        QCOMPARE(drawn(d, 1), (QStringList{QStringLiteral("2@0"), QStringLiteral("3@1")}));
        QCOMPARE(shownLabels(d), (QStringList{QStringLiteral("24.03.16"), QStringLiteral("24.03.31")}));
        d->BitBtn1->click();
    }

    // A warehouse deleted by another workstation after it was chosen, and one whose slot code
    // names no movement table: the message, the new title, no point, nothing bound.
    void warehouseNotFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("deleteFirst");
        QTest::newRow("deleted meanwhile") << QStringLiteral("Raktár") << true;
        QTest::newRow("no slot") << QStringLiteral("Külső") << false;
    }
    void warehouseNotFound()
    {
        QFETCH(QString, name);
        QFETCH(bool, deleteFirst);
        // B's table gets a row of its own, so a lookup that did reach slot B would have something
        // to draw.
        storeMovements(*m_db, QStringLiteral("VemzB_mozg"), {{"2024.03.15", "5", nullptr}});
        MovementChartDialog* d = dialog(QStringLiteral("Form155"));
        d->show();
        // A first drawing from Központ succeeds (5@0) and leaves points that the failed lookup
        // then has to clear.
        choose(d, warehouse, product, QDate(2024, 1, 1), QDate(2024, 12, 31));
        storeMovements(*m_db, QStringLiteral("VemzE_mozg"), {{"2024.03.15", "5", nullptr}});
        d->BitBtn2->click();
        QCOMPARE(drawn(d, 1), QStringList{QStringLiteral("5@0")});
        d->DBLookupComboBox1->setKeyValue(name);
        // The warehouse row is deleted after it was chosen in the combo, as another workstation
        // would delete it.
        if (deleteFirst) {
            QSqlQuery q(m_db->connection());
            q.prepare(QStringLiteral("DELETE FROM Vemsor WHERE RNEV = ?"));
            q.addBindValue(name);
            VEM_VERIFY_SQL(q, q.exec());
        }
        MessageScript messages;
        messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        d->BitBtn2->click();
        VEM_VERIFY_SCRIPT(messages);
        // Form155's title after drawing stays with the product appended, even though both series
        // end up empty.
        QCOMPARE(d->title(), QStringLiteral("Be és kivételezési Grafikon - ") + product);
        QCOMPARE(drawn(d, 1), QStringList{});
        QCOMPARE(drawn(d, 2), QStringList{});
        d->BitBtn1->click();
        // The deleted warehouse is put back with slot B for the cases that follow.
        if (deleteFirst)
            VEM_EXEC(m_db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Raktár', 'B')"));
    }

private:
    // Created in initTestCase and shared by all cases; released in cleanupTestCase after m_app.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RunningApp> m_app;
};


QTEST_MAIN(MovementChartsTest)
#include "movement_charts_test.moc"
