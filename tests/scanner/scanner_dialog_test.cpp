// The scanner dialog inside the application, with SANE's own `test` backend: an empty device list,
// a scan arriving in the picture, "Tárol" into the product add and modify dialogs, the working
// copy's size rule, the integer check of the filter, and which control runs which effect.
#include "masterdata/product_add_dialog.h"
#include "masterdata/product_modify_dialog.h"
#include "masterdata/scanner_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_image.h"
#include "platform/imaging/effects.h"
#include "platform/imaging/picture.h"
#include "platform/scanner/sane_scanner.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/scanner/sane_test_config.h"
#include "tests/support/dialog_script.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm24;
using vem::masterdata::TForm25;
using vem::masterdata::TForm900;
using vem::scanner::SaneScanner;
using vem::ui::Answer;
using Direction = vem::imaging::TaiDirection;
using Shape = vem::imaging::TaiGradShape;

// Registered so that data rows can carry an action on the dialog and the expected effect on a
// picture.
Q_DECLARE_METATYPE(std::function<void(TForm900&)>)
Q_DECLARE_METATYPE(std::function<void(QImage&)>)

namespace {

// The caption every error message box of these cases is expected to carry.
const QString errorCaption = QStringLiteral("Hiba történt:");

// A scanner of SANE's test backend scanning with `options`.
std::unique_ptr<SaneScanner> testScanner(const SaneScanner::Options& options)
{
    auto scanner = std::make_unique<SaneScanner>();
    scanner->setScanOptions(options);
    return scanner;
}

// Waits in an opened scanner dialog until its device list is in ("Beolvas" waits for it too).
bool waitForDevices(TForm900* d)
{
    // BitBtn1 becomes enabled only once the device list is in, so its state is what is polled.
    // Returns false after 30 seconds.
    return QTest::qWaitFor([d] { return d->BitBtn1->isEnabled(); }, 30000);
}

// "Beolvas" with the scan window played until the scan ends by itself.
void scanThrough(TForm900* d)
{
    ModalScript modal;
    // The script presses nothing in the scan window; it waits up to 60 seconds for the window to
    // hide itself. VEM_VERIFY_SCRIPT then checks that the window did open.
    modal.expect(QStringLiteral("ScanWindow"), [](QDialog* window) { QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000); });
    d->BitBtn1->click();
    VEM_VERIFY_SCRIPT(modal);
}

// The scanner dialog as its opener shows it: the test scanner set, the device list in, one scan.
void scanInOpenedDialog(QDialog* dialog, const SaneScanner::Options& options)
{
    // The application opens the dialog with its own scanner, so the options are set on that
    // scanner after the list of two test devices is in and before the scan starts.
    auto* d = qobject_cast<TForm900*>(dialog);
    QVERIFY(d);
    QVERIFY(waitForDevices(d));
    QCOMPARE(d->ComboBox5->count(), 2);
    static_cast<SaneScanner*>(d->scanner())->setScanOptions(options);
    scanThrough(d);
    QVERIFY(!d->ArtImg1->picture().isNull());
}

QString one(TestDatabase& db, const QString& sql)
{
    // Any row count other than one gives the rows joined with '/', so an unexpected count shows up
    // in the compared text.
    const QStringList rows = serverColumn(db, sql);
    return rows.size() == 1 ? rows.front() : rows.join(u'/');
}

// A picture whose every pixel differs from its neighbours, so that every effect shows.
QImage noisyPicture(int w, int h)
{
    // For example, pixel (0,0) is (0, 0, 19) and pixel (1,0) is (37, 5, 19).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7 + 19) % 256));
    return image;
}

// The chance of the expected pictures, seeded as the dialog's is in each case.
QRandomGenerator expectedRandom;

// Moves a scroll bar as the user drags it.
void drag(QScrollBar* bar, int value)
{
    // Holding the slider down while it moves makes the dialog receive the signals of a drag, not
    // just a change of value.
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

} // namespace

class ScannerDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }
    void init() { m_config.write(true); }

    // The dialog's controls as built, before any scan.
    void asBuilt()
    {
        TForm900 d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Beolvasás szkennerről:"));
        QCOMPARE(d.ArtImg1->size(), QSize(425, 425));
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Left"));
        QCOMPARE(d.ComboBox1->itemText(7), QStringLiteral("ownRight"));
        QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("gsRoundRect"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("ftAsphalt"));
        QCOMPARE(d.ScrollBar18->value(), 255);
        QCOMPARE(d.ScrollBar27->value(), 20);
        QCOMPARE(d.Edit1->text(), QStringLiteral("1"));
        // The centre cell of the 3 x 3 kernel grid.
        QCOMPARE(d.StringGrid1->item(1, 1)->text(), QStringLiteral("1"));
        QVERIFY(!d.Image2.isNull());
        // "Elvet" before any scan does nothing.
        d.BitBtn5->click();
        QVERIFY(d.ArtImg1->picture().isNull());
    }

    // A configuration without the test backend lists no devices, so the scan is refused with a
    // message and no picture arrives.
    void emptyDeviceListRefusesTheScan()
    {
        m_config.write(false);
        TForm900 d;
        d.setScanner(testScanner({}));
        d.show();
        QVERIFY(waitForDevices(&d));
        QCOMPARE(d.ComboBox5->count(), 0);
        MessageScript script;
        script.expect(errorCaption, QStringLiteral("Nincs kiválasztva TWAIN meghajtó !!!"));
        d.BitBtn1->click();
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(d.ArtImg1->picture().isNull());
        d.hide();
    }

    // Below 420 the scan is the working copy as it came; from 420 up the longer side is 161.
    void scanArrivesInThePicture_data()
    {
        QTest::addColumn<SaneScanner::Options>("options");
        QTest::addColumn<QSize>("shown");
        // 157 x 196 is below 420 on both sides, so it is shown as scanned.
        QTest::newRow("50 dpi") << SaneScanner::Options{{"test-picture", QStringLiteral("Grid")}} << QSize(157, 196);
        QTest::newRow("150 dpi") << SaneScanner::Options{{"test-picture", QStringLiteral("Grid")}, {"resolution", 150}}
                                 << QSize(129, 161); // 472 x 590: Round(472 x 161 / 590) = 129
    }

    void scanArrivesInThePicture()
    {
        QFETCH(SaneScanner::Options, options);
        QFETCH(QSize, shown);
        TForm900 d;
        d.setScanner(testScanner(options));
        d.show();
        QVERIFY(waitForDevices(&d));
        QCOMPARE(d.ComboBox5->count(), 2);
        QVERIFY(d.BitBtn1->isEnabled() && !d.BitBtn2->isEnabled() && !d.Panel->isEnabled());
        scanThrough(&d);
        QCOMPARE(d.ArtImg1->picture().size(), shown);
        QCOMPARE(d.ArtImg1->picture(), d.tmpimg);
        // Only below 420 is the working copy the scan itself, converted to 32-bit RGB; from 420 up
        // it is the smaller copy.
        if (d.Imgscan.width() < 420)
            QCOMPARE(d.tmpimg, d.Imgscan.convertToFormat(QImage::Format_RGB32));
        QVERIFY(!d.BitBtn1->isEnabled() && d.BitBtn2->isEnabled() && d.Panel->isEnabled());
        // The shot is named by the shown width, so the two rows save separate files.
        saveLayoutShot(d, QStringLiteral("scanner_dialog_%1").arg(shown.width()));

        // "Új" drops the scan and is ready again.
        d.BitBtn3->click();
        QVERIFY(d.ArtImg1->picture().isNull() && d.Imgscan.isNull());
        QVERIFY(d.BitBtn1->isEnabled() && !d.BitBtn2->isEnabled() && !d.Panel->isEnabled());
        d.hide();
    }

    // "Tárol" only fills the product's picture; the product's own store writes FOTO.
    void storedIntoTheProductAddDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* product = dialog<TForm24>(QStringLiteral("Form24"));
        QVERIFY(product);
        product->show();
        QImage shown;
        ModalScript modal;
        modal.expect(QStringLiteral("Form900"), [&](QDialog* dialog) {
            scanInOpenedDialog(dialog, {{"test-picture", QStringLiteral("Color pattern")}});
            auto* d = static_cast<TForm900*>(dialog);
            // ScrollBar5 drives brightness (see the contrast row below), so the shown picture is
            // the working copy at brightness 60 and differs from it.
            drag(d->ScrollBar5, 60);
            shown = d->ArtImg1->picture();
            QVERIFY(shown != d->tmpimg);
            d->BitBtn2->click();
            // Still no product row after "Tárol": the picture exists only in the add dialog.
            QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM Termek")), QStringLiteral("0"));
            d->BitBtn4->click();
        });
        product->Beolvassszkennerrl1->trigger();
        VEM_VERIFY_SCRIPT(modal);
        // The product receives the picture as shown, with the effect applied, not the plain
        // working copy.
        QCOMPARE(product->DBImage1->picture(), shown);

        product->Edit1->setText(QStringLiteral("Szkennelt"));
        MessageScript script;
        // The question after storing is answered No.
        script.expect(QStringLiteral("Figyelem:"), QStringLiteral("Kíván most bevételezni a termékből ?"), Answer::No);
        product->BitBtn2->click();
        VEM_VERIFY_SCRIPT(script);
        // FOTO is read back as hex and must begin with "BM", the signature of a BMP file.
        const QByteArray foto = QByteArray::fromHex(one(*db, QStringLiteral("SELECT HEX(FOTO) FROM Termek WHERE MEGN = 'Szkennelt'")).toLatin1());
        QVERIFY(foto.startsWith("BM"));
        // Decoding the stored bytes gives back exactly the picture that was shown.
        QCOMPARE(vem::imaging::pictureFromFoto(foto).convertToFormat(QImage::Format_RGB32), shown);
        product->hide();
    }

    // The modify dialog's row goes into edit state with the picture; its post stores it.
    void storedIntoTheProductModifyDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, KODSZ) VALUES ('Csavar', '0123456789')"));
        RunningApp running(*db);
        auto* product = dialog<TForm25>(QStringLiteral("Form25"));
        QVERIFY(product);
        // The table is refreshed and positioned on the inserted row before the dialog shows, so
        // that row is the one modified.
        running.data().tbl_T_Termek->refresh();
        QVERIFY(running.data().tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
        product->show();
        QCoreApplication::processEvents();
        QImage shown;
        ModalScript modal;
        modal.expect(QStringLiteral("Form900"), [&](QDialog* dialog) {
            scanInOpenedDialog(dialog, {{"test-picture", QStringLiteral("Grid")}});
            auto* d = static_cast<TForm900*>(dialog);
            shown = d->ArtImg1->picture();
            d->BitBtn2->click();
            d->BitBtn4->click();
        });
        product->Beolvassszkennerrl1->trigger();
        VEM_VERIFY_SCRIPT(modal);
        // After "Tárol" the row is only in edit state: FOTO stays NULL in the database until the
        // navigator posts.
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
        QCOMPARE(one(*db, QStringLiteral("SELECT FOTO IS NULL FROM Termek")), QStringLiteral("1"));
        product->DBNavigator1->trigger(vem::forms::DbNavigator::Action::Post);
        const QByteArray foto = QByteArray::fromHex(one(*db, QStringLiteral("SELECT HEX(FOTO) FROM Termek")).toLatin1());
        QCOMPARE(vem::imaging::pictureFromFoto(foto).convertToFormat(QImage::Format_RGB32), shown);
        product->hide();
    }

    // From 420 up on either side, the longer side becomes 161 and the other becomes Round(side ×
    // 161 / longer), but at least 1. For example, 420 x 300 gives 300 × 161 / 420 = 115, and 420 x
    // 10 gives 3,83, which rounds to 4.
    void thumbnailSizes_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<QSize>("working");
        QTest::newRow("419 x 419 stays") << QSize(419, 419) << QSize(419, 419);
        QTest::newRow("400 x 400 stays") << QSize(400, 400) << QSize(400, 400);
        QTest::newRow("420 x 10") << QSize(420, 10) << QSize(161, 4);
        QTest::newRow("500 x 500") << QSize(500, 500) << QSize(161, 161);
        QTest::newRow("420 x 300") << QSize(420, 300) << QSize(161, 115);
        QTest::newRow("300 x 420") << QSize(300, 420) << QSize(115, 161);
        // 1 × 161 / 420 rounds to 0, which is raised to 1.
        QTest::newRow("420 x 1: at least 1") << QSize(420, 1) << QSize(161, 1);
    }

    void thumbnailSizes()
    {
        QFETCH(QSize, scan);
        QFETCH(QSize, working);
        QImage image(scan, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QImage thumbnail = vem::masterdata::MakeScanThumbnail(image);
        QCOMPARE(thumbnail.size(), working);
        // Scaling keeps the colour, as the centre pixel shows.
        QCOMPARE(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), qRgb(10, 200, 30));
    }

    // Only plain decimal digits with an optional leading minus, within the signed 32-bit range,
    // count as an integer. A plus sign, a blank or an empty text does not.
    void integerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("integer");
        QTest::newRow("digits") << QStringLiteral("42") << true;
        QTest::newRow("minus") << QStringLiteral("-7") << true;
        QTest::newRow("largest") << QStringLiteral("2147483647") << true;
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << true;
        QTest::newRow("beyond 32 bits") << QStringLiteral("2147483648") << false;
        QTest::newRow("decimal") << QStringLiteral("1.5") << false;
        QTest::newRow("plus") << QStringLiteral("+1") << false;
        QTest::newRow("blank inside") << QStringLiteral("1 2") << false;
        QTest::newRow("leading blank") << QStringLiteral(" 1") << false;
        QTest::newRow("minus alone") << QStringLiteral("-") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void integerTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, integer);
        QCOMPARE(vem::masterdata::IsIntegerText(text), integer);
    }

    // Each control shows the working copy with its one effect: what the effect function makes.
    void controlsApplyTheirEffect_data()
    {
        using Act = std::function<void(TForm900&)>;
        using Expect = std::function<void(QImage&)>;
        QTest::addColumn<Act>("act");
        QTest::addColumn<Expect>("expect");
        namespace im = vem::imaging;
        QTest::newRow("brightness after contrast shows only brightness")
            << Act([](TForm900& d) {
                   // Contrast is set first and brightness second, yet only brightness -40 is
                   // expected: each control shows the working copy with its own effect, not on top
                   // of the previous one.
                   drag(d.ScrollBar4, 100);
                   drag(d.ScrollBar5, -40);
               })
            << Expect([](QImage& i) { im::ai_Brightness(i, -40); });
        QTest::newRow("FindEdges goes up") << Act([](TForm900& d) { d.SpeedButton9->click(); })
                                           << Expect([](QImage& i) { im::ai_FindEdges(i, Direction::aiUp); });
        QTest::newRow("asymmetric kernel read column by column, divisor 0 as 1")
            << Act([](TForm900& d) {
                   // Item (r, c) gets grid[r][c], and the filter reads the cells column by column:
                   // columns (1,0,4), (2,-3,0) and (0,0,5) give the expected kernel.
                   const int grid[3][3] = {{1, 2, 0}, {0, -3, 0}, {4, 0, 5}}; // [row][column]
                   for (int r = 0; r < 3; ++r)
                       for (int c = 0; c < 3; ++c)
                           d.StringGrid1->item(r, c)->setText(QString::number(grid[r][c]));
                   d.Edit1->setText(QStringLiteral("0"));
                   d.SpeedButton13->click();
                   // A divisor of 0 is put back as 1 in the edit, and 1 is the divisor used.
                   QCOMPARE(d.Edit1->text(), QStringLiteral("1"));
               })
            << Expect([](QImage& i) { im::ai_CustomFilter(i, {1, 0, 4, 2, -3, 0, 0, 0, 5}, 1); });
        QTest::newRow("rugged emboss with its defaults")
            << Act([](TForm900& d) {
                   d.RadioButton2->click();
                   QVERIFY(d.ScrollBar10->isEnabled() && d.CheckBox2->isEnabled() && !d.CheckBox1->isEnabled());
               })
            << Expect([](QImage& i) { im::ai_RuggedRustyEmboss(i, Direction::aiLeft, 1, 50, true, expectedRandom); });
        QTest::newRow("emboss direction ownRight")
            << Act([](TForm900& d) {
                   // Item 7, "ownRight", maps to aiDownRight. setCurrentIndex does not emit
                   // activated, so the test emits it as a user's choice would.
                   d.ComboBox1->setCurrentIndex(7);
                   emit d.ComboBox1->activated(7);
               })
            << Expect([](QImage& i) { im::ai_Emboss(i, 1, Direction::aiDownRight, false); });
        QTest::newRow("both mirrors") << Act([](TForm900& d) {
            // Both mirrors together equal a horizontal mirror followed by a vertical one.
            d.CheckBox3->click();
            d.CheckBox4->click();
        }) << Expect([](QImage& i) {
            im::ai_HorizontalMirror(i);
            im::ai_VerticalMirror(i);
        });
        QTest::newRow("gradient frame with its defaults")
            << Act([](TForm900& d) {
                   // The gradient frame enables Panel12 and CheckBox5 and disables ComboBox4.
                   d.RadioButton5->click();
                   QVERIFY(d.Panel12->isEnabled() && d.CheckBox5->isEnabled() && !d.ComboBox4->isEnabled());
               })
            << Expect([](QImage& i) { im::ai_AddGradientFrame(i, 20, 50, Qt::black, Qt::white, Shape::gsRoundRect, false); });
    }

    void controlsApplyTheirEffect()
    {
        using Act = std::function<void(TForm900&)>;
        using Expect = std::function<void(QImage&)>;
        QFETCH(Act, act);
        QFETCH(Expect, expect);
        TForm900 d;
        // Both generators start from seed 5, so the shown and the expected rugged emboss draw the
        // same numbers.
        QRandomGenerator shownRandom(5);
        expectedRandom.seed(5);
        d.ArtImg1->setRandomGenerator(shownRandom);
        d.tmpimg = noisyPicture(31, 23);
        d.ArtImg1->setPicture(d.tmpimg);
        // No scan has happened, so the panel is enabled by hand.
        d.Panel->setEnabled(true);
        act(d);
        // A failed check inside the lambda only leaves the lambda, so the test stops here itself.
        if (QTest::currentTestFailed())
            return;
        QImage expected = d.tmpimg;
        expect(expected);
        // The expected picture must differ from the working copy, so an effect that changed
        // nothing cannot pass.
        QVERIFY(expected != d.tmpimg);
        QCOMPARE(d.ArtImg1->picture(), expected);

        // "Elvet": the defaults again and the working copy shown.
        d.BitBtn5->click();
        QCOMPARE(d.ArtImg1->picture(), d.tmpimg);
        // The defaults again: ScrollBar4 at 0, ComboBox1 on index 3 ("Left"), the first radio
        // button and no mirror.
        QCOMPARE(d.ScrollBar4->value(), 0);
        QCOMPARE(d.ComboBox1->currentIndex(), 3);
        QVERIFY(d.RadioButton1->isChecked() && !d.CheckBox3->isChecked());
    }

    void filterRefusesWhatIsNoInteger()
    {
        TForm900 d;
        d.tmpimg = noisyPicture(9, 9);
        d.ArtImg1->setPicture(d.tmpimg);
        // One kernel cell holding 1.5 is enough for the whole filter to be refused.
        d.StringGrid1->item(2, 0)->setText(QStringLiteral("1.5"));
        MessageScript script;
        script.expectPlain(QStringLiteral("Please use only integers!"));
        d.SpeedButton13->click();
        VEM_VERIFY_SCRIPT(script);
        // After the refusal the shown picture is still the working copy, with nothing applied.
        QCOMPARE(d.ArtImg1->picture(), d.tmpimg);
    }

private:
    // init rewrites the files before each case, because emptyDeviceListRefusesTheScan leaves the
    // test backend out.
    vem::scanner::testing::SaneTestConfig m_config;
};

// QTEST_MAIN, not the GUI-less form, because the cases show widgets.
QTEST_MAIN(ScannerDialogTest)
#include "scanner_dialog_test.moc"
