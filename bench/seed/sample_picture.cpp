// A JPEG picture of a chosen size.
#include "bench/seed/sample_picture.h"

#include "bench/common/server_options.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <cmath>
#include <cstdlib>

namespace vem::bench {

namespace {

// Red rises from left to right and green from top to bottom, while blue follows a sine of x+y, so
// its pattern repeats about every 251 pixels. The same noise value is added to all three channels
// of a pixel, and each channel is clamped to 0..255. The same seed and size always give the same
// image.
QImage noisyGradient(int width, int height, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(48) returns 0..47, so the noise lies in -24..23.
            const int noise = int(rng.bounded(48)) - 24;
            const int r = std::clamp(255 * x / width + noise, 0, 255);
            const int g = std::clamp(255 * y / height + noise, 0, 255);
            const int b = std::clamp(128 + int(100 * std::sin((x + y) / 40.0)) + noise, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// Encodes the image as JPEG into an in-memory buffer. If the writer fails, it throws BenchError
// carrying the writer's own message.
QByteArray encode(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw BenchError(QStringLiteral("cannot write a JPEG: %1").arg(writer.errorString()));
    return bytes;
}

} // namespace

QByteArray makeSamplePicture(int targetBytes, quint32 seed)
{
    // Checks for a JPEG writer up front, so a missing plugin is reported once and plainly instead
    // of as a failed write.
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        throw BenchError(QStringLiteral("Qt has no JPEG writer (the imageformats plugin is missing)"));
    double scale = 1.0;
    // Each attempt draws the image at 400x300 times scale, with at least 16 pixels per side. After
    // twelve attempts without a fitting file, the function gives up.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const QImage image = noisyGradient(std::max(16, int(400 * scale)), std::max(16, int(300 * scale)), seed);
        // The largest quality whose file still fits.
        int lo = 1, hi = 100;
        QByteArray best;
        // Binary search for the largest quality whose file fits, assuming size grows with quality.
        // With a target of 100000, if q=50 gives 80000 then lo becomes 51; if q=75 then gives
        // 120000, hi becomes 74, and so on.
        while (lo <= hi) {
            const int q = (lo + hi) / 2;
            QByteArray bytes = encode(image, q);
            if (bytes.size() <= targetBytes) {
                best = std::move(bytes);
                lo = q + 1;
            } else {
                hi = q - 1;
            }
        }
        // An empty result means even quality 1 was over the target, so the pixel size shrinks by
        // 30%.
        if (best.isEmpty()) {
            scale *= 0.7; // even the lowest quality is too big
            continue;
        }
        // A file between 95% and 100% of the target is accepted.
        if (best.size() >= targetBytes * 0.95)
            return best;
        // File size roughly follows pixel count, which grows with scale squared, hence the square
        // root. With a target of 100000 and a best of 60000, scale is multiplied by sqrt(1.667) ×
        // 1.05 ≈ 1.36.
        scale *= std::sqrt(double(targetBytes) / double(best.size())) * 1.05;
    }
    throw BenchError(QStringLiteral("cannot make a JPEG of about %1 bytes").arg(targetBytes));
}

} // namespace vem::bench
