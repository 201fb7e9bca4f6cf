// The receipt dialog inside the application on a test server: the product picker's search
// columns, the held product row and every way of giving it up, a filter that hides the chosen
// product, the price from the unit price, each refusal of the store, and receipts booked into
// the warehouses of slots A, E and J checked column by column on the server.
#include "masterdata/product_add_dialog.h"
#include "movements/product_picker.h"
#include "movements/receipt_entry.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"
#include "tests/movements/entry_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vem::test;
using vem::movements::TForm30;
using vem::ui::Answer;

namespace {

// The question that follows a successful store, with the "Figyelem:" caption. Each store here must
// answer it: Yes opens the document preview, and No skips it.
const QString documentQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?");
// The price field's text after a reset: ten blanks, then 0,00. It is expected after the "Elvet"
// way out and after a booked receipt.
const QString emptyPrice = QStringLiteral("          0,00");

// Four products whose search columns each sort differently; 'alma' differs from 'Alma' by case.
void insertProducts(TestDatabase& db)
{
    // QVERIFY returns only from this helper. A failed insert therefore ends insertProducts, and
    // the calling test goes on with a partial table.
    QSqlQuery q(db.connection());
    // Each search column sorts the four rows in a different order. By CIKKSZ: Barack C100, Citrom
    // C200, Alma C300, alma C400. By KODSZ, Citrom is first. Only Alma has stock: 5 in A, 12.5 in
    // C and 3 in J, with item numbers 4 in A and 0 in J. Every other TTSZ column stays NULL.
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO Termek (MEGN, CIKKSZ, KODSZ, TKODSZ, SZSZ, GYART, ME, AKTK, KESZLA, KESZLC, KESZLJ, TTSZA, TTSZJ) VALUES "
        "('Alma', 'C300', 'K200', 'T100', 'S500', 'Gyártó A', 'kg', 20, 5, 12.5, 3, 4, 0),"
        "('Barack', 'C100', 'K300', 'T200', 'S400', 'Gyártó B', 'db', 0, 0, 0, 0, 0, 0),"
        "('Citrom', 'C200', 'K100', 'T300', 'S300', 'Gyártó C', 'db', 0, 0, 0, 0, 0, 0),"
        "('alma', 'C400', 'K400', 'T400', 'S200', 'Gyártó D', 'db', 0, 0, 0, 0, 0, 0)")));
    // One Vemsor row per slot A, C, E and J. Each slot's receipt prefix (BEA, BEC, BEE, BEJ)
    // becomes the start of BEVBIZ in that slot's movement rows, for example BEC-0000001. The names
    // must match the ones the tests pass to receiptDialog.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                  "('Első', 'BEA', 'KIV', 'RAK', 'A'), ('Harmadik', 'BEC', 'KIV', 'RAK', 'C'),"
                                  "('Ötödik', 'BEE', 'KIV', 'RAK', 'E'),"
                                  "('Tizedik', 'BEJ', 'KIV', 'RAK', 'J')")));
}

// The receipt dialog of the application for the warehouse `name` in `slot`, shown.
TForm30* receiptDialog(RunningApp& running, const char* slot, const char* name)
{
    return shownEntryDialog<TForm30>(running, slot, name);
}

} // namespace

// Every slot builds its own schema database and running application, so no test sees rows or locks
// left by another.
class ReceiptEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchColumns()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        vem::db::Table* products = running.data().tbl_T_Termek;
        auto* p = d->picker;
        QLineEdit* edits[] = {p->Edit1, p->Edit2, p->Edit3, p->Edit4, p->Edit5};
        QRadioButton* radios[] = {p->RadioButton1, p->RadioButton2, p->RadioButton3, p->RadioButton4, p->RadioButton5};

        // Each case types into one search edit and checks where the product cursor lands and which
        // index orders the table.
        const struct {
            const char* name;
            int radio;   // clicked before typing; -1 types right after the show
            int edit;
            const char* text;
            const char* found; // null: the cursor stays where it was
            const char* order;
        } cases[] = {
            {"name prefix", -1, 0, "Bar", "Barack", "MEGN"},
            {"name, case counts", -1, 0, "alm", "alma", "MEGN"},
            {"name nobody has", -1, 0, "Xyz", nullptr, "MEGN"},
            {"article after the show", -1, 1, "C2", "Citrom", "MEGN"},
            {"article chosen", 1, 1, "C4", "alma", "CIKKSZ"},
            {"code chosen", 2, 2, "K1", "Citrom", "KODSZ"},
            {"product code chosen", 3, 3, "T2", "Barack", "TKODSZ"},
            {"serial chosen", 4, 4, "S5", "Alma", "SZSZ"},
            {"serial, case counts", 4, 4, "s5", nullptr, "SZSZ"},
        };
        for (const auto& c : cases) {
            // The reset comes before every case, so the radio, the order and the text of the
            // previous case cannot leak in. The loop below checks that every edit is enabled again
            // and empty.
            p->reset();
            for (QLineEdit* e : edits)
                QVERIFY2(e->isEnabled() && e->text().isEmpty(), c.name);
            // Clicking a search column's radio leaves only that column's edit enabled. For
            // example, radio 2 enables Edit3 and disables the other four.
            if (c.radio >= 0) {
                radios[c.radio]->click();
                for (int i = 0; i < 5; ++i)
                    QVERIFY2(edits[i]->isEnabled() == (i == c.radio), c.name);
            }
            // Only the search column in use is tinted with the tooltip background. With no click
            // this is column 0, the name.
            const int tinted = c.radio >= 0 ? c.radio : 0;
            for (int i = 0; i < 5; ++i)
                QVERIFY2((p->DBGrid1->columnColor(i) == vem::forms::tooltipBackground()) == (i == tinted), c.name);
            // The name before typing is kept so that a case with no match can prove the cursor did
            // not move.
            const QString before = products->asString(u"MEGN");
            edits[c.edit]->setText(QString::fromLatin1(c.text));
            QCOMPARE(products->asString(u"MEGN"), c.found ? QString::fromLatin1(c.found) : before);
            // In "article after the show", typing into Edit2 without clicking its radio still
            // finds Citrom, but the order stays MEGN.
            QCOMPARE(products->indexFieldNames(), QString::fromLatin1(c.order));
        }
        d->reject();
    }

    // Choosing a search column orders the products and stays on the row; only the reset and
    // "Elvet" go back to the first row by name.
    void choosingASearchColumnKeepsTheRow()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        vem::db::Table* products = running.data().tbl_T_Termek;
        auto* p = d->picker;
        // Citrom is the current row in name order before the search columns are switched.
        p->Edit1->setText(QStringLiteral("Cit"));
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Citrom"));
        // The expected places follow the inserted data. C200 is second by CIKKSZ, K100 is first by
        // KODSZ, T300 is third by TKODSZ and S300 is second by SZSZ (after alma's S200). By MEGN,
        // both Alma and alma sort before Barack, so Citrom is fourth.
        const struct {
            QRadioButton* radio;
            const char* order;
            int recNo; // Citrom's place in that order
        } choices[] = {
            {p->RadioButton2, "CIKKSZ", 2}, {p->RadioButton3, "KODSZ", 1}, {p->RadioButton4, "TKODSZ", 3},
            {p->RadioButton5, "SZSZ", 2},   {p->RadioButton1, "MEGN", 4},
        };
        for (const auto& c : choices) {
            c.radio->click();
            QCOMPARE(products->indexFieldNames(), QString::fromLatin1(c.order));
            QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Citrom"));
            QCOMPARE(products->recNo(), c.recNo);
        }

        // A different column is chosen first so that the reset is seen to bring back MEGN and the
        // first row, not just to keep the current state.
        p->RadioButton3->click();
        p->reset();
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
        QCOMPARE(products->recNo(), 1);

        // Choosing a product holds its row, so the table is in Edit state. BitBtn3 then gives up
        // the row and returns to the first row by name.
        choose(d, QStringLiteral("Citrom"));
        QCOMPARE(products->state(), vem::db::TableState::Edit);
        p->BitBtn3->click();
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
        QCOMPARE(products->recNo(), 1);
        d->reject();
    }

    void chosenProduct()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        auto* p = d->picker;
        // Label2 shows the number of receipt rows in the current slot. It is 0 here, before
        // anything is booked.
        QCOMPARE(p->Label2->text(), QStringLiteral("0"));

        // The overview on the current row, its own moving buttons off while it shows.
        auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78")));
        QVERIFY(overview);
        const QList<QWidget*> moving = {overview->findChild<QWidget*>(QStringLiteral("DBNavigator1")),
                                        overview->findChild<QWidget*>(QStringLiteral("SpeedButton2")),
                                        overview->findChild<QWidget*>(QStringLiteral("SpeedButton3"))};
        for (QWidget* w : moving)
            QVERIFY(w);
        {
            ModalScript modal;
            // While the overview is modal, its three moving controls must be disabled. After it
            // closes they must be enabled again, so showOverview has to restore them.
            modal.expect(QStringLiteral("Form78"), [&](QDialog*) {
                for (QWidget* w : moving)
                    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            });
            p->showOverview();
            VEM_VERIFY_SCRIPT(modal);
        }
        for (QWidget* w : moving)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

        // Choosing fills the product fields from the row. Edit12 shows the stock of the dialog's
        // slot C (KESZLC) with a decimal comma.
        choose(d, QStringLiteral("Alma"));
        QCOMPARE(p->Edit6->text(), QStringLiteral("Alma"));
        QCOMPARE(p->Edit9->text(), QStringLiteral("C300"));
        QCOMPARE(p->Edit7->text(), QStringLiteral("Gyártó A"));
        QCOMPARE(p->Edit8->text(), QStringLiteral("kg"));
        QCOMPARE(p->Edit12->text(), QStringLiteral("12,5")); // KESZLC, the current slot's column
        // While a product is held, the search edits, the radios and the grid are disabled, so the
        // held row cannot be changed under the user. BitBtn4 stays enabled.
        for (QWidget* w : std::initializer_list<QWidget*>{p->Edit1, p->Edit5, p->RadioButton1, p->RadioButton5, p->DBGrid1})
            QVERIFY(!w->isEnabled());
        QVERIFY(p->BitBtn4->isEnabled());
        // The held row is locked on the server, so another connection cannot lock it.
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        d->reject();
    }

    void warehouseRenamed()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        // The dialog was opened with the name "Harmadik". Renaming slot C's row on the server
        // afterwards makes the store fail with the message below.
        VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET RNEV = 'Új név' WHERE VEMZKOD = 'C'"));
        choose(d, QStringLiteral("Alma"));
        d->MaskEdit1->setText(QStringLiteral("        1,00"));
        d->Edit13->setText(QStringLiteral("régi szám"));
        {
            MessageScript script;
            script.expect(errorCaption, QStringLiteral("Nem találhatók a vemsor adatai !!!"));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        // Edit13 is cleared even though the store fails. The product itself is kept.
        QVERIFY(d->Edit13->text().isEmpty());
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Alma"));
        // The product stays chosen and held, as before the store.
        QVERIFY(d->picker->holdsRow());
        QCOMPARE(running.data().tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Alma"));
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alma")));
        // No movement row is written and the product's columns keep their inserted values. IFNULL
        // is needed because TTSZC was never set: CONCAT_WS would skip a NULL and shorten the
        // result.
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AKTK, KESZLC, IFNULL(TTSZC, 0)) FROM Termek WHERE MEGN = 'Alma'")),
                 QStringLiteral("20|12.5|0"));
        d->reject();
    }

    void gridColumns()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        // The form is created but not shown and no products are inserted. Only its design is
        // checked: seventeen grid columns in this order with these titles, the first 190 wide and
        // the last 50.
        auto* d = vem::ui::form<TForm30>();
        QStringList fields, titles;
        for (const auto& c : d->picker->DBGrid1->columns()) {
            fields << c.field;
            titles << c.title;
        }
        QCOMPARE(fields.join(u' '), QStringLiteral("MEGN CIKKSZ KODSZ TKODSZ SZSZ AMEGN NMEGN GYART SZIN MAGASS SZELESS "
                                                   "MELYSEG SULYB SULYN ARTIP UJ AKTIV"));
        QCOMPARE(titles, (QStringList{"Megnevezés", "Cikkszám", "Kódszám", "Termék kód", "Széria szám",
                                      "Angol megnevezés", "Német megnevezés", "Gyártó", "Szín", "Magasság",
                                      "Szélesség", "Mélység", "Br. súly", "N. súly", "Ár típus", "Új", "Aktív"}));
        QCOMPARE(d->picker->DBGrid1->columns().first().width, 190);
        QCOMPARE(d->picker->DBGrid1->columns().last().width, 50);
        QCOMPARE(d->windowTitle(), QStringLiteral("Vemsori termékek bevételezése:"));
    }

    void productLockedElsewhere()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        // The test's own connection locks Barack inside a transaction, so the application cannot
        // take the row when it tries to edit it.
        VEM_EXEC(db, QStringLiteral("START TRANSACTION"));
        VEM_EXEC(db, QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = 'Barack' FOR UPDATE"));
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"),
                          QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                          Answer::No);
            choose(d, QStringLiteral("Barack"));
            VEM_VERIFY_SCRIPT(script);
        }
        VEM_EXEC(db, QStringLiteral("ROLLBACK"));
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Browse);
        QVERIFY(d->picker->Edit6->text().isEmpty() && d->picker->Edit12->text().isEmpty());
        QVERIFY(d->picker->Edit1->isEnabled() && d->picker->RadioButton2->isEnabled() && d->picker->DBGrid1->isEnabled());
        d->reject();
    }

    void openedForNewProduct()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        // This sets up the dialog the way the product master data opens it. Citrom is located and
        // already in Edit before prepareReceiptForProduct. The show must keep both the choice and
        // the held row.
        vem::data::Workstation& ws = running.data().workstation();
        ws.setCurrentWarehouse(QStringLiteral("C"), QStringLiteral("Harmadik"));
        vem::db::Table* products = running.data().tbl_T_Termek;
        products->refresh();
        QVERIFY(products->locate(u"MEGN", QStringLiteral("Citrom")));
        products->edit();
        auto* d = vem::ui::form<TForm30>();
        vem::masterdata::prepareReceiptForProduct(d, *products, ws.v_rkod());
        ws.v_tf = true;
        d->show();
        // Processing events lets the show's handlers run before the fields are checked.
        QCoreApplication::processEvents();

        // The show keeps the opener's choice and its held row.
        QCOMPARE(products->state(), vem::db::TableState::Edit);
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Citrom"));
        QCOMPARE(d->picker->Edit12->text(), QStringLiteral("0"));
        QVERIFY(!d->picker->Edit1->isEnabled() && !d->picker->DBGrid1->isEnabled());

        // Two stores in a row: item numbers 1 and 2, document counts 1 and 2.
        d->MaskEdit1->setText(QStringLiteral("        4,00"));
        for (int n = 1; n <= 2; ++n) {
            if (n == 2) {
                // A store releases the product and resets the dialog, so Citrom must be chosen
                // again and its quantity typed again before the second store.
                choose(d, QStringLiteral("Citrom"));
                d->MaskEdit1->setText(QStringLiteral("        4,00"));
            }
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, Answer::No);
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        ws.v_tf = false;
        // Citrom had no stock and no item number in slot C. The first receipt therefore has item
        // number 1, stock before 0 and stock after 4. The second has item number 2, stock before 4
        // and stock after 8. Each store takes the next document number.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', TTSZ, BEVBIZ, KESZLE, KESZL) FROM VemzC_mozg "
                                                  "ORDER BY TTSZ")),
                 (QStringList{"1|BEC-0000001|0|4", "2|BEC-0000002|4|8"}));
        QCOMPARE(d->picker->Label2->text(), QStringLiteral("2"));
        d->reject();
    }

    // One data row for each way of giving up a held product, all supplied by the fixture.
    void heldRowGivenUp_data() { addWaysOut(); }

    void heldRowGivenUp()
    {
        QFETCH(QString, way);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        choose(d, QStringLiteral("Barack"));
        d->MaskEdit1->setText(QStringLiteral("        7,00"));
        leaveBy(d, way, *db, QStringLiteral("Barack"));
        // Only the "Elvet" way is expected to reset the price field.
        if (way == u"Elvet")
            QCOMPARE(d->MaskEdit3->text(), emptyPrice);
    }

    void filterHidesTheChosenProduct()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        vem::db::Table* products = running.data().tbl_T_Termek;
        choose(d, QStringLiteral("Citrom"));
        {
            ModalScript modal;
            // The filter is set while the modal opened by SpeedButton1 is showing. It hides Citrom
            // while Citrom is still held.
            modal.expect(QStringLiteral("Form105"), [&](QDialog*) {
                products->setFilter(QStringLiteral("MEGN = 'Barack'"));
                products->setFiltered(true);
            });
            d->picker->SpeedButton1->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        // The held product survives the filter: the picker stays locked and Edit6 still names
        // Citrom.
        QVERIFY(!d->picker->Edit1->isEnabled() && d->picker->BitBtn4->isEnabled());
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Citrom"));
        d->MaskEdit1->setText(QStringLiteral("        1,00"));
        {
            MessageScript script;
            // The store cannot find the hidden product. It writes nothing, leaves Citrom's item
            // number at its inserted 0 and keeps the typed quantity.
            script.expect(errorCaption, QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT TTSZC FROM Termek WHERE MEGN = 'Citrom'")), QStringLiteral("0"));
        QCOMPARE(d->picker->Edit6->text(), QStringLiteral("Citrom"));
        QCOMPARE(d->MaskEdit1->text(), QStringLiteral("        1,00"));

        // A filter that leaves no rows: the select button holds nothing and starts no new row.
        d->picker->BitBtn3->click();
        products->setFilter(QStringLiteral("MEGN = 'Nincs ilyen'"));
        // Selecting on an empty table neither holds a row nor starts an inserted one. The final
        // count of four products confirms nothing was appended.
        d->picker->BitBtn4->click();
        QCOMPARE(products->state(), vem::db::TableState::Browse);
        QVERIFY(d->picker->Edit6->text().isEmpty());
        // The filter is switched off so that the count and later use see all rows again.
        products->setFiltered(false);
        d->reject();
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM Termek")), QStringLiteral("4"));
    }

    void priceFromUnitPrice()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        const struct {
            const char* name;
            const char* quantity;
            const char* unitPrice;
            const char* price;
        } cases[] = {
            {"whole product", "        2,00", "          1,50", "          3,00"},
            {"third decimal dropped", "        0,50", "          0,25", "          0,12"},
            {"empty unit price", "        3,00", "", "          0,00"},
            {"empty quantity", "", "          9,99", "          0,00"},
            {"eleven places filled", "999999999,99", "         99,00", "98999999999,01"},
            {"past eleven places: no price", "999999999,99", "        999,00", ""},
            {"past fifteen places: no price", "999999999,00", "99999999999,00", ""},
        };
        // Each case first fills the price with 77,00. A case that computes no price then shows the
        // field cleared to its bare comma, not the old value.
        for (const auto& c : cases) {
            // Worked values: 2 × 1,50 = 3,00. 0,50 × 0,25 = 0,125, and the third decimal is
            // dropped to give 0,12. 999999999,99 × 99 = 98999999999,01, which fills all eleven
            // integer places. Times 999 the result needs twelve places, so no price is written.
            d->MaskEdit1->setText(QString::fromLatin1(c.quantity));
            d->MaskEdit2->setText(QString::fromLatin1(c.unitPrice));
            d->MaskEdit3->setText(QStringLiteral("         77,00"));
            d->MaskEdit2Exit();
            if (*c.price)
                QVERIFY2(d->MaskEdit3->text() == QString::fromLatin1(c.price), c.name);
            else
                QVERIFY2(d->MaskEdit3->text().trimmed() == u",", c.name);
        }

        // A blank between two digits: the main window's message for these fields, price kept.
        d->MaskEdit1->setText(QStringLiteral("      1 2,00"));
        d->MaskEdit2->setText(QStringLiteral("          1,00"));
        d->MaskEdit3->setText(QStringLiteral("         77,00"));
        {
            MessageScript script;
            script.expect(errorCaption, QStringLiteral("Hibás formátumú a bevételezendő mennyiség vagy az egységár adat "
                                                       "(helyes formátum: 999999999,99) !!!"));
            vem::ui::runGuarded(d->MaskEdit2, [d] { d->MaskEdit2Exit(); });
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(d->MaskEdit3->text(), QStringLiteral("         77,00"));
        d->reject();
    }

    void refusals()
    {
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        TForm30* d = receiptDialog(running, "C", "Harmadik");
        vem::db::Table* products = running.data().tbl_T_Termek;

        const struct {
            const char* name;
            bool chosen;
            const char* quantity;
            const char* unitPrice;
            const char* price; // null: the reset's 0,00
            const char* message;
        } cases[] = {
            {"no product", false, "        1,00", "", nullptr, "Termék kiválasztása kötelező !!!"},
            {"no product before no quantity", false, "", "", nullptr, "Termék kiválasztása kötelező !!!"},
            {"quantity untouched", true, "", "", nullptr, "A bevételezendő mennyiség megadása kötelező !!!"},
            {"price cleared", true, "        1,00", "", "", "Az ár megadása kötelező !!!"},
            {"quantity with a gap", true, "      1 2,00", "", nullptr,
             "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
            {"unit price with a gap", true, "        1,00", "        1 2,00", nullptr,
             "Hibás formátumú az egység ár adat (helyes formátum: 999999999,99) !!!"},
            {"price with a gap", true, "        1,00", "", "        1 2,00",
             "Hibás formátumú az ár adat (helyes formátum: 999999999,99) !!!"},
            {"quantity gap before price gap", true, "      1 2,00", "", "        1 2,00",
             "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
            {"zero quantity", true, "        0,00", "", nullptr,
             "A bevételezendő mennyiség nem lehet nulla (vagy hibás formátumban lett megadva) !!!"},
        };
        for (const auto& c : cases) {
            // Discarding before each case releases any product held by the previous case and
            // brings the price back to the reset's 0,00.
            d->picker->discard();
            if (c.chosen)
                choose(d, QStringLiteral("Alma"));
            // The case order shows the order of the checks. A missing product is reported before a
            // missing quantity, and a malformed quantity before a malformed price.
            d->MaskEdit1->setText(QString::fromLatin1(c.quantity));
            d->MaskEdit2->setText(QString::fromLatin1(c.unitPrice));
            if (c.price)
                d->MaskEdit3->setText(QString::fromLatin1(c.price));
            MessageScript script;
            script.expect(errorCaption, QString::fromUtf8(c.message));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            // A refusal keeps the held row: the table stays in Edit exactly when a product was
            // chosen.
            QVERIFY2((products->state() == vem::db::TableState::Edit) == c.chosen, c.name);
            // The input stays for the user to correct.
            QVERIFY2(d->MaskEdit1->text().trimmed() == (*c.quantity ? QString::fromLatin1(c.quantity).trimmed() : QStringLiteral(",")),
                     c.name);
        }
        // None of the refused stores booked a row or changed Alma's stock.
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzC_mozg")), QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT KESZLC FROM Termek WHERE MEGN = 'Alma'")), QStringLiteral("12.5"));
        d->reject();
    }

    void receiptBooked_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<bool>("document");
        // The expected item numbers follow from the inserted data. In A, TTSZA 4 becomes 5. In E
        // and J, the number starts at 1, from a NULL TTSZE and a TTSZJ of 0.
        QTest::addColumn<QString>("before"); // the slot's stock of the product before the receipt
        QTest::addColumn<QString>("item");
        QTest::newRow("A, no document") << QStringLiteral("A") << QStringLiteral("Első") << false << "5" << "5";
        // The product's stock column of slot E has the name of the movement row's stock-before column.
        QTest::newRow("E, never moved there") << QStringLiteral("E") << QStringLiteral("Ötödik") << false << "0" << "1";
        QTest::newRow("J, document previewed") << QStringLiteral("J") << QStringLiteral("Tizedik") << true << "3" << "1";
    }

    void receiptBooked()
    {
        QFETCH(QString, slot);
        QFETCH(QString, warehouse);
        QFETCH(bool, document);
        QFETCH(QString, before);
        QFETCH(QString, item);
        VEM_SCHEMA_DATABASE(db);
        insertProducts(*db);
        RunningApp running(*db);
        // receiptDialog takes C strings. The name is converted as UTF-8 because it contains
        // accented letters.
        TForm30* d = receiptDialog(running, slot.toLatin1().constData(), warehouse.toUtf8().constData());
        vem::db::Table* products = running.data().tbl_T_Termek;

        choose(d, QStringLiteral("Alma"));
        QCOMPARE(d->picker->Edit12->text(), before);
        // The surrounding blanks are removed on store: BIZ is expected to hold "SAJ-1".
        d->Edit11->setText(QStringLiteral(" SAJ-1 "));
        d->MaskEdit1->setText(QStringLiteral("        2,50"));
        d->MaskEdit2->setText(QStringLiteral("          4,00"));
        // Leaving the unit price computes the price: 2,50 × 4,00 = 10,00.
        d->MaskEdit2Exit();
        QCOMPARE(d->MaskEdit3->text(), QStringLiteral("         10,00"));
        d->Edit14->setText(QStringLiteral("Szállító Kft"));
        d->Edit15->setText(QStringLiteral("egyik"));
        d->Edit16->setText(QStringLiteral("másik"));
        d->Memo1->setPlainText(QStringLiteral("első sor\nmásodik sor"));
        {
            MessageScript script;
            // Only a Yes answer opens QuickReport31. The answer is also stored in BIZNYOMT as 1 or
            // 0.
            script.expect(QStringLiteral("Figyelem:"), documentQuestion, document ? Answer::Yes : Answer::No);
            ModalScript modal;
            bool previewed = false;
            if (document)
                modal.expect(QStringLiteral("QuickReport31"), [&](QDialog*) { previewed = true; });
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(previewed, document);
        }

        // The product: AKTK and the slot's stock raised, the item number stored, the row free.
        const QString columns = QStringLiteral("CONCAT_WS('|', AKTK, KESZL%1, TTSZ%1)").arg(slot);
        // AKTK goes from 20 to 22.5, and the slot's stock rises by 2.5. For example, A goes from 5
        // to 7.5 and J from 3 to 5.5.
        QCOMPARE(one(*db, QStringLiteral("SELECT %1 FROM Termek WHERE MEGN = 'Alma'").arg(columns)),
                 QStringLiteral("22.5|%1|%2").arg(before.toDouble() + 2.5).arg(item));
        QCOMPARE(products->state(), vem::db::TableState::Browse);
        // After the store, the product row is free, so another connection can lock it.
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alma")));

        // The movement row, column by column.
        const QString row = one(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, SZALL, KESZLE, TTSZ, BIZ, BEVET, KIVET, "
                                                    "AR, EGYSAR, KESZL, BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, STORNO, EA, EB, "
                                                    "HEX(MEGJ)) FROM Vemz%1_mozg")
                                         .arg(slot));
        // The expected row, field by field: supplier from Edit14, stock before and item number,
        // the trimmed document field, a receipt of 2.5 and an issue of 0, price 10 and unit price
        // 4, stock after, the slot's first document number, two empty document columns, the print
        // flag, STORNO 0, and EA and EB from Edit15 and Edit16.
        QCOMPARE(row, QStringList({"Alma", "Szállító Kft", before, item, "SAJ-1", "2.5", "0", "10", "4",
                                   QString::number(before.toDouble() + 2.5), QStringLiteral("BE%1-0000001").arg(slot), "",
                                   "", document ? "1" : "0", "0", "egyik", "másik",
                                   // the note with CR LF between its lines, in the tables' latin2
                                   "656C73F520736F720D0A6DE1736F64696B20736F72"})
                          .join(u'|'));

        // Reset for the next receipt; the count shows the new row.
        QCOMPARE(d->picker->Label2->text(), QStringLiteral("1"));
        // The store resets every entry field and the note, and unlocks the picker. It also brings
        // the product order back to MEGN.
        for (QLineEdit* e : {d->picker->Edit6, d->picker->Edit12, d->Edit10, d->Edit11, d->Edit13, d->Edit14})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(d->MaskEdit3->text(), emptyPrice);
        QVERIFY(d->Memo1->toPlainText().isEmpty());
        QVERIFY(d->picker->Edit1->isEnabled() && d->picker->BitBtn4->isEnabled());
        QCOMPARE(products->indexFieldNames(), QStringLiteral("MEGN"));
        d->reject();
    }
};

// QTEST_MAIN supplies main and runs every private slot in turn. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReceiptEntryTest)
#include "receipt_entry_test.moc"
