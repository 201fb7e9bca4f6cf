// Product pictures: loading a picture file into a product's picture area, the size rule for
// pictures larger than the area, the TIFF loader, and the BMP file images kept in `FOTO`.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vem::imaging {

//! The largest picture, in pixels, that the TIFF loader and the BMP decoder accept.
constexpr qint64 MaxPicturePixels = 100'000'000;

//! The largest BMP or JPEG file that loadPictureFile reads.
constexpr qint64 MaxPictureFileBytes = qint64(512) * 1024 * 1024;

//! The error text of the TIFF loader when the file's size tags are missing, zero or too large,
//! or the pixel buffer cannot be allocated.
inline constexpr char TiffBufferError[] = "Unable to create TBitmap buffer";

//! What "load picture from file" gives the product dialogs. Three outcomes:
//! - `ignored`: the file's extension is none of .BMP, .JPG, .JPEG, .TIF, .TIFF (in any letter
//!   case): the dialog says so and nothing changes.
//! - `error` not empty (a BMP or JPEG file that cannot be read): the dialog shows the text and
//!   the picture area keeps its picture.
//! - otherwise ok(): the picture area takes `image` and `FOTO` takes `fotoBytes`. Both are empty
//!   when a TIFF file could not be loaded; `loaderError` then holds the loader's text, which
//!   the dialogs do not show.
struct LoadedPicture {
    QImage image;          //!< what the picture area shows; null for no picture
    QByteArray fotoBytes;  //!< the bytes to store in `FOTO`; empty for NULL
    QString error;         //!< a BMP/JPEG read error for the user
    QString loaderError;   //!< the TIFF loader's swallowed error
    bool ignored = false;  //!< not a picture file by its extension
    bool ok() const { return !ignored && error.isEmpty(); }
};

//! The size a picture of `picture` pixels takes in a picture area of `area` pixels. A picture
//! that fits (width <= area width and height <= area height) keeps its size. Otherwise its
//! longer side becomes the area's shorter side (161 for the 361 x 161 product picture area, also
//! for wide pictures) and the other side keeps the proportion, rounded to the nearest whole
//! number with ties to the even one, and at least 1; a square becomes a square.
QSize ScalePictureToFit(const QSize& picture, const QSize& area);

//! `image` stretched to `size`, each target pixel taking the source pixel under its centre (no
//! smoothing). RGB32, or ARGB32 when `image` has an alpha channel.
QImage scalePicture(const QImage& image, const QSize& size);

//! Reads the file at `path` for a picture area of `area` pixels, going by the extension:
//! - .BMP / .JPG or .JPEG: decoded strictly as BMP / JPEG (a file over MaxPictureFileBytes is an error
//!   without being read). A fitting picture keeps the file's own bytes in `fotoBytes`; a
//!   larger one is scaled by ScalePictureToFit and scalePicture and stored by writeBmp.
//! - .TIF or .TIFF: readTiff; its picture, scaled when it does not fit, is always stored by writeBmp.
//!   A failed load gives an empty picture (see LoadedPicture).
LoadedPicture loadPictureFile(const QString& path, const QSize& area);

//! Loads a TIFF file through libtiff's RGBA reader, top row first. Gives Format_RGB32, or
//! Format_ARGB32 when the file has an alpha channel: the raster's bytes with red and blue
//! exchanged and nothing else changed (libtiff premultiplies an unassociated alpha; the colours
//! stay as it gives them, and writeBmp writes them unchanged). The width and height tags are checked: both present, not zero, and their product
//! at most MaxPicturePixels. The raster starts zero-filled and is read without stopping at
//! errors, so a truncated file gives the rows it has and zero (black) for the rest.
//! Throws std::runtime_error "Unable to open file '<path>'" when libtiff cannot open the file,
//! and TiffBufferError for a size it refuses or a buffer that cannot be allocated.
QImage readTiff(const QString& path);

//! The BMP file image of `image`: BITMAPFILEHEADER, BITMAPINFOHEADER (BI_RGB), rows bottom-up,
//! 24 bits per pixel, or 32 (blue, green, red, straight alpha) when the image has an alpha
//! channel. Empty for a null image or one too large for the format.
QByteArray writeBmp(const QImage& image);

//! The picture stored in `FOTO`, told from its first bytes: "BM" is a BMP file image, FF D8 FF
//! JPEG data; anything else, empty or damaged data gives a null image. A 32-bit BI_RGB BMP with
//! a 40-byte info header is read with its fourth byte as straight alpha (as writeBmp writes it),
//! unless that byte is zero in every pixel, which is read as opaque.
QImage pictureFromFoto(const QByteArray& bytes);

} // namespace vem::imaging
