// Table objects, write side: row locks between workstations, row identity, posts and their
// errors, units of work, pictures, bad values, table emptying, work-table keys, lost connections.
#include "platform/db/table_lock.h"
#include "platform/db/unit_of_work.h"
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
    " OK BOOLEAN NULL, FOTO LONGBLOB NULL, INDEX IRSZ (IRSZ), INDEX TELEP (TELEP),"
    " CONSTRAINT limit_aktk CHECK (AKTK < 1000)) ENGINE = InnoDB");

// Answers a hook from a list of answers and records what it was asked.
struct ScriptedHook {
    QList<ErrorAction> answers;
    QList<DbError> seen;
    std::function<void(Table&)> beforeAnswer;
    std::function<ErrorAction(Table&, const DbError&)> hook()
    {
        return [this](Table& t, const DbError& e) {
            seen << e;
            if (beforeAnswer)
                beforeAnswer(t);
            return answers.isEmpty() ? ErrorAction::Abandon : answers.takeFirst();
        };
    }
};
} // namespace

class TableWriteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondWorkstationIsRefusedThenRetriesFromStoredValues()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('őű','Régi',1),('1000','Más',2)"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        auto tb = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        QVERIFY(ta->locate(u"IRSZ", QStringLiteral("őű")));
        QVERIFY(tb->locate(u"IRSZ", QStringLiteral("őű")));
        ta->edit();

        ScriptedHook hook;
        hook.beforeAnswer = [](Table& t) { t.refresh(); };
        tb->onEditError = hook.hook();
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, tb->edit()); // refused at once, answered "no"
        QVERIFY2(timer.elapsed() < 2000, "the refusal waited for the lock");
        QCOMPARE(hook.seen.size(), 1);
        QVERIFY(hook.seen.first().isLockConflict());
        QCOMPARE(tb->state(), TableState::Browse);

        // Other rows stay editable meanwhile.
        QVERIFY(tb->locate(u"IRSZ", QStringLiteral("1000")));
        tb->edit();
        tb->cancel();

        ta->setValue(u"TELEP", QStringLiteral("Új név"));
        ta->post();
        QCOMPARE(ta->state(), TableState::Browse);

        // The retry starts from what the first workstation stored, though b read the row before.
        QVERIFY(tb->locate(u"IRSZ", QStringLiteral("őű")));
        hook.answers = {ErrorAction::Retry};
        tb->edit();
        QCOMPARE(tb->asString(u"TELEP"), QStringLiteral("Új név"));
        tb->setValue(u"AKTK", 5);
        tb->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(IRSZ, ':', TELEP, ':', AKTK) FROM Telep ORDER BY DB, IRSZ")),
                 (QStringList{QStringLiteral("1000:Más:2"), QStringLiteral("őű:Új név:5")}));

        // The accented key is deleted, and only it.
        tb->deleteRow();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IRSZ FROM Telep")), QStringList{QStringLiteral("1000")});
        QCOMPARE(tb->recordCount(), 1);
    }

    void rowsSharingAKeyStayApart()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('2030','Érd',7),('2030','Érd-Ófalu',7),"
                                "('2030','Érd',NULL)"));
        Workstation a(*db), b(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP;DB"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("Érd-Ófalu")));
        t->edit();
        // The lock holds that row alone: the other two rows of the key can be locked elsewhere.
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP;DB"));
        other->first();
        other->edit();
        other->cancel();
        t->setValue(u"DB", 8);
        t->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(TELEP, ':', IFNULL(DB, '-')) FROM Telep ORDER BY TELEP, DB")),
                 (QStringList{QStringLiteral("Érd:-"), QStringLiteral("Érd:7"), QStringLiteral("Érd-Ófalu:8")}));
        // Delete the NULL row of the twins; its NULL-carrying twin value must not matter.
        t->first();
        QVERIFY(t->isNull(u"DB"));
        t->deleteRow();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(TELEP, ':', IFNULL(DB, '-')) FROM Telep ORDER BY TELEP, DB")),
                 (QStringList{QStringLiteral("Érd:7"), QStringLiteral("Érd-Ófalu:8")}));
        QCOMPARE(t->asString(u"DB"), QStringLiteral("7")); // the following row
    }

    // Two workstations edit two settlements of one post code at once, in a post-code table large
    // enough that the server would plan a lock by its second index read ahead: both succeed.
    void settlementsOfOnePostCodeEditedAtOnce()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Irsz (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, TELK CHAR(2) NULL,"
                                " INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Irsz VALUES ('3881','Abaújszántó','47'),('3882','Abaújalpár','47'),"
                                "('3882','Abaújkér','47'),('3882','Boldogkőújfalu','46'),('3882','Boldogkőváralja','46'),"
                                "('3882','Arka','46'),('3883','Fony','46')"),
                 QStringLiteral("INSERT INTO Irsz SELECT LPAD(seq, 4, '0'), CONCAT('Telep', seq), '11' FROM seq_1000_to_2999"),
                 QStringLiteral("ANALYZE TABLE Irsz"));
        Workstation a(*db), b(*db);
        auto ta = a.table(QStringLiteral("Irsz"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"), KeyKind::Repeating);
        auto tb = b.table(QStringLiteral("Irsz"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"), KeyKind::Repeating);
        ScriptedHook refused;
        ta->onEditError = tb->onEditError = refused.hook();
        QVERIFY(ta->locate(u"TELEP", QStringLiteral("Abaújalpár")));
        ta->edit();
        QVERIFY(tb->locate(u"TELEP", QStringLiteral("Abaújkér")));
        tb->edit();
        QCOMPARE(refused.seen.size(), 0);
        ta->setValue(u"TELK", QStringLiteral("48"));
        tb->setValue(u"TELK", QStringLiteral("49"));
        tb->post();
        ta->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(TELEP, ':', TELK) FROM Irsz WHERE IRSZ = '3882' ORDER BY TELEP")),
                 (QStringList{QStringLiteral("Abaújalpár:48"), QStringLiteral("Abaújkér:49"), QStringLiteral("Arka:46"),
                              QStringLiteral("Boldogkőújfalu:46"), QStringLiteral("Boldogkőváralja:46")}));
    }

    // Rows alike but for a text's trailing blank or their picture are two rows: each shows its
    // own picture, and an edit or a delete of one acts on it alone, its place among the rows
    // held keeping its own values.
    void rowsAlikeButABlankOrAPicture_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("remove");
        for (const bool remove : {false, true}) {
            const char* action = remove ? "delete" : "edit";
            QTest::addRow("trailing blank, %s", action) << "('ugyfel', NULL), ('ugyfel ', NULL)" << remove;
            QTest::addRow("picture, %s", action) << "(NULL, 'A'), (NULL, 'B')" << remove;
        }
    }
    void rowsAlikeButABlankOrAPicture()
    {
        QFETCH(QString, rows);
        QFETCH(bool, remove);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Napl (DAT CHAR(10) NULL, LEIR TEXT NULL, KEP LONGBLOB NULL, OK BOOLEAN NULL,"
                                " KEYF CHAR(10) NULL, INDEX DAT (DAT)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"),
                 QStringLiteral("INSERT INTO Napl (LEIR, KEP) VALUES ") + rows,
                 QStringLiteral("UPDATE Napl SET DAT = '2024.01.02', OK = 0, KEYF = ''"));
        const bool pictures = rows.contains(u"'A'");
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Napl"), QStringLiteral("KEYF"), QStringLiteral("DAT"), KeyKind::Repeating);
        // "[LEIR]KEP" and the flag, as the table object shows the current row.
        const auto shown = [&] {
            return u'[' + (t->isNull(u"LEIR") ? QStringLiteral("-") : t->asString(u"LEIR")) + u']'
                   + (t->isNull(u"KEP") ? QStringLiteral("-") : QString::fromLatin1(t->blob(u"KEP"))) + (t->asBoolean(u"OK") ? u'1' : u'0');
        };
        const auto heldRows = [&] {
            QStringList held;
            for (t->first(); !t->eof(); t->next())
                held << shown();
            std::sort(held.begin(), held.end());
            return held;
        };
        const QString first = pictures ? QStringLiteral("[-]A0") : QStringLiteral("[ugyfel]-0");
        const QString second = pictures ? QStringLiteral("[-]B0") : QStringLiteral("[ugyfel ]-0");
        QStringList both{first, second};
        std::sort(both.begin(), both.end());
        QCOMPARE(heldRows(), both);

        // The row stored second, which the server finds after the first by the values alone.
        for (t->first(); shown() != second; t->next())
            QVERIFY(!t->eof());
        if (remove) {
            t->deleteRow();
        } else {
            t->edit();
            t->setValue(u"OK", true);
            t->post();
        }
        QStringList after{first};
        if (!remove)
            after << QString(second).replace(second.size() - 1, 1, u'1');
        std::sort(after.begin(), after.end());
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT('[', IFNULL(LEIR, '-'), ']', IFNULL(CONVERT(KEP USING ascii), '-'), OK)"
                                                  " FROM Napl ORDER BY 1")),
                 after);
        QCOMPARE(heldRows(), after);
    }

    // Twins alike but for their pictures, read here before another workstation changes one of
    // them (its colour, or its picture) and before any step here needed a picture: a step on the
    // changed twin is refused as a row changed by another user, one on the other twin writes
    // that twin alone; the changed twin keeps what the other workstation wrote. The list walks
    // the name's index, which gives twins in the order they were stored: the row read first is
    // the one stored first.
    void twinsAlikeButForTheirPictures_data()
    {
        QTest::addColumn<QString>("change");  // the statement the other workstation runs
        QTest::addColumn<int>("changedAt");   // the changed twin's place in the list
        QTest::addColumn<bool>("onChanged");  // the step is on the changed twin, else on the other
        QTest::addColumn<bool>("remove");     // a delete, else an edit of DB and the picture
        const QString colour = QStringLiteral("UPDATE Cikk SET SZIN = 'kék' WHERE FOTO = '%1'");
        const QString picture = QStringLiteral("UPDATE Cikk SET FOTO = 'BBBB' WHERE FOTO = '%1'");
        for (const bool remove : {false, true})
            for (const int changedAt : {0, 1})
                for (const bool onChanged : {true, false}) {
                    if (remove && changedAt == 1)
                        continue;
                    const char* step = remove ? "delete" : "edit";
                    const char* on = onChanged ? "the changed twin" : "the other twin";
                    QTest::addRow("colour of #%d changed, %s of %s", changedAt, step, on) << colour << changedAt << onChanged << remove;
                    QTest::addRow("picture of #%d changed, %s of %s", changedAt, step, on) << picture << changedAt << onChanged << remove;
                }
    }
    void twinsAlikeButForTheirPictures()
    {
        QFETCH(QString, change);
        QFETCH(int, changedAt);
        QFETCH(bool, onChanged);
        QFETCH(bool, remove);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Cikk (MEGN CHAR(30) NULL, SZIN CHAR(30) NULL, DB INT NULL, FOTO LONGBLOB NULL,"
                                " INDEX MEGN (MEGN)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"),
                 QStringLiteral("INSERT INTO Cikk VALUES ('Asztal','zöld',1,'AAAA'),('Asztal','zöld',1,'ZZZZ'),('Szék','piros',1,NULL)"));
        const QStringList pictures{QStringLiteral("AAAA"), QStringLiteral("ZZZZ")};
        const QString content = QStringLiteral(
            "SELECT CONCAT(MEGN, ':', SZIN, ':', DB, ':', IFNULL(CONVERT(FOTO USING ascii), '-')) FROM Cikk ORDER BY 1");
        Workstation here(*db), elsewhere(*db);
        auto t = here.table(QStringLiteral("Cikk"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        t->first();
        QCOMPARE(t->recordCount(), 3);

        PooledConnection other = elsewhere.connection.acquire();
        other.exec(change.arg(pictures[changedAt]), {}, QStringLiteral("test"));
        const QStringList changed = serverColumn(*db, content);

        const int stepAt = onChanged ? changedAt : 1 - changedAt;
        t->moveTo(stepAt + 1);
        bool refused = false;
        try {
            if (remove) {
                t->deleteRow();
            } else {
                t->edit();
                t->setValue(u"DB", 2);
                t->setBlob(u"FOTO", QByteArray("CCCC"));
                t->post();
            }
        } catch (const DbError& e) {
            QVERIFY2(e.isRowGone(), qPrintable(e.serverText()));
            refused = true;
        }
        QCOMPARE(refused, onChanged);
        QStringList expected = changed;
        if (!onChanged) {
            const QString twin = QStringLiteral("Asztal:zöld:1:") + pictures[stepAt];
            QVERIFY(expected.contains(twin));
            expected.removeOne(twin);
            if (!remove)
                expected << QStringLiteral("Asztal:zöld:2:CCCC");
        }
        QStringList now = serverColumn(*db, content);
        std::sort(now.begin(), now.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(now, expected);
    }

    // A write names the row the user is on by its key alone where the key told it from every
    // other row at the lock, by every value where keys repeat, and never touches another row:
    // also one stored under the same key by another workstation between the lock and the write.
    // FOTO tells the rows apart in the results; where the key does not name the row, its picture
    // is part of what names it.
    void writesTouchExactlyTheRowTheUserIsOn_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("on");          // TELEP of the row the user is on
        QTest::addColumn<QString>("storedMeanwhile"); // a row inserted elsewhere after the lock
        QTest::addColumn<bool>("commitBeforeWrite"); // that insert committed before the write, or after
        QTest::addColumn<QStringList>("posted");  // IRSZ:TELEP:DB:FOTO after DB = 99 was posted
        QTest::addColumn<QStringList>("deleted"); // after the row at 99 was deleted
        const auto t = [](const char* s) { return QStringList(QString::fromUtf8(s).split(u' ')); };
        QTest::newRow("key alone") << "('1','A',1,NULL),('2','B',1,NULL)" << "IRSZ" << "A" << QString() << true
                                   << t("1:A:99:- 2:B:1:-") << t("2:B:1:-");
        QTest::newRow("two-column key, one column shared")
            << "('5','A',1,NULL),('5','B',1,NULL)" << "IRSZ;TELEP" << "B" << QString() << true << t("5:A:1:- 5:B:99:-")
            << t("5:A:1:-");
        QTest::newRow("key shared, rest differs") << "('7','Érd',1,NULL),('7','Ófalu',1,NULL)" << "IRSZ" << "Ófalu"
                                                  << QString() << true << t("7:Érd:1:- 7:Ófalu:99:-") << t("7:Érd:1:-");
        QTest::newRow("equal in every column") << "('3','T',1,NULL),('3','T',1,NULL)" << "IRSZ" << "T" << QString() << true
                                               << t("3:T:1:- 3:T:99:-") << t("3:T:1:-");
        QTest::newRow("same key stored meanwhile, committed")
            << "('4','X',1,'r'),('9','Y',1,NULL)" << "IRSZ" << "X" << "('4','X',1,'n')" << true
            << t("4:X:1:n 4:X:99:r 9:Y:1:-") << t("4:X:1:n 9:Y:1:-");
        QTest::newRow("same key stored meanwhile, committed after the write")
            << "('4','X',1,'r'),('9','Y',1,NULL)" << "IRSZ" << "X" << "('4','X',1,'n')" << false
            << t("4:X:1:n 4:X:99:r 9:Y:1:-") << t("4:X:1:n 9:Y:1:-");
        QTest::newRow("NULL key alone") << "(NULL,'N',1,NULL),('1','A',1,NULL)" << "IRSZ" << "N" << QString() << true
                                        << t("-:N:99:- 1:A:1:-") << t("1:A:1:-");
        QTest::newRow("NULL key shared") << "(NULL,'N',1,NULL),(NULL,'M',1,NULL)" << "IRSZ" << "M" << QString() << true
                                         << t("-:M:99:- -:N:1:-") << t("-:N:1:-");
        QTest::newRow("NULL key stored meanwhile") << "(NULL,'N',1,'r')" << "IRSZ" << "N" << "(NULL,'N',1,'n')" << true
                                                   << t("-:N:1:n -:N:99:r") << t("-:N:1:n");
    }
    void writesTouchExactlyTheRowTheUserIsOn()
    {
        QFETCH(QString, rows);
        QFETCH(QString, keys);
        QFETCH(QString, on);
        QFETCH(QString, storedMeanwhile);
        QFETCH(bool, commitBeforeWrite);
        QFETCH(QStringList, posted);
        QFETCH(QStringList, deleted);
        VEM_TEST_DATABASE(db);
        const QString content = QStringLiteral(
            "SELECT CONCAT(IFNULL(IRSZ, '-'), ':', TELEP, ':', DB, ':', IFNULL(CONVERT(FOTO USING ascii), '-')) FROM Telep ORDER BY 1");
        // By edit and post, and inside a unit of work by the values read earlier (as a reversal
        // locks its rows); each time the delete follows in the table's own transaction.
        for (const bool inUnit : {false, true}) {
            VEM_EXEC(db, QStringLiteral("DROP TABLE IF EXISTS Telep"), settlementsTable,
                     QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB, FOTO) VALUES ") + rows);
            Workstation a(*db), b(*db);
            auto t = a.table(QStringLiteral("Telep"), keys, QStringLiteral("TELEP;DB"));
            QVERIFY(t->locate(u"TELEP", on));
            PooledConnection elsewhere = b.connection.acquire();
            const auto storeMeanwhile = [&] {
                if (storedMeanwhile.isEmpty())
                    return;
                elsewhere.begin(QStringLiteral("test"));
                elsewhere.exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB, FOTO) VALUES ") + storedMeanwhile, {},
                               QStringLiteral("test"));
                if (commitBeforeWrite)
                    elsewhere.commit(QStringLiteral("test"));
            };
            if (inUnit) {
                QVariantMap values;
                for (const Column& c : t->columns())
                    if (c.type != ColumnType::Blob)
                        values.insert(c.name, t->value(c.name));
                UnitOfWork unit(a.connection);
                QVERIFY(t->editByValues(values));
                storeMeanwhile();
                t->setValue(u"DB", 99);
                t->post();
                unit.commit();
            } else {
                t->edit();
                storeMeanwhile();
                t->setValue(u"DB", 99);
                t->post();
            }
            if (!storedMeanwhile.isEmpty() && !commitBeforeWrite)
                elsewhere.commit(QStringLiteral("test"));
            QCOMPARE(serverColumn(*db, content), posted);
            t->refresh();
            QVERIFY(t->locate(u"DB", 99));
            t->deleteRow();
            QCOMPARE(serverColumn(*db, content), deleted);
        }
    }

    void emptyTextIsNotNull()
    {
        // '' and NULL are different values: a row holding '' must still be found by its values
        // for a lock, a post, a picture and a delete, also beside a twin that shares its key.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB, FOTO) VALUES ('1','',1,'kep'),('1',NULL,1,NULL)"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("")));
        QVERIFY(!t->isNull(u"TELEP"));
        QCOMPARE(t->blob(u"FOTO"), QByteArray("kep"));
        t->edit();
        t->setValue(u"DB", 2);
        t->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(IFNULL(TELEP, 'NULL'), ':', DB) FROM Telep ORDER BY DB")),
                 (QStringList{QStringLiteral("NULL:1"), QStringLiteral(":2")}));
        QVERIFY(t->locate(u"DB", 2));
        t->deleteRow();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IFNULL(TELEP, 'NULL') FROM Telep")), QStringList{QStringLiteral("NULL")});
    }

    void editStateEndsAndFilteredRowLeavesView()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10),('2','B',10),('3','C',10)"));
        Workstation a(*db), b(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->setFilter(QStringLiteral("AKTK > 5"));
        t->setFiltered(true);
        t->moveTo(2);
        t->edit();
        t->setValue(u"AKTK", 1);
        t->post();
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("C")); // the following row

        // A move posts a changed edit...
        t->first();
        t->edit();
        t->setValue(u"AKTK", 20);
        t->next();
        QCOMPARE(t->state(), TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Telep WHERE TELEP = 'A'")), QStringList{QStringLiteral("20")});
        // ...and releases an unchanged one at once.
        t->edit();
        t->first();
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QVERIFY(other->locate(u"TELEP", QStringLiteral("C")));
        other->edit();
        other->cancel();
        // A changed key takes its place in the order.
        t->first();
        t->edit();
        t->setValue(u"TELEP", QStringLiteral("Z"));
        t->post();
        QCOMPARE(t->recNo(), 2);
        t->first();
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("C"));
    }

    // A row posted or locked keeps its place among rows of the same order key, as the server
    // orders them; one whose order column changed, here or elsewhere, moves to its new place.
    // Its texts are written over where they are held.
    void rowWrittenAgainKeepsItsPlaceAndItsRoom()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',1),('1','B',2),('1','C',3)"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("TELEP"), QStringLiteral("IRSZ"));
        const auto inView = [&] {
            QStringList out;
            for (int r = 1; r <= t->recordCount(); ++r)
                out << t->stringAt(r, *t->columnIndex(u"TELEP"));
            return out.join(u' ');
        };
        t->moveTo(2);
        t->edit();
        t->setValue(u"AKTK", 5);
        t->setValue(u"IRSZ", QStringLiteral("1")); // the order column given the value it holds
        t->post();
        QCOMPARE(t->recNo(), 2);
        QCOMPARE(inView(), QStringLiteral("A B C"));

        VEM_EXEC(db, QStringLiteral("UPDATE Telep SET IRSZ = '0' WHERE TELEP = 'B'"));
        t->edit(); // the lock reads the row as stored now
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("B"));
        QCOMPARE(inView(), QStringLiteral("B A C"));
        t->setValue(u"IRSZ", QStringLiteral("2"));
        t->post();
        QCOMPARE(t->recNo(), 3);
        QCOMPARE(inView(), QStringLiteral("A C B"));

        // A row locked and written again and again (a product at every booking) holds its
        // texts where they were: they do not grow.
        t->edit();
        t->setValue(u"TELEP", QStringLiteral("Béla"));
        t->post();
        const qsizetype held = t->bytesHeld();
        for (int i = 0; i < 300; ++i) {
            t->edit();
            t->setValue(u"TELEP", i % 2 ? QStringLiteral("Béla") : QStringLiteral("Bőle"));
            t->post();
        }
        t->edit();
        t->setValue(u"TELEP", QStringLiteral("Bé"));
        t->post();
        QCOMPARE(t->bytesHeld(), held);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Bé"));
        QCOMPARE(inView(), QStringLiteral("A C Bé"));
    }

    void postGivenUpIsNeverWrittenLater()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10),('2','B',10)"));
        Workstation a(*db), b(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        ScriptedHook hook;
        hook.answers = {ErrorAction::Retry, ErrorAction::Abandon};
        hook.beforeAnswer = [](Table& table) { table.refresh(); };
        t->onPostError = hook.hook();
        t->edit();
        t->setValue(u"AKTK", 5000); // the server's check refuses it
        QVERIFY_THROWS_EXCEPTION(SilentAbort, t->post());
        QCOMPARE(hook.seen.size(), 2);
        QCOMPARE(t->state(), TableState::Browse);
        t->next();
        t->first();
        QCOMPARE(t->asString(u"AKTK"), QStringLiteral("10"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Telep ORDER BY TELEP")),
                 (QStringList{QStringLiteral("10"), QStringLiteral("10")}));
        // The lock went with the edit.
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        other->edit();
        other->cancel();
        // Without a hook the error reaches the caller as it is.
        t->onPostError = nullptr;
        t->insert();
        t->setValue(u"AKTK", 2000);
        QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    }

    void unitOfWorkCommitsOrRollsBackAsOne()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30), TTSZ FLOAT, BEVET FLOAT, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10)"));
        Workstation a(*db);
        auto products = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto moves = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        QCOMPARE(moves->recordCount(), 0);
        {
            UnitOfWork unit(a.connection);
            products->edit();
            products->setValue(u"AKTK", 12);
            products->post();
            moves->insert();
            moves->setValue(u"MEGN", QStringLiteral("A"));
            moves->setValue(u"TTSZ", 1);
            moves->post();
            products->insert();
            products->setValue(u"IRSZ", QStringLiteral("2"));
            products->setValue(u"AKTK", 5000); // refused by the server
            QVERIFY_THROWS_EXCEPTION(DbError, products->post());
            // The caller gives up: nothing of the three is stored.
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")), QStringList{QStringLiteral("0")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Telep")), QStringList{QStringLiteral("10")});
        QCOMPARE(products->state(), TableState::Browse);
        QCOMPARE(products->recordCount(), 1);
        QCOMPARE(products->asString(u"AKTK"), QStringLiteral("10"));
        QCOMPARE(moves->recordCount(), 0);

        // Committed, the new movement row is current without reading the table again.
        {
            UnitOfWork unit(a.connection);
            products->edit();
            products->setValue(u"AKTK", 13);
            products->post();
            moves->insert();
            moves->setValue(u"MEGN", QStringLiteral("A"));
            moves->setValue(u"TTSZ", 1);
            moves->setValue(u"BEVET", 3);
            moves->post();
            unit.commit();
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, ':', TTSZ, ':', BEVET) FROM Mozg")),
                 QStringList{QStringLiteral("A:1:3")});
        QCOMPARE(moves->recordCount(), 1);
        QCOMPARE(moves->asString(u"BEVET"), QStringLiteral("3"));
        QCOMPARE(products->asString(u"AKTK"), QStringLiteral("13"));
    }

    // A row taken into edit state before the unit began keeps its lock through the unit: the
    // unit continues its transaction, so another workstation never gets in between.
    void unitContinuesAHeldRowsTransaction()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','A',10),('2','B',20)"));
        Workstation a(*db), b(*db);
        auto held = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        const auto lockedElsewhere = [&]() -> bool {
            if (!other->locate(u"IRSZ", QStringLiteral("1")))
                return false;
            other->onEditError = [](Table&, const DbError&) { return ErrorAction::Abandon; };
            bool refused = false;
            try {
                other->edit();
                other->cancel();
            } catch (const SilentAbort&) {
                refused = true;
            }
            return refused;
        };
        for (const bool commit : {false, true}) {
            QVERIFY(held->locate(u"IRSZ", QStringLiteral("1")));
            held->edit();
            {
                UnitOfWork unit(a.connection, *held);
                QVERIFY(held->editsInUnit());
                QCOMPARE(held->state(), TableState::Edit);
                QVERIFY(lockedElsewhere());
                held->setValue(u"AKTK", 11);
                held->post(); // written inside the unit, not refused as a lock from before it
                QVERIFY(lockedElsewhere());
                if (commit)
                    unit.commit();
            }
            QCOMPARE(held->state(), TableState::Browse);
            QVERIFY(!held->editsInUnit());
            QVERIFY(!lockedElsewhere());
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Telep WHERE IRSZ = '1'")),
                     QStringList{commit ? QStringLiteral("11") : QStringLiteral("10")});
        }
        // Nothing held: a unit of its own, and the table's other rows lock inside it as usual.
        {
            UnitOfWork unit(a.connection, *held);
            QVERIFY(!held->editsInUnit());
            QVERIFY(held->locate(u"IRSZ", QStringLiteral("2")));
            held->edit();
            QVERIFY(held->editsInUnit());
        }
        QCOMPARE(held->state(), TableState::Browse);
    }

    void picturesAreFetchedOnlyWhenRead()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, FOTO) VALUES ('1','Nagy',REPEAT('x', 100000)),"
                                "('2','Nincs',NULL),('3','Üres','')"));
        Workstation a(*db), b(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        QCOMPARE(t->recordCount(), 3);
        QVERIFY2(t->bytesHeld() < 10000, "the rows hold a picture");
        QVERIFY(!t->isNull(u"FOTO"));
        QCOMPARE(t->blob(u"FOTO").size(), 100000);
        t->next();
        QVERIFY(t->isNull(u"FOTO"));
        QVERIFY(t->blob(u"FOTO").isNull());
        t->next();
        QVERIFY(!t->isNull(u"FOTO"));
        QVERIFY(t->blob(u"FOTO").isEmpty());

        // A picture is written through edit and post.
        t->moveTo(2);
        t->edit();
        const QByteArray picture("BM\x00\x01\x02", 5);
        t->setBlob(u"FOTO", picture);
        QCOMPARE(t->blob(u"FOTO"), picture);
        t->post();
        QVERIFY(!t->isNull(u"FOTO"));
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        other->moveTo(2);
        QCOMPARE(other->blob(u"FOTO"), picture);

        // A null byte array set as a value stores no picture (NULL), an empty one an empty one.
        for (const auto& [bytes, stored] : {std::pair{QByteArray(), QStringLiteral("NULL")}, std::pair{QByteArray(""), QString()}}) {
            t->moveTo(0);
            t->edit();
            t->setValue(u"FOTO", bytes);
            t->post();
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IFNULL(FOTO, 'NULL') FROM Telep WHERE IRSZ = '1'")),
                     QStringList{stored});
        }
    }

    void valuesTheColumnCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("too long") << "TELEP" << QVariant(QString(39, u'a'));
        QTest::newRow("outside latin2") << "TELEP" << QVariant(QStringLiteral("10 €"));
        QTest::newRow("float out of range") << "AKTK" << QVariant(1e39);
        QTest::newRow("int out of range") << "DB" << QVariant(3e9);
        QTest::newRow("not a number") << "AKTK" << QVariant(QStringLiteral("12a"));
    }
    void valuesTheColumnCannotHold()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable);
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        t->insert();
        t->setValue(u"IRSZ", QStringLiteral("1"));
        try {
            t->setValue(field, value);
            QFAIL("the value was taken");
        } catch (const ValueError& e) {
            QCOMPARE(e.column(), field);
            QVERIFY2(QString::fromStdString(e.what()).contains(field) || field == u"AKTK", e.what());
        }
        QCOMPARE(t->state(), TableState::Insert);
        QVERIFY(t->isNull(field));
        // Blanks at the end of a CHAR value are the server's to drop, not an error.
        t->setValue(u"IRSZ", QStringLiteral("1234      "));
        t->post();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT IRSZ FROM Telep")), QStringList{QStringLiteral("1234")});
    }

    void emptyingWaitsForNoOneAndKeepsOtherLocks()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("CREATE TABLE Munka (MEGN CHAR(30), SZUR INT) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','A'),('2','B')"),
                 QStringLiteral("INSERT INTO Munka VALUES ('x', 1),('y', 2)"));
        Workstation a(*db), b(*db);
        auto work = a.table(QStringLiteral("Munka"), QStringLiteral("SZUR"), QStringLiteral("MEGN"));
        auto held = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        held->edit(); // a row lock of another table object

        // Another workstation holding a row of the table: the emptying fails after a short wait.
        auto busy = b.table(QStringLiteral("Munka"), QStringLiteral("SZUR"), QStringLiteral("MEGN"));
        busy->edit();
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(DbError, emptyTableUnderLock(*work));
        QVERIFY(timer.elapsed() < 10000);
        QVERIFY(work->isOpen());
        QCOMPARE(work->recordCount(), 2);
        busy->cancel();

        emptyTableUnderLock(*work);
        QVERIFY(work->isOpen());
        QCOMPARE(work->recordCount(), 0);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Munka")), QStringList{QStringLiteral("0")});
        // The table is unlocked, and the held row of the other table is still held.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Munka VALUES ('z', 3)"));
        auto other = b.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        ScriptedHook hook;
        other->onEditError = hook.hook();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, other->edit());
        QVERIFY(!hook.seen.isEmpty() && hook.seen.first().isLockConflict());
        held->cancel();
    }

    void workTableKeysAreFreeAndInRange()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Munka (SZUR INT, KEYF CHAR(10)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Munka VALUES (1, '1'), (2, '2')"));
        Workstation a(*db);
        auto t = a.table(QStringLiteral("Munka"), QStringLiteral("SZUR"), QString());
        QSet<qint64> keys;
        for (int i = 0; i < 50; ++i) {
            const qint64 key = newWorkTableKey(*t, QStringLiteral("SZUR"));
            QVERIFY(key >= 0 && key < 1310065408);
            QVERIFY(key != 1 && key != 2);
            keys.insert(key);
            const qint64 text = newWorkTableKey(*t, QStringLiteral("KEYF"));
            QVERIFY(text >= 0 && text < 1310065408);
        }
        QVERIFY(keys.size() > 45); // drawn, not counted
    }

    void lostConnectionIsReportedAndReopened()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ) VALUES ('1')"));
        Workstation a(*db);
        QSignalSpy lost(&a.connection, &Connection::connectionLost);
        QSqlQuery id = a.connection.exec(QStringLiteral("SELECT CONNECTION_ID()"));
        QVERIFY(id.next());
        VEM_EXEC(db, QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong()));
        try {
            a.connection.exec(QStringLiteral("SELECT 1"));
            QFAIL("the killed connection answered");
        } catch (const DbError& e) {
            QVERIFY2(e.isConnectionLost(), e.what());
            QVERIFY(e.lossTold()); // nobody but the connection tells it
        }
        // Told from the event loop, once, not inside the step that met it.
        QCOMPARE(lost.count(), 0);
        QTRY_COMPARE(lost.count(), 1);
        QTest::qWait(20);
        QCOMPARE(lost.count(), 1);
        // The next statement reconnects with the session settings.
        QSqlQuery q = a.connection.exec(QStringLiteral("SELECT @@tx_isolation, @@sql_mode, @@character_set_client"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("READ-COMMITTED"));
        QVERIFY(q.value(1).toString().contains(QStringLiteral("STRICT_ALL_TABLES")));
        QCOMPARE(q.value(2).toString(), QStringLiteral("utf8mb4"));
        auto t = a.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        QCOMPARE(t->recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TableWriteTest)
#include "table_write_test.moc"
