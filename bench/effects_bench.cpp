// The picture effects on a 2000 x 1500 noisy gradient: the median of 5 runs of each effect
// beside a plain loop that reads and writes each colour byte once, and a memcpy of the picture.
#include "platform/imaging/effects.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace vem::imaging;

namespace {

// Seed 1 makes the same picture on each run. Each channel is a ramp plus one noise value from 0 to
// 31 shared by the three channels, wrapped at 256; for example, x = 1000 of w = 2000 with n = 10
// gives red 1000*255/2000 + 10 = 137.
QImage noisyGradient(int w, int h)
{
    QRandomGenerator random(1);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(random.bounded(32));
            row[x] = qRgb((x * 255 / w + n) % 256, (y * 255 / h + n) % 256, (x + y + n) % 256);
        }
    }
    return image;
}

// Each run works on a fresh deep copy, made before the timer starts, so one run's changes never
// feed the next and the copy is not timed. Of the five sorted times, index 2 is the median.
double medianMs(const QImage& picture, const std::function<void(QImage&)>& work)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QImage copy = picture.copy();
        QElapsedTimer timer;
        timer.start();
        work(copy);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// Reads and writes each colour byte once.
void plainLoop(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // XOR with 1 changes every colour byte, so each write stores a new value; qRgb makes
            // alpha opaque.
            row[x] = qRgb(qRed(p) ^ 1, qGreen(p) ^ 1, qBlue(p) ^ 1);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QImage picture = noisyGradient(2000, 1500);
    // One seeded generator is shared by the noise, spray, pencil and brush-stroke effects, so the
    // random input each one gets depends on the order the effects run in.
    QRandomGenerator random(2);
    const double base = medianMs(picture, plainLoop);
    // The target buffer is allocated once, outside the timed lambda, so the memcpy figure times
    // only the copy.
    std::vector<uchar> target(size_t(picture.sizeInBytes()));
    const double copy = medianMs(picture, [&](QImage& i) { std::memcpy(target.data(), i.constBits(), target.size()); });
    // The ratio is time over the plain loop's time; 3.00 ms against 1.50 ms prints 2.00.
    std::printf("effects name=memcpy app_ms=%.2f base_ms=%.2f ratio=%.2f\n", copy, base, copy / base);
    using S = TaiGradShape;
    // Lambdas fix each effect's parameters; effects that take only the image are passed as they
    // are.
    const std::vector<std::pair<const char*, std::function<void(QImage&)>>> effects = {
        {"ai_Brightness", [](QImage& i) { ai_Brightness(i, 20); }},
        {"ai_Contrast", [](QImage& i) { ai_Contrast(i, 20); }},
        {"ai_Saturation", [](QImage& i) { ai_Saturation(i, 40); }},
        {"ai_GrayScale", ai_GrayScale},
        {"ai_Invert", ai_Invert},
        {"ai_Posterize", [](QImage& i) { ai_Posterize(i, 30); }},
        {"ai_Solarize", [](QImage& i) { ai_Solarize(i, 128); }},
        {"ai_Sharpen", ai_Sharpen},
        {"ai_CustomFilter_large", [](QImage& i) { ai_CustomFilter(i, {2147483647, 0, 0, 0, 1, 0, 0, 0, 0}, 2147483647); }},
        {"ai_Emboss", [](QImage& i) { ai_Emboss(i, 3, TaiDirection::aiUpLeft, false); }},
        {"ai_SplitBlur", [](QImage& i) { ai_SplitBlur(i, 5); }},
        {"ai_AddColorNoise", [&](QImage& i) { ai_AddColorNoise(i, 40, random); }},
        {"ai_AddMonoNoise", [&](QImage& i) { ai_AddMonoNoise(i, 40, random); }},
        {"ai_Spray", [&](QImage& i) { ai_Spray(i, 5, random); }},
        {"ai_Mosaic", [](QImage& i) { ai_Mosaic(i, 8); }},
        {"ai_HorizontalMirror", ai_HorizontalMirror},
        {"ai_VerticalMirror", ai_VerticalMirror},
        {"ai_AlphaBlend", [&](QImage& i) { ai_AlphaBlend(i, picture, 40); }},
        {"ai_AddAlphaGradient_rect", [](QImage& i) { ai_AddAlphaGradient(i, Qt::black, Qt::white, 50, S::gsRect); }},
        {"ai_AddAlphaGradient_ellipse", [](QImage& i) { ai_AddAlphaGradient(i, Qt::black, Qt::white, 50, S::gsEllipse); }},
        {"ai_AddAlphaGradient_roundrect", [](QImage& i) { ai_AddAlphaGradient(i, Qt::black, Qt::white, 50, S::gsRoundRect); }},
        {"ai_AddAlphaGradient_radupleft", [](QImage& i) { ai_AddAlphaGradient(i, Qt::black, Qt::white, 50, S::gsRadUpLeft); }},
        {"ai_AddSimpleFrame", [](QImage& i) { ai_AddSimpleFrame(i, 40, 80, Qt::red, S::gsEllipse); }},
        {"ai_AddGradientFrame", [](QImage& i) { ai_AddGradientFrame(i, 40, 80, Qt::red, Qt::blue, S::gsRoundRect, true); }},
        {"ai_Interlaced", [](QImage& i) { ai_Interlaced(i, Qt::black, 1, 2, 50); }},
        {"ai_PencilDrawing", [&](QImage& i) { ai_PencilDrawing(i, 10, 20, random); }},
        {"ai_DrawBrushStrokes", [&](QImage& i) {
             ai_DrawBrushStrokes(i, Qt::black, Qt::white, 4, 20, 5, 10, 20, 10, TBrushStrokeDirection::bsdCross, 60, random);
         }},
    };
    // Each effect is timed the same way as the baseline and printed on a line of its own against
    // the same base.
    for (const auto& [name, work] : effects) {
        const double ms = medianMs(picture, work);
        std::printf("effects name=%s app_ms=%.2f base_ms=%.2f ratio=%.2f\n", name, ms, base, ms / base);
    }
    return 0;
}
