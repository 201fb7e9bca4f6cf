// The movement list print: every row a movement table shows, in its order and through its
// filter, against a golden capture; 100 rows on 20 pages; the layout's title and header lines
// put back after a print; the printed table's cursor left where it stood.
#include "data/documents/movement_list_report.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::data::PrintMovementList;
using vem::data::TQuickReport70;

namespace {

DocumentOptions goldenTime()
{
    DocumentOptions options;
    options.printTime = goldenPrintTime();
    return options;
}

//! Prints `table` through the preview and returns what its pages hold.
QList<CapturedText> printed(TQuickReport70& report, const std::optional<QString>& title, const QString& warehouse,
                            const QString& order, vem::db::Table& table, int* pages = nullptr)
{
    QList<CapturedText> texts;
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
        auto* preview = qobject_cast<PreviewWindow*>(d);
        QVERIFY(preview);
        texts = captureTexts(preview->document());
        if (pages)
            *pages = preview->document().pageCount();
    });
    PrintMovementList(report, title, warehouse, order, table, nullptr, goldenTime());
    QString why;
    if (!modal.verify(&why))
        qWarning("%s", qPrintable(why));
    return texts;
}

} // namespace

class MovementListReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void goldenAndTitleBack()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        auto* report = vem::ui::form<TQuickReport70>();
        QVERIFY(report);
        vem::db::Table* rows = running.data().movementTable(u'E');
        rows->setIndexFieldNames(QStringLiteral("DAT"));
        rows->moveTo(3);

        const QList<CapturedText> texts = printed(*report, QStringLiteral("Vemsori Mozgás Adatok"), QStringLiteral("Alsó raktár"),
                                                  QStringLiteral("Dátum"), *rows);
        VEM_COMPARE_GOLDEN(formatCapture(texts), QStringLiteral("movementviews/golden/movement_list.txt"));
        // The print reads a snapshot: the table's cursor stays where it was.
        QCOMPARE(rows->recNo(), 3);
        // The title comes back, the header lines are emptied and the data is unbound.
        const Layout& l = report->layout();
        QCOMPARE(l.text(u"QRLabel1"), QStringLiteral("Vemsori Mozgás Tételek"));
        QCOMPARE(l.title(), QStringLiteral("Vemsori Mozgás Tételek"));
        QCOMPARE(l.text(u"QRLabel5"), QString());
        QCOMPARE(l.text(u"QRLabel22"), QString());
        QVERIFY(!report->layout().firstBand(BandKind::Detail)->data().isBound());

        // A print without a title of its own after a titled one keeps the layout's title.
        const QList<CapturedText> again = printed(*report, std::nullopt, QStringLiteral("Felső raktár"), QStringLiteral("Tétel szám"),
                                                  *running.data().movementTable(u'A'));
        QCOMPARE(textsOf(again, u"QRLabel1"), QStringList{QStringLiteral("Vemsori Mozgás Tételek")});
        QCOMPARE(textsOf(again, u"QRLabel5"), QStringList{QStringLiteral("Vemsor név: Felső raktár")});
        QCOMPARE(textsOf(again, u"QRDBText1"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }

    void hundredRowsOnTwentyPages()
    {
        VEM_SCHEMA_DATABASE(db);
        seedManyMovements(*db, 100);
        RunningApp running(*db);
        TQuickReport70 report;
        int pages = 0;
        const QList<CapturedText> texts = printed(report, std::nullopt, QStringLiteral("Felső raktár"), QStringLiteral("Tétel szám"),
                                                  *running.data().movementTable(u'A'), &pages);
        QCOMPARE(pages, 20);
        QCOMPARE(textsOf(texts, u"QRDBText1").size(), 100);
        QCOMPARE(textsOf(texts, u"QRDBText1").last(), QStringLiteral("100"));
        // Header and footer on every page, the page number counting up.
        QCOMPARE(textsOf(texts, u"QRLabel1").size(), 20);
        QStringList numbers;
        for (int i = 1; i <= 20; ++i)
            numbers << QString::number(i);
        QCOMPARE(textsOf(texts, u"QRSysData2"), numbers);
    }

    void filteredTableAndEmptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        seedMovementLists(*db);
        RunningApp running(*db);
        TQuickReport70 report;
        vem::db::Table* rows = running.data().movementTable(u'E');
        rows->setIndexFieldNames(QStringLiteral("MEGN;TTSZ"));
        rows->setFilter(QStringLiteral("KIVET > 0"));
        rows->setFiltered(true);
        QList<CapturedText> texts = printed(report, std::nullopt, QStringLiteral("Alsó raktár"),
                                            QStringLiteral("Termék név + Tétel szám"), *rows);
        QCOMPARE(textsOf(texts, u"QRDBText1"), (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
        QCOMPARE(textsOf(texts, u"QRLabel22"), QStringList{QStringLiteral("Rendezettség: Termék név + Tétel szám")});

        // An empty table: one page with header and footer, no block.
        rows->setFilter(QStringLiteral("KIVET > 100"));
        int pages = 0;
        texts = printed(report, std::nullopt, QStringLiteral("Alsó raktár"), QStringLiteral("Tétel szám"), *rows, &pages);
        QCOMPARE(pages, 1);
        QVERIFY(textsOf(texts, u"QRDBText1").isEmpty());
        QCOMPARE(textsOf(texts, u"QRLabel1").size(), 1);
        QCOMPARE(textsOf(texts, u"QRLabel3"), QStringList{QStringLiteral(". oldal")});
    }
};

QTEST_MAIN(MovementListReportTest)
#include "movement_list_report_test.moc"
