// The transfer dialog inside the application on a test server: each refusal of the store in its
// order and the state it leaves, the target stock filled when a product is chosen and when the
// target choice is left (the product staying held), a refusal of the booking that holds the
// product again with its stocks as stored, a counter held past the lock wait, one target name
// borne in two slots, the quantity left, the held row given up on every way out, and transfers
// checked column by column.
#include "movements/transfer_document.h"
#include "movements/transfer_entry.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "tests/movements/entry_fixture.h"
#include "tests/support/dialog_script.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>
#include <initializer_list>

using namespace vem::test;
using vem::movements::TForm34;
using vem::ui::Answer;

namespace {

const QString documentQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván átvezetési bizonylatot nyomtatni ?");
const QString noProduct = QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!");

// 'Alma' in four slots, 'Citrom' with 0,7 in a FLOAT column.
void insertProducts(TestDatabase& db)
{
    QSqlQuery q(db.connection());
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, KESZLA, KESZLC, KESZLE, KESZLJ, TTSZA, TTSZC, TTSZE, TTSZJ) VALUES "
        "('Alma', 'C300', 'Gyártó A', 'kg', 22.5, 5, 12.5, 2, 3, 4, 0, 0, 7),"
        "('Citrom', 'C200', 'Gyártó C', 'db', 0.7, 0, 0.7, 0, 0, 0, 6, 0, 0)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                  "('Első', 'BEA', 'KIA', 'RKA', 'A'), ('Harmadik', 'BEC', 'KIC', 'RKC', 'C'),"
                                  "('Ötödik', 'BEE', 'KIE', 'RKE', 'E'), ('Tizedik', 'BEJ', 'KIJ', 'RKJ', 'J')")));
}

TForm34* transferDialog(RunningApp& running, const char* slot = "C", const char* name = "Harmadik")
{
    return shownEntryDialog<TForm34>(running, slot, name);
}

// Chooses the warehouse `name` as the target (none for an empty name) and leaves the choice.
void chooseTarget(TForm34* d, const QString& name)
{
    d->DBLookupComboBox1->setCurrentIndex(d->DBLookupComboBox1->findText(name));
    leave(d->DBLookupComboBox1);
}

QString productColumns(TestDatabase& db, const QString& name)
{
    return one(db, QStringLiteral("SELECT CONCAT_WS('|', AKTK, KESZLA, KESZLC, KESZLE, KESZLJ, TTSZA, TTSZC, TTSZE, TTSZJ) "
                                  "FROM Termek WHERE MEGN = '%1'")
                       .arg(name));
}

// "Tárol" with "Igen" to the document question: the texts of the document's labels `names` as
// its preview shows them.
QStringList storedAndPrinted(TForm34* d, std::initializer_list<const char*> names)
{
    QStringList printed;
    MessageScript script;
    script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::Yes);
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport35"), [&](QDialog*) {
        const vem::report::Layout& layout = vem::ui::form<vem::movements::TQuickReport35>()->layout();
        for (const char* name : names)
            printed << layout.text(QString::fromLatin1(name));
    });
    d->picker->BitBtn2->click();
    QString why;
    if (!script.verify(&why) || !modal.verify(&why))
        printed << why;
    return printed;
}

} // namespace

class TransferEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void theDialogAsBuilt()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        QCOMPARE(d->windowTitle(), QStringLiteral("Vemsori termékek vemsorak közötti átvezetése:"));
        QCOMPARE(d->size(), QSize(785, 544));
        const struct {
            const char* field;
            const char* label;
        } labels[] = {{"Edit12", "Akt. k. a forr.  vemz.-ban"}, {"Edit16", "Akt. k. a cél  vemz.-ban"},
                      {"MaskEdit1", "Átvezetendő menny."},      {"DBLookupComboBox1", "Cél vemsor"},
                      {"Edit13", "Átvezetési bizonylat szám"},   {"Edit14", "Egyéb - A"},
                      {"Edit15", "Egyéb - B"}};
        for (const auto& l : labels) {
            auto* label = d->findChild<QLabel*>(QString::fromLatin1(l.field) + QStringLiteral("Label"));
            QVERIFY2(label, l.field);
            QCOMPARE(label->text(), QString::fromUtf8(l.label));
        }
        for (QLineEdit* e : {d->picker->Edit6, d->picker->Edit9, d->picker->Edit7, d->picker->Edit8, d->picker->Edit12, d->Edit16})
            QVERIFY2(e->isReadOnly() && e->palette().color(QPalette::Base) == vem::forms::skyBlue(), qPrintable(e->objectName()));
        for (QLineEdit* e : {d->Edit10, d->Edit13})
            QVERIFY(e->isReadOnly() && e->font().bold() && e->palette().color(QPalette::Base) == vem::forms::moneyGreen());
        // Every warehouse, the current one too, in the table's order; the choice bound to no column.
        QStringList names;
        for (int i = 0; i < d->DBLookupComboBox1->count(); ++i)
            names << d->DBLookupComboBox1->itemText(i);
        QCOMPARE(names, (QStringList{"Első", "Harmadik", "Ötödik", "Tizedik"}));
        QVERIFY(!d->DBLookupComboBox1->dataSource() && d->DBLookupComboBox1->currentIndex() == -1);
        QWidget* expected[] = {d->Edit16, d->Edit10, d->Edit11, d->MaskEdit1, d->DBLookupComboBox1, d->Edit13,
                               d->Edit14, d->Edit15, d->Memo1, d->picker->RadioButton1};
        QWidget* w = d->picker->Edit12;
        for (QWidget* next : expected) {
            w = vem::forms::nextTabStop(w);
            QVERIFY(w);
            QCOMPARE(w->objectName(), next->objectName());
        }
        d->reject();
    }

    // The checks in their order: each case fails exactly one of them (or an earlier one first).
    // No target passes them all and is refused by the booking; the product is then held again.
    void refusals()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        vem::db::Table* products = running.data().tbl_T_Termek;
        const char* same = "A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!";
        const char* more = "Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!";

        const struct {
            const char* name;
            bool chosen;
            const char* quantity;
            const char* target;
            const char* message;
        } cases[] = {
            {"no product", false, "        1,00", "Ötödik", "Termék kiválasztása kötelező !!!"},
            {"quantity untouched", true, "", "Ötödik", "Az átvezetendő mennyiség megadása kötelező !!!"},
            {"quantity with a gap", true, "      1 2,00", "Ötödik",
             "Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
            {"zero", true, "        0,00", "Ötödik", "Az átvezetendő mennyiség nem lehet nulla !!!"},
            {"zero without decimals", true, "        0,  ", "Ötödik", "Az átvezetendő mennyiség nem lehet nulla !!!"},
            {"a hundredth above 12,5", true, "       12,51", "Ötödik", more},
            {"above before the same warehouse", true, "       13,00", "Harmadik", more},
            {"the same warehouse", true, "        1,00", "Harmadik", same},
            {"no target", true, "        1,00", "", "Nem találhatók a vemsor adatai !!!"},
        };
        for (const auto& c : cases) {
            d->picker->discard();
            if (c.chosen)
                choose(d, QStringLiteral("Alma"));
            d->MaskEdit1->setText(QString::fromLatin1(c.quantity));
            d->DBLookupComboBox1->setCurrentIndex(d->DBLookupComboBox1->findText(QString::fromUtf8(c.target)));
            d->Edit14->setText(QStringLiteral("egyik"));
            const QString typed = d->MaskEdit1->text();
            MessageScript script;
            script.expect(errorCaption, QString::fromUtf8(c.message));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            // Nothing changed: the product held as chosen, the input as typed and chosen.
            QVERIFY2((products->state() == vem::db::TableState::Edit) == c.chosen, c.name);
            if (c.chosen)
                QVERIFY2(!lockableElsewhere(*db, QStringLiteral("Alma")) && d->picker->Edit12->text() == u"12,5", c.name);
            QVERIFY2(d->MaskEdit1->text() == typed && d->Edit14->text() == u"egyik", c.name);
            QVERIFY2(d->DBLookupComboBox1->currentText() == QString::fromUtf8(c.target), c.name);
            QVERIFY2(d->Edit10->text().isEmpty() && d->Edit13->text().isEmpty(), c.name);
        }
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzE_mozg")), QStringLiteral("0"));
        QCOMPARE(productColumns(*db, QStringLiteral("Alma")), QStringLiteral("22.5|5|12.5|2|3|4|0|0|7"));
        d->reject();
    }

    // The target stock belongs to the product chosen: filled when the choice is left and after
    // every choice of a product; leaving the choice reads it from the held row, which stays held.
    void targetStock()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        vem::db::Table* products = running.data().tbl_T_Termek;

        // A target, no product yet.
        {
            MessageScript script;
            script.expect(errorCaption, noProduct);
            chooseTarget(d, QStringLiteral("Ötödik"));
            VEM_VERIFY_SCRIPT(script);
        }
        QVERIFY(d->Edit16->text().isEmpty());
        // The product chosen after the target: its stock in the target shows at once.
        choose(d, QStringLiteral("Alma"));
        QCOMPARE(d->picker->Edit12->text(), QStringLiteral("12,5"));
        QCOMPARE(d->Edit16->text(), QStringLiteral("2"));
        // Another target, left: read from the held row, which is not given up.
        {
            MessageScript script;
            chooseTarget(d, QStringLiteral("Tizedik"));
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->Edit16->text(), QStringLiteral("3"));
        QCOMPARE(products->state(), vem::db::TableState::Edit);
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Alma"));
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        // The choice left empty looks nothing up and says nothing (the store refuses the missing
        // target): no target stock, the product still held.
        {
            MessageScript script;
            chooseTarget(d, QString());
            VEM_VERIFY_SCRIPT(script);
        }
        QVERIFY(d->Edit16->text().isEmpty());
        QVERIFY(d->picker->holdsRow());
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        // Left by a click on "Elvet", the empty choice lets the click through: "Elvet" empties
        // the product and its stocks.
        {
            MessageScript script;
            QApplication::setActiveWindow(d);
            d->DBLookupComboBox1->setFocus();
            QTest::mouseClick(d->picker->BitBtn3, Qt::LeftButton);
            VEM_VERIFY_SCRIPT(script);
        }
        QVERIFY(d->Edit16->text().isEmpty() && d->DBLookupComboBox1->currentIndex() == -1);
        QVERIFY(d->picker->Edit6->text().isEmpty());
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alma")));
        d->reject();
    }

    void transferBooked_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("targetShown");
        QTest::addColumn<QString>("after");     // the product's AKTK, KESZLA, C, E, J, TTSZA, C, E, J
        QTest::addColumn<QString>("issuing");   // CRNEV|KESZLE|TTSZ|BEVET|KIVET|KESZL
        QTest::addColumn<QString>("receiving");
        // Slot E's stock column has the name of the movement row's stock-before column.
        QTest::newRow("C to E") << "C" << "Harmadik" << "E" << "Ötödik" << "Alma" << "        2,50" << "2"
                                << "22.5|5|10|4.5|3|4|1|1|7" << "Ötödik|12.5|1|0|2.5|10" << "Harmadik|2|1|2.5|0|4.5";
        QTest::newRow("J to A, the whole stock") << "J" << "Tizedik" << "A" << "Első" << "Alma" << "        3,00" << "5"
                                                 << "22.5|8|12.5|2|0|5|0|0|8" << "Első|3|8|0|3|0" << "Tizedik|5|5|3|0|8";
        QTest::newRow("C to A, 0,7 of 0,7") << "C" << "Harmadik" << "A" << "Első" << "Citrom" << "        0,70" << "0"
                                            << "0.7|0.7|0|0|0|1|7|0|0" << "Első|0.7|7|0|0.7|0" << "Harmadik|0|1|0.7|0|0.7";
    }

    void transferBooked()
    {
        QFETCH(QString, source);
        QFETCH(QString, sourceName);
        QFETCH(QString, target);
        QFETCH(QString, targetName);
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, targetShown);
        QFETCH(QString, after);
        QFETCH(QString, issuing);
        QFETCH(QString, receiving);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running, source.toLatin1().constData(), sourceName.toUtf8().constData());
        vem::db::Table* products = running.data().tbl_T_Termek;

        choose(d, product);
        d->Edit11->setText(QStringLiteral(" SAJ-1 "));
        d->MaskEdit1->setText(quantity);
        chooseTarget(d, targetName);
        QCOMPARE(d->Edit16->text(), targetShown);
        d->Edit14->setText(QStringLiteral(" egyik "));
        d->Edit15->setText(QStringLiteral("másik"));
        d->Memo1->setPlainText(QStringLiteral("első sor\nmásodik sor"));
        {
            // The document's preview is left out here: it is tested with the document itself.
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }

        QCOMPARE(productColumns(*db, product), after);
        QCOMPARE(products->state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere(*db, product));
        // The two rows agree in every column but the other warehouse's name and the amounts.
        const QString maker = product == u"Alma" ? QStringLiteral("Gyártó A") : QStringLiteral("Gyártó C");
        const QString common = QStringList({product, maker, vem::text::todayText(), "SAJ-1", "0", "0", "", "",
                                            QStringLiteral("RK%1-0000001").arg(source), "0", "0", "0", "egyik", "másik", "",
                                            // the note with CR LF between its lines, in the tables' latin2
                                            "656C73F520736F720D0A6DE1736F64696B20736F72"})
                                   .join(u'|');
        const QString commonColumns = QStringLiteral("MEGN, SZALL, DAT, BIZ, AR, EGYSAR, BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, "
                                                     "STORNO, STORNOT, EA, EB, EC, HEX(MEGJ)");
        const QString amounts = QStringLiteral("CRNEV, KESZLE, TTSZ, BEVET, KIVET, KESZL");
        for (const auto& [slot, expected] : {std::pair{source, issuing}, std::pair{target, receiving}}) {
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', %1) FROM Vemz%2_mozg").arg(commonColumns, slot)),
                     QStringList{common});
            QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', %1) FROM Vemz%2_mozg").arg(amounts, slot)), expected);
        }

        // Ready for the next transfer; the count is the source's with its new row.
        QCOMPARE(d->picker->Label2->text(), QStringLiteral("1"));
        for (QLineEdit* e : {d->picker->Edit6, d->picker->Edit12, d->Edit16, d->Edit10, d->Edit11, d->Edit13, d->Edit14})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(d->DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(d->MaskEdit1->text().trimmed(), QStringLiteral(","));
        QVERIFY(d->picker->Edit1->isEnabled() && d->picker->BitBtn4->isEnabled());
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
        d->reject();
    }

    // "Yes" to the question: the document shows the booked pair, and only the issuing row is
    // flagged printed once its preview has closed.
    void documentOfferedAndFlagged()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running, "C", "Harmadik");
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        2,50"));
        chooseTarget(d, QStringLiteral("Ötödik"));
        // Number, product, the two slots, and both stocks before and after as booked.
        QCOMPARE(storedAndPrinted(d, {"QRLabel56", "QRLabel6", "QRLabel66", "QRLabel52", "QRLabel74", "QRLabel76", "QRLabel75",
                                      "QRLabel78"}),
                 (QStringList{"RKC-0000001", "Alma", "C", "E", "12,5", "2", "10", "4,5"}));
        QCOMPARE(one(*db, QStringLiteral("SELECT BIZNYOMT FROM VemzC_mozg")), QStringLiteral("1"));
        QCOMPARE(one(*db, QStringLiteral("SELECT BIZNYOMT FROM VemzE_mozg")), QStringLiteral("0"));
        d->reject();
    }

    // Two warehouses bear the target's name, in C and in B, and the warehouse table object lists C
    // first: the target stock shown, the booking and the document all take B, the lowest slot.
    void oneNameInTwoSlots()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET RNEV = 'Közös', RTIP = '1' WHERE VEMZKOD = 'C'"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) "
                                    "VALUES ('Közös', '2', 'BEB', 'KIB', 'RKB', 'B')"));
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLB = 1 WHERE MEGN = 'Alma'"));
        RunningApp running(*db);
        vem::db::Table& warehouses = *running.data().tbl_Vemsor;
        warehouses.setIndexFieldNames(QStringLiteral("RTIP"));
        QVERIFY(warehouses.locate(u"RNEV", QStringLiteral("Közös")));
        QCOMPARE(warehouses.asString(u"VEMZKOD"), QStringLiteral("C"));
        TForm34* d = transferDialog(running, "A", "Első");
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        2,00"));
        chooseTarget(d, QStringLiteral("Közös"));
        QCOMPARE(d->Edit16->text(), QStringLiteral("1"));
        QCOMPARE(storedAndPrinted(d, {"QRLabel66", "QRLabel52", "QRLabel76", "QRLabel78"}), (QStringList{"A", "B", "1", "3"}));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', CRNEV, RKBIZ, KESZLE, BEVET, KESZL) FROM VemzB_mozg")),
                 QStringList{QStringLiteral("Első|RKA-0000001|1|2|3")});
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        d->reject();
    }

    // The booking refuses what the dialog let through: the product is held again and shows both
    // stocks as stored now; nothing is written.
    void refusedByTheBooking_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("warehouseChange"); // by another connection, holding nothing
        QTest::addColumn<bool>("sourceGone");         // the document number shown is emptied
        QTest::addColumn<QString>("message");
        // 5 of the 12,5 shown passes the dialog; the locked row holds 4 by then.
        QTest::newRow("stock lowered") << "        5,00" << "" << false
                                       << "Az átvezetendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!";
        QTest::newRow("source renamed") << "        3,00" << "UPDATE Vemsor SET RNEV = 'Új név' WHERE VEMZKOD = 'C'" << true
                                        << "Nem találhatók a vemsor adatai !!!";
        // The target is still in the dialog's list: the booking reads the warehouses as stored.
        QTest::newRow("target deleted") << "        3,00" << "DELETE FROM Vemsor WHERE VEMZKOD = 'E'" << false
                                        << "Nem találhatók a vemsor adatai !!!";
    }
    void refusedByTheBooking()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, warehouseChange);
        QFETCH(bool, sourceGone);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        vem::db::Table* products = running.data().tbl_T_Termek;
        choose(d, QStringLiteral("Alma"));
        chooseTarget(d, QStringLiteral("Ötödik"));
        QCOMPARE(d->Edit16->text(), QStringLiteral("2"));
        // Another dialog of this workstation reads the products again, which gives the held row
        // up; another workstation then changes the stocks, and renames or deletes a warehouse.
        products->refresh();
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLC = 4, KESZLE = 1, AKTK = 13 WHERE MEGN = 'Alma'"));
        if (!warehouseChange.isEmpty())
            VEM_EXEC(db, warehouseChange);
        d->MaskEdit1->setText(quantity);
        d->Edit13->setText(QStringLiteral("régi szám"));
        {
            MessageScript script;
            script.expect(errorCaption, message);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        // Held again, both stocks as stored; nothing written, the input kept.
        QVERIFY(d->picker->holdsRow());
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        QCOMPARE(d->picker->Edit12->text(), QStringLiteral("4"));
        QCOMPARE(d->Edit16->text(), QStringLiteral("1"));
        QCOMPARE(d->DBLookupComboBox1->currentText(), QStringLiteral("Ötödik"));
        QCOMPARE(d->MaskEdit1->text(), quantity);
        QCOMPARE(d->Edit13->text().isEmpty(), sourceGone);
        for (const char* table : {"VemzC_mozg", "VemzE_mozg", "Config"})
            QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"));
        QCOMPARE(productColumns(*db, QStringLiteral("Alma")), QStringLiteral("13|5|4|1|3|4|0|0|7"));
        d->reject();
    }

    // The target's counter held elsewhere past the lock wait and the retry question answered
    // "Nem": rolled back silently, the input stays, nothing is held, and storing again books the
    // pair once.
    void counterHeldPastTheWait()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZC', 0), ('BIZSZE', 0)"));
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        2,00"));
        chooseTarget(d, QStringLiteral("Ötödik"));
        d->Edit14->setText(QStringLiteral("egyik"));
        // Another workstation holds the target's document counter past the lock wait.
        VEM_EXEC(db, QStringLiteral("START TRANSACTION"));
        VEM_EXEC(db, QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZE' FOR UPDATE"));
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"),
                          QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                          Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        VEM_EXEC(db, QStringLiteral("ROLLBACK"));
        QVERIFY(!d->picker->holdsRow());
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alma")));
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Alma"));
        QCOMPARE(d->MaskEdit1->text(), QStringLiteral("        2,00"));
        QCOMPARE(d->DBLookupComboBox1->currentText(), QStringLiteral("Ötödik"));
        QCOMPARE(d->Edit14->text(), QStringLiteral("egyik"));
        QCOMPARE(productColumns(*db, QStringLiteral("Alma")), QStringLiteral("22.5|5|12.5|2|3|4|0|0|7"));
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', RKBIZ, KESZLE, KIVET, KESZL) FROM VemzC_mozg")),
                 QStringList{QStringLiteral("RKC-0000001|12.5|2|10.5")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', RKBIZ, KESZLE, BEVET, KESZL) FROM VemzE_mozg")),
                 QStringList{QStringLiteral("RKC-0000001|2|2|4")});
        QCOMPARE(productColumns(*db, QStringLiteral("Alma")), QStringLiteral("22.5|5|10.5|4|3|4|1|1|7"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', A, C) FROM Config WHERE A LIKE 'BIZSZ%' ORDER BY A")),
                 (QStringList{"BIZSZC|1", "BIZSZE|1"}));
        d->reject();
    }

    // Leaving the quantity reports anything that is no number, the untouched mask too, with the
    // main window's message for this field; the text stays.
    void quantityLeft()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        // A product and a target first: the target choice, left on the way, has nothing to report.
        choose(d, QStringLiteral("Alma"));
        chooseTarget(d, QStringLiteral("Ötödik"));
        for (const QString& typed : {QStringLiteral(""), QStringLiteral("      1 2,00")}) {
            d->MaskEdit1->setText(typed);
            const QString shown = d->MaskEdit1->text();
            MessageScript script;
            script.expect(errorCaption,
                          QStringLiteral("Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!"));
            leave(d->MaskEdit1);
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(d->MaskEdit1->text(), shown);
        }
        d->MaskEdit1->setText(QStringLiteral("        1,  "));
        {
            MessageScript script;
            leave(d->MaskEdit1);
            VEM_VERIFY_SCRIPT(script);
        }
        d->reject();
    }

    void heldRowGivenUp_data() { addWaysOut(); }

    void heldRowGivenUp()
    {
        QFETCH(QString, way);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm34* d = transferDialog(running);
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        1,00"));
        leaveBy(d, way, *db, QStringLiteral("Alma"));
    }
};

QTEST_MAIN(TransferEntryTest)
#include "transfer_entry_test.moc"
