// The manufacturer dialogs inside the application: names refused when stored already (on the
// server, trimmed both ways), stored once when two workstations store them at once, what the add
// dialog stores, the modify dialog leaving no edit pending when it closes, the delete dialog
// deleting only the row shown, and the rename dialog's old name. With them, for all four
// dialogs that change the row they show (manufacturer, supplier, warehouse, product): a typed
// value that survives "Frissítés" and the one-value buttons, and no row that typing on an empty
// table started is stored by "Frissítés".
#include "masterdata/partner_tables.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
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
using Action = vem::forms::DbNavigator::Action;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString nameStored = QStringLiteral("Már szerepel ilyen nevű gyártó az adatbázisban !!!");
const QString lookupCaption = QStringLiteral("Gyártó adatok keresése:");
const QString dbError = QStringLiteral("Hiba történt !!!");

// In settlement order Budapest V. comes before Budapest XI., in post-code order after it.
const QString settlements = QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1110', 'Budapest XI.', '1'), "
                                           "('1051', 'Budapest V.', '1'), ('2000', 'Szentendre', '26'), ('7100', 'Szekszárd', NULL)");

// Whether another workstation can lock the manufacturer's row at once.
bool lockableElsewhere(TestDatabase& db, const QString& name)
{
    return vem::test::lockableElsewhere(db, "Gyarto", "GYART", name);
}

QStringList storedNames(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT('[', GYART, ']') FROM Gyarto ORDER BY GYART COLLATE latin2_bin"));
}

// The four dialogs that change the row they show, and a value typed at the end of one of their
// edits on the first of two rows.
struct TypedInto {
    const char* form;
    const char* table;  // the table object, its row located by `key`
    const char* serverTable;
    const char* key;
    QString row;
    const char* edit;
    QString keys;
    QString shown;      // the edit's text once typed
    QString rows;       // a statement giving every row as "name/value", in name order
    QString emptyTable; // the notice on an empty table
};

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
};

// Two rows in each of their tables.
const char* const typedIntoRows[] = {
    "INSERT INTO Gyarto (GYART, UTCA) VALUES ('Alfa', 'Fő utca'), ('Beta', '')",
    "INSERT INTO Szall (SZALL, ADOSZ, EUADOSZ, BSZLA) VALUES ('Alfa', '', '', ''), ('Beta', '', '', '')",
    "INSERT INTO Vemsor (RNEV, RTIP, LRDAT, VEMZKOD, KERT, KERTDAT, BBIZETAG) "
    "VALUES ('Kapu', 'Bolt', '2026.01.02', 'A', 0, '', 'B'), ('Udvar', 'Bolt', '2026.01.02', 'B', 0, '', '')",
    "INSERT INTO Termek (MEGN, CIKKSZ) VALUES ('Anya', 'CS'), ('Csavar', '')",
};

} // namespace

class ManufacturerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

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
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        typeAndLeave(d, child(d, "Edit1"), QStringLiteral("Alfa"));
        typeAndLeave(d, child(d, "Edit8"), QStringLiteral("sajat"));
        // Tabbing through an empty post code looks nothing up.
        typeAndLeave(d, child(d, "Edit4"), QString());
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("sajat"));
        QCOMPARE(child(d, "Edit5")->text(), QString());
        // Part of a post code: the first settlement in settlement order; the edit keeps "10".
        typeAndLeave(d, child(d, "Edit4"), QStringLiteral("10"));
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("10"));
        QCOMPARE(child(d, "Edit5")->text(), QStringLiteral("Budapest V."));
        QCOMPARE(child(d, "Edit8")->text(), QStringLiteral("(1) - "));
        QCOMPARE(child(d, "Edit9")->text(), QStringLiteral("(1) - "));
        // Tabbing through the settlement the lookup filled looks nothing up again.
        leaveUntyped(d, child(d, "Edit5"));
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("10"));
        // A settlement's beginning: its post code; the settlement keeps what was typed.
        typeAndLeave(d, child(d, "Edit5"), QStringLiteral("Szen"));
        QCOMPARE(child(d, "Edit4")->text(), QStringLiteral("2000"));
        QCOMPARE(child(d, "Edit5")->text(), QStringLiteral("Szen"));
        QCOMPARE(child(d, "Edit9")->text(), QStringLiteral("(26) - "));

        auto* country = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        QCOMPARE(country->currentIndex(), -1);
        country->setCurrentIndex(country->findText(QStringLiteral("Egyesült Arab Emírségek")));
        child(d, "Edit15")->setText(QStringLiteral("harmadik"));
        child<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("első sor\nmásodik"));
        d->BitBtn2->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', GYART, ORSZ, IRSZAM, TELEP, TEL, FAX, EC, "
                                                  "REPLACE(REPLACE(MEGJ, '\\r', 'R'), '\\n', 'N')) FROM Gyarto")),
                 QStringList{QStringLiteral("Alfa/Egyesült Arab Emírsé/2000/Szen/(26) -/(26) -/harmadik/első sorRNmásodikRN")});
        // Cleared for the next one, the count up to date.
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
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
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QLineEdit* name = child(d, "Edit1");
        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kovacs Kft"));
        QVERIFY(d->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Kovacs Kft"));
        name->clear();
        auto* store = child<QPushButton>(d, "BitBtn2");
        store->setFocus();
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), refusal);
            QTest::keyClick(store, Qt::Key_Return); // Enter on the focused "Tárol" presses it
            VEM_VERIFY_SCRIPT(messages);
        }
        QTRY_COMPARE(QApplication::focusWidget(), name);
        d->hide();
    }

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
        const Case cases[] = {
            {QStringLiteral("ABCD"), true},  {QStringLiteral("ABCD "), true}, {QStringLiteral(" ABCD"), true},
            {QStringLiteral("Zeta"), true},  {QStringLiteral("ABC"), false},  {QStringLiteral("abcd"), false},
            {QStringLiteral("ABCDE "), false}, {QStringLiteral("  "), true},
        };
        for (const Case& c : cases) {
            MessageScript messages;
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
        QCOMPARE(storedNames(*db), (QStringList{"[  Zeta]", "[ABC]", "[ABCD]", "[ABCDE]", "[abcd]"}));

        // Refused with the stored row shown: the cursor moves to it, as stored.
        t.setFiltered(false);
        QVERIFY(t.locate(u"GYART", QStringLiteral("  Zeta")));
        for (const auto& [typed, shown] : {std::pair{"ABC ", "ABC"}, std::pair{"Zeta", "  Zeta"}}) {
            MessageScript messages;
            messages.expect(errorCaption, nameStored);
            name->setText(QString::fromLatin1(typed));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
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
    void nameStoredOnceByTwoWorkstations()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Egy'), ('Kettő')"));
        RunningApp first(*db);
        RunningApp second(*db);
        const auto add = [](RunningApp&) {
            auto* d = dialog<TForm9>(QStringLiteral("Form9"));
            d->show();
            child(d, "Edit1")->setText(QStringLiteral("Alfa"));
            d->BitBtn2->click();
            d->hide();
        };
        storeWhileAnotherWaits(first, second, add);
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Egy]", "[Kettő]"}));

        // Each renames another row to "Béta".
        QVERIFY(first.data().tbl_T_Gyarto->locate(u"GYART", QStringLiteral("Egy")));
        QVERIFY(second.data().tbl_T_Gyarto->locate(u"GYART", QStringLiteral("Kettő")));
        const auto rename = [](RunningApp&) {
            auto* d = dialog<TForm12>(QStringLiteral("Form12"));
            d->show();
            d->editor->setText(QStringLiteral("Béta"));
            d->BitBtn2->click();
            d->hide();
        };
        storeWhileAnotherWaits(first, second, rename);
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Béta]", "[Kettő]"}));
        workOn(second);
        {
            MessageScript messages;
            messages.expect(errorCaption, nameStored);
            add(second);
            messages.expect(errorCaption, QStringLiteral("Már szerepel ilyen nevű gyártó az adatállományban !!!"));
            rename(second);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Béta]", "[Kettő]"}));
        workOn(first);
    }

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
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel, Action::Refresh}));
        QCOMPARE(d->DBNavigator1->hint(Action::Refresh), QStringLiteral("Frissítés|Frissítés !"));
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
        d->BitBtn1->click();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));

        // Changed: the post code left fills the settlement; closing stores it all.
        d->show();
        typeAndLeave(d, child<QLineEdit>(d, "DBEdit3"), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(d, "DBEdit4")->text(), QStringLiteral("Budapest V."));
        QApplication::setActiveWindow(d);
        street->setFocus();
        QTest::keyClick(street, Qt::Key_End);
        QTest::keyClicks(street, QStringLiteral(" 2"));
        d->close();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZAM, TELEP, UTCA) FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("1051/Budapest V./Fő utca 2")});
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));

        // Tabbing through a stored post code and settlement changes neither: a post code that
        // is not the settlement's first stays.
        VEM_EXEC(db, QStringLiteral("UPDATE Gyarto SET IRSZAM = '1053' WHERE GYART = 'Alfa'"));
        t.refresh();
        d->show();
        leaveUntyped(d, child<QLineEdit>(d, "DBEdit3"));
        leaveUntyped(d, child<QLineEdit>(d, "DBEdit4"));
        d->close();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZAM, TELEP) FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("1053/Budapest V.")});

        // A country longer than the column is stored cut to it.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('AE', 'Egyesült Arab Emírségek', 'UAE')"));
        running.data().tbl_T_Orsz->refresh();
        d->show();
        auto* country = child<vem::forms::DbLookupComboBox>(d, "DBLookupComboBox1");
        const int item = country->findText(QStringLiteral("Egyesült Arab Emírségek"));
        QVERIFY(item >= 0);
        country->setCurrentIndex(item);
        emit country->activated(item);
        d->hide();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT ORSZ FROM Gyarto WHERE GYART = 'Alfa'")),
                 QStringList{QStringLiteral("Egyesült Arab Emírsé")});
        QVERIFY(lockableElsewhere(*db, QStringLiteral("Alfa")));
    }

    void theModifyDialogOnAnEmptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* d = dialog<TForm11>(QStringLiteral("Form11"));
        d->show();
        for (Action a : {Action::First, Action::Refresh, Action::Post}) {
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
        QTest::newRow("manufacturer, Frissítés") << 0 << QString() << noDialog << QString() << QString() << QString() << false
                                                 << QStringLiteral("Alfa/Fő utca 2|Beta/");
        QTest::newRow("manufacturer, N") << 0 << QStringLiteral("SpeedButton1") << QStringLiteral("Form12") << QStringLiteral("Edit1")
                                         << QStringLiteral("Gamma") << QString() << false << QStringLiteral("Beta/|Gamma/Fő utca 2");
        QTest::newRow("manufacturer, N refused") << 0 << QStringLiteral("SpeedButton1") << QStringLiteral("Form12")
                                                 << QStringLiteral("Edit1") << QStringLiteral("Beta") << manufacturerTaken << false
                                                 << QStringLiteral("Alfa/Fő utca 2|Beta/");
        QTest::newRow("supplier, Frissítés") << 1 << QString() << noDialog << QString() << QString() << QString() << false
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
        QTest::newRow("supplier, A") << 1 << QStringLiteral("SpeedButton2") << QStringLiteral("Form17") << QStringLiteral("MaskEdit1")
                                     << QStringLiteral("12345676142") << QString() << false
                                     << QStringLiteral("Alfa/HU12345678/12345676-1-42|Beta//");
        QTest::newRow("supplier, N refused") << 1 << QStringLiteral("SpeedButton1") << QStringLiteral("Form16")
                                             << QStringLiteral("Edit1") << QStringLiteral("Beta") << supplierTaken << false
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
        QTest::newRow("supplier, B refused") << 1 << QStringLiteral("SpeedButton3") << QStringLiteral("Form18")
                                             << QStringLiteral("MaskEdit2") << QStringLiteral("1234567612345676123")
                                             << QStringLiteral("Hibás a bankszámla szám !!!") << true
                                             << QStringLiteral("Alfa/HU12345678/|Beta//");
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
        QTest::newRow("product, M") << 3 << QStringLiteral("SpeedButton2") << QStringLiteral("Form26") << QStringLiteral("Edit1")
                                    << QStringLiteral("Anya M6") << QString() << false << QStringLiteral("Anya M6/CS-1|Csavar/");
        QTest::newRow("product, M refused") << 3 << QStringLiteral("SpeedButton2") << QStringLiteral("Form26")
                                            << QStringLiteral("Edit1") << QStringLiteral("Csavar")
                                            << QStringLiteral("Már szerepel ilyen nevű termék az adatállományban !!!") << false
                                            << QStringLiteral("Anya/CS-1|Csavar/");
    }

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
        for (const char* rows : typedIntoRows)
            VEM_EXEC(db, QString::fromUtf8(rows));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().table(QString::fromLatin1(into.table));
        QVERIFY(t.locate(QString::fromLatin1(into.key), into.row));
        auto* d = vem::test::dialog<QDialog>(QString::fromLatin1(into.form));
        QVERIFY(d);
        d->show();
        auto* edit = child(d, into.edit);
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
            modal.expect(valueForm, [&](QDialog* shown) {
                typeMasked(shown, child(shown, qPrintable(valueEditor)), value);
                child<QPushButton>(shown, "BitBtn2")->click();
            });
            child<QPushButton>(d, qPrintable(button))->click();
        }
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(edit->text(), into.shown);
        // Stored by the button, not by the closing that follows.
        if (pending)
            QCOMPARE(t.state(), vem::db::TableState::Edit);
        else
            QCOMPARE(serverColumn(*db, into.rows).join(u'|'), stored);
        d->hide();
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
        typeAndLeave(d, edit, into.keys);
        QCOMPARE(t.state(), vem::db::TableState::Insert);
        auto* count = child<QLabel>(d, "Label2");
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
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(into.serverTable)),
                 QStringList{QStringLiteral("0")});
    }

    void deletingOnlyTheRowShown()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Alfa'), ('Beta'), ('Gamma')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Gyarto;
        auto* d = dialog<TForm10>(QStringLiteral("Form10"));
        QVERIFY(d);
        d->show();
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit5")->isReadOnly());
        QVERIFY(child<vem::forms::DbMemo>(d, "DBMemo1")->isReadOnly());
        QCOMPARE(d->DBNavigator1->hint(Action::Delete), QStringLiteral("Rekord törlése|Rekord törlése !"));
        QVERIFY(t.locate(u"GYART", QStringLiteral("Beta")));

        // Another workstation deleted the row shown: nothing is deleted, nothing asked.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Gyarto WHERE GYART = 'Beta'"));
        d->DBNavigator1->trigger(Action::Delete);
        QCOMPARE(storedNames(*db), (QStringList{"[Alfa]", "[Gamma]"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // The row shown, once confirmed.
        QVERIFY(t.locate(u"GYART", QStringLiteral("Gamma")));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), vem::ui::Answer::Yes);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
            QVERIFY(messages.seen().front().noByDefault); // a stray Enter deletes nothing
        }
        QCOMPARE(storedNames(*db), QStringList{"[Alfa]"});
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));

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

    void renaming()
    {
        VEM_SCHEMA_DATABASE(db);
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
        const Case cases[] = {
            {"unchanged, shown whole", [](QLineEdit*) {}, errorCaption, renameStored},
            {"another's name", [](QLineEdit* e) { e->setText(QStringLiteral("Alfa")); }, errorCaption, renameStored},
            {"another's name, blanks before it", [](QLineEdit* e) { e->setText(QStringLiteral(" Alfa")); }, errorCaption,
             renameStored},
            {"blanks", [](QLineEdit* e) { e->setText(QStringLiteral("   ")); }, QStringLiteral("Figyelem:"),
             QStringLiteral("Gyártó nevének megadása kötelező !!!")},
            {"typing stops at 12",
             [](QLineEdit* e) {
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
                QVERIFY2(t.asString(u"GYART") == longName, c.name);
                QVERIFY2(storedNames(*db) == (QStringList{"[Alfa]", "[" + longName + "]"}), c.name);
            }
        }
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
};

QTEST_MAIN(ManufacturerTest)
#include "manufacturer_test.moc"
