// Deleting a warehouse through its dialog: the slot's movement rows, counter and warehouse row
// go and every other slot stays; the product columns against the row-by-row rule; the question
// counting on the server; a warehouse that changed since it was shown is left alone; a broken
// connection at every statement leaves the warehouse whole; another workstation holding a
// product or the warehouse row; a new warehouse on the freed slot. Also the modify dialog
// leaving no edit pending when it closes.
#include "data/booking/booking.h"
#include "data/module/database_messages.h"
#include "masterdata/warehouse_delete_dialog.h"
#include "masterdata/warehouse_deletion.h"
#include "masterdata/warehouse_modify_dialog.h"
#include "masterdata/warehouse_slots.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_text.h"
#include "platform/forms/hints.h"
#include "platform/text/number_text.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

using namespace vem::test;
using vem::masterdata::TForm20;
using vem::masterdata::TForm23;
using Action = vem::forms::DbNavigator::Action;

namespace {

const QString deleteCaption = QStringLiteral("Vemsor adatok törlése:");
const QString productHeld = QStringLiteral("Termék törzs nem szerkeszthető !!!");
const QString deleteRefused = QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
const QString connectionLost = QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");

QString warehouseOf(QChar slot)
{
    return QStringLiteral("Raktár ") + slot;
}

int index(QChar slot)
{
    return slot.unicode() - u'A';
}

// Warehouses on the slots `codes`, slot s with index(s) + 1 movement rows and a counter of as many; the
// product "Csavar" with a stock and an item number in every slot, "Üres" with none.
void seedWorld(TestDatabase& db, const QString& codes)
{
    QStringList stock;
    for (QChar s : codes) {
        VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                     "VALUES ('%1', 'Bolt', '2026.01.02', 'BEV%2', 'KIV%2', 'RAK%2', '%2')")
                          .arg(warehouseOf(s))
                          .arg(s));
        for (int i = 1; i <= index(s) + 1; ++i)
            VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemz%1_mozg (MEGN, TTSZ, BEVET) VALUES ('Csavar', %2, 1)").arg(s).arg(i));
        VEM_EXEC(&db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZ%1', %2)").arg(s).arg(index(s) + 1));
    }
    for (QChar s : vem::data::warehouseSlots())
        stock << QStringLiteral("KESZL%1 = %2.5, TTSZ%1 = %3").arg(s).arg(index(s) + 1).arg(index(s) + 2);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTK) VALUES ('Csavar', 0), ('Üres', NULL)"));
    VEM_EXEC(&db, QStringLiteral("UPDATE Termek SET %1 WHERE MEGN = 'Csavar'").arg(stock.join(QStringLiteral(", "))));
}

// Every row of the tables a deletion may touch, as text, one list per table and slot.
QMap<QString, QStringList> snapshot(TestDatabase& db)
{
    QMap<QString, QStringList> s;
    s[QStringLiteral("Vemsor")] = serverColumn(db, QStringLiteral("SELECT CONCAT_WS('/', RNEV, VEMZKOD) FROM Vemsor ORDER BY VEMZKOD"));
    s[QStringLiteral("Config")] = serverColumn(db, QStringLiteral("SELECT CONCAT_WS('/', A, CAST(C AS DOUBLE)) FROM Config ORDER BY A"));
    for (QChar slot : vem::data::warehouseSlots()) {
        s[QStringLiteral("Vemz%1_mozg").arg(slot)] = serverColumn(db, QStringLiteral("SELECT CONCAT_WS('/', MEGN, TTSZ) FROM Vemz%1_mozg ORDER BY TTSZ").arg(slot));
        s[QStringLiteral("Termek.%1").arg(slot)] = serverColumn(
            db, QStringLiteral("SELECT CONCAT_WS('/', MEGN, IFNULL(CAST(KESZL%1 AS DOUBLE), 'NULL'), IFNULL(CAST(TTSZ%1 AS DOUBLE), 'NULL')) "
                               "FROM Termek ORDER BY MEGN").arg(slot));
    }
    s[QStringLiteral("Termek.AKTK")] = serverColumn(db, QStringLiteral("SELECT IFNULL(CAST(AKTK AS DOUBLE), 'NULL') FROM Termek ORDER BY MEGN"));
    return s;
}

TForm23* openDeleteDialog()
{
    auto* d = dialog<TForm23>(QStringLiteral("Form23"));
    if (d)
        d->show();
    return d;
}

// Presses "Törlés" on the warehouse named `name`, expecting the question for `rows` rows and
// answering it `answer`, then whatever `more` expects.
void pressDelete(TForm23* d, const QString& name, qint64 rows, vem::ui::Answer answer,
                 const std::function<void(MessageScript&)>& more = {})
{
    QVERIFY(d->table()->locate(u"RNEV", name));
    MessageScript messages;
    messages.expect(deleteCaption, TForm23::question(rows), answer);
    if (more)
        more(messages);
    d->BitBtn2->click();
    VEM_VERIFY_SCRIPT(messages);
    QVERIFY(messages.seen().front().noByDefault); // a stray Enter deletes nothing
}

// The row-by-row rule for the product columns after `slot` was deleted, from the values before
// as the client reads them: the slot's item number and stock 0 unless NULL, AKTK the ten stocks
// added in slot order, NULL as 0.
struct ProductColumns {
    QList<QVariant> values; // TTSZA..TTSZJ, KESZLA..KESZLJ, AKTK; NULL invalid
};

QString productSelect()
{
    QStringList columns;
    for (const char* kind : {"TTSZ", "KESZL"})
        for (QChar s : vem::data::warehouseSlots())
            columns << QStringLiteral("CAST(%1%2 AS DOUBLE)").arg(QString::fromLatin1(kind)).arg(s);
    columns << QStringLiteral("CAST(AKTK AS DOUBLE)");
    return QStringLiteral("SELECT %1 FROM Termek ORDER BY MEGN").arg(columns.join(u','));
}

QList<ProductColumns> readProducts(TestDatabase& db)
{
    QList<ProductColumns> out;
    QSqlQuery q(db.connection());
    if (!q.exec(productSelect()))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        ProductColumns p;
        for (int i = 0; i < 21; ++i)
            p.values << (q.isNull(i) ? QVariant() : QVariant(vem::text::floatValue(float(q.value(i).toDouble()))));
        out << p;
    }
    return out;
}

ProductColumns rowByRow(ProductColumns p, QChar slot)
{
    const int i = index(slot);
    for (int column : {i, 10 + i})
        if (!p.values[column].isNull() && p.values[column].toDouble() != 0)
            p.values[column] = 0.0;
    double sum = 0;
    for (int s = 0; s < 10; ++s)
        sum += p.values[10 + s].isNull() ? 0.0 : p.values[10 + s].toDouble();
    // Stored in the FLOAT column and read back.
    p.values[20] = vem::text::floatValue(float(sum));
    return p;
}

// A second workstation: a registry of its own with a data module on the same database and its
// own modify dialog, bound while its registry is current.
struct OtherWorkstation {
    explicit OtherWorkstation(TestDatabase& db)
    {
        vem::ui::FormRegistry* previous = vem::ui::FormRegistry::current();
        data = registry.create<vem::data::TDataModule2>();
        data->UniConnection1->setSettings({db.server().host, db.server().port, db.server().user, db.server().password, db.name()});
        data->UniConnection1->open();
        data->openTables();
        modify = registry.create<TForm20>();
        vem::ui::FormRegistry::setCurrent(&registry);
        registry.bindAll();
        vem::ui::FormRegistry::setCurrent(previous);
    }
    // Rows still held when a check failed are given up before the pool connections go.
    ~OtherWorkstation()
    {
        data->tbl_T_Termek->cancel();
        data->tbl_Vemsor->cancel();
    }
    vem::ui::FormRegistry registry;
    vem::data::TDataModule2* data = nullptr;
    TForm20* modify = nullptr;
};

} // namespace

class WarehouseDeleteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void asBuilt()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* d = dialog<TForm23>(QStringLiteral("Form23"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), deleteCaption);
        QCOMPARE(d->BitBtn2->text(), QStringLiteral("Törlés"));
        QCOMPARE(vem::forms::hintOf(d->BitBtn2), QStringLiteral("Vemsor adatainak törlése (vemsori mozgás adatok is) !"));
        QCOMPARE(d->DBNavigator1->visibleButtons(), (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh}));
        QCOMPARE(d->DBNavigator1->hint(Action::Refresh), QStringLiteral("Frissítés|Frissítés !"));
        QCOMPARE(d->Label6->text(), QStringLiteral("Bevételezési bizonylat előtag"));
        for (vem::forms::DbEdit* e : {d->DBEdit1, d->DBEdit3, d->DBEdit4, d->DBEdit5, d->DBEdit6, d->DBEdit7, d->DBEdit8})
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        QVERIFY(d->DBMemo1->isReadOnly());
    }

    // The slot's table, counter and warehouse row go; every other slot stays as it was.
    void deletesTheWarehouseShown_data()
    {
        QTest::addColumn<QChar>("slot");
        QTest::newRow("A") << QChar(u'A');
        QTest::newRow("E") << QChar(u'E');
        QTest::newRow("J") << QChar(u'J');
    }
    void deletesTheWarehouseShown()
    {
        QFETCH(QChar, slot);
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("AEJ"));
        RunningApp app(*db);
        QMap<QString, QStringList> expected = snapshot(*db);
        TForm23* d = openDeleteDialog();
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        QVERIFY(d->BitBtn2->isEnabled());
        pressDelete(d, warehouseOf(slot), index(slot) + 1, vem::ui::Answer::Yes);

        QStringList& warehouses = expected[QStringLiteral("Vemsor")];
        warehouses.removeAll(warehouseOf(slot) + u'/' + slot);
        expected[QStringLiteral("Config")].removeAll(QStringLiteral("BIZSZ%1/%2").arg(slot).arg(index(slot) + 1));
        expected[QStringLiteral("Vemz%1_mozg").arg(slot)].clear();
        expected[QStringLiteral("Termek.%1").arg(slot)] = QStringList{QStringLiteral("Csavar/0/0"), QStringLiteral("Üres/NULL/NULL")};
        // 1.5 + 2.5 + ... + 10.5 without the slot's stock.
        expected[QStringLiteral("Termek.AKTK")] = QStringList{QString::number(60.0 - (index(slot) + 1.5)), QStringLiteral("0")};
        const QMap<QString, QStringList> got = snapshot(*db);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(got.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + got.value(it.key()).join(u' ')));

        // The dialog stays open on another warehouse, counts them, and the tables read again.
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QVERIFY(d->BitBtn2->isEnabled());
        QVERIFY(d->DBEdit1->text() != warehouseOf(slot));
        QCOMPARE(app.data().movementTable(slot)->recordCount(), 0);
        QVERIFY(app.data().tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
        QCOMPARE(app.data().tbl_T_Termek->asFloat(QStringLiteral("KESZL") + slot), 0.0);
        d->hide();
    }

    // The product columns as the row-by-row rule leaves them: NULL, 0, fractions whose sums the
    // server would round otherwise, the slot holding all the stock; and many random ones.
    void productColumnsAsRowByRow()
    {
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("C"));
        struct Case {
            const char* name;
            const char* sets; // KESZLx and TTSZx, AKTK as stored before
        };
        const Case cases[] = {
            {"all NULL", ""},
            {"all 0", "KESZLA = 0, KESZLC = 0, TTSZC = 0, AKTK = 0"},
            {"slot NULL, others set", "KESZLA = 1, KESZLB = 2, TTSZA = 3, AKTK = 5"},
            {"slot holds all the stock", "KESZLC = 7.25, TTSZC = 4, AKTK = 7.25"},
            {"fractions", "KESZLA = 0.1, KESZLB = 0.2, KESZLC = 0.3, KESZLD = 1234.567, KESZLJ = 2.675, AKTK = 1"},
            {"negative and large", "KESZLA = -0.7, KESZLC = -3, KESZLI = 16777216, KESZLJ = 0.0001, TTSZC = 9, AKTK = 3"},
            {"stale total", "KESZLB = 4, AKTK = 99"},
        };
        for (const Case& c : cases) {
            VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('%1')").arg(QString::fromLatin1(c.name)));
            if (*c.sets)
                VEM_EXEC(db, QStringLiteral("UPDATE Termek SET %1 WHERE MEGN = '%2'")
                                 .arg(QString::fromLatin1(c.sets), QString::fromLatin1(c.name)));
        }
        // Random stocks with up to three decimals, some NULL: about every tenth such sum of
        // nine rounds to another float when the server adds the floats' exact values.
        QRandomGenerator random(18);
        for (int i = 0; i < 300; ++i) {
            QStringList values;
            for (int s = 0; s < 20; ++s)
                values << (random.bounded(6) == 0 ? QStringLiteral("NULL")
                                                  : QString::number(random.bounded(2000000) / std::pow(10.0, random.bounded(4)), 'f', 3));
            VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, TTSZA, TTSZB, TTSZC, TTSZD, TTSZE, TTSZF, TTSZG, TTSZH, TTSZI, TTSZJ, "
                                        "KESZLA, KESZLB, KESZLC, KESZLD, KESZLE, KESZLF, KESZLG, KESZLH, KESZLI, KESZLJ) VALUES ('v%1', %2)")
                             .arg(i, 3, 10, QLatin1Char('0'))
                             .arg(values.join(u',')));
        }
        const QList<ProductColumns> before = readProducts(*db);
        RunningApp app(*db);
        QCOMPARE(vem::masterdata::deleteWarehouse(*app.data().UniConnection1, QStringLiteral("C"), warehouseOf(u'C')),
                 vem::masterdata::WarehouseDeletion::Deleted);
        const QList<ProductColumns> after = readProducts(*db);
        const QStringList names = serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN"));
        QCOMPARE(after.size(), before.size());
        for (int r = 0; r < after.size(); ++r) {
            const ProductColumns want = rowByRow(before[r], u'C');
            for (int i = 0; i < 21; ++i)
                QVERIFY2(after[r].values[i] == want.values[i],
                         qPrintable(QStringLiteral("%1, column %2: %3, row by row %4")
                                        .arg(names.value(r))
                                        .arg(i)
                                        .arg(after[r].values[i].toString(), want.values[i].toString())));
        }
    }

    // The count is the server's, not the table object's as last read; "no" changes nothing.
    void theQuestionCountsOnTheServer()
    {
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("BD"));
        RunningApp app(*db);
        app.data().movementTable(u'D')->readRows();
        QCOMPARE(app.data().movementTable(u'D')->rowsHeld(), 4);
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzD_mozg (MEGN, TTSZ) VALUES ('Más', 1), ('Más', 2)"));
        const QMap<QString, QStringList> before = snapshot(*db);
        TForm23* d = openDeleteDialog();
        pressDelete(d, warehouseOf(u'D'), 6, vem::ui::Answer::No);
        QCOMPARE(snapshot(*db), before);
        // The tables read again all the same.
        QCOMPARE(app.data().movementTable(u'D')->recordCount(), 6);
        d->hide();
    }

    // Only the warehouse the user sees is deleted: renamed or deleted elsewhere since, nothing
    // is, no question comes, and the user is told. The slot letter is read in upper case.
    void onlyTheWarehouseShown()
    {
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("ABC"));
        VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET VEMZKOD = 'c' WHERE VEMZKOD = 'C'"));
        RunningApp app(*db);
        TForm23* d = openDeleteDialog();
        vem::db::Table& t = *d->table();
        const struct {
            QString shown;
            QString statement;
        } changes[] = {
            {warehouseOf(u'A'), QStringLiteral("UPDATE Vemsor SET RNEV = 'Új' WHERE VEMZKOD = 'A'")},
            {warehouseOf(u'B'), QStringLiteral("DELETE FROM Vemsor WHERE VEMZKOD = 'B'")},
        };
        for (const auto& c : changes) {
            QVERIFY(t.locate(u"RNEV", c.shown));
            VEM_EXEC(db, c.statement);
            const QMap<QString, QStringList> changed = snapshot(*db);
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), vem::data::rowGoneText);
            d->BitBtn2->click(); // no question
            VEM_VERIFY_SCRIPT(messages);
            QVERIFY2(snapshot(*db) == changed, qPrintable(c.statement));
            QVERIFY2(t.asString(u"RNEV") != c.shown, qPrintable(c.statement));
        }
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // "c": the movement table and the columns of C.
        QVERIFY(t.locate(u"RNEV", warehouseOf(u'C')));
        QCOMPARE(d->DBText2->text(), QStringLiteral("c"));
        pressDelete(d, warehouseOf(u'C'), 3, vem::ui::Answer::Yes);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringList{QStringLiteral("0")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(RNEV) FROM Vemsor")), QStringList{QStringLiteral("Új")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CAST(KESZLC AS DOUBLE) FROM Termek WHERE MEGN = 'Csavar'")),
                 QStringList{QStringLiteral("0")});

        // The last one: the button goes off, the count to 0. Opened again on an empty table (as
        // the selector opens it), the button stays as it was and deletes nothing.
        pressDelete(d, QStringLiteral("Új"), 1, vem::ui::Answer::Yes);
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        QVERIFY(!d->BitBtn2->isEnabled());
        d->hide();
        d->BitBtn2->setEnabled(true);
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        QVERIFY(d->BitBtn2->isEnabled());
        d->BitBtn2->click();
        QVERIFY(!d->BitBtn2->isEnabled());
        d->hide();
    }

    // The deletion's connection broken after each of its statements: the warehouse whole, and
    // "Törlés" pressed again deletes it.
    void brokenConnectionLeavesTheWarehouseWhole_data()
    {
        QTest::addColumn<int>("statement");
        for (int i = 1; i <= 6; ++i)
            QTest::addRow("after statement %d", i) << i;
    }
    void brokenConnectionLeavesTheWarehouseWhole()
    {
        QFETCH(int, statement);
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("AB"));
        RunningApp app(*db);
        const QMap<QString, QStringList> before = snapshot(*db);
        TForm23* d = openDeleteDialog();
        int seen = 0;
        d->afterDeletionStatement = [&] {
            if (++seen == statement)
                killAndWait(*db, unitConnectionId(app.data()));
        };
        QVERIFY(d->table()->locate(u"RNEV", warehouseOf(u'B')));
        {
            MessageScript messages;
            messages.expect(deleteCaption, TForm23::question(2), vem::ui::Answer::Yes);
            messages.expect(QStringLiteral("Figyelem:"), connectionLost);
            QVERIFY_THROWS_EXCEPTION(vem::db::DbError, d->BitBtn2Click());
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(seen, statement);
        QCOMPARE(snapshot(*db), before);
        d->afterDeletionStatement = {};
        pressDelete(d, warehouseOf(u'B'), 2, vem::ui::Answer::Yes);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(RNEV) FROM Vemsor")), QStringList{warehouseOf(u'A')});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM VemzB_mozg")), QStringList{QStringLiteral("0")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT A FROM Config")), QStringList{QStringLiteral("BIZSZA")});
        d->hide();
    }

    // The freed slot is the next warehouse's: its first receipt is number 1 with item number 1.
    void aNewWarehouseOnTheFreedSlot()
    {
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("ABC"));
        RunningApp app(*db);
        TForm23* d = openDeleteDialog();
        pressDelete(d, warehouseOf(u'B'), 2, vem::ui::Answer::Yes);
        d->hide();
        const std::optional<QChar> free = vem::masterdata::SlotLock(*app.data().UniConnection1).freeSlot();
        QCOMPARE(free, std::optional<QChar>(u'B'));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, VEMZKOD) VALUES ('Új raktár', 'ÚJ', 'B')"));
        vem::data::MovementEntry e;
        e.productName = QStringLiteral("Csavar");
        e.quantity = 2;
        e.date = QStringLiteral("2026.12.13");
        const vem::data::BookingResult r = vem::data::BookReceipt(app.data(), u'B', QStringLiteral("Új raktár"), e);
        QCOMPARE(r.documentNumber, QStringLiteral("ÚJ-0000001"));
        QCOMPARE(r.itemNumber, qint64(1));
        QCOMPARE(r.stockAfter, 2.0);
    }
    // Another workstation holds a product (chosen in its entry dialog): the deletion stops with
    // nothing changed. It holds the warehouse row (typing in its modify dialog): the question
    // whose yes tries again, and it does once that dialog closed.
    void anotherWorkstationHoldsARow()
    {
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("AB"));
        RunningApp app(*db);
        OtherWorkstation other(*db);
        TForm23* d = openDeleteDialog();
        const QMap<QString, QStringList> before = snapshot(*db);

        vem::db::Table& products = *other.data->tbl_T_Termek;
        QVERIFY(products.locate(u"MEGN", QStringLiteral("Üres")));
        products.edit();
        pressDelete(d, warehouseOf(u'B'), 2, vem::ui::Answer::Yes,
                    [](MessageScript& m) { m.expect(QStringLiteral("Figyelem:"), productHeld); });
        QCOMPARE(snapshot(*db), before);
        products.cancel();

        // The other's modify dialog on B, a prefix typed: its row is locked.
        QVERIFY(other.data->tbl_Vemsor->locate(u"RNEV", warehouseOf(u'B')));
        other.modify->show();
        other.modify->DBEdit3->setFocus();
        other.modify->DBEdit3->selectAll();
        QTest::keyClicks(other.modify->DBEdit3, QStringLiteral("ÚJB"));
        QCOMPARE(other.data->tbl_Vemsor->state(), vem::db::TableState::Edit);
        pressDelete(d, warehouseOf(u'B'), 2, vem::ui::Answer::Yes, [&](MessageScript& m) {
            m.expectPlain(QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !"));
            m.expect(QStringLiteral("Figyelem:"), deleteRefused, vem::ui::Answer::No);
        });
        QCOMPARE(snapshot(*db), before);
        pressDelete(d, warehouseOf(u'B'), 2, vem::ui::Answer::Yes, [&](MessageScript& m) {
            m.expectPlain(QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !"));
            m.expect(QStringLiteral("Figyelem:"), deleteRefused, vem::ui::Answer::Yes).whileShown([&](QMessageBox*) {
                other.modify->close(); // posts the prefix and lets the row go
                QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BBIZETAG FROM Vemsor WHERE VEMZKOD = 'B'")),
                         QStringList{QStringLiteral("ÚJB")});
            });
        });
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(RNEV) FROM Vemsor")), QStringList{warehouseOf(u'A')});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM VemzB_mozg")), QStringList{QStringLiteral("0")});
        d->hide();
    }

    // The modify dialog closed by any way: what was typed is stored, an unchanged edit given up,
    // and the row lock goes with the dialog.
    void theModifyDialogLeavesNoEditPending_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("typed");
        for (const char* way : {"Befejezés", "close box", "Escape, then the close box", "reject"}) {
            QTest::addRow("%s, typed", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, unchanged", way) << QString::fromLatin1(way) << false;
        }
    }
    void theModifyDialogLeavesNoEditPending()
    {
        QFETCH(QString, way);
        QFETCH(bool, typed);
        VEM_SCHEMA_DATABASE(db);
        seedWorld(*db, QStringLiteral("AB"));
        RunningApp app(*db);
        vem::db::Table& t = *app.data().tbl_Vemsor;
        auto* d = dialog<TForm20>(QStringLiteral("Form20"));
        d->show();
        QVERIFY(t.locate(u"RNEV", warehouseOf(u'B')));
        if (typed) {
            QApplication::setActiveWindow(d);
            d->DBEdit3->setFocus();
            d->DBEdit3->selectAll();
            QTest::keyClicks(d->DBEdit3, QStringLiteral("ÚJ"));
        } else {
            t.edit();
        }
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockableElsewhere(*db, "Vemsor", "RNEV", warehouseOf(u'B')));
        if (way == u"Befejezés")
            d->BitBtn1->click();
        else if (way == u"close box")
            d->close();
        else if (way.startsWith(u"Escape")) {
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(d->isVisible()); // Escape closes nothing
            d->close();
        } else
            d->reject();
        QVERIFY(d->isHidden());
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere(*db, "Vemsor", "RNEV", warehouseOf(u'B')));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BBIZETAG FROM Vemsor WHERE VEMZKOD = 'B'")),
                 QStringList{typed ? QStringLiteral("ÚJ") : QStringLiteral("BEVB")});
    }
};

QTEST_MAIN(WarehouseDeleteTest)
#include "warehouse_delete_test.moc"
