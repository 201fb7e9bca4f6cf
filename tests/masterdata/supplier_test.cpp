// The supplier dialogs inside the application: the add dialog's checks in their order (tax
// number, bank account, then the name on the server), what it stores for empty masks and a
// 16-digit account, the modify dialog leaving no edit pending when it closes, and the
// name, tax-number and bank-account dialogs.
#include "data/module/database_messages.h"
#include "masterdata/partner_tables.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/mask_edit.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm13;
using vem::masterdata::TForm14;
using vem::masterdata::TForm15;
using vem::masterdata::PartnerValueDialog;
using Action = vem::forms::DbNavigator::Action;

namespace {

// Captions and texts the dialogs are expected to show; a case passes only if the shown message is
// the scripted one.
const QString errorCaption = QStringLiteral("Hiba történt:");
const QString warningCaption = QStringLiteral("Figyelem:");
const QString wrongTaxNumber = QStringLiteral("Hibás az adószám !!!");
const QString wrongAccount = QStringLiteral("Hibás a bankszámla szám !!!");
const QString nameStored = QStringLiteral("Már szerepel ilyen nevű szállító az adatbázisban !!!");
const QString nameStoredRename = QStringLiteral("Már szerepel ilyen nevű szállító az adatállományban !!!");
const QString emptyTable = QStringLiteral("Üres a szállító adattábla !");

// The edit text of an untouched mask: blanks where digits go, separators kept. A cleared mask is
// recognised by comparing editText() with these.
const QString emptyTaxNumber = QStringLiteral("        - -  ");
const QString emptyAccount = QStringLiteral("        -        -        ");

// Name, tax number and bank account of every supplier in binary name order; NULL as "-".
// The server hands CHAR values back without trailing blanks.
QStringList storedSuppliers(TestDatabase& db)
{
    // COALESCE makes NULL show as "-", so "[Alfa|-|-]" holds NULLs while "[alfa||]" holds empty
    // strings. latin2_bin sorts by byte, which puts "Zeta" before "alfa".
    return serverColumn(db, QStringLiteral("SELECT CONCAT('[', SZALL, '|', COALESCE(ADOSZ, '-'), '|', COALESCE(BSZLA, '-'), ']') "
                                           "FROM Szall ORDER BY SZALL COLLATE latin2_bin"));
}

} // namespace

class SupplierTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void storingChecksTaxNumberAccountThenName()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Szall (SZALL) VALUES ('Alfa'), ('Zeta')"));
        RunningApp running(*db);
        // The dialogs work on this table object, so its filter and state are what the dialog sees.
        vem::db::Table& t = *running.data().tbl_T_Szall;
        auto* d = dialog<TForm13>(QStringLiteral("Form13"));
        QVERIFY(d);
        d->show();
        QLineEdit* name = child(d, "Edit1");
        auto* tax = child<vem::forms::MaskEdit>(d, "MaskEdit1");
        auto* account = child<vem::forms::MaskEdit>(d, "MaskEdit2");
        // Both masks start empty, in the blank-and-separator form above.
        QCOMPARE(tax->editText(), emptyTaxNumber);
        QCOMPARE(account->editText(), emptyAccount);
        // A filter hides Alfa from the table object, not from the name test.
        t.setFilter(QStringLiteral("SZALL <> 'Alfa'"));
        t.setFiltered(true);

        struct Case {
            const char* what;
            QString name, tax, account;
            QString message; // empty: stored
        };
        // These two values pass both checks, as the "another name" case stores them.
        const QString goodTax = QStringLiteral("12345676-1-42");
        const QString good24 = QStringLiteral("12345676-12345678-12345674");
        // The cases share one dialog and database and run in order. The first three mend one field
        // at a time on "Alfa", which shows the order tax number, account, name. "alfa" is stored
        // beside "Alfa" because the name test counts letter case. "16 digits" stores an account
        // with an empty third block.
        const Case cases[] = {
            {"both wrong, the name stored", QStringLiteral("Alfa"), QStringLiteral("12345677-1-42"),
             QStringLiteral("12345676-12345678-12345675"), wrongTaxNumber},
            {"the tax number mended", QStringLiteral("Alfa"), goodTax, QStringLiteral("12345676-12345678-12345675"), wrongAccount},
            {"the account mended", QStringLiteral("Alfa"), goodTax, good24, nameStored},
            {"the tax number's last place blank", QStringLiteral("Beta"), QStringLiteral("12345676-1-4"), QString(), wrongTaxNumber},
            {"block 3 partly filled", QStringLiteral("Beta"), QString(), QStringLiteral("12345676-12345676-1"), wrongAccount},
            {"block 1 blank", QStringLiteral("Beta"), QString(), QStringLiteral("        -12345676"), wrongAccount},
            {"another name", QStringLiteral("Alfa Kft."), goodTax, good24, QString()},
            {"empty masks", QStringLiteral("alfa"), QString(), QString(), QString()},
            {"16 digits", QStringLiteral("Beta"), QStringLiteral("00000000-0-00"), QStringLiteral("12345676-12345676"), QString()},
        };
        for (const Case& c : cases) {
            // A fresh script for each case; with an empty message, no message at all may appear.
            MessageScript messages;
            if (!c.message.isEmpty())
                messages.expect(errorCaption, c.message);
            name->setText(c.name);
            typeMasked(d, tax, c.tax);
            typeMasked(d, account, c.account);
            // The masks' texts after typing are kept, so a refused case can check that nothing was
            // cleared.
            const QString typedTax = tax->text();
            const QString typedAccount = account->text();
            // BitBtn2 runs the checks and stores the row when all of them pass.
            d->BitBtn2->click();
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + why));
            if (c.message.isEmpty()) {
                // On a store, all three fields are cleared for the next entry.
                QVERIFY2(name->text().isEmpty() && tax->editText() == emptyTaxNumber && account->editText() == emptyAccount, c.what);
            } else {
                // Refused: every field keeps its text for mending.
                QVERIFY2(name->text() == c.name && tax->text() == typedTax && account->text() == typedAccount, c.what);
            }
        }
        // Empty masks stored empty, not as their dashes; the 16-digit account with its blank
        // third block (the blanks are the CHAR column's trailing ones).
        QCOMPARE(storedSuppliers(*db), (QStringList{
                                           QStringLiteral("[Alfa|-|-]"),
                                           QStringLiteral("[Alfa Kft.|12345676-1-42|12345676-12345678-12345674]"),
                                           QStringLiteral("[Beta|00000000-0-00|12345676-12345676-]"),
                                           QStringLiteral("[Zeta|-|-]"),
                                           QStringLiteral("[alfa||]"),
                                       }));
        // Five rows are stored and the filter hides Alfa from the table object: 5 − 1 = 4.
        QCOMPARE(d->Label2->text(), QStringLiteral("4")); // Alfa stays filtered out

        // Not knowing whether the name is free stops the store.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Szall TO Szall_el"));
        {
            MessageScript messages;
            // With the table renamed the name test cannot run; its error is shown and the store
            // stops.
            messages.expect(QStringLiteral("Szállító adatok keresése:"), QStringLiteral("Hiba történt !!!"));
            name->setText(QStringLiteral("Új"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Szall_el TO Szall"));
        // Still five rows after the rename back, so the failed attempt stored nothing.
        QCOMPARE(storedSuppliers(*db).size(), 5);
        d->hide();
    }

    void closingTheModifyDialogLeavesNoRowLocked()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1051', 'Budapest V.', '1')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Szall (SZALL, ADOSZ, BSZLA, TELEP, UTCA) "
                                    "VALUES ('Alfa', '12345676-1-42', '12345676-12345676-', 'Pécs', 'Fő utca')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Szall;
        auto* d = dialog<TForm15>(QStringLiteral("Form15"));
        QVERIFY(d);
        d->show();
        // The count label shows the single supplier.
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        // Name, tax number and account change only through their own dialogs.
        for (const char* name : {"DBEdit1", "DBEdit2", "DBEdit4"})
            QVERIFY2(child<vem::forms::DbEdit>(d, name)->isReadOnly(), name);
        QCOMPARE(child<QLineEdit>(d, "DBEdit2")->text(), QStringLiteral("12345676-1-42"));

        // No post-code lookup here: the settlement stays as it was.
        typeAndLeave(d, child<QLineEdit>(d, "DBEdit6"), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(d, "DBEdit7")->text(), QStringLiteral("Pécs"));
        // The EU tax number is any text of 20 characters.
        typeAndLeave(d, child<QLineEdit>(d, "DBEdit3"), QStringLiteral("HU-12345678 / ANY+ text beyond"));
        // While the edit is pending the table is in Edit state and the row is locked against other
        // connections.
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockableElsewhere(*db, "Szall", "SZALL", QStringLiteral("Alfa")));
        // Closing posts the edit and releases the lock: the state returns to Browse, the values
        // reach the server, and the row can again be locked elsewhere.
        d->BitBtn1->click();
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('/', IRSZAM, TELEP, EUADOSZ, ADOSZ) FROM Szall")),
                 QStringList{QStringLiteral("10/Pécs/HU-12345678 / ANY+ t/12345676-1-42")});
        QVERIFY(lockableElsewhere(*db, "Szall", "SZALL", QStringLiteral("Alfa")));
    }

    void theOneValueDialogs()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Szall (SZALL, ADOSZ, BSZLA) VALUES ('Alfa', '12345676-1-42', "
                                    "'12345676-12345676-'), ('Beta', '', '')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Szall;
        auto* modify = dialog<TForm15>(QStringLiteral("Form15"));
        QVERIFY(modify);
        modify->show();
        // The speed buttons work on the current row, so the cursor is put on Alfa.
        QVERIFY(t.locate(u"SZALL", QStringLiteral("Alfa")));

        struct Case {
            const char* what;
            const char* button;
            const char* form;
            QString shown;                          // the old value in the editor
            std::function<void(QLineEdit*)> type;   // what the user does before "Beállít"
            QString caption, message;               // empty: stored
            QString stored;                         // the row afterwards
        };
        // Alfa's row as stored before any change; refused cases must leave it like this.
        const QString before = QStringLiteral("[Alfa|12345676-1-42|12345676-12345676-]");
        const auto keep = [](QLineEdit*) {};
        const auto typing = [&](const QString& keys) {
            // Types the keys through the editor's own window, as a user would into the mask.
            return [keys](QLineEdit* e) { typeMasked(e->window(), e, keys); };
        };
        // The cases change one row in order, so later cases expect what earlier ones stored: "the
        // tax number emptied" still has the 24-digit account, and "renamed" has the empty tax
        // number. Keeping Alfa's own name is refused like another's. The stored 16-digit account
        // is shown padded with eight blanks.
        const Case cases[] = {
            {"the name unchanged", "SpeedButton1", "Form16", QStringLiteral("Alfa"), keep, errorCaption, nameStoredRename, before},
            {"another's name", "SpeedButton1", "Form16", QStringLiteral("Alfa"),
             [](QLineEdit* e) { e->setText(QStringLiteral("Beta")); }, errorCaption, nameStoredRename, before},
            {"a wrong tax number", "SpeedButton2", "Form17", QStringLiteral("12345676-1-42"), typing(QStringLiteral("12345677-1-42")),
             errorCaption, wrongTaxNumber, before},
            {"the account's block 3 partly filled", "SpeedButton3", "Form18", QStringLiteral("12345676-12345676-        "),
             typing(QStringLiteral("12345676-12345676-1234")), errorCaption, wrongAccount, before},
            {"the 16-digit account unchanged", "SpeedButton3", "Form18", QStringLiteral("12345676-12345676-        "), keep,
             QString(), QString(), before},
            {"a 24-digit account", "SpeedButton3", "Form18", QStringLiteral("12345676-12345676-        "),
             typing(QStringLiteral("12345676-12345678-12345674")), QString(), QString(),
             QStringLiteral("[Alfa|12345676-1-42|12345676-12345678-12345674]")},
            {"the tax number emptied", "SpeedButton2", "Form17", QStringLiteral("12345676-1-42"), typing(QString()), QString(),
             QString(), QStringLiteral("[Alfa||12345676-12345678-12345674]")},
            {"renamed", "SpeedButton1", "Form16", QStringLiteral("Alfa"), [](QLineEdit* e) { e->setText(QStringLiteral("Gamma")); },
             QString(), QString(), QStringLiteral("[Gamma||12345676-12345678-12345674]")},
        };
        for (const Case& c : cases) {
            MessageScript messages;
            if (!c.caption.isEmpty())
                messages.expect(c.caption, c.message);
            // The handler runs while the named dialog is shown modally, inside the speed button's
            // click.
            ModalScript modal;
            modal.expect(QString::fromLatin1(c.form), [&](QDialog* shown) {
                auto* d = qobject_cast<PartnerValueDialog*>(shown);
                QVERIFY(d);
                auto* masked = qobject_cast<vem::forms::MaskEdit*>(d->editor);
                // Masks are compared by edit text so their blanks count; plain editors are
                // compared by text.
                QCOMPARE(masked ? masked->editText() : d->editor->text(), c.shown);
                c.type(d->editor);
                d->BitBtn2->click();
                // "Elvet" after it, changed or not, brings back the value from the show.
                d->BitBtn3->click();
                QCOMPARE(masked ? masked->editText() : d->editor->text(), c.shown);
            });
            // The click opens the one-value dialog; the scripted handler drives it before the
            // click returns.
            modify->speedButton(QString::fromLatin1(c.button))->click();
            QString why;
            // Both the dialog script and the message script must be fully met.
            QVERIFY2(modal.verify(&why) && messages.verify(&why), qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + why));
            const QStringList rows = storedSuppliers(*db);
            // Contains, not equals, because Beta's row is listed too.
            QVERIFY2(rows.contains(c.stored), qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + rows.join(u' ')));
        }
        // After the rename the cursor stays on the renamed row.
        QCOMPARE(t.asString(u"SZALL"), QStringLiteral("Gamma"));
        modify->hide();
    }

    void deletingAndTheEmptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Szall (SZALL) VALUES ('Alfa'), ('Beta')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Szall;
        auto* d = dialog<TForm14>(QStringLiteral("Form14"));
        auto* modify = dialog<TForm15>(QStringLiteral("Form15"));
        QVERIFY(d && modify);
        d->show();
        // DBEdit3 cannot be edited in the delete dialog.
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit3")->isReadOnly());
        QVERIFY(t.locate(u"SZALL", QStringLiteral("Beta")));
        // Another workstation deleted the row shown: nothing is deleted, nothing asked; the user
        // is told.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Szall WHERE SZALL = 'Beta'"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), vem::data::rowGoneText);
            // The delete finds its row gone, shows only the warning and asks nothing.
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        // Alfa survives, so the failed delete removed no other row.
        QCOMPARE(storedSuppliers(*db), QStringList{QStringLiteral("[Alfa|-|-]")});
        {
            MessageScript messages;
            // The cursor is now on Alfa, the only row; the confirmation is answered Yes and the
            // row is deleted.
            messages.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), vem::ui::Answer::Yes);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(storedSuppliers(*db).isEmpty());
        // The count label follows the table down to zero.
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        d->hide();

        // On an empty table no one-value dialog opens.
        for (const char* button : {"SpeedButton1", "SpeedButton2", "SpeedButton3"}) {
            MessageScript messages;
            messages.expect(warningCaption, emptyTable);
            // Only the empty-table warning may appear; an unscripted one-value dialog would fail
            // the test.
            modify->speedButton(QString::fromLatin1(button))->click();
            VEM_VERIFY_SCRIPT(messages);
        }
    }
};

QTEST_MAIN(SupplierTest)
#include "supplier_test.moc"
