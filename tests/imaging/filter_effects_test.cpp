// The 3 x 3 filter effects: every kernel as its effect applies it, the border, the directions of
// the compass edges and embosses, and sums that 32 bits cannot hold.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"
#include "tests/imaging/picture_rows.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace vem::imaging;
using namespace vem::imaging::test;

namespace {

using Effect = std::function<void(QImage&)>;

// A mid-grey picture with one bright pixel in the middle and one in the top-left corner.
QImage twoImpulses()
{
    // 7 x 7, so the centre impulse has a full ring of neighbours away from the border, while the
    // corner one makes every kernel read past two edges; its channels differ, so a kernel applied
    // to the wrong channel shows.
    QImage image(7, 7, QImage::Format_RGB32);
    image.fill(qRgb(90, 90, 90));
    image.setPixel(3, 3, qRgb(250, 200, 10));
    image.setPixel(0, 0, qRgb(20, 240, 130));
    return image;
}

// The kernel applied pixel by pixel, the way it reads on paper: rows top to bottom, each left
// to right, neighbours beyond the border taken from the nearest edge pixel.
QImage convolvedByHand(const QImage& image, const Kernel3x3& k, int divisor, int add, bool grey)
{
    // Same size and format as the input; every pixel is overwritten below, and the sums read only
    // from `image`, never from partial results.
    QImage result = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // 64-bit sums: nine cells of 2147483647 times 255 reach about 4.9e12, far past 32
            // bits.
            qint64 sum[3] = {0, 0, 0};
            for (int cell = 0; cell < 9; ++cell) {
                // cell % 3 - 1 and cell / 3 - 1 give the column and row offsets, so cell 0 is the
                // upper-left neighbour and cell 5 the right one; the clamps repeat the edge pixel,
                // so at (0, 0) cells 0, 1, 3 and 4 all read the corner itself.
                const QRgb p = image.pixel(std::clamp(x + cell % 3 - 1, 0, image.width() - 1),
                                           std::clamp(y + cell / 3 - 1, 0, image.height() - 1));
                sum[0] += qint64(k[size_t(cell)]) * qRed(p);
                sum[1] += qint64(k[size_t(cell)]) * qGreen(p);
                sum[2] += qint64(k[size_t(cell)]) * qBlue(p);
            }
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = int(std::clamp<qint64>(sum[i] / divisor + add, 0, 255));
            if (grey) {
                // Grey is the 30/59/11 weighting of the clamped channels, rounded to nearest with
                // halves going to the even value: n = 12350 gives 124, n = 12250 gives 122.
                const int n = 30 * c[0] + 59 * c[1] + 11 * c[2];
                const int g = n / 100 + (n % 100 > 50 || (n % 100 == 50 && (n / 100) % 2 == 1) ? 1 : 0);
                c[0] = c[1] = c[2] = g;
            }
            result.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Kernel3x3)

class FilterEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void kernelOfEffect_data();
    void kernelOfEffect();
    void directionsOnBlack_data();
    void directionsOnBlack();
    void largeKernelCells_data();
    void largeKernelCells();
};

void FilterEffectsTest::kernelOfEffect_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<Kernel3x3>("kernel");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("addend");
    QTest::addColumn<bool>("grey");
    // Adds one row; addend defaults to 0 and grey to false, which every row but the grey embosses
    // keeps.
    auto row = [](const char* name, Effect e, Kernel3x3 k, int d, int add = 0, bool grey = false) {
        QTest::newRow(name) << e << k << d << add << grey;
    };
    // The divisors match the kernel sums (8 here, 16 for soften, 6, 32, 8 for sharpen, 2 for draft
    // outlines), so a flat region keeps its value; hi pass and edge enhance sum to 1, laplace to
    // 0, and they take 1.
    row("anti alias", ai_AntiAlias, {0, 1, 0, 1, 4, 1, 0, 1, 0}, 8);
    row("hi pass", ai_HiPass, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1);
    row("laplace", ai_Laplace, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1);
    row("sharpen", ai_Sharpen, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8);
    row("soften", ai_Soften, {2, 2, 2, 2, 0, 2, 2, 2, 2}, 16);
    row("soften less", ai_SoftenLess, {0, 1, 0, 1, 2, 1, 0, 1, 0}, 6);
    row("blur", ai_Blur, {3, 3, 3, 3, 8, 3, 3, 3, 3}, 32);
    row("edge enhance", ai_EdgeEnhance, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1);
    row("draft outlines", ai_DraftOutlines, {3, 0, 3, 0, -10, 0, 3, 0, 3}, 2);
    // A lopsided kernel summing to -1: reading it mirrored or transposed gives other numbers. The
    // effect gets the same nine values and divisor 3 as the reference.
    row("custom asymmetric", [](QImage& i) { ai_CustomFilter(i, {1, 2, 3, -4, 5, -6, 7, 0, -9}, 3); },
        {1, 2, 3, -4, 5, -6, 7, 0, -9}, 3);
    using D = TaiDirection;
    // The loop turns the index into TaiDirection with D(d), so this order must follow the enum's
    // values 0 to 7. Each kernel sums to 0 and takes divisor 1.
    const std::pair<const char*, Kernel3x3> edges[] = {
        {"find edges left", {-1, 1, 1, -1, -2, 1, -1, 1, 1}},
        {"find edges right", {1, 1, -1, 1, -2, -1, 1, 1, -1}},
        {"find edges up", {-1, -1, -1, 1, -2, 1, 1, 1, 1}},
        {"find edges down", {1, 1, 1, 1, -2, 1, -1, -1, -1}},
        {"find edges up left", {-1, -1, 1, -1, -2, 1, 1, 1, 1}},
        {"find edges up right", {1, -1, -1, 1, -2, -1, 1, 1, 1}},
        {"find edges down left", {1, 1, 1, -1, -2, 1, -1, -1, 1}},
        {"find edges down right", {1, 1, 1, 1, -2, -1, 1, -1, -1}},
    };
    for (int d = 0; d < 8; ++d)
        row(edges[d].first, [d](QImage& i) { ai_FindEdges(i, D(d)); }, edges[d].second, 1);
    // Emboss: +A and -A on two opposite neighbours, centre 1 in colour, grey on 125 otherwise.
    const std::pair<const char*, Kernel3x3> embosses[] = {
        {"emboss left", {0, 0, 0, 3, 0, -3, 0, 0, 0}},
        {"emboss right", {0, 0, 0, -3, 0, 3, 0, 0, 0}},
        {"emboss up", {0, 3, 0, 0, 0, 0, 0, -3, 0}},
        {"emboss down", {0, -3, 0, 0, 0, 0, 0, 3, 0}},
        {"emboss up left", {3, 0, 0, 0, 0, 0, 0, 0, -3}},
        {"emboss up right", {0, 0, 3, 0, 0, 0, -3, 0, 0}},
        {"emboss down left", {0, 0, -3, 0, 0, 0, 3, 0, 0}},
        {"emboss down right", {-3, 0, 0, 0, 0, 0, 0, 0, 3}},
    };
    // The colour row keeps the centre pixel (cell 4 set to 1) and adds nothing; the grey row
    // leaves the centre 0, adds 125 and greys the result. Both pass amount 3, the magnitude in
    // these kernels.
    for (int d = 0; d < 8; ++d) {
        Kernel3x3 colour = embosses[d].second;
        colour[4] = 1;
        row(embosses[d].first, [d](QImage& i) { ai_Emboss(i, 3, D(d), true); }, colour, 1);
        const QByteArray grey = QByteArray(embosses[d].first) + " grey";
        row(grey.constData(), [d](QImage& i) { ai_Emboss(i, 3, D(d), false); }, embosses[d].second, 1, 125, true);
    }
}

void FilterEffectsTest::kernelOfEffect()
{
    QFETCH(Effect, effect);
    QFETCH(Kernel3x3, kernel);
    QFETCH(int, divisor);
    QFETCH(int, addend);
    QFETCH(bool, grey);
    QImage picture = twoImpulses();
    effect(picture);
    // A fresh twoImpulses() goes to the reference, since the effect changed `picture` in place.
    COMPARE_PICTURES(picture, convolvedByHand(twoImpulses(), kernel, divisor, addend, grey));
}

// The directions pinned down as pictures, one bright pixel on black.
void FilterEffectsTest::directionsOnBlack_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QImage>("expected");
    // The lone 100 sits at (2, 2). Output (1, 1) reads it through cell 8, weight 1, giving 100;
    // output (3, 1) reads it through cell 6, weight -1, and clamps to 0.
    QTest::newRow("find edges left: bright at the pixel's right")
        << Effect([](QImage& i) { ai_FindEdges(i, TaiDirection::aiLeft); })
        << greyPictureOf(5, 5, {0, 0, 0, 0, 0,  0, 100, 100, 0, 0,  0, 100, 0, 0, 0,  0, 100, 100, 0, 0,  0, 0, 0, 0, 0});
    // With amount 1 the kernel holds 1 above, 1 in the centre and -1 below: (2, 3) sees the bright
    // pixel above it and gets 100, while (2, 1) sees it below and clamps to 0.
    QTest::newRow("emboss up: raised below")
        << Effect([](QImage& i) { ai_Emboss(i, 1, TaiDirection::aiUp, true); })
        << greyPictureOf(5, 5, {0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 100, 0, 0,  0, 0, 100, 0, 0,  0, 0, 0, 0, 0});
    // Grey adds 125 everywhere: (1, 1) reads the bright pixel with weight +1 and gets 225, (3, 3)
    // with weight -1 and gets 25; equal channels grey to themselves.
    QTest::newRow("emboss down right grey")
        << Effect([](QImage& i) { ai_Emboss(i, 1, TaiDirection::aiDownRight, false); })
        << greyPictureOf(5, 5, {125, 125, 125, 125, 125,  125, 225, 125, 125, 125,  125, 125, 125, 125, 125,
                                125, 125, 125, 25, 125,  125, 125, 125, 125, 125});
}

void FilterEffectsTest::directionsOnBlack()
{
    QFETCH(Effect, effect);
    QFETCH(QImage, expected);
    QImage picture = greyPictureOf(5, 5, {0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 100, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0});
    effect(picture);
    COMPARE_PICTURES(picture, expected);
}

void FilterEffectsTest::largeKernelCells_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Kernel3x3>("kernel");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QImage>("expected");
    // The largest 32-bit int; the expected values below hold only if the cell products and their
    // sums do not wrap at 32 bits.
    const int big = 2147483647;
    const Kernel3x3 bigCells{big, big, big, big, big, big, big, big, big};
    const Kernel3x3 negativeCells{-big, -big, -big, -big, -big, -big, -big, -big, -big};
    // In the first row below, x = 2 sees the 5 in three cells and x = 3 in six, so both sums are
    // positive and clamp to 255, while x = 0 and 1 never reach it.
    const QImage ramp = greyPictureOf(4, 1, {1, 2, 3, 4});
    // Six cells of 5 times the largest Integer wrap to -30 in 32 bits.
    QTest::newRow("largest cells, divisor 0") << greyPictureOf(4, 1, {0, 0, 0, 5}) << bigCells << 0
                                              << greyPictureOf(4, 1, {0, 0, 255, 255});
    // Each output is big times the sum of its three clamped columns over three identical rows,
    // divided by big: at x = 0 the columns read 1, 1, 2, so 3 x 4 = 12; at x = 3 they read 3, 4,
    // 4, giving 33.
    QTest::newRow("largest cells over themselves") << ramp << bigCells << big << greyPictureOf(4, 1, {12, 18, 27, 33});
    QTest::newRow("negative cells over themselves") << ramp << negativeCells << -big << greyPictureOf(4, 1, {12, 18, 27, 33});
    // An all-ones kernel gives the same sums as the big cells over themselves, so divisor 0 here
    // must act as 1.
    QTest::newRow("divisor 0 divides by 1") << ramp << Kernel3x3{1, 1, 1, 1, 1, 1, 1, 1, 1} << 0 << greyPictureOf(4, 1, {12, 18, 27, 33});
    QTest::newRow("identity, divisor 0") << ramp << Kernel3x3{0, 0, 0, 0, 1, 0, 0, 0, 0} << 0 << ramp;
}

void FilterEffectsTest::largeKernelCells()
{
    QFETCH(QImage, picture);
    QFETCH(Kernel3x3, kernel);
    QFETCH(int, divisor);
    QFETCH(QImage, expected);
    ai_CustomFilter(picture, kernel, divisor);
    COMPARE_PICTURES(picture, expected);
}

QTEST_GUILESS_MAIN(FilterEffectsTest)
#include "filter_effects_test.moc"
