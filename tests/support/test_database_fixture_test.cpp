// The database fixture: a fresh latin2 database that is gone afterwards, and a refusal to run
// without a server.
#include "tests/support/test_database.h"

#include <QtTest>

class TestDatabaseFixture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the fixture's character set and collation, and that a second connection sees its
    // data. Then a second fixture confirms that the first one's database was dropped.
    void createsLatin2DatabaseAndDropsIt()
    {
        QString name;
        QSqlDatabase probe;
        {
            VEM_TEST_DATABASE(db);
            name = db->name();
            QSqlQuery q(db->connection());
            VEM_VERIFY_SQL(q, q.exec(QStringLiteral(
                                  "SELECT default_character_set_name, default_collation_name "
                                  "FROM information_schema.schemata WHERE schema_name = DATABASE()")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("latin2"));
            QCOMPARE(q.value(1).toString(), QStringLiteral("latin2_hungarian_ci"));

            // A second workstation sees the same database.
            QSqlDatabase other = db->openConnection();
            QVERIFY2(other.isOpen(), qPrintable(other.lastError().text()));
            QSqlQuery w(db->connection());
            VEM_VERIFY_SQL(w, w.exec(QStringLiteral("CREATE TABLE t (a CHAR(5))")));
            // Both characters exist in latin2, so they survive the latin2 column and read back
            // unchanged through the other connection.
            VEM_VERIFY_SQL(w, w.exec(QStringLiteral("INSERT INTO t VALUES ('őű')")));
            QSqlQuery r(other);
            VEM_VERIFY_SQL(r, r.exec(QStringLiteral("SELECT a FROM t")));
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toString(), QStringLiteral("őű"));
        }
        // The database is gone once the fixture is.
        VEM_TEST_DATABASE(again);
        QSqlQuery q(again->connection());
        // Bound as a value, the name is matched literally.
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"));
        q.addBindValue(name);
        VEM_VERIFY_SQL(q, q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void refusesWithoutServerVariables()
    {
        // The variable is restored before any check, because a failing QVERIFY returns at once and
        // would leave it unset for the tests after this one.
        const QByteArray saved = qgetenv("VEMSOR_TEST_DB_PORT");
        qunsetenv("VEMSOR_TEST_DB_PORT");
        QString error;
        auto db = vem::test::TestDatabase::create(&error);
        qputenv("VEMSOR_TEST_DB_PORT", saved);
        QVERIFY(!db);
        QVERIFY2(error.contains(QStringLiteral("VEMSOR_TEST_DB_PORT")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFixture)
#include "test_database_fixture_test.moc"
