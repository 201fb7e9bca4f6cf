// TForm93 and TQuickReport92 inside the application on a test server: the cards against a
// row-by-row reading of the tables on a random fixture (names differing only in case, accents
// or a trailing blank; rows on the period's ends, outside it, in the other slot; products
// without rows; with and without a product filter), the warehouses that cannot be listed, every
// view back whole however the dialog closes, and the first page against a golden capture.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "reports/stock_card_listing.h"
#include "reports/stock_card_listing_report.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <random>

using namespace vem::test;
using namespace vem::report;
using vem::reports::TForm93;
using vem::reports::TQuickReport92;

namespace {

const QString notSettable = QStringLiteral("Nem állítható be a vemsor rendezettsége !!!");

// Names that a case-blind, accent-blind or blank-blind comparison would take for one another.
const QStringList productNames = {QStringLiteral("Csavar"), QStringLiteral("csavar"),  QStringLiteral("Csavár"),
                                  QStringLiteral("Csavar "), QStringLiteral("Fúró"),   QStringLiteral("Furo"),
                                  QStringLiteral("FÚRÓ"),    QStringLiteral("Alma"),   QStringLiteral("Körte"),
                                  QStringLiteral("Üres")};
// Movement names: the products' (not Üres), and names of no product.
const QStringList movementNames = {QStringLiteral("Csavar"), QStringLiteral("csavar"), QStringLiteral("Csavár"),
                                   QStringLiteral("Csavar "), QStringLiteral("Fúró"),  QStringLiteral("Furo"),
                                   QStringLiteral("FÚRÓ"),    QStringLiteral("Alma"),  QStringLiteral("Körte"),
                                   QStringLiteral("Fúro"),    QStringLiteral("Más")};
const QStringList days = {QStringLiteral("2025.12.31"), QStringLiteral("2026.01.01"), QStringLiteral("2026.01.02"),
                          QStringLiteral("2026.01.15"), QStringLiteral("2026.01.30"), QStringLiteral("2026.01.31"),
                          QStringLiteral("2026.02.01"), QString()};

//! Warehouses E ("Alsó raktár"), A ("Felső raktár") and one whose code is no slot; the products;
//! random rows in E and A, seeded by `seed`.
void seedListing(TestDatabase& db, quint32 seed)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Alsó raktár', 'BEV', 'KIV', 'RAK', 'e'),"
                                 " ('Rossz kód', 'BEV', 'KIV', 'RAK', 'x')"));
    QStringList products;
    for (int i = 0; i < productNames.size(); ++i)
        products << QStringLiteral("('%1', 'T-%2', %3, %2)").arg(productNames[i]).arg(i).arg(i % 2);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, AKTIV, AKTK) VALUES ") + products.join(u','));
    QRandomGenerator random(seed);
    for (const QString& table : {QStringLiteral("VemzE_mozg"), QStringLiteral("VemzA_mozg")}) {
        QStringList rows;
        for (int item = 1; item <= 120; ++item)
            rows << QStringLiteral("(%1, '%2', '%3', 'SZ-%1', 'BEV-%1', %4, %5)")
                        .arg(item)
                        .arg(movementNames[int(random.bounded(movementNames.size()))], days[int(random.bounded(days.size()))])
                        .arg(random.bounded(50))
                        .arg(item * 2);
        // Inserted out of item order, so that the server's order is not the item order.
        std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
        VEM_EXEC(&db, QStringLiteral("INSERT INTO %1 (TTSZ, MEGN, DAT, BIZ, BEVBIZ, BEVET, KESZL) VALUES %2").arg(table, rows.join(u',')));
    }
}

//! The cards as printed: for each product page, its name and the item numbers of its blocks
//! ("" for the empty block), as "name: 1,2,3". A block of another product's name fails.
QStringList printedCards(const QList<CapturedText>& texts)
{
    QStringList cards;
    QString name;
    QStringList items;
    auto flush = [&] {
        if (!cards.isEmpty() || !name.isNull())
            cards << name + QStringLiteral(": ") + items.join(u',');
    };
    bool started = false;
    for (const CapturedText& t : texts) {
        if (t.element == u"QRDBText21") {
            if (started)
                flush();
            started = true;
            name = t.text;
            items.clear();
        } else if (t.element == u"QRDBText1" && t.band == u"QRSubDetail1") {
            items << t.text;
        } else if (t.element == u"QRDBText2" && t.band == u"QRSubDetail1" && !t.text.isEmpty() && t.text != name) {
            return {QStringLiteral("%1 printed on the card of %2").arg(t.text, name)};
        }
    }
    if (started)
        flush();
    return cards;
}

//! The same, row by row: per product the table shows, in its order, the slot's rows of exactly
//! its name with a date from `first` to `last`, by item number; one empty block when none.
QStringList expectedCards(vem::db::Table& products, TestDatabase& db, const QString& table, const QString& first, const QString& last)
{
    struct Row {
        int item;
        QString name;
        QString date;
    };
    std::vector<Row> rows;
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT TTSZ, MEGN, DAT FROM %1").arg(table)))
        return {q.lastError().text()};
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.item < b.item; });
    QStringList cards;
    for (products.first(); !products.eof(); products.next()) {
        const QString name = products.asString(u"MEGN");
        QStringList items;
        for (const Row& r : rows)
            if (r.name == name && !r.date.isEmpty() && r.date >= first && r.date <= last)
                items << QString::number(r.item);
        if (items.isEmpty())
            items << QString();
        cards << name + QStringLiteral(": ") + items.join(u',');
    }
    return cards;
}

//! Opens the dialog from the main menu's command and plays `player` in it.
void withDialog(RunningApp& running, const std::function<void(TForm93*)>& player)
{
    ModalScript modal;
    modal.expect(QStringLiteral("Form93"), [&](QDialog* d) {
        auto* f = qobject_cast<TForm93*>(d);
        QVERIFY(f);
        player(f);
    });
    running.app.mainWindow()->Listzs3Click();
    VEM_VERIFY_SCRIPT(modal);
}

//! Chooses the warehouse and the period, presses "Lista" and gives the preview's capture (none
//! when no preview opened); `whilePreviewed` runs while it is open.
std::optional<QList<CapturedText>> list(TForm93* f, const QString& warehouse, const QString& first, const QString& last,
                                        const std::function<void()>& whilePreviewed = {})
{
    f->ComboBox1->setEditText(warehouse);
    f->DateTimePicker1->setDate(QDate::fromString(first, QStringLiteral("yyyy.MM.dd")));
    f->DateTimePicker2->setDate(QDate::fromString(last, QStringLiteral("yyyy.MM.dd")));
    std::optional<QList<CapturedText>> texts;
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport92"), [&](QDialog* d) {
        texts = captureTexts(qobject_cast<PreviewWindow*>(d)->document());
        if (whilePreviewed)
            whilePreviewed();
    });
    f->BitBtn2->click();
    return texts;
}

} // namespace

class StockCardListingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The cards against the tables read row by row, without and with a product filter, for
    // the period of January and for a period whose end comes before its start.
    void cardsAsTheRowsStand()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("fixture seed %u", seed);
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db, seed);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& products = *data.tbl_T_Termek;
        const struct {
            const char* filter; // the product filter in force, if any
            const char* first;
            const char* last;
        } cases[] = {
            {nullptr, "2026.01.01", "2026.01.31"},
            {"AKTK > 0 And AKTK < 6", "2026.01.01", "2026.01.31"},
            {nullptr, "2026.01.31", "2026.01.01"},
        };
        for (const auto& c : cases) {
            const QString what = QStringLiteral("%1 %2-%3").arg(QLatin1String(c.filter ? c.filter : "all"), QLatin1String(c.first), QLatin1String(c.last));
            products.setFilter(c.filter ? QString::fromUtf8(c.filter) : QString());
            products.setFiltered(c.filter != nullptr);
            withDialog(running, [&](TForm93* f) {
                const auto texts = list(f, QStringLiteral("Alsó raktár"), QString::fromUtf8(c.first), QString::fromUtf8(c.last));
                QVERIFY2(texts, qPrintable(what));
                const QStringList expected = expectedCards(products, *db, QStringLiteral("VemzE_mozg"), QString::fromUtf8(c.first),
                                                           QString::fromUtf8(c.last));
                QCOMPARE(printedCards(*texts), expected);
                QCOMPARE(expected.size(), products.recordCount());
                QCOMPARE(textsOf(*texts, u"QRLabel5").value(0), QStringLiteral("Vemsor név: Alsó raktár"));
                QCOMPARE(textsOf(*texts, u"QRLabel22").value(0),
                         QStringLiteral("Időszak: %1 - %2").arg(QString::fromUtf8(c.first), QString::fromUtf8(c.last)));
                f->BitBtn1->click();
            });
        }
    }

    // Warehouses that cannot be listed, the views saved at show put back whole after "Befejezés"
    // and after the close box, a link saved at show included.
    void viewsBackHoweverTheDialogCloses()
    {
        VEM_SCHEMA_DATABASE(db);
        seedListing(*db, 7);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        setUnusualViews(data);
        // A link no listing would leave, on slot E: kept whole, its detail fields included.
        vem::db::TableView linked = data.movementTable(u'E')->view();
        linked.masterSource = data.dataSourceOf(data.tbl_T_Termek);
        linked.masterFields = QStringLiteral("MEGN");
        linked.detailFields = QStringLiteral("MEGN");
        data.movementTable(u'E')->setView(linked);
        const Views before = viewsOf(data);
        for (const bool closeBox : {false, true}) {
            withDialog(running, [&](TForm93* f) {
                for (const QString& name : {QStringLiteral("Nincs ilyen"), QStringLiteral("Rossz kód"), QStringLiteral("alsó raktár")}) {
                    MessageScript messages;
                    messages.expect(errorCaption, notSettable);
                    QVERIFY(!list(f, name, QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")));
                    VEM_VERIFY_SCRIPT(messages);
                    compareViews(viewsOf(data), before);
                }
                QVERIFY(list(f, QStringLiteral("Alsó raktár"), QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"), [&] {
                    const vem::db::TableView now = data.movementTable(u'E')->view();
                    QCOMPARE(now.indexFieldNames, QStringLiteral("MEGN;TTSZ"));
                    QCOMPARE(now.filter, vem::data::dateRangeFilter(QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")));
                }));
                QVERIFY(list(f, QStringLiteral("Felső raktár"), QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")));
                QVERIFY(data.movementTable(u'A')->masterSource());
                if (closeBox)
                    f->close();
                else
                    f->BitBtn1->click();
            });
            compareViews(viewsOf(data), before);
        }
    }

    // The first page as it prints, against its golden capture; the dialog as it stands.
    void goldenFirstPage()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET MINKESZL = 2.5, TIP = 'Kötőelem', TCSA = 'Vas', SZIN = 'Szürke' WHERE MEGN = 'Csavar'"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& rows = *data.movementTable(u'E');
        vem::db::TableView view = rows.view();
        view.indexFieldNames = QStringLiteral("MEGN;TTSZ");
        view.masterSource = data.dataSourceOf(data.tbl_T_Termek);
        view.masterFields = QStringLiteral("MEGN");
        view.detailFields = QStringLiteral("MEGN");
        view.filter = vem::data::dateRangeFilter(QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"));
        view.filtered = true;
        rows.setView(view);
        data.tbl_T_Termek->setFilter(QStringLiteral("MEGN = 'Csavar'"));
        data.tbl_T_Termek->setFiltered(true);
        auto* report = vem::ui::form<TQuickReport92>();
        QVERIFY(report);
        vem::reports::FillStockCardListing(*report, *data.tbl_T_Termek, rows, QStringLiteral("Alsó raktár"), QStringLiteral("2026.01.01"),
                                           QStringLiteral("2026.01.31"));
        VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("reports/golden/stock_card_listing.txt"));
        const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
        if (!pages.isEmpty()) {
            DocumentOptions options;
            options.printTime = goldenPrintTime();
            Document document(report->layout(), options);
            QVERIFY(renderPage(document, 0, 96).save(QDir(pages).filePath(QStringLiteral("QuickReport92.png"))));
            withDialog(running, [&](TForm93* f) {
                QVERIFY(f->grab().save(QDir(pages).filePath(QStringLiteral("Form93.png"))));
                f->BitBtn1->click();
            });
        }
    }
};

QTEST_MAIN(StockCardListingTest)
#include "stock_card_listing_test.moc"
