// The 3 x 3 filter effects: fixed kernels, the caller's kernel, compass edges and embosses.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"

namespace vem::imaging {

// Here the weights sum to the divisor (8 of 8), so flat areas keep their colour. The same holds
// for the high pass, sharpen, soften, blur, edge-enhance and outline kernels.
void ai_AntiAlias(QImage& image) { Convolve3x3(image, {0, 1, 0, 1, 4, 1, 0, 1, 0}, 8); }
void ai_HiPass(QImage& image) { Convolve3x3(image, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1); }
// The weights sum to 0, so flat areas become black and only the changes in colour stay.
void ai_Laplace(QImage& image) { Convolve3x3(image, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1); }
void ai_Sharpen(QImage& image) { Convolve3x3(image, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8); }
void ai_Soften(QImage& image) { Convolve3x3(image, {2, 2, 2, 2, 0, 2, 2, 2, 2}, 16); }
void ai_SoftenLess(QImage& image) { Convolve3x3(image, {0, 1, 0, 1, 2, 1, 0, 1, 0}, 6); }
void ai_Blur(QImage& image) { Convolve3x3(image, {3, 3, 3, 3, 8, 3, 3, 3, 3}, 32); }
void ai_EdgeEnhance(QImage& image) { Convolve3x3(image, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1); }
void ai_DraftOutlines(QImage& image) { Convolve3x3(image, {3, 0, 3, 0, -10, 0, 3, 0, 3}, 2); }

void ai_CustomFilter(QImage& image, const std::array<int, 9>& filrerArray3x3, int divisor)
{
    // The kernel is used exactly as given, and a divisor of 0 is treated as 1.
    Convolve3x3(image, filrerArray3x3, divisor);
}

void ai_FindEdges(QImage& image, TaiDirection direction)
{
    // Every kernel's weights sum to 0, so a flat area becomes black and only edges facing the
    // chosen direction stay bright.
    static constexpr Kernel3x3 kernels[] = {
        {-1, 1, 1, -1, -2, 1, -1, 1, 1},    // aiLeft
        {1, 1, -1, 1, -2, -1, 1, 1, -1},    // aiRight
        {-1, -1, -1, 1, -2, 1, 1, 1, 1},    // aiUp
        {1, 1, 1, 1, -2, 1, -1, -1, -1},    // aiDown
        {-1, -1, 1, -1, -2, 1, 1, 1, 1},    // aiUpLeft
        {1, -1, -1, 1, -2, -1, 1, 1, 1},    // aiUpRight
        {1, 1, 1, -1, -2, 1, -1, -1, 1},    // aiDownLeft
        {1, 1, 1, 1, -2, -1, 1, -1, -1},    // aiDownRight
    };
    // The rows must follow the order of TaiDirection, because the enum value is the index.
    Convolve3x3(image, kernels[int(direction)], 1);
}

void ai_Emboss(QImage& image, quint8 amount, TaiDirection direction, bool isColor)
{
    // The cells that take +Amount and -Amount, by direction.
    static constexpr int cells[][2] = {
        {3, 5}, {5, 3}, {1, 7}, {7, 1}, {0, 8}, {2, 6}, {6, 2}, {8, 0},
    };
    Kernel3x3 kernel{};
    // In colour the centre weight of 1 keeps the picture under the relief. In grey the centre is 0
    // and 125 is added, so a flat area becomes mid-grey. For aiLeft with amount 2, a left of 100
    // and a right of 80 give 200 - 160 + 125 = 165.
    kernel[4] = isColor ? 1 : 0;
    kernel[size_t(cells[int(direction)][0])] = amount;
    kernel[size_t(cells[int(direction)][1])] = -int(amount);
    const int add = isColor ? 0 : 125;
    Convolve3x3(image, kernel, 1, add, add, add);
    // The addends are equal, but the three colour sums still differ, so the result is turned to
    // grey afterwards.
    if (!isColor)
        GrayScalePass(image);
}

void ai_TopographicalEmboss(QImage& image, TaiDirection direction, bool isColor, int amount,
                            int precision)
{
    // Posterizing first leaves flat bands, so the emboss raises only the steps between them.
    ai_Posterize(image, precision);
    // The byte cast wraps larger amounts: 300 becomes 44.
    ai_Emboss(image, quint8(amount), direction, isColor);
}

void ai_RuggedRustyEmboss(QImage& image, TaiDirection direction, int amount, int roughness,
                          bool isRusty, QRandomGenerator& random)
{
    if (image.isNull())
        return;
    ai_AddMonoNoise(image, roughness, random);
    ai_Emboss(image, quint8(amount), direction, false);
    if (isRusty)
        ai_ChangeRgb(image, 80, 20, -32);
}

void ai_Chalk(QImage& image)
{
    // The order matters: outlines, then a blur of distance 2, a grey emboss, the up-left edge
    // kernel and a final grey.
    ai_DraftOutlines(image);
    ai_SplitBlur(image, 2);
    ai_Emboss(image, 2, TaiDirection::aiUpLeft, false);
    ai_FindEdges(image, TaiDirection::aiUpLeft);
    ai_GrayScale(image);
}

} // namespace vem::imaging
