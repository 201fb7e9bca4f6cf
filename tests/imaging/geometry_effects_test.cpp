// Blurs, mosaic, mirrors, noise and spray on tiny pictures.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"
#include "tests/imaging/picture_rows.h"

#include <QTest>

#include <functional>

using namespace vem::imaging;
using namespace vem::imaging::test;

namespace {

using Effect = std::function<void(QImage&)>;

// A picture whose every pixel tells its place.
QImage numbered(int width, int height)
{
    // Red is 10x and green 10y, so red / 10 and green / 10 give the place back while x and y stay
    // below 26; blue is a constant 7.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
    }
    return image;
}

QImage impulse(int x, int y)
{
    // A 5 x 5 black picture with one white pixel at (x, y).
    QImage image = greyPictureOf(5, 5, std::vector<int>(25, 0));
    image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Effect)

class GeometryEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void blurOfImpulse_data();
    void blurOfImpulse();
    void mosaicCutsBlocksShort();
    void mirrors_data();
    void mirrors();
    void changesNothing_data();
    void changesNothing();
    void noiseStaysWithinItsRange();
    void sprayTakesNearbyPixels();
};

void GeometryEffectsTest::blurOfImpulse_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QImage>("expected");
    const QImage edge = greyPictureOf(5, 5, {63, 63, 63, 63, 79,  63, 63, 63, 63, 79,  63, 63, 63, 63, 79,
                                             63, 63, 63, 63, 79,  99, 99, 99, 99, 124});
    // A distance over the picture's size acts as the smaller side less one (4); samples below
    // and right of the picture are the last row and column, and the pass reads its own results.
    QTest::newRow("split 9") << impulse(4, 4) << Effect([](QImage& i) { ai_SplitBlur(i, 9); }) << edge;
    QTest::newRow("split 4") << impulse(4, 4) << Effect([](QImage& i) { ai_SplitBlur(i, 4); }) << edge;
    QTest::newRow("split 1") << impulse(4, 4) << Effect([](QImage& i) { ai_SplitBlur(i, 1); })
                             << greyPictureOf(5, 5, {0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0,
                                                     0, 0, 0, 63, 63,  0, 0, 15, 83, 116});
    // Distance 0 leaves the picture as it was.
    QTest::newRow("split 0") << impulse(2, 2) << Effect([](QImage& i) { ai_SplitBlur(i, 0); }) << impulse(2, 2);
    // Away from the corner, distance 9 (taken as 4) leaves only the impulse's place lit, at 63,
    // which is 255 / 4 with the fraction dropped.
    QTest::newRow("split 9 centre") << impulse(2, 2) << Effect([](QImage& i) { ai_SplitBlur(i, 9); })
                                    << greyPictureOf(5, 5, {0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 63, 0, 0,
                                                            0, 0, 0, 0, 0,  0, 0, 0, 0, 0});
    // Gaussian 0 acts as 1: two passes of distance 3.
    const QImage twoPasses = greyPictureOf(5, 5, {15, 31, 31, 19, 39,  41, 91, 91, 64, 98,  41, 91, 91, 64, 98,
                                                  34, 73, 73, 48, 73,  51, 103, 103, 78, 104});
    QTest::newRow("gaussian 0") << impulse(4, 4) << Effect([](QImage& i) { ai_GaussianBlur(i, 0); }) << twoPasses;
    QTest::newRow("gaussian 1") << impulse(4, 4) << Effect([](QImage& i) { ai_GaussianBlur(i, 1); }) << twoPasses;
    // A large radius spreads the corner impulse almost evenly: every value lands between 96 and
    // 100.
    QTest::newRow("gaussian 60") << impulse(4, 4) << Effect([](QImage& i) { ai_GaussianBlur(i, 60); })
                                 << greyPictureOf(5, 5, {96, 97, 97, 96, 97,  97, 100, 100, 98, 100,  97, 100, 100, 98, 100,
                                                         96, 98, 98, 97, 98,  97, 100, 100, 98, 100});
}

void GeometryEffectsTest::blurOfImpulse()
{
    QFETCH(QImage, picture);
    QFETCH(Effect, effect);
    QFETCH(QImage, expected);
    effect(picture);
    COMPARE_PICTURES(picture, expected);
}

void GeometryEffectsTest::mosaicCutsBlocksShort()
{
    // 5 x 3 in blocks of 2: columns {0, 1} {2, 3} {4}, rows {0, 1} {2}.
    QImage picture = numbered(5, 3);
    // Each block takes the colour of its top-left pixel: x = 3 lies in the block starting at
    // column 2, so its red becomes 20, and row 2, a block alone, keeps green 20.
    ai_Mosaic(picture, 2);
    QImage expected(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            expected.setPixel(x, y, qRgb(x / 2 * 20, y / 2 * 20, 7));
    }
    COMPARE_PICTURES(picture, expected);

    QImage whole = numbered(5, 3);
    // A block size past both sides makes the whole picture one block, the colour of (0, 0).
    ai_Mosaic(whole, 2147483647);
    QImage oneBlock(5, 3, QImage::Format_RGB32);
    oneBlock.fill(qRgb(0, 0, 7));
    COMPARE_PICTURES(whole, oneBlock);
}

void GeometryEffectsTest::mirrors_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The one-column and one-row sizes make one of the two mirrors an identity; 4 x 3 has an odd
    // height, so the row mirror keeps its middle row in place.
    for (const QSize size : {QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(4, 3)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size.width() << size.height();
}

void GeometryEffectsTest::mirrors()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage original = numbered(width, height);
    QImage upsideDown = original.copy();
    ai_HorizontalMirror(upsideDown);
    QImage leftToRight = original.copy();
    ai_VerticalMirror(leftToRight);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // HorizontalMirror turns the rows over, top to bottom, and VerticalMirror turns the
            // columns over.
            QCOMPARE(upsideDown.pixel(x, y), original.pixel(x, height - 1 - y));
            QCOMPARE(leftToRight.pixel(x, y), original.pixel(width - 1 - x, y));
        }
    }
    // Each mirror is its own inverse, so a second pass must give the original back.
    ai_HorizontalMirror(upsideDown);
    ai_VerticalMirror(leftToRight);
    COMPARE_PICTURES(upsideDown, original);
    COMPARE_PICTURES(leftToRight, original);
}

void GeometryEffectsTest::changesNothing_data()
{
    QTest::addColumn<Effect>("effect");
    // Static, so the captureless lambdas can name it and it outlives this function; the rows run
    // after it returns and share its state in run order.
    static QRandomGenerator random(7);
    QTest::newRow("mosaic 1") << Effect([](QImage& i) { ai_Mosaic(i, 1); });
    // Block sizes of 1 and below change no pixel.
    QTest::newRow("mosaic -5") << Effect([](QImage& i) { ai_Mosaic(i, -5); });
    QTest::newRow("colour noise 0") << Effect([](QImage& i) { ai_AddColorNoise(i, 0, random); });
    // Amounts 0 and 1 both leave every byte where it was.
    QTest::newRow("colour noise 1") << Effect([](QImage& i) { ai_AddColorNoise(i, 1, random); });
    QTest::newRow("mono noise 0") << Effect([](QImage& i) { ai_AddMonoNoise(i, 0, random); });
    QTest::newRow("spray 0") << Effect([](QImage& i) { ai_Spray(i, 0, random); });
    // Spray takes pixels at most Amount - 1 away, so Amount 1 can move none.
    QTest::newRow("spray 1") << Effect([](QImage& i) { ai_Spray(i, 1, random); });
}

void GeometryEffectsTest::changesNothing()
{
    QFETCH(Effect, effect);
    QImage picture = numbered(6, 4);
    effect(picture);
    COMPARE_PICTURES(picture, numbered(6, 4));
}

void GeometryEffectsTest::noiseStaysWithinItsRange()
{
    // Amount 10: each byte moves by -5..4; colour noise draws per byte, mono noise per pixel.
    QRandomGenerator random(11);
    QImage colour(40, 40, QImage::Format_RGB32);
    colour.fill(qRgb(100, 100, 100));
    QImage mono = colour.copy();
    ai_AddColorNoise(colour, 10, random);
    ai_AddMonoNoise(mono, 10, random);
    // Start at opposite ends so the first value read sets both.
    int low = 255, high = 0;
    bool colourMixed = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb c = colour.pixel(x, y), m = mono.pixel(x, y);
            colourMixed = colourMixed || qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
            // Mono noise moves the three channels of a pixel together, so they stay equal.
            QVERIFY(qRed(m) == qGreen(m) && qGreen(m) == qBlue(m));
            for (int v : {qRed(c), qGreen(c), qBlue(c), qRed(m)}) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    }
    QVERIFY(colourMixed);
    // 100 - 5 and 100 + 4: across 1600 pixels this seed reaches both ends of the range.
    QCOMPARE(low, 95);
    QCOMPARE(high, 104);

    // The same seed gives the same picture.
    QRandomGenerator again(11);
    QImage repeat(40, 40, QImage::Format_RGB32);
    repeat.fill(qRgb(100, 100, 100));
    // Only colour noise runs on `again`, so it sees the same draws `random` gave the colour
    // picture.
    ai_AddColorNoise(repeat, 10, again);
    COMPARE_PICTURES(repeat, colour);
}

void GeometryEffectsTest::sprayTakesNearbyPixels()
{
    // Every pixel comes from the original at most Amount - 1 columns and rows away.
    QRandomGenerator random(3);
    // 20 x 20 keeps red and green at most 190, so each pixel's origin reads back as red / 10 and
    // green / 10.
    const QImage original = numbered(20, 20);
    QImage picture = original.copy();
    ai_Spray(picture, 3, random);
    bool moved = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb p = picture.pixel(x, y);
            const int fromX = qRed(p) / 10, row = qGreen(p) / 10;
            moved = moved || fromX != x || row != y;
            // Amount 3: at most 2 columns and 2 rows from where the pixel came.
            QVERIFY2(std::abs(fromX - x) <= 2 && std::abs(row - y) <= 2, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // At least one pixel must have moved, so spray 3 is not the identity.
    QVERIFY(moved);
}

QTEST_GUILESS_MAIN(GeometryEffectsTest)
#include "geometry_effects_test.moc"
