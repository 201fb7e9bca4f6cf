// The 3 x 3 convolution every filter effect goes through.
#include "platform/imaging/passes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vem::imaging {

namespace {

// Truncating division by a fixed divisor in one multiplication, exact for dividends below 2^31
// in magnitude (Granlund and Montgomery): with 2^(L-1) < D <= 2^L and m = floor(2^(31+L) / D) + 1,
// floor(a / D) = (a m) >> (31 + L) for 0 <= a < 2^31; the sign is put back afterwards. A division
// instruction per byte costs more than the rest of the convolution.
class FixedDivisor {
public:
    explicit FixedDivisor(qint64 divisor) : m_negative(divisor < 0)
    {
        const quint64 d = quint64(divisor < 0 ? -divisor : divisor); // 1 .. 2^31
        int l = 0;
        while ((quint64(1) << l) < d)
            ++l;
        m_shift = 31 + l;
        m_multiplier = (quint64(1) << m_shift) / d + 1;
    }

    int operator()(int n) const
    {
        const quint64 magnitude = quint64(n < 0 ? -qint64(n) : qint64(n));
        const int q = int((magnitude * m_multiplier) >> m_shift); // at most 2^31 - 1
        return (n < 0) != m_negative ? -q : q;
    }

private:
    bool m_negative;
    int m_shift = 0;
    quint64 m_multiplier = 0;
};

// Truncating division by 2^k: an arithmetic shift, after adding 2^k - 1 to a negative dividend.
struct ShiftDivisor {
    int shift;
    int operator()(int n) const { return (n + ((n >> 31) & ((1 << shift) - 1))) >> shift; }
};

struct PlainDivisor {
    qint64 divisor;
    qint64 operator()(qint64 n) const { return n / divisor; }
};

// ClampByte(q + a). With an addend of at most 2^24 either way it runs in 32 bits: q is limited
// to +-2^30 first, which changes no result.
inline int byteOf(qint64 q, qint64 add) { return ClampByte(q + add); }
inline int byteOf(int q, qint64 add) { return ClampByte(qint64(q) + add); }
inline int byteOf(int q, int add) { return std::clamp(std::clamp(q, -(1 << 30), 1 << 30) + add, 0, 255); }

// One kernel cell that is not zero: its weight, the row it reads (0 above, 1 the pixel's, 2
// below) and its column offset in a row with one border pixel on each side.
struct Tap {
    int weight;
    int row;
    int column;
};

// The picture is written in place from the top; the original rows above and at the current one
// are kept aside, with one border pixel each side repeating the edge pixel, as is the row below.
// Each row's sums are gathered colour by colour, one kernel cell at a time.
template <typename Sum, typename Divide, typename Add>
void convolve(QImage& image, const Kernel3x3& kernel, const Divide& divide, const Add (&addends)[3])
{
    const int w = image.width(), h = image.height();
    const size_t stride = size_t(w) + 2;
    std::vector<Tap> taps;
    for (int i = 0; i < 9; ++i)
        if (kernel[size_t(i)] != 0)
            taps.push_back({kernel[size_t(i)], i / 3, i % 3});
    std::vector<QRgb> kept(3 * stride);
    QRgb* lines[3] = {kept.data(), kept.data() + stride, kept.data() + 2 * stride};
    std::vector<Sum> sums(3 * size_t(w));
    Sum* const red = sums.data();
    Sum* const green = red + w;
    Sum* const blue = green + w;
    image.bits(); // detached once, before any row is read
    auto load = [&](QRgb* to, int y) {
        const QRgb* from = rowOf(std::as_const(image), std::clamp(y, 0, h - 1));
        to[0] = from[0];
        std::copy_n(from, w, to + 1);
        to[w + 1] = from[w - 1];
    };
    load(lines[0], -1);
    load(lines[1], 0);
    for (int y = 0; y < h; ++y) {
        load(lines[2], y + 1);
        std::fill(sums.begin(), sums.end(), Sum(0));
        for (const Tap& t : taps) {
            const Sum weight = Sum(t.weight);
            const QRgb* from = lines[t.row] + t.column;
            for (int x = 0; x < w; ++x) {
                const QRgb p = from[x];
                red[x] += weight * Sum((p >> 16) & 0xff);
                green[x] += weight * Sum((p >> 8) & 0xff);
                blue[x] += weight * Sum(p & 0xff);
            }
        }
        QRgb* row = rowOf(image, y);
        for (int x = 0; x < w; ++x)
            row[x] = rgbPixel(byteOf(divide(red[x]), addends[0]), byteOf(divide(green[x]), addends[1]),
                              byteOf(divide(blue[x]), addends[2]));
        std::swap(lines[0], lines[1]);
        std::swap(lines[1], lines[2]);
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
    const int smallAddends[3] = {addRed, addGreen, addBlue};
    const bool small = std::ranges::all_of(smallAddends, [](int a) { return std::abs(qint64(a)) <= (1 << 24); });
    const qint64 d = divisor == 0 ? 1 : divisor;
    qint64 weight = 0;
    for (int cell : kernel)
        weight += std::abs(qint64(cell));
    const bool shift = d > 0 && d <= (1 << 30) && std::has_single_bit(quint64(d));
    // Narrower sums are quicker; the largest sum is 255 times the cells' absolute total. The
    // effects' own kernels fit 16 bits, which vector instructions multiply twice as many at a
    // time as 32 (and plain x86-64 without emulation).
    if (255 * weight > std::numeric_limits<int>::max())
        convolve<qint64>(image, kernel, PlainDivisor{d}, addends);
    else if (!small)
        convolve<int>(image, kernel, FixedDivisor(d), addends);
    else if (255 * weight <= std::numeric_limits<qint16>::max() && shift)
        convolve<qint16>(image, kernel, ShiftDivisor{std::countr_zero(quint64(d))}, smallAddends);
    else if (255 * weight <= std::numeric_limits<qint16>::max())
        convolve<qint16>(image, kernel, FixedDivisor(d), smallAddends);
    else if (shift)
        convolve<int>(image, kernel, ShiftDivisor{std::countr_zero(quint64(d))}, smallAddends);
    else
        convolve<int>(image, kernel, FixedDivisor(d), smallAddends);
}

} // namespace vem::imaging
