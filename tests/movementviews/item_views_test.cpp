// The receipt and issue item views inside the application on a test server: every field of each
// kind through both openers, values the row does not hold shown empty, the total stock as the list
// shows it and rounded half to even from the stock card, the note's lines, the issue's document
// number shown but not printed, a second row replacing everything, and the two pages against their
// golden captures and as PDF. VEMSOR_ITEM_PAGES names a folder to which the pages are rendered.
#include "data/module/data_module.h"
#include "movementviews/issue_item_view.h"
#include "movementviews/item_report.h"
#include "movementviews/receipt_item_view.h"
#include "movementviews/product_movements.h"
#include "movementviews/warehouse_items.h"
#include "movementviews/warehouse_movements.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/report/capture.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/ui/modal.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/report_golden.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using vem::movementviews::ItemViewDialog;
using Texts = QMap<QString, QString>;

namespace {

// Slot E, beside the lists' rows: a receipt (8) and an issue (9) with fractions, flags and a
// three-line note, and a receipt (10) and an issue (11) holding no number, flag, date or note.
// Slot J, which no warehouse holds: one receipt.
void seedItems(TestDatabase& db)
{
    seedMovementLists(db);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg %1 VALUES "
                                 "(8, 'Csavar', '2026.01.08', 'Kőműves Kft', 'SZ-8', 'BEV-8', '', '', 12.5, 1200.4, 2.25, 0, "
                                 "2700.9, 14.75, 1, 0, 1, 'EC-8', 'ea8', 'eb8', 'első sor\r\nmásodik sor\r\nharmadik sor'), "
                                 "(9, 'Csavar', '2026.01.09', 'Kovács Bt', 'SZ-9', '', 'KIV-9', '', 14.75, 100, 0, 0.5, 50, "
                                 "14.25, 0, 1, 0, 'M-42', 'ea9', 'eb9', 'egy\r\nkettő\r\nhárom'), "
                                 "(10, 'Csavar', NULL, NULL, NULL, 'BEV-10', '', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                 "NULL, NULL, NULL, NULL, NULL, NULL), "
                                 "(11, 'Csavar', NULL, NULL, NULL, '', 'KIV-11', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                 "NULL, NULL, NULL, NULL, NULL, NULL)")
                                 .arg(movementColumns));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzJ_mozg %1 VALUES "
                                 "(1, 'Csavar', '2026.01.10', 'Más Kft', 'SZ-J', 'BEV-J', '', '', 1, 2, 3, 0, 6, 4, 0, 0, 0, '', "
                                 "'', '', 'j')")
                                 .arg(movementColumns));
}

//! Every text the view shows: its header, its edits and its memo, by control name.
Texts shown(QDialog* view)
{
    Texts t;
    t.insert(QStringLiteral("Label1"), view->findChild<QLabel*>(QStringLiteral("Label1"))->text());
    for (QLineEdit* e : view->findChildren<QLineEdit*>()) {
        t.insert(e->objectName(), e->text());
        // A value wider than its edit must show its beginning.
        if (e->cursorPosition() != 0)
            t.insert(e->objectName() + QStringLiteral(" cursor"), QString::number(e->cursorPosition()));
    }
    t.insert(QStringLiteral("Memo2"), view->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->toPlainText());
    return t;
}

QString diff(const Texts& actual, const Texts& expected)
{
    QStringList out;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key(), QStringLiteral("<none>")) != it.value())
            out << QStringLiteral("%1: '%2' not '%3'").arg(it.key(), actual.value(it.key(), QStringLiteral("<none>")), it.value());
    for (auto it = actual.begin(); it != actual.end(); ++it)
        if (!expected.contains(it.key()))
            out << QStringLiteral("%1: '%2' not expected").arg(it.key(), it.value());
    return out.join(u'\n');
}

#define COMPARE_TEXTS(actual, expected)                                                          \
    do {                                                                                         \
        const QString vemDiff_ = diff((actual), (expected));                                     \
        QVERIFY2(vemDiff_.isEmpty(), qPrintable(vemDiff_));                                      \
    } while (false)

//! The texts `fields` gives, each under its control name ("Edit1=8").
Texts texts(std::initializer_list<const char*> fields)
{
    Texts t;
    for (const char* f : fields) {
        const QString s = QString::fromUtf8(f);
        const qsizetype at = s.indexOf(u'=');
        t.insert(s.left(at), s.mid(at + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return t;
}

Texts merged(Texts a, const Texts& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

QWidget* stockCard()
{
    return qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form86")));
}

//! The stock card's grid on `slot`'s rows at item `item`, the product table on `product`.
void placeStockCard(vem::data::TDataModule2& data, QChar slot, int item, const QString& product = QStringLiteral("Csavar"))
{
    stockCard()->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"))->setDataSource(data.movementSource(slot));
    QVERIFY(data.movementTable(slot)->locate(u"TTSZ", item));
    QVERIFY(data.tbl_T_Termek->locate(u"MEGN", product));
}

//! Opens `view` as the stock card opens it and returns what it shows.
Texts openFromStockCard(const QString& view)
{
    Texts t;
    ModalScript modal;
    modal.expect(view, [&](QDialog* d) {
        t = shown(d);
        d->reject();
    });
    vem::ui::showModal(qobject_cast<QDialog*>(vem::ui::formByName(view)));
    QString why;
    if (!modal.verify(&why))
        t.insert(QStringLiteral("script"), why);
    return t;
}

//! Opens the list's current row with its button and returns what the view of `view` shows.
Texts openFromList(vem::movementviews::MovementListDialog* list, const QString& view)
{
    Texts t;
    ModalScript modal;
    modal.expect(view, [&](QDialog* d) {
        t = shown(d);
        d->reject();
    });
    list->BitBtn4->click();
    QString why;
    if (!modal.verify(&why))
        t.insert(QStringLiteral("script"), why);
    return t;
}

//! Presses the view's print and returns the filled layout's capture.
QList<vem::report::CapturedText> print(ItemViewDialog* view, const QString& report)
{
    QList<vem::report::CapturedText> captured;
    ModalScript modal;
    modal.expect(report, [&](QDialog* d) {
        captured = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        d->reject();
    });
    view->BitBtn2->click();
    QString why;
    if (!modal.verify(&why))
        qWarning("%s", qPrintable(why));
    return captured;
}

const Texts listProduct = texts({"Edit6=Csavar", "Edit9=CS-1", "Edit7=Kovács Bt", "Edit8=db", "Edit12=12,5"});
const Texts cardProduct = merged(listProduct, texts({"Edit12=12"}));

const Texts receiptRow = texts({"Label1=Vemsor név: Alsó raktár", "Edit1=8", "Edit11=2026.01.08", "Edit4=Kőműves Kft", "Edit2=SZ-8",
                                "Edit3=BEV-8", "Edit13=12,5", "MaskEdit5=1200,4", "Edit18=2,25", "MaskEdit6=2700,9",
                                "Edit14=14,75", "Edit5=ea8", "Edit10=eb8", "Edit16=True", "Edit17=False",
                                "Memo2=első sor\\nmásodik sor\\nharmadik sor"});
const Texts issueRow = texts({"Label1=Vemsor név: Alsó raktár", "Edit1=9", "Edit11=2026.01.09", "Edit2=SZ-9", "Edit3=KIV-9",
                              "Edit13=14,75", "Edit18=0,5", "Edit14=14,25", "Edit5=ea9", "Edit10=eb9", "Edit15=M-42",
                              "Edit16=False", "Edit17=True", "Memo2=egy\\nkettő\\nhárom"});
const Texts receiptNulls = texts({"Label1=Vemsor név: Alsó raktár", "Edit1=10", "Edit11=", "Edit4=", "Edit2=", "Edit3=BEV-10",
                                  "Edit13=", "MaskEdit5=", "Edit18=", "MaskEdit6=", "Edit14=", "Edit5=", "Edit10=",
                                  "Edit16=", "Edit17=", "Memo2="});
const Texts issueNulls = texts({"Label1=Vemsor név: Alsó raktár", "Edit1=11", "Edit11=", "Edit2=", "Edit3=KIV-11", "Edit13=",
                                "Edit18=", "Edit14=", "Edit5=", "Edit10=", "Edit15=", "Edit16=", "Edit17=", "Memo2="});

} // namespace

class ItemViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Nothing in a view takes input; the focus runs through the buttons, the product and the row.
    void readOnlyInTabOrder_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("rowFields");
        QTest::newRow("receipt") << QStringLiteral("Form71")
                                 << QStringLiteral("Edit1 Edit11 Edit4 Edit2 Edit3 Edit13 MaskEdit5 Edit18 MaskEdit6 Edit14 "
                                                   "Edit5 Edit10 Edit16 Edit17");
        QTest::newRow("issue") << QStringLiteral("Form91")
                               << QStringLiteral("Edit1 Edit11 Edit2 Edit3 Edit13 Edit18 Edit14 Edit5 Edit10 Edit15 Edit16 Edit17");
    }

    void readOnlyInTabOrder()
    {
        QFETCH(QString, view);
        QFETCH(QString, rowFields);
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        auto* dialog = qobject_cast<ItemViewDialog*>(vem::ui::formByName(view));
        QVERIFY(dialog);
        dialog->show();
        QStringList order;
        QWidget* w = dialog->BitBtn1;
        do {
            order << w->objectName();
            w = vem::forms::nextTabStop(w);
        } while (w && w != dialog->BitBtn1 && order.size() < 50);
        QCOMPARE(order.join(u' '), QStringLiteral("BitBtn1 BitBtn2 Edit6 Edit9 Edit7 Edit8 Edit12 %1 Memo2").arg(rowFields));
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        QVERIFY(dialog->Memo2->isReadOnly());
        dialog->hide();
    }

    // Every field of each kind through both openers. The rows without values follow the full
    // ones into the same view, so a second row is seen to replace everything.
    void everyField()
    {
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const struct {
            int item;
            const char* listView;
            const char* cardView;
            const Texts* row;
        } cases[] = {{8, "Form71", "Form90", &receiptRow},
                     {9, "Form73", "Form91", &issueRow},
                     {10, "Form71", "Form90", &receiptNulls},
                     {11, "Form73", "Form91", &issueNulls}};
        auto* list = vem::ui::form<vem::movementviews::TForm84>();
        list->show();
        for (const auto& c : cases) {
            QVERIFY(data.movementTable(u'E')->locate(u"TTSZ", c.item));
            COMPARE_TEXTS(openFromList(list, QString::fromLatin1(c.listView)), merged(listProduct, *c.row));
        }
        list->BitBtn1->click();
        for (const auto& c : cases) {
            placeStockCard(data, u'E', c.item);
            COMPARE_TEXTS(openFromStockCard(QString::fromLatin1(c.cardView)), merged(cardProduct, *c.row));
            // The stock card's view walked the warehouse table to its end.
            QVERIFY(data.tbl_Vemsor->eof());
            QCOMPARE(data.tbl_Vemsor->recNo(), 2);
        }
    }

    // Each of the three lists, opened as its opener opens it, hands the view its warehouse, its
    // product fields and its current row.
    void fromEachList()
    {
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const auto refreshAll = [&data] {
            for (QChar s : vem::data::warehouseSlots())
                data.movementTable(s)->refresh();
        };
        const struct {
            const char* name;
            std::function<vem::movementviews::MovementListDialog*()> open;
        } lists[] = {
            {"Form84", [] { return vem::ui::form<vem::movementviews::TForm84>(); }},
            {"Form68", [&] {
                 refreshAll();
                 return data.tbl_Vemsor->locate(u"RNEV", QStringLiteral("Alsó raktár")) ? vem::ui::form<vem::movementviews::TForm68>()
                                                                                          : nullptr;
             }},
            {"Form82", [&] {
                 refreshAll();
                 return data.tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")) ? vem::ui::form<vem::movementviews::TForm82>()
                                                                                      : nullptr;
             }},
        };
        for (const auto& l : lists) {
            vem::movementviews::MovementListDialog* list = l.open();
            QVERIFY2(list, l.name);
            list->show();
            QCOMPARE(list->Label5->text(), QStringLiteral("Alsó raktár"));
            QVERIFY(data.movementTable(u'E')->locate(u"TTSZ", 9));
            COMPARE_TEXTS(openFromList(list, QStringLiteral("Form73")), merged(listProduct, issueRow));
            QVERIFY(data.movementTable(u'E')->locate(u"TTSZ", 8));
            COMPARE_TEXTS(openFromList(list, QStringLiteral("Form71")), merged(listProduct, receiptRow));
            list->BitBtn1->click();
        }
    }

    // The total stock as the list shows it, and whole from the stock card, halves to even.
    void totalStock()
    {
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* list = vem::ui::form<vem::movementviews::TForm84>();
        const struct {
            const char* stock;
            const char* fromList;
            const char* fromCard;
        } cases[] = {{"12.5", "12,5", "12"}, {"13.5", "13,5", "14"}};
        for (const auto& c : cases) {
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET AKTK = %1 WHERE MEGN = 'Csavar'").arg(QString::fromLatin1(c.stock)));
            data.tbl_T_Termek->refresh();
            list->show();
            for (const auto& [item, view] : {std::pair{8, "Form71"}, std::pair{9, "Form73"}}) {
                QVERIFY(data.movementTable(u'E')->locate(u"TTSZ", item));
                QCOMPARE(openFromList(list, QString::fromLatin1(view)).value(QStringLiteral("Edit12")), QString::fromLatin1(c.fromList));
            }
            list->BitBtn1->click();
            for (const auto& [item, view] : {std::pair{8, "Form90"}, std::pair{9, "Form91"}}) {
                placeStockCard(data, u'E', item);
                QCOMPARE(openFromStockCard(QString::fromLatin1(view)).value(QStringLiteral("Edit12")), QString::fromLatin1(c.fromCard));
            }
        }
    }

    // Each page against its golden capture and as PDF: the view's texts, the note's three lines,
    // the warehouse; the issue's own document number is not on its page.
    void pages_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("golden");
        QTest::newRow("receipt") << 8 << QStringLiteral("Form71") << QStringLiteral("QuickReport72")
                                 << QStringLiteral("movementviews/golden/receipt_item.txt");
        QTest::newRow("issue") << 9 << QStringLiteral("Form73") << QStringLiteral("QuickReport79")
                               << QStringLiteral("movementviews/golden/issue_item.txt");
    }

    void pages()
    {
        QFETCH(int, item);
        QFETCH(QString, view);
        QFETCH(QString, report);
        QFETCH(QString, golden);
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* list = vem::ui::form<vem::movementviews::TForm84>();
        list->show();
        QVERIFY(data.movementTable(u'E')->locate(u"TTSZ", item));
        const Texts viewed = openFromList(list, view);
        auto* dialog = qobject_cast<ItemViewDialog*>(vem::ui::formByName(view));
        const QList<vem::report::CapturedText> texts = print(dialog, report);
        auto* layout = qobject_cast<vem::movementviews::ItemReport*>(vem::ui::formByName(report));
        QVERIFY(layout);
        VEM_COMPARE_GOLDEN(goldenCapture(layout->layout()), golden);

        using vem::report::textsOf;
        QCOMPARE(textsOf(texts, u"QRLabel40"), QStringList{QStringLiteral("Alsó raktár")});
        QCOMPARE(textsOf(texts, u"QRLabel22"), QStringList{QStringLiteral("12,5")});
        QCOMPARE(textsOf(texts, u"QRLabel58"), QStringList{viewed.value(QStringLiteral("Edit2"))});
        QCOMPARE(textsOf(texts, u"QRMemo1"), QStringList{viewed.value(QStringLiteral("Memo2"))});
        QCOMPARE(viewed.value(QStringLiteral("Memo2")).count(u'\n'), 2);
        QStringList all;
        for (const vem::report::CapturedText& t : texts)
            all << t.text;
        // The document number the row was stored under: printed for a receipt, not for an issue.
        QCOMPARE(all.contains(viewed.value(QStringLiteral("Edit3"))), item == 8);

        vem::report::DocumentOptions options;
        options.printTime = goldenPrintTime();
        vem::report::Document document(layout->layout(), options);
        QCOMPARE(document.pageCount(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tetel.pdf"));
        QString error;
        QVERIFY2(vem::report::writePdf(document, pdf, &error), qPrintable(error));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(text.count(u'\f'), 1);
        QVERIFY(text.contains(layout->layout().title()));
        QVERIFY(text.contains(QStringLiteral("Megjegyzések a mozgáshoz:")));
        QVERIFY(text.contains(item == 8 ? QStringLiteral("harmadik sor") : QStringLiteral("három")));
        QCOMPARE(text.contains(QStringLiteral("KIV-9")), false);
        const QString folder = qEnvironmentVariable("VEMSOR_ITEM_PAGES");
        if (!folder.isEmpty())
            QVERIFY(vem::report::renderPage(document, 0, 96).save(QDir(folder).filePath(report + QStringLiteral(".png"))));
        list->BitBtn1->click();
    }

    // From the stock card, a second row of another slot replaces every field and every printed
    // value; a slot no warehouse holds names none.
    void secondRowFromTheStockCard()
    {
        VEM_SCHEMA_DATABASE(db);
        seedItems(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        auto* view = vem::ui::form<vem::movementviews::TForm90>();
        placeStockCard(data, u'E', 8);
        COMPARE_TEXTS(openFromStockCard(QStringLiteral("Form90")), merged(cardProduct, receiptRow));
        QCOMPARE(vem::report::textsOf(print(view, QStringLiteral("QuickReport72")), u"QRLabel40"),
                 QStringList{QStringLiteral("Alsó raktár")});

        placeStockCard(data, u'J', 1);
        const Texts second = texts({"Label1=Vemsor név: ", "Edit1=1", "Edit11=2026.01.10", "Edit4=Más Kft", "Edit2=SZ-J",
                                    "Edit3=BEV-J", "Edit13=1", "MaskEdit5=2", "Edit18=3", "MaskEdit6=6", "Edit14=4", "Edit5=",
                                    "Edit10=", "Edit16=False", "Edit17=False", "Memo2=j"});
        COMPARE_TEXTS(openFromStockCard(QStringLiteral("Form90")), merged(cardProduct, second));
        const QList<vem::report::CapturedText> page = print(view, QStringLiteral("QuickReport72"));
        const struct {
            const char16_t* element;
            const char* text;
        } printed[] = {{u"QRLabel40", ""}, {u"QRLabel57", "1"}, {u"QRLabel64", ""}, {u"QRLabel65", ""},
                       {u"QRLabel13", "False"}, {u"QRMemo1", "j"}, {u"QRLabel6", "Csavar"}, {u"QRLabel22", "12"}};
        for (const auto& p : printed)
            QCOMPARE(vem::report::textsOf(page, p.element), QStringList{QString::fromUtf8(p.text)});
    }
};

QTEST_MAIN(ItemViewsTest)
#include "item_views_test.moc"
