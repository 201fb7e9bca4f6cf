// The binary-protocol reader: a statement prepared once per connection and text, bound anew at
// each read, and never used once its connection, its table or its last read went wrong.
#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"
#include "tests/db/db_fixture.h"

#include <QtTest>

using namespace vem::db;

namespace {

//! Every row's first `columns` columns as texts, NULL as "NULL".
QList<QStringList> readAll(const QSqlDatabase& db, const QString& sql, int columns, const QVariantList& binds = {})
{
    QList<QStringList> rows;
    readBinaryRows(db, sql, binds, QStringLiteral("test"), BinaryRead{{}, [&](const BinaryRow& row) {
                                                                         QStringList values;
                                                                         for (int c = 0; c < columns; ++c)
                                                                             values << (row.isNull(c) ? QStringLiteral("NULL") : row.text(c));
                                                                         rows << values;
                                                                     }});
    return rows;
}

int sessionStatus(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE '%1'").arg(name)) || !q.next())
        return -1;
    return q.value(1).toInt();
}

} // namespace

class BinaryRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same text with other values reads through the statement prepared the first time; the
    // rows are each read's own, and the connection serves other statements in between.
    void preparesOnceAndBindsEachRead()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE t (n INT, s CHAR(10))"), QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (2, 'c'), (3, NULL)"));
        const QSqlDatabase c = db->openConnection();
        const QString sql = QStringLiteral("SELECT n, s FROM t WHERE n = ? ORDER BY s");
        const int before = sessionStatus(c, QStringLiteral("Com_stmt_prepare"));
        QCOMPARE(readAll(c, sql, 2, {2}), (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("b")}, {QStringLiteral("2"), QStringLiteral("c")}}));
        QCOMPARE(readAll(c, sql, 2, {3}), (QList<QStringList>{{QStringLiteral("3"), QStringLiteral("NULL")}}));
        QCOMPARE(readAll(c, sql, 2, {9}), QList<QStringList>{});
        QCOMPARE(readAll(c, QStringLiteral("SELECT COUNT(*) FROM t"), 1), (QList<QStringList>{{QStringLiteral("4")}}));
        QCOMPARE(readAll(c, sql, 2, {1}), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("a")}}));
        QCOMPARE(sessionStatus(c, QStringLiteral("Com_stmt_prepare")) - before, 2);
        // Thirty-three other texts push the first one out: it is prepared again, and still right.
        for (int i = 0; i < 33; ++i)
            QCOMPARE(readAll(c, QStringLiteral("SELECT %1 FROM t LIMIT 1").arg(i), 1).size(), 1);
        QCOMPARE(readAll(c, sql, 2, {2}).size(), 2);
        QCOMPARE(sessionStatus(c, QStringLiteral("Com_stmt_prepare")) - before, 2 + 33 + 1);
    }

    // Writes run through kept statements too, one round trip each (no reset asked of the server),
    // give the rows they found, bind NULL and text as they are, and report the server's refusal
    // by its number without keeping the statement from working afterwards.
    void writesThroughKeptStatements()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE w (n INT NOT NULL, s CHAR(10), f FLOAT)"));
        // As the program's connections count: the rows found, not only those changed.
        QSqlDatabase c = db->openConnection();
        c.close();
        c.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS"));
        QVERIFY(c.open());
        const QString insert = QStringLiteral("INSERT INTO w (n, s, f) VALUES (?, ?, ?)");
        const int prepares = sessionStatus(c, QStringLiteral("Com_stmt_prepare"));
        const int resets = sessionStatus(c, QStringLiteral("Com_stmt_reset"));
        QCOMPARE(runBinaryStatement(c, insert, {1, QStringLiteral("árvíztűrő"), 0.1}, QStringLiteral("test")), 1);
        QCOMPARE(runBinaryStatement(c, insert, {2, QVariant(), 2.5}, QStringLiteral("test")), 1);
        QCOMPARE(runBinaryStatement(c, QStringLiteral("UPDATE w SET f = f + 1 WHERE n > ?"), {0}, QStringLiteral("test")), 2);
        QCOMPARE(runBinaryStatement(c, QStringLiteral("UPDATE w SET f = f + 1 WHERE n > ?"), {5}, QStringLiteral("test")), 0);
        QCOMPARE(runBinaryStatement(c, QStringLiteral("UPDATE w SET n = n WHERE n = ?"), {1}, QStringLiteral("test")), 1);
        try {
            runBinaryStatement(c, insert, {QVariant(), QStringLiteral("x"), 1.0}, QStringLiteral("test"));
            QFAIL("a NULL in a NOT NULL column was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), 1048);
        }
        QCOMPARE(runBinaryStatement(c, insert, {3, QStringLiteral("c"), 3.0}, QStringLiteral("test")), 1);
        QCOMPARE(sessionStatus(c, QStringLiteral("Com_stmt_reset")) - resets, 0);
        // The insert once, again after its failure, and each update once.
        QCOMPARE(sessionStatus(c, QStringLiteral("Com_stmt_prepare")) - prepares, 4);
        QCOMPARE(readAll(c, QStringLiteral("SELECT n, s, f FROM w ORDER BY n"), 3),
                 (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("árvíztűrő"), QStringLiteral("1.10000002")},
                                     {QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("3.5")},
                                     {QStringLiteral("3"), QStringLiteral("c"), QStringLiteral("3")}}));
    }

    // A table changed, a connection closed and opened again, a read that failed: the next read
    // gives the rows as they are now.
    void readsRightAfterChangesAndFailures()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE t (n INT)"), QStringLiteral("INSERT INTO t VALUES (1)"));
        QSqlDatabase c = db->openConnection();
        const QString all = QStringLiteral("SELECT * FROM t");
        QCOMPARE(readAll(c, all, 1), (QList<QStringList>{{QStringLiteral("1")}}));
        VEM_EXEC(db, QStringLiteral("ALTER TABLE t ADD COLUMN s CHAR(5) DEFAULT 'x'"));
        QCOMPARE(readAll(c, all, 2), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("x")}}));

        VEM_EXEC(db, QStringLiteral("UPDATE t SET s = NULL"), QStringLiteral("ALTER TABLE t MODIFY s DOUBLE DEFAULT NULL"), QStringLiteral("UPDATE t SET s = 2.5"));
        QCOMPARE(readAll(c, all, 2), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2.5")}}));
        VEM_EXEC(db, QStringLiteral("ALTER TABLE t MODIFY s CHAR(5) DEFAULT 'x'"), QStringLiteral("UPDATE t SET s = 'x'"));

        c.close();
        QVERIFY(c.open());
        QCOMPARE(readAll(c, all, 2), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("x")}}));

        // Too few values, a table gone, a reader that gives up halfway: each fails alone.
        const QString one = QStringLiteral("SELECT n FROM t WHERE n = ?");
        QVERIFY_THROWS_EXCEPTION(DbError, readAll(c, one, 1));
        QCOMPARE(readAll(c, one, 1, {1}).size(), 1);
        VEM_EXEC(db, QStringLiteral("INSERT INTO t (n) VALUES (2), (3)"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 readBinaryRows(c, all, {}, QStringLiteral("test"),
                                                BinaryRead{{}, [](const BinaryRow&) { throw std::runtime_error("enough"); }}));
        QSqlQuery plain(c);
        QVERIFY(plain.exec(QStringLiteral("SELECT COUNT(*) FROM t")) && plain.next());
        QCOMPARE(plain.value(0).toInt(), 3);
        QCOMPARE(readAll(c, all, 1).size(), 3);
        VEM_EXEC(db, QStringLiteral("DROP TABLE t"));
        QVERIFY_THROWS_EXCEPTION(DbError, readAll(c, all, 1));
        VEM_EXEC(db, QStringLiteral("CREATE TABLE t (a CHAR(3), b INT, c INT)"), QStringLiteral("INSERT INTO t VALUES ('z', 7, 8)"));
        QCOMPARE(readAll(c, all, 3), (QList<QStringList>{{QStringLiteral("z"), QStringLiteral("7"), QStringLiteral("8")}}));
    }
};

QTEST_GUILESS_MAIN(BinaryRowsTest)
#include "binary_rows_test.moc"
