// Tests of the product pictures: loading BMP, JPEG and TIFF files for the picture area, the size
// rule for large pictures, the TIFF loader on damaged files, and our BMP file images.
#include "platform/imaging/picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <tiffio.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace vem::imaging;

namespace {

// The picture area's size: pictures within 361 x 161 keep their size and larger ones are scaled
// down, as the scaleToFit rows show.
const QSize Area(361, 161);

// A picture whose every pixel tells its place.
QRgb patternPixel(int x, int y, bool alpha)
{
    // Each channel wraps at 256, so any size gives valid values; alpha varies with the place only
    // when asked for and is 255 otherwise.
    return qRgba((x * 7) % 256, (y * 11) % 256, (x + 3 * y) % 256, alpha ? (x * 5 + y) % 256 : 255);
}

QImage patternImage(int width, int height, bool alpha = false)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, patternPixel(x, y, alpha));
    }
    return image;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the whole array reached the file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads an unsigned little-endian 32-bit field, the byte order of BMP headers; there is no bounds
// check, so at + 3 must lie inside bytes.
quint32 le32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

int le16(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return p[0] | p[1] << 8;
}

// An uncompressed 8-bit RGB or RGBA TIFF of `image`, `rowsPerStrip` rows to a strip, its alpha
// of the kind given. The directory is written before the pixel data, so that cutting the file's
// tail takes rows and leaves the tags readable.
bool writeTiff(const QString& path, const QImage& image, bool alpha, int rowsPerStrip,
               uint16_t alphaKind = EXTRASAMPLE_UNASSALPHA)
{
    // QFile::encodeName gives the path in the file system's 8-bit encoding, which libtiff's
    // TIFFOpen takes.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const int samples = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    if (alpha) {
        const uint16_t extra[] = {alphaKind};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // Deferring the strip offset and byte-count arrays lets the directory be written first;
    // TIFFSetDirectory then reopens it so strips can follow, and TIFFForceStrileArrayWriting fills
    // the arrays in once every strip is written.
    TIFFDeferStrileArrayWriting(tif);
    bool ok = TIFFWriteCheck(tif, 0, "imaging_test") && TIFFWriteDirectory(tif)
              && TIFFSetDirectory(tif, 0);
    // Rounds up: 23 rows at 4 a strip make (23 + 3) / 4 = 6 strips, the last holding 3 rows.
    const int strips = (image.height() + rowsPerStrip - 1) / rowsPerStrip;
    for (int s = 0; ok && s < strips; ++s) {
        std::vector<uchar> data;
        // The last strip stops at the picture's last row.
        for (int y = s * rowsPerStrip; y < std::min(image.height(), (s + 1) * rowsPerStrip); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Samples interleaved R, G, B and, with alpha, A, as PLANARCONFIG_CONTIG lays them
                // out.
                data.push_back(uchar(qRed(p)));
                data.push_back(uchar(qGreen(p)));
                data.push_back(uchar(qBlue(p)));
                if (alpha)
                    data.push_back(uchar(qAlpha(p)));
            }
        }
        // TIFFWriteEncodedStrip returns -1 on failure; once ok turns false the loop stops and the
        // arrays are not forced.
        ok = TIFFWriteEncodedStrip(tif, uint32_t(s), data.data(), tmsize_t(data.size())) >= 0;
    }
    ok = ok && TIFFForceStrileArrayWriting(tif);
    // The file is closed on every path, even when a step failed.
    TIFFClose(tif);
    return ok;
}

// libtiff's RGBA raster of the file as it lies in memory, bottom row first; empty when libtiff
// cannot read it.
QByteArray rgbaRaster(const QString& path)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The product is taken in qsizetype, so width x height x 4 does not wrap in 32 bits.
    QByteArray raster(qsizetype(width) * height * 4, '\0');
    // The last argument 0 tells libtiff to carry on past read errors instead of stopping at the
    // first one.
    const bool ok = TIFFReadRGBAImage(tif, width, height, reinterpret_cast<uint32_t*>(raster.data()), 0) == 1;
    TIFFClose(tif);
    return ok ? raster : QByteArray();
}

// A TIFF whose tags claim `width` x `height` pixels with a few bytes of data.
bool writeHugeTiff(const QString& path, uint32_t width, uint32_t height)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // One strip for all rows and only 64 bytes of raw data, so the tags promise far more than the
    // file holds.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    char data[64] = {};
    const bool ok = TIFFWriteRawStrip(tif, 0, data, sizeof data) >= 0 && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return ok;
}

// Every channel of `a` within `tolerance` of `b`.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance
           && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

QString describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(qRed(p))
        .arg(qGreen(p))
        .arg(qBlue(p))
        .arg(qAlpha(p));
}

} // namespace

// m_dir is created with the test object and removed with it, so every file that path() names goes
// away when the run ends.
class ImagingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    // Runs before every other test; without a temporary directory none of them can write files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The rows show the rule: a picture within 361 x 161 keeps its size; otherwise its longer side
    // becomes 161 and the other scales with it, rounded to nearest with halves to the even value
    // and never below 1. 800 x 600 gives 600 x 161 / 800 = 120.75, so 121.
    void scaleToFit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("fits exactly") << QSize(361, 161) << QSize(361, 161);
        QTest::newRow("small") << QSize(10, 20) << QSize(10, 20);
        QTest::newRow("one row too high") << QSize(361, 162) << QSize(161, 72);
        QTest::newRow("one column too wide") << QSize(362, 100) << QSize(161, 44);
        QTest::newRow("narrow and too high") << QSize(100, 162) << QSize(99, 161);
        QTest::newRow("landscape") << QSize(800, 600) << QSize(161, 121);
        QTest::newRow("portrait") << QSize(600, 800) << QSize(121, 161);
        QTest::newRow("square") << QSize(400, 400) << QSize(161, 161);
        QTest::newRow("2.5 to even 2") << QSize(5, 322) << QSize(2, 161);
        QTest::newRow("1.5 to even 2") << QSize(3, 322) << QSize(2, 161);
        QTest::newRow("3.5 to even 4") << QSize(7, 322) << QSize(4, 161);
        QTest::newRow("wide 2.5 to even 2") << QSize(644, 10) << QSize(161, 2);
        // 1 x 161 / 1000 = 0.161 would round to 0; the picture keeps one column.
        QTest::newRow("thin line keeps a pixel") << QSize(1, 1000) << QSize(1, 161);
        QTest::newRow("huge") << QSize(100000, 100000) << QSize(161, 161);
        // 1000000000 x 161 does not fit in 32 bits, so this row checks that the scaling arithmetic
        // does not wrap.
        QTest::newRow("huge wide, 80.5 to even 80") << QSize(2000000000, 1000000000) << QSize(161, 80);
    }

    void scaleToFit()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, expected);
        QCOMPARE(ScalePictureToFit(picture, Area), expected);
    }

    void scalePictureTakesCentrePixels()
    {
        // 322 x 483 is exactly 2 x 3 times 161 x 161, so each target pixel stands for a 2 x 3
        // block of the source.
        const QImage source = patternImage(322, 483);
        const QImage scaled = scalePicture(source, QSize(161, 161));
        QCOMPARE(scaled.size(), QSize(161, 161));
        for (int y = 0; y < 161; ++y) {
            for (int x = 0; x < 161; ++x) {
                // The sample for target x is (2x + 1) x 322 / (2 x 161) = 2x + 1: the second of
                // the block's two columns and the middle of its three rows; (0, 0) comes from (1,
                // 1).
                const QRgb want = source.pixel(2 * x + 1, 3 * y + 1);
                // QFAIL names the first wrong pixel rather than logging one comparison for each of
                // the 25921.
                if (scaled.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void fittingFileKeepsItsBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp") << QStringLiteral("small.bmp") << QByteArray("BMP") << QSize(120, 80);
        // Exactly 361 x 161 still counts as fitting, so the file's bytes are kept.
        QTest::newRow("bmp at the area's size")
            << QStringLiteral("edge.BMP") << QByteArray("BMP") << QSize(361, 161);
        QTest::newRow("jpeg") << QStringLiteral("small.jpg") << QByteArray("JPEG") << QSize(200, 100);
        // The extension is matched regardless of case and for both jpg and jpeg, as these rows
        // show.
        QTest::newRow("jpeg, upper-case extension")
            << QStringLiteral("small2.JpG") << QByteArray("JPEG") << QSize(361, 161);
        QTest::newRow("jpeg, four letters") << QStringLiteral("small3.jpeg") << QByteArray("JPEG") << QSize(60, 40);
        QTest::newRow("jpeg, four capitals") << QStringLiteral("small4.JPEG") << QByteArray("JPEG") << QSize(60, 40);
    }

    void fittingFileKeepsItsBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        const QImage source = patternImage(size.width(), size.height());
        QVERIFY(source.save(path(name), format.constData()));
        const LoadedPicture loaded = loadPictureFile(path(name), Area);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QVERIFY(!loaded.ignored);
        QCOMPARE(loaded.image.size(), size);
        // A picture that fits is stored as the file's own bytes, unchanged.
        QCOMPARE(loaded.fotoBytes, fileBytes(path(name)));
        // Only BMP is compared pixel for pixel; JPEG loses detail on saving.
        if (format == "BMP")
            QCOMPARE(loaded.image.convertToFormat(QImage::Format_RGB32), source);
        const QImage stored = pictureFromFoto(loaded.fotoBytes);
        QCOMPARE(stored.size(), size);
    }

    void largeFileIsScaledAndStoredAsBitmap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("bmp") << QStringLiteral("large.bmp") << QByteArray("BMP") << 0;
        QTest::newRow("jpeg") << QStringLiteral("large.jpg") << QByteArray("JPEG") << 40;
    }

    void largeFileIsScaledAndStoredAsBitmap()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        // Flat blocks, so that JPEG's losses stay small inside them.
        QImage source(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x)
                source.setPixel(x, y, qRgb(x / 100 * 30, y / 100 * 40, 200 - x / 100 * 20));
        }
        QVERIFY(source.save(path(name), format.constData(), 95));
        const LoadedPicture loaded = loadPictureFile(path(name), Area);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.size(), QSize(161, 121));
        // A scaled picture is stored as a new BMP, whatever the file's format.
        QVERIFY(loaded.fotoBytes.startsWith("BM"));
        // The header's file size field at offset 2 equals the array's length, and offset 14 gives
        // the 40-byte information header.
        QCOMPARE(le32(loaded.fotoBytes, 2), quint32(loaded.fotoBytes.size()));
        QCOMPARE(le32(loaded.fotoBytes, 14), 40u);
        QCOMPARE(le32(loaded.fotoBytes, 18), 161u);
        QCOMPARE(le32(loaded.fotoBytes, 22), 121u); // positive: rows bottom-up
        // 24 bits a pixel: the stored bitmap has no alpha.
        QCOMPARE(le16(loaded.fotoBytes, 28), 24);
        // Each row is padded to a multiple of 4 bytes; 54 is the 14-byte file header plus the
        // 40-byte information header.
        QCOMPARE(loaded.fotoBytes.size(), 54 + 484 * 121); // 161 * 3 padded to 484
        const QImage stored = pictureFromFoto(loaded.fotoBytes);
        QCOMPARE(stored.size(), QSize(161, 121));
        QCOMPARE(stored, loaded.image.convertToFormat(stored.format()));
        // Points well inside the blocks.
        for (const QPoint& p : {QPoint(10, 10), QPoint(150, 110), QPoint(80, 60), QPoint(10, 110)}) {
            // The same sampling as scalePicture: (2x + 1) x 800 / 322 and (2y + 1) x 600 / 242;
            // for (80, 60) that is (400, 300), inside block (4, 3).
            const QRgb want = source.pixel((2 * p.x() + 1) * 800 / 322, (2 * p.y() + 1) * 600 / 242);
            QVERIFY2(near(stored.pixel(p), want, tolerance),
                     qPrintable(describe(stored.pixel(p)) + QStringLiteral(" vs ") + describe(want)));
        }
    }

    void tiffRgb_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tif") << QStringLiteral("rgb.tif");
        QTest::newRow("tiff, four letters in mixed case") << QStringLiteral("rgb.TiFf");
    }
    void tiffRgb()
    {
        QFETCH(QString, name);
        const QImage source = patternImage(37, 23);
        // 4 rows a strip over 23 rows leaves a last strip of 3, so a partial strip is read too.
        QVERIFY(writeTiff(path(name), source, false, 4));
        const QImage image = readTiff(path(name));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image, source);

        const LoadedPicture loaded = loadPictureFile(path(name), Area);
        QVERIFY(loaded.ok());
        QVERIFY(loaded.loaderError.isEmpty());
        QCOMPARE(loaded.image, source);
        // A TIFF that fits is not kept as it is: the stored bytes are the BMP that writeBmp makes
        // of the picture.
        QCOMPARE(loaded.fotoBytes, writeBmp(source));
        QCOMPARE(le16(loaded.fotoBytes, 28), 24);
        QCOMPARE(pictureFromFoto(loaded.fotoBytes), source);
    }

    void largeTiffIsScaled()
    {
        const QImage source = patternImage(644, 322);
        QVERIFY(writeTiff(path(QStringLiteral("wide.TIF")), source, false, 16));
        const LoadedPicture loaded = loadPictureFile(path(QStringLiteral("wide.TIF")), Area);
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.image.size(), QSize(161, 80)); // 80.5 rounds to the even 80
        QCOMPARE(pictureFromFoto(loaded.fotoBytes), loaded.image);
        // x = 100 and y = 40 sample the source at (2x + 1) x 644 / 322 = 402 and (2y + 1) x 322 /
        // 160 = 163.
        QCOMPARE(loaded.image.pixel(100, 40), source.pixel((201 * 644) / 322, (81 * 322) / 160));
    }

    // The stored bitmap holds libtiff's raster byte for byte but for red and blue exchanged:
    // its rows come bottom-up as the raster's do, and nothing premultiplies or divides the
    // colours of partly transparent pixels on the way.
    void tiffAlphaIsKept_data()
    {
        QTest::addColumn<int>("alphaKind");
        QTest::newRow("unassociated") << int(EXTRASAMPLE_UNASSALPHA);
        QTest::newRow("associated") << int(EXTRASAMPLE_ASSOCALPHA);
    }
    void tiffAlphaIsKept()
    {
        QFETCH(int, alphaKind);
        const QString file = path(QStringLiteral("alpha%1.tif").arg(alphaKind));
        const QImage source = patternImage(29, 17, true);
        QVERIFY(writeTiff(file, source, true, 3, uint16_t(alphaKind)));
        // libtiff's own raster is the reference; swapping bytes 0 and 2 of each pixel turns its R,
        // G, B, A into the B, G, R, A order of the bitmap.
        QByteArray expected = rgbaRaster(file);
        QCOMPARE(expected.size(), 29 * 17 * 4);
        for (qsizetype i = 0; i < expected.size(); i += 4)
            std::swap(expected[i], expected[i + 2]);

        const LoadedPicture loaded = loadPictureFile(file, Area);
        QVERIFY(loaded.ok());
        // With alpha the bitmap takes 32 bits a pixel, and 4-byte pixels need no row padding,
        // hence 54 + 29 x 17 x 4 bytes.
        QCOMPARE(le16(loaded.fotoBytes, 28), 32);
        QCOMPARE(loaded.fotoBytes.size(), 54 + 29 * 17 * 4);
        const QByteArray pixels = loaded.fotoBytes.mid(54);
        for (qsizetype i = 0; i < pixels.size(); i += 4)
            QVERIFY2(pixels.mid(i, 4) == expected.mid(i, 4),
                     qPrintable(QStringLiteral("pixel %1 of the bitmap: %2, %3 in the raster")
                                    .arg(i / 4)
                                    .arg(QString::fromLatin1(pixels.mid(i, 4).toHex(' ')),
                                         QString::fromLatin1(expected.mid(i, 4).toHex(' ')))));
        const QImage stored = pictureFromFoto(loaded.fotoBytes);
        QVERIFY(stored.hasAlphaChannel());
        QCOMPARE(stored.size(), source.size());
        // readTiff itself gives ARGB32 for a file with alpha, RGB32 without, as tiffRgb checks.
        QCOMPARE(readTiff(file).format(), QImage::Format_ARGB32);
    }

    void truncatedTiffGivesItsReadablePart()
    {
        const QImage source = patternImage(40, 30);
        const QString whole = path(QStringLiteral("whole.tif"));
        // One row a strip, so cutting the tail takes whole rows and leaves the directory, written
        // first, intact.
        QVERIFY(writeTiff(whole, source, false, 1));
        const QByteArray bytes = fileBytes(whole);
        const int rowBytes = 40 * 3;
        // The last 20 rows' data cut off, and half of the 10th row.
        const QString cut = path(QStringLiteral("cut.tif"));
        // 20 x 120 bytes remove rows 10 to 29, and 60 more bytes take the last 20 pixels of row 9.
        QVERIFY(writeFile(cut, bytes.left(bytes.size() - 20 * rowBytes - rowBytes / 2)));

        const QImage image = readTiff(cut);
        QCOMPARE(image.size(), source.size());
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 40; ++x)
                QCOMPARE(image.pixel(x, y), source.pixel(x, y));
        }
        for (int x = 0; x < 40; ++x)
            QCOMPARE(image.pixel(x, 9), x < 20 ? source.pixel(x, 9) : qRgb(0, 0, 0));
        for (int y = 10; y < 30; ++y) {
            for (int x = 0; x < 40; ++x)
                QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
        }
        const LoadedPicture loaded = loadPictureFile(cut, Area);
        QVERIFY(loaded.ok());
        // The loader stores the readable part rather than rejecting the file.
        QCOMPARE(pictureFromFoto(loaded.fotoBytes), image);
    }

    void hugeTiffTagsGiveTheBufferError_data()
    {
        QTest::addColumn<uint>("width");
        QTest::addColumn<uint>("height");
        // 100000 x 100000 is 10^10 pixels; 65536 x 65537 = 2^32 + 65536, which wraps to 65536 in
        // 32 bits; the last row has 100000001 pixels in a single row.
        QTest::newRow("100000 x 100000") << 100000u << 100000u;
        QTest::newRow("product overflows 32 bits") << 65536u << 65537u;
        QTest::newRow("one pixel over the cap") << 100000001u << 1u;
    }

    void hugeTiffTagsGiveTheBufferError()
    {
        QFETCH(uint, width);
        QFETCH(uint, height);
        const QString file = path(QStringLiteral("huge_%1_%2.tif").arg(width).arg(height));
        QVERIFY(writeHugeTiff(file, width, height));
        try {
            readTiff(file);
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to create TBitmap buffer"));
        }
        // loadPictureFile does not fail on this error: ok() holds, the picture and stored bytes
        // stay empty, and the message goes to loaderError.
        const LoadedPicture loaded = loadPictureFile(file, Area);
        QVERIFY(loaded.ok());
        QVERIFY(loaded.image.isNull());
        QVERIFY(loaded.fotoBytes.isEmpty());
        QCOMPARE(loaded.loaderError, QStringLiteral("Unable to create TBitmap buffer"));
    }

    void notAPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text as bmp") << QStringLiteral("text.bmp") << QByteArray("no picture here\n");
        QTest::newRow("text as jpg") << QStringLiteral("text.jpg") << QByteArray("no picture here\n");
        QTest::newRow("empty bmp") << QStringLiteral("empty.bmp") << QByteArray();
        QTest::newRow("bmp header only") << QStringLiteral("header.bmp") << QByteArray("BM\x10\0\0\0", 6);
        QTest::newRow("jpeg start only")
            << QStringLiteral("start.jpg") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10);
    }

    void notAPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QVERIFY(writeFile(path(name), content));
        const LoadedPicture loaded = loadPictureFile(path(name), Area);
        // A bad BMP or JPEG, unlike a bad TIFF, is rejected: ok() is false, the file is not
        // ignored, and error says why.
        QVERIFY(!loaded.ok());
        QVERIFY(!loaded.ignored);
        QVERIFY(!loaded.error.isEmpty());
        QVERIFY(loaded.image.isNull());
        QVERIFY(loaded.fotoBytes.isEmpty());
    }

    void oversizedFileIsNotRead()
    {
        // Sparse: the size is claimed, not written.
        QFile file(path(QStringLiteral("oversized.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(writeBmp(patternImage(4, 4))) > 0);
        QVERIFY(file.resize(MaxPictureFileBytes + 1));
        file.close();
        const LoadedPicture loaded = loadPictureFile(file.fileName(), Area);
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error, QStringLiteral("The file is too large for a picture"));
        // Removed at once, so the large file does not wait for the directory's removal.
        QVERIFY(file.remove());
    }

    void pngNamedBmpIsNotTakenAsBmp()
    {
        // FOTO holds only BMP or JPEG data, so the extension's format is the only one read.
        QVERIFY(patternImage(10, 10).save(path(QStringLiteral("png.bmp")), "PNG"));
        // PNG data behind a .bmp name is read as BMP only, which fails.
        QVERIFY(!loadPictureFile(path(QStringLiteral("png.bmp")), Area).ok());
    }

    void tiffThatIsNoPictureEmptiesTheArea()
    {
        const QString file = path(QStringLiteral("text.tif"));
        QVERIFY(writeFile(file, "no picture here\n"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, readTiff(file));
        const LoadedPicture loaded = loadPictureFile(file, Area);
        // A TIFF that is no picture leaves the area empty with ok() true; loaderError carries
        // readTiff's message with the path.
        QVERIFY(loaded.ok());
        QVERIFY(loaded.image.isNull());
        QVERIFY(loaded.fotoBytes.isEmpty());
        QCOMPARE(loaded.loaderError, QStringLiteral("Unable to open file '%1'").arg(file));
    }

    void otherExtensionsAreIgnored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << QStringLiteral("photo.png");
        QTest::newRow("jfif") << QStringLiteral("photo.jfif");
        // Each is saved as JPEG: the extension alone decides, so even .jfif and a name without one
        // are ignored rather than loaded.
        QTest::newRow("no extension") << QStringLiteral("photo");
    }

    void otherExtensionsAreIgnored()
    {
        QFETCH(QString, name);
        QVERIFY(patternImage(10, 10).save(path(name), "JPEG"));
        const LoadedPicture loaded = loadPictureFile(path(name), Area);
        QVERIFY(loaded.ignored);
        QVERIFY(!loaded.ok());
        QVERIFY(loaded.image.isNull());
        QVERIFY(loaded.fotoBytes.isEmpty());
    }

    void bmpRoundTrip_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("bitsPerPixel");
        // 13 pixels of 3 bytes make 39, padded to 40 a row.
        QTest::newRow("rgb, rows padded") << patternImage(13, 7) << 24;
        QTest::newRow("rgb, one pixel") << patternImage(1, 1) << 24;
        QTest::newRow("alpha") << patternImage(13, 7, true) << 32;
        // An indexed picture is written as 24-bit colours.
        QImage indexed = patternImage(9, 5).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("indexed") << indexed << 24;
    }

    void bmpRoundTrip()
    {
        QFETCH(QImage, image);
        QFETCH(int, bitsPerPixel);
        const QByteArray bmp = writeBmp(image);
        // Offset 28 holds bits per pixel, 30 the compression (0, none) and 10 the start of the
        // pixel data, right after the 54 header bytes.
        QCOMPARE(le16(bmp, 28), bitsPerPixel);
        QCOMPARE(le32(bmp, 30), 0u);
        QCOMPARE(le32(bmp, 10), 54u);
        // 32-bit files read back with alpha, 24-bit ones without.
        const QImage::Format format = bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        const QImage want = image.convertToFormat(format);
        QCOMPARE(pictureFromFoto(bmp), want);
        // Other readers see the same colours (Qt's ignores the alpha byte).
        QCOMPARE(QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32),
                 want.convertToFormat(QImage::Format_RGB32));
        // The first pixel data is the bottom row's first pixel.
        const QRgb bottomLeft = want.pixel(0, want.height() - 1);
        // Pixels are stored blue, green, red: byte 54 is blue, 56 red.
        QCOMPARE(uchar(bmp.at(54)), uchar(qBlue(bottomLeft)));
        QCOMPARE(uchar(bmp.at(56)), uchar(qRed(bottomLeft)));
    }

    void fotoOfOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("picture");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("hello") << false;
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            patternImage(5, 5).save(&buffer, "PNG");
        }
        QTest::newRow("png") << png << false;
        const QByteArray bmp = writeBmp(patternImage(6, 4, true));
        // A byte short, the header alone, or dimensions far beyond the data must all give a null
        // picture.
        QTest::newRow("our bmp cut short") << bmp.left(bmp.size() - 1) << false;
        QTest::newRow("our bmp header only") << bmp.left(54) << false;
        QByteArray huge = bmp;
        // Setting the low bytes of width (offsets 18 and 19) and height (22 and 23) to 0xff makes
        // each 65535, since the 6 and 4 left zeros above them.
        huge[18] = '\xff';
        huge[19] = '\xff';
        huge[22] = '\xff';
        huge[23] = '\xff';
        QTest::newRow("our bmp claiming 65535 x 65535") << huge << false;
        // A BMP written by Qt rather than by writeBmp is still read.
        QTest::newRow("bmp of Qt") << [] {
            QByteArray out;
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            patternImage(6, 4).save(&buffer, "BMP");
            return out;
        }() << true;
    }

    void fotoOfOtherWriters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, picture);
        QCOMPARE(!pictureFromFoto(bytes).isNull(), picture);
    }

    void bmp32WithoutAlphaIsOpaque()
    {
        // A 32-bit BMP whose fourth bytes are all zero is an opaque picture, not an invisible one.
        QByteArray bmp = writeBmp(patternImage(6, 4, true));
        // From 57, every fourth byte is a pixel's alpha: 6-pixel rows of 24 bytes need no padding,
        // so the stride holds throughout.
        for (int i = 54 + 3; i < bmp.size(); i += 4)
            bmp[i] = '\0';
        const QImage image = pictureFromFoto(bmp);
        // All-zero alpha is taken as no alpha: the result has no alpha channel and matches the
        // opaque pattern.
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(image, patternImage(6, 4));
    }
};

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so the tests run without a display; it must be
    // set before QGuiApplication picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ImagingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "imaging_test.moc"
