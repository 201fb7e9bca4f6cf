// A grid whose list was being read when the connection went: its reading connection killed, or
// the server stopped and started again while the list read. Either way the loss is told once,
// nothing reaches the user besides, and once the server answers the grid reads its list again
// by itself, to its end, with nobody pressing Refresh.
#include "platform/db/data_source.h"
#include "platform/forms/table_model.h"
#include "platform/ui/exceptions.h"
#include "tests/db/db_fixture.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/read_step.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;

namespace {

const int listRows = 50000;

enum class Cut { ReaderKilled, ServerRestarted };

} // namespace

Q_DECLARE_METATYPE(Cut)

class ListAfterLossTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAgainOnceTheServerAnswers_data()
    {
        QTest::addColumn<Cut>("cut");
        QTest::newRow("reading connection killed") << Cut::ReaderKilled;
        QTest::newRow("server stopped and started") << Cut::ServerRestarted;
    }

    void readAgainOnceTheServerAnswers()
    {
        QFETCH(Cut, cut);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Big (K INT NULL, T CHAR(200) NULL, INDEX K (K)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Big SELECT seq, REPEAT('x', 200) FROM seq_1_to_%1").arg(listRows));
        vem::test::ReadStep step(100);
        vem::test::FaultProxy proxy(db->server().host, db->server().port);
        Connection c;
        ConnectionSettings settings = vem::test::settingsFor(*db);
        settings.port = proxy.port();
        c.setSettings(settings);
        c.open();
        Table list(c, QStringLiteral("Big"));
        list.setKeyFields(QStringLiteral("K"), KeyKind::NamesOneThing);
        list.setIndexFieldNames(QStringLiteral("K"));
        list.open();
        DataSource source(&list);
        QStringList routed;
        vem::ui::setExceptionHandler([&](QObject*, std::exception_ptr e) { routed << vem::ui::errorText(e); });
        vem::forms::TableModel grid;
        grid.setColumns({vem::forms::GridColumn{QStringLiteral("K"), QStringLiteral("K"), 40}});
        grid.setDataSource(&source);
        QSignalSpy lost(&c, &Connection::connectionLost);
        QSignalSpy ended(&list, &Table::readEnded);
        QCOMPARE(grid.rowCount(), 100);
        QCOMPARE(grid.index(0, 0).data().toString(), QStringLiteral("1"));

        // The idle reading meets the cut.
        if (cut == Cut::ReaderKilled) {
            QVERIFY(vem::test::killConnectionsTo(*db));
        } else {
            proxy.stop();
            QTRY_COMPARE(lost.count(), 1);
            QTest::qWait(1200); // still out of reach: nothing is read, nothing more is told
            QCOMPARE(grid.rowCount(), 0);
            proxy.start();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);
        QCOMPARE(grid.rowCount(), listRows);
        QCOMPARE(grid.index(listRows - 1, 0).data().toString(), QString::number(listRows));
        QCOMPARE(lost.count(), 1);
        QCOMPARE(routed, QStringList());
        vem::ui::setExceptionHandler({});
    }
};

QTEST_MAIN(ListAfterLossTest)
#include "list_after_loss_test.moc"
