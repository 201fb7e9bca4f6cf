// The label copies of a product whose commit's answer the path loses after the server stored them,
// through the codes dialog: stored once, the figure as stored, the clerk told they are stored after
// the loss's box, also where the server is out of reach until the question whether to write again.
#include "barcodes/product_label_codes.h"
#include "barcodes/product_label_picker.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/lost_answer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::barcodes::TForm130;
using vem::barcodes::TForm131;

namespace {

const QString storedText = QStringLiteral(
    "A vonalkód adatok rögzítése megtörtént (ki lehet nyomtatni vagy újabb terméket választva újabb adatokat rögzíteni) !!!");

} // namespace

Q_DECLARE_METATYPE(LostAnswer)

class LostAnswerCodesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void copiesStoredOnce_data()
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

    void copiesStoredOnce()
    {
        QFETCH(LostAnswer, fate);
        QFETCH(bool, away);
        QFETCH(bool, retry);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, KODSZ, TKODSZ) VALUES ('Alma', 'C-ALMA', '1000000001', 'TK-ALMA')"));
        // One copy of another product stored before: the figure counts it too.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, VKOD) VALUES ('Körte', 'C-KORTE')"));
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        running.data().tbl_T_Termek->refresh();
        auto* picker = vem::ui::form<TForm130>();
        auto* codes = vem::ui::form<TForm131>();
        QVERIFY(picker && codes);
        picker->show();
        QVERIFY(running.data().tbl_T_Termek->locate(QStringLiteral("MEGN"), QStringLiteral("Alma")));
        ClerkAtLostAnswer clerk(retry);
        if (away)
            clerk.awayUntilAsked(relay);
        ModalScript modal;
        modal.expect(QStringLiteral("Form131"), [&](QDialog*) {
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (1 db)"));
            codes->CheckBox1->setChecked(true);
            codes->MaskEdit1->setText(QStringLiteral("3"));
            codes->CheckBox3->setChecked(true);
            codes->MaskEdit3->setText(QStringLiteral("2"));
            relay.loseAnswerTo(QStringLiteral("COMMIT"), fate, heldAnswerMs, away);
            codes->BitBtn1->click();
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (6 db)"));
            codes->close();
        });
        doubleClickView(picker->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        picker->close();
        QVERIFY(relay.answerLost());
        QCoreApplication::processEvents();
        const QString problems = clerk.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(clerk.retryQuestions(), away ? 1 : 0);
        // Told they are stored, once, after the loss's box.
        QCOMPARE(clerk.count(storedText), 1);
        QVERIFY(clerk.seen().last().endsWith(storedText));
    }

    // The copies themselves: checked apart, before the picker's close removes them.
    void copiesOnTheServer()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, KODSZ, TKODSZ) VALUES ('Alma', 'C-ALMA', '1000000001', 'TK-ALMA')"));
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        running.data().tbl_T_Termek->refresh();
        auto* picker = vem::ui::form<TForm130>();
        auto* codes = vem::ui::form<TForm131>();
        picker->show();
        QVERIFY(running.data().tbl_T_Termek->locate(QStringLiteral("MEGN"), QStringLiteral("Alma")));
        ClerkAtLostAnswer clerk(true);
        clerk.awayUntilAsked(relay);
        ModalScript modal;
        modal.expect(QStringLiteral("Form131"), [&](QDialog*) {
            codes->CheckBox1->setChecked(true);
            codes->MaskEdit1->setText(QStringLiteral("3"));
            relay.loseAnswerTo(QStringLiteral("COMMIT"), LostAnswer::Quiet, 0, true);
            codes->BitBtn1->click();
            QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '|', VKOD) FROM Vkod_tmp ORDER BY VKOD")),
                     (QStringList{QStringLiteral("Alma|C-ALMA"), QStringLiteral("Alma|C-ALMA"), QStringLiteral("Alma|C-ALMA")}));
            // Another store of the same copies goes on as a store of its own.
            codes->BitBtn1->click();
            QCOMPARE(codes->BitBtn2->text(), QStringLiteral("Vonalkód nyomtatás (6 db)"));
            codes->close();
        });
        doubleClickView(picker->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        picker->close();
        QCOMPARE(clerk.count(storedText), 2);
    }
};

QTEST_MAIN(LostAnswerCodesTest)
#include "lost_answer_codes_test.moc"
