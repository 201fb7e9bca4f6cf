// Table objects when another workstation deletes, re-keys, changes or holds the row a user edits
// or deletes: the step acts on that row or is given up with the hook told that the row is gone,
// and no other row of the table changes, whatever the user answers. The user's row is read with
// a key of its own, or sharing it with exactly one other row, or with a NULL key; in a table
// whose key names one thing and in one whose key repeats.
#include "tests/db/db_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <algorithm>

using namespace vem::db;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

// When the other workstation acts: before the user's edit; between the edit and the post (the
// edit's lock having gone with its connection); between the delete question and the delete.
enum class Moment { AtEdit, BeforePost, AtDelete };
enum class Other { Deletes, ChangesKey, ChangesValue, DeletesThenKeyTaken, HoldsThenReleases, HoldsThenDeletes };
// The table's key and the user's row's key when it was read.
enum class Keys { OneThingSingle, OneThingShared, OneThingNull, RepeatingSingle, RepeatingShared };
// What becomes of the user's row: the step done on it, refused as gone, or left as it was.
enum class Outcome { Done, Refused, Untouched };

const char* nameOf(Moment m)
{
    return m == Moment::AtEdit ? "at edit" : m == Moment::BeforePost ? "before post" : "at delete";
}

const char* nameOf(Other o)
{
    switch (o) {
    case Other::Deletes: return "deleted";
    case Other::ChangesKey: return "key changed";
    case Other::ChangesValue: return "value changed";
    case Other::DeletesThenKeyTaken: return "deleted, key taken";
    case Other::HoldsThenReleases: return "held, released";
    case Other::HoldsThenDeletes: return "held, deleted";
    }
    return "";
}

const char* nameOf(Keys k)
{
    switch (k) {
    case Keys::OneThingSingle: return "one-thing key of its own";
    case Keys::OneThingShared: return "one-thing key shared";
    case Keys::OneThingNull: return "one-thing key NULL";
    case Keys::RepeatingSingle: return "repeating key of its own";
    case Keys::RepeatingShared: return "repeating key shared";
    }
    return "";
}

bool holds(Other o)
{
    return o == Other::HoldsThenReleases || o == Other::HoldsThenDeletes;
}

// Only a key that names one thing, of this one row when it was read, names it alone: a row
// changed since, or the row that took its key, is that row. Otherwise only every value does.
bool keyNamesRow(Keys k)
{
    return k == Keys::OneThingSingle;
}

// A lock the edit held and lost guards the row as it was locked: whatever changed while it was
// away makes the row another's, whatever its key.
bool rowGone(Moment m, Other o, Keys k)
{
    switch (o) {
    case Other::Deletes:
    case Other::ChangesKey:
    case Other::HoldsThenDeletes: return true;
    case Other::ChangesValue:
    case Other::DeletesThenKeyTaken: return m == Moment::BeforePost || !keyNamesRow(k);
    case Other::HoldsThenReleases: return false;
    }
    return false;
}

// A question comes where a retry can succeed: a row held elsewhere, the lost lock.
bool asked(Moment m, Other o)
{
    return holds(o) || m == Moment::BeforePost;
}

Outcome expectedOutcome(Moment m, Other o, Keys k, ErrorAction answer)
{
    if (rowGone(m, o, k))
        return Outcome::Refused;
    if (asked(m, o) && answer == ErrorAction::Abandon)
        return Outcome::Untouched;
    return Outcome::Done;
}

KeyKind kindOf(Keys k)
{
    return k == Keys::RepeatingSingle || k == Keys::RepeatingShared ? KeyKind::Repeating : KeyKind::NamesOneThing;
}

struct Row {
    QString key; // null: NULL
    QString telep;
    int db;
    QString text() const { return (key.isNull() ? QStringLiteral("-") : key) + u':' + telep + u':' + QString::number(db); }
    QString sql() const
    {
        return QStringLiteral("(%1,'%2',%3)").arg(key.isNull() ? QStringLiteral("NULL") : u'\'' + key + u'\'', telep).arg(db);
    }
};

// The rows in TELEP order; the user works on "B", the other workstation's key taker is "C".
// Shared keys: the empty key of a one-thing table (a value like any other), "2" where keys repeat.
QList<Row> initialRows(Keys k)
{
    switch (k) {
    case Keys::OneThingSingle:
    case Keys::RepeatingSingle: return {{QStringLiteral("1"), QStringLiteral("A"), 1}, {QStringLiteral("2"), QStringLiteral("B"), 2}, {QStringLiteral("3"), QStringLiteral("C"), 3}};
    case Keys::OneThingShared: return {{QStringLiteral(""), QStringLiteral("A"), 1}, {QStringLiteral(""), QStringLiteral("B"), 2}, {QStringLiteral("3"), QStringLiteral("C"), 3}};
    case Keys::OneThingNull: return {{QString(), QStringLiteral("A"), 1}, {QString(), QStringLiteral("B"), 2}, {QStringLiteral("3"), QStringLiteral("C"), 3}};
    case Keys::RepeatingShared: return {{QStringLiteral("2"), QStringLiteral("A"), 1}, {QStringLiteral("2"), QStringLiteral("B"), 2}, {QStringLiteral("3"), QStringLiteral("C"), 3}};
    }
    return {};
}

QStringList expectedRows(Moment m, Other o, Keys k, Outcome outcome)
{
    QList<Row> rows = initialRows(k);
    // Where the step lands: the user's row, or the row that took its key.
    int target = 1;
    bool gone = false;
    switch (o) {
    case Other::Deletes:
    case Other::HoldsThenDeletes: gone = true; break;
    case Other::ChangesKey: rows[1].key = QStringLiteral("9"); break;
    case Other::ChangesValue: rows[1].db = 20; break;
    case Other::DeletesThenKeyTaken:
        gone = true;
        rows[2].key = rows[1].key;
        target = 2;
        break;
    case Other::HoldsThenReleases: break;
    }
    if (outcome == Outcome::Done) {
        if (m == Moment::AtDelete) {
            rows[target].telep.clear();
        } else {
            rows[target].telep = QStringLiteral("Bx");
        }
    }
    if (gone)
        rows[1].telep.clear();
    QStringList out;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.telep < b.telep; });
    for (const Row& r : rows)
        if (!r.telep.isEmpty())
            out << r.text();
    return out;
}

} // namespace

namespace {

// What another workstation changes while the user's lock is away.
enum class Change { Nothing, Value, Picture };
// What the other workstation does to a row with a picture while the user's lock is away, and
// what the user typed.
enum class TheirChange { Nothing, NewPicture, PictureCleared, Value };
enum class UserChange { Value, NewPicture, PictureCleared };

const char* nameOf(TheirChange c)
{
    switch (c) {
    case TheirChange::Nothing: return "they change nothing";
    case TheirChange::NewPicture: return "they give a new picture";
    case TheirChange::PictureCleared: return "they clear the picture";
    case TheirChange::Value: return "they change a value";
    }
    return "";
}

const char* nameOf(UserChange c)
{
    switch (c) {
    case UserChange::Value: return "user types a value";
    case UserChange::NewPicture: return "user gives a new picture";
    case UserChange::PictureCleared: return "user clears the picture";
    }
    return "";
}

// Whether another session can lock the row named TELEP = `telep` now.
bool lockableElsewhere(QSqlDatabase other, const QString& telep)
{
    QSqlQuery q(other);
    q.exec(QStringLiteral("START TRANSACTION"));
    const bool taken = q.exec(QStringLiteral("SELECT TELEP FROM Telep WHERE TELEP = '%1' FOR UPDATE NOWAIT").arg(telep)) && q.next();
    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
    return taken;
}

} // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Other)
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(TheirChange)
Q_DECLARE_METATYPE(UserChange)
Q_DECLARE_METATYPE(vem::db::ErrorAction)

class TableRowsChangedTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vem::test::TestDatabase> m_db;

    void exec(const QString& sql)
    {
        QSqlQuery q(m_db->connection());
        QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
    }

    static qlonglong idOf(QSqlQuery q)
    {
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // The user's row lock goes with its connection, as when the network drops: the first
    // connection opened after both workstations' own (earlier cases' connections may still be
    // closing). The user's table read its rows on a pool connection, opened before the other
    // workstation's, and its edit took that connection again for the lock.
    void killUsersLock(Connection& user, Connection& elsewhere)
    {
        const QString self = QStringLiteral("SELECT CONNECTION_ID()");
        const qlonglong newest = std::max(idOf(user.exec(self)), idOf(elsewhere.exec(self)));
        QSqlQuery q(m_db->connection());
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT MIN(ID) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID > %2")
                                     .arg(m_db->name())
                                     .arg(newest)));
        QList<qlonglong> lock;
        while (q.next())
            if (!q.isNull(0))
                lock << q.value(0).toLongLong();
        QCOMPARE(lock.size(), 1);
        exec(QStringLiteral("KILL CONNECTION %1").arg(lock.front()));
        // The server rolls the lock back once the connection is gone.
        const QString alive = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(lock.front());
        QTRY_COMPARE_WITH_TIMEOUT(serverColumn(*m_db, alive), QStringList{QStringLiteral("0")}, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        m_db = vem::test::TestDatabase::create(&error);
        QVERIFY2(m_db, qPrintable(error));
    }

    void actsOnTheChosenRowOrRefuses_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<Other>("other");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<ErrorAction>("answer");
        for (Moment m : {Moment::AtEdit, Moment::BeforePost, Moment::AtDelete})
            for (Other o : {Other::Deletes, Other::ChangesKey, Other::ChangesValue, Other::DeletesThenKeyTaken,
                            Other::HoldsThenReleases, Other::HoldsThenDeletes})
                for (Keys k : {Keys::OneThingSingle, Keys::OneThingShared, Keys::OneThingNull, Keys::RepeatingSingle,
                               Keys::RepeatingShared})
                    for (ErrorAction a : {ErrorAction::Retry, ErrorAction::Abandon}) {
                        if (!asked(m, o) && a == ErrorAction::Abandon)
                            continue; // no question, no answer
                        QTest::addRow("%s, %s, %s, %s", nameOf(m), nameOf(o), nameOf(k),
                                      !asked(m, o) ? "no question" : a == ErrorAction::Retry ? "yes" : "no")
                            << m << o << k << a;
                    }
    }

    void actsOnTheChosenRowOrRefuses()
    {
        QFETCH(Moment, moment);
        QFETCH(Other, other);
        QFETCH(Keys, keys);
        QFETCH(ErrorAction, answer);
        exec(QStringLiteral("DROP TABLE IF EXISTS Telep"));
        exec(QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ),"
                            " INDEX TELEP (TELEP)) ENGINE = InnoDB"));
        const QList<Row> rows = initialRows(keys);
        QStringList values;
        for (const Row& r : rows)
            values << r.sql();
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ") + values.join(u','));
        Workstation user(*m_db), elsewhere(*m_db);
        auto t = user.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"), kindOf(keys));
        auto theirs = elsewhere.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"), kindOf(keys));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("B")));
        QVERIFY(theirs->locate(u"TELEP", QStringLiteral("B")));

        // What the other workstation does; a held row is let go or deleted while the question
        // waits for the user's answer.
        const auto act = [&] {
            switch (other) {
            case Other::Deletes: exec(QStringLiteral("DELETE FROM Telep WHERE TELEP = 'B'")); break;
            case Other::ChangesKey: exec(QStringLiteral("UPDATE Telep SET IRSZ = '9' WHERE TELEP = 'B'")); break;
            case Other::ChangesValue: exec(QStringLiteral("UPDATE Telep SET DB = 20 WHERE TELEP = 'B'")); break;
            case Other::DeletesThenKeyTaken:
                exec(QStringLiteral("DELETE FROM Telep WHERE TELEP = 'B'"));
                exec(QStringLiteral("UPDATE Telep SET IRSZ = %1 WHERE TELEP = 'C'")
                         .arg(rows[1].key.isNull() ? QStringLiteral("NULL") : u'\'' + rows[1].key + u'\''));
                break;
            case Other::HoldsThenReleases:
            case Other::HoldsThenDeletes: theirs->edit(); break;
            }
        };
        const auto letGo = [&] {
            if (other == Other::HoldsThenReleases)
                theirs->cancel();
            else if (other == Other::HoldsThenDeletes && theirs->state() == TableState::Edit)
                theirs->deleteRow();
        };

        // The hooks as the shared data module answers: a row gone is refused, anything else asked
        // about; either way the table is read again. The answer to a row gone changes nothing:
        // it is the user's answer here, so that a "yes" would show if it were taken.
        int questions = 0, refusals = 0;
        const Table::ErrorHook hook = [&](Table& table, const DbError& e) {
            if (e.isRowGone()) {
                ++refusals;
                table.refresh();
                return answer;
            }
            ++questions;
            letGo();
            table.refresh();
            return answer;
        };
        t->onEditError = t->onPostError = t->onDeleteError = hook;

        bool aborted = false;
        try {
            if (moment == Moment::AtDelete) {
                t->beforeDelete = [&](Table&) {
                    act();
                    return true;
                };
                t->deleteRow();
            } else {
                if (moment == Moment::AtEdit)
                    act();
                t->edit();
                t->setValue(u"TELEP", QStringLiteral("Bx"));
                if (moment == Moment::BeforePost) {
                    killUsersLock(user.connection, elsewhere.connection);
                    act();
                }
                t->post();
            }
        } catch (const SilentAbort&) {
            aborted = true;
        }
        const Outcome outcome = expectedOutcome(moment, other, keys, answer);
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT CONCAT(IFNULL(IRSZ, '-'), ':', TELEP, ':', DB) FROM Telep ORDER BY TELEP")),
                 expectedRows(moment, other, keys, outcome));
        QCOMPARE(questions, asked(moment, other) ? 1 : 0);
        QCOMPARE(refusals, outcome == Outcome::Refused ? 1 : 0);
        QCOMPARE(aborted, outcome != Outcome::Done);
        QCOMPARE(t->state(), TableState::Browse);
        // Given up on a row that is still there: the cursor stays on it (on the row that took
        // its one-thing key, which is that row now).
        if (outcome == Outcome::Untouched)
            QCOMPARE(t->asString(u"TELEP"), other == Other::DeletesThenKeyTaken ? QStringLiteral("C") : QStringLiteral("B"));
        // Nothing is left locked: the other workstation can take every row now.
        theirs->cancel();
        for (theirs->refresh(), theirs->first(); !theirs->eof(); theirs->next()) {
            theirs->edit();
            theirs->cancel();
        }
    }

    // The edit's lock goes with its session while the user types (a cut, a restart, a kill), and
    // with the event loop running its hold takes it again by itself, as the row was locked: every
    // value, the picture by its identity (learned while the lock held). A row another workstation
    // changed meanwhile keeps that change: nothing holds it for the user, the post is refused as a
    // row gone, and the user's table shows the row as the server has it. A row nobody changed is
    // locked again, so that another workstation is refused, and the post writes it.
    void lockTakenAgainGuardsTheRowAsLocked_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<Change>("change");
        for (Keys k : {Keys::OneThingSingle, Keys::RepeatingShared})
            for (const auto& [name, c] : {std::pair{"nothing changed", Change::Nothing}, std::pair{"value changed", Change::Value},
                                          std::pair{"picture changed", Change::Picture}})
                QTest::addRow("%s, %s", nameOf(k), name) << k << c;
    }

    void lockTakenAgainGuardsTheRowAsLocked()
    {
        QFETCH(Keys, keys);
        QFETCH(Change, change);
        exec(QStringLiteral("DROP TABLE IF EXISTS Telep"));
        exec(QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, FOTO LONGBLOB NULL,"
                            " INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB"));
        QStringList values;
        for (const Row& r : initialRows(keys))
            values << r.sql();
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ") + values.join(u','));
        exec(QStringLiteral("UPDATE Telep SET FOTO = 'picture'"));
        Workstation user(*m_db);
        QSignalSpy back(&user.connection, &Connection::reconnected);
        auto t = user.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"), kindOf(keys));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("B")));
        int refusals = 0;
        t->onPostError = [&](Table& table, const DbError& e) {
            refusals += e.isRowGone() ? 1 : 0;
            table.refresh();
            return ErrorAction::Retry;
        };
        t->edit();
        t->setValue(u"TELEP", QStringLiteral("Bx"));
        // Long enough for the hold to have learned its picture while holding.
        QTest::qWait(3000);
        QVERIFY(!lockableElsewhere(m_db->openConnection(), QStringLiteral("B")));

        // Every session of the user's workstation ends (the other's connection with them).
        QVERIFY(vem::test::killConnectionsTo(*m_db));
        QSqlDatabase other = m_db->openConnection();
        if (change == Change::Value)
            exec(QStringLiteral("UPDATE Telep SET DB = 20 WHERE TELEP = 'B'"));
        else if (change == Change::Picture)
            exec(QStringLiteral("UPDATE Telep SET FOTO = 'another picture' WHERE TELEP = 'B'"));
        // The hold finds out by itself and tries again, nothing pressed.
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1, 20000);
        QCOMPARE(lockableElsewhere(other, QStringLiteral("B")), change != Change::Nothing);

        bool aborted = false;
        try {
            t->post();
        } catch (const SilentAbort&) {
            aborted = true;
        }
        QCOMPARE(aborted, change != Change::Nothing);
        QCOMPARE(refusals, change != Change::Nothing ? 1 : 0);
        const QString expected = change == Change::Nothing ? QStringLiteral("Bx:2:picture")
                               : change == Change::Value   ? QStringLiteral("B:20:picture")
                                                           : QStringLiteral("B:2:another picture");
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT CONCAT(TELEP, ':', DB, ':', FOTO) FROM Telep WHERE TELEP LIKE 'B%'")),
                 QStringList{expected});
        // The user sees the row as stored, not as typed or as it was.
        QCOMPARE(t->state(), TableState::Browse);
        QVERIFY(t->locate(u"TELEP", expected.section(u':', 0, 0)));
        QCOMPARE(t->asString(u"DB"), expected.section(u':', 1, 1));
        QVERIFY(lockableElsewhere(other, expected.section(u':', 0, 0)));
    }

    // The lock goes with its session at once after the edit (the event loop has not run: its hold
    // has not learned the row's picture), or once its hold has learned it; meanwhile another
    // workstation gives the row a new picture, clears it or changes a value. Whatever the user
    // changed, the other's change stays and the post is refused as a row gone: a picture the lock
    // found to be none is guarded from the lock's first moment, one that is there once learned,
    // and until then a cut leaves the row refused (nothing changed included), never written over.
    void picturesGuardedFromTheLocksFirstMoment_data()
    {
        QTest::addColumn<bool>("pictureAtStart");
        QTest::addColumn<bool>("learned");
        QTest::addColumn<TheirChange>("theirs");
        QTest::addColumn<UserChange>("users");
        for (bool learned : {false, true})
            for (TheirChange t : {TheirChange::Nothing, TheirChange::NewPicture, TheirChange::PictureCleared, TheirChange::Value})
                for (UserChange u : {UserChange::Value, UserChange::NewPicture, UserChange::PictureCleared})
                    QTest::addRow("picture, cut %s, %s, %s", learned ? "once learned" : "at once", nameOf(t), nameOf(u))
                        << true << learned << t << u;
        for (TheirChange t : {TheirChange::Nothing, TheirChange::NewPicture, TheirChange::Value})
            QTest::addRow("no picture, cut at once, %s", nameOf(t)) << false << false << t << UserChange::Value;
    }

    void picturesGuardedFromTheLocksFirstMoment()
    {
        QFETCH(bool, pictureAtStart);
        QFETCH(bool, learned);
        QFETCH(TheirChange, theirs);
        QFETCH(UserChange, users);
        exec(QStringLiteral("DROP TABLE IF EXISTS Telep"));
        exec(QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, FOTO LONGBLOB NULL,"
                            " INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB"));
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('1','A',1),('2','B',2),('3','C',3)"));
        if (pictureAtStart)
            exec(QStringLiteral("UPDATE Telep SET FOTO = 'picture' WHERE TELEP = 'B'"));
        Workstation user(*m_db);
        QSignalSpy back(&user.connection, &Connection::reconnected);
        // A key that names the row alone: the lock reads it by its key, not by its picture.
        auto t = user.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("B")));
        int refusals = 0;
        t->onPostError = [&](Table& table, const DbError& e) {
            refusals += e.isRowGone() ? 1 : 0;
            table.refresh();
            return ErrorAction::Retry;
        };
        t->edit();
        switch (users) {
        case UserChange::Value: t->setValue(u"DB", 7); break;
        case UserChange::NewPicture: t->setBlob(u"FOTO", QByteArrayLiteral("user's picture")); break;
        case UserChange::PictureCleared: t->setBlob(u"FOTO", QByteArray()); break;
        }
        if (learned)
            QTest::qWait(1000);

        QVERIFY(vem::test::killConnectionsTo(*m_db));
        QSqlDatabase other = m_db->openConnection();
        switch (theirs) {
        case TheirChange::Nothing: break;
        case TheirChange::NewPicture: exec(QStringLiteral("UPDATE Telep SET FOTO = 'their picture' WHERE TELEP = 'B'")); break;
        case TheirChange::PictureCleared: exec(QStringLiteral("UPDATE Telep SET FOTO = NULL WHERE TELEP = 'B'")); break;
        case TheirChange::Value: exec(QStringLiteral("UPDATE Telep SET DB = 20 WHERE TELEP = 'B'")); break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1, 20000);

        const bool stored = theirs == TheirChange::Nothing && (learned || !pictureAtStart);
        bool aborted = false;
        try {
            t->post();
        } catch (const SilentAbort&) {
            aborted = true;
        }
        QCOMPARE(aborted, !stored);
        QCOMPARE(refusals, stored ? 0 : 1);
        int db = theirs == TheirChange::Value ? 20 : 2;
        QString picture = theirs == TheirChange::NewPicture       ? QStringLiteral("their picture")
                        : theirs == TheirChange::PictureCleared || !pictureAtStart ? QStringLiteral("-")
                                                                                   : QStringLiteral("picture");
        if (stored) {
            switch (users) {
            case UserChange::Value: db = 7; break;
            case UserChange::NewPicture: picture = QStringLiteral("user's picture"); break;
            case UserChange::PictureCleared: picture = QStringLiteral("-"); break;
            }
        }
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT CONCAT(DB, ':', IFNULL(FOTO, '-')) FROM Telep WHERE TELEP = 'B'")),
                 QStringList{QStringLiteral("%1:%2").arg(db).arg(picture)});
        // The user sees the row as stored, and nothing of it stays locked.
        QCOMPARE(t->state(), TableState::Browse);
        QVERIFY(t->locate(u"TELEP", QStringLiteral("B")));
        QCOMPARE(t->asInteger(u"DB"), db);
        QVERIFY(lockableElsewhere(other, QStringLiteral("B")));
    }

    // An edit left open past the server's idle timeout (an account whose sessions the server ends
    // after two idle seconds): its hold keeps its session, so the row stays locked and another
    // workstation is refused all along; the post writes it.
    void editOutlivesTheServersIdleTimeout()
    {
        QVERIFY2(!m_db->server().shortTimeoutUser.isEmpty(), "the test server has no short-timeout account (scripts/test.sh makes it)");
        exec(QStringLiteral("DROP TABLE IF EXISTS Telep"));
        exec(QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ)) ENGINE = InnoDB"));
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('1','A',1),('2','B',2)"));
        Connection connection;
        ConnectionSettings settings = vem::test::settingsFor(*m_db);
        settings.user = m_db->server().shortTimeoutUser;
        settings.password = m_db->server().shortTimeoutPassword;
        connection.setSettings(settings);
        connection.open();
        QSignalSpy lost(&connection, &Connection::connectionLost);
        Table t(connection, QStringLiteral("Telep"));
        t.setKeyFields(QStringLiteral("IRSZ"), KeyKind::NamesOneThing);
        t.setIndexFieldNames(QStringLiteral("TELEP"));
        t.open();
        QVERIFY(t.locate(u"TELEP", QStringLiteral("B")));
        t.edit();
        t.setValue(u"DB", 22);
        QSqlDatabase other = m_db->openConnection();
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < 7000) {
            QVERIFY(!lockableElsewhere(other, QStringLiteral("B")));
            QTest::qWait(500);
        }
        t.post();
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT DB FROM Telep WHERE TELEP = 'B'")), QStringList{QStringLiteral("22")});
        QCOMPARE(lost.count(), 0);
    }

    // An edit of a row shown when the other workstation emptied the table is refused; it never
    // starts a new row.
    void editOfAnEmptiedViewAddsNoRow()
    {
        exec(QStringLiteral("DROP TABLE IF EXISTS Telep"));
        exec(QStringLiteral("CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, DB INT NULL, INDEX IRSZ (IRSZ))"
                            " ENGINE = InnoDB"));
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('1','A',1)"));
        Workstation user(*m_db);
        auto t = user.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->first(); // the user sees the row
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("A"));
        exec(QStringLiteral("DELETE FROM Telep"));
        QList<int> told;
        t->onEditError = [&](Table& table, const DbError& e) {
            told << e.number();
            table.refresh();
            return ErrorAction::Retry; // a hook that would try again changes nothing
        };
        QVERIFY_THROWS_EXCEPTION(SilentAbort, t->edit());
        QCOMPARE(told, QList<int>{errors::rowGone});
        QCOMPARE(t->state(), TableState::Browse);
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT COUNT(*) FROM Telep")), QStringList{QStringLiteral("0")});
        // Without a hook the refusal reaches the caller as the error it is.
        exec(QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB) VALUES ('1','A',1)"));
        t->refresh();
        t->first();
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("A"));
        exec(QStringLiteral("DELETE FROM Telep"));
        t->onEditError = {};
        try {
            t->edit();
            QFAIL("edited a row gone");
        } catch (const DbError& e) {
            QVERIFY(e.isRowGone());
            QVERIFY(!e.fromServer());
        }
        QCOMPARE(serverColumn(*m_db, QStringLiteral("SELECT COUNT(*) FROM Telep")), QStringList{QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(TableRowsChangedTest)
#include "table_rows_changed_test.moc"
