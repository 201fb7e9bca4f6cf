// TForm68 inside the application on a test server, opened as the warehouse overview opens it
// (the warehouse table on the warehouse, the ten movement tables refreshed): the show reading
// only that warehouse's rows, the orders, the product overview and a product renamed since,
// which dialog each kind of row opens (an empty grid double-clicked too), the print, and every
// table view put back on close.
#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "movementviews/warehouse_items.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/ui/modal.h"
#include "tests/movementviews/movement_list_checks.h"

#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm68;

namespace {

//! What the warehouse overview does before it opens the list: the ten movement tables
//! refreshed, the warehouse table standing on the warehouse.
TForm68* open(vem::data::TDataModule2& data, const QString& warehouse)
{
    for (QChar s : vem::data::warehouseSlots())
        data.movementTable(s)->refresh();
    if (!data.tbl_Vemsor->locate(u"RNEV", warehouse))
        return nullptr;
    auto* f = vem::ui::form<TForm68>();
    f->show();
    return f;
}

} // namespace

class WarehouseItemsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void show()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        // A print of TForm84 first: the print of this list is titled as the layout is.
        auto* form84 = vem::ui::form<vem::movementviews::TForm84>();
        form84->show();
        QCOMPARE(printedHeader(form84->SpeedButton1).value(0), QStringLiteral("Vemsori Mozgás Adatok"));
        form84->BitBtn1->click();
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->readRows();
        TForm68* f = open(data, QStringLiteral("Alsó raktár"));
        QVERIFY(f);
        QCOMPARE(slotsRead(data), QStringLiteral("E"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Vemsori mozgás tételek:"));
        QCOMPARE(f->Label1->text(), QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"));
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("7"));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
        QCOMPARE(f->DBNavigator1->dataSource(), data.movementSource(u'E'));
        QVERIFY(!f->findChild<QWidget*>(QStringLiteral("SpeedButton1")));
        QVERIFY(!f->findChild<QWidget*>(QStringLiteral("ComboBox2")));
        vem::db::Table& rows = *data.movementTable(u'E');
        QCOMPARE(rows.indexFieldNames(), QStringLiteral("TTSZ"));
        // The product fields follow the grid; a product renamed since shows nothing.
        rows.first();
        QCOMPARE((QStringList{f->DBEdit1->text(), f->DBEdit2->text(), f->DBEdit3->text(), f->DBEdit4->text(), f->DBEdit5->text()}),
                 (QStringList{QStringLiteral("Csavar"), QStringLiteral("CS-1"), QStringLiteral("Kovács Bt"), QStringLiteral("db"),
                              QStringLiteral("12,5")}));
        rows.last();
        QCOMPARE(f->DBEdit1->text(), QString());
        QCOMPARE(f->DBEdit5->text(), QString());

        // The window keeps its warehouse when another window moves the warehouse table (the
        // transfer view does): the order and the print still go to it.
        QVERIFY(data.tbl_Vemsor->locate(u"RNEV", QStringLiteral("Felső raktár")));
        checkOrders(f, rows, *db, QStringLiteral("VemzE_mozg"), QStringLiteral("7"));
        QCOMPARE(slotsRead(data), QStringLiteral("E"));
        QCOMPARE(printedHeader(f->BitBtn3), (QStringList{QStringLiteral("Vemsori Mozgás Tételek"),
                                                         QStringLiteral("Vemsor név: Alsó raktár"),
                                                         QStringLiteral("Rendezettség: Dátum")}));
        f->BitBtn1->click();
    }

    // The product overview shows the current row's product with its filter and movement
    // buttons off; a product renamed since has none to show.
    void productOverview()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm68* f = open(data, QStringLiteral("Alsó raktár"));
        QVERIFY(f);
        auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78")));
        QVERIFY(overview);
        auto* filterButton = overview->findChild<QWidget*>(QStringLiteral("SpeedButton2"));
        auto* movementsButton = overview->findChild<QWidget*>(QStringLiteral("SpeedButton3"));
        QVERIFY(filterButton && movementsButton);
        vem::db::Table& rows = *data.movementTable(u'E');
        QVERIFY(rows.locate(u"TTSZ", 4));
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form78"), [&](QDialog* d) {
                QVERIFY(!filterButton->isEnabled());
                QVERIFY(!movementsButton->isEnabled());
                QCOMPARE(data.tbl_T_Termek->recordCount(), 1);
                QCOMPARE(data.tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Csavar"));
                d->reject();
            });
            f->BitBtn2->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(filterButton->isEnabled());
        QVERIFY(movementsButton->isEnabled());
        QVERIFY(rows.locate(u"TTSZ", 7));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Nem találhatók a termék adatai !!!"));
            f->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        checkOpening(f, rows, QStringLiteral("Form75"), {1, 2, 3, 4, 5, 6, 7},
                     QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        f->BitBtn1->click();
    }

    // A double click in a grid that shows no row, bound to an empty table or to none, opens
    // nothing and says the kind cannot be told.
    void emptyGridDoubleClicked()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Üres raktár', 'BEV', 'KIV', 'RAK', 'C'), ('Rossz raktár', 'BEV', 'KIV', 'RAK', 'K')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (const char* warehouse : {"Üres raktár", "Rossz raktár"}) {
            TForm68* f = open(data, QString::fromUtf8(warehouse));
            QVERIFY(f);
            QCOMPARE(f->DBGrid1->dataSource() != nullptr, QByteArray(warehouse) == "Üres raktár");
            QCOMPARE(f->DBGrid1->model()->rowCount(), 0);
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
            ModalScript none;
            doubleClickView(f->DBGrid1);
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(none);
            f->BitBtn1->click();
        }
    }

    // Whatever the shared tables stood in before the show, the close puts it back; a warehouse
    // whose slot is no letter A to J shows nothing.
    void viewsPutBack()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Rossz raktár', 'BEV', 'KIV', 'RAK', 'K')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        setUnusualViews(data);
        const Views before = viewsOf(data);
        TForm68* f = open(data, QStringLiteral("Alsó raktár"));
        QVERIFY(f);
        order(f, QStringLiteral("Szállító"));
        data.movementTable(u'E')->last();
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
        compareViews(viewsOf(data), before);

        f = open(data, QStringLiteral("Rossz raktár"));
        QVERIFY(f);
        QCOMPARE(f->Label5->text(), QString());
        QCOMPARE(f->Label2->text(), QStringLiteral("0"));
        QCOMPARE(f->DBGrid1->dataSource(), nullptr);
        f->BitBtn1->click();
        compareViews(viewsOf(data), before);
    }
};

QTEST_MAIN(WarehouseItemsTest)
#include "warehouse_items_test.moc"
