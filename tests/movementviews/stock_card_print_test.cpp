// TForm89 and TQuickReport88 inside the application on a test server: date ranges as a table
// (one day, several, the first after the last, a blank date), the ten filters put back after
// the preview, the message and an error, only the card's product printed when another has
// rows in the range, two prints in a row, and the card against a golden capture and as a PDF.
#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "movementviews/stock_card.h"
#include "movementviews/stock_card_print.h"
#include "movementviews/stock_card_report.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/movementviews/movement_list_checks.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::movementviews::TForm86;
using vem::movementviews::TForm89;
using vem::movementviews::TQuickReport88;

namespace {

const QString nothingText = QStringLiteral("Nincs a feltételnek megfelelő vemsori mozgás adat !!!");

// Csavar's rows in E (items 1-6, 2026.01.02 to 01.07) and one with a blank date (8); Alma gets
// a row in E on a day of Csavar's.
void seedPrint(TestDatabase& db)
{
    seedMovementLists(db);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg %1 VALUES "
                                 "(8, 'Csavar', '', '', 'SZ-8', 'BEV-8', '', '', 10.5, 1, 1, 0, 1, 11.5, 0, 0, 0, '', '', '', ''), "
                                 "(9, 'Alma', '2026.01.04', '', 'SZ-9', 'BEV-9', '', '', 0, 2, 3, 0, 6, 3, 0, 0, 0, '', '', '', '')")
                                 .arg(movementColumns));
    VEM_EXEC(&db, QStringLiteral("UPDATE Termek SET MINKESZL = 2.5, TIP = 'Kötőelem', TCSA = 'Vas' WHERE MEGN = 'Csavar'"));
}

void setRange(TForm89* f, const QString& first, const QString& last)
{
    f->DateTimePicker1->setDate(QDate::fromString(first, QStringLiteral("yyyy.MM.dd")));
    f->DateTimePicker2->setDate(QDate::fromString(last, QStringLiteral("yyyy.MM.dd")));
}

//! Presses "Lista" and returns the preview's capture; none when no preview opened.
std::optional<QList<CapturedText>> list(TForm89* f, std::function<void()> whilePreviewed = {})
{
    return previewedTexts(f->BitBtn2, QStringLiteral("QuickReport88"), whilePreviewed);
}

} // namespace

class StockCardPrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Ranges as a table: the rows printed, in item-number order, or the message. A blank date
    // is in no range; Alma's row on a printed day is not Csavar's card.
    void ranges_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("items"); // empty: the message
        QTest::newRow("one day") << "2026.01.04" << "2026.01.04" << QStringList{QStringLiteral("3")};
        QTest::newRow("three days") << "2026.01.03" << "2026.01.05"
                                    << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("the whole year") << "2026.01.01" << "2026.12.31"
                                        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
        QTest::newRow("first after last") << "2026.01.06" << "2026.01.02" << QStringList{};
        QTest::newRow("no row") << "2025.01.01" << "2025.12.31" << QStringList{};
    }
    void ranges()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, items);
        VEM_SCHEMA_DATABASE(db);
        seedPrint(*db);
        RunningApp running(*db);
        vem::db::Table& rows = *running.data().movementTable(u'E');
        ModalScript modal;
        modal.expect(QStringLiteral("Form89"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm89*>(d);
            QVERIFY(f);
            QCOMPARE(f->DateTimePicker1->date(), QDate::currentDate());
            QCOMPARE(f->DateTimePicker2->date(), QDate::currentDate());
            setRange(f, first, last);
            MessageScript messages;
            if (items.isEmpty())
                messages.expect(QStringLiteral("Hiba történt:"), nothingText);
            const auto texts = list(f);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(texts.has_value(), !items.isEmpty());
            if (texts) {
                QCOMPARE(textsOf(*texts, u"QRDBText1"), items);
                QCOMPARE(textsOf(*texts, u"QRDBText2"), QStringList(items.size(), QStringLiteral("Csavar")));
                QCOMPARE(textsOf(*texts, u"QRLabel22").value(0), QStringLiteral("Időszak: %1 - %2").arg(first, last));
                QCOMPARE(textsOf(*texts, u"QRLabel5").value(0), QStringLiteral("Vemsor név: Alsó raktár"));
                QCOMPARE(textsOf(*texts, u"QRLabel39").value(0), QStringLiteral("Csavar"));
                QCOMPARE(textsOf(*texts, u"QRLabel48").value(0), QStringLiteral("2")); // 2,5 to even
                QCOMPARE(textsOf(*texts, u"QRLabel49").value(0), QStringLiteral("12")); // 12,5 to even
            }
            // The card's grid shows all of the product's rows again.
            QVERIFY(!rows.filtered());
            QCOMPARE(rows.recordCount(), 7);
            f->BitBtn1->click();
        });
        auto* card = vem::ui::form<TForm86>();
        card->show();
        running.data().tbl_T_Termek->last(); // Csavar
        card->BitBtn2->click();
        VEM_VERIFY_SCRIPT(modal);
        card->BitBtn1->click();
    }

    // Every movement table has the filter it had when the dialog was shown, after a preview,
    // after the message and after an error during the preview; two prints in a row each show
    // their own period.
    void filtersBackOnEveryWayOut()
    {
        VEM_SCHEMA_DATABASE(db);
        seedPrint(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        // A filter left on by a filter builder elsewhere, and a text that is off on the card's table.
        data.movementTable(u'A')->setFilter(QStringLiteral("TTSZ > 1"));
        data.movementTable(u'A')->setFiltered(true);
        data.movementTable(u'E')->setFilter(QStringLiteral("TTSZ > 4"));
        auto* card = vem::ui::form<TForm86>();
        card->show();
        data.tbl_T_Termek->last(); // Csavar
        const Views before = viewsOf(data);
        vem::db::Table& rows = *data.movementTable(u'E');
        ModalScript modal;
        modal.expect(QStringLiteral("Form89"), [&](QDialog* d) {
            auto* f = qobject_cast<TForm89*>(d);
            setRange(f, QStringLiteral("2026.01.03"), QStringLiteral("2026.01.04"));
            auto texts = list(f, [&] { QCOMPARE(rows.recordCount(), 2); });
            QVERIFY(texts);
            QCOMPARE(textsOf(*texts, u"QRLabel22").value(0), QStringLiteral("Időszak: 2026.01.03 - 2026.01.04"));
            compareViews(viewsOf(data), before);
            QCOMPARE(rows.recordCount(), 7);

            setRange(f, QStringLiteral("2026.01.05"), QStringLiteral("2026.01.07"));
            texts = list(f);
            QVERIFY(texts);
            QCOMPARE(textsOf(*texts, u"QRLabel22").value(0), QStringLiteral("Időszak: 2026.01.05 - 2026.01.07"));
            QCOMPARE(textsOf(*texts, u"QRDBText1"), (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")}));
            compareViews(viewsOf(data), before);

            {
                setRange(f, QStringLiteral("2027.01.01"), QStringLiteral("2027.01.01"));
                MessageScript messages;
                messages.expect(QStringLiteral("Hiba történt:"), nothingText);
                QVERIFY(!list(f));
                VEM_VERIFY_SCRIPT(messages);
                compareViews(viewsOf(data), before);
            }
            {
                setRange(f, QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31"));
                MessageScript messages;
                messages.expectPlain(QStringLiteral("a preview that failed"));
                list(f, [] { throw vem::db::UsageError(QStringLiteral("a preview that failed")); });
                VEM_VERIFY_SCRIPT(messages);
                compareViews(viewsOf(data), before);
            }
            f->BitBtn1->click();
        });
        card->BitBtn2->click();
        VEM_VERIFY_SCRIPT(modal);
        card->BitBtn1->click();
        QCOMPARE(data.movementTable(u'A')->recordCount(), 1);
    }

    // The card as it prints, against its golden capture, and as a PDF.
    void goldenCard()
    {
        VEM_SCHEMA_DATABASE(db);
        seedPrint(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        vem::db::Table& rows = *data.movementTable(u'E');
        auto* card = vem::ui::form<TForm86>();
        card->show();
        data.tbl_T_Termek->last(); // Csavar
        auto* report = vem::ui::form<TQuickReport88>();
        QVERIFY(report);
        vem::movementviews::FillStockCardReport(*report, rows, QStringLiteral("Alsó raktár"), *data.tbl_T_Termek);
        report->layout().setText(u"QRLabel22", QStringLiteral("Időszak: 2026.01.01 - 2026.01.31"));
        rows.setFilter(vem::data::dateRangeFilter(QStringLiteral("2026.01.01"), QStringLiteral("2026.01.31")));
        rows.setFiltered(true);
        VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("movementviews/golden/stock_card.txt"));

        DocumentOptions options;
        options.printTime = goldenPrintTime();
        Document document(report->layout(), options);
        QCOMPARE(document.pageCount(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("karton.pdf"));
        QString error;
        QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(text.count(u'\f'), 2);
        for (const char* expected : {"Tárolt Vemsori Karton", "Vemsor név: Alsó raktár", "Időszak: 2026.01.01 - 2026.01.31",
                                     "Termék cs. - A:", "Kötőelem", "Munkaszám", "BEV-1", "1. oldal", "2. oldal"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("Alma")));
        const QString pages = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
        if (!pages.isEmpty())
            QVERIFY(renderPage(document, 0, 96).save(QDir(pages).filePath(QStringLiteral("QuickReport88.png"))));
        rows.setFiltered(false);
        card->BitBtn1->click();
    }
};

QTEST_MAIN(StockCardPrintTest)
#include "stock_card_print_test.moc"
