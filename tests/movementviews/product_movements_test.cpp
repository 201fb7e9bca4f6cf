// TForm82 inside the application on a test server, opened as the product overview opens it (the
// product table on the product, the warehouse table refreshed): the product's rows read through
// the server's filter and equal to the workstation's evaluation of it, names that hold quotes
// and wildcard characters or begin another name, the orders, a choice and a failed one, which
// dialog each kind of row opens, the print, and every table view put back on close.
#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "movementviews/product_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/report/output.h"
#include "tests/movementviews/movement_list_checks.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::TForm82;

namespace {

TForm82* open(vem::data::TDataModule2& data, const QString& product)
{
    data.tbl_Vemsor->refresh();
    if (!data.tbl_T_Termek->locate(u"MEGN", product))
        return nullptr;
    auto* f = vem::ui::form<TForm82>();
    f->show();
    return f;
}

void choose(TForm82* f, const QString& warehouse)
{
    f->ComboBox2->setEditText(warehouse);
    f->SpeedButton3->click();
}

// Rows of slot E whose names a pattern or a prefix would confuse with a product's name.
void seedAwkwardNames(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AKTIV, UJ) VALUES ('O''Neil', 1, 0), ('O''''Neil', 1, 0), "
                                 "('100%', 1, 0), ('A_B', 1, 0), ('Csavar*', 1, 0), ('Nincs sora', 1, 0)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg (TTSZ, MEGN, BEVBIZ) VALUES (11, 'O''Neil', 'B'), (12, 'O''''Neil', 'B'), "
                                 "(13, '100%', 'B'), (14, '1000', 'B'), (15, '100% pamut', 'B'), (16, 'A_B', 'B'), (17, 'AxB', 'B'), "
                                 "(18, 'Csavar*', 'B'), (19, 'Csavar*M8', 'B'), (20, 'Csavar M8', 'B'), (21, 'csavar', 'B'), "
                                 "(22, 'Nincs', 'B')"));
}

} // namespace

class ProductMovementsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Only the product's rows of the first warehouse are read, through the server's filter; the
    // product table is left as it stands.
    void show()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->refresh();
        QVERIFY(data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
        const vem::db::TableView products = data.tbl_T_Termek->view();
        TForm82* f = open(data, QStringLiteral("Csavar"));
        QVERIFY(f);
        QCOMPARE(slotsRead(data), QStringLiteral("E"));
        vem::db::Table& rows = *data.movementTable(u'E');
        QCOMPARE(rows.rowsHeld(), 6);
        QCOMPARE(f->windowTitle(), QStringLiteral("Termék vemsori mozgás tételei:"));
        QCOMPARE(f->Label1->text(), QStringLiteral("Termék mozgási tételeinek száma"));
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("6"));
        QCOMPARE(f->ComboBox2->count(), 2);
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
        QCOMPARE(f->DBNavigator1->dataSource(), data.movementSource(u'E'));
        QCOMPARE(rows.indexFieldNames(), QStringLiteral("TTSZ"));
        QCOMPARE(rows.filter(), QStringLiteral("MEGN = 'Csavar'"));
        QVERIFY(rows.filtered());
        compareView(data.tbl_T_Termek->view(), products, QStringLiteral("products"));
        // The product fields show the product, wherever the grid stands.
        rows.last();
        QCOMPARE((QStringList{f->DBEdit1->text(), f->DBEdit2->text(), f->DBEdit3->text(), f->DBEdit4->text(), f->DBEdit5->text()}),
                 (QStringList{QStringLiteral("Csavar"), QStringLiteral("CS-1"), QStringLiteral("Kovács Bt"), QStringLiteral("db"),
                              QStringLiteral("12,5")}));

        checkOrders(f, rows, *db, QStringLiteral("VemzE_mozg WHERE MEGN = 'Csavar'"), QStringLiteral("6"));
        checkOpening(f, rows, QStringLiteral("Form83"), {1, 2, 3, 4, 5, 6},
                     QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        QCOMPARE(slotsRead(data), QStringLiteral("E"));
        QCOMPARE(printedHeader(f->SpeedButton1), (QStringList{QStringLiteral("Termék Vemsori Mozgás Tételei"),
                                                              QStringLiteral("Vemsor név: Alsó raktár"),
                                                              QStringLiteral("Rendezettség: Dátum")}));
        f->BitBtn1->click();
    }

    // The print holds the product's rows only, in the order they stand in, as a PDF.
    void printsTheProductsRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        TForm82* f = open(running.data(), QStringLiteral("Csavar"));
        QVERIFY(f);
        order(f, QStringLiteral("Dátum"));
        QString text;
        ModalScript modal;
        modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
            vem::report::Document& document = qobject_cast<vem::report::PreviewWindow*>(d)->document();
            QCOMPARE(document.pageCount(), 2);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("termek.pdf"));
            QString error;
            QVERIFY2(vem::report::writePdf(document, pdf, &error), qPrintable(error));
            QProcess p;
            p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            QVERIFY(p.waitForFinished(60000));
            text = QString::fromUtf8(p.readAllStandardOutput());
            const QString pages = qEnvironmentVariable("VEMSOR_MOVEMENT_LIST_PAGES");
            if (!pages.isEmpty())
                QVERIFY(vem::report::renderPage(document, 0, 96).save(QDir(pages).filePath(QStringLiteral("Form82.png"))));
        });
        f->SpeedButton1->click();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(text.count(u'\f'), 2);
        for (const char* expected : {"Termék Vemsori Mozgás Tételei", "Vemsor név: Alsó raktár", "Rendezettség: Dátum"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The six rows of the product by date (items 4, 2, 3, 1, 5, 6), none of the renamed one.
        QStringList documents;
        for (const char* number : {"SZ-4", "SZ-2", "SZ-3", "SZ-1"})
            documents << QString::fromLatin1(number);
        qsizetype at = 0;
        for (const QString& number : documents) {
            const qsizetype found = text.indexOf(number, at);
            QVERIFY2(found >= at, qPrintable(number));
            at = found;
        }
        QVERIFY(text.contains(QStringLiteral("RAK-1")));
        QVERIFY(!text.contains(QStringLiteral("SZ-7")));
        QVERIFY(!text.contains(QStringLiteral("Régi név")));
        f->BitBtn1->click();
    }

    // A name is matched letter for letter: quotes, "%", "*" and "_" are characters like any
    // other, and a name that begins another takes none of the other's rows. The rows the server
    // selects are the rows the workstation's evaluation of the same filter lets through.
    void namesMatchExactly()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        seedAwkwardNames(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const struct {
            const char* product;
            const char* items;
        } cases[] = {
            {"Csavar", "1,2,3,4,5,6"}, {"O'Neil", "11"}, {"O''Neil", "12"}, {"100%", "13"},
            {"A_B", "16"},             {"Csavar*", "18"}, {"Nincs sora", ""},
        };
        vem::db::Table& rows = *data.movementTable(u'E');
        for (const auto& c : cases) {
            const QString product = QString::fromUtf8(c.product);
            TForm82* f = open(data, product);
            QVERIFY2(f, c.product);
            const QStringList expected = QString::fromLatin1(c.items).split(u',', Qt::SkipEmptyParts);
            QCOMPARE(rows.rowsHeld(), int(expected.size()));
            QCOMPARE(f->Label2->text(), QString::number(expected.size()));
            QCOMPARE(walk(rows, {QStringLiteral("TTSZ")}), expected);
            // The same filter evaluated on the workstation over every row of the warehouse.
            rows.setFiltered(false);
            QCOMPARE(rows.rowsHeld(), 22 - 10 + 7);
            rows.setFiltered(true);
            QCOMPARE(rows.rowsHeld(), 22 - 10 + 7);
            QVERIFY2(walk(rows, {QStringLiteral("TTSZ")}) == expected, c.product);
            f->BitBtn1->click();
        }
        QCOMPARE(vem::data::ProductMovementFilter(QStringLiteral("O'Neil")), QStringLiteral("MEGN = 'O''Neil'"));
    }

    // The warehouse box lists the warehouses as stored at every show: an unchanged list starts
    // again on its first entry, names another workstation changed in between are listed, and
    // the first of them is the warehouse shown.
    void warehouseBoxFollowsTheTable()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm82* f = open(data, QStringLiteral("Csavar"));
        QVERIFY(f);
        const auto entries = [&f] {
            QStringList e;
            for (int i = 0; i < f->ComboBox2->count(); ++i)
                e << f->ComboBox2->itemText(i);
            return e;
        };
        QCOMPARE(entries(), (QStringList{QStringLiteral("Alsó raktár"), QStringLiteral("Felső raktár")}));
        f->ComboBox2->setCurrentIndex(1);
        f->BitBtn1->click();

        f = open(data, QStringLiteral("Csavar"));
        QCOMPARE(entries(), (QStringList{QStringLiteral("Alsó raktár"), QStringLiteral("Felső raktár")}));
        QCOMPARE(f->ComboBox2->currentIndex(), 0);
        QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Alsó raktár"));
        f->BitBtn1->click();

        VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET RNEV = 'Alsó raktár 2' WHERE RNEV = 'Alsó raktár'"));
        VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET RNEV = 'Középső raktár' WHERE RNEV = 'Felső raktár'"));
        f = open(data, QStringLiteral("Csavar"));
        QCOMPARE(entries(), (QStringList{QStringLiteral("Alsó raktár 2"), QStringLiteral("Középső raktár")}));
        QCOMPARE(f->ComboBox2->currentText(), QStringLiteral("Alsó raktár 2"));
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár 2"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
        QCOMPARE(f->Label2->text(), QStringLiteral("6"));
        f->BitBtn1->click();
    }

    // A choice lists the same product in the chosen warehouse; a name no warehouse has leaves
    // the shown one; the close gives every table its view back, the table shown first too.
    void choices()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        setUnusualViews(data);
        const Views before = viewsOf(data);
        // Warehouses by slot letter: slot A's comes first, where Alma has one row.
        TForm82* f = open(data, QStringLiteral("Alma"));
        QVERIFY(f);
        QCOMPARE(f->Label5->text(), QStringLiteral("Felső raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("1"));
        choose(f, QStringLiteral(" Alsó raktár "));
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
        QCOMPARE(f->Label2->text(), QStringLiteral("0"));
        QCOMPARE(f->productName(), QStringLiteral("Alma"));
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
            f->BitBtn4->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
            choose(f, QStringLiteral("Nincs ilyen"));
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(f->Label5->text(), QStringLiteral("Alsó raktár"));
        QCOMPARE(f->DBGrid1->dataSource(), data.movementSource(u'E'));
        {
            MessageScript messages;
            messages.expect(errorCaption, QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));
            order(f, QStringLiteral("Dátum"));
            VEM_VERIFY_SCRIPT(messages);
        }
        // Another user's row of the product comes in with the next choice.
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzE_mozg (TTSZ, MEGN, BEVBIZ) VALUES (8, 'Alma', 'BEV-8')"));
        choose(f, QStringLiteral("Alsó raktár"));
        QCOMPARE(f->Label2->text(), QStringLiteral("1"));
        QCOMPARE(data.movementTable(u'A')->filter(), QStringLiteral("MEGN = 'Alma'"));
        f->BitBtn1->click();
        compareViews(viewsOf(data), before);
        QCOMPARE(data.movementTable(u'A')->recordCount(), 1);
        QCOMPARE(data.movementTable(u'E')->recordCount(), 8);
    }
};

QTEST_MAIN(ProductMovementsTest)
#include "product_movements_test.moc"
