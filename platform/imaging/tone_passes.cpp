// The byte-wise passes (tone, grey, inversion, posterize, solarize) and the two blends.
#include "platform/imaging/passes.h"
#include "platform/imaging/whole_rounding.h"

#include <cstdlib>
#include <vector>

namespace vem::imaging {

namespace {

// A 256-entry table of byteOf(c), with each result cut to a byte.
template <typename F>
ByteTable tableOf(F byteOf)
{
    ByteTable table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = uchar(byteOf(c));
    return table;
}

// d moved toward e by Round(weight |e - d| / scale).
int moveToward(int d, int e, int weight, int scale)
{
    // Rounding the distance half to even from d's side keeps the move symmetric. d = 10, e = 15 at
    // weight 50 of 100 moves by round(2.5) = 2, to 12.
    if (d < e)
        return d + int(divideRoundHalfEven(qint64(weight) * (e - d), scale));
    return d - int(divideRoundHalfEven(qint64(weight) * (d - e), scale));
}

// `image` at `size`: cropped, or extended with black; shared, not copied, when it fits.
QImage atSize(const QImage& image, QSize size)
{
    // The copy shares the caller's pixels, and makeRgb32 replaces only this local one.
    QImage source = image;
    makeRgb32(source);
    if (source.size() == size)
        return source;
    // Parts the source does not reach stay black.
    QImage result = filledPicture(size.width(), size.height(), 0);
    const int w = MinInt(size.width(), source.width());
    for (int y = 0, h = MinInt(size.height(), source.height()); y < h; ++y)
        std::copy_n(rowOf(source, y), w, rowOf(result, y));
    return result;
}

} // namespace

ByteTable additionTable(int add) { return tableOf([add](int c) { return ClampByte(qint64(c) + add); }); }

ByteTable contrastTable(int amount)
{
    // Positive amounts push bytes away from 127 ten times harder than negative ones pull them in.
    // With amount 1, 255 moves by 1280 / 255 = 5 and is clamped to 255. With amount -100, 255
    // becomes 205 and 0 becomes 49.
    const qint64 a = amount > 0 ? 10 * qint64(amount) : qint64(amount);
    return tableOf([a](int c) {
        const qint64 d = std::abs(127 - c) * a / 255;
        return c > 127 ? ClampByte(c + d) : ClampByte(c - d);
    });
}

ByteTable posterizeTable(int amount)
{
    // Each byte goes to the nearest multiple of b, with ties to the even quotient. b = 64 maps 96
    // to 128, and 255 to 256, which is clamped to 255. Amount 0 or below gives b = 1, which
    // changes nothing.
    const int b = ClampByte(amount) == 0 ? 1 : ClampByte(amount);
    return tableOf([b](int c) { return ClampByte(b * divideRoundHalfEven(c, b)); });
}

ByteTable followedBy(const ByteTable& first, const ByteTable& second)
{
    return tableOf([&](int c) { return second[first[size_t(c)]]; });
}

void ChangeRgbPass(QImage& image, int red, int green, int blue)
{
    makeRgb32(image);
    const ByteTable r = additionTable(red), g = additionTable(green), b = additionTable(blue);
    mapBytes(image, r.data(), g.data(), b.data());
}

int grayOf(QRgb pixel)
{
    // The weights sum to 100, so the grey stays within 0..255.
    return int(divideRoundHalfEven(30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel), 100));
}

void GrayScalePass(QImage& image)
{
    makeRgb32(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const int grey = grayOf(row[x]);
            row[x] = rgbPixel(grey, grey, grey);
        }
    }
}

void ContrastPass(QImage& image, int amount)
{
    makeRgb32(image);
    mapBytes(image, contrastTable(amount).data());
}

void SaturationPass(QImage& image, int s)
{
    makeRgb32(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = row[x];
            // g is the truncated mean of the three bytes. Each byte keeps s / 128 of its distance
            // from g, truncated toward zero: s = 0 gives grey, 128 no change, and 256 doubles the
            // distance.
            const int g = (qBlue(p) + qGreen(p) + qRed(p)) / 3;
            auto byteOf = [g, s](int c) { return ClampByte(g + qint64(c - g) * s / 128); };
            row[x] = rgbPixel(byteOf(qRed(p)), byteOf(qGreen(p)), byteOf(qBlue(p)));
        }
    }
}

void InvertPass(QImage& image)
{
    makeRgb32(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x)
            row[x] ^= 0x00ffffffu;
    }
}

void PosterizePass(QImage& image, int amount)
{
    makeRgb32(image);
    mapBytes(image, posterizeTable(amount).data());
}

void SolarizePass(QImage& image, int percent)
{
    makeRgb32(image);
    // The mask byte min(c, 255 - c) depends on c alone, and so does the blend toward it: one
    // table holds both steps.
    const int p = std::clamp(int(quint8(percent)), 1, 100);
    const ByteTable table = tableOf([p](int c) { return moveToward(c, MinInt(c, 255 - c), p, 100); });
    mapBytes(image, table.data());
}

QImage BlendBitmaps(QImage first, const QImage& second, int percent)
{
    makeRgb32(first);
    const int p = std::clamp(int(quint8(percent)), 1, 100);
    QImage converted;
    // The picture is converted only when it is not already RGB32; the reference then binds to the
    // copy held in converted.
    const QImage& other = second.format() == QImage::Format_RGB32 ? second : (converted = second.convertToFormat(QImage::Format_RGB32));
    // Every d, e pair's step, looked up rather than divided per byte.
    std::array<std::array<uchar, 256>, 256> step{};
    for (int d = 0; d < 256; ++d) {
        for (int e = 0; e < 256; ++e)
            step[size_t(d)][size_t(e)] = uchar(moveToward(d, e, p, 100));
    }
    // Only the overlap of the two pictures is blended; the rest of first keeps its pixels.
    const int w = MinInt(first.width(), other.width());
    for (int y = 0, h = MinInt(first.height(), other.height()); y < h; ++y) {
        QRgb* row = rowOf(first, y);
        const QRgb* from = rowOf(other, y);
        for (int x = 0; x < w; ++x) {
            const QRgb d = row[x], e = from[x];
            row[x] = rgbPixel(step[size_t(qRed(d))][size_t(qRed(e))], step[size_t(qGreen(d))][size_t(qGreen(e))],
                              step[size_t(qBlue(d))][size_t(qBlue(e))]);
        }
    }
    return first;
}

QImage BlendThroughMask(QImage first, const QImage& second, const QImage& mask)
{
    makeRgb32(first);
    if (first.isNull())
        return first;
    // second and mask are cropped or padded with black to first's size. A black mask pixel moves
    // nothing, so padded parts keep first's colours.
    const QImage other = atSize(second, first.size());
    const QImage weights = atSize(mask, first.size());
    // Round(g |e - d| / 255) for every grey g and distance |e - d|, and the grey of every
    // weighted sum 30 red + 59 green + 11 blue.
    static const auto share = [] {
        // Built once at the first call; initialising a function-local static is thread-safe.
        std::vector<uchar> table(256 * 256);
        for (int g = 0; g < 256; ++g)
            for (int distance = 0; distance < 256; ++distance)
                table[size_t(g * 256 + distance)] = uchar(divideRoundHalfEven(qint64(g) * distance, 255));
        return table;
    }();
    static const auto greyOfSum = [] {
        std::vector<uchar> table(100 * 255 + 1);
        for (size_t sum = 0; sum < table.size(); ++sum)
            table[sum] = uchar(divideRoundHalfEven(qint64(sum), 100));
        return table;
    }();
    auto toward = [](int d, int e, const uchar* step) { return d < e ? d + step[e - d] : d - step[d - e]; };
    for (int y = 0; y < first.height(); ++y) {
        QRgb* row = rowOf(first, y);
        const QRgb* from = rowOf(other, y);
        const QRgb* grey = rowOf(weights, y);
        for (int x = 0, w = first.width(); x < w; ++x) {
            const QRgb m = grey[x];
            // The mask pixel's grey picks a row of share. White (255) moves each byte the whole
            // distance to second, since 255 * d / 255 = d.
            const uchar* step = share.data() + 256 * size_t(greyOfSum[size_t(30 * qRed(m) + 59 * qGreen(m) + 11 * qBlue(m))]);
            const QRgb d = row[x], e = from[x];
            row[x] = rgbPixel(toward(qRed(d), qRed(e), step), toward(qGreen(d), qGreen(e), step), toward(qBlue(d), qBlue(e), step));
        }
    }
    return first;
}

} // namespace vem::imaging
