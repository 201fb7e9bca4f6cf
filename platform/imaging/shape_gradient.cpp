// The shape gradient behind the alpha gradient and the frames: each pixel's step is computed
// directly as the largest inset whose figure holds it, which is what painting the nested
// figures one over another would leave, without painting them.
#include "platform/imaging/passes.h"
#include "platform/imaging/whole_rounding.h"

#include <vector>

namespace vem::imaging {

namespace {

using S = TaiGradShape;

enum class Figure { Rect, RoundRect, Ellipse };

// A figure over [x1, x2) x [y1, y2), empty when the corners cross; `round` is the corner
// ellipses' diameter.
struct Outline {
    Figure figure;
    qint64 x1, y1, x2, y2;
    // Only RoundRect reads this; it is 0 for the other figures.
    qint64 round;
};

// This is the soft gradient's step count when frame mode does not give one. The centred shapes
// share min(w, h) / 2.
int stepsOf(S shape, int w, int h)
{
    switch (shape) {
    case S::gsLeft: case S::gsRight: return w;
    case S::gsUp: case S::gsDown: return h;
    case S::gsRadUpLeft: case S::gsRadUpRight: case S::gsRadDownLeft: case S::gsRadDownRight: return MinInt(w, h);
    case S::gsRadUp: return MinInt(h, w / 2);
    case S::gsRadDown: return MinInt(w / 2, h);
    case S::gsRadLeft: case S::gsRadRight: return MinInt(w, h / 2);
    default: return MinInt(w, h) / 2;
    }
}

// The cap on steps: a 200 x 100 gsRadUp picture gets 100 steps from stepsOf, and this caps it at
// min(100, 50) = 50.
int stepLimitOf(S shape, int w, int h)
{
    switch (shape) {
    case S::gsLeft: case S::gsRight: return w;
    case S::gsUp: case S::gsDown: return h;
    case S::gsRadUpLeft: case S::gsRadUpRight: case S::gsRadDownLeft: case S::gsRadDownRight: return MinInt(w, h);
    default: return MinInt(w / 2, h / 2);
    }
}

// The gsRad shapes are ellipses centred on a corner or an edge's midpoint. gsRadUpLeft spans m - w
// to w - m, so it is centred on the top-left corner with half-axes w - m and h - m.
Outline outlineAt(S shape, qint64 m, qint64 w, qint64 h)
{
    auto make = [](Figure f, qint64 ax, qint64 ay, qint64 bx, qint64 by, qint64 round = 0) {
        return Outline{f, ax, ay, bx, by, round};
    };
    switch (shape) {
    case S::gsRect: return make(Figure::Rect, m, m, w - m, h - m);
    case S::gsRoundRect: return make(Figure::RoundRect, m, m, w - m, h - m, m);
    case S::gsEllipse: return make(Figure::Ellipse, m, m, w - m, h - m);
    case S::gsHorizCenter: return make(Figure::Rect, 0, m, w, h - m);
    case S::gsVertCenter: return make(Figure::Rect, m, 0, w - m, h);
    case S::gsLeft: return make(Figure::Rect, m, 0, w, h);
    case S::gsRight: return make(Figure::Rect, 0, 0, w - m, h);
    case S::gsUp: return make(Figure::Rect, 0, m, w, h);
    case S::gsDown: return make(Figure::Rect, 0, 0, w, h - m);
    case S::gsRadUpLeft: return make(Figure::Ellipse, m - w, m - h, w - m, h - m);
    case S::gsRadUp: return make(Figure::Ellipse, m, m - h, w - m, h - m);
    case S::gsRadUpRight: return make(Figure::Ellipse, m, m - h, 2 * w - m, h - m);
    case S::gsRadLeft: return make(Figure::Ellipse, m - w, m, w - m, h - m);
    case S::gsRadRight: return make(Figure::Ellipse, m, m, 2 * w - m, h - m);
    case S::gsRadDownLeft: return make(Figure::Ellipse, m - w, m, w - m, 2 * h - m);
    case S::gsRadDown: return make(Figure::Ellipse, m, m, w - m, 2 * h - m);
    case S::gsRadDownRight: return make(Figure::Ellipse, m, m, 2 * w - m, 2 * h - m);
    }
    // A shape not listed gives an empty rectangle, which holds no pixel.
    return make(Figure::Rect, 0, 0, 0, 0);
}

// (ex / a)^2 + (ey / b)^2 <= 1, all in doubled coordinates.
bool inEllipse(qint64 ex, qint64 ey, qint64 a, qint64 b)
{
    // Here a and b are the doubled half-axes, that is the figure's full width and height. ex and
    // ey are doubled offsets from the centre, so no fractions arise.
    return ex * ex * b * b + ey * ey * a * a <= a * a * b * b;
}

// Whether the figure holds pixel (x, y), judged at the pixel's centre.
bool holds(const Outline& o, qint64 x, qint64 y)
{
    if (x < o.x1 || x >= o.x2 || y < o.y1 || y >= o.y2)
        return false;
    const qint64 cx = 2 * x + 1, cy = 2 * y + 1;
    switch (o.figure) {
    case Figure::Rect:
        return true;
    case Figure::Ellipse:
        // With x1 = 0 and x2 = 4, pixel 0 has cx = 1, so ex = 1 - 4 = -3 against a = 4.
        return inEllipse(cx - (o.x1 + o.x2), cy - (o.y1 + o.y2), o.x2 - o.x1, o.y2 - o.y1);
    case Figure::RoundRect: {
        // The corner diameter is limited to the figure's size, and a zero diameter leaves a plain
        // rectangle.
        const qint64 dx = std::min(o.round, o.x2 - o.x1), dy = std::min(o.round, o.y2 - o.y1);
        if (dx == 0 || dy == 0)
            return true;
        const qint64 left = 2 * o.x1 + dx, right = 2 * o.x2 - dx;
        const qint64 top = 2 * o.y1 + dy, bottom = 2 * o.y2 - dy;
        // ex and ey are how far the doubled centre lies beyond the straight band between the
        // corner ellipses' centres. A pixel inside either band is held; one in a corner must lie
        // inside an ellipse of diameters dx and dy.
        const qint64 ex = cx < left ? cx - left : (cx > right ? cx - right : 0);
        const qint64 ey = cy < top ? cy - top : (cy > bottom ? cy - bottom : 0);
        return ex == 0 || ey == 0 || inEllipse(ex, ey, dx, dy);
    }
    }
    return false;
}

// The rectangles' steps in closed form: the distance to the edges the figure moves away from.
qint64 rectStep(S shape, qint64 x, qint64 y, qint64 w, qint64 h)
{
    // This is the largest m whose rectangle holds the pixel: for gsRect, m <= x, m <= w - 1 - x
    // and the same for y. On a 10-wide picture, x = 3 gives min(3, 6, ...).
    const qint64 fromRight = w - 1 - x, fromBottom = h - 1 - y;
    switch (shape) {
    case S::gsRect: return std::min({x, fromRight, y, fromBottom});
    case S::gsHorizCenter: return std::min(y, fromBottom);
    case S::gsVertCenter: return std::min(x, fromRight);
    case S::gsLeft: return x;
    case S::gsRight: return fromRight;
    case S::gsUp: return y;
    default: return fromBottom;  // gsDown
    }
}

bool isRectShape(S shape)
{
    // This relies on gsHorizCenter through gsDown being contiguous in TaiGradShape and all being
    // rectangles in outlineAt.
    return shape == S::gsRect || (shape >= S::gsHorizCenter && shape <= S::gsDown);
}

// Each pixel's step, -1 where no figure holds it. The figures are nested, so a pixel's step is
// found from its left neighbour's by a few steps up or down.
void fillSteps(QImage& result, S shape, int n, const std::vector<QRgb>& colours)
{
    const int w = result.width(), h = result.height();
    std::vector<Outline> outlines;
    outlines.reserve(size_t(n) + 1);
    for (int m = 0; m <= n; ++m)
        outlines.push_back(outlineAt(shape, m, w, h));
    for (int y = 0; y < h; ++y) {
        QRgb* row = rowOf(result, y);
        // Each row starts held by no figure, so at x = 0 the walk tests outline 0 first.
        qint64 step = -1;
        for (int x = 0; x < w; ++x) {
            if (isRectShape(shape)) {
                step = std::min<qint64>(rectStep(shape, x, y, w, h), n);
            } else {
                // The walk goes down while the current figure has lost the pixel, then up while
                // the next one still holds it. It takes each outline to lie inside the one before,
                // so neighbours cost a few tests rather than n.
                while (step >= 0 && !holds(outlines[size_t(step)], x, y))
                    --step;
                while (step < n && holds(outlines[size_t(step + 1)], x, y))
                    ++step;
            }
            // A pixel no figure holds takes colour 0, which is color1.
            row[x] = colours[size_t(std::max<qint64>(step, 0))];
        }
    }
}

// The byte m steps of n from c1 toward c2, rounded half to even from c1's side. At m = 1, n = 2, 0
// toward 255 gives 128 and 255 toward 0 gives 127.
int byteAt(int c1, int c2, qint64 m, qint64 n)
{
    return c1 <= c2 ? c1 + int(divideRoundHalfEven(m * (c2 - c1), n)) : c1 - int(divideRoundHalfEven(m * (c1 - c2), n));
}

} // namespace

bool shapeHolds(TaiGradShape shape, int inset, int width, int height, int x, int y)
{
    return holds(outlineAt(shape, inset, width, height), x, y);
}

QImage DrawShapeGradient(const QColor& color1, const QColor& color2, int width, int height, int n,
                         TaiGradShape shape, bool frameMode, bool hard)
{
    // Everything starts as color1; in hard mode only the innermost figure is painted over it.
    QImage result = filledPicture(width, height, color1.rgb());
    if (result.isNull())
        return result;
    int steps = frameMode ? n : stepsOf(shape, width, height);
    // The count stays between 1 and the shape's cap. A cap of 0, as for a 1-pixel-wide gsRect,
    // still gives 1 step.
    steps = std::max(MinInt(std::max(steps, 1), stepLimitOf(shape, width, height)), 1);

    // Alpha is forced to 255 so that c1 can match the opaque pixels it is compared with below.
    const QRgb c1 = color1.rgb() | 0xff000000u, c2 = color2.rgb() | 0xff000000u;
    if (hard) {
        const Outline inner = outlineAt(shape, steps, width, height);
        for (int y = 0; y < height; ++y) {
            QRgb* row = rowOf(result, y);
            for (int x = 0; x < width; ++x) {
                if (holds(inner, x, y))
                    row[x] = c2;
            }
        }
    } else {
        std::vector<QRgb> colours;
        for (int m = 0; m <= steps; ++m)
            colours.push_back(rgbPixel(byteAt(qRed(c1), qRed(c2), m, steps), byteAt(qGreen(c1), qGreen(c2), m, steps),
                                       byteAt(qBlue(c1), qBlue(c2), m, steps)));
        fillSteps(result, shape, steps, colours);
    }
    if (frameMode)
        Convolve3x3(result, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 5);
    if (hard) {
        // Exactly color1 becomes white, then inverted: black; everything else white.
        for (int y = 0; y < height; ++y) {
            QRgb* row = rowOf(result, y);
            for (int x = 0; x < width; ++x)
                row[x] = row[x] == c1 ? rgbPixel(0, 0, 0) : rgbPixel(255, 255, 255);
        }
        // This kernel covers the four direct neighbours without the centre, with weights summing
        // to 4.
        Convolve3x3(result, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 4);
    }
    return result;
}

} // namespace vem::imaging
