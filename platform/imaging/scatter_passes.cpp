// The passes that move or disturb pixels: split blur, noise, spray and mosaic.
#include "platform/imaging/passes.h"

namespace vem::imaging {

void SplitBlurPass(QImage& image, int distance)
{
    makeRgb32(image);
    const int w = image.width(), h = image.height();
    if (image.isNull() || distance <= 0)
        return;
    // The offset stops short of the picture's size: a 5 x 3 picture with distance 10 gets a = 2.
    // Each pixel becomes the truncated mean of the four samples a rows and a columns away
    // diagonally.
    const int a = MinInt(distance, MinInt(w, h) - 1);
    for (int y = 0; y < h; ++y) {
        // A sample off the top or left falls back to the pixel's own row or column. One off the
        // bottom or right falls back to the last row or column. Rows are rewritten in place, so
        // samples from rows above, and from earlier columns of the same row, are already averaged.
        const QRgb* upper = rowOf(image, y - a >= 0 ? y - a : y);
        const QRgb* lower = rowOf(image, y + a < h ? y + a : h - 1);
        QRgb* row = rowOf(image, y);
        for (int x = 0; x < w; ++x) {
            const int left = x - a >= 0 ? x - a : x;
            const int right = x + a < w ? x + a : w - 1;
            const QRgb s[4] = {upper[left], lower[left], upper[right], lower[right]};
            row[x] = rgbPixel((qRed(s[0]) + qRed(s[1]) + qRed(s[2]) + qRed(s[3])) >> 2,
                              (qGreen(s[0]) + qGreen(s[1]) + qGreen(s[2]) + qGreen(s[3])) >> 2,
                              (qBlue(s[0]) + qBlue(s[1]) + qBlue(s[2]) + qBlue(s[3])) >> 2);
        }
    }
}

void ColorNoisePass(QImage& image, int amount, QRandomGenerator& random)
{
    makeRgb32(image);
    const qint64 shift = amount / 2;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = row[x];
            // Each byte gets its own draw from 0 to amount - 1, less amount / 2, so amount 10
            // gives -5..+4. The draws go blue, green, red per pixel. For amount <= 0 nothing is
            // drawn and each byte moves by -amount / 2 alone.
            const int blue = ClampByte(qBlue(p) + randomBelow(random, amount) - shift);
            const int green = ClampByte(qGreen(p) + randomBelow(random, amount) - shift);
            const int red = ClampByte(qRed(p) + randomBelow(random, amount) - shift);
            row[x] = rgbPixel(red, green, blue);
        }
    }
}

void MonoNoisePass(QImage& image, int amount, QRandomGenerator& random)
{
    makeRgb32(image);
    const qint64 shift = amount / 2;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = row[x];
            // One offset serves all three bytes, so the noise shifts brightness, not hue, until a
            // byte clamps.
            const qint64 n = randomBelow(random, amount) - shift;
            row[x] = rgbPixel(ClampByte(qRed(p) + n), ClampByte(qGreen(p) + n), ClampByte(qBlue(p) + n));
        }
    }
}

void SprayPass(QImage& image, int amount, QRandomGenerator& random)
{
    makeRgb32(image);
    if (image.isNull() || amount <= 0)
        return;
    // Samples come from this unchanged copy, so a moved pixel is never moved again.
    const QImage copy = image.copy();
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* from = rowOf(copy, y);
        for (int x = 0; x < w; ++x) {
            const qint64 r = randomBelow(random, amount);
            // With r below amount, sx and sy lie between x - r + 1 and x + r. When r is 0, the
            // later draws take nothing from the generator and the pixel stays in place.
            const qint64 sx = x + r - randomBelow(random, 2 * r);
            const qint64 sy = y + r - randomBelow(random, 2 * r);
            // The copy's pixel (sx, y) lands at (x, sy). An offset off the picture leaves that
            // target as it was.
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                rowOf(image, int(sy))[x] = from[sx];
        }
    }
}

void MosaicPass(QImage& image, int amount)
{
    makeRgb32(image);
    if (amount <= 1)
        return;
    const int w = image.width(), h = image.height();
    // Bands are amount rows high, and the last band takes what is left. Columns split the same
    // way: a 10-wide picture with amount 4 gives 4, 4, 2.
    for (int top = 0; top < h; top += MinInt(amount, h - top)) {
        const int bottom = top + MinInt(amount, h - top);
        QRgb* first = rowOf(image, top);
        for (int left = 0; left < w; left += amount)
            std::fill(first + left, first + left + MinInt(amount, w - left), first[left]);
        for (int y = top + 1; y < bottom; ++y)
            std::copy_n(first, w, rowOf(image, y));
    }
}

} // namespace vem::imaging
