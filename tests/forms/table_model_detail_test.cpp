// A grid model over a table object whose read fails: over a detail, the model never keeps rows
// the table no longer holds; with the server out of reach, the failure stays inside the model.
#include "platform/db/data_source.h"
#include "platform/forms/table_model.h"
#include "platform/ui/exceptions.h"
#include "tests/db/db_fixture.h"

#include <QtTest>

using namespace vem::db;
using vem::test::Workstation;

namespace {

const QString productsAndMoves[] = {
    QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
    QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
    QStringLiteral("INSERT INTO Termek VALUES ('anya',1),('csavar',3)"),
    QStringLiteral("INSERT INTO Mozg VALUES ('anya',1,1),('csavar',1,2),('csavar',2,3)"),
};

QStringList shown(const QAbstractItemModel& model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, 0).data().toString();
    return out;
}

QStringList held(Table& t)
{
    QStringList out;
    for (int r = 1; r <= t.recordCount(); ++r)
        out << t.stringAt(r, *t.columnIndex(u"TTSZ"));
    return out;
}

} // namespace

class TableModelDetailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detailReadFailing_data()
    {
        QTest::addColumn<bool>("byFilter");
        QTest::newRow("refresh") << false;
        QTest::newRow("new filter") << true;
    }
    void detailReadFailing()
    {
        QFETCH(bool, byFilter);
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource productSource(products.get()), moveSource(moves.get());
        products->first(); // anya
        moves->setMasterSource(&productSource);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        QList<QString> routed;
        vem::ui::setExceptionHandler([&](QObject*, std::exception_ptr e) { routed << vem::ui::errorText(e); });
        if (byFilter) {
            // Read through a filter: a new filter is read through on the server.
            moves->setFilter(QStringLiteral("BEVET > 0"));
            moves->setFiltered(true);
            moves->refresh();
        }
        vem::forms::TableModel model;
        model.setColumns({vem::forms::GridColumn{QStringLiteral("TTSZ"), QStringLiteral("Tétel"), 40}});
        model.setDataSource(&moveSource);
        QCOMPARE(shown(model), QStringList{QStringLiteral("1")});

        // Another workstation adds a row of the master's; the detail's read meets a lost connection.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('anya',2,5)"));
        QVERIFY(vem::test::killConnectionsTo(*db));
        if (byFilter) {
            QVERIFY_THROWS_EXCEPTION(DbError, moves->setFilter(QStringLiteral("BEVET >= 1")));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, moves->refresh());
        }
        // What the grid shows is what the table holds.
        QCOMPARE(shown(model), held(*moves));
        vem::ui::setExceptionHandler({});
    }

    // The rows read again while the server is out of reach (as a unit of work's rollback reads
    // them after a lost commit): the loss is told once, by the connection, nothing escapes the
    // table's signal; back, the grid shows the rows again.
    void readFailingOutOfReach()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        DataSource source(products.get());
        QList<QString> routed;
        vem::ui::setExceptionHandler([&](QObject*, std::exception_ptr e) { routed << vem::ui::errorText(e); });
        vem::forms::TableModel model;
        model.setColumns({vem::forms::GridColumn{QStringLiteral("MEGN"), QStringLiteral("Név"), 40}});
        model.setDataSource(&source);
        QCOMPARE(shown(model), (QStringList{QStringLiteral("anya"), QStringLiteral("csavar")}));

        const ConnectionSettings reachable = ws.connection.settings();
        ConnectionSettings nowhere = reachable;
        nowhere.port = 1;
        ws.connection.setSettings(nowhere);
        QVERIFY(vem::test::killConnectionsTo(*db));
        QSignalSpy lost(&ws.connection, &vem::db::Connection::connectionLost);
        products->refresh();
        QCOMPARE(routed.size(), 0);
        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(model.rowCount(), 0);

        ws.connection.setSettings(reachable);
        products->refresh();
        QCOMPARE(shown(model), (QStringList{QStringLiteral("anya"), QStringLiteral("csavar")}));
        vem::ui::setExceptionHandler({});
    }
};

QTEST_MAIN(TableModelDetailTest)
#include "table_model_detail_test.moc"
