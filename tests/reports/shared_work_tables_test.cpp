// The dialogs that write runs into the shared work tables, while another workstation is writing
// a large run into the same table and has not committed it: every step returns at once (no wait
// on the other's rows), shows and deletes only its own rows, and the other's rows stay. Rows a
// workstation's runs leave behind (a cleanup that failed, a program killed) are deleted by that
// workstation later, never by another, and never while a dialog still shows them.
#include "app/application.h"
#include "app/main_window.h"
#include "barcodes/label_series.h"
#include "barcodes/label_sheet.h"
#include "data/module/data_module.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/preview_window.h"
#include "reports/issues_per_job_dialog.h"
#include "reports/valued_inventory_dialog.h"
#include "reports/warehouse_stock_dialog.h"
#include "statistics/product_groups.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace vem::test;

namespace {

// Far under the server's lock wait (3 s): a step that waited on the other's rows shows.
constexpr qint64 quickMs = 1500;
constexpr int otherRows = 10000;
const QString otherKey = QStringLiteral("424242");

//! Warehouse "Felső raktár" (A) with receipts and issues under job numbers in March 2026, three
//! products in two groups.
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, TCSA, AKTK, KESZLA, TTSZA) VALUES "
                                 "('Csavar', 'CS-1', 'db', 'Kötőelem', 8, 8, 3), ('Anya', 'AN-1', 'db', 'Kötőelem', 5, 5, 2),"
                                 " ('Zsír', 'ZS-1', 'kg', 'Kenőanyag', 1, 1, 1)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg (TTSZ, MEGN, DAT, BEVET, KIVET, EGYSAR, BEVBIZ, KIVBIZ, EC, STORNO, STORNOT) "
                                 "VALUES (1, 'Csavar', '2026.03.02', 10, 0, 2, 'BEV-1', '', '', 0, 0),"
                                 " (2, 'Anya', '2026.03.03', 5, 0, 1, 'BEV-2', '', '', 0, 0),"
                                 " (3, 'Csavar', '2026.03.04', 0, 2, 0, '', 'KIV-3', 'MSZ-1', 0, 0),"
                                 " (1, 'Zsír', '2026.03.05', 1, 0, 4, 'BEV-4', '', '', 0, 0)"));
}

//! Another workstation's run: 10,000 rows under its own key inserted and not committed, on a
//! connection of its own.
class OtherRun {
public:
    OtherRun(TestDatabase& db, const QString& table) : m_c(db.openConnection()), m_table(table)
    {
        const QString rows = table == u"Termek_tmp" ? QStringLiteral("(MEGN, CARTMP, CARTMPB) SELECT CONCAT('Másik ', seq), '%1', seq")
                             : table == u"Kiv_ossz"  ? QStringLiteral("(MEGN, ECMEGN, SZUR) SELECT CONCAT('Másik ', seq), seq, %1")
                                                     : QStringLiteral("(MEGN, VKOD, SZUR) SELECT CONCAT('Másik ', seq), seq, %1");
        run(QStringLiteral("START TRANSACTION"));
        run(QStringLiteral("INSERT INTO %1 %2 FROM seq_1_to_%3").arg(table, rows.arg(otherKey)).arg(otherRows));
    }
    ~OtherRun() { run(QStringLiteral("ROLLBACK")); }
    //! Its rows as it sees them.
    int rows()
    {
        QSqlQuery q(m_c);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(m_table, keyColumn(), otherKey)) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

private:
    QString keyColumn() const { return m_table == u"Termek_tmp" ? QStringLiteral("CARTMP") : QStringLiteral("SZUR"); }
    void run(const QString& sql)
    {
        QSqlQuery q(m_c);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase m_c;
    QString m_table;
};

int committedRows(TestDatabase& db, const QString& table)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt();
}

void closePreviews()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<vem::report::PreviewWindow*>(w))
            p->close();
}

//! One dialog that writes a run: its table, what its collection needs, its buttons.
struct WorkDialog {
    const char* form;
    const char* table;
    std::function<void(QDialog*)> fill;
    const char* collect;
    const char* reset; // "Alaphelyzet"; null where there is none
    const char* modalPreview = nullptr; // a preview the collection shows modally
};

template <typename Dialog>
Dialog* as(QDialog* d)
{
    return qobject_cast<Dialog*>(d);
}

void stockDates(QDialog* d)
{
    auto* f = as<vem::reports::WarehouseStockDialog>(d);
    f->MaskEdit1->setText(QStringLiteral("2026.03.01"));
    if (f->MaskEdit2)
        f->MaskEdit2->setText(QStringLiteral("2026.03.31"));
    if (f->MaskEdit3) {
        f->MaskEdit3->setText(QStringLiteral("2026.01.01"));
        f->MaskEdit4->setText(QStringLiteral("2026.03.31"));
    }
}

void valuedPeriod(QDialog* d)
{
    auto* f = as<vem::reports::ValuedInventoryDialog>(d);
    f->DateTimePicker2->setDate(QDate(2026, 1, 1));
    f->DateTimePicker1->setDate(QDate(2026, 3, 31));
}

const WorkDialog workDialogs[] = {
    {"Form160", "Termek_tmp", valuedPeriod, "BitBtn2", "BitBtn3"},
    {"Form161", "Termek_tmp", valuedPeriod, "BitBtn2", "BitBtn3"},
    {"Form163", "Termek_tmp", valuedPeriod, "BitBtn2", "BitBtn3"},
    {"Form164", "Termek_tmp", valuedPeriod, "BitBtn2", "BitBtn3"},
    {"Form166", "Termek_tmp", stockDates, "BitBtn2", nullptr},
    {"Form168", "Termek_tmp", stockDates, "BitBtn2", nullptr},
    {"Form169", "Termek_tmp", stockDates, "BitBtn2", nullptr},
    {"Form171", "Termek_tmp", stockDates, "BitBtn2", nullptr},
    {"Form22", "Kiv_ossz",
     [](QDialog* d) {
         auto* f = as<vem::reports::TForm22>(d);
         f->ComboBox1->setEditText(QStringLiteral("Felső raktár"));
         f->DateTimePicker1->setDate(QDate(2026, 3, 1));
         f->DateTimePicker2->setDate(QDate(2026, 3, 31));
     },
     "BitBtn2", "BitBtn3"},
    {"Form151", "Vkod_tmp", [](QDialog*) {}, "BitBtn2", nullptr},
    {"Form128", "Vkod_tmp",
     [](QDialog* d) {
         auto* f = as<vem::barcodes::TForm128>(d);
         f->MaskEdit1->setText(QStringLiteral("3"));
         f->Sheet->ComboBox1->setEditText(QStringLiteral("Code 128"));
         f->Sheet->MaskEdit2->setText(QStringLiteral("297"));
         f->Sheet->MaskEdit3->setText(QStringLiteral("210"));
         f->Sheet->MaskEdit8->setText(QStringLiteral("3"));
         f->Sheet->MaskEdit9->setText(QStringLiteral("25"));
     },
     "BitBtn1", "BitBtn2", "frxReport1"},
};

} // namespace

class SharedWorkTablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void stepsNeverWaitOnAnotherRun_data()
    {
        QTest::addColumn<int>("dialog");
        for (int i = 0; i < int(std::size(workDialogs)); ++i)
            QTest::newRow(workDialogs[i].form) << i;
    }

    // Shown, collected, reset and closed, each step well under the lock wait, while the other
    // workstation's 10,000 rows wait uncommitted in the same table; only the dialog's own rows are
    // shown, and only they are deleted.
    void stepsNeverWaitOnAnotherRun()
    {
        QFETCH(int, dialog);
        const WorkDialog& w = workDialogs[dialog];
        const QString table = QString::fromLatin1(w.table);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table& work = *running.data().table(table == u"Termek_tmp" ? QStringLiteral("tbl_T_Termek_tmp")
                                                      : table == u"Kiv_ossz"  ? QStringLiteral("tbl_Kiv_ossz")
                                                                              : QStringLiteral("tbl_Vkod_tmp"));
        OtherRun other(*db, table);
        QCOMPARE(other.rows(), otherRows);
        auto* d = qobject_cast<QDialog*>(vem::ui::formByName(QString::fromLatin1(w.form)));
        QVERIFY(d);
        QElapsedTimer clock;
        const auto quick = [&](const char* step) {
            QVERIFY2(clock.elapsed() < quickMs, qPrintable(QStringLiteral("%1: %2 ms").arg(QLatin1String(step)).arg(clock.elapsed())));
        };

        clock.start();
        d->show();
        quick("show");
        w.fill(d);
        auto* collect = d->findChild<QPushButton*>(QString::fromLatin1(w.collect));
        QVERIFY(collect);
        {
            ModalScript modal;
            if (w.modalPreview)
                modal.expect(QString::fromLatin1(w.modalPreview), [](QDialog* preview) { preview->reject(); });
            clock.start();
            collect->click();
            quick("collect");
            VEM_VERIFY_SCRIPT(modal);
        }
        closePreviews();
        // The run's rows only: a few, never the other's thousands.
        const int shown = work.recordCount();
        QVERIFY2(shown > 0 && shown < 100, qPrintable(QString::number(shown)));
        if (w.reset) {
            clock.start();
            d->findChild<QPushButton*>(QString::fromLatin1(w.reset))->click();
            quick("reset");
        }
        clock.start();
        d->close();
        quick("close");
        QCOMPARE(committedRows(*db, table), 0);
        QCOMPARE(other.rows(), otherRows);
        QVERIFY(!work.filtered() || work.filter().isEmpty());
    }

    // The label print's rows carry no key: they are counted, printed from and deleted through
    // the key's index, while another workstation's run writes 10,000 rows uncommitted into the
    // same table and a third's committed run stays; nothing waits, nothing of theirs is touched.
    void labelPrintNeverWaitsOnAnotherRun()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, VKOD, SZUR) VALUES ('Csavar', '111', NULL), ('Szeg', '222', NULL), "
                                    "('Harmadik', '333', 777)"));
        RunningApp running(*db);
        OtherRun other(*db, QStringLiteral("Vkod_tmp"));
        auto* print = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form132")));
        QVERIFY(print);
        QElapsedTimer clock;
        clock.start();
        print->show();
        QVERIFY2(clock.elapsed() < quickMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("2"));
        clock.start();
        print->close();
        QVERIFY2(clock.elapsed() < quickMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, ':', IFNULL(SZUR, '-')) FROM Vkod_tmp")),
                 QStringList{"Harmadik:777"});
        QCOMPARE(other.rows(), otherRows);
    }

    // Before its first collection and after "Alaphelyzet", a valued list shows nothing of any
    // run, and reads no row of another's: its edits and grid stand on nothing.
    void valuedListsShowNoOtherRun()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB, GYART, AKTK) "
                                    "SELECT CONCAT('Másik ', seq), '777', seq, 'Csak a másiké', 9 FROM seq_1_to_5000"));
        RunningApp running(*db);
        vem::db::Connection& connection = *running.data().UniConnection1;
        // The rows the workstation's session has read, less what asking costs.
        const auto handlerReads = [&] {
            QSqlQuery q = connection.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_next', "
                                                         "'Handler_read_rnd_next')"));
            qint64 n = 0;
            while (q.next())
                n += q.value(1).toLongLong();
            return n;
        };
        const qint64 firstAsked = handlerReads();
        const qint64 asking = handlerReads() - firstAsked;
        qint64 mark = 0;
        const auto rowsRead = [&] { return handlerReads() - mark - asking; };
        vem::db::Table& work = *running.data().tbl_T_Termek_tmp;
        for (const char* form : {"Form160", "Form163"}) {
            auto* f = qobject_cast<vem::reports::ValuedInventoryDialog*>(vem::ui::formByName(QString::fromLatin1(form)));
            QVERIFY(f);
            const auto nothingShown = [&](const char* when) {
                for (vem::forms::DbEdit* e : {f->DBEdit1, f->DBEdit2, f->DBEdit3, f->DBEdit4, f->DBEdit5})
                    QVERIFY2(e->text().isEmpty(), qPrintable(QStringLiteral("%1 %2: %3").arg(QLatin1String(form), QLatin1String(when), e->text())));
                QVERIFY2(!f->DBGrid1->dataSource(), when);
            };
            mark = handlerReads();
            f->show();
            QCoreApplication::processEvents();
            nothingShown("shown");
            const qint64 atShow = rowsRead();
            QVERIFY2(atShow < 1000, qPrintable(QString::number(atShow)));
            QVERIFY(!work.rowsRead() || work.rowsHeld() == 0);

            valuedPeriod(f);
            f->BitBtn2->click();
            QCOMPARE(f->DBEdit1->text(), QStringLiteral("Anya"));
            QCOMPARE(work.recordCount(), 3);

            mark = handlerReads();
            f->BitBtn3->click();
            QCoreApplication::processEvents();
            nothingShown("reset");
            const qint64 atReset = rowsRead();
            QVERIFY2(atReset < 1000, qPrintable(QString::number(atReset)));
            f->close();
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek_tmp WHERE CARTMP = '777'")), QStringList{"5000"});
        QCOMPARE(committedRows(*db, QStringLiteral("Termek_tmp")), 5000);
    }

    // A cleanup that fails (the server out of reach when the dialog closes) is not forgotten: the
    // next opening of a work-table dialog deletes the rows, silently; the rows of another
    // workstation's run, left or live, stay.
    void failedCleanupIsDoneAtTheNextOpening()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Elhagyott', '777', '1')"));
        RunningApp running(*db);
        auto* f = qobject_cast<vem::reports::ValuedInventoryDialog*>(vem::ui::formByName(QStringLiteral("Form163")));
        f->show();
        valuedPeriod(f);
        f->BitBtn2->click();
        const qint64 key = *f->run()->key();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek_tmp WHERE CARTMP = '%1'").arg(key)), QStringList{"3"});
        {
            // Whatever the lost connection says: the test is after the rows.
            QStringList told;
            const vem::ui::Messages::Presenter previous = vem::ui::Messages::presenter();
            vem::ui::Messages::setPresenter([&](const vem::ui::Message& m) {
                told << m.text;
                return vem::ui::Answer::Ok;
            });
            ServerOutOfReach out(*db, running.data());
            f->close();
            // The loss is told from the event loop, after the step that met it.
            QTRY_VERIFY(!told.isEmpty());
            vem::ui::Messages::setPresenter(previous);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek_tmp WHERE CARTMP = '%1'").arg(key)), QStringList{"3"});
        OtherRun live(*db, QStringLiteral("Termek_tmp"));
        // Any work-table dialog's opening: the issues per job number.
        auto* jobs = qobject_cast<vem::reports::TForm22*>(vem::ui::formByName(QStringLiteral("Form22")));
        jobs->show();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek_tmp WHERE CARTMP = '%1'").arg(key)), QStringList{"0"});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek_tmp")), QStringList{"Elhagyott"});
        QCOMPARE(live.rows(), otherRows);
        jobs->close();
    }

    // A workstation killed mid-run: its rows stay while it runs, also through another program's
    // login on the same local store; its next login deletes them. The rows of other workstations'
    // runs, left or live, stay.
    void killedWorkstationsRunGoesAtItsNextLogin()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek_tmp (MEGN, CARTMP, CARTMPB) VALUES ('Elhagyott', '777', '1')"));
        QTemporaryDir program;
        QProcess station;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        station.setProcessEnvironment(env);
        station.start(QStringLiteral(VEM_RUN_WORKSTATION), {db->name(), program.path()});
        QByteArray out;
        QDeadlineTimer deadline(60000);
        while (!out.contains('\n') && station.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            station.waitForReadyRead(500);
            out += station.readAllStandardOutput();
        }
        QVERIFY2(out.startsWith("collected\t"), qPrintable(QString::fromUtf8(out + station.readAllStandardError())));
        const QString key = QString::fromLatin1(out.mid(10).trimmed());
        const QString runRows = QStringLiteral("SELECT COUNT(*) FROM Termek_tmp WHERE CARTMP = '%1'").arg(key);
        QCOMPARE(serverColumn(*db, runRows), QStringList{"3"});
        OtherRun live(*db, QStringLiteral("Termek_tmp"));

        const auto logIn = [&] {
            const QString previous = QDir::currentPath();
            QDir::setCurrent(program.path()); // the same local store
            {
                vem::app::VemsorApplication app;
                vem::data::TDataModule2& data = *app.dataModule();
                data.UniConnection1->setSettings({db->server().host, db->server().port, db->server().user, db->server().password, db->name()});
                data.UniConnection1->open();
                QElapsedTimer clock;
                clock.start();
                data.openTables();
                QVERIFY2(clock.elapsed() < quickMs, qPrintable(QString::number(clock.elapsed())));
            }
            QDir::setCurrent(previous);
        };
        logIn(); // while the first program runs, its run is alive
        QCOMPARE(serverColumn(*db, runRows), QStringList{"3"});

        station.kill();
        QVERIFY(station.waitForFinished(10000));
        logIn();
        QCOMPARE(serverColumn(*db, runRows), QStringList{"0"});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek_tmp")), QStringList{"Elhagyott"});
        QCOMPARE(live.rows(), otherRows);
    }
};

QTEST_MAIN(SharedWorkTablesTest)
#include "shared_work_tables_test.moc"
