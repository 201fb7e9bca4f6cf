// The 3 x 3 convolution every filter effect goes through.
#include "platform/imaging/passes.h"

#include <cstdlib>
#include <limits>
#include <vector>

namespace vem::imaging {

namespace {

// The picture with a one-pixel border repeating its edge pixels, (W + 2) x (H + 2).
std::vector<QRgb> bordered(const QImage& image)
{
    const int w = image.width(), h = image.height();
    const size_t stride = size_t(w) + 2;
    std::vector<QRgb> work(stride * (size_t(h) + 2));
    for (int y = -1; y <= h; ++y) {
        const QRgb* from = rowOf(image, std::clamp(y, 0, h - 1));
        QRgb* to = work.data() + size_t(y + 1) * stride;
        to[0] = from[0];
        std::copy_n(from, w, to + 1);
        to[w + 1] = from[w - 1];
    }
    return work;
}

template <typename Sum>
void convolve(QImage& image, const Kernel3x3& kernel, qint64 divisor, const qint64 (&addends)[3])
{
    const std::vector<QRgb> work = bordered(image);
    const size_t stride = size_t(image.width()) + 2;
    const Sum dv = Sum(divisor);
    Sum k[9];
    for (int i = 0; i < 9; ++i)
        k[i] = Sum(kernel[size_t(i)]);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* above = work.data() + size_t(y) * stride;
        const QRgb* middle = above + stride;
        const QRgb* below = middle + stride;
        QRgb* row = rowOf(image, y);
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p[9] = {above[x], above[x + 1], above[x + 2],  middle[x], middle[x + 1],
                               middle[x + 2], below[x], below[x + 1], below[x + 2]};
            Sum r = 0, g = 0, b = 0;
            for (int i = 0; i < 9; ++i) {
                r += k[i] * Sum(qRed(p[i]));
                g += k[i] * Sum(qGreen(p[i]));
                b += k[i] * Sum(qBlue(p[i]));
            }
            row[x] = rgbPixel(ClampByte(qint64(r / dv) + addends[0]),
                              ClampByte(qint64(g / dv) + addends[1]),
                              ClampByte(qint64(b / dv) + addends[2]));
        }
    }
}

} // namespace

void Convolve3x3(QImage& image, const Kernel3x3& kernel, int divisor, int addRed, int addGreen,
                 int addBlue)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    const qint64 addends[3] = {addRed, addGreen, addBlue};
    const qint64 d = divisor == 0 ? 1 : divisor;
    qint64 weight = 0;
    for (int cell : kernel)
        weight += std::abs(qint64(cell));
    // 32-bit sums are quicker; the largest sum is 255 times the cells' absolute total.
    if (255 * weight <= std::numeric_limits<int>::max())
        convolve<int>(image, kernel, d, addends);
    else
        convolve<qint64>(image, kernel, d, addends);
}

} // namespace vem::imaging
