// The four commands that delete every row of a master table, as a table of cases: an empty table
// refused, the question with the server's count whatever the table object's filter hides, no
// keeping every row, yes emptying the table and leaving its object open and empty, and a row
// held in edit on another workstation failing the table lock with nothing emptied.
#include "tests/app/app_fixture.h"
#include "tests/db/db_fixture.h"

#include "platform/db/table.h"
#include "platform/ui/exceptions.h"

#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>

using namespace vem::test;
using vem::ui::Answer;

namespace {

struct Emptying {
    const char* item;   // the menu item
    const char* table;
    const char* column; // a text column to fill and filter by
    const char* refusal;
    const char* head;
    const char* caption;
};

const Emptying cases[] = {
    {"sszesadattrlse1", "Gyarto", "GYART", "Üres a gyártó adattábla !!!", "A gyártó adattáblában ",
     "Gyártó adattábla adatainak törlése:"},
    {"sszesadattrlse2", "Szall", "SZALL", "Üres a szállító adattábla !!!", "A szállító adattáblában ",
     "Szállító adattábla adatainak törlése:"},
    {"sszesadattrlse4", "Termek", "MEGN", "Üres a termék adattábla !!!", "A termék adattáblában ",
     "Termék adattábla adatainak törlése:"},
    {"sszesadattrlse3", "Cimtar", "NEV", "Üres a címtár adattábla !!!", "A címtár adattáblában ",
     "Címtár adattábla adatainak törlése:"},
};

QString question(const Emptying& c, int count)
{
    return QString::fromUtf8(c.head) + QString::number(count) + QStringLiteral(" rekord van.  Biztosan törli az összes adatot ?");
}

int serverCount(TestDatabase& db, const char* table)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QString::fromLatin1(table))).value(0).toInt();
}

} // namespace

class TableEmptyingCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyingAWholeTable()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        VEM_EXEC(db, QStringLiteral("INSERT INTO `Vkod_tmp` () VALUES ()"));
        LoggedInApplication r(*db);
        for (const Emptying& c : cases) {
            const QString table = QString::fromLatin1(c.table);
            const QString column = QString::fromLatin1(c.column);
            const QString caption = QString::fromUtf8(c.caption);
            auto* item = r.main->MainMenu1->findChild<QAction*>(QString::fromLatin1(c.item));
            QVERIFY2(item, c.item);
            vem::db::Table* object = r.app.dataModule()->table(vem::data::findSchemaTable(table)->objectName);
            QVERIFY(object);
            // Empty: refused before any question.
            {
                MessageScript messages;
                messages.expect(QStringLiteral("Figyelem:"), QString::fromUtf8(c.refusal));
                item->trigger();
                VEM_VERIFY_SCRIPT(messages);
            }
            // Three rows, the object filtered to one of them: the question counts all three.
            for (const char* value : {"alma", "barack", "citrom"})
                VEM_EXEC(db, QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('%3')").arg(table, column, QString::fromLatin1(value)));
            object->setFilter(QStringLiteral("%1 = 'alma'").arg(column));
            object->setFiltered(true);
            object->refresh();
            QCOMPARE(object->recordCount(), 1);
            {
                MessageScript messages;
                // The real box: Enter answers "Nem".
                messages.expect(caption, question(c, 3), Answer::No).whileShown([](QMessageBox* box) {
                    QTest::keyClick(box, Qt::Key_Return);
                    QVERIFY(box->clickedButton());
                    QCOMPARE(box->clickedButton()->text(), QStringLiteral("Nem"));
                });
                item->trigger();
                VEM_VERIFY_SCRIPT(messages);
                QCOMPARE(serverCount(*db, c.table), 3);
            }
            // A row held in edit on another workstation: the table lock fails within the short
            // wait, told in Hungarian with the server's text under it, and nothing is emptied.
            {
                Workstation other(*db);
                auto held = other.table(table, column, column);
                QVERIFY(held->locate(column, QStringLiteral("barack")));
                held->edit();
                MessageScript messages;
                messages.expect(caption, question(c, 3), Answer::Yes);
                messages.expectPlain(QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !\n"
                                                    "Lock wait timeout exceeded; try restarting transaction"));
                item->trigger();
                VEM_VERIFY_SCRIPT(messages);
                held->cancel();
                QCOMPARE(serverCount(*db, c.table), 3);
            }
            // Yes: emptied on the server, the object open and empty with its filter kept.
            {
                MessageScript messages;
                messages.expect(caption, question(c, 3), Answer::Yes);
                messages.expect(caption, QStringLiteral("Összes rekord törölve !!!"));
                item->trigger();
                VEM_VERIFY_SCRIPT(messages);
                QCOMPARE(serverCount(*db, c.table), 0);
                QVERIFY(object->isOpen());
                QVERIFY(object->isEmpty());
            }
            object->setFiltered(false);
            // The work table of labels is never emptied here: other workstations' runs share it.
            QCOMPARE(serverCount(*db, "Vkod_tmp"), 1);
        }
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    TableEmptyingCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "table_emptying_commands_test.moc"
