// The count beside the rows of every master-data dialog that shows one: a refresh refused by
// another session's write lock on the table is told once, and the rows a later move reads (one
// more stored elsewhere meanwhile) stand beside their own count, not the figure from before.
#include "platform/forms/db_navigator.h"
#include "platform/ui/form_registry.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QDialog>
#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using Action = vem::forms::DbNavigator::Action;

namespace {

// The exact text the refused refresh must show as a plain message: the application's own sentence,
// then on a new line the server's lock-wait error.
const QString lockRefusal = QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !\n"
                                           "Lock wait timeout exceeded; try restarting transaction");

//! A dialog with a count, its table, the columns its rows are stored by, three rows and the
//! fourth that another workstation stores.
struct CountCase {
    // Name the form registry resolves into the dialog under test; it also names the data row.
    const char* form;
    const char* table;
    // Listed in the same order as the values of each tuple in rows and fourth.
    const char* columns;
    // A VALUES list of three tuples, spliced unchanged into the INSERT; the expected count of 3
    // rests on there being exactly three.
    const char* rows;
    const char* fourth;
};

// Form20 and Form23 both work on Vemsor, so they share these columns and rows.
const char* const warehouseColumns = "RNEV, RTIP, VEMZKOD";
const char* const warehouseRows = "('Alfa', 'Bolt', 'A'), ('Béta', 'Bolt', 'B'), ('Gamma', 'Bolt', 'C')";
const char* const warehouseFourth = "('Delta', 'Bolt', 'D')";
const char* const productRows = "('Alfa'), ('Béta'), ('Gamma')";

// Each entry becomes one data row of the test, named by its form.
const CountCase cases[] = {
    {"Form20", "Vemsor", warehouseColumns, warehouseRows, warehouseFourth},
    {"Form23", "Vemsor", warehouseColumns, warehouseRows, warehouseFourth},
    {"Form11", "Gyarto", "GYART", productRows, "('Delta')"},
    {"Form10", "Gyarto", "GYART", productRows, "('Delta')"},
    {"Form15", "Szall", "SZALL", productRows, "('Delta')"},
    {"Form14", "Szall", "SZALL", productRows, "('Delta')"},
    {"Form115", "Cimtar", "NEV", productRows, "('Delta')"},
    {"Form116", "Cimtar", "NEV", productRows, "('Delta')"},
    {"Form25", "Termek", "MEGN", productRows, "('Delta')"},
    {"Form27", "Termek", "MEGN", productRows, "('Delta')"},
    {"Form3", "T_artip", "ARTIP", productRows, "('Delta')"},
    {"Form4", "T_termtip", "TIP", productRows, "('Delta')"},
    {"Form5", "T_termcs", "TCS", productRows, "('Delta')"},
    {"Form6", "T_rtip", "RTIP", productRows, "('Delta')"},
    {"Form7", "Irsz", "IRSZ, TELEP", "('1111', 'Alfa'), ('2222', 'Béta'), ('3333', 'Gamma')", "('4444', 'Delta')"},
    {"Form8", "Orsz", "KOD, MEGNEV", "('AL', 'Alfa'), ('BE', 'Béta'), ('GA', 'Gamma')", "('DE', 'Delta')"},
    {"Form117", "T_Ctip", "CIMTTIP", productRows, "('Delta')"},
};

// Builds the statement by text substitution; for Form7 it gives INSERT INTO `Irsz` (IRSZ, TELEP)
// VALUES ('1111', 'Alfa'), ('2222', 'Béta'), ('3333', 'Gamma').
QString insert(const CountCase& c, const char* values)
{
    return QStringLiteral("INSERT INTO `%1` (%2) VALUES %3")
        .arg(QLatin1String(c.table), QLatin1String(c.columns), QString::fromUtf8(values));
}

} // namespace

class RowCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A message box the test did not script fails the run instead of blocking it.
    void initTestCase() { failOnUnscriptedDialogs(); }

    void countStandsBesideTheRowsShown_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(cases)); ++i)
            QTest::newRow(cases[i].form) << i;
    }
    void countStandsBesideTheRowsShown()
    {
        QFETCH(int, index);
        const CountCase& c = cases[index];
        // Each data row starts from its own database, so the count begins at the three rows
        // inserted before the application starts.
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, insert(c, c.rows));
        RunningApp running(*db);
        auto* d = qobject_cast<QDialog*>(vem::ui::formByName(QString::fromLatin1(c.form)));
        QVERIFY(d);
        d->show();
        auto* count = d->findChild<QLabel*>(QStringLiteral("Label2"));
        auto* navigator = d->findChild<vem::forms::DbNavigator*>(QStringLiteral("DBNavigator1"));
        QVERIFY(count && navigator);
        QCOMPARE(count->text(), QStringLiteral("3"));

        // A second connection stands for another session; while its write lock holds, the dialog's
        // refresh cannot read the table and is refused.
        QSqlDatabase locker = db->openConnection();
        QSqlQuery l(locker);
        VEM_VERIFY_SQL(l, l.exec(QStringLiteral("LOCK TABLES `%1` WRITE").arg(QLatin1String(c.table))));
        {
            MessageScript messages;
            messages.expectPlain(lockRefusal);
            navigator->button(Action::Refresh)->click();
            QCoreApplication::processEvents(); // what the step left to the event loop
            // The script must have seen the refusal once and no further message.
            VEM_VERIFY_SCRIPT(messages);
        }
        // The lock is released first, since the insert through db would otherwise wait on it.
        VEM_VERIFY_SQL(l, l.exec(QStringLiteral("UNLOCK TABLES")));

        // The fourth row is stored outside the dialog; moving to the last row makes the dialog
        // read again, so its count must now say 4, not the 3 it showed before.
        VEM_EXEC(db, insert(c, c.fourth));
        navigator->button(Action::Last)->click();
        QCOMPARE(count->text(), QStringLiteral("4"));
        d->hide();
    }
};

QTEST_MAIN(RowCountsTest)
#include "row_counts_test.moc"
