// TForm84 inside the application on a test server: the show through the menu command (only the
// shown warehouse's rows read), the eight orders and an unknown text as one table, a renamed
// product, a choice and a failed one, the print's order line, which dialog each kind of row
// opens, and every table view put back on close.
#include "app/main_window.h"
#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/movementviews/table_views.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm84;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");

void choose(TForm84* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

void order(TForm84* f, const QString& entry)
{
    f->ComboBox1->setEditText(entry);
    f->SpeedButton2->click();
}

//! What the print of the list shows in its header.
QStringList printedHeader(TForm84* f)
{
    QStringList header;
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
        const auto texts = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        header << vem::report::textsOf(texts, u"QRLabel1").value(0) << vem::report::textsOf(texts, u"QRLabel5").value(0)
               << vem::report::textsOf(texts, u"QRLabel22").value(0);
    });
    f->SpeedButton1->click();
    QString why;
    if (!modal.verify(&why))
        header << why;
    return header;
}

} // namespace

class WarehouseMovementsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The menu command's eleven refreshes read nothing; the show reads the shown warehouse's
    // rows only, and the close reads none either.
    void showReadsOnlyTheShownWarehouse()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->readRows();
        QStringList read;
        ModalScript modal;
        modal.expect(QStringLiteral("Form84"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm84*>(d);
            QVERIFY(f);
            for (QChar s : vem::data::warehouseSlots())
                if (data.movementTable(s)->rowsRead())
                    read << QString(s);
            QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Alsó raktár"));
            QCOMPARE(f->ComboBox2->count(), 2);
            QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
            QCOMPARE(f->Label2->text(), QStringLiteral("7"));
            QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
            vem::db::Table& rows = *data.movementTable(u'E');
            QCOMPARE(rows.indexFieldNames(), QStringLiteral("TTSZ"));
            QCOMPARE(rows.recNo(), 1);
            // The product fields follow the grid; a product renamed since shows nothing.
            QCOMPARE(f->DBEdit1->text(), QStringLiteral("Csavar"));
            QCOMPARE(f->DBEdit2->text(), QStringLiteral("CS-1"));
            QCOMPARE(f->DBEdit3->text(), QStringLiteral("Kovács Bt"));
            QCOMPARE(f->DBEdit4->text(), QStringLiteral("db"));
            QCOMPARE(f->DBEdit5->text(), QStringLiteral("12,5"));
            rows.last();
            QCOMPARE(f->DBEdit1->text(), QString());
            QCOMPARE(f->DBEdit5->text(), QString());
            f->BitBtn1->click();
        });
        running.app.mainWindow()->ttekints1Click();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(read, QStringList{QStringLiteral("E")});
        for (QChar s : vem::data::warehouseSlots())
            QVERIFY2(!data.movementTable(s)->rowsRead() || s == u'E', qPrintable(QString(s)));
    }

    // Each entry orders the shown rows as the server orders its columns; a text of none of
    // them leaves the order, and the print names the order the rows stand in.
    void orders()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        vem::db::Table& rows = *running.data().movementTable(u'E');
        const struct {
            const char* entry;
            const char* columns; // the order the rows must stand in; null: as before
        } cases[] = {
            {"Termék név + Tétel szám", "MEGN,TTSZ"}, {"Dátum", "DAT"},  {"Bizonylat szám", "BIZ"},
            {"Bevételi bizonylat", "BEVBIZ"},         {"Kivételi bizonylat", "KIVBIZ"},
            {"Vemz.-közi átv.-i bizonylat", "RKBIZ"}, {"Szállító", "SZALL"}, {"Tétel szám", "TTSZ"},
            {"Dátum", "DAT"},                         {"dátum", nullptr},
        };
        QString last;
        for (const auto& c : cases) {
            const QString entry = QString::fromUtf8(c.entry);
            order(f, entry);
            const QString columns = c.columns ? QString::fromLatin1(c.columns) : last;
            const QStringList fields = columns.split(u',');
            const QStringList expected =
                serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', %1) FROM VemzE_mozg ORDER BY %1").arg(columns));
            QCOMPARE(walk(rows, fields), expected);
            QCOMPARE(f->Label2->text(), QStringLiteral("7"));
            if (c.columns) {
                last = columns;
                QCOMPARE(f->appliedOrder(), entry);
            }
        }
        // The unknown text left "Dátum" in force: the print says so.
        QCOMPARE(printedHeader(f), (QStringList{QStringLiteral("Vemsori Mozgás Adatok"), QStringLiteral("Vemsor név: Alsó raktár"),
                                                QStringLiteral("Rendezettség: Dátum")}));
        QCOMPARE(vem::ui::form<vem::data::TQuickReport70>()->layout().text(u"QRLabel1"), QStringLiteral("Vemsori Mozgás Tételek"));
        f->BitBtn1->click();
    }

    void choices()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* f = vem::ui::form<TForm84>();
        f->show();
        order(f, QStringLiteral("Dátum"));
        // A choice shows the rows in item-number order, the box keeps its text, the print names
        // the order the rows stand in.
        choose(f, QStringLiteral(" Felső raktár "));
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'A'));
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Dátum"));
        QCOMPARE(walk(*data.movementTable(u'A'), {QStringLiteral("TTSZ")}), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(printedHeader(f).value(2), QStringLiteral("Rendezettség: Tétel szám"));

        // A name no warehouse has: the message, and the shown warehouse stays named.
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
            choose(f, QStringLiteral("Nincs ilyen"));
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'A'));
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));
            order(f, QStringLiteral("Dátum"));
            VEM_VERIFY_SCRIPT(messages);
        }
        // Another user's row comes in with the navigator's refresh, and the count follows.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, BEVBIZ) VALUES (3, 'Alma', 'BEV-2')"));
        f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Refresh);
        QCOMPARE(f->Label2->text(), QStringLiteral("3"));
        f->BitBtn1->click();
    }

    // Every kind of row opens its own item view; reversed rows open like any other; a row of no
    // kind, and an empty grid, give the message.
    void openingRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Üres raktár', 'BEV', 'KIV', 'RAK', 'J')"));
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        vem::db::Table& rows = *running.data().movementTable(u'E');
        const struct {
            int item;
            const char* opens; // null: the message
        } cases[] = {{1, "Form71"}, {2, "Form73"}, {3, "Form71"}, {4, "Form73"}, {5, "Form85"}, {6, nullptr}, {7, "Form71"}};
        for (const auto& c : cases) {
            QVERIFY(rows.locate(u"TTSZ", c.item));
            ModalScript modal;
            MessageScript messages;
            if (c.opens)
                modal.expect(QString::fromLatin1(c.opens), [](QDialog* d) { d->reject(); });
            else
                messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
            if (c.item % 2)
                f->BitBtn4->click();
            else
                f->DBGrid1DblClick();
            VEM_VERIFY_SCRIPT(modal);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(rows.recNo(), c.item); // nothing moved or refreshed
        }
        choose(f, QStringLiteral("Üres raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("0"));
        MessageScript messages;
        messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
        f->BitBtn4->click();
        VEM_VERIFY_SCRIPT(messages);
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
        auto* f = vem::ui::form<TForm84>();
        f->show();
        // In the warehouse table's order, the first warehouse is slot A's.
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        order(f, QStringLiteral("Szállító"));
        choose(f, QStringLiteral("Alsó raktár"));
        order(f, QStringLiteral("Termék név + Tétel szám"));
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
        const Views after = viewsOf(data);
        QCOMPARE(after.warehouses, before.warehouses);
        compareViews(after.products, before.products, QStringLiteral("products"));
        for (int i = 0; i < before.movements.size(); ++i)
            compareViews(after.movements[i], before.movements[i], QStringLiteral("slot %1").arg(i));
        QCOMPARE(data.movementTable(u'A')->recordCount(), 1);
    }
};

QTEST_MAIN(WarehouseMovementsTest)
#include "warehouse_movements_test.moc"
