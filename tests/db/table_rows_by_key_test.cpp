// Rows by key: a row locked, read, changed and a row inserted on the server without the table
// object reading its rows, inside a unit of work and in a transaction of its own; a loaded copy
// follows in place. Also locating by several columns at once.
#include "platform/db/data_source.h"
#include "platform/db/unit_of_work.h"
#include "tests/db/db_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

const QString movesTable = QStringLiteral(
    "CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, BIZNYOMT BOOLEAN NULL,"
    " INDEX MEGN (MEGN), INDEX MEGNTET (MEGN, TTSZ)) ENGINE = InnoDB");
const QString movesRows = QStringLiteral(
    "INSERT INTO Mozg VALUES ('csavar',1,1,0),('csavar',2,2,0),('Csavar',2,3,0),('Őrlő',2,4,0),('anya',1,5,0)");

// Whether another workstation finds the row held: it is there, but a locking read skips it.
bool lockedElsewhere(vem::test::TestDatabase& db, const QString& name, int item)
{
    QSqlDatabase other = db.openConnection();
    const QString where = QStringLiteral(" FROM Mozg WHERE MEGN = CONVERT(? USING latin2) COLLATE latin2_bin AND TTSZ = ?");
    QSqlQuery q(other);
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("SELECT COUNT(*)") + where);
    q.addBindValue(name);
    q.addBindValue(item);
    const int present = q.exec() && q.next() ? q.value(0).toInt() : -1;
    QSqlQuery l(other);
    l.prepare(QStringLiteral("SELECT MEGN") + where + QStringLiteral(" FOR UPDATE SKIP LOCKED"));
    l.addBindValue(name);
    l.addBindValue(item);
    const bool free = l.exec() && l.next();
    l.finish();
    q.exec(QStringLiteral("ROLLBACK"));
    return present == 1 && !free;
}

// Each row as "BEVET|BIZNYOMT" (a decimal point, NULL as "NULL", flags as 0 and 1), sorted: the table object's
// rows in view and the server's rows compare alike.
QStringList heldRows(Table& t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << (t.isNull(u"BEVET") ? QStringLiteral("NULL") : QString::number(t.asFloat(u"BEVET"))) + u'|'
                   + (t.isNull(u"BIZNYOMT") ? QStringLiteral("NULL") : QString::number(int(t.asBoolean(u"BIZNYOMT"))));
    out.sort();
    return out;
}

QStringList storedRows(vem::test::TestDatabase& db, const QString& where)
{
    QStringList out = serverColumn(db, QStringLiteral("SELECT CONCAT(IFNULL(BEVET, 'NULL'), '|', IFNULL(BIZNYOMT, 'NULL')) FROM Mozg ")
                                           + where);
    out.sort();
    return out;
}

QStringList column(Table& t, QStringView field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(field);
    return out;
}

const QString productsTable = QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB");
const QString productsRows = QStringLiteral("INSERT INTO Termek VALUES ('anya',1),('csavar',3),('Őrlő',2)");

} // namespace

class TableRowsByKeyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeAndInsertInAUnit_data()
    {
        QTest::addColumn<bool>("loadedCopy");
        QTest::addColumn<bool>("commit");
        QTest::newRow("no copy, committed") << false << true;
        QTest::newRow("no copy, rolled back") << false << false;
        QTest::newRow("loaded copy, committed") << true << true;
        QTest::newRow("loaded copy, rolled back") << true << false;
    }
    void changeAndInsertInAUnit()
    {
        QFETCH(bool, loadedCopy);
        QFETCH(bool, commit);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        // Counted by the server, or read.
        QCOMPARE(moves->recordCount(), 5);
        if (loadedCopy)
            moves->first(); // anya
        // Another workstation changed the row since: the lock reads it as stored now.
        VEM_EXEC(db, QStringLiteral("UPDATE Mozg SET BEVET = 7 WHERE BINARY MEGN = 'csavar' AND TTSZ = 2"));
        {
            UnitOfWork unit(ws.connection);
            QVERIFY(!moves->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 3.0}));
            QCOMPARE(moves->state(), TableState::Browse);
            QVERIFY(moves->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2.0}));
            QCOMPARE(moves->state(), TableState::Edit);
            QCOMPARE(moves->asFloat(u"BEVET"), 7.0);
            QVERIFY(lockedElsewhere(*db, QStringLiteral("csavar"), 2));
            moves->setValue(u"BEVET", 8.5);
            moves->post();
            moves->insert();
            moves->setValue(u"MEGN", QStringLiteral("Őrlő"));
            moves->setValue(u"TTSZ", 3);
            moves->setValue(u"BEVET", 6);
            moves->post();
            if (loadedCopy) {
                // The copy is changed in place and the new row placed, nothing read again.
                QVERIFY(moves->rowsRead());
                QCOMPARE(moves->recordCount(), 6);
                QCOMPARE(moves->asString(u"MEGN"), QStringLiteral("Őrlő")); // the new row is current
                QVERIFY(moves->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, {QStringLiteral("csavar"), 2}));
                QCOMPARE(moves->asFloat(u"BEVET"), 8.5);
            } else {
                QVERIFY(!moves->rowsRead());
                QCOMPARE(moves->recordCount(), 6); // the row inserted counted, until a rollback
            }
            // Nothing is visible to others before the unit ends.
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")), QStringList{QStringLiteral("5")});
            if (commit)
                unit.commit();
            else
                unit.rollback();
        }
        QVERIFY(!lockedElsewhere(*db, QStringLiteral("csavar"), 2));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BEVET FROM Mozg WHERE BINARY MEGN = 'csavar' AND TTSZ = 2")),
                 QStringList{commit ? QStringLiteral("8.5") : QStringLiteral("7")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")), QStringList{commit ? QStringLiteral("6") : QStringLiteral("5")});
        QCOMPARE(moves->state(), TableState::Browse);
        QCOMPARE(moves->recordCount(), commit ? 6 : 5);
        if (commit && !loadedCopy) {
            // The last row written is the current one when the rows are read.
            QCOMPARE(moves->asString(u"MEGN"), QStringLiteral("Őrlő"));
            QCOMPARE(moves->asString(u"TTSZ"), QStringLiteral("3"));
        }
        QVERIFY(moves->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, {QStringLiteral("csavar"), 2}));
        QCOMPARE(moves->asFloat(u"BEVET"), commit ? 8.5 : 7.0);
    }

    void ownTransactionAndAnotherHolder()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation a(*db), b(*db);
        auto movesA = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        auto movesB = b.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        // Outside a unit the row is held in a transaction of its own until the post.
        QVERIFY(movesA->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("Őrlő"), 2}));
        QList<DbError> seen;
        movesB->onEditError = [&](Table&, const DbError& e) {
            seen << e;
            return ErrorAction::Abandon;
        };
        QVERIFY_THROWS_EXCEPTION(SilentAbort, movesB->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("Őrlő"), 2}));
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().isLockConflict());
        movesA->setValue(u"BIZNYOMT", true);
        movesA->post();
        QVERIFY(!lockedElsewhere(*db, QStringLiteral("Őrlő"), 2));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BIZNYOMT FROM Mozg WHERE MEGN = 'Őrlő'")), QStringList{QStringLiteral("1")});
        QVERIFY(!movesA->rowsRead());
        // A cancel lets go of the row without writing.
        QVERIFY(movesB->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("Őrlő"), 2}));
        QVERIFY(movesB->asBoolean(u"BIZNYOMT"));
        movesB->setValue(u"BEVET", 99);
        movesB->cancel();
        QVERIFY(!lockedElsewhere(*db, QStringLiteral("Őrlő"), 2));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BEVET FROM Mozg WHERE MEGN = 'Őrlő'")), QStringList{QStringLiteral("4")});
    }

    // A row read by key is locked by what it held: the very row (not another of its key), in one
    // step; changed since, nothing is locked; held by another workstation, the edit error.
    void lockedByTheValuesRead()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows, QStringLiteral("INSERT INTO Mozg VALUES ('csavar',2,9,NULL)"));
        Workstation a(*db), b(*db);
        auto movesA = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        auto movesB = b.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        const QList<QVariantMap> read = movesA->rowsByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2});
        QCOMPARE(read.size(), 2);
        const QVariantMap second = read[0].value(QStringLiteral("BEVET")).toDouble() == 9 ? read[0] : read[1];
        {
            UnitOfWork unit(a.connection);
            QVERIFY(movesA->editByValues(second));
            QCOMPARE(movesA->asFloat(u"BEVET"), 9.0);
            QVERIFY(movesA->isNull(u"BIZNYOMT"));
            QList<DbError> seen;
            movesB->onEditError = [&](Table&, const DbError& e) {
                seen << e;
                return ErrorAction::Abandon;
            };
            QVERIFY_THROWS_EXCEPTION(SilentAbort, movesB->editByValues(second));
            QCOMPARE(seen.size(), 1);
            QVERIFY(seen.first().isLockConflict());
            movesA->setValue(u"BIZNYOMT", true);
            movesA->post();
            unit.commit();
        }
        QCOMPARE(storedRows(*db, QStringLiteral("WHERE MEGN = 'csavar' AND TTSZ = 2")), (QStringList{"2|0", "3|0", "9|1"})); // Csavar (3) shares the key in the server's collation
        // Changed since it was read: not locked, nothing changes.
        QVERIFY(!movesB->editByValues(second));
        QCOMPARE(movesB->state(), TableState::Browse);
    }

    void locateBySeveralColumns_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("found"); // BEVET of the row found; 0: not found, cursor kept
        const QStringList both{QStringLiteral("MEGN"), QStringLiteral("TTSZ")};
        QTest::newRow("both match") << both << QVariantList{QStringLiteral("csavar"), 2} << 2;
        QTest::newRow("number as text") << both << QVariantList{QStringLiteral("csavar"), QStringLiteral("2")} << 2;
        QTest::newRow("case counts") << both << QVariantList{QStringLiteral("Csavar"), 2} << 3;
        QTest::newRow("one matches, not the other") << both << QVariantList{QStringLiteral("anya"), 3} << 0;
        QTest::newRow("accented") << both << QVariantList{QStringLiteral("Őrlő"), 2.0} << 4;
        QTest::newRow("NULL matches NULL") << QStringList{QStringLiteral("BIZNYOMT"), QStringLiteral("MEGN")}
                                           << QVariantList{QVariant(), QStringLiteral("anya")} << 6;
    }
    void locateBySeveralColumns()
    {
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(int, found);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows, QStringLiteral("INSERT INTO Mozg VALUES ('anya',2,6,NULL)"));
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        moves->last();
        const QString before = moves->asString(u"BEVET");
        QCOMPARE(moves->locate(fields, values), found != 0);
        QCOMPARE(moves->asString(u"BEVET"), found != 0 ? QString::number(found) : before);
    }

    void loadedCopyIsTheRowLocked()
    {
        // Two rows share the key; the server finds the first, which holds values; the second
        // holds none besides its key. The copy changed in memory must be the row changed.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, QStringLiteral("INSERT INTO Mozg VALUES ('csavar',2,2,0),('csavar',2,NULL,NULL),('anya',1,5,0)"));
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        QCOMPARE(moves->recordCount(), 3);
        QVERIFY(moves->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2.0}));
        QCOMPARE(moves->asString(u"BEVET"), QStringLiteral("2")); // the row with values was locked
        moves->setValue(u"BIZNYOMT", true);
        moves->post();
        QCOMPARE(heldRows(*moves), storedRows(*db, QString()));
    }

    void masterMovedByKeyIsFollowedByItsDetail_data()
    {
        QTest::addColumn<bool>("post");
        QTest::newRow("cancelled") << false;
        QTest::newRow("posted") << true;
    }
    void masterMovedByKeyIsFollowedByItsDetail()
    {
        // A product edited by key among the products held becomes the current product: the
        // movement rows linked to it follow, while it is edited and after.
        QFETCH(bool, post);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows, productsTable, productsRows);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        products->first(); // anya
        moves->setMasterSource(&source);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        QCOMPARE(column(*moves, u"MEGN"), QStringList{QStringLiteral("anya")});

        QVERIFY(products->editByKey(QStringLiteral("MEGN"), {QStringLiteral("csavar")}));
        QCOMPARE(products->recNo(), 2);
        QCOMPARE(column(*moves, u"BEVET"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        if (post) {
            products->setValue(u"AKTK", 4);
            products->post();
        } else {
            products->cancel();
        }
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("csavar"));
        QCOMPARE(column(*moves, u"BEVET"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }

    void leavingEditAfterAPostIntoUnreadRowsIsSignalled_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("inserted") << true;
        QTest::newRow("edited by key") << false;
    }
    void leavingEditAfterAPostIntoUnreadRowsIsSignalled()
    {
        QFETCH(bool, insert);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        QList<TableState> seen;
        connect(moves.get(), &Table::stateChanged, this, [&] { seen << moves->state(); });
        if (insert) {
            moves->insert();
            moves->setValue(u"MEGN", QStringLiteral("anya"));
            moves->setValue(u"TTSZ", 2);
        } else {
            QVERIFY(moves->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("anya"), 1}));
        }
        moves->setValue(u"BIZNYOMT", true);
        moves->post();
        QVERIFY(!moves->rowsRead());
        QCOMPARE(seen, (QList<TableState>{insert ? TableState::Insert : TableState::Edit, TableState::Browse}));
    }

    void rowsReadInsideAUnitSeeItsWrites_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("a row inserted") << true;
        QTest::newRow("a row edited by key") << false;
    }
    void rowsReadInsideAUnitSeeItsWrites()
    {
        // Nothing read the rows before the unit; something reads them after the unit's post and
        // before its commit (a count shown after every post). After the commit the rows held
        // are the rows stored.
        QFETCH(bool, insert);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        int countShown = -1;
        connect(moves.get(), &Table::afterPost, this, [&] { countShown = moves->recordCount(); });
        {
            UnitOfWork unit(ws.connection);
            if (insert) {
                moves->insert();
                moves->setValue(u"MEGN", QStringLiteral("Őrlő"));
                moves->setValue(u"TTSZ", 3);
            } else {
                QVERIFY(moves->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2}));
            }
            moves->setValue(u"BEVET", 8.5);
            moves->post();
            unit.commit();
        }
        QCOMPARE(countShown, insert ? 6 : 5);
        QCOMPARE(heldRows(*moves), storedRows(*db, QString()));
        QCOMPARE(moves->recordCount(), insert ? 6 : 5);
    }

    void heldRowIsNotSwappedForItsTwin()
    {
        // Two rows share the key. Another workstation holds the one the key finds first: the
        // edit goes to the edit error hook, as for a single row; it never takes the other row.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, QStringLiteral("INSERT INTO Mozg VALUES ('csavar',2,2,0),('csavar',2,3,0)"));
        Workstation a(*db), b(*db);
        auto movesA = a.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        auto movesB = b.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        QVERIFY(movesB->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2}));
        QCOMPARE(movesB->asString(u"BEVET"), QStringLiteral("2"));
        QList<DbError> seen;
        movesA->onEditError = [&](Table&, const DbError& e) {
            seen << e;
            return ErrorAction::Abandon;
        };
        bool edited = false;
        try {
            edited = movesA->editByKey(QStringLiteral("MEGN;TTSZ"), {QStringLiteral("csavar"), 2});
        } catch (const SilentAbort&) {
        }
        QVERIFY2(!edited, qPrintable(movesA->asString(u"BEVET")));
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().isLockConflict());
        movesB->cancel();
    }
};

QTEST_GUILESS_MAIN(TableRowsByKeyTest)
#include "table_rows_by_key_test.moc"
