// Each work-table dialog after every connection of its workstation was cut, through its own
// controls: its next buttons work or say why, the loss told once and nothing else shown, and none
// is left in a state no press can leave; at the end it collects again, its rows whole. The label
// series under a loss in the middle of its loop: reset by the loss of its rows, and a batch whose
// answer was lost written once.
#include "barcodes/label_rows.h"
#include "barcodes/label_series.h"
#include "barcodes/label_sheet.h"
#include "data/module/product_codes.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "platform/ui/messages.h"
#include "reports/issues_per_job_dialog.h"
#include "reports/valued_inventory_dialogs.h"
#include "reports/warehouse_stock_dialogs.h"
#include "statistics/product_groups.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/reversal/reversal_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/fault_proxy.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalSpy>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

using namespace vem::test;

namespace {

const QString lossText = QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");

// Every box shown while it lives, each answered "OK" (or "Igen").
class ShownBoxes {
public:
    ShownBoxes()
        : m_previous(vem::ui::Messages::presenter())
    {
        vem::ui::Messages::setPresenter([this](const vem::ui::Message& m) {
            m_seen << m.caption + u'|' + m.text;
            return m.buttons == vem::ui::Buttons::YesNo ? vem::ui::Answer::Yes : vem::ui::Answer::Ok;
        });
    }
    ~ShownBoxes() { vem::ui::Messages::setPresenter(m_previous); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;
    const QStringList& seen() const { return m_seen; }

private:
    vem::ui::Messages::Presenter m_previous;
    QStringList m_seen;
};

void seed(TestDatabase& db)
{
    seedWarehouses(db);
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("Termék %1").arg(i);
        insertProduct(db, {{QStringLiteral("MEGN"), name}, {QStringLiteral("ME"), QStringLiteral("db")},
                           {QStringLiteral("TCSA"), QStringLiteral("Csoport %1").arg(i % 2)}, {QStringLiteral("AKTK"), 10},
                           {QStringLiteral("KESZLA"), 10}, {QStringLiteral("TTSZA"), 2}});
        insertMovement(db, u'A', {{QStringLiteral("TTSZ"), 1}, {QStringLiteral("MEGN"), name}, {QStringLiteral("BEVET"), 12},
                                  {QStringLiteral("EGYSAR"), 2.5}, {QStringLiteral("DAT"), QStringLiteral("2026.03.01")},
                                  {QStringLiteral("BEVBIZ"), QStringLiteral("BEV-%1").arg(i)}, {QStringLiteral("STORNO"), false},
                                  {QStringLiteral("STORNOT"), false}});
        insertMovement(db, u'A', {{QStringLiteral("TTSZ"), 2}, {QStringLiteral("MEGN"), name}, {QStringLiteral("KIVET"), 2},
                                  {QStringLiteral("EC"), QStringLiteral("MSZ-%1").arg(i)}, {QStringLiteral("DAT"), QStringLiteral("2026.03.10")},
                                  {QStringLiteral("KIVBIZ"), QStringLiteral("KIV-%1").arg(i)}, {QStringLiteral("STORNO"), false},
                                  {QStringLiteral("STORNOT"), false}});
    }
    countersFromRows(db);
}

int runRows(TestDatabase& db, const vem::data::WorkTableRun* run)
{
    if (!run || !run->key())
        return 0;
    const QString column = run->keyColumn();
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(run->table().tableName(), column).arg(*run->key()))
        .value(0)
        .toInt();
}

void settle()
{
    QTest::qWait(100); // the loss is told from the event loop
}

// One dialog: how it is opened, collected and checked, and the buttons a clerk presses next.
struct DialogCase {
    std::function<QDialog*()> open;
    std::function<void(QDialog*)> collect;            // a collection from a fresh state
    std::function<int(QDialog*)> rowsCollected;       // the run's rows on the server
    std::function<void(QDialog*)> next;               // the buttons pressed right after the cut
};

QStringList labelCodesPrinted(vem::barcodes::TForm128* f)
{
    QStringList codes;
    ModalScript modal;
    modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
        codes << QStringLiteral("previewed");
        d->reject();
    });
    f->BitBtn1->click();
    QString why;
    if (!modal.verify(&why))
        codes << why;
    return codes;
}

template <class Form>
QDialog* shown()
{
    auto* f = vem::ui::form<Form>();
    f->show();
    return f;
}

DialogCase caseOf(const QString& name, TestDatabase& db)
{
    using namespace vem::reports;
    if (name == u"TForm22") {
        return {shown<TForm22>,
                [](QDialog* d) {
                    auto* f = static_cast<TForm22*>(d);
                    f->ComboBox1->setEditText(warehouseNamed(u'A'));
                    f->DateTimePicker1->setDate(QDate(2026, 3, 1));
                    f->DateTimePicker2->setDate(QDate(2026, 3, 31));
                    f->BitBtn2->click();
                },
                [&db](QDialog* d) { return runRows(db, static_cast<TForm22*>(d)->run()); },
                [](QDialog* d) {
                    auto* f = static_cast<TForm22*>(d);
                    f->BitBtn3->click(); // "Alaphelyzet"
                    settle();
                    f->BitBtn3->click();
                }};
    }
    if (name == u"TForm166") {
        return {shown<TForm166>,
                [](QDialog* d) {
                    auto* f = static_cast<TForm166*>(d);
                    f->ComboBox1->setEditText(warehouseNamed(u'A'));
                    f->MaskEdit1->setText(QStringLiteral("2026.01.01"));
                    f->MaskEdit2->setText(QStringLiteral("2026.12.31"));
                    f->BitBtn2->click();
                },
                [&db](QDialog* d) { return runRows(db, static_cast<TForm166*>(d)->run()); },
                [](QDialog* d) {
                    auto* f = static_cast<TForm166*>(d);
                    // Collected once this opening: closed and opened again to collect anew.
                    f->close();
                    settle();
                    f->show();
                }};
    }
    if (name == u"TForm163") {
        return {shown<TForm163>,
                [](QDialog* d) {
                    auto* f = static_cast<TForm163*>(d);
                    f->ComboBox1->setEditText(warehouseNamed(u'A'));
                    f->DateTimePicker2->setDate(QDate(2026, 1, 1));
                    f->DateTimePicker1->setDate(QDate(2026, 12, 31));
                    f->BitBtn2->click();
                },
                [&db](QDialog* d) { return runRows(db, static_cast<TForm163*>(d)->run()); },
                [](QDialog* d) {
                    auto* f = static_cast<TForm163*>(d);
                    f->BitBtn3->click(); // "Alaphelyzet"
                }};
    }
    if (name == u"TForm151") {
        return {shown<vem::statistics::TForm151>,
                [](QDialog* d) { static_cast<vem::statistics::TForm151*>(d)->BitBtn2->click(); },
                [&db](QDialog* d) { return runRows(db, static_cast<vem::statistics::TForm151*>(d)->run()); },
                [](QDialog* d) {
                    auto* f = static_cast<vem::statistics::TForm151*>(d);
                    f->close();
                    settle();
                    f->show();
                }};
    }
    // TForm128, the label series: collected and printed in one press.
    return {shown<vem::barcodes::TForm128>,
            [](QDialog* d) {
                auto* f = static_cast<vem::barcodes::TForm128*>(d);
                f->MaskEdit1->setText(QStringLiteral("3"));
                f->Sheet->ComboBox1->setEditText(QStringLiteral("Codabar"));
                f->Sheet->MaskEdit2->setText(QStringLiteral("297"));
                f->Sheet->MaskEdit3->setText(QStringLiteral("210"));
                f->Sheet->MaskEdit8->setText(QStringLiteral("3"));
                f->Sheet->MaskEdit9->setText(QStringLiteral("25"));
                QCOMPARE(labelCodesPrinted(f), QStringList{QStringLiteral("previewed")});
            },
            [&db](QDialog* d) { return runRows(db, &static_cast<vem::barcodes::TForm128*>(d)->run()); },
            [](QDialog* d) {
                auto* f = static_cast<vem::barcodes::TForm128*>(d);
                f->BitBtn2->click(); // "Alaphelyzet"
                settle();
                f->BitBtn2->click();
            }};
}

void fillSeries(vem::barcodes::TForm128* f, int count)
{
    f->MaskEdit1->setText(QString::number(count));
    f->Sheet->ComboBox1->setEditText(QStringLiteral("Codabar"));
    f->Sheet->MaskEdit2->setText(QStringLiteral("297"));
    f->Sheet->MaskEdit3->setText(QStringLiteral("210"));
    f->Sheet->MaskEdit8->setText(QStringLiteral("3"));
    f->Sheet->MaskEdit9->setText(QStringLiteral("25"));
}

//! The codes the label preview shows when `press` is clicked, or what went wrong.
QStringList seriesPreviewed(QAbstractButton* press)
{
    QStringList codes;
    ModalScript modal;
    modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
        codes = vem::report::textsOf(vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document()),
                                     u"BarCode1");
        d->reject();
    });
    press->click();
    QString why;
    if (!modal.verify(&why))
        codes << why;
    return codes;
}

//! A connection of a thread's own to the test database, for as long as it lives.
class ThreadConnection {
public:
    ThreadConnection(const TestServer& server, const QString& database, const QString& name) : m_name(name)
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        c.setHostName(server.host);
        c.setPort(server.port);
        c.setUserName(server.user);
        c.setPassword(server.password);
        c.setDatabaseName(database);
        c.open();
    }
    ~ThreadConnection() { QSqlDatabase::removeDatabase(m_name); }
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;

    //! The first column of the first row `sql` gives (empty on failure).
    QString value(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    }

private:
    QString m_name;
};

} // namespace

class WorkTableDialogsAfterLossTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void nextButtonsAfterTheCut_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("issues per job number") << "TForm22";
        QTest::newRow("warehouse stock for a period") << "TForm166";
        QTest::newRow("valued inventory by warehouse") << "TForm163";
        QTest::newRow("product groups") << "TForm151";
        QTest::newRow("label series") << "TForm128";
    }

    void nextButtonsAfterTheCut()
    {
        QFETCH(QString, dialog);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const DialogCase c = caseOf(dialog, *db);
        QDialog* d = c.open();
        c.collect(d);
        const int collected = c.rowsCollected(d);
        QVERIFY(collected > 0);

        killWorkstationConnections(*db);
        {
            ShownBoxes boxes;
            c.next(d);
            settle();
            // Back in a working state: a collection now is whole.
            c.collect(d);
            settle();
            QCOMPARE(c.rowsCollected(d), collected);
            QVERIFY2(boxes.seen().size() <= 1, qPrintable(boxes.seen().join(u'\n')));
            for (const QString& seen : boxes.seen())
                QCOMPARE(seen, QStringLiteral("Figyelem:|") + lossText);
        }
        d->close();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT (SELECT COUNT(*) FROM Kiv_ossz) + (SELECT COUNT(*) FROM Termek_tmp)"
                                                  " + (SELECT COUNT(*) FROM Vkod_tmp)")),
                 QStringList{QStringLiteral("0")});
    }

    // The collection shown, every connection cut, and its rows taken while its lock is free:
    // once the program is back, the dialog says the collection must be made again, shows none of
    // it and prints nothing; then it collects anew.
    void rowsTakenDuringTheLoss()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        auto* f = vem::ui::form<vem::reports::TForm22>();
        const DialogCase c = caseOf(QStringLiteral("TForm22"), *db);
        c.open();
        c.collect(f);
        const int collected = c.rowsCollected(f);
        QVERIFY(collected > 0);
        QVERIFY(f->SpeedButton1->isEnabled());
        killWorkstationConnections(*db);
        // Deleted while its lock was free by a program that could not know it lives (one whose
        // store is elsewhere, or by hand): a program sharing its store keeps off.
        {
            DataWorkstation other(*db, running.dir.path());
        }
        QCOMPARE(c.rowsCollected(f), collected);
        VEM_EXEC(db, QStringLiteral("DELETE FROM Kiv_ossz"));
        QCOMPARE(c.rowsCollected(f), 0);
        {
            ShownBoxes boxes;
            // Printing meets the loss, told once; the program is back a moment later.
            f->SpeedButton1->click();
            QTRY_VERIFY_WITH_TIMEOUT(boxes.seen().size() >= 2, 10000);
            settle();
            QCOMPARE(boxes.seen(), (QStringList{QStringLiteral("Figyelem:|") + lossText,
                                                QStringLiteral("Figyelem:|") + vem::data::runRowsLostText}));
            QVERIFY(f->BitBtn2->isEnabled());
            QVERIFY(!f->SpeedButton1->isEnabled());
            QCOMPARE(running.data().tbl_Kiv_ossz->recordCount(), 0);
            QVERIFY(!f->run()->rowsLost());
        }
        c.collect(f);
        QCOMPARE(c.rowsCollected(f), collected);
        QCOMPARE(running.data().tbl_Kiv_ossz->recordCount(), collected);
        f->close();
    }

    // A collection through every connection of its workstation cut: whoever cleans up meanwhile
    // (this workstation's next work-table dialog, or a second program sharing the local store at
    // the very moment of the cut), the run's lock is held again with nothing pressed, and a print
    // pressed right away meets the loss at most once; every print shows every row collected.
    void collectionKeptThroughTheCut_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("sharingProgram");
        QTest::addColumn<bool>("printAtOnce");
        for (const char* dialog : {"TForm22", "TForm166"})
            for (const bool sharing : {false, true})
                for (const bool atOnce : {false, true})
                    QTest::addRow("%s, cleaned by %s, %s", dialog, sharing ? "a program sharing the store" : "the next dialog",
                                  atOnce ? "printed at once" : "nothing pressed")
                        << QString::fromLatin1(dialog) << sharing << atOnce;
    }

    void collectionKeptThroughTheCut()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, sharingProgram);
        QFETCH(bool, printAtOnce);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const DialogCase c = caseOf(dialog, *db);
        QDialog* d = c.open();
        c.collect(d);
        const int collected = c.rowsCollected(d);
        QVERIFY(collected > 0);
        const bool jobs = dialog == u"TForm22";
        const vem::data::WorkTableRun* run = jobs ? static_cast<vem::reports::TForm22*>(d)->run()
                                                  : static_cast<vem::reports::TForm166*>(d)->run();
        QAbstractButton* print = jobs ? static_cast<QAbstractButton*>(static_cast<vem::reports::TForm22*>(d)->SpeedButton1)
                                      : static_cast<vem::reports::TForm166*>(d)->BitBtn4;
        const QString report = jobs ? QStringLiteral("QuickReport159") : QStringLiteral("QuickReport167");
        const auto rowsPrinted = [&] {
            int printed = -1;
            ModalScript modal;
            modal.expect(report, [&](QDialog* preview) {
                printed = int(textsOf(captureTexts(qobject_cast<vem::report::PreviewWindow*>(preview)->document()), u"QRDBText1").size());
                preview->reject();
            });
            print->click();
            QString why;
            return modal.verify(&why) ? printed : -1;
        };
        const int printedBefore = rowsPrinted();
        QVERIFY(printedBefore > 0);

        killWorkstationConnections(*db);
        ShownBoxes boxes;
        QSignalSpy back(running.data().UniConnection1, &vem::db::Connection::reconnected);
        if (sharingProgram) {
            DataWorkstation other(*db, running.dir.path()); // its opening cleans up
        }
        const QStringList lossOnce{QStringLiteral("Figyelem:|") + lossText};
        if (printAtOnce) {
            // The print meets the loss where it reads the server (told once, the rows read again
            // once reconnected), or prints the copy it holds.
            QCOMPARE(rowsPrinted(), printedBefore);
            QVERIFY2(boxes.seen().isEmpty() || boxes.seen() == lossOnce, qPrintable(boxes.seen().join(u'\n')));
        }
        const QStringList told = boxes.seen();
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1 && run->holdsLock(), 20000);
        if (!sharingProgram) {
            // Any work-table dialog's opening cleans up.
            QDialog* next = shown<vem::reports::TForm168>();
            settle();
            next->close();
        }
        QCOMPARE(c.rowsCollected(d), collected);
        QCOMPARE(rowsPrinted(), printedBefore);
        d->close();
        settle();
        QCOMPARE(boxes.seen(), told);
        QCOMPARE(c.rowsCollected(d), 0);
    }

    // The label series while it writes its batches: every connection cut after the first, and
    // the run's rows taken while its lock is free; the program is back before the second batch,
    // whose rows are those of a lost run. The loop stops at once: the second batch and any
    // further one unwritten under the old key or the new, nothing printed; the loss told, the
    // dialog is reset, "Generálás" ready; a series then is whole.
    void seriesResetUnderItsLoop()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        qint64 drawn = 0;
        qint64 firstKey = 0;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == vem::barcodes::TForm128::batchRows + 1) {
                firstKey = *f->run().key();
                killWorkstationConnections(*db);
                // Taken while the run's lock is free, by a program that cannot know it lives.
                QSqlQuery(db->connection()).exec(QStringLiteral("DELETE FROM Vkod_tmp"));
                // Back: the statement that meets the loss, then the one that reconnects, when
                // the run takes its lock again and finds its rows gone.
                for (int i = 0; i < 2; ++i) {
                    try {
                        running.data().UniConnection1->exec(QStringLiteral("SELECT 1"));
                    } catch (const vem::db::DbError&) {
                    }
                }
            }
            return drawn;
        });
        fillSeries(f, 5 * vem::barcodes::TForm128::batchRows);
        {
            ShownBoxes boxes;
            ModalScript noPreview;
            f->BitBtn1->click();
            settle();
            VEM_VERIFY_SCRIPT(noPreview);
            QCOMPARE(boxes.seen(), (QStringList{QStringLiteral("Figyelem:|") + lossText,
                                                QStringLiteral("Figyelem:|") + vem::data::runRowsLostText}));
        }
        QVERIFY(f->run().key() && *f->run().key() != firstKey);
        QCOMPARE(drawn, qint64(2 * vem::barcodes::TForm128::batchRows)); // no third batch
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp")), QStringList{QStringLiteral("0")});
        QVERIFY(f->BitBtn1->isEnabled());
        QCOMPARE(f->MaskEdit1->text().trimmed(), QString());

        f->setCodeDraw({});
        fillSeries(f, 3);
        QCOMPARE(seriesPreviewed(f->BitBtn1).size(), 3);
        QCOMPARE(runRows(*db, &f->run()), 3);
        f->close();
    }

    // The retry question of a batch refused by another session's table lock lets events
    // through: the run's rows told lost meanwhile reset the dialog and begin another run. "Igen"
    // then writes nothing of the old run's batch (its codes carry the old key, which nobody
    // holds or remembers any more), and the loop stops.
    void seriesRetryAfterAReset()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        QSqlDatabase locker = db->openConnection();
        QSqlQuery l(locker);
        qint64 drawn = 0;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == vem::barcodes::TForm128::batchRows + 1)
                l.exec(QStringLiteral("LOCK TABLES Vkod_tmp WRITE"));
            return drawn;
        });
        fillSeries(f, 2 * vem::barcodes::TForm128::batchRows);
        qint64 firstKey = 0;
        {
            MessageScript messages;
            messages
                .expect(QStringLiteral("Figyelem:"),
                        QStringLiteral("Adatok kiírása nem sikerült (másik felhasználó zárolta a táblát) ! Megpróbáljuk újra ?"),
                        vem::ui::Answer::Yes)
                .whileShown([&](QMessageBox*) {
                    firstKey = *f->run().key();
                    l.exec(QStringLiteral("UNLOCK TABLES"));
                    f->run().onRowsLost();
                });
            ModalScript noPreview;
            f->BitBtn1->click();
            VEM_VERIFY_SCRIPT(noPreview);
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(firstKey != 0);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp WHERE SZUR = %1").arg(firstKey)),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(drawn, qint64(2 * vem::barcodes::TForm128::batchRows)); // no batch after it
        QVERIFY(f->BitBtn1->isEnabled());
        // The new run's figure, not the old one's.
        QCOMPARE(f->Label3->text(), QStringLiteral("0%"));
        QCOMPARE(f->ProgressBar1->value(), 0);
        f->close();
    }

    // Every session of the workstation ended in the middle of the series (the server restarted):
    // the loss told once, then the question naming no other user; "Igen" writes on, every code
    // once. The reset answered while the server is away leaves the figure at 0%.
    void seriesWriteMeetsTheLoss()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        const int count = 3 * vem::barcodes::TForm128::batchRows;
        qint64 drawn = 0;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == vem::barcodes::TForm128::batchRows + 1)
                killWorkstationConnections(*db);
            return drawn;
        });
        fillSeries(f, count);
        QStringList printed;
        {
            ShownBoxes boxes;
            printed = seriesPreviewed(f->BitBtn1);
            QCOMPARE(boxes.seen(), (QStringList{QStringLiteral("Figyelem:|") + lossText,
                                                QStringLiteral("Figyelem:|") + vem::barcodes::unwrittenAfterLossQuestion}));
        }
        QCOMPARE(printed.size(), count);
        printed.removeDuplicates();
        QCOMPARE(printed.size(), count);
        QCOMPARE(runRows(*db, &f->run()), count);
        f->close();
    }

    // The server lost once the last batch is stored, before the labels are read for their
    // preview: the loss told once and the question; "Igen" goes on to the preview of every code
    // stored, "Nem" leaves no finished figure beside labels not printed, and "Generálás" then
    // makes them anew.
    void seriesLossBeforeItsPreview_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("asked again") << true;
        QTest::newRow("given up") << false;
    }
    void seriesLossBeforeItsPreview()
    {
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        vem::test::FaultProxy proxy(db->server().host, db->server().port);
        RunningApp running(*db, true, proxy.port());
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        const int count = 2 * vem::barcodes::TForm128::batchRows;
        qint64 drawn = 0;
        f->setCodeDraw([&]() -> qint64 {
            // The server stops while the loop lets events through after the last batch.
            if (++drawn == count)
                QTimer::singleShot(0, [&] { proxy.stop(); });
            return drawn;
        });
        fillSeries(f, count);
        QStringList printed;
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), lossText)
                .expect(QStringLiteral("Figyelem:"), vem::barcodes::unwrittenAfterLossQuestion, retry ? vem::ui::Answer::Yes : vem::ui::Answer::No)
                .whileShown([&](QMessageBox*) {
                    // Back while the question is up.
                    QCOMPARE(f->Label3->text(), QStringLiteral("100%"));
                    proxy.start();
                });
            if (retry) {
                printed = seriesPreviewed(f->BitBtn1);
            } else {
                ModalScript noPreview;
                f->BitBtn1->click();
                VEM_VERIFY_SCRIPT(noPreview);
            }
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(drawn, qint64(count));
        QCOMPARE(runRows(*db, &f->run()), count);
        if (!retry) {
            QCOMPARE(f->Label3->text(), QStringLiteral("0%"));
            QCOMPARE(f->ProgressBar1->value(), 0);
            QVERIFY(f->BitBtn1->isEnabled());
            QCOMPARE(f->MaskEdit1->text().trimmed(), QString::number(count));
            printed = seriesPreviewed(f->BitBtn1);
            QCOMPARE(drawn, qint64(2 * count));
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp")), QStringList{QString::number(count)});
        }
        QCOMPARE(printed.size(), count);
        printed.removeDuplicates();
        QCOMPARE(printed.size(), count);
        QCOMPARE(f->Label3->text(), QStringLiteral("100%"));
        f->close();
    }

    // The series' write meets the loss, and its rows are taken while its lock is free: the run
    // finds them gone as it holds its lock again, which the loss's box lets happen. Told after the
    // loss, the dialog reset, and no question follows for a write that no longer exists.
    void seriesRowsLostInTheOutage()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        qint64 drawn = 0;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == vem::barcodes::TForm128::batchRows + 1) {
                killWorkstationConnections(*db);
                QSqlQuery(db->connection()).exec(QStringLiteral("DELETE FROM Vkod_tmp"));
            }
            return drawn;
        });
        fillSeries(f, 3 * vem::barcodes::TForm128::batchRows);
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), lossText)
                .whileShown([&](QMessageBox*) { QTRY_VERIFY_WITH_TIMEOUT(f->run().rowsLost(), 10000); })
                .expect(QStringLiteral("Figyelem:"), vem::data::runRowsLostText);
            ModalScript noPreview;
            f->BitBtn1->click();
            settle();
            VEM_VERIFY_SCRIPT(noPreview);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(drawn, qint64(2 * vem::barcodes::TForm128::batchRows)); // the second batch never written
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp")), QStringList{QStringLiteral("0")});
        QCOMPARE(f->Label3->text(), QStringLiteral("0%"));
        QVERIFY(f->BitBtn1->isEnabled());

        f->setCodeDraw({});
        fillSeries(f, 3);
        QCOMPARE(seriesPreviewed(f->BitBtn1).size(), 3);
        f->close();
    }

    // A batch of the series whose answer is lost: the statement waits on the server (a trigger
    // holds it at one code), the network stops, and then the connection is cut, after the server
    // wrote the batch or, killed, before. A batch the server wrote is found so, nothing asked; one
    // it did not is asked about, and "Igen" writes it: every code once, and all of them printed.
    void seriesBatchAnswerLost_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("the server wrote the batch") << true;
        QTest::newRow("the server did not") << false;
    }
    void seriesBatchAnswerLost()
    {
        QFETCH(bool, committed);
        VEM_SCHEMA_DATABASE(db);
        const QString hold = db->name() + QStringLiteral(".hold");
        const int count = 2 * vem::barcodes::TForm128::batchRows + 500;
        const qint64 heldCode = vem::barcodes::TForm128::batchRows + 500; // in the second batch
        const QString held = vem::data::productCodeText(heldCode);
        VEM_EXEC(db, QStringLiteral("CREATE TRIGGER Vkod_tmp_hold AFTER INSERT ON Vkod_tmp FOR EACH ROW "
                                    "IF NEW.VKOD = '%1' THEN SET @held = GET_LOCK('%2', 600); SET @held = RELEASE_LOCK('%2'); END IF")
                         .arg(held, hold));
        vem::test::FaultProxy proxy(db->server().host, db->server().port);
        RunningApp running(*db, true, proxy.port());
        auto* f = vem::ui::form<vem::barcodes::TForm128>();
        f->show();
        qint64 drawn = 0;
        f->setCodeDraw([&] { return ++drawn; });
        fillSeries(f, count);

        // Another session holds the trigger at the held code until the network has stopped.
        std::atomic<bool> holding = false;
        std::atomic<bool> done = false;
        std::atomic<bool> pressed = false;
        QString failed;
        const TestServer server = db->server();
        const QString name = db->name();
        std::thread other([&] {
            {
                ThreadConnection c(server, name, QStringLiteral("holder"));
                holding = c.value(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(hold)) == u"1";
                if (!holding) {
                    failed = QStringLiteral("the hold was not taken");
                    done = true;
                    return;
                }
                const QString waiting = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                                                       "STATE = 'User lock' AND INFO LIKE 'SET @held%'")
                                            .arg(name);
                QString id;
                while ((id = c.value(waiting)).isEmpty() && !pressed)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (id.isEmpty()) {
                    failed = QStringLiteral("no batch waited at the held code");
                    done = true;
                    return;
                }
                proxy.stall();
                if (committed) {
                    c.value(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(hold));
                    while (c.value(QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp WHERE VKOD = '%1'").arg(held)) != u"1")
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                } else {
                    c.value(QStringLiteral("KILL %1").arg(id));
                    while (c.value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id)) != u"0")
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    c.value(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(hold));
                }
                proxy.cutAll();
                proxy.resume();
            }
            done = true;
        });
        while (!holding && !done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QStringList printed;
        {
            ShownBoxes boxes;
            printed = seriesPreviewed(f->BitBtn1);
            pressed = true;
            other.join();
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            // The loss, once; after it, where the server did not write the batch, the question,
            // naming no other user (a batch found written is not asked about).
            QStringList expected{QStringLiteral("Figyelem:|") + lossText};
            if (!committed)
                expected << QStringLiteral("Figyelem:|") + vem::barcodes::unwrittenAfterLossQuestion;
            QCOMPARE(boxes.seen(), expected);
        }
        QCOMPARE(drawn, qint64(count));
        QCOMPARE(printed.size(), count);
        printed.removeDuplicates();
        QCOMPARE(printed.size(), count);
        QCOMPARE(runRows(*db, &f->run()), count);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(DISTINCT VKOD) FROM Vkod_tmp")), QStringList{QString::number(count)});
        f->close();
    }
};

QTEST_MAIN(WorkTableDialogsAfterLossTest)
#include "work_table_dialogs_after_loss_test.moc"
