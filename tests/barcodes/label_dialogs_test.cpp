// The label dialogs inside the application on a test server: the series under its run's key and
// what its reset and close delete.
#include "barcodes/label_series.h"
#include "barcodes/label_sheet.h"
#include "platform/db/table.h"
#include "platform/forms/mask_edit.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using namespace vem::report;
using vem::barcodes::TForm128;

namespace {

const QString warning = QStringLiteral("Figyelem:");
// Rows of other runs that no label dialog may touch: another workstation's keyed run, and (for
// the series) rows of the label print without a key.
void seedOtherRuns(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vkod_tmp (MEGN, VKOD, NUM, SZUR) VALUES ('csoport', NULL, 3, 77), "
                                 "('csoport2', NULL, 1, 77), ('Kalapács', 'K-1', NULL, NULL)"));
}

int count(TestDatabase& db, const QString& where)
{
    return serverColumn(db, QStringLiteral("SELECT COUNT(*) FROM Vkod_tmp WHERE ") + where).value(0).toInt();
}

void fillSheet(vem::barcodes::LabelSheetFields* s, const QString& type, const QString& width, const QString& length,
               const QString& columns, const QString& label)
{
    s->ComboBox1->setEditText(type);
    s->MaskEdit2->setText(length);
    s->MaskEdit3->setText(width);
    s->MaskEdit8->setText(columns);
    s->MaskEdit9->setText(label);
}

TForm128* openSeries()
{
    auto* f = vem::ui::form<TForm128>();
    f->show();
    return f;
}

//! Presses `press` expecting the label preview; the codes it prints.
QStringList previewedCodes(QAbstractButton* press)
{
    QStringList codes;
    ModalScript modal;
    modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
        for (const CapturedText& t : captureTexts(qobject_cast<PreviewWindow*>(d)->document()))
            if (t.element == u"BarCode1")
                codes << t.text;
        d->reject();
    });
    press->click();
    QString why;
    if (!modal.verify(&why))
        codes << why;
    return codes;
}

} // namespace

class LabelDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Show, a series of one and one of 250 under their keys, "Generálás" disabled after each
    // until "Alaphelyzet", which, like the close, deletes the run's rows and nothing else.
    void series()
    {
        VEM_SCHEMA_DATABASE(db);
        seedOtherRuns(*db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        QCOMPARE(f->windowTitle(), QStringLiteral("Vonalkódok generálása /soroztban/:"));
        QCOMPARE(f->Sheet->ComboBox1->currentText(), QStringLiteral("Codabar"));
        QCOMPARE(f->Sheet->MaskEdit6->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(f->Sheet->MaskEdit2->text().trimmed(), QString());
        QCOMPARE(f->Label3->text(), QStringLiteral("0%"));
        QVERIFY(!f->Label3->isEnabled());
        QVERIFY(f->BitBtn1->isEnabled());
        const qint64 firstKey = *f->run().key();

        f->MaskEdit1->setText(QStringLiteral("1"));
        fillSheet(f->Sheet, QStringLiteral("Interleaved 2 of 5"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        const QStringList one = previewedCodes(f->BitBtn1);
        const qint64 key = *f->run().key();
        QVERIFY(key != firstKey); // a new key at every generation
        QCOMPARE(f->Label3->text(), QStringLiteral("100%"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT VKOD FROM Vkod_tmp WHERE SZUR = %1").arg(key)), one);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{10}$")).match(one.first()).hasMatch());
        QVERIFY(!f->BitBtn1->isEnabled());

        f->BitBtn2->click(); // Alaphelyzet
        QVERIFY(f->BitBtn1->isEnabled());
        QCOMPARE(f->MaskEdit1->text().trimmed(), QString());
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(key)), 0);
        f->MaskEdit1->setText(QStringLiteral("250"));
        fillSheet(f->Sheet, QStringLiteral("Code 128"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        const QStringList many = previewedCodes(f->BitBtn1);
        const qint64 second = *f->run().key();
        QCOMPARE(many.size(), 250);
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(second)), 250);
        QCOMPARE(f->ProgressBar1->value(), 250);
        QVERIFY(!f->BitBtn1->isEnabled());
        // The other runs stay through generation, reset and close.
        f->close();
        QCOMPARE(count(*db, QStringLiteral("SZUR = %1").arg(second)), 0);
        QCOMPARE(count(*db, QStringLiteral("SZUR = 77")), 2);
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL")), 1);
        QVERIFY(!running.data().tbl_Vkod_tmp->filtered());
    }

    // The count's checks and a refused sheet: nothing stored, "Generálás" disabled until reset.
    void seriesChecks_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("message");
        QTest::newRow("no count") << "" << "0" << "Generálandó kódok számának megadása kötelező !!!";
        QTest::newRow("0") << "0" << "0" << "Generálandó kódok száma nem lehet nulla !!!";
        QTest::newRow("000") << "000" << "0" << "Generálandó kódok száma nem lehet nulla !!!";
        QTest::newRow("blank inside") << "1 2" << "0" << "Hibás számformátum: Generálandó kódok sz. !!!";
        QTest::newRow("margin emptied") << "5" << "" << "A papír margóinak megadása kötelező (lehet nulla is) !!!";
        QTest::newRow("blank in a margin") << "5" << "1 2" << "Hibás számformátum: Bal margó [mm] !!!";
    }
    void seriesChecks()
    {
        QFETCH(QString, count);
        QFETCH(QString, margin);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        f->MaskEdit1->setText(count);
        fillSheet(f->Sheet, QStringLiteral("Codabar"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        f->Sheet->MaskEdit6->setText(margin);
        MessageScript messages;
        messages.expect(warning, message);
        f->BitBtn1->click();
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(::count(*db, QStringLiteral("1 = 1")), 0);
        QVERIFY(!f->BitBtn1->isEnabled());
        f->BitBtn2->click();
        QVERIFY(f->BitBtn1->isEnabled());
        f->close();
    }

    // A close asked while the codes are generated stops after the batch under way: no preview,
    // and the run's rows are deleted.
    void closeDuringGeneration()
    {
        VEM_SCHEMA_DATABASE(db);
        seedOtherRuns(*db);
        RunningApp running(*db);
        TForm128* f = openSeries();
        qint64 drawn = 0;
        bool resetMeanwhile = true;
        f->setCodeDraw([&]() -> qint64 {
            if (++drawn == TForm128::batchRows + 10) {
                resetMeanwhile = f->BitBtn2->isEnabled();
                f->close();
            }
            return drawn;
        });
        f->MaskEdit1->setText(QStringLiteral("100000"));
        fillSheet(f->Sheet, QStringLiteral("Codabar"), QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3"),
                  QStringLiteral("25"));
        f->BitBtn1->click(); // no preview is expected
        QTRY_VERIFY(!f->isVisible());
        QVERIFY(!resetMeanwhile); // "Alaphelyzet" is off while the codes are generated
        QCOMPARE(drawn, qint64(2 * TForm128::batchRows));
        QCOMPARE(count(*db, QStringLiteral("SZUR IS NULL OR SZUR = 77")), 3);
        QCOMPARE(count(*db, QStringLiteral("1 = 1")), 3);
        f->setCodeDraw({});
    }
};

QTEST_MAIN(LabelDialogsTest)
#include "label_dialogs_test.moc"
