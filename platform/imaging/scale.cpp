// The size rule for pictures larger than their area, and the nearest-pixel stretch.
#include "platform/imaging/picture.h"
#include "platform/imaging/whole_rounding.h"

#include <algorithm>

namespace vem::imaging {

QSize ScalePictureToFit(const QSize& picture, const QSize& area)
{
    // Negative sides count as 0.
    const qint64 w = std::max(picture.width(), 0);
    const qint64 h = std::max(picture.height(), 0);
    if (w <= area.width() && h <= area.height())
        return QSize(int(w), int(h));
    // At least 1, so an empty area still gives a 1-pixel side and never a zero size.
    const qint64 side = std::max(std::min(area.width(), area.height()), 1);
    if (w == h)
        return QSize(int(side), int(side));
    if (h > w)
        return QSize(int(std::max<qint64>(divideRoundHalfEven(w * side, h), 1)), int(side));
    return QSize(int(side), int(std::max<qint64>(divideRoundHalfEven(h * side, w), 1)));
}

QImage scalePicture(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Converted to a 32-bit format so that every row can be read as QRgb words.
    const QImage source = image.convertToFormat(format);
    QImage target(size, format);
    if (target.isNull())
        return QImage();
    target.setDotsPerMeterX(source.dotsPerMeterX());
    target.setDotsPerMeterY(source.dotsPerMeterY());
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    const qint64 tw = size.width();
    const qint64 th = size.height();
    for (qint64 y = 0; y < th; ++y) {
        // The source row nearest the target row's centre is floor((2y + 1) sh / 2th), always below
        // sh. Shrinking 3 rows to 2 takes rows 0 and 2.
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(int((2 * y + 1) * sh / (2 * th))));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(int(y)));
        for (qint64 x = 0; x < tw; ++x)
            to[x] = from[(2 * x + 1) * sw / (2 * tw)];
    }
    return target;
}

} // namespace vem::imaging
