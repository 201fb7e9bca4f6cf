// The colour and tone effects.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"
#include "platform/imaging/whole_rounding.h"

#include <climits>

namespace vem::imaging {

void ai_ChangeRgb(QImage& image, int r, int g, int b) { ChangeRgbPass(image, r, g, b); }

// One amount is added to all three bytes.
void ai_Brightness(QImage& image, int amount) { ChangeRgbPass(image, amount, amount, amount); }

void ai_Contrast(QImage& image, int amount) { ContrastPass(image, amount); }

void ai_Saturation(QImage& image, int amount)
{
    // Adding 128 makes amount 0 leave saturation unchanged, since SaturationPass scales by s /
    // 128. The sum is clamped into int range.
    SaturationPass(image, int(std::clamp<qint64>(qint64(amount) + 128, INT_MIN, INT_MAX)));
}

void ai_GrayScale(QImage& image) { GrayScalePass(image); }

void ai_Invert(QImage& image) { InvertPass(image); }

void ai_Posterize(QImage& image, int amount) { PosterizePass(image, amount); }

// Amount 255 gives 100 percent. Amount 700 gives round(274.5...) = 275, whose low byte is 19.
void ai_Solarize(QImage& image, int amount)
{
    // Only the low byte of the percentage counts.
    SolarizePass(image, int(divideRoundHalfEven(qint64(amount) * 100, 255) & 0xff));
}

} // namespace vem::imaging
