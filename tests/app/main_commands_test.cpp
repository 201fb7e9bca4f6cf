// The main window's commands as the table of rows lists them, run from their menu item or tool
// button against a server: the tables each re-reads (rows inserted by another connection show
// up only in those), the notices that empty tables give, the test on the rows as last read, the
// current-warehouse test of the movement commands, and the dialog or layout each opens.
#include "tests/app/app_fixture.h"
#include "tests/app/command_table.h"

#include "data/schema/schema.h"
#include "platform/ui/exceptions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::ui::Answer;

namespace {

const QString warning = QStringLiteral("Figyelem:");
const QString noWarehouseChosen = QStringLiteral("Nincs kiválasztva a használni kívánt vemsor !!!");
const QString exitQuestion = QStringLiteral("Biztosan be kívánja fejezni a program használatát ?");

QList<CommandRow> commands()
{
    QString error;
    QList<CommandRow> out;
    for (const CommandRow& row : readCommandTable(QStringLiteral(VEM_MAIN_WINDOW_TABLE), &error))
        if (row.isCommand())
            out << row;
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    return out;
}

// The application on one workstation, logged in to the test database with every table open,
// and the test's own connection as a second workstation that changes the rows.
class Running {
public:
    explicit Running(TestDatabase& db)
        : m_db(db)
    {
        auto* data = app.dataModule();
        data->UniConnection1->setSettings({db.server().host, db.server().port, db.server().user, db.server().password, db.name()});
        data->UniConnection1->open();
        data->openTables();
        main = app.mainWindow();
    }

    vem::data::Workstation& workstation() const { return app.dataModule()->workstation(); }

    vem::db::Table* object(const QString& table) const
    {
        return app.dataModule()->table(vem::data::findSchemaTable(table)->objectName);
    }

    static QStringList allTables()
    {
        QStringList names;
        for (const auto& t : vem::data::schemaTables())
            names << t.name;
        return names;
    }

    void insertRow(const QString& table)
    {
        // A warehouse has a name and a slot, so that the lists that show a warehouse by name open
        // it; not the current warehouse's name, which the commands' own tests look for.
        // A product has a minimum and an optimal stock, so that the stock-level views have one
        // to show.
        const QString values = table == u"Vemsor"   ? QStringLiteral("(RNEV, VEMZKOD) VALUES ('Raktár', 'C')")
                               : table == u"Termek" ? QStringLiteral("(MINKESZL, OKESZL, AKTK) VALUES (5, 5, 1)")
                                                    : QStringLiteral("() VALUES ()");
        QSqlQuery q(m_db.connection());
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO `%1` %2").arg(table, values)), qPrintable(q.lastError().text()));
    }
    void deleteRows(const QString& table)
    {
        QSqlQuery q(m_db.connection());
        QVERIFY2(q.exec(QStringLiteral("DELETE FROM `%1`").arg(table)), qPrintable(q.lastError().text()));
    }
    int serverCount(const QString& table)
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    //! Every table holds a row on the server, and this workstation has read it.
    void fillEveryTable()
    {
        for (const QString& t : allTables()) {
            insertRow(t);
            object(t)->refresh();
        }
    }

    //! What the workstation holds of each table, as last read.
    QHash<QString, int> held() const
    {
        QHash<QString, int> counts;
        for (const QString& t : allTables())
            counts.insert(t, object(t)->recordCount());
        return counts;
    }

    //! One more row in every table but those left out, seen only by the tables that are read
    //! again; answers what the server then holds of each.
    QHash<QString, int> insertEverywhere(const QStringList& leftOut = {})
    {
        QHash<QString, int> counts;
        for (const QString& t : allTables()) {
            if (!leftOut.contains(t))
                insertRow(t);
            counts.insert(t, serverCount(t));
        }
        return counts;
    }

    //! Runs the command from its menu item or tool button, as a click does.
    bool run(const CommandRow& row)
    {
        if (row.toolBar) {
            auto* button = main->ToolBar1->findChild<QToolButton*>(row.path.last());
            if (!button)
                return false;
            button->click();
        } else {
            auto* item = main->MainMenu1->findChild<QAction*>(row.itemName());
            if (!item)
                return false;
            item->trigger();
        }
        return true;
    }

    //! The tables the row names as read again, with the current warehouse's movements resolved.
    QStringList refreshed(const CommandRow& row) const
    {
        QStringList names;
        for (const QString& name : row.refreshes) {
            if (name != u"current movements") {
                names << name;
                continue;
            }
            const QString slot = workstation().v_rkod().trimmed();
            if (slot.size() == 1 && slot[0] >= u'A' && slot[0] <= u'J')
                names << QStringLiteral("Vemz%1_mozg").arg(slot);
        }
        return names;
    }

    //! The tables whose held count is not what the command should have left: the server's for
    //! the tables it reads again, the earlier count for the others.
    QStringList wrongCounts(const QStringList& refreshedTables, const QHash<QString, int>& before,
                            const QHash<QString, int>& server, const QHash<QString, int>& now) const
    {
        QStringList wrong;
        for (const QString& t : allTables()) {
            const bool reread = refreshedTables.contains(t);
            const int expected = reread ? server.value(t) : before.value(t);
            if (now.value(t) != expected)
                wrong << QStringLiteral("%1 holds %2 rows, %3 expected (%4)")
                             .arg(t)
                             .arg(now.value(t))
                             .arg(expected)
                             .arg(reread ? QStringLiteral("read again") : QStringLiteral("not read again"));
        }
        return wrong;
    }

    ProgramDirectory dir;
    vem::app::VemsorApplication app;
    vem::app::TForm1* main = nullptr;

private:
    TestDatabase& m_db;
};

// The rows each table object holds as a command leaves them: counted when the first dialog is
// about to show, before its own show handler reads any table again.
struct CountsAtOpening {
    bool opened = false;
    QHash<QString, int> counts;
    void watch(ModalScript& modal, const Running& r)
    {
        modal.beforeShow([this, &r](QDialog*) {
            if (!opened) {
                opened = true;
                counts = r.held();
            }
        });
    }
};

// Expects what the row's command shows when nothing refuses it.
void expectOpening(const CommandRow& row, MessageScript& messages, ModalScript& modal, ModalScript::Player player)
{
    if (row.opens == u"exit question") {
        messages.expect(warning, exitQuestion, Answer::No);
    } else if (row.opens.startsWith(u"error: ")) {
        messages.expect(QStringLiteral("Hiba történt:"), row.opens.mid(7));
    } else if (row.opens.startsWith(u"warning: ")) {
        messages.expect(warning, row.opens.mid(9));
    } else if (row.opens != u"-" && !row.opens.startsWith(u"beside: ")) {
        modal.expect(row.opens, std::move(player));
    }
}

// A layout previewed beside the main window is left open by its command: it must be showing, and
// it is closed before the next command runs.
bool closedBeside(const CommandRow& row, QString* why)
{
    if (!row.opens.startsWith(u"beside: "))
        return true;
    const QString name = row.opens.mid(8);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) {
            w->close();
            QCoreApplication::processEvents();
            return true;
        }
    *why = name + QStringLiteral(" is not shown beside the main window");
    return false;
}

} // namespace

class MainCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCommandReadsItsTablesAgainBeforeItOpens()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        Running r(*db);
        r.fillEveryTable();
        r.workstation().setCurrentWarehouse(QStringLiteral("C"), QStringLiteral("Központi"));
        int count = 0;
        for (const CommandRow& row : commands()) {
            if (row.opens == u"delete question")
                continue;
            const QHash<QString, int> before = r.held();
            const QHash<QString, int> server = r.insertEverywhere();
            CountsAtOpening opening;
            {
                MessageScript messages;
                ModalScript modal;
                opening.watch(modal, r);
                expectOpening(row, messages, modal, [](QDialog*) {});
                QVERIFY2(r.run(row), qPrintable(row.where()));
                QString why;
                QVERIFY2(messages.verify(&why) && modal.verify(&why) && closedBeside(row, &why),
                         qPrintable(row.where() + u'\n' + why));
            }
            if (row.ownSteps)
                continue;
            // Read what the dialog would have found; a command that opens nothing is read after.
            const QHash<QString, int> now = opening.opened ? opening.counts : r.held();
            const QStringList wrong = r.wrongCounts(r.refreshed(row), before, server, now);
            QVERIFY2(wrong.isEmpty(), qPrintable(row.where() + u'\n' + wrong.join(u'\n')));
            ++count;
        }
        QVERIFY(count > 100);
    }

    void emptyTablesRefuseWithTheirNotice()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        Running r(*db);
        r.fillEveryTable();
        r.workstation().setCurrentWarehouse(QStringLiteral("C"), QStringLiteral("Központi"));
        for (const CommandRow& row : commands()) {
            for (const auto& [table, notice] : row.refusals) {
                vem::db::Table* held = r.object(table);
                // A count on the server sees the server's rows as a re-read does.
                const bool reread = r.refreshed(row).contains(table) || row.serverCounted.contains(table);
                // Empty on the server and as last read: the notice, nothing opens.
                {
                    r.deleteRows(table);
                    held->refresh();
                    MessageScript messages;
                    ModalScript modal;
                    messages.expect(warning, notice);
                    QVERIFY(r.run(row));
                    QString why;
                    QVERIFY2(messages.verify(&why) && modal.verify(&why), qPrintable(row.where() + u'\n' + why));
                }
                // Rows on the server, none as last read: only a command that reads again sees them.
                {
                    r.insertRow(table);
                    MessageScript messages;
                    ModalScript modal;
                    if (reread)
                        expectOpening(row, messages, modal, [](QDialog*) {});
                    else
                        messages.expect(warning, notice);
                    QVERIFY(r.run(row));
                    QString why;
                    QVERIFY2(messages.verify(&why) && modal.verify(&why),
                             qPrintable(row.where() + QStringLiteral(", rows of ") + table + QStringLiteral(" unread\n") + why));
                    held->refresh();
                }
                // Rows as last read, none left on the server: only a command that reads again
                // refuses.
                {
                    QVERIFY(!held->isEmpty());
                    r.deleteRows(table);
                    MessageScript messages;
                    ModalScript modal;
                    if (reread)
                        messages.expect(warning, notice);
                    else
                        expectOpening(row, messages, modal, [](QDialog*) {});
                    QVERIFY(r.run(row));
                    QString why;
                    QVERIFY2(messages.verify(&why) && modal.verify(&why),
                             qPrintable(row.where() + QStringLiteral(", ") + table + QStringLiteral(" emptied unread\n") + why));
                }
                r.insertRow(table);
                held->refresh();
            }
        }
    }

    // The filter builders' commands count the whole table: a filter that hides every row never
    // keeps the user from the builder that would switch it off.
    void builderCommandsIgnoreAFilterHidingEveryRow()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        Running r(*db);
        r.fillEveryTable();
        int count = 0;
        for (const CommandRow& row : commands()) {
            for (const QString& table : row.serverCounted) {
                vem::db::Table* held = r.object(table);
                const QString key = held->keyFields().value(0);
                held->setFilter(key + QStringLiteral(" = 'nincs ilyen'"));
                held->setFiltered(true);
                QVERIFY(held->isEmpty());
                MessageScript messages;
                ModalScript modal;
                expectOpening(row, messages, modal, [](QDialog*) {});
                QVERIFY(r.run(row));
                QString why;
                QVERIFY2(messages.verify(&why) && modal.verify(&why), qPrintable(row.where() + u'\n' + why));
                QVERIFY(held->filtered());
                held->setFiltered(false);
                ++count;
            }
        }
        QCOMPARE(count, 4);
    }

    void movementCommandsNeedAChosenWarehouse()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        Running r(*db);
        r.fillEveryTable();
        QList<CommandRow> movements;
        for (const CommandRow& row : commands())
            if (row.warehouseTest)
                movements << row;
        QCOMPARE(movements.size(), 11);
        QCOMPARE(std::count_if(movements.cbegin(), movements.cend(), [](const CommandRow& row) { return row.toolBar; }), 4);

        const struct {
            const char* slot;
            const char* name;
            bool chosen;
        } cases[] = {
            {"", "", false},       // as after the start
            {"", "Központi", false},
            {"C", "", false},
            {"  ", "Központi", false}, // blanks count as empty
            {"C", " \t ", false},
            {"C", "Központi", true},
            {"X", "Régi", true}, // no such slot: no movement table is read again
        };
        for (const auto& c : cases) {
            r.workstation().setCurrentWarehouse(QString::fromUtf8(c.slot), QString::fromUtf8(c.name));
            for (const CommandRow& row : movements) {
                const QString where = row.where()
                                      + QStringLiteral(" with \"%1\" / \"%2\"").arg(r.workstation().v_rkod(), r.workstation().v_rnev());
                const QHash<QString, int> before = r.held();
                const QHash<QString, int> server = r.insertEverywhere();
                CountsAtOpening opening;
                {
                    MessageScript messages;
                    ModalScript modal;
                    opening.watch(modal, r);
                    if (c.chosen)
                        modal.expect(row.opens, [](QDialog*) {});
                    else
                        messages.expect(warning, noWarehouseChosen);
                    QVERIFY(r.run(row));
                    QString why;
                    QVERIFY2(messages.verify(&why) && modal.verify(&why), qPrintable(where + u'\n' + why));
                }
                // The test comes first: a refused command has read nothing again. What an opened
                // dialog reads again when it appears is its own business.
                const QStringList wrong = r.wrongCounts(c.chosen ? r.refreshed(row) : QStringList(), before, server,
                                                        opening.opened ? opening.counts : r.held());
                QVERIFY2(wrong.isEmpty(), qPrintable(where + u'\n' + wrong.join(u'\n')));
            }
        }
    }

    void stockCardButtonReadsEachTableJustBeforeItsTest()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        Running r(*db);
        r.fillEveryTable();
        const auto rowOf = [](const QString& handler) {
            for (const CommandRow& row : commands())
                if (row.handler == handler)
                    return row;
            return CommandRow();
        };
        const CommandRow button = rowOf(QStringLiteral("SpeedButton15Click"));
        const CommandRow item = rowOf(QStringLiteral("ttekints2Click"));
        QVERIFY(button.isCommand() && item.isCommand());
        const QString emptyWarehouses = QStringLiteral("Üres a vemsor adattábla !!!");
        const QString emptyProducts = QStringLiteral("Üres a termék adattábla !!!");

        // No warehouse and no product: only the warehouse notice. The button refused before
        // reading the products; the menu item had read every table first.
        r.deleteRows(QStringLiteral("Vemsor"));
        r.deleteRows(QStringLiteral("Termek"));
        r.object(QStringLiteral("Vemsor"))->refresh();
        for (const CommandRow* row : {&button, &item}) {
            r.object(QStringLiteral("Termek"))->refresh();
            r.insertRow(QStringLiteral("Termek"));
            const QHash<QString, int> before = r.held();
            const QHash<QString, int> server = r.insertEverywhere({QStringLiteral("Vemsor")});
            MessageScript messages;
            messages.expect(warning, emptyWarehouses);
            QVERIFY(r.run(*row));
            VEM_VERIFY_SCRIPT(messages);
            const QStringList reread = row == &button ? QStringList{QStringLiteral("Vemsor")} : r.refreshed(*row);
            const QStringList wrong = r.wrongCounts(reread, before, server, r.held());
            QVERIFY2(wrong.isEmpty(), qPrintable(row->where() + u'\n' + wrong.join(u'\n')));
            r.deleteRows(QStringLiteral("Termek"));
        }

        // A warehouse, and the products gone since they were last read: the button reads them
        // again just before testing them.
        r.insertRow(QStringLiteral("Vemsor"));
        r.insertRow(QStringLiteral("Termek"));
        r.object(QStringLiteral("Termek"))->refresh();
        r.deleteRows(QStringLiteral("Termek"));
        {
            MessageScript messages;
            messages.expect(warning, emptyProducts);
            QVERIFY(r.run(button));
            VEM_VERIFY_SCRIPT(messages);
        }
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    MainCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_commands_test.moc"
