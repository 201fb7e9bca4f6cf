// A new diary entry whose answer the path loses after the server stored it, through the calendar's
// entry dialog: stored once, the loss told first and alone, the dialog cleared as after a store,
// also where the server is out of reach until the question whether to write again.
#include "diary/calendar_dialog.h"
#include "diary/entry_dialogs.h"
#include "platform/db/table.h"
#include "platform/forms/mask_edit.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/lost_answer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::diary::EntryDialog;
using vem::diary::TForm106;

Q_DECLARE_METATYPE(LostAnswer)

class LostAnswerEntryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void newEntryStoredOnce_data()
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

    void newEntryStoredOnce()
    {
        QFETCH(LostAnswer, fate);
        QFETCH(bool, away);
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        ClerkAtLostAnswer clerk(retry);
        if (away)
            clerk.awayUntilAsked(relay);
        auto* calendar = vem::ui::form<TForm106>();
        auto* add = qobject_cast<EntryDialog*>(vem::ui::formByName(QStringLiteral("Form107")));
        QVERIFY(calendar && add);
        ModalScript modal;
        modal.expect(QStringLiteral("Form106"), [&](QDialog*) {
            modal.expect(QStringLiteral("Form107"), [&](QDialog*) {
                add->MaskEdit1->setText(QStringLiteral("09:30"));
                add->Edit3->setText(QStringLiteral("Leltár"));
                relay.loseAnswerTo(QStringLiteral("INSERT INTO `Hinapl`"), fate, heldAnswerMs, away);
                add->BitBtn2->click();
                // Cleared as after a store.
                QCOMPARE(add->Edit3->text(), QString());
                add->BitBtn1->click();
            });
            calendar->BitBtn1->click();
            calendar->BitBtn4->click();
        });
        running.app.mainWindow()->Karbantarts1Click();
        VEM_VERIFY_SCRIPT(modal);
        QVERIFY(relay.answerLost());
        QCoreApplication::processEvents();
        const QString problems = clerk.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(clerk.retryQuestions(), away ? 1 : 0);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(TIME, ' ', SZOV) FROM Hinapl")), QStringList{QStringLiteral("09:30 Leltár")});
        QCOMPARE(running.data().tbl_HInaplo->state(), vem::db::TableState::Browse);
    }
};

QTEST_MAIN(LostAnswerEntryTest)
#include "lost_answer_entry_test.moc"
