// The master-data stores whose answer the path loses after the server acted (a new product, a new
// supplier, a supplier's edit, a supplier's delete), each through its dialog: on the server once,
// the loss told first and alone, and the dialog going on as after a store. Where the server is out
// of reach until the question whether to write again, "Igen" and "Nem" alike find the store made.
#include "data/module/database_messages.h"
#include "masterdata/partner_tables.h"
#include "masterdata/product_add_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_navigator.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/lost_answer.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm13;
using vem::masterdata::TForm14;
using vem::masterdata::TForm15;
using vem::masterdata::TForm24;

namespace {

enum class Store { NewProduct, NewSupplier, SupplierEdit, SupplierDelete };

struct StoreCase {
    const char* name;
    Store store;
    const char* statement; // whose answer is lost
};

const StoreCase stores[] = {
    {"a new product", Store::NewProduct, "INSERT INTO `Termek`"},
    {"a new supplier", Store::NewSupplier, "INSERT INTO `Szall`"},
    {"a supplier's edit", Store::SupplierEdit, "COMMIT"},
    {"a supplier's delete", Store::SupplierDelete, "COMMIT"},
};

// Whether the server answers the look for the store at once, or only once the question whether
// to write again is asked, and then how it is answered.
enum class Asked { Not, Igen, Nem };

const QString receiptQuestion = QStringLiteral("Kíván most bevételezni a termékből ?");
const QString deleteQuestion = QStringLiteral("Biztosan törölhető ?");

} // namespace

Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(LostAnswer)
Q_DECLARE_METATYPE(Asked)

class LostAnswerStoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void storedOnce_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<LostAnswer>("fate");
        QTest::addColumn<Asked>("asked");
        for (const StoreCase& s : stores)
            for (const AnswerFate& f : answerFates)
                for (const auto& [askedName, asked] : {std::pair{"looked for at once", Asked::Not}, std::pair{"server away, Igen", Asked::Igen},
                                                       std::pair{"server away, Nem", Asked::Nem}})
                    // A delete that met a loss asks nothing: "Nem" is its only way.
                    if (s.store != Store::SupplierDelete || asked != Asked::Igen)
                        QTest::addRow("%s, %s, %s", s.name, f.name, askedName) << s.store << QString::fromLatin1(s.statement) << f.fate << asked;
    }

    void storedOnce()
    {
        QFETCH(Store, store);
        QFETCH(QString, statement);
        QFETCH(LostAnswer, fate);
        QFETCH(Asked, asked);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Szall (SZALL, TELEP) VALUES ('Alfa', 'Pécs'), ('Beta', 'Győr')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Anya')"));
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        ClerkAtLostAnswer clerk(asked != Asked::Nem, {deleteQuestion});
        if (asked != Asked::Not)
            clerk.awayUntilAsked(relay);

        QWidget* shown = nullptr;
        switch (store) {
        case Store::NewProduct: {
            auto* d = vem::ui::form<TForm24>();
            QVERIFY(d);
            d->show();
            d->Edit1->setText(QStringLiteral("Csavar"));
            d->Edit4->setText(QStringLiteral("CS-1"));
            relay.loseAnswerTo(statement, fate, heldAnswerMs, asked != Asked::Not);
            d->BitBtn2->click();
            // Gone on as after a store: cleared for the next product, the receipt offered.
            QVERIFY(d->Edit1->text().isEmpty());
            QCOMPARE(clerk.count(receiptQuestion), 1);
            shown = d;
            break;
        }
        case Store::NewSupplier: {
            auto* d = dialog<TForm13>(QStringLiteral("Form13"));
            QVERIFY(d);
            d->show();
            child(d, "Edit1")->setText(QStringLiteral("Gamma"));
            relay.loseAnswerTo(statement, fate, heldAnswerMs, asked != Asked::Not);
            d->BitBtn2->click();
            QVERIFY(child(d, "Edit1")->text().isEmpty());
            QCOMPARE(d->Label2->text(), QStringLiteral("3"));
            shown = d;
            break;
        }
        case Store::SupplierEdit: {
            vem::db::Table& t = *running.data().tbl_T_Szall;
            auto* d = dialog<TForm15>(QStringLiteral("Form15"));
            QVERIFY(d);
            d->show();
            QVERIFY(t.locate(u"SZALL", QStringLiteral("Beta")));
            typeAndLeave(d, child(d, "DBEdit7"), QStringLiteral("Szeged"));
            QCOMPARE(t.state(), vem::db::TableState::Edit);
            relay.loseAnswerTo(statement, fate, heldAnswerMs, asked != Asked::Not);
            d->BitBtn1->click();
            QCOMPARE(t.state(), vem::db::TableState::Browse);
            QCOMPARE(t.asString(u"TELEP"), QStringLiteral("Szeged"));
            shown = d;
            break;
        }
        case Store::SupplierDelete: {
            vem::db::Table& t = *running.data().tbl_T_Szall;
            auto* d = dialog<TForm14>(QStringLiteral("Form14"));
            QVERIFY(d);
            d->show();
            QVERIFY(t.locate(u"SZALL", QStringLiteral("Beta")));
            relay.loseAnswerTo(statement, fate, heldAnswerMs, asked != Asked::Not);
            d->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Delete);
            if (asked != Asked::Not) {
                // Still out of reach once given up: said so; the next look shows it done.
                QCOMPARE(clerk.count(vem::data::storeInDoubtText), 1);
                t.refresh();
                d->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Refresh);
            }
            QCOMPARE(t.recordCount(), 1);
            QCOMPARE(t.asString(u"SZALL"), QStringLiteral("Alfa"));
            QCOMPARE(d->Label2->text(), QStringLiteral("1"));
            shown = d;
            break;
        }
        }
        QVERIFY(relay.answerLost());
        QCoreApplication::processEvents();
        const QString problems = clerk.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(clerk.retryQuestions(), asked == Asked::Not || store == Store::SupplierDelete ? 0 : 1);

        // On the server once, nothing else touched.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")),
                 store == Store::NewProduct ? (QStringList{QStringLiteral("Anya"), QStringLiteral("Csavar")}) : QStringList{QStringLiteral("Anya")});
        const QStringList suppliers = serverColumn(*db, QStringLiteral("SELECT CONCAT(SZALL, '/', IFNULL(TELEP, '-')) FROM Szall ORDER BY SZALL"));
        switch (store) {
        case Store::NewProduct: QCOMPARE(suppliers, (QStringList{QStringLiteral("Alfa/Pécs"), QStringLiteral("Beta/Győr")})); break;
        case Store::NewSupplier:
            QCOMPARE(suppliers, (QStringList{QStringLiteral("Alfa/Pécs"), QStringLiteral("Beta/Győr"), QStringLiteral("Gamma/")}));
            break;
        case Store::SupplierEdit: QCOMPARE(suppliers, (QStringList{QStringLiteral("Alfa/Pécs"), QStringLiteral("Beta/Szeged")})); break;
        case Store::SupplierDelete: QCOMPARE(suppliers, QStringList{QStringLiteral("Alfa/Pécs")}); break;
        }
        // No row is held: another workstation locks each at once.
        QVERIFY(lockableElsewhere(*db, "Szall", "SZALL", QStringLiteral("Alfa")));
        QVERIFY(lockableElsewhere(*db, "Szall", "SZALL", QStringLiteral("Beta")));
        shown->hide();
    }
};

QTEST_MAIN(LostAnswerStoresTest)
#include "lost_answer_stores_test.moc"
