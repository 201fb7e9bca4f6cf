// Scanned frames as a picture.
#include "platform/scanner/frames.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vem::scanner {

namespace {

int samplesPerPixel(FrameFormat format)
{
    return format == FrameFormat::Rgb ? 3 : 1;
}

// Rounds the bits of one line up to whole bytes; the product is taken in qint64 so that wide lines
// do not overflow int. For example, 10 grey pixels at depth 1 are 10 bits, so (10 + 7) / 8 = 2
// bytes, and 10 RGB pixels at depth 16 are 480 bits, so 60 bytes.
qint64 bytesNeeded(const FrameParameters& p)
{
    const qint64 bits = qint64(p.pixelsPerLine) * samplesPerPixel(p.format) * p.depth;
    return (bits + 7) / 8;
}

// The sample'th sample of a line as a byte.
inline int sampleAt(const uchar* line, qint64 sample, int depth)
{
    // Depth 1 takes byte sample >> 3 and bit 7 - (sample & 7), so sample 9 is bit 6 of byte 1.
    // Depth 16 copies the two bytes with memcpy so no unaligned read is needed, and keeps the high
    // byte. Any other depth is read as 8, because checkFrameParameters admits only 1, 8 and 16.
    switch (depth) {
    case 1:
        return (line[sample >> 3] >> (7 - (sample & 7))) & 1 ? 255 : 0;
    case 16: {
        quint16 v;
        std::memcpy(&v, line + 2 * sample, 2);
        return v >> 8;
    }
    default:
        return line[sample];
    }
}

// The lines the frame's data gives: whole lines only, at most the announced ones.
qint64 linesIn(const Frame& frame)
{
    // The integer division drops a partial last line: 1000 bytes at 300 bytes a line give 3 lines.
    // bytesPerLine is nonzero here because the parameters passed checkFrameParameters with a
    // nonzero width.
    const qint64 arrived = frame.data.size() / frame.parameters.bytesPerLine;
    return frame.parameters.lines < 0 ? arrived : std::min<qint64>(arrived, frame.parameters.lines);
}

} // namespace

FrameError checkFrameParameters(const FrameParameters& p, qint64 maxPixels)
{
    // Depth is checked first because bytesNeeded and sampleAt rely on it.
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        return FrameError::Malformed;
    if (p.pixelsPerLine < 0 || p.lines < -1 || p.bytesPerLine < 0)
        return FrameError::Malformed;
    // A zero width is accepted without the byte and pixel checks; assembleFrames turns it into a
    // null image with no error.
    if (p.pixelsPerLine == 0)
        return FrameError::None;
    if (p.bytesPerLine < bytesNeeded(p))
        return FrameError::Malformed;
    // std::max counts an unknown (-1) or zero height as one line: a frame 5000 pixels wide with
    // lines -1 is checked as 5000 pixels.
    if (qint64(p.pixelsPerLine) * std::max(p.lines, 1) > maxPixels)
        return FrameError::TooLarge;
    return FrameError::None;
}

qint64 frameByteLimit(const FrameParameters& p, qint64 maxPixels)
{
    if (p.pixelsPerLine <= 0 || p.bytesPerLine <= 0)
        return 0;
    // For an unknown height, the limit is the lines that fit in maxPixels. With maxPixels
    // 1,000,000, 2500 pixels a line and 7500 bytes a line, that is 400 lines, so 3,000,000 bytes.
    const qint64 lines = p.lines >= 0 ? p.lines : maxPixels / p.pixelsPerLine;
    return lines * p.bytesPerLine;
}

AssembledPicture assembleFrames(const std::vector<Frame>& frames, qint64 maxPixels)
{
    AssembledPicture result;
    if (frames.empty())
        return result;
    const FrameParameters& first = frames.front().parameters;
    const bool threePass = first.format != FrameFormat::Gray && first.format != FrameFormat::Rgb;
    // Grey and RGB scans need exactly one frame. Three-pass scans may have fewer than three
    // frames, and an absent channel stays 0.
    if ((!threePass && frames.size() != 1) || frames.size() > 3) {
        result.error = FrameError::Malformed;
        return result;
    }
    // -1 means no frame has been measured yet; after that the height is the smallest line count
    // among the frames.
    qint64 height = -1;
    for (const Frame& frame : frames) {
        const FrameParameters& p = frame.parameters;
        if (p.pixelsPerLine != first.pixelsPerLine || p.depth != first.depth
            || (threePass && (p.format == FrameFormat::Gray || p.format == FrameFormat::Rgb))) {
            result.error = FrameError::Malformed;
            return result;
        }
        if (const FrameError e = checkFrameParameters(p, maxPixels); e != FrameError::None) {
            result.error = e;
            return result;
        }
        if (p.pixelsPerLine == 0)
            return result;
        const qint64 lines = linesIn(frame);
        height = height < 0 ? lines : std::min(height, lines);
    }
    // Checked again with the lines that actually arrived, because an unknown height passed
    // checkFrameParameters counted as a single line.
    if (qint64(first.pixelsPerLine) * height > maxPixels) {
        result.error = FrameError::TooLarge;
        return result;
    }
    if (height <= 0)
        return result;

    QImage image(first.pixelsPerLine, int(height), QImage::Format_RGB32);
    // A null QImage means the allocation failed, which is reported as TooLarge.
    if (image.isNull()) {
        result.error = FrameError::TooLarge;
        return result;
    }
    // Black gives 0 to every channel that no frame writes, and full alpha.
    image.fill(Qt::black);
    const int width = first.pixelsPerLine;
    for (const Frame& frame : frames) {
        const FrameParameters& p = frame.parameters;
        const auto* data = reinterpret_cast<const uchar*>(frame.data.constData());
        for (int y = 0; y < height; ++y) {
            const uchar* in = data + qint64(y) * p.bytesPerLine;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            switch (p.format) {
            case FrameFormat::Gray:
                for (int x = 0; x < width; ++x) {
                    int v = sampleAt(in, x, p.depth);
                    if (p.depth == 1)
                        v = 255 - v;  // a set bit is black
                    out[x] = qRgb(v, v, v);
                }
                break;
            case FrameFormat::Rgb:
                for (int x = 0; x < width; ++x)
                    out[x] = qRgb(sampleAt(in, 3 * qint64(x), p.depth), sampleAt(in, 3 * qint64(x) + 1, p.depth),
                                  sampleAt(in, 3 * qint64(x) + 2, p.depth));
                break;
            case FrameFormat::Red:
                for (int x = 0; x < width; ++x)
                    out[x] = (out[x] & 0xff00ffffu) | (uint(sampleAt(in, x, p.depth)) << 16);
                break;
            case FrameFormat::Green:
                for (int x = 0; x < width; ++x)
                    out[x] = (out[x] & 0xffff00ffu) | (uint(sampleAt(in, x, p.depth)) << 8);
                break;
            case FrameFormat::Blue:
                for (int x = 0; x < width; ++x)
                    out[x] = (out[x] & 0xffffff00u) | uint(sampleAt(in, x, p.depth));
                break;
            }
        }
    }
    result.image = image;
    return result;
}

} // namespace vem::scanner
