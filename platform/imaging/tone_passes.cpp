// The byte-wise passes (tone, grey, inversion, posterize, solarize mask) and the two blends.
#include "platform/imaging/passes.h"
#include "platform/imaging/whole_rounding.h"

#include <cstdlib>

namespace vem::imaging {

namespace {

using ByteTable = std::array<uchar, 256>;

template <typename F>
ByteTable tableOf(F byteOf)
{
    ByteTable table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = uchar(byteOf(c));
    return table;
}

ByteTable additionTable(int add) { return tableOf([add](int c) { return ClampByte(qint64(c) + add); }); }

// d moved toward e by Round(weight |e - d| / scale).
int moveToward(int d, int e, int weight, int scale)
{
    if (d < e)
        return d + int(divideRoundHalfEven(qint64(weight) * (e - d), scale));
    return d - int(divideRoundHalfEven(qint64(weight) * (d - e), scale));
}

// `image` at `size`: cropped, or extended with black.
QImage atSize(const QImage& image, QSize size)
{
    QImage source = image;
    makeRgb32(source);
    if (source.size() == size)
        return source;
    QImage result = filledPicture(size.width(), size.height(), 0);
    const int w = MinInt(size.width(), source.width());
    for (int y = 0, h = MinInt(size.height(), source.height()); y < h; ++y)
        std::copy_n(rowOf(source, y), w, rowOf(result, y));
    return result;
}

} // namespace

void ChangeRgbPass(QImage& image, int red, int green, int blue)
{
    makeRgb32(image);
    const ByteTable r = additionTable(red), g = additionTable(green), b = additionTable(blue);
    mapBytes(image, r.data(), g.data(), b.data());
}

int grayOf(QRgb pixel)
{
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
    const qint64 a = amount > 0 ? 10 * qint64(amount) : qint64(amount);
    const ByteTable table = tableOf([a](int c) {
        const qint64 d = std::abs(127 - c) * a / 255;
        return c > 127 ? ClampByte(c + d) : ClampByte(c - d);
    });
    mapBytes(image, table.data());
}

void SaturationPass(QImage& image, int s)
{
    makeRgb32(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = row[x];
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
    const int b = ClampByte(amount) == 0 ? 1 : ClampByte(amount);
    const ByteTable table = tableOf([b](int c) { return ClampByte(b * divideRoundHalfEven(c, b)); });
    mapBytes(image, table.data());
}

void SolarizeMaskPass(QImage& image)
{
    makeRgb32(image);
    const ByteTable table = tableOf([](int c) { return MinInt(c, 255 - c); });
    mapBytes(image, table.data());
}

QImage BlendBitmaps(const QImage& first, const QImage& second, int percent)
{
    QImage result = first;
    makeRgb32(result);
    const int p = std::clamp(int(quint8(percent)), 1, 100);
    QImage other = second;
    makeRgb32(other);
    // Every d, e pair's step, looked up rather than divided per byte.
    std::array<std::array<uchar, 256>, 256> step{};
    for (int d = 0; d < 256; ++d) {
        for (int e = 0; e < 256; ++e)
            step[size_t(d)][size_t(e)] = uchar(moveToward(d, e, p, 100));
    }
    const int w = MinInt(result.width(), other.width());
    for (int y = 0, h = MinInt(result.height(), other.height()); y < h; ++y) {
        QRgb* row = rowOf(result, y);
        const QRgb* from = rowOf(other, y);
        for (int x = 0; x < w; ++x) {
            const QRgb d = row[x], e = from[x];
            row[x] = rgbPixel(step[size_t(qRed(d))][size_t(qRed(e))], step[size_t(qGreen(d))][size_t(qGreen(e))],
                              step[size_t(qBlue(d))][size_t(qBlue(e))]);
        }
    }
    return result;
}

QImage BlendThroughMask(const QImage& first, const QImage& second, const QImage& mask)
{
    QImage result = first;
    makeRgb32(result);
    if (result.isNull())
        return result;
    const QImage other = atSize(second, result.size());
    const QImage weights = atSize(mask, result.size());
    for (int y = 0; y < result.height(); ++y) {
        QRgb* row = rowOf(result, y);
        const QRgb* from = rowOf(other, y);
        const QRgb* by = rowOf(weights, y);
        for (int x = 0, w = result.width(); x < w; ++x) {
            const int g = grayOf(by[x]);
            const QRgb d = row[x], e = from[x];
            row[x] = rgbPixel(moveToward(qRed(d), qRed(e), g, 255), moveToward(qGreen(d), qGreen(e), g, 255),
                              moveToward(qBlue(d), qBlue(e), g, 255));
        }
    }
    return result;
}

} // namespace vem::imaging
