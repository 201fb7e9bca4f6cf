// The transfer item views on a test server, opened from their lists: both rows of a transfer and
// of a reversal pair fill the same boxes; a missing partner, a warehouse name no slot bears, rows
// of another product or source with the same document number (also when it is the only one), a half unit, negative stocks, a
// row of neither side and a free field that begins with "Edit"; the list's order and row and
// the warehouse table's row left as they were; printing from the view, twice.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "movementviews/transfer_item_document.h"
#include "movementviews/product_movements.h"
#include "movementviews/transfer_list_views.h"
#include "movementviews/warehouse_items.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/transfer_views_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::MovementListDialog;
using vem::movementviews::TForm68;
using vem::movementviews::TForm82;
using vem::movementviews::TForm84;
using vem::movementviews::TransferItemView;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString bal = QStringLiteral("Bal raktár");
const QString egyes = QStringLiteral("Egyes raktár");

void choose(vem::movementviews::NamedWarehouseList* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

//! Each list as its opener shows it, on the warehouse `warehouse`: TForm68 for the warehouse
//! table's current row, TForm82 for the product table's (Csavar), TForm84 by name.
struct List {
    const char* view;
    std::function<MovementListDialog*(vem::data::TDataModule2&, const QString&)> show;
};

const List lists[] = {
    {"Form75",
     [](vem::data::TDataModule2& data, const QString& warehouse) -> MovementListDialog* {
         if (!data.tbl_Vemsor->locate(u"RNEV", warehouse))
             return nullptr;
         auto* f = vem::ui::form<TForm68>();
         f->show();
         return f;
     }},
    {"Form83",
     [](vem::data::TDataModule2& data, const QString& warehouse) -> MovementListDialog* {
         if (!data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")))
             return nullptr;
         auto* f = vem::ui::form<TForm82>();
         f->show();
         choose(f, warehouse);
         return f;
     }},
    {"Form85",
     [](vem::data::TDataModule2&, const QString& warehouse) -> MovementListDialog* {
         auto* f = vem::ui::form<TForm84>();
         f->show();
         choose(f, warehouse);
         return f;
     }},
};

//! Opens the row of item `item` of the list's shown warehouse in its view and plays `player`
//! there; `messages` are those the show is expected to tell.
void openShownRow(vem::data::TDataModule2& data, MovementListDialog* f, const QString& view, int item,
                  const std::function<void(TransferItemView*)>& player, const QList<std::pair<QString, QString>>& messages = {})
{
    QVERIFY(f && f->shownSlot());
    vem::db::Table& rows = *data.movementTable(*f->shownSlot());
    QVERIFY(rows.locate(u"TTSZ", item));
    ModalScript modal;
    MessageScript said;
    for (const auto& [caption, text] : messages)
        said.expect(caption, text);
    modal.expect(view, [&](QDialog* d) {
        auto* v = qobject_cast<TransferItemView*>(d);
        QVERIFY(v);
        player(v);
        v->BitBtn1->click();
    });
    f->BitBtn4->click();
    VEM_VERIFY_SCRIPT(modal);
    VEM_VERIFY_SCRIPT(said);
}

//! The same from `list` shown on `warehouse`, closed afterwards.
void openRow(vem::data::TDataModule2& data, const List& list, const QString& warehouse, int item,
             const std::function<void(TransferItemView*)>& player, const QList<std::pair<QString, QString>>& messages = {})
{
    MovementListDialog* f = list.show(data, warehouse);
    QVERIFY(f);
    QCOMPARE(f->Label5->text(), warehouse);
    openShownRow(data, f, QString::fromLatin1(list.view), item, player, messages);
    f->BitBtn1->click();
}

const List& form85 = lists[2];

} // namespace

class TransferViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Either row of a pair fills the same boxes in each list's view: the source at the left,
    // the target in the middle. The other product's and the other source's rows with the same
    // number are passed over; a half unit is a side; negative stocks show their numbers.
    void bothRowsFillTheSameBoxes()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        const struct {
            const char* warehouse;
            int item;
            const char* sides;
            const char* flags;
        } cases[] = {
            {"Bal raktár", 1, "Bal raktár|1|10|8|Egyes raktár|3|1|3|2|RAK-0000001", "True|False"},
            {"Egyes raktár", 3, "Bal raktár|1|10|8|Egyes raktár|3|1|3|2|RAK-0000001", "True|False"},
            // The reversal runs the other way.
            {"Egyes raktár", 4, "Egyes raktár|4|3|1|Bal raktár|2|8|10|2|SB-3-5-4-6", "False|True"},
            {"Bal raktár", 2, "Egyes raktár|4|3|1|Bal raktár|2|8|10|2|SB-3-5-4-6", "False|True"},
            {"Bal raktár", 3, "Bal raktár|3|-2,5|-3|Egyes raktár|5|4|4,5|0,5|RAK-0000002", "|False"},
            {"Egyes raktár", 5, "Bal raktár|3|-2,5|-3|Egyes raktár|5|4|4,5|0,5|RAK-0000002", "|False"},
        };
        for (const List& list : lists)
            for (const auto& c : cases) {
                const QString warehouse = QString::fromUtf8(c.warehouse);
                const QString what = QStringLiteral("%1: %2 %3").arg(QString::fromLatin1(list.view), warehouse).arg(c.item);
                openRow(running.data(), list, warehouse, c.item, [&](TransferItemView* v) {
                    QVERIFY2(sidesOf(v) == QString::fromUtf8(c.sides), qPrintable(what + QStringLiteral(": ") + sidesOf(v)));
                    QVERIFY2(flagsOf(v) == QString::fromUtf8(c.flags), qPrintable(what));
                    QVERIFY2(v->BitBtn2->isEnabled(), qPrintable(what));
                    QCOMPARE(v->Label1->text(), QStringLiteral("Vemsor név: ") + warehouse);
                    const QStringList product = {v->Edit6->text(), v->Edit9->text(), v->Edit7->text(), v->Edit8->text(),
                                                 v->Edit12->text()};
                    QCOMPARE(product, (QStringList{"Csavar", "CS-1", "Kovács Bt", "db", "12,5"}));
                });
            }
        // The free fields and the note as stored; "Editor" is a value like any other.
        openRow(running.data(), form85, bal, 1, [](TransferItemView* v) {
            QCOMPARE(v->Edit11->text(), QStringLiteral("Editor"));
            QCOMPARE(v->Edit13->text(), QStringLiteral("b1"));
            QCOMPARE(v->Memo1->toPlainText(), QStringLiteral("első sor\nmásodik sor"));
        });
    }

    // What cannot be found is told (the warehouse in each class's words), printing stops, and
    // every field without a value shows "N.A"; a row of neither side tells nothing and shows
    // "N.A" in its side fields.
    void incompleteTransfers()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        const QString noPartner = QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!");
        const struct {
            int item;
            const char* message; // null: none; "warehouse": the class's own
            const char* sides;
            bool printable;
        } cases[] = {
            {4, "Nem találhatók a célvemsorban a tétel adatai !!!", "Bal raktár|4|-3|-7|Egyes raktár|N.A|N.A|N.A|4|RAK-0000003", false},
            {5, "warehouse", "Bal raktár|5|-7|-8|Régi raktár|N.A|N.A|N.A|1|RAK-0000004", false},
            {6, nullptr, "N.A|N.A|N.A|N.A|N.A|N.A|N.A|N.A|N.A|RAK-0000005", true},
        };
        const std::pair<const char*, const char*> warehouseMessages[] = {
            {"Form75", "Nem találhatók a vemsor adatai !!!"},
            {"Form83", "Nem találhatók a vemsor adatai !!!"},
            {"Form85", "Nem találhatók a célvemsor adatai !!!"},
        };
        for (const List& list : lists)
            for (const auto& c : cases) {
                QList<std::pair<QString, QString>> messages;
                if (c.message && !qstrcmp(c.message, "warehouse")) {
                    for (const auto& [view, text] : warehouseMessages)
                        if (!qstrcmp(view, list.view))
                            messages << std::pair{errorCaption, QString::fromUtf8(text)};
                } else if (c.message) {
                    messages << std::pair{errorCaption, QString::fromUtf8(c.message)};
                }
                openRow(running.data(), list, bal, c.item, [&](TransferItemView* v) {
                    QCOMPARE(sidesOf(v), QString::fromUtf8(c.sides));
                    QCOMPARE(v->BitBtn2->isEnabled(), c.printable);
                    QCOMPARE(flagsOf(v), QStringLiteral("False|False"));
                    QCOMPARE(v->Edit6->text(), QStringLiteral("Csavar"));
                    QVERIFY(v->Edit11->text() != QStringLiteral("N.A")); // "Editor" and "Edit" stay
                }, messages);
            }
        // A database error in the partner's read is told, then the partner is not found.
        VEM_EXEC(db, QStringLiteral("DROP TABLE VemzE_mozg"));
        openRow(running.data(), form85, bal, 1, [](TransferItemView* v) {
            QCOMPARE(sidesOf(v), QStringLiteral("Bal raktár|1|10|8|Egyes raktár|N.A|N.A|N.A|2|RAK-0000001"));
            QVERIFY(!v->BitBtn2->isEnabled());
        }, {{QStringLiteral("Vemsori tétel keresés:"), QStringLiteral("Hiba történt !!!")}, {errorCaption, noPartner}});
    }

    // B1's partner is the one candidate left in E: shown when its CRNEV names B or no warehouse
    // (B's name before a rename), refused when it names another warehouse (C's transfer of the
    // same number).
    void lonePartner_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sides");
        QTest::newRow("the own name") << "DELETE FROM VemzE_mozg WHERE TTSZ = 2" << ""
                                      << "Bal raktár|1|10|8|Egyes raktár|3|1|3|2|RAK-0000001";
        QTest::newRow("another warehouse's name") << "DELETE FROM VemzE_mozg WHERE TTSZ = 3"
                                                  << "Az átvezetés párja nem azonosítható !!!"
                                                  << "Bal raktár|1|10|8|Egyes raktár|N.A|N.A|N.A|2|RAK-0000001";
        QTest::newRow("no warehouse's name")
            << "DELETE FROM VemzE_mozg WHERE TTSZ = 3; UPDATE VemzE_mozg SET CRNEV = 'Régi raktár' WHERE TTSZ = 2" << ""
            << "Bal raktár|1|10|8|Egyes raktár|2|0|2|2|RAK-0000001";
    }
    void lonePartner()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, sides);
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        for (const QString& statement : change.split(QStringLiteral("; ")))
            VEM_EXEC(db, statement);
        RunningApp running(*db);
        QList<std::pair<QString, QString>> messages;
        if (!message.isEmpty())
            messages << std::pair{errorCaption, message};
        openRow(running.data(), form85, bal, 1, [&](TransferItemView* v) {
            QCOMPARE(sidesOf(v), sides);
            QCOMPARE(v->BitBtn2->isEnabled(), message.isEmpty());
        }, messages);
    }

    // The partner is read as stored now: a row another workstation stored after the list read
    // its rows is found, and the partner's table object reads nothing.
    void partnerStoredSinceTheListRead()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        MovementListDialog* f = form85.show(data, bal);
        vem::db::Table& partners = *data.movementTable(u'E');
        partners.readRows();
        const int held = partners.rowsHeld();
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzE_mozg (TTSZ, MEGN, RKBIZ, CRNEV, BEVET, KIVET, KESZLE, KESZL) VALUES "
                                    "(9, 'Csavar', 'RAK-0000003', 'Bal raktár', 4, 0, 4.5, 8.5)"));
        openShownRow(data, f, QStringLiteral("Form85"), 4, [](TransferItemView* v) {
            QCOMPARE(sidesOf(v), QStringLiteral("Bal raktár|4|-3|-7|Egyes raktár|9|4,5|8,5|4|RAK-0000003"));
            QVERIFY(v->BitBtn2->isEnabled());
        });
        QVERIFY(partners.rowsRead());
        QCOMPARE(partners.rowsHeld(), held);
        f->BitBtn1->click();
    }

    // The view changes nothing the list shows: its order, its row, the product beside it, and
    // the warehouse table's row. Opening another row leaves nothing of the first.
    void listLeftAsItWas()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* f = vem::ui::form<TForm84>();
        f->show();
        choose(f, bal);
        f->ComboBox1->setEditText(QStringLiteral("Dátum"));
        f->SpeedButton2->click();
        vem::db::Table& rows = *data.movementTable(u'B');
        vem::db::Table& warehouses = *data.tbl_Vemsor;
        QVERIFY(warehouses.locate(u"RNEV", egyes)); // not the last: the names are read to the end
        const int warehouseRow = warehouses.recNo();
        for (int item : {1, 4}) {
            QVERIFY(rows.locate(u"TTSZ", item));
            const int row = rows.recNo();
            QList<std::pair<QString, QString>> messages;
            if (item == 4)
                messages << std::pair{errorCaption, QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!")};
            openShownRow(data, f, QStringLiteral("Form85"), item, [&](TransferItemView* v) {
                QCOMPARE(v->Edit2->text(), QString::number(item));
                QCOMPARE(v->Memo1->toPlainText(), item == 1 ? QStringLiteral("első sor\nmásodik sor") : QString());
            }, messages);
            QCOMPARE(rows.indexFieldNames(), QStringLiteral("DAT"));
            QCOMPARE(rows.recNo(), row);
            QCOMPARE(rows.asInteger(u"TTSZ"), item);
            QCOMPARE(f->DBEdit1->text(), QStringLiteral("Csavar"));
            QCOMPARE(f->appliedOrder(), QStringLiteral("Dátum"));
            QCOMPARE(warehouses.recNo(), warehouseRow);
            QCOMPARE(data.movementTable(u'E')->indexFieldNames(), QStringLiteral("TTSZ"));
        }
        f->BitBtn1->click();
    }

    // The print: a modeless preview of what the view shows, the view still usable behind it,
    // closed with the view. A second print shows only its own values and note.
    void printsTwice()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        const auto printed = [](vem::report::PreviewWindow* p) {
            const auto texts = vem::report::captureTexts(p->document());
            QStringList out;
            for (const char* name : {"QRLabel16", "QRLabel57", "QRLabel40", "QRLabel58", "QRLabel59", "QRLabel75", "QRLabel64",
                                     "QRLabel10", "QRLabel13", "QRLabel24", "QRLabel27"})
                out << vem::report::textsOf(texts, QString::fromLatin1(name)).join(u'/');
            out << vem::report::textsOf(texts, u"QRMemo1").join(u'/');
            return out.join(u'|');
        };
        QPointer<vem::report::PreviewWindow> first;
        QPointer<vem::report::PreviewWindow> second;
        openRow(running.data(), form85, bal, 1, [&](TransferItemView* v) {
            ModalScript noModals; // the preview runs no modal loop
            first = v->PrintTransferItemDocument();
            QVERIFY(first);
            QCOMPARE(first->objectName(), QStringLiteral("QuickReport74"));
            QVERIFY(first->isVisible());
            QVERIFY(!first->isModal());
            QVERIFY(v->isEnabled() && v->BitBtn1->isEnabled());
            VEM_VERIFY_SCRIPT(noModals);
            QCOMPARE(printed(first), QStringLiteral("Bal raktár|1|Egyes raktár|3|2|10|8|RAK-0000001|Editor|True|False|"
                                                    "első sor\nmásodik sor"));
        });
        QTRY_VERIFY(first.isNull());
        openRow(running.data(), form85, bal, 3, [&](TransferItemView* v) {
            second = v->PrintTransferItemDocument();
            QVERIFY(second);
            QCOMPARE(printed(second), QStringLiteral("Bal raktár|3|Egyes raktár|5|0,5|-2,5|-3|RAK-0000002|||False|fél"));
        });
        QTRY_VERIFY(second.isNull());
    }
};

QTEST_MAIN(TransferViewsTest)
#include "transfer_views_test.moc"
