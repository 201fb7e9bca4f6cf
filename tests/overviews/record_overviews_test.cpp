// The manufacturer, supplier and warehouse overviews inside the application on a test server:
// the row shown and the count under a filter, the navigator's refresh, the e-mail and web fields
// opening only checked addresses, the filter builders, the warehouse's movement list that reads
// no other warehouse's rows, and the print of the row shown.
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "overviews/manufacturer_overview.h"
#include "overviews/supplier_overview.h"
#include "overviews/warehouse_overview.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/db_text.h"
#include "platform/forms/hints.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "platform/ui/shell_open.h"
#include "tests/masterdata/masterdata_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

using namespace vem::test;
using vem::forms::DbNavigator;
using vem::overviews::RecordOverview;

namespace {

// Caption under which every notice in these tests is expected; MessageScript checks it together
// with the notice text.
const QString warning = QStringLiteral("Figyelem:");

// Three manufacturers, three suppliers and four warehouses; "Atlantisz" is in no country list.
// Warehouses "Raktár" of slots A and E carry one name; slot C has no movement rows, slot K is
// none of the ten.
void seed(TestDatabase& db)
{
    // One country only, so the "Atlantisz" rows below name a country with no matching row, and the
    // lookup combo still has to show the stored text.
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('HU', 'Magyarország', 'H')"));
    // Béta Bt is the row Form56 shows under its filter; its memo is stored with CRLF and the
    // control is expected to show it with a single "\n" between lines. Alfa Kft is the row the
    // filter leaves out.
    VEM_EXEC(&db, QStringLiteral(
                      "INSERT INTO Gyarto (GYART, ORSZ, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, UINT, EA, EB, EC, MEGJ) VALUES "
                      "('Alfa Kft', 'Magyarország', '', '1011', 'Budapest', 'Fő utca', '1', '111', '112', 'info@alfa.hu', 'www.alfa.hu', 'Kiss Anna', 'a', 'b', 'c', NULL), "
                      "('Béta Bt', 'Atlantisz', 'Tenger 1', '9999', 'Őrség', 'Part utca', '2/b', '+36 1 222', '223', 'beta@b.hu', 'beta.hu', 'Nagy Ödön', 'ea', 'eb', 'ec', 'első sor\r\nmásodik sor'), "
                      "('Gamma Zrt', 'Magyarország', '', '2000', 'Szentendre', '', '', '', '', '', '', '', '', '', '', '')"));
    // Körte Bt is the row Form60 shows; its long account number, its https address and its CRLF
    // memo give the controls text of several shapes to show.
    VEM_EXEC(&db, QStringLiteral(
                      "INSERT INTO Szall (SZALL, ORSZ, ADOSZ, EUADOSZ, BSZLA, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, UINT, EA, EB, EC, MEGJ) VALUES "
                      "('Alma Kft', 'Magyarország', '12345678-1-42', 'HU12345678', '11111111-22222222', '', '1011', 'Budapest', 'Fő utca', '1', '1', '2', 'a@alma.hu', 'alma.hu', 'Kiss', '', '', '', ''), "
                      "('Körte Bt', 'Atlantisz', '87654321-2-13', 'AT1', '33333333-44444444-55555555', 'Sziget 2', '7000', 'Sárbogárd', 'Kert út', '3', '333', '334', 'korte@k.hu', 'https://korte.hu', 'Tóth Éva', 'x', 'y', 'z', 'egy\r\nkettő'), "
                      "('Szilva Zrt', 'Magyarország', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '')"));
    // Only "Kézi" is a stored type, so the slot E warehouse's "Polc" type is not in the type list.
    VEM_EXEC(&db, QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('Kézi')"));
    // Two rows named "Raktár" in slots A and E, so a print that has to pick one by the shown row
    // can be told apart by date (A 2026.01.02, E 2026.03.04). Slot K lies outside the ten slots A
    // to J.
    VEM_EXEC(&db, QStringLiteral(
                      "INSERT INTO Vemsor (RNEV, RTIP, LRDAT, RLEIR, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD, EA, EB, EC) VALUES "
                      "('Raktár', 'Kézi', '2026.01.02', 'felső\r\nszint', 'BEV', 'KIV', 'RAK', 'A', 'a1', 'b1', 'c1'), "
                      "('Raktár', 'Polc', '2026.03.04', 'alsó', 'BE', 'KI', 'RK', 'E', 'a2', 'b2', 'c2'), "
                      "('Üres', 'Kézi', '2026.05.06', '', 'B', 'K', 'R', 'C', '', '', ''), "
                      "('Rossz', 'Kézi', '2026.07.08', '', 'B', 'K', 'R', 'K', '', '', '')"));
    // Slot A gets two movement rows and slot E gets one; slot C gets none, which makes it the
    // refused case in movementList.
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT) VALUES (1, 'Csavar', '2026.01.05'), (2, 'Csavar', '2026.01.06')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg (TTSZ, MEGN, DAT) VALUES (1, 'Alma', '2026.02.01')"));
}

//! What a data-aware control shows.
QString shown(const QWidget* control)
{
    // Tries the control types one by one and uses the first cast that succeeds. Any other widget
    // gets a marker text, so a wrong control name shows up in the failure message rather than as a
    // silent empty string.
    if (auto* edit = qobject_cast<const vem::forms::DbEdit*>(control))
        return edit->text();
    if (auto* list = qobject_cast<const vem::forms::DbLookupComboBox*>(control))
        return list->shownText();
    if (auto* memo = qobject_cast<const vem::forms::DbMemo*>(control))
        return memo->toPlainText();
    if (auto* text = qobject_cast<const vem::forms::DbText*>(control))
        return text->text();
    return QStringLiteral("<no data control>");
}

//! Every data control of `form` is read-only and shows what `expected` gives by control name.
void checkShown(const QWidget* form, const QList<std::pair<const char*, QString>>& expected)
{
    // First checks each named control against its expected text, failing with the name when the
    // control is absent. Then checks every edit, memo and lookup combo on the form, listed or not.
    for (const auto& [name, text] : expected) {
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control, name);
        QVERIFY2(shown(control) == text, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(name), shown(control))));
    }
    // The read-only check covers all controls of these types, including any not in `expected`.
    for (auto* edit : form->findChildren<vem::forms::DbEdit*>())
        QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
    // Memos must also keep their vertical scroll bar always shown, even when the text fits.
    for (auto* memo : form->findChildren<vem::forms::DbMemo*>()) {
        QVERIFY2(memo->isReadOnly(), qPrintable(memo->objectName()));
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    for (auto* list : form->findChildren<vem::forms::DbLookupComboBox*>())
        QVERIFY2(list->isReadOnly(), qPrintable(list->objectName()));
}

//! The text in a field's row, typed through the table object as another dialog would.
void store(vem::db::Table& t, const char* column, const QString& text)
{
    // The post ends the edit, so the table is back in browse state before the test clicks the
    // control showing the new text.
    t.edit();
    t.setValue(QString::fromLatin1(column), text);
    t.post();
}

// A plain left click with no modifiers, at the centre of the control, where the address fields
// react.
void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

} // namespace

class RecordOverviewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From here on, a message box or modal dialog that no MessageScript or ModalScript expects
    // fails the test. That is what lets later steps assert "nothing was shown" without checking
    // anything.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each overview shows the row its opener left current, under the filter a filter builder
    // set, and counts the rows through that filter; the navigator moves through the filtered
    // rows and its refresh counts a row another workstation stored meanwhile.
    void fieldsAndCountUnderFilter()
    {
        // Each slot builds its own schema database and seeds it, so no test depends on what
        // another one stored, filtered or moved.
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const struct {
            const char* form;
            const char* caption;
            vem::db::Table* table;
            const char* filter;  // two of the three or four rows pass
            const char* column;  // the name column
            const char* name;    // the row shown: the first of the two
            QList<std::pair<const char*, QString>> shownFirst;
            const char* nextName; // the navigator's next row
            const char* stored;   // another workstation's row passing the filter
            QList<DbNavigator::Action> buttons;
            QStringList hints; // SpeedButton1, 2, 3 (empty: no such button)
        } cases[] = {
            {"Form56", "Gyártó adatok áttekintése:", data.tbl_T_Gyarto, "GYART <> 'Alfa Kft'", "GYART", "Béta Bt",
             {{"DBEdit1", QStringLiteral("Béta Bt")},       {"DBLookupComboBox1", QStringLiteral("Atlantisz")},
              {"DBEdit2", QStringLiteral("Tenger 1")},      {"DBEdit3", QStringLiteral("9999")},
              {"DBEdit4", QStringLiteral("Őrség")},         {"DBEdit5", QStringLiteral("Part utca")},
              {"DBEdit6", QStringLiteral("2/b")},           {"DBEdit7", QStringLiteral("+36 1 222")},
              {"DBEdit8", QStringLiteral("223")},           {"DBEdit9", QStringLiteral("beta@b.hu")},
              {"DBEdit10", QStringLiteral("beta.hu")},      {"DBEdit11", QStringLiteral("Nagy Ödön")},
              {"DBEdit12", QStringLiteral("ea")},           {"DBEdit13", QStringLiteral("eb")},
              {"DBEdit14", QStringLiteral("ec")},           {"DBMemo1", QStringLiteral("első sor\nmásodik sor")}},
             "Gamma Zrt",
             "INSERT INTO Gyarto (GYART) VALUES ('Delta')",
             {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
              DbNavigator::Action::Refresh},
             {QStringLiteral("Nyomtatás|Gyártó adatainak nyomtatása !"), QStringLiteral("Szűrés|Gyártó adatsorok szűrése !"), {}}},
            {"Form60", "Szállító adatok áttekintése:", data.tbl_T_Szall, "SZALL <> 'Alma Kft'", "SZALL", "Körte Bt",
             {{"DBEdit1", QStringLiteral("Körte Bt")},      {"DBLookupComboBox1", QStringLiteral("Atlantisz")},
              {"DBEdit2", QStringLiteral("87654321-2-13")}, {"DBEdit3", QStringLiteral("AT1")},
              {"DBEdit4", QStringLiteral("33333333-44444444-55555555")},
              {"DBEdit5", QStringLiteral("Sziget 2")},      {"DBEdit6", QStringLiteral("7000")},
              {"DBEdit7", QStringLiteral("Sárbogárd")},     {"DBEdit8", QStringLiteral("Kert út")},
              {"DBEdit9", QStringLiteral("3")},             {"DBEdit10", QStringLiteral("333")},
              {"DBEdit11", QStringLiteral("334")},          {"DBEdit12", QStringLiteral("korte@k.hu")},
              {"DBEdit13", QStringLiteral("https://korte.hu")}, {"DBEdit14", QStringLiteral("Tóth Éva")},
              {"DBEdit15", QStringLiteral("x")},            {"DBEdit16", QStringLiteral("y")},
              {"DBEdit17", QStringLiteral("z")},            {"DBMemo1", QStringLiteral("egy\nkettő")}},
             "Szilva Zrt",
             "INSERT INTO Szall (SZALL) VALUES ('Barack')",
             {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
              DbNavigator::Action::Refresh},
             {QStringLiteral("Nyomtatás|Szállító adatainak nyomtatása !"), QStringLiteral("Szűrés|Szállító adatsorok szűrése !"), {}}},
            {"Form64", "Vemsor adatok áttekintése:", data.tbl_Vemsor, "VEMZKOD <> 'A' AND VEMZKOD <> 'K'", "RNEV", "Raktár",
             {{"DBEdit1", QStringLiteral("Raktár")},  {"DBLookupComboBox1", QStringLiteral("Polc")},
              {"DBEdit3", QStringLiteral("BE")},      {"DBEdit4", QStringLiteral("KI")},
              {"DBEdit5", QStringLiteral("RK")},      {"DBEdit6", QStringLiteral("a2")},
              {"DBEdit7", QStringLiteral("b2")},      {"DBEdit8", QStringLiteral("c2")},
              {"DBMemo1", QStringLiteral("alsó")},    {"DBText1", QStringLiteral("2026.03.04")},
              {"DBText2", QStringLiteral("E")}},
             "Üres",
             "INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Új', 'B')",
             {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
              DbNavigator::Action::Post, DbNavigator::Action::Cancel, DbNavigator::Action::Refresh},
             {QStringLiteral("Nyomtatás|Vemsor adatainak nyomtatása !"), {}, QStringLiteral("Tételek|Vemsor mozgási tételeinek megjelenítése !")}},
        };
        // Worked count: for Form56 the filter GYART <> 'Alfa Kft' keeps Béta Bt and Gamma Zrt,
        // giving 2. For Form64 the filter on VEMZKOD drops A and K and keeps E and C, also 2.
        for (const auto& c : cases) {
            const QString form = QString::fromLatin1(c.form);
            vem::db::Table& t = *c.table;
            const QString column = QString::fromLatin1(c.column);
            // The filter is set and the cursor placed before the form is fetched, so the form has
            // to show whatever its opener left current.
            t.setFilter(QString::fromUtf8(c.filter));
            t.setFiltered(true);
            // The index order is noted before showing, so the test can prove the show did not
            // re-sort the table.
            const QString order = t.indexFieldNames();
            QVERIFY2(t.locate(column, QString::fromUtf8(c.name)), c.form);
            auto* f = qobject_cast<RecordOverview*>(vem::ui::formByName(form));
            QVERIFY2(f, c.form);
            f->show();
            QCOMPARE(f->windowTitle(), QString::fromUtf8(c.caption));
            QCOMPARE(f->Label1->text(), QStringLiteral("Tárolt rekordok száma"));
            QCOMPARE(f->Label2->text(), QStringLiteral("2"));
            checkShown(f, c.shownFirst);
            // The name column's control stands out with the tooltip background colour, unlike the
            // other fields.
            QCOMPARE(f->control(column)->palette().color(QPalette::Base), vem::forms::tooltipBackground());
            QCOMPARE(f->DBNavigator1->visibleButtons(), c.buttons);
            QCOMPARE(f->BitBtn1->text(), QStringLiteral("Befejezés"));
            const char* buttons[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3"};
            // A button the form lacks yields an empty string, which has to match the empty hint in
            // the case table. For example, Form64 has no SpeedButton2.
            for (int i = 0; i < 3; ++i) {
                auto* button = f->findChild<QPushButton*>(QString::fromLatin1(buttons[i]));
                QCOMPARE(button ? vem::forms::hintOf(button) : QString(), c.hints[i]);
            }
            // The show moved nothing and changed no view.
            QCOMPARE(t.asString(column), QString::fromUtf8(c.name));
            QCOMPARE(t.indexFieldNames(), order);
            QCOMPARE(t.filter(), QString::fromUtf8(c.filter));

            // Next moves to the second filtered row, which is Gamma Zrt, Szilva Zrt or Üres
            // depending on the case.
            f->DBNavigator1->trigger(DbNavigator::Action::Next);
            QCOMPARE(shown(f->control(column)), QString::fromUtf8(c.nextName));
            // The row inserted straight into the server passes the filter. Before the refresh the
            // count stays 2; after it the count is 3 and the cursor stays on the row it was on.
            VEM_EXEC(db, QString::fromUtf8(c.stored));
            f->DBNavigator1->trigger(DbNavigator::Action::Refresh);
            QCOMPARE(f->Label2->text(), QStringLiteral("3"));
            QCOMPARE(shown(f->control(column)), QString::fromUtf8(c.nextName));
            f->BitBtn1->click();
            QVERIFY(!f->isVisible());
            QCOMPARE(t.filter(), QString::fromUtf8(c.filter));
            QVERIFY(t.filtered());
            // Leaves the table unfiltered once its case is done.
            t.setFiltered(false);
        }
    }

    // A click on the e-mail or web field opens only a checked address; an empty one is told.
    // Each text is tried in both fields of both partner overviews.
    void addressFieldsOpenCheckedUrls()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        const QString noMail = QStringLiteral("Nincs megadva az e-mail cím !");
        const QString noWeb = QStringLiteral("Nincs megadva az internet cím !");
        const QString badMail = vem::ui::badMailAddressText;
        const QString badWeb = vem::ui::badWebAddressText;
        // Expected outcomes per text. Surrounding spaces are trimmed. A question mark in a mail
        // address is percent-encoded into the address, so it adds no parameter. A bare www address
        // gains http. An upper-case scheme is lowered. File, script and path texts are refused in
        // both fields.
        const struct {
            const char* text;
            QString mail; // the URL opened, or the notice under "Figyelem:"
            QString web;
        } cases[] = {
            {"   ", noMail, noWeb},
            {" info@x.hu ", QStringLiteral("mailto:info@x.hu"), badWeb},
            {"a@b.hu?attach=y.txt", QStringLiteral("mailto:a@b.hu%3Fattach=y.txt"), badWeb},
            {"www.x.hu", badMail, QStringLiteral("http://www.x.hu")},
            {"HTTPS://x.hu", badMail, QStringLiteral("https://x.hu")},
            {"file:///x/y.txt", badMail, badWeb},
            {"javascript:alert(1)", badMail, badWeb},
            {"c:\\x.exe", badMail, badWeb},
        };
        QList<QUrl> opened;
        // Records each address instead of handing it to the platform, and reports success.
        vem::ui::ShellOpen::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return vem::ui::ShellResult{true, {}};
        });
        // Puts the default opener back on every exit, including an early return from a failed
        // QVERIFY.
        const auto restore = qScopeGuard([] { vem::ui::ShellOpen::setUrlOpener({}); });

        const struct {
            const char* form;
            vem::db::Table* table;
            const char* mailField;
            const char* webField;
        } dialogs[] = {{"Form56", data.tbl_T_Gyarto, "DBEdit9", "DBEdit10"}, {"Form60", data.tbl_T_Szall, "DBEdit12", "DBEdit13"}};
        for (const auto& d : dialogs) {
            auto* f = qobject_cast<RecordOverview*>(vem::ui::formByName(QString::fromLatin1(d.form)));
            QVERIFY(f);
            // Every text below is stored into the first row, the row the overview shows.
            d.table->first();
            f->show();
            // Pairs each field's control name with its column, so the same text table is tried
            // against both the e-mail and the web rule.
            const std::pair<const char*, const char*> fields[] = {{d.mailField, "EMAIL"}, {d.webField, "WWW"}};
            for (const auto& [controlName, column] : fields) {
                auto* control = f->findChild<vem::forms::DbEdit*>(QString::fromLatin1(controlName));
                QVERIFY(control);
                QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
                QCOMPARE(vem::forms::hintOf(control), qstrcmp(column, "EMAIL") ? QStringLiteral("Internet cím behívása böngésző programba !")
                                                                                : QStringLiteral("E-mail üzenet küldése a megadott címre !"));
                for (const auto& c : cases) {
                    const QString text = QString::fromUtf8(c.text);
                    const QString& expected = qstrcmp(column, "EMAIL") ? c.web : c.mail;
                    const QString what = QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(d.form), QString::fromLatin1(controlName), text);
                    store(*d.table, column, text);
                    opened.clear();
                    MessageScript messages;
                    // An expected value without a colon counts as a notice text rather than a URL,
                    // so notice texts must never contain one.
                    const bool notice = !expected.contains(u':');
                    if (notice)
                        messages.expect(warning, expected);
                    click(control);
                    VEM_VERIFY_SCRIPT(messages);
                    // A refused or empty address must open nothing; an accepted one must open
                    // exactly once.
                    QVERIFY2(opened.size() == (notice ? 0 : 1), qPrintable(what));
                    if (!notice)
                        QVERIFY2(QString::fromUtf8(opened.first().toEncoded()) == expected,
                                 qPrintable(what + QStringLiteral(": ") + QString::fromUtf8(opened.first().toEncoded())));
                }
            }
            f->BitBtn1->click();
        }

        // The opener failing is told; a right click opens nothing; a double click opens once.
        auto* f = vem::ui::form<vem::overviews::TForm56>();
        // After the loop, the first row's WWW holds the last case's text, which is why the field
        // reads "c:\\x.exe" here.
        data.tbl_T_Gyarto->first();
        f->show();
        auto* web = f->findChild<vem::forms::DbEdit*>(QStringLiteral("DBEdit10"));
        QCOMPARE(web->text(), QStringLiteral("c:\\x.exe"));
        store(*data.tbl_T_Gyarto, "WWW", QStringLiteral("www.alfa.hu"));
        // A right click must raise no notice and open nothing; any unexpected message fails the
        // test.
        QTest::mouseClick(web, Qt::RightButton, {}, web->rect().center());
        // A double click is one click: the address opens once, not twice.
        int opens = 0;
        // The counting opener is swapped in, so the double-click sequence can be counted on its
        // own.
        vem::ui::ShellOpen::setUrlOpener([&opens](const QUrl&) {
            ++opens;
            return vem::ui::ShellResult{true, {}};
        });
        // What the window system sends for one: press, release, double click, release.
        QTest::mouseClick(web, Qt::LeftButton, {}, web->rect().center());
        QTest::mouseDClick(web, Qt::LeftButton, {}, web->rect().center());
        QTest::mouseRelease(web, Qt::LeftButton, {}, web->rect().center());
        // The press, double click and release above count as a single open.
        QCOMPARE(opens, 1);
        click(web); // and the next single click opens again
        QCOMPARE(opens, 2);
        // The failing opener returns false with a reason. The field must then show the open-failed
        // notice, and the form stays usable.
        vem::ui::ShellOpen::setUrlOpener([](const QUrl&) { return vem::ui::ShellResult{false, QStringLiteral("no browser")}; });
        MessageScript messages;
        messages.expect(warning, vem::ui::addressOpenFailedText);
        click(web);
        VEM_VERIFY_SCRIPT(messages);
        f->BitBtn1->click();
    }

    // The filter builders open by name, modally.
    void filterBuildersOpen()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        // Each partner overview is paired with its filter builder: Form56 with Form104, Form60
        // with Form103.
        for (const auto& [form, builder] : {std::pair{"Form56", "Form104"}, std::pair{"Form60", "Form103"}}) {
            auto* f = qobject_cast<RecordOverview*>(vem::ui::formByName(QString::fromLatin1(form)));
            f->show();
            ModalScript modal;
            // Rejecting closes the builder without building a filter, so the table is left as it
            // was.
            modal.expect(QString::fromLatin1(builder), [](QDialog* d) { d->reject(); });
            f->findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
            VEM_VERIFY_SCRIPT(modal);
            f->BitBtn1->click();
        }
    }

    // The movement list of the warehouse shown: the ten tables only marked stale, the shown
    // warehouse's slot counted on the server, no other slot's rows read. An empty slot is
    // refused while other slots have rows; a slot emptied or filled by another workstation
    // since the last read counts as it is now; a letter outside A to J does nothing.
    void movementList()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        // Lists the slot letters whose rows are held locally, in warehouseSlots order. For
        // example, "E" means only slot E was read.
        auto slotsRead = [&data] {
            QString read;
            for (QChar s : vem::data::warehouseSlots())
                if (data.movementTable(s)->rowsRead())
                    read += s;
            return read;
        };
        // Reads all ten slots first, so the empty results further on prove that the button marked
        // every slot stale, not just the one it opened.
        for (QChar s : vem::data::warehouseSlots())
            data.movementTable(s)->readRows();
        auto* f = vem::ui::form<vem::overviews::TForm64>();
        vem::db::Table& warehouses = *data.tbl_Vemsor;
        warehouses.first();
        f->show();
        // Moving the warehouse table moves the open overview too, since it shows the current row.
        auto showWarehouse = [&](const char* slot) {
            QVERIFY(warehouses.locate(u"VEMZKOD", QString::fromLatin1(slot)));
        };

        // Slot C has no movement rows, so the button refuses with the notice. The empty slotsRead
        // afterwards shows the stale marking happened even so.
        showWarehouse("C");
        {
            MessageScript messages;
            messages.expect(warning, QStringLiteral("Nincsenek mozgási tételek a vemsorban !!!"));
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(slotsRead(), QString());

        showWarehouse("E");
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form68"), [&](QDialog* d) {
                // While Form68 is open, only slot E has been read; its count label shows the
                // single row seeded for E.
                QCOMPARE(slotsRead(), QStringLiteral("E"));
                QCOMPARE(d->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("1"));
                d->reject();
            });
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        // The warehouse cursor is still on slot E after the movement list closes.
        QCOMPARE(warehouses.asString(u"VEMZKOD"), QStringLiteral("E"));

        // Slot C read empty here, filled on another workstation: counted again, so it opens.
        data.movementTable(u'C')->readRows();
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzC_mozg (TTSZ, MEGN) VALUES (1, 'Körte')"));
        showWarehouse("C");
        {
            ModalScript modal;
            modal.expect(QStringLiteral("Form68"), [&](QDialog* d) {
                QCOMPARE(slotsRead(), QStringLiteral("C"));
                d->reject();
            });
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(modal);
        }

        // Slot A read with its rows here, emptied on another workstation: refused.
        data.movementTable(u'A')->readRows();
        VEM_EXEC(db, QStringLiteral("DELETE FROM VemzA_mozg"));
        showWarehouse("A");
        {
            MessageScript messages;
            messages.expect(warning, QStringLiteral("Nincsenek mozgási tételek a vemsorban !!!"));
            f->SpeedButton3->click();
            VEM_VERIFY_SCRIPT(messages);
        }

        // K is none of the ten slots. The click must show nothing, read nothing and open no
        // dialog.
        showWarehouse("K");
        f->SpeedButton3->click(); // an unscripted message or dialog fails the test
        QCOMPARE(slotsRead(), QString());
        f->BitBtn1->click();
    }

    // The print button previews the row shown and nothing else: of two warehouses with one
    // name the one shown, a name with a quote, a supplier under a filter. The table's view,
    // cursor and row are as before afterwards.
    void printsTheRowShown()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART, EMAIL) VALUES ('O''Neil', 'oneil@x.hu'), ('O''Neil Bt', 'bt@x.hu')"));
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        // In each case, `printed` belongs only to the shown row and `notPrinted` to another row
        // the same print must not include. For Form64 these are the dates of slot E and slot A.
        const struct {
            const char* form;
            const char* layout;
            vem::db::Table* table;
            const char* filter;
            const char* column; // the shown row's column and value
            const char* value;
            const char* printed;    // printed among the record's texts
            const char* notPrinted; // another row's text
        } cases[] = {
            {"Form64", "QuickReport65", data.tbl_Vemsor, "VEMZKOD <> 'K'", "VEMZKOD", "E", "2026.03.04", "2026.01.02"},
            {"Form56", "QuickReport57", data.tbl_T_Gyarto, "", "GYART", "O'Neil", "oneil@x.hu", "bt@x.hu"},
            {"Form60", "QuickReport61", data.tbl_T_Szall, "SZALL <> 'Alma Kft'", "SZALL", "Körte Bt", "korte@k.hu", "a@alma.hu"},
        };
        for (const auto& c : cases) {
            vem::db::Table& t = *c.table;
            t.setFilter(QString::fromUtf8(c.filter));
            // An empty filter string turns filtering off, so the Form56 case prints from the whole
            // table.
            t.setFiltered(qstrlen(c.filter) > 0);
            QVERIFY(t.locate(QString::fromLatin1(c.column), QString::fromUtf8(c.value)));
            // Notes the view and record number before the preview, to check afterwards that
            // printing restored them.
            const vem::db::TableView view = t.view();
            const int recNo = t.recNo();
            auto* f = qobject_cast<RecordOverview*>(vem::ui::formByName(QString::fromLatin1(c.form)));
            f->show();
            QStringList texts;
            ModalScript modal;
            modal.expect(QString::fromLatin1(c.layout), [&](QDialog* d) {
                for (const auto& text : vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document()))
                    texts << text.text;
                // Rejecting closes the preview, so the button's click returns and the test goes
                // on.
                d->reject();
            });
            f->printButton()->click();
            VEM_VERIFY_SCRIPT(modal);
            QVERIFY2(texts.contains(QString::fromUtf8(c.printed)), qPrintable(texts.join(u'|')));
            QVERIFY2(!texts.contains(QString::fromUtf8(c.notPrinted)), qPrintable(texts.join(u'|')));
            // The shown row's key value itself must also appear among the printed texts.
            QVERIFY2(texts.contains(QString::fromUtf8(c.value)), qPrintable(texts.join(u'|')));
            QCOMPARE(t.view().filter, view.filter);
            QCOMPARE(t.view().filtered, view.filtered);
            QCOMPARE(t.view().indexFieldNames, view.indexFieldNames);
            QCOMPARE(t.recNo(), recNo);
            QCOMPARE(t.asString(QString::fromLatin1(c.column)), QString::fromUtf8(c.value));
            // The table is back in browse state after the print, with no edit left open.
            QCOMPARE(t.state(), vem::db::TableState::Browse);
            QCOMPARE(shown(f->control(QString::fromLatin1(c.column))), QString::fromUtf8(c.value));
            f->BitBtn1->click();
            // Leaves the table unfiltered for the next case.
            t.setFiltered(false);
        }
    }
};

// Runs the private slots in declaration order, initTestCase first, so the unscripted-dialog rule
// is in force for every test.
QTEST_MAIN(RecordOverviewsTest)
#include "record_overviews_test.moc"
