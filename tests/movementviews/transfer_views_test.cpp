// The transfer item views on a test server, opened from their lists: both rows of a transfer and
// of a reversal pair fill the same boxes; a missing partner, a warehouse name no slot bears, rows
// of another product or source with the same document number, a half unit, negative stocks, a
// row of neither side and a free field that begins with "Edit"; the list's order and row and
// the warehouse table's row left as they were; printing from the view, twice.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "movementviews/transfer_item_document.h"
#include "movementviews/transfer_list_views.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm84;
using vem::movementviews::TransferItemView;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString bal = QStringLiteral("Bal raktár");
const QString egyes = QStringLiteral("Egyes raktár");

// Slot B "Bal raktár", slot E "Egyes raktár", slot C "Harmadik raktár".
// B1 -> E3: a transfer of 2, since reversed by the pair E4 -> B2. E holds two more rows with
// B1's number: one of another product (E1), one of the same product from slot C (E2).
// B3 -> E5: a transfer of 0,5 out of a negative stock, its STORNO NULL.
// B4: its partner is missing. B5: its CRNEV names no warehouse. B6: neither side.
void seedTransfers(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Bal raktár', 'BEV', 'KIV', 'RAK', 'B'), ('Egyes raktár', 'BEV', 'KIV', 'RAK', 'E'), "
                                 "('Harmadik raktár', 'BEV', 'KIV', 'RAK', 'C')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, AKTIV, UJ) VALUES "
                                 "('Csavar', 'CS-1', 'Kovács Bt', 'db', 12.5, 1, 0), ('Alma', 'AL-1', 'Kert Kft', 'kg', 4, 1, 0)"));
    const QString columns = QStringLiteral("(TTSZ, MEGN, DAT, RKBIZ, CRNEV, BEVET, KIVET, KESZLE, KESZL, STORNO, STORNOT, EA, EB, MEGJ, "
                                           "BEVBIZ, KIVBIZ)");
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzB_mozg %1 VALUES "
                                 "(1, 'Csavar', '2026.03.06', 'RAK-0000001', 'Egyes raktár', 0, 2, 10, 8, 1, 0, 'Editor', 'b1', "
                                 "'első sor\r\nmásodik sor', '', ''), "
                                 "(2, 'Csavar', '2026.03.05', 'SB-3-5-4-6', 'Egyes raktár', 2, 0, 8, 10, 0, 1, '', '', '', '', ''), "
                                 "(3, 'Csavar', '2026.03.04', ' RAK-0000002 ', 'Egyes raktár', 0, 0.5, -2.5, -3, NULL, 0, '', '', 'fél', '', ''), "
                                 "(4, 'Csavar', '2026.03.03', 'RAK-0000003', 'Egyes raktár', 0, 4, -3, -7, 0, 0, 'Editor', '', '', '', ''), "
                                 "(5, 'Csavar', '2026.03.02', 'RAK-0000004', 'Régi raktár', 0, 1, -7, -8, 0, 0, 'Edit', '', '', '', ''), "
                                 "(6, 'Csavar', '2026.03.01', 'RAK-0000005', 'Egyes raktár', 0, 0, -8, -8, 0, 0, '', '', '', '', '')")
                                 .arg(columns));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg %1 VALUES "
                                 "(1, 'Alma', '2026.03.06', 'RAK-0000001', 'Bal raktár', 2, 0, 0, 2, 0, 0, '', '', '', '', ''), "
                                 "(2, 'Csavar', '2026.03.06', 'RAK-0000001', 'Harmadik raktár', 2, 0, 0, 2, 0, 0, '', '', '', '', ''), "
                                 "(3, 'Csavar', '2026.03.06', 'RAK-0000001', 'Bal raktár', 2, 0, 1, 3, 1, 0, 'Editor', 'b1', "
                                 "'első sor\r\nmásodik sor', '', ''), "
                                 "(4, 'Csavar', '2026.03.05', 'SB-3-5-4-6', 'Bal raktár', 0, 2, 3, 1, 0, 1, '', '', '', '', ''), "
                                 "(5, 'Csavar', '2026.03.04', ' RAK-0000002 ', 'Bal raktár', 0.5, 0, 4, 4.5, NULL, 0, '', '', 'fél', '', '')")
                                 .arg(columns));
}

const char* const sideFields[] = {"Edit1", "Edit2", "Edit14", "Edit15", "Edit3", "Edit4", "Edit16", "Edit17", "Edit5", "Edit10"};

QString textOf(QWidget* view, const char* name)
{
    auto* e = view->findChild<QLineEdit*>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

//! The source side, the target side, the quantity and the document number, joined by "|".
QString sidesOf(QWidget* view)
{
    QStringList out;
    for (const char* name : sideFields)
        out << textOf(view, name);
    return out.join(u'|');
}

QString flagsOf(QWidget* view)
{
    return textOf(view, "Edit18") + u'|' + textOf(view, "Edit19");
}

void choose(TForm84* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

//! Opens the list's row of item `item` in the warehouse `warehouse` and plays `player` in the
//! view; `messages` are those the show is expected to tell.
void openRow(vem::data::TDataModule2& data, TForm84* f, const QString& warehouse, int item,
             const std::function<void(TransferItemView*)>& player,
             const QList<std::pair<QString, QString>>& messages = {})
{
    if (f->Label5->text() != warehouse)
        choose(f, warehouse);
    vem::db::Table& rows = *data.movementTable(*f->shownSlot());
    QVERIFY(rows.locate(u"TTSZ", item));
    ModalScript modal;
    MessageScript said;
    for (const auto& [caption, text] : messages)
        said.expect(caption, text);
    modal.expect(QStringLiteral("Form85"), [&](QDialog* d) {
        auto* view = qobject_cast<TransferItemView*>(d);
        QVERIFY(view);
        player(view);
        view->BitBtn1->click();
    });
    f->BitBtn4->click();
    VEM_VERIFY_SCRIPT(modal);
    VEM_VERIFY_SCRIPT(said);
}

} // namespace

class TransferViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Either row of a pair fills the same boxes: the source at the left, the target in the
    // middle. The other product's and the other source's rows with the same number are passed
    // over; a half unit is a side; negative stocks show their numbers.
    void bothRowsFillTheSameBoxes()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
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
        for (const auto& c : cases) {
            const QString what = QStringLiteral("%1 %2").arg(QString::fromUtf8(c.warehouse)).arg(c.item);
            openRow(running.data(), f, QString::fromUtf8(c.warehouse), c.item, [&](TransferItemView* v) {
                QCOMPARE(sidesOf(v), QString::fromUtf8(c.sides));
                QCOMPARE(flagsOf(v), QString::fromUtf8(c.flags));
                QVERIFY2(v->BitBtn2->isEnabled(), qPrintable(what));
                QCOMPARE(v->Label1->text(), QStringLiteral("Vemsor név: ") + QString::fromUtf8(c.warehouse));
                QCOMPARE(v->Edit6->text(), QStringLiteral("Csavar"));
                QCOMPARE(v->Edit9->text(), QStringLiteral("CS-1"));
                QCOMPARE(v->Edit7->text(), QStringLiteral("Kovács Bt"));
                QCOMPARE(v->Edit8->text(), QStringLiteral("db"));
                QCOMPARE(v->Edit12->text(), QStringLiteral("12,5"));
            });
            if (QTest::currentTestFailed())
                qWarning("in %s", qPrintable(what));
        }
        // The free fields and the note as stored; "Editor" is a value like any other.
        openRow(running.data(), f, bal, 1, [](TransferItemView* v) {
            QCOMPARE(v->Edit11->text(), QStringLiteral("Editor"));
            QCOMPARE(v->Edit13->text(), QStringLiteral("b1"));
            QCOMPARE(v->Memo1->toPlainText(), QStringLiteral("első sor\nmásodik sor"));
        });
        f->BitBtn1->click();
    }

    // What cannot be found is told, printing stops, and every field without a value shows
    // "N.A"; a row of neither side tells nothing and shows "N.A" in its side fields.
    void incompleteTransfers()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        const struct {
            int item;
            const char* message; // null: none
            const char* sides;
            bool printable;
        } cases[] = {
            {4, "Nem találhatók a célvemsorban a tétel adatai !!!", "Bal raktár|4|-3|-7|Egyes raktár|N.A|N.A|N.A|4|RAK-0000003", false},
            {5, "Nem találhatók a célvemsor adatai !!!", "Bal raktár|5|-7|-8|Régi raktár|N.A|N.A|N.A|1|RAK-0000004", false},
            {6, nullptr, "N.A|N.A|N.A|N.A|N.A|N.A|N.A|N.A|N.A|RAK-0000005", true},
        };
        for (const auto& c : cases) {
            QList<std::pair<QString, QString>> messages;
            if (c.message)
                messages << std::pair{errorCaption, QString::fromUtf8(c.message)};
            openRow(running.data(), f, bal, c.item, [&](TransferItemView* v) {
                QCOMPARE(sidesOf(v), QString::fromUtf8(c.sides));
                QCOMPARE(v->BitBtn2->isEnabled(), c.printable);
                QCOMPARE(flagsOf(v), QStringLiteral("False|False"));
                QCOMPARE(v->Edit6->text(), QStringLiteral("Csavar"));
                QVERIFY(v->Edit11->text() != QStringLiteral("N.A"));
            }, messages);
        }
        // A database error in the partner's read is told, then the partner is not found.
        VEM_EXEC(db, QStringLiteral("DROP TABLE VemzE_mozg"));
        openRow(running.data(), f, bal, 1, [](TransferItemView* v) {
            QCOMPARE(sidesOf(v), QStringLiteral("Bal raktár|1|10|8|Egyes raktár|N.A|N.A|N.A|2|RAK-0000001"));
            QVERIFY(!v->BitBtn2->isEnabled());
        }, {{QStringLiteral("Vemsori tétel keresés:"), QStringLiteral("Hiba történt !!!")},
            {errorCaption, QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!")}});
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
            openRow(data, f, bal, item, [&](TransferItemView* v) {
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

    // The print: a modeless preview of what the view shows, the view still usable behind it;
    // a second print shows only its own values and note, the first preview keeps its own.
    void printsTwice()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<TForm84>();
        f->show();
        QPointer<vem::report::PreviewWindow> first;
        QPointer<vem::report::PreviewWindow> second;
        openRow(running.data(), f, bal, 1, [&](TransferItemView* v) {
            ModalScript noModals; // the preview runs no modal loop
            first = v->PrintTransferItemDocument();
            QVERIFY(first);
            QCOMPARE(first->objectName(), QStringLiteral("QuickReport74"));
            QVERIFY(first->isVisible());
            QVERIFY(!first->isModal());
            QVERIFY(v->isEnabled() && v->BitBtn1->isEnabled());
            VEM_VERIFY_SCRIPT(noModals);
        });
        openRow(running.data(), f, bal, 3, [&](TransferItemView* v) { second = v->PrintTransferItemDocument(); });
        QVERIFY(first && second);
        const auto printed = [](vem::report::PreviewWindow* p) {
            const auto texts = vem::report::captureTexts(p->document());
            QStringList out;
            for (const char* name : {"QRLabel16", "QRLabel57", "QRLabel40", "QRLabel58", "QRLabel59", "QRLabel75", "QRLabel64",
                                     "QRLabel10", "QRLabel13", "QRLabel24", "QRLabel27"})
                out << vem::report::textsOf(texts, QString::fromLatin1(name)).join(u'/');
            out << vem::report::textsOf(texts, u"QRMemo1").join(u'/');
            return out.join(u'|');
        };
        QCOMPARE(printed(first), QStringLiteral("Bal raktár|1|Egyes raktár|3|2|10|8|RAK-0000001|Editor|True|False|"
                                                "első sor\nmásodik sor"));
        QCOMPARE(printed(second), QStringLiteral("Bal raktár|3|Egyes raktár|5|0,5|-2,5|-3|RAK-0000002|||False|fél"));
        first->close();
        second->close();
        f->BitBtn1->click();
    }
};

QTEST_MAIN(TransferViewsTest)
#include "transfer_views_test.moc"
