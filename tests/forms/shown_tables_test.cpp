// Tables no open dialog shows give their rows back: counted by the shown controls bound to
// them, whichever dialog shows them; the rows are read again, on the same row, when next used.
// A table another open dialog shows, or whose detail one shows, keeps its rows; so does one
// that holds little. A release that falls due inside a step of the table comes after it.
#include "platform/db/data_source.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/long_read_feedback.h"
#include "platform/forms/shown_tables.h"
#include "tests/db/db_fixture.h"
#include "tests/support/read_step.h"

#include <QDialog>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

using namespace vem::db;
using vem::forms::DbEdit;
using vem::forms::DbGrid;
using vem::forms::ShownTables;
using vem::test::Workstation;

namespace {

constexpr int totalRows = 3000;
constexpr int releaseDelayMs = 20;
// Longer than the release waits, with time for the timers to run.
constexpr int pastTheDelayMs = 150;

const QString tables[] = {
    QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
    QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, INDEX MEGNTET (MEGN, TTSZ))"
                   " ENGINE = InnoDB"),
    QStringLiteral("INSERT INTO Termek SELECT CONCAT('T', LPAD(seq, 4, '0')), seq FROM seq_0_to_%1").arg(totalRows / 10 - 1),
    QStringLiteral("INSERT INTO Mozg SELECT CONCAT('T', LPAD(seq DIV 10, 4, '0')), seq MOD 10, seq FROM seq_0_to_%1")
        .arg(totalRows - 1),
};

// A dialog showing a data source in a grid, or in an edit of one field.
struct ListDialog {
    QDialog dialog;
    DbGrid* grid = nullptr;
    DbEdit* edit = nullptr;
    ListDialog(DataSource* source, const QString& field, bool asGrid)
    {
        auto* layout = new QVBoxLayout(&dialog);
        if (asGrid) {
            grid = new DbGrid(&dialog);
            grid->setColumns({vem::forms::GridColumn{field, field}});
            grid->setDataSource(source);
            layout->addWidget(grid);
        } else {
            edit = new DbEdit(&dialog);
            edit->setFieldName(field);
            edit->setDataSource(source);
            layout->addWidget(edit);
        }
        dialog.resize(300, 400);
    }
};

QString keyOf(const Table& t)
{
    return t.asString(u"MEGN") + u'/' + QString::number(t.asFloat(u"TTSZ"));
}

} // namespace

class ShownTablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_step = std::make_unique<vem::test::ReadStep>(50);
        m_delay = ShownTables::releaseDelayMs();
        m_keptBelow = ShownTables::keptBelowBytes();
        ShownTables::setReleaseDelayMs(releaseDelayMs);
        ShownTables::setKeptBelowBytes(0); // the test's tables are small
    }
    void cleanup()
    {
        ShownTables::setReleaseDelayMs(m_delay);
        ShownTables::setKeptBelowBytes(m_keptBelow);
        m_step.reset();
    }

    void rowsGoWhenNoOpenDialogShowsThem()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : tables)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(moves.get());
        ListDialog list(&source, QStringLiteral("MEGN"), true), form(&source, QStringLiteral("MEGN"), false);

        list.dialog.show();
        QVERIFY(list.grid->model()->rowCount() > 0);
        QTest::keyClick(list.grid, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(moves->allRowsRead());
        moves->moveTo(1234);
        const qsizetype held = moves->bytesHeld();
        QVERIFY(held > totalRows * 8);

        // One dialog closed and the next opened on the same table: nothing given back.
        list.dialog.close();
        form.dialog.show();
        QTest::qWait(pastTheDelayMs);
        QCOMPARE(moves->bytesHeld(), held);
        QCOMPARE(form.edit->text(), QStringLiteral("T0123"));
        // Shown by another open dialog.
        list.dialog.show();
        form.dialog.close();
        QTest::qWait(pastTheDelayMs);
        QCOMPARE(moves->bytesHeld(), held);
        QCOMPARE(ShownTables::count(moves.get()), 1);

        // The last dialog closed.
        list.dialog.close();
        QCOMPARE(ShownTables::count(moves.get()), 0);
        QTRY_COMPARE(moves->bytesHeld(), 0);
        QVERIFY(!moves->rowsRead());

        // Another workstation adds a row before the cursor's meanwhile; code reads the table
        // without a dialog: its row, its order.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('T0000', 0.5, 1)"));
        QCOMPARE(keyOf(*moves), QStringLiteral("T0123/3"));
        QCOMPARE(moves->recNo(), 1235);
        moves->next();
        QCOMPARE(keyOf(*moves), QStringLiteral("T0123/4"));
        moves->first();
        moves->next();
        QCOMPARE(keyOf(*moves), QStringLiteral("T0000/0.5"));
        moves->moveTo(1235);

        // Shown again: the grid on the cursor's row, every row there once read on.
        list.dialog.show();
        QCOMPARE(list.grid->currentIndex().row(), 1234);
        QCOMPARE(list.grid->model()->index(1234, 0).data().toString(), QStringLiteral("T0123"));
        QCOMPARE(moves->recordCount(), totalRows + 1);
        list.dialog.close();
        QTRY_COMPARE(moves->bytesHeld(), 0);
    }

    void aMasterStaysWhileItsDetailIsShown()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : tables)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource productSource(products.get()), moveSource(moves.get());
        moves->setMasterSource(&productSource);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        ListDialog productList(&productSource, QStringLiteral("MEGN"), true);
        ListDialog moveList(&moveSource, QStringLiteral("TTSZ"), true);

        productList.dialog.show();
        moveList.dialog.show();
        QVERIFY(products->locate(u"MEGN", QStringLiteral("T0042")));
        QCOMPARE(moveList.grid->model()->rowCount(), 10);
        QCOMPARE(moves->asFloat(u"BEVET"), 420.0);

        // The products' dialog closed: the detail shown still follows them.
        productList.dialog.close();
        QTest::qWait(pastTheDelayMs);
        QVERIFY(products->rowsRead());
        QVERIFY(products->bytesHeld() > 0);

        // Both closed: both give their rows back, and follow each other again once read.
        moveList.dialog.close();
        QTRY_COMPARE(products->bytesHeld(), 0);
        QTRY_COMPARE(moves->bytesHeld(), 0);
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("T0042"));
        QCOMPARE(moves->asFloat(u"BEVET"), 420.0);
        products->next();
        QCOMPARE(moves->asString(u"MEGN"), QStringLiteral("T0043"));
        QCOMPARE(moves->recordCount(), 10);
    }

    void smallRowsStayButNotAReadInProgress()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : tables)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(moves.get());
        ListDialog list(&source, QStringLiteral("MEGN"), true);

        list.dialog.show();
        QTest::keyClick(list.grid, Qt::Key_End, Qt::ControlModifier);
        const qsizetype held = moves->bytesHeld();
        ShownTables::setKeptBelowBytes(held + 1);
        list.dialog.close();
        QTest::qWait(pastTheDelayMs);
        QCOMPARE(moves->bytesHeld(), held);
        QVERIFY(moves->rowsRead());

        // Closed at its first screen, the rest still coming: the read is given up, not read on
        // in idle time. (Given up before idle time comes: at once.)
        ShownTables::setReleaseDelayMs(0);
        moves->first();
        moves->refresh();
        list.dialog.show();
        QVERIFY(!moves->allRowsRead());
        list.dialog.close();
        QTRY_VERIFY(moves->allRowsRead());
        QCOMPARE(moves->bytesHeld(), 0);
        QVERIFY(!moves->rowsRead());
    }

    // A list closed just before a long step of its table (a count, as a listing's count after
    // the warehouse's list was closed): the release falls due while the step's long read lets
    // the event loop run, and comes once the step is over; shown again first, the table keeps
    // its rows.
    void aReleaseDueDuringAStepComesAfterIt()
    {
        VEM_TEST_DATABASE(db);
        constexpr int longRows = 30000;
        VEM_EXEC(db, tables[1],
                 QStringLiteral("INSERT INTO Mozg SELECT CONCAT('T', LPAD(seq DIV 10, 4, '0')), seq MOD 10, seq FROM seq_0_to_%1")
                     .arg(longRows - 1));
        Workstation ws(*db);
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(moves.get());
        ListDialog list(&source, QStringLiteral("MEGN"), true);
        ShownTables::setReleaseDelayMs(0);
        vem::forms::showLongReads();
        const auto noLongReads = qScopeGuard([] { vem::forms::hideLongReads(); });
        for (const bool shownAgain : {false, true}) {
            moves->refresh();
            list.dialog.show();
            QVERIFY(list.grid->model()->rowCount() > 0);
            QVERIFY(!moves->allRowsRead());
            list.dialog.close();
            QCOMPARE(moves->recordCount(), longRows);
            QVERIFY2(moves->releaseDue(), "the release did not fall due inside the count");
            if (shownAgain) {
                list.dialog.show();
                QVERIFY(!moves->releaseDue());
                QTest::qWait(pastTheDelayMs);
                QCOMPARE(moves->rowsHeld(), longRows);
                list.dialog.close();
                QTRY_COMPARE(moves->bytesHeld(), 0);
            } else {
                QTRY_COMPARE(moves->bytesHeld(), 0);
                QCOMPARE(moves->recordCount(), longRows);
            }
        }
    }

private:
    std::unique_ptr<vem::test::ReadStep> m_step;
    int m_delay = 0;
    qsizetype m_keptBelow = 0;
};

QTEST_MAIN(ShownTablesTest)
#include "shown_tables_test.moc"
