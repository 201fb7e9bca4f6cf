// TForm86 inside the application on a test server: the first warehouse at every opening with
// only the current product's rows read, the six search columns and the navigators moving the
// rows and the count, the choice of a warehouse (only the chosen table linked; a failed choice
// changes nothing), the first opening's six open edits, the row opened in the view of its kind,
// and every table view put back on close.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/stock_card.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vem::test;
using vem::forms::DbNavigator;
using vem::movementviews::TForm86;

namespace {

const QString unknownKind = QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!");

// Alma comes first in every search column's order, Csavar second.
void seedSearchColumns(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("UPDATE Termek SET AMEGN = 'Apple', NMEGN = 'Apfel', KODSZ = '100', TKODSZ = 'T-1' "
                                 "WHERE MEGN = 'Alma'"));
    VEM_EXEC(&db, QStringLiteral("UPDATE Termek SET AMEGN = 'Screw', NMEGN = 'Schraube', KODSZ = '200', TKODSZ = 'T-2' "
                                 "WHERE MEGN = 'Csavar'"));
}

void choose(TForm86* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

vem::db::Table* shown(TForm86* f)
{
    return f->DBGrid1->dataSource() ? f->DBGrid1->dataSource()->table() : nullptr;
}

bool linked(vem::db::Table& t)
{
    return t.masterSource() && !t.masterFields().isEmpty() && !t.detailFields().isEmpty();
}

} // namespace

class StockCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Whatever the current warehouse, the card opens on the warehouse table's first one, and its
    // table reads only the current product's rows, in item-number order, even when every row
    // was read before (the tool button does not refresh the movement tables).
    void opensOnTheFirstWarehouse_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("menu") << true;
        QTest::newRow("tool button") << false;
    }
    void opensOnTheFirstWarehouse()
    {
        QFETCH(bool, menu);
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        data.workstation().setCurrentWarehouse(QStringLiteral("A"), QStringLiteral("Felső raktár"));
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->readRows();
        vem::db::Table& rows = *data.movementTable(u'E');
        ModalScript modal;
        modal.expect(QStringLiteral("Form86"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm86*>(d);
            QVERIFY(f);
            QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->ComboBox2->count(), 2);
            QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->Label2->text(), QStringLiteral("2"));
            QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
            QCOMPARE(data.tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Alma"));
            QCOMPARE(f->Label7->text(), QStringLiteral("0"));
            QCOMPARE(rows.rowsHeld(), 0);
            f->DBNavigator1->trigger(DbNavigator::Action::Next);
            QCOMPARE(f->Label7->text(), QStringLiteral("6"));
            QCOMPARE(rows.rowsHeld(), 6);
            QCOMPARE(rows.indexFieldNames(), QStringLiteral("MEGN;TTSZ"));
            QCOMPARE(walk(rows, {QStringLiteral("TTSZ")}),
                     (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5"), QStringLiteral("6")}));
            // The other tables were not touched, nor read when the menu had marked them.
            QVERIFY(!linked(*data.movementTable(u'A')));
            if (menu)
                QVERIFY(!data.movementTable(u'A')->rowsRead());
            f->BitBtn1->click();
        });
        if (menu)
            running.app.mainWindow()->ttekints2Click();
        else
            running.app.mainWindow()->SpeedButton15Click();
        VEM_VERIFY_SCRIPT(modal);
    }

    // Each search column moves the products, the slot table follows and the count with it; a
    // column chosen (by a click, or a key on its checked button) orders the products by it,
    // empties the edits and opens only its own.
    void searchColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Megnevezés") << 0 << QStringLiteral("MEGN") << QStringLiteral("Cs");
        QTest::newRow("Angol megnevezés") << 1 << QStringLiteral("AMEGN") << QStringLiteral("Sc");
        QTest::newRow("Német megnevezés") << 2 << QStringLiteral("NMEGN") << QStringLiteral("Apfelz");
        QTest::newRow("Cikkszám") << 3 << QStringLiteral("CIKKSZ") << QStringLiteral("B");
        QTest::newRow("Kódszám") << 4 << QStringLiteral("KODSZ") << QStringLiteral("2");
        QTest::newRow("Termékkód") << 5 << QStringLiteral("TKODSZ") << QStringLiteral("T-2");
    }
    void searchColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        seedSearchColumns(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        auto* f = vem::ui::form<TForm86>();
        f->show();
        const QList<QRadioButton*> radios = {f->RadioButton1, f->RadioButton2, f->RadioButton3,
                                             f->RadioButton4, f->RadioButton5, f->RadioButton6};
        const QList<QLineEdit*> edits = {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6};
        // From another column, so that the choice runs.
        radios[(column + 1) % 6]->click();
        radios[column]->click();
        for (int i = 0; i < 6; ++i)
            QCOMPARE(edits[i]->isEnabled(), i == column);
        QCOMPARE(products.indexFieldNames(), field);
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Alma"));
        QCOMPARE(f->Label7->text(), QStringLiteral("0"));
        edits[column]->setText(typed);
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(f->Label7->text(), QStringLiteral("6"));
        // A character typed on the checked radio button chooses the column again.
        QTest::keyClick(radios[column], Qt::Key_X);
        QVERIFY(edits[column]->text().isEmpty());
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Alma"));
        QCOMPARE(f->Label7->text(), QStringLiteral("0"));
        f->BitBtn1->click();
    }

    void navigatorsSetTheCount()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm86>();
        f->show();
        choose(f, QStringLiteral("Felső raktár"));
        QCOMPARE(f->Label7->text(), QStringLiteral("1")); // Alma's receipt
        f->DBNavigator1->trigger(DbNavigator::Action::Last);
        QCOMPARE(f->Label7->text(), QStringLiteral("1")); // Csavar's transfer row
        // Another workstation's row shows after the lower navigator's refresh.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg %1 VALUES (3, 'Csavar', '2026.01.08', '', 'SZ-8', 'BEV-8', '', '', "
                                    "2, 1, 1, 0, 1, 3, 0, 0, 0, '', '', '', '')")
                         .arg(movementColumns));
        f->DBNavigator2->trigger(DbNavigator::Action::Refresh);
        QCOMPARE(f->Label7->text(), QStringLiteral("2"));
        f->DBNavigator2->trigger(DbNavigator::Action::Last);
        QCOMPARE(running.data().movementTable(u'A')->asString(u"TTSZ"), QStringLiteral("3"));
        f->DBNavigator1->trigger(DbNavigator::Action::First);
        QCOMPARE(f->Label7->text(), QStringLiteral("1"));
        f->BitBtn1->click();
    }

    // Choosing A then E leaves only E linked; a name that matches no warehouse (or only its
    // beginning) and a warehouse without a slot change nothing shown, Label5 included.
    void choosingWarehouses()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Külső raktár', 'BEV', 'KIV', 'RAK', 'X')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& a = *data.movementTable(u'A');
        vem::db::Table& e = *data.movementTable(u'E');
        auto* f = vem::ui::form<TForm86>();
        f->show();
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        data.tbl_T_Termek->last(); // Csavar
        choose(f, QStringLiteral("Felső raktár"));
        QCOMPARE(shown(f), &a);
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->Label7->text(), QStringLiteral("1"));
        QVERIFY(linked(a));
        QVERIFY(!linked(e));
        choose(f, QStringLiteral("Alsó raktár"));
        QCOMPARE(shown(f), &e);
        QCOMPARE(f->Label7->text(), QStringLiteral("6"));
        QVERIFY(linked(e));
        QVERIFY(!linked(a));
        QCOMPARE(a.recordCount(), 2); // every row of A again

        for (const QString& name : {QStringLiteral("Alsó"), QStringLiteral("Nincs ilyen")}) {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
            choose(f, name);
            VEM_VERIFY_SCRIPT(messages);
        }
        choose(f, QStringLiteral("Külső raktár"));
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(shown(f), &e);
        QCOMPARE(f->Label7->text(), QStringLiteral("6"));
        QVERIFY(linked(e));
        f->BitBtn1->click();
    }

    // Until a column is chosen for the first time all six edits are open, and typing into one
    // whose radio button is not checked moves nothing; once another column was chosen, the next
    // opening starts on the first column again.
    void firstOpeningOfTheSixEdits()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        seedSearchColumns(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        auto* f = vem::ui::form<TForm86>();
        const QList<QLineEdit*> edits = {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6};
        f->show();
        QVERIFY(f->RadioButton1->isChecked());
        for (QLineEdit* e : edits)
            QVERIFY2(e->isEnabled(), qPrintable(e->objectName()));
        f->Edit3->setText(QStringLiteral("Sch"));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Alma"));
        QCOMPARE(products.indexFieldNames(), QStringLiteral("MEGN"));

        f->RadioButton3->click();
        QVERIFY(f->Edit3->text().isEmpty());
        f->Edit3->setText(QStringLiteral("Sch"));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Csavar"));
        f->BitBtn1->click();

        f->show();
        QVERIFY(f->RadioButton1->isChecked());
        for (QLineEdit* e : edits) {
            QVERIFY(e->text().isEmpty());
            QCOMPARE(e->isEnabled(), e == f->Edit1);
        }
        QCOMPARE(products.indexFieldNames(), QStringLiteral("MEGN"));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Alma"));
        f->BitBtn1->click();
    }

    // Each row opens the view of its kind, reversed and reversal rows too; a row of no kind and
    // a product without rows give the message.
    void openingRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::db::Table& rows = *running.data().movementTable(u'E');
        auto* f = vem::ui::form<TForm86>();
        f->show();
        // Alma has no rows in E: the button and a double click in the empty grid.
        for (const bool button : {true, false}) {
            QCOMPARE(f->DBGrid1->model()->rowCount(), 0);
            MessageScript messages;
            messages.expect(errorCaption, unknownKind);
            if (button)
                f->BitBtn4->click();
            else
                doubleClickView(f->DBGrid1);
            VEM_VERIFY_SCRIPT(messages);
        }
        running.data().tbl_T_Termek->last();
        // The seeded transfer names no other warehouse: its view says so as it shows.
        const QString noWarehouse = QStringLiteral("Nem találhatók a vemsor adatai !!!");
        const struct {
            int item;
            const char* opens; // null: the message
            const QString* shownWith;
        } cases[] = {{1, "Form90", nullptr}, {2, "Form91", nullptr}, {3, "Form90", nullptr},
                     {4, "Form91", nullptr}, {5, "Form87", &noWarehouse}, {6, nullptr, nullptr}};
        for (const auto& c : cases) {
            QVERIFY(rows.locate(u"TTSZ", c.item));
            ModalScript modal;
            MessageScript messages;
            if (c.opens)
                modal.expect(QString::fromLatin1(c.opens), [](QDialog* d) { d->reject(); });
            else
                messages.expect(errorCaption, unknownKind);
            if (c.shownWith)
                messages.expect(errorCaption, *c.shownWith);
            if (c.item % 2)
                f->BitBtn4->click();
            else
                doubleClickView(f->DBGrid1);
            VEM_VERIFY_SCRIPT(modal);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(rows.recNo(), c.item);
        }
        f->BitBtn1->click();
    }

    // Whatever the shared tables stood in before the show, the close puts it back.
    void viewsPutBack()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        data.movementTable(u'E')->setIndexFieldNames(QStringLiteral("DAT"));
        data.movementTable(u'A')->setFilter(QStringLiteral("TTSZ > 1"));
        data.movementTable(u'A')->setFiltered(true);
        data.tbl_T_Termek->setIndexFieldNames(QStringLiteral("CIKKSZ"));
        data.tbl_Vemsor->setIndexFieldNames(QStringLiteral("VEMZKOD"));
        const Views before = viewsOf(data);
        auto* f = vem::ui::form<TForm86>();
        f->show();
        // In the warehouse table's order, the first warehouse is slot A's.
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        choose(f, QStringLiteral("Alsó raktár"));
        choose(f, QStringLiteral("Felső raktár"));
        f->RadioButton4->click();
        f->Edit4->setText(QStringLiteral("CS"));
        QCOMPARE(f->Label7->text(), QStringLiteral("1"));
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
        compareViews(viewsOf(data), before);
        QCOMPARE(data.movementTable(u'A')->recordCount(), 1);
        QCOMPARE(data.movementTable(u'E')->recordCount(), 7);
    }
};

QTEST_MAIN(StockCardTest)
#include "stock_card_test.moc"
