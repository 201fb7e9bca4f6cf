// The nine dialogs that book (the receipt, issue and transfer entries, their barcode runs and the
// three reversals) inside the application on a test server, when a commit's answer is lost: stored
// again, one booking and one print question, whether the server committed or not, and whether it
// could be asked at once or only after it came back; closed with a booking in doubt; the steps
// after a store failing (the preview, the printed flag) still leave nothing to book twice; and
// the documents print the product booked when a product filter takes its row out of the view.
#include "movements/barcode_entries.h"
#include "movements/issue_document.h"
#include "movements/movement_entry.h"
#include "movements/product_picker.h"
#include "movements/receipt_document.h"
#include "movements/transfer_document.h"
#include "movements/transfer_entry.h"
#include "platform/db/table.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "reversal/reversal_document.h"
#include "reversal/reversal_selector.h"
#include "reversal/transfer_reversal_document.h"
#include "tests/movements/barcode_fixture.h"
#include "tests/movements/entry_fixture.h"
#include "tests/movements/movement_document_fixture.h"
#include "tests/reversal/reversal_fixture.h"

#include "tests/support/fault_proxy.h"
#include "tests/support/lost_answer.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QtTest>
#include <optional>
#include <stdexcept>

using namespace vem::test;
using vem::movements::BarcodeReadingDialog;
using vem::movements::BarcodeSetupDialog;
using vem::movements::MovementEntryDialog;
using vem::reversal::TForm36;
using vem::ui::Answer;

namespace {

const QString product = QStringLiteral("Csavar");
const QString inDoubt = QStringLiteral("Nem dönthető el, hogy az előző tárolás megtörtént-e, mert az adatbázis nem érhető el."
                                       " Próbálja újra, amikor a kapcsolat helyreállt !!!");

enum class Family { Entry, Barcode, Reversal };

// One of the nine dialogs: how it is reached and where its booking's last write goes, the rows
// and stocks one booking adds.
struct Kind {
    const char* name;
    const char* form;    // the entry, barcode setup or reversal dialog
    Family family;
    qint64 reversedItem; // the row a reversal reverses, in slot A
    QChar lastTable;     // the slot table of the unit's last post before the commit
    int lastPost;        // its number among the unit's posts to that table
    int rowsA, rowsB;
    double stockA, stockB;
    int reversedRows;
};

const Kind kinds[] = {
    {"receipt entry", "Form30", Family::Entry, 0, u'A', 1, 1, 0, 2, 0, 0},
    {"issue entry", "Form32", Family::Entry, 0, u'A', 1, 1, 0, -2, 0, 0},
    {"transfer entry", "Form34", Family::Entry, 0, u'B', 1, 1, 1, -2, 2, 0},
    {"barcode receipt", "Form48", Family::Barcode, 0, u'A', 1, 1, 0, 2, 0, 0},
    {"barcode issue", "Form172", Family::Barcode, 0, u'A', 1, 1, 0, -2, 0, 0},
    {"barcode transfer", "Form174", Family::Barcode, 0, u'B', 1, 1, 1, -2, 2, 0},
    {"receipt reversal", "Form37", Family::Reversal, 2, u'A', 2, 1, 0, -4, 0, 1},
    {"issue reversal", "Form39", Family::Reversal, 3, u'A', 2, 1, 0, 1, 0, 1},
    {"transfer reversal", "Form41", Family::Reversal, 1, u'B', 2, 1, 1, 2, -2, 2},
};

const Kind& kindNamed(const QString& name)
{
    for (const Kind& k : kinds)
        if (name == QLatin1String(k.name))
            return k;
    qFatal("no kind %s", qPrintable(name));
}

// A movement row of Csavar with `quantity` in `column` and `number` in `documentColumn`.
QVariantMap movementOfCsavar(double item, const char* column, double quantity, const char* documentColumn, const char* number,
                             const QString& other = {})
{
    return QVariantMap{{"MEGN", product},  {"TTSZ", item},   {"DAT", "2026.12.01"}, {"KESZLE", 0.0},
                       {"KESZL", 0.0},     {"BEVET", 0.0},   {"KIVET", 0.0},        {column, quantity},
                       {"BEVBIZ", ""},     {"KIVBIZ", ""},   {"RKBIZ", ""},         {documentColumn, number},
                       {"CRNEV", other},   {"STORNO", 0},    {"STORNOT", 0},        {"BIZNYOMT", 0}};
}

// Every warehouse; Csavar with `csavar` besides its name and texts, and Anya before it and Dugó
// after it holding 1 in `neighbourStock`.
void seedProducts(TestDatabase& db, QVariantMap csavar, const char* neighbourStock)
{
    seedWarehouses(db);
    insertProduct(db, {{"MEGN", "Anya"}, {"CIKKSZ", "AN-1"}, {"GYART", "Anyagyár"}, {"ME", "db"}, {"AKTK", 1.0}, {neighbourStock, 1.0}});
    csavar.insert({{"MEGN", product}, {"CIKKSZ", "CS-1"}, {"GYART", "Csavargyár"}, {"ME", "db"}});
    insertProduct(db, csavar);
    insertProduct(db, {{"MEGN", "Dugó"}, {"CIKKSZ", "DU-1"}, {"GYART", "Dugógyár"}, {"ME", "db"}, {"AKTK", 1.0}, {neighbourStock, 1.0}});
}

// Csavar holds 10 in A (last item 3) and 5 in B (last item 1). In A: a transfer of 2 to B (1),
// a receipt of 4 (2), an issue of 1 (3); in B the transfer's receiving row (1).
void seed(TestDatabase& db)
{
    seedProducts(db, {{"AKTK", 15.0}, {"KESZLA", 10.0}, {"TTSZA", 3.0}, {"KESZLB", 5.0}, {"TTSZB", 1.0}}, "KESZLA");
    insertMovement(db, u'A', movementOfCsavar(1, "KIVET", 2, "RKBIZ", "RAK-0000001", warehouseNamed(u'B')));
    insertMovement(db, u'A', movementOfCsavar(2, "BEVET", 4, "BEVBIZ", "BEV-0000002"));
    insertMovement(db, u'A', movementOfCsavar(3, "KIVET", 1, "KIVBIZ", "KIV-0000003"));
    insertMovement(db, u'B', movementOfCsavar(1, "BEVET", 2, "RKBIZ", "RAK-0000001", warehouseNamed(u'A')));
    countersFromRows(db);
}

// Every message shown while it lasts, answered: `print` to the print question, no to every
// other question, OK to the rest.
class Messages {
public:
    explicit Messages(Answer print = Answer::No)
    {
        vem::ui::Messages::setPresenter([this, print](const vem::ui::Message& m) {
            seen << (m.plain ? QStringLiteral("plain:") : m.caption) + u' ' + m.text;
            if (m.buttons != vem::ui::Buttons::YesNo)
                return Answer::Ok;
            return m.text.contains(QStringLiteral("Kíván")) ? print : Answer::No;
        });
    }
    ~Messages() { vem::test::failOnUnscriptedDialogs(); }
    int count(const QString& text) const
    {
        int n = 0;
        for (const QString& s : seen)
            n += s.contains(text);
        return n;
    }
    int printQuestions() const { return count(QStringLiteral("Kíván")); }
    QStringList seen;
};

// The movement rows of Csavar in a slot.
int rowsOf(TestDatabase& db, QChar slot)
{
    return rows(db, QStringLiteral("SELECT * FROM %1 WHERE MEGN = 'Csavar'").arg(vem::data::warehouseSlotTables(slot)->movementTable))
        .size();
}

// Exactly one booking of `k` since the seed: rows, counters, stocks, item numbers and flags.
void verifyBookedOnce(TestDatabase& db, const Kind& k)
{
    QCOMPARE(rowsOf(db, u'A'), 3 + k.rowsA);
    QCOMPARE(rowsOf(db, u'B'), 1 + k.rowsB);
    QString why;
    QVERIFY2(countersMatchRows(db, &why), qPrintable(why));
    const QVariantMap p = productRow(db, product);
    QCOMPARE(number(p.value(QStringLiteral("KESZLA"))), 10 + k.stockA);
    QCOMPARE(number(p.value(QStringLiteral("KESZLB"))), 5 + k.stockB);
    QCOMPARE(number(p.value(QStringLiteral("TTSZA"))), 3.0 + k.rowsA);
    QCOMPARE(number(p.value(QStringLiteral("TTSZB"))), 1.0 + k.rowsB);
    const int reversed = rows(db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE STORNO = 1")).size()
                         + rows(db, QStringLiteral("SELECT * FROM VemzB_mozg WHERE STORNO = 1")).size();
    QCOMPARE(reversed, k.reversedRows);
    QVERIFY(productFree(db));
}

// Where a dialog books: the current warehouse, the quantity, a transfer's target, the row a
// reversal reverses (0: the kind's).
struct Opening {
    QChar slot = u'A';
    const char* quantity = "        2,00";
    QChar target = u'B';
    qint64 item = 0;
};

// The dialog of `k` opened on Csavar as `at` says and `whileOpen` run with `press`, its store (or
// the code read); the dialog is closed after, unless it closed itself. A reversal dialog is
// modal: `thenExpect` adds the dialogs it opens to its script.
void withDialog(RunningApp& running, const Kind& k, const std::function<void(const std::function<void()>& press)>& whileOpen,
                const std::function<void(ModalScript&)>& thenExpect = {}, const Opening& at = {})
{
    vem::data::TDataModule2& data = running.data();
    data.workstation().setCurrentWarehouse(QString(at.slot), warehouseNamed(at.slot));
    switch (k.family) {
    case Family::Entry: {
        auto* d = qobject_cast<MovementEntryDialog*>(vem::ui::formByName(QString::fromLatin1(k.form)));
        QVERIFY(d);
        d->show();
        QCoreApplication::processEvents();
        choose(d, product);
        d->MaskEdit1->setText(QString::fromLatin1(at.quantity));
        if (auto* transfer = qobject_cast<vem::movements::TForm34*>(d)) {
            transfer->DBLookupComboBox1->setCurrentIndex(transfer->DBLookupComboBox1->findText(warehouseNamed(at.target)));
            leave(transfer->DBLookupComboBox1);
        }
        whileOpen([d] { d->picker->BitBtn2->click(); });
        d->reject();
        break;
    }
    case Family::Barcode: {
        BarcodeSetupDialog* setup = shownSetup(running, k.form, qPrintable(QString(at.slot)), qPrintable(warehouseNamed(at.slot)));
        QVERIFY(setup);
        setup->MaskEdit1->setText(QString::fromLatin1(at.quantity));
        if (auto* target = setup->findChild<QComboBox*>(QStringLiteral("ComboBox2")))
            target->setEditText(warehouseNamed(at.target));
        readWith(setup, [&](BarcodeReadingDialog*) { whileOpen([] { feedCodes({QStringLiteral("CS-1")}); }); });
        setup->reject();
        break;
    }
    case Family::Reversal: {
        auto* s = vem::ui::form<TForm36>();
        s->show();
        QCoreApplication::processEvents();
        s->Edit1->setText(product);
        s->BitBtn4->click();
        QVERIFY(data.movementTable(at.slot)->locate(u"TTSZ", double(at.item ? at.item : k.reversedItem)));
        ModalScript modal;
        modal.expect(QString::fromLatin1(k.form), [&](QDialog* d) {
            auto* store = d->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
            whileOpen([d, store] {
                if (d->isVisible())
                    store->click();
            });
        });
        if (thenExpect)
            thenExpect(modal);
        vem::ui::runGuarded(s->DBGrid2, [s] { s->DBGrid2DblClick(); }); // as its double click runs it
        VEM_VERIFY_SCRIPT(modal);
        s->reject();
        break;
    }
    }
}

// The log of a barcode setup dialog, or nothing for the other kinds.
QStringList runLog(const Kind& k)
{
    auto* setup = k.family == Family::Barcode ? qobject_cast<BarcodeSetupDialog*>(vem::ui::formByName(QString::fromLatin1(k.form)))
                                               : nullptr;
    return setup ? logLines(setup) : QStringList();
}

// The commit's answer lost at the first store of `k`: the server committed (the answer only is
// lost) or not (the connection killed after the last write); with `reachable` false the server
// is out of reach from then on, until `out` is reset.
QMetaObject::Connection loseCommit(TestDatabase& db, RunningApp& running, const Kind& k, bool committed, bool reachable,
                                   std::optional<ServerOutOfReach>& out, bool& lost)
{
    vem::data::TDataModule2& data = running.data();
    if (committed)
        return QObject::connect(data.UniConnection1, &vem::db::Connection::unitCommitted, [&db, &data, reachable, &out, &lost] {
            if (std::exchange(lost, true))
                return;
            if (!reachable)
                out.emplace(db, data);
            throw vem::db::DbError(vem::db::errors::serverLost, QStringLiteral("Lost connection to server during query"),
                                   QStringLiteral("COMMIT"), QStringLiteral("commit"));
        });
    auto posts = std::make_shared<int>(0);
    return QObject::connect(data.movementTable(k.lastTable), &vem::db::Table::afterPost,
                            [&db, &data, &k, reachable, &out, &lost, posts] {
                                if (lost || !data.UniConnection1->activeUnit() || ++*posts < k.lastPost)
                                    return;
                                lost = true;
                                if (!reachable)
                                    out.emplace(db, data);
                                else
                                    killAndWait(db, unitConnectionId(data));
                            });
}

// The application on a seeded database, its messages recorded, the first commit of a store of
// `k` losing its answer as loseCommit() says.
struct LostCommit {
    LostCommit(TestDatabase& db, const Kind& k, bool committed, bool reachable)
        : running(db), lostAt(loseCommit(db, running, k, committed, reachable, out, lost))
    {
    }
    //! After the first store: the fault is not injected again.
    bool happened()
    {
        QObject::disconnect(lostAt);
        return lost;
    }
    RunningApp running;
    std::optional<ServerOutOfReach> out; // before the application goes, the server is back
    bool lost = false;
    Messages messages;
    QMetaObject::Connection lostAt;
};

// Csavar holds 4 in A (last item 1) and 6 in C (last item 3), 10 in all. In C: a receipt of 6
// (1), an issue of 1 (2) and the receiving row of a transfer of 6 from A (3), whose issuing row
// is A's (1). Anya and Dugó hold some in C, so that the cursor has a neighbour to go to when
// Csavar leaves a filtered view.
void seedForDocuments(TestDatabase& db)
{
    seedProducts(db, {{"AKTK", 10.0}, {"KESZLA", 4.0}, {"TTSZA", 1.0}, {"KESZLC", 6.0}, {"TTSZC", 3.0}}, "KESZLC");
    insertMovement(db, u'C', movementOfCsavar(1, "BEVET", 6, "BEVBIZ", "BEV-0000001"));
    insertMovement(db, u'C', movementOfCsavar(2, "KIVET", 1, "KIVBIZ", "KIV-0000002"));
    insertMovement(db, u'C', movementOfCsavar(3, "BEVET", 6, "RKBIZ", "RAK-0000001", warehouseNamed(u'A')));
    insertMovement(db, u'A', movementOfCsavar(1, "KIVET", 6, "RKBIZ", "RAK-0000001", warehouseNamed(u'C')));
    countersFromRows(db);
}

// The layout of a movement document object, whichever of the six it is; null for another object.
const vem::report::Layout* layoutOf(QObject* report)
{
    if (auto* receipt = qobject_cast<vem::movements::TQuickReport31*>(report))
        return &receipt->layout();
    if (auto* issue = qobject_cast<vem::movements::TQuickReport33*>(report))
        return &issue->layout();
    if (auto* transfer = qobject_cast<vem::movements::TQuickReport35*>(report))
        return &transfer->layout();
    if (auto* reversal = qobject_cast<vem::reversal::ReversalDocument*>(report))
        return &reversal->layout();
    if (auto* transferReversal = qobject_cast<vem::reversal::TQuickReport42*>(report))
        return &transferReversal->layout();
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(vem::test::LostAnswer)

class BookedOnceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void commitAnswerLost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("reachable"); // the server answers the check that follows the loss
        for (const Kind& k : kinds)
            for (bool committed : {true, false})
                for (bool reachable : {true, false})
                    QTest::addRow("%s, %s, %s", k.name, committed ? "committed" : "not committed",
                                  reachable ? "checked at once" : "checked when back")
                        << QString::fromLatin1(k.name) << committed << reachable;
    }

    // Stored (or the code read) again after the error until it goes through: one booking, one
    // print question; a store while the server is out of reach is refused.
    void commitAnswerLost()
    {
        QFETCH(QString, kind);
        QFETCH(bool, committed);
        QFETCH(bool, reachable);
        const Kind& k = kindNamed(kind);
        const bool asks = k.family != Family::Barcode; // the print question
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        LostCommit scene(*db, k, committed, reachable);
        std::optional<ServerOutOfReach>& out = scene.out;
        const Messages& messages = scene.messages;
        withDialog(scene.running, k, [&](const std::function<void()>& press) {
            press();
            QVERIFY(scene.happened());
            QCOMPARE(messages.printQuestions(), committed && reachable && asks ? 1 : 0);
            if (!reachable) {
                QVERIFY(out);
                const QStringList before = runLog(k);
                const qsizetype shown = messages.seen.size();
                press();
                if (k.family == Family::Barcode)
                    QCOMPARE(runLog(k).mid(before.size()), QStringList{inDoubt + QStringLiteral(" - CS-1")});
                else
                    QVERIFY2(messages.seen.mid(shown).contains(QStringLiteral("Hiba történt: ") + inDoubt),
                             qPrintable(messages.seen.join(u'\n')));
                out.reset();
            }
            if (!(committed && reachable))
                press();
        });
        QVERIFY2(messages.printQuestions() == (asks ? 1 : 0), qPrintable(messages.seen.join(u'\n')));
        verifyBookedOnce(*db, k);
        if (k.family == Family::Barcode) {
            const QStringList log = runLog(k);
            QCOMPARE(log.filter(QStringLiteral("Tétel szám")).size(), 1);
            // The code read again when the first turned out stored is left to be read again.
            QCOMPARE(log.filter(QStringLiteral("Kihagyva")).size(), committed && !reachable ? 1 : 0);
        }
    }

    void commitAnswerLostOnThePath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<vem::test::LostAnswer>("fate");
        QTest::addColumn<bool>("away"); // the server out of reach from the loss on, until the store is pressed again
        for (const char* kind : {"receipt entry", "barcode receipt", "issue reversal"})
            for (const AnswerFate& f : answerFates)
                for (bool away : {false, true})
                    if (!away || QLatin1String(kind) == QLatin1String("receipt entry"))
                        QTest::addRow("%s, %s, %s", kind, f.name, away ? "server away" : "looked for at once")
                            << QString::fromLatin1(kind) << f.fate << away;
    }

    // The commit's answer lost on the path after the server committed (a reset, a path gone
    // quiet, the answer held 8 s): booked once; the loss's box first, then the print question,
    // never both at once. Where the server is out of reach from the loss on, the store pressed
    // again once it answers goes on as after the store, booking nothing more.
    void commitAnswerLostOnThePath()
    {
        QFETCH(QString, kind);
        QFETCH(vem::test::LostAnswer, fate);
        QFETCH(bool, away);
        const Kind& k = kindNamed(kind);
        const bool asks = k.family != Family::Barcode; // the print question
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        ClerkAtLostAnswer clerk(false);
        withDialog(running, k, [&](const std::function<void()>& press) {
            relay.loseAnswerTo(QStringLiteral("COMMIT"), fate, heldAnswerMs, away);
            press();
            QVERIFY(relay.answerLost());
            if (away) {
                QCOMPARE(clerk.count(QStringLiteral("Kíván")), 0);
                relay.start();
                press();
            }
        });
        QCoreApplication::processEvents();
        const QString problems = clerk.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(clerk.count(QStringLiteral("Kíván")) == (asks ? 1 : 0), qPrintable(clerk.seen().join(u'\n')));
        verifyBookedOnce(*db, k);
        if (k.family == Family::Barcode)
            QCOMPARE(runLog(k).filter(QStringLiteral("Tétel szám")).size(), 1);
    }

    void storeDuringAnOutage_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"receipt entry", "transfer entry", "barcode issue", "issue reversal"})
            QTest::addRow("%s", kind) << QString::fromLatin1(kind);
    }

    // The store pressed (or the code read) while the server no longer answers and nothing tells
    // the workstation (the relay passes nothing on, its connections stay up): within seconds one
    // loss box and nothing booked; the server answering again, the next store books once.
    void storeDuringAnOutage()
    {
        QFETCH(QString, kind);
        const Kind& k = kindNamed(kind);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        Messages messages;
        withDialog(running, k, [&](const std::function<void()>& press) {
            relay.stall();
            QElapsedTimer clock;
            clock.start();
            press();
            qInfo("the store ended %lld ms after it began", clock.elapsed());
            QVERIFY(clock.elapsed() < 15000);
            relay.resume();
            QTRY_COMPARE(messages.count(QStringLiteral("Megszakadt az adatbázissal a kapcsolat !")), 1);
            QCOMPARE(rowsOf(*db, u'A'), 3);
            press();
        });
        QVERIFY2(messages.count(QStringLiteral("Megszakadt az adatbázissal a kapcsolat !")) == 1, qPrintable(messages.seen.join(u'\n')));
        QVERIFY2(messages.seen.size() == 1 + (k.family != Family::Barcode ? 1 : 0), qPrintable(messages.seen.join(u'\n')));
        verifyBookedOnce(*db, k);
    }

    void closedInDoubt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("back"); // the server is back when the dialog closes
        for (const char* kind : {"receipt entry", "barcode issue", "transfer reversal"})
            for (bool back : {true, false})
                QTest::addRow("%s, %s", kind, back ? "back" : "out of reach") << QString::fromLatin1(kind) << back;
    }

    // Closed with a booking in doubt (stored by the server): asked again, the dialog goes on as
    // after the store; still out of reach, a warning that it may be stored.
    void closedInDoubt()
    {
        QFETCH(QString, kind);
        QFETCH(bool, back);
        const Kind& k = kindNamed(kind);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        LostCommit scene(*db, k, true, false);
        std::optional<ServerOutOfReach>& out = scene.out;
        const Messages& messages = scene.messages;
        withDialog(scene.running, k, [&](const std::function<void()>& press) {
            press();
            QVERIFY(scene.happened() && out);
            if (back)
                out.reset();
        });
        out.reset();
        QVERIFY2(messages.printQuestions() == (back && k.family != Family::Barcode ? 1 : 0), qPrintable(messages.seen.join(u'\n')));
        QCOMPARE(messages.count(QStringLiteral("Lehet, hogy tárolva van")), back ? 0 : 1);
        if (!back)
            QVERIFY(messages.seen.filter(QStringLiteral("Figyelem: Nem dönthető el, hogy a(z) Csavar termék 4. tétele")).size() == 1);
        if (k.family == Family::Barcode)
            QCOMPARE(runLog(k).filter(QStringLiteral("Tétel szám")).size(), back ? 1 : 0);
        verifyBookedOnce(*db, k);
    }

    void stepsAfterTheStoreFail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("failing");
        for (const char* kind : {"receipt entry", "transfer entry", "receipt reversal", "transfer reversal"})
            for (const char* failing : {"preview", "printed flag"})
                QTest::addRow("%s, %s", kind, failing) << QString::fromLatin1(kind) << QString::fromLatin1(failing);
    }

    // The document asked for, its preview throwing or the printed flag's update cut off: the
    // failure is reported, the entry reset (a store again refuses for want of a product) or
    // the reversal closed, and nothing is booked twice.
    void stepsAfterTheStoreFail()
    {
        QFETCH(QString, kind);
        QFETCH(QString, failing);
        const Kind& k = kindNamed(kind);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::data::TDataModule2& data = running.data();
        Messages messages(Answer::Yes);
        const QStringList& seen = messages.seen;
        // The server out of reach once the preview has closed: the flag's update fails.
        std::optional<ServerOutOfReach> out;
        const QString preview = QString::fromLatin1(k.family == Family::Entry
                                                        ? (kind.startsWith(u"receipt") ? "QuickReport31" : "QuickReport35")
                                                        : (kind.startsWith(u"receipt") ? "QuickReport38" : "QuickReport42"));
        const auto expectPreview = [&](ModalScript& script) {
            script.expect(preview, [&](QDialog* d) {
                d->reject();
                if (failing == u"preview")
                    throw std::runtime_error("A nyomtató nem érhető el");
                out.emplace(*db, data);
            });
        };
        std::optional<ModalScript> previews;
        if (k.family == Family::Entry)
            expectPreview(previews.emplace());
        withDialog(running, k, [&](const std::function<void()>& press) {
            press();
            if (k.family == Family::Entry) {
                // Reset: the next store has no product to book.
                auto* d = qobject_cast<MovementEntryDialog*>(vem::ui::formByName(QString::fromLatin1(k.form)));
                QVERIFY(d->picker->Edit6->text().isEmpty());
                press();
                QCOMPARE(seen.last(), QStringLiteral("Hiba történt: Termék kiválasztása kötelező !!!"));
            }
        }, k.family == Family::Reversal ? std::function<void(ModalScript&)>(expectPreview) : nullptr);
        if (previews)
            VEM_VERIFY_SCRIPT(*previews);
        QCOMPARE(out.has_value(), failing == u"printed flag");
        out.reset();
        QCOMPARE(seen.filter(QStringLiteral("Kíván")).size(), 1);
        // A lost connection is told from the event loop, after the step that met it.
        QTRY_VERIFY2(seen.contains(failing == u"preview" ? QStringLiteral("plain: A nyomtató nem érhető el")
                                                         : QStringLiteral("Figyelem: Megszakadt az adatbázissal a kapcsolat !")),
                     qPrintable(seen.join(u'\n')));
        if (k.family == Family::Reversal)
            QVERIFY(!vem::ui::formByName(QString::fromLatin1(k.form))->property("visible").toBool());
        verifyBookedOnce(*db, k);
        // Not flagged: its update failed or never came.
        QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM VemzA_mozg WHERE BIZNYOMT = 1")).size(), 0);
    }

    void documentsOfTheBookedProduct_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("filter"); // which the store takes Csavar out of
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<qint64>("item");
        QTest::newRow("receipt") << "receipt entry" << "QuickReport31" << "AKTK < 12" << "        5,00" << qint64(0);
        QTest::newRow("issue of all") << "issue entry" << "QuickReport33" << "KESZLC > 0" << "        6,00" << qint64(0);
        QTest::newRow("transfer of all") << "transfer entry" << "QuickReport35" << "KESZLC > 0" << "        6,00" << qint64(0);
        QTest::newRow("receipt reversal") << "receipt reversal" << "QuickReport38" << "KESZLC > 0" << "" << qint64(1);
        QTest::newRow("issue reversal, view emptied") << "issue reversal" << "QuickReport40"
                                                      << "MEGN = 'Csavar' AND KESZLC < 7" << "" << qint64(2);
        QTest::newRow("transfer reversal") << "transfer reversal" << "QuickReport42" << "KESZLC > 0" << "" << qint64(3);
    }

    // Under a product filter the store takes Csavar out of (the product table's cursor moves on
    // to Dugó, or the view empties), the document prints Csavar's particulars.
    void documentsOfTheBookedProduct()
    {
        QFETCH(QString, kind);
        QFETCH(QString, preview);
        QFETCH(QString, filter);
        QFETCH(QString, quantity);
        QFETCH(qint64, item);
        const Kind& k = kindNamed(kind);
        VEM_SCHEMA_DATABASE(db);
        seedForDocuments(*db);
        RunningApp running(*db);
        vem::db::Table& products = *running.data().tbl_T_Termek;
        products.setFilter(filter);
        products.setFiltered(true);
        Messages messages(Answer::Yes);
        QList<vem::report::CapturedText> texts;
        const auto expectPreview = [&](ModalScript& script) {
            script.expect(preview, [&](QDialog*) {
                const vem::report::Layout* layout = layoutOf(vem::ui::formByName(preview));
                QVERIFY(layout);
                texts = captureFilled(*layout);
            });
        };
        std::optional<ModalScript> previews;
        if (k.family == Family::Entry)
            expectPreview(previews.emplace());
        const QByteArray amount = quantity.toLatin1();
        withDialog(running, k, [&](const std::function<void()>& press) { press(); },
                   k.family == Family::Reversal ? std::function<void(ModalScript&)>(expectPreview) : nullptr,
                   {u'C', amount.constData(), u'A', item});
        if (previews)
            VEM_VERIFY_SCRIPT(*previews);
        QVERIFY2(messages.seen.size() == 1 && messages.printQuestions() == 1, qPrintable(messages.seen.join(u'\n')));
        QVERIFY(products.isEmpty() || products.asString(u"MEGN") != product); // the cursor left Csavar
        QCOMPARE(printed(texts, "QRLabel6"), product);
        QCOMPARE(printed(texts, "QRLabel8"), QStringLiteral("CS-1"));
        QCOMPARE(printed(texts, "QRLabel18"), QStringLiteral("Csavargyár"));
        products.setFiltered(false);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BookedOnceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "booked_once_test.moc"
