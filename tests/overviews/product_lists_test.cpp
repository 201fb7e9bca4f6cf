// The product lists TQuickReport80 (full, one product a page) and TQuickReport81 (simple, two a
// page) over the shared product table as it stands: only the rows its filter lets through, in its
// order, from the first whatever the cursor, their captures golden; previewed by name as the main
// window's commands do.
#include "app/command_families.h"
#include "data/module/data_module.h"
#include "overviews/product_reports.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/preview_window.h"
#include "tests/overviews/printed_products.h"
#include "tests/overviews/product_fixture.h"
#include "tests/overviews/record_layout_styles.h"
#include "tests/support/report_golden.h"

#include <QtTest>

using namespace vem::test;
using vem::report::BandKind;

namespace {

//! The pictures printed on each page, as their boxes' width in per cent of their height.
QList<QList<int>> picturesByPage(const vem::report::Layout& layout)
{
    vem::report::Document document(layout);
    QList<QList<int>> pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        QList<int>& pictures = pages.emplace_back();
        for (const vem::report::Primitive& item : document.page(i)->items)
            if (const auto* image = std::get_if<vem::report::ImageItem>(&item))
                pictures << (image->image.isNull() ? 0 : qRound(image->rect.width() * 100 / image->rect.height()));
    }
    return pages;
}

} // namespace

class ProductListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void filteredOrderedFromTheFirst()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART) VALUES ('Dió', 'DI-1', 'Más Kft')"));
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.setFilter(QStringLiteral("GYART <> 'Más Kft'"));
        products.setFiltered(true);
        products.setIndexFieldNames(QStringLiteral("CIKKSZ"));
        products.last();
        auto* full = vem::ui::form<vem::overviews::TQuickReport80>();
        auto* simple = vem::ui::form<vem::overviews::TQuickReport81>();
        QVERIFY(full && simple);
        QCOMPARE(full->objectName(), QStringLiteral("QuickReport80"));
        QCOMPARE(simple->objectName(), QStringLiteral("QuickReport81"));

        // CIKKSZ order: AL-1, CS-1, ON-1; the filtered product is left out.
        QCOMPARE(namesByPage(full->layout()), (QList<QStringList>{{"Alma"}, {"Csavar"}, {"O'Neil"}}));
        QCOMPARE(namesByPage(simple->layout()), (QList<QStringList>{{"Alma", "Csavar"}, {"O'Neil"}}));
        // Only O'Neil has a picture (120 x 60), on its own page; the simple list prints none.
        QCOMPARE(picturesByPage(full->layout()), (QList<QList<int>>{{}, {}, {200}}));
        QCOMPARE(picturesByPage(simple->layout()), (QList<QList<int>>{{}, {}}));
        VEM_COMPARE_GOLDEN(goldenCapture(full->layout()), QStringLiteral("overviews/golden/product_list_full.txt"));
        VEM_COMPARE_GOLDEN(goldenCapture(simple->layout()), QStringLiteral("overviews/golden/product_list_simple.txt"));
        // The simple list's band is 42 % of the height between the margins.
        vem::report::Layout& l = simple->layout();
        QCOMPARE(qRound(l.firstBand(BandKind::Detail)->height() * 100 / l.page().contentRect().height()), 42);

        QCOMPARE(products.asString(u"CIKKSZ"), QStringLiteral("ON-1"));
        QCOMPARE(products.filter(), QStringLiteral("GYART <> 'Más Kft'"));
        QCOMPARE(products.indexFieldNames(), QStringLiteral("CIKKSZ"));

        // Previewed by name, as the menu commands preview them.
        for (const QString& name : {QStringLiteral("QuickReport80"), QStringLiteral("QuickReport81")}) {
            int pages = 0;
            ModalScript modal;
            modal.expect(name, [&](QDialog* d) { pages = qobject_cast<vem::report::PreviewWindow*>(d)->document().pageCount(); });
            vem::app::PreviewReport(name);
            VEM_VERIFY_SCRIPT(modal);
            QCOMPARE(pages, name.endsWith(u'0') ? 3 : 2);
        }
    }

    // The first page of the product print and of both lists: the name line bold, italic and
    // underlined, an ordinary label bold beside a plain value, title and subtitle centred.
    void styles()
    {
        VEM_SCHEMA_DATABASE(db);
        seedProducts(*db);
        RunningApp running(*db);
        const struct {
            vem::overviews::RecordReport* report;
            bool subtitle;
        } cases[] = {
            {vem::ui::form<vem::overviews::TQuickReport69>(), false},
            {vem::ui::form<vem::overviews::TQuickReport80>(), true},
            {vem::ui::form<vem::overviews::TQuickReport81>(), true},
        };
        QStringList findings;
        for (const auto& c : cases) {
            QVERIFY(c.report);
            const QList<ExpectedStyle> expected = recordLayoutStyles(QStringLiteral("QRLabel_MEGN"), QStringLiteral("QRDBText_MEGN"),
                                                                     QStringLiteral("QRLabel_CIKKSZ"), QStringLiteral("QRDBText_CIKKSZ"), c.subtitle);
            for (const QString& finding : styleFindings(c.report->layout(), expected))
                findings << c.report->objectName() + u' ' + finding;
        }
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

QTEST_MAIN(ProductListsTest)
#include "product_lists_test.moc"
