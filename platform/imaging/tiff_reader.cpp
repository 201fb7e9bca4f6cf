// The TIFF loader: libtiff's RGBA raster straight into the picture's pixel memory.
#include "platform/imaging/picture.h"

#include <QFile>
#include <QLoggingCategory>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vem::imaging {

namespace {

Q_LOGGING_CATEGORY(lcTiff, "vem.imaging.tiff", QtInfoMsg)

// The largest single buffer libtiff may allocate: a strip of 100 megapixels of 8-bit RGBA
// and some.
constexpr tmsize_t MaxTiffAllocation = tmsize_t(512) * 1024 * 1024;

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// libtiff's errors and warnings go to our log instead of stderr: a damaged file is read as far
// as it goes, and what libtiff says about it is of interest only when looking into one.
int logTiffMessage(TIFF*, void*, const char* module, const char* format, va_list args)
{
    if (lcTiff().isDebugEnabled()) {
        qCDebug(lcTiff).noquote() << (module ? module : "libtiff")
                                  << QString::vasprintf(format, args);
    }
    return 1;
}

// The file is handed to libtiff through these: reads past its end give zero bytes, so that a
// truncated file's missing rows come out zero. (libtiff reuses the previous strip's buffer for
// a strip it cannot read when it does not stop at errors.)
QFile* fileOf(thandle_t handle) { return static_cast<QFile*>(handle); }

tmsize_t readPadded(thandle_t handle, void* buffer, tmsize_t size)
{
    if (size <= 0)
        return 0;
    const qint64 got = std::max<qint64>(fileOf(handle)->read(static_cast<char*>(buffer), size), 0);
    std::memset(static_cast<char*>(buffer) + got, 0, size_t(size - got));
    return size;
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekFile(thandle_t handle, toff_t offset, int whence)
{
    QFile* file = fileOf(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file->pos();
    else if (whence == SEEK_END)
        base = file->size();
    const qint64 target = base + qint64(offset);
    if (target < 0 || !file->seek(target))
        return toff_t(-1);
    return toff_t(target);
}

int closeNothing(thandle_t) { return 0; }

toff_t fileSize(thandle_t handle) { return toff_t(fileOf(handle)->size()); }

int mapNothing(thandle_t, void**, toff_t*) { return 0; }

void unmapNothing(thandle_t, void*, toff_t) {}

// Whether libtiff's RGBA reader takes an alpha channel from the file.
bool rgbaHasAlpha(TIFF* tif)
{
    char message[1024] = {};
    TIFFRGBAImage probe{};
    if (!TIFFRGBAImageBegin(&probe, tif, 0, message))
        return false;
    const bool alpha = probe.alpha != 0;
    TIFFRGBAImageEnd(&probe);
    return alpha;
}

} // namespace

QImage readTiff(const QString& path)
{
    const auto openError = [&path] {
        return std::runtime_error("Unable to open file '" + path.toStdString() + "'");
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError();
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        throw openError();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), logTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), logTiffMessage, nullptr);
    // Reads past the end succeed (see readPadded), so a strip byte count far beyond the file's
    // size would be allocated in full: libtiff's own buffers are bounded instead.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MaxTiffAllocation);
    // The TIFF handle is declared after the file, so it is closed first.
    const TiffHandle tif(TIFFClientOpenExt(QFile::encodeName(path).constData(), "rm", &file,
                                           readPadded, writeNothing, seekFile, closeNothing,
                                           fileSize, mapNothing, unmapNothing, options.get()));
    if (!tif)
        throw openError();

    uint32_t width = 0;
    uint32_t height = 0;
    if (TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1
        || TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0
        || height == 0 || qint64(width) * qint64(height) > MaxPicturePixels)
        throw std::runtime_error(TiffBufferError);

    // The raster's colours are taken as they come, whatever libtiff did with the alpha: the
    // picture is not marked premultiplied, so that nothing divides them again when it is stored.
    const bool alpha = rgbaHasAlpha(tif.get());
    QImage image(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The raster is handed to libtiff as one block of width x height words.
    if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4)
        throw std::runtime_error(TiffBufferError);
    image.fill(0u);

    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    // The result is not looked at: whatever rows could be read are kept, the rest stay zero.
    TIFFReadRGBAImageOriented(tif.get(), width, height, pixels, ORIENTATION_TOPLEFT, 0);

    // libtiff packs red in the lowest byte, QImage blue: exchange red and blue. Without alpha
    // every pixel is opaque, rows that could not be read included.
    const uint32_t opaque = alpha ? 0u : 0xff000000u;
    const qint64 count = qint64(width) * qint64(height);
    for (qint64 i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu) | opaque;
    }
    return image;
}

} // namespace vem::imaging
