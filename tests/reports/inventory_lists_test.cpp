// TForm94, TForm96, TForm97 and the inventory lists inside the application on a test server:
// counts and refreshes, every slot's products by warehouse (stocks of 0 and below left out), the
// warehouses that cannot be shown, the product filter back after each, the slot names of the list
// by product in its modeless preview, and both layouts against golden captures.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "reports/inventory_by_product.h"
#include "reports/inventory_by_warehouse.h"
#include "reports/inventory_print_by_warehouse.h"
#include "reports/inventory_reports.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/reports/product_view_checks.h"
#include "tests/support/report_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::reports::TForm94;
using vem::reports::TForm96;
using vem::reports::TForm97;

namespace {

// Caption and text of the message box each rejected warehouse is expected to raise; the same pair
// is checked on the screen list and the printed list.
const QString errorCaption = QStringLiteral("Hiba történt:");
const QString notSettable = QStringLiteral("Nem állíthatók be a vemsor adatai !!!");

// A warehouse in every slot ("Raktár A" ... "Raktár J", slot C's code in lower case), one whose
// code is no slot; products with stocks above, at and below 0 in the slots.
void seedInventories(TestDatabase& db)
{
    // One tuple per slot, named "Raktár" plus the slot letter. Slot C's code is stored as "c", so
    // reports must match slot codes without regard to case.
    QStringList warehouses;
    for (const QChar slot : vem::data::warehouseSlots())
        warehouses << QStringLiteral("('Raktár %1', '%2')").arg(slot).arg(slot == u'C' ? QStringLiteral("c") : QString(slot));
    // This warehouse's code "K" matches no slot, so it can be chosen by name but never shown.
    warehouses << QStringLiteral("('Rossz kód', 'K')");
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ") + warehouses.join(u','));
    QStringList products;
    // Products are inserted in this order, not by name, so any sorted output proves the reports
    // sort by MEGN.
    const QStringList names = {QStringLiteral("Csavar"), QStringLiteral("Alma"), QStringLiteral("Körte"), QStringLiteral("Szilva"),
                               QStringLiteral("Fúró")};
    for (int p = 0; p < names.size(); ++p) {
        QStringList values;
        // Ten pairs, in the same order as the column list built below: KESZL then TTSZ for each
        // slot. The stock formula only yields -1.5, -0.5, 0.5, 1.5 or 2.5. For example, p=1, s=0
        // gives 7 % 5 - 1.5 = 0.5, and p=0, s=0 gives -1.5. The TTSZ value is p*10+s. AKTK is
        // p*2.5, so it runs 0, 2.5, 5, 7.5, 10.
        for (int s = 0; s < 10; ++s)
            values << QString::number(((p * 7 + s * 3) % 5) - 1.5) << QString::number(p * 10 + s);
        products << QStringLiteral("('%1', 'C-%2', 'Gyártó', 'db', %3, %4)").arg(names[p]).arg(p).arg(p * 2.5).arg(values.join(u','));
    }
    QStringList columns;
    for (const QChar slot : vem::data::warehouseSlots())
        columns << QStringLiteral("KESZL") + slot << QStringLiteral("TTSZ") + slot;
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, %1) VALUES %2").arg(columns.join(u','), products.join(u',')));
}

// Expected list straight from the server: names with stock above 0 in the slot, sorted as the
// reports sort them.
QStringList namesWithStock(TestDatabase& db, QChar slot)
{
    return serverColumn(db, QStringLiteral("SELECT MEGN FROM Termek WHERE KESZL%1 > 0 ORDER BY MEGN").arg(slot));
}

// The command opens the dialog modally and blocks, so the expectation must be registered before
// the command is called. The player runs while the dialog is open. A failed QVERIFY inside the
// lambda returns only from the lambda; the script check afterwards still runs.
template <typename Dialog>
void withDialog(RunningApp& running, const QString& name, void (vem::app::TForm1::*command)(), const std::function<void(Dialog*)>& player)
{
    ModalScript modal;
    modal.expect(name, [&](QDialog* d) {
        auto* f = qobject_cast<Dialog*>(d);
        QVERIFY(f);
        player(f);
    });
    (running.app.mainWindow()->*command)();
    VEM_VERIFY_SCRIPT(modal);
}

} // namespace

class InventoryListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Any dialog that no script expects fails the test instead of blocking it.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The count at show, after a refresh, and after the filter builder and the overview close.
    void byProductCounts()
    {
        VEM_SCHEMA_DATABASE(db);
        seedInventories(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        // AKTK < 5 keeps Csavar (0) and Alma (2.5), so the overview starts at 2.
        products.setFilter(QStringLiteral("AKTK < 5"));
        products.setFiltered(true);
        withDialog<TForm94>(running, QStringLiteral("Form94"), &vem::app::TForm1::ttekints6Click, [&](TForm94* f) {
            QCOMPARE(f->Label2->text(), QStringLiteral("2"));
            // Column index 10 for KESZLH puts the grid's layout under test, not just its contents.
            QCOMPARE(f->DBGrid1->columnOf(u"KESZLH"), 10);
            // Figures stand right, as in the by-warehouse grid; names left.
            for (const vem::forms::GridColumn& c : f->DBGrid1->columns())
                QVERIFY2(bool(c.alignment & Qt::AlignRight) == (c.field != u"MEGN" && c.field != u"CIKKSZ"), qPrintable(c.field));
            // Inserted behind the dialog's back. The count only changes once the navigator
            // refreshes.
            VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTK) VALUES ('Új', 'C-9', 1)"));
            f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Refresh);
            QCOMPARE(f->Label2->text(), QStringLiteral("3"));
            // Each narrowing dialog sets AKTK < 2, which leaves Csavar (0) and "Új" (1). A count
            // of 2 rather than 3 shows the overview recounts after the dialog is rejected.
            for (const char* name : {"Form105", "Form78"}) {
                ModalScript narrowing;
                narrowing.expect(QString::fromLatin1(name), [&](QDialog* d) {
                    products.setFilter(QStringLiteral("AKTK < 2"));
                    d->reject();
                });
                (name == QByteArray("Form105") ? f->SpeedButton1 : f->BitBtn2)->click();
                VEM_VERIFY_SCRIPT(narrowing);
                QCOMPARE(f->Label2->text(), QStringLiteral("2"));
                // Restored so the second dialog also starts from three rows.
                products.setFilter(QStringLiteral("AKTK < 5"));
            }
            f->BitBtn1->click();
        });
        // The overview must leave the table's filter as it was set before the dialog opened.
        QCOMPARE(products.view().filter, QStringLiteral("AKTK < 5"));
    }

    // Every slot's warehouse on screen and on paper: only stocks above 0, the slot's columns;
    // another warehouse replaces the filter; names that cannot be shown change nothing; the
    // builder's filter back after each dialog.
    void byWarehouse()
    {
        VEM_SCHEMA_DATABASE(db);
        seedInventories(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        setBuilderFilter(products);
        withDialog<TForm96>(running, QStringLiteral("Form96"), &vem::app::TForm1::ttekints7Click, [&](TForm96* f) {
            // The first warehouse by name is shown at once.
            QCOMPARE(f->Label5->text(), QStringLiteral("Raktár A"));
            QCOMPARE(shownNames(products), namesWithStock(*db, u'A'));
            for (const QChar slot : vem::data::warehouseSlots()) {
                f->ComboBox1->setEditText(QStringLiteral("Raktár ") + slot);
                f->SpeedButton1->click();
                QCOMPARE(shownNames(products), namesWithStock(*db, slot));
                QCOMPARE(f->Label2->text(), QString::number(namesWithStock(*db, slot).size()));
                QCOMPARE(f->Label5->text(), QStringLiteral("Raktár ") + slot);
                // The slot's stock and TTSZ columns must land at indexes 4 and 5 whichever slot is
                // shown.
                QCOMPARE(f->DBGrid1->columnOf(QStringLiteral("KESZL") + slot), 4);
                QCOMPARE(f->DBGrid1->columnOf(QStringLiteral("TTSZ") + slot), 5);
            }
            // An unknown name, a warehouse whose code is no slot, and a name differing only in
            // case. Each must raise the message and keep the last slot shown, J, from the loop
            // above.
            for (const QString& name : {QStringLiteral("Nincs ilyen"), QStringLiteral("Rossz kód"), QStringLiteral("raktár a")}) {
                MessageScript messages;
                messages.expect(errorCaption, notSettable);
                f->ComboBox1->setEditText(name);
                f->SpeedButton1->click();
                VEM_VERIFY_SCRIPT(messages);
                QCOMPARE(products.view().filter, QStringLiteral("KESZLJ > 0"));
                QCOMPARE(f->Label5->text(), QStringLiteral("Raktár J"));
            }
            f->close();
        });
        checkBuilderFilterBack(products);

        withDialog<TForm97>(running, QStringLiteral("Form97"), &vem::app::TForm1::Listzs9Click, [&](TForm97* f) {
            // C covers the lower-case code. Its stocks still come from KESZLC.
            for (const QChar slot : {u'C', u'H'}) {
                f->ComboBox1->setEditText(QStringLiteral("Raktár ") + slot);
                ModalScript preview;
                preview.expect(QStringLiteral("QuickReport98"), [&](QDialog* d) {
                    const QList<CapturedText> texts = captureTexts(qobject_cast<PreviewWindow*>(d)->document());
                    QCOMPARE(textsOf(texts, u"QRDBText10"), namesWithStock(*db, slot));
                    // The server's stocks rendered with a comma decimal separator, e.g. 0.5
                    // becomes "0,5", matching the report's number format.
                    QCOMPARE(textsOf(texts, u"QRDBText15"),
                             serverColumn(*db, QStringLiteral("SELECT REPLACE(CAST(KESZL%1 AS DOUBLE), '.', ',') FROM Termek WHERE KESZL%1 > 0 ORDER BY MEGN").arg(slot)));
                    QCOMPARE(textsOf(texts, u"QRLabel6").value(0), QStringLiteral("Vemsor: Raktár ") + slot);
                    d->reject();
                });
                f->BitBtn1->click();
                VEM_VERIFY_SCRIPT(preview);
            }
            // A warehouse whose code is no slot gives the message and no preview.
            MessageScript messages;
            messages.expect(errorCaption, notSettable);
            f->ComboBox1->setEditText(QStringLiteral("Rossz kód"));
            f->BitBtn1->click();
            VEM_VERIFY_SCRIPT(messages);
            f->BitBtn2->click();
        });
        checkBuilderFilterBack(products);
    }

    // The list by product: the warehouses' names read again, "-" for slots none holds, the
    // builder's filter in force, the main window usable beside the preview.
    void byProductList()
    {
        VEM_SCHEMA_DATABASE(db);
        seedInventories(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        setBuilderFilter(products);
        // Positions the warehouse table so it has been read before the rows are deleted on the
        // server.
        running.data().tbl_Vemsor->first();
        // Deleted elsewhere after the table was read: its slot is named no more.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor WHERE VEMZKOD NOT IN ('c', 'K')"));
        // Returns without blocking, because the preview is modeless. The window is then found
        // among the visible top-level widgets.
        running.app.mainWindow()->Listzs8Click();
        PreviewWindow* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
                window = p;
        QVERIFY(window);
        QVERIFY(!window->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        const QList<CapturedText> texts = captureTexts(window->document());
        // Every seeded product has AKTK below 1000, so all rows are expected, sorted by name.
        QCOMPARE(textsOf(texts, u"QRDBText10"), serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek WHERE AKTK < 1000 ORDER BY MEGN")));
        QStringList names;
        // QRLabel44 to QRLabel53 hold the slot names A to J in order. Only C keeps a name: "K"
        // belongs to no slot, and the rest were deleted after the table was read.
        for (int i = 44; i <= 53; ++i)
            names << textsOf(texts, QStringLiteral("QRLabel%1").arg(i)).value(0);
        QCOMPARE(names, (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Raktár C"), QStringLiteral("-"),
                                     QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                     QStringLiteral("-"), QStringLiteral("-")}));
        window->close();
        // Closing the preview must restore the builder's filter.
        checkBuilderFilterBack(products);
    }

    // Both layouts' first pages against golden captures; the dialogs as they stand.
    void goldenPages()
    {
        VEM_SCHEMA_DATABASE(db);
        seedInventories(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        auto* byProduct = vem::ui::form<vem::reports::TQuickReport95>();
        auto* byWarehouse = vem::ui::form<vem::reports::TQuickReport98>();
        QVERIFY(byProduct && byWarehouse);
        // The first refresh reads the full table. The second, after the delete, leaves only slot
        // C's warehouse for FillSlotNames.
        running.data().tbl_Vemsor->refresh();
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor WHERE VEMZKOD <> 'c'"));
        running.data().tbl_Vemsor->refresh();
        vem::reports::FillSlotNames(*byProduct, vem::data::LoadSlotWarehouseNames(*running.data().tbl_Vemsor));
        VEM_COMPARE_GOLDEN(goldenCapture(byProduct->layout()), QStringLiteral("reports/golden/inventory_by_product.txt"));
        // The by-warehouse layout reads the current filter, so it is set to slot C's stock before
        // the layout is filled.
        products.setFilter(QStringLiteral("KESZLC > 0"));
        products.setFiltered(true);
        vem::reports::FillWarehouseInventory(*byWarehouse, u'C', QStringLiteral("Raktár C"));
        VEM_COMPARE_GOLDEN(goldenCapture(byWarehouse->layout()), QStringLiteral("reports/golden/inventory_by_warehouse.txt"));
        // With the variable unset, the test stops after the golden comparisons. Otherwise it
        // writes PNG pages and dialog grabs into that directory.
        const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
        if (pages.isEmpty())
            return;
        for (vem::reports::ProductListReport* r : std::initializer_list<vem::reports::ProductListReport*>{byProduct, byWarehouse}) {
            DocumentOptions options;
            // A fixed print time keeps the rendered pages identical across runs.
            options.printTime = goldenPrintTime();
            Document document(r->layout(), options);
            QVERIFY(renderPage(document, 0, 96).save(QDir(pages).filePath(r->objectName() + QStringLiteral(".png"))));
        }
        // The dialogs are grabbed over the unfiltered table.
        products.setFiltered(false);
        withDialog<TForm94>(running, QStringLiteral("Form94"), &vem::app::TForm1::ttekints6Click, [&](TForm94* f) {
            QVERIFY(f->grab().save(QDir(pages).filePath(QStringLiteral("Form94.png"))));
            f->BitBtn1->click();
        });
        withDialog<TForm96>(running, QStringLiteral("Form96"), &vem::app::TForm1::ttekints7Click, [&](TForm96* f) {
            QVERIFY(f->grab().save(QDir(pages).filePath(QStringLiteral("Form96.png"))));
            f->BitBtn1->click();
        });
        withDialog<TForm97>(running, QStringLiteral("Form97"), &vem::app::TForm1::Listzs9Click, [&](TForm97* f) {
            QVERIFY(f->grab().save(QDir(pages).filePath(QStringLiteral("Form97.png"))));
            f->BitBtn2->click();
        });
    }
};

// Creates the application object the forms and preview windows need, then runs each private slot
// as a test.
QTEST_MAIN(InventoryListsTest)
#include "inventory_lists_test.moc"
