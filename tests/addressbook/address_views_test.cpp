// The address book's views inside the application on a test server: the record view and the
// table view under a filter, the table view's column choice over a reopen and a refresh, the
// nearest-name search against the server's own order, the e-mail and web fields opening only
// checked addresses, the print of the row shown, and the two layouts against golden captures
// and read back from their PDFs.
#include "addressbook/address_record_view.h"
#include "addressbook/address_reports.h"
#include "addressbook/address_search.h"
#include "addressbook/address_table_view.h"
#include "app/command_families.h"
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/hints.h"
#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/ui/shell_open.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/report_golden.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::addressbook::TForm119;
using vem::addressbook::TForm121;
using vem::addressbook::TForm122;

namespace {

// The caption the warning notices carry; addressOpening expects every refused or failed address
// under it.
const QString warning = QStringLiteral("Figyelem:");
// The note holds a CR LF break and is bound as a parameter. The record view is expected to show it
// with a plain "\n".
const QString note = QStringLiteral("Első sor: hétfőn hívni\r\nMásodik sor");

// Five addresses; "O'Neil Kft" twice (Pécs and Győr), "Magán" typed once, which the filter
// below hides.
void seed(TestDatabase& db)
{
    // One INSERT writes five rows, and the doubled quote writes O'Neil into the SQL literal. Only
    // Kiss Anna's description is bound; Nagy Béla's is NULL and Zöld Bt's is empty.
    QSqlQuery q(db.connection());
    QVERIFY2(q.prepare(QStringLiteral(
                 "INSERT INTO Cimtar (NEV, TIP, IRSZ, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, EA, EB, EC, LEIRAS) VALUES "
                 "('Kiss Anna', 'Ügyfél', '1011', 'Budapest', 'Fő utca', '1', '+36 1 111 2222', '+36 1 111 2223', "
                 "'anna@kiss.hu', 'www.kiss.hu', 'ea1', 'eb1', 'ec1', ?), "
                 "('O''Neil Kft', 'Partner', '7621', 'Pécs', 'Király u.', '2', '72 111', '', 'pecs@oneil.hu', '', '', '', '', 'pécsi'), "
                 "('O''Neil Kft', 'Partner', '9021', 'Győr', 'Baross út', '3', '96 222', '', 'gyor@oneil.hu', '', '', '', '', 'győri'), "
                 "('Nagy Béla', 'Magán', '6720', 'Szeged', '', '', '', '', '', '', '', '', '', NULL), "
                 "('Zöld Bt', 'Partner', '', 'Eger', '', '', '', '', '', '', '', '', '', '')")),
             qPrintable(q.lastError().text()));
    q.addBindValue(note);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// This filter hides the one "Magán" row, so views opened under it count 4 of the 5 seeded rows.
const QString hideMagan = QStringLiteral("TIP <> 'Magán'");

// Anything other than an edit or a memo yields a marker text, so a control of the wrong kind fails
// the comparison readably.
QString shown(const QWidget* control)
{
    if (auto* edit = qobject_cast<const vem::forms::DbEdit*>(control))
        return edit->text();
    if (auto* memo = qobject_cast<const vem::forms::DbMemo*>(control))
        return memo->toPlainText();
    return QStringLiteral("<no data control>");
}

// Reads the record count a view shows; the form is expected to hold a QLabel named "Label2".
QString countOf(const QWidget* form)
{
    return form->findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

// What the views and the print leave alone.
struct View {
    QString filter;
    bool filtered;
    QString order;
    QString current;
    bool operator==(const View&) const = default;
};

View viewOf(vem::db::Table& t)
{
    return {t.filter(), t.filtered(), t.indexFieldNames(), t.asString(u"NEV") + u'/' + t.asString(u"TELEP")};
}

// Each value is posted at once, so a data control shows it as stored, after the column's own type
// has shaped it.
void store(vem::db::Table& t, const QString& column, const QString& text)
{
    t.edit();
    t.setValue(column, text);
    t.post();
}

// PDFs are kept only when VEMSOR_REPORT_PAGES names a directory; otherwise this does nothing. A
// failed write fails the test with the writer's error.
void savePdf(Document& document, const QString& name)
{
    const QString dir = qEnvironmentVariable("VEMSOR_REPORT_PAGES");
    if (dir.isEmpty())
        return;
    QString error;
    QVERIFY2(writePdf(document, QDir(dir).filePath(name + QStringLiteral(".pdf")), &error), qPrintable(error));
}

// The texts of the PDF the document writes, pages parted by form feeds.
QString pdfTextOf(Document& document)
{
    // The temporary directory lives until return, so pdftotext can still read the file. With "-"
    // the tool writes to its standard output, and the tests count its form feeds as pages. If the
    // write fails, the marker text makes the later contains checks fail.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    QString error;
    if (!writePdf(document, pdf, &error))
        return QStringLiteral("<no PDF: %1>").arg(error);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class AddressViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Any dialog that no ModalScript or MessageScript expects fails the test, so each script must
    // name every dialog its step opens.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // The record view shows the row the opener left, read-only, and counts what the filter lets
    // through; the navigator's refresh counts again; "Szűrés" opens the filter builder.
    void recordView()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        // Filter and cursor are set before the form exists, so the form has to show the row the
        // opener left and count through the opener's filter.
        t.setFilter(hideMagan);
        t.setFiltered(true);
        QVERIFY(t.locate(u"NEV", QStringLiteral("Kiss Anna")));
        const View before = viewOf(t);
        auto* f = vem::ui::form<TForm119>();
        f->show();
        QCOMPARE(f->windowTitle(), QStringLiteral(" Címtár megjelenítés:"));
        // 4 because the "Magán" row is filtered out.
        QCOMPARE(countOf(f), QStringLiteral("4"));
        const QList<std::pair<const char*, QString>> expected = {
            {"DBEdit1", QStringLiteral("Kiss Anna")},  {"DBEdit2", QStringLiteral("Ügyfél")},
            {"DBEdit3", QStringLiteral("1011")},       {"DBEdit4", QStringLiteral("Budapest")},
            {"DBEdit5", QStringLiteral("Fő utca")},    {"DBEdit6", QStringLiteral("1")},
            {"DBEdit7", QStringLiteral("+36 1 111 2222")}, {"DBEdit8", QStringLiteral("+36 1 111 2223")},
            {"DBEdit9", QStringLiteral("anna@kiss.hu")}, {"DBEdit10", QStringLiteral("www.kiss.hu")},
            {"DBEdit11", QStringLiteral("ea1")},       {"DBEdit12", QStringLiteral("eb1")},
            {"DBEdit13", QStringLiteral("ec1")},       {"DBMemo1", QStringLiteral("Első sor: hétfőn hívni\nMásodik sor")},
        };
        for (const auto& [name, text] : expected) {
            auto* control = f->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            // A failure names the control and what it actually shows.
            QVERIFY2(shown(control) == text, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(name), shown(control))));
        }
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("Label_EC"))->text(), QStringLiteral("Egyéb -C"));
        for (auto* edit : f->findChildren<vem::forms::DbEdit*>())
            QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
        QVERIFY(f->findChild<vem::forms::DbMemo*>(QStringLiteral("DBMemo1"))->isReadOnly());
        // The read-only fields carry the tooltip tint as their base colour.
        QCOMPARE(f->findChild<QWidget*>(QStringLiteral("DBEdit1"))->palette().color(QPalette::Base), vem::forms::tooltipBackground());
        QCOMPARE(vem::forms::hintOf(f->SpeedButton1), QStringLiteral("Szűrés|Címtár szűrése !"));
        QCOMPARE(vem::forms::hintOf(f->SpeedButton2), QStringLiteral("Nyomtatás|Adatok nyomtatása !"));
        QCOMPARE(viewOf(t), before);

        // Another workstation's address shows after the refresh, and is counted.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP) VALUES ('Új Kft', 'Partner')"));
        f->DBNavigator1->button(vem::forms::DbNavigator::Action::Refresh)->click();
        QCOMPARE(countOf(f), QStringLiteral("5"));
        QCOMPARE(t.asString(u"NEV"), QStringLiteral("Kiss Anna"));

        ModalScript modal;
        // "Szűrés" must open Form124 modally. Rejecting it returns control to the record view.
        modal.expect(QStringLiteral("Form124"), [](QDialog* d) { d->reject(); });
        f->SpeedButton1->click();
        VEM_VERIFY_SCRIPT(modal);
        f->BitBtn1->click();
        QVERIFY(!f->isVisible());
    }

    // The table view: thirteen columns with their widths, tints and alignments, one menu item
    // each in groups; hidden columns stay hidden over a reopen and a refresh, their items
    // unticked. "Normál" opens the record view on the current row.
    void tableView()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        t.setFilter(hideMagan);
        t.setFiltered(true);
        auto* f = vem::ui::form<TForm121>();
        f->show();
        QCOMPARE(countOf(f), QStringLiteral("4"));

        // For each column: its menu item, caption, field, width in pixels, alignment and whether
        // it has a colour; only "Név" is tinted.
        const struct {
            const char* item;
            const char* title;
            const char* field;
            int width;
            Qt::Alignment alignment;
            bool tinted;
        } columns[] = {
            {"Nv1", "Név", "NEV", 350, Qt::AlignLeft, true},        {"pus1", "Típus", "TIP", 100, Qt::AlignLeft, false},
            {"Irszm1", "Ir. szám", "IRSZ", 64, Qt::AlignHCenter, false}, {"elepls1", "Település", "TELEP", 270, Qt::AlignLeft, false},
            {"Utca1", "Utca", "UTCA", 200, Qt::AlignLeft, false},   {"Hzszm1", "Ház szám", "HAZSZ", 85, Qt::AlignHCenter, false},
            {"elefon1", "Telefon", "TEL", 100, Qt::AlignLeft, false}, {"Fax1", "Fax", "FAX", 100, Qt::AlignLeft, false},
            {"Email1", "E-mail", "EMAIL", 300, Qt::AlignLeft, false}, {"Internet1", "Internet", "WWW", 360, Qt::AlignLeft, false},
            {"EgybA1", "Egyéb - A", "EA", 220, Qt::AlignLeft, false}, {"EgybB1", "Egyéb - B", "EB", 220, Qt::AlignLeft, false},
            {"EgybC1", "Egyéb - C", "EC", 220, Qt::AlignLeft, false},
        };
        const QList<vem::forms::GridColumn>& grid = f->DBGrid1->columns();
        QCOMPARE(grid.size(), qsizetype(std::size(columns)));
        QStringList menu;
        // Each action renders as "name=text+" when ticked and "name=text?" when not, with "-" for
        // separators. A single string compare thus checks order, groups and ticks together.
        for (QAction* a : f->PopupMenu1->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text() + (a->isChecked() ? u'+' : u'?'));
        QCOMPARE(menu.join(u' '), QStringLiteral("Nv1=Név+ - pus1=Típus+ - Irszm1=Ir. szám+ elepls1=Település+ Utca1=Utca+ "
                                                 "Hzszm1=Ház szám+ - elefon1=Telefon+ Fax1=Fax+ - Email1=E-mail+ "
                                                 "Internet1=Internet+ - EgybA1=Egyéb - A+ EgybB1=Egyéb - B+ EgybC1=Egyéb - C+"));
        for (int i = 0; i < grid.size(); ++i) {
            const auto& c = columns[i];
            QCOMPARE(grid[i].field, QString::fromLatin1(c.field));
            QCOMPARE(grid[i].title, QString::fromUtf8(c.title));
            QCOMPARE(f->DBGrid1->columnWidth(i), c.width);
            QCOMPARE(grid[i].alignment, c.alignment);
            QCOMPARE(grid[i].color.isValid(), c.tinted);
            QVERIFY(!f->DBGrid1->isColumnHidden(i));
        }

        // The result lists hidden fields in grid order, so "UTCA,EMAIL" does not depend on the
        // order they were hidden in.
        const auto hidden = [f] {
            QStringList out;
            for (int i = 0; i < f->DBGrid1->columns().size(); ++i)
                if (f->DBGrid1->isColumnHidden(i))
                    out << f->DBGrid1->columns()[i].field;
            return out.join(u',');
        };
        // Each trigger toggles a checkable item; pus1 is toggled twice, so it ends shown again.
        f->Utca1->trigger();
        f->Email1->trigger();
        f->pus1->trigger();
        f->pus1->trigger(); // ticked again: shown again
        QCOMPARE(hidden(), QStringLiteral("UTCA,EMAIL"));
        // The form is closed and shown again, not rebuilt, so the column choice must survive a
        // reopen.
        f->BitBtn1->click();

        f->show();
        QCOMPARE(hidden(), QStringLiteral("UTCA,EMAIL"));
        QVERIFY(!f->Utca1->isChecked() && !f->Email1->isChecked() && f->pus1->isChecked());
        // A server insert plus a refresh, then switching the filter off, both replace the rows.
        // The hidden columns must survive both.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP) VALUES ('Új Kft', 'Partner')"));
        f->DBNavigator1->button(vem::forms::DbNavigator::Action::Refresh)->click();
        QCOMPARE(countOf(f), QStringLiteral("5"));
        QCOMPARE(hidden(), QStringLiteral("UTCA,EMAIL"));
        t.setFiltered(false); // a filter switched elsewhere replaces the rows too
        QCOMPARE(hidden(), QStringLiteral("UTCA,EMAIL"));

        // The cursor is moved first, so the record view that "Normál" opens must show Zöld Bt.
        QVERIFY(t.locate(u"NEV", QStringLiteral("Zöld Bt")));
        ModalScript modal;
        modal.expect(QStringLiteral("Form119"), [](QDialog* d) {
            QCOMPARE(d->findChild<vem::forms::DbEdit*>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("Zöld Bt"));
            d->reject();
        });
        f->BitBtn2->click();
        VEM_VERIFY_SCRIPT(modal);
        f->BitBtn1->click();
    }

    // The search moves to the first name at or after the text in the server's own order (its
    // collation: "cs" a letter of its own, "O" and "Ö" apart, letter case ignored), past the
    // last name to the last; it orders the table by name and leaves it so. The text stays for
    // the next opening.
    void nearestSearch()
    {
        VEM_SCHEMA_DATABASE(db);
        // These names probe the server's collation: C, Cs and Cé; O, Ö and Ó; lower and upper case
        // "kiss"; Z and Zs.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Cukor Kft'), ('Csoki Bt'), ('Cérna Zrt'), ('Olajos Bt'), "
                                    "('Ökör Kft'), ('Ózd Bt'), ('kiss éva'), ('Kiss Anna'), ('Kis Péter'), ('Zsák Kft'), ('Zab Bt')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        // The table starts ordered by TIP, to prove the search switches it to NEV.
        t.setIndexFieldNames(QStringLiteral("TIP"));
        auto* f = vem::ui::form<TForm122>();
        f->show();
        QCOMPARE(f->Edit1->maxLength(), 40);
        QCOMPARE(vem::forms::hintOf(f->Edit1), QStringLiteral("Keresési feltétel megadása !"));

        // The expected name comes from the server itself: the first NEV at or above the text in
        // its own order, else the last name. The test therefore follows the server's collation
        // rather than a fixed list.
        auto serverNearest = [&](const QString& text) {
            QSqlQuery q(db->connection());
            q.prepare(QStringLiteral("SELECT NEV FROM Cimtar WHERE NEV >= ? ORDER BY NEV LIMIT 1"));
            q.addBindValue(text);
            if (q.exec() && q.next())
                return q.value(0).toString();
            const QStringList last = serverColumn(*db, QStringLiteral("SELECT NEV FROM Cimtar ORDER BY NEV DESC LIMIT 1"));
            return last.value(0);
        };
        // The texts include exact prefixes, other letter cases, accent variants and "Zzz", which
        // lies past every name.
        const char* texts[] = {"csoki", "Cs", "cukor", "Cu", "C", "O", "Ö", "Ó", "ó", "kiss", "KISS A", "Kis", "Kisa",
                               "Kiss B", "Z", "zs", "Zsz", "Zzz"};
        for (const char* text : texts) {
            const QString typed = QString::fromUtf8(text);
            // The search runs on each setText, with no button press. Comparing the text also shows
            // the 40-character limit left it whole.
            f->Edit1->setText(typed);
            QCOMPARE(f->Edit1->text(), typed);
            const QString expected = serverNearest(typed);
            QVERIFY2(t.asString(u"NEV") == expected,
                     qPrintable(QStringLiteral("\"%1\": %2, the server: %3").arg(typed, t.asString(u"NEV"), expected)));
        }
        QCOMPARE(t.indexFieldNames(), QStringLiteral("NEV"));
        // A text between two names goes to the later one.
        f->Edit1->setText(QStringLiteral("Csokj"));
        QCOMPARE(t.asString(u"NEV"), QStringLiteral("Cukor Kft"));
        f->Edit1->setText(QStringLiteral("Zzz"));
        QCOMPARE(t.asString(u"NEV"), QStringLiteral("Zsák Kft"));

        // Two record views are expected in turn: "Normál" on the row the last search found, then
        // the grid's double click.
        ModalScript modal;
        modal.expect(QStringLiteral("Form119"), [](QDialog* d) {
            QCOMPARE(d->findChild<vem::forms::DbEdit*>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("Zsák Kft"));
            d->reject();
        });
        modal.expect(QStringLiteral("Form119"), [](QDialog* d) { d->reject(); });
        f->BitBtn2->click();
        // The double click lands at (20, 8) on the viewport, inside the first visible row. Its
        // record view is only rejected, not checked.
        QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        VEM_VERIFY_SCRIPT(modal);
        // The name order the search set stays after closing, and the typed text is still there
        // when the form opens again.
        f->BitBtn1->click();
        QCOMPARE(t.indexFieldNames(), QStringLiteral("NEV"));
        f->show();
        QCOMPARE(f->Edit1->text(), QStringLiteral("Zzz"));

        f->BitBtn1->click();
    }

    // A double click on the e-mail or web field hands over only a checked URL; an empty field
    // opens nothing and says nothing; a refused address is told.
    void addressOpening()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        const QString badMail = vem::ui::badMailAddressText;
        const QString badWeb = vem::ui::badWebAddressText;
        // Each case gives the text stored, then what each field must do: hand over a URL, show a
        // notice under "Figyelem:", or do nothing when empty.
        const struct {
            const char* text;
            QString mail; // the URL handed over, the notice under "Figyelem:", or empty: nothing
            QString web;
        } cases[] = {
            {" a@b.hu ", QStringLiteral("mailto:a@b.hu"), badWeb},
            {"a@b.hu?bcc=x@y.hu", QStringLiteral("mailto:a@b.hu%3Fbcc=x@y.hu"), badWeb},
            {"", {}, {}},
            {"   ", {}, {}},
            {"www.x.hu", badMail, QStringLiteral("http://www.x.hu")},
            {"https://x.hu/a b", badMail, badWeb}, // a blank is refused, never guessed as %20
            {"file:///x/y.txt", badMail, badWeb},
            {"javascript:alert(1)", badMail, badWeb},
            {"\\\\srv\\share", badMail, badWeb},
        };
        QList<QUrl> opened;
        // The recorder reports success without launching anything. The scope guard puts the
        // default opener back however the test leaves.
        vem::ui::ShellOpen::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return vem::ui::ShellResult{true, {}};
        });
        const auto restore = qScopeGuard([] { vem::ui::ShellOpen::setUrlOpener({}); });
        QVERIFY(t.locate(u"NEV", QStringLiteral("Zöld Bt")));
        auto* f = vem::ui::form<TForm119>();
        f->show();
        // Both fields run the same cases; each case keeps one outcome for e-mail and one for web.
        for (const auto& [field, column] : {std::pair{f->DBEdit9, QStringLiteral("EMAIL")}, std::pair{f->DBEdit10, QStringLiteral("WWW")}}) {
            QCOMPARE(field->cursor().shape(), Qt::PointingHandCursor);
            for (const auto& c : cases) {
                const QString text = QString::fromUtf8(c.text);
                const QString& expected = column == u"EMAIL" ? c.mail : c.web;
                const QString what = QStringLiteral("%1 \"%2\"").arg(column, text);
                store(t, column, text);
                QCOMPARE(shown(field), t.asString(column)); // CHAR drops the trailing blanks
                opened.clear();
                MessageScript messages;
                // An expected URL always holds a scheme colon, so a non-empty expectation without
                // a colon is taken as a notice text.
                const bool notice = !expected.isEmpty() && !expected.contains(u':');
                if (notice)
                    messages.expect(warning, expected);
                // A single click first, so that a URL appearing can only come from the double
                // click.
                QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center()); // a single click opens nothing
                QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
                VEM_VERIFY_SCRIPT(messages);
                const QStringList urls = [&] {
                    QStringList out;
                    for (const QUrl& u : opened)
                        out << QString::fromUtf8(u.toEncoded());
                    return out;
                }();
                // Notices and empty fields must hand over nothing; otherwise exactly one URL,
                // compared encoded. That is how the "?" in the mail case must arrive as %3F, not
                // as a query.
                QVERIFY2(urls == (notice || expected.isEmpty() ? QStringList() : QStringList{expected}),
                         qPrintable(what + QStringLiteral(": ") + urls.join(u' ')));
            }
        }
        QCOMPARE(vem::forms::hintOf(f->DBEdit9),
                 QStringLiteral("E-mail küldése a megadott címre|Dupla click: E-mail küldése a megadott címre !"));
        QCOMPARE(vem::forms::hintOf(f->DBEdit10),
                 QStringLiteral("Cím behívása Internet Explorerbe|Dupla click: Cím behívása Internet Explorerbe !"));

        // A failing hand-over is told.
        store(t, QStringLiteral("WWW"), QStringLiteral("www.x.hu"));
        // This opener reports failure, so the failed-open notice must appear under "Figyelem:".
        vem::ui::ShellOpen::setUrlOpener([](const QUrl&) { return vem::ui::ShellResult{false, QStringLiteral("no browser")}; });
        MessageScript messages;
        messages.expect(warning, vem::ui::addressOpenFailedText);
        QTest::mouseDClick(f->DBEdit10, Qt::LeftButton, {}, f->DBEdit10->rect().center());
        VEM_VERIFY_SCRIPT(messages);
        f->BitBtn1->click();
    }

    // The print previews the address shown, of two of one name the one shown, whose name holds
    // a quote; filter, order and cursor are as before, also when the preview fails.
    void printsTheRowShown()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        t.setFilter(hideMagan);
        t.setFiltered(true);
        // Ordering by TELEP and locating on NEV and TELEP together puts the cursor on the Pécs
        // O'Neil Kft. The print must pick that row, not the other of the same name.
        t.setIndexFieldNames(QStringLiteral("TELEP"));
        QVERIFY(t.locate(QStringList{QStringLiteral("NEV"), QStringLiteral("TELEP")},
                         QVariantList{QStringLiteral("O'Neil Kft"), QStringLiteral("Pécs")}));
        const View before = viewOf(t);
        // The record number is saved apart, because View does not hold it.
        const int recNo = t.recNo();
        auto* f = vem::ui::form<TForm119>();
        f->show();
        QList<CapturedText> texts;
        {
            ModalScript modal;
            modal.expect(QStringLiteral("QuickReport120"), [&](QDialog* d) {
                // The texts are captured from the preview's document before it is rejected.
                texts = captureTexts(qobject_cast<PreviewWindow*>(d)->document());
                d->reject();
            });
            f->SpeedButton2->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(textsOf(texts, u"QRDBTextNEV"), QStringList{QStringLiteral("O'Neil Kft")});
        QCOMPARE(textsOf(texts, u"QRDBTextTELEP"), QStringList{QStringLiteral("Pécs")});
        QCOMPARE(textsOf(texts, u"QRDBTextLEIRAS"), QStringList{QStringLiteral("pécsi")});
        QCOMPARE(viewOf(t), before);
        QCOMPARE(t.recNo(), recNo);
        QCOMPARE(t.state(), vem::db::TableState::Browse);

        // A preview that fails on its way: the error is told, the table stays as it was.
        {
            ModalScript modal;
            // Throwing inside the modal handler makes the preview fail while it is open. The
            // exception text must then appear as a plain message.
            modal.expect(QStringLiteral("QuickReport120"), [](QDialog*) { throw std::runtime_error("no printer"); });
            MessageScript messages;
            messages.expectPlain(QStringLiteral("no printer"));
            f->SpeedButton2->click();
            VEM_VERIFY_SCRIPT(modal);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(viewOf(t), before);
        QCOMPARE(t.recNo(), recNo);
        f->BitBtn1->click();
    }

    // The one-address print against its golden capture: every field, a description longer than
    // the page cut at the band's bottom.
    void recordLayout()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        QVERIFY(t.locate(u"NEV", QStringLiteral("Kiss Anna")));
        QStringList lines;
        // Eighty lines make a description longer than the page. The capture must hold the first
        // line, not the eightieth, and the document must stay at one page.
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("%1. sor a leírásban").arg(i);
        store(t, QStringLiteral("LEIRAS"), lines.join(QStringLiteral("\r\n")));
        auto* report = vem::ui::form<vem::addressbook::TQuickReport120>();
        const QString capture = goldenCapture(report->layout());
        VEM_COMPARE_GOLDEN(capture, QStringLiteral("addressbook/golden/address_record.txt"));
        QVERIFY(capture.contains(QStringLiteral("1. sor a leírásban")));
        QVERIFY(!capture.contains(QStringLiteral("80. sor a leírásban")));
        DocumentOptions options;
        // The fixed print time keeps the printed time stamp equal to the golden capture's.
        options.printTime = goldenPrintTime();
        Document document(report->layout(), options);
        QCOMPARE(document.pageCount(), 1);
        savePdf(document, QStringLiteral("QuickReport120"));
        const QString pdf = pdfTextOf(document);
        QVERIFY2(pdf.contains(QStringLiteral("Tárolt címtár adat")) && pdf.contains(QStringLiteral("anna@kiss.hu")), qPrintable(pdf));
        // One form feed in pdftotext's output means exactly one page.
        QCOMPARE(pdf.count(u'\f'), 1);
    }

    // The list: twelve addresses of fourteen through a filter, in name order, four a page on
    // three pages, through the main window's command; its PDF holds them all.
    void listLayout()
    {
        VEM_SCHEMA_DATABASE(db);
        QStringList values;
        // The names are zero-padded, "Cím 01 Kft" to "Cím 14 Kft", so name order matches number
        // order. Rows 07 and 14 are "Magán" and fall to the filter, leaving 12.
        for (int i = 1; i <= 14; ++i)
            values << QStringLiteral("('Cím %1 Kft', '%2', '%3', 'Település %1', 'Utca %1', '%1/B', '+36 1 555 %4', "
                                     "'+36 1 555 %5', 'info%1@cim.hu', 'www.cim%1.hu', 'A%1', 'B%1', 'C%1', 'nem nyomtatott')")
                          .arg(QString::number(i).rightJustified(2, u'0'), i % 7 == 0 ? QStringLiteral("Magán") : QStringLiteral("Partner"))
                          .arg(1000 + i)
                          .arg(QStringLiteral("%1").arg(100 + i), QStringLiteral("%1").arg(200 + i));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP, IRSZ, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, EA, EB, EC, LEIRAS) VALUES ")
                         + values.join(u','));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        t.setFilter(hideMagan);
        t.setFiltered(true);
        // The cursor is left on the last row, and the list must still print from the first row and
        // leave the cursor there.
        t.last();
        const View before = viewOf(t);
        auto* report = vem::ui::form<vem::addressbook::TQuickReport123>();
        VEM_COMPARE_GOLDEN(goldenCapture(report->layout()), QStringLiteral("addressbook/golden/address_list.txt"));

        QList<CapturedText> texts;
        QString pdf;
        ModalScript modal;
        modal.expect(QStringLiteral("QuickReport123"), [&](QDialog* d) {
            Document& document = qobject_cast<PreviewWindow*>(d)->document();
            texts = captureTexts(document);
            savePdf(document, QStringLiteral("QuickReport123"));
            pdf = pdfTextOf(document);
        });
        // The preview is reached by name through the main window's command, not by creating the
        // report here.
        vem::app::PreviewReport(QStringLiteral("QuickReport123"));
        VEM_VERIFY_SCRIPT(modal);
        QStringList names;
        // The names are counted per captured page; 12 rows at four a page must give 4, 4, 4.
        QList<int> byPage(3);
        for (const CapturedText& c : texts)
            if (c.element == u"QRDBTextNEV") {
                names << c.text;
                QVERIFY(c.page >= 1 && c.page <= 3);
                ++byPage[c.page - 1];
            }
        QStringList expected;
        for (int i = 1; i <= 14; ++i)
            if (i % 7 != 0)
                expected << QStringLiteral("Cím %1 Kft").arg(QString::number(i).rightJustified(2, u'0'));
        QCOMPARE(names, expected);
        QCOMPARE(byPage, (QList<int>{4, 4, 4}));
        // "QRLabel3" appears exactly once per page.
        QCOMPARE(textsOf(texts, u"QRLabel3").size(), 3); // ". oldal" on every page
        // No description text is printed in the list.
        QVERIFY(textsOf(texts, u"QRDBTextLEIRAS").isEmpty());
        QCOMPARE(pdf.count(u'\f'), 3);
        for (const QString& name : expected)
            QVERIFY2(pdf.contains(name), qPrintable(name));
        // A filtered-out row must not reach the PDF.
        QVERIFY(!pdf.contains(QStringLiteral("Cím 07 Kft")));
        QCOMPARE(viewOf(t), before);
    }
};

QTEST_MAIN(AddressViewsTest)
#include "address_views_test.moc"
