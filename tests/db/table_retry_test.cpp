// Table objects when the retry questions, lost connections, units of work and neighbouring
// locks meet: the row the user was on is the row that is written, and nothing is left dangling.
#include "platform/db/unit_of_work.h"
#include "platform/db/collation.h"
#include "tests/db/db_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {
const QString settlementsTable = QStringLiteral(
    "CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, AKTK FLOAT NULL, DB INT NULL,"
    " OK BOOLEAN NULL, FOTO LONGBLOB NULL, INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB");

qlonglong idOf(Connection& c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT CONNECTION_ID()"));
    q.next();
    return q.value(0).toLongLong();
}

// Kills every connection to the test database but the fixture's and `keep`.
int killOthers(vem::test::TestDatabase& db, qlonglong keep)
{
    QSqlQuery self(db.connection());
    self.exec(QStringLiteral("SELECT CONNECTION_ID()"));
    self.next();
    const qlonglong me = self.value(0).toLongLong();
    QSqlQuery q(db.connection());
    q.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1'").arg(db.name()));
    QList<qlonglong> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    int n = 0;
    for (qlonglong id : ids)
        if (id != me && id != keep) {
            QSqlQuery k(db.connection());
            k.exec(QStringLiteral("KILL CONNECTION %1").arg(id));
            ++n;
        }
    return n;
}

const QString movementsTable = QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30), TTSZ FLOAT) ENGINE = InnoDB");
const QString oneSettlement = QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10)");

// A unit of work that has posted the product and begun a movement row when the shared
// connection drops; the unit is then given up (its rollback meets the dead connection).
void unitGivenUpAfterConnectionLoss(vem::test::TestDatabase& db, Connection& connection, Table& products, Table& moves)
{
    auto unit = std::make_unique<UnitOfWork>(connection);
    products.edit();
    products.setValue(u"AKTK", 12);
    products.post();
    moves.insert();
    moves.setValue(u"MEGN", QStringLiteral("A"));
    // The network drops: the shared connection is gone.
    QSqlQuery kill(db.connection());
    QVERIFY2(kill.exec(QStringLiteral("KILL CONNECTION %1").arg(idOf(connection))), qPrintable(kill.lastError().text()));
    unit.reset(); // rollback; the refresh of `products` throws inside; swallowed
}

struct Hook {
    QList<ErrorAction> answers;
    QList<int> numbers;
    std::function<void(Table&)> before;
    std::function<ErrorAction(Table&, const DbError&)> fn()
    {
        return [this](Table& t, const DbError& e) {
            numbers << e.number();
            if (before)
                before(t);
            return answers.isEmpty() ? ErrorAction::Abandon : answers.takeFirst();
        };
    }
};
} // namespace

class TableRetryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    // finishPost(m_buffer, ...) clears m_buffer and then reads `written`, which is m_buffer.
    void postReadsTheBufferItCleared()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','A')"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->edit();
        t->setValue(u"TELEP", QString::fromUtf8("Új ") + QString::number(12345)); // a heap string, held only by the buffer
        t->post();
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Új 12345"));
    }


    // An edit that got in after a "yes" (refresh in the hook), posted unchanged: finishPost's
    // reload path reads the key values from `written`, which is m_buffer after clear().
    void unchangedPostAfterEditRetryReadsGarbage()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10),('2','B',10)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto tb = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        ta->moveTo(2);
        tb->moveTo(2);
        tb->edit();
        Hook hook;
        hook.answers = {ErrorAction::Retry};
        hook.before = [&](Table& t) { tb->cancel(); t.refresh(); };
        ta->onEditError = hook.fn();
        ta->edit();
        ta->post(); // unchanged
    }

    // Spec 1.104: delete error -> "yes" refreshes and retries. The refresh moves the cursor to
    // the first row with the same key, and the retry deletes that row instead.
    void deleteRetryAfterRefreshDeletesTwin()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('2030','Érd',1),('2030','Érd-Ófalu',2)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto tb = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QVERIFY(ta->locate(u"TELEP", QStringLiteral("Érd-Ófalu")));
        QVERIFY(tb->locate(u"TELEP", QStringLiteral("Érd-Ófalu")));
        tb->edit();
        Hook hook;
        hook.answers = {ErrorAction::Retry};
        hook.before = [&](Table& t) {
            tb->cancel(); // the other user lets go
            t.refresh();
        };
        ta->onDeleteError = hook.fn();
        ta->deleteRow();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT TELEP FROM Telep")), QStringList{QStringLiteral("Érd")});
    }

    // The lock connection is lost during an edit; the post error hook refreshes and retries
    // (the spec's "yes"). The retry locks whatever row the cursor is on now.
    void postRetryAfterLostLockWritesTwin()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('2030','Érd',1),('2030','Érd-Ófalu',2)"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("Érd-Ófalu")));
        t->edit();
        t->setValue(u"DB", 99);
        QCOMPARE(killOthers(*db, idOf(a.connection)), 1); // the lock's connection
        Hook hook;
        hook.answers = {ErrorAction::Retry};
        hook.before = [](Table& table) { table.refresh(); };
        t->onPostError = hook.fn();
        t->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(TELEP, ':', DB) FROM Telep ORDER BY TELEP")),
                 (QStringList{QStringLiteral("Érd:1"), QStringLiteral("Érd-Ófalu:99")}));
    }

    // Deleting a row while editing it, after the lock's connection was lost: every "yes" runs
    // the DELETE on the dead connection again, so it can never succeed.
    void deleteInEditAfterLostLockNeverRecovers()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','A'),('2','B')"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->edit();
        killOthers(*db, idOf(a.connection));
        Hook hook;
        hook.answers = {ErrorAction::Retry, ErrorAction::Retry, ErrorAction::Retry};
        t->onDeleteError = hook.fn();
        try {
            t->deleteRow();
        } catch (const SilentAbort&) {
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT TELEP FROM Telep")), QStringList{QStringLiteral("B")});
    }

    // A delete refused (here by a trigger) while the row is in edit state; the hook refreshes
    // after another workstation inserted a row that sorts first; the retry succeeds on the
    // server, but the table object marks the wrong local row deleted (stale m_editRow).
    void deleteInEditAfterRefreshRemovesWrongLocalRow()
    { try {
        VEM_TEST_DATABASE(db);
        // The lock is named after the test's own database: other tests run on the same server.
        VEM_EXEC(db, settlementsTable, QStringLiteral("DO GET_LOCK(CONCAT(DATABASE(), '.nodel'), 0)"),
                 QStringLiteral("CREATE TRIGGER nodel BEFORE DELETE ON Telep FOR EACH ROW BEGIN IF IS_USED_LOCK(CONCAT(DATABASE(), '.nodel')) IS NOT NULL THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"),
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('2','B'),('3','C'),('4','D')"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->last(); // D
        t->edit();
        Hook hook;
        hook.answers = {ErrorAction::Retry};
        hook.before = [&](Table& table) {
            QSqlQuery q(db->connection());
            q.exec(QStringLiteral("DO RELEASE_LOCK(CONCAT(DATABASE(), '.nodel'))"));
            q.exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','A')"));
            table.refresh();
        };
        t->onDeleteError = hook.fn();
        t->deleteRow();
        QStringList local;
        for (t->first(); !t->eof(); t->next())
            local << t->asString(u"TELEP");
        QCOMPARE(local, serverColumn(*db, QStringLiteral("SELECT TELEP FROM Telep ORDER BY TELEP")));
    } catch (const std::exception& e) { QFAIL(e.what()); } }

    // 4.2: after a post, a row that leaves the filter leaves the view and the cursor moves to the
    // following row. After an edit retry (spec: "yes refreshes and retries") it lands on row 1.
    void postAfterEditRetryLosesFollowingRow()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10),('2','B',10),('3','C',10),('4','D',10)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto tb = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        ta->setFilter(QStringLiteral("AKTK > 5"));
        ta->setFiltered(true);
        ta->moveTo(3); // C
        tb->moveTo(3);
        tb->edit();
        Hook hook;
        hook.answers = {ErrorAction::Retry};
        hook.before = [&](Table& t) {
            tb->cancel();
            t.refresh();
        };
        ta->onEditError = hook.fn();
        QSignalSpy refreshed(ta.get(), &Table::afterRefresh);
        ta->edit();
        ta->setValue(u"AKTK", 1);
        ta->post();
        QCOMPARE(ta->asString(u"TELEP"), QStringLiteral("D"));
    }

    // Signals are sent before bof/eof are brought up to date: a navigator that enables its
    // buttons in afterScroll sees eof() == true on the first row.
    void afterScrollSeesStaleEof()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','A'),('2','B'),('3','C')"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->last();
        t->next(); // eof
        bool eofSeen = false, bofSeen = true;
        connect(t.get(), &Table::afterScroll, this, [&] {
            eofSeen = t->eof();
            bofSeen = t->bof();
        });
        t->first();
        QVERIFY(!eofSeen);
        QVERIFY(bofSeen);
    }

    // A unit of work rolled back while the shared connection is down: the refresh of the first
    // enlisted table throws, and the others keep m_unit pointing at the dead unit and their
    // Insert state.
    void unitRollbackWithLostConnectionLeavesDanglingUnit()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, movementsTable, oneSettlement);
        Workstation a(*db);
        auto products = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto moves = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        QCOMPARE(moves->recordCount(), 0);
        unitGivenUpAfterConnectionLoss(*db, a.connection, *products, *moves);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(moves->state(), TableState::Browse);
    }

    // A table object already editing (own lock) when a unit starts writes outside the unit.
    void editBeforeUnitEscapesTheUnit()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, movementsTable, oneSettlement);
        Workstation a(*db);
        auto products = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto moves = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        products->edit(); // the dialog holds the product row
        {
            UnitOfWork unit(a.connection);
            // Writing a row held since before the unit would commit outside it: refused.
            QVERIFY_THROWS_EXCEPTION(UsageError, products->edit());
            products->setValue(u"AKTK", 12);
            QVERIFY_THROWS_EXCEPTION(UsageError, products->post());
            moves->insert();
            moves->setValue(u"MEGN", QStringLiteral("A"));
            moves->post();
            // failure: no commit
        }
        products->cancel();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")), QStringList{QStringLiteral("0")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Telep")), QStringList{QStringLiteral("10")});
    }

    // Two rows that agree in every indexed column: a NOWAIT lock of the second is refused while
    // another workstation holds the first, though the rows are different.
    void lockOfOneRowRefusedByNeighbour()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('2030','Érd',1),('2030','Érd',2)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("DB"));
        auto tb = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("DB"));
        ta->first(); // DB 1
        ta->edit();
        tb->last(); // DB 2
        Hook hook;
        tb->onEditError = hook.fn();
        bool refused = false;
        try {
            tb->edit();
        } catch (const SilentAbort&) {
            refused = true;
        }
        QVERIFY(!refused);
    }


    // Continues the dangling-unit case: the table object still in Insert state posts through
    // m_unit, which points at the destroyed unit.
    void unitDanglingPost()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, movementsTable, oneSettlement);
        Workstation a(*db);
        auto products = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto moves = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        QCOMPARE(moves->recordCount(), 0);
        unitGivenUpAfterConnectionLoss(*db, a.connection, *products, *moves);
        if (QTest::currentTestFailed())
            return;
        // The unit took the insert with it: nothing is left to post into a finished unit.
        QCOMPARE(moves->state(), TableState::Browse);
        QVERIFY_THROWS_EXCEPTION(UsageError, moves->setValue(u"TTSZ", 1));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")), QStringList{QStringLiteral("0")});
    }

    // Realistic: two runs of the vendor-code work table share a product name (index MEGN).
    void workTableRunsRefuseEachOther()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Vkod_tmp ( `MEGN` CHAR(30) NULL , `VKOD` CHAR(15) NULL , `NUM` FLOAT NULL , `SZUR` INT NULL , INDEX `MEGN` (`MEGN`)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Vkod_tmp VALUES ('csavar','X1',1,111),('csavar','Y2',1,222)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Vkod_tmp"), QStringLiteral("SZUR"), QStringLiteral("MEGN"));
        auto tb = b.table(QStringLiteral("Vkod_tmp"), QStringLiteral("SZUR"), QStringLiteral("MEGN"));
        ta->setFilter(QStringLiteral("SZUR = 111")); ta->setFiltered(true);
        tb->setFilter(QStringLiteral("SZUR = 222")); tb->setFiltered(true);
        ta->edit();
        Hook hook;
        tb->onEditError = hook.fn();
        bool refused = false;
        try { tb->edit(); } catch (const SilentAbort&) { refused = true; }
        QVERIFY(!refused);
    }

    // The client collation against the server's ORDER BY for single latin2 letters.
    void clientCollationMatchesServer()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE C (S CHAR(5))"));
        QStringList values;
        for (int b = 0x20; b < 256; ++b) {
            QSqlQuery q(db->connection());
            q.prepare(QStringLiteral("INSERT INTO C VALUES (CONVERT(UNHEX(?) USING latin2))"));
            const QString hex = QStringLiteral("%1%2").arg(b, 2, 16, QLatin1Char('0')).arg(QStringLiteral("61"));
            q.addBindValue(hex);
            q.exec();
        }
        Workstation a(*db);
        auto t = a.table(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("S"));
        QStringList server;
        for (t->first(); !t->eof(); t->next())
            server << t->asString(u"S");
        const Collation& c = a.connection.collation(a.connection.columnCollation(QStringLiteral("C"), QStringLiteral("S")));
        int bad = 0;
        for (int i = 1; i < server.size(); ++i)
            if (c.compare(server[i - 1], server[i]) > 0)
                ++bad;
        QCOMPARE(bad, 0);
    }
};

QTEST_GUILESS_MAIN(TableRetryTest)
#include "table_retry_test.moc"
