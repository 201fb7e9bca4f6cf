// The master-data and address dialogs while another workstation deletes, re-keys or holds the row
// the user works on: the dialog acts on that row or refuses with a message, and no other row of
// the table changes. One table of cases over every family and every way it changes a row; the
// settlements and an address book holding two addresses of one name show it where keys repeat.
#include "data/module/database_messages.h"
#include "masterdata/warehouse_delete_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_navigator.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::data::rowGoneText;
using vem::ui::Answer;
using Action = vem::forms::DbNavigator::Action;

namespace {

const QString warning = QStringLiteral("Figyelem:");
const QString confirmCaption = QStringLiteral("Törlés jóváhagyás:");
const QString confirmText = QStringLiteral("Biztosan törölhető ?");
const QString editHeld = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
const QString deleteHeld = QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
const QString lockedText = QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !");

// One table and its dialogs. Its three rows sort as "Alfa", the user's "Béta", "Gamma" (the
// user's row second); the other workstation names the user's row by `userColumn` = `userRow`,
// the key where it tells the row alone.
struct Family {
    const char* name;
    const char* table;
    const char* tableObject;
    const char* key;
    QString userRow;
    QString renamedKey; // the user's row's key once another workstation changed it
    QString rows;       // the INSERT of the three rows
    QString dump;       // every row as one text, in a fixed order
    const char* modifyForm = nullptr; // a dialog editing in place, and the edit typed into
    const char* modifyEdit = nullptr;
    const char* renameForm = nullptr; // a one-value dialog, its value in Edit1
    const char* deleteForm = nullptr; // a dialog deleting through its navigator
    const char* codeTableForm = nullptr; // a grid with a full navigator
    const char* userColumn = nullptr;    // what tells the user's row; the key when null
    bool confirmsDelete = true;          // the data module asks "Biztosan törölhető ?"

    QString userColumnName() const { return QString::fromLatin1(userColumn ? userColumn : key); }
};

const Family families[] = {
    {"manufacturers", "Gyarto", "tbl_T_Gyarto", "GYART", QStringLiteral("Béta Bt"), QStringLiteral("Béta Kft"),
     QStringLiteral("INSERT INTO Gyarto (GYART, UTCA) VALUES ('Alfa', 'a'), ('Béta Bt', 'b'), ('Gamma Bt', 'c')"),
     QStringLiteral("SELECT CONCAT_WS('/', GYART, UTCA) FROM Gyarto ORDER BY GYART"), "Form11", "DBEdit5", "Form12", "Form10"},
    {"suppliers", "Szall", "tbl_T_Szall", "SZALL", QStringLiteral("Béta Bt"), QStringLiteral("Béta Kft"),
     QStringLiteral("INSERT INTO Szall (SZALL, UTCA, ADOSZ, EUADOSZ, BSZLA) VALUES ('Alfa', 'a', '', '', ''), "
                    "('Béta Bt', 'b', '', '', ''), ('Gamma Bt', 'c', '', '', '')"),
     QStringLiteral("SELECT CONCAT_WS('/', SZALL, UTCA) FROM Szall ORDER BY SZALL"), "Form15", "DBEdit8", "Form16", "Form14"},
    {"addresses", "Cimtar", "tbl_Cimtar", "NEV", QStringLiteral("Béta Bt"), QStringLiteral("Béta Kft"),
     QStringLiteral("INSERT INTO Cimtar (NEV, UTCA) VALUES ('Alfa', 'a'), ('Béta Bt', 'b'), ('Gamma Bt', 'c')"),
     QStringLiteral("SELECT CONCAT_WS('/', NEV, UTCA) FROM Cimtar ORDER BY NEV"), "Form115", "DBEdit5", "Form118", "Form116"},
    {"products", "Termek", "tbl_T_Termek", "MEGN", QStringLiteral("Béta"), QStringLiteral("Béta 2"),
     QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, KESZLA, AKTK) VALUES ('Alfa', 'a', 1, 1), ('Béta', 'b', 11.22, 11.22), "
                    "('Gamma', 'c', 3, 3)"),
     QStringLiteral("SELECT CONCAT_WS('/', MEGN, CIKKSZ, KESZLA) FROM Termek ORDER BY MEGN"), "Form25", "DBEdit4", "Form26",
     "Form27"},
    {"warehouses", "Vemsor", "tbl_Vemsor", "VEMZKOD", QStringLiteral("B"), QStringLiteral("D"),
     QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, VEMZKOD, KERT, KERTDAT, BBIZETAG, EA) VALUES "
                    "('Alfa', 'Bolt', '2026.01.02', 'A', 0, '', 'A', 'a'), ('Béta', 'Bolt', '2026.01.02', 'B', 0, '', 'B', 'b'), "
                    "('Gamma', 'Bolt', '2026.01.02', 'C', 0, '', 'C', 'c')"),
     QStringLiteral("SELECT CONCAT_WS('/', RNEV, VEMZKOD, EA) FROM Vemsor ORDER BY RNEV"), "Form20", "DBEdit6", "Form21", "Form23"},
    {"price types", "T_artip", "tbl_T_Artip", "ARTIP", QStringLiteral("Béta"), QStringLiteral("Béta 2"),
     QStringLiteral("INSERT INTO T_artip (ARTIP) VALUES ('Alfa'), ('Béta'), ('Gamma')"),
     QStringLiteral("SELECT ARTIP FROM T_artip ORDER BY ARTIP"), nullptr, nullptr, nullptr, nullptr, "Form3"},
    {"address types", "T_Ctip", "tbl_T_Ctip", "CIMTTIP", QStringLiteral("Béta"), QStringLiteral("Béta 2"),
     QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Alfa'), ('Béta'), ('Gamma')"),
     QStringLiteral("SELECT CIMTTIP FROM T_Ctip ORDER BY CIMTTIP"), nullptr, nullptr, nullptr, nullptr, "Form117"},
    // Keys shared by exactly two rows: a post code of two settlements (a key that repeats), and
    // two addresses stored under one name (a name that should name one address).
    {"settlements of one post code", "Irsz", "tbl_T_Irsz", "IRSZ", QStringLiteral("Béta"), QStringLiteral("9999"),
     QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1011', 'Alfa', '1'), ('1011', 'Béta', '1'), ('2000', 'Gamma', '2')"),
     QStringLiteral("SELECT CONCAT_WS('/', IRSZ, TELEP) FROM Irsz ORDER BY TELEP"), nullptr, nullptr, nullptr, nullptr, "Form7",
     "TELEP", false},
    {"addresses of one name", "Cimtar", "tbl_Cimtar", "NEV", QStringLiteral("b"), QStringLiteral("Béta Kft"),
     QStringLiteral("INSERT INTO Cimtar (NEV, UTCA) VALUES ('Alfa', 'a'), ('Béta Bt', 'b'), ('Béta Bt', 'c')"),
     QStringLiteral("SELECT CONCAT_WS('/', NEV, UTCA) FROM Cimtar ORDER BY NEV, UTCA"), "Form115", "DBEdit5", "Form118", "Form116",
     nullptr, "UTCA"},
};

// What the other workstation does, and when; what the user does then.
enum class Step {
    ModifyAfterDelete,    // deleted, then the user types into the modify dialog
    ModifyAfterRekey,     // its key changed, then the user types
    ModifyWhileHeld,      // held while the user types; "Nem"
    ModifyHeldThenGone,   // held, deleted while the question waits; "Igen"
    RenameAfterDelete,    // deleted while the rename dialog shows it; "Beállít" twice
    DeleteAfterDelete,    // deleted while the delete dialog shows it
    DeleteAfterRekey,     // its key changed while the delete dialog shows it
    DeleteAtQuestion,     // deleted while "Biztosan törölhető ?" waits; "Igen"
    DeleteWhileHeld,      // held at the delete; "Nem"
    DeleteHeldReleased,   // held at the delete, let go while the question waits; "Igen"
};

const char* stepName(Step s)
{
    switch (s) {
    case Step::ModifyAfterDelete: return "modify after delete";
    case Step::ModifyAfterRekey: return "modify after key change";
    case Step::ModifyWhileHeld: return "modify while held, no";
    case Step::ModifyHeldThenGone: return "modify held then deleted, yes";
    case Step::RenameAfterDelete: return "rename after delete";
    case Step::DeleteAfterDelete: return "delete after delete";
    case Step::DeleteAfterRekey: return "delete after key change";
    case Step::DeleteAtQuestion: return "deleted at the question";
    case Step::DeleteWhileHeld: return "delete while held, no";
    case Step::DeleteHeldReleased: return "delete held then released, yes";
    }
    return "";
}

bool isModify(Step s)
{
    return s == Step::ModifyAfterDelete || s == Step::ModifyAfterRekey || s == Step::ModifyWhileHeld || s == Step::ModifyHeldThenGone;
}

// The dialog a step works in; null when the family has none for it.
const char* formFor(const Family& f, Step s)
{
    if (s == Step::RenameAfterDelete)
        return f.renameForm;
    if (f.codeTableForm)
        return f.codeTableForm;
    return isModify(s) ? f.modifyForm : f.deleteForm;
}

// Another workstation's connection, holding a row locked in a transaction.
class Holder {
public:
    explicit Holder(TestDatabase& db) : m_c(db.openConnection()) {}
    void hold(const Family& f)
    {
        // As a workstation's session reads: a scan that passes a row of the key locks only the
        // row it holds.
        run(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        run(QStringLiteral("START TRANSACTION"));
        run(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = '%3' FOR UPDATE").arg(QString::fromLatin1(f.table), f.userColumnName(), f.userRow));
    }
    void release() { run(QStringLiteral("ROLLBACK")); }
    void deleteHeld(const Family& f)
    {
        run(QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(QString::fromLatin1(f.table), f.userColumnName(), f.userRow));
        run(QStringLiteral("COMMIT"));
    }

private:
    void run(const QString& sql)
    {
        QSqlQuery q(m_c);
        if (!q.exec(sql))
            QFAIL(qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
    }
    QSqlDatabase m_c;
};

} // namespace

Q_DECLARE_METATYPE(Step)

class RowsChangedElsewhereTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void actsOnTheUsersRowOrRefuses_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<Step>("step");
        for (int i = 0; i < int(std::size(families)); ++i)
            for (Step s : {Step::ModifyAfterDelete, Step::ModifyAfterRekey, Step::ModifyWhileHeld, Step::ModifyHeldThenGone,
                           Step::RenameAfterDelete, Step::DeleteAfterDelete, Step::DeleteAfterRekey, Step::DeleteAtQuestion,
                           Step::DeleteWhileHeld, Step::DeleteHeldReleased})
                if (formFor(families[i], s) && (families[i].confirmsDelete || s != Step::DeleteAtQuestion))
                    QTest::addRow("%s, %s", families[i].name, stepName(s)) << i << s;
    }

    void actsOnTheUsersRowOrRefuses()
    {
        QFETCH(int, family);
        QFETCH(Step, step);
        const Family& f = families[family];
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, f.rows);
        RunningApp running(*db);
        vem::db::Table& t = *running.data().table(QString::fromLatin1(f.tableObject));
        const QString table = QString::fromLatin1(f.table), key = QString::fromLatin1(f.key), userColumn = f.userColumnName();
        QVERIFY(t.locate(userColumn, f.userRow));
        auto* d = dialog<QDialog>(QString::fromLatin1(formFor(f, step)));
        QVERIFY(d);
        d->show();
        QVERIFY(t.locate(userColumn, f.userRow));
        const QStringList before = serverColumn(*db, f.dump);
        const QString userDump = before.value(1);
        Holder other(*db);
        const auto deleteUsersRow = [&] { VEM_EXEC(db, QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(table, userColumn, f.userRow)); };
        const auto rekeyUsersRow = [&] {
            VEM_EXEC(db, QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4 = '%5'").arg(table, key, f.renamedKey, userColumn, f.userRow));
        };
        QStringList after = before; // what the table must hold at the end
        auto* navigator = d->findChild<vem::forms::DbNavigator*>(QStringLiteral("DBNavigator1"));
        auto* form23 = qobject_cast<vem::masterdata::TForm23*>(d);
        const auto pressDelete = [&] {
            if (form23)
                form23->BitBtn2->click();
            else
                navigator->trigger(Action::Delete);
        };
        const QString question = form23 ? vem::masterdata::TForm23::question(0) : confirmText;
        const QString questionCaption = form23 ? QStringLiteral("Vemsor adatok törlése:") : confirmCaption;
        // Typing starts the edit; a code table starts it from its navigator.
        const auto startModify = [&] {
            if (f.codeTableForm)
                navigator->trigger(Action::Edit);
            else
                typeAtEnd(d, child(d, f.modifyEdit), QStringLiteral("x"));
        };

        MessageScript messages;
        switch (step) {
        case Step::ModifyAfterDelete:
        case Step::ModifyAfterRekey:
            if (step == Step::ModifyAfterDelete) {
                deleteUsersRow();
                after.removeAt(1);
            } else {
                rekeyUsersRow();
                after = serverColumn(*db, f.dump);
            }
            messages.expect(warning, rowGoneText);
            startModify();
            break;
        case Step::ModifyWhileHeld:
            other.hold(f);
            messages.expect(warning, editHeld, Answer::No);
            startModify();
            other.release();
            break;
        case Step::ModifyHeldThenGone:
            other.hold(f);
            messages.expect(warning, editHeld, Answer::Yes).whileShown([&](QMessageBox*) { other.deleteHeld(f); });
            messages.expect(warning, rowGoneText);
            after.removeAt(1);
            startModify();
            break;
        case Step::RenameAfterDelete: {
            deleteUsersRow();
            after.removeAt(1);
            messages.expect(warning, rowGoneText).expect(warning, rowGoneText);
            auto* edit = child(d, "Edit1");
            edit->setText(f.userRow + QStringLiteral(" új"));
            auto* store = child<QPushButton>(d, "BitBtn2");
            store->click();
            // Pressed again: the row now current is not the one renamed.
            store->click();
            QCOMPARE(edit->text(), f.userRow + QStringLiteral(" új"));
            break;
        }
        case Step::DeleteAfterDelete:
        case Step::DeleteAfterRekey:
            if (step == Step::DeleteAfterDelete) {
                deleteUsersRow();
                after.removeAt(1);
            } else {
                rekeyUsersRow();
                after = serverColumn(*db, f.dump);
            }
            // A dialog that reads its row again before the question refuses before it; a code
            // table asks first and is refused at the delete.
            if (f.codeTableForm && f.confirmsDelete)
                messages.expect(confirmCaption, confirmText, Answer::Yes);
            messages.expect(warning, rowGoneText);
            pressDelete();
            break;
        case Step::DeleteAtQuestion:
            messages.expect(questionCaption, question, Answer::Yes).whileShown([&](QMessageBox*) { deleteUsersRow(); });
            messages.expect(warning, rowGoneText);
            after.removeAt(1);
            pressDelete();
            break;
        case Step::DeleteWhileHeld:
        case Step::DeleteHeldReleased: {
            other.hold(f);
            const bool release = step == Step::DeleteHeldReleased;
            if (f.confirmsDelete)
                messages.expect(questionCaption, question, Answer::Yes);
            // The data layer's own finding, in Hungarian, before the question.
            messages.expectPlain(lockedText);
            messages.expect(warning, deleteHeld, release ? Answer::Yes : Answer::No);
            if (release) {
                messages.whileShown([&](QMessageBox*) { other.release(); });
                after.removeAt(1);
            }
            pressDelete();
            if (!release)
                other.release();
            break;
        }
        }
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        d->hide();
        QCOMPARE(serverColumn(*db, f.dump), after);
        // The row shown afterwards is one that is stored; given up on a row still there, it is
        // the user's own.
        if (!t.isEmpty())
            QVERIFY2(serverColumn(*db, QStringLiteral("SELECT %1 FROM %2").arg(key, table)).contains(t.asString(key)),
                     qPrintable(t.asString(key)));
        if (after.contains(userDump) && step != Step::DeleteHeldReleased)
            QCOMPARE(t.asString(userColumn), f.userRow);
        // A count the dialog shows of its rows is the count stored (the address types' dialog
        // counts only after a post).
        auto* count = d->findChild<QLabel*>(QStringLiteral("Label2"));
        if (count && !isModify(step) && step != Step::RenameAfterDelete && f.table != std::string_view("T_Ctip"))
            QCOMPARE(count->text(), QString::number(after.size()));
    }
};

QTEST_MAIN(RowsChangedElsewhereTest)
#include "rows_changed_elsewhere_test.moc"
