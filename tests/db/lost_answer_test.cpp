// A table object's store whose answer the path loses after the server acted (a relay that passes
// the store's statement and then resets the client, goes quiet, or holds the answer back 8 s):
// the store is on the server exactly once, found as stored without a question where the server
// kept it, and tried again or given up as answered where it did not.
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::LostAnswer;
using vem::test::serverColumn;

namespace {

enum class Store {
    Insert,         // a new row
    InsertBeside,   // a new row beside one alike in every value (a repeating key)
    Edit,           // an edit whose commit's answer is lost
    EditUnanswered, // an edit whose update's answer is lost: its commit never went, nothing is kept
    Delete,         // a delete whose commit's answer is lost
};

struct StoreCase {
    const char* name;
    Store store;
    const char* statement; // the beginning of the statement whose answer is lost
    bool kept;             // what the server keeps of the try whose answer was lost
};

const StoreCase stores[] = {
    {"a new row", Store::Insert, "INSERT INTO `Telep`", true},
    {"a new row beside its twin", Store::InsertBeside, "INSERT INTO `Telep`", true},
    {"an edit", Store::Edit, "COMMIT", true},
    // The write of a row locked by its key, as the table object words it.
    {"an edit whose update went unanswered", Store::EditUnanswered, "SET STATEMENT innodb_lock_wait_timeout = 0", false},
    {"a delete", Store::Delete, "COMMIT", true},
};

const std::pair<const char*, LostAnswer> fates[] = {
    {"reset", LostAnswer::Reset}, {"quiet", LostAnswer::Quiet}, {"held 8 s", LostAnswer::Held}};

QStringList rowsOf(vem::test::TestDatabase& db, const QString& irsz)
{
    return serverColumn(db, QStringLiteral("SELECT CONCAT(TELEP, '/', IFNULL(DB, '-')) FROM Telep WHERE IRSZ = '%1' ORDER BY TELEP").arg(irsz));
}

} // namespace

Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(LostAnswer)

class LostAnswerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeWhoseAnswerWasLost_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<LostAnswer>("fate");
        QTest::addColumn<bool>("retry"); // the answer to a question, should one be asked
        for (const StoreCase& s : stores)
            for (const auto& [fateName, fate] : fates)
                for (bool retry : {true, false})
                    QTest::addRow("%s, %s, %s", s.name, fateName, retry ? "Igen" : "Nem")
                        << s.store << QString::fromLatin1(s.statement) << s.kept << fate << retry;
    }

    void storeWhoseAnswerWasLost()
    {
        QFETCH(Store, store);
        QFETCH(QString, statement);
        QFETCH(bool, kept);
        QFETCH(LostAnswer, fate);
        QFETCH(bool, retry);
        VEM_TEST_DATABASE(db);
        // A FLOAT among the values the store is told by: found as the server holds it (0.1 as a float).
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, F FLOAT NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Telep VALUES ('0001', 'Alsó', 1, 0.1), ('0002', 'Felső', 2, 0.1), ('0003', 'Közép', 3, 0.1), ('0004', 'Új', 4, 0.1)"));
        vem::test::FaultProxy relay(db->server().host, db->server().port);
        Connection c;
        ConnectionSettings settings = vem::test::settingsFor(*db);
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = relay.port();
        c.setSettings(settings);
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        Table t(c, QStringLiteral("Telep"));
        const bool twins = store == Store::InsertBeside;
        t.setKeyFields(QStringLiteral("IRSZ"), twins ? KeyKind::Repeating : KeyKind::NamesOneThing);
        t.setIndexFieldNames(QStringLiteral("IRSZ"));
        t.open();
        QStringList asked;
        const auto answer = [&](Table&, const DbError& e) {
            asked << QString::number(e.number());
            return retry ? ErrorAction::Retry : ErrorAction::Abandon;
        };
        t.onPostError = answer;
        t.onDeleteError = answer;

        const QString irsz = twins ? QStringLiteral("0004") : store == Store::Insert ? QStringLiteral("0009")
                             : store == Store::Delete ? QStringLiteral("0003") : QStringLiteral("0002");
        if (store == Store::Insert || store == Store::InsertBeside) {
            t.insert();
            t.setValues({{u"IRSZ", irsz}, {u"TELEP", QStringLiteral("Új  ")}, {u"DB", 4}, {u"F", 0.1}});
        } else {
            QVERIFY(t.locate(u"IRSZ", irsz));
            if (store != Store::Delete) {
                t.edit();
                t.setValues({{u"DB", 42}, {u"F", 2.675}});
            }
        }
        relay.loseAnswerTo(statement, fate, 8000);
        bool abandoned = false;
        try {
            if (store == Store::Delete)
                t.deleteRow();
            else
                t.post();
        } catch (const SilentAbort&) {
            abandoned = true;
        }
        QVERIFY(relay.answerLost());
        QTRY_COMPARE(lost.count(), 1);

        // Kept: stored once, and nothing asked. Not kept: asked, then written once or not at all.
        QCOMPARE(asked.isEmpty(), kept);
        const bool stored = kept || retry;
        QCOMPARE(abandoned, !stored);
        switch (store) {
        case Store::Insert: QCOMPARE(rowsOf(*db, irsz), QStringList{QStringLiteral("Új/4")}); break;
        case Store::InsertBeside: QCOMPARE(rowsOf(*db, irsz), (QStringList{QStringLiteral("Új/4"), QStringLiteral("Új/4")})); break;
        case Store::Edit:
        case Store::EditUnanswered:
            QCOMPARE(rowsOf(*db, irsz), QStringList{stored ? QStringLiteral("Felső/42") : QStringLiteral("Felső/2")});
            break;
        case Store::Delete: QCOMPARE(rowsOf(*db, irsz), QStringList()); break;
        }
        // The other rows as seeded.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Telep WHERE IRSZ <> '%1'").arg(irsz)),
                 QStringList{store == Store::Insert ? QStringLiteral("4") : QStringLiteral("3")});

        // The table object shows what the server holds, the cursor on the row stored, and holds
        // no lock: another workstation edits the row at once.
        QCOMPARE(t.state(), TableState::Browse);
        QCOMPARE(t.recordCount(), serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Telep")).value(0).toInt());
        if (store != Store::Delete) {
            QCOMPARE(t.asString(u"IRSZ"), irsz);
            QCOMPARE(t.asInteger(u"DB"), store == Store::Insert || twins ? 4 : stored ? 42 : 2);
        }
        QSqlDatabase other = db->openConnection();
        QSqlQuery free(other);
        VEM_VERIFY_SQL(free, free.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")));
        VEM_VERIFY_SQL(free, free.exec(QStringLiteral("UPDATE Telep SET TELEP = TELEP WHERE IRSZ = '0002'")));
        QCOMPARE(lost.count(), 1);
    }

    // Where keys repeat, another workstation changes a row of the same key while the loss is
    // told: the store is still told apart by every value it holds. A delete whose own statement
    // went unanswered (nothing kept) is not taken for done when a sibling goes; a new twin's
    // insert that was kept is not sent again when the twin beside it goes.
    void siblingChangedWhileTheLossIsTold_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("retry");
        QTest::newRow("delete not kept, Igen") << true << true;
        QTest::newRow("delete not kept, Nem") << true << false;
        QTest::newRow("twin's insert kept") << false << true;
    }

    void siblingChangedWhileTheLossIsTold()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, retry);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Telep VALUES ('0005', 'Alsó', 1), ('0005', 'Felső', 2)"));
        vem::test::FaultProxy relay(db->server().host, db->server().port);
        Connection c;
        ConnectionSettings settings = vem::test::settingsFor(*db);
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = relay.port();
        c.setSettings(settings);
        c.open();
        Table t(c, QStringLiteral("Telep"));
        t.setKeyFields(QStringLiteral("IRSZ"), KeyKind::Repeating);
        t.setIndexFieldNames(QStringLiteral("IRSZ;TELEP"));
        t.open();
        int asked = 0;
        const auto answer = [&](Table&, const DbError&) {
            ++asked;
            QCoreApplication::processEvents(); // as a box up lets the events run
            return retry ? ErrorAction::Retry : ErrorAction::Abandon;
        };
        t.onPostError = answer;
        t.onDeleteError = answer;
        // Another workstation deletes the sibling while the loss's box is up.
        QSqlDatabase other = db->openConnection();
        QObject::connect(&c, &Connection::connectionLost, [&other, deleting] {
            QSqlQuery q(other);
            q.exec(deleting ? QStringLiteral("DELETE FROM Telep WHERE TELEP = 'Felső'") : QStringLiteral("DELETE FROM Telep WHERE TELEP = 'Alsó' LIMIT 1"));
        });
        bool abandoned = false;
        try {
            if (deleting) {
                QVERIFY(t.locate(u"TELEP", QStringLiteral("Alsó")));
                // The delete itself, of a row named by every value.
                relay.loseAnswerTo(QStringLiteral("SET STATEMENT optimizer_switch = 'rowid_filter=off,index_merge=off' FOR DELETE"),
                                   LostAnswer::Quiet);
                t.deleteRow();
            } else {
                t.insert();
                t.setValues({{u"IRSZ", QStringLiteral("0005")}, {u"TELEP", QStringLiteral("Alsó")}, {u"DB", 1}});
                relay.loseAnswerTo(QStringLiteral("INSERT INTO `Telep`"), LostAnswer::Reset);
                t.post();
            }
        } catch (const SilentAbort&) {
            abandoned = true;
        }
        QVERIFY(relay.answerLost());
        const QStringList left = serverColumn(*db, QStringLiteral("SELECT TELEP FROM Telep ORDER BY TELEP"));
        if (deleting) {
            QCOMPARE(asked, 1);
            QCOMPARE(abandoned, !retry);
            QCOMPARE(left, retry ? QStringList() : QStringList{QStringLiteral("Alsó")});
        } else {
            QCOMPARE(asked, 0);
            QVERIFY(!abandoned);
            QCOMPARE(left, (QStringList{QStringLiteral("Alsó"), QStringLiteral("Felső")}));
        }
    }
};

QTEST_GUILESS_MAIN(LostAnswerTest)
#include "lost_answer_test.moc"
