// "Load picture from file" of the product dialogs.
#include "platform/imaging/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace vem::imaging {

namespace {

// A picture exactly the size of the area counts as fitting.
bool fits(const QImage& image, const QSize& area)
{
    return image.width() <= area.width() && image.height() <= area.height();
}

// The picture as the area takes it and its bytes for FOTO, for a picture that is stored as a
// bitmap whether or not it fits.
void takeAsBitmap(LoadedPicture& loaded, const QImage& image, const QSize& area)
{
    // The bitmap bytes come from the picture as stored, scaled or not.
    loaded.image = fits(image, area) ? image
                                     : scalePicture(image, ScalePictureToFit(image.size(), area));
    loaded.fotoBytes = writeBmp(loaded.image);
}

LoadedPicture loadWithQt(const QString& path, const QByteArray& format, const QSize& area)
{
    LoadedPicture loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = file.errorString();
        return loaded;
    }
    // The size is checked before the whole file is read into memory.
    if (file.size() > MaxPictureFileBytes) {
        loaded.error = QStringLiteral("The file is too large for a picture");
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Both kinds of format guessing are off, so only the decoder the extension names is tried. A
    // JPEG file named .bmp fails to load.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        loaded.error = reader.errorString();
        return loaded;
    }
    // A fitting picture keeps the file's own bytes unchanged, and only a picture that is too large
    // is encoded again as a bitmap.
    if (fits(image, area)) {
        loaded.image = image;
        loaded.fotoBytes = bytes;
    } else {
        takeAsBitmap(loaded, image, area);
    }
    return loaded;
}

} // namespace

LoadedPicture loadPictureFile(const QString& path, const QSize& area)
{
    // The upper-casing makes the match ignore case, so "Jpeg" is taken as "JPEG".
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("BMP"))
        return loadWithQt(path, "bmp", area);
    if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        return loadWithQt(path, "jpeg", area);
    LoadedPicture loaded;
    // Other extensions are flagged as ignored, with no error text.
    if (extension != QLatin1String("TIF") && extension != QLatin1String("TIFF")) {
        loaded.ignored = true;
        return loaded;
    }
    QImage image;
    // The TIFF reader reports failure by throwing, and its message goes to loaderError rather than
    // error.
    try {
        image = readTiff(path);
    } catch (const std::exception& e) {
        loaded.loaderError = QString::fromStdString(e.what());
        return loaded;
    }
    // A TIFF picture is always stored as a bitmap, even when it fits.
    takeAsBitmap(loaded, image, area);
    return loaded;
}

} // namespace vem::imaging
