// Blurs, noise, mosaic, spray and the two mirrors.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"

#include <algorithm>

namespace vem::imaging {

QRandomGenerator& effectsRandom()
{
    // A function-local static is set up once, on the first call, and every caller shares this one
    // generator.
    static QRandomGenerator generator = QRandomGenerator::securelySeeded();
    return generator;
}

void ai_GaussianBlur(QImage& image, quint8 amount)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    // Amount 0 gives 2 passes and 255 gives 41, each a split blur of distance 3.
    const int passes = std::clamp(int(amount), 1, 40) + 1;
    for (int i = 0; i < passes; ++i)
        SplitBlurPass(image, 3);
}

// The byte limits the distance to 255, and SplitBlurPass limits it further to the smaller side.
void ai_SplitBlur(QImage& image, quint8 amount) { SplitBlurPass(image, amount); }

void ai_AddColorNoise(QImage& image, int amount, QRandomGenerator& random)
{
    ColorNoisePass(image, amount, random);
}

void ai_AddMonoNoise(QImage& image, int amount, QRandomGenerator& random)
{
    MonoNoisePass(image, amount, random);
}

void ai_Mosaic(QImage& image, int amount) { MosaicPass(image, amount); }

void ai_Spray(QImage& image, quint8 amount, QRandomGenerator& random)
{
    SprayPass(image, amount, random);
}

void ai_HorizontalMirror(QImage& image)
{
    makeRgb32(image);
    const int w = image.width();
    // The loop stops when the two rows meet, so the middle row of an odd height stays where it is.
    for (int top = 0, bottom = image.height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rowOf(image, top), rowOf(image, top) + w, rowOf(image, bottom));
}

void ai_VerticalMirror(QImage& image)
{
    makeRgb32(image);
    // Each row is reversed in place, so pixel x moves to width - 1 - x.
    for (int y = 0; y < image.height(); ++y)
        std::reverse(rowOf(image, y), rowOf(image, y) + image.width());
}

} // namespace vem::imaging
