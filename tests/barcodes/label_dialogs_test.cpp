// The label dialogs inside the application on a test server: the series under its run's key and
// what its reset and close delete; the picker's searches, the codes stored for chosen products
// and their print, removed on close without touching the keyed runs of other workstations.
#include "barcodes/label_series.h"
#include "barcodes/label_sheet.h"
#include "barcodes/product_label_codes.h"
#include "barcodes/product_label_picker.h"
#include "barcodes/product_label_print.h"
#include "platform/db/table.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace vem::test;
using namespace vem::report;
using vem::barcodes::TForm128;
using vem::barcodes::TForm130;
using vem::barcodes::TForm131;
using vem::barcodes::TForm132;

namespace {

const QString warning = QStringLiteral("Figyelem:");
const QString changedText = QStringLiteral("A termék adatai időközben megváltoztak !!!");
const QString storedText = QStringLiteral(
    "A vonalkód adatok rögzítése megtörtént (ki lehet nyomtatni vagy újabb terméket választva újabb adatokat rögzíteni) !!!");

// Rows of other runs that no label dialog may touch: another workstation's keyed run, and (for
// the series) rows of the label print without a key.
void seedOtherRuns(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, VKOD, NUM, SZUR) VALUES ('csoport', NULL, 3, 77), "
                                 "('csoport2', NULL, 1, 77), ('Kalapács', 'K-1', NULL, NULL)"));
}

int count(TestDatabase& db, const QString& where)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp WHERE ") + where).value(0).toInt();
}

void fillSheet(vem::barcodes::LabelSheetFields* s, const QString& type, const QString& width, const QString& length,
               const QString& columns, const QString& label)
{
    s->ComboBox1->setEditText(type);
    s->MaskEdit2->setText(length);
    s->MaskEdit3->setText(width);
    s->MaskEdit8->setText(columns);
    s->MaskEdit9->setText(label);
}

TForm128* openSeries()
{
    auto* f = vem::ui::form<TForm128>();
    f->show();
    return f;
}

//! Presses `press` expecting the label preview; the codes it prints.
QStringList previewedCodes(QAbstractButton* press)
{
    QStringList codes;
    ModalScript modal;
    modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
        for (const CapturedText& t : captureTexts(qobject_cast<PreviewWindow*>(d)->document()))
            if (t.element == u"BarCode1")
                codes << t.text;
        d->reject();
    });
    press->click();
    QString why;
    if (!modal.verify(&why))
        codes << why;
    return codes;
}

void seedProducts(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AMEGN, NMEGN, CIKKSZ, KODSZ, TKODSZ, GYART) VALUES "
                                 "('Alma', 'Apple', 'Apfel', 'C-ALMA', '1000000001', 'TK-ALMA', 'Kert'), "
                                 "('alma lé', 'apple juice', 'Apfelsaft', 'C-LE', NULL, 'TK-LE', 'Kert'), "
                                 "('Körte', 'Pear', 'Birne', 'A-KORTE', '1000000003', 'TK-KORTE', 'Kert'), "
                                 "('Szilva', 'Plum', 'Pflaume', 'C-SZILVA', '1000000004', '', 'Kert')"));
}

TForm130* openPicker(RunningApp& running)
{
    running.data().tbl_T_Termek->refresh();
    auto* f = vem::ui::form<TForm130>();
    f->show();
    return f;
}

bool goTo(vem::db::Table& products, const QString& name)
{
    return products.locate(QStringLiteral("MEGN"), name);
}

} // namespace

class LabelDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        // No printer's queue here: the print's preview shows a PDF file's dots.
        vem::report::sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    }

    // Show, a series of one and one of 250 under their keys, "Generálás" disabled after each
    // until "Alaphelyzet", which, like the close, deletes the run's rows and nothing else.
    void series()
    {
        VEM_SCHEMA_DATABASE(db);
        seedOtherRuns(*db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        QCOMPARE(f->windowTitle(), QStringLiteral("Vonalkódok generálása /soroztban/:"));
        QCOMPARE(f->Sheet->ComboBox1->currentText(), QStringLiteral("Codabar"));
        QCOMPARE(f->Sheet->MaskEdit6->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(f->Sheet->MaskEdit2->text().trimmed(), QString());
        QCOMPARE(f->Label3->text(), QStringLiteral("0%"));
        QVERIFY(!f->Label3->isEnabled());
        QVERIFY(f->BitBtn1->isEnabled());
        const qint64 firstKey = *f->run().key();

        f->MaskEdit1->setText(QStringLiteral("1"));
        fillSheet(f->Sheet, QStringLiteral("Interleaved 2 of 5"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        const QStringList one = previewedCodes(f->BitBtn1);
        const qint64 key = *f->run().key();
        QVERIFY(key != firstKey); // a new key at every generation
        QCOMPARE(f->Label3->text(), QStringLiteral("100%"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT VKOD FROM Vkod_tmp WHERE SZUR = %1").arg(key)), one);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{10}$")).match(one.first()).hasMatch());
        QVERIFY(!f->BitBtn1->isEnabled());

        // Reached again without a reset (the button enabled by hand), the generation still ends
        // the run that holds a row before it begins its own.
        f->BitBtn1->setEnabled(true);
        QCOMPARE(previewedCodes(f->BitBtn1).size(), 1);
        const qint64 again = *f->run().key();
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(key)), 0);
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(again)), 1);

        f->BitBtn2->click(); // Alaphelyzet
        QVERIFY(f->BitBtn1->isEnabled());
        QCOMPARE(f->MaskEdit1->text().trimmed(), QString());
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(again)), 0);
        f->MaskEdit1->setText(QStringLiteral("250"));
        fillSheet(f->Sheet, QStringLiteral("Code 128"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        const QStringList many = previewedCodes(f->BitBtn1);
        const qint64 second = *f->run().key();
        QCOMPARE(many.size(), 250);
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(second)), 250);
        QCOMPARE(f->ProgressBar1->value(), 250);
        QVERIFY(!f->BitBtn1->isEnabled());
        // The other runs stay through generation, reset and close.
        f->close();
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(second)), 0);
        QCOMPARE(count(*db, QStringLiteral("SZUR = 77")), 2);
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL")), 1);
        QVERIFY(!running.data().tbl_Vkod_tmp->filtered());
    }

    // The count's checks and a refused sheet: nothing stored, "Generálás" disabled until reset.
    void seriesChecks_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("message");
        QTest::newRow("no count") << "" << "0" << "Generálandó kódok számának megadása kötelező !!!";
        QTest::newRow("0") << "0" << "0" << "Generálandó kódok száma nem lehet nulla !!!";
        QTest::newRow("000") << "000" << "0" << "Generálandó kódok száma nem lehet nulla !!!";
        QTest::newRow("blank inside") << "1 2" << "0" << "Hibás számformátum: Generálandó kódok sz. !!!";
        QTest::newRow("margin emptied") << "5" << "" << "A papír margóinak megadása kötelező (lehet nulla is) !!!";
        QTest::newRow("blank in a margin") << "5" << "1 2" << "Hibás számformátum: Bal margó [mm] !!!";
    }
    void seriesChecks()
    {
        QFETCH(QString, count);
        QFETCH(QString, margin);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        f->MaskEdit1->setText(count);
        fillSheet(f->Sheet, QStringLiteral("Codabar"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        f->Sheet->MaskEdit6->setText(margin);
        MessageScript messages;
        messages.expect(warning, message);
        f->BitBtn1->click();
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(::count(*db, QStringLiteral("1 = 1")), 0);
        QVERIFY(!f->BitBtn1->isEnabled());
        f->BitBtn2->click();
        QVERIFY(f->BitBtn1->isEnabled());
        f->close();
    }

    // A close asked while the codes are generated stops after the batch under way: no preview,
    // and the run's rows are deleted.
    void closeDuringGeneration()
    {
        VEM_SCHEMA_DATABASE(db);
        seedOtherRuns(*db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        qint64 drawn = 0;
        bool resetMeanwhile = true;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == TForm128::batchRows + 10) {
                resetMeanwhile = f->BitBtn2->isEnabled();
                f->close();
            }
            return drawn;
        });
        f->MaskEdit1->setText(QStringLiteral("100000"));
        fillSheet(f->Sheet, QStringLiteral("Codabar"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        f->BitBtn1->click(); // no preview is expected
        QTRY_VERIFY(!f->isVisible());
        QVERIFY(!resetMeanwhile); // "Alaphelyzet" is off while the codes are generated
        QCOMPARE(drawn, qint64(2 * TForm128::batchRows));
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL OR SZUR = 77")), 3);
        QCOMPARE(count(*db, QStringLiteral("1 = 1")), 3);
        f->setCodeDraw({});
    }

    // The picker's six searches: begins-with, letter case counting, in the chosen column's order;
    // the products' order put back at close, a product filter set elsewhere kept in the list.
    void pickerSearches_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // the current product's name after typing
        QTest::newRow("name") << 0 << "Kö" << "Körte";
        QTest::newRow("name, case counts") << 0 << "alma" << "alma lé";
        QTest::newRow("name, no match stays") << 0 << "Zz" << "Alma";
        QTest::newRow("English name") << 1 << "P" << "Pear";
        QTest::newRow("German name") << 2 << "Pf" << "Szilva";
        QTest::newRow("article number") << 3 << "C-S" << "Szilva";
        QTest::newRow("code number") << 4 << "1000000003" << "Körte";
        QTest::newRow("product code") << 5 << "TK-L" << "alma lé";
    }
    void pickerSearches()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        products.setFilter(QStringLiteral("GYART = 'Kert'"));
        products.setFiltered(true);
        TForm130* f = openPicker(running);
        QCOMPARE(f->windowTitle(), QStringLiteral("Vonalkódok nyomtatása kiválasztott termékekhez:"));
        QCOMPARE(f->Label2->text(), QStringLiteral("4"));
        QCOMPARE(f->DBGrid1->model()->columnCount(), 13);
        QCOMPARE(f->DBGrid1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Szálesség"));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Alma")); // by name, the first
        f->RadioButtons[size_t(column)]->click();
        QVERIFY(f->Edits[size_t(column)]->isEnabled());
        f->Edits[size_t(column)]->setText(typed);
        const QString current = column == 1 ? products.asString(u"AMEGN") : products.asString(u"MEGN");
        QCOMPARE(current, found);
        f->close();
        QCOMPARE(products.indexFieldNames(), QStringLiteral("CIKKSZ"));
        QVERIFY(products.filtered());
        QCOMPARE(products.filter(), QStringLiteral("GYART = 'Kert'"));
    }

    // The codes dialog: the codes a product lacks disabled, its checks, 3 + 2 copies stored as
    // five rows, the print button following the count, the print of the keyless rows only in
    // name order, and their removal at the print's close.
    void codesAndPrint()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        seedOtherRuns(*db);
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vkod_tmp WHERE SZUR IS NULL"));
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        TForm130* picker = openPicker(running);
        QVERIFY(goTo(products, QStringLiteral("alma lé")));
        auto* codes = vem::ui::form<TForm131>();
        ModalScript modal;
        modal.expect(QStringLiteral("Form131"), [&](QDialog*) {
            QCOMPARE(codes->Edit1->text(), QStringLiteral("alma lé"));
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (0 db)"));
            QVERIFY(!codes->BitBtn2->isEnabled());
            QVERIFY(codes->CheckBox1->isEnabled() && codes->CheckBox3->isEnabled());
            QVERIFY(!codes->CheckBox2->isEnabled() && !codes->MaskEdit2->isEnabled()); // no KODSZ
            MessageScript messages;
            messages.expect(warning, QStringLiteral("Nem lett megadva, hogy melyik mezőhöz hány példányban legyen nyomtatva vonalkód !!!"));
            codes->BitBtn1->click();
            codes->CheckBox1->setChecked(true);
            codes->CheckBox3->setChecked(true);
            codes->MaskEdit1->setText(QStringLiteral("3"));
            messages.expect(warning, QStringLiteral("A vonalkód példányszámát meg kell adni !!!"));
            codes->BitBtn1->click();
            codes->MaskEdit3->setText(QStringLiteral("2"));
            codes->MaskEdit2->setText(QStringLiteral("0")); // unticked, still refused
            messages.expect(warning, QStringLiteral("A vonalkód példányszáma nem lehet nulla !!!"));
            codes->BitBtn1->click();
            codes->MaskEdit2->clear();
            codes->MaskEdit1->setText(QStringLiteral("1 2"));
            messages.expect(warning, QStringLiteral("Hibás számformátum: Példányban (Cikkszám) !!!"));
            codes->BitBtn1->click();
            QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL")), 0);
            codes->MaskEdit1->setText(QStringLiteral("3"));
            messages.expect(warning, storedText);
            codes->BitBtn1->click();
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (5 db)"));
            QVERIFY(codes->BitBtn2->isEnabled());
            codes->close();
        });
        doubleClickView(picker->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '|', VKOD) FROM Vkod_tmp WHERE SZUR IS NULL ORDER BY VKOD")),
                 (QStringList{QStringLiteral("alma lé|C-LE"), QStringLiteral("alma lé|C-LE"), QStringLiteral("alma lé|C-LE"),
                              QStringLiteral("alma lé|TK-LE"), QStringLiteral("alma lé|TK-LE")}));
        picker->close();
        // Rows left at the picker's close are counted next time; another product's rows join them.
        picker = openPicker(running);
        QVERIFY(goTo(products, QStringLiteral("Alma")));
        auto* print = vem::ui::form<TForm132>();
        ModalScript second;
        second.expect(QStringLiteral("Form131"), [&](QDialog*) {
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (5 db)"));
            codes->CheckBox2->setChecked(true);
            codes->MaskEdit2->setText(QStringLiteral("1"));
            MessageScript messages;
            messages.expect(warning, storedText);
            codes->BitBtn1->click();
            VEM_VERIFY_SCRIPT(messages);
            codes->BitBtn2->click();
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (0 db)"));
            QVERIFY(!codes->BitBtn2->isEnabled());
            codes->close();
        });
        second.expect(QStringLiteral("Form132"), [&](QDialog*) {
            QCOMPARE(print->windowTitle(), QStringLiteral("Vonalkódok generálása /adott termékhez/:"));
            QCOMPARE(print->Label2->text(), QStringLiteral("6"));
            QCOMPARE(print->MaskEdit1->text().trimmed(), QStringLiteral("6"));
            fillSheet(print->Sheet, QStringLiteral("Code 39"), QStringLiteral("100"), QStringLiteral("60"), QStringLiteral("2"),
                      QStringLiteral("20"));
            // On a PDF file's dots (no printer's queue here) the ten characters of Code 39 need
            // more than a 40 mm column: the series code prints as its text, and the print says so.
            MessageScript narrow;
            narrow.expect(warning, QStringLiteral("Az etikett oszlopa túl keskeny: 1 db kód vonalkódja nem fér el benne, ezek "
                                                  "vonalkód nélkül, csak szövegként nyomtatódnak !!!\n1000000001"));
            // In name order: "Alma" before "alma lé" as the server's collation orders them.
            const QStringList printed = previewedCodes(print->BitBtn1);
            VEM_VERIFY_SCRIPT(narrow);
            QCOMPARE(printed.size(), 6);
            QCOMPARE(printed.first(), QStringLiteral("1000000001"));
            QCOMPARE(QStringList(printed.mid(1)).join(u','),
                     QStringLiteral("C-LE,C-LE,C-LE,TK-LE,TK-LE").split(u',').join(u','));
            print->close();
        });
        doubleClickView(picker->DBGrid1);
        VEM_VERIFY_SCRIPT(second);
        picker->close();
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL")), 0);
        QCOMPARE(count(*db, QStringLiteral("SZUR = 77")), 2);
    }

    // A product re-coded on another workstation after the codes dialog showed it: refused, and
    // shown again as stored; nothing stored.
    void productChangedMeanwhile()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        TForm130* picker = openPicker(running);
        QVERIFY(goTo(*running.data().tbl_T_Termek, QStringLiteral("Körte")));
        auto* codes = vem::ui::form<TForm131>();
        ModalScript modal;
        modal.expect(QStringLiteral("Form131"), [&](QDialog*) {
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET CIKKSZ = 'A-KORTE2' WHERE MEGN = 'Körte'"));
            codes->CheckBox1->setChecked(true);
            codes->MaskEdit1->setText(QStringLiteral("2"));
            MessageScript messages;
            messages.expect(warning, changedText);
            codes->BitBtn1->click();
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(codes->Edit2->text(), QStringLiteral("A-KORTE2"));
            QCOMPARE(count(*db, QStringLiteral("1 = 1")), 0);
            // A code that did not change may still be stored.
            codes->CheckBox1->setChecked(false);
            codes->CheckBox3->setChecked(true);
            codes->MaskEdit3->setText(QStringLiteral("1"));
            messages.expect(warning, storedText);
            codes->BitBtn1->click();
            QCOMPARE(count(*db, QStringLiteral("VKOD = 'TK-KORTE'")), 1);
            codes->close();
        });
        doubleClickView(picker->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        picker->close();
    }

    // The print's close waits out a short table lock of another workstation, then removes only
    // the rows without a key, printed or not.
    void printCloseWaitsForALock()
    {
        VEM_SCHEMA_DATABASE(db);
        seedOtherRuns(*db);
        RunningApp running(*db);
        auto* print = vem::ui::form<TForm132>();
        print->show();
        QCOMPARE(print->Label2->text(), QStringLiteral("1"));
        std::atomic<bool> locked = false;
        const auto server = db->server();
        const QString name = db->name();
        std::thread other([&] {
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("locker"));
                c.setHostName(server.host);
                c.setPort(server.port);
                c.setUserName(server.user);
                c.setPassword(server.password);
                c.setDatabaseName(name);
                if (c.open()) {
                    QSqlQuery q(c);
                    q.exec(QStringLiteral("LOCK TABLES Vkod_tmp WRITE"));
                    locked = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(600));
                    q.exec(QStringLiteral("UNLOCK TABLES"));
                }
                locked = true;
            }
            QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        });
        while (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QElapsedTimer waited;
        waited.start();
        print->close();
        other.join();
        QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL")), 0);
        QCOMPARE(count(*db, QStringLiteral("SZUR = 77")), 2);
    }
};

QTEST_MAIN(LabelDialogsTest)
#include "label_dialogs_test.moc"
