// A new address-book entry whose answer the path loses after the server stored it, through the
// address add dialog as the main window opens it: stored once, the loss told first and alone, the
// dialog cleared and its count as stored, also where the server is out of reach until the
// question whether to write again.
#include "app/main_window.h"
#include "platform/db/table.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/lost_answer.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;

Q_DECLARE_METATYPE(LostAnswer)

class LostAnswerAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void newAddressStoredOnce_data()
    {
        QTest::addColumn<LostAnswer>("fate");
        QTest::addColumn<bool>("away"); // the server out of reach until the question
        QTest::addColumn<bool>("retry");
        for (const AnswerFate& f : answerFates) {
            QTest::addRow("%s, looked for at once", f.name) << f.fate << false << true;
            QTest::addRow("%s, server away, Igen", f.name) << f.fate << true << true;
            QTest::addRow("%s, server away, Nem", f.name) << f.fate << true << false;
        }
    }

    void newAddressStoredOnce()
    {
        QFETCH(LostAnswer, fate);
        QFETCH(bool, away);
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV) VALUES ('Egy')"));
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        ClerkAtLostAnswer clerk(retry);
        if (away)
            clerk.awayUntilAsked(relay);
        ModalScript modal;
        modal.expect(QStringLiteral("Form114"), [&](QDialog* d) {
            child(d, "Edit1")->setText(QStringLiteral("Kovács Kft."));
            relay.loseAnswerTo(QStringLiteral("INSERT INTO `Cimtar`"), fate, heldAnswerMs, away);
            child<QPushButton>(d, "BitBtn2")->click();
            // Cleared as after a store, the count as stored.
            QCOMPARE(child(d, "Edit1")->text(), QString());
            QCOMPARE(child<QLabel>(d, "Label2")->text(), QStringLiteral("2"));
        });
        running.app.mainWindow()->Felvtel5Click();
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY(relay.answerLost());
        QCoreApplication::processEvents();
        const QString problems = clerk.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(clerk.retryQuestions(), away ? 1 : 0);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT NEV FROM Cimtar ORDER BY NEV")),
                 (QStringList{QStringLiteral("Egy"), QStringLiteral("Kovács Kft.")}));
    }
};

QTEST_MAIN(LostAnswerAddressTest)
#include "lost_answer_address_test.moc"
