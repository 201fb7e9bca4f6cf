// Gradients, frames, interlacing and tiling, pixel by pixel on tiny pictures.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"
#include "platform/imaging/whole_rounding.h"
#include "tests/imaging/picture_rows.h"

#include <QPainter>
#include <QTest>

using namespace vem::imaging;
using namespace vem::imaging::test;

namespace {

using S = TaiGradShape;

// A white RGB32 picture, so any darkening an effect leaves shows as a grey below 255 against
// untouched pixels at 255.
QImage white(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    return image;
}

// Each pixel records its own position: red is 10 x, green is 10 y, blue is 7, so pixel (3, 2) is
// (30, 20, 7); tiling and cropping checks can then tell which source pixel landed where.
QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
    }
    return image;
}

// Only green is read, which stands for the grey level in these black-on-white checks, where the
// three channels move together.
std::vector<int> greysOfRow(const QImage& image, int y)
{
    std::vector<int> greys;
    for (int x = 0; x < image.width(); ++x)
        greys.push_back(qGreen(image.pixel(x, y)));
    return greys;
}

// The number of steps of each shape without a frame width, raised to 1, then limited.
int stepsOf(S shape, int w, int h)
{
    // The four corner-anchored radial shapes share one rule below.
    const bool corner = shape == S::gsRadUpLeft || shape == S::gsRadUpRight || shape == S::gsRadDownLeft || shape == S::gsRadDownRight;
    // Default for the centred figures: half the shorter side, and never more than the smaller
    // half-side.
    int n = std::min(w, h) / 2;
    int limit = std::min(w / 2, h / 2);
    // Edge gradients step once per column or row, so a 13-wide gsLeft gets 13 steps.
    if (shape == S::gsLeft || shape == S::gsRight)
        n = limit = w;
    else if (shape == S::gsUp || shape == S::gsDown)
        n = limit = h;
    else if (corner)
        n = limit = std::min(w, h);
    else if (shape == S::gsRadUp)
        n = std::min(h, w / 2);
    else if (shape == S::gsRadDown)
        n = std::min(w / 2, h);
    else if (shape == S::gsRadLeft || shape == S::gsRadRight)
        n = std::min(w, h / 2);
    // Raising to 1 first and then limiting can still reach 0, so a final raise is needed; e.g. 5 x
    // 1 centred gives n = 0 then 1, limit = min(2, 0) = 0, so min gives 0 and the result is 1.
    return std::max(std::min(std::max(n, 1), limit), 1);
}

// The stroke texture drawn the plain way: every value drawn when it is needed, a new pen for
// each stroke, no clip. The engine draws its values in blocks, keeps its pens and clips to the
// picture; it must give these pixels and leave the generator where this leaves it.
QImage strokesOneByOne(const QColor& brushColor, const QColor& background, int w, int h, int maxPenWidth,
                       int clrDeviation, int dirDeviation, int fancyness, int length, int density,
                       TBrushStrokeDirection direction, QRandomGenerator& random)
{
    QImage result(w, h, QImage::Format_RGB32);
    result.fill(background.rgb());
    // One stroke per density unit for every thousand pixels, at least 1; 61 x 37 = 2257 pixels
    // gives k = 2.
    const qint64 k = std::max<qint64>(qint64(w) * h / 1000, 1);
    // Cross draws two strokes per round, so halving the rounds keeps the stroke total close to the
    // one-way count.
    const qint64 n = direction == TBrushStrokeDirection::bsdCross ? qint64(density) * k / 2 : qint64(density) * k;
    QPainter painter(&result);
    auto stroke = [&](bool right) {
        // The draws must come in exactly this order, start x, start y, length, colour shift, three
        // channel shifts, pen width, then end offsets, or the generator state would drift from the
        // engine's.
        const qint64 x0 = randomBelow(random, qint64(w) + length) - (right ? length : 0);
        const qint64 y0 = randomBelow(random, qint64(h) + length) - length;
        const qint64 l = randomBelow(random, length);
        // One colour shift, shared by all three channels, is drawn per stroke.
        const qint64 d = clrDeviation - 2 * randomBelow(random, clrDeviation);
        int colour[3] = {brushColor.red(), brushColor.green(), brushColor.blue()};
        for (int& c : colour)
            c = ClampByte(c + d + fancyness - 2 * randomBelow(random, fancyness));
        const qint64 penWidth = randomBelow(random, maxPenWidth);
        // A fresh pen every stroke, with round caps and joins, is the plain drawing the engine is
        // checked against.
        painter.setPen(QPen(QColor(colour[0], colour[1], colour[2]), qreal(penWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Strokes with right set end to the right of their start and the others to the left; both
        // end below it, less the direction jitter.
        const qint64 x1 = right ? x0 + l - randomBelow(random, dirDeviation) : x0 - l + randomBelow(random, dirDeviation);
        const qint64 y1 = y0 + l - randomBelow(random, dirDeviation);
        painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    };
    // The bound is inclusive, so n + 1 rounds run; a negative n, as with density -4 giving n = -4,
    // runs none and leaves the background.
    for (qint64 i = 0; i <= n; ++i) {
        // Only bsdCross draws both strokes each round; bsdLeft and bsdRight draw one each.
        if (direction != TBrushStrokeDirection::bsdRight)
            stroke(true);
        if (direction != TBrushStrokeDirection::bsdLeft)
            stroke(false);
    }
    return result;
}

} // namespace

class OverlayEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void leftAlphaGradient();
    void gradientIsLargestHoldingInset_data();
    void gradientIsLargestHoldingInset();
    void figuresFillTheirCornersRectangle();
    void simpleFrameWidths();
    void featheredFrameRampsHardOneDoesNot();
    void interlacedDarkensEverySecondRow();
    void tiling();
    void strokeTextureAsDrawnOneByOne();
};

void OverlayEffectsTest::leftAlphaGradient()
{
    // Column x = Round(255 x / W).
    QImage picture = numbered(10, 3);
    // Black to white at full opacity gives greys of 255 x / 10 rounded half to even: column 1 is
    // 25.5 to 26, column 3 is 76.5 to 76, column 5 is 127.5 to 128.
    ai_AddAlphaGradient(picture, Qt::black, Qt::white, 100, S::gsLeft);
    const std::vector<int> row{0, 26, 51, 76, 102, 128, 153, 178, 204, 230};
    std::vector<int> greys;
    for (int y = 0; y < 3; ++y)
        greys.insert(greys.end(), row.begin(), row.end());
    COMPARE_PICTURES(picture, greyPictureOf(10, 3, greys));
}

void OverlayEffectsTest::gradientIsLargestHoldingInset_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QSize>("size");
    // Every shape from the first up to gsRadDownRight is paired with six sizes, including the
    // degenerate 1 x 5, 5 x 1 and 2 x 2.
    for (int shape = 0; shape <= int(S::gsRadDownRight); ++shape) {
        for (const QSize size : {QSize(13, 9), QSize(8, 8), QSize(9, 14), QSize(1, 5), QSize(5, 1), QSize(2, 2)})
            QTest::addRow("shape %d %dx%d", shape, size.width(), size.height()) << shape << size;
    }
}

// What painting the N + 1 figures from the outside in would leave.
void OverlayEffectsTest::gradientIsLargestHoldingInset()
{
    QFETCH(int, shape);
    QFETCH(QSize, size);
    const int w = size.width(), h = size.height();
    // n is the step count the engine is expected to use for this shape and size.
    const int n = stepsOf(S(shape), w, h);
    const QImage gradient = DrawShapeGradient(Qt::black, QColor(255, 128, 60), w, h, 99, S(shape), false, false);
    QCOMPARE(gradient.size(), size);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int m = n;
            // Searching down from the innermost figure finds the deepest one holding the pixel; if
            // none holds, m reaches 0 and the pixel keeps the start colour, black.
            while (m > 0 && !shapeHolds(S(shape), m, w, h, x, y))
                --m;
            // Step m takes m / n of the end colour, rounded half to even; with m = 1 and n = 2
            // that is (128, 64, 30), since 127.5 rounds to 128.
            const QRgb expected = qRgb(int(divideRoundHalfEven(255 * m, n)), int(divideRoundHalfEven(128 * m, n)),
                                       int(divideRoundHalfEven(60 * m, n)));
            QVERIFY2(gradient.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2 step %3").arg(x).arg(y).arg(m)));
        }
    }
}

void OverlayEffectsTest::figuresFillTheirCornersRectangle()
{
    // The held pixels of a figure at inset m span exactly [m, W - m) x [m, H - m).
    for (S shape : {S::gsRect, S::gsRoundRect, S::gsEllipse}) {
        for (int m : {0, 1, 2, 3}) {
            // Sentinels lie outside the 13 x 9 picture, so the first held pixel replaces all four.
            int left = 99, top = 99, right = -1, bottom = -1;
            for (int y = 0; y < 9; ++y) {
                for (int x = 0; x < 13; ++x) {
                    if (shapeHolds(shape, m, 13, 9, x, y)) {
                        left = std::min(left, x);
                        top = std::min(top, y);
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            // QRect built from two points is inclusive, so the far corner is 12 - m, 8 - m rather
            // than 13 - m, 9 - m.
            QCOMPARE(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(m, m), QPoint(12 - m, 8 - m)));
        }
    }
    // Rounded corners of radius m / 2 cut the corner pixel from radius 2 on; an ellipse always.
    QVERIFY(shapeHolds(S::gsRoundRect, 3, 20, 20, 3, 3));
    // At inset 4 the corner radius reaches 2, the first radius that removes the corner pixel.
    QVERIFY(!shapeHolds(S::gsRoundRect, 4, 20, 20, 4, 4));
    QVERIFY(!shapeHolds(S::gsEllipse, 0, 13, 9, 0, 0));
    // Corners that cross hold nothing.
    QVERIFY(!shapeHolds(S::gsRect, 1, 1, 5, 0, 2));
}

void OverlayEffectsTest::simpleFrameWidths()
{
    auto framed = [](int width) {
        QImage picture = white(12, 10);
        ai_AddSimpleFrame(picture, width, 100, Qt::black, S::gsRect);
        return picture;
    };
    // Three pixels wide: the band less its inner row, softened at that edge.
    QCOMPARE(greysOfRow(framed(3), 5), (std::vector<int>{0, 63, 191, 255, 255, 255, 255, 255, 255, 191, 63, 0}));
    // Width 0 and negative widths give the same picture as width 1.
    COMPARE_PICTURES(framed(0), framed(1));
    COMPARE_PICTURES(framed(-7), framed(1));
    // Widths above half the shorter side, 10 / 2 = 5, give the width-5 frame; width 5 itself still
    // differs from 4.
    COMPARE_PICTURES(framed(20), framed(5));
    QVERIFY(framed(5) != framed(4));
}

void OverlayEffectsTest::featheredFrameRampsHardOneDoesNot()
{
    auto framed = [](bool feathering) {
        QImage picture = white(16, 12);
        ai_AddGradientFrame(picture, 4, 100, Qt::black, Qt::black, S::gsRect, feathering);
        return greysOfRow(picture, 6);
    };
    // With feathering the darkening spreads across the four-pixel band, from 12 at the edge to 242
    // at the inner edge; without it the outer two columns are fully black and only two soften.
    QCOMPARE(framed(true), (std::vector<int>{12, 64, 127, 191, 242, 255, 255, 255, 255, 255, 255, 242, 191, 127, 64, 12}));
    QCOMPARE(framed(false), (std::vector<int>{0, 0, 63, 191, 255, 255, 255, 255, 255, 255, 255, 255, 191, 63, 0, 0}));
}

void OverlayEffectsTest::interlacedDarkensEverySecondRow()
{
    // Width and space 0 act as 1: lines on rows 0, 2 and 4, then softened.
    QImage picture = white(6, 5);
    ai_Interlaced(picture, Qt::black, 0, 0, 100);
    std::vector<int> greys;
    // Rows 0 and 4 at the top and bottom edges are darker than row 2 in the middle, while rows 1
    // and 3 sit between lines.
    for (int g : {31, 191, 63, 191, 31})
        greys.insert(greys.end(), 6, g);
    COMPARE_PICTURES(picture, greyPictureOf(6, 5, greys));
}

void OverlayEffectsTest::tiling()
{
    QImage output = white(3, 2);
    // A source larger than the output is cropped to its top-left part.
    ai_TileBitmap(output, numbered(5, 4));
    COMPARE_PICTURES(output, numbered(5, 4).copy(0, 0, 3, 2));

    QImage repeated = white(5, 3);
    // A 2 x 2 source repeats across the output, wrapping at x % 2 and y % 2.
    ai_TileBitmap(repeated, numbered(2, 2));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            QCOMPARE(repeated.pixel(x, y), numbered(2, 2).pixel(x % 2, y % 2));
    }

    QImage untouched = numbered(3, 2);
    // A null tile leaves the picture as it was.
    ai_TileBitmap(untouched, QImage());
    COMPARE_PICTURES(untouched, numbered(3, 2));
    // TileInto with a null tile returns a black picture of the asked size.
    COMPARE_PICTURES(TileInto(QImage(), 2, 2), greyPictureOf(2, 2, {0, 0, 0, 0}));
}

void OverlayEffectsTest::strokeTextureAsDrawnOneByOne()
{
    using B = TBrushStrokeDirection;
    struct Case {
        int maxPenWidth, clrDeviation, dirDeviation, fancyness, length, density;
        B direction;
    };
    // More than a block of strokes (k = 2 on 61 x 37), thin and wide pens, colour chance of
    // both kinds, parameters that draw nothing.
    const Case cases[] = {{2, 80, 10, 0, 80, 1500, B::bsdLeft}, {2, 80, 10, 0, 80, 1500, B::bsdCross},
                          {9, 30, 7, 40, 50, 700, B::bsdRight}, {25, 0, 0, 255, 20, 300, B::bsdCross},
                          {0, -5, -5, -5, 0, 100, B::bsdLeft}, {3, 10, 5, 10, 30, -4, B::bsdCross}};
    for (const Case& c : cases) {
        // Both generators start from seed 11, so equal draw sequences yield equal strokes.
        QRandomGenerator engine(11), plain(11);
        const QImage drawn = BrushStrokeEngine(QColor(40, 90, 200), Qt::white, 61, 37, c.maxPenWidth, c.clrDeviation,
                                               c.dirDeviation, c.fancyness, c.length, c.density, c.direction, engine);
        const QImage expected = strokesOneByOne(QColor(40, 90, 200), Qt::white, 61, 37, c.maxPenWidth, c.clrDeviation,
                                                c.dirDeviation, c.fancyness, c.length, c.density, c.direction, plain);
        // Blocked drawing, kept pens and clipping must not change a single pixel.
        QVERIFY(drawn == expected);
        // Equal next values show both paths consumed the same number of draws.
        QCOMPARE(engine.generate(), plain.generate());
    }
}

QTEST_MAIN(OverlayEffectsTest)
#include "overlay_effects_test.moc"
