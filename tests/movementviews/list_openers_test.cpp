// The item views read TForm68 and TForm82 as they read every list: the warehouse by Label5, the
// product by the product fields, the row by the grid's table. Each list is opened as its opener
// opens it and each view checked for a receipt, an issue and a transfer of slot E.
#include "data/module/data_module.h"
#include "movementviews/item_view_dialog.h"
#include "movementviews/product_movements.h"
#include "movementviews/transfer_item_view.h"
#include "movementviews/warehouse_items.h"
#include "platform/db/table.h"
#include "tests/movementviews/movement_list_checks.h"

#include <QLineEdit>
#include <QtTest>

using namespace vem::test;

namespace {

//! Opens the list as the warehouse overview or the product overview would, on slot E and Csavar.
vem::movementviews::MovementListDialog* openList(vem::data::TDataModule2& data, const QString& list)
{
    for (QChar s : vem::data::warehouseSlots())
        data.movementTable(s)->refresh();
    data.tbl_Vemsor->refresh();
    if (!data.tbl_Vemsor->locate(u"RNEV", QStringLiteral("Alsó raktár")) || !data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")))
        return nullptr;
    auto* f = qobject_cast<vem::movementviews::MovementListDialog*>(vem::ui::formByName(list));
    if (f)
        f->show();
    return f;
}

QStringList texts(QDialog* view, const QStringList& edits)
{
    QStringList out;
    for (const QString& name : edits) {
        auto* e = view->findChild<QLineEdit*>(name);
        out << (e ? e->text() : QStringLiteral("no ") + name);
    }
    return out;
}

} // namespace

class ListOpenersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void viewsReadTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("transferView");
        QTest::newRow("TForm68") << QStringLiteral("Form68") << QStringLiteral("Form75");
        QTest::newRow("TForm82") << QStringLiteral("Form82") << QStringLiteral("Form83");
    }

    void viewsReadTheList()
    {
        QFETCH(QString, list);
        QFETCH(QString, transferView);
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        // The transfer's rows name each other's warehouse.
        VEM_EXEC(db, QStringLiteral("UPDATE VemzE_mozg SET CRNEV = 'Felső raktár' WHERE TTSZ = 5"));
        VEM_EXEC(db, QStringLiteral("UPDATE VemzA_mozg SET CRNEV = 'Alsó raktár' WHERE TTSZ = 2"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::movementviews::MovementListDialog* f = openList(data, list);
        QVERIFY(f);
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        // Another window moving the warehouse table changes nothing the views read.
        QVERIFY(data.tbl_Vemsor->locate(u"RNEV", QStringLiteral("Felső raktár")));
        vem::db::Table& rows = *data.movementTable(u'E');
        const struct {
            int item;
            bool transfer;
            const char* view;
            QStringList fields; // Edit6 (the product) and the row's own fields
            QStringList values;
        } cases[] = {
            {1, false, "Form71", {QStringLiteral("Edit6")}, {QStringLiteral("Csavar")}},
            {2, false, "Form73", {QStringLiteral("Edit6")}, {QStringLiteral("Csavar")}},
            {5, true, nullptr, {QStringLiteral("Edit6"), QStringLiteral("Edit1"), QStringLiteral("Edit2"), QStringLiteral("Edit3"),
                                QStringLiteral("Edit4")},
             {QStringLiteral("Csavar"), QStringLiteral("Alsó raktár"), QStringLiteral("5"), QStringLiteral("Felső raktár"),
              QStringLiteral("2")}},
        };
        for (const auto& c : cases) {
            QVERIFY(rows.locate(u"TTSZ", c.item));
            QString header;
            QStringList shown;
            ModalScript modal;
            modal.expect(c.view ? QString::fromLatin1(c.view) : transferView, [&](QDialog* d) {
                if (auto* v = qobject_cast<vem::movementviews::ItemViewDialog*>(d))
                    header = v->Label1->text();
                else if (auto* t = qobject_cast<vem::movementviews::TransferItemView*>(d))
                    header = t->Label1->text();
                shown = texts(d, c.fields);
                d->reject();
            });
            f->BitBtn4->click();
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(header, QStringLiteral("Vemsor név: Alsó raktár"));
            QCOMPARE(shown, c.values);
        }
        f->BitBtn1->click();
    }
};

QTEST_MAIN(ListOpenersTest)
#include "list_openers_test.moc"
