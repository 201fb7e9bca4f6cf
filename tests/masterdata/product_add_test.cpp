// The product add dialog inside the application: a product typed in and stored column by column,
// each refusal with its message and nothing stored, the masked number fields from typed keys to
// stored numbers, the duplicate name found on the server whatever the shared table shows and
// whatever blanks surround it, stored once when two workstations store it at once, the code
// generator, the group lists, the picture stored byte for byte, and the immediate receipt.
#include "masterdata/product_add_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/hints.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/picture_file_dialog.h"
#include "platform/imaging/picture.h"
#include "platform/text/codepages.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace vem::test;
using vem::masterdata::TForm24;
using vem::ui::Answer;

namespace {

const QString attention = QStringLiteral("Figyelem:");
const QString errorCaption = QStringLiteral("Hiba történt:");
const QString lookupCaption = QStringLiteral("Termék adatok keresése:");
const QString receiptQuestion = QStringLiteral("Kíván most bevételezni a termékből ?");

// The application's product add dialog, shown.
TForm24* productDialog(vem::test::RunningApp& running)
{
    auto* d = vem::ui::form<TForm24>();
    if (!d) {
        d = new TForm24();
        running.app.registry().add(d);
        d->bind();
    }
    d->show();
    QCoreApplication::processEvents();
    return d;
}

void type(QWidget* control, const QString& keys)
{
    control->setFocus();
    QWidget* target = control;
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        target = box->lineEdit();
    for (const QChar c : keys) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Stores and answers the receipt question with no; the messages the store showed before it.
void storeWithoutReceipt(TForm24* d)
{
    MessageScript script;
    script.expect(attention, receiptQuestion, Answer::No);
    d->BitBtn2->click();
    VEM_VERIFY_SCRIPT(script);
}

QString one(TestDatabase& db, const QString& sql)
{
    const QStringList rows = serverColumn(db, sql);
    return rows.size() == 1 ? rows.front() : rows.join(u'/');
}

const char* numbersOf = "SELECT CONCAT_WS('|', MINKESZL, OKESZL, MINREND, AKTK, MAGASS, SZELESS, MELYSEG, SULYN, SULYB) "
                        "FROM Termek WHERE MEGN = '%1'";

} // namespace

class ProductAddTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void asBuilt()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        QCOMPARE(vem::ui::formByName(QStringLiteral("Form24")), d);

        // The picture menu in its order, with the hints; centred at start.
        QStringList items;
        for (QAction* a : d->DBImage1->popupMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'|' + a->statusTip());
        QCOMPARE(items, (QStringList{
                            QStringLiteral("Betöltés fájlból|Fotó betöltése fájlból (jpg, bmp, tiff) !"),
                            QStringLiteral("Beolvasás szkennerről|Fotó beolvasása szkennerről !"),
                            QStringLiteral("-"),
                            QStringLiteral("Igazítás középre|Fotó igazítása a mező közepére !"),
                            QStringLiteral("Kitöltés|Fotó kitöltése az egész mezőre !"),
                            QStringLiteral("-"),
                            QStringLiteral("Törlés|Fotó törlése !"),
                        }));
        QVERIFY(d->Igaztskzpre1->isChecked() && !d->Kitlts1->isChecked());
        QCOMPARE(d->DBImage1->size(), QSize(361, 161));
        QCOMPARE(vem::forms::hintOf(d->BitBtn2), QStringLiteral("Megadott adatok tárolása !"));
        QCOMPARE(vem::forms::hintOf(d->BitBtn3), QStringLiteral("Megadott adatok elvetése !"));
        QCOMPARE(vem::forms::hintOf(d->SpeedButton2), QStringLiteral("Törzsadat karbantartás|Törzsadatok karbantartása !"));
        QCOMPARE(d->Label1->text(), QStringLiteral("Tárolt rekordok száma"));
        QCOMPARE(d->BitBtn1->text(), QStringLiteral("Befejezés"));
        for (QPushButton* p : d->findChildren<QPushButton*>())
            QVERIFY(!p->autoDefault() && !p->isDefault());

        // Input limits: the columns' widths where the column is the narrower.
        const struct {
            QLineEdit* edit;
            int maxLength;
        } limits[] = {{d->Edit1, 30}, {d->Edit2, 30}, {d->Edit3, 30}, {d->Edit4, 15}, {d->Edit5, 15}, {d->Edit6, 15},
                      {d->Edit7, 15}, {d->Edit8, 5},  {d->Edit9, 10}, {d->Edit10, 2}, {d->Edit11, 40}, {d->Edit12, 20},
                      {d->Edit15, 20}, {d->ComboBox3->lineEdit(), 15}};
        for (const auto& l : limits)
            QCOMPARE(l.edit->maxLength(), l.maxLength);
        QCOMPARE(d->MaskEdit1->editMask(), QStringLiteral("99999999,99;1;_"));
        QCOMPARE(d->MaskEdit7->editMask(), QStringLiteral("999999999;1;_"));
        QCOMPARE(d->MaskEdit9->editMask(), QStringLiteral("9999,99;1;_"));
        QVERIFY(d->MaskEdit4->isReadOnly() && d->MaskEdit4->focusPolicy() == Qt::NoFocus);

        // Enter moves on from the inputs, but not from the group lists and the memo.
        const struct {
            QWidget* from;
            QWidget* to; // null: the focus stays
        } enters[] = {{d->Edit1, d->Edit2}, {d->Edit3, d->DBLookupComboBox1}, {d->Edit7, d->DBLookupComboBox5},
                      {d->MaskEdit3, d->MaskEdit5}, {d->MaskEdit9, d->Edit9}, {d->CheckBox2, d->Edit10},
                      {d->Edit15, d->Memo1}, {d->ComboBox1, nullptr}, {d->Memo1, nullptr}};
        d->activateWindow();
        for (const auto& e : enters) {
            e.from->setFocus();
            QWidget* target = e.from;
            if (auto* box = qobject_cast<QComboBox*>(e.from); box && box->lineEdit())
                target = box->lineEdit();
            QTest::keyClick(target, Qt::Key_Return);
            QWidget* expected = e.to ? e.to : e.from;
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(now == expected || (now && now->parentWidget() == expected),
                     qPrintable(e.from->objectName() + QStringLiteral(" -> ") + (now ? now->objectName() : QStringLiteral("none"))));
        }
    }

    void everyFieldStoredAndTheDialogCleared()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_termtip (TIP) VALUES ('Alkatrész'), ('Szerszám')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_artip (ARTIP) VALUES ('Lista')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Kovács Kft')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_termcs (TCS) VALUES ('Csavarok'), ('Anyák')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Meglévő')"));
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        QCOMPARE(d->windowTitle(), QStringLiteral("Termék adatok felvétele:"));
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        QCOMPARE(d->MaskEdit4->text(), QStringLiteral("0"));
        QCOMPARE(d->Edit1->maxLength(), 30);
        QCOMPARE(d->ComboBox1->lineEdit()->maxLength(), 15);
        QCOMPARE(d->ComboBox1->count(), 2);

        type(d->Edit1, QStringLiteral("  Csavar M6  "));
        type(d->Edit2, QStringLiteral(" Screw "));
        type(d->Edit3, QStringLiteral("Schraube"));
        d->DBLookupComboBox1->setCurrentIndex(d->DBLookupComboBox1->findText(QStringLiteral("Szerszám")));
        type(d->Edit4, QStringLiteral("CK-1"));
        type(d->Edit5, QStringLiteral("0000000077"));
        type(d->Edit6, QStringLiteral("T6"));
        type(d->Edit7, QStringLiteral("SZ-9"));
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText(QStringLiteral("Anyák")));
        type(d->ComboBox2, QStringLiteral("Új csoport"));
        d->DBLookupComboBox5->setCurrentIndex(d->DBLookupComboBox5->findText(QStringLiteral("Lista")));
        type(d->Edit8, QStringLiteral("db"));
        type(d->MaskEdit1, QStringLiteral("      12,5"));
        type(d->MaskEdit5, QStringLiteral("120"));
        type(d->MaskEdit9, QStringLiteral("   1,25"));
        type(d->Edit9, QStringLiteral("kék"));
        d->CheckBox1->setChecked(true);
        type(d->Edit10, QStringLiteral("12"));
        d->DBLookupComboBox6->setCurrentIndex(d->DBLookupComboBox6->findText(QStringLiteral("Kovács Kft")));
        type(d->Edit11, QStringLiteral("www.pelda.hu"));
        type(d->Edit12, QStringLiteral("a"));
        type(d->Edit15, QStringLiteral("d"));
        d->Memo1->setPlainText(QStringLiteral("első sor\nmásodik"));
        d->Kitlts1->trigger();
        QVERIFY(d->DBImage1->isStretched());
        storeWithoutReceipt(d);

        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, AMEGN, NMEGN, TIP, CIKKSZ, KODSZ, TKODSZ, SZSZ, TCSA, "
                                         "TCSB, COALESCE(TCSC, 'NULL'), ARTIP, ME, SZIN, AKTIV, UJ, GARANC, GYART, TWEB, EA, EB, EC, ED, "
                                         "KERT, IF(FOTO IS NULL, 'NULL', 'FOTO'), COALESCE(CARTMP, 'NULL'), COALESCE(NUMTMP, 'NULL')) "
                                         "FROM Termek WHERE MEGN LIKE 'Csavar%'")),
                 QStringLiteral("Csavar M6|Screw|Schraube|Szerszám|CK-1|0000000077|T6|SZ-9|Anyák|Új csoport||Lista|db|kék|1|0|12|"
                                "Kovács Kft|www.pelda.hu|a|||d|0|NULL|NULL|NULL"));
        QCOMPARE(one(*db, QString::fromLatin1(numbersOf).arg(QStringLiteral("Csavar M6"))), QStringLiteral("12.5|0|0|0|120|0|0|0|1.25"));
        QCOMPARE(one(*db, QStringLiteral("SELECT HEX(MEGJ) FROM Termek WHERE MEGN = 'Csavar M6'")),
                 QString::fromLatin1(vem::text::toLatin2(u"első sor\r\nmásodik\r\n").toHex().toUpper()));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', KESZLA, KESZLJ, TTSZA, TTSZJ, KESZLE + TTSZE) FROM Termek "
                                         "WHERE MEGN = 'Csavar M6'")),
                 QStringLiteral("0|0|0|0|0"));

        // Cleared for the next product: the lists and the picture's modes stay.
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit5, d->Edit15})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(d->MaskEdit1->text(), QStringLiteral("        ,  "));
        QCOMPARE(d->MaskEdit5->text(), QStringLiteral("         "));
        QCOMPARE(d->MaskEdit8->text(), QStringLiteral("    ,  "));
        QCOMPARE(d->MaskEdit4->text(), QStringLiteral("0"));
        QCOMPARE(d->DBLookupComboBox1->currentText(), QString());
        QVERIFY(!d->CheckBox1->isChecked());
        QVERIFY(d->Memo1->toPlainText().isEmpty());
        QCOMPARE(d->ComboBox1->currentText(), QString());
        QCOMPARE(d->ComboBox2->currentText(), QString());
        QCOMPARE(d->ComboBox1->count(), 2);
        QVERIFY(d->DBImage1->isStretched());
        QVERIFY(d->Kitlts1->isChecked());
        QCOMPARE(running.data().tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Csavar M6"));

        // "Elvet" empties what was typed and puts the picture's modes back.
        type(d->Edit1, QStringLiteral("Félkész"));
        d->BitBtn3->click();
        QVERIFY(d->Edit1->text().isEmpty());
        QVERIFY(!d->DBImage1->isStretched());
        QVERIFY(d->Igaztskzpre1->isChecked());
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")),
                 (QStringList{"Csavar M6", "Meglévő"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const QString fine = QStringLiteral("Új termék");
        const QString name = QStringLiteral("Termék nevének megadása kötelező !!!");
        QTest::newRow("no name") << QString() << QString() << QString() << attention << name;
        QTest::newRow("blank name") << QStringLiteral("   ") << QString() << QString() << attention << name;
        const QString present = QStringLiteral("Már szerepel ilyen nevű termék az adatbázisban !!!");
        QTest::newRow("stored name") << QStringLiteral("Csavar M6") << QString() << QString() << errorCaption << present;
        QTest::newRow("stored name with blanks") << QStringLiteral("  Csavar M6 ") << QString() << QString() << errorCaption << present;
        // Renamed with blanks before it: bookings would put both under "Fúró".
        QTest::newRow("stored with blanks before it") << QStringLiteral("Fúró") << QString() << QString() << errorCaption << present;
        const struct {
            const char* tag;
            const char* field;
            const char* keys;
            const char* message;
        } numbers[] = {
            {"minimum stock typed from the left", "MaskEdit1", "12,50", "Hibás a minimum készlet adat !!!"},
            {"optimal stock with a gap", "MaskEdit2", "      1 ,5", "Hibás az optimális készlet adat !!!"},
            {"minimum order", "MaskEdit3", "1       ,", "Hibás a minimum rendelés adat !!!"},
            {"net weight", "MaskEdit8", "1  2", "Hibás a nettó súly adat !!!"},
            {"gross weight", "MaskEdit9", "1 ,5", "Hibás a bruttó súly adat !!!"},
            {"height with a gap", "MaskEdit5", "1 2", "Hibás a magasság adat !!!"},
            {"width", "MaskEdit6", "9 9", "Hibás a szélesség adat !!!"},
            {"depth", "MaskEdit7", "  5 5", "Hibás a mélység adat !!!"},
        };
        for (const auto& n : numbers)
            QTest::newRow(n.tag) << fine << QString::fromLatin1(n.field) << QString::fromLatin1(n.keys) << errorCaption
                                 << QString::fromUtf8(n.message);
        // The first failing field is the one reported, in the store's order.
        QTest::newRow("weight before height") << fine << QStringLiteral("MaskEdit5+MaskEdit8") << QStringLiteral("1 2")
                                              << errorCaption << QStringLiteral("Hibás a nettó súly adat !!!");
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar M6'), ('  Fúró')"));
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        type(d->Edit1, name);
        type(d->MaskEdit2, QStringLiteral("       3,5")); // a good one before the bad one
        for (const QString& f : field.split(u'+', Qt::SkipEmptyParts)) {
            auto* edit = d->findChild<vem::forms::MaskEdit*>(f);
            edit->clear();
            type(edit, keys);
        }
        const QString typedName = d->Edit1->text();
        {
            MessageScript script;
            script.expect(caption, message);
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")), (QStringList{"  Fúró", "Csavar M6"}));
        QCOMPARE(d->Edit1->text(), typedName); // left as it was
        if (!field.contains(QStringLiteral("MaskEdit2")))
            QCOMPARE(d->MaskEdit2->text(), QStringLiteral("       3,5 "));
    }

    void maskedNumbersStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored"); // MINKESZL .. SULYB as in numbersOf
        QTest::newRow("untouched") << QString() << QString() << QStringLiteral("0|0|0|0|0|0|0|0|0");
        QTest::newRow("12,50 before the comma") << QStringLiteral("MaskEdit1") << QStringLiteral("      12,50")
                                               << QStringLiteral("12.5|0|0|0|0|0|0|0|0");
        QTest::newRow("comma jumped to") << QStringLiteral("MaskEdit2") << QStringLiteral("       7,05")
                                        << QStringLiteral("0|7.05|0|0|0|0|0|0|0");
        QTest::newRow("decimals only") << QStringLiteral("MaskEdit3") << QStringLiteral(",5") << QStringLiteral("0|0|0.5|0|0|0|0|0|0");
        QTest::newRow("height from the left") << QStringLiteral("MaskEdit5") << QStringLiteral("12")
                                             << QStringLiteral("0|0|0|0|12|0|0|0|0");
        QTest::newRow("width right-aligned") << QStringLiteral("MaskEdit6") << QStringLiteral("      450")
                                            << QStringLiteral("0|0|0|0|0|450|0|0|0");
        QTest::newRow("depth, leading zeros") << QStringLiteral("MaskEdit7") << QStringLiteral("007")
                                             << QStringLiteral("0|0|0|0|0|0|7|0|0");
        QTest::newRow("letters refused by the mask") << QStringLiteral("MaskEdit5") << QStringLiteral("3a4")
                                                    << QStringLiteral("0|0|0|0|34|0|0|0|0");
        QTest::newRow("net weight") << QStringLiteral("MaskEdit8") << QStringLiteral("  12,3") << QStringLiteral("0|0|0|0|0|0|0|12.3|0");
        QTest::newRow("gross weight, whole") << QStringLiteral("MaskEdit9") << QStringLiteral("9999")
                                            << QStringLiteral("0|0|0|0|0|0|0|0|9999");
    }

    void maskedNumbersStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        type(d->Edit1, QStringLiteral("Szám"));
        if (!field.isEmpty())
            type(d->findChild<vem::forms::MaskEdit*>(field), keys);
        storeWithoutReceipt(d);
        QCOMPARE(one(*db, QString::fromLatin1(numbersOf).arg(QStringLiteral("Szám"))), stored);
    }

    void duplicateNameSeenOnTheServer()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar M6'), ('Anyag')"));
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        products->setFilter(QStringLiteral("MEGN = 'Anyag'"));
        products->setFiltered(true);
        TForm24* d = productDialog(running);
        QCOMPARE(products->recordCount(), 1);

        // Hidden by the filter, stored since by another workstation: still present.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Fúró')"));
        for (const char* taken : {"Csavar M6", "Fúró", " Anyag"}) {
            d->Edit1->setText(QString::fromUtf8(taken));
            MessageScript script;
            script.expect(errorCaption, QStringLiteral("Már szerepel ilyen nevű termék az adatbázisban !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        // Letter case and accents count; a beginning of a stored name is another name.
        for (const char* fresh : {"csavar m6", "Furo", "Csavar"}) {
            d->Edit1->setText(QString::fromUtf8(fresh));
            storeWithoutReceipt(d);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN COLLATE latin2_bin")),
                 (QStringList{"Anyag", "Csavar", "Csavar M6", "Furo", "Fúró", "csavar m6"}));
        QVERIFY(products->filtered());
    }

    // Two workstations store one name at once: one row.
    void nameStoredOnceByTwoWorkstations()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp first(*db);
        RunningApp second(*db);
        const auto press = [](RunningApp& station) {
            TForm24* d = productDialog(station);
            d->Edit1->setText(QStringLiteral("Alfa"));
            d->BitBtn2->click();
        };
        {
            MessageScript script;
            script.expect(attention, receiptQuestion, Answer::No);
            storeWhileAnotherWaits(first, second, press);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")), QStringList{"Alfa"});
        // Told again, the second workstation finds the first one's row.
        workOn(second);
        MessageScript script;
        script.expect(errorCaption, QStringLiteral("Már szerepel ilyen nevű termék az adatbázisban !!!"));
        press(second);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")), QStringList{"Alfa"});
        workOn(first);
    }

    // A name that movement rows still hold (its product deleted) goes on with their numbers in
    // each warehouse: the name and an item number never mark two products' rows.
    void nameHeldByMovementRowsContinuesTheirNumbers()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ) VALUES ('Csavar', 1), ('Csavar', 7), ('Csavar M6', 12), "
                                    "('csavar', 30)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzJ_mozg (MEGN, TTSZ) VALUES ('Csavar', 3)"));
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        type(d->Edit1, QStringLiteral(" Csavar "));
        storeWithoutReceipt(d);
        type(d->Edit1, QStringLiteral("Anya"));
        storeWithoutReceipt(d);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, TTSZA, TTSZB, TTSZI, TTSZJ) FROM Termek ORDER BY MEGN")),
                 (QStringList{"Anya|0|0|0|0", "Csavar|7|0|0|3"}));
    }

    void databaseErrorStopsTheStoreAndKeepsTheCode()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        d->Edit1->setText(QStringLiteral("Valami"));
        d->Edit5->setText(QStringLiteral("kézzel"));
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek TO Termek_el"));
        {
            MessageScript script;
            script.expect(lookupCaption, QStringLiteral("Hiba történt !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        {
            MessageScript script;
            script.expect(lookupCaption, QStringLiteral("Hiba történt !!!"));
            d->SpeedButton1->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->Edit5->text(), QStringLiteral("kézzel"));
        QCOMPARE(d->Edit1->text(), QStringLiteral("Valami"));
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek_el TO Termek"));
        QVERIFY(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")).isEmpty());
    }

    void codeGenerator()
    {
        QCOMPARE(vem::masterdata::productCodeText(0), QStringLiteral("0000000000"));
        QCOMPARE(vem::masterdata::productCodeText(42), QStringLiteral("0000000042"));
        QCOMPARE(vem::masterdata::productCodeText(vem::masterdata::productCodeBound - 1), QStringLiteral("1410065406"));

        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, KODSZ) VALUES ('A', '0000000005'), ('B', '0000000042')"));
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        // Codes carried by products are drawn again; the first free one is taken.
        QList<qint64> draws{5, 42, 5, 43, 7};
        d->setCodeDraw([&draws] { return draws.takeFirst(); });
        d->SpeedButton1->click();
        QCOMPARE(d->Edit5->text(), QStringLiteral("0000000043"));
        QCOMPARE(draws, QList<qint64>{7});
        QVERIFY(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN NOT IN ('A', 'B')")).isEmpty());

        // The dialog's own generator: ten digits in range, free, and two clicks give two codes.
        d->setCodeDraw({});
        QStringList codes;
        for (int i = 0; i < 2; ++i) {
            d->SpeedButton1->click();
            const QString code = d->Edit5->text();
            QCOMPARE(code.size(), 10);
            bool ok = false;
            const qint64 n = code.toLongLong(&ok);
            QVERIFY(ok && n >= 0 && n < vem::masterdata::productCodeBound);
            QVERIFY(!vem::masterdata::productCodeTaken(*running.data().UniConnection1, code));
            codes << code;
        }
        QVERIFY(codes[0] != codes[1]);
    }

    void groupListsFollowTheGroupTable()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        QCOMPARE(d->ComboBox1->count(), 1); // no groups: one empty entry
        QCOMPARE(d->ComboBox1->itemText(0), QString());
        vem::db::Table* groups = running.data().tbl_T_Termcs;
        const int countBefore = d->groupCount();
        auto addGroup = [groups](const QString& name) {
            groups->append();
            groups->setValue(u"TCS", name);
            groups->post();
        };
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form158"), [&](QDialog*) {
                addGroup(QStringLiteral("Csavarok"));
                addGroup(QStringLiteral("Anyák"));
            });
            type(d->ComboBox3, QStringLiteral("gépelt"));
            d->SpeedButton2->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(d->groupCount(), countBefore + 2);
        for (QComboBox* box : {d->ComboBox1, d->ComboBox2, d->ComboBox3}) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items.size(), 2);
            QVERIFY(items.contains(QStringLiteral("Csavarok")) && items.contains(QStringLiteral("Anyák")));
        }
        QCOMPARE(d->ComboBox3->currentText(), QStringLiteral("gépelt"));

        // No growth: the lists stay as they were.
        d->ComboBox1->addItem(QStringLiteral("marker"));
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form158"), [](QDialog*) {});
            d->SpeedButton2->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(d->ComboBox1->count(), 3);
        QCOMPARE(d->groupCount(), countBefore + 2);
    }

    void scannerDialogOpens()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        QCOMPARE(d->Beolvassszkennerrl1->text(), QStringLiteral("Beolvasás szkennerről"));
        ModalScript modal;
        modal.expect(QStringLiteral("Form900"), [](QDialog*) {});
        d->Beolvassszkennerrl1->trigger();
        VEM_VERIFY_SCRIPT(modal);
    }

    void picturesLoadedAndStored()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        QTemporaryDir files;
        auto write = [&files](const QString& name, const QImage& image, const char* format) {
            const QString path = files.filePath(name);
            image.save(path, format);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return std::pair(path, f.readAll());
        };
        QImage small(40, 20, QImage::Format_RGB32);
        small.fill(QColor(200, 30, 30));
        const auto [bmpPath, bmpBytes] = write(QStringLiteral("kicsi.bmp"), small, "BMP");
        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(QColor(10, 120, 200));
        const auto [tallPath, tallBytes] = write(QStringLiteral("magas.BMP"), tall, "BMP");
        const auto [jpgPath, jpgBytes] = write(QStringLiteral("kicsi.jpg"), small, "JPG");
        const auto [pngPath, pngBytes] = write(QStringLiteral("kicsi.png"), small, "PNG");
        const auto [jpegPath, jpegBytes] = write(QStringLiteral("kicsi.JPEG"), small, "JPG");
        QFile broken(files.filePath(QStringLiteral("rossz.bmp")));
        broken.open(QIODevice::WriteOnly);
        broken.write("BM this is no picture");
        broken.close();

        QString next;
        d->setPictureFileChooser([&next] { return next; });
        auto load = [&](const QString& path) {
            next = path;
            d->Betlts1->trigger();
        };
        struct Case {
            const char* name;
            QString path;
            QByteArray stored; // empty: see the size
            QSize size;
        };
        const Case cases[] = {
            {"Kis BMP", bmpPath, bmpBytes, {40, 20}},
            {"Magas BMP", tallPath, {}, {40, 161}}, // Round(100 x 161 / 400) = 40
            {"Kis JPEG", jpgPath, jpgBytes, {40, 20}},
            {"Kis JPEG4", jpegPath, jpegBytes, {40, 20}},
        };
        for (const Case& c : cases) {
            load(c.path);
            QCOMPARE(d->DBImage1->picture().size(), c.size);
            d->Edit1->setText(QString::fromLatin1(c.name));
            storeWithoutReceipt(d);
            const QStringList hex = serverColumn(*db, QStringLiteral("SELECT HEX(FOTO) FROM Termek WHERE MEGN = '%1'").arg(QString::fromLatin1(c.name)));
            QCOMPARE(hex.size(), 1);
            const QByteArray stored = QByteArray::fromHex(hex.front().toLatin1());
            if (!c.stored.isEmpty())
                QVERIFY2(stored == c.stored, c.name); // the file's own bytes
            else
                QVERIFY2(stored.startsWith("BM") && QImage::fromData(stored, "BMP").size() == c.size, c.name);
            QVERIFY(d->DBImage1->picture().isNull()); // cleared for the next product
        }

        // Not a picture file by its name (chosen through "Minden állomány (*.*)"): said so, nothing
        // changes. A BMP that cannot be read: its error, the picture kept. Deleted: the product is
        // stored without one.
        load(bmpPath);
        {
            MessageScript script;
            script.expect(QStringLiteral("Fotó"),
                          QStringLiteral("Ez az állomány nem tölthető be: csak BMP, JPG, JPEG, TIF és TIFF fotó tölthető be !"));
            load(pngPath);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->DBImage1->pictureBytes(), bmpBytes);
        {
            const QString readerText = vem::imaging::loadPictureFile(broken.fileName(), QSize(361, 161)).error;
            QVERIFY(!readerText.isEmpty());
            MessageScript script;
            script.expectPlain(readerText);
            load(broken.fileName());
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->DBImage1->pictureBytes(), bmpBytes);
        d->rls1->trigger();
        QVERIFY(d->DBImage1->pictureBytes().isEmpty());
        d->Edit1->setText(QStringLiteral("Kép nélkül"));
        storeWithoutReceipt(d);
        QCOMPARE(one(*db, QStringLiteral("SELECT FOTO IS NULL FROM Termek WHERE MEGN = 'K\u00e9p n\u00e9lk\u00fcl'")), QStringLiteral("1"));

        // The dialog with a picture, as the user sees it.
        load(tallPath);
        d->Edit1->setText(QStringLiteral("Csavar M6"));
        saveLayoutShot(*d, QStringLiteral("product_add"));
    }

    // The open dialog previews the file chosen in its list or typed as its name, as the picture
    // loader reads it; the file taken is the one the picture area then shows.
    void pictureChooserPreviewsTheChosenFile()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm24* d = productDialog(running);
        d->setPictureFileChooser({});
        QTemporaryDir files;
        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(QColor(10, 120, 200));
        const QString tallPath = files.filePath(QStringLiteral("magas.bmp"));
        QVERIFY(tall.save(tallPath, "BMP"));
        QImage small(40, 20, QImage::Format_RGB32);
        small.fill(QColor(200, 30, 30));
        const QString jpgPath = files.filePath(QStringLiteral("kicsi.jpg"));
        QVERIFY(small.save(jpgPath, "JPG"));
        const QString pngPath = files.filePath(QStringLiteral("kicsi.png"));
        QVERIFY(small.save(pngPath, "PNG"));

        ModalScript modal;
        modal.expect(QStringLiteral("OpenPictureDialog1"), [&](QDialog* dialog) {
            auto* open = qobject_cast<vem::forms::PictureFileDialog*>(dialog);
            QVERIFY(open);
            QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(open->windowTitle(), QStringLiteral("Fotó állomány betöltése:"));
            auto* preview = open->findChild<QLabel*>(QStringLiteral("PicturePreview"));
            QVERIFY(preview && preview->isVisible());
            QVERIFY(preview->pixmap().isNull());
            auto* list = open->findChild<QListView*>(QStringLiteral("listView"));
            auto* model = qobject_cast<QFileSystemModel*>(list->model());
            QVERIFY(model);
            // The dialog takes the focus and lists its folder in its own time: the test goes on
            // once it is the active window (no activation still to come takes the focus from a
            // name being typed) and the folder's listing is in (none still to come changes the
            // list under the names chosen and typed).
            QVERIFY(QTest::qWaitForWindowActive(open));
            QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
            open->setDirectory(files.path());
            open->selectNameFilter(QStringLiteral("Minden fotó állomány (*.bmp *.jpg *.tif)"));
            const QString folder = QFileInfo(files.path()).absoluteFilePath();
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(listed.cbegin(), listed.cend(),
                                                 [&](const QVariantList& loaded) { return loaded.value(0).toString() == folder; }),
                                     60000);
            const auto shown = [&] { return preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };

            // Chosen in the list: scaled down to the preview, its longer side the preview's.
            list->setCurrentIndex(model->index(tallPath));
            QCOMPARE(open->previewedFile(), tallPath);
            QCOMPARE(preview->pixmap().size(), QSize(50, 200));
            QCOMPARE(shown().pixel(25, 100), QColor(10, 120, 200).rgb());
            saveLayoutShot(*open, QStringLiteral("picture_file_dialog"));

            // Typed: a small JPEG as it is; a file the loader does not take shows nothing.
            auto* name = open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // The file system completer's pop-up, which a busy machine shows at any moment of the
            // typing, takes the focus from the edit, and a name typed then no longer replaces the
            // list's selection: the test types without it.
            name->setCompleter(nullptr);
            // Typed as the user types, into the focused edit: the dialog takes a typed name
            // for the selection only while its edit has the focus (it then lets go of the files
            // selected before), and a busy machine may not have given the focus back yet.
            const auto typeName = [&](const QString& file) {
                QApplication::setActiveWindow(open);
                name->setFocus();
                QTRY_VERIFY(name->hasFocus());
                name->clear();
                QTest::keyClicks(name, file);
            };
            // The dialog resolves a typed name through its directory listing, which a busy
            // machine may still be refreshing: the preview is awaited, not sampled.
            typeName(QStringLiteral("kicsi.jpg"));
            QTRY_COMPARE(open->previewedFile(), jpgPath);
            QTRY_COMPARE(preview->pixmap().size(), QSize(40, 20));
            typeName(QStringLiteral("kicsi.png"));
            QTRY_VERIFY(preview->pixmap().isNull());
            QVERIFY(open->previewedFile().isEmpty());

            typeName(QStringLiteral("magas.bmp"));
            QTRY_COMPARE(preview->pixmap().size(), QSize(50, 200));
            QMetaObject::invokeMethod(open, "accept");
        });
        d->Betlts1->trigger();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(d->DBImage1->picture().size(), QSize(40, 161));
        d->hide();
    }

    void receiptDialogPreparedForTheProduct()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, KESZLC) VALUES ('Csavar', 'C1', 'Gy', 'db', 12.5)"));
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        products->refresh();
        QDialog receipt;
        auto edit = [&receipt](const QString& name, const QString& text = QStringLiteral("régi")) {
            auto* e = new QLineEdit(text, &receipt);
            e->setObjectName(name);
            return e;
        };
        for (int i = 1; i <= 16; ++i)
            edit(QStringLiteral("Edit%1").arg(i));
        auto* radio = new QRadioButton(&receipt);
        radio->setObjectName(QStringLiteral("RadioButton1"));
        auto* mask = new vem::forms::MaskEdit(QStringLiteral("99999999999,99;1;_"), &receipt);
        mask->setObjectName(QStringLiteral("MaskEdit3"));
        auto* memo = new QPlainTextEdit(QStringLiteral("régi"), &receipt);
        memo->setObjectName(QStringLiteral("Memo1"));
        auto* store = new QPushButton(&receipt);
        store->setObjectName(QStringLiteral("BitBtn4"));
        store->setEnabled(false);

        const struct {
            const char* slot;
            const char* stock;
        } cases[] = {{"C", "12,5"}, {"A", "0"}, {"K", ""}};
        for (const auto& s : cases) {
            vem::masterdata::prepareReceiptForProduct(&receipt, *products, QString::fromLatin1(s.slot));
            auto text = [&receipt](const char* name) { return receipt.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
            QCOMPARE(text("Edit6"), QStringLiteral("Csavar"));
            QCOMPARE(text("Edit9"), QStringLiteral("C1"));
            QCOMPARE(text("Edit7"), QStringLiteral("Gy"));
            QCOMPARE(text("Edit8"), QStringLiteral("db"));
            QCOMPARE(text("Edit12"), QString::fromLatin1(s.stock));
            for (const char* cleared : {"Edit1", "Edit2", "Edit5", "Edit10", "Edit11", "Edit13", "Edit14", "Edit16"})
                QVERIFY2(text(cleared).isEmpty(), cleared);
            for (const char* off : {"Edit1", "Edit2", "Edit5"})
                QVERIFY2(!receipt.findChild<QLineEdit*>(QString::fromLatin1(off))->isEnabled(), off);
            QVERIFY(radio->isChecked() && !radio->isEnabled());
            QCOMPARE(mask->text(), QStringLiteral("          0,00"));
            QVERIFY(memo->toPlainText().isEmpty());
            QVERIFY(store->isEnabled());
        }
    }

    void immediateReceipt()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Anyag')"));
        RunningApp running(*db);
        vem::data::Workstation& ws = running.data().workstation();
        vem::db::Table* products = running.data().tbl_T_Termek;
        TForm24* d = productDialog(running);

        // A current warehouse confirmed: the receipt dialog opens on the held new row, also
        // when its search was left on another column (choosing the names orders the table).
        ws.setCurrentWarehouse(QStringLiteral("B"), QStringLiteral("Fő raktár"));
        QWidget* receipt = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form30")));
        QVERIFY(receipt);
        receipt->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->setChecked(true);
        d->Edit1->setText(QStringLiteral("Új csavar"));
        bool opened = false;
        {
            MessageScript script;
            script.expect(attention, receiptQuestion, Answer::Yes)
                .expect(attention, QStringLiteral("Megfelel a következő vemsor: Fő raktár"), Answer::Yes);
            ModalScript modal;
            modal.expect(QStringLiteral("Form30"), [&](QDialog*) {
                opened = true;
                QVERIFY(ws.v_tf);
                QCOMPARE(products->state(), vem::db::TableState::Edit);
                QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Új csavar"));
                QCOMPARE(receipt->findChild<QLineEdit*>(QStringLiteral("Edit6"))->text(), QStringLiteral("Új csavar"));
                QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
            });
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(opened);
        QVERIFY(!ws.v_tf);
        QCOMPARE(products->state(), vem::db::TableState::Browse);

        // A filter hiding the new product: the receipt still gets it, and the filter comes back.
        products->setFilter(QStringLiteral("MEGN = 'Anyag'"));
        products->setFiltered(true);
        d->Edit1->setText(QStringLiteral("Rejtett"));
        opened = false;
        {
            MessageScript script;
            script.expect(attention, receiptQuestion, Answer::Yes)
                .expect(attention, QStringLiteral("Megfelel a következő vemsor: Fő raktár"), Answer::Yes);
            ModalScript modal;
            modal.expect(QStringLiteral("Form30"), [&](QDialog*) {
                opened = true;
                QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Rejtett"));
                QCOMPARE(products->state(), vem::db::TableState::Edit);
            });
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(opened);
        QVERIFY(products->filtered());
        QCOMPARE(products->recordCount(), 1);

        // Confirmation refused and nothing chosen: the warehouse current before goes on.
        d->Edit1->setText(QStringLiteral("Harmadik"));
        {
            MessageScript script;
            script.expect(attention, receiptQuestion, Answer::Yes)
                .expect(attention, QStringLiteral("Megfelel a következő vemsor: Fő raktár"), Answer::No);
            ModalScript modal;
            modal.expect(QStringLiteral("Form28"), [](QDialog* dialog) { dialog->reject(); })
                .expect(QStringLiteral("Form30"), [](QDialog*) {});
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }

        // No current warehouse and none chosen: the product stays stored, no receipt.
        ws.clearCurrentWarehouse();
        d->Edit1->setText(QStringLiteral("Negyedik"));
        {
            MessageScript script;
            script.expect(attention, receiptQuestion, Answer::Yes)
                .expect(attention, QStringLiteral("Nincs kiválasztva a használni kívánt vemsor !!!"));
            ModalScript modal;
            modal.expect(QStringLiteral("Form28"), [](QDialog* dialog) { dialog->reject(); });
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
        }
        QStringList stored = serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek"));
        stored.sort();
        QCOMPARE(stored, (QStringList{"Anyag", "Harmadik", "Negyedik", "Rejtett", "Új csavar"}));
    }
};

QTEST_MAIN(ProductAddTest)
#include "product_add_test.moc"
