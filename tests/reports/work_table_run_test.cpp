// Work-table runs over Kiv_ossz, Vkod_tmp and Termek_tmp with two workstations (two data
// modules): the filter texts, tagged and numbered rows, runs kept apart, narrowed runs, keys
// drawn again, openings without a run, runs left behind, the failures of the deletion; and the
// collection guard that holds a dialog still during a loop.
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/collection_guard.h"
#include "tests/reports/run_fixture.h"
#include "tests/booking/booking_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <deque>
#include <stdexcept>

using vem::data::WorkTableRun;
using vem::db::Table;
using vem::test::DataWorkstation;
using vem::test::MessageScript;
using vem::test::rows;

namespace {

Table& workTable(DataWorkstation& ws, const QString& objectName)
{
    Table* t = ws.data->table(objectName);
    if (!t)
        throw std::logic_error("no such table object");
    return *t;
}

//! The products in view, in the table object's order.
QStringList shown(Table& t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(u"MEGN");
    return out;
}

//! "MEGN:key" of every row of the table, as stored.
QStringList stored(vem::test::TestDatabase& db, const QString& table, const QString& key)
{
    QStringList out;
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT MEGN, %1 FROM %2 ORDER BY MEGN, %1").arg(key, table)))
        out << r.value(QStringLiteral("MEGN")).toString() + u':' + r.value(key).toString();
    return out;
}

} // namespace

class WorkTableRunTest : public QObject {
    Q_OBJECT
    //! The three work tables, each with its key column.
    static void runs_data();
private Q_SLOTS:
    void filterAndTaggedRows_data() { runs_data(); }
    void filterAndTaggedRows();
    void twoWorkstationsKeptApart_data() { runs_data(); }
    void twoWorkstationsKeptApart();
    void narrowedRunEndsWithHiddenRows_data() { runs_data(); }
    void narrowedRunEndsWithHiddenRows();
    void keyZeroAndTakenKeysDrawnAgain_data() { runs_data(); }
    void keyZeroAndTakenKeysDrawnAgain();
    void openingWithoutRunDeletesNothing_data() { runs_data(); }
    void openingWithoutRunDeletesNothing();
    void killedRunUntouched_data() { runs_data(); }
    void killedRunUntouched();
    void rowsInsertedAtOnceNumberedOnServer_data() { runs_data(); }
    void rowsInsertedAtOnceNumberedOnServer();
    void largeRunPastAnotherRunBeingWritten_data() { runs_data(); }
    void largeRunPastAnotherRunBeingWritten();
    void equalRowNumbersEditedApart();
    void failedDeletion_data();
    void failedDeletion();

    void guardHoldsTheDialogStill();
    void guardGivesEverythingBackAfterAnException();
};

void WorkTableRunTest::runs_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("Kiv_ossz") << "tbl_Kiv_ossz" << "Kiv_ossz" << "SZUR";
    QTest::newRow("Vkod_tmp") << "tbl_Vkod_tmp" << "Vkod_tmp" << "SZUR";
    QTest::newRow("Termek_tmp") << "tbl_T_Termek_tmp" << "Termek_tmp" << "CARTMP";
}

void WorkTableRunTest::filterAndTaggedRows()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    Table& t = workTable(ws, object);
    WorkTableRun run(t, key);
    QVERIFY(!run.key());
    QCOMPARE(run.keyFilter(), QString());
    QVERIFY_THROWS_EXCEPTION(vem::db::UsageError, run.append());

    run.begin();
    QVERIFY(run.key());
    const QString k = QString::number(*run.key());
    QCOMPARE(t.filter(), QStringLiteral("%1 = '%2'").arg(key, k));
    QVERIFY(t.filtered());
    for (const char* name : {"csavar", "anya", "alátét"})
        vem::test::addRunRow(run, QString::fromUtf8(name));
    QCOMPARE(stored(*db, table, key), (QStringList{u"alátét:"_qs + k, u"anya:"_qs + k, u"csavar:"_qs + k}));
    QCOMPARE(shown(t), (QStringList{u"alátét"_qs, u"anya"_qs, u"csavar"_qs}));
    if (table == u"Termek_tmp")
        QCOMPARE(stored(*db, table, QStringLiteral("CARTMPB")), (QStringList{u"alátét:3"_qs, u"anya:2"_qs, u"csavar:1"_qs}));

    // A new draw ends the run still held: its rows go, and the new run starts empty.
    run.begin();
    QVERIFY(QString::number(*run.key()) != k);
    QCOMPARE(stored(*db, table, key), QStringList());
    vem::test::addRunRow(run, QStringLiteral("csavar"));
    if (table == u"Termek_tmp")
        QCOMPARE(stored(*db, table, QStringLiteral("CARTMPB")), QStringList{u"csavar:1"_qs});

    // "Alaphelyzet": the rows go, the key and its filter stay.
    const QString filterBefore = t.filter();
    run.deleteRows();
    QCOMPARE(stored(*db, table, key), QStringList());
    QCOMPARE(t.filter(), filterBefore);
    QVERIFY(t.filtered());
    QVERIFY(t.isEmpty());

    run.end();
    QVERIFY(!run.key());
    QCOMPARE(t.filter(), QString());
    QVERIFY(!t.filtered());
}

void WorkTableRunTest::twoWorkstationsKeptApart()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    DataWorkstation a(*db), b(*db);
    WorkTableRun runA(workTable(a, object), key), runB(workTable(b, object), key);
    runA.begin();
    runB.begin();
    vem::test::addRunRow(runA, QStringLiteral("a1"));
    vem::test::addRunRow(runB, QStringLiteral("b1"));
    vem::test::addRunRow(runA, QStringLiteral("a2"));
    vem::test::addRunRow(runB, QStringLiteral("b2"));
    runA.table().refresh();
    runB.table().refresh();
    QCOMPARE(shown(runA.table()), (QStringList{u"a1"_qs, u"a2"_qs}));
    QCOMPARE(shown(runB.table()), (QStringList{u"b1"_qs, u"b2"_qs}));

    runA.end();
    const QString kb = QString::number(*runB.key());
    QCOMPARE(stored(*db, table, key), (QStringList{u"b1:"_qs + kb, u"b2:"_qs + kb}));
    runB.table().refresh();
    QCOMPARE(shown(runB.table()), (QStringList{u"b1"_qs, u"b2"_qs}));
    runB.end();
    QCOMPARE(stored(*db, table, key), QStringList());
}

void WorkTableRunTest::narrowedRunEndsWithHiddenRows()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    DataWorkstation a(*db), b(*db);
    WorkTableRun run(workTable(a, object), key), other(workTable(b, object), key);
    other.begin();
    vem::test::addRunRow(other, QStringLiteral("z"));
    run.begin();
    for (const char* name : {"x", "y", "z"})
        vem::test::addRunRow(run, QString::fromLatin1(name));
    const QString keyFilter = run.keyFilter();

    // A condition of several terms is bracketed: the other run's "z" stays out of view.
    run.narrow(QStringLiteral("MEGN = 'y' or MEGN = 'z'"));
    QCOMPARE(run.table().filter(), keyFilter + QStringLiteral(" and (MEGN = 'y' or MEGN = 'z')"));
    QCOMPARE(shown(run.table()), (QStringList{u"y"_qs, u"z"_qs}));
    // One bracketed whole is joined as it stands, as the non-zero stock condition is.
    run.narrow(QStringLiteral("((MEGN = 'x') or (MEGN = 'z'))"));
    QCOMPARE(run.table().filter(), keyFilter + QStringLiteral(" and ((MEGN = 'x') or (MEGN = 'z'))"));
    QCOMPARE(shown(run.table()), (QStringList{u"x"_qs, u"z"_qs}));
    run.narrow(QStringLiteral("(MEGN = 'x') or (MEGN = 'y')"));
    QCOMPARE(shown(run.table()), (QStringList{u"x"_qs, u"y"_qs}));
    // A condition that does not parse leaves the run's rows in view, no other run's.
    QVERIFY_THROWS_EXCEPTION(vem::db::FilterError, run.narrow(QStringLiteral("NINCS = 1")));
    QCOMPARE(run.table().filter(), keyFilter);
    QVERIFY(run.table().filtered());
    QCOMPARE(shown(run.table()), (QStringList{u"x"_qs, u"y"_qs, u"z"_qs}));

    run.end();
    const QString ko = QString::number(*other.key());
    QCOMPARE(stored(*db, table, key), QStringList{u"z:"_qs + ko});
    QVERIFY(!run.table().filtered());
}

void WorkTableRunTest::keyZeroAndTakenKeysDrawnAgain()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    // Rows of two other runs, one of them under the key's text with a leading zero (not the same
    // key for CARTMP, the same number for SZUR).
    EXEC(db, QStringLiteral("INSERT INTO %1 (MEGN, %2) VALUES ('öt', '5'), ('hét', '7')").arg(table, key));
    DataWorkstation ws(*db);
    WorkTableRun run(workTable(ws, object), key);
    run.setKeyCandidates(vem::test::runKeys({5, 7, 0}));
    run.begin();
    QCOMPARE(*run.key(), qint64(0));
    QCOMPARE(run.table().filter(), QStringLiteral("%1 = '0'").arg(key));
    QVERIFY(run.table().isEmpty());
    vem::test::addRunRow(run, QStringLiteral("nulla"));
    QCOMPARE(shown(run.table()), QStringList{u"nulla"_qs});
    QCOMPARE(stored(*db, table, key), (QStringList{u"hét:7"_qs, u"nulla:0"_qs, u"öt:5"_qs}));
    run.end();
    QCOMPARE(stored(*db, table, key), (QStringList{u"hét:7"_qs, u"öt:5"_qs}));
}

void WorkTableRunTest::openingWithoutRunDeletesNothing()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    WorkTableRun run(workTable(ws, object), key);
    // An earlier opening's run under key 41, ended.
    run.setKeyCandidates(vem::test::runKeys({41}));
    run.begin();
    vem::test::addRunRow(run, QStringLiteral("régi"));
    run.end();
    // Since then another workstation drew 41, and rows under 0 are about.
    EXEC(db, QStringLiteral("INSERT INTO %1 (MEGN, %2) VALUES ('másik', '41'), ('nulla', '0')").arg(table, key));
    run.table().setFilter(QStringLiteral("MEGN = 'másik'"));
    run.table().setFiltered(true);

    // This opening draws nothing and closes.
    run.end();
    QCOMPARE(stored(*db, table, key), (QStringList{u"másik:41"_qs, u"nulla:0"_qs}));
    QCOMPARE(run.table().filter(), QStringLiteral("MEGN = 'másik'"));
    QVERIFY(run.table().filtered());
    QVERIFY_THROWS_EXCEPTION(vem::db::UsageError, run.deleteRows());
    QVERIFY_THROWS_EXCEPTION(vem::db::UsageError, run.narrow(QStringLiteral("MEGN = 'x'")));
}

void WorkTableRunTest::killedRunUntouched()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    qint64 killedKey = 0;
    {
        // A workstation whose program stops while its dialog holds a run.
        DataWorkstation b(*db);
        WorkTableRun killed(workTable(b, object), key);
        killed.begin();
        vem::test::addRunRow(killed, QStringLiteral("hagyott"));
        killedKey = *killed.key();
    }
    DataWorkstation a(*db);
    WorkTableRun run(workTable(a, object), key);
    run.begin();
    vem::test::addRunRow(run, QStringLiteral("új"));
    QCOMPARE(shown(run.table()), QStringList{u"új"_qs});
    run.end();
    QCOMPARE(stored(*db, table, key), QStringList{u"hagyott:"_qs + QString::number(killedKey)});
}

void WorkTableRunTest::rowsInsertedAtOnceNumberedOnServer()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, ME) VALUES ('c', 'db'), ('a', 'db'), ('b', 'kg'), ('d', 'kg')"));
    DataWorkstation ws(*db);
    WorkTableRun run(workTable(ws, object), key);
    run.begin();
    vem::test::addRunRow(run, QStringLiteral("kézi"));
    QCOMPARE(run.insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("`MEGN` FROM `Termek` WHERE `ME` = ?"),
                                {QStringLiteral("kg")}, QStringLiteral("`MEGN` DESC")),
             2);
    QCOMPARE(run.insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("`MEGN` FROM `Termek` WHERE `ME` = 'db'"), {},
                                QStringLiteral("`MEGN`")),
             2);
    vem::test::addRunRow(run, QStringLiteral("utolsó"));
    const QString k = QString::number(*run.key());
    QCOMPARE(stored(*db, table, key),
             (QStringList{u"a:"_qs + k, u"b:"_qs + k, u"c:"_qs + k, u"d:"_qs + k, u"kézi:"_qs + k, u"utolsó:"_qs + k}));
    QCOMPARE(shown(run.table()), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"kézi"_qs, u"utolsó"_qs}));
    if (table == u"Termek_tmp")
        // In the run's order: the hand-made row, then each statement's rows in its order.
        QCOMPARE(stored(*db, table, QStringLiteral("CARTMPB")),
                 (QStringList{u"a:4"_qs, u"b:3"_qs, u"c:5"_qs, u"d:2"_qs, u"kézi:1"_qs, u"utolsó:6"_qs}));
    run.end();
    QCOMPARE(stored(*db, table, key), QStringList());
}

// A run that holds half the table is read and ended while another workstation is writing the
// other half and has not committed: through the key's index neither step waits on those rows (a
// scan of the table would, for the whole lock wait, and then fail).
void WorkTableRunTest::largeRunPastAnotherRunBeingWritten()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    WorkTableRun run(workTable(ws, object), key);
    run.begin();
    QCOMPARE(run.insertSelected(QStringLiteral("`MEGN`"), QStringLiteral("CONCAT('Sor ', seq) FROM seq_1_to_5000"), {},
                                QStringLiteral("seq")),
             5000);
    QSqlDatabase writer = db->openConnection();
    QSqlQuery w(writer);
    VEM_VERIFY_SQL(w, w.exec(QStringLiteral("START TRANSACTION")));
    VEM_VERIFY_SQL(w, w.exec(QStringLiteral("INSERT INTO %1 (MEGN, %2) SELECT CONCAT('Más ', seq), '4242' FROM seq_1_to_5000")
                                 .arg(table, key)));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run.table().recordCount(), 5000);
    run.end();
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    VEM_VERIFY_SQL(w, w.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    QVERIFY(w.next());
    QCOMPARE(w.value(0).toInt(), 5000);
    VEM_VERIFY_SQL(w, w.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(rows(*db, QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).value(0).value(QStringLiteral("n")).toInt(), 0);
}

void WorkTableRunTest::equalRowNumbersEditedApart()
{
    SCHEMA_DATABASE(db);
    DataWorkstation a(*db), b(*db);
    WorkTableRun runA(*a.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
    WorkTableRun runB(*b.data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"));
    runA.begin();
    runB.begin();
    // The same product as row 1 of both runs.
    vem::test::addRunRow(runA, QStringLiteral("csavar"));
    vem::test::addRunRow(runB, QStringLiteral("csavar"));
    Table& ta = runA.table();
    ta.first();
    ta.edit();
    ta.setValue(u"NUMTMP", 5);
    ta.post();
    Table& tb = runB.table();
    tb.first();
    tb.edit();
    tb.setValue(u"KESZLA", 7);
    tb.post();
    const auto r = rows(*db, QStringLiteral("SELECT CARTMP, CARTMPB, CAST(NUMTMP AS DOUBLE) AS N, CAST(KESZLA AS DOUBLE) AS K "
                                            "FROM Termek_tmp ORDER BY CARTMP = '%1' DESC")
                                 .arg(*runA.key()));
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].value(QStringLiteral("CARTMPB")).toString(), QStringLiteral("1"));
    QCOMPARE(r[1].value(QStringLiteral("CARTMPB")).toString(), QStringLiteral("1"));
    QCOMPARE(r[0].value(QStringLiteral("N")).toDouble(), 5.0);
    QVERIFY(r[0].value(QStringLiteral("K")).isNull());
    QVERIFY(r[1].value(QStringLiteral("N")).isNull());
    QCOMPARE(r[1].value(QStringLiteral("K")).toDouble(), 7.0);
    // A row deleted by one run leaves its twin in the other.
    tb.first();
    tb.deleteRow();
    QCOMPARE(stored(*db, QStringLiteral("Termek_tmp"), QStringLiteral("CARTMP")), QStringList{u"csavar:"_qs + QString::number(*runA.key())});
}

void WorkTableRunTest::failedDeletion_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("retryQuestion");
    QTest::newRow("Kiv_ossz asks the retry question") << "tbl_Kiv_ossz" << "Kiv_ossz" << "SZUR" << true;
    QTest::newRow("Termek_tmp goes to the exception handler") << "tbl_T_Termek_tmp" << "Termek_tmp" << "CARTMP" << false;
}

void WorkTableRunTest::failedDeletion()
{
    QFETCH(QString, object);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(bool, retryQuestion);
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    WorkTableRun run(workTable(ws, object), key);
    run.begin();
    vem::test::addRunRow(run, QStringLiteral("zárt"));
    const QString filter = run.table().filter();
    // Another session holds the run's row.
    QSqlDatabase holder = db->openConnection();
    QSqlQuery h(holder);
    QVERIFY(h.exec(QStringLiteral("START TRANSACTION")));
    VEM_VERIFY_SQL(h, h.exec(QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(table)));
    {
        MessageScript m;
        if (retryQuestion) {
            // One failure, one box: the question alone, no server text before it.
            m.expect(QStringLiteral("Figyelem:"),
                     QStringLiteral("Adatrekord nem törölhető (másik felhasználó zárolta) ! Megpróbáljuk újra ?"), vem::ui::Answer::No);
            QVERIFY_THROWS_EXCEPTION(vem::db::SilentAbort, run.end());
        } else {
            try {
                run.end();
                QFAIL("the deletion did not fail");
            } catch (const vem::db::DbError& e) {
                QCOMPARE(e.number(), vem::db::errors::lockWaitTimeout);
            }
        }
        QString why;
        QVERIFY2(m.verify(&why), qPrintable(why));
    }
    // The run is still held: its rows stay in view, and the next end deletes them.
    QVERIFY(run.key());
    QCOMPARE(run.table().filter(), filter);
    QVERIFY(h.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(shown(run.table()), QStringList{u"zárt"_qs});
    run.end();
    QCOMPARE(stored(*db, table, key), QStringList());
    QVERIFY(!run.table().filtered());
}

namespace {

//! A dialog shaped as the collecting dialogs are: buttons and an edit, a panel with the progress
//! bar and its label beside another control, a button it keeps off itself.
class CollectingDialog : public QDialog {
public:
    CollectingDialog()
    {
        auto named = [this](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        start = named(new QPushButton(QStringLiteral("Adatgyűjtés"), this), "BitBtn1");
        finish = named(new QPushButton(QStringLiteral("Befejezés"), this), "BitBtn2");
        keptOff = named(new QPushButton(QStringLiteral("Lista"), this), "BitBtn3");
        keptOff->setEnabled(false);
        edit = named(new QLineEdit(this), "Edit1");
        panel = new QGroupBox(this);
        bar = named(new QProgressBar(panel), "ProgressBar1");
        percent = named(new QLabel(QStringLiteral("0 %"), panel), "Label3");
        beside = named(new QPushButton(QStringLiteral("Szűrés"), panel), "BitBtn4");
    }
    QWidget *start, *finish, *keptOff, *edit, *panel, *bar, *percent, *beside;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        QDialog::closeEvent(e);
    }
};

} // namespace

void WorkTableRunTest::guardHoldsTheDialogStill()
{
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    Table& t = *ws.data->tbl_Vkod_tmp;
    CollectingDialog d;
    d.show();
    {
        vem::forms::CollectionGuard guard(&d, {d.bar, d.percent}, &t);
        for (QWidget* off : {d.start, d.finish, d.keptOff, d.edit, d.beside})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        for (QWidget* on : {d.panel, d.bar, d.percent})
            QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
        QVERIFY(t.controlsDisabled());
        // The close box during the loop: refused for now.
        QVERIFY(!d.close());
        QApplication::processEvents();
        QVERIFY(d.isVisible());
        QVERIFY(guard.closeAsked());
        QCOMPARE(d.closes, 0);
    }
    for (QWidget* on : {d.start, d.finish, d.edit, d.beside})
        QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
    QVERIFY(!d.keptOff->isEnabled());
    QVERIFY(!t.controlsDisabled());
    // Carried out once the handler has returned to the event loop, through the close handler.
    QVERIFY(d.isVisible());
    QTRY_VERIFY(!d.isVisible());
    QCOMPARE(d.closes, 1);

    // A loop that nobody interrupted leaves the dialog open.
    d.show();
    { vem::forms::CollectionGuard guard(&d, {d.bar}, &t); }
    QApplication::processEvents();
    QVERIFY(d.isVisible());
    QCOMPARE(d.closes, 1);
}

void WorkTableRunTest::guardGivesEverythingBackAfterAnException()
{
    SCHEMA_DATABASE(db);
    DataWorkstation ws(*db);
    Table& t = *ws.data->tbl_T_Termek_tmp;
    CollectingDialog d;
    d.show();
    try {
        vem::forms::CollectionGuard guard(&d, {d.bar, d.percent}, &t);
        QVERIFY(!d.close());
        throw vem::db::SilentAbort();
    } catch (const vem::db::SilentAbort&) {
    }
    for (QWidget* on : {d.start, d.finish, d.edit, d.beside, d.bar, d.percent})
        QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
    QVERIFY(!d.keptOff->isEnabled());
    QVERIFY(!t.controlsDisabled());
    // The close asked during the failed loop still happens.
    QTRY_VERIFY(!d.isVisible());
    QCOMPARE(d.closes, 1);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    WorkTableRunTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "work_table_run_test.moc"
