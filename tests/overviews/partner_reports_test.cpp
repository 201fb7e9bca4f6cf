// The manufacturer, supplier and warehouse layouts inside the application on a test server: the
// one-record prints of the row shown (a name with a quote, a note of several lines, two
// warehouses of one name) and the six lists under a filter, another order and a moved cursor,
// against golden captures; records a page in the simple and the full lists; a list as a PDF.
#include "app/command_families.h"
#include "data/module/data_module.h"
#include "overviews/partner_record_reports.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/current_record_preview.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/overviews/record_layout_styles.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::overviews::PartnerRecordReport;

namespace {

const QString note = QStringLiteral("Első sor: szállítás hétfőn\r\nMásodik sor\r\nHarmadik sor, az utolsó");

// `sql` with the note bound to its one placeholder.
void execWithNote(TestDatabase& db, const QString& sql)
{
    // The statement is prepared before the note is bound, so a syntax error fails here with the
    // driver's message. addBindValue binds by position, so `sql` needs exactly one `?`; each
    // statement in seedPartners has one.
    QSqlQuery q(db.connection());
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    q.addBindValue(note);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Four of each; "O'Neil" carries every column and a note of three lines. Two warehouses share
// the name "Központ". Each table's filter below lets three through; the orders the lists are
// tested in (settlement, warehouse type) differ from the name order.
void seedPartners(TestDatabase& db)
{
    // The filter in lists_data (ORSZ <> 'Szlovákia') hides Rejtett Kft. The TELEP order Budapest,
    // Győr, Szeged gives O'Neil Kft, Alfa Bt, Zeta Zrt, which is not name order. O'Neil's quote is
    // doubled for SQL and its MEGJ takes the bound note; Alfa's MEGJ is NULL and Rejtett's is
    // empty.
    execWithNote(db, QStringLiteral("INSERT INTO Gyarto (GYART, ORSZ, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, UINT, EA, EB, EC, MEGJ) VALUES "
                                 "('O''Neil Kft', 'Magyarország', '', '1117', 'Budapest', 'Fő utca', '12/B', '+36 1 555 0101', '+36 1 555 0102', "
                                 "'info@oneil.hu', 'www.oneil.hu', 'Kiss Éva', 'egyéb a', 'egyéb b', 'egyéb c', ?), "
                                 "('Alfa Bt', 'Ausztria', 'Wien, Ring 1', '', 'Győr', '', '', '', '', '', '', '', '', '', '', NULL), "
                                 "('Zeta Zrt', 'Magyarország', '', '6720', 'Szeged', 'Tisza u.', '3', '', '', '', '', '', '', '', '', 'rövid'), "
                                 "('Rejtett Kft', 'Szlovákia', '', '', 'Komárom', '', '', '', '', '', '', '', '', '', '', '')"));
    // Rejtett Kft is again the row the filter hides. The TELEP order Budapest, Győr, Sopron gives
    // O'Neil Szállító, Gamma Bt, Béta Kft, which is the `suppliers` list in lists_data.
    execWithNote(db, QStringLiteral("INSERT INTO Szall (SZALL, ORSZ, ADOSZ, EUADOSZ, BSZLA, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, UINT, EA, EB, EC, MEGJ) VALUES "
                                 "('O''Neil Szállító', 'Magyarország', '12345678-2-41', 'HU12345678', '11700000-22222222-33333333', '', '1117', "
                                 "'Budapest', 'Fő utca', '12/B', '+36 1 555 0101', '', 'rendeles@oneil.hu', 'https://oneil.hu', 'Nagy Péter', 'a', 'b', 'c', ?), "
                                 "('Béta Kft', 'Ausztria', '', 'ATU1234567', '', 'Graz, Platz 2', '', 'Sopron', '', '', '', '', '', '', '', '', '', '', NULL), "
                                 "('Gamma Bt', 'Magyarország', '87654321-1-13', '', '', '', '9021', 'Győr', 'Baross út', '1', '', '', '', '', '', '', '', '', 'x'), "
                                 "('Rejtett Kft', 'Szlovákia', '', '', '', '', '', 'Komárom', '', '', '', '', '', '', '', '', '', '', '')"));
    // Both Központ rows differ only by VEMZKOD (A, B) and the columns after it. The second takes
    // the three-line note as RLEIR and has EA 'ea'. VEMZKOD <> 'D' hides Bezárt, and the RTIP
    // order puts Külső (Állvány) first.
    execWithNote(db, QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, RLEIR, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD, EA, EB, EC) VALUES "
                                 "('Központ', 'Fő raktár', '2024.01.02', 'az első Központ', 'BA', 'KA', 'RA', 'A', '', '', ''), "
                                 "('Központ', 'Kézi raktár', '2024.02.03', ?, 'BB', 'KB', 'RB', 'B', 'ea', 'eb', 'ec'), "
                                 "('Külső', 'Állvány', '2024.03.04', NULL, 'BC', 'KC', 'RC', 'C', '', '', ''), "
                                 "('Bezárt', 'Szín', '2023.01.01', '', 'BD', 'KD', 'RD', 'D', '', '', '')"));
}

// A reference is returned, so a missing form or table throws instead of using QVERIFY, whose bare
// return could not give a value.
vem::db::Table& tableOf(const QString& layout)
{
    auto* report = qobject_cast<PartnerRecordReport*>(vem::ui::formByName(layout));
    if (!report || !report->table())
        throw std::runtime_error("no bound layout " + layout.toStdString());
    return *report->table();
}

// The form is found by name as in tableOf; the layout is taken from that form without a table
// check.
const vem::report::Layout& layoutOf(const QString& name)
{
    return qobject_cast<PartnerRecordReport*>(vem::ui::formByName(name))->layout();
}

// What a print leaves alone and a view shows.
struct View {
    // The first three fields are the table's filter text, filter switch and index order. `current`
    // is the cursor's row as name/EA.
    QString filter;
    bool filtered;
    QString order;
    QString current;
    // The defaulted == lets QCOMPARE check the whole view in one step.
    bool operator==(const View&) const = default;
};

View viewOf(vem::db::Table& table, const QString& nameColumn)
{
    // EA is appended so the two Központ warehouses give different rows. The one with VEMZKOD A
    // yields "Központ/" and the one with B yields "Központ/ea".
    return {table.filter(), table.filtered(), table.indexFieldNames(), table.asString(nameColumn) + u'/' + table.asString(u"EA")};
}

void savePagesFor(Document& document, const QString& name)
{
    // Pages are kept only when the variable names a directory. The file is named after the layout,
    // e.g. QuickReport58.pdf there.
    const QString dir = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
    if (dir.isEmpty())
        return;
    QString error;
    QVERIFY2(writePdf(document, QDir(dir).filePath(name + QStringLiteral(".pdf")), &error), qPrintable(error));
}

//! The preview `open` shows, as pages of texts, and the texts of its PDF (pages parted by form
//! feeds); fails the test when it shows none.
QList<CapturedText> previewed(const QString& layoutName, const std::function<void()>& open, QString* pdfText)
{
    QList<CapturedText> texts;
    ModalScript modal;
    // The handler runs while the preview is shown modally by `open`. A QVERIFY inside it returns
    // from the lambda only.
    modal.expect(layoutName, [&](QDialog* d) {
        auto* preview = qobject_cast<PreviewWindow*>(d);
        QVERIFY(preview);
        texts = captureTexts(preview->document());
        savePagesFor(preview->document(), layoutName);
        // The temporary directory and its PDF are removed when the handler ends, which is after
        // pdftotext has finished reading them.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        QString error;
        QVERIFY2(writePdf(preview->document(), pdf, &error), qPrintable(error));
        QProcess p;
        // "-" sends the text to standard output. pdftotext ends each page with a form feed, which
        // lists() counts.
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        *pdfText = QString::fromUtf8(p.readAllStandardOutput());
    });
    open();
    QString why;
    // This helper returns the texts, so QVERIFY's bare return cannot be used. A preview that never
    // opened is reported through qFail instead.
    if (!modal.verify(&why))
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    return texts;
}

} // namespace

class PartnerReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the cases, so any dialog that a ModalScript or MessageScript does not
    // expect makes the case fail.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The overviews' print: the row shown, through PreviewCurrentRecord, against its golden
    // capture; of two warehouses named alike, the one shown. Nothing of the view moves.
    void recordPrints_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keyColumns");
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<QString>("golden");
        // Each row names a record layout, the key columns that locate the row to print, their
        // values and the golden capture it must match.
        QTest::newRow("manufacturer") << QStringLiteral("QuickReport57") << QStringList{QStringLiteral("GYART")}
                                      << QVariantList{QStringLiteral("O'Neil Kft")} << QStringLiteral("manufacturer_record.txt");
        QTest::newRow("supplier") << QStringLiteral("QuickReport61") << QStringList{QStringLiteral("SZALL")}
                                  << QVariantList{QStringLiteral("O'Neil Szállító")} << QStringLiteral("supplier_record.txt");
        // RNEV alone matches two rows, so VEMZKOD 'B' picks the second warehouse, the one with the
        // note.
        QTest::newRow("second warehouse of a name")
            << QStringLiteral("QuickReport65") << QStringList{QStringLiteral("RNEV"), QStringLiteral("VEMZKOD")}
            << QVariantList{QStringLiteral("Központ"), QStringLiteral("B")} << QStringLiteral("warehouse_record.txt");
    }
    void recordPrints()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keyColumns);
        QFETCH(QVariantList, keys);
        QFETCH(QString, golden);
        VEM_SCHEMA_DATABASE(db);
        seedPartners(*db);
        RunningApp running(*db);
        vem::db::Table& table = tableOf(layout);
        // The cursor must stand on the keyed row before `before` is taken, since the print is of
        // the row shown.
        QVERIFY(table.locate(keyColumns, keys));
        const View before = viewOf(table, keyColumns.front());

        DocumentOptions options;
        // A fixed print time keeps the captured header identical to the golden file on every run.
        options.printTime = goldenPrintTime();
        QString capture;
        QStringList unfit;
        ModalScript modal;
        modal.expect(layout, [&](QDialog* d) {
            Document& document = qobject_cast<PreviewWindow*>(d)->document();
            // The findings are collected inside the handler while the document exists, and checked
            // after the preview closes.
            unfit = textFitFindings(document);
            capture = formatCapture(captureTexts(document));
            savePagesFor(document, layout);
        });
        // The preview opens modally, so `unfit` and `capture` are filled by the time this call
        // returns.
        PreviewCurrentRecord(table, layoutOf(layout), nullptr, options);
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(u'\n')));
        VEM_COMPARE_GOLDEN(capture, QStringLiteral("overviews/golden/") + golden);
        // Printing the row shown must leave the filter, its switch, the order and the cursor as
        // they were.
        QCOMPARE(viewOf(table, keyColumns.front()), before);
    }

    // The six lists on three rows: a filter hides a fourth, the order is another column's, the
    // cursor stands on the last row; the list starts with the first row shown all the same.
    // Simple lists hold several records a page, full lists one. The main window's command
    // previews the same pages.
    void lists_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("nameColumn");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("recordsByPage");
        // Each filter hides exactly one of the four seeded rows, which leaves three names per
        // list.
        const QString partnerFilter = QStringLiteral("ORSZ <> 'Szlovákia'");
        const QString warehouseFilter = QStringLiteral("VEMZKOD <> 'D'");
        const QStringList manufacturers{QStringLiteral("O'Neil Kft"), QStringLiteral("Alfa Bt"), QStringLiteral("Zeta Zrt")};
        const QStringList suppliers{QStringLiteral("O'Neil Szállító"), QStringLiteral("Gamma Bt"), QStringLiteral("Béta Kft")};
        const QStringList warehouses{QStringLiteral("Külső"), QStringLiteral("Központ"), QStringLiteral("Központ")};
        // Three records on simple pages give {2, 1}: two on the first page, one on the second. The
        // warehouse simple list fits all three on one page, and the full lists give one a page.
        QTest::newRow("58 manufacturers, simple") << QStringLiteral("QuickReport58") << QStringLiteral("GYART") << partnerFilter
                                                  << QStringLiteral("TELEP") << manufacturers << QList<int>{2, 1};
        QTest::newRow("59 manufacturers, full") << QStringLiteral("QuickReport59") << QStringLiteral("GYART") << partnerFilter
                                                << QStringLiteral("TELEP") << manufacturers << QList<int>{1, 1, 1};
        QTest::newRow("62 suppliers, simple") << QStringLiteral("QuickReport62") << QStringLiteral("SZALL") << partnerFilter
                                              << QStringLiteral("TELEP") << suppliers << QList<int>{2, 1};
        QTest::newRow("63 suppliers, full") << QStringLiteral("QuickReport63") << QStringLiteral("SZALL") << partnerFilter
                                            << QStringLiteral("TELEP") << suppliers << QList<int>{1, 1, 1};
        QTest::newRow("67 warehouses, simple") << QStringLiteral("QuickReport67") << QStringLiteral("RNEV") << warehouseFilter
                                               << QStringLiteral("RTIP") << warehouses
                                               << QList<int>{3};
        QTest::newRow("66 warehouses, full") << QStringLiteral("QuickReport66") << QStringLiteral("RNEV") << warehouseFilter
                                             << QStringLiteral("RTIP") << warehouses
                                             << QList<int>{1, 1, 1};
    }
    void lists()
    {
        QFETCH(QString, layout);
        QFETCH(QString, nameColumn);
        QFETCH(QString, filter);
        QFETCH(QString, order);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, recordsByPage);
        VEM_SCHEMA_DATABASE(db);
        seedPartners(*db);
        RunningApp running(*db);
        vem::db::Table& table = tableOf(layout);
        // The order is set, then the filter is switched on, then last() puts the cursor on the
        // third row shown. The expected names still start from the first row.
        table.setIndexFieldNames(order);
        table.setFilter(filter);
        table.setFiltered(true);
        table.last();
        const View before = viewOf(table, nameColumn);

        // This is the element that prints the name column, e.g. "QRDBTextGYART".
        const QString nameField = QStringLiteral("QRDBText") + nameColumn;
        // The layout's own golden file is compared first, e.g. overviews/golden/QuickReport58.txt.
        VEM_COMPARE_GOLDEN(goldenCapture(layoutOf(layout)), QStringLiteral("overviews/golden/%1.txt").arg(layout));
        QString pdfText;
        const QList<CapturedText> texts = previewed(layout, [&] { vem::app::PreviewReport(layout); }, &pdfText);
        QCOMPARE(textsOf(texts, nameField), names);
        QList<int> byPage;
        for (const CapturedText& t : texts)
            if (t.element == nameField) {
                // Pages are numbered from 1, and the count grows to the highest page seen. For
                // name texts on pages 1, 1, 2 this gives [1], then [2], then [2, 1]; a page with
                // no name stays 0.
                byPage.resize(std::max<qsizetype>(byPage.size(), t.page));
                ++byPage[t.page - 1];
            }
        QCOMPARE(byPage, recordsByPage);
        // There is one form feed per PDF page, so the PDF must have as many pages as the preview's
        // record counts.
        QCOMPARE(pdfText.count(u'\f'), recordsByPage.size());
        for (const QString& name : names)
            QVERIFY2(pdfText.contains(name), qPrintable(name));
        // Building the list from the first row must not move the cursor off the last row, nor
        // change the filter or order.
        QCOMPARE(viewOf(table, nameColumn), before);
    }

    // The nine layouts' first page: the name line bold, italic and underlined, an ordinary
    // label bold beside a plain value, the header's title and the lists' subtitle centred.
    void styles()
    {
        VEM_SCHEMA_DATABASE(db);
        seedPartners(*db);
        RunningApp running(*db);
        // Each case gives a layout, its name column and one ordinary column. Only the six lists
        // (58, 59, 62, 63, 66, 67) expect a subtitle; the record layouts 57, 61 and 65 do not.
        const struct {
            const char* layout;
            const char* nameColumn;
            const char* column;
            bool subtitle;
        } cases[] = {
            {"QuickReport57", "GYART", "ORSZ", false}, {"QuickReport58", "GYART", "ORSZ", true},
            {"QuickReport59", "GYART", "ORSZ", true},  {"QuickReport61", "SZALL", "ADOSZ", false},
            {"QuickReport62", "SZALL", "ADOSZ", true}, {"QuickReport63", "SZALL", "ADOSZ", true},
            {"QuickReport65", "RNEV", "RTIP", false},  {"QuickReport66", "RNEV", "RTIP", true},
            {"QuickReport67", "RNEV", "RTIP", true},
        };
        QStringList findings;
        for (const auto& c : cases) {
            const QString name = QString::fromLatin1(c.nameColumn), column = QString::fromLatin1(c.column);
            // The element names are made from these prefixes and the columns, e.g. QRLabelGYART
            // and QRDBTextORSZ.
            const QString label = QStringLiteral("QRLabel"), value = QStringLiteral("QRDBText");
            const QList<ExpectedStyle> expected = recordLayoutStyles(label + name, value + name, label + column, value + column, c.subtitle);
            // Each finding is prefixed with its layout. All nine layouts are checked before the
            // single verify, so one run shows every mismatch.
            for (const QString& finding : styleFindings(layoutOf(QString::fromLatin1(c.layout)), expected))
                findings << QString::fromLatin1(c.layout) + u' ' + finding;
        }
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

QTEST_MAIN(PartnerReportsTest)
#include "partner_reports_test.moc"
