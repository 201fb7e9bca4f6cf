// Tiny pictures for the effect tests, written and compared as text so a failure shows pixels.
#pragma once

#include <QImage>
#include <QStringList>

#include <vector>

namespace vem::imaging::test {

//! A W x H opaque picture from its pixels, rows top to bottom.
inline QImage pictureOf(int width, int height, const std::vector<QRgb>& pixels)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i)
        image.setPixel(i % width, i / width, pixels[size_t(i)] | 0xff000000u);
    return image;
}

//! A grey picture from its grey values, rows top to bottom.
inline QImage greyPictureOf(int width, int height, const std::vector<int>& greys)
{
    std::vector<QRgb> pixels;
    for (int g : greys)
        pixels.push_back(qRgb(g, g, g));
    return pictureOf(width, height, pixels);
}

//! The picture as text: its size, then per row "r,g,b" pixels, or a single number for grey ones.
inline QString describe(const QImage& image)
{
    QStringList rows{QStringLiteral("%1x%2 format %3").arg(image.width()).arg(image.height()).arg(int(image.format()))};
    for (int y = 0; y < image.height(); ++y) {
        QStringList row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row << (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)
                        ? QString::number(qRed(p))
                        : QStringLiteral("%1,%2,%3").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)));
        }
        rows << row.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace vem::imaging::test

#define COMPARE_PICTURES(actual, expected) \
    QCOMPARE(vem::imaging::test::describe(actual), vem::imaging::test::describe(expected))
