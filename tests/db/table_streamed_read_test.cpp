// A table object's read taken a step at a time: the first rows at once, the rest as they are
// needed or in idle time, every row from the one statement. A small step and some thousands of
// rows show each path that reads on: moves, locates, filters, copies for reports, edits and
// deletes among rows not all read, another workstation's changes meanwhile, and a read that
// breaks off halfway.
#include "platform/db/controls_disabled.h"
#include "platform/db/data_source.h"
#include "platform/db/streamed_rows.h"
#include "tests/db/db_fixture.h"
#include "tests/db/moves_fixture.h"
#include "tests/support/read_step.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::ReadStep;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

constexpr int totalRows = 3000;
constexpr int step = 50;

const QString movesTable = vem::test::moves::table;
const QString movesRows = vem::test::moves::rows(totalRows);
const QString serverOrder = QStringLiteral("SELECT CONCAT(MEGN, '/', TTSZ) FROM Mozg ORDER BY MEGN, TTSZ");

std::unique_ptr<Table> movesOf(Workstation& ws)
{
    return ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
}

using vem::test::moves::keyOf;
using vem::test::moves::walk;

// The connection whose statement reads Mozg, as the server lists it; -1 when none does.
qlonglong readerOf(vem::test::TestDatabase& db)
{
    const QStringList ids = vem::test::moves::readersOfMozg(db);
    return ids.size() == 1 ? ids.first().toLongLong() : -1;
}

int connectionsTo(vem::test::TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE()"))
        .value(0)
        .toInt();
}

} // namespace

class TableStreamedReadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_step = std::make_unique<ReadStep>(step); }
    void cleanup() { m_step.reset(); }

    void firstRowsAtOnceTheRestAsNeeded()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        const QStringList server = serverColumn(*db, serverOrder);
        QCOMPARE(server.size(), totalRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        QSignalSpy added(t.get(), &Table::rowsAdded);

        t->readRows();
        QVERIFY(t->rowsRead());
        QVERIFY(!t->allRowsRead());
        QCOMPARE(t->rowsInViewRead(), step);
        QCOMPARE(t->rowsHeld(), step);
        QCOMPARE(walk(*t, 20), server.mid(0, 20));
        QCOMPARE(t->rowsHeld(), step);
        QCOMPARE(added.count(), 0);

        // Past the rows read: the next step comes, and says so.
        t->moveTo(step + 10);
        QCOMPARE(keyOf(*t), server[step + 9]);
        QCOMPARE(t->rowsHeld(), 2 * step);
        QCOMPARE(added.count(), 1);
        QCOMPARE(t->valueAt(3 * step, 0).toString(), server[3 * step - 1].section(u'/', 0, 0));

        // The last row and the count read the rest; the rows are the server's, in its order.
        t->last();
        QVERIFY(t->allRowsRead());
        QCOMPARE(keyOf(*t), server.last());
        QCOMPARE(t->recNo(), totalRows);
        QCOMPARE(t->recordCount(), totalRows);
        QCOMPARE(walk(*t), server);
    }

    void walkingReadsOnAndIdleTimeReadsTheRest()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        const QStringList server = serverColumn(*db, serverOrder);
        Workstation ws(*db);
        auto walked = movesOf(ws);
        QCOMPARE(walk(*walked), server);
        QVERIFY(walked->eof());

        auto idle = movesOf(ws);
        QSignalSpy added(idle.get(), &Table::rowsAdded);
        idle->readRows();
        QTRY_VERIFY_WITH_TIMEOUT(idle->allRowsRead(), 10000);
        QCOMPARE(idle->rowsInViewRead(), totalRows);
        QVERIFY(added.count() >= 1);
        QCOMPARE(idle->recNo(), 1);
        QCOMPARE(walk(*idle), server);
    }

    void locateAndFindReadOnAsFarAsNeeded()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->readRows();

        QVERIFY(t->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, QVariantList{QStringLiteral("T0250"), 3}));
        QCOMPARE(keyOf(*t), QStringLiteral("T0250/3"));
        QCOMPARE(t->recNo(), 2504);
        QVERIFY2(!t->allRowsRead(), "a locate reads only as far as its row");

        QVERIFY(t->locate(u"BEVET", 2990));
        QCOMPARE(keyOf(*t), QStringLiteral("T0299/0"));
        QVERIFY(!t->locate(u"MEGN", QStringLiteral("nincs ilyen")));
        QCOMPARE(keyOf(*t), QStringLiteral("T0299/0")); // not found: the cursor stays
        QVERIFY(t->allRowsRead());

        // Read again from the first row (a cursor left at the end would have its row read to).
        t->first();
        t->refresh();
        QVERIFY(t->locatePrefix(u"MEGN", QStringLiteral("T012")));
        QCOMPARE(keyOf(*t), QStringLiteral("T0120/0"));
        QVERIFY(t->findNearest({QStringLiteral("T0200"), 5}));
        QCOMPARE(keyOf(*t), QStringLiteral("T0200/5"));
        QVERIFY(!t->allRowsRead());
        QVERIFY(t->findNearest({QStringLiteral("Z")}));
        QCOMPARE(keyOf(*t), QStringLiteral("T0299/9")); // past the end: the last row
    }

    void filterAndCopyOfEveryRow()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->readRows();
        QVERIFY(!t->allRowsRead());
        // A filter over rows not all read is read through the server, not picked from the rows held.
        t->setFilter(QStringLiteral("BEVET >= 2900 OR BEVET < 5"));
        t->setFiltered(true);
        t->readRows();
        QCOMPARE(t->rowsHeld(), step);
        QCOMPARE(t->recordCount(), 105);
        QCOMPARE(t->rowsHeld(), 105);
        t->last();
        QCOMPARE(keyOf(*t), QStringLiteral("T0299/9"));
        t->first();
        t->setFiltered(false);

        // What a report prints: every row in view, in order.
        t->readRows();
        QVERIFY(!t->allRowsRead());
        const RowsInView copy = t->copyRowsInView();
        QCOMPARE(int(copy.rows.size()), totalRows);
        const int megn = *t->columnIndex(u"MEGN");
        QCOMPARE(copy.store.text(copy.rows.front(), megn), QStringLiteral("T0000"));
        QCOMPARE(copy.store.text(copy.rows.back(), megn), QStringLiteral("T0299"));
        QCOMPARE(copy.store.text(copy.rows[1500], megn), QStringLiteral("T0150"));
    }

    void oneConsistentReadWhileOthersWrite()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->readRows();
        QVERIFY(!t->allRowsRead());
        // Another workstation inserts a row among those not read yet, deletes one and changes
        // another: the read goes on as the rows stood when it began, each row once.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('T0200', 5.5, -1)"),
                 QStringLiteral("DELETE FROM Mozg WHERE MEGN = 'T0100' AND TTSZ = 1"),
                 QStringLiteral("UPDATE Mozg SET MEGN = 'A0000' WHERE MEGN = 'T0250' AND TTSZ = 2"));
        t->last();
        QCOMPARE(t->recordCount(), totalRows);
        QVERIFY(!t->locate(u"BEVET", -1));
        QVERIFY(t->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, QVariantList{QStringLiteral("T0100"), 1}));
        QVERIFY(t->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, QVariantList{QStringLiteral("T0250"), 2}));
        // A refresh reads the rows as they stand now.
        t->refresh();
        QCOMPARE(walk(*t), serverColumn(*db, serverOrder));
    }

    void editsAndDeletesAmongRowsNotAllRead()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->moveTo(3);
        QVERIFY(!t->allRowsRead());
        // A row moved past the rows read takes its place among all of them.
        t->edit();
        t->setValue(u"MEGN", QStringLiteral("T0280"));
        t->setValue(u"TTSZ", 4.5);
        t->post();
        QVERIFY(t->allRowsRead());
        QCOMPARE(keyOf(*t), QStringLiteral("T0280/4.5"));
        QCOMPARE(t->recNo(), 2805);
        QCOMPARE(walk(*t), serverColumn(*db, serverOrder));

        // Deleting the last row read: the next one, not read yet, becomes current.
        t->first();
        t->refresh();
        t->moveTo(step);
        QVERIFY(!t->allRowsRead());
        const QStringList server = serverColumn(*db, serverOrder);
        QCOMPARE(keyOf(*t), server[step - 1]);
        t->deleteRow();
        QCOMPARE(keyOf(*t), server[step]);
        QCOMPARE(t->recNo(), step);
        QCOMPARE(walk(*t), serverColumn(*db, serverOrder));

        // A row inserted while rows still come: placed among all of them.
        t->first();
        t->refresh();
        t->readRows();
        QVERIFY(!t->allRowsRead());
        t->insert();
        t->setValue(u"MEGN", QStringLiteral("T0150"));
        t->setValue(u"TTSZ", 3.25);
        t->setValue(u"BEVET", 7);
        t->post();
        QCOMPARE(keyOf(*t), QStringLiteral("T0150/3.25"));
        QCOMPARE(walk(*t), serverColumn(*db, serverOrder));
    }

    // A first screen reads one statement's first step, wherever the cursor stood: a list opened
    // again with its cursor left on the last row (refreshed, then to its first row), and a new
    // order, given while the rows still come or once all are held, with the refresh a list
    // makes after it (its controls told once). Whoever shows the rows reads them when told (as
    // a grid does), so a read the refresh gives up would count.
    void firstScreenReadsOneStepWhereverTheCursorStood()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        const QStringList byItem =
            serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '/', TTSZ) FROM Mozg ORDER BY TTSZ, BEVET"));
        const QStringList byName = serverColumn(*db, serverOrder);
        Workstation ws(*db);
        const struct {
            const char* name;
            bool readAll;   // every row held before the step
            int cursorAt;   // where the cursor stands before it (1-based; 0: the last row)
            const char* order; // the new order; null: reopened (refresh, first)
        } cases[] = {
            {"reopened at the end", true, 0, nullptr},
            {"reopened near the end", false, totalRows - 5, nullptr},
            {"order while rows come", false, 10, "TTSZ;BEVET"},
            {"order of every row held", true, 10, "TTSZ;BEVET"},
            {"order of every row held, cursor at the end", true, 0, "TTSZ;BEVET"},
        };
        for (const auto& c : cases) {
            auto t = movesOf(ws);
            if (c.readAll)
                t->readAllRows();
            if (c.cursorAt == 0)
                t->last();
            else
                t->moveTo(c.cursorAt);
            QObject shown;
            const auto show = [&] { connect(t.get(), &Table::viewChanged, &shown, [&t] { t->rowsInViewRead(); }); };
            const quint64 before = StreamedRows::started();
            if (c.order) {
                show();
                const ControlsDisabled quiet(t.get());
                t->setIndexFieldNames(QString::fromLatin1(c.order));
                t->refresh();
            } else {
                t->refresh(); // the opener's, the list closed
                show();
                t->first();
            }
            t->rowsInViewRead();
            QVERIFY2(StreamedRows::started() - before == 1, c.name);
            QVERIFY2(t->rowsHeld() == step, qPrintable(QStringLiteral("%1: %2 rows").arg(QString::fromLatin1(c.name)).arg(t->rowsHeld())));
            QVERIFY2(t->recNo() == 1, c.name);
            QVERIFY2(walk(*t, 20) == (c.order ? byItem : byName).mid(0, 20), c.name);
            QVERIFY2(t->rowsHeld() == step, c.name);
        }

        // A few rows all held are ordered where they stand, the cursor staying on its row.
        auto t = movesOf(ws);
        t->setFilter(QStringLiteral("BEVET < 30"));
        t->setFiltered(true);
        t->moveTo(12); // T0001/1
        QVERIFY(t->allRowsRead());
        const quint64 before = StreamedRows::started();
        t->setIndexFieldNames(QStringLiteral("TTSZ;BEVET"));
        QCOMPARE(StreamedRows::started(), before);
        QCOMPARE(keyOf(*t), QStringLiteral("T0001/1"));
        QCOMPARE(t->recNo(), 5);
    }

    void aBrokenReadIsReadAnew()
    {
        VEM_TEST_DATABASE(db);
        // Rows wider than what the network holds: the server is still sending when it is cut off.
        VEM_EXEC(db, movesTable, movesRows, QStringLiteral("ALTER TABLE Mozg ADD MEGJ TEXT NULL"),
                 QStringLiteral("UPDATE Mozg SET MEGJ = REPEAT('x', 8000)"));
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->moveTo(10);
        QVERIFY(!t->allRowsRead());
        const qlonglong reader = readerOf(*db);
        QVERIFY(reader > 0);
        VEM_EXEC(db, QStringLiteral("KILL %1").arg(reader));
        // The rows held are not all the rows: reading on fails, and the rows are read anew at
        // their next use, not shown as if they were all.
        bool failed = false;
        try {
            t->last();
        } catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!t->rowsRead());
        QCOMPARE(keyOf(*t), serverColumn(*db, serverOrder).at(9)); // the cursor on its row again
        QCOMPARE(t->recordCount(), totalRows);
    }

    void aReadGivenUpLeavesNothingBehind()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->readRows();
        const int before = connectionsTo(*db);
        for (int i = 0; i < 20; ++i) {
            t->refresh(); // the read in progress is given up, its connection closed
            t->readRows();
            QVERIFY(!t->allRowsRead());
        }
        // One read in progress, no connection left behind by those given up.
        QTRY_VERIFY_WITH_TIMEOUT(connectionsTo(*db) <= before, 5000);
        // The workstation's connections serve on.
        QCOMPARE(t->recordCount(), totalRows);
        QVERIFY(ws.connection.exec(QStringLiteral("SELECT COUNT(*) FROM Mozg")).next());
        auto other = movesOf(ws);
        QCOMPARE(other->recordCount(), totalRows);
    }

private:
    std::unique_ptr<ReadStep> m_step;
};

QTEST_GUILESS_MAIN(TableStreamedReadTest)
#include "table_streamed_read_test.moc"
