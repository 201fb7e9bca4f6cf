// Row walking over opaque RGB32 pictures: the helpers every picture pass is written with.
#pragma once

#include <QImage>
#include <QRandomGenerator>

#include <algorithm>

namespace vem::imaging {

//! A whole number limited to 0..255.
inline int ClampByte(qint64 value) { return int(std::clamp<qint64>(value, 0, 255)); }

//! The smaller of two whole numbers.
inline int MinInt(int a, int b) { return a < b ? a : b; }

inline QRgb rgbPixel(int red, int green, int blue)
{
    return 0xff000000u | quint32(red) << 16 | quint32(green) << 8 | quint32(blue);
}

inline QRgb* rowOf(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
inline const QRgb* rowOf(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

//! Makes `image` an opaque Format_RGB32 picture (the effects' one pixel format); a picture with
//! an alpha channel loses it.
inline void makeRgb32(QImage& image)
{
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

//! A W x H Format_RGB32 picture whose pixels are not yet set; null for an empty size. A large
//! one lies in 2 MB memory pages where the system gives them on request: written for the first
//! time, a 2000 x 1500 picture otherwise takes 3,000 page faults, which cost more than most
//! effects' own work.
QImage newPicture(int width, int height);

//! A W x H opaque picture filled with `colour`; null for an empty size.
inline QImage filledPicture(int width, int height, QRgb colour)
{
    QImage image = newPicture(width, height);
    if (!image.isNull())
        image.fill(colour | 0xff000000u);
    return image;
}

//! random(n): a whole number from 0 to n - 1 drawn from `generator` (a QRandomGenerator, or
//! anything with its generate() and generate64()), 0 for n <= 0.
template <typename Generator>
qint64 randomBelow(Generator& generator, qint64 n)
{
    if (n <= 0)
        return 0;
    if (n <= qint64(0xffffffff))
        return qint64((quint64(generator.generate()) * quint64(n)) >> 32);
    return qint64(generator.generate64() % quint64(n));
}

//! Every pixel through three byte tables, one for each colour.
inline void mapBytes(QImage& image, const uchar* red, const uchar* green, const uchar* blue)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = row[x];
            row[x] = rgbPixel(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)]);
        }
    }
}

//! Every pixel through one table for all three colours.
inline void mapBytes(QImage& image, const uchar* table) { mapBytes(image, table, table, table); }

} // namespace vem::imaging
