// The transfer reversal dialog inside the application on a test server: opened for either row
// of a transfer as the selector leaves it, the fields it fills (and "N.A" in those a failed
// opening did not reach, whatever an earlier opening showed), a lone partner by the warehouse it
// names, "Elvet", the store with its document and printed flags, and the refusals at the show
// and at the store.
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/ui/form_registry.h"
#include "reversal/transfer_reversal.h"
#include "reversal/transfer_reversal_document.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/reversal/reversal_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using namespace vem::test;
using vem::reversal::TForm41;
using vem::reversal::TQuickReport42;
using vem::ui::Answer;

namespace {

const QString transferNo = QStringLiteral("RAK-0000012");
const QString question = QStringLiteral("Az adatok tárolása megtörtént!     Kíván sztornózási bizonylatot nyomtatni ?");

// A transfer of 5 from slot A (item 12) to slot E (item 7); the product's last items are 15 and
// 9, its stocks 40 and `targetStock`. A transfer of the same number from slot B lies beside it.
void seedTransfer(TestDatabase& db, double targetStock = 8)
{
    seedWarehouses(db);
    insertProduct(db, {{"MEGN", reversedProduct}, {"CIKKSZ", "CS-12"}, {"GYART", "Csavargyár"}, {"ME", "db"},
                       {"AKTK", 100.0}, {"KESZLA", 40.0}, {"TTSZA", 15.0}, {"KESZLE", targetStock}, {"TTSZE", 9.0}});
    auto transferRow = [](double item, const QString& other, const char* side, double before, double after) {
        return QVariantMap{{"CRNEV", other}, {"MEGN", reversedProduct}, {"DAT", "2026.12.01"}, {"KESZLE", before},
                           {"TTSZ", item}, {"BEVET", 0.0}, {"KIVET", 0.0}, {side, 5.0}, {"KESZL", after},
                           {"BEVBIZ", ""}, {"KIVBIZ", ""}, {"RKBIZ", transferNo}, {"BIZNYOMT", 1}, {"MEGJ", "régi\r\nsor\r\n"},
                           {"STORNO", 0}, {"STORNOT", 0}, {"EA", "Editor"}, {"EB", "eb"}, {"EC", ""}};
    };
    insertMovement(db, u'A', transferRow(12, warehouseNamed(u'E'), "KIVET", 45, 40));
    insertMovement(db, u'E', transferRow(7, warehouseNamed(u'A'), "BEVET", 3, 8));
    insertMovement(db, u'E', transferRow(5, warehouseNamed(u'B'), "BEVET", 0, 3));
    insertMovement(db, u'B', transferRow(2, warehouseNamed(u'E'), "KIVET", 5, 0));
    countersFromRows(db);
}

// What the selector leaves when it opens the dialog: the current warehouse, the chosen row current
// in its movement table, the product row held in edit state as the picker's select button holds it.
void handOver(RunningApp& running, QChar slot, qint64 item)
{
    vem::data::TDataModule2& data = running.data();
    data.workstation().setCurrentWarehouse(QString(slot), warehouseNamed(slot));
    QVERIFY(data.movementTable(slot)->locate({QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, {reversedProduct, double(item)}));
    QVERIFY(data.tbl_T_Termek->locate(u"MEGN", reversedProduct));
    data.tbl_T_Termek->edit();
}

TForm41* opened(RunningApp& running, QChar slot, qint64 item)
{
    handOver(running, slot, item);
    auto* d = qobject_cast<TForm41*>(vem::ui::formByName(QStringLiteral("Form41")));
    d->show();
    QCoreApplication::processEvents();
    return d;
}

QLineEdit* edit(TForm41* d, const QString& name)
{
    auto* e = d->findChild<QLineEdit*>(name);
    if (!e)
        qFatal("no %s", qPrintable(name));
    return e;
}

// The texts of the named edits, "name=text" each.
QStringList texts(TForm41* d, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n + u'=' + edit(d, n)->text();
    return out;
}

const QStringList partnerSide = {"Edit4", "Edit16", "Edit17"};
const QStringList reversalGroup = {"Edit18", "Edit19", "Edit27", "Edit26", "Edit20", "Edit21",
                                   "Edit25", "Edit24", "Edit22", "Edit23"};

QStringList notShown(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n + QStringLiteral("=N.A");
    return out;
}

QString one(TestDatabase& db, const QString& sql)
{
    const QStringList r = serverColumn(db, sql);
    return r.isEmpty() ? QStringLiteral("<none>") : r.first();
}

} // namespace

class TransferReversalDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Either row gives the same transfer: the source on the left, the target in the middle,
    // SB-12-7-16-10 proposed; the product held; "Elvet" empties only what was typed.
    void shownFromEitherRow_data()
    {
        QTest::addColumn<QChar>("slot");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("stock"); // the product's in the current warehouse
        QTest::newRow("by the source row") << QChar(u'A') << qint64(12) << "40";
        QTest::newRow("by the target row") << QChar(u'E') << qint64(7) << "8";
    }
    void shownFromEitherRow()
    {
        QFETCH(QChar, slot);
        QFETCH(qint64, item);
        QFETCH(QString, stock);
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        RunningApp running(*db);
        const auto before = everything(*db);
        TForm41* d = opened(running, slot, item);
        QCOMPARE(d->windowTitle(), QStringLiteral("Vemsorközi átvezetés sztornózása:"));
        QCOMPARE(d->GroupBox1->title(), QStringLiteral(" Eredti tétel "));
        QCOMPARE(d->GroupBox2->title(), QStringLiteral(" Sztornózás adatai "));
        QCOMPARE(texts(d, {"Edit6", "Edit9", "Edit7", "Edit8", "Edit12"}),
                 (QStringList{"Edit6=Csavar", "Edit9=CS-12", "Edit7=Csavargyár", "Edit8=db", "Edit12=" + stock}));
        QCOMPARE(texts(d, {"Edit1", "Edit2", "Edit14", "Edit15", "Edit3", "Edit4", "Edit16", "Edit17", "Edit5", "Edit10",
                           "Edit11", "Edit13"}),
                 (QStringList{"Edit1=Raktár A", "Edit2=12", "Edit14=45", "Edit15=40", "Edit3=Raktár E", "Edit4=7",
                              "Edit16=3", "Edit17=8", "Edit5=5", "Edit10=RAK-0000012", "Edit11=Editor", "Edit13=eb"}));
        QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("régi\nsor\n"));
        QCOMPARE(texts(d, reversalGroup),
                 (QStringList{"Edit18=Raktár A", "Edit19=16", "Edit27=40", "Edit26=45", "Edit20=Raktár E", "Edit21=10",
                              "Edit25=8", "Edit24=3", "Edit22=5", "Edit23=SB-12-7-16-10"}));
        QCOMPARE(d->Label2->text(), QString::number(slot == u'A' ? 1 : 2));
        QVERIFY(d->BitBtn2->isEnabled());
        QVERIFY(!productFree(*db));

        d->Edit28->setText(QStringLiteral("a"));
        d->Edit30->setText(QStringLiteral("c"));
        d->Memo2->setPlainText(QStringLiteral("megjegyzés"));
        d->BitBtn3->click();
        QVERIFY(d->Edit28->text().isEmpty() && d->Edit30->text().isEmpty() && d->Memo2->toPlainText().isEmpty());
        QCOMPARE(d->Edit23->text(), QStringLiteral("SB-12-7-16-10"));
        QVERIFY(d->BitBtn2->isEnabled() && d->isVisible());

        // "Befejezés" leaves the product held for the selector; nothing was written.
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
        running.data().tbl_T_Termek->cancel();
        QCOMPARE(everything(*db), before);
    }

    // The store, with and without the document: both new rows carry the typed texts and the
    // note with CR LF after each line; only they are flagged printed, and only on a yes.
    void stored_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("document printed") << true;
        QTest::newRow("no document") << false;
    }
    void stored()
    {
        QFETCH(bool, print);
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        RunningApp running(*db);
        TForm41* d = opened(running, u'E', 7);
        d->Edit28->setText(QStringLiteral(" 7. t. sztornózása "));
        d->Edit29->setText(QStringLiteral("b "));
        d->Edit30->setText(QStringLiteral(" M-12"));
        d->Memo2->setPlainText(QStringLiteral("első sor\nmásodik sor"));
        QStringList printed;
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), question, print ? Answer::Yes : Answer::No);
            ModalScript modal;
            if (print)
                modal.expect(QStringLiteral("QuickReport42"), [&](QDialog*) {
                    const vem::report::Layout& layout = vem::ui::form<TQuickReport42>()->layout();
                    VEM_COMPARE_GOLDEN(vem::test::goldenCapture(layout), QStringLiteral("reversal/golden/transfer_reversal_dialog.txt"));
                    for (const char* name : {"QRLabel56", "QRLabel6", "QRLabel40", "QRLabel66", "QRLabel50", "QRLabel52",
                                             "QRLabel57", "QRLabel61", "QRLabel59", "QRLabel74", "QRLabel76", "QRLabel75",
                                             "QRLabel78", "QRLabel62", "QRLabel63", "QRLabel58", "QRMemo1"})
                        printed << layout.text(QString::fromLatin1(name));
                });
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(!d->isVisible());
        if (print)
            QCOMPARE(printed, (QStringList{"SB-12-7-16-10", "Csavar", "Raktár A", "A", "Raktár E", "E", "16", "10", "5", "40",
                                           "8", "45", "3", "RAK-0000012", " 7. t. sztornózása ", " M-12",
                                           "első sor\nmásodik sor"}));
        const QString columns = QStringLiteral("CONCAT_WS('|', TTSZ, CRNEV, BEVET, KIVET, KESZLE, KESZL, RKBIZ, STORNO, STORNOT, "
                                               "BIZNYOMT, EA, EB, EC)");
        const QString flag = print ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT %1 FROM VemzA_mozg ORDER BY TTSZ").arg(columns)),
                 (QStringList{"12|Raktár E|0|5|45|40|RAK-0000012|1|0|1|Editor|eb|",
                              "16|Raktár E|5|0|40|45|SB-12-7-16-10|0|1|" + flag + "|7. t. sztornózása|b|M-12"}));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT %1 FROM VemzE_mozg ORDER BY TTSZ").arg(columns)),
                 (QStringList{"5|Raktár B|5|0|0|3|RAK-0000012|0|0|1|Editor|eb|",
                              "7|Raktár A|5|0|3|8|RAK-0000012|1|0|1|Editor|eb|",
                              "10|Raktár A|0|5|8|3|SB-12-7-16-10|0|1|" + flag + "|7. t. sztornózása|b|M-12"}));
        // The note with CR LF after each line ("első sor\r\nmásodik sor\r\n" in latin2) on both new rows.
        const QString note = QStringLiteral("656C73F520736F720D0A6DE1736F64696B20736F720D0A");
        for (const char* table : {"VemzA_mozg", "VemzE_mozg"})
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT HEX(MEGJ) FROM %1 WHERE STORNOT = 1").arg(QString::fromLatin1(table))),
                     QStringList{note});
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AKTK, TTSZA, KESZLA, TTSZE, KESZLE) FROM Termek")),
                 QStringLiteral("100|16|45|10|3"));
        QVERIFY(productFree(*db));
    }

    // Refused at the show: the message, "Tárol" disabled, the chosen row's side shown and "N.A"
    // wherever the show did not reach; nothing written.
    void refusedAtShow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("notReached");
        const QStringList rest = partnerSide + reversalGroup;
        QTest::newRow("partner warehouse renamed") << "UPDATE Vemsor SET RNEV = 'Máshol' WHERE VEMZKOD = 'E'"
                                                   << "Nem találhatók a célvemsor adatai !!!" << rest;
        QTest::newRow("partner warehouse in slot K") << "UPDATE Vemsor SET VEMZKOD = 'K' WHERE VEMZKOD = 'E'"
                                                     << "Nem találhatók a célvemsor adatai !!!" << rest;
        QTest::newRow("the row names its own warehouse") << "UPDATE VemzA_mozg SET CRNEV = 'Raktár A'"
                                                         << "Nem találhatók a célvemsor adatai !!!" << rest;
        QTest::newRow("partner gone") << "DELETE FROM VemzE_mozg"
                                      << "Nem találhatók a célvemsorban a tétel adatai !!!" << rest;
        QTest::newRow("partner doubled") << "UPDATE VemzE_mozg SET CRNEV = 'Raktár A' WHERE TTSZ = 5"
                                         << "Az átvezetés párja nem azonosítható !!!" << rest;
        QTest::newRow("partner reversed elsewhere") << "UPDATE VemzE_mozg SET STORNO = 1 WHERE TTSZ = 7"
                                                    << "Sztornózott vagy sztornó tétel nem sztornózható !!!" << rest;
        QTest::newRow("no quantity") << "UPDATE VemzA_mozg SET KIVET = 0"
                                     << "Az átvezetés mennyisége nem állapítható meg !!!"
                                     << QStringList{"Edit5", "Edit1", "Edit2", "Edit14", "Edit15", "Edit3"} + rest;
    }
    void refusedAtShow()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QStringList, notReached);
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        VEM_EXEC(db, change);
        RunningApp running(*db);
        const auto before = everything(*db);
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), message);
        TForm41* d = opened(running, u'A', 12);
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(!d->BitBtn2->isEnabled());
        QCOMPARE(texts(d, notReached), notShown(notReached));
        QCOMPARE(d->Edit10->text(), transferNo);
        QCOMPARE(d->Edit11->text(), QStringLiteral("Editor")); // a real text beginning "Edit" stays
        QVERIFY(d->Edit28->text().isEmpty() && d->Edit29->text().isEmpty() && d->Edit30->text().isEmpty());
        d->BitBtn2->click(); // disabled: nothing happens
        d->BitBtn1->click();
        running.data().tbl_T_Termek->cancel();
        QCOMPARE(everything(*db), before);
    }

    // The source row's partner is the one candidate left in the target's table: taken when its
    // CRNEV names the source or no warehouse (the source's name before a rename), refused when
    // it names another warehouse (that one's transfer of the same number).
    void lonePartner_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("partner"); // Edit4|Edit16|Edit17
        QTest::newRow("the source's name") << "DELETE FROM VemzE_mozg WHERE TTSZ = 5" << "" << "7|3|8";
        QTest::newRow("another warehouse's name") << "DELETE FROM VemzE_mozg WHERE TTSZ = 7"
                                                  << "Az átvezetés párja nem azonosítható !!!" << "N.A|N.A|N.A";
        QTest::newRow("no warehouse's name") << "DELETE FROM VemzE_mozg WHERE TTSZ = 7; UPDATE VemzE_mozg SET CRNEV = 'Régi név'"
                                             << "" << "5|0|3";
    }
    void lonePartner()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, partner);
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        for (const QString& statement : change.split(QStringLiteral("; ")))
            VEM_EXEC(db, statement);
        RunningApp running(*db);
        MessageScript script;
        if (!message.isEmpty())
            script.expect(QStringLiteral("Hiba történt:"), message);
        TForm41* d = opened(running, u'A', 12);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(QStringList({edit(d, "Edit4")->text(), edit(d, "Edit16")->text(), edit(d, "Edit17")->text()}).join(u'|'),
                 partner);
        QCOMPARE(d->BitBtn2->isEnabled(), message.isEmpty());
        d->BitBtn1->click();
        running.data().tbl_T_Termek->cancel();
    }

    // Two workstations have read the transfer's rows unflagged. The first reverses it from its
    // source row; the second, opening it from its target row as its list holds it, is refused
    // and writes nothing.
    void secondWorkstationRefused()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        RunningApp first(*db);
        RunningApp second(*db);
        const auto on = [](RunningApp& station) { vem::ui::FormRegistry::setCurrent(&station.app.registry()); };
        QVERIFY(second.data().movementTable(u'E')->locate(u"TTSZ", 7)); // the rows as read now
        on(first);
        TForm41* reversing = opened(first, u'A', 12);
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), question, Answer::No);
            reversing->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        const QList<QVariantMap> afterFirst = everything(*db);
        on(second);
        QCOMPARE(second.data().movementTable(u'E')->asBoolean(u"STORNO"), false);
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
        TForm41* late = opened(second, u'E', 7);
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(!late->BitBtn2->isEnabled());
        late->BitBtn1->click();
        QCOMPARE(everything(*db), afterFirst);
        second.data().tbl_T_Termek->cancel();
        QVERIFY(productFree(*db));
        on(first);
    }

    // A second opening that fails shows "N.A", not what the first opening showed.
    void secondFailedOpening()
    {
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db);
        RunningApp running(*db);
        TForm41* d = opened(running, u'A', 12);
        QCOMPARE(d->Edit23->text(), QStringLiteral("SB-12-7-16-10"));
        QVERIFY(d->BitBtn2->isEnabled());
        d->BitBtn1->click();
        VEM_EXEC(db, QStringLiteral("DELETE FROM VemzE_mozg"));
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Nem találhatók a célvemsorban a tétel adatai !!!"));
        d->show();
        QCoreApplication::processEvents();
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(!d->BitBtn2->isEnabled());
        QCOMPARE(texts(d, partnerSide + reversalGroup), notShown(partnerSide + reversalGroup));
        QCOMPARE(texts(d, {"Edit1", "Edit2", "Edit3"}), (QStringList{"Edit1=Raktár A", "Edit2=12", "Edit3=Raktár E"}));
        d->BitBtn1->click();
        running.data().tbl_T_Termek->cancel();
    }

    // Refused at the store: the message, "Tárol" disabled, nothing written, the product held
    // again and the reversal shown as its stored values give it.
    void refusedAtStore_data()
    {
        QTest::addColumn<double>("targetStock");
        QTest::addColumn<QString>("change"); // by another workstation after the show
        QTest::addColumn<QString>("message");
        QTest::newRow("target stock below zero") << 4.0 << ""
                                                 << "Sztornózás nem hajtható végre, mert a cél vemsorban a készlet negatív lenne !!!";
        QTest::newRow("numbers changed") << 8.0 << "UPDATE VemzE_mozg SET RKBIZ = 'RAK-9' WHERE TTSZ = 7"
                                         << "Az átvezetés adatai időközben megváltoztak !!!";
        QTest::newRow("reversed meanwhile") << 8.0 << "UPDATE VemzA_mozg SET STORNO = 1 WHERE TTSZ = 12"
                                            << "Sztornózott vagy sztornó tétel nem sztornózható !!!";
        // The store starts from what the show read; under its locks it finds what changed since.
        QTest::newRow("chosen row gone") << 8.0 << "DELETE FROM VemzE_mozg WHERE TTSZ = 7"
                                         << "Nem található a cél vemsor eredeti tétele !!!";
        QTest::newRow("partner's warehouse renamed") << 8.0 << "UPDATE Vemsor SET RNEV = 'Máshol' WHERE VEMZKOD = 'A'"
                                                     << "Nem találhatók a forrás vemsor adatai !!!";
    }
    void refusedAtStore()
    {
        QFETCH(double, targetStock);
        QFETCH(QString, change);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        seedTransfer(*db, targetStock);
        RunningApp running(*db);
        TForm41* d = opened(running, u'E', 7);
        QVERIFY(d->BitBtn2->isEnabled());
        if (!change.isEmpty()) {
            VEM_EXEC(db, change);
            if (change.contains(u"RKBIZ"))
                VEM_EXEC(db, QStringLiteral("UPDATE VemzA_mozg SET RKBIZ = 'RAK-9' WHERE TTSZ = 12"));
        }
        const auto before = everything(*db);
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), message);
        d->BitBtn2->click();
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(d->isVisible() && !d->BitBtn2->isEnabled());
        QCOMPARE(everything(*db), before);
        // Refused for the stock, the product stays held and the reversal shows the stored values.
        if (targetStock == 4.0) {
            QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
            QVERIFY(!productFree(*db));
            QCOMPARE(d->Edit24->text(), QStringLiteral("-1"));
        }
        d->BitBtn1->click();
        running.data().tbl_T_Termek->cancel();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TransferReversalDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "transfer_reversal_dialog_test.moc"
