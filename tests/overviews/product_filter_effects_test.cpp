// The product filter builder's "Beállít" seen elsewhere, inside the application on a test server:
// the product search and the product lists see only the rows it lets through, the warehouse's
// movement list gives its filter back with the product table's view, and a product the receipt
// dialog holds when the builder is opened from the picker is given up, booked once, or refused
// when the filter hides it.
#include "movements/receipt_entry.h"
#include "movementviews/warehouse_items.h"
#include "overviews/filter_builders.h"
#include "overviews/product_reports.h"
#include "overviews/product_search.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "tests/movements/entry_fixture.h"
#include "tests/overviews/printed_products.h"
#include "tests/overviews/product_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vem::test;
using vem::overviews::FilterBuilder;
using vem::ui::Answer;

namespace {

//! One condition row of the builder as the user fills it.
struct Condition {
    QString field;
    QString op;
    QString value;
    QString connective;
};

//! The user's "Beállít": the rows cleared by "Alaphelyzet", `rows` typed in, `on` chosen, the
//! last row left for the button (so the memo is rebuilt from the rows), then "Beállít".
void applyFilter(FilterBuilder* b, const QList<Condition>& rows, bool on)
{
    b->BitBtn3->click();
    for (int i = 0; i < rows.size(); ++i) {
        b->comboBox(3 * i + 1)->setEditText(rows[i].field);
        b->comboBox(3 * i + 2)->setEditText(rows[i].op);
        b->edit(i + 1)->setText(rows[i].value);
        b->comboBox(3 * i + 3)->setEditText(rows[i].connective);
    }
    (on ? b->RadioButton1 : b->RadioButton2)->setChecked(true);
    leave(b->edit(int(rows.size())));
    b->BitBtn2->click();
}

FilterBuilder* productBuilder()
{
    return vem::ui::form<vem::overviews::TForm105>();
}

//! The names the product search's grid shows, in its order.
QStringList gridNames(const vem::forms::DbGrid* grid)
{
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 0).data().toString();
    return names;
}

QStringList flattened(const QList<QStringList>& pages)
{
    QStringList all;
    for (const QStringList& page : pages)
        all << page;
    return all;
}

const QString receiptQuestion =
    QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?");

} // namespace

Q_DECLARE_METATYPE(Condition)

class ProductFilterEffectsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Products Alma (Kert Kft, 4 in stock), Csavar (Kert Kft, 7) and O'Neil (Kovács Bt, 12,5).
    void searchAndListsSeeTheFilter_data()
    {
        QTest::addColumn<QList<Condition>>("rows");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one manufacturer") << QList<Condition>{{"Gyártó", "=", "Kert Kft", ""}}
                                          << QStringLiteral("GYART = 'Kert Kft'") << QStringList{"Alma", "Csavar"};
        QTest::newRow("manufacturer and stock")
            << QList<Condition>{{"Gyártó", "=", "Kert Kft", "And"}, {"Akt. készlet", ">", "5", ""}}
            << QStringLiteral("GYART = 'Kert Kft' And AKTK > 5") << QStringList{"Csavar"};
        QTest::newRow("name with a quote") << QList<Condition>{{"Megnevezés", "=", "O'Neil", ""}}
                                           << QStringLiteral("MEGN = 'O''Neil'") << QStringList{"O'Neil"};
    }

    void searchAndListsSeeTheFilter()
    {
        QFETCH(QList<Condition>, rows);
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        FilterBuilder* b = productBuilder();
        b->show();
        applyFilter(b, rows, true);
        QCOMPARE(products->filter(), filter);
        QVERIFY(products->filtered());
        QCOMPARE(b->Label2->text(), QStringLiteral("Bekapcsolva"));
        b->BitBtn1->click();

        // The search counts and shows only the rows let through; a name filtered out is not found.
        auto* search = vem::ui::form<vem::overviews::TForm55>();
        search->show();
        QCOMPARE(search->Label2->text(), QString::number(names.size()));
        QCOMPARE(gridNames(search->DBGrid1), names);
        search->Edit1->setText(QStringLiteral("O"));
        QCOMPARE(products->asString(u"MEGN"), names.contains(u"O'Neil") ? QStringLiteral("O'Neil") : names.first());
        search->BitBtn1->click();
        QCOMPARE(products->filter(), filter);
        QVERIFY(products->filtered());

        // The full list prints one product a page, the simple one two.
        auto* full = vem::ui::form<vem::overviews::TQuickReport80>();
        auto* simple = vem::ui::form<vem::overviews::TQuickReport81>();
        QVERIFY(full && simple);
        const QList<QStringList> fullPages = namesByPage(full->layout());
        QCOMPARE(flattened(fullPages), names);
        QCOMPARE(fullPages.size(), names.size());
        const QList<QStringList> simplePages = namesByPage(simple->layout());
        QCOMPARE(flattened(simplePages), names);
        QCOMPARE(simplePages.size(), (names.size() + 1) / 2);
    }

    // The warehouse's movement list links the product table to its rows and orders it by name
    // while it shows; on closing it the builder's filter is in force again, text and flag as
    // the builder left them, with the order and the unlinked table from before.
    void movementListGivesTheFilterBack_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("Bekapcsolva") << true;
        QTest::newRow("Kikapcsolva") << false;
    }

    void movementListGivesTheFilterBack()
    {
        QFETCH(bool, on);
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN) VALUES (1, 'Alma'), (2, 'O''Neil')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table* products = data.tbl_T_Termek;
        products->setIndexFieldNames(QStringLiteral("CIKKSZ"));
        FilterBuilder* b = productBuilder();
        b->show();
        applyFilter(b, {{"Gyártó", "=", "Kovács Bt", ""}}, on);
        b->BitBtn1->click();
        const QString filter = QStringLiteral("GYART = 'Kovács Bt'");
        QCOMPARE(products->filter(), filter);
        QCOMPARE(products->filtered(), on);

        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->refresh();
        QVERIFY(data.tbl_Vemsor->locate(u"VEMZKOD", QStringLiteral("A")));
        auto* list = vem::ui::form<vem::movementviews::TForm68>();
        list->show();
        // The filter stays in force through the link: Alma's row finds its product only when off.
        vem::db::Table& rows = *data.movementTable(u'A');
        QVERIFY(rows.locate(u"TTSZ", 1));
        QCOMPARE(products->isEmpty(), on);
        QVERIFY(rows.locate(u"TTSZ", 2));
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("O'Neil"));
        list->BitBtn1->click();
        QVERIFY(!list->isVisible());

        QCOMPARE(products->filter(), filter);
        QCOMPARE(products->filtered(), on);
        QCOMPARE(products->indexFieldNames(), QStringLiteral("CIKKSZ"));
        QVERIFY(products->view().masterSource.isNull());
        QCOMPARE(products->recordCount(), on ? 1 : 3);
        b->show();
        QCOMPARE(b->Label2->text(), on ? QStringLiteral("Bekapcsolva") : QStringLiteral("Kikapcsolva"));
        b->BitBtn1->click();
    }

    // Alma chosen in the receipt dialog of slot A, its row locked; the builder opened from the
    // picker's filter button. "Beállít" gives the lock up whatever it sets; "Tárol" then books
    // the product once, or, when the filter hides it, refuses and writes nothing.
    void heldProductAndBuilder_data()
    {
        QTest::addColumn<QList<Condition>>("rows");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("refusedText");
        QTest::addColumn<bool>("books");
        QTest::newRow("filter keeps it") << QList<Condition>{{"Gyártó", "=", "Kert Kft", ""}} << true << false << true;
        QTest::newRow("hiding filter switched off")
            << QList<Condition>{{"Gyártó", "=", "Kovács Bt", ""}} << false << false << true;
        QTest::newRow("text refused") << QList<Condition>{{"Gyártó", "=", "Kovács Bt", "And"}} << true << true << true;
        QTest::newRow("filter hides it") << QList<Condition>{{"Gyártó", "=", "Kovács Bt", ""}} << true << false << false;
    }

    void heldProductAndBuilder()
    {
        QFETCH(QList<Condition>, rows);
        QFETCH(bool, on);
        QFETCH(bool, refusedText);
        QFETCH(bool, books);
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        auto* d = shownEntryDialog<vem::movements::TForm30>(running, "A", "Felső raktár");
        const QString product = QStringLiteral("Alma");
        choose(d, product);
        QCOMPARE(d->picker->Edit6->text(), product);
        QVERIFY(!lockableElsewhere(*db, product));
        d->MaskEdit1->setText(QStringLiteral("        2,00"));
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form105"), [&](QDialog* dialog) {
                auto* b = qobject_cast<FilterBuilder*>(dialog);
                QVERIFY(b);
                MessageScript messages;
                if (refusedText)
                    messages.expect(QStringLiteral("Szűrő beállítása:"), QStringLiteral("Hibás a szűrési feltétel !!!"));
                applyFilter(b, rows, on);
                VEM_VERIFY_SCRIPT(messages);
                // Given up at once, while the builder still shows.
                QCOMPARE(products->state(), vem::db::TableState::Browse);
                QVERIFY(lockableElsewhere(*db, product));
                QCOMPARE(b->Label2->text(), on && !refusedText ? QStringLiteral("Bekapcsolva") : QStringLiteral("Kikapcsolva"));
                b->BitBtn1->click();
            });
            d->picker->SpeedButton1->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(lockableElsewhere(*db, product));
        // The choice and the typed quantity stay for "Tárol".
        QCOMPARE(d->picker->Edit6->text(), product);
        QCOMPARE(d->MaskEdit1->text(), QStringLiteral("        2,00"));

        {
            MessageScript script;
            if (books)
                script.expect(QStringLiteral("Figyelem:"), receiptQuestion, Answer::No);
            else
                script.expect(errorCaption, QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        // A second "Tárol" books nothing more: the dialog was reset, or the product is still hidden.
        {
            MessageScript script;
            script.expect(errorCaption, books ? QStringLiteral("Termék kiválasztása kötelező !!!")
                                              : QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!"));
            d->picker->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }

        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM VemzA_mozg")), books ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AKTK, KESZLA, IFNULL(TTSZA, 0)) FROM Termek WHERE MEGN = 'Alma'")),
                 books ? QStringLiteral("6|6|1") : QStringLiteral("4|4|0"));
        if (books)
            QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', MEGN, BEVET, KESZLE, KESZL, BEVBIZ) FROM VemzA_mozg")),
                     QStringLiteral("Alma|2|4|6|BEV-0000001"));
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM Termek")), QStringLiteral("3"));
        QVERIFY(lockableElsewhere(*db, product));
        d->reject();
    }
};

QTEST_MAIN(ProductFilterEffectsTest)
#include "product_filter_effects_test.moc"
