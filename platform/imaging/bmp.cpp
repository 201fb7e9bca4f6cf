// BMP file images of our own (Qt's BMP writer drops alpha) and the pictures stored in FOTO.
#include "platform/imaging/picture.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>
#include <limits>

namespace vem::imaging {

namespace {

// The file header and the 40-byte info header; the pixels follow both in the files written here.
constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;

// Little-endian, as BMP stores every field; bits above the lowest 16 are dropped.
void putU16(char* at, uint32_t v)
{
    at[0] = char(v & 0xff);
    at[1] = char((v >> 8) & 0xff);
}

void putU32(char* at, uint32_t v)
{
    putU16(at, v & 0xffff);
    putU16(at + 2, v >> 16);
}

uint32_t u16(const uchar* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }

uint32_t u32(const uchar* at) { return u16(at) | u16(at + 2) << 16; }

// A 32-bit BI_RGB BMP with a 40-byte info header, its fourth byte taken as alpha. Null when the
// data is not of that kind or is damaged; `handled` tells whether it was of that kind.
QImage readBmp32(const QByteArray& bytes, bool* handled)
{
    *handled = false;
    // Too short for both headers: handled stays false, so the caller falls back to the general
    // reader.
    if (bytes.size() < FileHeaderSize + InfoHeaderSize)
        return QImage();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* info = data + FileHeaderSize;
    // Info header size at 0, bits per pixel at 14, compression at 16 (0 is BI_RGB); any other
    // header or depth goes to the general reader.
    if (u32(info) != InfoHeaderSize || u16(info + 14) != 32 || u32(info + 16) != 0)
        return QImage();
    *handled = true;
    const qint64 width = qint32(u32(info + 4));
    const qint64 signedHeight = qint32(u32(info + 8));
    // A negative height means the rows run top-down: -3 is three rows with the first on top.
    const bool bottomUp = signedHeight > 0;
    const qint64 height = bottomUp ? signedHeight : -signedHeight;
    const qint64 offset = u32(data + 10);
    // Rows of 4-byte pixels need no padding, so a 2 x 3 picture needs offset + 24 bytes; a damaged
    // file here stays handled and gives null.
    if (width <= 0 || height <= 0 || width * height > MaxPicturePixels
        || offset < FileHeaderSize + InfoHeaderSize
        || offset + width * height * 4 > qint64(bytes.size()))
        return QImage();

    bool anyAlpha = false;
    bool translucent = false;
    for (qint64 i = 0; i < width * height; ++i) {
        const uchar a = data[offset + i * 4 + 3];
        anyAlpha = anyAlpha || a != 0;
        translucent = translucent || a != 0xff;
    }
    // Alpha is used only when some fourth byte is nonzero and some is not 0xff: all zero would
    // make the whole picture transparent, and all 0xff is opaque anyway.
    const bool alpha = anyAlpha && translucent;
    QImage image(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    for (qint64 y = 0; y < height; ++y) {
        // In a bottom-up file the first stored row is the picture's last.
        const uchar* row = data + offset + (bottomUp ? height - 1 - y : y) * width * 4;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            const uchar* p = row + x * 4;
            // Bytes are stored blue, green, red, alpha.
            to[x] = qRgba(p[2], p[1], p[0], alpha ? p[3] : 0xff);
        }
    }
    const qint64 dpmX = qint32(u32(info + 24));
    const qint64 dpmY = qint32(u32(info + 28));
    if (dpmX > 0 && dpmY > 0) {
        image.setDotsPerMeterX(int(dpmX));
        image.setDotsPerMeterY(int(dpmY));
    }
    return image;
}

QImage readStrict(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The size comes from the header without decoding, so an oversized picture is refused before
    // its pixels are read.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels)
        return QImage();
    return reader.read();
}

} // namespace

QByteArray writeBmp(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    const bool alpha = image.hasAlphaChannel();
    const QImage source =
        image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.isNull())
        return QByteArray();
    const qint64 width = source.width();
    const qint64 height = source.height();
    const qint64 bytesPerPixel = alpha ? 4 : 3;
    // Rows are padded to 4 bytes: width 5 at 3 bytes a pixel is 15 bytes, padded to 16.
    const qint64 rowSize = (width * bytesPerPixel + 3) / 4 * 4;
    const qint64 imageSize = rowSize * height;
    const qint64 fileSize = FileHeaderSize + InfoHeaderSize + imageSize;
    // The file size field is a signed 32-bit value in practice, so larger files are not written.
    if (fileSize > qint64(std::numeric_limits<int32_t>::max()))
        return QByteArray();

    // Zero-filled, so row padding and the unset header fields stay zero.
    QByteArray out(qsizetype(fileSize), '\0');
    char* at = out.data();
    at[0] = 'B';
    at[1] = 'M';
    putU32(at + 2, uint32_t(fileSize));
    putU32(at + 10, uint32_t(FileHeaderSize + InfoHeaderSize));
    char* info = at + FileHeaderSize;
    putU32(info, uint32_t(InfoHeaderSize));
    putU32(info + 4, uint32_t(width));
    putU32(info + 8, uint32_t(height));
    putU16(info + 12, 1);
    putU16(info + 14, uint32_t(bytesPerPixel * 8));
    putU32(info + 16, 0); // BI_RGB
    putU32(info + 20, uint32_t(imageSize));
    putU32(info + 24, uint32_t(std::max(source.dotsPerMeterX(), 0)));
    putU32(info + 28, uint32_t(std::max(source.dotsPerMeterY(), 0)));

    char* pixels = info + InfoHeaderSize;
    for (qint64 y = 0; y < height; ++y) {
        // The positive height written above makes the file bottom-up, so the last scanline goes
        // first.
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(int(height - 1 - y)));
        char* row = pixels + y * rowSize;
        for (qint64 x = 0; x < width; ++x) {
            const QRgb p = from[x];
            char* px = row + x * bytesPerPixel;
            px[0] = char(qBlue(p));
            px[1] = char(qGreen(p));
            px[2] = char(qRed(p));
            if (alpha)
                px[3] = char(qAlpha(p));
        }
    }
    return out;
}

QImage pictureFromFoto(const QByteArray& bytes)
{
    if (bytes.startsWith("BM")) {
        bool handled = false;
        QImage image = readBmp32(bytes, &handled);
        // A file readBmp32 took but found damaged stays null rather than going to the general
        // reader.
        return handled ? image : readStrict(bytes, "bmp");
    }
    // A JPEG begins with its start-of-image marker followed by another marker's first byte.
    if (bytes.startsWith("\xff\xd8\xff"))
        return readStrict(bytes, "jpeg");
    return QImage();
}

} // namespace vem::imaging
