// The colour and tone effects, pixel by pixel, on a strip of the bytes 0, 1, 127, 128 and 255
// and one mixed colour.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"
#include "tests/imaging/picture_rows.h"

#include <QTest>

#include <functional>

using namespace vem::imaging;
using namespace vem::imaging::test;

namespace {

// Three different channels, so describe() prints this pixel as "r,g,b" and each effect's
// arithmetic shows per channel.
const QRgb Mixed = qRgb(200, 100, 30);

// The input of every data row: the five byte edges as greys, then the mixed colour, six pixels in
// one row.
QImage strip() { return pictureOf(6, 1, {qRgb(0, 0, 0), qRgb(1, 1, 1), qRgb(127, 127, 127), qRgb(128, 128, 128), qRgb(255, 255, 255), Mixed}); }

// Each argument is what the grey of that byte becomes, one number since a grey stays grey; the
// sixth pixel is given whole.
QImage stripOf(int g0, int g1, int g127, int g128, int g255, QRgb mixed)
{
    return pictureOf(6, 1, {qRgb(g0, g0, g0), qRgb(g1, g1, g1), qRgb(g127, g127, g127), qRgb(g128, g128, g128), qRgb(g255, g255, g255), mixed});
}

using Effect = std::function<void(QImage&)>;

} // namespace

// Registering the std::function type lets QTest::addColumn and QFETCH carry an effect in a data
// row.
Q_DECLARE_METATYPE(Effect)

class ToneEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void effectOnStrip_data();
    void effectOnStrip();
    void greyRounding();
    void anotherFormatBecomesRgb32();
};

void ToneEffectsTest::effectOnStrip_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QImage>("expected");
    QTest::newRow("change rgb 0 0 0") << Effect([](QImage& i) { ai_ChangeRgb(i, 0, 0, 0); }) << strip();
    // Each amount is added to its own channel and the sum clamped to 0..255: black becomes 0+1,
    // 0-1 clamped to 0, and 0+300 clamped to 255.
    QTest::newRow("change rgb per colour") << Effect([](QImage& i) { ai_ChangeRgb(i, 1, -1, 300); })
        << pictureOf(6, 1, {qRgb(1, 0, 255), qRgb(2, 0, 255), qRgb(128, 126, 255), qRgb(129, 127, 255), qRgb(255, 254, 255), qRgb(201, 99, 255)});
    QTest::newRow("brightness 300") << Effect([](QImage& i) { ai_Brightness(i, 300); }) << stripOf(255, 255, 255, 255, 255, qRgb(255, 255, 255));
    QTest::newRow("brightness -300") << Effect([](QImage& i) { ai_Brightness(i, -300); }) << stripOf(0, 0, 0, 0, 0, qRgb(0, 0, 0));
    // Every byte is expected at 255, so adding the largest int must saturate, not wrap to a
    // negative sum.
    QTest::newRow("brightness max int") << Effect([](QImage& i) { ai_Brightness(i, 2147483647); }) << stripOf(255, 255, 255, 255, 255, qRgb(255, 255, 255));
    QTest::newRow("contrast 0") << Effect([](QImage& i) { ai_Contrast(i, 0); }) << strip();
    // A = 100: d = |127 - c| * 100 div 255.
    QTest::newRow("contrast 10") << Effect([](QImage& i) { ai_Contrast(i, 10); }) << stripOf(0, 0, 127, 128, 255, qRgb(228, 90, 0));
    // d truncates toward zero: 12700 div -255 is -49, not -50.
    QTest::newRow("contrast -100") << Effect([](QImage& i) { ai_Contrast(i, -100); }) << stripOf(49, 50, 127, 128, 205, qRgb(172, 110, 68));
    QTest::newRow("saturation 0") << Effect([](QImage& i) { ai_Saturation(i, 0); }) << strip();
    // The lowest amount leaves each byte at the pixel's average: (200+100+30)/3 is 110.
    QTest::newRow("saturation -128") << Effect([](QImage& i) { ai_Saturation(i, -128); }) << stripOf(0, 1, 127, 128, 255, qRgb(110, 110, 110));
    // Bytes below the average: -10 * 129 div 128 is -10 (a floor would give -11).
    QTest::newRow("saturation 1") << Effect([](QImage& i) { ai_Saturation(i, 1); }) << strip();
    // Each byte's distance from the average 110 doubles: 200 goes to 290, clamped to 255; 100 to
    // 90; 30 to -50, clamped to 0.
    QTest::newRow("saturation 128") << Effect([](QImage& i) { ai_Saturation(i, 128); }) << stripOf(0, 1, 127, 128, 255, qRgb(255, 90, 0));
    QTest::newRow("grey") << Effect(ai_GrayScale) << stripOf(0, 1, 127, 128, 255, qRgb(122, 122, 122));
    QTest::newRow("invert") << Effect(ai_Invert) << stripOf(255, 254, 128, 127, 0, qRgb(55, 155, 225));
    QTest::newRow("posterize 0") << Effect([](QImage& i) { ai_Posterize(i, 0); }) << strip();
    QTest::newRow("posterize 1") << Effect([](QImage& i) { ai_Posterize(i, 1); }) << strip();
    // 0.5 and 63.5 go to the even neighbour; 2 * 128 clamps to 255.
    QTest::newRow("posterize 2") << Effect([](QImage& i) { ai_Posterize(i, 2); }) << stripOf(0, 0, 128, 128, 255, Mixed);
    // Each byte goes to the nearest multiple of 7: 127 is 18.14 steps and gives 126, 255 gives
    // 252, and 200 is 28.57 steps, rounding up to 203.
    QTest::newRow("posterize 7") << Effect([](QImage& i) { ai_Posterize(i, 7); }) << stripOf(0, 0, 126, 126, 252, qRgb(203, 98, 28));
    QTest::newRow("posterize 300 acts as 255") << Effect([](QImage& i) { ai_Posterize(i, 300); }) << stripOf(0, 0, 0, 255, 255, qRgb(255, 0, 0));
    // Amount 0 blends at the lowest share, 1 per cent: 255 moves by Round(2.55) toward 0.
    QTest::newRow("solarize 0") << Effect([](QImage& i) { ai_Solarize(i, 0); }) << stripOf(0, 1, 127, 128, 252, qRgb(199, 100, 30));
    // Bytes from 128 up move toward 255 minus themselves while 127 and below stay; here 255 lands
    // on 127 and the red 200 on 128.
    QTest::newRow("solarize 128") << Effect([](QImage& i) { ai_Solarize(i, 128); }) << stripOf(0, 1, 127, 128, 127, qRgb(128, 100, 30));
    QTest::newRow("solarize 255") << Effect([](QImage& i) { ai_Solarize(i, 255); }) << stripOf(0, 1, 127, 127, 0, qRgb(55, 100, 30));
}

// Each row's effect runs in place on a fresh strip; comparing both pictures as text makes a
// failure print every pixel.
void ToneEffectsTest::effectOnStrip()
{
    QFETCH(Effect, effect);
    QFETCH(QImage, expected);
    QImage picture = strip();
    effect(picture);
    COMPARE_PICTURES(picture, expected);
}

void ToneEffectsTest::greyRounding()
{
    // Pure red, green and blue; 1.5 and 2.5 both give 2.
    QImage picture = pictureOf(5, 1, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(5, 0, 0), qRgb(1, 0, 20)});
    ai_GrayScale(picture);
    // 76, 150 and 28 are the greys a full red, green and blue give alone.
    COMPARE_PICTURES(picture, greyPictureOf(5, 1, {76, 150, 28, 2, 2}));
}

// describe() prints the format number first and pictureOf builds RGB32, so an effect that changes
// no pixel must still turn RGB888 into RGB32.
void ToneEffectsTest::anotherFormatBecomesRgb32()
{
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.setPixel(0, 0, Mixed);
    picture.setPixel(1, 0, qRgb(1, 2, 3));
    ai_ChangeRgb(picture, 0, 0, 0);
    COMPARE_PICTURES(picture, pictureOf(2, 1, {Mixed, qRgb(1, 2, 3)}));
}

QTEST_GUILESS_MAIN(ToneEffectsTest)
#include "tone_effects_test.moc"
