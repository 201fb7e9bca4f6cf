// The manufacturer dialogs inside the application: names refused when stored already (on the
// server, trimmed both ways), stored once when two workstations store them at once, what the add
// dialog stores, the modify dialog leaving no edit pending when it closes, the delete dialog
// deleting only the row shown, and the rename dialog's old name. With them, for all five
// dialogs that change the row they show (manufacturer, supplier, warehouse, product, address): a
// typed value that survives "Frissítés" and the one-value buttons, and no row that typing on an
// empty table started is stored by "Frissítés". Then the address dialogs, the family's third
// table: its type list and "K", its captions, names compared as stored, the two post-code helps,
// the rename keeping the new name, and the delete dialog's count.
#include "data/module/database_messages.h"
#include "masterdata/partner_tables.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm10;
using vem::masterdata::TForm11;
using vem::masterdata::TForm12;
using vem::masterdata::TForm9;
using vem::masterdata::TForm114;
using vem::masterdata::TForm115;
using vem::masterdata::TForm116;
using vem::masterdata::TForm118;
using vem::masterdata::PartnerRecordDialog;
using vem::ui::Answer;
using Action = vem::forms::DbNavigator::Action;

namespace {

// Caption over the "name stored already" refusals of the manufacturer add and rename dialogs and
// of the one-value dialogs that refuse a taken name; the missing-name refusals come under
// "Figyelem:" instead.
const QString errorCaption = QStringLiteral("Hiba történt:");
// The add dialog's refusal for a taken manufacturer name; the rename dialog's ends in
// "adatállományban", so the two are kept as separate texts.
const QString nameStored = QStringLiteral("Már szerepel ilyen nevű gyártó az adatbázisban !!!");
// Caption used when the add dialog cannot find out whether a name is free, paired with dbError;
// the tests provoke it by renaming the server table away.
const QString lookupCaption = QStringLiteral("Gyártó adatok keresése:");
const QString dbError = QStringLiteral("Hiba történt !!!");
// The address add dialog titles its own refusals with its window title, unlike the manufacturer
// dialogs' errorCaption.
const QString addressAddCaption = QStringLiteral("Címtár adatok felvétele:");
const QString addressStored = QStringLiteral("Már szerepel ilyen nevű címtár adat az adatbázisban !!!");
// The address rename dialog's refusals, both the taken name and the missing one, come under this
// caption.
const QString addressRenameCaption = QStringLiteral("Tárolási hiba:");
// Shown under "Figyelem:" by every navigator button and by "N" on an empty address table.
const QString emptyAddresses = QStringLiteral("Üres a címtár adattábla !");

// In settlement order Budapest V. comes before Budapest XI., in post-code order after it.
const QString settlements = QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1110', 'Budapest XI.', '1'), "
                                           "('1051', 'Budapest V.', '1'), ('2000', 'Szentendre', '26'), ('7100', 'Szekszárd', NULL)");

// Whether another workstation can lock the manufacturer's row at once.
bool lockableElsewhere(TestDatabase& db, const QString& name)
{
    // Supplies the manufacturer table and its name column to the shared helper, so the
    // manufacturer tests pass only the name.
    return vem::test::lockableElsewhere(db, "Gyarto", "GYART", name);
}

// Brackets keep leading and trailing blanks visible in a comparison: the seeded "  Zeta" reads "[
// Zeta]" and a trimmed "ABCDE " reads "[ABCDE]".
QStringList storedNames(TestDatabase& db)
{
    // The binary collation gives a fixed order: blanks before letters and capitals before small
    // letters, so "[  Zeta]" comes first and "[ABCDE]" before "[abcd]".
    return serverColumn(db, QStringLiteral("SELECT CONCAT('[', GYART, ']') FROM Gyarto ORDER BY GYART COLLATE latin2_bin"));
}

// The four dialogs that change the row they show, and a value typed at the end of one of their
// edits on the first of two rows.
struct TypedInto {
    // Object name handed to dialog() to fetch the dialog.
    const char* form;
    // The key used with RunningApp::data().table(); each dialog edits the current row of this
    // object.
    const char* table;  // the table object, its row located by `key`
    // Server table name, used only to count its rows with SELECT COUNT(*).
    const char* serverTable;
    // Name column passed to locate() and to the seeded rows.
    const char* key;
    // First of the two seeded rows in name order; typeAtEnd appends to one of its values.
    QString row;
    // Object name of the edit that receives `keys`.
    const char* edit;
    // Appended to the row's value by typeAtEnd, or typed into an empty edit by typeAndLeave on an
    // empty table.
    QString keys;
    QString shown;      // the edit's text once typed
    QString rows;       // a statement giving every row as "name/value", in name order
    QString emptyTable; // the notice on an empty table
};

// Indexed by the "dialog" column of the data functions: 0 manufacturer, 1 supplier, 2 warehouse, 3
// product, 4 address. Each `shown` is the seeded value plus `keys`: "Fő utca" + " 2" gives "Fő
// utca 2", "B" + "EV" gives "BEV", "CS" + "-1" gives "CS-1"; the supplier's EUADOSZ is seeded
// empty, so it shows just "HU12345678".
const TypedInto typedInto[] = {
    {"Form11", "tbl_T_Gyarto", "Gyarto", "GYART", QStringLiteral("Alfa"), "DBEdit5", QStringLiteral(" 2"), QStringLiteral("Fő utca 2"),
     QStringLiteral("SELECT CONCAT(GYART, '/', UTCA) FROM Gyarto ORDER BY GYART"), QStringLiteral("Üres a gyártó adattábla !")},
    {"Form15", "tbl_T_Szall", "Szall", "SZALL", QStringLiteral("Alfa"), "DBEdit3", QStringLiteral("HU12345678"), QStringLiteral("HU12345678"),
     QStringLiteral("SELECT CONCAT(SZALL, '/', EUADOSZ, '/', ADOSZ) FROM Szall ORDER BY SZALL"),
     QStringLiteral("Üres a szállító adattábla !")},
    {"Form20", "tbl_Vemsor", "Vemsor", "RNEV", QStringLiteral("Kapu"), "DBEdit3", QStringLiteral("EV"), QStringLiteral("BEV"),
     QStringLiteral("SELECT CONCAT(RNEV, '/', BBIZETAG) FROM Vemsor ORDER BY RNEV"), QStringLiteral("Üres a vemsor adattábla !")},
    {"Form25", "tbl_T_Termek", "Termek", "MEGN", QStringLiteral("Anya"), "DBEdit4", QStringLiteral("-1"), QStringLiteral("CS-1"),
     QStringLiteral("SELECT CONCAT(MEGN, '/', CIKKSZ) FROM Termek ORDER BY MEGN"), QStringLiteral("Üres a termék adattábla !")},
    {"Form115", "tbl_Cimtar", "Cimtar", "NEV", QStringLiteral("Anna"), "DBEdit5", QStringLiteral(" 2"), QStringLiteral("Fő utca 2"),
     QStringLiteral("SELECT CONCAT(NEV, '/', UTCA) FROM Cimtar ORDER BY NEV"), QStringLiteral("Üres a címtár adattábla !")},
};

// Two rows in each of their tables.
const char* const typedIntoRows[] = {
    "INSERT INTO Gyarto (GYART, UTCA) VALUES ('Alfa', 'Fő utca'), ('Beta', '')",
    "INSERT INTO Szall (SZALL, ADOSZ, EUADOSZ, BSZLA) VALUES ('Alfa', '', '', ''), ('Beta', '', '', '')",
    "INSERT INTO Vemsor (RNEV, RTIP, LRDAT, VEMZKOD, KERT, KERTDAT, BBIZETAG) "
    "VALUES ('Kapu', 'Bolt', '2026.01.02', 'A', 0, '', 'B'), ('Udvar', 'Bolt', '2026.01.02', 'B', 0, '', '')",
    "INSERT INTO Termek (MEGN, CIKKSZ) VALUES ('Anya', 'CS'), ('Csavar', '')",
    "INSERT INTO Cimtar (NEV, UTCA) VALUES ('Anna', 'Fő utca'), ('Béla', '')",
};

} // namespace

// Each slot starts its own schema database through VEM_SCHEMA_DATABASE and a RunningApp on it, so
// no rows carry over from one slot to the next; dialogs are fetched by object name and driven
// through their child widgets.
class ManufacturerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every slot, so every message box or modal dialog a slot triggers has to be
    // expected by a MessageScript or ModalScript.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Walks the manufacturer add dialog through its post-code and settlement help, with the
    // settlements row set as the lookup data, then stores every field and checks the dialog is
    // reset.
    void addingStoresEveryFieldAndFillsTheAddress()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, settlements);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('HU', 'Magyarország', 'H'), "
                                    "('AE', 'Egyesült Arab Emírségek', 'UAE')"));
        RunningApp running(*db);
        auto* d = dialog<TForm9>(QStringLiteral("Form9"));
        QVERIFY(d);
        d->show();
        // Label2 holds the table object's row count; it reads "0" on an empty table.
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        typeAndLeave(d, child(d, "Edit1"), QStringLiteral("Alfa"));
        typeAndLeave(d, child(d, "Edit8"), QStringLiteral("sajat"));
        // Tabbing through an empty post code looks nothing up.
        typeAndLeave(d, child(d, "Edit4"), QString());
        // An empty post code triggers no lookup, so the telephone typed just before keeps its text
        // and the settlement stays empty.
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("sajat"));
        QCOMPARE(child(d, "Edit5")->text(), QString());
        // Part of a post code: the first settlement in settlement order; the edit keeps "10".
        // The prefix goes into the empty fax only: the telephone holds what was typed.
        typeAndLeave(d, child(d, "Edit4"), QStringLiteral("10"));
        // "10" matches 1110 and 1051; settlement order puts Budapest V. first. The settlement is
        // filled but the code edit keeps the two typed digits.
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("10"));
        QCOMPARE(child(d, "Edit5")->text(), QStringLiteral("Budapest V."));
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("sajat"));
        // The area code comes from TELK '1' and is written as "(1) - " into the fax only, because
        // the telephone already holds "sajat".
        QCOMPARE(child(d, "Edit9")->text(), QStringLiteral("(1) - "));
        // Clearing the telephone gives the next lookup an empty field to fill.
        typeAndLeave(d, child(d, "Edit8"), QString());
        // Tabbing through the settlement the lookup filled looks nothing up again.
        leaveUntyped(d, child(d, "Edit5"));
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("10"));
        // A settlement's beginning: its post code; the settlement keeps what was typed.
        typeAndLeave(d, child(d, "Edit5"), QStringLiteral("Szen"));
        // "Szen" matches Szentendre, so its code 2000 is written; the settlement edit keeps the
        // partial text.
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("2000"));
        QCOMPARE(child(d, "Edit5")->text(), QStringLiteral("Szen"));
        // An earlier settlement's prefix gives way to the new one.
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("(26) - "));
        QCOMPARE(child(d, "Edit9")->text(), QStringLiteral("(26) - "));
        // A settlement without an area code takes a prefix away and leaves a number typed.
        typeAndLeave(d, child(d, "Edit8"), QStringLiteral("(74) - 123"));
        typeAndLeave(d, child(d, "Edit5"), QStringLiteral("Szek"));
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("7100"));
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("(74) - 123"));
        // Szekszárd's TELK is NULL, so the bare "(26) - " prefix is taken out of the fax and
        // nothing replaces it.
        QCOMPARE(child(d, "Edit9")->text(), QString());
        typeAndLeave(d, child(d, "Edit5"), QStringLiteral("Szen"));
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("(74) - 123"));
        // Going back to Szentendre fills the now-empty fax again, while the telephone keeps its
        // number.
        QCOMPARE(child(d, "Edit9")->text(), QStringLiteral("(26) - "));

        auto* country = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        // The country combo opens with no choice, so a country is stored only when picked.
        QCOMPARE(country->currentIndex(), -1);
        country->setCurrentIndex(country->findText(QStringLiteral("Egyesült Arab Emírségek")));
        child(d, "Edit15")->setText(QStringLiteral("harmadik"));
        child<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("első sor\nmásodik"));
        d->BitBtn2->click();
        // The row as stored: the 23-character country cut to 20 ("Egyesült Arab Emírsé"), the
        // settlement as typed ("Szen"), the fax without its trailing blank, and the memo's line
        // breaks stored as CR LF, including one after the last line, which REPLACE turns into
        // "RN".
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', GYART, ORSZ, IRSZAM, TELEP, TEL, FAX, EC, "
                                                  "REPLACE(REPLACE(MEGJ, '\\r', 'R'), '\\n', 'N')) FROM Gyarto")),
                 QStringList{QStringLiteral("Alfa/Egyesült Arab Emírsé/2000/Szen/(74) - 123/(26) -/harmadik/első sorRNmásodikRN")});
        // Cleared for the next one, the count up to date.
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        // Each edit the test filled has to be empty again for the next manufacturer; the name is
        // passed as the failure text.
        for (const char* edit : {"Edit1", "Edit4", "Edit5", "Edit8", "Edit15"})
            QVERIFY2(child(d, edit)->text().isEmpty(), edit);
        QVERIFY(child<QPlainTextEdit>(d, "Memo1")->toPlainText().isEmpty());
        QCOMPARE(country->currentIndex(), -1);
        d->hide();
    }

    // The three add dialogs that opened on "Befejezés": a name typed at once lands in "Név" (its
    // blank pressed nothing), and "Tárol" clicked without a name puts the focus back into it.
    void addDialogsOpenOnTheName_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("manufacturer") << "Form9" << "Gyártó nevének megadása kötelező !!!";
        QTest::newRow("supplier") << "Form13" << "Szállító nevének megadása kötelező !!!";
        QTest::newRow("warehouse") << "Form19" << "Vemsor név megadása kötelező !!!";
    }
    void addDialogsOpenOnTheName()
    {
        QFETCH(QString, form);
        QFETCH(QString, refusal);
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* d = dialog<QDialog>(form);
        QVERIFY(d);
        d->show();
        // The window has to be active for QApplication::focusWidget() to report the edit that
        // holds focus.
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QLineEdit* name = child(d, "Edit1");
        // Focus has to sit in the name edit as the dialog opens, without the test placing it
        // there.
        QCOMPARE(QApplication::focusWidget(), name);
        // Keys go to whichever widget has focus, so the check below proves both where focus was
        // and that the blank did not press a default button that closes the dialog.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kovacs Kft"));
        QVERIFY(d->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Kovacs Kft"));
        // An empty name makes "Tárol" refuse, so the scripted refusal below is the only message
        // expected.
        name->clear();
        auto* store = child<QPushButton>(d, "BitBtn2");
        store->setFocus();
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), refusal);
            // Pressing Enter, rather than calling click(), also tests the keyboard path.
            QTest::keyClick(store, Qt::Key_Return); // Enter on the focused "Tárol" presses it
            VEM_VERIFY_SCRIPT(messages);
        }
        // QTRY_COMPARE polls while processing events, so a focus change delivered through the
        // event loop after the message box closes is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), name);
        d->hide();
    }

    // Taken names are refused after trimming both ends and comparing case-sensitively against the
    // server, not against the rows the table object holds.
    void namesStoredAlreadyAreRefusedOnTheServer()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('ABCD'), ('  Zeta')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Gyarto;
        auto* d = dialog<TForm9>(QStringLiteral("Form9"));
        d->show();
        QLineEdit* name = child(d, "Edit1");
        // A filter hides the stored row from the table object, not from the test.
        t.setFilter(QStringLiteral("GYART <> 'ABCD'"));
        t.setFiltered(true);
        struct Case {
            QString typed;
            bool refused;
        };
        // "ABCD " and " ABCD" are refused (trimmed); "Zeta" is refused against the stored "
        // Zeta"; "abcd" is accepted, so case counts; "ABCDE " is accepted and stored trimmed; "  "
        // trims to empty and is refused as a missing name.
        const Case cases[] = {
            {QStringLiteral("ABCD"), true},  {QStringLiteral("ABCD "), true}, {QStringLiteral(" ABCD"), true},
            {QStringLiteral("Zeta"), true},  {QStringLiteral("ABC"), false},  {QStringLiteral("abcd"), false},
            {QStringLiteral("ABCDE "), false}, {QStringLiteral("  "), true},
        };
        for (const Case& c : cases) {
            MessageScript messages;
            // A blank-only name gets the missing-name refusal, not the taken-name one, so that
            // case is checked first.
            if (c.typed.trimmed().isEmpty())
                messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Gyártó nevének megadása kötelező !!!"));
            else if (c.refused)
                messages.expect(errorCaption, nameStored);
            name->setText(c.typed);
            d->BitBtn2->click();
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(c.typed + QStringLiteral(": ") + why));
            // A refused name stays for mending.
            QVERIFY2((name->text() == c.typed) == c.refused, qPrintable(c.typed));
        }
        // Three names were accepted and stored: "ABC", "abcd" and "ABCDE" with its trailing blank
        // dropped, beside the two seeded rows.
        QCOMPARE(storedNames(*db), (QStringList{"[  Zeta]", "[ABC]", "[ABCD]", "[ABCDE]", "[abcd]"}));

        // Refused with the stored row shown: the cursor moves to it, as stored.
        t.setFiltered(false);
        // With the cursor on "  Zeta", a refused "ABC " has to move it away to the stored "ABC".
        QVERIFY(t.locate(u"GYART", QStringLiteral("  Zeta")));
        for (const auto& [typed, shown] : {std::pair{"ABC ", "ABC"}, std::pair{"Zeta", "  Zeta"}}) {
            MessageScript messages;
            messages.expect(errorCaption, nameStored);
            name->setText(QString::fromLatin1(typed));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
            // The cursor lands on the row as stored, so "Zeta" leaves it on "  Zeta" with its
            // blanks.
            QCOMPARE(t.asString(u"GYART"), QString::fromLatin1(shown));
        }

        // Not knowing whether the name is free stops the store.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto TO Gyarto_el"));
        {
            MessageScript messages;
            messages.expect(lookupCaption, dbError);
            name->setText(QStringLiteral("Új"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto_el TO Gyarto"));
        QCOMPARE(name->text(), QStringLiteral("Új"));
        QCOMPARE(storedNames(*db).size(), 5);
        d->hide();
    }

    // Two workstations store one name at once, by the add dialog and by renames: one row.
    void nameStoredOnceByTwoWorkstations_data()
    {
        QTest::addColumn<QString>("addForm");
        QTest::addColumn<QString>("renameForm");
        QTest::addColumn<QString>("tableObject");
        QTest::addColumn<QString>("table"); // the server table; its name column is `column`
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("addCaption"); // the add dialog's refusal
        QTest::addColumn<QString>("addRefusal");
        QTest::addColumn<QString>("renameCaption");
        QTest::addColumn<QString>("renameRefusal");
        // The manufacturer dialogs title both refusals errorCaption, and only the message text
        // differs.
        QTest::newRow("manufacturers") << "Form9" << "Form12" << "tbl_T_Gyarto" << "Gyarto" << "GYART" << errorCaption << nameStored << errorCaption
                                       << "Már szerepel ilyen nevű gyártó az adatállományban !!!";
        // The address dialogs use their own captions, and the rename dialog's refusal omits the
        // word for address.
        QTest::newRow("addresses") << "Form114" << "Form118" << "tbl_Cimtar" << "Cimtar" << "NEV" << addressAddCaption << addressStored
                                   << addressRenameCaption << "Már szerepel ilyen nevű adat az adatbázisban !!!";
    }

    // Two workstations on one database race to store the same name, first through the add dialog
    // and then through renames. One row has to result, and afterwards the slower workstation's
    // dialogs refuse the name.
    void nameStoredOnceByTwoWorkstations()
    {
        QFETCH(QString, addForm);
        QFETCH(QString, renameForm);
        QFETCH(QString, tableObject);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, addCaption);
        QFETCH(QString, addRefusal);
        QFETCH(QString, renameCaption);
        QFETCH(QString, renameRefusal);
        VEM_SCHEMA_DATABASE(db);
        // Two seeded rows, "Egy" and "Kettő", that the renames below act on.
        VEM_EXEC(db, QStringLiteral("INSERT INTO %1 (%2) VALUES ('Egy'), ('Kettő')").arg(table, column));
        const QString names = QStringLiteral("SELECT CONCAT('[', %2, ']') FROM %1 ORDER BY %2 COLLATE latin2_bin").arg(table, column);
        // Two RunningApp instances on one database stand for two workstations with separate table
        // objects and connections.
        RunningApp first(*db);
        RunningApp second(*db);
        // Types `name` into the dialog and stores it.
        const auto store = [](const QString& form, const QString& name) {
            return [form, name](RunningApp&) {
                auto* d = dialog<QDialog>(form);
                d->show();
                child(d, "Edit1")->setText(name);
                child<QPushButton>(d, "BitBtn2")->click();
                d->hide();
            };
        };
        // Both workstations store "Alfa" while the other waits; the query afterwards shows a
        // single "Alfa" row.
        storeWhileAnotherWaits(first, second, store(addForm, QStringLiteral("Alfa")));
        QCOMPARE(serverColumn(*db, names), (QStringList{"[Alfa]", "[Egy]", "[Kettő]"}));

        // Each renames another row to "Béta".
        QVERIFY(first.data().table(tableObject)->locate(column, QStringLiteral("Egy")));
        QVERIFY(second.data().table(tableObject)->locate(column, QStringLiteral("Kettő")));
        storeWhileAnotherWaits(first, second, store(renameForm, QStringLiteral("Béta")));
        // Only "Egy" became "Béta"; "Kettő" kept its name, so one of the racing renames was not
        // stored.
        QCOMPARE(serverColumn(*db, names), (QStringList{"[Alfa]", "[Béta]", "[Kettő]"}));
        // The second workstation now works on its own; both its add of "Alfa" and its rename to
        // "Béta" have to meet a refusal, in that order.
        workOn(second);
        {
            MessageScript messages;
            messages.expect(addCaption, addRefusal);
            store(addForm, QStringLiteral("Alfa"))(second);
            messages.expect(renameCaption, renameRefusal);
            store(renameForm, QStringLiteral("Béta"))(second);
            VEM_VERIFY_SCRIPT(messages);
        }
        // The refusals left the rows as they were.
        QCOMPARE(serverColumn(*db, names), (QStringList{"[Alfa]", "[Béta]", "[Kettő]"}));
        workOn(first);
    }

    // The manufacturer modify dialog locks its row while an edit is open and gives the lock up
    // whenever it closes, whether the change is cancelled, closed or hidden.
    void closingTheModifyDialogLeavesNoRowLocked()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, settlements);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART, ORSZ, UTCA) VALUES ('Alfa', 'Magyarország', 'Fő utca'), ('Beta', '', '')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Gyarto;
        auto* d = dialog<TForm11>(QStringLiteral("Form11"));
        QVERIFY(d);
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // The navigator offers no Insert or Delete; adding and deleting belong to other dialogs.
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel, Action::Refresh}));
        // A hint is written as short text, "|", then long text.
        QCOMPARE(d->DBNavigator1->hint(Action::Refresh), QStringLiteral("Frissítés|Frissítés !"));
        // The name edit is read-only; a new name goes through the rename dialog.
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit1")->isReadOnly());
        QVERIFY(!child<vem::forms::DbEdit>(d, "DBEdit5")->isReadOnly());
        QVERIFY(t.locate(u"GYART", QStringLiteral("Alfa")));

        // Typed and given back: nothing to post, and the lock goes with the dialog.
        auto* street = child<vem::forms::DbEdit>(d, "DBEdit5");
        QApplication::setActiveWindow(d);
        street->setFocus();
        QTest::keyClick(street, Qt::Key_End);
        QTest::keyClick(street, Qt::Key_X);
        QTest::keyClick(street, Qt::Key_Backspace);
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockableElsewhere(*db, QStringLiteral("Alfa")));
        // BitBtn1 closes the dialog; the table returns to Browse and another workstation can lock
        // the row again.
        d->BitBtn1->click();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));

        // Changed: the post code left fills the settlement; closing stores it all.
        d->show();
        // Unlike the add dialog, the modify dialog writes the found code: "10" gives Budapest V.
        // and is stored as 1051.
        typeAndLeave(d, child<QLineEdit>(d, "DBEdit3"), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(d, "DBEdit4")->text(), QStringLiteral("Budapest V."));
        QApplication::setActiveWindow(d);
        street->setFocus();
        QTest::keyClick(street, Qt::Key_End);
        QTest::keyClicks(street, QStringLiteral(" 2"));
        // Closing posts both the post-code help's values and the typed street.
        d->close();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZAM, TELEP, UTCA) FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("1051/Budapest V./Fő utca 2")});
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));

        // Tabbing through a stored post code and settlement changes neither: a post code that
        // is not the settlement's first stays.
        VEM_EXEC(db, QStringLiteral("UPDATE Gyarto SET IRSZAM = '1053' WHERE GYART = 'Alfa'"));
        // The table object re-reads, so the dialog shows the server's 1053.
        t.refresh();
        d->show();
        leaveUntyped(d, child<QLineEdit>(d, "DBEdit3"));
        leaveUntyped(d, child<QLineEdit>(d, "DBEdit4"));
        d->close();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZAM, TELEP) FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("1053/Budapest V.")});

        // A country longer than the column is stored cut to it.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('AE', 'Egyesült Arab Emírségek', 'UAE')"));
        // The country list reads its table again, so the new country can be found in the combo.
        running.data().tbl_T_Orsz->refresh();
        d->show();
        auto* country = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        const int item = country->findText(QStringLiteral("Egyesült Arab Emírségek"));
        QVERIFY(item >= 0);
        country->setCurrentIndex(item);
        // The combo's activated signal is emitted by hand, as a user's choice would emit it, after
        // setting the index.
        emit country->activated(item);
        // Hiding the dialog also stores the pending change, and the country arrives cut to the
        // 20-character column.
        d->hide();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT ORSZ FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("Egyesült Arab Emírsé")});
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));
    }

    // On an empty manufacturer table each navigator action and the rename button refuse with the
    // same notice; typing or a country choice starts an insert that closing gives up.
    void theModifyDialogOnAnEmptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* d = dialog<TForm11>(QStringLiteral("Form11"));
        d->show();
        for (Action a : {Action::First, Action::Refresh, Action::Post}) {
            // "?" ensures that the "0" checked below was written again by the action.
            d->Label2->setText(QStringLiteral("?"));
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a gyártó adattábla !"));
            d->DBNavigator1->trigger(a);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        }
        MessageScript messages;
        messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a gyártó adattábla !"));
        d->speedButton(QStringLiteral("SpeedButton1"))->click(); // no rename dialog opens
        VEM_VERIFY_SCRIPT(messages);
        d->hide();

        // Typing or choosing a country on the empty table starts a new row; closing gives it up,
        // as every navigator button does: no nameless manufacturer is stored.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('HU', 'Magyarország', 'H')"));
        running.data().tbl_T_Orsz->refresh();
        // The two ways an empty table is put into Insert: typing into the street or choosing a
        // country.
        const std::function<void()> changes[] = {
            [d] {
                auto* street = child<vem::forms::DbEdit>(d, "DBEdit5");
                QApplication::setActiveWindow(d);
                street->setFocus();
                QTest::keyClicks(street, QStringLiteral("Kossuth"));
            },
            [d] {
                auto* country = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
                const int item = country->findText(QStringLiteral("Magyarország"));
                country->setCurrentIndex(item);
                emit country->activated(item);
            },
        };
        for (const auto& change : changes) {
            d->show();
            change();
            QCOMPARE(running.data().tbl_T_Gyarto->state(), vem::db::TableState::Insert);
            // Closing cancels the insert, so the server count stays 0 after each change.
            d->close();
            QCOMPARE(running.data().tbl_T_Gyarto->state(), vem::db::TableState::Browse);
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Gyarto")), QStringList{QStringLiteral("0")});
        }
    }

    // A value typed and not left is never lost to a button that acts on the row: "Frissítés"
    // stores it, as does a one-value dialog's store or its locate back after a refused name; a
    // value the one-value dialog refuses leaves it shown, the edit going on.
    void typedValueSurvivesTheButtons_data()
    {
        QTest::addColumn<int>("dialog"); // in typedInto
        QTest::addColumn<QString>("button"); // empty: the navigator's "Frissítés"
        QTest::addColumn<QString>("valueForm");
        QTest::addColumn<QString>("valueEditor");
        QTest::addColumn<QString>("value"); // typed there over the shown value
        QTest::addColumn<QString>("refusal"); // under "Hiba történt:"; empty: accepted
        QTest::addColumn<bool>("pending"); // stored only as the modify dialog closes
        QTest::addColumn<QString>("stored"); // every row of the table, "|" between them
        const QString noDialog;
        const QString manufacturerTaken = QStringLiteral("Már szerepel ilyen nevű gyártó az adatállományban !!!");
        const QString supplierTaken = QStringLiteral("Már szerepel ilyen nevű szállító az adatállományban !!!");
        // "Frissítés" posts the typed street: "Alfa/Fő utca 2".
        QTest::newRow("manufacturer, Frissítés") << 0 << QString() << noDialog << QString() << QString() << QString() << false
                                                 << QStringLiteral("Alfa/Fő utca 2|Beta/");
        // The rename to "Gamma" stores the typed street with it, and "Gamma" now sorts after
        // "Beta".
        QTest::newRow("manufacturer, N") << 0 << QStringLiteral("SpeedButton1") << QStringLiteral("Form12") << QStringLiteral("Edit1")
                                         << QStringLiteral("Gamma") << QString() << false << QStringLiteral("Beta/|Gamma/Fő utca 2");
        // "Beta" is taken; the refusal still leaves the typed street posted on "Alfa".
        QTest::newRow("manufacturer, N refused") << 0 << QStringLiteral("SpeedButton1") << QStringLiteral("Form12")
                                                 << QStringLiteral("Edit1") << QStringLiteral("Beta") << manufacturerTaken << false
                                                 << QStringLiteral("Alfa/Fő utca 2|Beta/");
        QTest::newRow("supplier, Frissítés") << 1 << QString() << noDialog << QString() << QString() << QString() << false
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
        // The tax-number mask turns the typed 11 digits into "12345676-1-42", stored beside the
        // typed EU tax number.
        QTest::newRow("supplier, A") << 1 << QStringLiteral("SpeedButton2") << QStringLiteral("Form17") << QStringLiteral("MaskEdit1")
                                     << QStringLiteral("12345676142") << QString() << false
                                     << QStringLiteral("Alfa/HU12345678/12345676-1-42|Beta//");
        QTest::newRow("supplier, N refused") << 1 << QStringLiteral("SpeedButton1") << QStringLiteral("Form16")
                                             << QStringLiteral("Edit1") << QStringLiteral("Beta") << supplierTaken << false
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
        // The bank-account dialog's refusal leaves the edit open, so the typed EU tax number is
        // stored only when the dialog is hidden.
        QTest::newRow("supplier, B refused") << 1 << QStringLiteral("SpeedButton3") << QStringLiteral("Form18")
                                             << QStringLiteral("MaskEdit2") << QStringLiteral("1234567612345676123")
                                             << QStringLiteral("Hibás a bankszámla szám !!!") << true
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
        // The warehouse's BBIZETAG "B" plus the typed "EV" is stored as "BEV".
        QTest::newRow("warehouse, Frissítés") << 2 << QString() << noDialog << QString() << QString() << QString() << false
                                              << QStringLiteral("Kapu/BEV|Udvar/");
        QTest::newRow("warehouse, N") << 2 << QStringLiteral("SpeedButton1") << QStringLiteral("Form21") << QStringLiteral("Edit1")
                                      << QStringLiteral("Emelet") << QString() << false << QStringLiteral("Emelet/BEV|Udvar/");
        QTest::newRow("warehouse, N refused") << 2 << QStringLiteral("SpeedButton1") << QStringLiteral("Form21")
                                              << QStringLiteral("Edit1") << QStringLiteral("Udvar")
                                              << QStringLiteral("Már szerepel ilyen nevű vemsor az adatállományban !!!") << false
                                              << QStringLiteral("Kapu/BEV|Udvar/");
        QTest::newRow("product, Frissítés") << 3 << QString() << noDialog << QString() << QString() << QString() << false
                                            << QStringLiteral("Anya/CS-1|Csavar/");
        // The product rename keeps the typed article number on the renamed row.
        QTest::newRow("product, M") << 3 << QStringLiteral("SpeedButton2") << QStringLiteral("Form26") << QStringLiteral("Edit1")
                                    << QStringLiteral("Anya M6") << QString() << false << QStringLiteral("Anya M6/CS-1|Csavar/");
        QTest::newRow("product, M refused") << 3 << QStringLiteral("SpeedButton2") << QStringLiteral("Form26")
                                            << QStringLiteral("Edit1") << QStringLiteral("Csavar")
                                            << QStringLiteral("Már szerepel ilyen nevű termék az adatállományban !!!") << false
                                            << QStringLiteral("Anya/CS-1|Csavar/");
        QTest::newRow("address, Frissítés") << 4 << QString() << noDialog << QString() << QString() << QString() << false
                                            << QStringLiteral("Anna/Fő utca 2|Béla/");
        // "Zoltan" sorts after "Béla", so the renamed row with its typed street comes last.
        QTest::newRow("address, N") << 4 << QStringLiteral("SpeedButton1") << QStringLiteral("Form118") << QStringLiteral("Edit1")
                                    << QStringLiteral("Zoltan") << QString() << false << QStringLiteral("Béla/|Zoltan/Fő utca 2");
    }

    // Types at the end of an edit without leaving it, presses a button that acts on the row, and
    // checks that the typed value is neither lost nor stored twice.
    void typedValueSurvivesTheButtons()
    {
        QFETCH(int, dialog);
        QFETCH(QString, button);
        QFETCH(QString, valueForm);
        QFETCH(QString, valueEditor);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        QFETCH(bool, pending);
        QFETCH(QString, stored);
        const TypedInto& into = typedInto[dialog];
        VEM_SCHEMA_DATABASE(db);
        // Rows are seeded in all five tables whichever dialog the row tests.
        for (const char* rows : typedIntoRows)
            VEM_EXEC(db, QString::fromUtf8(rows));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().table(QString::fromLatin1(into.table));
        QVERIFY(t.locate(QString::fromLatin1(into.key), into.row));
        auto* d = vem::test::dialog<QDialog>(QString::fromLatin1(into.form));
        QVERIFY(d);
        d->show();
        auto* edit = child(d, into.edit);
        // typeAtEnd does not leave the edit, so the value is only in the edit and the table is in
        // Edit, not posted.
        typeAtEnd(d, edit, into.keys);
        QCOMPARE(edit->text(), into.shown);
        QCOMPARE(t.state(), vem::db::TableState::Edit);

        MessageScript messages;
        if (!refusal.isEmpty())
            messages.expect(errorCaption, refusal);
        ModalScript modal;
        if (button.isEmpty()) {
            child<vem::forms::DbNavigator>(d, "DBNavigator1")->button(Action::Refresh)->click();
        } else {
            // The modal handler types into the one-value dialog's editor and presses its store
            // before the click below returns.
            modal.expect(valueForm, [&](QDialog* shown) {
                typeMasked(shown, child(shown, qPrintable(valueEditor)), value);
                child<QPushButton>(shown, "BitBtn2")->click();
            });
            child<QPushButton>(d, qPrintable(button))->click();
        }
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        // The typed value still shows after the button, whether the one-value dialog stored or
        // refused.
        QCOMPARE(edit->text(), into.shown);
        // Stored by the button, not by the closing that follows.
        if (pending)
            QCOMPARE(t.state(), vem::db::TableState::Edit);
        else
            QCOMPARE(serverColumn(*db, into.rows).join(u'|'), stored);
        d->hide();
        // Hiding closes any open edit, and the rows come out the same whether they were stored by
        // the button or at the close.
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, into.rows).join(u'|'), stored);
    }

    // Typing on an empty table starts a new row; "Frissítés" gives it up rather than posting it
    // nameless, and tells that the table is empty.
    void refreshGivesUpTheRowTypingStarted_data()
    {
        QTest::addColumn<int>("dialog");
        for (int i = 0; i < int(std::size(typedInto)); ++i)
            QTest::newRow(typedInto[i].form) << i;
    }

    // On an empty table a keystroke starts an insert; "Frissítés" has to cancel it, tell that the
    // table is empty and leave no nameless row on the server.
    void refreshGivesUpTheRowTypingStarted()
    {
        QFETCH(int, dialog);
        const TypedInto& into = typedInto[dialog];
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().table(QString::fromLatin1(into.table));
        auto* d = vem::test::dialog<QDialog>(QString::fromLatin1(into.form));
        QVERIFY(d);
        d->show();
        auto* edit = child(d, into.edit);
        // Typing into an empty table starts a new row (Insert), not an edit.
        typeAndLeave(d, edit, into.keys);
        QCOMPARE(t.state(), vem::db::TableState::Insert);
        auto* count = child<QLabel>(d, "Label2");
        // Set to "?" so the check below proves the count was written again.
        count->setText(QStringLiteral("?"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), into.emptyTable);
            child<vem::forms::DbNavigator>(d, "DBNavigator1")->button(Action::Refresh)->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(count->text(), QStringLiteral("0"));
        QCOMPARE(edit->text(), QString());
        d->hide();
        // The server table stays empty, so the row started by typing was never posted.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(into.serverTable)),
                 QStringList{QStringLiteral("0")});
    }

    // The manufacturer delete dialog deletes only the row shown after confirmation, refuses a row
    // deleted elsewhere without asking, and keeps its count in line with the server.
    void deletingOnlyTheRowShown()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Alfa'), ('Beta'), ('Gamma')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Gyarto;
        auto* d = dialog<TForm10>(QStringLiteral("Form10"));
        QVERIFY(d);
        d->show();
        // The delete dialog shows its fields read-only.
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit5")->isReadOnly());
        QVERIFY(child<vem::forms::DbMemo>(d, "DBMemo1")->isReadOnly());
        QCOMPARE(d->DBNavigator1->hint(Action::Delete), QStringLiteral("Rekord törlése|Rekord törlése !"));
        QVERIFY(t.locate(u"GYART", QStringLiteral("Beta")));

        // Another workstation deleted the row shown: nothing is deleted, nothing asked; the user
        // is told.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Gyarto WHERE GYART = 'Beta'"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), vem::data::rowGoneText);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Gamma]"}));
        // The count is re-read from the server: "Alfa" and "Gamma" remain.
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // The row shown, once confirmed.
        QVERIFY(t.locate(u"GYART", QStringLiteral("Gamma")));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), vem::ui::Answer::Yes);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
            // The confirmation defaults to "No", so Enter alone on it does not delete.
            QVERIFY(messages.seen().front().noByDefault); // a stray Enter deletes nothing
        }
        QCOMPARE(storedNames(*db), QStringList{"[Alfa]"});
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));

        // The server is emptied behind the dialog; Delete then finds the table empty rather than
        // deleting, and the count drops to 0.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Gyarto"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a gyártó adattábla !"));
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        d->hide();
    }

    // The manufacturer rename dialog opens on the current name, refuses a name stored already
    // (including its own), trims, caps what can be typed at 12 characters, and puts back the name
    // from before the rename.
    void renaming()
    {
        VEM_SCHEMA_DATABASE(db);
        // Sixteen characters, seeded on the server, so it is longer than the rename editor lets
        // one type.
        const QString longName = QStringLiteral("Tizenhat betűs n"); // 16 characters, more than can be typed
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Alfa'), ('%1')").arg(longName));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Gyarto;
        auto* modify = dialog<TForm11>(QStringLiteral("Form11"));
        auto* rename = dialog<TForm12>(QStringLiteral("Form12"));
        QVERIFY(modify && rename);
        modify->show();
        QVERIFY(t.locate(u"GYART", longName));
        const QString renameCaption = QStringLiteral("Gyártó adat módosítás:");
        const QString renameStored = QStringLiteral("Már szerepel ilyen nevű gyártó az adatállományban !!!");
        struct Case {
            const char* name;
            std::function<void(QLineEdit*)> type;
            QString caption; // empty: renamed
            QString message;
        };
        // The cases run in order on one row: the first four are refused and leave the long name;
        // only the last renames.
        const Case cases[] = {
            {"unchanged, shown whole", [](QLineEdit*) {}, errorCaption, renameStored},
            {"another's name", [](QLineEdit* e) { e->setText(QStringLiteral("Alfa")); }, errorCaption, renameStored},
            {"another's name, blanks before it", [](QLineEdit* e) { e->setText(QStringLiteral(" Alfa")); }, errorCaption,
             renameStored},
            {"blanks", [](QLineEdit* e) { e->setText(QStringLiteral("   ")); }, QStringLiteral("Figyelem:"),
             QStringLiteral("Gyártó nevének megadása kötelező !!!")},
            {"typing stops at 12",
             [](QLineEdit* e) {
                 // Selecting all makes the typed text replace the whole long name.
                 e->setFocus();
                 e->selectAll();
                 QTest::keyClicks(e, QStringLiteral("Tizenket betus nev"));
                 QCOMPARE(e->text(), QStringLiteral("Tizenket bet"));
             },
             QString(), QString()},
        };
        for (const Case& c : cases) {
            MessageScript messages;
            if (!c.caption.isEmpty())
                messages.expect(c.caption, c.message);
            ModalScript modal;
            // The editor opens on the whole 16-character name although only 12 characters can be
            // typed.
            modal.expect(QStringLiteral("Form12"), [&](QDialog*) {
                QCOMPARE(rename->editor->text(), longName);
                QApplication::setActiveWindow(rename);
                c.type(rename->editor);
                rename->BitBtn2->click();
            });
            modify->speedButton(QStringLiteral("SpeedButton1"))->click();
            QString why;
            QVERIFY2(modal.verify(&why) && messages.verify(&why), qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + why));
            if (!c.caption.isEmpty()) {
                // A refused rename changes neither the table object's current name nor the server.
                QVERIFY2(t.asString(u"GYART") == longName, c.name);
                QVERIFY2(storedNames(*db) == (QStringList{"[Alfa]", "[" + longName + "]"}), c.name);
            }
        }
        // Only the 12 characters typed were stored, and the modify dialog shows the new name.
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Tizenket bet]"}));
        QCOMPARE(child<QLineEdit>(modify, "DBEdit1")->text(), QStringLiteral("Tizenket bet"));
        // "Elvet" after the change puts the name from before it back, whole.
        rename->BitBtn3->click();
        QCOMPARE(rename->editor->text(), longName);
        QCOMPARE(rename->oldValue(), longName);

        // Not knowing whether the name is free stops the rename.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto TO Gyarto_el"));
        {
            MessageScript messages;
            messages.expect(renameCaption, dbError);
            rename->editor->setText(QStringLiteral("Más"));
            rename->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto_el TO Gyarto"));
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Tizenket bet]"}));
        modify->hide();
    }

    // ---- The address dialogs.

    void addressDialogsAsBuilt()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* add = dialog<TForm114>(QStringLiteral("Form114"));
        auto* modify = dialog<TForm115>(QStringLiteral("Form115"));
        auto* remove = dialog<TForm116>(QStringLiteral("Form116"));
        auto* rename = dialog<TForm118>(QStringLiteral("Form118"));
        QVERIFY(add && modify && remove && rename);
        QCOMPARE(add->windowTitle(), QStringLiteral("Címtár adatok felvétele:"));
        QCOMPARE(modify->windowTitle(), QStringLiteral("Címtár adatok módosítása:"));
        // The delete and rename titles begin with a blank.
        QCOMPARE(remove->windowTitle(), QStringLiteral(" Címtár adatok törlése:"));
        QCOMPARE(rename->windowTitle(), QStringLiteral(" Név módosítása:"));

        // The add dialog's inputs and their lengths; the type list over the address types.
        const std::pair<const char*, int> lengths[] = {{"Edit1", 40}, {"Edit2", 4},   {"Edit3", 40},  {"Edit4", 25},
                                                       {"Edit5", 10}, {"Edit6", 15},  {"Edit7", 15},  {"Edit8", 30},
                                                       {"Edit9", 40}, {"Edit10", 20}, {"Edit11", 20}, {"Edit12", 20}};
        // Each edit's maxLength has to match, and the edit's name is the failure text.
        for (const auto& [edit, length] : lengths)
            QVERIFY2(child(add, edit)->maxLength() == length, edit);
        auto* types = child<vem::forms::DbLookupComboBox>(add, "DBLookupComboBox1");
        QCOMPARE(types->listSource(), running.data().dataSource(QStringLiteral("dsr_T_Ctip")));
        QCOMPARE(types->listField(), QStringLiteral("CIMTTIP"));
        // In the add dialog the type list has no data source; the dialog reads the chosen type
        // itself when it stores.
        QVERIFY(!types->dataSource());
        QCOMPARE(add->BitBtn3->text(), QStringLiteral("Alaphelyzet"));
        QCOMPARE(vem::forms::hintOf(add->BitBtn3), QStringLiteral("Megadott adatok elvetése !"));
        QCOMPARE(vem::forms::hintOf(add->speedButton(QStringLiteral("SpeedButton1"))),
                 QStringLiteral("Karbantartás|Címtár típusok karbantartása !"));
        QCOMPARE(child<QLabel>(add, "Label_LEIRAS")->text(), QStringLiteral("Leírás"));

        // The record dialogs: the type bound to TIP, read-only in the delete dialog.
        for (PartnerRecordDialog* d : {static_cast<PartnerRecordDialog*>(modify), static_cast<PartnerRecordDialog*>(remove)}) {
            auto* type = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
            QCOMPARE(type->fieldName(), QStringLiteral("TIP"));
            QCOMPARE(type->listField(), QStringLiteral("CIMTTIP"));
            // The type list can be changed in the modify dialog only.
            QCOMPARE(type->isReadOnly(), d == remove);
            QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit1")->isReadOnly());
            QCOMPARE(child<vem::forms::DbEdit>(d, "DBEdit3")->fieldName(), QStringLiteral("IRSZ"));
            QCOMPARE(child<vem::forms::DbMemo>(d, "DBMemo1")->fieldName(), QStringLiteral("LEIRAS"));
        }
        QCOMPARE(child<QLabel>(modify, "Label_EC")->text(), QStringLiteral("Egyéb - C"));
        // The two dialogs' captions differ by one blank.
        QCOMPARE(child<QLabel>(remove, "Label_EC")->text(), QStringLiteral("Egyéb -C"));
        QCOMPARE(vem::forms::hintOf(modify->speedButton(QStringLiteral("SpeedButton1"))), QStringLiteral("Név módosítása|Név módosítása !"));
        QCOMPARE(vem::forms::hintOf(modify->speedButton(QStringLiteral("SpeedButton2"))),
                 QStringLiteral("Karbantartás|Címtár típusok karbantartása !"));
        QCOMPARE(remove->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete, Action::Refresh}));

        // A type renamed since the address was stored: shown as stored, as the record views do.
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Partner')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP) VALUES ('Kiss Anna', 'Régi típus')"));
        running.data().tbl_T_Ctip->refresh();
        running.data().tbl_Cimtar->refresh();
        for (PartnerRecordDialog* d : {static_cast<PartnerRecordDialog*>(modify), static_cast<PartnerRecordDialog*>(remove)}) {
            d->show();
            QCOMPARE(child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1")->shownText(), QStringLiteral("Régi típus"));
            d->hide();
        }

        // The rename editor takes 40 characters, as the add dialog's name edit does.
        QCOMPARE(rename->editor->maxLength(), 40);
        QCOMPARE(rename->BitBtn3->text(), QStringLiteral("Alaphelyzet"));
        QCOMPARE(vem::forms::hintOf(rename->BitBtn2), QStringLiteral("Név módosítása a megadottra !"));
        QCOMPARE(vem::forms::hintOf(rename->BitBtn3), QStringLiteral("Megadott név elvetése !"));
    }

    // The address add dialog refuses a blank or stored name, keeps leading blanks, stores every
    // field, resets on "Alaphelyzet" with a fresh count, and offers a type added through "K" at
    // once.
    void addingAnAddress()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Partner'), ('Magán')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Kiss Anna')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        // A filter hides the stored address from the table object, not from the test.
        t.setFilter(QStringLiteral("NEV <> 'Kiss Anna'"));
        t.setFiltered(true);
        auto* d = dialog<TForm114>(QStringLiteral("Form114"));
        d->show();
        // The filtered table object counts 0 although the server holds one address.
        QCOMPARE(d->Label2->text(), QStringLiteral("0")); // the table object's count
        QLineEdit* name = child(d, "Edit1");
        auto* types = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        // The add dialog's type list holds the two seeded types.
        QCOMPARE(types->count(), 2);

        struct Case {
            QString typed;
            QString caption; // empty: stored
            QString message;
        };
        // Each refusal leaves the typed text in the edit; the trailing blanks are compared as the
        // column stores them, so "Kiss Anna  " matches "Kiss Anna".
        const Case refused[] = {
            {QStringLiteral("   "), addressAddCaption, QStringLiteral("Név megadása kötelező !!!")},
            {QStringLiteral("Kiss Anna"), addressAddCaption, addressStored},
            {QStringLiteral("Kiss Anna  "), addressAddCaption, addressStored}, // the column drops trailing blanks
        };
        for (const Case& c : refused) {
            MessageScript messages;
            messages.expect(c.caption, c.message);
            name->setText(c.typed);
            d->BitBtn2->click();
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(c.typed + QStringLiteral(": ") + why));
            QCOMPARE(name->text(), c.typed);
        }

        // Stored as typed, blanks before the name and the street kept; the type chosen.
        name->setText(QStringLiteral(" Kiss Anna"));
        types->setCurrentIndex(types->findText(QStringLiteral("Magán")));
        child(d, "Edit4")->setText(QStringLiteral("  Fő utca"));
        child(d, "Edit8")->setText(QStringLiteral("anna@kiss.hu"));
        child(d, "Edit12")->setText(QStringLiteral("harmadik"));
        child<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("első\nmásodik"));
        d->BitBtn2->click();
        // The filtered count now sees " Kiss Anna" only.
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        for (const char* edit : {"Edit1", "Edit4", "Edit8", "Edit12"})
            QVERIFY2(child(d, edit)->text().isEmpty(), edit);
        // The reset also clears the type choice.
        QCOMPARE(types->currentIndex(), -1);
        // The type left empty.
        name->setText(QStringLiteral("Nagy Béla"));
        d->BitBtn2->click();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // Binary order puts " Kiss Anna" first. The seeded "Kiss Anna" has NULL fields, which
        // CONCAT_WS skips, leaving "[Kiss Anna]". "Nagy Béla" was stored with empty strings, so it
        // reads "[Nagy Béla]/[]/[]///".
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', CONCAT('[', NEV, ']'), CONCAT('[', TIP, ']'), "
                                                  "CONCAT('[', UTCA, ']'), EMAIL, EC, REPLACE(REPLACE(LEIRAS, '\\r', 'R'), '\\n', 'N')) "
                                                  "FROM Cimtar ORDER BY NEV COLLATE latin2_bin")),
                 (QStringList{QStringLiteral("[ Kiss Anna]/[Magán]/[  Fő utca]/anna@kiss.hu/harmadik/elsőRNmásodikRN"),
                              QStringLiteral("[Kiss Anna]"), QStringLiteral("[Nagy Béla]/[]/[]///")}));

        // "Alaphelyzet" reads the table again: another workstation's address counts.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Máshol')"));
        name->setText(QStringLiteral("félbehagyott"));
        types->setCurrentIndex(0);
        d->BitBtn3->click();
        // 3 counts " Kiss Anna", "Nagy Béla" and the server-side "Máshol"; "Kiss Anna" stays
        // filtered out.
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        QVERIFY(name->text().isEmpty());
        QCOMPARE(types->currentIndex(), -1);

        // Not knowing whether the name is free stops the store.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Cimtar TO Cimtar_el"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Címtár adatok keresése:"), dbError);
            name->setText(QStringLiteral("Új"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Cimtar_el TO Cimtar"));
        QCOMPARE(name->text(), QStringLiteral("Új"));
        // The four addresses stayed; "Új" was not added.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Cimtar")), QStringList{QStringLiteral("4")});

        // "K" opens the address types; a type added there is offered at once.
        {
            ModalScript modal;
            // The modal handler adds a type on the server and refreshes the types dialog; when it
            // returns, the add dialog's list has to hold the new type.
            modal.expect(QStringLiteral("Form117"), [&](QDialog* shown) {
                VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Szállító')"));
                child<vem::forms::DbNavigator>(shown, "DBNavigator1")->trigger(Action::Refresh);
            });
            d->speedButton(QStringLiteral("SpeedButton1"))->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        QVERIFY(types->findText(QStringLiteral("Szállító")) >= 0);
        d->hide();
    }

    // The add dialog's help fills the other field and the telephone prefixes where no number was
    // typed; the modify dialog's fills the post code and settlement of the row only. Only a
    // changed text is looked up. Both start from "1051"/"Budapest I." (not each other's),
    // telephone "111", fax "222" unless a case says otherwise.
    void addressPostCodeHelp()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1051', 'Budapest V.', '1'), "
                                    "('1011', 'Budapest I.', '1'), ('2000', 'Szentendre', '26'), ('3300', 'Eger', '36')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, IRSZ, TELEP, TEL, FAX) VALUES ('Anna', '1051', 'Budapest I.', '111', '222')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        auto* add = dialog<TForm114>(QStringLiteral("Form114"));
        auto* modify = dialog<TForm115>(QStringLiteral("Form115"));
        struct Case {
            const char* name;
            bool modifyDialog;
            bool settlement; // typed into the settlement, not the post code
            QString typed;   // null: tabbed through
            QString shown;   // post code/settlement/telephone/fax
            // Used by the add dialog only, which is unbound and is filled before each case; the
            // modify dialog shows the row's 111 and 222.
            QString telephone = QStringLiteral("111"); // the add dialog's numbers before
            QString fax = QStringLiteral("222");
        };
        // "two digits": "10" matches 1051 and 1011; settlement order puts Budapest I. first, so
        // the add dialog keeps "10" and fills its empty telephone, while the modify dialog writes
        // 1011. "Eg" gives 3300; a blank-only telephone and "(1)-" count as no number and take
        // Eger's prefix. "eg" and "99" match nothing, so nothing changes.
        const Case cases[] = {
            {"add, whole code", false, false, QStringLiteral("2000"), QStringLiteral("2000/Szentendre/111/222")},
            {"add, whole code over an earlier prefix", false, false, QStringLiteral("2000"), QStringLiteral("2000/Szentendre/(26) - /(26) - "),
             QStringLiteral("(1) - "), QString()},
            {"add, two digits", false, false, QStringLiteral("10"), QStringLiteral("10/Budapest I./(1) - /222"), QString(), QStringLiteral("222")},
            {"add, settlement prefix", false, true, QStringLiteral("Eg"), QStringLiteral("3300/Eg/(36) - /(36) - "), QStringLiteral("  "),
             QStringLiteral("(1)-")},
            {"add, letter case", false, true, QStringLiteral("eg"), QStringLiteral("1051/eg/111/222")},
            {"add, not found", false, false, QStringLiteral("99"), QStringLiteral("99/Budapest I./111/222")},
            {"add, post code tabbed through", false, false, QString(), QStringLiteral("1051/Budapest I./111/222")},
            {"add, settlement tabbed through", false, true, QString(), QStringLiteral("1051/Budapest I./111/222")},
            {"modify, whole code", true, false, QStringLiteral("2000"), QStringLiteral("2000/Szentendre/111/222")},
            {"modify, two digits", true, false, QStringLiteral("10"), QStringLiteral("1011/Budapest I./111/222")},
            {"modify, settlement prefix", true, true, QStringLiteral("Eg"), QStringLiteral("3300/Eger/111/222")},
            {"modify, letter case", true, true, QStringLiteral("eg"), QStringLiteral("1051/eg/111/222")},
            {"modify, not found", true, false, QStringLiteral("99"), QStringLiteral("99/Budapest I./111/222")},
            {"modify, post code tabbed through", true, false, QString(), QStringLiteral("1051/Budapest I./111/222")},
            {"modify, settlement tabbed through", true, true, QString(), QStringLiteral("1051/Budapest I./111/222")},
        };
        for (const Case& c : cases) {
            QDialog* d = c.modifyDialog ? static_cast<QDialog*>(modify) : static_cast<QDialog*>(add);
            const QStringList controls = c.modifyDialog ? QStringList{"DBEdit3", "DBEdit4", "DBEdit7", "DBEdit8"}
                                                         : QStringList{"Edit2", "Edit3", "Edit6", "Edit7"};
            d->show();
            // The add dialog keeps its text between cases, so its four fields are set again each
            // time.
            if (!c.modifyDialog) {
                const QStringList start{"1051", "Budapest I.", c.telephone, c.fax};
                for (int i = 0; i < 4; ++i)
                    child(d, qPrintable(controls[i]))->setText(start[i]);
            }
            QLineEdit* edit = child(d, qPrintable(controls[c.settlement ? 1 : 0]));
            // A null string means tabbing through without typing, which must look nothing up.
            if (c.typed.isNull())
                leaveUntyped(d, edit);
            else
                typeAndLeave(d, edit, c.typed);
            QStringList shown;
            for (const QString& control : controls)
                shown << child(d, qPrintable(control))->text();
            QVERIFY2(shown.join(u'/') == c.shown, qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + shown.join(u'/')));
            d->hide();
            // Hiding the modify dialog posts what the help wrote; the row is then reset on the
            // server and re-read for the next case.
            if (c.modifyDialog) {
                // What the help wrote is stored as the dialog closes; then the row as it was.
                QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZ, TELEP, TEL, FAX) FROM Cimtar")),
                         QStringList{c.shown});
                VEM_EXEC(db, QStringLiteral("UPDATE Cimtar SET IRSZ = '1051', TELEP = 'Budapest I.'"));
                t.refresh();
            }
        }
    }

    // The address rename refuses stored names (its own included) and blanks, moves the cursor back
    // to the renamed address in name order, and restores the last stored name on "Alaphelyzet".
    void renamingAnAddress()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Anna'), ('Béla'), ('Csaba')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        auto* modify = dialog<TForm115>(QStringLiteral("Form115"));
        auto* rename = dialog<TForm118>(QStringLiteral("Form118"));
        modify->show();
        QVERIFY(t.locate(u"NEV", QStringLiteral("Béla")));
        const QString taken = QStringLiteral("Már szerepel ilyen nevű adat az adatbázisban !!!");
        struct Case {
            const char* name;
            QString typed;
            QString message; // under "Tárolási hiba:"; empty: renamed
            QString current; // the address current afterwards
            int recNo;       // its place in name order
        };
        // The cases act in turn on one row: "Béla" is 2nd of Anna, Béla, Csaba; as "Zoltán" it is
        // 3rd; as "Ádám" it sorts before "Anna" and is 1st.
        const Case cases[] = {
            {"another's name", QStringLiteral("Anna"), taken, QStringLiteral("Béla"), 2},
            {"the own name unchanged", QStringLiteral("Béla"), taken, QStringLiteral("Béla"), 2},
            {"blanks", QStringLiteral("  "), QStringLiteral("Név megadása kötelező !!!"), QStringLiteral("Béla"), 2},
            {"a new name, last in order", QStringLiteral("Zoltán"), QString(), QStringLiteral("Zoltán"), 3},
            {"the new name is the own name now", QStringLiteral("Zoltán"), taken, QStringLiteral("Zoltán"), 3},
            {"a new name, first in order", QStringLiteral("Ádám"), QString(), QStringLiteral("Ádám"), 1},
        };
        for (const Case& c : cases) {
            MessageScript messages;
            if (!c.message.isEmpty())
                messages.expect(addressRenameCaption, c.message);
            ModalScript modal;
            modal.expect(QStringLiteral("Form118"), [&](QDialog*) {
                // A name stored already sends the cursor back, even from another address.
                if (c.message == taken)
                    t.first();
                rename->editor->setText(c.typed);
                rename->BitBtn2->click();
            });
            modify->speedButton(QStringLiteral("SpeedButton1"))->click();
            QString why;
            QVERIFY2(modal.verify(&why) && messages.verify(&why), qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + why));
            QVERIFY2(t.asString(u"NEV") == c.current, c.name);
            // recNo counts from 1 in name order, so it shows where the cursor landed after each
            // rename.
            QVERIFY2(t.recNo() == c.recNo, c.name);
            QVERIFY2(child(modify, "DBEdit1")->text() == c.current, c.name);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT NEV FROM Cimtar ORDER BY NEV")), (QStringList{"Ádám", "Anna", "Csaba"}));
        // "Alaphelyzet" puts back the name stored last, not the one shown at the opening.
        rename->editor->setText(QStringLiteral("más"));
        rename->BitBtn3->click();
        // "Ádám" was the name stored last, not the "Béla" shown when the modify dialog opened.
        QCOMPARE(rename->editor->text(), QStringLiteral("Ádám"));

        // Not knowing whether the name is free stops the rename.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Cimtar TO Cimtar_el"));
        {
            MessageScript messages;
            // The modify caption, not addressRenameCaption, titles a failed free-name lookup.
            messages.expect(QStringLiteral("Címtár adat módosítás:"), dbError);
            rename->editor->setText(QStringLiteral("Dénes"));
            rename->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Cimtar_el TO Cimtar"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT NEV FROM Cimtar ORDER BY NEV")), (QStringList{"Ádám", "Anna", "Csaba"}));
        modify->hide();
    }

    // The address modify dialog refuses its buttons on an empty table but still opens the types; a
    // keystroke locks the row against another workstation, and closing stores the typed number
    // with the chosen type.
    void modifyingAnAddress()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        auto* d = dialog<TForm115>(QStringLiteral("Form115"));
        d->show();
        // An empty table: every navigator button and "N" refuse; "K" opens the types all the same.
        for (Action a : {Action::First, Action::Refresh, Action::Post}) {
            d->Label2->setText(QStringLiteral("?"));
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), emptyAddresses);
            d->DBNavigator1->trigger(a);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        }
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), emptyAddresses);
            d->speedButton(QStringLiteral("SpeedButton1"))->click();
            VEM_VERIFY_SCRIPT(messages);
            ModalScript modal;
            modal.expect(QStringLiteral("Form117"), [](QDialog*) {});
            // "K" opens the types dialog even with no address to show.
            d->speedButton(QStringLiteral("SpeedButton2"))->click();
            VEM_VERIFY_SCRIPT(modal);
        }
        d->hide();

        // The row is locked from the first keystroke: another workstation is asked to retry.
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Partner'), ('Magán')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP, TEL) VALUES ('Anna', 'Partner', '111')"));
        t.refresh();
        running.data().tbl_T_Ctip->refresh();
        // A second RunningApp stands for another workstation with its own connection and table
        // objects.
        RunningApp other(*db);
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        auto* type = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        QCOMPARE(type->currentText(), QStringLiteral("Partner"));
        // One keystroke puts the table into Edit and takes the server lock before anything is
        // posted.
        typeAtEnd(d, child(d, "DBEdit7"), QStringLiteral("2"));
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockableElsewhere(*db, "Cimtar", "NEV", QStringLiteral("Anna")));
        {
            MessageScript messages;
            // The other workstation is asked whether to retry; answering No ends its edit with
            // SilentAbort, which the catch expects.
            messages.expect(QStringLiteral("Figyelem:"),
                            QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"), Answer::No);
            vem::db::Table& elsewhere = *other.data().tbl_Cimtar;
            QVERIFY(elsewhere.locate(u"NEV", QStringLiteral("Anna")));
            try {
                elsewhere.edit();
                QFAIL("the other workstation locked the row");
            } catch (const vem::ui::SilentAbort&) {
            }
            VEM_VERIFY_SCRIPT(messages);
        }
        // The type chosen from the list; closing stores both and lets the row go.
        const int magan = type->findText(QStringLiteral("Magán"));
        type->setCurrentIndex(magan);
        emit type->activated(magan);
        // Closing posts both changes: the chosen type and "111" plus the typed "2", then releases
        // the lock.
        d->BitBtn1->click();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', TIP, TEL) FROM Cimtar")), QStringList{QStringLiteral("Magán/1112")});
        QVERIFY(lockableElsewhere(*db, "Cimtar", "NEV", QStringLiteral("Anna")));
    }

    // The address delete dialog deletes only a confirmed, unchanged row and keeps its count in
    // line with the server while it is shown.
    void deletingAnAddress()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Anna'), ('Béla'), ('Csaba'), ('Dénes')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_Cimtar;
        auto* d = dialog<TForm116>(QStringLiteral("Form116"));
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("4"));
        const QString names = QStringLiteral("SELECT NEV FROM Cimtar ORDER BY NEV");

        // "Nem" keeps the address and the count.
        QVERIFY(t.locate(u"NEV", QStringLiteral("Béla")));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::No);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(serverColumn(*db, names), (QStringList{"Anna", "Béla", "Csaba", "Dénes"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("4"));

        // Renamed or deleted on another workstation: nothing is deleted, nothing asked; the user
        // is told.
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), vem::data::rowGoneText);
            messages.expect(QStringLiteral("Figyelem:"), vem::data::rowGoneText);
            VEM_EXEC(db, QStringLiteral("UPDATE Cimtar SET NEV = 'Bálint' WHERE NEV = 'Béla'"));
            d->DBNavigator1->trigger(Action::Delete);
            QVERIFY(t.locate(u"NEV", QStringLiteral("Csaba")));
            VEM_EXEC(db, QStringLiteral("DELETE FROM Cimtar WHERE NEV = 'Csaba'"));
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(serverColumn(*db, names), (QStringList{"Anna", "Bálint", "Dénes"}));
        // The count follows the server: Anna, Bálint and Dénes.
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));

        // The address shown, once confirmed; the count follows.
        QVERIFY(t.locate(u"NEV", QStringLiteral("Dénes")));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::Yes);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(serverColumn(*db, names), (QStringList{"Anna", "Bálint"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // An address posted on this workstation while the dialog shows is counted; not once it
        // is closed.
        t.append();
        t.setValue(u"NEV", QStringLiteral("Erzsi"));
        t.post();
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        d->hide();
        t.append();
        t.setValue(u"NEV", QStringLiteral("Ferenc"));
        t.post();
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
    }
};

// Runs each private slot as a test, feeding data-driven slots the rows of their _data functions.
QTEST_MAIN(ManufacturerTest)
#include "manufacturer_test.moc"
