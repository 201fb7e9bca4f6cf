// A table object giving its rows back while nothing shows them: the memory goes, the filter,
// order and the cursor's row stay, and the next use reads the rows again as the server holds
// them then. It keeps them while an edit, a loop or a unit of work needs them.
#include "platform/db/unit_of_work.h"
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
using vem::test::moves::keyOf;
using vem::test::moves::walk;

std::unique_ptr<Table> movesOf(Workstation& ws)
{
    return ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"), KeyKind::Repeating);
}

int readersOfMozg(vem::test::TestDatabase& db)
{
    return int(vem::test::moves::readersOfMozg(db).size());
}

} // namespace

class TableReleaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_step = std::make_unique<ReadStep>(step); }
    void cleanup() { m_step.reset(); }

    void rowsGoFilterOrderAndCursorStay()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->setFilter(QStringLiteral("BEVET >= 1000"));
        t->setFiltered(true);
        t->last();
        QVERIFY(t->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")},
                          QVariantList{QStringLiteral("T0150"), 4.0}));
        QCOMPARE(t->recNo(), 505);
        const qsizetype held = t->bytesHeld();
        QVERIFY(held > totalRows * 8);

        QVERIFY(t->releaseRows());
        QCOMPARE(t->bytesHeld(), 0);
        QCOMPARE(t->rowsHeld(), 0);
        QVERIFY(!t->rowsRead());
        QVERIFY(!t->releaseRows()); // nothing left to give

        // Meanwhile another workstation adds a row before the cursor's and one the filter drops.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('T0100', 0.5, 2000), ('T0001', 0.5, 1)"));
        QCOMPARE(t->filter(), QStringLiteral("BEVET >= 1000"));
        QVERIFY(t->filtered());
        QCOMPARE(t->indexFieldNames(), QStringLiteral("MEGN;TTSZ"));
        QCOMPARE(keyOf(*t), QStringLiteral("T0150/4"));
        QCOMPARE(t->recNo(), 506);
        t->next();
        QCOMPARE(keyOf(*t), QStringLiteral("T0150/5"));
        QCOMPARE(walk(*t), serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '/', TTSZ) FROM Mozg WHERE BEVET >= 1000"
                                                            " ORDER BY MEGN, TTSZ")));
        QCOMPARE(t->recordCount(), totalRows - 1000 + 1);
    }

    void aReadInProgressIsGivenUp()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->readRows();
        t->moveTo(80);
        QVERIFY(!t->allRowsRead());
        QSignalSpy ended(t.get(), &Table::readEnded);
        QSignalSpy added(t.get(), &Table::rowsAdded);

        QVERIFY(t->releaseRows());
        QVERIFY(t->allRowsRead()); // nothing comes any more
        QTest::qWait(100);          // idle time reads nothing on
        QCOMPARE(t->bytesHeld(), 0);
        QCOMPARE(added.count(), 0);
        QCOMPARE(ended.count(), 0);
        QTRY_COMPARE(readersOfMozg(*db), 0);

        // Read anew from the start: on its row, and every row once.
        QCOMPARE(t->recNo(), 80);
        QCOMPARE(keyOf(*t), QStringLiteral("T0007/9"));
        QCOMPARE(walk(*t).size(), totalRows);
        QCOMPARE(ended.count(), 1);
    }

    void keptWhileAStepNeedsThem()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        QVERIFY(!t->releaseRows()); // never read: nothing held

        struct Case {
            const char* name;
            std::function<void()> begin;
            std::function<void()> end;
        };
        std::unique_ptr<UnitOfWork> unit;
        const Case cases[] = {
            {"an edit", [&] { t->edit(); }, [&] { t->cancel(); }},
            {"a loop with the controls disabled", [&] { t->disableControls(); }, [&] { t->enableControls(); }},
            {"a unit of work of the connection", [&] { unit = std::make_unique<UnitOfWork>(ws.connection); },
             [&] { unit.reset(); }},
        };
        for (const Case& c : cases) {
            t->moveTo(20);
            const qsizetype held = t->bytesHeld();
            QVERIFY2(held > 0, c.name);
            c.begin();
            QVERIFY2(!t->releaseRows(), c.name);
            QVERIFY2(t->bytesHeld() == held, c.name);
            c.end();
            QVERIFY2(t->releaseRows(), c.name);
            QVERIFY2(t->bytesHeld() == 0, c.name);
            QCOMPARE(t->recNo(), 20);
        }
    }

    // A release asked for while a step of the table reads the rest of a long read (as the
    // timer of a list closed a second before fires when the step lets the event loop run) waits
    // for the step's end: the step's result is the server's, and the rows go once it is over.
    void aReleaseWaitsForTheStepUnderWay_data()
    {
        QTest::addColumn<QString>("step");
        for (const char* step : {"count", "last", "copy for a print", "read all", "locate", "a shared key's identity"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }
    void aReleaseWaitsForTheStepUnderWay()
    {
        QFETCH(QString, step);
        VEM_TEST_DATABASE(db);
        constexpr int longRows = 30000;
        VEM_EXEC(db, movesTable, vem::test::moves::rows(longRows));
        Workstation ws(*db);
        // Keyed by the item number, which every product repeats: its identity reads every row.
        auto t = ws.table(QStringLiteral("Mozg"), QStringLiteral("TTSZ"), QStringLiteral("MEGN;TTSZ"), KeyKind::NamesOneThing);
        t->readRows();
        QVERIFY(!t->allRowsRead());
        int asked = 0;
        bool released = false;
        connect(t.get(), &Table::rowsAdded, t.get(), [&] {
            if (asked++ == 0)
                released = t->releaseRows();
        });

        QString result, server;
        if (step == u"count") {
            result = QString::number(t->recordCount());
            server = serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Mozg")).value(0);
        } else if (step == u"last") {
            t->last();
            result = keyOf(*t) + u'#' + QString::number(t->recNo());
            server = serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '/', TTSZ, '#', COUNT(*) OVER ()) FROM Mozg"
                                                      " ORDER BY MEGN DESC, TTSZ DESC LIMIT 1"))
                         .value(0);
        } else if (step == u"copy for a print") {
            const RowsInView copy = t->copyRowsInView();
            result = QString::number(copy.rows.size()) + u'/' + copy.store.text(copy.rows.back(), 0);
            server = serverColumn(*db, QStringLiteral("SELECT CONCAT(COUNT(*), '/', MAX(MEGN)) FROM Mozg")).value(0);
        } else if (step == u"read all") {
            t->readAllRows();
            result = QString::number(t->rowsHeld());
            server = QString::number(longRows);
        } else if (step == u"locate") {
            QVERIFY(t->locate(QStringList{QStringLiteral("MEGN"), QStringLiteral("TTSZ")}, QVariantList{QStringLiteral("T2345"), 6.0}));
            result = keyOf(*t) + u'#' + QString::number(t->recNo());
            server = QStringLiteral("T2345/6#23457");
        } else {
            result = t->currentIdentity().byKeyAlone ? QStringLiteral("names one row") : QStringLiteral("shared");
            server = QStringLiteral("shared");
        }
        QVERIFY(asked > 0);
        QVERIFY(!released);
        QCOMPARE(result, server);
        // Given back once the step was over.
        QVERIFY(t->releaseDue());
        QTRY_COMPARE(t->bytesHeld(), 0);
        QVERIFY(!t->releaseDue());
        QCOMPARE(t->recordCount(), longRows);
    }

    // A table shown again before a release that waits for a step has come keeps its rows.
    void aReleaseWaitingIsCalledOffWhenShownAgain()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, movesTable, movesRows);
        Workstation ws(*db);
        auto t = movesOf(ws);
        t->moveTo(20);
        t->disableControls();
        QVERIFY(!t->releaseRows());
        QVERIFY(t->releaseDue());
        t->keepRows();
        t->enableControls();
        QTest::qWait(50);
        QVERIFY(t->bytesHeld() > 0);
        QCOMPARE(t->recNo(), 20);
    }

private:
    std::unique_ptr<ReadStep> m_step;
};

QTEST_GUILESS_MAIN(TableReleaseTest)
#include "table_release_test.moc"
