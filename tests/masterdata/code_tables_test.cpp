// The code-table dialogs inside the application: as built; rows added, changed and deleted
// through the navigator and the grid with the count after each; the delete question only where
// the table asks it; the nearest-row search of the settlements and countries; the show handler;
// the refresh button; the main window's commands that open them.
#include "masterdata/code_tables.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace vem::test;
using vem::forms::DbGrid;
using vem::forms::DbNavigator;
using vem::masterdata::CodeTableDialog;
using vem::ui::Answer;
using Action = vem::forms::DbNavigator::Action;

namespace {

// The caption and text of the delete question that the scripts expect for the four single-column
// tables and the address types.
const QString deleteCaption = QStringLiteral("Törlés jóváhagyás:");
const QString deleteQuestion = QStringLiteral("Biztosan törölhető ?");

// qobject_cast gives nullptr when the form found under this object name is not a CodeTableDialog.
CodeTableDialog* codeTable(const QString& objectName)
{
    return qobject_cast<CodeTableDialog*>(vem::ui::formByName(objectName));
}

// Clicks the navigator's own button, so the same handlers run as for a user's click.
void press(CodeTableDialog* d, Action action)
{
    d->DBNavigator1->button(action)->click();
}

// The text of `field` in the grid's row `row`.
QString cell(DbGrid* grid, int row, const QString& field)
{
    // columnOf maps the field name to its grid column, so the helpers work whatever the column
    // order.
    return grid->model()->index(row, grid->columnOf(field)).data().toString();
}

// The grid's row showing `text` in `field`; -1 when none does.
int rowOf(DbGrid* grid, const QString& field, const QString& text)
{
    // Scans from the top and returns the first match.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (cell(grid, r, field) == text)
            return r;
    return -1;
}

void clickCell(DbGrid* grid, int row, int column)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's
    // centre.
    const QRect rect = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types into the grid's current cell: the first key opens the editor, Enter closes it.
void typeIntoCell(DbGrid* grid, const QString& text)
{
    // A printable key sent to the grid itself starts editing the current cell and must arrive as
    // the editor's first character.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, text.left(1), Qt::NoModifier);
    QLineEdit* editor = nullptr;
    // Hidden line edits among the grid's children are passed over; of the visible ones the last
    // found is taken.
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    // On failure QVERIFY2 returns from this helper, so no keys go to a missing editor, and the
    // failure stays recorded for the test.
    QVERIFY2(editor, "no cell editor opened");
    for (const QChar c : text.mid(1))
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Return ends the edit, writing the text into the record; processEvents lets what the grid
    // queued run before the next step.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The grid's current row and the table's cursor agree; the text of `field` there.
QString currentText(CodeTableDialog* d, const QString& field)
{
    // The grid counts rows from 0 and recNo from 1: grid row 2 agrees with record 3.
    const int row = d->DBGrid1->currentIndex().row();
    // On disagreement a sentence is returned in place of a value, so the QCOMPARE receiving it
    // prints both positions.
    if (row != d->table()->recNo() - 1)
        return QStringLiteral("grid on row %1, table on %2").arg(row + 1).arg(d->table()->recNo());
    const QString shown = cell(d->DBGrid1, row, field);
    const QString held = d->table()->asString(field);
    // Shown and held text must also be equal, otherwise both are named.
    return shown == held ? shown : QStringLiteral("grid shows %1, table holds %2").arg(shown, held);
}

// Eleven settlements, several starting with accented capitals (Á, É, Ó, Ö, Ő), inserted out of
// order so the dialog's own ordering and search put them in place.
const char* settlementRows =
    "INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('7600', 'Pécs', '72'), ('3300', 'Eger', '36'), "
    "('9941', 'Őriszentpéter', '94'), ('7694', 'Abaliget', '72'), ('2030', 'Érd', '23'), ('6700', 'Szeged', '62'), "
    "('9153', 'Öttevény', '96'), ('3600', 'Ózd', '48'), ('9423', 'Ágfalva', '99'), ('5900', 'Orosháza', '68'), "
    "('8420', 'Zirc', '88')";
// Five countries: Svájc and Svédország share "Sv", and Tajvan is the first name after "Sz" in the
// order.
const char* countryRows =
    "INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('756', 'Svájc', 'CH'), ('040', 'Ausztria', 'A'), "
    "('804', 'Ukrajna', 'UA'), ('158', 'Tajvan', 'RC'), ('752', 'Svédország', 'S')";

// The expected form of one grid column; centred applies to both the cells and the title.
struct Column {
    const char* field;
    const char* title;
    int width;
    bool centred;
};

// The expected search row: the label's text, the edit's maxLength and the field the search runs
// on.
struct Search {
    const char* label;
    int maxLength;
    const char* field;
};

// The expected build of one dialog; search stays empty for a dialog with no search row.
struct Built {
    const char* className;
    const char* objectName;
    const char* caption;
    const char* tableObject;
    QList<Column> columns;
    std::optional<Search> search;
};

} // namespace

class CodeTablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void dialogsAsBuilt()
    {
        ProgramDirectory dir;
        // The forms are found through the registry once the application exists, and its data
        // module supplies the tables they must use.
        vem::app::VemsorApplication app;
        const Built dialogs[] = {
            {"TForm3", "Form3", "Ártípus törzs karbantartása:", "tbl_T_Artip", {{"ARTIP", "Ártípus", 343, false}}, {}},
            {"TForm4", "Form4", "Termék típus törzs karbantartása:", "tbl_T_Termtip", {{"TIP", "Termék típus", 343, false}}, {}},
            {"TForm5", "Form5", "Termék csoport törzs karbantartása:", "tbl_T_Termcs", {{"TCS", "Termék csoport", 343, false}}, {}},
            {"TForm6", "Form6", "Vemsor típus törzs karbantartása:", "tbl_T_Rtip", {{"RTIP", "Vemsor típus", 343, false}}, {}},
            {"TForm7", "Form7", "Település törzs karbantartása:", "tbl_T_Irsz",
             {{"IRSZ", "Ir. sz.", 50, true}, {"TELEP", "Település", 360, false}, {"TELK", "Tel. k.", 50, true}},
             Search{"Keresendő település", 38, "TELEP"}},
            {"TForm8", "Form8", "Ország törzs karbantartása:", "tbl_T_Orsz",
             {{"JEL", "Orsz. jel", 65, true}, {"MEGNEV", "Ország", 330, false}, {"KOD", "Orsz. kód", 65, true}},
             Search{"Keresendő ország", 31, "MEGNEV"}},
            {"TForm117", "Form117", "Címtár típusok karbantartása:", "tbl_T_Ctip", {{"CIMTTIP", "Címtár típus", 343, false}}, {}},
        };
        // Each entry is the short and the long hint separated by '|', in the order of the
        // navigator's actions, since hints[i] is compared with Action(i).
        const QStringList hints = {
            QStringLiteral("Első rekord|Első rekord !"),           QStringLiteral("Előző rekord|Előző rekord !"),
            QStringLiteral("Következő rekord|Következő rekord !"), QStringLiteral("Utolsó rekord|Utolsó rekord !"),
            QStringLiteral("Új rekord|Új rekord !"),                QStringLiteral("Rekord törlése|Rekord törlése !"),
            QStringLiteral("Rekord szerkesztése|Rekord szerkesztése !"), QStringLiteral("Tárolás|Tárolás !"),
            QStringLiteral("Elvetés|Elvetés !"),                   QStringLiteral("Frissítés|Frissítés !"),
        };
        for (const Built& b : dialogs) {
            const QString name = QString::fromLatin1(b.objectName);
            CodeTableDialog* d = codeTable(name);
            QVERIFY2(d, b.objectName);
            // className carries the namespace, so the expected name is prefixed with it.
            QCOMPARE(d->metaObject()->className(), QByteArray("vem::masterdata::") + b.className);
            QCOMPARE(d->windowTitle(), QString::fromUtf8(b.caption));
            QCOMPARE(d->Label1->text(), QStringLiteral("Tárolt rekordok száma"));
            QCOMPARE(d->Label2->text(), QStringLiteral("0"));
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("Label2")), d->Label2); // where the data module writes

            // The navigator: all ten buttons with their hints, on the table object's data source,
            // the grid editable on the same one.
            DbNavigator* nav = d->DBNavigator1;
            QCOMPARE(nav->visibleButtons().size(), DbNavigator::actionCount);
            for (int i = 0; i < DbNavigator::actionCount; ++i)
                QCOMPARE(nav->hint(Action(i)), hints[i]);
            // The tooltip is the part of the hint before '|'.
            QCOMPARE(nav->button(Action::Delete)->toolTip(), QStringLiteral("Rekord törlése"));
            QVERIFY(nav->dataSource());
            // The navigator's table must be the data module's table object of that name, and the
            // dialog's table() and the grid's data source must be the same.
            QCOMPARE(nav->dataSource()->table(), app.dataModule()->table(QString::fromLatin1(b.tableObject)));
            QCOMPARE(d->table(), nav->dataSource()->table());
            QCOMPARE(d->DBGrid1->dataSource(), nav->dataSource());
            QVERIFY(!d->DBGrid1->isReadOnly());

            QCOMPARE(d->DBGrid1->columns().size(), b.columns.size());
            for (qsizetype i = 0; i < b.columns.size(); ++i) {
                const Column& c = b.columns[i];
                const auto& got = d->DBGrid1->columns()[i];
                QCOMPARE(got.field, QString::fromLatin1(c.field));
                QCOMPARE(got.title, QString::fromUtf8(c.title));
                QCOMPARE(d->DBGrid1->columnWidth(int(i)), c.width);
                // Only the horizontal bits are compared, so a vertical alignment on a column does
                // not matter.
                const Qt::Alignment expected = c.centred ? Qt::AlignHCenter : Qt::AlignLeft;
                QCOMPARE(got.alignment & Qt::AlignHorizontal_Mask, expected);
                QCOMPARE(got.titleAlignment & Qt::AlignHorizontal_Mask, expected);
            }

            // Enter presses no button; the first four have no button at all.
            const auto buttons = d->findChildren<QPushButton*>();
            // An auto-default push button would take Enter in the dialog; none may be.
            for (QPushButton* p : buttons)
                QVERIFY(!p->autoDefault() && !p->isDefault());
            // Dialogs without a search row have no push button at all, and their search members
            // are null.
            if (!b.search) {
                QVERIFY(buttons.isEmpty());
                QVERIFY(!d->Edit1 && !d->Label3 && !d->BitBtn1);
                QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("Edit1")));
                continue;
            }
            QCOMPARE(d->Label3->text(), QString::fromUtf8(b.search->label));
            QCOMPARE(d->Edit1->maxLength(), b.search->maxLength);
            // The searched field is read from the dialog's parameters, not from the edit.
            QCOMPARE(d->params().search->field, QString::fromLatin1(b.search->field));
            QCOMPARE(d->BitBtn1->text(), QStringLiteral("Befejezés"));
            QCOMPARE(vem::forms::hintOf(d->BitBtn1), QStringLiteral("Befejezés !"));
            // The finishing button is the only push button.
            QCOMPARE(buttons, QList<QPushButton*>{d->BitBtn1});
        }
    }

    // The four dialogs whose table has one column; table and field names are the server's.
    void codeTableRowsThroughTheDialog_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("price types") << QStringLiteral("Form3") << QStringLiteral("T_artip") << QStringLiteral("ARTIP");
        QTest::newRow("product types") << QStringLiteral("Form4") << QStringLiteral("T_termtip") << QStringLiteral("TIP");
        QTest::newRow("product groups") << QStringLiteral("Form5") << QStringLiteral("T_termcs") << QStringLiteral("TCS");
        QTest::newRow("warehouse types") << QStringLiteral("Form6") << QStringLiteral("T_rtip") << QStringLiteral("RTIP");
    }

    // A row another user holds: the key that began the cell's edit waits for the lock question;
    // after "Igen" (the row free by then) the cell holds it, and what follows, as typed.
    void keyKeptAfterTheLockQuestion_data() { codeTableRowsThroughTheDialog_data(); }
    // Another connection holds every row with SELECT ... FOR UPDATE inside an open transaction, so
    // the dialog's attempt to edit finds the row locked and asks.
    void keyKeptAfterTheLockQuestion()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, field);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('Kisker')").arg(table, field));
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(form);
        d->show();
        QSqlDatabase other = db->openConnection();
        QSqlQuery holder(other);
        QVERIFY(holder.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(holder.exec(QStringLiteral("SELECT * FROM `%1` FOR UPDATE").arg(table)));
        {
            MessageScript script;
            script.expect(QStringLiteral("Figyelem:"), QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"),
                          Answer::Yes)
                .whileShown([&](QMessageBox*) { holder.exec(QStringLiteral("ROLLBACK")); });
            // The 'N' typed first is the key that starts the edit and meets the lock; the cell
            // must still begin with it.
            typeIntoCell(d->DBGrid1, QStringLiteral("Nagyker"));
            VEM_VERIFY_SCRIPT(script);
        }
        press(d, Action::Post);
        // The only row holds the whole word typed, so no key was lost to the question.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT `%2` FROM `%1`").arg(table, field)), QStringList{"Nagyker"});
        d->close();
    }

    void codeTableRowsThroughTheDialog()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, field);
        VEM_SCHEMA_DATABASE(db);
        // Two rows before the dialog opens; stored orders by the field, so each comparison is
        // independent of the server's row order.
        VEM_EXEC(db, QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('Kisker'), ('Nagyker')").arg(table, field));
        const QString stored = QStringLiteral("SELECT `%2` FROM `%1` ORDER BY `%2`").arg(table, field);
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(form);
        DbGrid* grid = d->DBGrid1;
        d->show();
        // The count is read when the dialog is shown.
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // A new row typed into the grid and stored with the navigator.
        press(d, Action::Insert);
        typeIntoCell(grid, QStringLiteral("Import"));
        press(d, Action::Post);
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Import", "Kisker", "Nagyker"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));

        // Changed in its cell, stored; the count stays.
        QCOMPARE(currentText(d, field), QStringLiteral("Import"));
        typeIntoCell(grid, QStringLiteral("Importőr"));
        press(d, Action::Post);
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Importőr", "Kisker", "Nagyker"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        QCOMPARE(currentText(d, field), QStringLiteral("Importőr"));

        // Deleting asks: no keeps the row and the count, yes deletes and counts again.
        {
            MessageScript script;
            // No comes first and must keep the row and the count; the Yes that follows removes the
            // current row, "Importőr".
            script.expect(deleteCaption, deleteQuestion, Answer::No);
            press(d, Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Importőr", "Kisker", "Nagyker"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        {
            MessageScript script;
            script.expect(deleteCaption, deleteQuestion, Answer::Yes);
            press(d, Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Kisker", "Nagyker"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // The grid's rows drop with the server's.
        QCOMPARE(grid->model()->rowCount(), 2);

        // Deleting straight from the grid asks as well.
        {
            MessageScript script;
            script.expect(deleteCaption, deleteQuestion, Answer::Yes);
            grid->setFocus();
            // Ctrl+Delete is the grid's own delete key, and it must ask the same question as the
            // navigator button.
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
            VEM_VERIFY_SCRIPT(script);
        }
        // Only the count is checked: which of the two rows goes depends on where the cursor stood.
        QCOMPARE(serverColumn(*db, stored).size(), 1);
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
    }

    void settlementsAndCountriesDeleteWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("fromGrid");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("left");
        // Two settlements share a post code: only the one the user is on goes.
        const QString settlements = QStringLiteral(
            "INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('2000', 'Szentendre', '26'), ('2000', 'Pismány', '26'), "
            "('1011', 'Budapest', '1')");
        // CONCAT gives strings such as "2000 Pismány"; Szentendre and Pismány share 2000, so the
        // expected list shows that only the one row went.
        const QString leftSettlements = QStringLiteral("SELECT CONCAT(IRSZ, ' ', TELEP) FROM Irsz ORDER BY TELEP");
        QTest::newRow("settlement, navigator") << QStringLiteral("Form7") << settlements << QStringLiteral("TELEP")
                                               << QStringLiteral("Pismány") << false << leftSettlements
                                               << QStringList{"1011 Budapest", "2000 Szentendre"};
        QTest::newRow("settlement, grid") << QStringLiteral("Form7") << settlements << QStringLiteral("TELEP")
                                          << QStringLiteral("Szentendre") << true << leftSettlements
                                          << QStringList{"1011 Budapest", "2000 Pismány"};
        QTest::newRow("country, navigator") << QStringLiteral("Form8") << QString::fromUtf8(countryRows) << QStringLiteral("MEGNEV")
                                            << QStringLiteral("Svájc") << false << QStringLiteral("SELECT MEGNEV FROM Orsz ORDER BY MEGNEV")
                                            << QStringList{"Ausztria", "Svédország", "Tajvan", "Ukrajna"};
    }

    void settlementsAndCountriesDeleteWithoutAQuestion()
    {
        QFETCH(QString, form);
        QFETCH(QString, rows);
        QFETCH(QString, field);
        QFETCH(QString, deleted);
        QFETCH(bool, fromGrid);
        QFETCH(QString, stored);
        QFETCH(QStringList, left);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, rows);
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(form);
        d->show();
        // The count before the delete is the server's, and the label must show it.
        const int before = serverColumn(*db, stored).size();
        QCOMPARE(d->Label2->text(), QString::number(before));

        // A script with no expectations: any question or message box shown before the verify fails
        // it.
        MessageScript quiet; // no question, no message
        // Column 1 is TELEP in the settlements dialog and MEGNEV in the countries one, per their
        // builds; clicking it moves the cursor to the row to delete.
        clickCell(d->DBGrid1, rowOf(d->DBGrid1, field, deleted), 1);
        // The cursor must be on the clicked row, since that row is the one that goes.
        QCOMPARE(currentText(d, field), deleted);
        if (fromGrid) {
            d->DBGrid1->setFocus();
            QTest::keyClick(d->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            press(d, Action::Delete);
        }
        VEM_VERIFY_SCRIPT(quiet);
        // The server keeps exactly the others, the count drops by one, and the grid no longer
        // shows the deleted text.
        QCOMPARE(serverColumn(*db, stored), left);
        QCOMPARE(d->Label2->text(), QString::number(before - 1));
        QCOMPARE(rowOf(d->DBGrid1, field, deleted), -1);
    }

    // Both search dialogs are shown, then their tables are ordered by another column; each search
    // must first set the order back to the searched field, which the last check of each step
    // confirms.
    void nearestRowSearch()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QString::fromUtf8(settlementRows));
        VEM_EXEC(db, QString::fromUtf8(countryRows));
        RunningApp running(*db);
        codeTable(QStringLiteral("Form7"))->show();
        codeTable(QStringLiteral("Form8"))->show();
        // Another dialog has since ordered the tables by other columns.
        running.data().tbl_T_Irsz->setIndexFieldNames(QStringLiteral("IRSZ"));
        running.data().tbl_T_Orsz->setIndexFieldNames(QStringLiteral("KOD"));
        const struct {
            const char* form;
            const char* field;
            const char* text; //!< set as a whole; "+x" types x, "-" takes the last character back
            const char* found;
        } steps[] = {
            // Every change searches, typed or set; the table is ordered by the column first.
            {"Form7", "TELEP", "Pécs", "Pécs"},
            {"Form7", "TELEP", "Ag", "Ágfalva"}, // accents weigh nothing against their letter
            {"Form7", "TELEP", "Er", "Érd"},
            {"Form7", "TELEP", "Oz", "Ózd"},
            {"Form7", "TELEP", "Ö", "Őriszentpéter"}, // Ö and Ő share a place after O
            {"Form7", "TELEP", "Pécsvárad", "Szeged"}, // no such name: the next one
            {"Form7", "TELEP", "Zs", "Zirc"},          // after every row: the last one
            {"Form7", "TELEP", "", "Abaliget"},        // empty: the first one
            {"Form8", "MEGNEV", "+S", "Svájc"},
            {"Form8", "MEGNEV", "+z", "Tajvan"}, // "Sz" before any name beginning with it
            {"Form8", "MEGNEV", "-", "Svájc"},
            {"Form8", "MEGNEV", "sz", "Tajvan"}, // letter case counts no more than in the order
            {"Form8", "MEGNEV", "Ukrajnai", "Ukrajna"},
            {"Form8", "MEGNEV", "", "Ausztria"},
        };
        // Steps run in order and the "+" and "-" steps build on the text the previous step left:
        // "+S" then "+z" make "Sz", and "-" takes it back to "S".
        for (const auto& s : steps) {
            CodeTableDialog* d = codeTable(QString::fromLatin1(s.form));
            const QString text = QString::fromUtf8(s.text);
            d->Edit1->setFocus();
            // keyClicks types onto whatever the edit holds, one change per key; setText replaces
            // the whole text in one change.
            if (text.startsWith(u'+'))
                QTest::keyClicks(d->Edit1, text.mid(1));
            else if (text == u"-")
                QTest::keyClick(d->Edit1, Qt::Key_Backspace);
            else
                d->Edit1->setText(text);
            // The failure message names the dialog and the edit's text as it stood.
            const QString what = QStringLiteral("%1 \"%2\"").arg(QLatin1String(s.form), d->Edit1->text());
            // currentText also checks that the grid and the table are on the same row.
            QVERIFY2(currentText(d, QString::fromLatin1(s.field)) == QString::fromUtf8(s.found),
                     qPrintable(what + QStringLiteral(": ") + currentText(d, QString::fromLatin1(s.field))));
            QCOMPARE(d->table()->indexFieldNames(), QString::fromLatin1(s.field));
        }
    }

    void searchDatabaseErrors()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db, false);
        auto& data = running.data();
        // The rows are read when first used: nothing shown reads them before the search does.
        data.dataSource(QStringLiteral("dsr_T_Irsz"))->setEnabled(false);
        data.dataSource(QStringLiteral("dsr_T_Orsz"))->setEnabled(false);
        // The tables are opened while they still exist; dropping them afterwards makes the first
        // read of the rows, in the search, fail.
        data.openTables();
        VEM_EXEC(db, QStringLiteral("DROP TABLE Irsz"));
        VEM_EXEC(db, QStringLiteral("DROP TABLE Orsz"));
        MessageScript script;
        script.expect(QStringLiteral("Település keresés:"), QStringLiteral("Hiba történt !!!"))
            .expect(QStringLiteral("Ország keresés:"), QStringLiteral("Hiba történt !!!"));
        // Setting the text searches without the dialog being shown; each failure must be told with
        // its own search's caption, settlements first.
        codeTable(QStringLiteral("Form7"))->Edit1->setText(QStringLiteral("Sze"));
        codeTable(QStringLiteral("Form8"))->Edit1->setText(QStringLiteral("Sz"));
        VEM_VERIFY_SCRIPT(script);
    }

    void showingEmptiesTheSearchAndOrdersTheTable()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QString::fromUtf8(settlementRows));
        RunningApp running(*db);
        vem::db::Table* irsz = running.data().tbl_T_Irsz;
        CodeTableDialog* d = codeTable(QStringLiteral("Form7"));
        d->show();
        // All eleven settlement rows are counted.
        QCOMPARE(d->Label2->text(), QStringLiteral("11"));
        // Showing ordered the table by settlement name.
        QCOMPARE(irsz->indexFieldNames(), QStringLiteral("TELEP"));
        d->Edit1->setFocus();
        QTest::keyClicks(d->Edit1, "Sze");
        // "Sze" is no name, so the cursor goes to the first one after it, Szeged.
        QCOMPARE(currentText(d, QStringLiteral("TELEP")), QStringLiteral("Szeged"));

        // Enter moves nowhere and presses nothing; Escape does not close; "Befejezés" does.
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        QVERIFY(d->isVisible());
        QCOMPARE(d->focusWidget(), d->Edit1);
        QTest::keyClick(d->Edit1, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        QVERIFY(!d->isVisible());

        // Elsewhere the table is ordered by post code and moved; showing again empties the
        // search, which goes to the first settlement by name.
        irsz->setIndexFieldNames(QStringLiteral("IRSZ"));
        irsz->last();
        // Ordered by post code the last row is Őriszentpéter, as 9941 is the highest code among
        // the inserted rows.
        QCOMPARE(irsz->asString(u"TELEP"), QStringLiteral("Őriszentpéter"));
        d->show();
        // Showing emptied the edit, and that search for empty text goes to the first name,
        // Abaliget, in grid row 0.
        QCOMPARE(d->Edit1->text(), QString());
        QCOMPARE(irsz->indexFieldNames(), QStringLiteral("TELEP"));
        QCOMPARE(currentText(d, QStringLiteral("TELEP")), QStringLiteral("Abaliget"));
        QCOMPARE(d->DBGrid1->currentIndex().row(), 0);
        d->close();

        // With the search already empty nothing searches: the order is set and the row kept.
        irsz->setIndexFieldNames(QStringLiteral("IRSZ"));
        // locate moves the cursor to Pécs without touching the order, so the show below is what
        // sets it.
        QVERIFY(irsz->locate(u"TELEP", QStringLiteral("Pécs")));
        d->show();
        QCOMPARE(irsz->indexFieldNames(), QStringLiteral("TELEP"));
        QCOMPARE(currentText(d, QStringLiteral("TELEP")), QStringLiteral("Pécs"));
    }

    // The count follows the rows as the table last read them, not the server's current rows.
    void refreshButtonBringsTheCountUpToDate()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('Raktár'), ('Üzlet')"));
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(QStringLiteral("Form6"));
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // Another workstation adds rows: the count shown is of the rows as last read, also
        // when the dialog is shown again.
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('Műhely'), ('Bolt'), ('Szín')"));
        // Closing and showing again reads nothing: the five rows on the server still show as 2.
        d->close();
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QCOMPARE(d->DBGrid1->model()->rowCount(), 2);

        // The refresh reads again: 2 old rows plus 3 added give 5, in the label and in the grid.
        press(d, Action::Refresh);
        QCOMPARE(d->Label2->text(), QStringLiteral("5"));
        QCOMPARE(d->DBGrid1->model()->rowCount(), 5);
        // The other buttons leave the count alone.
        VEM_EXEC(db, QStringLiteral("DELETE FROM T_rtip WHERE RTIP = 'Bolt'"));
        press(d, Action::Last);
        press(d, Action::First);
        QCOMPARE(d->Label2->text(), QStringLiteral("5"));
    }

    // The address types: one typed twice is stored twice; the count shows the rows stored at the
    // opening and after a refresh, a post and a deletion, also a post while the dialog is closed.
    void addressTypes()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Partner')"));
        const QString stored = QStringLiteral("SELECT CIMTTIP FROM T_Ctip ORDER BY CIMTTIP");
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(QStringLiteral("Form117"));
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        // A row added behind the dialog is counted only after the refresh.
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Másik gépé')"));
        press(d, Action::Refresh);
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // Each pass adds another "Magán" row: the count is 3 after the first and 4 after the
        // second.
        for (int i = 0; i < 2; ++i) {
            press(d, Action::Insert);
            typeIntoCell(d->DBGrid1, QStringLiteral("Magán"));
            press(d, Action::Post);
            QCOMPARE(d->Label2->text(), QString::number(3 + i));
        }
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Magán", "Magán", "Másik gépé", "Partner"}));
        {
            MessageScript script;
            script.expect(deleteCaption, deleteQuestion, Answer::Yes);
            // The cursor is on the "Magán" just posted; only one of the two goes, leaving 3.
            press(d, Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, stored), (QStringList{"Magán", "Másik gépé", "Partner"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        d->close();
        // A post while the dialog is closed counts too.
        vem::db::Table& types = *running.data().tbl_T_Ctip;
        for (const QString& type : {QStringLiteral("Szállító"), QStringLiteral("Vevő")}) {
            types.append();
            types.setValue(u"CIMTTIP", type);
            types.post();
        }
        QCOMPARE(d->Label2->text(), QStringLiteral("5"));
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("5"));
    }

    void mainWindowCommandsOpenTheDialogs()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        vem::app::TForm1* main = running.app.mainWindow();
        const struct {
            std::function<void()> command;
            const char* form;
            const char* rows;
            int count;
        } commands[] = {
            {[main] { main->rtpus1Click(); }, "Form3", "INSERT INTO T_artip VALUES ('Nagyker')", 1},
            {[main] { main->ermktpus1Click(); }, "Form4", "INSERT INTO T_termtip VALUES ('Alkatrész'), ('Gép')", 2},
            {[main] { main->ermkcsoport1Click(); }, "Form5", "INSERT INTO T_termcs VALUES ('Vas'), ('Fa'), ('Üveg')", 3},
            {[main] { main->Vemsrtpus1Click(); }, "Form6", "INSERT INTO T_rtip VALUES ('Raktár')", 1},
            {[main] { main->Irnytszm1Click(); }, "Form7", settlementRows, 11},
            {[main] { main->Orszg1Click(); }, "Form8", countryRows, 5},
        };
        // Each command opens its dialog modally; the script's handler sees it by object name and
        // records the count it shows.
        for (const auto& c : commands) {
            // Rows added after the tables were read: the command reads them again before showing.
            VEM_EXEC(db, QString::fromUtf8(c.rows));
            QString shownCount;
            ModalScript modal;
            modal.expect(QString::fromLatin1(c.form), [&](QDialog* dialog) {
                // Anything but a code table records a text that the QCOMPARE below prints in place
                // of a count.
                shownCount = qobject_cast<CodeTableDialog*>(dialog) ? qobject_cast<CodeTableDialog*>(dialog)->Label2->text()
                                                                     : QStringLiteral("not a code table");
            });
            c.command();
            VEM_VERIFY_SCRIPT(modal);
            // The expected count is the number of rows just inserted into that table, so the
            // dialog must show rows read after the insert.
            QCOMPARE(shownCount, QString::number(c.count));
        }
    }

    // A table gone from the database (dropped by an administrator): "Frissítés" tells it once,
    // however many controls read the rows again in that step; the next press tells it again.
    void missingTableToldOncePerRefresh()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        const struct {
            const char* form;
            const char* table;
        } dialogs[] = {{"Form3", "T_artip"}, {"Form117", "T_Ctip"}, {"Form7", "Irsz"}, {"Form27", "Termek"}, {"Form116", "Cimtar"}};
        for (const auto& c : dialogs) {
            auto* d = qobject_cast<QWidget*>(vem::ui::formByName(QString::fromLatin1(c.form)));
            QVERIFY2(d, c.form);
            d->show();
            // Renaming keeps the rows; the table gets its name back after both presses.
            VEM_EXEC(db, QStringLiteral("RENAME TABLE %1 TO %1_el").arg(QLatin1String(c.table)));
            auto* navigator = d->findChild<vem::forms::DbNavigator*>(QStringLiteral("DBNavigator1"));
            QVERIFY2(navigator, c.form);
            QToolButton* refresh = navigator->button(vem::forms::DbNavigator::Action::Refresh);
            // The expected message is a fixed Hungarian line, a newline, then the server's error
            // naming the database and the table.
            const QString told = QStringLiteral("Hiányzik egy adattábla vagy az adatbázis !\nTable '%1.%2' doesn't exist")
                                     .arg(db->name(), QLatin1String(c.table));
            // A programmatic click and a real mouse click are both tried, each with a fresh script
            // expecting exactly this one message.
            for (const bool mouse : {false, true}) {
                MessageScript messages;
                messages.expectPlain(told);
                if (mouse)
                    QTest::mouseClick(refresh, Qt::LeftButton);
                else
                    refresh->click();
                QTest::qWait(50); // what the step left to the event loop
                QString why;
                // verify fills why with what went wrong, and the form name is put before it.
                QVERIFY2(messages.verify(&why), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.form), why)));
            }
            VEM_EXEC(db, QStringLiteral("RENAME TABLE %1_el TO %1").arg(QLatin1String(c.table)));
            // Hidden before the next form, so one of these dialogs is on screen at a time.
            d->hide();
        }
    }

    // A refresh that fails (the table renamed away meanwhile) leaves the grid without rows and
    // the label without a count, never the earlier count over an empty grid; the next refresh
    // that reads shows both again.
    void failedRefreshLeavesGridAndCountAgreeing()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_artip (ARTIP) VALUES ('Nagyker'), ('Kisker')"));
        RunningApp running(*db);
        CodeTableDialog* d = codeTable(QStringLiteral("Form3"));
        d->show();
        // Both rows were read when the dialog was shown.
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QCOMPARE(d->DBGrid1->model()->rowCount(), 2);
        VEM_EXEC(db, QStringLiteral("RENAME TABLE T_artip TO T_artip_el"));
        {
            MessageScript messages;
            messages.expectPlain(QStringLiteral("Hiányzik egy adattábla vagy az adatbázis !\nTable '%1.T_artip' doesn't exist").arg(db->name()));
            press(d, Action::Refresh);
            // The message may come from the event loop after the press returns; QTRY_VERIFY keeps
            // processing events until it is seen or the wait runs out.
            QTRY_VERIFY(messages.seen().size() == 1); // told from the event loop, maybe
            VEM_VERIFY_SCRIPT(messages);
        }
        // The failed read leaves no rows, and the label is empty rather than 0 or the earlier 2.
        QCOMPARE(d->DBGrid1->model()->rowCount(), 0);
        QCOMPARE(d->Label2->text(), QString());

        VEM_EXEC(db, QStringLiteral("RENAME TABLE T_artip_el TO T_artip"));
        // With the name back, the next refresh reads both rows and counts them again.
        press(d, Action::Refresh);
        QCOMPARE(d->DBGrid1->model()->rowCount(), 2);
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        d->hide();
    }
};

// QTEST_MAIN creates a full application object, which the dialogs and widgets need.
QTEST_MAIN(CodeTablesTest)
#include "code_tables_test.moc"
