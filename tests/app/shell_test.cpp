// The application shell: the start road and its program-directory row, the status panel that
// follows the current warehouse, the exit question, the exception handler's routing, and the
// data module's shared events between two workstations.
#include "tests/app/app_fixture.h"

#include "app/form_catalogue.h"
#include "data/module/database_messages.h"
#include "data/schema/schema.h"
#include "platform/forms/db_grid.h"
#include "platform/ui/exceptions.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::ui::Answer;

namespace {
const QString caption = QStringLiteral("Figyelem:");
const QString exitQuestion = QStringLiteral("Biztosan be kívánja fejezni a program használatát ?");

QStringList column(TestDatabase& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A second workstation: a data module of its own, connected to the same database.
std::unique_ptr<vem::data::TDataModule2> workstation(const TestDatabase& db)
{
    auto module = std::make_unique<vem::data::TDataModule2>();
    module->UniConnection1->setSettings({db.server().host, db.server().port, db.server().user, db.server().password, db.name()});
    module->UniConnection1->open();
    module->openTables();
    return module;
}
} // namespace

class ShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startRoadStoresTheProgramDirectory()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        {
            ProgramDirectory dir;
            vem::app::VemsorApplication app;
            QVERIFY(startRoad(app, *db));
            auto* main = app.mainWindow();
            const vem::data::Workstation& ws = app.dataModule()->workstation();
            QCOMPARE(ws.v_prdir, dir.path());
            QVERIFY(ws.v_rkod().isEmpty() && ws.v_rnev().isEmpty());
            QCOMPARE(main->panel(1)->text(), QStringLiteral("Vemsor nincs kiválasztva."));
            QVERIFY(!main->panel(2)->text().isEmpty());
            QVERIFY(app.dataModule()->tbl_Vemsor->isOpen());
            QCOMPARE(column(*db, QStringLiteral("SELECT B FROM Config WHERE A = 'PRDIR'")), QStringList{dir.path().left(60)});
        }
        {
            // Another workstation in another, very long directory: the same row, cut to 60.
            ProgramDirectory outer;
            const QString deep = outer.path() + QStringLiteral("/egy-nagyon-hosszu-konyvtarnev/meg-egy-hosszu-alkonyvtar-ami-tul/lep");
            QVERIFY(QDir().mkpath(deep));
            QDir::setCurrent(deep);
            vem::app::VemsorApplication app;
            QVERIFY(startRoad(app, *db));
            QCOMPARE(column(*db, QStringLiteral("SELECT B FROM Config WHERE A = 'PRDIR'")), QStringList{deep.left(60)});
        }
    }

    // The current warehouse lives in the data module; whoever changes it, panel 1 shows it.
    void statusPanelFollowsTheCurrentWarehouse()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        {
            QSqlQuery q(db->connection());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Alsó', 'A'), ('Felső', 'b')")));
        }
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        auto* main = app.mainWindow();
        vem::data::Workstation& ws = app.dataModule()->workstation();
        QLabel* panel = main->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        QVERIFY(panel);

        // Set from outside the main window, as another subsystem does.
        ws.setCurrentWarehouse(QStringLiteral("C"), QStringLiteral("Központi"));
        QCOMPARE(panel->text(), QStringLiteral("Központi  -  C"));

        // Chosen in the choice dialog opened by the tool button.
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Művelet:"), QStringLiteral("Vemsor kiválasztása megtörtént !"));
            ModalScript modal;
            modal.expect(QStringLiteral("Form28"), [&](QDialog* choice) {
                QVERIFY(app.dataModule()->tbl_Vemsor->locate(u"RNEV", QStringLiteral("Felső")));
                choice->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
            });
            main->ToolBar1->findChild<QToolButton*>(QStringLiteral("SpeedButton31"))->click();
            VEM_VERIFY_SCRIPT(messages);
            VEM_VERIFY_SCRIPT(modal);
        }
        QCOMPARE(ws.v_rkod(), QStringLiteral("b"));
        QCOMPARE(ws.v_rnev(), QStringLiteral("Felső"));
        QCOMPARE(panel->text(), QStringLiteral("Felső  -  b"));
        QCOMPARE(ws.currentSlot(), QChar(u'B'));

        ws.clearCurrentWarehouse();
        QCOMPARE(panel->text(), QStringLiteral("  -  "));
        QVERIFY(!ws.warehouseChosen());
        QVERIFY(ws.currentSlot().isNull());
    }

    void everyInstanceOnceInOrder()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        // Every class once, in the creation order, with its instance name.
        QStringList names;
        for (QObject* o : app.registry().objects())
            names << o->objectName();
        QStringList expected;
        for (const QString& c : vem::app::creationOrder())
            expected << vem::app::instanceName(c);
        QCOMPARE(names, expected);
    }

    // "Befejezés" and the window's closing end the application: no connection is made and no
    // table opened, whatever was typed. Escape does nothing: the login stays, as typed.
    void leavingTheLoginEndsBeforeAnythingOpens_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Befejezés") << 0;
        QTest::newRow("Escape, then Befejezés") << 1;
        QTest::newRow("closed") << 2;
    }
    void leavingTheLoginEndsBeforeAnythingOpens()
    {
        QFETCH(int, way);
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        vem::app::TForm125* login = app.login();
        ModalScript modal;
        modal.expect(QStringLiteral("Form125"), [&](QDialog*) {
            typeLogin(login, db->server(), db->name());
            if (way == 0) {
                login->BitBtn2->click();
            } else if (way == 1) {
                QApplication::setActiveWindow(login);
                login->Edit1->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QVERIFY(login->isVisible());
                QCOMPARE(login->Edit3->text(), db->name());
                login->BitBtn2->click();
            } else {
                login->close();
            }
            QVERIFY(!login->isVisible());
        });
        QVERIFY(!app.mainWindow()->FormShow());
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY(login->ended());
        QVERIFY(!app.dataModule()->UniConnection1->isOpen());
        for (vem::db::Table* t : {app.dataModule()->tbl_T_Termek, app.dataModule()->tbl_Vemsor, app.dataModule()->tbl_Config})
            QVERIFY(!t->isOpen());
        QVERIFY(column(*db, QStringLiteral("SELECT B FROM Config WHERE A = 'PRDIR'")).isEmpty());
    }

    void exitAsksOnce()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        auto* main = app.mainWindow();
        main->show();
        {
            // No from the close box: the window and its tables stay.
            MessageScript script;
            script.expect(caption, exitQuestion, Answer::No);
            main->close();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(main->isVisible());
            QVERIFY(main->panel(0)->text().isEmpty());
            QCOMPARE(app.dataModule()->tbl_T_Termek->recordCount(), 0);
        }
        {
            // No from the exit command: a silent abort, nothing else.
            MessageScript script;
            script.expect(caption, exitQuestion, Answer::No);
            QVERIFY_THROWS_EXCEPTION(vem::ui::SilentAbort, main->Programvge1Click());
            VEM_VERIFY_SCRIPT(script);
        }
        {
            // Yes from the exit command: one question; the close handler does not ask again.
            MessageScript script;
            script.expect(caption, exitQuestion, Answer::Yes);
            main->Programvge1Click();
            main->close();
            VEM_VERIFY_SCRIPT(script);
            QVERIFY(!main->isVisible());
        }
    }

    void exceptionHandlerRouting()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        // A control of a known numeric field gets its fixed message, whatever the error.
        QDialog productModify;
        productModify.setObjectName(QStringLiteral("Form25"));
        QLineEdit height(&productModify);
        height.setObjectName(QStringLiteral("DBEdit13"));
        QDialog receipt;
        receipt.setObjectName(QStringLiteral("Form30"));
        QLineEdit price(&receipt);
        price.setObjectName(QStringLiteral("MaskEdit3"));
        QDialog productAdd;
        productAdd.setObjectName(QStringLiteral("Form24"));
        QLineEdit otherHeight(&productAdd);
        otherHeight.setObjectName(QStringLiteral("DBEdit13"));
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Hibás a magasság adat !!!"))
            .expect(QStringLiteral("Hiba történt:"),
                    QStringLiteral("Hibás formátumú a bevételezendő mennyiség vagy az egységár adat (helyes formátum: 999999999,99) !!!"))
            .expectPlain(QStringLiteral("'1,,5' is not a valid floating point value"))
            .expectPlain(QStringLiteral("bármi más"));
        vem::ui::runGuarded(&height, [] { throw std::runtime_error("'1,,5' is not a valid floating point value"); });
        vem::ui::runGuarded(&price, [] { throw std::runtime_error("x"); });
        vem::ui::runGuarded(&otherHeight, [] { throw std::runtime_error("'1,,5' is not a valid floating point value"); });
        vem::ui::runGuarded(nullptr, [] { throw std::runtime_error("bármi más"); });
        vem::ui::runGuarded(&height, [] { throw vem::ui::SilentAbort(); });
        VEM_VERIFY_SCRIPT(script);
    }

    void errorWhileTheMainWindowFirstShowsIsShownWithItsText()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        // The login runs against the complete database, then a table vanishes before opening.
        ModalScript modal;
        MessageScript script;
        script.expect(caption, QStringLiteral("Üres a Település adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), Answer::No)
            .expect(caption, QStringLiteral("Üres az Ország adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), Answer::No)
            .expect(caption, QStringLiteral("Üres a Névnap adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"), Answer::No)
            .expectPlain(QStringLiteral("Hiányzik egy adattábla vagy az adatbázis !\nTable 'Config' doesn't exist"));
        modal.expect(QStringLiteral("Form125"), [&](QDialog*) {
            typeLogin(app.login(), db->server(), db->name());
            app.login()->BitBtn1->click();
            QSqlQuery q(db->connection());
            q.exec(QStringLiteral("DROP TABLE Config"));
            app.dataModule()->UniConnection1->forgetColumns();
        });
        QVERIFY(app.mainWindow()->FormShow());
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(app.dataModule()->tbl_T_Termek_tmp->isOpen());
        QVERIFY(!app.dataModule()->tbl_Config->isOpen());
    }

    void sharedEventsBetweenTwoWorkstations()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        {
            QSqlQuery q(db->connection());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO T_artip VALUES ('Nagyker'), ('Kisker')")));
        }
        ProgramDirectory dir;
        vem::app::VemsorApplication app; // the dialogs whose labels the counts go to
        auto a = workstation(*db);
        auto b = workstation(*db);
        vem::db::Table* ta = a->tbl_T_Artip;
        vem::db::Table* tb = b->tbl_T_Artip;
        QVERIFY(ta->locate(u"ARTIP", QStringLiteral("Kisker")));
        QVERIFY(tb->locate(u"ARTIP", QStringLiteral("Kisker")));
        ta->edit();
        const QString editQuestion = QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");
        {
            MessageScript script;
            script.expect(caption, editQuestion, Answer::No);
            QVERIFY_THROWS_EXCEPTION(vem::ui::SilentAbort, tb->edit());
            VEM_VERIFY_SCRIPT(script);
        }
        // The second workstation reads its rows now, before the first one's post: its copy of
        // the row goes stale.
        tb->readRows();
        QCOMPARE(tb->recordCount(), 2);
        ta->setValue(u"ARTIP", QStringLiteral("Kiskereskedő"));
        ta->post();
        // After post the price-type dialog's count label holds the count.
        auto* label = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form3")))->findChild<QLabel*>(QStringLiteral("Label2"));
        QCOMPARE(label->text(), QStringLiteral("2"));
        {
            // The first renamed the row the second still shows: the second is told that the row
            // is gone, asked nothing, and edits no other row.
            QVERIFY(tb->locate(u"ARTIP", QStringLiteral("Kisker")));
            MessageScript script;
            script.expect(caption, vem::data::rowGoneText);
            QVERIFY_THROWS_EXCEPTION(vem::ui::SilentAbort, tb->edit());
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(tb->state(), vem::db::TableState::Browse);
        }
        {
            // Held by the first, let go while the question is up: the retry edits the row as the
            // first stored it.
            QVERIFY(tb->locate(u"ARTIP", QStringLiteral("Kiskereskedő")));
            ta->edit();
            MessageScript script;
            script.expect(caption, editQuestion, Answer::Yes);
            bool retried = false;
            tb->onEditError = [&, hook = tb->onEditError](vem::db::Table& t, const vem::db::DbError& e) {
                if (!retried) {
                    retried = true;
                    ta->cancel(); // the first workstation lets go while the question is up
                }
                return hook(t, e);
            };
            tb->edit();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(tb->asString(u"ARTIP"), QStringLiteral("Kiskereskedő"));
            tb->cancel();
        }
        {
            // "Biztosan törölhető ?" answered no keeps the row.
            MessageScript script;
            script.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::No);
            QVERIFY_THROWS_EXCEPTION(vem::ui::SilentAbort, tb->deleteRow());
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(column(*db, QStringLiteral("SELECT COUNT(*) FROM T_artip")), QStringList{QStringLiteral("2")});
        }
        {
            MessageScript script;
            script.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::Yes);
            tb->deleteRow();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(label->text(), QStringLiteral("1"));
        }
        {
            // The stock card's count follows its grid's table, and only while it is showing.
            auto* stockCard = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form86")));
            auto* grid = stockCard->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
            auto* count = stockCard->findChild<QLabel*>(QStringLiteral("Label7"));
            grid->setDataSource(a->dataSource(QStringLiteral("dsr_T_Artip")));
            count->setText(QStringLiteral("0"));
            ta->first();
            QCOMPARE(count->text(), QStringLiteral("0"));
            {
                // This application's own tables are not open: the card's show handler stops at
                // its first read, before it binds its grid.
                MessageScript script;
                script.expectPlain(QStringLiteral("Termek: cannot perform this operation on a closed dataset"));
                stockCard->show();
                VEM_VERIFY_SCRIPT(script);
            }
            grid->setDataSource(a->dataSource(QStringLiteral("dsr_T_Artip")));
            a->tbl_T_Termek->first();
            a->StockCardCount();
            QCOMPARE(count->text(), QString::number(ta->recordCount()));
            stockCard->hide();
        }
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "shell_test.moc"
