// The manufacturer dialogs inside the application: names refused when stored already (on the server, exactly), what the add
// dialog stores, the modify dialog leaving no edit pending when it closes, the delete dialog
// deleting only the row shown, and the rename dialog's old name.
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
        VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('ABCD'), ('Zeta')"));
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
            {QStringLiteral("ABCD"), true},  {QStringLiteral("ABCD "), true}, {QStringLiteral("ABC"), false},
            {QStringLiteral("abcd"), false}, {QStringLiteral("ABCDE "), false}, {QStringLiteral("  "), true},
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
        QCOMPARE(storedNames(*db), (QStringList{"[ABC]", "[ABCD]", "[ABCDE]", "[Zeta]", "[abcd]"}));

        // Refused with the stored row shown: the cursor moves to it.
        t.setFiltered(false);
        QVERIFY(t.locate(u"GYART", QStringLiteral("Zeta")));
        {
            MessageScript messages;
            messages.expect(errorCaption, nameStored);
            name->setText(QStringLiteral("ABC "));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(t.asString(u"GYART"), QStringLiteral("ABC"));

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
