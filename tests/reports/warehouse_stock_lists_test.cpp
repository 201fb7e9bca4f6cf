// The four stock lists of one warehouse (for a period or at a date, without or with stock value)
// driven through their named controls inside the application on a test server: the refused
// collections and the keys they leave, the run shown under the result filter, the product
// overview of a row, the print and its header lines, the price dates copied from the stock
// dates, and two workstations at once.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "reports/product_work_rows.h"
#include "reports/warehouse_stock.h"
#include "reports/warehouse_stock_dialog.h"
#include "reports/warehouse_stock_report.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

using namespace vem::test;
using vem::app::TForm1;
using vem::reports::WarehouseStockDialog;

namespace {

struct DialogCase {
    const char* name;
    void (TForm1::*command)();
    bool period;
    bool valued;
};

const DialogCase dialogs[] = {
    {"Form166", &TForm1::Idszakra1Click, true, false},
    {"Form168", &TForm1::Idpontra1Click, false, false},
    {"Form169", &TForm1::idszakra2Click, true, true},
    {"Form171", &TForm1::Idpontra2Click, false, true},
};

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString noProduct = QStringLiteral("Nem találhatók a termék adatai !!!");

//! Warehouses "Felső raktár" (A), "Gépház" (stored "g") and "Rossz kód" (no slot); products
//! Csavar, Alátét, Zsír, Nulla and Üres; in A:
//! - Csavar: 100 received on 2024.01.05 at 10, 50 on 2024.02.10 at 12, 30 issued on 2024.03.01;
//! - Alátét: 10 received on 2024.02.01 at 0,5 and 4 issued on 2024.02.15, the issue under the
//!   lower item number: the opening stock is the 10, not the receipt's 0;
//! - Zsír: 2 received on 2023.12.31 at 3;
//! - Nulla: a row of nothing on 2024.02.01 (four figures of 0: hidden);
//! - Üres: no row (listed without figures).
//! In "Gépház" (G) Zsír: 5 received on 2024.02.02.
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Gépház', 'BEV', 'KIV', 'RAK', 'g'),"
                                 " ('Rossz kód', 'BEV', 'KIV', 'RAK', 'x')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, GYART, AKTK) VALUES "
                                 "('Csavar', 'CS-1', 'db', 'Kovács Bt', 120), ('Alátét', 'AL-1', 'db', NULL, 6),"
                                 " ('Zsír', 'ZS-1', 'kg', 'Olaj Kft', 7), ('Nulla', 'NU-1', 'db', NULL, 0), ('Üres', 'UR-1', 'l', NULL, 3)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, KESZLE, BEVET, KIVET, EGYSAR, BEVBIZ) VALUES "
                                 "(1, 'Csavar', '2024.01.05', 0, 100, 0, 10, 'B-1'), (2, 'Csavar', '2024.02.10', 100, 50, 0, 12, 'B-2'),"
                                 " (3, 'Csavar', '2024.03.01', 150, 0, 30, 0, ''), (5, 'Alátét', '2024.02.01', 0, 10, 0, 0.5, 'B-5'),"
                                 " (4, 'Alátét', '2024.02.15', 10, 0, 4, 0, ''), (6, 'Zsír', '2023.12.31', 0, 2, 0, 3, 'B-6'),"
                                 " (7, 'Nulla', '2024.02.01', 0, 0, 0, 0, '')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzG_mozg (TTSZ, MEGN, DAT, KESZLE, BEVET, KIVET, EGYSAR, BEVBIZ) VALUES "
                                 "(1, 'Zsír', '2024.02.02', 0, 5, 0, 2, 'B-1')"));
}

//! Opens the dialog through its menu command and plays `player` in it; closed by "Befejezés"
//! afterwards unless the player closed it.
void withDialog(RunningApp& running, const DialogCase& c, const std::function<void(WarehouseStockDialog*)>& player)
{
    ModalScript modal;
    modal.expect(QString::fromLatin1(c.name), [&](QDialog* d) {
        auto* f = qobject_cast<WarehouseStockDialog*>(d);
        QVERIFY(f);
        player(f);
        if (f->isVisible())
            f->BitBtn1->click();
    });
    (running.app.mainWindow()->*c.command)();
    VEM_VERIFY_SCRIPT(modal);
}

//! The dates: the period or the date, and (valued) the price period.
void typeDates(WarehouseStockDialog* f, const QString& start, const QString& end, const QString& priceStart = QString(),
               const QString& priceEnd = QString())
{
    if (f->MaskEdit2) {
        f->MaskEdit1->setText(start);
        f->MaskEdit2->setText(end);
    } else {
        f->MaskEdit1->setText(end);
    }
    if (f->MaskEdit3) {
        f->MaskEdit3->setText(priceStart);
        f->MaskEdit4->setText(priceEnd);
    }
}

int runRowsStored(TestDatabase& db, const WarehouseStockDialog* f)
{
    if (!f->run()->key())
        return 0;
    return rows(db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp WHERE CARTMP = '%1'").arg(*f->run()->key()))
        .value(0)
        .value(QStringLiteral("n"))
        .toInt();
}

int workRowCount(TestDatabase& db)
{
    return rows(db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp")).value(0).value(QStringLiteral("n")).toInt();
}

//! The rows the dialog shows, walked through its navigator: "MEGN KESZLA KESZLB KESZLC KESZLD"
//! (and ARA, KERTA when valued) as the edits and the work table read them, "-" for empty.
QStringList shownRows(RunningApp& running, WarehouseStockDialog* f)
{
    vem::db::Table& work = *running.data().tbl_T_Termek_tmp;
    QStringList out;
    QStringList columns{QStringLiteral("KESZLA"), QStringLiteral("KESZLB"), QStringLiteral("KESZLC"), QStringLiteral("KESZLD")};
    if (f->params().valued)
        columns << QStringLiteral("ARA") << QStringLiteral("KERTA");
    f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::First);
    for (int guard = 0; guard < 100; ++guard) {
        QStringList cells{f->DBEdit1->text()};
        for (const QString& c : columns)
            cells << (work.isNull(c) ? QStringLiteral("-") : work.asString(c));
        out << cells.join(u' ');
        if (work.recNo() >= work.recordCount())
            break;
        f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Next);
    }
    return out;
}

bool inputsEnabled(WarehouseStockDialog* f, bool expected)
{
    QList<QWidget*> inputs{f->BitBtn2, f->ComboBox1, f->MaskEdit1};
    for (QWidget* w : {static_cast<QWidget*>(f->MaskEdit2), static_cast<QWidget*>(f->RadioButton1),
                       static_cast<QWidget*>(f->RadioButton2), static_cast<QWidget*>(f->MaskEdit3),
                       static_cast<QWidget*>(f->MaskEdit4)})
        if (w)
            inputs << w;
    return std::all_of(inputs.begin(), inputs.end(), [&](QWidget* w) { return w->isEnabled() == expected; });
}

//! The capture of the preview "Nyomtatás" opens; `whilePreviewed` runs while it is up.
QList<vem::report::CapturedText> printed(WarehouseStockDialog* f, const std::function<void()>& whilePreviewed = {})
{
    QList<vem::report::CapturedText> texts;
    ModalScript modal;
    modal.expect(f->params().valued ? QStringLiteral("QuickReport170") : QStringLiteral("QuickReport167"), [&](QDialog* d) {
        texts = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        if (whilePreviewed)
            whilePreviewed();
    });
    f->BitBtn4->click();
    QString why;
    if (!modal.verify(&why))
        qWarning("%s", qPrintable(why));
    return texts;
}

vem::report::Layout& layoutOf(WarehouseStockDialog* f)
{
    if (f->params().valued)
        return vem::ui::form<vem::reports::TQuickReport170>()->layout();
    return vem::ui::form<vem::reports::TQuickReport167>()->layout();
}

//! With VEMSOR_REPORT_PAGES set: the first page of the layout and the dialog as PNGs there.
void savePages(WarehouseStockDialog* f)
{
    const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
    if (pages.isEmpty())
        return;
    vem::report::DocumentOptions options;
    options.printTime = goldenPrintTime();
    vem::report::Document document(layoutOf(f), options);
    vem::report::renderPage(document, 0, 96).save(QDir(pages).filePath(f->objectName() + QStringLiteral("-print.png")));
    f->grab().save(QDir(pages).filePath(f->objectName() + QStringLiteral(".png")));
}

} // namespace

class WarehouseStockListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each dialog refuses a date typed in part or left empty with that edit's message, in the
    // order it checks them, and a warehouse name no warehouse bears; without stock value a
    // key is drawn before the checks, with it only once every date passed. Nothing is written
    // and the inputs stay on for another try. A warehouse renamed while the dialog is open is
    // looked for by its name as stored now.
    void refusedCollections()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const DialogCase& c : dialogs) {
            withDialog(running, c, [&](WarehouseStockDialog* f) {
                const QString first = c.period ? vem::reports::periodStartDateMessage : vem::reports::inventoryDateMessage;
                const struct {
                    QStringList dates; // start, end, price start, price end
                    QString message;
                    bool applies;
                } cases[] = {
                    {{QString(), QString(), QString(), QString()}, first, true},
                    {{QStringLiteral("2024.1 .01"), QStringLiteral("2024.02.29"), QString(), QString()}, vem::reports::periodStartDateMessage,
                     c.period},
                    {{QStringLiteral("2024.01.01"), QStringLiteral("2024.02"), QString(), QString()},
                     c.period ? vem::reports::periodEndDateMessage : vem::reports::inventoryDateMessage, true},
                    {{QStringLiteral("2024.01.01"), QStringLiteral("2024.02.29"), QStringLiteral("2024"), QStringLiteral("2024.02.29")},
                     vem::reports::priceStartDateMessage, c.valued},
                    {{QStringLiteral("2024.01.01"), QStringLiteral("2024.02.29"), QStringLiteral("2024.01.01"), QStringLiteral("   1.02.29")},
                     vem::reports::priceEndDateMessage, c.valued},
                };
                for (const auto& k : cases) {
                    if (!k.applies)
                        continue;
                    typeDates(f, k.dates[0], k.dates[1], k.dates[2], k.dates[3]);
                    MessageScript refused;
                    refused.expect(errorCaption, k.message);
                    f->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(refused);
                    QVERIFY2(f->run()->key().has_value() == !c.valued, c.name);
                    QVERIFY(inputsEnabled(f, true));
                    QVERIFY(!f->DBGrid1->dataSource());
                }
                QCOMPARE(workRowCount(*db), 0);

                // Every date right, the name typed in part or in another case.
                for (const QString& typed : {QStringLiteral("Felső"), QStringLiteral("felső raktár")}) {
                    typeDates(f, QStringLiteral("2024.01.01"), QStringLiteral("9999.99.99"), QStringLiteral("2024.01.01"),
                              QStringLiteral("2024.12.31"));
                    f->ComboBox1->setEditText(typed);
                    const std::optional<qint64> before = f->run()->key();
                    MessageScript refused;
                    refused.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
                    f->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(refused);
                    QVERIFY(f->run()->key().has_value());
                    QVERIFY(f->run()->key() != before);
                    QVERIFY(inputsEnabled(f, true));
                }
                QCOMPARE(workRowCount(*db), 0);
            });
            QVERIFY(!running.data().tbl_T_Termek_tmp->filtered());
        }
        // A warehouse renamed while the dialog is open is found by its new name only.
        withDialog(running, dialogs[1], [&](WarehouseStockDialog* f) {
            VEM_EXEC(db, QStringLiteral("UPDATE Vemsor SET RNEV = 'Gépterem' WHERE RNEV = 'Gépház'"));
            typeDates(f, QString(), QStringLiteral("2024.12.31"));
            f->ComboBox1->setEditText(QStringLiteral("Gépház"));
            MessageScript refused;
            refused.expect(errorCaption, QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
            f->BitBtn2->click();
            VEM_VERIFY_SCRIPT(refused);
            f->ComboBox1->setEditText(QStringLiteral("Gépterem"));
            f->BitBtn2->click();
            QCOMPARE(shownRows(running, f), (QStringList{QStringLiteral("Alátét - - - -"), QStringLiteral("Csavar - - - -"),
                                                         QStringLiteral("Nulla - - - -"), QStringLiteral("Üres - - - -"),
                                                         QStringLiteral("Zsír 0 5 0 5")}));
        });
    }

    // A collection in each dialog: the products with their figures (and price and value) under
    // the result filter, the all-zero row hidden but stored until the close; the inputs off
    // until the next opening; the price column titled by the mode; the print of the rows shown
    // with its header lines; closing deletes every row of the run. A warehouse code that is no
    // slot lists every product without figures.
    void collectionsShowTheRun()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const struct {
            const DialogCase& dialog;
            QString warehouse;
            QStringList dates;
            bool average;
            QStringList shown;
            QStringList header; // QRLabel97, QRLabel12, QRLabel13
            const char* golden;
        } cases[] = {
            {dialogs[0], QStringLiteral("Felső raktár"), {QStringLiteral("2024.02.01"), QStringLiteral("2024.02.29")}, false,
             {QStringLiteral("Alátét 10 10 4 16"), QStringLiteral("Csavar 100 50 0 150"), QStringLiteral("Üres - - - -"),
              QStringLiteral("Zsír - - - -")},
             {QStringLiteral("Vemsor: Felső raktár"), QStringLiteral("Időszak tól - ig: 2024.02.01 - 2024.02.29")},
             "reports/golden/warehouse_stock_period.txt"},
            {dialogs[1], QStringLiteral("Felső raktár"), {QString(), QStringLiteral("2024.02.15")}, false,
             {QStringLiteral("Alátét 10 10 4 16"), QStringLiteral("Csavar 0 150 0 150"), QStringLiteral("Üres - - - -"),
              QStringLiteral("Zsír 0 2 0 2")},
             {QStringLiteral("Vemsor: Felső raktár"), QStringLiteral("Leltár készítés időpontja: 2024.02.15")},
             "reports/golden/warehouse_stock_at_date.txt"},
            {dialogs[2], QStringLiteral("Felső raktár"),
             {QStringLiteral("2024.02.01"), QStringLiteral("2024.02.29"), QStringLiteral("2024.01.01"), QStringLiteral("2024.02.29")}, false,
             {QStringLiteral("Alátét 10 10 4 16 0,5 8"), QStringLiteral("Csavar 100 50 0 150 12 1800"), QStringLiteral("Üres - - - - - -"),
              QStringLiteral("Zsír - - - - - -")},
             {QStringLiteral("Vemsor: Felső raktár"), QStringLiteral("Időszak tól - ig: 2024.02.01 - 2024.02.29"),
              QStringLiteral("Ut. bev. ár:")},
             nullptr},
            {dialogs[3], QStringLiteral("Felső raktár"),
             {QString(), QStringLiteral("2024.02.15"), QStringLiteral("2024.01.01"), QStringLiteral("2024.02.15")}, true,
             {QStringLiteral("Alátét 10 10 4 16 0,5 8"), QStringLiteral("Csavar 0 150 0 150 11 1650"), QStringLiteral("Üres - - - - - -"),
              QStringLiteral("Zsír 0 2 0 2 - -")},
             {QStringLiteral("Vemsor: Felső raktár"), QStringLiteral("Dátum: 2024.02.15"), QStringLiteral("Átl. bev. ár:")},
             "reports/golden/warehouse_stock_valued.txt"},
            // Receipts in the price period but no row in the range: a price and the value 0.
            {dialogs[3], QStringLiteral("Gépház"),
             {QString(), QStringLiteral("2024.02.01"), QStringLiteral("2024.01.01"), QStringLiteral("2024.12.31")}, false,
             {QStringLiteral("Alátét - - - - - -"), QStringLiteral("Csavar - - - - - -"), QStringLiteral("Nulla - - - - - -"),
              QStringLiteral("Üres - - - - - -"), QStringLiteral("Zsír - - - - 2 0")},
             {QStringLiteral("Vemsor: Gépház"), QStringLiteral("Dátum: 2024.02.01"), QStringLiteral("Ut. bev. ár:")},
             nullptr},
            {dialogs[0], QStringLiteral("Rossz kód"), {QStringLiteral("2024.01.01"), QStringLiteral("2024.12.31")}, false,
             {QStringLiteral("Alátét - - - -"), QStringLiteral("Csavar - - - -"), QStringLiteral("Nulla - - - -"),
              QStringLiteral("Üres - - - -"), QStringLiteral("Zsír - - - -")},
             {QStringLiteral("Vemsor: Rossz kód"), QStringLiteral("Időszak tól - ig: 2024.01.01 - 2024.12.31")},
             nullptr},
        };
        for (const auto& k : cases) {
            const QString what = QString::fromLatin1(k.dialog.name) + u' ' + k.warehouse;
            qint64 key = 0;
            withDialog(running, k.dialog, [&](WarehouseStockDialog* f) {
                QVERIFY(inputsEnabled(f, true));
                QVERIFY(!f->DBGrid1->isEnabled());
                typeDates(f, k.dates.value(0), k.dates.value(1), k.dates.value(2), k.dates.value(3));
                f->ComboBox1->setEditText(k.warehouse);
                if (k.average)
                    f->RadioButton2->setChecked(true);
                f->BitBtn2->click();
                QVERIFY2(f->run()->key(), qPrintable(what));
                key = *f->run()->key();
                QVERIFY(inputsEnabled(f, false));
                QVERIFY(f->DBGrid1->isEnabled());
                QVERIFY(f->DBGrid1->dataSource());
                QCOMPARE(f->DBGrid1->model()->rowCount(), k.shown.size());
                QCOMPARE(shownRows(running, f), k.shown);
                // Every product has its row, those the filter hides too.
                QCOMPARE(runRowsStored(*db, f), 5);
                QCOMPARE(f->ProgressBar1->value(), 5);
                if (k.dialog.valued) {
                    const int price = f->DBGrid1->columnOf(u"ARA");
                    QCOMPARE(f->DBGrid1->model()->headerData(price, Qt::Horizontal).toString(),
                             k.average ? QStringLiteral("Átl. bev. ár") : QStringLiteral("Ut. bev. ár"));
                }
                const QList<vem::report::CapturedText> texts = printed(f, [&] {
                    if (!k.golden)
                        return;
                    vem::report::DocumentOptions options;
                    options.printTime = goldenPrintTime();
                    vem::report::Document document(layoutOf(f), options);
                    QVERIFY2(textFitFindings(document).isEmpty(), qPrintable(textFitFindings(document).join(u'\n')));
                    VEM_COMPARE_GOLDEN(goldenCapture(layoutOf(f)), QString::fromLatin1(k.golden));
                    savePages(f);
                });
                QStringList header{vem::report::textsOf(texts, u"QRLabel97").value(0), vem::report::textsOf(texts, u"QRLabel12").value(0)};
                if (k.dialog.valued)
                    header << vem::report::textsOf(texts, u"QRLabel13").value(0);
                QCOMPARE(header, k.header);
                QCOMPARE(vem::report::textsOf(texts, u"QRDBText1").size(), k.shown.size());
                // Once per opening: "Adatgyűjtés" stays off after the print too.
                QVERIFY(inputsEnabled(f, false));
            });
            QCOMPARE(rows(*db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp WHERE CARTMP = '%1'").arg(key)).value(0).value(QStringLiteral("n")).toInt(),
                     0);
            QVERIFY(!running.data().tbl_T_Termek_tmp->filtered());
        }
        // Opened again: the inputs on, no run shown.
        withDialog(running, dialogs[3], [&](WarehouseStockDialog* f) {
            QVERIFY(inputsEnabled(f, true));
            QVERIFY(f->RadioButton1->isChecked());
            QCOMPARE(f->MaskEdit3->text(), QStringLiteral("    .  .  "));
            QVERIFY(!f->DBGrid1->dataSource());
            QVERIFY(!f->run()->key());
        });
    }

    // "Termék": nothing before a collection; the overview standing on the current row's product;
    // a product gone since; the product table out of reach (told, then not found).
    void productOfTheRow()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        withDialog(running, dialogs[1], [&](WarehouseStockDialog* f) {
            MessageScript before;
            before.expect(errorCaption, noProduct);
            f->BitBtn3->click();
            VEM_VERIFY_SCRIPT(before);

            typeDates(f, QString(), QStringLiteral("2024.02.15"));
            f->BitBtn2->click();
            f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Next);
            QCOMPARE(f->DBEdit1->text(), QStringLiteral("Csavar"));
            QString overviewOn;
            ModalScript overview;
            overview.expect(QStringLiteral("Form78"), [&](QDialog*) { overviewOn = running.data().tbl_T_Termek->asString(u"MEGN"); });
            f->BitBtn3->click();
            VEM_VERIFY_SCRIPT(overview);
            QCOMPARE(overviewOn, QStringLiteral("Csavar"));

            VEM_EXEC(db, QStringLiteral("DELETE FROM Termek WHERE MEGN = 'Csavar'"));
            MessageScript gone;
            gone.expect(errorCaption, noProduct);
            f->BitBtn3->click();
            VEM_VERIFY_SCRIPT(gone);

            VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek TO Termek_elrejtve"));
            MessageScript failed;
            failed.expect(QStringLiteral("Termék keresés:"), QStringLiteral("Hiba történt !!!")).expect(errorCaption, noProduct);
            f->BitBtn3->click();
            VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek_elrejtve TO Termek"));
            VEM_VERIFY_SCRIPT(failed);
        });
    }

    // Before a collection nothing of another workstation's run shows: edits and navigator
    // empty, the print without rows; its lines repeat the edits as typed, blanks included. The
    // valued lists copy a stock date into the price dates whenever the focus leaves it.
    void beforeACollectionAndThePriceDates()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB, KESZLA) VALUES ('Másik futás', '77', '1', 5)"));
        const struct {
            const DialogCase& dialog;
            QString rangeLine;
            QList<std::pair<int, int>> copies; // date edit into price edit
        } cases[] = {
            {dialogs[0], QStringLiteral("Időszak tól - ig: 2024.02.   -     .  .  "), {}},
            {dialogs[1], QStringLiteral("Leltár készítés időpontja:     .  .  "), {}},
            {dialogs[2], QStringLiteral("Időszak tól - ig: 2024.02.   -     .  .  "), {{1, 3}, {2, 4}}},
            {dialogs[3], QStringLiteral("Dátum:     .  .  "), {{1, 4}}},
        };
        for (const auto& k : cases) {
            withDialog(running, k.dialog, [&](WarehouseStockDialog* f) {
                QVERIFY(f->DBEdit1->text().isEmpty());
                QVERIFY(!f->DBNavigator1->button(vem::forms::DbNavigator::Action::Next)->isEnabled());
                if (k.dialog.period)
                    f->MaskEdit1->setText(QStringLiteral("2024.02"));
                if (k.dialog.valued)
                    f->RadioButton2->setChecked(true);
                const QList<vem::report::CapturedText> texts = printed(f);
                QCOMPARE(vem::report::textsOf(texts, u"QRLabel12").value(0), k.rangeLine);
                QVERIFY(vem::report::textsOf(texts, u"QRDBText1").isEmpty());
                if (k.dialog.valued)
                    QCOMPARE(layoutOf(f).at(u"QRLabel13").text, QStringLiteral("Átl. bev. ár:"));

                QApplication::setActiveWindow(f);
                QList<vem::forms::MaskEdit*> dates{f->MaskEdit1};
                if (f->MaskEdit2)
                    dates << f->MaskEdit2;
                const QList<vem::forms::MaskEdit*> prices{nullptr, nullptr, f->MaskEdit3, f->MaskEdit4};
                const QString typed[] = {QStringLiteral("2024.03.01"), QStringLiteral("2024.03.31")};
                for (int round = 0; round < 2; ++round) {
                    if (round == 1 && f->MaskEdit3) {
                        // Changed by hand, then overwritten when the date is left again.
                        f->MaskEdit3->setText(QStringLiteral("2020.01.01"));
                        f->MaskEdit4->setText(QStringLiteral("2020.01.01"));
                    }
                    for (int i = 0; i < dates.size(); ++i) {
                        dates[i]->setFocus();
                        dates[i]->setText(typed[i]);
                        f->ComboBox1->setFocus();
                    }
                    for (const auto& [from, to] : k.copies)
                        QCOMPARE(prices[to - 1]->text(), typed[from - 1]);
                }
                // Form171's price start is never filled in.
                if (k.dialog.valued && !k.dialog.period)
                    QCOMPARE(f->MaskEdit3->text(), QStringLiteral("2020.01.01"));
                MessageScript product;
                product.expect(errorCaption, noProduct);
                f->BitBtn3->click();
                VEM_VERIFY_SCRIPT(product);
            });
        }
        // The other run's row is left alone.
        QCOMPARE(workRowCount(*db), 1);
    }

    // Two workstations collect at once, each into its own run; a product row and a receipt held
    // uncommitted by another connection neither hold the run up nor count; the shared table
    // objects keep their order, cursor and filter.
    void runsKeepApartAndReadCommittedRows()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        DataWorkstation other(*db);
        vem::data::WorkTableRun otherRun(*other.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
        otherRun.begin();
        QCOMPARE(vem::reports::CollectWarehouseStock(otherRun, *other.data->tbl_T_Termek, u'G',
                                                     vem::reports::StockRange::upTo(QStringLiteral("2024.12.31"))),
                 5);

        QSqlQuery held(db->connection());
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("START TRANSACTION")));
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("UPDATE Termek SET AKTK = 99 WHERE MEGN = 'Alátét'")));
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, KESZLE, BEVET) VALUES (9, 'Üres', '2024.02.03', 0, 8)")));
        // Views of the shared tables that another dialog left: they stay as they are.
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        products.first();
        products.next();
        const QString current = products.asString(u"MEGN");
        vem::db::Table& slotA = *running.data().movementTable(u'A');
        slotA.setFilter(QStringLiteral("TTSZ > 1"));
        slotA.setFiltered(true);
        QElapsedTimer clock;
        clock.start();
        withDialog(running, dialogs[0], [&](WarehouseStockDialog* f) {
            QVERIFY(f->DBEdit1->isReadOnly() && f->DBEdit5->isReadOnly());
            typeDates(f, QStringLiteral("2024.02.01"), QStringLiteral("2024.02.29"));
            f->BitBtn2->click();
            QCOMPARE(shownRows(running, f), (QStringList{QStringLiteral("Alátét 10 10 4 16"), QStringLiteral("Csavar 100 50 0 150"),
                                                         QStringLiteral("Üres - - - -"), QStringLiteral("Zsír - - - -")}));
            f->DBNavigator1->trigger(vem::forms::DbNavigator::Action::First);
            QCOMPARE(f->DBEdit5->text(), QStringLiteral("6"));
            QCOMPARE(other.data->tbl_T_Termek_tmp->recordCount(), 5);
        });
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(products.indexFieldNames(), QStringLiteral("CIKKSZ"));
        QCOMPARE(products.asString(u"MEGN"), current);
        QCOMPARE(slotA.filter(), QStringLiteral("TTSZ > 1"));
        QVERIFY(slotA.filtered());
        VEM_VERIFY_SQL(held, held.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(rows(*db, QStringLiteral("SELECT COUNT(*) AS n FROM Termek_tmp WHERE CARTMP = '%1'").arg(*otherRun.key()))
                     .value(0)
                     .value(QStringLiteral("n"))
                     .toInt(),
                 5);
        otherRun.end();
    }

    // The valued lists show the price period their run used: a price end typed after the date
    // stays when the collection switches the inputs off (which the date edit leaves then), in
    // both dialogs and both price modes, and the figures are those of that period.
    void valuedListsShowThePricePeriodUsed()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const DialogCase* dialog : {&dialogs[2], &dialogs[3]})
            for (const bool average : {false, true}) {
                withDialog(running, *dialog, [&](WarehouseStockDialog* f) {
                    QApplication::setActiveWindow(f);
                    const QList<vem::forms::MaskEdit*> dates =
                        f->MaskEdit2 ? QList<vem::forms::MaskEdit*>{f->MaskEdit1, f->MaskEdit2} : QList<vem::forms::MaskEdit*>{f->MaskEdit1};
                    const QString typed[] = {QStringLiteral("2024.01.01"), QStringLiteral("2024.03.31")};
                    for (int i = 0; i < dates.size(); ++i) {
                        dates[i]->setFocus();
                        dates[i]->setText(typed[f->MaskEdit2 ? i : 1]);
                        f->ComboBox1->setFocus(); // left: the date goes into the price period
                    }
                    // The price period before any receipt: no price, no value.
                    f->MaskEdit3->setText(QStringLiteral("2018.01.01"));
                    f->MaskEdit4->setFocus();
                    f->MaskEdit4->setText(QStringLiteral("2018.12.31"));
                    (average ? f->RadioButton2 : f->RadioButton1)->setChecked(true);
                    // Pressed: the button switched off first passes the focus to the first date.
                    f->BitBtn2->setFocus();
                    f->BitBtn2->click();
                    QCOMPARE(f->MaskEdit3->text(), QStringLiteral("2018.01.01"));
                    QCOMPARE(f->MaskEdit4->text(), QStringLiteral("2018.12.31"));
                    const QStringList shown = shownRows(running, f);
                    QVERIFY2(std::all_of(shown.begin(), shown.end(), [](const QString& row) { return row.endsWith(u" - -"); }),
                             qPrintable(shown.join(QStringLiteral("; "))));
                });
            }
    }

    // A receipt of 2e35 (a float, beyond what the exact sums carry) stops none of the four lists:
    // each collects, the product shows its opening stock (and price) with its receipts, issues,
    // closing stock and value empty, the other products their figures, and one warning names it.
    void outOfRangeFiguresAreNamedOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, KESZLE, BEVET, KIVET, EGYSAR, BEVBIZ) VALUES "
                                    "(8, 'Zsír', '2024.01.10', 2, 2e35, 0, 4, 'B-8')"));
        RunningApp running(*db);
        for (const DialogCase& c : dialogs) {
            withDialog(running, c, [&](WarehouseStockDialog* f) {
                typeDates(f, QStringLiteral("2023.01.01"), QStringLiteral("2024.12.31"), QStringLiteral("2023.01.01"), QStringLiteral("2024.12.31"));
                MessageScript warned;
                warned.expect(QStringLiteral("Figyelem:"), vem::reports::outOfRangeMessage + QStringLiteral("\nZsír"));
                f->BitBtn2->click();
                VEM_VERIFY_SCRIPT(warned);
                const QStringList shown = shownRows(running, f);
                for (const QString& row : c.valued ? QStringList{QStringLiteral("Zsír 0 - - - 4 -"), QStringLiteral("Csavar 0 150 30 120 12 1440")}
                                                   : QStringList{QStringLiteral("Zsír 0 - - -"), QStringLiteral("Csavar 0 150 30 120")})
                    QVERIFY2(shown.contains(row), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), shown.join(QStringLiteral("; ")))));
            });
        }
    }

    // A date the check refuses gets the focus back once its message is read, in every list: an
    // Enter that closes the message does not go on to "Befejezés".
    void refusedDateGetsTheFocus()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const DialogCase& dialog : dialogs) {
            withDialog(running, dialog, [&](WarehouseStockDialog* f) {
                QApplication::setActiveWindow(f);
                QList<std::pair<vem::forms::MaskEdit*, QString>> checks;
                if (f->MaskEdit2)
                    checks << std::pair{f->MaskEdit1, vem::reports::periodStartDateMessage}
                           << std::pair{f->MaskEdit2, vem::reports::periodEndDateMessage};
                else
                    checks << std::pair{f->MaskEdit1, vem::reports::inventoryDateMessage};
                if (f->MaskEdit3)
                    checks << std::pair{f->MaskEdit3, vem::reports::priceStartDateMessage}
                           << std::pair{f->MaskEdit4, vem::reports::priceEndDateMessage};
                // Each edit refused in turn, those before it valid.
                for (int refused = 0; refused < checks.size(); ++refused) {
                    for (int i = 0; i < checks.size(); ++i)
                        checks[i].first->setText(i < refused ? QStringLiteral("2024.01.01") : QString());
                    f->BitBtn2->setFocus();
                    MessageScript messages;
                    messages.expect(errorCaption, checks[refused].second);
                    f->BitBtn2->click();
                    VEM_VERIFY_SCRIPT(messages);
                    QVERIFY2(QApplication::focusWidget() == checks[refused].first, qPrintable(checks[refused].second));
                }
            });
        }
    }
};

QTEST_MAIN(WarehouseStockListsTest)
#include "warehouse_stock_lists_test.moc"
