// The issue dialog inside the application on a test server: each refusal of the store in its
// order and the state it leaves, a refusal of the booking that holds the product again with its
// stock as stored, a counter held past the lock wait (given up, or locked again), the document
// of a FLOAT stock, the quantity left, the held row given up on every way out, and issues booked
// in slots A, C, E and J checked column by column.
#include "movements/issue_document.h"
#include "movements/issue_entry.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/text/date_text.h"
#include "tests/movements/entry_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <QtTest>

using namespace vem::test;
using vem::movements::TForm32;
using vem::ui::Answer;

namespace {

const QString documentQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván kivételezési bizonylatot nyomtatni ?");
const QString retryQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
const QString moreThanStock =
    QStringLiteral("A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!");

// 'Alma' in four slots, 'Barack' with no stock, 'Citrom' with 0,7 in a FLOAT column.
void insertProducts(TestDatabase& db)
{
    QSqlQuery q(db.connection());
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, KESZLA, KESZLC, KESZLE, KESZLJ, TTSZA, TTSZC, TTSZE, TTSZJ) VALUES "
        "('Alma', 'C300', 'Gyártó A', 'kg', 22.5, 5, 12.5, 2, 3, 4, 0, 0, 0),"
        "('Barack', 'C100', 'Gyártó B', 'db', 0, 0, 0, 0, 0, 0, 0, 0, 0),"
        "('Citrom', 'C200', 'Gyártó C', 'db', 0.7, 0, 0.7, 0, 0, 0, 6, 0, 0)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                  "('Első', 'BEA', 'KIA', 'RAK', 'A'), ('Harmadik', 'BEC', 'KIC', 'RAK', 'C'),"
                                  "('Ötödik', 'BEE', 'KIE', 'RAK', 'E'), ('Tizedik', 'BEJ', 'KIJ', 'RAK', 'J')")));
}

TForm32* issueDialog(RunningApp& running, const char* slot = "C", const char* name = "Harmadik")
{
    return shownEntryDialog<TForm32>(running, slot, name);
}

// The product row's total, slot stock and slot item number on the server.
QString productColumns(TestDatabase& db, const QString& name, QChar slot)
{
    return one(db, QStringLiteral("SELECT CONCAT_WS('|', AKTK, KESZL%1, IFNULL(TTSZ%1, 0)) FROM Termek WHERE MEGN = '%2'")
                       .arg(slot)
                       .arg(name));
}

} // namespace

class IssueEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void theDialogAsBuilt()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        QCOMPARE(d->windowTitle(), QStringLiteral("Vemsori termékek kivételezése:"));
        QCOMPARE(d->size(), QSize(785, 544));
        const struct {
            const char* field;
            const char* label;
        } labels[] = {{"Edit12", "Akt. készlet a vemsorban"}, {"Edit10", "Tétel sz."},
                      {"Edit11", "Bizonylat szám"},           {"MaskEdit1", "Kivételezendő menny."},
                      {"Edit13", "Kivételezési bizonylat szám"}, {"Edit14", "Egyéb - A"},
                      {"Edit15", "Egyéb - B"},                {"Edit16", "Munkaszám"}};
        for (const auto& l : labels) {
            auto* label = d->findChild<QLabel*>(QString::fromLatin1(l.field) + QStringLiteral("Label"));
            QVERIFY2(label, l.field);
            QCOMPARE(label->text(), QString::fromUtf8(l.label));
        }
        for (QLineEdit* e : {d->picker->Edit6, d->picker->Edit9, d->picker->Edit7, d->picker->Edit8, d->picker->Edit12})
            QCOMPARE(e->palette().color(QPalette::Base), vem::forms::skyBlue());
        for (QLineEdit* e : {d->Edit10, d->Edit13})
            QVERIFY(e->isReadOnly() && e->font().bold() && e->palette().color(QPalette::Base) == vem::forms::moneyGreen());
        QCOMPARE(d->MaskEdit1->palette().color(QPalette::Base), vem::forms::tooltipBackground());
        QCOMPARE(d->Edit11->maxLength(), 15);
        for (QLineEdit* e : {d->Edit14, d->Edit15, d->Edit16})
            QCOMPARE(e->maxLength(), 20);
        // Tab order of the entry: the stock shown, then the issue's own fields, then the search columns.
        QWidget* expected[] = {d->Edit10, d->Edit11, d->MaskEdit1, d->Edit13, d->Edit14, d->Edit15, d->Edit16, d->Memo1,
                               d->picker->RadioButton1};
        QWidget* w = d->picker->Edit12;
        for (QWidget* next : expected) {
            w = vem::forms::nextTabStop(w);
            QVERIFY(w);
            QCOMPARE(w->objectName(), next->objectName());
        }
        d->reject();
    }

    // The checks in their order: each case fails exactly one of them (or an earlier one first).
    void refusals()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        vem::db::Table* products = running.data().tbl_T_Termek;

        const struct {
            const char* name;
            const char* product; // null: none chosen
            const char* quantity;
            const char* message;
        } cases[] = {
            {"no product", nullptr, "        1,00", "Termék kiválasztása kötelező !!!"},
            {"no product before no quantity", nullptr, "", "Termék kiválasztása kötelező !!!"},
            {"quantity untouched", "Alma", "", "A kivételezendő mennyiség megadása kötelező !!!"},
            {"quantity with a gap", "Alma", "      1 2,00",
             "Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
            {"zero", "Alma", "        0,00",
             "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"},
            {"nine zeros", "Alma", "000000000,00",
             "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"},
            {"a hundredth above 12,5", "Alma", "       12,51", "A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!"},
            {"zero of none", "Barack", "        0,00",
             "A kivételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"},
            {"anything of none", "Barack", "        0,01", "A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!"},
        };
        for (const auto& c : cases) {
            d->picker->discard();
            if (c.product)
                choose(d, QString::fromLatin1(c.product));
            d->MaskEdit1->setText(QString::fromLatin1(c.quantity));
            d->Edit16->setText(QStringLiteral("M-1"));
            const QString typed = d->MaskEdit1->text();
            MessageScript script;
            script.expect(errorCaption, QString::fromUtf8(c.message));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            // Nothing changed: the product held as chosen, the input as typed.
            QVERIFY2((products->state() == vem::db::TableState::Edit) == bool(c.product), c.name);
            if (c.product)
                QVERIFY2(!lockableElsewhere(*db, QString::fromLatin1(c.product)), c.name);
            QVERIFY2(d->picker->Edit6->text() == QString::fromLatin1(c.product ? c.product : ""), c.name);
            QVERIFY2(d->MaskEdit1->text() == typed && d->Edit16->text() == u"M-1", c.name);
            QVERIFY2(d->Edit10->text().isEmpty() && d->Edit13->text().isEmpty(), c.name);
        }
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(productColumns(*db, QStringLiteral("Alma"), u'C'), QStringLiteral("22.5|12.5|0"));
        d->reject();
    }

    void issueBooked_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("before"); // product: AKTK|slot stock|slot item number
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("row");    // KESZLE|TTSZ|KIVET|KESZL
        QTest::newRow("A") << "A" << "Első" << "Alma" << "        2,50" << "22.5|5|4" << "20|2.5|5" << "5|5|2.5|2.5";
        // The product's stock column of slot E has the name of the movement row's stock-before column.
        QTest::newRow("E, the whole stock") << "E" << "Ötödik" << "Alma" << "        2,  " << "22.5|2|0" << "20.5|0|1"
                                           << "2|1|2|0";
        QTest::newRow("J") << "J" << "Tizedik" << "Alma" << "         ,5 " << "22.5|3|0" << "22|2.5|1" << "3|1|0.5|2.5";
        // Exactly the FLOAT stock shown passes and leaves nothing.
        QTest::newRow("C, 0,7 of 0,7") << "C" << "Harmadik" << "Citrom" << "        0,70" << "0.7|0.7|6" << "0|0|7"
                                       << "0.7|7|0.7|0";
    }

    void issueBooked()
    {
        QFETCH(QString, slot);
        QFETCH(QString, warehouse);
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, row);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running, slot.toLatin1().constData(), warehouse.toUtf8().constData());
        vem::db::Table* products = running.data().tbl_T_Termek;
        QCOMPARE(productColumns(*db, product, slot[0]), before);

        choose(d, product);
        d->Edit11->setText(QStringLiteral(" SAJ-1 "));
        d->MaskEdit1->setText(quantity);
        d->Edit14->setText(QStringLiteral(" egyik "));
        d->Edit15->setText(QStringLiteral("másik"));
        d->Edit16->setText(QStringLiteral(" MSZ-77 "));
        d->Memo1->setPlainText(QStringLiteral("első sor\nmásodik sor"));
        {
            // The document's preview is left out here: it is tested with the document itself.
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }

        QCOMPARE(productColumns(*db, product, slot[0]), after);
        QCOMPARE(products->state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere(*db, product));
        const QString stored = one(*db, QStringLiteral("SELECT CONCAT_WS('|', CRNEV, MEGN, SZALL, DAT, BIZ, BEVET, AR, EGYSAR, "
                                                       "BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, STORNO, STORNOT, EA, EB, EC, HEX(MEGJ)) "
                                                       "FROM Vemz%1_mozg")
                                            .arg(slot));
        const QString maker = product == u"Alma" ? QStringLiteral("Gyártó A") : QStringLiteral("Gyártó C");
        QCOMPARE(stored, QStringList({"", product, maker, vem::text::todayText(), "SAJ-1", "0", "0", "0", "",
                                      QStringLiteral("KI%1-0000001").arg(slot), "", "0", "0", "0", "egyik", "másik", "MSZ-77",
                                      // the note with CR LF between its lines, in the tables' latin2
                                      "656C73F520736F720D0A6DE1736F64696B20736F72"})
                             .join(u'|'));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', KESZLE, TTSZ, KIVET, KESZL) FROM Vemz%1_mozg").arg(slot)), row);

        // Ready for the next issue; the count shows the new row.
        QCOMPARE(d->picker->Label2->text(), QStringLiteral("1"));
        for (QLineEdit* e : {d->picker->Edit6, d->picker->Edit12, d->Edit10, d->Edit11, d->Edit13, d->Edit14, d->Edit16})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(d->MaskEdit1->text().trimmed(), QStringLiteral(","));
        QVERIFY(d->Memo1->toPlainText().isEmpty());
        QVERIFY(d->picker->Edit1->isEnabled() && d->picker->BitBtn4->isEnabled());
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
        d->reject();
    }

    void documentOfferedAndFlagged_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("Alma") << "Alma" << "        2,50"
                              << QStringList{"KIA-0000001", "Alma", "Első", "A", "5", "2,5", "5", "2,5", "MSZ-77"};
        // 131072,02 is stored as the float 131072,015625; 0,01 less leaves that float, and the
        // document shows what the row holds.
        QTest::newRow("a FLOAT stock") << "Dinnye" << "        0,01"
                                       << QStringList{"KIA-0000001", "Dinnye", "Első", "A", "1", "0,01", "131072,02", "131072,02",
                                                      "MSZ-77"};
    }

    // "Yes" to the question: the document shows what was booked, and the row is flagged printed
    // once its preview has closed.
    void documentOfferedAndFlagged()
    {
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QStringList, printed);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, ME, AKTK, KESZLA) VALUES ('Dinnye', 'db', 131072.02, 131072.02)"));
        RunningApp running(*db);
        TForm32* d = issueDialog(running, "A", "Első");
        choose(d, product);
        d->MaskEdit1->setText(quantity);
        d->Edit16->setText(QStringLiteral(" MSZ-77 "));
        QStringList shown;
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::Yes);
            ModalScript modal;
            modal.expect(QStringLiteral("QuickReport33"), [&](QDialog*) {
                const vem::report::Layout& layout = vem::ui::form<vem::movements::TQuickReport33>()->layout();
                for (const char* name : {"QRLabel56", "QRLabel6", "QRLabel40", "QRLabel66", "QRLabel57", "QRLabel59",
                                         "QRLabel74", "QRLabel75", "QRLabel65"})
                    shown << layout.text(QString::fromLatin1(name));
            });
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(shown, printed);
        QCOMPARE(one(*db, QStringLiteral("SELECT BIZNYOMT FROM VemzA_mozg")), QStringLiteral("1"));
        d->reject();
    }

    // The booking refuses what the dialog let through: the product is held again and shows its
    // stock as stored now; nothing is written.
    void refusedByTheBooking_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("warehouseChange"); // by another connection, holding nothing
        QTest::addColumn<QString>("message");
        // 5 of the 12,5 shown passes the dialog; the locked row holds 4 by then.
        QTest::newRow("stock lowered") << "        5,00" << ""
                                       << "A kivételezendő mennyiség nem lehet több, mint az aktuális készlet a vemsorban !!!";
        QTest::newRow("warehouse renamed") << "        3,00" << "UPDATE Vemsor SET RNEV = 'Új név' WHERE VEMZKOD = 'C'"
                                           << "Nem találhatók a vemsor adatai !!!";
        QTest::newRow("warehouse deleted") << "        3,00" << "DELETE FROM Vemsor WHERE VEMZKOD = 'C'"
                                           << "Nem találhatók a vemsor adatai !!!";
    }
    void refusedByTheBooking()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, warehouseChange);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        vem::db::Table* products = running.data().tbl_T_Termek;
        choose(d, QStringLiteral("Alma"));
        QCOMPARE(d->picker->Edit12->text(), QStringLiteral("12,5"));
        // Another dialog of this workstation reads the products again, which gives the held row
        // up; another workstation then lowers the stock, and renames or deletes the warehouse.
        products->refresh();
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alma")));
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET KESZLC = 4, AKTK = 14 WHERE MEGN = 'Alma'"));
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
        // Held again, showing the stock as stored; nothing written, the input kept.
        QVERIFY(d->picker->holdsRow());
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Alma"));
        QCOMPARE(d->picker->Edit12->text(), QStringLiteral("4"));
        if (!warehouseChange.isEmpty())
            QVERIFY(d->Edit13->text().isEmpty());
        QCOMPARE(d->MaskEdit1->text(), quantity);
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM Config")), QStringLiteral("0"));
        QCOMPARE(productColumns(*db, QStringLiteral("Alma"), u'C'), QStringLiteral("14|4|0"));
        d->reject();
    }

    void counterHeldPastTheWait_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Nem, then stored again") << false;
        QTest::newRow("Igen once it is free") << true;
    }

    // Another workstation holds the warehouse's document counter past the lock wait: the retry
    // question. "Nem" rolls back silently: the input stays, nothing is held, and storing again
    // books once. "Igen", the counter free by then, books at once.
    void counterHeldPastTheWait()
    {
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Config (A, C) VALUES ('BIZSZC', 0)"));
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        2,00"));
        d->Edit16->setText(QStringLiteral("MSZ-1"));
        VEM_EXEC(db, QStringLiteral("START TRANSACTION"));
        VEM_EXEC(db, QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZC' FOR UPDATE"));
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), retryQuestion, retry ? Answer::Yes : Answer::No)
                .whileShown([&](QMessageBox*) { VEM_EXEC(db, QStringLiteral("ROLLBACK")); });
            if (retry)
                script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        if (!retry) {
            QVERIFY(!d->picker->holdsRow());
            QVERIFY(lockableElsewhere(*db, QStringLiteral("Alma")));
            QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Alma"));
            QCOMPARE(d->MaskEdit1->text(), QStringLiteral("        2,00"));
            QCOMPARE(d->Edit16->text(), QStringLiteral("MSZ-1"));
            QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
            QCOMPARE(productColumns(*db, QStringLiteral("Alma"), u'C'), QStringLiteral("22.5|12.5|0"));
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', TTSZ, KIVBIZ, KESZLE, KIVET, KESZL, EC) FROM VemzC_mozg")),
                 QStringList{QStringLiteral("1|KIC-0000001|12.5|2|10.5|MSZ-1")});
        QCOMPARE(productColumns(*db, QStringLiteral("Alma"), u'C'), QStringLiteral("20.5|10.5|1"));
        QCOMPARE(one(*db, QStringLiteral("SELECT C FROM Config WHERE A = 'BIZSZC'")), QStringLiteral("1"));
        d->reject();
    }

    // Leaving the quantity: the untouched mask is 0 and says nothing; a gap between digits gets
    // the main window's message for this field, and the text stays.
    void quantityLeft()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        {
            MessageScript script;
            leave(d->MaskEdit1);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(QApplication::focusWidget(), d->Edit13);
        d->MaskEdit1->setText(QStringLiteral("      1 2,00"));
        {
            MessageScript script;
            script.expect(errorCaption,
                          QStringLiteral("Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"));
            leave(d->MaskEdit1);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->MaskEdit1->text(), QStringLiteral("      1 2,00"));
        d->reject();
    }

    void heldRowGivenUp_data() { addWaysOut(); }

    void heldRowGivenUp()
    {
        QFETCH(QString, way);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm32* d = issueDialog(running);
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        1,00"));
        leaveBy(d, way, *db, QStringLiteral("Alma"));
        if (way == u"Elvet")
            QVERIFY(d->Edit16->text().isEmpty());
    }
};

QTEST_MAIN(IssueEntryTest)
#include "issue_entry_test.moc"
