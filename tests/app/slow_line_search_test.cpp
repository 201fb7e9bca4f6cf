// The product search opened from the main window through a line of 30 KB/s: its list of 10,000
// products is read to its end in idle time, a batch taking seconds while the server is long done
// sending, and its count shows; nothing is cut, nothing told as lost.
#include "overviews/product_search.h"
#include "platform/db/connection.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/fault_proxy.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace vem::test;

class SlowLineSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void productSearchAtThirtyKilobytes()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, TWEB) SELECT CONCAT('Termék ', LPAD(seq, 5, '0')), "
                                    "CONCAT('C-', seq), 'Gyártó Kft.', 'db', REPEAT('w', 40) FROM seq_1_to_10000"));
        FaultProxy line(db->server().host, db->server().port);
        RunningApp running(*db, true, line.port());
        QSignalSpy lost(running.data().UniConnection1, &vem::db::Connection::connectionLost);
        line.limitRate(30 * 1024, 30 * 1024);
        auto* search = vem::ui::form<vem::overviews::TForm55>();
        QVERIFY(search);
        QElapsedTimer clock;
        ModalScript modal;
        modal.expect(QStringLiteral("Form55"), [&](QDialog*) {
            QTRY_COMPARE_WITH_TIMEOUT(search->Label2->text(), QStringLiteral("10000"), 180000);
            qInfo("counted %lld ms after the command", clock.elapsed());
            QCOMPARE_GT(clock.elapsed(), 10000); // the line set the pace
            search->reject();
        });
        clock.start();
        running.app.mainWindow()->ermk3Click();
        VEM_VERIFY_SCRIPT(modal);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
    }
};

QTEST_MAIN(SlowLineSearchTest)
#include "slow_line_search_test.moc"
