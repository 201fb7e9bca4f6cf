// TForm87 opened from the stock card on a test server: both rows of a transfer and of a reversal
// pair fill the same boxes with whole numbers; the side by the stored quantities (0,5 is a
// side), negative stocks shown; the partner's values not read show "N.A" and nothing else does;
// each failure's messages; the card's rows and the warehouse table's row left as they were.
#include "data/module/data_module.h"
#include "movementviews/stock_card.h"
#include "movementviews/transfer_item_view.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "tests/movementviews/transfer_views_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm86;
using vem::movementviews::TransferItemView;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");

//! Shows the card on `warehouse` with Csavar's rows and opens the row of item `item` in its
//! transfer view, where `player` runs; `messages` are those the show is expected to tell.
void openFromCard(vem::data::TDataModule2& data, const QString& warehouse, int item,
                  const std::function<void(TransferItemView*)>& player, const QList<std::pair<QString, QString>>& messages = {})
{
    auto* f = vem::ui::form<TForm86>();
    f->show();
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
    QCOMPARE(f->Label5->text(), warehouse);
    QVERIFY(data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
    QVERIFY(f->shownSlot());
    vem::db::Table& rows = *data.movementTable(*f->shownSlot());
    QVERIFY(rows.locate(u"TTSZ", item));
    ModalScript modal;
    MessageScript said;
    for (const auto& [caption, text] : messages)
        said.expect(caption, text);
    modal.expect(QStringLiteral("Form87"), [&](QDialog* d) {
        auto* v = qobject_cast<TransferItemView*>(d);
        QVERIFY(v);
        player(v);
        v->BitBtn1->click();
    });
    f->BitBtn4->click();
    VEM_VERIFY_SCRIPT(modal);
    VEM_VERIFY_SCRIPT(said);
    f->BitBtn1->click();
}

} // namespace

class StockCardTransferViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Both rows of each pair fill the same boxes, every number whole (halves to even).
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
            {"Egyes raktár", 4, "Egyes raktár|4|3|1|Bal raktár|2|8|10|2|SB-3-5-4-6", "False|True"},
            {"Bal raktár", 2, "Egyes raktár|4|3|1|Bal raktár|2|8|10|2|SB-3-5-4-6", "False|True"},
            // 0,5 is an issue and a receipt as stored, though it shows as 0; -2,5 shows as -2.
            {"Bal raktár", 3, "Bal raktár|3|-2|-3|Egyes raktár|5|4|4|0|RAK-0000002", "|False"},
            {"Egyes raktár", 5, "Bal raktár|3|-2|-3|Egyes raktár|5|4|4|0|RAK-0000002", "|False"},
        };
        for (const auto& c : cases) {
            const QString warehouse = QString::fromUtf8(c.warehouse);
            const QString what = QStringLiteral("%1 %2").arg(warehouse).arg(c.item);
            openFromCard(running.data(), warehouse, c.item, [&](TransferItemView* v) {
                QVERIFY2(sidesOf(v) == QString::fromUtf8(c.sides), qPrintable(what + QStringLiteral(": ") + sidesOf(v)));
                QVERIFY2(flagsOf(v) == QString::fromUtf8(c.flags), qPrintable(what));
                QVERIFY2(v->BitBtn2->isEnabled(), qPrintable(what));
                QCOMPARE(v->Label1->text(), QStringLiteral("Vemsor név: ") + warehouse);
                const QStringList product = {v->Edit6->text(), v->Edit9->text(), v->Edit7->text(), v->Edit8->text(),
                                             v->Edit12->text()};
                QCOMPARE(product, (QStringList{"Csavar", "CS-1", "Kovács Bt", "db", "12"}));
            });
        }
        openFromCard(running.data(), QStringLiteral("Bal raktár"), 1, [](TransferItemView* v) {
            QCOMPARE(v->Edit11->text(), QStringLiteral("Editor"));
            QCOMPARE(v->Memo1->toPlainText(), QStringLiteral("első sor\nmásodik sor"));
        });
    }

    // Only the partner's values that were not read show "N.A"; a row of neither side shows its
    // side fields empty and tells nothing; each failure tells its messages and stops the print.
    void incompleteTransfers()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        const QString noRows = QStringLiteral("Nem találhatók a mozgás tételei !!!");
        const QString noWarehouse = QStringLiteral("Nem találhatók a vemsor adatai !!!");
        const struct {
            int item;
            const char* message; // null: none
            const char* sides;
            bool printable;
        } cases[] = {
            {4, "Nem találhatók a mozgás tételei !!!", "Bal raktár|4|-3|-7|Egyes raktár|N.A|N.A|N.A|4|RAK-0000003", false},
            {5, "Nem találhatók a vemsor adatai !!!", "Bal raktár|5|-7|-8|Régi raktár|N.A|N.A|N.A|1|RAK-0000004", false},
            {6, nullptr, "|||||||||RAK-0000005", true},
        };
        for (const auto& c : cases) {
            QList<std::pair<QString, QString>> messages;
            if (c.message)
                messages << std::pair{errorCaption, QString::fromUtf8(c.message)};
            openFromCard(running.data(), QStringLiteral("Bal raktár"), c.item, [&](TransferItemView* v) {
                QCOMPARE(sidesOf(v), QString::fromUtf8(c.sides));
                QCOMPARE(v->BitBtn2->isEnabled(), c.printable);
                QCOMPARE(flagsOf(v), QStringLiteral("False|False"));
            }, messages);
        }
        VEM_EXEC(db, QStringLiteral("DROP TABLE VemzE_mozg"));
        openFromCard(running.data(), QStringLiteral("Bal raktár"), 1, [](TransferItemView* v) {
            QCOMPARE(sidesOf(v), QStringLiteral("Bal raktár|1|10|8|Egyes raktár|N.A|N.A|N.A|2|RAK-0000001"));
            QVERIFY(!v->BitBtn2->isEnabled());
        }, {{QStringLiteral("Vemsor keresés:"), QStringLiteral("Hiba történt !!!")}, {errorCaption, noRows}});
        Q_UNUSED(noWarehouse);
    }

    // The card's rows, their order and the warehouse table's row stay where they were.
    void cardLeftAsItWas()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfers(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* f = vem::ui::form<TForm86>();
        f->show();
        f->ComboBox2->setEditText(QStringLiteral("Bal raktár"));
        f->SpeedButton3->click();
        QVERIFY(data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
        vem::db::Table& rows = *data.movementTable(u'B');
        QVERIFY(rows.locate(u"TTSZ", 1));
        vem::db::Table& warehouses = *data.tbl_Vemsor;
        QVERIFY(warehouses.locate(u"RNEV", QStringLiteral("Egyes raktár")));
        const int warehouseRow = warehouses.recNo();
        const QString order = rows.indexFieldNames();
        const int row = rows.recNo();
        ModalScript modal;
        modal.expect(QStringLiteral("Form87"), [](QDialog* d) { d->reject(); });
        f->BitBtn4->click();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(rows.recNo(), row);
        QCOMPARE(rows.indexFieldNames(), order);
        QCOMPARE(data.tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(warehouses.recNo(), warehouseRow);
        QCOMPARE(f->Label7->text(), QString::number(rows.recordCount()));
        f->BitBtn1->click();
    }
};

QTEST_MAIN(StockCardTransferViewTest)
#include "stock_card_transfer_view_test.moc"
