// The run keys' indexes of the shared work tables, taken away under a workstation (a restored
// backup, an administrator): every step of a run goes on through the table, the index is built
// again in the background, and the build never holds another session's statements behind it.
#include "barcodes/label_rows.h"
#include "data/module/data_module.h"
#include "data/schema/added_indexes.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>
#include <functional>

using vem::data::WorkTableRun;
using vem::test::DataWorkstation;
using vem::test::serverColumn;

namespace {

QStringList indexOnServer(vem::test::TestDatabase& db, const QString& table, const QString& index)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                           "AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                                .arg(table, index));
}

//! The workstation builds the index and knows it; then it is dropped behind the workstation's back.
bool droppedUnder(vem::test::TestDatabase& db, vem::data::TDataModule2& data, const QString& table, const QString& index)
{
    data.buildMissingIndexes();
    if (!data.indexBuilder().waitIdle(20000))
        return false;
    QDeadlineTimer deadline(5000);
    while (!data.UniConnection1->hasIndex(table, index) && !deadline.hasExpired())
        QTest::qWait(10); // the builder's news comes through the event loop
    QSqlQuery q(db.connection());
    return data.UniConnection1->hasIndex(table, index) && q.exec(QStringLiteral("DROP INDEX `%1` ON `%2`").arg(index, table));
}

QStringList shown(vem::db::Table& t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(u"MEGN");
    return out;
}

} // namespace

class RunKeyIndexesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vem::test::failOnUnscriptedDialogs(); }

    // Each step that names the index meets it gone: nothing is shown, the step's result is the
    // same, and the index is there again afterwards.
    void everyStepGoesOnWithoutTheIndex_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("Termek_tmp") << "tbl_T_Termek_tmp" << "Termek_tmp" << "CARTMP";
        QTest::newRow("Kiv_ossz") << "tbl_Kiv_ossz" << "Kiv_ossz" << "SZUR";
        QTest::newRow("Vkod_tmp") << "tbl_Vkod_tmp" << "Vkod_tmp" << "SZUR";
    }
    void everyStepGoesOnWithoutTheIndex()
    {
        QFETCH(QString, object);
        QFETCH(QString, table);
        QFETCH(QString, key);
        VEM_SCHEMA_DATABASE(db);
        DataWorkstation ws(*db);
        vem::data::TDataModule2& data = *ws.data;
        VEM_EXEC(db, QStringLiteral("INSERT INTO `%1` (MEGN, `%2`) VALUES ('Másik', 99)").arg(table, key));
        WorkTableRun run(*data.table(object), key, &data.unfinishedRuns());

        QVERIFY(droppedUnder(*db, data, table, key));
        run.begin(); // the new key checked against the rows
        QVERIFY(run.key());
        for (const char* name : {"egy", "kettő"}) {
            run.append();
            run.table().setValue(u"MEGN", QString::fromUtf8(name));
            run.table().post();
        }
        QVERIFY(droppedUnder(*db, data, table, key));
        run.table().refresh(); // the run's rows read
        QCOMPARE(shown(run.table()), (QStringList{"egy", "kettő"}));
        if (table == u"Vkod_tmp") {
            VEM_EXEC(db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, VKOD) VALUES ('Címke', '123')"));
            QVERIFY(droppedUnder(*db, data, table, key));
            QCOMPARE(vem::barcodes::countLabelRows(run.table()), 1);
            QVERIFY(droppedUnder(*db, data, table, key));
            vem::barcodes::removeLabelRows(run.table());
        }
        QVERIFY(droppedUnder(*db, data, table, key));
        run.end(); // its rows deleted
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM `%1`").arg(table)), QStringList{"Másik"});
        QVERIFY(data.indexBuilder().waitIdle(20000));
        QCOMPARE(indexOnServer(*db, table, key), QStringList{"1"});
    }

    // Another session has the table in use (a transaction that read it): the build is refused
    // at once and tried again later, so that no statement of anyone queues behind it; once the
    // table is free the index is built.
    void buildWaitsForNobody()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("DROP INDEX CARTMP ON Termek_tmp"));
        DataWorkstation ws(*db);
        QSqlDatabase reader = db->openConnection();
        QSqlQuery r(reader);
        QVERIFY(r.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(r.exec(QStringLiteral("SELECT COUNT(*) FROM Termek_tmp")));
        ws.data->buildMissingIndexes();
        QTest::qWait(300);
        QSqlDatabase writer = db->openConnection();
        QSqlQuery w(writer);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(w.exec(QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP) VALUES ('Más', '5')")));
        // Queued behind a build, it would wait until the reader ends, long past this.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(vem::data::AddedIndexBuilder::retryMs + 500);
        QCOMPARE(indexOnServer(*db, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP")), QStringList{"0"});
        QVERIFY(r.exec(QStringLiteral("COMMIT")));
        QVERIFY(ws.data->indexBuilder().waitIdle(20000));
        QCOMPARE(indexOnServer(*db, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP")), QStringList{"1"});
        QTRY_VERIFY(ws.data->UniConnection1->hasIndex(QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP")));
    }
};

QTEST_MAIN(RunKeyIndexesTest)
#include "run_key_indexes_test.moc"
