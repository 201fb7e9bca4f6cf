// The login: required fields, the port, remembered settings, database and table creation, the
// reference imports, and a password that is never written anywhere.
#include "tests/app/app_fixture.h"

#include "data/schema/schema.h"
#include "platform/local/local_store.h"
#include "platform/ui/exceptions.h"

#include <QDirIterator>
#include <QtTest>

using namespace vem::test;
using vem::ui::Answer;

namespace {
const QString caption = QStringLiteral("Figyelem:");

QString tableQuestion(int n)
{
    return QStringLiteral("%1. Adattábla nem létezik, létrehozzuk most ?").arg(n);
}

const QString importIrsz = QStringLiteral("Üres a Település adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?");
const QString importOrsz = QStringLiteral("Üres az Ország adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?");
const QString importNevn = QStringLiteral("Üres a Névnap adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?");

int count(TestDatabase& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requiredFieldsInOrder()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->FormShow();
        QCOMPARE(login->CheckBox1->isChecked(), true);
        const QStringList notices = {
            QStringLiteral("Szerver azonosító nincs megadva !"), QStringLiteral("Port azonosító nincs megadva !"),
            QStringLiteral("Adatbázis név nincs megadva !"), QStringLiteral("Felhasználó név nincs megadva !"),
            QStringLiteral("Jelszó nincs megadva !"),
        };
        QList<QLineEdit*> edits = {login->Edit1, login->Edit2, login->Edit3, login->Edit4, login->Edit5};
        for (int i = 0; i < notices.size(); ++i) {
            MessageScript script;
            script.expect(caption, notices[i]);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            edits[i]->setText(i == 1 ? QStringLiteral("x") : QStringLiteral(" ")); // blanks count as filled in
        }
    }

    // Enter moves from field to field and presses no button on the way, not even "Belépés" that
    // the check box's Enter moves onto; Enter on the focused "Belépés" then presses it, as Space
    // does, and a refusal puts the focus into the field it names.
    void enterMovesThroughTheFieldsAndPressesOnlyTheFocusedButton()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->show();
        QApplication::setActiveWindow(login);
        login->Edit1->setFocus();
        const QList<QWidget*> order = {login->Edit2, login->Edit3, login->Edit4, login->Edit5, login->CheckBox1};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->BitBtn1);
        QVERIFY(login->isVisible()); // Enter never pressed "Belépés" or "Befejezés"
        QVERIFY(!login->ended());
        {
            MessageScript script;
            script.expect(caption, QStringLiteral("Szerver azonosító nincs megadva !"));
            QTest::keyClick(login->BitBtn1, Qt::Key_Return);
            VEM_VERIFY_SCRIPT(script);
        }
        QTRY_COMPARE(QApplication::focusWidget(), login->Edit1);
        login->hide();
    }

    void passwordShowsAStarForEachCharacter()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->show();
        QApplication::setActiveWindow(login);
        login->Edit5->setFocus();
        QTest::keyClicks(login->Edit5, QStringLiteral("tit0k"));
        QCOMPARE(login->Edit5->text(), QStringLiteral("tit0k"));
        // What the edit paints, with no delay before the last character is masked.
        QCOMPARE(login->Edit5->displayText(), QStringLiteral("*****"));
        login->hide();
    }

    void portMustBeAWholeNumberBeforeAnythingIsRemembered_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("letters") << "abc";
        QTest::newRow("decimal point") << "3306.5";
        QTest::newRow("trailing blank") << "3306 ";
    }
    void portMustBeAWholeNumberBeforeAnythingIsRemembered()
    {
        QFETCH(QString, port);
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->FormShow();
        for (QLineEdit* e : {login->Edit1, login->Edit3, login->Edit4, login->Edit5})
            e->setText(QStringLiteral("x"));
        login->Edit2->setText(port);
        MessageScript script;
        script.expectPlain(QStringLiteral("'%1' is not a valid integer value").arg(port));
        login->BitBtn1->click();
        VEM_VERIFY_SCRIPT(script);
        vem::local::LocalStore store(dir.path());
        store.open();
        QCOMPARE(store.configValue(QStringLiteral("SZERVER")), std::nullopt);
    }

    void wrongPasswordStillRemembersTheSettings()
    {
        VEM_TEST_DATABASE(db);
        ProgramDirectory dir;
        {
            vem::app::VemsorApplication app;
            auto* login = app.login();
            login->FormShow();
            typeLogin(login, db->server(), db->name(), QStringLiteral("rossz-jelszo"));
            MessageScript script;
            script.expect(caption, QStringLiteral("Nem lehet kapcsolódni a szerverhez !"));
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), 0);
        }
        // The next start shows what was typed, but never a password.
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->FormShow();
        QCOMPARE(login->Edit1->text(), db->server().host);
        QCOMPARE(login->Edit2->text(), QString::number(db->server().port));
        QCOMPARE(login->Edit3->text(), db->name());
        QCOMPARE(login->Edit4->text(), db->server().user);
        QCOMPARE(login->Edit5->text(), QString());
        // Unticked, nothing is written, and what was remembered stays.
        login->CheckBox1->setChecked(false);
        login->Edit3->setText(QStringLiteral("masik"));
        MessageScript script;
        script.expect(caption, QStringLiteral("Nem lehet kapcsolódni a szerverhez !"));
        login->Edit5->setText(QStringLiteral("rossz"));
        login->BitBtn1->click();
        VEM_VERIFY_SCRIPT(script);
        vem::local::LocalStore store(dir.path());
        store.open();
        QCOMPARE(store.configValue(QStringLiteral("ADATBAZIS")).value_or(QString()), db->name());
    }

    void createsDatabaseTablesAndReferenceData()
    {
        VEM_TEST_DATABASE(db);
        // A database name the login creates itself, with an apostrophe and a backtick that must
        // neither break nor change a statement.
        const QString name = db->name() + QStringLiteral("_it's`x");
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->FormShow();
        typeLogin(login, db->server(), name);
        {
            MessageScript script;
            script.expect(caption, QStringLiteral("Adatbázis nem létezik, létrehozzuk most ?"), Answer::No);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'")
                                    .arg(QString(name).replace(u'\'', QStringLiteral("''")))),
                     0);
        }
        {
            // Yes to the database and the first eleven tables, no to table 12.
            MessageScript script;
            script.expect(caption, QStringLiteral("Adatbázis nem létezik, létrehozzuk most ?"), Answer::Yes)
                .expect(caption, QStringLiteral("Adatbázis létre hozva !"));
            for (int n = 1; n <= 11; ++n)
                script.expect(caption, tableQuestion(n), Answer::Yes);
            script.expect(caption, tableQuestion(12), Answer::No);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), 0);
        }
        const QString quoted = QString(name).replace(u'\'', QStringLiteral("''"));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1'").arg(quoted)), 11);
        {
            // The next "Belépés" asks about table 12 again, creates the rest and imports.
            MessageScript script;
            for (int n = 12; n <= 30; ++n)
                script.expect(caption, tableQuestion(n), Answer::Yes);
            script.expect(caption, importIrsz, Answer::Yes).expect(caption, importOrsz, Answer::Yes).expect(caption, importNevn, Answer::No);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }
        const QString db2 = QStringLiteral("`%1`").arg(QString(name).replace(u'`', QStringLiteral("``")));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1.Irsz").arg(db2)), 3574);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1.Orsz").arg(db2)), 249);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1.Nevn").arg(db2)), 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1.Irsz WHERE TELEP = 'Őriszentpéter'").arg(db2)), 1);
        {
            // Only the still empty name days are offered again.
            MessageScript script;
            script.expect(caption, importNevn, Answer::Yes);
            login->setResult(0);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1.Nevn").arg(db2)), 365);
        {
            // A complete database: no question at all.
            MessageScript script;
            login->setResult(0);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }
        // The password was never written into the program directory.
        const QByteArray password = db->server().password.toUtf8();
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(password), qPrintable(f.fileName()));
            ++files;
        }
        QVERIFY(files > 0);
        QSqlQuery drop(db->connection());
        QVERIFY(drop.exec(QStringLiteral("DROP DATABASE %1").arg(db2)));
    }

    // A database an older build made lacks the run keys' indexes of the shared work tables: the
    // login goes on without them, at once, also while another workstation's transaction holds
    // the tables; once the main window shows they are built in the background as soon as the
    // tables are free, the rows kept.
    void addsTheRunKeyIndexesToOlderWorkTables()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        QSqlQuery setup(db->connection());
        const struct {
            const char* table;
            const char* index;
            const char* rows;
        } workTables[] = {{"Vkod_tmp", "SZUR", "INSERT INTO Vkod_tmp (VKOD, SZUR) VALUES ('111', 7), ('222', 8)"},
                          {"Termek_tmp", "CARTMP", "INSERT INTO Termek_tmp (MEGN, CARTMP) VALUES ('A', '7'), ('B', '8')"},
                          {"Kiv_ossz", "SZUR", "INSERT INTO Kiv_ossz (MEGN, SZUR) VALUES ('A', 7), ('B', 8)"}};
        for (const auto& w : workTables) {
            VEM_VERIFY_SQL(setup, setup.exec(QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(QLatin1String(w.table), QLatin1String(w.index))));
            VEM_VERIFY_SQL(setup, setup.exec(QString::fromLatin1(w.rows)));
        }
        const auto runKeyIndexes = [&] {
            return count(*db, QStringLiteral("SELECT COUNT(*) FROM information_schema.statistics WHERE TABLE_SCHEMA = '%1' AND NON_UNIQUE = 1 "
                                             "AND ((TABLE_NAME IN ('Vkod_tmp', 'Kiv_ossz') AND INDEX_NAME = 'SZUR' AND COLUMN_NAME = 'SZUR') "
                                             "OR (TABLE_NAME = 'Termek_tmp' AND INDEX_NAME = 'CARTMP' AND COLUMN_NAME = 'CARTMP'))")
                                  .arg(db->name()));
        };
        QCOMPARE(runKeyIndexes(), 0);

        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* login = app.login();
        login->FormShow();
        typeLogin(login, db->server(), db->name());
        const auto logIn = [&] {
            MessageScript script; // the empty reference tables are not imported
            script.expect(caption, importIrsz, Answer::No).expect(caption, importOrsz, Answer::No).expect(caption, importNevn, Answer::No);
            login->setResult(0);
            login->BitBtn1->click();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        };

        {
            // A transaction of another workstation that has read the tables holds them until its end.
            QSqlDatabase other = db->openConnection();
            QSqlQuery holder(other);
            VEM_VERIFY_SQL(holder, holder.exec(QStringLiteral("START TRANSACTION")));
            for (const auto& w : workTables)
                VEM_VERIFY_SQL(holder, holder.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(w.table)));
            QElapsedTimer clock;
            clock.start();
            logIn();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(runKeyIndexes(), 0);
            app.dataModule()->buildMissingIndexes(); // as the main window asks once shown
            QTest::qWait(500);
            QCOMPARE(runKeyIndexes(), 0); // refused at once while the tables are held, tried again later
            VEM_VERIFY_SQL(holder, holder.exec(QStringLiteral("COMMIT")));
        }
        QVERIFY(app.dataModule()->indexBuilder().waitIdle(60000));
        QCOMPARE(runKeyIndexes(), 3);
        for (const auto& w : workTables)
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN ('7', '8')").arg(QLatin1String(w.table), QLatin1String(w.index))), 2);
        // Present already: the next login goes through as any other.
        logIn();
        QCOMPARE(runKeyIndexes(), 3);
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    LoginTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "login_test.moc"
