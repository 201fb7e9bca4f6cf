// TForm78 inside the application on a test server: the product's columns as the controls show
// them, a manufacturer a filter hides, the stock grid, moving through grid and navigator, the
// count under a filter and after a refresh, the picture menu's ticks across openings, the
// movements button with and without warehouses, and the print of the row shown (golden capture
// of TQuickReport69) from the overview and from the warehouse movement list.
#include "data/module/data_module.h"
#include "overviews/product_overview.h"
#include "overviews/product_reports.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_check_box.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/grid_model.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/overviews/product_fixture.h"
#include "tests/support/report_golden.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::forms::DbNavigator;
using vem::overviews::TForm78;

namespace {

TForm78* openOn(vem::data::TDataModule2& data, const QString& product)
{
    if (!data.tbl_T_Termek->locate(u"MEGN", product))
        return nullptr;
    auto* f = vem::ui::form<TForm78>();
    f->show();
    return f;
}

QString shown(QWidget* control)
{
    if (auto* edit = qobject_cast<vem::forms::DbEdit*>(control))
        return edit->text();
    if (auto* list = qobject_cast<vem::forms::DbLookupComboBox*>(control))
        return list->shownText();
    if (auto* box = qobject_cast<vem::forms::DbCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
    if (auto* memo = qobject_cast<vem::forms::DbMemo*>(control))
        return memo->toPlainText();
    return QStringLiteral("<no control>");
}

//! The texts of the QuickReport69 preview that `press` opens; empty when none opened.
QList<vem::report::CapturedText> printed(const std::function<void()>& press, const std::function<void()>& whilePreviewed = {})
{
    QList<vem::report::CapturedText> texts;
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport69"), [&](QDialog* d) {
        texts = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        if (whilePreviewed)
            whilePreviewed();
    });
    press();
    QString why;
    if (!modal.verify(&why))
        qWarning("%s", qPrintable(why));
    return texts;
}

QString printedText(const QList<vem::report::CapturedText>& texts, const char* element)
{
    const vem::report::CapturedText* t = vem::report::findText(texts, QLatin1String(element));
    return t ? t->text : QStringLiteral("<none>");
}

} // namespace

class ProductOverviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Every column as its control shows it, read-only; a manufacturer a filter hides from the
    // list still shows; the stock grid has its ten slots, one without a warehouse too.
    void fieldsAndStock()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        // The manufacturer filter builder narrows the shared list for every dialog.
        data.tbl_T_Gyarto->setFilter(QStringLiteral("GYART = 'Kert Kft'"));
        data.tbl_T_Gyarto->setFiltered(true);
        TForm78* f = openOn(data, QStringLiteral("O'Neil"));
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Termék adatok áttekintése:"));
        const struct {
            const char* column;
            const char* control;
            QString shown;
        } cases[] = {
            {"MEGN", "DBEdit1", QStringLiteral("O'Neil")},
            {"AMEGN", "DBEdit2", QStringLiteral("Hammer")},
            {"NMEGN", "DBEdit3", QStringLiteral("Hammer DE")},
            {"TIP", "DBLookupComboBox1", QStringLiteral("Szerszám")},
            {"CIKKSZ", "DBEdit4", QStringLiteral("ON-1")},
            {"KODSZ", "DBEdit5", QStringLiteral("5990001")},
            {"TKODSZ", "DBEdit6", QStringLiteral("T-1")},
            {"SZSZ", "DBEdit7", QStringLiteral("SZ-1")},
            {"TCSA", "DBLookupComboBox2", QStringLiteral("Kéziszerszám")},
            {"TCSB", "DBLookupComboBox3", QStringLiteral("Fém")},
            {"TCSC", "DBLookupComboBox4", QString()},
            {"ARTIP", "DBLookupComboBox5", QStringLiteral("Nagyker")},
            {"ME", "DBEdit8", QStringLiteral("db")},
            {"MINKESZL", "DBEdit9", QStringLiteral("0,1")},
            // 1234567.875 as a FLOAT: its shortest single-precision text, not the server's 1234570.
            {"OKESZL", "DBEdit10", QStringLiteral("1234567,9")},
            {"MINREND", "DBEdit11", QString()},
            {"AKTK", "DBEdit12", QStringLiteral("12,5")},
            {"MAGASS", "DBEdit13", QStringLiteral("10")},
            {"SZELESS", "DBEdit14", QStringLiteral("2,5")},
            {"MELYSEG", "DBEdit15", QStringLiteral("0,1")},
            {"SULYN", "DBEdit16", QStringLiteral("0,75")},
            {"SULYB", "DBEdit17", QStringLiteral("1")},
            {"SZIN", "DBEdit18", QStringLiteral("piros")},
            {"AKTIV", "DBCheckBox1", QStringLiteral("ticked")},
            {"UJ", "DBCheckBox2", QStringLiteral("unticked")},
            {"GARANC", "DBEdit19", QStringLiteral("12")},
            {"GYART", "DBLookupComboBox6", QStringLiteral("Kovács Bt")}, // not in the filtered list
            {"TWEB", "DBEdit20", QStringLiteral("www.oneil.hu")},
            {"EA", "DBEdit21", QStringLiteral("ea")},
            {"EB", "DBEdit22", QStringLiteral("eb")},
            {"EC", "DBEdit23", QStringLiteral("ec")},
            {"ED", "DBEdit24", QStringLiteral("ed")},
            {"MEGJ", "DBMemo1", QStringLiteral("Első sor\nMásodik sor: ő és Ő\nHarmadik sor")},
        };
        for (const auto& c : cases) {
            QWidget* control = f->control(QString::fromLatin1(c.column));
            QVERIFY2(control && control->objectName() == QLatin1String(c.control), c.column);
            QVERIFY2(shown(control) == c.shown, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.column), shown(control))));
        }
        // Nothing on the form writes: every data control is read-only, the picture too.
        for (auto* edit : f->findChildren<vem::forms::DbEdit*>())
            QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
        for (auto* list : f->findChildren<vem::forms::DbLookupComboBox*>())
            QVERIFY2(list->isReadOnly(), qPrintable(list->objectName()));
        for (auto* box : f->findChildren<vem::forms::DbCheckBox*>())
            QVERIFY2(box->isReadOnly(), qPrintable(box->objectName()));
        QVERIFY(f->findChild<vem::forms::DbMemo*>(QStringLiteral("DBMemo1"))->isReadOnly());
        QVERIFY(f->DBImage1->isReadOnly());
        QCOMPARE(f->control(QStringLiteral("AKTK"))->palette().color(QPalette::Base), vem::forms::moneyGreen());
        QCOMPARE(f->DBImage1->picture().size(), QSize(120, 60));

        // The grid: the ten slots in order, centred, on the current product; J has no warehouse.
        const vem::forms::GridModel* model = f->DBGrid1->gridModel();
        QCOMPARE(model->columnCount(), 10);
        QStringList titles, values;
        for (int c = 0; c < 10; ++c) {
            titles << model->headerData(c, Qt::Horizontal).toString();
            values << model->data(model->index(f->DBGrid1->currentIndex().row(), c)).toString();
            QVERIFY(model->data(model->index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
        }
        QCOMPARE(titles, (QStringList{"A - vemsor", "B - vemsor", "C - vemsor", "D - vemsor", "E - vemsor", "F - vemsor",
                                      "G - vemsor", "H - vemsor", "I - vemsor", "J - vemsor"}));
        QCOMPARE(values, (QStringList{"2", "0", "", "", "10,5", "", "", "", "", "3"}));
        // One data row high: the titles and one row fill it.
        QVERIFY(f->DBGrid1->height() < 2 * f->DBGrid1->horizontalHeader()->height() + 2 * f->DBGrid1->rowHeight(0));
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(data.tbl_T_Termek->asString(u"MEGN"), QStringLiteral("O'Neil"));
    }

    // The grid and the navigator move the product table, and every control follows; the count
    // under a filter, a refresh bringing another workstation's product; the picture menu's
    // ticks held until the next opening.
    void movingCountAndPictureMenu()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& products = *data.tbl_T_Termek;
        TForm78* f = openOn(data, QStringLiteral("Alma"));
        QVERIFY(f);
        QCOMPARE(f->Label2->text(), QStringLiteral("3"));
        QCOMPARE(f->DBNavigator1->visibleButtons(), (QList<DbNavigator::Action>{DbNavigator::Action::First, DbNavigator::Action::Prior,
                                                                                DbNavigator::Action::Next, DbNavigator::Action::Last,
                                                                                DbNavigator::Action::Refresh}));
        QCOMPARE(f->DBNavigator1->hint(DbNavigator::Action::Refresh), QStringLiteral("Frissítés|Frissítés !"));
        f->DBGrid1->setCurrentIndex(f->DBGrid1->gridModel()->index(2, 4));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("O'Neil"));
        QCOMPARE(shown(f->control(QStringLiteral("MEGN"))), QStringLiteral("O'Neil"));
        f->DBNavigator1->trigger(DbNavigator::Action::Prior);
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(f->DBGrid1->currentIndex().row(), 1);
        QCOMPARE(shown(f->control(QStringLiteral("CIKKSZ"))), QStringLiteral("CS-1"));
        QVERIFY(f->DBImage1->picture().isNull());
        f->DBNavigator1->trigger(DbNavigator::Action::First);
        QCOMPARE(shown(f->control(QStringLiteral("MEGN"))), QStringLiteral("Alma"));
        f->BitBtn1->click();

        // A filter of the filter builder: the count is the filtered one; a refresh brings in
        // another workstation's product that passes it.
        products.setFilter(QStringLiteral("GYART = 'Kert Kft'"));
        products.setFiltered(true);
        f = openOn(data, QStringLiteral("Csavar"));
        QVERIFY(f);
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, GYART) VALUES ('Dió', 'Kert Kft'), ('Eper', 'Más Kft')"));
        QCOMPARE(f->Label2->text(), QStringLiteral("2"));
        f->DBNavigator1->trigger(DbNavigator::Action::Refresh);
        QCOMPARE(f->Label2->text(), QStringLiteral("3"));
        QCOMPARE(products.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(products.filter(), QStringLiteral("GYART = 'Kert Kft'"));

        // The picture menu: centred and not stretched at start; the user's choice is kept.
        QAction* centre = f->findChild<QAction*>(QStringLiteral("Igaztskzpre1"));
        QAction* fill = f->findChild<QAction*>(QStringLiteral("Kitlts1"));
        QVERIFY(centre && fill);
        QCOMPARE(centre->parent()->objectName(), QStringLiteral("PopupMenu1"));
        QVERIFY(centre->isChecked());
        QVERIFY(!fill->isChecked());
        fill->trigger();
        centre->trigger();
        f->BitBtn1->click();
        f = openOn(data, QStringLiteral("Alma"));
        QVERIFY(!centre->isChecked());
        QVERIFY(fill->isChecked());
        QVERIFY(f->DBImage1->isStretched());
        QVERIFY(!f->DBImage1->isCentered());
        f->BitBtn1->click();
    }

    // The movements button reads the warehouses again: none, and it refuses; otherwise the
    // product's movement list opens. The dialog leaves the three switchable controls to its
    // openers.
    void movements()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        TForm78* f = openOn(data, QStringLiteral("O'Neil"));
        QVERIFY(f);
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form82"), [&](QDialog*) {
                QCOMPARE(data.tbl_T_Termek->asString(u"MEGN"), QStringLiteral("O'Neil"));
            });
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a vemsor adattábla (nincs még létrehozva vemsor) !!!"));
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form105"), [](QDialog*) {});
            f->SpeedButton2->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        f->BitBtn1->click();
        QVERIFY(f->DBNavigator1->isEnabled() && f->SpeedButton2->isEnabled() && f->SpeedButton3->isEnabled());
    }

    // The print shows the row shown, whatever the filter, and leaves view, cursor and a held
    // row as they were; its capture is the golden one.
    void printTheRowShown()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        // Another product of the same name: a filter on the name would print both.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART) VALUES ('O''Neil', 'ON-2', 'Kert Kft')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& products = *data.tbl_T_Termek;
        products.setFilter(QStringLiteral("CIKKSZ <> 'AL-1'"));
        products.setFiltered(true);
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        TForm78* f = openOn(data, QStringLiteral("Csavar"));
        QVERIFY(f);
        QVERIFY(products.locate(u"CIKKSZ", QStringLiteral("ON-1")));
        const int recNo = products.recNo();
        // An entry dialog holds the row it shows the overview on.
        products.edit();
        const QList<vem::report::CapturedText> texts = printed([&] { f->SpeedButton1->click(); });
        QCOMPARE(printedText(texts, "QRDBText_MEGN"), QStringLiteral("O'Neil"));
        QCOMPARE(printedText(texts, "QRDBText_CIKKSZ"), QStringLiteral("ON-1"));
        QCOMPARE(vem::report::textsOf(texts, u"QRDBText_MEGN").size(), 1);
        QCOMPARE(products.state(), vem::db::TableState::Edit);
        QCOMPARE(products.filter(), QStringLiteral("CIKKSZ <> 'AL-1'"));
        QVERIFY(products.filtered());
        QCOMPARE(products.indexFieldNames(), QStringLiteral("CIKKSZ"));
        QCOMPARE(products.recNo(), recNo);
        QCOMPARE(products.recordCount(), 3);
        products.cancel();

        auto* report = vem::ui::form<vem::overviews::TQuickReport69>();
        QVERIFY(report);
        VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("overviews/golden/product_record.txt"));
        // The capture holds the texts; the picture is drawn too, in its box at its proportions.
        vem::report::Document document(report->layout());
        QList<QRectF> pictures;
        for (const vem::report::Primitive& p : document.page(0)->items)
            if (const auto* image = std::get_if<vem::report::ImageItem>(&p))
                pictures << image->rect;
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(qRound(pictures[0].width() / pictures[0].height() * 10), 20);
        QCOMPARE(products.recNo(), recNo);
        f->BitBtn1->click();
    }

    // Opened from the warehouse movement list, the product table follows the movement row:
    // the print shows that row's product.
    void printFromTheMovementList()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->refresh();
        QVERIFY(data.tbl_Vemsor->locate(u"RNEV", QStringLiteral("Felső raktár")));
        auto* list = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form68")));
        QVERIFY(list);
        list->show();
        vem::db::Table& rows = *data.movementTable(u'A');
        QVERIFY(rows.locate(u"TTSZ", 2));
        QList<vem::report::CapturedText> texts;
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form78"), [&](QDialog* d) {
                auto* f = qobject_cast<TForm78*>(d);
                QVERIFY(f);
                QVERIFY(!f->SpeedButton2->isEnabled());
                QVERIFY(!f->SpeedButton3->isEnabled());
                QCOMPARE(f->Label2->text(), QStringLiteral("1"));
                texts = printed([&] { f->SpeedButton1->click(); });
            });
            list->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(printedText(texts, "QRDBText_MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(printedText(texts, "QRDBText_KESZLE"), QStringLiteral("10,5"));
        QCOMPARE(rows.recNo(), 2);
        list->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }
};

QTEST_MAIN(ProductOverviewTest)
#include "product_overview_test.moc"
